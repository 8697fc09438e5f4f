// Direct manipulation: DRAGINFO blocks with access per program, system-wide string handles,
// the RMF parse and the DrgDrag modal loop on the desktop's pointer and key input.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "internal/alloc_fail.h"
#include "internal/program.h"
#include "pm/drg.h"
#include "pm/win.h"
#include "wm/wm.h"

namespace pm {
// DrgDrag calls this when its queue is empty: true sends the loop back to peek again, false lets
// it wait in WinGetMsg.
bool RunModalIdle();
}

namespace {

// An entry lives exactly as long as somebody holds access. Being offered access keeps nothing
// alive; it only lets a program call DrgAccessDraginfo.
struct DragInfoEntry {
  std::set<PID> offered;          // programs that may take access
  // Counts here are at least 1, because DrgFreeDraginfo erases a program's record when its count
  // reaches 0.
  std::map<PID, ULONG> holding;   // programs that hold access, with their count
};

// One lock guards both tables, the handle counter and the drag flag. It is not recursive, so it
// must not be held across a WinSendMsg: the receiving window procedure usually calls back into the
// Drg functions.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
// Keyed by block address, so a pointer from a caller can be checked without reading what it points
// to.
std::map<PDRAGINFO, DragInfoEntry>& Infos() {
  static std::map<PDRAGINFO, DragInfoEntry> m;
  return m;
}
std::map<HSTR, std::string>& Strings() {
  static std::map<HSTR, std::string> m;
  return m;
}
// The next string handle to give out. 0 is kept back to mean "no string".
HSTR gNextStr = 1;
bool gDragActive = false;

// The caller holds Lock(), and keeps holding it while it reads the block, or another thread could
// free it in between.
bool Live(PDRAGINFO p) {
  return p && Infos().count(p);
}

// Access for the program of a window the drag visits.
void Offer(PDRAGINFO p, HWND hwnd) {
  // The window's program is looked up before the lock is taken. Offering twice is harmless, since
  // the programs form a set.
  PID pid = 0;
  TID tid = 0;
  if (!WinQueryWindowProcess(hwnd, &pid, &tid)) return;
  std::lock_guard<std::mutex> l(Lock());
  auto it = Infos().find(p);
  if (it != Infos().end()) it->second.offered.insert(pid);
}

// The result is a view into the caller's text, which must outlive it. Text of nothing but blanks
// gives an empty view, which DrgVerifyRMF rejects.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

extern "C" {

PDRAGINFO APIENTRY DrgAllocDraginfo(ULONG cditem) {
  // The count is stored in a USHORT below, so 0x10000 items would be recorded as 0.
  if (cditem == 0 || cditem > 0xFFFF) return nullptr;
  // The items follow the header in one block; the item functions find them at pdinfo + 1.
  size_t cb = sizeof(DRAGINFO) + size_t(cditem) * sizeof(DRAGITEM);
  // Zeroed memory matters: items never set have string handles of 0, which
  // DrgDeleteDraginfoStrHandles skips.
  auto* p = pm::AllocationFails() ? nullptr : static_cast<PDRAGINFO>(std::calloc(1, cb));
  if (!p) return nullptr;
  p->cbDraginfo = static_cast<ULONG>(cb);
  p->cbDragitem = sizeof(DRAGITEM);
  p->usOperation = DO_DEFAULT;
  p->cditem = static_cast<USHORT>(cditem);
  std::lock_guard<std::mutex> l(Lock());
  PID me = pm::CurrentProgram();
  // The creator is offered access and already holds it once, so it owes one DrgFreeDraginfo
  // without calling DrgAccessDraginfo.
  Infos()[p] = DragInfoEntry{{me}, {{me, 1}}};
  return p;
}

BOOL APIENTRY DrgAccessDraginfo(PDRAGINFO pdinfo) {
  std::lock_guard<std::mutex> l(Lock());
  auto it = Infos().find(pdinfo);
  if (it == Infos().end()) return FALSE;
  PID me = pm::CurrentProgram();
  if (!it->second.offered.count(me)) return FALSE;
  // Each successful call here must be matched by one DrgFreeDraginfo from the same program.
  ++it->second.holding[me];
  return TRUE;
}

BOOL APIENTRY DrgFreeDraginfo(PDRAGINFO pdinfo) {
  std::lock_guard<std::mutex> l(Lock());
  auto it = Infos().find(pdinfo);
  if (it == Infos().end()) return FALSE;
  auto held = it->second.holding.find(pm::CurrentProgram());
  if (held == it->second.holding.end()) return FALSE;
  // With source and target each holding once, the target's call only drops its own record; the
  // source's later call empties the map, and only then does the block go.
  if (--held->second == 0) it->second.holding.erase(held);
  if (it->second.holding.empty()) {
    Infos().erase(it);
    std::free(pdinfo);
  }
  return TRUE;
}

BOOL APIENTRY DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem) {
  std::lock_guard<std::mutex> l(Lock());
  // Live must be tested first, because cditem is read from the block itself.
  if (!Live(pdinfo) || !pditem || cbBuffer < sizeof(DRAGITEM) || iItem >= pdinfo->cditem)
    return FALSE;
  // String handles are copied as plain numbers; the strings stay in the table until they are
  // deleted separately.
  std::memcpy(reinterpret_cast<DRAGITEM*>(pdinfo + 1) + iItem, pditem, sizeof(DRAGITEM));
  return TRUE;
}

ULONG APIENTRY DrgQueryDragitemCount(PDRAGINFO pdinfo) {
  std::lock_guard<std::mutex> l(Lock());
  return Live(pdinfo) ? pdinfo->cditem : 0;
}

PDRAGITEM APIENTRY DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG iItem) {
  std::lock_guard<std::mutex> l(Lock());
  if (!Live(pdinfo) || iItem >= pdinfo->cditem) return nullptr;
  // The pointer leads into the block itself, so writes through it change the item, and it dies
  // with the last holder's free.
  return reinterpret_cast<DRAGITEM*>(pdinfo + 1) + iItem;
}

