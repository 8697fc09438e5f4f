// The input of a script-driven fuzz target read as bytes: zero once it is used up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

class ByteReader {
 public:
  ByteReader(const uint8_t* d, size_t n) : mData(d), mSize(n) {}
  bool More() const { return mPos < mSize; }
  uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
  uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
  // Up to 47 bytes, their count first.
  std::string Bytes() {
    size_t n = Byte() % 48;
    std::string s;
    for (size_t i = 0; i < n && More(); ++i) s += static_cast<char>(Byte());
    return s;
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

}  // namespace fuzzsupport
