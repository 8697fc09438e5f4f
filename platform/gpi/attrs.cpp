// Attributes and bundles, the single setters and queries, current position, arc parameters
// and bitmaps used as area patterns.
#include <cstring>

#include "gpi/ps.h"

using namespace pm;

namespace {

// Keeps the drawing attributes of a presentation space: callers set and read them either as a
// bundle for one primitive type or one at a time. Each entry point looks up the space from its
// handle and fails with FALSE, zero or an error value when there is none. Bitmaps get a local id
// through GpiSetBitmapId, and choosing that id as the pattern set copies their pels into a tile
// held by the space. The area's set and the tile therefore change together, through SetPatternSet.
// Mix value 3 is refused apart from the range test.
bool ValidMix(LONG m) { return m >= FM_DEFAULT && m <= FM_ONE && m != 3; }

bool ValidLineType(LONG t) { return t >= LINETYPE_DEFAULT && t <= LINETYPE_ALTERNATE; }

// PATSYM_BLANK is tested by itself, as an addition to the range.
bool ValidSymbol(LONG s) {
  return (s >= PATSYM_DEFAULT && s <= PATSYM_DIAGHATCH) || s == PATSYM_BLANK;
}

// Copies a bitmap's pels into the PS's pattern tile (area set = a bitmap lcid).
bool LoadPatternTile(PresSpace* ps, LONG lcid) {
  auto it = ps->bitmapIds.find(lcid);
  if (it == ps->bitmapIds.end()) return false;
  PelBuffer buf;
  LONG bitCount = 0;
  // An empty bitmap is refused as well, so a stored tile has at least one pel.
  if (!BitmapPelBuffer(it->second, &buf, &bitCount) || buf.width <= 0 || buf.height <= 0)
    return false;
  // The tile is built completely before it replaces the old one, so a failure leaves the current
  // pattern as it was.
  auto tile = std::make_shared<PatternTile>();
  tile->width = buf.width;
  tile->height = buf.height;
  tile->mono = bitCount == 1;
  // Widening the first factor makes the product a size_t, so it can't overflow 32-bit arithmetic.
  tile->pels.resize(static_cast<size_t>(buf.width) * buf.height);
  for (int32_t r = 0; r < buf.height; ++r) {
    // The rows are turned over: in a bitmap 8 rows high, tile row 0 comes from buffer row 7 and
    // tile row 7 from buffer row 0.
    const uint32_t* src = buf.Row(buf.height - 1 - r);  // tile row 0 = top
    for (int32_t x = 0; x < buf.width; ++x) {
      uint32_t v = src[x] & 0xFFFFFF;
      // The top byte has been masked off. A one-bit bitmap then stores just 0 or 1 per pel, while
      // deeper ones keep the 24-bit value.
      tile->pels[static_cast<size_t>(r) * buf.width + x] = tile->mono ? (v != 0) : v;
    }
  }
  ps->patternTile = std::move(tile);
  return true;
}

// Sole place here that writes the area's set. The default drops the tile; another id must name a
// bitmap that can be loaded, or set and tile both stay unchanged.
bool SetPatternSet(PresSpace* ps, LONG set) {
  if (set == LCID_DEFAULT) {
    ps->attrs.area.set = LCID_DEFAULT;
    ps->patternTile.reset();
    return true;
  }
  if (!LoadPatternTile(ps, set)) return false;
  // The narrowing loses nothing, because ids entered by GpiSetBitmapId lie between 1 and 254.
  ps->attrs.area.set = static_cast<USHORT>(set);
  return true;
}

}  // namespace

