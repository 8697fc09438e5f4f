// GpiPlayMetaFile: reads the metafile format (gpi/mf_format.h) and draws its orders through
// the PS's page mapping, the page being the metafile's window. The whole document is checked
// against the grammar before anything is drawn. GpiLoadMetaFile and GpiSaveMetaFile move
// metafiles between handles and files.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gpi/engine.h"
#include "gpi/bitmap.h"
#include "gpi/font.h"
#include "gpi/metafile.h"
#include "gpi/mf_format.h"
#include "pm/dos.h"

using namespace pm;
using namespace pm::mf;

namespace {

// Everything the player changes in the PS, given back when it is done.
struct Kept {
  Attributes attrs;
  ColorTable colors;
  std::unordered_map<LONG, std::shared_ptr<const LogicalFont>> fontIds;
  // Moved out rather than copied, so the PS needs a fresh PathState while the player runs.
  PathState path;
};

// Plays one parsed document on one PS. Lines are either drawn at once or gathered into mArea or
// mPath, and the figures are drawn when the order that ends or uses them arrives. The document is
// held by reference and must outlive the player.
class Player {
 public:
  Player(HPS hps, PresSpace* ps, const Document& doc) : mHps(hps), mPs(ps), mDoc(doc) {}
  ~Player() {
    for (auto& kv : mBitmaps) GpiDeleteBitmap(kv.second);
  }
  void Play();

 private:
  POINTL Pt(const uint8_t* p) const {
    LONG x, y;
    if (mDoc.longCoords) {
      x = Le32(p);
      y = Le32(p + 4);
    } else {
      x = static_cast<int16_t>(Le16(p));
      y = static_cast<int16_t>(Le16(p + 2));
    }
    // Moves the window's lower left corner to the origin, with y one lower: with bottom 0, a
    // stored y of 10 becomes 9. The subtraction is done in 64 bits so that extreme coordinates
    // cannot overflow.
    int64_t px = int64_t{x} - mDoc.left, py = int64_t{y} - mDoc.bottom - 1;
    // The limit of 2^30 leaves room for the small additions made later, such as p1.y + 1 for
    // images.
    auto lim = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
    return {lim(px), lim(py)};
  }
  // For sizes and directions, which must not be shifted by the window's origin as Pt does.
  LONG Val(const uint8_t* p) const {
    return mDoc.longCoords ? Le32(p) : static_cast<int16_t>(Le16(p));
  }
  size_t PtSize() const { return mDoc.longCoords ? 8 : 4; }
  // An index past the table gives black.
  uint32_t Lookup(uint32_t i) const { return i < mDoc.colors.size() ? mDoc.colors[i] : 0; }
  void SetAll(uint32_t rgb) {
    Attributes& a = mPs->attrs;
    a.line.color = a.area.color = a.chr.color = a.image.color = a.markerColor = static_cast<LONG>(rgb);
  }
  void Order(const ::pm::mf::Order& o);
  void Lines(std::vector<POINTL> pts);
  void Text(POINTL at, const uint8_t* s, size_t n, bool move);
  void Font(int lcid);
  HBITMAP Image(uint32_t id);

