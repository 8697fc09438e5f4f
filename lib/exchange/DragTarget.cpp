// The target side of a drag: finding the target window, its QueryDrop and Drop calls,
// DM_DRAGOVER, DM_DRAGLEAVE and DM_DROP, and fetching the data of a source in another
// program through 0x10A0.
#include <string>

#include "exchange/DragImpl.h"
#include "graphics/GraphicsImpl.h"

namespace {

// RMF strings are read within their 1024 characters, names within 256.
constexpr ULONG kMaxRMF = 1024;
constexpr ULONG kMaxName = 256;

enum DropMode { MODE_OVER = 1, MODE_DROP = 2, MODE_LEAVE = 3 };

std::string StrName(HSTR h, ULONG nMax) {
  std::string a(nMax, '\0');
  ULONG n = DrgQueryStrName(h, nMax, a.data());
  a.resize(n);
  return a;
}

Window* ObjectOf(HWND hWnd);

// The target for the window that received the message: itself when minimized, else the
// child under the pointer (the MDI client and the window itself count as the window).
Window* FindTarget(Window* pWin, HWND hWnd) {
  SWP aSwp{};
  HWND hFrame = Sysdepen::GethWndFrame(*pWin);
  if ((WinQueryWindowPos(hWnd, &aSwp) && (aSwp.fl & SWP_MINIMIZE)) ||
      (hFrame && WinQueryWindowPos(hFrame, &aSwp) && (aSwp.fl & SWP_MINIMIZE)))
    return pWin;
  POINTL aPt{};
  WinQueryPointerPos(HWND_DESKTOP, &aPt);
  WinMapWindowPoints(HWND_DESKTOP, hWnd, &aPt, 1);
  HWND hChild = WinWindowFromPoint(hWnd, &aPt, TRUE);
  if (!hChild) return nullptr;
  QXDATA* d = internal::Data();
  if (hChild == hWnd || (d && d->mhMDIClient && hChild == d->mhMDIClient)) return pWin;
  return ObjectOf(hChild);
}

// The library object of a PM window of this program (0x1096), or null.
Window* ObjectOf(HWND hWnd) {
  PID nOwner = 0;
  TID nTid = 0;
  if (!WinQueryWindowProcess(hWnd, &nOwner, &nTid) || nOwner != DosQueryCurrentProcess())
    return nullptr;  // another program's answer would be no address of ours
  return static_cast<Window*>(PVOIDFROMMR(WinSendMsg(hWnd, QXM_QUERYWINDOW, MPVOID, MPVOID)));
}

// The current target window, when it still exists; forgotten either way.
Window* TakeTarget(QXDragTransfer& t) {
  Window* p = t.mpTargetWin;
  HWND h = t.mhTargetWin;
  t.mpTargetWin = nullptr;
  t.mhTargetWin = 0;
  return p && WinIsWindow(0, h) && ObjectOf(h) == p ? p : nullptr;
}

BOOL CallDropHandler(Window& rWin, DropAction eAction, DropMode eMode) {
  POINTL aPt{};
  WinQueryPointerPos(HWND_DESKTOP, &aPt);
  WinMapWindowPoints(HWND_DESKTOP, rWin.GethWnd(), &aPt, 1);
  Size aOut = rWin.GetOutputSizePixel();
  DropEvent aEvt(Point(short(aPt.x), short(aOut.Height() - aPt.y - 1)), eAction,
                 eMode == MODE_LEAVE);
  QXDragTransfer* t = internal::DragData();
  if (t) t->mbDropHandler = TRUE;
  internal::SetDragPS(TRUE, internal::DragPSFuncs{DrgGetPS, DrgReleasePS});
  BOOL bResult = eMode == MODE_DROP ? rWin.Drop(aEvt) : rWin.QueryDrop(aEvt);
  internal::ReleaseCachedPS();
  internal::SetDragPS(FALSE, internal::DragPSFuncs{});
  if (t) t->mbDropHandler = FALSE;
  return bResult;
}

// The operation of the drag; DO_DEFAULT and DO_UNKNOWN count as moving. 0 for others.
USHORT Operation(PDRAGINFO pInfo) {
  USHORT nOp = pInfo->usOperation;
  if (nOp == DO_DEFAULT || nOp == DO_UNKNOWN) nOp = DO_MOVE;
  return nOp == DO_COPY || nOp == DO_MOVE ? nOp : 0;
}

BOOL OtherProgram(HWND hWnd, PDRAGINFO pInfo) {
  PID nMine = 0, nSource = 0;
  TID nTid = 0;
  WinQueryWindowProcess(hWnd, &nMine, &nTid);
  WinQueryWindowProcess(pInfo->hwndSource, &nSource, &nTid);
  return nMine != nSource;
}

// Records the formats of a drag item of another program as requested entries of the last
// item; with bFiles a file's names give its full name at once. FALSE when none was usable.
BOOL RecordItemFormats(PDRAGITEM pItem, BOOL bFiles) {
  BOOL bAny = FALSE;
  if (DrgVerifyRMF(pItem, "DRM_QXINTERN", nullptr)) {
    internal::ForEachRMFPair(StrName(pItem->hstrRMF, kMaxRMF),
                             [&](const std::string& rMech, const std::string& rFmt) {
                               if (rMech != "DRM_QXINTERN") return;
                               ULONG nFormat = internal::DragFormatOfName(rFmt);
                               if (nFormat && DragServer::CopyRequest(nFormat)) bAny = TRUE;
                             });
  }
  if (DrgVerifyRMF(pItem, "DRM_OS2FILE", nullptr)) {
    std::string aSource = bFiles ? StrName(pItem->hstrSourceName, kMaxName) : std::string();
    if (!aSource.empty()) {
      if (aSource[0] == '/') aSource.erase(0, 1);
      std::string aName = StrName(pItem->hstrContainerName, kMaxName) + aSource;
      if (DragServer::CopyFile(String(aName.c_str()))) bAny = TRUE;
    } else if (DragServer::CopyRequest(FORMAT_FILE)) {
      bAny = TRUE;
    }
  }
  return bAny;
}

// Fetches the data of a source in another program while its drop is delivered.
class FetchServer : public DragServer {
 public:
  void Request() override {
    QXDragTransfer* t = internal::DragDataIfAny();
    if (!t || !t->mpDropSource) return;
    ULONG nFormat = GetRequestFormat();
    if (nFormat == FORMAT_GDIMETAFILE) return;  // a metafile never crosses programs
    MRESULT r = WinSendMsg(t->mpDropSource->hwndSource, QXM_DATAEXCHANGE, MPFROMLONG(nFormat),
                           MPFROMLONG(GetRequestItem()));
    auto* pBlock = static_cast<const char*>(PVOIDFROMMR(r));
    if (!pBlock || DosGetSharedMem(const_cast<char*>(pBlock), PAG_READ) != NO_ERROR) return;
    ULONG nSize = ~0u, nFlags = 0;  // the size asked about: the whole block
    if (DosQueryMem(const_cast<char*>(pBlock), &nSize, &nFlags) == NO_ERROR &&
        (nFlags & PAG_READ)) {
      switch (nFormat) {
        case FORMAT_STRING: {
          String aText;
          if (internal::ReadTextBlock(pBlock, nSize, aText)) CopyString(aText);
          break;
        }
        case FORMAT_BITMAP: {
          Bitmap aBitmap;
          if (internal::ReadBitmapBlock(pBlock, nSize, aBitmap)) CopyBitmap(aBitmap);
          break;
        }
        default: {
          const char* pData = nullptr;
          ULONG nLen = 0;
          if (internal::ReadDataBlock(pBlock, nSize, pData, nLen)) CopyData(pData, nLen, nFormat);
          break;
        }
      }
    }
    DosFreeMem(const_cast<char*>(pBlock));
  }
};

MRESULT DragOver(Window* pWin, HWND hWnd, ULONG nMsg, PDRAGINFO pInfo) {
  QXDragTransfer* t = internal::DragData();
  if (!t || !DrgAccessDraginfo(pInfo)) return MRFROM2SHORT(DOR_NODROPOP, 0);
  USHORT nOp = Operation(pInfo);
  if (!nOp) {
    DrgFreeDraginfo(pInfo);
    return nMsg == DM_DRAGOVER ? MRFROM2SHORT(DOR_NODROPOP, 0) : 0;
  }
  DropAction eAction = nOp == DO_COPY ? DROPACTION_COPY : DROPACTION_MOVE;
  if (nMsg == DM_DRAGLEAVE) {
    if (Window* pTarget = TakeTarget(*t)) CallDropHandler(*pTarget, eAction, MODE_LEAVE);
    DrgFreeDraginfo(pInfo);
    return 0;
  }
  Window* pTarget = FindTarget(pWin, hWnd);
  if (!pTarget || !pTarget->IsDropEnabled()) {
    DrgFreeDraginfo(pInfo);
    return MRFROM2SHORT(DOR_NODROP, 0);
  }
  if (OtherProgram(hWnd, pInfo)) {
    DragServer::Clear();
    USHORT nAnswer = DOR_DROP;
    ULONG nItems = DrgQueryDragitemCount(pInfo);
    for (ULONG i = 0; i < nItems && nAnswer == DOR_DROP; ++i) {
      PDRAGITEM pItem = DrgQueryDragitemPtr(pInfo, i);
      DragServer::NewItem();
      USHORT nNeed = nOp == DO_COPY ? DO_COPYABLE : DO_MOVEABLE;
      if (!pItem || !(pItem->fsSupportedOps & nNeed)) nAnswer = DOR_NODROPOP;
      else if (!RecordItemFormats(pItem, FALSE)) nAnswer = DOR_NEVERDROP;
    }
    DrgFreeDraginfo(pInfo);
    if (nAnswer != DOR_DROP) return MRFROM2SHORT(nAnswer, 0);
  } else {
    DrgFreeDraginfo(pInfo);
  }
  if (CallDropHandler(*pTarget, eAction, MODE_OVER)) {
    t->mpTargetWin = pTarget;
    t->mhTargetWin = pTarget->GethWnd();
    return MRFROM2SHORT(DOR_DROP, nOp);
  }
  if (Window* pOld = TakeTarget(*t)) CallDropHandler(*pOld, eAction, MODE_LEAVE);
  return MRFROM2SHORT(DOR_NODROP, 0);
}

void DropOn(Window* pWin, HWND hWnd, PDRAGINFO pInfo) {
  QXDragTransfer* t = internal::DragData();
  if (!t || !DrgAccessDraginfo(pInfo)) return;
  USHORT nOp = Operation(pInfo);
  DropAction eAction = nOp == DO_COPY ? DROPACTION_COPY : DROPACTION_MOVE;
  Window* pTarget = FindTarget(pWin, hWnd);
  t->mpTargetWin = nullptr;
  t->mhTargetWin = 0;
  if (pTarget && pTarget->IsDropEnabled()) {
    if (!OtherProgram(hWnd, pInfo)) {
      t->mnEndState = CallDropHandler(*pTarget, eAction, MODE_DROP) ? 2 : 1;
    } else {
      DragServer::Clear();
      ULONG nItems = DrgQueryDragitemCount(pInfo);
      for (ULONG i = 0; i < nItems; ++i) {
        DragServer::NewItem();
        if (PDRAGITEM pItem = DrgQueryDragitemPtr(pInfo, i)) RecordItemFormats(pItem, TRUE);
      }
      BOOL bOk;
      {
        FetchServer aFetch;
        t->mpDropSource = pInfo;
        bOk = CallDropHandler(*pTarget, eAction, MODE_DROP);
        t->mpDropSource = nullptr;
      }
      for (ULONG i = 0; i < nItems; ++i) {
        if (PDRAGITEM pItem = DrgQueryDragitemPtr(pInfo, i))
          DrgSendTransferMsg(pItem->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(pItem->ulItemID),
                             MPFROMLONG(bOk ? DMFL_TARGETSUCCESSFUL : DMFL_TARGETFAIL));
      }
      DragServer::Clear();
    }
  }
  DrgDeleteDraginfoStrHandles(pInfo);
  DrgFreeDraginfo(pInfo);
}

}  // namespace

namespace internal {

ULONG DragFormatOfName(const std::string& rName) {
  if (rName == "CF_TEXT") return FORMAT_STRING;
  if (rName == "CF_BITMAP") return FORMAT_BITMAP;
  if (rName == "CF_METAFILE") return FORMAT_GDIMETAFILE;
  return Exchange::RegisterFormatName(String(rName.c_str()));
}

BOOL HandleDragMsg(Window* pWin, HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2,
                   MRESULT& rResult) {
  rResult = 0;
  switch (nMsg) {
    case DM_DRAGOVER:
    case DM_DRAGLEAVE:
      rResult = pWin ? DragOver(pWin, hWnd, nMsg, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)))
                     : MRFROM2SHORT(DOR_NODROP, 0);
      return TRUE;
    case DM_DROP:
      if (pWin) DropOn(pWin, hWnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)));
      return TRUE;
    default: return HandleSourceMsg(nMsg, mp1, mp2, rResult);
  }
}

}  // namespace internal