extern "C" {

// Fields named in flAttrMask are taken from the bundle, then those in flDefMask go back to their
// defaults, so the default wins when a field is in both. Each case checks its values before it
// stores any; a FALSE return leaves the attributes untouched.
BOOL APIENTRY GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask,
                          const void* ppbunAttrs) {
  PresSpace* ps = LookupPS(hps);
  // The bundle may be null when fields are only being reset.
  if (!ps || (flAttrMask && !ppbunAttrs)) return FALSE;
  Attributes& a = ps->attrs;
  switch (lPrimType) {
    case PRIM_LINE: {
      LINEBUNDLE b{};
      // The whole bundle is read whatever the mask says, so the caller must supply one of full
      // size. Copying it avoids any assumption about the alignment of the pointer.
      if (ppbunAttrs) std::memcpy(&b, ppbunAttrs, sizeof b);
      // A freshly constructed LineAttrs supplies the default values for the second group of
      // assignments.
      LineAttrs d;
      LineAttrs& l = a.line;
      if ((flAttrMask & LBB_MIX_MODE) && !ValidMix(b.usMixMode)) return FALSE;
      if ((flAttrMask & LBB_BACK_MIX_MODE) && !ValidMix(b.usBackMixMode)) return FALSE;
      if ((flAttrMask & LBB_TYPE) && !ValidLineType(b.usType)) return FALSE;
      if ((flAttrMask & LBB_GEOM_WIDTH) && b.lGeomWidth < 0) return FALSE;
      if (flAttrMask & LBB_COLOR) l.color = b.lColor;
      if (flAttrMask & LBB_BACK_COLOR) l.backColor = b.lBackColor;
      if (flAttrMask & LBB_MIX_MODE) l.mix = b.usMixMode;
      if (flAttrMask & LBB_BACK_MIX_MODE) l.backMix = b.usBackMixMode;
      if (flAttrMask & LBB_WIDTH) l.width = b.fxWidth;
      if (flAttrMask & LBB_GEOM_WIDTH) l.geomWidth = b.lGeomWidth;
      if (flAttrMask & LBB_TYPE) l.type = b.usType;
      if (flAttrMask & LBB_END) l.end = b.usEnd;
      if (flAttrMask & LBB_JOIN) l.join = b.usJoin;
      if (flDefMask & LBB_COLOR) l.color = d.color;
      if (flDefMask & LBB_BACK_COLOR) l.backColor = d.backColor;
      if (flDefMask & LBB_MIX_MODE) l.mix = d.mix;
      if (flDefMask & LBB_BACK_MIX_MODE) l.backMix = d.backMix;
      if (flDefMask & LBB_WIDTH) l.width = d.width;
      if (flDefMask & LBB_GEOM_WIDTH) l.geomWidth = d.geomWidth;
      if (flDefMask & LBB_TYPE) l.type = d.type;
      if (flDefMask & LBB_END) l.end = d.end;
      if (flDefMask & LBB_JOIN) l.join = d.join;
      return TRUE;
    }
    case PRIM_AREA: {
      AREABUNDLE b{};
      if (ppbunAttrs) std::memcpy(&b, ppbunAttrs, sizeof b);
      AreaAttrs d;
      AreaAttrs& r = a.area;
      if ((flAttrMask & ABB_MIX_MODE) && !ValidMix(b.usMixMode)) return FALSE;
      if ((flAttrMask & ABB_BACK_MIX_MODE) && !ValidMix(b.usBackMixMode)) return FALSE;
      if ((flAttrMask & ABB_SYMBOL) && !ValidSymbol(b.usSymbol)) return FALSE;
      // Stands last among the checks because it changes state when it succeeds. A bad symbol or
      // mix is thus refused before the tile is replaced.
      if ((flAttrMask & ABB_SET) && !SetPatternSet(ps, b.usSet)) return FALSE;
      if (flAttrMask & ABB_COLOR) r.color = b.lColor;
      if (flAttrMask & ABB_BACK_COLOR) r.backColor = b.lBackColor;
      if (flAttrMask & ABB_MIX_MODE) r.mix = b.usMixMode;
      if (flAttrMask & ABB_BACK_MIX_MODE) r.backMix = b.usBackMixMode;
      if (flAttrMask & ABB_SYMBOL) r.symbol = b.usSymbol;
      if (flAttrMask & ABB_REF_POINT) r.refPoint = b.ptlRefPoint;
      if (flDefMask & ABB_COLOR) r.color = d.color;
      if (flDefMask & ABB_BACK_COLOR) r.backColor = d.backColor;
      if (flDefMask & ABB_MIX_MODE) r.mix = d.mix;
      if (flDefMask & ABB_BACK_MIX_MODE) r.backMix = d.backMix;
      // Goes through the helper instead of assigning the set, since the tile has to be dropped
      // too. With ABB_SET in both masks the bitmap is loaded first, so an unknown id still fails
      // the call.
      if (flDefMask & ABB_SET) SetPatternSet(ps, LCID_DEFAULT);
      if (flDefMask & ABB_SYMBOL) r.symbol = d.symbol;
      if (flDefMask & ABB_REF_POINT) r.refPoint = d.refPoint;
      return TRUE;
    }
    case PRIM_CHAR: {
      CHARBUNDLE b{};
      if (ppbunAttrs) std::memcpy(&b, ppbunAttrs, sizeof b);
      CharAttrs d;
      CharAttrs& c = a.chr;
      if ((flAttrMask & CBB_MIX_MODE) && !ValidMix(b.usMixMode)) return FALSE;
      if ((flAttrMask & CBB_BACK_MIX_MODE) && !ValidMix(b.usBackMixMode)) return FALSE;
      if (flAttrMask & CBB_COLOR) c.color = b.lColor;
      if (flAttrMask & CBB_BACK_COLOR) c.backColor = b.lBackColor;
      if (flAttrMask & CBB_MIX_MODE) c.mix = b.usMixMode;
      if (flAttrMask & CBB_BACK_MIX_MODE) c.backMix = b.usBackMixMode;
      if (flAttrMask & CBB_SET) c.set = b.usSet;
      // The bundle calls this field usPrecision; it is stored as the character mode.
      if (flAttrMask & CBB_MODE) c.mode = b.usPrecision;
      if (flAttrMask & CBB_BOX) c.box = b.sizfxCell;
      // A zero vector has no direction, so (0, 0) is stored as (1, 0), a horizontal baseline. A
      // later query returns (1, 0) as well.
      if (flAttrMask & CBB_ANGLE)
        c.angle = (b.ptlAngle.x == 0 && b.ptlAngle.y == 0) ? POINTL{1, 0} : b.ptlAngle;
      if (flAttrMask & CBB_SHEAR) c.shear = b.ptlShear;
      if (flAttrMask & CBB_DIRECTION) c.direction = b.usDirection;
      if (flAttrMask & CBB_TEXT_ALIGN) c.textAlign = b.usTextAlign;
      if (flAttrMask & CBB_EXTRA) c.extra = b.fxExtra;
      if (flAttrMask & CBB_BREAK_EXTRA) c.breakExtra = b.fxBreakExtra;
      if (flDefMask & CBB_COLOR) c.color = d.color;
      if (flDefMask & CBB_BACK_COLOR) c.backColor = d.backColor;
      if (flDefMask & CBB_MIX_MODE) c.mix = d.mix;
      if (flDefMask & CBB_BACK_MIX_MODE) c.backMix = d.backMix;
      if (flDefMask & CBB_SET) c.set = d.set;
      if (flDefMask & CBB_MODE) c.mode = d.mode;
      if (flDefMask & CBB_BOX) c.box = d.box;
      if (flDefMask & CBB_ANGLE) c.angle = d.angle;
      if (flDefMask & CBB_SHEAR) c.shear = d.shear;
      if (flDefMask & CBB_DIRECTION) c.direction = d.direction;
      if (flDefMask & CBB_TEXT_ALIGN) c.textAlign = d.textAlign;
      if (flDefMask & CBB_EXTRA) c.extra = d.extra;
      if (flDefMask & CBB_BREAK_EXTRA) c.breakExtra = d.breakExtra;
      return TRUE;
    }
    case PRIM_MARKER: {
      MARKERBUNDLE b{};
      if (ppbunAttrs) std::memcpy(&b, ppbunAttrs, sizeof b);
      // Color is the one marker attribute held here; other mask bits change nothing and the call
      // still succeeds.
      if (flAttrMask & MBB_COLOR) a.markerColor = b.lColor;
      if (flDefMask & MBB_COLOR) a.markerColor = CLR_DEFAULT;
      return TRUE;
    }
    case PRIM_IMAGE: {
      IMAGEBUNDLE b{};
      if (ppbunAttrs) std::memcpy(&b, ppbunAttrs, sizeof b);
      ImageAttrs d;
      ImageAttrs& im = a.image;
      if ((flAttrMask & IBB_MIX_MODE) && !ValidMix(b.usMixMode)) return FALSE;
      if ((flAttrMask & IBB_BACK_MIX_MODE) && !ValidMix(b.usBackMixMode)) return FALSE;
      if (flAttrMask & IBB_COLOR) im.color = b.lColor;
      if (flAttrMask & IBB_BACK_COLOR) im.backColor = b.lBackColor;
      if (flAttrMask & IBB_MIX_MODE) im.mix = b.usMixMode;
      if (flAttrMask & IBB_BACK_MIX_MODE) im.backMix = b.usBackMixMode;
      if (flDefMask & IBB_COLOR) im.color = d.color;
      if (flDefMask & IBB_BACK_COLOR) im.backColor = d.backColor;
      if (flDefMask & IBB_MIX_MODE) im.mix = d.mix;
      if (flDefMask & IBB_BACK_MIX_MODE) im.backMix = d.backMix;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Returns the mask of the fields it handled, or GPI_ALTERROR for a bad handle, a null bundle or an
// unknown primitive type.
LONG APIENTRY GpiQueryAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, void* ppbunAttrs) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ppbunAttrs) return GPI_ALTERROR;
  const Attributes& a = ps->attrs;
  // Bundle fields outside the mask are left as the caller had them.
  switch (lPrimType) {
    case PRIM_LINE: {
      LINEBUNDLE b;
      // The caller's bundle is read in first and written back whole, which is how fields outside
      // the mask survive. It must therefore be readable and of full size even for one field.
      std::memcpy(&b, ppbunAttrs, sizeof b);
      const LineAttrs& l = a.line;
      if (flAttrMask & LBB_COLOR) b.lColor = l.color;
      if (flAttrMask & LBB_BACK_COLOR) b.lBackColor = l.backColor;
      if (flAttrMask & LBB_MIX_MODE) b.usMixMode = l.mix;
      if (flAttrMask & LBB_BACK_MIX_MODE) b.usBackMixMode = l.backMix;
      if (flAttrMask & LBB_WIDTH) b.fxWidth = l.width;
      if (flAttrMask & LBB_GEOM_WIDTH) b.lGeomWidth = l.geomWidth;
      if (flAttrMask & LBB_TYPE) b.usType = l.type;
      if (flAttrMask & LBB_END) b.usEnd = l.end;
      if (flAttrMask & LBB_JOIN) b.usJoin = l.join;
      std::memcpy(ppbunAttrs, &b, sizeof b);
      // Nine flags are handled above, hence nine bits: a mask of 0x3FF comes back as 0x1FF.
      return static_cast<LONG>(flAttrMask & 0x1FF);
    }
    case PRIM_AREA: {
      AREABUNDLE b;
      std::memcpy(&b, ppbunAttrs, sizeof b);
      const AreaAttrs& r = a.area;
      if (flAttrMask & ABB_COLOR) b.lColor = r.color;
      if (flAttrMask & ABB_BACK_COLOR) b.lBackColor = r.backColor;
      if (flAttrMask & ABB_MIX_MODE) b.usMixMode = r.mix;
      if (flAttrMask & ABB_BACK_MIX_MODE) b.usBackMixMode = r.backMix;
      if (flAttrMask & ABB_SET) b.usSet = r.set;
      if (flAttrMask & ABB_SYMBOL) b.usSymbol = r.symbol;
      if (flAttrMask & ABB_REF_POINT) b.ptlRefPoint = r.refPoint;
      std::memcpy(ppbunAttrs, &b, sizeof b);
      // Seven fields here, so the result is limited to the low seven bits.
      return static_cast<LONG>(flAttrMask & 0x7F);
    }
    case PRIM_CHAR: {
      CHARBUNDLE b;
      std::memcpy(&b, ppbunAttrs, sizeof b);
      const CharAttrs& c = a.chr;
      if (flAttrMask & CBB_COLOR) b.lColor = c.color;
      if (flAttrMask & CBB_BACK_COLOR) b.lBackColor = c.backColor;
      if (flAttrMask & CBB_MIX_MODE) b.usMixMode = c.mix;
      if (flAttrMask & CBB_BACK_MIX_MODE) b.usBackMixMode = c.backMix;
      if (flAttrMask & CBB_SET) b.usSet = c.set;
      if (flAttrMask & CBB_MODE) b.usPrecision = c.mode;
      if (flAttrMask & CBB_BOX) b.sizfxCell = c.box;
      if (flAttrMask & CBB_ANGLE) b.ptlAngle = c.angle;
      if (flAttrMask & CBB_SHEAR) b.ptlShear = c.shear;
      if (flAttrMask & CBB_DIRECTION) b.usDirection = c.direction;
      if (flAttrMask & CBB_TEXT_ALIGN) b.usTextAlign = c.textAlign;
      if (flAttrMask & CBB_EXTRA) b.fxExtra = c.extra;
      if (flAttrMask & CBB_BREAK_EXTRA) b.fxBreakExtra = c.breakExtra;
      std::memcpy(ppbunAttrs, &b, sizeof b);
      // Thirteen character fields give thirteen bits.
      return static_cast<LONG>(flAttrMask & 0x1FFF);
    }
    case PRIM_MARKER: {
      MARKERBUNDLE b;
      std::memcpy(&b, ppbunAttrs, sizeof b);
      if (flAttrMask & MBB_COLOR) b.lColor = a.markerColor;
      std::memcpy(ppbunAttrs, &b, sizeof b);
      // Bits other than the color are dropped from the result, as nothing was filled in for them.
      return static_cast<LONG>(flAttrMask & MBB_COLOR);
    }
    case PRIM_IMAGE: {
      IMAGEBUNDLE b;
      std::memcpy(&b, ppbunAttrs, sizeof b);
      const ImageAttrs& im = a.image;
      if (flAttrMask & IBB_COLOR) b.lColor = im.color;
      if (flAttrMask & IBB_BACK_COLOR) b.lBackColor = im.backColor;
      if (flAttrMask & IBB_MIX_MODE) b.usMixMode = im.mix;
      if (flAttrMask & IBB_BACK_MIX_MODE) b.usBackMixMode = im.backMix;
      std::memcpy(ppbunAttrs, &b, sizeof b);
      return static_cast<LONG>(flAttrMask & 0xF);
    }
    default:
      return GPI_ALTERROR;
  }
}

