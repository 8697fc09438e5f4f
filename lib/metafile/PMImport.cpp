// Reading a PM metafile into actions: the document's structured fields are read piecewise
// from the handle, and its drawing orders are drawn on a record-only virtual device while the
// target records. Every read stays inside the metafile, each field's data inside its field
// and each order's operands inside the order; memory stays bounded by the input.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "metafile/MetaFileImpl.h"

namespace internal {

namespace {

// Converts a PM metafile into recorded actions in one forward pass. Run attaches the target to a
// virtual device and calls Document, which walks the fields in a fixed order through Peek and
// Expect. Colours, images and fonts are gathered into tables first, then the descriptor fixes the
// coordinate scaling, and only then are the graphics data split into orders. Order keeps the
// drawing state and draws on the device, whose reported calls become the target's actions. The
// first failure stops the walk and leaves the target empty.
MetaFileBitsReader sReader = &GpiQueryMetaFileBits;

// 64 MiB for one image. The buffer is sized from the declared width and height, so a few bytes of
// input could otherwise ask for a huge allocation.
constexpr uint64_t kMaxImageBytes = uint64_t{64} << 20;
// The largest count that fits the USHORT MakePolygon casts to; a longer list would lose points
// without notice.
constexpr size_t kMaxPolyPoints = 65535;

// Each value is bytes 2 to 4 of a field header, high byte first, as Peek puts them together: D3 A8
// A8 is kBDT.
enum : ULONG {
  kBDT = 0xD3A8A8, kEDT = 0xD3A9A8, kBRG = 0xD3A8C6, kERG = 0xD3A9C6,
  kBCA = 0xD3A877, kCAT = 0xD3B077, kECA = 0xD3A977,
  kBIM = 0xD3A8FB, kIDD = 0xD3A6FB, kIPD = 0xD3EEFB, kEIM = 0xD3A9FB,
  kBGR = 0xD3A8BB, kBOG = 0xD3A8C7, kMCA = 0xD3AB77, kMCF = 0xD3AB8A, kMDR = 0xD3ABC3,
  kEOG = 0xD3A9C7, kGDD = 0xD3A6BB, kGAD = 0xD3EEBB, kEGR = 0xD3A9BB,
};

// Both byte orders occur in one file: field and long order lengths are big-endian, coordinates
// little-endian. The bytes 01 02 read as 258 here and as 513 with Le16.
inline ULONG Be16(const BYTE* p) { return ULONG(p[0]) << 8 | p[1]; }
inline ULONG Le16(const BYTE* p) { return ULONG(p[0]) | ULONG(p[1]) << 8; }
inline LONG Le32(const BYTE* p) {
  return LONG(ULONG(p[0]) | ULONG(p[1]) << 8 | ULONG(p[2]) << 16 | ULONG(p[3]) << 24);
}

struct Rgb {
  USHORT r, g, b;
};

class Importer {
 public:
  Importer(ULONG hMtf, GDIMetaFile& rTarget) : mhMtf(hMtf), mrTarget(rTarget) {}
  int Run();

 private:
  // Errors: the first is kept, every loop stops.
  void Fail(int n) {
    if (mbOk) mnError = n;
    mbOk = FALSE;
  }
  BOOL Peek(ULONG* pId, ULONG* pLen);
  BOOL Expect(ULONG nId, std::vector<BYTE>* pData = nullptr);
  // Running out of data answers FALSE without an error, which lets optional fields and loops end
  // quietly; a failed read still goes through Fail.
  BOOL PeekIs(ULONG nId) {
    ULONG id, len;
    return mbOk && Peek(&id, &len) && id == nId;
  }
  void Document();
  void ColorTable(std::vector<Rgb>& rTable);
  void ReadColors(const std::vector<BYTE>& d, std::vector<Rgb>& rTable);
  void ImageObject();
  void MapFont(const std::vector<BYTE>& d);
  void Descriptor(const std::vector<BYTE>& d);
  void GraphicsData(const std::vector<BYTE>& d);
  void Order(ULONG nCode, const BYTE* p, size_t n);

