// The metafile device context (OD_METAFILE): a PS on it draws into nothing while the
// primitives hand their device geometry to the recorder, which keeps the orders, the colours,
// the fonts and the images; DevCloseDC assembles them into a PM metafile and answers its HMF.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <unordered_map>

#include "gpi/blit.h"
#include "gpi/font.h"
#include "gpi/metafile.h"
#include "gpi/mf_format.h"
#include "gpi/mf_record.h"
#include "gpi/path.h"

namespace pm {

using namespace mf;

namespace {

// Colours beyond this many share entry 0: the one colour table field holds no more.
constexpr size_t kMaxColors = 20000;
// Characters of one text order.
constexpr LONG kMaxTextOrder = 32000;
// Figures defines a path under this id and uses it up before the next one begins, so a single id
// serves all of them.
constexpr uint32_t kPathId = 1;

// One stored picture. Rows run bottom first, each padded to the length BitsRowBytes gives. The
// palette holds exactly 2 to the power of bits entries for 1, 4 or 8 bits, and stays empty for 24.
struct WrittenImage {
  uint32_t id;
  LONG cx, cy, bits;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> pels;
};

}  // namespace

// The state behind one metafile context. The hooks compare the PS's attributes with what is
// remembered here and write an order just for the differences, so a remembered value has to change
// together with the order that sets it. Assemble reads the lists at the end without changing them.
struct MetaRecorder {
  // The position in this list is the index the colour orders carry, and colorIndex is the way
  // back. Entries must not be moved or removed once an order has been written.
  std::vector<uint32_t> colors;
  std::unordered_map<uint32_t, uint32_t> colorIndex;
  std::vector<WrittenImage> images;
  std::map<std::string, uint8_t> fontIds;  // face name -> the metafile's lcid
  // One block for each graphics data field to come. It starts with one empty block so that
  // data.back() is valid for the first order.
  std::vector<std::vector<uint8_t>> data{1};
  // Set when memory runs out while an order or a picture is being kept. Closing the context then
  // answers 0 rather than a metafile with a gap in it.
  bool failed = false;

  // The attribute state the orders written so far leave the reader in (importer and player
  // start alike: black, overpaint, default cell and angle, lcid 0).
  uint32_t color[3] = {0, 0, 0};  // line, area, character
  // Indexed by kLine, kArea, kChar and kImage. The values have been through NormMix, so FM_DEFAULT
  // does not appear here.
  USHORT mix[4] = {FM_OVERPAINT, FM_OVERPAINT, FM_OVERPAINT, FM_OVERPAINT};
  int lcid = 0;
  LONG cellW = 0, cellH = 0;
  LONG angX = 1, angY = 0;