// The single setters change the attribute of every primitive type at once.
BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor) {
  // The color is stored without a check, unlike the mixes and line types below.
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  Attributes& a = ps->attrs;
  a.line.color = a.area.color = a.chr.color = a.image.color = a.markerColor = lColor;
  return TRUE;
}

// Reads the line's color to stand for all. After GpiSetColor with 5 and a GpiSetAttrs that gives
// only the area 2, this still returns 5.
LONG APIENTRY GpiQueryColor(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.line.color : CLR_ERROR;
}

BOOL APIENTRY GpiSetBackColor(HPS hps, LONG lColor) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  Attributes& a = ps->attrs;
  // Markers are left out, as the only color set for them is the foreground one.
  a.line.backColor = a.area.backColor = a.chr.backColor = a.image.backColor = lColor;
  return TRUE;
}

// The area's value stands for all types here, whereas GpiQueryColor reads the line's. The two can
// differ in what they reflect after GpiSetAttrs has changed a single type.
LONG APIENTRY GpiQueryBackColor(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.area.backColor : CLR_ERROR;
}

BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ValidMix(lMixMode)) return FALSE;
  Attributes& a = ps->attrs;
  // The check has already confined the value to the mix range, so it fits the narrower field.
  USHORT m = static_cast<USHORT>(lMixMode);
  a.line.mix = a.area.mix = a.chr.mix = a.image.mix = m;
  return TRUE;
}

