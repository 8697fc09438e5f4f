// Framing of the PM metafile format shared by the writer and the player: fields, orders and
// the document grammar.
#include "gpi/mf_format.h"

#include <algorithm>
#include <cstring>

namespace pm::mf {

// The length field counts the 8-byte header too, so 3 data bytes go out with a length of 11.
void PutField(std::vector<uint8_t>& out, uint32_t id, const uint8_t* data, size_t n) {
  // The cut leaves at most 65527 data bytes; with the header that is 0xFFFF, the largest length
  // PutBe16 can write without dropping high bits.
  n = std::min(n, kMaxField - kFieldHeader);
  PutBe16(out, static_cast<uint32_t>(n + kFieldHeader));
  out.push_back(static_cast<uint8_t>(id >> 16));
  out.push_back(static_cast<uint8_t>(id >> 8));
  out.push_back(static_cast<uint8_t>(id));
  out.push_back(0);  // flags
  PutBe16(out, 0);   // sequence number
  if (n) out.insert(out.end(), data, data + n);
}

// The code alone decides how the length is found, so an order the caller does not know can still
// be stepped over. *pos and *out change only on success; false covers both the end of the data and
// an order cut short.
bool NextOrder(const uint8_t* p, size_t n, size_t* pos, Order* out) {
  size_t i = *pos;
  if (i >= n) return false;
  uint8_t c = p[i++];
  size_t len = 0;
  uint16_t code = c;
  // An extended order has a second code byte and a big-endian 16-bit length: FE B0 01 00 gives
  // code 0xFEB0 with 256 operand bytes.
  if (c == 0xFE) {
    if (n - i < 3) return false;
    code = static_cast<uint16_t>(0xFE00 | p[i]);
    len = Be16(p + i + 1);
    i += 3;
  } else if (c == 0xF3) {
    if (n - i < 2) return false;
    len = Be16(p + i);
    i += 2;
  } else if (c == 0x36 || c == 0x76) {
    len = 2;
  } else if ((c & 0x88) == 0x08) {
    // Bit 0x08 set with bit 0x80 clear means one operand byte and no length byte. 0x0A & 0x88 is
    // 0x08, so it lands here; 0x21 & 0x88 is 0, so it takes the length-byte branch below.
    len = 1;
  } else if (c == 0x00 || c == 0xFF) {
    len = 0;
  } else {
    if (n - i < 1) return false;
    len = p[i++];
  }
  if (len > n - i) return false;
  *out = {code, p + i, len};
  *pos = i + len;
  return true;
}

namespace {

// A cursor over the fields. Peek never moves it and Expect moves it only on a match, so a failed
// Expect leaves the field for the next grammar rule to try. mPos never passes mN, which keeps the
// subtractions in Peek from wrapping.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : mP(p), mN(n) {}
  bool Peek(Field* f) const {
    if (mN - mPos < kFieldHeader) return false;
    size_t len = Be16(mP + mPos);
    // A length below 8 could not even hold the header and would make the data size wrap.
    if (len < kFieldHeader || len > mN - mPos) return false;
    *f = {Be24(mP + mPos + 2), mP + mPos + kFieldHeader, len - kFieldHeader};
    return true;
  }
  bool PeekIs(uint32_t id) const {
    Field f;
    return Peek(&f) && f.id == id;
  }
  bool Expect(uint32_t id, Field* f = nullptr) {
    Field g;
    if (!Peek(&g) || g.id != id) return false;
    mPos += g.size + kFieldHeader;
    if (f) *f = g;
    return true;
  }
  bool AtEnd() const { return mPos == mN; }

