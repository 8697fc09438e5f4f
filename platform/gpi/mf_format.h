// The PM metafile format as the metafile DC writes it and GpiPlayMetaFile reads it: structured
// fields (big-endian headers) holding a colour table, image objects and one graphics object
// of drawing orders (little-endian numbers). docs/pm-metafile.md gives the grammar and every
// order's bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pm/types.h"

namespace pm::mf {

// Structured field identifiers (3 bytes, as a 24-bit number).
enum : uint32_t {
  kBeginDocument = 0xD3A8A8,
  kEndDocument = 0xD3A9A8,
  kBeginResourceGroup = 0xD3A8C6,
  kEndResourceGroup = 0xD3A9C6,
  kBeginColorTable = 0xD3A877,
  kColorTable = 0xD3B077,
  kEndColorTable = 0xD3A977,
  kBeginImage = 0xD3A8FB,
  kImageDescriptor = 0xD3A6FB,
  kImageData = 0xD3EEFB,
  kEndImage = 0xD3A9FB,
  kBeginGraphics = 0xD3A8BB,
  kBeginEnvironment = 0xD3A8C7,
  kMapColorTable = 0xD3AB77,
  kMapFont = 0xD3AB8A,
  kMapDataResource = 0xD3ABC3,
  kEndEnvironment = 0xD3A9C7,
  kGraphicsDescriptor = 0xD3A6BB,
  kGraphicsData = 0xD3EEBB,
  kEndGraphics = 0xD3A9BB,
};

constexpr size_t kFieldHeader = 8;
constexpr size_t kMaxField = 0xFFFF;  // the 16-bit field length counts the header

// Order codes (the push-and-set variants are the set code + 0x40).
enum : uint16_t {
  kOrdSetCP = 0x21,
  kOrdColorIndex = 0x0A,
  kOrdExtColor = 0x26,
  kOrdColor = 0xA6,
  kOrdSetAttr = 0x14,
  kOrdCharCell = 0x33,
  kOrdCharCellAlt = 0x03,
  kOrdCharAngle = 0x34,
  kOrdCharSet = 0x38,
  kOrdLineCP = 0x81,
  kOrdLine = 0xC1,
  kOrdBoxCP = 0x80,
  kOrdBox = 0xC0,
  kOrdTextCP = 0x83,
  kOrdText = 0xC3,
  kOrdTextMoveCP = 0xB1,
  kOrdTextMove = 0xF1,
  kOrdLongTextCP = 0xFEB0,
  kOrdLongText = 0xFEF0,
  kOrdBeginArea = 0x68,
  kOrdEndArea = 0x60,
  kOrdBeginPath = 0xD0,
  kOrdEndPath = 0x7F,
  kOrdOutlinePath = 0xD4,
  kOrdFillPath = 0xD7,
  kOrdImage = 0xD6,
};

// 0x14 attributes and primitive kinds.
enum : uint8_t { kAttrColor = 1, kAttrBackColor = 2, kAttrMix = 3, kAttrBackMix = 4 };
enum : uint8_t { kPrimLine = 1, kPrimChar = 2, kPrimMarker = 3, kPrimArea = 4, kPrimImage = 5 };

// Box flags, area flags.
constexpr uint8_t kBoxFill = 0x40;
constexpr uint8_t kBoxOutline = 0x20;
constexpr uint8_t kAreaBoundary = 0x40;

// The largest pel buffer of one image the readers accept.
constexpr uint64_t kMaxImageBytes = uint64_t{64} << 20;
// The most points an area or a path holds.
constexpr size_t kMaxFigurePoints = 65535;

inline uint32_t Be16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
inline uint32_t Be24(const uint8_t* p) { return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]; }
inline uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
inline int32_t Le32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

inline void PutBe16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v >> 8));
  o.push_back(static_cast<uint8_t>(v));
}
inline void PutLe16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutLe32(std::vector<uint8_t>& o, int64_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Appends a structured field; data longer than a field holds is cut (callers split first).
void PutField(std::vector<uint8_t>& out, uint32_t id, const uint8_t* data, size_t n);
inline void PutField(std::vector<uint8_t>& out, uint32_t id, const std::vector<uint8_t>& d) {
  PutField(out, id, d.data(), d.size());
}

// How the order stream is framed: the code (0xFExx for extended codes), where its operands
// start and how many there are. FALSE when the order runs past the end.
struct Order {
  uint16_t code;
  const uint8_t* data;
  size_t size;
};
bool NextOrder(const uint8_t* p, size_t n, size_t* pos, Order* out);

// A structured field as read: identifier and data inside [begin, end).
struct Field {
  uint32_t id;
  const uint8_t* data;
  size_t size;
};

// Walks the fields of a whole metafile with the document grammar and hands the parts on.
// The player uses it; the library's importer reads the same grammar on its own.
struct ImageObject {
  uint32_t id = 0;
  std::vector<uint32_t> colors;  // the image's own colour table (RGB)
  LONG cx = 0, cy = 0, bits = 0;
  std::vector<uint8_t> pels;  // rows bottom-up, padded to 4 bytes; 24-bit pels as R, G, B
  bool complete = false;
};
struct Document {
  std::vector<uint32_t> colors;          // colour attribute table (RGB)
  std::vector<ImageObject> images;
  std::vector<std::pair<uint8_t, std::vector<char>>> fonts;  // lcid, face name
  LONG left = 0, right = 0, bottom = 0, top = 0;
  bool longCoords = false;
  std::vector<Field> graphics;           // the Graphics Data fields in order
};
// FALSE on any break of the grammar, a field past the end or trailing bytes.
bool ParseDocument(const uint8_t* p, size_t n, Document* doc);

}  // namespace pm::mf
