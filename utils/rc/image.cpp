// The platform's bitmap and pointer resources, written from RGBA images.
#include <algorithm>
#include <map>

#include "script.h"

namespace qxrc {
namespace {

constexpr uint32_t kPelsPerMetre = 3790;  // 96 pels per inch

uint32_t RowBytes(uint32_t nWidth, unsigned nBits) {
  return uint32_t((uint64_t(nWidth) * nBits + 31) / 32 * 4);
}

// The 64-byte header: size, extent, planes, bit count, compression, image size,
// resolution, colours used and important; the rest zero.
void PutHeader(Bytes& r, uint32_t cx, uint32_t cy, unsigned nBits, uint32_t nColors) {
  Put32(r, 64);
  Put32(r, cx);
  Put32(r, cy);
  Put16(r, 1);
  Put16(r, nBits);
  Put32(r, 0);
  Put32(r, RowBytes(cx, nBits) * cy);
  Put32(r, kPelsPerMetre);
  Put32(r, kPelsPerMetre);
  Put32(r, nColors);
  Put32(r, 0);
  for (int i = 0; i < 24; ++i) r.push_back(0);
}

uint32_t Rgb(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

// A bitmap of the given colours (0x00RRGGBB per pel, top row first).
bool WriteBitmap(uint32_t cx, uint32_t cy, const std::vector<uint32_t>& rPels, unsigned nBits,
                 Bytes& rOut, std::string& rError) {
  std::map<uint32_t, uint32_t> index;
  for (uint32_t c : rPels) index.emplace(c, 0);
  if (nBits == 0) {
    size_t n = index.size();
    nBits = n <= 2 ? 1 : n <= 16 ? 4 : n <= 256 ? 8 : 24;
  }
  if (nBits <= 8 && index.size() > (1u << nBits)) {
    rError = "the image has " + std::to_string(index.size()) + " colours, more than " +
             std::to_string(1u << nBits) + " that " + std::to_string(nBits) +
             " bits per pel hold";
    return false;
  }
  uint32_t colors = nBits <= 8 ? 1u << nBits : 0;
  PutHeader(rOut, cx, cy, nBits, colors);
  if (nBits <= 8) {
    uint32_t i = 0;
    for (auto& [rgb, slot] : index) {  // ascending colour values: black first
      slot = i++;
      rOut.push_back(uint8_t(rgb));
      rOut.push_back(uint8_t(rgb >> 8));
      rOut.push_back(uint8_t(rgb >> 16));
      rOut.push_back(0);
    }
    for (; i < colors; ++i) Put32(rOut, 0);
  }
  uint32_t rowBytes = RowBytes(cx, nBits);
  for (uint32_t row = 0; row < cy; ++row) {
    uint32_t y = cy - 1 - row;  // rows bottom-up
    Bytes line(rowBytes, 0);
    for (uint32_t x = 0; x < cx; ++x) {
      uint32_t c = rPels[size_t(y) * cx + x];
      if (nBits == 24) {
        line[x * 3] = uint8_t(c);
        line[x * 3 + 1] = uint8_t(c >> 8);
        line[x * 3 + 2] = uint8_t(c >> 16);
      } else {
        uint32_t v = index[c];
        size_t bit = size_t(x) * nBits;
        line[bit / 8] |= uint8_t(v << (8 - nBits - bit % 8));
      }
    }
    rOut.insert(rOut.end(), line.begin(), line.end());
  }
  return true;
}

}  // namespace

bool MakeBitmap(const Image& rImage, unsigned nBits, Bytes& rOut, std::string& rError) {
  std::vector<uint32_t> pels(size_t(rImage.width) * rImage.height);
  for (size_t i = 0; i < pels.size(); ++i) pels[i] = Rgb(&rImage.rgba[i * 4]);
  rOut.clear();
  return WriteBitmap(rImage.width, rImage.height, pels, nBits, rOut, rError);
}

bool MakePointer(const Image& rImage, bool bIcon, int32_t nHotX, int32_t nHotY, Bytes& rOut,
                 std::string& rError) {
  uint32_t cx = rImage.width, cy = rImage.height;
  rOut.clear();
  Put32(rOut, 16);
  Put16(rOut, bIcon ? 1 : 2);
  Put16(rOut, 0);
  Put32(rOut, uint32_t(nHotX));
  Put32(rOut, uint32_t(int32_t(cy) - 1 - nHotY));  // from the bottom
  // The mask bitmap is twice the image's height: counted from the top, its upper half is
  // the XOR mask (all 0), its lower half the AND mask (1 where the pel is transparent).
  std::vector<uint32_t> colour(size_t(cx) * cy, 0);
  std::vector<bool> transparent(size_t(cx) * cy, false);
  for (uint32_t y = 0; y < cy; ++y)
    for (uint32_t x = 0; x < cx; ++x) {
      const uint8_t* p = &rImage.rgba[(size_t(y) * cx + x) * 4];
      bool opaque = p[3] >= 128;
      transparent[size_t(y) * cx + x] = !opaque;
      colour[size_t(y) * cx + x] = opaque ? Rgb(p) : 0;
    }
  // Both colours are always in the mask's table, so 0 and 1 keep their meaning.
  PutHeader(rOut, cx, cy * 2, 1, 2);
  Put32(rOut, 0);
  Put32(rOut, 0x00FFFFFF);
  uint32_t rowBytes = RowBytes(cx, 1);
  for (uint32_t row = 0; row < cy * 2; ++row) {  // bottom-up: the AND rows come first
    Bytes line(rowBytes, 0);
    if (row < cy) {
      uint32_t y = cy - 1 - row;
      for (uint32_t x = 0; x < cx; ++x)
        if (transparent[size_t(y) * cx + x]) line[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    rOut.insert(rOut.end(), line.begin(), line.end());
  }
  Bytes colourBits;
  if (!WriteBitmap(cx, cy, colour, 0, colourBits, rError)) return false;
  rOut.insert(rOut.end(), colourBits.begin(), colourBits.end());
  return true;
}

// bitmap|icon|pointer <id> "<file.png>" [options];  or  bitmap|icon|pointer <id> { ... }
Resource ParseImageStatement(Parser& p, const Token& rAt, const std::string& rKind) {
  uint16_t id = p.Id();
  if (p.IsPunct("{")) {  // a library record naming an image, or a Pointer record
    Record rec;
    rec.id = id;
    if (rKind == "pointer") {
      rec.type = kTypePointerRecord;
      PointerBody(p, rec.local);
      p.OptionalSemicolon();
    } else {
      ImageRecordBody(p, rKind, rec);
    }
    p.StatementRead();
    return {rec.type, rec.id, p.Finish(rAt, rec)};
  }
  Token fileTok = p.Current();
  std::string file = p.Text();
  unsigned bits = 0;
  int64_t hotX = -1, hotY = -1;
  while (p.Current().kind == Tok::Ident) {
    Token opt = p.Current();
    if (rKind == "bitmap" && p.IsIdent("bits")) {
      p.Advance();
      bits = unsigned(p.Value(0, 24, "bit count"));
      if (bits != 0 && bits != 1 && bits != 4 && bits != 8 && bits != 24)
        p.Fail(opt, "a bitmap has 1, 4, 8 or 24 bits per pel");
    } else if (rKind != "bitmap" && p.IsIdent("hotspot")) {
      p.Advance();
      hotX = p.Value(0, 0xFFFF, "hot spot");
      hotY = p.Value(0, 0xFFFF, "hot spot");
    } else {
      p.Fail(opt, "unknown option '" + opt.text + "' of " + rKind);
    }
  }
  p.EndStatement();
  p.StatementRead();
  Bytes png = p.ReadFile(fileTok, file);
  Image img;
  std::string err;
  if (!DecodePng(png, img, err)) p.Fail(fileTok, file + ": " + err);
  Bytes out;
  bool ok;
  if (rKind == "bitmap") {
    ok = MakeBitmap(img, bits, out, err);
  } else {
    if (hotX >= 0 && (uint64_t(hotX) >= img.width || uint64_t(hotY) >= img.height))
      p.Fail(fileTok, "the hot spot lies outside the image");
    if (hotX < 0) {
      hotX = rKind == "icon" ? int64_t(img.width / 2) : 0;
      hotY = rKind == "icon" ? int64_t(img.height / 2) : 0;
    }
    ok = MakePointer(img, rKind == "icon", int32_t(hotX), int32_t(hotY), out, err);
  }
  if (!ok) p.Fail(fileTok, file + ": " + err);
  return {rKind == "bitmap" ? kTypeBitmap : kTypePointer, id, std::move(out)};
}

}  // namespace qxrc
