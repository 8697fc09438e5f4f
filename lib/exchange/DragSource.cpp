// The source side of a drag: the item strings, Window::ExecuteDrag and its wait for the end
// state, the document drag of a frame's system menu, and what a source answers: the data
// exchange message 0x10A0, DM_RENDER of files, DM_ENDCONVERSATION and the printer and
// shredder objects.
#include <sched.h>

#include <cstring>
#include <new>
#include <vector>

#include <pm/spl.h>

#include "exchange/DragImpl.h"

namespace {

// Drag items are offered from this window's PM handle; file names are read within this.
constexpr ULONG kMaxName = 256;
// The block answered last to 0x10A0: the receiver has taken its own access by the time it
// asks again, so the source's access goes then, or when the drag ends.
void* spAnswered = nullptr;

void ReleaseAnswered() {
  if (spAnswered) DosFreeMem(spAnswered);
  spAnswered = nullptr;
}

// The drag-in-progress flag of the process.
BOOL sbDragging = FALSE;
// A document drag that found a target: the source keeps its access until the target ends
// the conversation (or the next document drag, or shutdown).
PDRAGINFO spDocInfo = nullptr;

void ReleaseDocInfo() {
  if (spDocInfo) DrgFreeDraginfo(spDocInfo);
  spDocInfo = nullptr;
}

std::string TypePart(ULONG nFormat) {
  switch (nFormat) {
    case FORMAT_STRING: return "Plain Text";
    case FORMAT_BITMAP: return "Bitmap";
    case FORMAT_GDIMETAFILE: return "Metafile";
    case FORMAT_PRIVATE: return "";
    case FORMAT_FILE: return "Unknown";
    default: return "DRT_QXFORMAT1";
  }
}

std::string RMFPart(ULONG nFormat) {
  switch (nFormat) {
    case FORMAT_STRING: return "<DRM_QXINTERN,CF_TEXT>";
    case FORMAT_BITMAP: return "<DRM_QXINTERN,CF_BITMAP>";
    case FORMAT_GDIMETAFILE: return "<DRM_QXINTERN,CF_METAFILE>";
    case FORMAT_PRIVATE: return "";
    case FORMAT_FILE: return "<DRM_OS2FILE,DRF_UNKNOWN>";
    default: return "<DRM_QXINTERN," + std::string(Exchange::GetFormatName(nFormat).GetStr()) + ">";
  }
}

void Append(std::string& r, const std::string& rPart) {
  if (rPart.empty()) return;
  if (!r.empty()) r += ',';
  r += rPart;
}

HSTR AddStr(const std::string& r) {
  return DrgAddStrHandle(r.c_str());
}

// The names of an item's file: container, source and target handles.
void SetFileNames(DRAGITEM& rItem, const std::string& rName) {
  std::string aContainer, aSource;
  internal::SplitDragFileName(rName, aContainer, aSource);
  rItem.hstrContainerName = AddStr(aContainer);
  rItem.hstrSourceName = rItem.hstrTargetName = AddStr(aSource);
}

// The file name of an item for its drag item, read as a name only; the entry holds the
// requested mark again afterwards, so that the file itself is asked for when rendering.
std::string ReadItemFileName(USHORT nItem, QXDragTransfer& t) {
  t.mbRequestName = TRUE;
  String aName = DragServer::PasteFile(nItem);
  t.mbRequestName = FALSE;
  if (t.mpItems) {
    auto* pItem = static_cast<Container*>(t.mpItems->GetObject(nItem));
    for (uint32_t i = 0; pItem && i < pItem->Count(); ++i) {
      auto* p = static_cast<QXDragEntry*>(pItem->GetObject(i));
      if (p->mnFormat != FORMAT_FILE || p->mpData == DRAG_REQUESTED) continue;
      delete static_cast<String*>(p->mpData);
      p->mpData = DRAG_REQUESTED;
      p->mnLen = 0;
    }
  }
  return aName.GetStr();
}

// Frees what the source still holds of a drag that found no target.
void FreeUnused(PDRAGINFO pInfo) {
  if (DrgAccessDraginfo(pInfo)) {
    DrgDeleteDraginfoStrHandles(pInfo);
    DrgFreeDraginfo(pInfo);
  }
}

LONG EndingKey() {
  if (WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000) return VK_BUTTON2;
  if (WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000) return VK_BUTTON1;
  return VK_ENDDRAG;
}

// A program's windows may ask for the data only while the drag they took is in conversation
// with it: the program of the target window, while the source waits for the end.
BOOL IsConversationWith(HWND hWnd) {
  QXDragTransfer* t = internal::DragDataIfAny();
  if (!t || !t->mhConversation || !hWnd) return FALSE;
  PID nTarget = 0, nAsker = 0;
  TID nTid = 0;
  return WinQueryWindowProcess(t->mhConversation, &nTarget, &nTid) &&
         WinQueryWindowProcess(hWnd, &nAsker, &nTid) && nTarget == nAsker;
}

// The item and its file entry that DM_RENDER asks for: only an item this program offered, for
// the drag's target.
BOOL RenderFile(PDRAGTRANSFER pXfer) {
  if (!pXfer || !pXfer->pditem || !IsConversationWith(pXfer->hwndClient)) return FALSE;
  ULONG nItem = pXfer->pditem->ulItemID;
  if (nItem >= DragServer::GetItemCount() || !DragServer::HasFormat(USHORT(nItem), FORMAT_FILE))
    return FALSE;
  if (pXfer->usOperation != DO_COPY && pXfer->usOperation != DO_MOVE) return FALSE;
  String aSource = DragServer::PasteFile(USHORT(nItem));
  char aTarget[kMaxName] = {};
  DrgQueryStrName(pXfer->hstrRenderToName, sizeof aTarget, aTarget);
  if (!aSource.Len() || !DirEntry(aSource).Exists() || !aTarget[0]) return FALSE;
  BOOL bOk = FALSE;
  DirEntry aFrom(aSource), aTo((const char*)aTarget);
  aFrom.ToAbs();
  aTo.ToAbs();
  if (aFrom.GetFull() == aTo.GetFull()) {
    bOk = TRUE;  // rendered onto itself: the file is already there, and stays
  } else {
    bOk = DosCopy(aSource.GetStr(), aTarget, DCPY_EXISTING) == NO_ERROR;
    if (bOk && pXfer->usOperation == DO_MOVE) DosDelete(aSource.GetStr());
  }
  DrgPostTransferMsg(pXfer->hwndClient, DM_RENDERCOMPLETE, pXfer,
                     bOk ? DMFL_RENDEROK : DMFL_RENDERFAIL, 0, FALSE);
  return bOk;
}

// The description of the queue whose first print device is the destination's printer.
void FindPrinterName(const PRINTDEST* pDest, String& rName) {
  if (!pDest || !pDest->pszPrinter) return;
  std::string aWanted(pDest->pszPrinter, strnlen(pDest->pszPrinter, kMaxName));
  ULONG nReturned = 0, nTotal = 0, nNeeded = 0;
  SplEnumQueue(nullptr, 3, nullptr, 0, &nReturned, &nTotal, &nNeeded, nullptr);
  if (!nNeeded) return;
  std::vector<unsigned char> aBuf(nNeeded);
  if (SplEnumQueue(nullptr, 3, aBuf.data(), nNeeded, &nReturned, &nTotal, &nNeeded, nullptr) !=
      NO_ERROR)
    return;
  const auto* pQueues = reinterpret_cast<const PRQINFO3*>(aBuf.data());
  for (ULONG i = 0; i < nReturned; ++i) {
    if (!pQueues[i].pszPrinters) continue;
    std::string aDevices = pQueues[i].pszPrinters;
    std::string aDevice = aDevices.substr(0, aDevices.find(','));
    ULONG nDevNeeded = 0;
    SplQueryDevice(nullptr, aDevice.c_str(), 3, nullptr, 0, &nDevNeeded);
    if (!nDevNeeded) continue;
    std::vector<unsigned char> aDev(nDevNeeded);
    if (SplQueryDevice(nullptr, aDevice.c_str(), 3, aDev.data(), nDevNeeded, &nDevNeeded) !=
        NO_ERROR)
      continue;
    const auto* pDev = reinterpret_cast<const PRDINFO3*>(aDev.data());
    if (pDev->pszPrinterName && aWanted == pDev->pszPrinterName) {
      rName = String(pQueues[i].pszComment ? pQueues[i].pszComment : "");
      return;
    }
  }
}

// The block that answers 0x10A0 for an item's format, rendered on demand; null for none.
void* AnswerBlock(ULONG nFormat, USHORT nItem) {
  if (nItem >= DragServer::GetItemCount() || !DragServer::HasFormat(nItem, nFormat)) return nullptr;
  if (nFormat == FORMAT_GDIMETAFILE || nFormat == FORMAT_PRIVATE)
    return nullptr;  // a metafile never crosses programs, nor does a pointer of this one
  ULONG nLen = 0;
  const void* pData = internal::DragEntryData(nItem, nFormat, nLen);
  if (!pData) return nullptr;
  switch (nFormat) {
    case FORMAT_STRING: return internal::MakeTextBlock(*static_cast<const String*>(pData));
    case FORMAT_BITMAP: return internal::MakeBitmapBlock(*static_cast<const Bitmap*>(pData));
    case FORMAT_FILE: {
      const String& rName = *static_cast<const String*>(pData);
      return internal::MakeDataBlock(rName.GetStr(), rName.Len());
    }
    default: return internal::MakeDataBlock(pData, nLen);
  }
}

}  // namespace