HSTR APIENTRY DrgAddStrHandle(PCSZ psz) {
  if (!psz) return 0;
  std::lock_guard<std::mutex> l(Lock());
  HSTR h = gNextStr++;
  if (gNextStr == 0) gNextStr = 1;
  Strings()[h] = psz;
  return h;
}

ULONG APIENTRY DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer) {
  std::lock_guard<std::mutex> l(Lock());
  auto it = Strings().find(hstr);
  if (it == Strings().end() || !pBuffer || cbBuffer == 0) return 0;
  // One byte is reserved for the terminator: "PRINT" into a 4-byte buffer stores "PRI" and answers
  // 3.
  size_t n = std::min<size_t>(it->second.size(), cbBuffer - 1);
  std::memcpy(pBuffer, it->second.data(), n);
  pBuffer[n] = 0;
  return static_cast<ULONG>(n);
}

// The length leaves out the terminator, so a buffer for the whole name needs one byte more.
ULONG APIENTRY DrgQueryStrNameLen(HSTR hstr) {
  std::lock_guard<std::mutex> l(Lock());
  auto it = Strings().find(hstr);
  return it == Strings().end() ? 0 : static_cast<ULONG>(it->second.size());
}

BOOL APIENTRY DrgDeleteStrHandle(HSTR hstr) {
  std::lock_guard<std::mutex> l(Lock());
  return Strings().erase(hstr) ? TRUE : FALSE;
}

BOOL APIENTRY DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo) {
  std::lock_guard<std::mutex> l(Lock());
  if (!Live(pdinfo)) return FALSE;
  auto* items = reinterpret_cast<DRAGITEM*>(pdinfo + 1);
  for (ULONG i = 0; i < pdinfo->cditem; ++i) {
    // Items may share a handle; erasing it a second time does nothing. Deletion is system-wide, so
    // any other item using the same handle loses its name too.
    for (HSTR h : {items[i].hstrType, items[i].hstrRMF, items[i].hstrContainerName,
                   items[i].hstrSourceName, items[i].hstrTargetName})
      if (h) Strings().erase(h);
  }
  return TRUE;
}