// Reports the line's mix; a mix given to another type through GpiSetAttrs doesn't show here.
LONG APIENTRY GpiQueryMix(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.line.mix : FM_ERROR;
}

BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode) {
  PresSpace* ps = LookupPS(hps);
  // Background mixes pass the same test as foreground ones, so 3 is refused here too.
  if (!ps || !ValidMix(lMixMode)) return FALSE;
  Attributes& a = ps->attrs;
  USHORT m = static_cast<USHORT>(lMixMode);
  a.line.backMix = a.area.backMix = a.chr.backMix = a.image.backMix = m;
  return TRUE;
}

// Like the background color, this is read from the area.
LONG APIENTRY GpiQueryBackMix(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.area.backMix : BM_ERROR;
}

// Affects lines only, with the same range check that the line bundle gets.
BOOL APIENTRY GpiSetLineType(HPS hps, LONG lLineType) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ValidLineType(lLineType)) return FALSE;
  ps->attrs.line.type = static_cast<USHORT>(lLineType);
  return TRUE;
}

LONG APIENTRY GpiQueryLineType(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.line.type : LINETYPE_ERROR;
}

BOOL APIENTRY GpiSetLineWidth(HPS hps, FIXED fxLineWidth) {
  PresSpace* ps = LookupPS(hps);
  // Zero is accepted; only negative widths are refused, and the old width then stays.
  if (!ps || fxLineWidth < 0) return FALSE;
  ps->attrs.line.width = fxLineWidth;
  return TRUE;
}

