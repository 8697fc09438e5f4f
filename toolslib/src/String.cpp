// String: the shared record, construction, assignment, concatenation and comparison.
#include <cstring>
#include <new>
#include "StringImpl.h"
#include "cp850.h"

namespace internal {

// The empty string is one static record, never counted and never written to.
StringData aEmptyStringData = {{1}, 0, 0, {0}};

// The header and the text share one block: offsetof gives the bytes before maStr, and the extra
// byte holds the terminating zero. The request is clamped first, so the record may have less room
// than asked for; mnCapacity tells the real amount.
StringData* NewStringData(size_t nCapacity) {
  nCapacity = ClampLen(nCapacity);
  void* p = ::operator new(offsetof(StringData, maStr) + nCapacity + 1, std::nothrow);
  if (!p) return nullptr;
  StringData* pData = static_cast<StringData*>(p);
  new (&pData->mnRefCount) std::atomic<unsigned>(1);
  pData->mnLen = 0;
  pData->mnCapacity = static_cast<USHORT>(nCapacity);
  pData->maStr[0] = 0;
  return pData;
}

// Gives up one reference. The thread whose decrement finds 1 was the last owner and frees the
// record; acquire-release order makes the other owners' earlier accesses complete before that. The
// counter was built by placement new, so it is destroyed by hand.
void ReleaseStringData(StringData* pData) {
  if (pData == &aEmptyStringData) return;
  if (pData->mnRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    pData->mnRefCount.~atomic();
    ::operator delete(pData);
  }
}

}  // namespace internal

using internal::aEmptyStringData;
using internal::ClampLen;