  // An index beyond the table gives black, so a short or missing colour table never stops the
  // import.
  Color Lookup(ULONG i) const {
    if (i >= maColors.size()) return Color(COL_BLACK);
    const Rgb& c = maColors[i];
    return Color(c.r, c.g, c.b);
  }
  void SetAll(const Color& c) { maLine = maArea = maChar = maMarker = maImage = c; }
  size_t PtSize() const { return mbLong ? 8 : 4; }
  // Both widths are read as signed; the short cast extends the sign of 2-byte values.
  long Raw(const BYTE* p) const { return mbLong ? Le32(p) : short(Le16(p)); }
  static short Clamp(int64_t v) { return short(std::clamp<int64_t>(v, -32768, 32767)); }
  // Moves the picture's left edge to 0 and turns y over, since the device counts y downwards. With
  // left 100, bottom 0, height 1000 and no shift, the point 150,200 becomes 50,800. The 64-bit
  // sums cannot overflow, and Clamp then keeps the result within a short.
  Point Pt(const BYTE* p) const {
    int64_t x = (int64_t(Raw(p)) - mnLeft) >> mnShift;
    int64_t y = (int64_t(mnBottom) + mnHeight - Raw(p + PtSize() / 2)) >> mnShift;
    return Point(Clamp(x), Clamp(y));
  }
  // A size is scaled like a point, but has no origin to subtract and no axis to turn over.
  Size Sz(const BYTE* p) const {
    return Size(Clamp(int64_t(Raw(p)) >> mnShift), Clamp(int64_t(Raw(p + PtSize() / 2)) >> mnShift));
  }
  // Skipping a pen the device already has avoids recording a needless action for each line.
  // UseBrush and UseFont work the same way.
  void UsePen(const Pen& p) {
    if (maDev.GetPen() != p) maDev.ChangePen(p);
  }
  void UseBrush(const Brush& b) {
    if (maDev.GetFillInBrush() != b) maDev.ChangeFillInBrush(b);
  }
  void UseFont(const Font& f) {
    if (maDev.GetFont() != f) maDev.ChangeFont(f);
  }
  static Polygon MakePolygon(const std::vector<Point>& rPts) {
    return Polygon(USHORT(rPts.size()), rPts.data());
  }
  void Lines(std::vector<Point> aPts);
  void Text(const Point& rPos, const BYTE* p, size_t n, BOOL bMove);
  short Orientation() const;
  PolyPolygon MakePolyPolygon(const std::vector<std::vector<Point>>& rPolys);

  ULONG mhMtf;
  GDIMetaFile& mrTarget;
  VirtualDevice maDev;
  ULONG mnTotal = 0;
  // Never passes mnTotal, as Expect checks a length before adding it; the unsigned mnTotal - mnPos
  // therefore cannot wrap.
  ULONG mnPos = 0;
  BOOL mbOk = TRUE;
  int mnError = 0;

  std::vector<Rgb> maColors;
  // These tables are keyed by the ids the drawing orders use. A later entry with the same id
  // replaces the earlier one.
  std::map<ULONG, Bitmap> maImages;
  std::map<BYTE, Font> maFonts;
  std::map<ULONG, PolyPolygon> maPaths;

  long mnLeft = 0, mnWidth = 0, mnBottom = 0, mnHeight = 0;
  int mnShift = 0;
  BOOL mbLong = FALSE;