  uint32_t Index(uint32_t rgb);
  void Order(uint16_t code, const std::vector<uint8_t>& operands);
  void Point(std::vector<uint8_t>& o, POINTL p) {
    PutLe32(o, p.x);
    // The stored y is one above the pel's: pel (5, 0) goes out as (5, 1). The sum is made in 64
    // bits so that the largest y does not overflow. The image order writes edges instead of pels
    // and does not come through here.
    PutLe32(o, int64_t{p.y} + 1);
  }
  void Colors(const PresSpace* ps, bool line, bool area, bool chr);
  void Mix(int prim, USHORT value);
  void Lines(POINTL start, const POINTL* pts, size_t n);
  void Figures(const std::vector<std::vector<POINTL>>& figs, bool fill, bool outline);
  void Spans(const std::vector<Span>& spans);
  std::vector<uint8_t> Assemble(LONG w, LONG h) const;
};

namespace {

// Indexes into mix, and the first three into color too. The kPrim tables in Colors and Mix are
// laid out in this same order, so they must change together.
enum { kLine = 0, kArea = 1, kChar = 2, kImage = 3 };

// With the default folded into overpaint, going from one to the other writes no order.
USHORT NormMix(USHORT m) { return m == FM_DEFAULT ? FM_OVERPAINT : m; }

// Rounds a contour to pels and drops a point that falls on the pel before it, as finely flattened
// arcs often do. The last point may still equal the first. The result is empty just when the
// contour is.
std::vector<POINTL> Pels(const Contour& c) {
  std::vector<POINTL> out;
  out.reserve(c.size());
  for (const FxPoint& p : c) {
    POINTL q = NearestPel(p);
    if (out.empty() || out.back().x != q.x || out.back().y != q.y) out.push_back(q);
  }
  return out;
}

}  // namespace

// Gives the colour's table position, adding it on first use. The top byte is masked off first, so
// values that differ just there share an entry. With the table full, colours already in it are
// still found.
uint32_t MetaRecorder::Index(uint32_t rgb) {
  rgb &= 0xFFFFFF;
  auto it = colorIndex.find(rgb);
  if (it != colorIndex.end()) return it->second;
  if (colors.size() >= kMaxColors) return 0;
  uint32_t i = static_cast<uint32_t>(colors.size());
  colors.push_back(rgb);
  colorIndex.emplace(rgb, i);
  return i;
}

// Builds one order with its header and appends it to the data. A code above 0xFF goes as 0xFE, its
// low byte and a two-byte length, high byte first. Other codes have a one-byte length at most, so
// their callers must keep the operands within 255 bytes.
void MetaRecorder::Order(uint16_t code, const std::vector<uint8_t>& operands) {
  std::vector<uint8_t> o;
  if (code > 0xFF) {
    o.push_back(0xFE);
    o.push_back(static_cast<uint8_t>(code));
    PutBe16(o, static_cast<uint32_t>(operands.size()));
  } else {
    uint8_t c = static_cast<uint8_t>(code);
    o.push_back(c);
    // Codes with bit 3 set and bit 7 clear carry no length byte, nor do the two named here. For
    // example 0x14 and 0xC1 get a length, since 0x14 & 0x88 is 0 and 0xC1 & 0x88 is 0x80.
    bool fixed = (c & 0x88) == 0x08 || c == 0x36 || c == 0x76;
    if (!fixed) o.push_back(static_cast<uint8_t>(operands.size()));
  }
  o.insert(o.end(), operands.begin(), operands.end());
  try {
    // An order that does not fit behind the others opens a new block, so it is not cut in two
    // between fields.
    if (data.back().size() + o.size() > kMaxField - kFieldHeader) data.emplace_back();
    data.back().insert(data.back().end(), o.begin(), o.end());
  } catch (const std::bad_alloc&) {
    failed = true;
  }
}

// The colours a primitive draws with: one 0xA6 when they agree, else a 0x14 for each that
// changed.
void MetaRecorder::Colors(const PresSpace* ps, bool line, bool area, bool chr) {
  uint32_t want[3] = {ResolveColor(ps, ps->attrs.line.color, false),
                      ResolveColor(ps, ps->attrs.area.color, false),
                      ResolveColor(ps, ps->attrs.chr.color, false)};
  bool need[3] = {line, area, chr};
  bool differs = false, agree = true;
  int first = -1;
  // Kinds the primitive does not draw with are passed over, so a stale colour there causes no
  // order and does not spoil the agreement.
  for (int k = 0; k < 3; ++k) {
    if (!need[k]) continue;
    if (first < 0) first = k;
    if (want[k] != want[first]) agree = false;
    if (want[k] != color[k]) differs = true;
  }
  if (!differs) return;
  if (agree) {
    std::vector<uint8_t> o = {0};
    uint32_t i = Index(want[first]);
    o.push_back(static_cast<uint8_t>(i));
    o.push_back(static_cast<uint8_t>(i >> 8));
    o.push_back(static_cast<uint8_t>(i >> 16));
    Order(kOrdColor, o);
    // The one order sets all three colours in the reader, also those not asked for. If a red line
    // is drawn this way while the characters were black, they are now remembered as red, and the
    // next black text writes its colour again.
    color[0] = color[1] = color[2] = want[first];
    return;
  }
  static const uint8_t kPrim[3] = {kPrimLine, kPrimArea, kPrimChar};
  for (int k = 0; k < 3; ++k) {
    if (!need[k] || want[k] == color[k]) continue;
    uint32_t i = Index(want[k]);
    Order(kOrdSetAttr, {kAttrColor, kPrim[k], 0, static_cast<uint8_t>(i),
                        static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i >> 16)});
    color[k] = want[k];
  }
}

void MetaRecorder::Mix(int prim, USHORT value) {
  value = NormMix(value);
  if (mix[prim] == value) return;
  static const uint8_t kPrim[4] = {kPrimLine, kPrimArea, kPrimChar, kPrimImage};
  Order(kOrdSetAttr, {kAttrMix, kPrim[prim], 0, static_cast<uint8_t>(value)});
  mix[prim] = value;
}

// A polyline from start through pts: 0xC1 with as many points as an order holds, then 0x81
// orders going on from the current position.
void MetaRecorder::Lines(POINTL start, const POINTL* pts, size_t n) {
  // 31 points take 248 bytes; a 32nd would make 256, one more than the length byte can say.
  constexpr size_t kPerOrder = 31;  // 8-byte points in a 1-byte length
  std::vector<uint8_t> o;
  Point(o, start);
  size_t i = 0;
  bool first = true;
  // The body runs once even with n at 0, so a lone start point still gives an order. The first
  // order holds the start and up to 30 further points, later ones up to 31: with n = 40 the orders
  // take 30 and 10 of pts.
  do {
    while (i < n && o.size() < kPerOrder * 8) Point(o, pts[i++]);
    Order(first ? kOrdLine : kOrdLineCP, o);
    first = false;
    o.clear();
  } while (i < n);
}