 private:
  const uint8_t* mP;
  size_t mN;
  size_t mPos = 0;
};

uint32_t Rgb(const uint8_t* e) { return uint32_t{e[0]} << 16 | uint32_t{e[1]} << 8 | e[2]; }

// After 3 leading bytes come groups, each with its own length, first index and entry size. A
// malformed group ends the reading but keeps the entries read so far, and does not fail the
// document.
void ReadColorTable(const Field& f, std::vector<uint32_t>* table) {
  size_t pos = 3;
  while (pos + 11 <= f.size) {
    const uint8_t* g = f.data + pos;
    size_t len = g[0];
    // The lower limit also guarantees that pos advances, so a zero length cannot loop forever.
    if (len < 11 || len > f.size - pos) break;
    uint32_t first = Be16(g + 5);
    size_t esize = g[10];
    if (esize >= 3) {
      size_t count = (len - 11) / esize;
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = g + 11 + i * esize;
        // In a group with a single 4-byte entry the colour is in the last three bytes: 00 12 34 56
        // gives 0x123456.
        if (esize == 4 && count == 1) ++e;
        size_t idx = first + i;
        if (idx >= table->size()) {
          bool wasEmpty = table->empty();
          table->resize(idx + 1, 0);
          // A table that starts empty gets white as entry 0 and black in other gaps. If the first
          // index read is 5, entry 0 is white and 1 to 4 are black; if it is 0, the next
          // assignment overwrites the white.
          if (wasEmpty) (*table)[0] = 0xFFFFFF;
        }
        (*table)[idx] = Rgb(e);
      }
    }
    pos += len;
  }
}

bool ReadColorGroup(Reader& r, std::vector<uint32_t>* table) {
  Field f;
  if (!r.Expect(kBeginColorTable) || !r.Expect(kColorTable, &f) || !r.Expect(kEndColorTable))
    return false;
  ReadColorTable(f, table);
  return true;
}

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// Runs once for each image data field and appends to the same pels, so an image may be spread over
// several fields.
void ReadImageParams(const Field& f, ImageObject* img) {
  size_t pos = 0;
  while (pos + 2 <= f.size) {
    uint32_t id = f.data[pos];
    size_t len, hdr;
    if (id == 0xFE) {
      if (f.size - pos < 4) break;
      id = 0xFE00 | f.data[pos + 1];
      len = Be16(f.data + pos + 2);
      hdr = 4;
    } else {
      len = f.data[pos + 1];
      hdr = 2;
    }
    if (len > f.size - pos - hdr) break;
    const uint8_t* d = f.data + pos + hdr;
    if (id == 0x94 && len >= 9) {
      // The height is stored before the width.
      img->cy = static_cast<LONG>(Be16(d + 5));
      img->cx = static_cast<LONG>(Be16(d + 7));
    } else if (id == 0x96 && len >= 1) {
      img->bits = d[0];
    } else if (id == 0xFE92) {
      // A piece that would pass the cap is dropped whole; if the pels then fall short, ReadImage
      // leaves the image incomplete.
      if (img->pels.size() + len <= kMaxImageBytes) img->pels.insert(img->pels.end(), d, d + len);
    }
    pos += hdr + len;
  }
}

bool ReadImage(Reader& r, Document* doc) {
  Field f;
  if (!r.Expect(kBeginImage, &f)) return false;
  ImageObject img;
  uint32_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = v << 4 | static_cast<uint32_t>(i < f.size ? HexDigit(f.data[i]) : 0);
  // The name spells the id's bytes in memory order, so they are reversed here to match the
  // little-endian id in the image order: "01000000" becomes 1.
  img.id = (v >> 24) | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | (v << 24);
  if (r.PeekIs(kBeginResourceGroup)) {
    r.Expect(kBeginResourceGroup);
    if (!ReadColorGroup(r, &img.colors) || !r.Expect(kEndResourceGroup)) return false;
  }
  if (r.PeekIs(kBeginEnvironment)) {
    if (!r.Expect(kBeginEnvironment) || !r.Expect(kMapColorTable) || !r.Expect(kEndEnvironment))
      return false;
  }
  if (!r.Expect(kImageDescriptor)) return false;
  if (!r.PeekIs(kImageData)) return false;
  while (r.Expect(kImageData, &f)) ReadImageParams(f, &img);
  if (!r.Expect(kEndImage)) return false;
  if (img.cx > 0 && img.cy > 0 && (img.bits == 1 || img.bits == 4 || img.bits == 8 || img.bits == 24)) {
    // Rows are padded to 32 bits: 5 pels of 24 bits are 120 bits, which take 16 bytes. An image
    // that fails these checks is still stored, but the player passes over it.
    uint64_t row = (uint64_t(img.bits) * img.cx + 31) / 32 * 4;
    if (row * img.cy <= kMaxImageBytes && img.pels.size() >= row * img.cy) img.complete = true;
  }
  doc->images.push_back(std::move(img));
  return true;
}

