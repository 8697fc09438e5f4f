// PNG reading for image resources: chunks, inflate and the row filters, into 8-bit RGBA.
#include <cstring>

#include "rc.h"

namespace qxrc {
namespace {

// Decodes a PNG file held in memory into 8-bit RGBA. DecodePng walks the chunks, checks each one's
// checksum and collects the compressed data; Inflater expands that data, the row filters are
// undone in place, and the samples are then converted pel by pel. The header has to come first,
// because its size and format fix the exact number of bytes the Inflater may produce. Failures
// return false with a message in rError.
constexpr uint32_t kMaxSide = 8192;
// This is 16,777,216 pels: 4096 by 4096 just fits, while 8192 by 8192 passes the side limit but
// not this one.
constexpr uint64_t kMaxPels = 16u << 20;

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The table, built on the first call, holds the effect of eight single-bit steps for each byte
// value, so the main loop needs one lookup per byte.
uint32_t Crc32(const uint8_t* p, size_t n) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Inflate (RFC 1951) with canonical Huffman tables decoded a bit at a time.
class Inflater {
 public:
  // Keeps a reference to rIn, so the input must outlive the object.
  Inflater(const Bytes& rIn, size_t nMaxOut) : mrIn(rIn), mnMaxOut(nMaxOut) {}

  // Expands blocks until one is marked as the last. rOut should start empty, since the size limit
  // and the back references both count from its beginning. The read position is not reset, so an
  // object serves for one run.
  bool Run(Bytes& rOut, std::string& rError) {
    mpOut = &rOut;
    int last;
    do {
      last = Bits(1);
      int kind = Bits(2);
      bool ok;
      // Leaves the loop before ok is set; the check after the loop reports the failure.
      if (mbFail) break;
      if (kind == 0)
        ok = Stored();
      else if (kind == 1)
        ok = Fixed();
      else if (kind == 2)
        ok = Dynamic();
      else
        ok = false;
      if (!ok || mbFail) {
        rError = mbTooLarge ? "image data larger than its size" : "damaged image data";
        return false;
      }
    } while (!last);
    if (mbFail) {
      rError = "damaged image data";
      return false;
    }
    return true;
  }

 private:
  // count[n] is the number of codes that are n bits long. symbol lists the symbols by code length
  // and, within one length, in ascending order.
  struct Huffman {
    uint16_t count[16] = {};
    uint16_t symbol[320] = {};
  };

  const Bytes& mrIn;
  size_t mnMaxOut;
  Bytes* mpOut = nullptr;
  size_t mnPos = 0;
  // Bits already fetched but not yet used, the next one lowest. Fewer than 8 remain after a
  // successful read.
  uint32_t mnBitBuf = 0;
  int mnBitCount = 0;
  // Stays set once the input runs out. Bits then returns 0, which is also a valid value, so
  // callers must test this flag before they trust what they read.
  bool mbFail = false;
  bool mbTooLarge = false;

