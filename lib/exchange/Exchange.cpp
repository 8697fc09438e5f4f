// The registry of exchange formats: names, library numbers and PM clipboard formats.
#include <new>
#include <utility>

#include "exchange/ExchangeImpl.h"

namespace {

// The system atom table is shared by the programs of the session, so the same name gives the same
// number in each of them. 0 means failure.
ULONG AddSystemAtom(const char* pName) {
  return WinAddAtom(WinQuerySystemAtomTable(), pName ? pName : "");
}

// Turns a failed allocation into FALSE, so no bad_alloc leaves the registry from here.
BOOL Append(QXFormatNames& r, const String& rName, ULONG nFormat, ULONG nPMFormat) {
  try {
    r.maEntries.push_back(QXFormatEntry{rName, nFormat, nPMFormat});
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

}  // namespace

namespace internal {

// Built on first use and then kept in the QXDATA; null without that data or when memory runs out,
// and a later call tries again.
QXFormatNames* FormatNames() {
  QXDATA* d = Data();
  if (!d) return nullptr;
  if (d->mpFormatNames) return d->mpFormatNames;
  auto* p = new (std::nothrow) QXFormatNames;
  if (!p) return nullptr;
  // The private format is the application's own: the atom of its file name.
  const struct {
    const char* mpName;
    ULONG mnFormat;
    ULONG mnPMFormat;
  } kInitial[] = {
      {"Text", FORMAT_STRING, CF_TEXT},
      {"Bitmap", FORMAT_BITMAP, CF_BITMAP},
      {"GDIMetaFile", FORMAT_GDIMETAFILE, CF_METAFILE},
      {"Private", FORMAT_PRIVATE, AddSystemAtom(d->mpAppFileName)},
      {"File", FORMAT_FILE, AddSystemAtom("File")},
      {"DSPText", FORMAT_STRING, CF_DSPTEXT},
      {"DSPBitmap", FORMAT_BITMAP, CF_DSPBITMAP},
      {"DSPMetafile", FORMAT_GDIMETAFILE, CF_DSPMETAFILE},
      {"Palette", 9, CF_PALETTE},
  };
  for (const auto& e : kInitial) {
    if (!Append(*p, String(e.mpName), e.mnFormat, e.mnPMFormat)) {
      delete p;
      return nullptr;
    }
  }
  // Stored only once complete, so a failed build leaves no partial table behind.
  d->mpFormatNames = p;
  return p;
}

void DeleteFormatNames(QXDATA& rData) {
  delete rData.mpFormatNames;
  rData.mpFormatNames = nullptr;
}

// The first match wins, so table order matters: FORMAT_STRING gives CF_TEXT, as "Text" stands
// before "DSPText". Unlisted numbers pass through unchanged.
ULONG ToPMFormat(ULONG nFormat) {
  if (QXFormatNames* p = FormatNames())
    for (const QXFormatEntry& e : p->maEntries)
      if (e.mnFormat == nFormat) return e.mnPMFormat;
  return nFormat;
}

// Not a strict inverse of ToPMFormat: CF_DSPTEXT becomes FORMAT_STRING, which goes back as
// CF_TEXT.
ULONG ToQXFormat(ULONG nPMFormat) {
  if (QXFormatNames* p = FormatNames())
    for (const QXFormatEntry& e : p->maEntries)
      if (e.mnPMFormat == nPMFormat) return e.mnFormat;
  return nPMFormat;
}

}  // namespace internal

// A listed name keeps its number, so "Bitmap" returns FORMAT_BITMAP; a new one gets its atom.
// Returns 0 on failure.
ULONG Exchange::RegisterFormatName(const String& rName) {
  QXFormatNames* p = internal::FormatNames();
  if (!p) return 0;
  for (const QXFormatEntry& e : p->maEntries)
    if (e.maName == rName) return e.mnFormat;
  ULONG nAtom = AddSystemAtom(rName.GetStr());
  // The atom serves as both numbers, so conversion either way leaves it unchanged.
  if (!nAtom || !Append(*p, rName, nAtom, nAtom)) return 0;
  return nAtom;
}

String Exchange::GetFormatName(ULONG nFormat) {
  if (QXFormatNames* p = internal::FormatNames())
    for (const QXFormatEntry& e : p->maEntries)
      if (e.mnFormat == nFormat) return e.maName;
  // Unlisted here, yet perhaps an atom another program added; without one the name is empty.
  char aName[256];
  ULONG nLen = WinQueryAtomName(WinQuerySystemAtomTable(), nFormat, aName, sizeof aName);
  return nLen ? String(aName) : String();
}

void Exchange::Request() {
  maRequestHdl.Call(this);
}

Link Exchange::ChangeRequestHdl(const Link& rLink) {
  // Hands back the previous handler, so the caller can restore it.
  return std::exchange(maRequestHdl, rLink);
}
