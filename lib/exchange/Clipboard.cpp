// The clipboard: copying to and pasting from the PM clipboard, delayed rendering through the
// live Clipboard objects, and the notification that another program emptied it.
#include <cstring>
#include <new>
#include <utility>

#include "exchange/ExchangeImpl.h"
#include "graphics/BitmapImpl.h"

namespace {

// The format being rendered now (library number), 0 outside a render request.
ULONG sRequestFormat = 0;
// Set by CopyPrivateData until the clipboard is emptied.
BOOL sbPrivate = FALSE;
void* spPrivate = nullptr;

constexpr ULONG kShared = PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE;

HAB AnchorBlock() {
  QXDATA* d = internal::Data();
  return d ? d->mhAB : 0;
}

// Yes at once while the library holds it open or a render request runs (PM holds it open
// for the renderer then).
BOOL Open() {
  QXDATA* d = internal::Data();
  if (!d) return FALSE;
  if (d->mbClipboardOpen || sRequestFormat) return TRUE;
  d->mbClipboardOpen = WinOpenClipbrd(d->mhAB) ? TRUE : FALSE;
  if (d->mbClipboardOpen) internal::AfterMsgDue();  // closed after the message
  return d->mbClipboardOpen;
}

// Sets data and, when the library opened the clipboard, makes the application window its
// owner so that requests and the emptied notification come here.
BOOL SetData(uintptr_t nData, ULONG nPMFormat, ULONG nInfo) {
  HAB hAB = AnchorBlock();
  if (!WinSetClipbrdData(hAB, nData, nPMFormat, nInfo)) return FALSE;
  QXDATA* d = internal::Data();
  if (d && d->mbClipboardOpen && !sRequestFormat) WinSetClipbrdOwner(hAB, internal::AppClientWnd());
  return TRUE;
}

BOOL IsHandleFormat(ULONG nPMFormat) {
  return nPMFormat == CF_BITMAP || nPMFormat == CF_DSPBITMAP || nPMFormat == CF_METAFILE ||
         nPMFormat == CF_DSPMETAFILE || nPMFormat == CF_PALETTE;
}

// A copy of the bytes in giveable shared memory, set under the format; freed when refused.
BOOL CopyBytes(const void* pData, ULONG nSize, ULONG nPMFormat, BOOL bZeroEnd) {
  if (!Open()) return FALSE;
  ULONG nAlloc = nSize + (bZeroEnd ? 1 : 0);
  PVOID pBlock = nullptr;
  if (nAlloc == 0 || DosAllocSharedMem(&pBlock, nullptr, nAlloc, kShared) != NO_ERROR) return FALSE;
  if (nSize) std::memcpy(pBlock, pData, nSize);
  if (bZeroEnd) static_cast<char*>(pBlock)[nSize] = 0;
  if (!SetData(reinterpret_cast<uintptr_t>(pBlock), nPMFormat, CFI_POINTER)) {
    DosFreeMem(pBlock);
    return FALSE;
  }
  return TRUE;
}

// The bytes of a memory format: the block's size, or for text up to its zero byte or the
// block's end (text of another program may have none). FALSE when there is no block.
BOOL DataBlock(ULONG nPMFormat, const char*& rpData, ULONG& rnSize, ULONG& rnUsed) {
  uintptr_t nData = WinQueryClipbrdData(AnchorBlock(), nPMFormat);
  if (!nData) return FALSE;
  ULONG nSize = ~0u, nFlags = 0;
  if (DosQueryMem(reinterpret_cast<PVOID>(nData), &nSize, &nFlags) != NO_ERROR ||
      (nFlags & PAG_FREE) || !(nFlags & PAG_COMMIT) || !(nFlags & PAG_READ))
    return FALSE;
  rpData = reinterpret_cast<const char*>(nData);
  rnSize = nSize;
  rnUsed = nSize;
  if (nPMFormat == CF_TEXT) {
    const void* pEnd = std::memchr(rpData, 0, nSize);
    rnUsed = pEnd ? ULONG(static_cast<const char*>(pEnd) - rpData) + 1 : nSize;
  }
  return TRUE;
}

template <typename F>
void ForEachClipboard(F f) {
  QXDATA* d = internal::Data();
  if (!d || !d->mpClipFormatList) return;
  // A handler may delete objects: the list is walked by position, afresh each step.
  for (uint32_t i = 0; i < d->mpClipFormatList->Count(); ++i)
    f(*static_cast<Clipboard*>(d->mpClipFormatList->GetObject(i)));
}

}  // namespace