namespace internal {

void DragItemStrings(Container& rItem, USHORT nOptions, std::string& rType, std::string& rRMF) {
  rType.clear();
  rRMF.clear();
  for (uint32_t i = 0; i < rItem.Count(); ++i) {
    ULONG nFormat = static_cast<QXDragEntry*>(rItem.GetObject(i))->mnFormat;
    Append(rType, TypePart(nFormat));
    Append(rRMF, RMFPart(nFormat));
  }
  if (nOptions & DRAGOPT_PRINT) rRMF += ",<DRM_PRINT, DRF_UNKNOWN>";
  if (nOptions & DRAGOPT_DISCARD) rRMF += ",<DRM_DISCARD, DRF_UNKNOWN>";
}

void SplitDragFileName(const std::string& rName, std::string& rContainer, std::string& rSource) {
  size_t nSep = rName.find_last_of("\\/:");
  if (nSep == std::string::npos) {
    rContainer.clear();
    rSource = rName;
    return;
  }
  rContainer = rName.substr(0, nSep + 1);
  rSource = rName.substr(nSep + 1);
  if (rContainer.back() != '\\' && rContainer.back() != '/') rContainer += '\\';
}

// The messages a drag source answers; FALSE for the others.
BOOL HandleSourceMsg(ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult) {
  QXDragTransfer* t = DragData();
  rResult = 0;
  switch (nMsg) {
    case QXM_DATAEXCHANGE: {
      ReleaseAnswered();
      ULONG nItem = LONGFROMMP(mp2);
      // Only while a drag waits for its target: the target's program is the one that asks
      // then (the message names no sender).
      if (!t || !t->mhConversation || nItem > 0xFFFF) return TRUE;
      spAnswered = AnswerBlock(LONGFROMMP(mp1), USHORT(nItem));
      rResult = MRFROMP(spAnswered);
      return TRUE;
    }
    case DM_RENDER:
      rResult = (MRESULT)(uintptr_t)RenderFile(static_cast<PDRAGTRANSFER>(PVOIDFROMMP(mp1)));
      return TRUE;
    case DM_ENDCONVERSATION:
      if (t) t->mnEndState = LONGFROMMP(mp2) == DMFL_TARGETSUCCESSFUL ? 2 : 1;
      ReleaseDocInfo();
      return TRUE;
    case DM_DISCARDOBJECT:
      if (t) t->mnObjectRequest = 2;
      rResult = (MRESULT)DRR_SOURCE;
      return TRUE;
    case DM_PRINTOBJECT:
      if (t) {
        t->mnObjectRequest = 1;
        if (!t->mpPrinterName) t->mpPrinterName = new (std::nothrow) String;
        if (t->mpPrinterName) {
          *t->mpPrinterName = String();
          FindPrinterName(static_cast<const PRINTDEST*>(PVOIDFROMMP(mp2)), *t->mpPrinterName);
        }
      }
      rResult = (MRESULT)DRR_SOURCE;
      return TRUE;
    default: return FALSE;
  }
}

void EndSourceDrags() {
  ReleaseAnswered();
  sbDragging = FALSE;
}

void ShutDownDrags() {
  EndSourceDrags();
  ReleaseDocInfo();
}

}  // namespace internal

