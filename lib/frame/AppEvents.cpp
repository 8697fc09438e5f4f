// Application events: named requests posted to this program from its command line, or sent
// between programs over DDE under the topic "QXAppEvent".
#include <cstring>

#include "FrameImpl.h"

namespace {

const char kTopic[] = "QXAppEvent";

// A DDE block: size u32, status u16, format u16, item-name offset u16, data offset u16, then
// the item name and the data, each with its zero byte. Read and written byte by byte.
constexpr ULONG kDdeHeader = 12;
constexpr ULONG kPageSize = 4096;

// The conversation of PostAppEvent (the partner that answered our initiate), the name under
// which the last initiate reached us, and the partners whose conversations we serve.
HWND sPartner = 0;
char sRequestedName[32];
constexpr int kMaxServed = 16;
HWND sServed[kMaxServed];

void Put16(BYTE* p, USHORT n) {
  p[0] = (BYTE)n;
  p[1] = (BYTE)(n >> 8);
}

void Put32(BYTE* p, ULONG n) {
  Put16(p, (USHORT)n);
  Put16(p + 2, (USHORT)(n >> 16));
}

USHORT Get16(const BYTE* p) { return (USHORT)(p[0] | (p[1] << 8)); }

// A shared block of nSize bytes with the header filled in; null when memory is short.
BYTE* MakeBlock(ULONG nSize, USHORT nStatus, USHORT nFormat, USHORT nDataOffset) {
  PVOID pMem = nullptr;
  if (DosAllocSharedMem(&pMem, nullptr, nSize,
                        PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE))
    return nullptr;
  BYTE* p = (BYTE*)pMem;
  std::memset(p, 0, nSize);
  Put32(p, nSize);
  Put16(p + 4, nStatus);
  Put16(p + 6, nFormat);
  Put16(p + 8, (USHORT)kDdeHeader);
  Put16(p + 10, nDataOffset);
  return p;
}

// The text at nOffset when it ends inside the first nSize bytes.
BOOL ReadText(const BYTE* p, ULONG nSize, ULONG nOffset, String& rText) {
  if (nOffset < kDdeHeader || nOffset >= nSize) return FALSE;
  const void* pEnd = std::memchr(p + nOffset, 0, nSize - nOffset);
  if (!pEnd) return FALSE;
  ULONG nLen = (ULONG)((const BYTE*)pEnd - (p + nOffset));
  if (nLen > STRING_MAXLEN) return FALSE;
  rText = String((const char*)p + nOffset, (USHORT)nLen);
  return TRUE;
}

// Item and data of a received block; FALSE for a block whose offsets or texts lie outside it.
BOOL ReadBlock(const BYTE* p, USHORT& rStatus, String& rItem, String& rData) {
  if (!p) return FALSE;
  // The size field may count the data alone; the memory the block really has bounds it.
  ULONG nSize = 0xFFFFFFFF, nFlags = 0;
  if (DosQueryMem((PVOID)p, &nSize, &nFlags) != NO_ERROR || (nFlags & PAG_FREE) ||
      !(nFlags & PAG_READ))
    return FALSE;
  ULONG nInPage = (ULONG)((uintptr_t)p & (kPageSize - 1));  // the size counts from the page
  if (nSize < nInPage + kDdeHeader) return FALSE;
  nSize -= nInPage;
  rStatus = Get16(p + 4);
  return ReadText(p, nSize, Get16(p + 8), rItem) && ReadText(p, nSize, Get16(p + 10), rData);
}

void FillContext(CONVCONTEXT& rContext) {
  std::memset(&rContext, 0, sizeof(rContext));
  rContext.cb = sizeof(CONVCONTEXT);
  COUNTRYCODE aCode = {0, 0};
  COUNTRYINFO aInfo;
  ULONG nLen = 0;
  if (DosQueryCtryInfo(sizeof(aInfo), &aCode, &aInfo, &nLen) == NO_ERROR) {
    rContext.idCountry = aInfo.country;
    rContext.usCodepage = aInfo.codepage;
  }
}

BOOL IsServed(HWND hWnd, BOOL bForget) {
  for (HWND& rServed : sServed)
    if (rServed == hWnd && hWnd) {
      if (bForget) rServed = 0;
      return TRUE;
    }
  return FALSE;
}

void AddServed(HWND hWnd) {
  if (IsServed(hWnd, FALSE)) return;
  for (HWND& rServed : sServed)
    if (!rServed) {
      rServed = hWnd;
      return;
    }
  sServed[kMaxServed - 1] = hWnd;  // the oldest conversations are the likeliest to be over
}

// Waits for a message of nMsg at hWnd for at most the reply wait; frees the block it carries.
void AwaitReply(QXDATA* d, HWND hWnd, ULONG nMsg) {
  const ULONG nStep = 10;
  QMSG aMsg;
  for (ULONG nWaited = 0;; nWaited += nStep) {
    if (WinPeekMsg(d->mhAB, &aMsg, hWnd, nMsg, nMsg, PM_REMOVE)) {
      if (aMsg.mp2) DosFreeMem(PVOIDFROMMP(aMsg.mp2));
      return;
    }
    if (nWaited >= internal::Timings().mnReplyWaitMs) return;
    DosSleep(nStep);
  }
}

// The program name without path, drive and extension: the name it answers to.
String ProgramName(const String& rAppName) {
  String aName = rAppName;
  USHORT nPos;
  while ((nPos = aName.Search('/')) != STRING_NOTFOUND) aName.Erase(0, nPos + 1);
  while ((nPos = aName.Search('\\')) != STRING_NOTFOUND) aName.Erase(0, nPos + 1);
  if ((nPos = aName.Search(':')) != STRING_NOTFOUND) aName.Erase(0, nPos + 1);
  if ((nPos = aName.Search('.')) != STRING_NOTFOUND) aName.Erase(nPos);
  return aName;
}

}  // namespace