  // Takes the lowest bits first. With 1 bit held and 3 needed, the next byte is placed above that
  // bit, and 6 bits remain afterwards. A need of 0 returns 0 without touching the input.
  int Bits(int need) {
    uint32_t v = mnBitBuf;
    while (mnBitCount < need) {
      if (mnPos >= mrIn.size()) {
        mbFail = true;
        return 0;
      }
      v |= uint32_t(mrIn[mnPos++]) << mnBitCount;
      mnBitCount += 8;
    }
    mnBitBuf = v >> need;
    mnBitCount -= need;
    return int(v & ((1u << need) - 1));
  }
  bool Emit(uint8_t b) {
    if (mpOut->size() >= mnMaxOut) {
      mbTooLarge = true;
      return false;
    }
    mpOut->push_back(b);
    return true;
  }
  bool Stored() {
    // A stored block starts on a byte boundary. The buffer holds only the rest of a byte already
    // fetched, so dropping it is enough to align.
    mnBitBuf = 0;
    mnBitCount = 0;
    if (mnPos + 4 > mrIn.size()) return false;
    unsigned len = mrIn[mnPos] | mrIn[mnPos + 1] << 8;
    unsigned nlen = mrIn[mnPos + 2] | mrIn[mnPos + 3] << 8;
    mnPos += 4;
    // The length is followed by its complement: 5 must come with 0xFFFA.
    if (len != (~nlen & 0xFFFF) || mnPos + len > mrIn.size()) return false;
    for (unsigned i = 0; i < len; ++i)
      if (!Emit(mrIn[mnPos++])) return false;
    return true;
  }
  // Builds the table; FALSE for an over-subscribed code. Incomplete codes are allowed.
  static bool Build(Huffman& h, const uint8_t* pLengths, int n) {
    std::memset(h.count, 0, sizeof h.count);
    for (int i = 0; i < n; ++i) ++h.count[pLengths[i]];
    // A table without any codes is accepted, as for a block with no back references; Decode
    // returns -1 if it is used after all.
    if (h.count[0] == n) return true;
    // Counts the codes still free at each length. Every further bit doubles them, so three codes
    // of length 1 give 2 - 3 = -1 and are refused.
    int left = 1;
    for (int len = 1; len < 16; ++len) {
      left <<= 1;
      left -= h.count[len];
      if (left < 0) return false;
    }
    uint16_t offs[16];
    // offs[n] is where the symbols of length n start. Lengths 2, 1, 2 for symbols 0, 1, 2 give
    // offsets 0 and 1 and the list 1, 0, 2.
    offs[1] = 0;
    for (int len = 1; len < 15; ++len) offs[len + 1] = uint16_t(offs[len] + h.count[len]);
    for (int i = 0; i < n; ++i)
      if (pLengths[i]) h.symbol[offs[pLengths[i]]++] = uint16_t(i);
    return true;
  }
  // Codes of one length are consecutive numbers, so only the first code of each length and its
  // index in symbol are tracked. With lengths 2, 1, 2, the bits 1, 1 miss at length 1; at length 2
  // the code is 3 and the first code 2, which selects symbol[1 + 1], symbol 2. Returns -1 if no
  // code matches or the input ends.
  int Decode(const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      code |= Bits(1);
      if (mbFail) return -1;
      int count = h.count[len];
      if (code - count < first) return h.symbol[index + (code - first)];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return -1;
  }
  bool Codes(const Huffman& lit, const Huffman& dist) {
    static const uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                          15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,
                                           17,   25,   33,   49,   65,   97,    129,   193,
                                           257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                           4097, 6145, 8193, 12289, 16385, 24577};
    static const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      int sym = Decode(lit);
      if (sym < 0) return false;
      if (sym < 256) {
        if (!Emit(uint8_t(sym))) return false;
      } else if (sym == 256) {
        return true;
      } else {
        sym -= 257;
        if (sym >= 29) return false;
        // The symbol selects a base length and a number of extra bits: 265 becomes index 8, base
        // 11 with one extra bit, so a length of 11 or 12.
        size_t len = kLenBase[sym] + size_t(Bits(kLenExtra[sym]));
        int d = Decode(dist);
        if (d < 0 || d >= 30) return false;
        size_t back = kDistBase[d] + size_t(Bits(kDistExtra[d]));
        // Covers the extra bits of both the length and the distance, and refuses a distance that
        // reaches back before the start of the output.
        if (mbFail || back > mpOut->size()) return false;
        // Copies byte by byte because the source may overlap what is being written: distance 1 and
        // length 5 repeat the last byte five times. The size grows with each byte, so the source
        // moves along with it.
        for (size_t i = 0; i < len; ++i)
          if (!Emit((*mpOut)[mpOut->size() - back])) return false;
      }
    }
  }
  bool Fixed() {
    uint8_t lengths[288 + 30];
    int i = 0;
    for (; i < 144; ++i) lengths[i] = 8;
    for (; i < 256; ++i) lengths[i] = 9;
    for (; i < 280; ++i) lengths[i] = 7;
    for (; i < 288; ++i) lengths[i] = 8;
    for (; i < 318; ++i) lengths[i] = 5;
    Huffman lit, dist;
    Build(lit, lengths, 288);
    Build(dist, lengths + 288, 30);
    return Codes(lit, dist);
  }
  bool Dynamic() {
    static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                       11, 4, 12, 3, 13, 2, 14, 1, 15};
    int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
    if (mbFail || nlen > 286 || ndist > 30) return false;
    uint8_t lengths[320] = {};
    // These lengths arrive in the order of kOrder, and those not sent stay 0. The array is reused
    // for the real code lengths below, which works because lencode holds all that Decode needs.
    for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = uint8_t(Bits(3));
    Huffman lencode;
    if (!Build(lencode, lengths, 19)) return false;
    int index = 0;
    // Literal and distance lengths form one sequence, so a repeat may run across the border
    // between them.
    while (index < nlen + ndist) {
      int sym = Decode(lencode);
      if (sym < 0) return false;
      if (sym < 16) {
        lengths[index++] = uint8_t(sym);
        continue;
      }
      int len = 0, rep;
      if (sym == 16) {
        if (index == 0) return false;
        len = lengths[index - 1];
        rep = 3 + Bits(2);
      } else if (sym == 17) {
        rep = 3 + Bits(3);
      } else {
        rep = 11 + Bits(7);
      }
      // Has to come before the write, since a repeat can add up to 138 entries.
      if (mbFail || index + rep > nlen + ndist) return false;
      while (rep--) lengths[index++] = uint8_t(len);
    }
    // Symbol 256 ends the block; without a code for it, Codes could never finish successfully.
    if (lengths[256] == 0) return false;
    Huffman lit, dist;
    if (!Build(lit, lengths, nlen) || !Build(dist, lengths + nlen, ndist)) return false;
    return Codes(lit, dist);
  }
};