// Figures (device pels): one figure as an area, several as a path that is filled, outlined
// or both.
void MetaRecorder::Figures(const std::vector<std::vector<POINTL>>& figs, bool fill, bool outline) {
  // Contours without points are not counted, so they neither turn a single figure into a path nor
  // leave an empty path behind.
  size_t used = 0;
  for (const auto& f : figs) used += !f.empty();
  if (!used) return;
  // A single figure that is to be outlined but not filled takes the path below. In the area the
  // start point is not repeated at the end, whereas an outlined path gets it back as a last point.
  if (used == 1 && fill) {
    for (const auto& f : figs) {
      if (f.empty()) continue;
      Order(kOrdBeginArea, {static_cast<uint8_t>(outline ? kAreaBoundary : 0)});
      Lines(f[0], f.data() + 1, f.size() - 1);
      Order(kOrdEndArea, {});
    }
    return;
  }
  std::vector<uint8_t> id = {0, 0};
  PutLe32(id, kPathId);
  Order(kOrdBeginPath, id);
  for (const auto& f : figs) {
    if (f.empty()) continue;
    // A closed outline returns to its start.
    std::vector<POINTL> pts(f.begin() + 1, f.end());
    if (outline) pts.push_back(f[0]);
    Lines(f[0], pts.data(), pts.size());
  }
  Order(kOrdEndPath, {0});
  // The fill goes first so that the outline lies on top of it.
  if (fill) Order(kOrdFillPath, id);
  if (outline) Order(kOrdOutlinePath, id);
}

// Spans (device pels) as filled boxes, runs of equal rows merged.
void MetaRecorder::Spans(const std::vector<Span>& in) {
  std::vector<Span> s = in;
  // Sorting by both ends before the row puts spans of equal extent next to each other with rising
  // y, which the merge relies on. Rows 5, 6 and 7 from x0 = 10 to x1 = 20 become one box with the
  // corners (10, 5) and (19, 7).
  std::sort(s.begin(), s.end(), [](const Span& a, const Span& b) {
    return a.x0 != b.x0 ? a.x0 < b.x0 : a.x1 != b.x1 ? a.x1 < b.x1 : a.y < b.y;
  });
  for (size_t i = 0; i < s.size();) {
    size_t j = i + 1;
    while (j < s.size() && s[j].x0 == s[i].x0 && s[j].x1 == s[i].x1 && s[j].y == s[j - 1].y + 1) ++j;
    if (s[i].x1 > s[i].x0) {
      std::vector<uint8_t> o = {kBoxFill, 0};
      Point(o, {s[i].x0, s[i].y});
      // A span's x1 is exclusive while the box's corners are pels inside it, hence the 1 taken
      // off. The two zeros that follow are the corner rounding.
      Point(o, {s[i].x1 - 1, s[j - 1].y});
      PutLe32(o, 0);
      PutLe32(o, 0);
      Order(kOrdBox, o);
    }
    i = j;
  }
}

