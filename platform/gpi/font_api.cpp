// Font calls: enumeration, logical fonts and lcids, character box, angle, shear and
// direction, metrics and width tables.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <strings.h>

#include "gpi/font.h"
#include "gpi/font_engine.h"
#include "pm/testing.h"

namespace pm {

// Callers hand in FATTRS and get FONTMETRICS back as raw bytes, cut at whatever length they pass,
// so field offsets are part of the interface. A changed type or packing that moved a field stops
// the build here instead of shifting what callers read.
static_assert(sizeof(FATTRS) == 56);
static_assert(offsetof(FATTRS, szFacename) == 8 && offsetof(FATTRS, idRegistry) == 40 &&
              offsetof(FATTRS, lMaxBaselineExt) == 44 && offsetof(FATTRS, fsFontUse) == 54);
static_assert(sizeof(FONTMETRICS) == 228);
static_assert(offsetof(FONTMETRICS, lEmHeight) == 68 && offsetof(FONTMETRICS, lEmInc) == 108 &&
              offsetof(FONTMETRICS, lMaxBaselineExt) == 112 &&
              offsetof(FONTMETRICS, usWeightClass) == 122 && offsetof(FONTMETRICS, sFirstChar) == 130 &&
              offsetof(FONTMETRICS, fsType) == 144 && offsetof(FONTMETRICS, fsDefn) == 146 &&
              offsetof(FONTMETRICS, lSubscriptXSize) == 152 &&
              offsetof(FONTMETRICS, lUnderscoreSize) == 184 &&
              offsetof(FONTMETRICS, sKerningPairs) == 200 && offsetof(FONTMETRICS, lMatch) == 204 &&
              offsetof(FONTMETRICS, panose) == 216);
static_assert(sizeof(FACENAMEDESC) == 12);

// Looks the current lcid up in the PS's own font table and falls back to the shared default font,
// both for lcid 0 and for an lcid with no font behind it. The result is therefore never null.
std::shared_ptr<const LogicalFont> CurrentFont(const PresSpace* ps) {
  if (ps->attrs.chr.set != LCID_DEFAULT) {
    auto it = ps->fontIds.find(ps->attrs.chr.set);
    if (it != ps->fontIds.end()) return it->second;
  }
  // Built once, on first use, and shared by every PS. Handing out the same object each time
  // matters because RealiseFont recognises an unchanged font by its pointer.
  static const std::shared_ptr<const LogicalFont> kDefault = [] {
    auto lf = std::make_shared<LogicalFont>();
    const FontEntry& e = DefaultFontEntry();
    lf->entry = &e;
    lf->attrs.usRecordLength = sizeof(FATTRS);
    lf->attrs.lMatch = e.match;
    std::strncpy(lf->attrs.szFacename, e.face.c_str(), FACESIZE - 1);
    lf->codePage = static_cast<USHORT>(850);
    return lf;
  }();
  return kDefault;
}

namespace {

// The em an outline font takes from a character box in world units (0: the default box).
void EmOfBox(const PresSpace* ps, LONG* emH, LONG* emW) {
  SIZEF box = ps->attrs.chr.box;
  const FontEntry& d = DefaultFontEntry();
  // The box is 16.16 fixed point, so a cy of 1048576 is 16.0 units. Only a box with both sides
  // zero means the default; a zero width alone later takes the height, and a zero height alone is
  // clamped to 1. Signs are dropped, so a negative box gives the same em as a positive one.
  double h = box.cy == 0 && box.cx == 0 ? d.emHeight : std::abs(box.cy / 65536.0);
  double w = box.cy == 0 && box.cx == 0 ? d.emWidth : std::abs(box.cx / 65536.0);
  if (!ps->identityMap) {
    // The scale is measured by mapping two points, and subtracting the mapped origin cancels any
    // translation. The long span keeps rounding to whole device pels small: if 10000 units map to
    // 5000 pels, the factor is 0.5 and a 16 unit width becomes 8.
    POINTL o = ToDevice(ps, {0, 0});
    POINTL p = ToDevice(ps, {10000, 10000});
    w *= std::abs(p.x - o.x) / 10000.0;
    h *= std::abs(p.y - o.y) / 10000.0;
  }
  *emH = std::clamp<LONG>(static_cast<LONG>(std::lround(h)), 1, 2048);
  *emW = w <= 0 ? *emH : std::clamp<LONG>(static_cast<LONG>(std::lround(w)), 1, 2048);
}

// The catalogue face a device font renders with.
const FontEntry* DeviceFontBase(const std::string& base) {
  for (const FontEntry& e : FontCatalogue())
    if (strcasecmp(e.face.c_str(), base.c_str()) == 0) return &e;
  return nullptr;
}

}  // namespace

// Turns the PS's current font and character attributes into metrics and a strike. It returns false
// without an entry, a catalogue or a strike; out may then be partly filled, so callers must use it
// only on true.
bool RealiseFont(PresSpace* ps, TextFont* out) {
  out->font = CurrentFont(ps);
  const LogicalFont& lf = *out->font;
  if (!lf.entry || FontCatalogue().empty()) return false;
  LONG emH = lf.entry->emHeight, emW = lf.entry->emWidth;
  // An image font keeps these values, a level baseline and no shear, together with its entry's
  // fixed em. Changing the character box, angle or shear thus neither affects it nor makes the
  // cached realisation miss.
  POINTL angle = {1, 0}, shear = {0, 1};
  if (lf.entry->outline) {
    EmOfBox(ps, &emH, &emW);
    angle = ps->attrs.chr.angle;
    shear = ps->attrs.chr.shear;
  }
  // Text drawn again and again in one font finds its metrics and strike here.
  const RealisedFont* last = ps->realised.get();
  // The font is compared by address, which is sound because the cached copy holds a reference and
  // so the address cannot be reused. The angle is compared as given: (1,0) and (2,0) miss here,
  // although GetStrike then normalises both to the same strike.
  if (last && last->text.font == out->font && last->emHeight == emH && last->emWidth == emW &&
      last->angle.x == angle.x && last->angle.y == angle.y && last->shear.x == shear.x &&
      last->shear.y == shear.y) {
    out->fm = last->text.fm;
    out->strike = last->text.strike;
    return true;
  }
  FillMetrics(*lf.entry, emH, emW, &lf, &out->fm);
  out->strike = GetStrike(lf, emH, emW, angle, shear);
  if (!out->strike) return false;
  // Stored only after the strike exists, so a failed realisation leaves the previous one in place.
  auto keep = std::make_shared<RealisedFont>();
  keep->text = *out;
  keep->emHeight = emH;
  keep->emWidth = emW;
  keep->angle = angle;
  keep->shear = shear;
  ps->realised = std::move(keep);
  return true;
}

}  // namespace pm

