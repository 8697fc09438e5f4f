// Palette: colour entries with animate flags in a shared record (identity equality).
#include <new>

#include "graphics/GraphicsImpl.h"

// Keeps an array of colours with a flag each in a counted record that palettes share when copied
// or assigned. A change first gives the palette a record of its own, through MakeUnique or within
// ChangeEntryCount, so other holders keep their state. Reading goes straight to the shared record
// and answers an index out of range with a default value. GethPalette translates the entries into
// a table for the system and creates a new palette handle from it at each call.
struct ImplPaletteEntry {
  Color maColor;
  BOOL mbAnimate = FALSE;
};

struct ImplPalette {
  internal::ShareCount mnRefCount;
  USHORT mnCount = 0;
  // Null when mnCount is 0; otherwise an array of exactly mnCount entries owned by the record.
  ImplPaletteEntry* mpEntries = nullptr;
  ~ImplPalette() { delete[] mpEntries; }
};

namespace {
ImplPalette* NewRecord(USHORT nCount) {
  ImplPalette* p = new ImplPalette;
  p->mnCount = nCount;
  if (nCount) p->mpEntries = new ImplPaletteEntry[nCount];
  return p;
}
void Release(ImplPalette* p) {
  if (--p->mnRefCount == 0) delete p;
}
}  // namespace

Palette::Palette(USHORT nCount) : mpImpl(NewRecord(nCount)) {}

// pColors must supply nCount colours; the one flag applies to all of them.
Palette::Palette(USHORT nCount, const Color* pColors, BOOL bAnimate) : mpImpl(NewRecord(nCount)) {
  for (USHORT i = 0; i < nCount; ++i) {
    mpImpl->mpEntries[i].maColor = pColors[i];
    mpImpl->mpEntries[i].mbAnimate = bAnimate ? TRUE : FALSE;
  }
}

Palette::Palette(const Palette& r) : mpImpl(r.mpImpl) { ++mpImpl->mnRefCount; }

Palette::~Palette() { Release(mpImpl); }

Palette& Palette::operator=(const Palette& r) {
  // Counting up before releasing keeps the record alive when a palette is assigned to itself.
  ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

void Palette::MakeUnique() {
  if (mpImpl->mnRefCount == 1) return;
  ImplPalette* pNew = NewRecord(mpImpl->mnCount);
  for (USHORT i = 0; i < mpImpl->mnCount; ++i) pNew->mpEntries[i] = mpImpl->mpEntries[i];
  Release(mpImpl);
  mpImpl = pNew;
}

USHORT Palette::GetEntryCount() const { return mpImpl->mnCount; }

// Returns the former count. The first entries are kept up to the smaller count, and added ones get
// the default colour and no animate flag: going from 4 to 6 keeps 4 and adds 2. A shared record is
// left to its other holders; a record of one's own only exchanges its array.
USHORT Palette::ChangeEntryCount(USHORT nCount) {
  USHORT nOld = mpImpl->mnCount;
  USHORT nKeep = nOld < nCount ? nOld : nCount;
  if (mpImpl->mnRefCount > 1) {
    ImplPalette* pNew = NewRecord(nCount);
    for (USHORT i = 0; i < nKeep; ++i) pNew->mpEntries[i] = mpImpl->mpEntries[i];
    Release(mpImpl);
    mpImpl = pNew;
  } else if (nCount) {
    ImplPaletteEntry* pNew = new ImplPaletteEntry[nCount];
    for (USHORT i = 0; i < nKeep; ++i) pNew[i] = mpImpl->mpEntries[i];
    delete[] mpImpl->mpEntries;
    mpImpl->mpEntries = pNew;
    mpImpl->mnCount = nCount;
  } else {
    delete[] mpImpl->mpEntries;
    mpImpl->mpEntries = nullptr;
    mpImpl->mnCount = 0;
  }
  return nOld;
}

Color Palette::GetColor(USHORT nIndex) const {
  return nIndex < mpImpl->mnCount ? mpImpl->mpEntries[nIndex].maColor : Color();
}

Color Palette::ChangeColor(USHORT nIndex, const Color& rColor) {
  // The record is separated before the index is tested, so even a call with an index out of range
  // ends the sharing.
  MakeUnique();
  if (nIndex >= mpImpl->mnCount) return Color();
  Color aOld = mpImpl->mpEntries[nIndex].maColor;
  mpImpl->mpEntries[nIndex].maColor = rColor;
  return aOld;
}

BOOL Palette::IsAnimate(USHORT nIndex) const {
  return nIndex < mpImpl->mnCount ? mpImpl->mpEntries[nIndex].mbAnimate : FALSE;
}

BOOL Palette::ChangeAnimate(USHORT nIndex, BOOL bAnimate) {
  MakeUnique();
  if (nIndex >= mpImpl->mnCount) return FALSE;
  BOOL bOld = mpImpl->mpEntries[nIndex].mbAnimate;
  mpImpl->mpEntries[nIndex].mbAnimate = bAnimate ? TRUE : FALSE;
  return bOld;
}

void Palette::SetAnimate(BOOL bAnimate) {
  MakeUnique();
  for (USHORT i = 0; i < mpImpl->mnCount; ++i) mpImpl->mpEntries[i].mbAnimate = bAnimate ? TRUE : FALSE;
}

// The index is not checked and must be below the entry count. The reference points into the entry
// array and ends when ChangeEntryCount replaces it; a palette copied afterwards shares the record
// and sees writes made through it.
Color& Palette::operator[](USHORT nIndex) {
  MakeUnique();
  return mpImpl->mpEntries[nIndex].maColor;
}

HPAL Palette::GethPalette(HAB hab) const {
  USHORT n = mpImpl->mnCount;
  // Asks for at least one element, so an empty palette still has a table to pass.
  ULONG* pTable = new (std::nothrow) ULONG[n ? n : 1];
  if (!pTable) return 0;
  for (USHORT i = 0; i < n; ++i) {
    const ImplPaletteEntry& r = mpImpl->mpEntries[i];
    // PC_RESERVED goes into the same word as the colour and marks an entry that may be animated.
    pTable[i] = ULONG(internal::ToPMColor(r.maColor)) | (r.mbAnimate ? ULONG(PC_RESERVED) : 0);
  }
  HPAL h = GpiCreatePalette(hab, LCOL_PURECOLOR, LCOLF_CONSECRGB, n, pTable);
  delete[] pTable;
  return h;
}