BOOL APIENTRY DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt) {
  if (!pditem) return FALSE;
  std::string rmf;
  {
    // The string is copied so that the parse runs without the lock, whatever happens to the handle
    // meanwhile.
    std::lock_guard<std::mutex> l(Lock());
    auto it = Strings().find(pditem->hstrRMF);
    if (it == Strings().end()) return FALSE;
    rmf = it->second;
  }
  std::string_view s(rmf);
  // Each round takes the next <mechanism,format> pair. For
  // "<DRM_OS2FILE,DRF_TEXT>,<DRM_PRINT,DRF_TEXT>" and mechanism DRM_PRINT, the first pair fails
  // the comparison, pos moves past its '>', and the second pair matches.
  for (size_t pos = 0;;) {
    size_t open = s.find('<', pos);
    if (open == std::string_view::npos) return FALSE;
    size_t close = s.find('>', open);
    if (close == std::string_view::npos) return FALSE;
    std::string_view pair = s.substr(open + 1, close - open - 1);
    pos = close + 1;
    size_t comma = pair.find(',');
    // A pair with no comma, or a second comma or another '<', is malformed and skipped.
    if (comma == std::string_view::npos || pair.find_first_of(",<", comma + 1) != pair.npos)
      continue;
    std::string_view mech = Trim(pair.substr(0, comma)), fmt = Trim(pair.substr(comma + 1));
    if (mech.empty() || fmt.empty()) continue;
    // A null mechanism or format matches anything; otherwise the comparison is exact, including
    // case.
    if (pszMech && mech != pszMech) continue;
    if (pszFmt && fmt != pszFmt) continue;
    return TRUE;
  }
}

MRESULT APIENTRY DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinSendMsg(hwnd, msg, mp1, mp2);
}

BOOL APIENTRY DrgPostTransferMsg(HWND hwnd, ULONG msg, PDRAGTRANSFER pdxfer, ULONG fl, ULONG,
                                 BOOL) {
  return WinPostMsg(hwnd, msg, MPFROMP(pdxfer), MPFROMLONG(fl));
}

PDRAGTRANSFER APIENTRY DrgAllocDragtransfer(ULONG cdxfer) {
  if (cdxfer == 0) return nullptr;
  // The structures form one array in one allocation, so DrgFreeDragtransfer needs the pointer
  // returned here, not that of a later element.
  auto* p = pm::AllocationFails()
                ? nullptr
                : static_cast<PDRAGTRANSFER>(std::calloc(cdxfer, sizeof(DRAGTRANSFER)));
  if (p)
    for (ULONG i = 0; i < cdxfer; ++i) p[i].cb = sizeof(DRAGTRANSFER);
  return p;
}

BOOL APIENTRY DrgFreeDragtransfer(PDRAGTRANSFER pdxfer) {
  if (!pdxfer) return FALSE;
  std::free(pdxfer);
  return TRUE;
}

// The drag image is the pointer, an overlay on the screen surface: a window PS drawn during
// the drag needs nothing taken away first.
HPS APIENTRY DrgGetPS(HWND hwnd) {
  return WinGetPS(hwnd);
}
BOOL APIENTRY DrgReleasePS(HPS hps) {
  return WinReleasePS(hps);
}

BOOL APIENTRY DrgQueryDragActive(void) {
  std::lock_guard<std::mutex> l(Lock());
  return gDragActive;
}