namespace {

StringData* Acquire(StringData* pData) {
  if (pData != &aEmptyStringData) pData->mnRefCount.fetch_add(1, std::memory_order_relaxed);
  return pData;
}

// Answers the static empty record both for zero length and when memory fails, so the result is
// never null and callers store it untested. A null pStr is allowed with length 0, since the copy
// is then not reached.
StringData* MakeData(const char* pStr, size_t nLen) {
  nLen = ClampLen(nLen);
  if (!nLen) return &aEmptyStringData;
  StringData* pData = internal::NewStringData(nLen);
  if (!pData) return &aEmptyStringData;
  std::memcpy(pData->maStr, pStr, nLen);
  pData->maStr[nLen] = 0;
  pData->mnLen = static_cast<USHORT>(nLen);
  return pData;
}

// Decimal text of a value, written backwards into a 24-byte buffer; answers the start.
char* FormatUnsigned(unsigned long long n, char* pEnd) {
  do {
    *--pEnd = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  return pEnd;
}

StringData* MakeNumber(long long n) {
  char aBuf[24];
  char* pEnd = aBuf + sizeof(aBuf);
  // The negation is done unsigned because -n would overflow for the lowest value: for -2^63 this
  // yields 2^63. At most 20 digits and a sign are written, which fit the 24 bytes.
  unsigned long long u = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
  char* p = FormatUnsigned(u, pEnd);
  if (n < 0) *--p = '-';
  return MakeData(p, pEnd - p);
}

StringData* MakeUNumber(unsigned long long n) {
  char aBuf[24];
  char* pEnd = aBuf + sizeof(aBuf);
  char* p = FormatUnsigned(n, pEnd);
  return MakeData(p, pEnd - p);
}

size_t SafeLen(const char* p) {
  return p ? std::strlen(p) : 0;
}

}  // namespace

StringData* String::EmptyData() {
  return &aEmptyStringData;
}

String::String() : mpData(&aEmptyStringData) {}
String::String(const String& rStr) : mpData(Acquire(rStr.mpData)) {}
String::String(String&& rStr) noexcept : mpData(rStr.mpData) {
  rStr.mpData = &aEmptyStringData;
}
// A start at or past the end gives an empty string, and nLen is cut to what is left: position 4
// and length 10 of "abcdef" give "ef".
String::String(const String& rStr, USHORT nPos, USHORT nLen) : mpData(&aEmptyStringData) {
  USHORT nStrLen = rStr.mpData->mnLen;
  if (nPos >= nStrLen) return;
  size_t n = nStrLen - nPos;
  if (nLen < n) n = nLen;
  mpData = MakeData(rStr.mpData->maStr + nPos, n);
}
String::String(const char* pStr) : mpData(MakeData(pStr, SafeLen(pStr))) {}
String::String(const char* pStr, USHORT nLen)
    : mpData(pStr ? MakeData(pStr, nLen) : &aEmptyStringData) {}
String::String(char c) : mpData(MakeData(&c, 1)) {}
String::String(short n) : mpData(MakeNumber(n)) {}
String::String(USHORT n) : mpData(MakeUNumber(n)) {}
String::String(int n) : mpData(MakeNumber(n)) {}
String::String(unsigned int n) : mpData(MakeUNumber(n)) {}
String::String(long n) : mpData(MakeNumber(n)) {}
String::String(unsigned long n) : mpData(MakeUNumber(n)) {}
String::~String() {
  internal::ReleaseStringData(mpData);
}

// The new reference is taken before the old one is dropped, so assigning a string to itself cannot
// bring the count to zero in between.
String& String::operator=(const String& rStr) {
  StringData* pOld = mpData;
  mpData = Acquire(rStr.mpData);
  internal::ReleaseStringData(pOld);
  return *this;
}

String& String::operator=(String&& rStr) noexcept {
  // Without this test a self-move would release its own record and end up empty.
  if (this != &rStr) {
    internal::ReleaseStringData(mpData);
    mpData = rStr.mpData;
    rStr.mpData = &aEmptyStringData;
  }
  return *this;
}

String& String::operator=(const char* pStr) {
  Assign(pStr, SafeLen(pStr));
  return *this;
}

String& String::operator=(char c) {
  Assign(&c, 1);
  return *this;
}

void String::Assign(const char* pStr, size_t nLen) {
  // pStr may point into our own record: build the new one before letting go.
  StringData* pNew = MakeData(pStr, nLen);
  internal::ReleaseStringData(mpData);
  mpData = pNew;
}

// Makes the record unshared with room for nMinCapacity characters, keeping the text.
// Growing doubles the room so that repeated appends stay linear.
BOOL String::MakeUnique(size_t nMinCapacity) {
  nMinCapacity = ClampLen(nMinCapacity);
  StringData* pData = mpData;
  // The static record's counter stays at 1, which would pass for unshared, so it is recognised by
  // address and replaced before anything is written.
  BOOL bShared =
      pData == &aEmptyStringData || pData->mnRefCount.load(std::memory_order_acquire) != 1;
  if (!bShared && pData->mnCapacity >= nMinCapacity) return TRUE;
  size_t nCap = nMinCapacity;
  size_t nGrow = static_cast<size_t>(pData->mnCapacity) * 2;
  // With room for 10, a need of 11 asks for 20 and a need of 25 asks for 25. NewStringData clamps
  // the doubled size. If the request already fits the old capacity, a shared record is copied at
  // just nMinCapacity.
  if (nCap > pData->mnCapacity && nCap < nGrow) nCap = nGrow;
  StringData* pNew = internal::NewStringData(nCap);
  if (!pNew) return FALSE;
  // Callers must pass at least the current length: a smaller nMinCapacity would cut the text of a
  // shared record here.
  size_t nKeep = pData->mnLen < pNew->mnCapacity ? pData->mnLen : pNew->mnCapacity;
  std::memcpy(pNew->maStr, pData->maStr, nKeep);
  pNew->maStr[nKeep] = 0;
  pNew->mnLen = static_cast<USHORT>(nKeep);
  internal::ReleaseStringData(pData);
  mpData = pNew;
  return TRUE;
}

void String::Append(const char* pStr, size_t nLen) {
  StringData* pData = mpData;
  size_t nOld = pData->mnLen;
  // The common case first: an unshared record with room, and text from elsewhere.
  if (pData->mnCapacity - nOld >= nLen && pData != &aEmptyStringData &&
      pData->mnRefCount.load(std::memory_order_acquire) == 1 &&
      (pStr + nLen <= pData->maStr || pStr >= pData->maStr + pData->mnCapacity + 1)) {
    std::memcpy(pData->maStr + nOld, pStr, nLen);
    pData->mnLen = static_cast<USHORT>(nOld + nLen);
    pData->maStr[nOld + nLen] = 0;
    return;
  }
  // Text beyond STRING_MAXLEN is cut, so the copies below take nNew - nOld characters, which may
  // be fewer than nLen. A string already at the limit stays as it is.
  size_t nNew = ClampLen(nOld + nLen);
  if (nNew == nOld) return;
  if (mpData == &aEmptyStringData) {
    mpData = MakeData(pStr, nLen);
    return;
  }
  // pStr may point into our own record, which MakeUnique may free: remember an offset.
  const char* pBegin = mpData->maStr;
  BOOL bSelf = pStr >= pBegin && pStr < pBegin + nOld;
  size_t nOff = bSelf ? static_cast<size_t>(pStr - pBegin) : 0;
  // Take "abc" appended to itself. With capacity 3, aKeep raises the count, so MakeUnique moves to
  // a new record while the source stays readable in the old one. With capacity 6 and no other
  // owner, the record stays in place and offset 0 is copied to offset 3.
  if (bSelf && mpData->mnCapacity < nNew) {
    String aKeep(*this);  // holds the old record alive across the reallocation
    if (!MakeUnique(nNew)) return;
    std::memcpy(mpData->maStr + nOld, aKeep.mpData->maStr + nOff, nNew - nOld);
  } else {
    if (!MakeUnique(nNew)) return;
    // mpData is read again because MakeUnique may have replaced a shared record; the new one holds
    // the same text, so nOff still fits.
    std::memmove(mpData->maStr + nOld, bSelf ? mpData->maStr + nOff : pStr, nNew - nOld);
  }
  mpData->mnLen = static_cast<USHORT>(nNew);
  mpData->maStr[nNew] = 0;
}

String& String::operator+=(const String& rStr) {
  if (mpData == &aEmptyStringData) return *this = rStr;
  Append(rStr.mpData->maStr, rStr.mpData->mnLen);
  return *this;
}

String& String::operator+=(const char* pStr) {
  Append(pStr, SafeLen(pStr));
  return *this;
}

String& String::operator+=(char c) {
  StringData* pData = mpData;
  USHORT nLen = pData->mnLen;
  if (nLen < pData->mnCapacity && pData != &aEmptyStringData &&
      pData->mnRefCount.load(std::memory_order_acquire) == 1) {
    pData->maStr[nLen] = c;
    pData->maStr[nLen + 1] = 0;
    pData->mnLen = static_cast<USHORT>(nLen + 1);
    return *this;
  }
  Append(&c, 1);
  return *this;
}

namespace {

// Makes one allocation for both parts, then reads the clamped total back through Len(). The first
// part is cut to that total and the second gets what remains. When memory fails the result is an
// empty string.
String Concat(const char* p1, size_t n1, const char* p2, size_t n2) {
  String aStr;
  char* pBuf = aStr.AllocStrBuf(static_cast<USHORT>(ClampLen(n1 + n2)));
  if (!pBuf) return aStr;
  size_t nLen = aStr.Len();
  if (n1 > nLen) n1 = nLen;
  std::memcpy(pBuf, p1, n1);
  std::memcpy(pBuf + n1, p2, nLen - n1 < n2 ? nLen - n1 : n2);
  return aStr;
}

}  // namespace

String operator+(const String& r1, const String& r2) {
  return Concat(r1.GetStr(), r1.Len(), r2.GetStr(), r2.Len());
}
String operator+(const String& r, const char* p) {
  return Concat(r.GetStr(), r.Len(), p, SafeLen(p));
}
String operator+(const char* p, const String& r) {
  return Concat(p, SafeLen(p), r.GetStr(), r.Len());
}
String operator+(const String& r, char c) {
  return Concat(r.GetStr(), r.Len(), &c, 1);
}
String operator+(char c, const String& r) {
  return Concat(&c, 1, r.GetStr(), r.Len());
}

StringCompare String::Compare(const String& rStr) const {
  USHORT n1 = mpData->mnLen, n2 = rStr.mpData->mnLen;
  // The common part is compared as unsigned bytes and a zero byte does not end it. If it is equal
  // the shorter text is less, so "ab" comes before "abc".
  int nRes = std::memcmp(mpData->maStr, rStr.mpData->maStr, n1 < n2 ? n1 : n2);
  if (!nRes) nRes = n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
  return nRes < 0 ? COMPARE_LESS : nRes > 0 ? COMPARE_GREATER : COMPARE_EQUAL;
}

StringCompare String::ICompare(const String& rStr) const {
  USHORT n1 = mpData->mnLen, n2 = rStr.mpData->mnLen;
  const unsigned char* p1 = reinterpret_cast<const unsigned char*>(mpData->maStr);
  const unsigned char* p2 = reinterpret_cast<const unsigned char*>(rStr.mpData->maStr);
  USHORT n = n1 < n2 ? n1 : n2;
  for (USHORT i = 0; i < n; ++i) {
    unsigned char c1 = cp850::kCase.upper[p1[i]], c2 = cp850::kCase.upper[p2[i]];
    if (c1 != c2) return c1 < c2 ? COMPARE_LESS : COMPARE_GREATER;
  }
  return n1 < n2 ? COMPARE_LESS : n1 > n2 ? COMPARE_GREATER : COMPARE_EQUAL;
}

BOOL operator==(const String& r1, const String& r2) {
  if (r1.mpData == r2.mpData) return TRUE;
  return r1.mpData->mnLen == r2.mpData->mnLen &&
         !std::memcmp(r1.mpData->maStr, r2.mpData->maStr, r1.mpData->mnLen);
}

BOOL operator==(const String& r1, const char* p2) {
  size_t n = SafeLen(p2);
  return n == r1.mpData->mnLen && !std::memcmp(r1.mpData->maStr, p2, n);
}

char String::operator[](USHORT nIndex) const {
  return nIndex < mpData->mnLen ? mpData->maStr[nIndex] : 0;
}

// The caller may write through the reference, so the record is unshared first, even if the caller
// only reads. An index out of range or a failed allocation yields a per-thread dummy, zeroed on
// each such call, and writes to it do not reach the text.
char& String::operator[](USHORT nIndex) {
  if (nIndex < mpData->mnLen && MakeUnique(mpData->mnLen)) return mpData->maStr[nIndex];
  static thread_local char cDummy;
  cDummy = 0;
  return cDummy;
}

USHORT String::Len() const {
  return mpData->mnLen;
}
const char* String::GetStr() const {
  return mpData->maStr;
}

// The old text is gone in every case, even when null is returned. The length is set to the full
// nLen at once, over zeroed characters.
char* String::AllocStrBuf(USHORT nLen) {
  size_t n = ClampLen(nLen);
  StringData* pNew = n ? internal::NewStringData(n) : nullptr;
  internal::ReleaseStringData(mpData);
  mpData = &aEmptyStringData;
  if (!pNew) {
    if (n) return nullptr;
    // A zero-length buffer still takes its terminating zero; keep it off the shared record.
    static thread_local char aScratch[1];
    aScratch[0] = 0;
    return aScratch;
  }
  std::memset(pNew->maStr, 0, n + 1);
  pNew->mnLen = static_cast<USHORT>(n);
  mpData = pNew;
  return pNew->maStr;
}

// Trims the length to the text written since AllocStrBuf: after AllocStrBuf(10) and "abc" the
// length is 10 until this call makes it 3. The zero stored at the old length bounds the strlen.
void String::ReleaseStrBuf() {
  if (mpData == &aEmptyStringData || !MakeUnique(mpData->mnLen)) return;
  mpData->maStr[mpData->mnLen] = 0;
  mpData->mnLen = static_cast<USHORT>(std::strlen(mpData->maStr));
  if (!mpData->mnLen) {
    internal::ReleaseStringData(mpData);
    mpData = &aEmptyStringData;
  }
}

void String::InitStringRes(const char* pText, USHORT nLen) {
  if (!pText) nLen = 0;
  Assign(pText, nLen);
}
