// JobSetup: the job properties of one printer as one variable-length record, read and written
// field by field, little-endian.
#include <cstring>
#include <new>

#include <qx/print.h>

#include "print/PrintImpl.h"

namespace internal {

// Keeps a printer's job properties in a heap byte array that each JobSetup owns alone: copying
// duplicates the bytes, and SetData swaps in a new array. The helpers work byte by byte, so
// neither host byte order nor alignment matters.
USHORT ReadU16(const BYTE* p) { return USHORT(p[0] | p[1] << 8); }
void WriteU16(BYTE* p, USHORT n) {
  p[0] = BYTE(n);
  p[1] = BYTE(n >> 8);
}
ULONG ReadU32(const BYTE* p) {
  return ULONG(p[0]) | ULONG(p[1]) << 8 | ULONG(p[2]) << 16 | ULONG(p[3]) << 24;
}

// The field must have at least one byte. A name of 32 or more characters in a 32-byte field keeps
// its first 31.
void WriteName(BYTE* pField, USHORT nSize, const char* pName) {
  USHORT n = 0;
  while (n < nSize && pName[n]) ++n;
  std::memcpy(pField, pName, n);
  std::memset(pField + n, 0, nSize - n);
  pField[nSize - 1] = 0;
}

BOOL NameTerminated(const BYTE* pField, USHORT nSize) {
  return std::memchr(pField, 0, nSize) != nullptr;
}

}  // namespace internal

JobSetup::JobSetup() : mpData(new BYTE[165]()), mnAlloc(165) {}

JobSetup::JobSetup(const JobSetup& r) : mpData(new BYTE[r.mnAlloc]), mnAlloc(r.mnAlloc) {
  std::memcpy(mpData, r.mpData, mnAlloc);
}

JobSetup& JobSetup::operator=(const JobSetup& r) {
  if (this != &r) SetData(r.mpData, r.mnAlloc);
  return *this;
}

JobSetup::~JobSetup() { delete[] mpData; }

USHORT JobSetup::GetSize() const { return mnAlloc; }

BOOL JobSetup::SetData(const BYTE* pData, USHORT nSize) {
  // Null or under 4 bytes resets the record to 165 zero bytes.
  if (!pData || nSize < 4) {
    pData = nullptr;
    nSize = 165;
  }
  // The new array is filled before the old one is freed, so a failed allocation leaves the record
  // intact.
  BYTE* pNew = new (std::nothrow) BYTE[nSize]();
  if (!pNew) return FALSE;
  if (pData) std::memcpy(pNew, pData, nSize);
  delete[] mpData;
  mpData = pNew;
  mnAlloc = nSize;
  return TRUE;
}

BOOL JobSetup::operator==(const JobSetup& r) const {
  USHORT n1 = internal::ReadU16(mpData), n2 = internal::ReadU16(r.mpData);
  if (n1 != n2 || mnAlloc != r.mnAlloc) return FALSE;
  if (std::memcmp(mpData, r.mpData, mnAlloc) == 0) return TRUE;
  if (mnAlloc < JOBSETUP_HEADER) return FALSE;
  // Names compare only up to their zero, so leftover bytes behind it don't make two records
  // differ.
  for (const internal::NameField& f : internal::kNameFields) {
    const char* a = reinterpret_cast<const char*>(mpData + f.mnOffset);
    const char* b = reinterpret_cast<const char*>(r.mpData + f.mnOffset);
    if (strncmp(a, b, f.mnSize) != 0) return FALSE;
  }
  return std::memcmp(mpData + JOBSETUP_HEADER, r.mpData + JOBSETUP_HEADER,
                     mnAlloc - JOBSETUP_HEADER) == 0;
}