// Lays out the whole metafile: colour table, images, fonts, window, then the recorded orders. This
// has to wait for the close, because the colour table and the font list stand before the orders
// but keep growing while those are recorded.
std::vector<uint8_t> MetaRecorder::Assemble(LONG w, LONG h) const {
  std::vector<uint8_t> out, d;
  PutField(out, kBeginDocument, {});
  PutField(out, kBeginResourceGroup, {});
  // Serves the metafile's own colours and the palette of each image of up to 8 bits.
  auto colorTable = [&](const std::vector<uint32_t>& table) {
    PutField(out, kBeginColorTable, {});
    std::vector<uint8_t> t = {0, 0, 0};
    // A piece starts with a length byte that counts itself: 11 bytes of header and 3 for each
    // colour, so 81 colours make 254 and an 82nd would pass 255. At kMaxColors there are 247
    // pieces, and the field holds 3 + 247 * 11 + 60000 = 62720 bytes. The second half of the
    // condition lets an empty table in once.
    for (size_t first = 0; first < table.size() || first == 0; first += 81) {
      size_t n = std::min<size_t>(81, table.size() - std::min(first, table.size()));
      if (!n && first) break;
      if (!n) {  // an empty table still holds entry 0
        // 14 is the 11 bytes of header plus one colour, which is white.
        t.insert(t.end(), {14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF});
        break;
      }
      t.push_back(static_cast<uint8_t>(11 + 3 * n));
      t.insert(t.end(), {0, 0, 0, 0});
      PutBe16(t, static_cast<uint32_t>(first));
      t.insert(t.end(), {0, 0, 0, 3});
      for (size_t i = first; i < first + n; ++i) {
        t.push_back(static_cast<uint8_t>(table[i] >> 16));
        t.push_back(static_cast<uint8_t>(table[i] >> 8));
        t.push_back(static_cast<uint8_t>(table[i]));
      }
    }
    PutField(out, kColorTable, t);
    PutField(out, kEndColorTable, {});
  };
  colorTable(colors);
  for (const WrittenImage& img : images) {
    char name[9];
    // The bytes are swapped so that the name spells the id as the image order stores it, low byte
    // first: id 1 gives "01000000".
    uint32_t v = (img.id >> 24) | (img.id >> 8 & 0xFF00) | (img.id << 8 & 0xFF0000) | (img.id << 24);
    std::snprintf(name, sizeof name, "%08X", v);
    PutField(out, kBeginImage, reinterpret_cast<const uint8_t*>(name), 8);
    if (img.bits <= 8) {
      PutField(out, kBeginResourceGroup, {});
      colorTable(img.palette);
      PutField(out, kEndResourceGroup, {});
    }
    PutField(out, kImageDescriptor, {});
    // The 9 counts the five zero bytes and the two sizes, height before width. This stays in d, so
    // the first data field carries the size and depth ahead of its pels.
    d = {0x94, 9, 0, 0, 0, 0, 0};
    PutBe16(d, static_cast<uint32_t>(img.cy));
    PutBe16(d, static_cast<uint32_t>(img.cx));
    d.insert(d.end(), {0x96, 1, static_cast<uint8_t>(img.bits)});
    constexpr size_t kChunk = 60000;
    size_t pos = 0;
    // Pels go out in fields of at most 60000 bytes, which the two-byte length can express: 150000
    // bytes make 60000, 60000 and 30000. Clearing d at the end keeps the size and depth out of the
    // later fields.
    do {
      size_t n = std::min(kChunk, img.pels.size() - pos);
      d.insert(d.end(), {0xFE, 0x92});
      PutBe16(d, static_cast<uint32_t>(n));
      d.insert(d.end(), img.pels.begin() + static_cast<ptrdiff_t>(pos),
               img.pels.begin() + static_cast<ptrdiff_t>(pos + n));
      PutField(out, kImageData, d);
      d.clear();
      pos += n;
    } while (pos < img.pels.size());
    PutField(out, kEndImage, {});
  }
  PutField(out, kBeginGraphics, {});
  if (!fontIds.empty()) {
    PutField(out, kBeginEnvironment, {});
    PutField(out, kMapColorTable, {});
    // The fields come in order of face name, but each id was given by first use and is the one the
    // character set orders refer to.
    for (const auto& [face, id] : fontIds) {
      d = {0, 0};
      d.push_back(35);  // length, 0x0208, 32 characters
      d.push_back(0x02);
      d.push_back(0x08);
      // A name longer than 32 characters is cut and a shorter one filled up with zeros. The length
      // of 35 counts itself, the two type bytes and these 32.
      for (size_t i = 0; i < 32; ++i) d.push_back(i < face.size() ? static_cast<uint8_t>(face[i]) : 0);
      d.insert(d.end(), {4, 0x24, 0x05, id});
      PutField(out, kMapFont, d);
    }
    PutField(out, kEndEnvironment, {});
  }
  // The window (0, w, 0, h) in the 4-byte format; orders with 4-byte coordinates.
  d = {0xF6, 40, 0, 0, 5, 0};
  // Nine values of 4 bytes, with the 4 bytes already behind the length, make the 40 stated there.
  for (LONG v : {0L, 0L, 0L, 0L, static_cast<long>(w), 0L, static_cast<long>(h), 0L, 0L})
    PutLe32(d, v);
  d.insert(d.end(), {0xF7, 7, 0, 0, 0, 0, 0, 0, 5});
  PutField(out, kGraphicsDescriptor, d);
  // The first block is still empty if nothing was drawn, or if the first order had to open a new
  // one.
  for (const auto& g : data)
    if (!g.empty()) PutField(out, kGraphicsData, g);
  PutField(out, kEndGraphics, {});
  PutField(out, kEndResourceGroup, {});
  PutField(out, kEndDocument, {});
  return out;
}

// ---- The hooks --------------------------------------------------------------------------------