namespace internal {

void CloseClipboard() {
  QXDATA* d = Data();
  if (!d || !d->mbClipboardOpen) return;
  WinCloseClipbrd(d->mhAB);
  d->mbClipboardOpen = FALSE;
}

void DeleteClipboardList(QXDATA& rData) {
  delete rData.mpClipFormatList;
  rData.mpClipFormatList = nullptr;
  sbPrivate = FALSE;
  spPrivate = nullptr;
}

BOOL HandleClipboardMsg(ULONG nMsg, MPARAM mp1, MRESULT& rResult) {
  rResult = 0;
  switch (nMsg) {
    case WM_RENDERFMT: {
      ULONG nSaved = sRequestFormat;
      sRequestFormat = ToQXFormat(LONGFROMMP(mp1));
      // A format number 0 cannot be asked for; the request is then not one.
      if (sRequestFormat) ForEachClipboard([](Clipboard& r) { r.Request(); });
      sRequestFormat = nSaved;
      return TRUE;
    }
    case WM_RENDERALLFMTS: {
      HAB hAB = AnchorBlock();
      if (!WinOpenClipbrd(hAB)) return TRUE;
      for (ULONG nFmt = WinEnumClipbrdFmts(hAB, 0); nFmt; nFmt = WinEnumClipbrdFmts(hAB, nFmt))
        WinQueryClipbrdData(hAB, nFmt);
      // The library may have held it open already: then it stays so.
      QXDATA* d = Data();
      if (!d || !d->mbClipboardOpen) WinCloseClipbrd(hAB);
      return TRUE;
    }
    case WM_DESTROYCLIPBOARD:
      ForEachClipboard([](Clipboard& r) { r.Cleared(); });
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace internal

Clipboard::Clipboard() {
  QXDATA* d = internal::Data();
  if (!d) return;
  if (!d->mpClipFormatList) d->mpClipFormatList = new (std::nothrow) Container;
  if (d->mpClipFormatList) d->mpClipFormatList->Insert(this);
}

Clipboard::~Clipboard() {
  QXDATA* d = internal::Data();
  if (d && d->mpClipFormatList) d->mpClipFormatList->Remove(static_cast<const void*>(this));
}

void Clipboard::Cleared() {
  maClearedHdl.Call(this);
  sbPrivate = FALSE;
  spPrivate = nullptr;
}

Link Clipboard::ChangeClearedHdl(const Link& rLink) {
  return std::exchange(maClearedHdl, rLink);
}

void Clipboard::Clear() {
  if (!Open()) return;
  WinEmptyClipbrd(AnchorBlock());
  sbPrivate = FALSE;
  spPrivate = nullptr;
}

BOOL Clipboard::CopyString(const String& rStr) {
  return CopyBytes(rStr.GetStr(), rStr.Len(), CF_TEXT, TRUE);
}

BOOL Clipboard::CopyBitmap(const Bitmap& rBitmap) {
  if (!Open() || !rBitmap.GethBitmap()) return FALSE;
  HBITMAP hCopy = internal::CopyBitmap(rBitmap.GethBitmap(), FALSE, FALSE);
  if (!hCopy) return FALSE;
  if (!SetData(hCopy, CF_BITMAP, CFI_HANDLE)) {
    GpiDeleteBitmap(hCopy);
    return FALSE;
  }
  return TRUE;
}

BOOL Clipboard::CopyGDIMetaFile(const GDIMetaFile& rMtf) {
  if (!Open()) return FALSE;
  HMF hCopy = 0;
  if (Sysdepen::IsSysMetaFile(rMtf)) {
    hCopy = GpiCopyMetaFile(Sysdepen::GethMetaFile(rMtf));
  } else {
    GDIMetaFile aConverted(rMtf);
    Sysdepen::ConvertToSysMetaFile(aConverted);
    if (ULONG hMtf = Sysdepen::GethMetaFile(aConverted)) hCopy = GpiCopyMetaFile(hMtf);
  }
  if (!hCopy) return FALSE;
  if (!SetData(hCopy, CF_METAFILE, CFI_HANDLE)) {
    GpiDeleteMetaFile(hCopy);
    return FALSE;
  }
  return TRUE;
}

BOOL Clipboard::CopyPrivateData(void* pData) {
  // Other programs see that something is there; the data itself stays in the process.
  static const char kZeros[32] = {};
  if (!CopyBytes(kZeros, sizeof kZeros, internal::ToPMFormat(FORMAT_PRIVATE), FALSE)) return FALSE;
  sbPrivate = TRUE;
  spPrivate = pData;
  return TRUE;
}

BOOL Clipboard::CopyData(const void* pData, ULONG nSize, ULONG nFormat, USHORT) {
  if (!pData && nSize) return FALSE;
  return CopyBytes(pData, nSize, internal::ToPMFormat(nFormat), FALSE);
}

BOOL Clipboard::CopyRequest(ULONG nFormat) {
  if (!Open()) return FALSE;
  ULONG nPMFormat = internal::ToPMFormat(nFormat);
  return SetData(0, nPMFormat, IsHandleFormat(nPMFormat) ? CFI_HANDLE : CFI_POINTER);
}

ULONG Clipboard::GetRequestFormat() {
  return sRequestFormat;
}

USHORT Clipboard::GetFormatCount() {
  if (!Open()) return 0;
  HAB hAB = AnchorBlock();
  USHORT nCount = 0;
  for (ULONG nFmt = WinEnumClipbrdFmts(hAB, 0); nFmt && nCount < 0xFFFF;
       nFmt = WinEnumClipbrdFmts(hAB, nFmt))
    ++nCount;
  return nCount;
}

ULONG Clipboard::GetFormat(USHORT nIndex) {
  if (nIndex >= GetFormatCount() || !Open()) return 0;
  HAB hAB = AnchorBlock();
  ULONG nFmt = WinEnumClipbrdFmts(hAB, 0);
  for (USHORT i = 0; i < nIndex && nFmt; ++i) nFmt = WinEnumClipbrdFmts(hAB, nFmt);
  return internal::ToQXFormat(nFmt);
}

BOOL Clipboard::HasFormat(ULONG nFormat) {
  if (nFormat == FORMAT_PRIVATE) return sbPrivate;
  ULONG nInfo = 0;
  return WinQueryClipbrdFmtInfo(AnchorBlock(), internal::ToPMFormat(nFormat), &nInfo);
}

String Clipboard::PasteString() {
  if (!Open()) return String();
  const char* pData;
  ULONG nSize, nUsed;
  if (!DataBlock(CF_TEXT, pData, nSize, nUsed)) return String();
  ULONG nLen = nUsed && pData[nUsed - 1] == 0 ? nUsed - 1 : nUsed;
  // A String holds at most STRING_MAXLEN characters: longer text keeps its beginning.
  String aText(pData, static_cast<USHORT>(nLen < STRING_MAXLEN ? nLen : STRING_MAXLEN));
  internal::CloseClipboard();
  return aText;
}

Bitmap Clipboard::PasteBitmap() {
  Bitmap aBitmap;
  if (!Open()) return aBitmap;
  HBITMAP hBitmap = WinQueryClipbrdData(AnchorBlock(), CF_BITMAP);
  if (!hBitmap) return aBitmap;
  HBITMAP hCopy = internal::CopyBitmap(hBitmap, FALSE, FALSE);
  if (hCopy) aBitmap.SethBitmap(hCopy, TRUE);
  internal::CloseClipboard();
  return aBitmap;
}

void* Clipboard::PastePrivateData() {
  return sbPrivate ? spPrivate : nullptr;
}

ULONG Clipboard::GetDataLen(ULONG nFormat) {
  if (!Open()) return 0;
  if (nFormat == FORMAT_BITMAP || nFormat == FORMAT_PRIVATE || nFormat == FORMAT_FILE ||
      nFormat == CF_DSPMETAFILE)
    return 0;
  ULONG nPMFormat = internal::ToPMFormat(nFormat), nInfo = 0;
  if (!WinQueryClipbrdFmtInfo(AnchorBlock(), nPMFormat, &nInfo)) return 0;
  // A handle is no memory block to measure (the metafile format among them).
  if (nInfo & CFI_HANDLE) return 0;
  if (nPMFormat == CF_DSPTEXT) {
    internal::CloseClipboard();
    return 0;
  }
  const char* pData;
  ULONG nSize, nUsed;
  if (!DataBlock(nPMFormat, pData, nSize, nUsed)) return 0;
  internal::CloseClipboard();
  // Text without a zero byte still counts the one a copy would end in.
  if (nPMFormat == CF_TEXT && (nUsed == 0 || pData[nUsed - 1] != 0)) return nUsed + 1;
  return nUsed;
}

BOOL Clipboard::PasteData(void* pDest, ULONG nMax, ULONG nFormat) {
  if (!Open()) return FALSE;
  ULONG nPMFormat = internal::ToPMFormat(nFormat), nInfo = 0;
  if (!WinQueryClipbrdFmtInfo(AnchorBlock(), nPMFormat, &nInfo) || (nInfo & CFI_HANDLE))
    return FALSE;
  if (nPMFormat == CF_DSPTEXT) {
    internal::CloseClipboard();
    return FALSE;
  }
  const char* pData;
  ULONG nSize, nUsed;
  if (!DataBlock(nPMFormat, pData, nSize, nUsed)) return FALSE;
  ULONG nCopy = nUsed < nMax ? nUsed : nMax;
  if (nCopy && pDest) std::memcpy(pDest, pData, nCopy);
  // Text without a zero byte gets the one it lacks, where there is room.
  if (pDest && nPMFormat == CF_TEXT && nCopy == nUsed && nCopy < nMax &&
      (nUsed == 0 || pData[nUsed - 1] != 0))
    static_cast<char*>(pDest)[nCopy] = 0;
  internal::CloseClipboard();
  return TRUE;
}

namespace internal {

MetaFileMeasure MeasureMetaFile(LONG nWidth, LONG nHeight, ULONG nOptions) {
  MetaFileMeasure a;
  nWidth = nWidth < 0 ? -nWidth : nWidth;
  nHeight = nHeight < 0 ? -nHeight : nHeight;
  while (nWidth > 16000 || nHeight > 16000) {
    nWidth /= 2;
    nHeight /= 2;
  }
  a.maSize = Size(static_cast<short>(nWidth), static_cast<short>(nHeight));
  if ((nOptions & 0x0C) == 0x0C) {
    a.meUnit = MAP_10TH_MM;
  } else if (nOptions & 0x0C) {
    a.meUnit = MAP_10TH_MM;
    a.mbFromPixels = TRUE;
  } else {
    a.meUnit = MAP_100TH_MM;
  }
  return a;
}

}  // namespace internal

BOOL Clipboard::PasteGDIMetaFile(GDIMetaFile& rMtf) {
  if (!Open()) return FALSE;
  HMF hMtf = WinQueryClipbrdData(AnchorBlock(), CF_METAFILE);
  if (!hMtf) return FALSE;
  HMF hCopy = GpiCopyMetaFile(hMtf);
  if (!hCopy) return FALSE;
  Sysdepen::SethMetaFile(rMtf, hCopy);
  LONG nWidth = 0, nHeight = 0;
  ULONG nOptions = 0;
  // A metafile that cannot be measured keeps its preferred size and map mode.
  if (internal::MeasureSysMetaFile(hCopy, nWidth, nHeight, nOptions)) {
    internal::MetaFileMeasure a = internal::MeasureMetaFile(nWidth, nHeight, nOptions);
    MapMode aMap(a.meUnit);
    Size aSize = a.maSize;
    if (a.mbFromPixels) {
      VirtualDevice aDev;
      aSize = aDev.PixelToLogic(aSize, aMap);
    }
    rMtf.ChangePrefMapMode(aMap);
    rMtf.ChangePrefSize(aSize);
  }
  internal::CloseClipboard();
  return TRUE;
}