namespace internal {

AppEventTimings& Timings() {
  static AppEventTimings sTimings;
  return sTimings;
}

MRESULT HandleDdeMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = Data();
  HWND hFrom = HWNDFROMMP(mp1);
  switch (nMsg) {
    case WM_DDE_INITIATE: {
      PDDEINIT pInit = (PDDEINIT)PVOIDFROMMP(mp2);
      if (!d || !d->mpApp || !pInit || hFrom == hWnd) break;
      String aName = d->mpApp->GetAppName();
      String aRequested(pInit->pszAppName);
      if (aRequested.Upper() != aName.Upper() || !pInit->pszTopic ||
          std::strcmp(pInit->pszTopic, kTopic) != 0)
        break;
      std::strncpy(sRequestedName, aRequested.GetStr(), sizeof(sRequestedName) - 1);
      sRequestedName[sizeof(sRequestedName) - 1] = 0;
      CONVCONTEXT aContext;
      FillContext(aContext);
      AddServed(hFrom);
      WinDdeRespond(hWnd, hFrom, (PSZ)aName.GetStr(), (PSZ)kTopic, &aContext);
      break;
    }
    case WM_DDE_INITIATEACK:
      sPartner = hFrom;
      if (mp2) DosFreeMem(PVOIDFROMMP(mp2));
      break;
    case WM_DDE_POKE: {
      BYTE* pBlock = (BYTE*)PVOIDFROMMP(mp2);
      USHORT nStatus = 0;
      String aItem, aData;
      BOOL bValid = ReadBlock(pBlock, nStatus, aItem, aData);
      // The acknowledgement names the item and carries no data.
      ULONG nItemEnd = kDdeHeader + aItem.Len() + 1;
      if (bValid && (nStatus & DDE_FACKREQ) && nItemEnd <= 0xFFFF) {
        if (BYTE* pAck = MakeBlock(nItemEnd + 1, DDE_FACK, 0, (USHORT)nItemEnd)) {
          std::memcpy(pAck + kDdeHeader, aItem.GetStr(), aItem.Len());
          if (!WinDdePostMsg(hFrom, hWnd, WM_DDE_ACK, (PDDESTRUCT)pAck, DDEPM_RETRY))
            DosFreeMem(pAck);
        }
      }
      if (pBlock) DosFreeMem(pBlock);
      if (bValid && d && d->mpApp)
        d->mpApp->AppEvent(ApplicationEvent(String(sRequestedName), String((ULONG)hWnd), aItem,
                                            aData));
      break;
    }
    case WM_DDE_TERMINATE:
      // Only a conversation we serve is answered: answering the answer to our own
      // termination would bounce terminations between two programs for ever.
      if (IsServed(hFrom, TRUE)) WinDdePostMsg(hFrom, hWnd, WM_DDE_TERMINATE, nullptr, DDEPM_RETRY);
      break;
    default:
      // A late acknowledgement or any other block is freed, never kept.
      if (mp2) DosFreeMem(PVOIDFROMMP(mp2));
      break;
  }
  return 0;
}

}  // namespace internal