FIXED APIENTRY GpiQueryLineWidth(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.line.width : LINEWIDTH_ERROR;
}

// Stored apart from the width of GpiSetLineWidth, so setting one leaves the other alone.
BOOL APIENTRY GpiSetLineWidthGeom(HPS hps, LONG lLineWidth) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lLineWidth < 0) return FALSE;
  ps->attrs.line.geomWidth = lLineWidth;
  return TRUE;
}

LONG APIENTRY GpiQueryLineWidthGeom(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.line.geomWidth : LINEWIDTHGEOM_ERROR;
}

BOOL APIENTRY GpiSetLineEnd(HPS hps, LONG lLineEnd) {
  PresSpace* ps = LookupPS(hps);
  // The range is tested here, while GpiSetAttrs stores the line end from its bundle without this
  // test.
  if (!ps || lLineEnd < LINEEND_DEFAULT || lLineEnd > LINEEND_ROUND) return FALSE;
  ps->attrs.line.end = static_cast<USHORT>(lLineEnd);
  return TRUE;
}

LONG APIENTRY GpiQueryLineEnd(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.line.end : LINEEND_ERROR;
}

BOOL APIENTRY GpiSetLineJoin(HPS hps, LONG lLineJoin) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lLineJoin < LINEJOIN_DEFAULT || lLineJoin > LINEJOIN_MITRE) return FALSE;
  ps->attrs.line.join = static_cast<USHORT>(lLineJoin);
  return TRUE;
}