void MfRecPolyLine(PresSpace* ps, POINTL start, const POINTL* pts, size_t n) {
  // Here and in the other hooks the recorder must be set; the caller tests that before the call.
  MetaRecorder* r = ps->recorder;
  if (!n || ps->attrs.line.type == LINETYPE_INVISIBLE) return;
  r->Colors(ps, true, false, false);
  r->Mix(kLine, ps->attrs.line.mix);
  r->Lines(start, pts, n);
}

void MfRecBox(PresSpace* ps, LONG control, POINTL a, POINTL b, LONG hr, LONG vr) {
  MetaRecorder* r = ps->recorder;
  // A control that is neither DRO_OUTLINE nor DRO_FILL asks for both.
  bool fill = control != DRO_OUTLINE, outline = control != DRO_FILL;
  r->Colors(ps, outline, fill, false);
  if (fill) r->Mix(kArea, ps->attrs.area.mix);
  if (outline) r->Mix(kLine, ps->attrs.line.mix);
  std::vector<uint8_t> o = {static_cast<uint8_t>((fill ? kBoxFill : 0) | (outline ? kBoxOutline : 0)), 0};
  r->Point(o, a);
  r->Point(o, b);
  // The reader halves the rounding.
  PutLe32(o, int64_t{hr} * 2);
  // Widened before it is doubled, so a very large rounding does not overflow in the
  // multiplication.
  PutLe32(o, int64_t{vr} * 2);
  r->Order(kOrdBox, o);
}

void MfRecPolygons(PresSpace* ps, const std::vector<Contour>& contours, bool winding,
                   bool boundary) {
  MetaRecorder* r = ps->recorder;
  r->Colors(ps, boundary, true, false);
  r->Mix(kArea, ps->attrs.area.mix);
  if (boundary) r->Mix(kLine, ps->attrs.line.mix);
  if (winding && contours.size() > 1) {
    // The reader fills alternately: overlapping figures go as the pels they cover.
    std::vector<Span> spans;
    // The spans are limited to the device's extent, so parts of the fill outside it are not kept.
    // The boundary below is still recorded from the full contours.
    FillContours(contours, true, {0, 0, ps->devWidth, ps->devHeight}, &spans);
    r->Spans(spans);
    if (!boundary) return;
    std::vector<std::vector<POINTL>> figs;
    for (const Contour& c : contours) figs.push_back(Pels(c));
    // Just the outline this time, drawn after the boxes that already made the fill.
    r->Figures(figs, false, true);
    return;
  }
  std::vector<std::vector<POINTL>> figs;
  for (const Contour& c : contours) figs.push_back(Pels(c));
  r->Figures(figs, true, boundary);
}

void MfRecFillPath(PresSpace* ps, bool winding) {
  MetaRecorder* r = ps->recorder;
  r->Colors(ps, false, true, false);
  r->Mix(kArea, ps->attrs.area.mix);
  std::vector<Contour> contours;
  for (const PathFigure& f : ps->path.figures) contours.push_back(f.pts);
  // A stroked path consists of overlapping pieces, so it needs the winding rule whatever the
  // caller asked for, and goes as covered pels. Otherwise the figures themselves are kept.
  if (winding || ps->path.stroked) {
    std::vector<Span> spans;
    FillContours(contours, winding || ps->path.stroked, {0, 0, ps->devWidth, ps->devHeight}, &spans);
    r->Spans(spans);
    return;
  }
  std::vector<std::vector<POINTL>> figs;
  for (const Contour& c : contours) figs.push_back(Pels(c));
  r->Figures(figs, true, false);
}

void MfRecOutlinePath(PresSpace* ps) {
  MetaRecorder* r = ps->recorder;
  if (ps->attrs.line.type == LINETYPE_INVISIBLE) return;
  r->Colors(ps, true, false, false);
  r->Mix(kLine, ps->attrs.line.mix);
  for (const PathFigure& f : ps->path.figures) {
    std::vector<POINTL> p = Pels(f.pts);
    if (p.empty()) continue;
    // An open figure stays open; a closed one gets its first pel again as the last point, since
    // Lines does not close anything.
    if (f.closed && p.size() > 1) p.push_back(p[0]);
    r->Lines(p[0], p.data() + 1, p.size() - 1);
  }
}