  HPS mHps;
  PresSpace* mPs;
  const Document& mDoc;
  // The player's own current position. Orders that only move change just this, so drawing code
  // must pass it on with GpiMove or as a start point.
  POINTL mCP = {0, 0};
  // Nesting depths. Only the outermost begin starts a figure and only its matching end finishes
  // it.
  int mAreaNest = 0, mPathNest = 0;
  bool mAreaBoundary = false;
  std::vector<POINTL> mArea;
  uint32_t mPathId = 0;
  std::vector<std::vector<POINTL>> mPath;
  // Finished paths by id, kept so that later orders can outline or fill them more than once.
  std::map<uint32_t, std::vector<std::vector<POINTL>>> mPaths;
  // Bitmaps already made, by image id. An entry of 0 records an image that could not be made, so
  // it is not tried again.
  std::map<uint32_t, HBITMAP> mBitmaps;
};

void Player::Play() {
  // Fonts under the metafile's own lcids.
  mPs->fontIds.clear();
  for (const auto& [lcid, face] : mDoc.fonts) {
    // Character set 0 is the fallback that Font selects, so no logical font is made under it.
    if (!lcid) continue;
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    // At most FACESIZE - 1 bytes are copied into the zeroed structure, so the name stays
    // terminated.
    if (!face.empty())  // an empty name has no bytes to copy (and may have no buffer)
      std::memcpy(fat.szFacename, face.data(), std::min<size_t>(face.size(), FACESIZE - 1));
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    GpiCreateLogFont(mHps, nullptr, lcid, &fat);
  }
  mPs->attrs.chr.set = 0;
  for (const Field& f : mDoc.graphics) {
    size_t pos = 0;
    // Orders in such a field start 16 bytes in; if the field is shorter, NextOrder returns false
    // at once. The position restarts with each field, but attributes, mCP and open areas or paths
    // carry over.
    if (f.size && f.data[0] == 0x70) pos = 16;
    ::pm::mf::Order o;
    while (NextOrder(f.data, f.size, &pos, &o)) Order(o);
  }
}

// An open area takes the points before an open path does, because an area inside a path becomes a
// figure of that path when it ends. mCP moves to the last point even when nothing is drawn yet.
void Player::Lines(std::vector<POINTL> pts) {
  if (pts.empty()) return;
  if (mAreaNest > 0) {
    for (const POINTL& p : pts)
      if (mArea.size() < kMaxFigurePoints) mArea.push_back(p);
  } else if (mPathNest > 0) {
    // Lines that start where the last figure ended continue it, without repeating the shared
    // point: (0,0) (5,0) followed by (5,0) (9,0) gives one figure of three points.
    if (!mPath.empty() && !mPath.back().empty() && mPath.back().back().x == pts[0].x &&
        mPath.back().back().y == pts[0].y) {
      mPath.back().insert(mPath.back().end(), pts.begin() + 1, pts.end());
    } else {
      mPath.push_back(pts);
    }
  } else {
    GpiMove(mHps, &pts[0]);
    if (pts.size() == 1) {
      // A lone point is drawn as a line to itself.
      GpiLine(mHps, &pts[0]);
    } else {
      GpiPolyLine(mHps, static_cast<LONG>(pts.size() - 1), pts.data() + 1);
    }
  }
  mCP = pts.back();
}

// An lcid with no font behind it falls back to character set 0.
void Player::Font(int lcid) {
  mPs->attrs.chr.set = static_cast<USHORT>(mPs->fontIds.count(lcid) ? lcid : 0);
}

void Player::Text(POINTL at, const uint8_t* s, size_t n, bool move) {
  GpiCharStringAt(mHps, &at, static_cast<LONG>(n), const_cast<PCH>(reinterpret_cast<const char*>(s)));
  if (move) {
    // Only the moving variants take over the position after the text; the others leave mCP where
    // it was.
    GpiQueryCurrentPosition(mHps, &mCP);
  }
}

HBITMAP Player::Image(uint32_t id) {
  auto it = mBitmaps.find(id);
  if (it != mBitmaps.end()) return it->second;
  HBITMAP hbm = 0;
  // Searched from the back, so the last complete image with the id wins.
  for (auto img = mDoc.images.rbegin(); img != mDoc.images.rend(); ++img) {
    if (img->id != id || !img->complete) continue;
    // Drawn as 24-bit pels, so that a 1 bpp image keeps its own colours.
    size_t inRow = (static_cast<size_t>(img->bits) * img->cx + 31) / 32 * 4;
    size_t outRow = BitsRowBytes(img->cx, 24);
    // Drawn at 24 bits an image may grow 24 times: the same cap holds for that.
    if (uint64_t{outRow} * static_cast<uint64_t>(img->cy) > kMaxImageBytes) break;
    std::vector<uint8_t> bits(outRow * img->cy);
    for (LONG y = 0; y < img->cy; ++y) {
      const uint8_t* in = img->pels.data() + inRow * y;
      uint8_t* out = bits.data() + outRow * y;
      for (LONG x = 0; x < img->cx; ++x) {
        uint32_t rgb;
        if (img->bits == 24) {
          rgb = uint32_t{in[3 * x]} << 16 | uint32_t{in[3 * x + 1]} << 8 | in[3 * x + 2];
        } else {
          int per = 8 / img->bits;
          // Pels are packed from the high bits down. At 4 bits, x = 3 reads byte 1 with shift 8 -
          // 4 * 2 = 0, the low half; x = 2 reads the same byte with shift 4.
          uint32_t i = in[x / per] >> (8 - img->bits * (x % per + 1)) & ((1u << img->bits) - 1);
          rgb = i < img->colors.size() ? img->colors[i] : 0;
        }
        // The metafile keeps 24-bit pels as R, G, B; the bitmap takes them as B, G, R.
        out[3 * x] = static_cast<uint8_t>(rgb);
        out[3 * x + 1] = static_cast<uint8_t>(rgb >> 8);
        out[3 * x + 2] = static_cast<uint8_t>(rgb >> 16);
      }
    }
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = static_cast<ULONG>(img->cx);
    h.cy = static_cast<ULONG>(img->cy);
    h.cPlanes = 1;
    h.cBitCount = 24;
    BITMAPINFO2 info{};
    info.cbFix = sizeof(BITMAPINFOHEADER2);
    info.cx = h.cx;
    info.cy = h.cy;
    info.cPlanes = 1;
    info.cBitCount = 24;
    hbm = GpiCreateBitmap(0, &h, CBM_INIT, bits.data(), &info);
    break;
  }
  mBitmaps[id] = hbm;
  return hbm;
}

// Set and push-and-set codes share a case and act alike; no old value is saved. An order with too
// few operand bytes is skipped, as is an unknown code, and play goes on with the next one.
void Player::Order(const ::pm::mf::Order& o) {
  const uint8_t* d = o.data;
  const size_t n = o.size, ps = PtSize();
  Attributes& a = mPs->attrs;
  switch (o.code) {
    case 0x21:
    case 0x61:
      if (n >= ps) mCP = Pt(d);
      break;
    case 0x0A:
    case 0x4A:
      if (n >= 1) SetAll(Lookup(d[0]));
      break;
    case 0x26:
    case 0x66: {
      if (n < 2) break;
      uint32_t v = Le16(d);
      // 7 is white; 0, 8 and 0xFF00 are black; from 0xFF01 the low byte indexes the table, so
      // 0xFF03 is entry 3. Other values are black.
      uint32_t rgb = v == 0 || v == 0xFF00 ? 0 : v == 7 ? 0xFFFFFF : v == 8 ? 0
                   : v >= 0xFF01 ? Lookup(v & 0xFF) : 0;
      SetAll(rgb);
      break;
    }
    case 0xA6:
    case 0xE6: {
      if (n < 1) break;
      if (d[0] & 0x80) {
        SetAll(0);
        break;
      }
      if (n < 4) break;
      uint32_t v = d[1] | uint32_t{d[2]} << 8 | uint32_t{d[3]} << 16;
      uint32_t rgb = Lookup(v);
      // With this bit set, 1 and 5 mean black and 2 and 4 white, whatever the table holds; other
      // values keep the table's colour.
      if (d[0] & 0x40) {
        if (v == 1 || v == 5) rgb = 0;
        else if (v == 2 || v == 4) rgb = 0xFFFFFF;
      }
      SetAll(rgb);
      break;
    }
    case 0x14:
    case 0x54: {
      if (n < 3) break;
      uint8_t attr = d[0], prim = d[1];
      // The default needs no value bytes: black for a foreground colour, white for a background, 0
      // for a mix.
      bool def = d[2] & 0x80;
      if (attr == kAttrColor || attr == kAttrBackColor) {
        uint32_t rgb = attr == kAttrColor ? 0 : 0xFFFFFF;
        if (!def) {
          if (n < 6) break;
          rgb = Lookup(d[3] | uint32_t{d[4]} << 8 | uint32_t{d[5]} << 16);
        }
        LONG v = static_cast<LONG>(rgb);
        if (attr == kAttrColor) {
          if (prim == kPrimLine) a.line.color = v;
          else if (prim == kPrimChar) a.chr.color = v;
          else if (prim == kPrimMarker) a.markerColor = v;
          else if (prim == kPrimArea) a.area.color = v;
          else if (prim == kPrimImage) a.image.color = v;
        } else {
          if (prim == kPrimLine) a.line.backColor = v;
          else if (prim == kPrimChar) a.chr.backColor = v;
          else if (prim == kPrimArea) a.area.backColor = v;
          else if (prim == kPrimImage) a.image.backColor = v;
        }
      } else if (attr == kAttrMix || attr == kAttrBackMix) {
        USHORT v = def ? 0 : n >= 4 ? d[3] : 0;
        // Values past the last foreground mix leave the attribute as it was.
        if (v > FM_ONE) break;
        USHORT* slot = nullptr;
        if (prim == kPrimLine) slot = attr == kAttrMix ? &a.line.mix : &a.line.backMix;
        else if (prim == kPrimChar) slot = attr == kAttrMix ? &a.chr.mix : &a.chr.backMix;
        else if (prim == kPrimArea) slot = attr == kAttrMix ? &a.area.mix : &a.area.backMix;
        else if (prim == kPrimImage) slot = attr == kAttrMix ? &a.image.mix : &a.image.backMix;
        if (slot) *slot = v;
      }
      break;
    }
    case 0x33:
    case 0x03: {
      if (n < ps) break;
      LONG w = Val(d), h = Val(d + ps / 2);
      bool keepZero = n >= ps + 2 && (Le16(d + ps) & 0x8000);
      SIZEF box = {MAKEFIXED(0, 0), MAKEFIXED(0, 0)};
      if (w || h || keepZero) {
        // Whole units become 16.16 fixed point: 12 becomes 0x000C0000. 40000 would not fit in 32
        // bits, so the result is clamped.
        box.cx = static_cast<FIXED>(std::clamp<int64_t>(int64_t{w} << 16, INT32_MIN, INT32_MAX));
        box.cy = static_cast<FIXED>(std::clamp<int64_t>(int64_t{h} << 16, INT32_MIN, INT32_MAX));
      }
      GpiSetCharBox(mHps, &box);
      break;
    }
    case 0x34:
    case 0x74: {
      if (n < ps) break;
      GRADIENTL g = {Val(d), Val(d + ps / 2)};
      // A zero vector has no direction, so it is replaced by (1, 0), a horizontal baseline.
      if (!g.x && !g.y) g.x = 1;
      GpiSetCharAngle(mHps, &g);
      break;
    }
    case 0x38:
    case 0x78:
      if (n >= 1) Font(d[0]);
      break;
    case 0x81:
    case 0xC1: {
      std::vector<POINTL> pts;
      // 0x81 continues from the current position; 0xC1 brings its own first point. With 4-byte
      // points, 12 operand bytes give three points for 0xC1 and four for 0x81.
      if (o.code == 0x81) pts.push_back(mCP);
      for (size_t i = 0; i + ps <= n; i += ps) pts.push_back(Pt(d + i));
      Lines(std::move(pts));
      break;
    }
    case 0x80:
    case 0xC0: {
      // Two leading bytes, one or two corners, then the rounding pair: with 4-byte points that is
      // 10 bytes for 0x80 and 14 for 0xC0.
      size_t need = 2 + (o.code == 0xC0 ? 2 * ps : ps) + ps;
      if (n < need) break;
      uint8_t flags = d[0];
      size_t at = 2;
      POINTL p1 = mCP;
      if (o.code == 0xC0) {
        p1 = Pt(d + at);
        at += ps;
      }
      POINTL p2 = Pt(d + at);
      at += ps;
      // Halving before std::abs also keeps the most negative LONG from overflowing there.
      LONG hr = Val(d + at) / 2, vr = Val(d + at + ps / 2) / 2;
      bool fill = flags & kBoxFill, outline = flags & kBoxOutline;
      if (fill || outline) {
        GpiMove(mHps, &p1);
        GpiBox(mHps, fill && outline ? DRO_OUTLINEFILL : fill ? DRO_FILL : DRO_OUTLINE, &p2,
               std::abs(hr), std::abs(vr));
      }
      // The position moves to the far corner even if neither flag asked for drawing.
      mCP = p2;
      break;
    }
    case 0x83:
    case 0xB1:
      Text(mCP, d, n, o.code == 0xB1);
      break;
    case 0xC3:
    case 0xF1:
      if (n >= ps) Text(Pt(d), d + ps, n - ps, o.code == 0xF1);
      break;
    case 0xFEB0:
    case 0xFEF0: {
      size_t at = o.code == 0xFEF0 ? ps : 0;
      // After the optional start point come 2 bytes and two points that are not used, then a
      // 16-bit character count and the text. With 4-byte points, 0xFEF0 needs at least 16 bytes.
      if (n < at + 2 + 2 * ps + 2) break;
      POINTL p = o.code == 0xFEF0 ? Pt(d) : mCP;
      at += 2 + 2 * ps;
      size_t len = Le16(d + at);
      at += 2;
      if (len > n - at) break;
      Text(p, d + at, len, false);
      break;
    }
    case 0x68:
      // The outermost begin clears the points and sets the boundary flag; inner ones only add to
      // the depth, and their points join the same area.
      if (mAreaNest == 0) {
        mArea.clear();
        mAreaBoundary = n >= 1 && (d[0] & kAreaBoundary);
      }
      ++mAreaNest;
      break;
    case 0x60:
      if (mAreaNest == 0) break;
      if (--mAreaNest == 0) {
        if (mPathNest > 0) {
          mPath.push_back(mArea);
        } else if (!mArea.empty()) {
          POLYGON pg = {static_cast<ULONG>(mArea.size()), mArea.data()};
          // Starting from the last point closes the outline: A, B, C is sent as a move to C
          // followed by A, B, C.
          GpiMove(mHps, &mArea.back());
          GpiPolygons(mHps, 1, &pg, POLYGON_ALTERNATE | (mAreaBoundary ? POLYGON_BOUNDARY : 0),
                      POLYGON_INCL);
        }
        mArea.clear();
      }
      break;
    case 0xD0:
      if (n < 6) break;
      if (mPathNest == 0) {
        mPath.clear();
        mPathId = static_cast<uint32_t>(Le32(d + 2));
      }
      ++mPathNest;
      break;
    case 0x7F:
      if (mPathNest == 0) break;
      if (--mPathNest == 0) {
        // Ending a path draws nothing. It is stored under the id of the outermost begin, replacing
        // an earlier path with that id.
        mPaths[mPathId] = mPath;
        mPath.clear();
      }
      break;
    case 0xD4:
    case 0xD7: {
      if (n < 6) break;
      auto it = mPaths.find(static_cast<uint32_t>(Le32(d + 2)));
      if (it == mPaths.end()) break;
      if (o.code == 0xD4) {
        for (const auto& f : it->second) {
          if (f.empty()) continue;
          std::vector<POINTL> pts(f.begin() + 1, f.end());
          // Closes the figure unless it already ends at its start: A, B, C is drawn from A through
          // B and C back to A, while A, B, A gets no extra point.
          if (f.size() > 1 && (f.back().x != f[0].x || f.back().y != f[0].y)) pts.push_back(f[0]);
          GpiMove(mHps, &f[0]);
          if (pts.empty()) GpiLine(mHps, &f[0]);
          else GpiPolyLine(mHps, static_cast<LONG>(pts.size()), pts.data());
        }
      } else {
        // Borrows path 1 of the PS, which is free because GpiPlayMetaFile has put the
        // application's own path state aside.
        GpiBeginPath(mHps, 1);
        for (const auto& f : it->second) {
          if (f.empty()) continue;
          GpiMove(mHps, &f[0]);
          if (f.size() > 1) GpiPolyLine(mHps, static_cast<LONG>(f.size() - 1), f.data() + 1);
          GpiCloseFigure(mHps);
        }
        GpiEndPath(mHps);
        GpiFillPath(mHps, 1, FPATH_ALTERNATE);
      }
      break;
    }
    case 0xD6: {
      if (n < 12 + 2 * ps) break;
      HBITMAP hbm = Image(static_cast<uint32_t>(Le32(d + 4)));
      if (!hbm) break;
      POINTL p1 = Pt(d + 12), p2 = Pt(d + 12 + ps);
      BITMAPINFOHEADER2 h{};
      h.cbFix = sizeof h;
      GpiQueryBitmapInfoHeader(hbm, &h);
      // P1 and P2 are edges: the pels run from P1 up to, not including, P2.
      if (p2.x <= p1.x || p2.y < p1.y + 1) break;
      // The target corners are both inclusive, while the source rectangle ends one past the
      // bitmap. For p1 (10,20) and p2 (14,24) the target is (10,21) to (13,24), 4 by 4 pels.
      POINTL pts[4] = {{p1.x, p1.y + 1}, {p2.x - 1, p2.y},
                       {0, 0}, {static_cast<LONG>(h.cx), static_cast<LONG>(h.cy)}};
      GpiWCBitBlt(mHps, hbm, 4, pts, ROP_SRCCOPY, BBO_IGNORE);
      break;
    }
    default:
      break;
  }
}

// The handle is looked up twice, so a delete between the two calls makes the second one fail
// rather than leave a partial result.
bool ReadAll(HMF hmf, std::vector<uint8_t>* out) {
  LONG len = GpiQueryMetaFileLength(hmf);
  if (len < 0) return false;
  out->resize(static_cast<size_t>(len));
  return GpiQueryMetaFileBits(hmf, 0, len, out->data());
}

}  // namespace