LONG APIENTRY GpiQueryLineJoin(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.line.join : LINEJOIN_ERROR;
}

// Changes the symbol only. A bitmap chosen as the pattern set stays selected, together with its
// tile.
BOOL APIENTRY GpiSetPattern(HPS hps, LONG lPatternSymbol) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ValidSymbol(lPatternSymbol)) return FALSE;
  ps->attrs.area.symbol = static_cast<USHORT>(lPatternSymbol);
  return TRUE;
}

LONG APIENTRY GpiQueryPattern(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.area.symbol : PATSYM_ERROR;
}

// The id must already be tied to a bitmap, unless it is LCID_DEFAULT. Since the pels are copied
// now, later drawing into the bitmap doesn't reach the tile until the set is chosen again.
BOOL APIENTRY GpiSetPatternSet(HPS hps, LONG lSet) {
  PresSpace* ps = LookupPS(hps);
  return ps && SetPatternSet(ps, lSet);
}

LONG APIENTRY GpiQueryPatternSet(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.area.set : LCID_ERROR;
}

// The point is stored as given; no transformation is applied to it here.
BOOL APIENTRY GpiSetPatternRefPoint(HPS hps, const POINTL* pptlRefPoint) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlRefPoint) return FALSE;
  ps->attrs.area.refPoint = *pptlRefPoint;
  return TRUE;
}

