// String: numbers from text.
#include <cstdint>
#include "StringImpl.h"

namespace {

// Reads [blanks][sign]digits and clamps the value to [nMin, nMax]. The digits are summed
// with saturation, so arbitrarily long digit runs cannot overflow.
long long ReadNumber(const char* p, USHORT nLen, long long nMin, long long nMax) {
  USHORT i = 0;
  while (i < nLen && (p[i] == ' ' || p[i] == '\t')) ++i;
  BOOL bNeg = FALSE;
  if (i < nLen && (p[i] == '-' || p[i] == '+')) bNeg = p[i++] == '-';
  const long long nLimit = (bNeg ? -nMin : nMax);
  long long n = 0;
  for (; i < nLen && p[i] >= '0' && p[i] <= '9'; ++i) {
    n = n * 10 + (p[i] - '0');
    if (n > nLimit) {
      n = nLimit;
      // Skip the rest of the digits: the value is already at its bound.
      break;
    }
  }
  n = bNeg ? -n : n;
  return n < nMin ? nMin : n > nMax ? nMax : n;
}

}  // namespace

String::operator short() const {
  return static_cast<short>(ReadNumber(GetStr(), Len(), INT16_MIN, INT16_MAX));
}
String::operator USHORT() const {
  return static_cast<USHORT>(ReadNumber(GetStr(), Len(), 0, UINT16_MAX));
}
String::operator int() const {
  return static_cast<int>(ReadNumber(GetStr(), Len(), INT32_MIN, INT32_MAX));
}
String::operator unsigned int() const {
  return static_cast<unsigned int>(ReadNumber(GetStr(), Len(), 0, UINT32_MAX));
}
String::operator long() const {
  return static_cast<long>(ReadNumber(GetStr(), Len(), INT32_MIN, INT32_MAX));
}
String::operator unsigned long() const {
  return static_cast<unsigned long>(ReadNumber(GetStr(), Len(), 0, UINT32_MAX));
}
