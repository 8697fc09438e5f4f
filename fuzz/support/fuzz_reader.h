// Settings and texts taken from the front of a fuzz input: what is missing reads as 0.
#pragma once
#include <cstddef>
#include <cstdint>

#include <tools/string.h>

namespace qxfuzz {

class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : mData(d), mSize(n) {}
  uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
  USHORT Word() { return USHORT(Byte() << 8 | Byte()); }
  long Long() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return (long)(int32_t)v;
  }
  // A text of up to nMax bytes, its length in the byte before it.
  String Text(size_t nMax) { return Take(Byte(), nMax); }
  // The rest of the input as a text of up to nMax bytes.
  String Rest(size_t nMax) { return Take(mSize - mPos, nMax); }
  bool AtEnd() const { return mPos >= mSize; }

 private:
  String Take(size_t n, size_t nMax) {
    if (n > nMax) n = nMax;
    if (n > mSize - mPos) n = mSize - mPos;
    String s(reinterpret_cast<const char*>(mData + mPos), (USHORT)n);
    mPos += n;
    return s;
  }
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

}  // namespace qxfuzz