// Runs the whole drag on the calling thread and answers the window that was sent the drop, or 0
// when it was cancelled or refused. DM_DROP is posted, so the target may handle it only after this
// function has returned.
HWND APIENTRY DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg,
                      LONG vkTerminate, PVOID) {
  {
    std::lock_guard<std::mutex> l(Lock());
    // Test and set happen under one lock, so two threads cannot both start a drag. The flag must
    // be cleared on each way out.
    if (gDragActive || !Live(pdinfo)) return 0;
    gDragActive = true;
  }
  pm::Queue* queue = pm::CurrentQueue();
  if (!queue || !WinIsWindow(queue->hab, hwndSource)) {
    std::lock_guard<std::mutex> l(Lock());
    gDragActive = false;
    return 0;
  }
  pdinfo->hwndSource = hwndSource;
  // Kept aside because over() writes usOperation on each call; letting go of Ctrl or Shift brings
  // this value back.
  const USHORT baseOp = pdinfo->usOperation;
  // The button that ends the drop: VK_ENDDRAG is the one held now (button 2 when none is).
  LONG button = 2;
  // With VK_ENDDRAG, button 1 ends the drag only when it alone is down; with both or neither down
  // it is button 2.
  if (vkTerminate == VK_BUTTON1) button = 1;
  else if (vkTerminate == VK_ENDDRAG && (WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000) &&
           !(WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000))
    button = 1;
  const ULONG upMsg = button == 1 ? WM_BUTTON1UP : WM_BUTTON2UP;

  HPOINTER oldPtr = WinQueryPointer(HWND_DESKTOP);
  HWND oldCapture = WinQueryCapture(HWND_DESKTOP);
  // The capture brings mouse messages to the source window even while the pointer is over other
  // windows.
  WinSetCapture(HWND_DESKTOP, hwndSource);
  // Only the first drag image is looked at, and only when it is an icon; otherwise the system's
  // move pointer stands in.
  HPOINTER image = (pdimg && cdimg && (pdimg->fl & DRG_ICON) && pdimg->hImage)
                       ? pdimg->hImage
                       : WinQuerySysPointer(HWND_DESKTOP, SPTR_MOVE, FALSE);
  HPOINTER noDrop = WinQuerySysPointer(HWND_DESKTOP, SPTR_ILLEGAL, FALSE);

  HWND target = 0;
  USHORT answer = DOR_NODROP;
  bool never = false;

  // The target can be destroyed during the drag, so it is checked before it is told.
  auto leave = [&] {
    if (target && WinIsWindow(0, target)) WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(pdinfo), 0);
  };
  // Works out the operation and position, finds the window under the pointer, and asks it whether
  // it takes the drop. The block is filled in first, since the target reads it while handling
  // DM_DRAGOVER.
  auto over = [&] {
    POINTL pt{};
    WinQueryPointerPos(HWND_DESKTOP, &pt);
    USHORT op = baseOp;
    if (WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000) op = DO_COPY;
    else if (WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000) op = DO_MOVE;
    pdinfo->usOperation = op;
    pdinfo->xDrop = static_cast<SHORT>(pt.x);
    pdinfo->yDrop = static_cast<SHORT>(pt.y);
    HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &pt, TRUE);
    // The bare desktop counts as no target.
    if (hwnd == HWND_DESKTOP) hwnd = 0;
    if (hwnd != target) {
      // The old window is told before target changes. The new one is offered access before its
      // first DM_DRAGOVER, or its DrgAccessDraginfo would fail.
      leave();
      target = hwnd;
      never = false;
      if (target) Offer(pdinfo, target);
    }
    answer = DOR_NODROP;
    if (target && !never && WinIsWindow(0, target)) {
      answer = SHORT1FROMMR(WinSendMsg(target, DM_DRAGOVER, MPFROMP(pdinfo), 0));
      // After DOR_NEVERDROP the window is not asked again, even when Ctrl or Shift changes, until
      // the pointer has gone to another window.
      never = answer == DOR_NEVERDROP;
    }
    WinSetPointer(HWND_DESKTOP, answer == DOR_DROP ? image : noDrop);
  };

  // Asks the window already under the pointer, so a button release without any movement has an
  // answer to act on.
  over();
  HWND result = 0;
  const HAB hab = queue->hab;
  for (;;) {
    QMSG q;
    if (!WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE) && pm::RunModalIdle()) continue;
    if (!WinGetMsg(hab, &q, 0, 0, 0)) {
      // The program ends: the drag is cancelled and the quit is seen by the loop outside.
      leave();
      WinPostQueueMsg(queue->hmq, WM_QUIT, q.mp1, q.mp2);
      break;
    }
    if (q.msg == WM_MOUSEMOVE) {
      over();
    } else if (q.msg == upMsg) {
      // The last answer decides; the target is not asked again at release. A target that gets
      // DM_DROP gets no DM_DRAGLEAVE.
      if (target && answer == DOR_DROP && WinIsWindow(0, target)) {
        WinPostMsg(target, DM_DROP, MPFROMP(pdinfo), 0);
        result = target;
      } else {
        leave();
      }
      break;
    } else if (q.msg == WM_CHAR) {
      USHORT fs = SHORT1FROMMP(q.mp1);
      USHORT vk = SHORT2FROMMP(q.mp2);
      if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP) && vk == VK_ESC) {
        leave();
        break;
      }
      // Both press and release count, so the operation changes without a mouse move. Other keys
      // are swallowed here.
      if ((fs & KC_VIRTUALKEY) && (vk == VK_CTRL || vk == VK_SHIFT)) over();
    } else if ((q.msg >= WM_MOUSEFIRST && q.msg <= WM_MOUSELAST) || q.msg == WM_CONTROLPOINTER) {
      // Other buttons and clicks belong to the drag while it runs.
    } else {
      // Remaining messages, such as paints and timers, still reach their windows during the drag.
      WinDispatchMsg(hab, &q);
    }
  }
  // The window that had the capture may have been destroyed while messages were dispatched.
  WinSetCapture(HWND_DESKTOP, oldCapture && WinIsWindow(0, oldCapture) ? oldCapture : 0);
  WinSetPointer(HWND_DESKTOP, oldPtr);
  std::lock_guard<std::mutex> l(Lock());
  gDragActive = false;
  return result;
}

}  // extern "C"