using namespace pm;

extern "C" {

// Writes up to the requested number of records and returns how many matching fonts were left over.
// With 10 matches and 4 requested, 4 are written, *plRequestFonts stays 4 and the result is 6;
// requesting 0 just counts.
LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plRequestFonts,
                            LONG lMetricsLength, PFONTMETRICS afmMetrics) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !plRequestFonts || *plRequestFonts < 0 || lMetricsLength < 0) return GPI_ALTERROR;
  if (*plRequestFonts > 0 && lMetricsLength > 0 && !afmMetrics) return GPI_ALTERROR;
  LONG want = *plRequestFonts;
  LONG given = 0, total = 0;
  if (flOptions & QF_PUBLIC) {
    LONG emH = 0, emW = 0;
    EmOfBox(ps, &emH, &emW);
    for (const FontEntry& e : FontCatalogue()) {
      if (pszFacename && *pszFacename && strcasecmp(e.face.c_str(), pszFacename) != 0 &&
          strcasecmp(e.family.c_str(), pszFacename) != 0)
        continue;
      ++total;
      // Counting goes on after the caller's array is full, since the return value needs the total.
      if (given >= want) continue;
      FONTMETRICS fm;
      FillMetrics(e, emH, emW, nullptr, &fm);
      // Records lie lMetricsLength apart, not sizeof(FONTMETRICS). A shorter length truncates each
      // record, and a longer one leaves the rest of each slot untouched.
      size_t n = std::min<size_t>(sizeof fm, static_cast<size_t>(lMetricsLength));
      if (n) std::memcpy(reinterpret_cast<BYTE*>(afmMetrics) + static_cast<size_t>(given) * lMetricsLength, &fm, n);
      ++given;
    }
    // A printer's device fonts follow, each shown under its own face.
    DeviceContext* dc = LookupDC(ps->hdc);
    for (size_t i = 0; dc && i < dc->deviceFonts.size(); ++i) {
      const auto& [face, base] = dc->deviceFonts[i];
      if (pszFacename && *pszFacename && strcasecmp(face.c_str(), pszFacename) != 0) continue;
      const FontEntry* e = DeviceFontBase(base);
      if (!e) continue;
      ++total;
      if (given >= want) continue;
      FONTMETRICS fm;
      FillMetrics(*e, emH, emW, nullptr, &fm);
      // FillMetrics wrote the base face's names. Clearing both fields first removes their tails
      // and guarantees the terminator that strncpy with FACESIZE - 1 does not add for a long name.
      std::memset(fm.szFamilyname, 0, sizeof fm.szFamilyname);
      std::memset(fm.szFacename, 0, sizeof fm.szFacename);
      std::strncpy(fm.szFamilyname, face.c_str(), FACESIZE - 1);
      std::strncpy(fm.szFacename, face.c_str(), FACESIZE - 1);
      fm.fsDefn &= static_cast<USHORT>(~FM_DEFN_GENERIC);  // the printer's own, not generic
      size_t n = std::min<size_t>(sizeof fm, static_cast<size_t>(lMetricsLength));
      if (n) std::memcpy(reinterpret_cast<BYTE*>(afmMetrics) + static_cast<size_t>(given) * lMetricsLength, &fm, n);
      ++given;
    }
  }
  *plRequestFonts = given;
  return total - given;
}