void MfRecStrokePath(PresSpace* ps) {
  MetaRecorder* r = ps->recorder;
  const LineAttrs& l = ps->attrs.line;
  RECTL win = {0, 0, ps->devWidth, ps->devHeight};
  if (l.geomWidth <= 0) {
    // One pel wide, in the area colours: an outline in the area colour.
    LONG saved = ps->attrs.line.color;
    ps->attrs.line.color = ps->attrs.area.color;
    // This copy already has the area colour in it, so putting it back restores the line type but
    // not the colour; the saved colour must follow it.
    LineAttrs keep = ps->attrs.line;
    // An invisible line type would make MfRecOutlinePath return without recording, and the stroke
    // does not depend on the line type.
    ps->attrs.line.type = LINETYPE_SOLID;
    MfRecOutlinePath(ps);
    ps->attrs.line = keep;
    ps->attrs.line.color = saved;
    return;
  }
  r->Colors(ps, false, true, false);
  r->Mix(kArea, ps->attrs.area.mix);
  // The pen covers one pel more than the width says, as in StrokePieces: a width of 4 gives 5. The
  // default end and join below are also chosen as there.
  double w = static_cast<double>(std::max<LONG>(l.geomWidth, 0)) + 1.0;
  USHORT end = l.end == LINEEND_DEFAULT ? LINEEND_FLAT : l.end;
  USHORT join = l.join == LINEJOIN_DEFAULT ? LINEJOIN_BEVEL : l.join;
  std::vector<Contour> pieces;
  for (const PathFigure& f : ps->path.figures) StrokeContours(f.pts, f.closed, w, end, join, win, &pieces);
  // Each piece an area of its own: overlapping pieces cover, where one path's alternate fill
  // would cut them out, and the picture still scales as shapes.
  for (const Contour& c : pieces) r->Figures({Pels(c)}, true, false);
}

void MfRecFigure(PresSpace* ps, const PathFigure& f, LONG control) {
  MetaRecorder* r = ps->recorder;
  std::vector<POINTL> p = Pels(f.pts);
  if (p.empty()) return;
  // An open figure is not filled. It is drawn as a line whatever the control says, even for
  // DRO_FILL.
  bool fill = f.closed && control != DRO_OUTLINE;
  bool outline = !f.closed || control != DRO_FILL;
  if (fill) {
    r->Colors(ps, outline, true, false);
    r->Mix(kArea, ps->attrs.area.mix);
    if (outline) r->Mix(kLine, ps->attrs.line.mix);
    r->Figures({p}, true, outline);
    return;
  }
  // The polyline does not close itself, so a closed figure gets its start again. MfRecPolyLine
  // then takes care of the line colour, the mix and an invisible line type.
  if (f.closed && p.size() > 1) p.push_back(p[0]);
  MfRecPolyLine(ps, p[0], p.data() + 1, p.size() - 1);
}

void MfRecText(PresSpace* ps, POINTL at, const UCHAR* s, LONG n) {
  MetaRecorder* r = ps->recorder;
  if (n <= 0) return;
  n = std::min(n, kMaxTextOrder);
  r->Colors(ps, false, false, true);
  r->Mix(kChar, ps->attrs.chr.mix);
  // The font by its face name, under a lcid of the metafile's own.
  std::shared_ptr<const LogicalFont> font = CurrentFont(ps);
  // The name of the font found comes first, then the name that was asked for. The latter is read
  // up to FACESIZE at most, so it need not end in a zero.
  std::string face;
  if (font) face = font->entry ? font->entry->face : std::string(font->attrs.szFacename,
                                                                 strnlen(font->attrs.szFacename, FACESIZE));
  // Stays 0, the reader's starting font, when there is no name or when 254 other names have
  // already taken the ids 1 to 254.
  int id = 0;
  if (!face.empty()) {
    auto it = r->fontIds.find(face);
    if (it == r->fontIds.end() && r->fontIds.size() < 254)
      it = r->fontIds.emplace(face, static_cast<uint8_t>(r->fontIds.size() + 1)).first;
    if (it != r->fontIds.end()) id = it->second;
  }
  if (id != r->lcid) {
    r->Order(kOrdCharSet, {static_cast<uint8_t>(id)});
    r->lcid = id;
  }
  const SIZEF& box = ps->attrs.chr.box;
  LONG cw = 0, ch = 0;
  if (font && font->entry && !font->entry->outline) {
    // An image font keeps its own size, whatever the box: the size it was asked for.
    cw = std::max<LONG>(font->attrs.lAveCharWidth, 0);
    ch = std::max<LONG>(font->attrs.lMaxBaselineExt, 0);
  } else if (box.cx || box.cy) {
    // The box is in 1/65536 units: a cx of 786432 is 12. Mapping both the origin and the box and
    // taking the difference leaves out any shift in the mapping, so at a scale of 2 the 12 becomes
    // 24. Without a box the cell stays 0 by 0, the same as the starting state.
    POINTL o = ToDevice(ps, {0, 0});
    POINTL e = ToDevice(ps, {static_cast<LONG>(std::lround(box.cx / 65536.0)),
                             static_cast<LONG>(std::lround(box.cy / 65536.0))});
    cw = std::abs(e.x - o.x);
    ch = std::abs(e.y - o.y);
  }
  if (cw != r->cellW || ch != r->cellH) {
    std::vector<uint8_t> o;
    PutLe32(o, cw);
    PutLe32(o, ch);
    PutLe16(o, 0);
    r->Order(kOrdCharCell, o);
    r->cellW = cw;
    r->cellH = ch;
  }
  LONG ax = ps->attrs.chr.angle.x, ay = ps->attrs.chr.angle.y;
  // An angle of (0, 0) has no direction and counts as (1, 0), the state the reader starts in.
  if (!ax && !ay) ax = 1;
  if (ax != r->angX || ay != r->angY) {
    std::vector<uint8_t> o;
    PutLe32(o, ax);
    PutLe32(o, ay);
    r->Order(kOrdCharAngle, o);
    r->angX = ax;
    r->angY = ay;
  }
  std::vector<uint8_t> o;
  r->Point(o, at);
  // The point takes 8 of the 255 bytes a short order can hold, so up to 247 characters go this way
  // and 248 need the long form.
  if (n <= 255 - 8) {
    o.insert(o.end(), s, s + n);
    r->Order(kOrdText, o);
    return;
  }
  // Long text: two flag bytes, a rectangle (unused), the length, the characters, padding.
  o.insert(o.end(), 2 + 16, 0);
  PutLe16(o, static_cast<uint32_t>(n));
  o.insert(o.end(), s, s + n);
  // The 4 is the long order's header, so the padding makes the whole order even: 301 characters
  // come to 333 bytes and get one more. The length written before the text does not count it.
  if ((o.size() + 4) & 1) o.push_back(0);
  r->Order(kOrdLongText, o);
}