extern "C" {

LONG APIENTRY GpiPlayMetaFile(HPS hps, HMF hmf, LONG lCount1, const LONG* alOptarray,
                              PLONG plSegCount, LONG lCount2, PSZ pszDesc) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || (lCount1 != 8 && lCount1 != 9) || !alOptarray) return GPI_ERROR;
  if (lCount2 < 0 || (lCount2 && !pszDesc)) return GPI_ERROR;
  std::vector<uint8_t> bytes;
  if (!ReadAll(hmf, &bytes)) return GPI_ERROR;
  // The graphics fields in doc point into bytes, so bytes must stay alive and unchanged until the
  // player is done.
  Document doc;
  if (!ParseDocument(bytes.data(), bytes.size(), &doc)) return GPI_ERROR;
  if (plSegCount) *plSegCount = 1;
  if (lCount2 > 0) pszDesc[0] = 0;  // no description is kept
  // This change of page and units comes before Kept is filled and is not undone after play.
  if (alOptarray[4] == 2) {
    // The metafile's page and units; the viewport stays.
    int64_t w = int64_t{doc.right} - doc.left, h = int64_t{doc.top} - doc.bottom;
    ps->page = {static_cast<LONG>(std::clamp<int64_t>(w, 0, INT32_MAX)),
                static_cast<LONG>(std::clamp<int64_t>(h, 0, INT32_MAX))};
    ps->options = (ps->options & ~PS_UNITS) | PU_PELS;
    SIZEL page = ps->page;
    if (page.cx <= 0 || page.cy <= 0) page = {std::max<LONG>(ps->devWidth, 1), std::max<LONG>(ps->devHeight, 1)};
    const RECTL& v = ps->viewport;
    // The mapping is an identity only when the viewport starts at the origin and has exactly the
    // page's size.
    ps->identityMap = v.xLeft == 0 && v.yBottom == 0 && v.xRight == page.cx && v.yTop == page.cy;
  }
  // With this option the call stops after the page step and draws nothing.
  if (alOptarray[5] == 2) return GPI_OK;
  Kept kept{ps->attrs, ps->colors, ps->fontIds, std::move(ps->path)};
  ps->path = PathState();
  ps->attrs = Attributes();
  ps->attrs.line.color = ps->attrs.area.color = ps->attrs.chr.color = ps->attrs.image.color = 0;
  ps->attrs.line.backColor = ps->attrs.area.backColor = ps->attrs.chr.backColor = 0xFFFFFF;
  ps->attrs.image.backColor = 0xFFFFFF;
  // The player turns table indexes into RGB values itself, so the PS must take colours as RGB and
  // not as indexes.
  ps->colors.rgbMode = true;
  {
    // The block ends the player's life, and so deletes its bitmaps, before the caller's state is
    // put back.
    Player player(hps, ps, doc);
    player.Play();
  }
  ps->attrs = kept.attrs;
  ps->colors = kept.colors;
  ps->fontIds = kept.fontIds;
  ps->path = std::move(kept.path);
  return GPI_OK;
}

