// The shared record behind String, for the String sources only.
#pragma once
#include <atomic>
#include <cstddef>
#include "tools/string.h"

struct StringData {
  std::atomic<unsigned> mnRefCount;
  USHORT mnLen;
  USHORT mnCapacity;  // characters that fit, not counting the terminating zero
  char maStr[1];
};

namespace internal {

extern StringData aEmptyStringData;

// A new unshared record for nCapacity characters, length 0; null when memory fails.
StringData* NewStringData(size_t nCapacity);
void ReleaseStringData(StringData* pData);

inline size_t ClampLen(size_t n) {
  return n > STRING_MAXLEN ? STRING_MAXLEN : n;
}

extern const unsigned char aAlpha850[256];

}  // namespace internal