void MfRecBlit(PresSpace* ps, const BlitJob& job, const BlitSource& src) {
  MetaRecorder* r = ps->recorder;
  // The corners may come in either order. They are sorted here, and which way they ran is kept
  // just in the flips below.
  int64_t sx0 = std::min(job.sx0, job.sx1), sx1 = std::max(job.sx0, job.sx1);
  int64_t sy0 = std::min(job.sy0, job.sy1), sy1 = std::max(job.sy0, job.sy1);
  sx0 = std::max<int64_t>(sx0, src.minX);
  sy0 = std::max<int64_t>(sy0, src.minY);
  sx1 = std::min<int64_t>(sx1, src.width);
  sy1 = std::min<int64_t>(sy1, src.height);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  // Counted at 4 bytes a pel, the size of the working copy and not of the packed picture. A larger
  // one is left out of the metafile without marking the recording as failed.
  if (uint64_t(sx1 - sx0) * uint64_t(sy1 - sy0) * 4 > kMaxImageBytes) return;
  LONG cx = static_cast<LONG>(sx1 - sx0), cy = static_cast<LONG>(sy1 - sy0);
  // Mirrored just when source and target run in opposite directions. A source from 10 to 0 onto a
  // target from 0 to 10 flips; with both running backwards the two cancel out.
  bool flipX = (job.sx0 > job.sx1) != (job.tx0 > job.tx1);
  bool flipY = (job.sy0 > job.sy1) != (job.ty0 > job.ty1);
  // The pels as the target would see them, bottom row first.
  std::vector<uint32_t> pels(static_cast<size_t>(cx) * cy);
  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, uint32_t> slot;
  for (LONG y = 0; y < cy; ++y) {
    // Row y is counted from the clipped lower edge, and the origin is where the source's own (0,
    // 0) lies in its buffer.
    const uint32_t* row = src.buf.Row(src.originY + static_cast<LONG>(sy0) + y) + src.originX + sx0;
    for (LONG x = 0; x < cx; ++x) {
      uint32_t v = row[x] & 0xFFFFFF;
      if (src.expandMono) {
        // Pure white is a one and pure black a zero. Anything between goes by the sum of its three
        // parts, where 383 is just over half of 765.
        bool one = v == 0xFFFFFF ? true : v == 0 ? false
                 : ((v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF)) >= 383;
        v = one ? src.monoFg : src.monoBg;
      }
      LONG dx = flipX ? cx - 1 - x : x, dy = flipY ? cy - 1 - y : y;
      pels[static_cast<size_t>(dy) * cx + dx] = v;
      // The slot is the size before the push, which is where the colour then lands. Collecting
      // stops at 257 colours, enough to show that 8 bits will not do; colours after that have no
      // slot, and 24-bit pels need none.
      if (palette.size() <= 256 && slot.emplace(v, static_cast<uint32_t>(palette.size())).second)
        palette.push_back(v);
    }
  }
  // The fewest bits that hold the colours.
  LONG bits = palette.size() <= 2 ? 1 : palette.size() <= 16 ? 4 : palette.size() <= 256 ? 8 : 24;
  WrittenImage img;
  img.cx = cx;
  img.cy = cy;
  img.bits = bits;
  size_t rowBytes = BitsRowBytes(cx, static_cast<USHORT>(bits));
  try {
    // The zeros matter: packed pels are or-ed into their bytes, and the padding at the row ends
    // must be equal for the comparison of pictures below.
    img.pels.assign(rowBytes * cy, 0);
  } catch (const std::bad_alloc&) {
    r->failed = true;
    return;
  }
  for (LONG y = 0; y < cy; ++y) {
    uint8_t* out = img.pels.data() + rowBytes * y;
    const uint32_t* in = pels.data() + static_cast<size_t>(y) * cx;
    for (LONG x = 0; x < cx; ++x) {
      uint32_t v = in[x];
      if (bits == 24) {
        out[3 * x] = static_cast<uint8_t>(v >> 16);
        out[3 * x + 1] = static_cast<uint8_t>(v >> 8);
        out[3 * x + 2] = static_cast<uint8_t>(v);
        continue;
      }
      uint32_t i = slot[v];
      int per = 8 / bits;
      // The leftmost pel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0; at 1
      // bit, x = 0 shifts by 7.
      int shift = 8 - bits * (x % per + 1);
      out[x / per] |= static_cast<uint8_t>(i << shift);
    }
  }
  if (bits <= 8) {
    // Filled up with black to the full size for the depth: 5 colours use 4 bits and give 16
    // entries, 11 of them padding.
    palette.resize(size_t{1} << bits, 0);
    img.palette = palette;
  }
  // One object per distinct picture.
  uint32_t id = 0;
  // Compares everything but the id, down to the pels, so drawing the same picture again adds an
  // image order but no second copy. Ids start at 1, which leaves 0 to mean that none was found.
  for (const WrittenImage& w : r->images)
    if (w.cx == img.cx && w.cy == img.cy && w.bits == img.bits && w.palette == img.palette &&
        w.pels == img.pels)
      id = w.id;
  if (!id) {
    id = static_cast<uint32_t>(r->images.size() + 1);
    img.id = id;
    r->images.push_back(std::move(img));
  }
  r->Mix(kImage, ps->attrs.image.mix);
  // Sorted without regard to direction, since any mirroring is already in the pels.
  int64_t tx0 = std::min(job.tx0, job.tx1), tx1 = std::max(job.tx0, job.tx1);
  int64_t ty0 = std::min(job.ty0, job.ty1), ty1 = std::max(job.ty0, job.ty1);
  std::vector<uint8_t> o(4, 0);
  // Low byte first, which is what the image's name in Assemble spells out.
  PutLe32(o, id);
  o.insert(o.end(), 4, 0);
  // The corners as edges: (left, bottom) and (right, top), the upper ones exclusive.
  PutLe32(o, tx0);
  PutLe32(o, ty0);
  PutLe32(o, tx1);
  PutLe32(o, ty1);
  r->Order(kOrdImage, o);
}