HMF APIENTRY GpiLoadMetaFile(HAB /*hab*/, PCSZ pszFilename) {
  if (!pszFilename) return 0;
  HFILE hf = 0;
  ULONG action = 0;
  if (DosOpen(pszFilename, &hf, &action, 0, FILE_NORMAL,
              OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
              OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, nullptr) != NO_ERROR)
    return 0;
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  bool ok = true;
  for (;;) {
    ULONG got = 0;
    if (DosRead(hf, buf, sizeof buf, &got) != NO_ERROR) {
      // Leaves the loop instead of returning, so that the file is still closed below.
      ok = false;
      break;
    }
    if (!got) break;
    // Lengths are answered as LONG.
    if (bytes.size() + got > 0x7FFFFFFF) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), buf, buf + got);
  }
  DosClose(hf);
  // The bytes are not checked against the grammar here; GpiPlayMetaFile does that when it plays
  // them.
  return ok ? CreateMetaFileHandle(bytes.data(), bytes.size()) : 0;
}

BOOL APIENTRY GpiSaveMetaFile(HMF hmf, PCSZ pszFilename) {
  if (!pszFilename) return FALSE;
  std::vector<uint8_t> bytes;
  if (!ReadAll(hmf, &bytes)) return FALSE;
  // Written beside the target first and moved over it, so that a failed write leaves an
  // older file whole.
  std::string tmp = std::string(pszFilename) + ".tmp";
  HFILE hf = 0;
  ULONG action = 0;
  if (DosOpen(tmp.c_str(), &hf, &action, 0, FILE_NORMAL,
              OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
              OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE, nullptr) != NO_ERROR)
    return FALSE;
  ULONG done = 0;
  bool ok = DosWrite(hf, bytes.data(), static_cast<ULONG>(bytes.size()), &done) == NO_ERROR &&
            done == bytes.size();
  // DosClose stands on the left of && so that the file is closed even after a failed write; an
  // error on closing fails the save too.
  ok = DosClose(hf) == NO_ERROR && ok;
  if (ok) ok = DosMove(tmp.c_str(), pszFilename) == NO_ERROR;
  // Whatever step failed after the open, the temporary file is removed.
  if (!ok) DosDelete(tmp.c_str());
  return ok ? TRUE : FALSE;
}

}  // extern "C"