DropAction Window::ExecuteDrag(const Pointer& rPointer, const Pointer&, USHORT nOptions,
                               const Region*) {
  QXDragTransfer* t = internal::DragDataIfAny();
  USHORT nItems = DragServer::GetItemCount();
  if (!nOptions || sbDragging || !t || !nItems || !GethWnd()) return DROPACTION_NONE;
  PDRAGINFO pInfo = DrgAllocDraginfo(nItems);
  if (!pInfo) return DROPACTION_NONE;
  sbDragging = TRUE;
  HWND hWnd = GethWnd();
  for (USHORT i = 0; i < nItems; ++i) {
    auto* pItem = static_cast<Container*>(t->mpItems->GetObject(i));
    DRAGITEM aItem{};
    aItem.hwndItem = hWnd;
    aItem.ulItemID = i;
    std::string aType, aRMF;
    internal::DragItemStrings(*pItem, nOptions, aType, aRMF);
    aItem.hstrType = AddStr(aType);
    aItem.hstrRMF = AddStr(aRMF);
    if (nOptions & DRAGOPT_MOVE) aItem.fsSupportedOps |= DO_MOVEABLE;
    if (nOptions & DRAGOPT_COPY) aItem.fsSupportedOps |= DO_COPYABLE;
    if (DragServer::HasFormat(i, FORMAT_FILE)) SetFileNames(aItem, ReadItemFileName(i, *t));
    DrgSetDragitem(pInfo, &aItem, sizeof aItem, i);
  }
  DRAGIMAGE aImage{};
  aImage.cb = sizeof aImage;
  aImage.hImage = Sysdepen::GethPointer(rPointer);
  aImage.fl = DRG_ICON;
  pInfo->hwndSource = hWnd;
  if ((nOptions & DRAGOPT_COPY) && (nOptions & DRAGOPT_DEFAULTCOPY)) pInfo->usOperation = DO_COPY;
  t->mnEndState = 0;
  t->mnObjectRequest = 0;
  t->mpTargetWin = nullptr;

  HWND hTarget = DrgDrag(hWnd, pInfo, &aImage, 1, EndingKey(), nullptr);
  DropAction eAction = DROPACTION_NONE;
  if (!hTarget) {
    FreeUnused(pInfo);
  } else {
    Application* pApp = GetpApp();
    QXDATA* d = internal::Data();
    if (pApp) pApp->Wait(TRUE);
    t->mhConversation = hTarget;
    // The target may end before it answers: its window going ends the wait as a failure.
    while (t->mnEndState == 0) {
      if (!WinIsWindow(0, hTarget) || !pApp || (d && d->mbQuitSeen)) {
        t->mnEndState = 1;
        break;
      }
      QMSG aMsg;
      if (!WinPeekMsg(d ? d->mhAB : 0, &aMsg, 0, 0, 0, PM_NOREMOVE)) sched_yield();
      pApp->Reschedule();
    }
    t->mhConversation = 0;
    if (pApp) pApp->Wait(FALSE);
    if (t->mnEndState == 2) {
      if (t->mnObjectRequest == 1) eAction = DROPACTION_PRINT;
      else if (t->mnObjectRequest == 2) eAction = DROPACTION_DISCARD;
      else eAction = pInfo->usOperation == DO_COPY ? DROPACTION_COPY : DROPACTION_MOVE;
    }
  }
  // The allocation's own access goes last (a target has let go of its own by now).
  DrgFreeDraginfo(pInfo);
  internal::EndSourceDrags();
  return eAction;
}