// Finds the outline face of a family with exactly the requested bold and italic design; there is
// no nearest match, and 0 is returned when none fits. The result is the length copied without the
// terminator: a 9 character face with lLength 6 gives 5 characters, a null and 5.
ULONG APIENTRY GpiQueryFaceString(HPS hps, PCSZ pszFamilyName, const FACENAMEDESC* pfnd,
                                  LONG lLength, PSZ pszCompoundFaceName) {
  if (!LookupPS(hps) || !pszFamilyName || !pfnd || pfnd->usSize < sizeof(FACENAMEDESC) ||
      lLength < 1 || !pszCompoundFaceName)
    return 0;
  bool bold = pfnd->usWeightClass >= 6;
  bool italic = (pfnd->flOptions & FTYPE_ITALIC) != 0;
  const FontEntry* best = nullptr;
  for (const FontEntry& e : FontCatalogue()) {
    if (strcasecmp(e.family.c_str(), pszFamilyName) != 0 || !e.outline) continue;
    if (e.bold == bold && e.italic == italic) {
      best = &e;
      break;
    }
  }
  if (!best) return 0;
  size_t n = std::min(best->face.size(), static_cast<size_t>(lLength) - 1);
  std::memcpy(pszCompoundFaceName, best->face.data(), n);
  pszCompoundFaceName[n] = 0;
  return static_cast<ULONG>(n);
}