  // The current point, kept already converted to device coordinates, so it must not go through Pt
  // again.
  Point maCP;
  Color maLine, maArea, maChar, maMarker, maImage;
  Size maCell;
  short mnAngleX = 0, mnAngleY = 0;
  Font maFont;
  int mnAreaNest = 0;
  BOOL mbAreaBoundary = FALSE;
  // Gathers the points of all lines drawn inside the open area into one polygon.
  std::vector<Point> maAreaPoly;
  int mnPathNest = 0;
  ULONG mnPathId = 0;
  std::vector<std::vector<Point>> maPath;
};

// Reads the 8-byte header without moving mnPos: the length is in bytes 0 and 1, the id in bytes 2
// to 4.
BOOL Importer::Peek(ULONG* pId, ULONG* pLen) {
  BYTE h[8];
  if (mnTotal - mnPos < 8) return FALSE;
  if (!sReader(mhMtf, LONG(mnPos), 8, h)) {
    Fail(1);
    return FALSE;
  }
  *pLen = Be16(h);
  *pId = ULONG(h[2]) << 16 | ULONG(h[3]) << 8 | h[4];
  return TRUE;
}

BOOL Importer::Expect(ULONG nId, std::vector<BYTE>* pData) {
  if (!mbOk) return FALSE;
  ULONG id = 0, len = 0;
  if (!Peek(&id, &len)) {
    Fail(2);
    return FALSE;
  }
  // The length includes the header, so 16 means 8 bytes of data. Anything below 8 would make len -
  // 8 wrap, and a field may not reach past the end of the metafile.
  if (id != nId || len < 8 || len > mnTotal - mnPos) {
    Fail(2);
    return FALSE;
  }
  if (pData) {
    try {
      pData->resize(len - 8);
    } catch (const std::bad_alloc&) {
      Fail(3);
      return FALSE;
    }
    if (len > 8 && !sReader(mhMtf, LONG(mnPos + 8), LONG(len - 8), pData->data())) {
      Fail(1);
      return FALSE;
    }
  }
  mnPos += len;
  return TRUE;
}

int Importer::Run() {
  const ULONG nStart = mrTarget.GetActionCount();
  // UsePen and UseBrush stay silent when the device already has the wanted value, so the recording
  // must state its starting pen, brush and raster operation itself. Without these actions it would
  // play with whatever the output device had set.
  mrTarget.AddAction(new GDIPenAct(Pen()));
  mrTarget.AddAction(new GDIFillBrushAct(Brush()));
  mrTarget.AddAction(new GDIRasterAct(RasterOp(0)));
  if (mrTarget.GetActionCount() != nStart + 3) Fail(3);  // no room for the starting state
  DeviceAccess::RecordOnly(maDev) = TRUE;
  LONG nLen = GpiQueryMetaFileLength(mhMtf);
  if (nLen < 0) Fail(1);
  mnTotal = nLen < 0 ? 0 : ULONG(nLen);
  mrTarget.Record(&maDev);
  // The count is a running total for the thread, so only its change during this import matters.
  const ULONG nDropped = DroppedActionCount();
  if (mbOk) Document();
  mrTarget.Stop();
  if (DroppedActionCount() != nDropped) Fail(3);  // a picture with calls missing
  mrTarget.WindStart();
  mrTarget.ChangePrefMapMode(MapMode());
  // The preferred size uses the same shift as the coordinates, so the picture fills it.
  mrTarget.ChangePrefSize(Size(Clamp(mnWidth >> mnShift), Clamp(mnHeight >> mnShift)));
  // Clears the whole target, including the starting actions and anything it held before the
  // import.
  if (!mbOk) mrTarget.Clear();
  mrTarget.WindStart();
  return mbOk ? 0 : mnError;
}

// Once something has failed, Expect and PeekIs return FALSE at once, so the sequence can run on
// without a check after each step. Fields outside the expected order are an error, not skipped.
void Importer::Document() {
  std::vector<BYTE> d;
  Expect(kBDT);
  Expect(kBRG);
  ColorTable(maColors);
  while (PeekIs(kBIM)) ImageObject();
  Expect(kBGR);
  if (PeekIs(kBOG)) {
    Expect(kBOG);
    Expect(kMCA);
    // One or more fonts.
    if (Expect(kMCF, &d)) MapFont(d);
    while (PeekIs(kMCF) && Expect(kMCF, &d)) MapFont(d);
    while (PeekIs(kMDR)) Expect(kMDR);
    Expect(kEOG);
  }
  // Has to come before the graphics data: it decides whether a point takes 4 or 8 bytes, and the
  // origin and shift that Pt applies.
  if (Expect(kGDD, &d)) Descriptor(d);
  while (PeekIs(kGAD) && Expect(kGAD, &d)) GraphicsData(d);
  Expect(kEGR);
  Expect(kERG);
  Expect(kEDT);
  // Bytes left after the closing field count as a malformed document.
  if (mbOk && mnPos != mnTotal) Fail(2);
}

void Importer::ColorTable(std::vector<Rgb>& rTable) {
  std::vector<BYTE> d;
  Expect(kBCA);
  if (Expect(kCAT, &d)) ReadColors(d, rTable);
  Expect(kECA);
}

// After 3 leading bytes come groups: total length in byte 0, first index in bytes 5 and 6, entry
// size in byte 10, entries from byte 11. A group of length 23 with 3-byte entries holds (23 - 11)
// / 3 = 4 colours. A length that does not fit ends the reading without an error.
void Importer::ReadColors(const std::vector<BYTE>& d, std::vector<Rgb>& rTable) {
  size_t pos = 3;
  while (mbOk && pos + 11 <= d.size()) {
    const BYTE* g = &d[pos];
    size_t len = g[0];
    if (len < 11 || len > d.size() - pos) break;
    ULONG first = Be16(g + 5);
    size_t esize = g[10];
    // Entries under 3 bytes cannot hold a colour and give a count of 0, which also keeps a size of
    // 0 out of the division.
    size_t count = esize >= 3 ? (len - 11) / esize : 0;
    for (size_t i = 0; i < count; ++i) {
      const BYTE* e = g + 11 + i * esize;
      // A lone 4-byte entry has its colour in the last three bytes, while longer lists of 4-byte
      // entries have it in the first three.
      if (esize == 4 && count == 1) ++e;
      size_t idx = first + i;
      if (idx >= rTable.size()) {
        BOOL bWasEmpty = rTable.empty();
        try {
          rTable.resize(idx + 1, Rgb{0, 0, 0});
        } catch (const std::bad_alloc&) {
          Fail(3);
          return;
        }
        // A table that was empty gets white at index 0; the assignment below overrides it if this
        // entry is index 0 itself.
        if (bWasEmpty) rTable[0] = Rgb{0xFFFF, 0xFFFF, 0xFFFF};
      }
      // Multiplying by 257 spreads 8 bits over 16 exactly: 0xFF becomes 0xFFFF and 0 stays 0.
      rTable[idx] = Rgb{USHORT(e[0] * 257), USHORT(e[1] * 257), USHORT(e[2] * 257)};
    }
    pos += len;
  }
}

void Importer::ImageObject() {
  std::vector<BYTE> d;
  if (!Expect(kBIM, &d)) return;
  ULONG v = 0;
  // Missing name characters count as '0' and characters that are not hex digits as 0, so there is
  // always an id.
  for (size_t i = 0; i < 8; ++i) {
    BYTE c = i < d.size() ? d[i] : '0';
    ULONG x = c >= '0' && c <= '9' ? ULONG(c - '0') : c >= 'A' && c <= 'F' ? ULONG(c - 'A' + 10)
            : c >= 'a' && c <= 'f' ? ULONG(c - 'a' + 10) : 0;
    v = v << 4 | x;
  }
  // Reverses the bytes to match the little-endian id in the drawing order: the name "00000102"
  // gives 0x02010000, which is what Le32 reads from the bytes 00 00 01 02.
  ULONG nId = (v >> 24) | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | (v << 24);
  std::vector<Rgb> aColors;
  if (PeekIs(kBRG)) {
    Expect(kBRG);
    ColorTable(aColors);
    Expect(kERG);
  }
  if (PeekIs(kBOG)) {
    Expect(kBOG);
    Expect(kMCA);
    Expect(kEOG);
  }
  Expect(kIDD);
  ULONG cx = 0, cy = 0, nBits = 0;
  BOOL bData = FALSE;
  std::vector<BYTE> aPels;
  size_t nFilled = 0;
  if (!PeekIs(kIPD)) Fail(2);
  // The image may be spread over several fields. Its size, bit count and nFilled carry over from
  // one to the next, while pos starts again in each.
  while (PeekIs(kIPD) && Expect(kIPD, &d)) {
    size_t pos = 0;
    while (mbOk && pos + 2 <= d.size()) {
      ULONG id = d[pos];
      size_t len, hdr;
      // An element has a one-byte id and length, except after 0xFE, where a second id byte and a
      // 16-bit length follow.
      if (id == 0xFE) {
        if (d.size() - pos < 4) break;
        id = 0xFE00 | d[pos + 1];
        len = Be16(&d[pos + 2]);
        hdr = 4;
      } else {
        len = d[pos + 1];
        hdr = 2;
      }
      if (len > d.size() - pos - hdr) break;
      const BYTE* p = &d[pos + hdr];
      if (id == 0x94 && len >= 9) {
        cy = Be16(p + 5);
        cx = Be16(p + 7);
      } else if (id == 0x96 && len >= 1) {
        nBits = p[0];
      } else if (id == 0xFE92) {
        // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, which gives 32 bytes.
        uint64_t nRow = (uint64_t(nBits) * cx + 31) / 32 * 4;
        // Room for the whole declared image or for the data so far, whichever is larger, so the
        // copy below stays inside the buffer and missing pixels remain zero.
        uint64_t nWant = std::max<uint64_t>(nRow * cy, nFilled + len);
        if (nWant > kMaxImageBytes) {
          Fail(3);
          break;
        }
        try {
          if (aPels.size() < nWant) aPels.resize(size_t(nWant), 0);
        } catch (const std::bad_alloc&) {
          Fail(3);
          break;
        }
        if (len) std::memcpy(aPels.data() + nFilled, p, len);  // an empty vector has no data
        nFilled += len;
        bData = TRUE;
      }
      pos += hdr + len;
    }
  }
  Expect(kEIM);
  // An image of an unsupported or incomplete form is left out without failing the import; an order
  // that names it then draws nothing.
  if (!mbOk || !cx || !cy || !bData || (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 24)) return;
  ULONG nRow = (nBits * cx + 31) / 32 * 4;
  if (aPels.size() < size_t(nRow) * cy) return;
  ULONG nColors = nBits <= 8 ? 1u << nBits : 0;
  // Laid out as a 2-byte count and 4 bytes per colour, blue first. 8-bit images take 256 entries,
  // and those beyond the image's own table stay black.
  std::vector<BYTE> aPal(2 + 4 * std::max<ULONG>(nColors, 1), 0);
  BmpPalette* pPal = reinterpret_cast<BmpPalette*>(aPal.data());
  pPal->mnCount = USHORT(nColors);
  for (ULONG i = 0; i < nColors; ++i) {
    Rgb c = i < aColors.size() ? aColors[i] : Rgb{0, 0, 0};
    BYTE* e = aPal.data() + 2 + 4 * i;
    e[0] = BYTE(c.b >> 8), e[1] = BYTE(c.g >> 8), e[2] = BYTE(c.r >> 8);
  }
  std::vector<BYTE> aBitsBuf;
  try {
    aBitsBuf.resize(24 + size_t(nRow) * cy + 4);
  } catch (const std::bad_alloc&) {
    Fail(3);
    return;
  }
  // The header fields occupy the first 24 bytes of the buffer and the pixels follow directly.
  BmpBits* pBits = reinterpret_cast<BmpBits*>(aBitsBuf.data());
  pBits->mnWidth = cx;
  pBits->mnBytesPerLine = nRow;
  pBits->mnHeight = cy;
  pBits->mnBitCount = nBits;
  pBits->mnCompression = 0;
  pBits->mnImageSize = nRow * cy;
  BYTE* pImage = aBitsBuf.data() + 24;
  std::memcpy(pImage, aPels.data(), size_t(nRow) * cy);
  // Palette images hold indexes and need no change; in 24-bit pixels the first and third bytes
  // trade places.
  if (nBits == 24)
    for (ULONG y = 0; y < cy; ++y)
      for (ULONG x = 0; x < cx; ++x) std::swap(pImage[y * nRow + 3 * x], pImage[y * nRow + 3 * x + 2]);
  Bitmap aBmp;
  if (ISetBmpData(nColors ? pPal : nullptr, pBits, aBmp, nullptr, 0)) maImages[nId] = aBmp;
}

// After 2 leading bytes come groups whose length includes the length byte itself. Ids 2 and 0x24
// take a third byte into the id, so 02 08 becomes 0x0208, the name, and 24 05 becomes 0x2405, the
// number that later orders select the font by. Without that number the font is dropped.
void Importer::MapFont(const std::vector<BYTE>& d) {
  size_t pos = 2;
  String aName;
  int nLcid = -1;
  while (pos < d.size()) {
    size_t len = d[pos];
    if (len < 2 || len > d.size() - pos) break;
    const BYTE* g = &d[pos];
    ULONG id = g[1];
    size_t hdr = 2;
    if ((id == 2 || id == 0x24) && len >= 3) {
      id = id << 8 | g[2];
      hdr = 3;
    }
    if (id == 0x0208) {
      size_t n = std::min<size_t>(len - hdr, 32);
      size_t k = 0;
      while (k < n && g[hdr + k]) ++k;
      aName = String(reinterpret_cast<const char*>(g + hdr), USHORT(k));
    } else if (id == 0x2405 && len > hdr) {
      nLcid = g[hdr];
    }
    pos += len;
  }
  if (nLcid < 0) return;
  if (aName == String("Helv")) aName = String("Helvetica");
  Font aFont;
  aFont.ChangeName(aName);
  aFont.ChangeTransparent(TRUE);
  aFont.ChangeAlign(ALIGN_BASELINE);
  maFonts[BYTE(nLcid)] = aFont;
}

void Importer::Descriptor(const std::vector<BYTE>& d) {
  size_t pos = 0;
  while (pos + 2 <= d.size()) {
    BYTE id = d[pos];
    size_t len = d[pos + 1];
    if (len > d.size() - pos - 2) break;
    const BYTE* p = &d[pos + 2];
    if (id == 0xF6 && len >= 3) {
      BOOL bFour = p[2] == 5;
      size_t w = bFour ? 4 : 2;
      long v[9] = {};
      // Values the field is too short to hold stay 0.
      for (size_t k = 0; k < 9 && 4 + (k + 1) * w <= len; ++k)
        v[k] = bFour ? Le32(p + 4 + k * w) : long(Le16(p + 4 + k * w));
      // Entries 3 to 6 are the left, right, bottom and top edges; the differences are taken in 64
      // bits because the edges can lie far apart.
      mnLeft = v[3];
      mnWidth = long(int64_t(v[4]) - v[3]);
      mnBottom = v[5];
      mnHeight = long(int64_t(v[6]) - v[5]);
    } else if (id == 0xF7 && len >= 7) {
      mbLong = p[6] == 5;
    }
    pos += 2 + len;
  }
  // Counts how often a length must be halved to fit a short: 100000 goes to 50000 and 25000, so 2.
  auto halvings = [](long v) {
    int s = 0;
    int64_t a = v;
    while (a > 0x7FFF) a >>= 1, ++s;
    return s;
  };
  // The larger count serves both axes, so the picture keeps its proportions.
  mnShift = std::max(halvings(mnWidth), halvings(mnHeight));
}

// Splits the data into orders by the length form that goes with each code. Members hold the
// drawing state, so it carries on into the next field, but an order cannot: one cut short ends the
// field without an error.
void Importer::GraphicsData(const std::vector<BYTE>& d) {
  size_t i = d.size() && d[0] == 0x70 ? 16 : 0;
  const size_t n = d.size();
  while (mbOk && i < n) {
    BYTE c = d[i++];
    ULONG code = c;
    size_t len = 0;
    if (c == 0xFE) {
      if (n - i < 3) break;
      code = 0xFE00 | d[i];
      len = Be16(&d[i + 1]);
      i += 3;
    } else if (c == 0xF3) {
      if (n - i < 2) break;
      len = Be16(&d[i]);
      i += 2;
    } else if (c == 0x36 || c == 0x76) {
      len = 2;
    } else if ((c & 0x88) == 0x08) {
      len = 1;
    } else if (c == 0x00 || c == 0xFF) {
      len = 0;
    } else {
      if (n - i < 1) break;
      len = d[i++];
    }
    if (len > n - i) break;
    Order(code, d.data() + i, len);
    i += len;
  }
}

PolyPolygon Importer::MakePolyPolygon(const std::vector<std::vector<Point>>& rPolys) {
  PolyPolygon aPP(USHORT(std::min<size_t>(rPolys.size(), 0xFFFF)));
  for (const auto& p : rPolys) aPP.Insert(MakePolygon(p));
  return aPP;
}

// Sends a run of points to the open area, else to the open path, else straight to the device. An
// area inside a path therefore collects its lines first and joins the path when it closes. The
// current point moves to the last point only if the run was accepted.
void Importer::Lines(std::vector<Point> aPts) {
  UsePen(Pen(maLine));
  if (aPts.empty()) return;
  if (mnAreaNest > 0) {
    if (maAreaPoly.size() + aPts.size() > kMaxPolyPoints) {
      Fail(4);
      return;
    }
    maAreaPoly.insert(maAreaPoly.end(), aPts.begin(), aPts.end());
  } else if (mnPathNest > 0) {
    size_t nAll = aPts.size();
    for (const auto& p : maPath) nAll += p.size();
    if (nAll > kMaxPolyPoints) {
      Fail(4);
      return;
    }
    // A run that starts where the last one ended continues that polygon; otherwise a new one
    // begins.
    if (!maPath.empty() && !maPath.back().empty() && maPath.back().back() == aPts[0])
      maPath.back().insert(maPath.back().end(), aPts.begin(), aPts.end());
    else
      maPath.push_back(aPts);
  } else {
    if (aPts.size() > kMaxPolyPoints) {
      Fail(4);
      return;
    }
    maDev.DrawPolyLine(MakePolygon(aPts));
  }
  maCP = aPts.back();
}

// Gives the text direction in tenths of a degree, counter-clockwise. Angles along an axis are
// answered exactly and 0,0 means horizontal. For 1,1 the eighth of a turn is 8192 of 65536 units,
// and 8192 * 3600 / 65536 = 450.
short Importer::Orientation() const {
  long ax = mnAngleX, ay = mnAngleY;
  if (!ax && !ay) ax = 1;
  if (ay == 0) return ax > 0 ? 0 : 1800;
  if (ax == 0) return ay > 0 ? 900 : 2700;
  double len = std::sqrt(double(ax) * ax + double(ay) * ay);
  double a = std::atan2(ay / len, ax / len);
  if (a < 0) a += 2 * 3.14159265358979323846;
  long units = long(a / (2 * 3.14159265358979323846) * 65536.0);
  return short(units * 3600 / 65536);
}

void Importer::Text(const Point& rPos, const BYTE* p, size_t n, BOOL bMove) {
  // Colour, cell size and angle are applied at each text, so the orders that set them may come in
  // any sequence relative to the font order.
  Font aFont = maFont;
  aFont.ChangeColor(maChar);
  aFont.ChangeSize(maCell);
  aFont.ChangeLineOrientation(Orientation());
  UseFont(aFont);
  String aStr(reinterpret_cast<const char*>(p), USHORT(std::min<size_t>(n, 0xFFFF)));
  maDev.DrawText(rPos, aStr, 0, 0xFFFF);
  if (bMove) {
    // On along the character angle by the text's width.
    long w = maDev.GetTextSize(aStr).Width();
    // 1800 tenths of a degree make pi. The sine is subtracted because y grows downwards: a width
    // of 100 at 900 moves the point up by 100.
    double a = Orientation() * 3.14159265358979323846 / 1800.0;
    maCP = Point(Clamp(int64_t(rPos.X()) + std::lround(w * std::cos(a))),
                 Clamp(int64_t(rPos.Y()) - std::lround(w * std::sin(a))));
  }
}

// Carries out one order. Unknown codes and operands too short for their order are ignored rather
// than treated as errors. Where two codes share a case but differ, as with 0x81 and 0xC1, one
// starts at the current point and the other brings its own.
void Importer::Order(ULONG nCode, const BYTE* p, size_t n) {
  const size_t ps = PtSize();
  switch (nCode) {
    case 0x21:
    case 0x61:
      if (n >= ps) maCP = Pt(p);
      break;
    case 0x0A:
    case 0x4A:
      if (n >= 1) SetAll(Lookup(p[0]));
      break;
    case 0x26:
    case 0x66: {
      if (n < 2) break;
      ULONG v = Le16(p);
      // Values from 0xFF01 index the table by their low byte, so 0xFF02 is entry 2; apart from 7,
      // which is white, the rest give black.
      SetAll(v == 0 || v == 0xFF00 ? Color(COL_BLACK) : v == 7 ? Color(COL_WHITE)
             : v == 8 ? Color(COL_BLACK) : v >= 0xFF01 ? Lookup(v & 0xFF) : Color(COL_BLACK));
      break;
    }
    case 0xA6:
    case 0xE6: {
      if (n < 1) break;
      if (p[0] & 0x80) {
        SetAll(Color(COL_BLACK));
        break;
      }
      if (n < 4) break;
      ULONG v = p[1] | ULONG(p[2]) << 8 | ULONG(p[3]) << 16;
      Color c = Lookup(v);
      // With this flag, indexes 1 and 5 are fixed as black and 2 and 4 as white, whatever the
      // table says.
      if (p[0] & 0x40) {
        if (v == 1 || v == 5) c = Color(COL_BLACK);
        else if (v == 2 || v == 4) c = Color(COL_WHITE);
      }
      SetAll(c);
      break;
    }
    case 0x14:
    case 0x54: {
      // Only the colours of lines, areas and characters take part in drawing.
      if (n < 3 || p[0] != 1) break;
      Color c(COL_BLACK);
      if (!(p[2] & 0x80)) {
        if (n < 6) break;
        c = Lookup(p[3] | ULONG(p[4]) << 8 | ULONG(p[5]) << 16);
      }
      if (p[1] == 1) maLine = c;
      else if (p[1] == 2) maChar = c;
      else if (p[1] == 3) maMarker = c;
      else if (p[1] == 4) maArea = c;
      else if (p[1] == 5) maImage = c;
      break;
    }
    case 0x33:
    case 0x03: {
      if (n < ps) break;
      Size s = Sz(p);
      BOOL bKeep = n >= ps + 2 && (Le16(p + ps) & 0x8000);
      maCell = (s.Width() || s.Height() || bKeep) ? s : Size();
      break;
    }
    case 0x34:
    case 0x74:
      if (n < ps) break;
      mnAngleX = Clamp(Raw(p));
      mnAngleY = Clamp(Raw(p + ps / 2));
      break;
    case 0x38:
    case 0x78:
      if (n < 1) break;
      {
        auto it = maFonts.find(p[0]);
        maFont = it != maFonts.end() ? it->second : Font();
      }
      break;
    case 0x81:
    case 0xC1: {
      std::vector<Point> aPts;
      if (nCode == 0x81) aPts.push_back(maCP);
      for (size_t i = 0; i + ps <= n; i += ps) aPts.push_back(Pt(p + i));
      Lines(std::move(aPts));
      break;
    }
    case 0x80:
    case 0xC0: {
      // Two leading bytes, one or two corners and the rounding pair: with 4-byte points 0x80 needs
      // 10 bytes and 0xC0 needs 14.
      size_t need = 2 + (nCode == 0xC0 ? 2 * ps : ps) + ps;
      if (n < need) break;
      BYTE f = p[0];
      size_t at = 2;
      Point a = maCP;
      if (nCode == 0xC0) {
        a = Pt(p + at);
        at += ps;
      }
      Point b = Pt(p + at);
      at += ps;
      long hr = std::labs(Raw(p + at)), vr = std::labs(Raw(p + at + ps / 2));
      UseBrush((f & 0x40) ? Brush(maArea, BRUSH_SOLID) : Brush(BRUSH_NULL));
      UsePen((f & 0x20) ? Pen(maLine) : Pen(PEN_NULL));
      // The corners may be any two opposite ones, so they are sorted into top left and bottom
      // right.
      Rectangle r(Point(std::min(a.X(), b.X()), std::min(a.Y(), b.Y())),
                  Point(std::max(a.X(), b.X()), std::max(a.Y(), b.Y())));
      maDev.DrawRect(r, USHORT(std::min<long>(hr / 2, 0xFFFF)), USHORT(std::min<long>(vr / 2, 0xFFFF)));
      maCP = b;
      break;
    }
    case 0x83:
    case 0xB1:
      Text(maCP, p, n, nCode == 0xB1);
      break;
    case 0xC3:
    case 0xF1:
      if (n >= ps) Text(Pt(p), p + ps, n - ps, nCode == 0xF1);
      break;
    case 0xFEB0:
    case 0xFEF0: {
      size_t at = nCode == 0xFEF0 ? ps : 0;
      // Covers everything up to and including the text length, so the length can be read before it
      // is checked against the remaining bytes.
      if (n < at + 2 + 2 * ps + 2) break;
      Point pos = nCode == 0xFEF0 ? Pt(p) : maCP;
      at += 2 + 2 * ps;
      size_t len = Le16(p + at);
      at += 2;
      if (len > n - at) break;
      Text(pos, p + at, len, FALSE);
      break;
    }
    case 0x68:
      // Nested areas only raise the count; their lines flow into the outermost polygon, which
      // alone sets the boundary flag.
      if (mnAreaNest == 0) {
        maAreaPoly.clear();
        mbAreaBoundary = n >= 1 && (p[0] & 0x40);
      }
      ++mnAreaNest;
      break;
    case 0x60:
      if (mnAreaNest == 0) break;  // unbalanced: ignored
      if (--mnAreaNest == 0) {
        if (mnPathNest > 0) {
          maPath.push_back(maAreaPoly);
        } else if (!maAreaPoly.empty()) {
          // The area's colours are those in force when it closes, not when it was opened.
          UseBrush(Brush(maArea, BRUSH_SOLID));
          UsePen(mbAreaBoundary ? Pen(maLine) : Pen(PEN_NULL));
          maDev.DrawPolygon(MakePolygon(maAreaPoly));
        }
        maAreaPoly.clear();
      }
      break;
    case 0xD0:
      if (n < 6) break;
      if (mnPathNest == 0) {
        // Only the outermost begin clears the path and takes its id, which sits in bytes 2 to 5.
        maPath.clear();
        mnPathId = ULONG(Le32(p + 2));
      }
      ++mnPathNest;
      break;
    case 0x7F:
      if (mnPathNest == 0) break;  // unbalanced: ignored
      if (--mnPathNest == 0) {
        maPaths[mnPathId] = MakePolyPolygon(maPath);
        maPath.clear();
      }
      break;
    case 0xD4:
    case 0xD7: {
      if (n < 6) break;
      auto it = maPaths.find(ULONG(Le32(p + 2)));
      if (it == maPaths.end()) break;
      // 0xD4 outlines the stored path and 0xD7 fills it. The path stays in the table and can be
      // drawn again.
      if (nCode == 0xD4) {
        UsePen(Pen(maLine));
        UseBrush(Brush(BRUSH_NULL));
      } else {
        UsePen(Pen(PEN_NULL));
        UseBrush(Brush(maArea, BRUSH_SOLID));
      }
      maDev.DrawPolyPolygon(it->second);
      break;
    }
    case 0xD6: {
      if (n < 12 + 2 * ps) break;
      auto it = maImages.find(ULONG(Le32(p + 4)));
      if (it == maImages.end()) break;
      Point a = Pt(p + 12), b = Pt(p + 12 + ps);
      // The order gives the lower left and upper right corners, the device wants the upper left:
      // 10,90 and 60,40 draw at 10,40 with a size of 50 by 50.
      maDev.DrawBitmap(Point(a.X(), b.Y()), Size(short(b.X() - a.X()), short(a.Y() - b.Y())), it->second);
      break;
    }
    default:
      break;
  }
}

}  // namespace

MetaFileBitsReader SetMetaFileBitsReader(MetaFileBitsReader pReader) {
  MetaFileBitsReader pOld = sReader;
  sReader = pReader ? pReader : &GpiQueryMetaFileBits;
  return pOld;
}

int ImportPMMetaFile(ULONG hMtf, GDIMetaFile& rTarget) {
  // A new Importer for each call, so no table or drawing state passes from one metafile to the
  // next.
  Importer aImporter(hMtf, rTarget);
  return aImporter.Run();
}

}  // namespace internal