BOOL DragDocMsg(Window* pWin, void*, void*, void*, void*) {
  QXDATA* d = internal::Data();
  if (!d || !d->mpDragHdl || !pWin || !pWin->GethWnd() || sbDragging) return FALSE;
  String aName;
  if (!d->mpDragHdl(pWin, aName) || !aName.Len()) return FALSE;
  DirEntry aEntry(aName);
  if (!aEntry.IsValid()) return FALSE;
  aEntry.ToAbs();
  String aContainer = aEntry.GetPath().GetFull(FSYS_STYLE_HOST, TRUE);
  String aSource = aEntry.GetName();
  ReleaseDocInfo();
  PDRAGINFO pInfo = DrgAllocDraginfo(1);
  if (!pInfo) return FALSE;
  sbDragging = TRUE;
  DRAGITEM aItem{};
  aItem.hwndItem = pWin->GethWnd();
  aItem.ulItemID = 0;
  aItem.hstrType = DrgAddStrHandle("Unknown");
  aItem.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_UNKNOWN>");
  aItem.hstrContainerName = DrgAddStrHandle(aContainer.GetStr());
  aItem.hstrSourceName = aItem.hstrTargetName = DrgAddStrHandle(aSource.GetStr());
  aItem.fsSupportedOps = DO_COPYABLE;
  FileStat aStat(aEntry.GetDevice());
  if (aStat.IsKind(FSYS_KIND_REMOVEABLE)) aItem.fsControl = DC_REMOVEABLEMEDIA;
  DrgSetDragitem(pInfo, &aItem, sizeof aItem, 0);
  DRAGIMAGE aImage{};
  aImage.cb = sizeof aImage;
  aImage.hImage = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
  aImage.fl = DRG_ICON;
  if (DrgDrag(pWin->GethWnd(), pInfo, &aImage, 1, VK_BUTTON2, nullptr)) {
    spDocInfo = pInfo;
  } else {
    FreeUnused(pInfo);
    DrgFreeDraginfo(pInfo);
  }
  sbDragging = FALSE;
  return FALSE;
}