// Makes a logical font and files it under an lcid from 1 to 254, returning the kind of match
// found. Lcids are shared with bitmaps, so one id cannot name both.
LONG APIENTRY GpiCreateLogFont(HPS hps, const void* /*pName*/, LONG lLcid, const FATTRS* pfat) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pfat || lLcid < 1 || lLcid > 254 || pfat->usRecordLength < sizeof(FATTRS))
    return GPI_ERROR;
  if (ps->bitmapIds.count(lLcid)) return GPI_ERROR;  // the lcid names a bitmap
  auto lf = std::make_shared<LogicalFont>();
  // A printer's device font is matched as the face it renders with, keeping its own name.
  FATTRS fat = *pfat;
  bool device = false;
  if (DeviceContext* dc = LookupDC(ps->hdc)) {
    for (const auto& [face, base] : dc->deviceFonts) {
      // The comparison is bounded because szFacename is a fixed field that a caller may fill
      // without a terminator.
      if (strncasecmp(face.c_str(), pfat->szFacename, FACESIZE) != 0) continue;
      std::memset(fat.szFacename, 0, sizeof fat.szFacename);
      std::strncpy(fat.szFacename, base.c_str(), FACESIZE - 1);
      fat.lMatch = 0;
      device = true;
      break;
    }
  }
  LONG r = MatchLogicalFont(fat, lf.get());
  // Puts the caller's name back over the substituted one. GpiQueryFontMetrics reads it from here
  // to report a device font under its own name.
  if (r != GPI_ERROR) std::memcpy(lf->attrs.szFacename, pfat->szFacename, FACESIZE);
  lf->device = device;
  if (r == GPI_ERROR) return GPI_ERROR;
  // An existing font under this lcid is replaced. Holders of the old one keep it alive, and the
  // new address makes RealiseFont realise again.
  ps->fontIds[lLcid] = std::move(lf);
  return r;
}

BOOL APIENTRY GpiSetCharSet(HPS hps, LONG lLcid) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  // Refusing an unknown lcid here leaves the current character set unchanged.
  if (lLcid != LCID_DEFAULT && !ps->fontIds.count(lLcid)) return FALSE;
  ps->attrs.chr.set = static_cast<USHORT>(lLcid);
  return TRUE;
}

LONG APIENTRY GpiQueryCharSet(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.chr.set : LCID_ERROR;
}

BOOL APIENTRY GpiSetCharBox(HPS hps, const SIZEF* psizfxBox) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !psizfxBox) return FALSE;
  ps->attrs.chr.box = *psizfxBox;
  return TRUE;
}

BOOL APIENTRY GpiQueryCharBox(HPS hps, PSIZEF psizfxSize) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !psizfxSize) return FALSE;
  SIZEF b = ps->attrs.chr.box;
  if (b.cx == 0 && b.cy == 0) {
    const FontEntry& d = DefaultFontEntry();
    // Whole units become 16.16 fixed point, so a default width of 8 is reported as 524288.
    b = {d.emWidth << 16, d.emHeight << 16};
  }
  *psizfxSize = b;
  return TRUE;
}

BOOL APIENTRY GpiQueryDefCharBox(HPS hps, PSIZEL psizlSize) {
  if (!LookupPS(hps) || !psizlSize) return FALSE;
  const FontEntry& d = DefaultFontEntry();
  *psizlSize = {d.emWidth, d.emHeight};
  return TRUE;
}

BOOL APIENTRY GpiSetCharAngle(HPS hps, const GRADIENTL* pgradlAngle) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pgradlAngle) return FALSE;
  // A zero vector has no direction, so it resets the baseline to horizontal. Length is otherwise
  // irrelevant, as GetStrike normalises the vector.
  ps->attrs.chr.angle = (pgradlAngle->x == 0 && pgradlAngle->y == 0) ? POINTL{1, 0}
                                                                      : POINTL{pgradlAngle->x, pgradlAngle->y};
  return TRUE;
}

BOOL APIENTRY GpiQueryCharAngle(HPS hps, PGRADIENTL pgradlAngle) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pgradlAngle) return FALSE;
  *pgradlAngle = {ps->attrs.chr.angle.x, ps->attrs.chr.angle.y};
  return TRUE;
}