// Each item's length counts its own length and id bytes. A font without an lcid is dropped, since
// no order could select it; one without a name is kept with an empty face.
void ReadFont(const Field& f, Document* doc) {
  size_t pos = 2;
  std::vector<char> face;
  int lcid = -1;
  while (pos < f.size) {
    size_t len = f.data[pos];
    if (len < 2 || len > f.size - pos) break;
    const uint8_t* g = f.data + pos;
    uint32_t id = g[1];
    size_t hdr = 2;
    if ((id == 2 || id == 0x24) && len >= 3) {
      // These two ids are told apart by a third byte, so 02 with 08 becomes 0x0208, the face name,
      // and 24 with 05 becomes 0x2405, the lcid.
      id = id << 8 | g[2];
      hdr = 3;
    }
    if (id == 0x0208 && len >= hdr) {
      face.assign(g + hdr, g + std::min<size_t>(len, hdr + 32));
      while (!face.empty() && face.back() == 0) face.pop_back();
    } else if (id == 0x2405 && len > hdr) {
      lcid = g[hdr];
    }
    pos += len;
  }
  if (lcid >= 0) doc->fonts.emplace_back(static_cast<uint8_t>(lcid), std::move(face));
}

void ReadDescriptor(const Field& f, Document* doc) {
  size_t pos = 0;
  while (pos + 2 <= f.size) {
    uint8_t id = f.data[pos];
    size_t len = f.data[pos + 1];
    // Unlike in ReadFont, the length here leaves out the two bytes of id and length.
    if (len > f.size - pos - 2) break;
    const uint8_t* d = f.data + pos + 2;
    if (id == 0xF6 && len >= 4) {
      bool four = d[2] == 5;
      size_t w = four ? 4 : 2;
      LONG v[9] = {};
      for (size_t k = 0; k < 9 && 4 + (k + 1) * w <= len; ++k)
        v[k] = four ? Le32(d + 4 + k * w) : static_cast<LONG>(Le16(d + 4 + k * w));
      doc->left = v[3];
      doc->right = v[4];
      doc->bottom = v[5];
      doc->top = v[6];
    } else if (id == 0xF7 && len >= 7) {
      // Sets the coordinate width of the drawing orders, independently of the width used for the
      // window values above.
      doc->longCoords = d[6] == 5;
    }
    pos += 2 + len;
  }
}

}  // namespace

// Fills *doc as it goes, so after false it may hold part of the document. The graphics fields
// point into p, which must outlive *doc.
bool ParseDocument(const uint8_t* p, size_t n, Document* doc) {
  Reader r(p, n);
  Field f;
  if (!r.Expect(kBeginDocument) || !r.Expect(kBeginResourceGroup)) return false;
  if (!ReadColorGroup(r, &doc->colors)) return false;
  while (r.PeekIs(kBeginImage))
    if (!ReadImage(r, doc)) return false;
  if (!r.Expect(kBeginGraphics)) return false;
  if (r.PeekIs(kBeginEnvironment)) {
    r.Expect(kBeginEnvironment);
    // An environment, when present, must have at least one font field; the data resource fields
    // after the fonts are optional and skipped.
    if (!r.Expect(kMapColorTable) || !r.PeekIs(kMapFont)) return false;
    while (r.Expect(kMapFont, &f)) ReadFont(f, doc);
    while (r.Expect(kMapDataResource)) {
    }
    if (!r.Expect(kEndEnvironment)) return false;
  }
  if (!r.Expect(kGraphicsDescriptor, &f)) return false;
  ReadDescriptor(f, doc);
  while (r.Expect(kGraphicsData, &f)) doc->graphics.push_back(f);
  if (!r.Expect(kEndGraphics) || !r.Expect(kEndResourceGroup) || !r.Expect(kEndDocument))
    return false;
  return r.AtEnd();
}

}  // namespace pm::mf