namespace {

// Makes the context with an empty recorder. The name and the open data are not used, and another
// type or a lack of memory for the recorder answers 0.
HDC OpenMetaFileDC(HAB hab, LONG type, PCSZ, LONG, PDEVOPENDATA, HDC) {
  if (type != OD_METAFILE) return 0;
  auto dc = std::make_unique<DeviceContext>();
  dc->hab = hab;
  dc->type = OD_METAFILE;
  dc->kind = DcKind::Metafile;
  try {
    dc->recorder = std::make_shared<MetaRecorder>();
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Runs on closing and works on the context it is handed, capturing nothing. It answers 0 when
  // recording failed or when the metafile cannot be put together for lack of memory.
  dc->onClose = [](DeviceContext& d) -> HMF {
    if (!d.recorder || d.recorder->failed) return 0;
    std::vector<uint8_t> bytes;
    try {
      bytes = d.recorder->Assemble(d.width, d.height);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return CreateMetaFileHandle(bytes.data(), bytes.size());
  };
  return CreateDeviceContext(std::move(dc));
}

// The static object's constructor puts the factory in place during static initialisation, so
// OD_METAFILE contexts can be opened without any setup call.
struct Registration {
  Registration() { SetDcFactory(OD_METAFILE, &OpenMetaFileDC); }
} sRegistration;

}  // namespace

}  // namespace pm