BOOL APIENTRY GpiSetCharShear(HPS hps, const POINTL* pptlShear) {
  PresSpace* ps = LookupPS(hps);
  // The slant is x divided by y, so a zero y is refused; (1,4) leans glyphs by a quarter of their
  // height.
  if (!ps || !pptlShear || pptlShear->y == 0) return FALSE;
  ps->attrs.chr.shear = *pptlShear;
  return TRUE;
}

BOOL APIENTRY GpiQueryCharShear(HPS hps, PPOINTL pptlShear) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlShear) return FALSE;
  *pptlShear = ps->attrs.chr.shear;
  return TRUE;
}

// Only left to right is drawn.
BOOL APIENTRY GpiSetCharDirection(HPS hps, LONG lDirection) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || (lDirection != CHDIRN_DEFAULT && lDirection != CHDIRN_LEFTRIGHT)) return FALSE;
  // CHDIRN_DEFAULT is stored as left to right too, so a later query answers CHDIRN_LEFTRIGHT.
  ps->attrs.chr.direction = CHDIRN_LEFTRIGHT;
  return TRUE;
}

LONG APIENTRY GpiQueryCharDirection(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->attrs.chr.direction : GPI_ERROR;
}

BOOL APIENTRY GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lMetricsLength < 0 || (lMetricsLength && !pfmMetrics)) return FALSE;
  TextFont tf;
  if (!RealiseFont(ps, &tf)) return FALSE;
  if (tf.font && tf.font->device) {  // the device font as GpiQueryFonts lists it
    const char* face = tf.font->attrs.szFacename;
    // The stored name may fill its field without a terminator, so the length is capped and the
    // cleared last byte ends the string. The edits touch only this call's copy, not the metrics
    // cached on the PS.
    size_t n = strnlen(face, FACESIZE - 1);
    std::memset(tf.fm.szFamilyname, 0, sizeof tf.fm.szFamilyname);
    std::memset(tf.fm.szFacename, 0, sizeof tf.fm.szFacename);
    std::memcpy(tf.fm.szFamilyname, face, n);
    std::memcpy(tf.fm.szFacename, face, n);
    tf.fm.fsDefn &= static_cast<USHORT>(~FM_DEFN_GENERIC);
  }
  std::memcpy(pfmMetrics, &tf.fm, std::min<size_t>(sizeof tf.fm, static_cast<size_t>(lMetricsLength)));
  return TRUE;
}

BOOL APIENTRY GpiQueryWidthTable(HPS hps, LONG lFirstChar, LONG lCount, PLONG alData) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lFirstChar < 0 || lCount < 0 || lFirstChar + lCount > 256 || (lCount && !alData))
    return FALSE;
  TextFont tf;
  if (!RealiseFont(ps, &tf)) return FALSE;
  // Advances are in 1/65536 pel, and adding half before the shift rounds to the nearest pel: 7.5
  // is 491520, plus 32768 is 524288, giving 8. Each width is rounded alone, so their sum can
  // differ from a string's fractional advance.
  for (LONG i = 0; i < lCount; ++i)
    alData[i] = static_cast<LONG>((tf.strike->advance[static_cast<size_t>(lFirstChar + i)] + 32768) >> 16);
  return TRUE;
}

// Set when the font set changed (fonts added or removed) and nobody has asked since.
static std::atomic<bool> sFontSetChanged{false};

BOOL APIENTRY GpiQueryFontAction(HAB /*hab*/, ULONG options) {
  if (!(options & (QFA_PUBLIC | QFA_PRIVATE))) return FALSE;
  // Reading and clearing in one atomic step reports a change to just one caller, even between
  // threads. A call with neither option returns earlier and leaves the change pending.
  return sFontSetChanged.exchange(false) ? TRUE : FALSE;
}

void PmTestReportFontChange(void) { sFontSetChanged = true; }

}  // extern "C"