BOOL Application::PostAppEvent(const String& rAppName, const String&, const String& rEvent,
                               const String& rData) {
  QXDATA* d = internal::Data();
  HWND hWnd = internal::AppClientWnd();
  if (!d || !d->mpAppWin || !hWnd) return FALSE;

  String aName = ProgramName(rAppName);
  CONVCONTEXT aContext;
  FillContext(aContext);
  sPartner = 0;
  WinDdeInitiate(hWnd, (PSZ)aName.GetStr(), (PSZ)kTopic, &aContext);

  if (!sPartner) {
    // Nobody answers: start the program and give it a while to come up.
    STARTDATA aStart;
    std::memset(&aStart, 0, sizeof(aStart));
    aStart.Length = 60;
    aStart.Related = SSF_RELATED_INDEPENDENT;
    aStart.FgBg = SSF_FGBG_FORE;
    aStart.PgmName = (PSZ)rAppName.GetStr();
    BOOL bWasWait = d->mbWait;
    if (!bWasWait) Wait(TRUE);
    ULONG nSession = 0;
    PID nPid = 0;
    APIRET nError = DosStartSession(&aStart, &nSession, &nPid);
    if (!bWasWait) Wait(FALSE);
    if (nError != NO_ERROR) return FALSE;
    const internal::AppEventTimings& rTimings = internal::Timings();
    for (ULONG nWaited = 0; !sPartner && nWaited < rTimings.mnAnswerWindowMs;
         nWaited += rTimings.mnPollMs) {
      DosSleep(rTimings.mnPollMs);
      Reschedule();
      if (!sPartner) WinDdeInitiate(hWnd, (PSZ)aName.GetStr(), (PSZ)kTopic, &aContext);
    }
    if (!sPartner) return FALSE;
  }

  // The data offset is 16-bit: an event name too long for it cannot be sent.
  ULONG nDataOffset = kDdeHeader + rEvent.Len() + 1;
  BYTE* pBlock = nDataOffset <= 0xFFFF ? MakeBlock(nDataOffset + rData.Len() + 1, DDE_FACKREQ,
                                                   DDEFMT_TEXT, (USHORT)nDataOffset)
                                       : nullptr;
  BOOL bSent = FALSE;
  if (pBlock) {
    std::memcpy(pBlock + kDdeHeader, rEvent.GetStr(), rEvent.Len());
    std::memcpy(pBlock + nDataOffset, rData.GetStr(), rData.Len());
    bSent = WinDdePostMsg(sPartner, hWnd, WM_DDE_POKE, (PDDESTRUCT)pBlock, DDEPM_RETRY);
    if (!bSent)
      DosFreeMem(pBlock);
    else
      AwaitReply(d, hWnd, WM_DDE_ACK);
  }
  WinDdePostMsg(sPartner, hWnd, WM_DDE_TERMINATE, nullptr, DDEPM_RETRY);
  AwaitReply(d, hWnd, WM_DDE_TERMINATE);
  sPartner = 0;
  return bSent;
}

USHORT Application::DispatchAppEvents(int argc, char** argv) {
  QXDATA* d = internal::Data();
  enum { OPEN, PRINT, IGNORE } eMode = OPEN;
  String aOpen, aPrint;
  for (int i = 1; i < argc; ++i) {
    const char* pArg = argv[i];
    if (!pArg) continue;
    // "-x" options, and "/x" ones as long as they cannot be an absolute path of this host.
    if (pArg[0] == '-' || (pArg[0] == '/' && pArg[1] && !pArg[2])) {
      eMode = (pArg[1] == 'p' || pArg[1] == 'P') ? PRINT : IGNORE;
      continue;
    }
    String* pList = eMode == OPEN ? &aOpen : eMode == PRINT ? &aPrint : nullptr;
    if (!pList) continue;
    if (pList->Len()) *pList += '\n';
    *pList += pArg;
  }
  USHORT nResult = 0;
  const struct {
    const String& rFiles;
    const char* pEvent;
    USHORT nBit;
  } aLists[] = {{aOpen, "Open", 1}, {aPrint, "Print", 2}};
  for (const auto& rList : aLists) {
    if (!rList.rFiles.Len()) continue;
    nResult |= rList.nBit;
    ApplicationEvent* pEvent =
        d ? new (std::nothrow) ApplicationEvent(String(), String(), rList.pEvent, rList.rFiles)
          : nullptr;
    if (pEvent && !WinPostQueueMsg(d->mhMQ, QXM_APPEVENT, 0, MPFROMP(pEvent))) delete pEvent;
  }
  return nResult;
}