BOOL APIENTRY GpiQueryPatternRefPoint(HPS hps, PPOINTL pptlRefPoint) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlRefPoint) return FALSE;
  *pptlRefPoint = ps->attrs.area.refPoint;
  return TRUE;
}

BOOL APIENTRY GpiSetBitmapId(HPS hps, HBITMAP hbm, LONG lLcid) {
  PresSpace* ps = LookupPS(hps);
  PelBuffer buf;
  LONG bits = 0;
  // BitmapPelBuffer serves only to test the handle; the buffer and bit count it fills in are not
  // used further. The bounds on the id are inclusive, so 1 and 254 are valid and 0 and 255 are
  // not.
  if (!ps || lLcid < 1 || lLcid > 254 || !BitmapPelBuffer(hbm, &buf, &bits)) return FALSE;
  // An id has to be released with GpiDeleteSetId before it can name another bitmap.
  if (ps->bitmapIds.count(lLcid)) return FALSE;  // lcid in use
  // Only the handle is kept. Pels are fetched when the id is chosen as the pattern set.
  ps->bitmapIds[lLcid] = hbm;
  return TRUE;
}

// Zero covers both an unknown space and an id without a bitmap.
HBITMAP APIENTRY GpiQueryBitmapHandle(HPS hps, LONG lLcid) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return 0;
  auto it = ps->bitmapIds.find(lLcid);
  return it == ps->bitmapIds.end() ? 0 : it->second;
}

BOOL APIENTRY GpiDeleteSetId(HPS hps, LONG lLcid) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  // Both attributes that can refer to an id are reset along with the maps, so neither is left
  // naming a removed one. This succeeds even when no ids were in use.
  if (lLcid == LCID_ALL) {
    ps->bitmapIds.clear();
    ps->fontIds.clear();
    ps->attrs.chr.set = LCID_DEFAULT;
    SetPatternSet(ps, LCID_DEFAULT);
    return TRUE;
  }
  // Fonts are looked up before bitmaps, and a hit ends the call. If the character set in use was
  // this id, it falls back to the default.
  if (ps->fontIds.erase(lLcid)) {
    if (ps->attrs.chr.set == lLcid) ps->attrs.chr.set = LCID_DEFAULT;
    return TRUE;
  }
  if (!ps->bitmapIds.erase(lLcid)) return FALSE;
  // Resetting through the helper also releases the tile. When another pattern set is in use, it
  // and its tile are kept.
  if (ps->attrs.area.set == lLcid) SetPatternSet(ps, LCID_DEFAULT);
  return TRUE;
}

// Moves the position without drawing. It is stored in the attributes, along with the arc
// parameters.
BOOL APIENTRY GpiSetCurrentPosition(HPS hps, const POINTL* pptlPoint) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlPoint) return FALSE;
  ps->attrs.currentPos = *pptlPoint;
  return TRUE;
}

BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlPoint) return FALSE;
  *pptlPoint = ps->attrs.currentPos;
  return TRUE;
}

BOOL APIENTRY GpiSetArcParams(HPS hps, const ARCPARAMS* parcp) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !parcp) return FALSE;
  // The whole structure is copied without checking its values, so the query returns exactly what
  // was set.
  ps->attrs.arc = *parcp;
  return TRUE;
}

BOOL APIENTRY GpiQueryArcParams(HPS hps, PARCPARAMS parcp) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !parcp) return FALSE;
  *parcp = ps->attrs.arc;
  return TRUE;
}

}  // extern "C"