// Returns whichever of a, b and c is nearest to a + b - c, with ties going to a, then b. For 10,
// 20 and 15 the estimate is 15, so c is chosen.
int Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

}  // namespace

// rImage is not touched until the row filters are undone. A pel outside the palette is found later
// still, when the image already has its new size and some of its pels.
bool DecodePng(const Bytes& rFile, Image& rImage, std::string& rError) {
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (rFile.size() < 8 || std::memcmp(rFile.data(), kSig, 8) != 0) {
    rError = "not a PNG file";
    return false;
  }
  uint32_t width = 0, height = 0;
  int depth = 0, colorType = -1;
  Bytes idat;
  uint8_t palette[256][4];
  int paletteSize = 0;
  // No sample is negative, so -1 means that no colour is transparent.
  int trnsGray = -1, trnsR = -1, trnsG = -1, trnsB = -1;
  // Entries that a tRNS chunk does not reach keep alpha 255 and stay opaque.
  for (int i = 0; i < 256; ++i) palette[i][0] = palette[i][1] = palette[i][2] = 0, palette[i][3] = 255;
  bool seenHeader = false, seenEnd = false;
  size_t pos = 8;
  while (!seenEnd) {
    // A chunk takes at least 12 bytes: length, type and checksum.
    if (pos + 12 > rFile.size()) {
      rError = "PNG file cut short";
      return false;
    }
    uint32_t len = Be32(&rFile[pos]);
    // The test above guarantees that the subtraction cannot wrap, and comparing this way avoids
    // adding an unchecked length to pos.
    if (len > rFile.size() - pos - 12) {
      rError = "PNG chunk runs past the end of the file";
      return false;
    }
    const uint8_t* type = &rFile[pos + 4];
    const uint8_t* data = &rFile[pos + 8];
    // The checksum covers the four type bytes and the data but not the length field, hence len + 4
    // from type.
    if (Crc32(type, len + 4) != Be32(data + len)) {
      rError = "PNG chunk with a wrong checksum";
      return false;
    }
    pos += 12 + len;
    if (!seenHeader && std::memcmp(type, "IHDR", 4) != 0) {
      rError = "PNG file does not begin with its header";
      return false;
    }
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (seenHeader || len != 13) {
        rError = "bad PNG header";
        return false;
      }
      seenHeader = true;
      width = Be32(data);
      height = Be32(data + 4);
      depth = data[8];
      colorType = data[9];
      if (data[10] != 0 || data[11] != 0) {
        rError = "unknown PNG compression or filter method";
        return false;
      }
      if (data[12] != 0) {
        rError = "interlaced PNG images are not supported";
        return false;
      }
      bool ok = (colorType == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                (colorType == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                ((colorType == 2 || colorType == 4 || colorType == 6) && (depth == 8 || depth == 16));
      if (!ok) {
        rError = "unsupported PNG colour type or bit depth";
        return false;
      }
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
          uint64_t(width) * height > kMaxPels) {
        rError = "PNG image size out of range";
        return false;
      }
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      if (len % 3 || len / 3 > 256) {
        rError = "bad PNG palette";
        return false;
      }
      paletteSize = int(len / 3);
      for (int i = 0; i < paletteSize; ++i)
        for (int k = 0; k < 3; ++k) palette[i][k] = data[i * 3 + k];
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      if (colorType == 3) {
        for (uint32_t i = 0; i < len && i < 256; ++i) palette[i][3] = data[i];
      } else if (colorType == 0 && len >= 2) {
        // Kept at the image's own depth, because it is compared with the raw sample before scaling
        // to 8 bits.
        trnsGray = data[0] << 8 | data[1];
      } else if (colorType == 2 && len >= 6) {
        trnsR = data[0] << 8 | data[1];
        trnsG = data[2] << 8 | data[3];
        trnsB = data[4] << 8 | data[5];
      }
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The compressed data may be split over several chunks at any byte, so it is joined before
      // it is inflated.
      idat.insert(idat.end(), data, data + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      seenEnd = true;
    } else if (!(type[0] & 0x20)) {
      // A capital first letter, with bit 0x20 clear, marks a chunk the decoder must understand.
      // Other unknown chunks are skipped.
      rError = "unknown critical PNG chunk";
      return false;
    }
  }
  if (colorType == 3 && paletteSize == 0) {
    rError = "PNG palette missing";
    return false;
  }
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  // The header check admits only types 0, 2, 3, 4 and 6, so the index is in range and the count is
  // not 0.
  int channels = kChannels[colorType];
  size_t bitsPerPel = size_t(channels) * size_t(depth);
  // Rows are padded to whole bytes: 10 pels of 1 bit take 2 bytes.
  size_t rowBytes = (size_t(width) * bitsPerPel + 7) / 8;
  // The distance in bytes to the matching byte of the pel on the left, as the filters use it. It
  // is 1 when several pels share a byte, and 8 for 16-bit RGBA.
  size_t bpp = bitsPerPel < 8 ? 1 : bitsPerPel / 8;
  size_t rawSize = (rowBytes + 1) * height;
  // Checks the two-byte zlib header: method 8, a value divisible by 31 and no preset dictionary.
  // 0x78 0x9C passes, as 30876 is 31 * 996.
  if (idat.size() < 6 || (idat[0] & 0x0F) != 8 || ((idat[0] << 8) | idat[1]) % 31 != 0 ||
      (idat[1] & 0x20)) {
    rError = "damaged image data";
    return false;
  }
  Bytes stream(idat.begin() + 2, idat.end());
  Bytes raw;
  raw.reserve(rawSize);
  Inflater inf(stream, rawSize);
  if (!inf.Run(raw, rError)) return false;
  // The Inflater already stops at rawSize, so with this test the size is exact and the row
  // arithmetic below stays inside raw.
  if (raw.size() != rawSize) {
    rError = "image data shorter than its size";
    return false;
  }
  // Undo the row filters in place.
  Bytes prev(rowBytes, 0);
  // Each row is one filter byte followed by rowBytes of data. Rows must be handled from the top
  // down, since a filter may refer to the restored row above; the first row sees zeros there.
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = &raw[y * (rowBytes + 1)];
    int filter = row[0];
    uint8_t* cur = row + 1;
    for (size_t i = 0; i < rowBytes; ++i) {
      // a is the byte to the left, b the one above and c the one above left; a and c are 0 for the
      // first pel. cur[i - bpp] has already been restored at this point.
      int a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      switch (filter) {
        case 0: break;
        case 1: cur[i] = uint8_t(cur[i] + a); break;
        case 2: cur[i] = uint8_t(cur[i] + b); break;
        case 3: cur[i] = uint8_t(cur[i] + ((a + b) >> 1)); break;
        case 4: cur[i] = uint8_t(cur[i] + Paeth(a, b, c)); break;
        default: rError = "unknown PNG row filter"; return false;
      }
    }
    std::memcpy(prev.data(), cur, rowBytes);
  }
  rImage.width = width;
  rImage.height = height;
  rImage.rgba.assign(size_t(width) * height * 4, 0);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = &raw[y * (rowBytes + 1) + 1];
    for (uint32_t x = 0; x < width; ++x) {
      auto sample = [&](int ch) -> int {
        if (depth == 16) return row[(size_t(x) * channels + ch) * 2] << 8 | row[(size_t(x) * channels + ch) * 2 + 1];
        if (depth == 8) return row[size_t(x) * channels + ch];
        // Depths below 8 occur only with one channel, so ch plays no part. Pels are packed from
        // the high bit down: at depth 2, pel 1 starts at bit 2 and is shifted right by 4.
        size_t bit = size_t(x) * depth;
        return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
      };
      // Spreads small depths over the full range, so at depth 2 the value 1 becomes 255 / 3 = 85.
      // Of a 16-bit sample the high byte is kept.
      auto to8 = [&](int v) { return uint8_t(depth == 16 ? v >> 8 : depth == 8 ? v : v * 255 / ((1 << depth) - 1)); };
      uint8_t* out = &rImage.rgba[(size_t(y) * width + x) * 4];
      switch (colorType) {
        case 0: {
          int g = sample(0);
          out[0] = out[1] = out[2] = to8(g);
          out[3] = g == trnsGray ? 0 : 255;
          break;
        }
        case 2: {
          int r = sample(0), g = sample(1), b = sample(2);
          out[0] = to8(r), out[1] = to8(g), out[2] = to8(b);
          out[3] = (r == trnsR && g == trnsG && b == trnsB) ? 0 : 255;
          break;
        }
        case 3: {
          int i = sample(0);
          // Tests against the number of colours the file supplied, since the array itself always
          // has 256 entries.
          if (i >= paletteSize) {
            rError = "PNG pel outside the palette";
            return false;
          }
          std::memcpy(out, palette[i], 4);
          break;
        }
        case 4:
          out[0] = out[1] = out[2] = to8(sample(0));
          out[3] = to8(sample(1));
          break;
        case 6:
          for (int k = 0; k < 4; ++k) out[k] = to8(sample(k));
          break;
      }
    }
  }
  return true;
}

}  // namespace qxrc
