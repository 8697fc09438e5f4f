// Desktop objects that take drops: the printer object, which asks each dropped item's window
// to print itself on its queue's print device, and the shredder, which asks it to discard.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/drg.h"
#include "pm/gpi.h"
#include "pm/spl.h"
#include "pm/win.h"

namespace {

constexpr char kPrinterClass[] = "PM_PrinterObject";
constexpr char kShredderClass[] = "PM_Shredder";
// The object's queue name, kept behind the window pointer.
struct ObjectData {
  // Chooses both the mechanism an item must offer and the message Drop sends; mQueue is used only
  // when this is true.
  bool mPrinter;
  std::string mQueue;
};

// Null until Create has stored the pointer and again after WM_DESTROY, so callers must test it.
ObjectData* DataOf(HWND hwnd) {
  return static_cast<ObjectData*>(WinQueryWindowPtr(hwnd, 0));
}

// The first print device of the queue ("dev1,dev2" up to the first comma); empty when the
// queue is not there.
std::string FirstDevice(const std::string& queue) {
  ULONG needed = 0;
  // The first call only asks for the size; the second fills the buffer.
  SplQueryQueue(nullptr, queue.c_str(), 3, nullptr, 0, &needed);
  if (!needed) return {};
  std::vector<unsigned char> buf(needed);
  if (SplQueryQueue(nullptr, queue.c_str(), 3, buf.data(), needed, &needed) != NO_ERROR) return {};
  const auto* info = reinterpret_cast<const PRQINFO3*>(buf.data());
  if (!info->pszPrinters) return {};
  // Copied because the text belongs to buf, which goes when this function returns.
  std::string devices = info->pszPrinters;
  // Without a comma find answers npos, and substr then takes the whole name.
  return devices.substr(0, devices.find(','));
}

const char* Mechanism(const ObjectData& d) {
  return d.mPrinter ? "DRM_PRINT" : "DRM_DISCARD";
}

MRESULT DragOver(HWND hwnd, PDRAGINFO di) {
  ObjectData* d = DataOf(hwnd);
  // The items can be read only with access, which DrgDrag has offered to this program before
  // sending the message.
  if (!d || !DrgAccessDraginfo(di)) return MRFROM2SHORT(DOR_NODROPOP, 0);
  USHORT answer = DOR_DROP;
  ULONG n = DrgQueryDragitemCount(di);
  for (ULONG i = 0; i < n; ++i)
    if (!DrgVerifyRMF(DrgQueryDragitemPtr(di, i), Mechanism(*d), nullptr)) answer = DOR_NEVERDROP;
  // Gives back the access taken for this one message; Drop takes its own.
  DrgFreeDraginfo(di);
  return MRFROM2SHORT(answer, DO_COPY);
}

void Drop(HWND hwnd, PDRAGINFO di) {
  ObjectData* d = DataOf(hwnd);
  if (!d || !DrgAccessDraginfo(di)) return;
  // Looked up once for all items. It must outlive the loop, because dest.pszPrinter points into
  // it.
  std::string device = d->mPrinter ? FirstDevice(d->mQueue) : std::string();
  ULONG n = DrgQueryDragitemCount(di);
  for (ULONG i = 0; i < n; ++i) {
    PDRAGITEM item = DrgQueryDragitemPtr(di, i);
    if (!item || !DrgVerifyRMF(item, Mechanism(*d), nullptr)) continue;
    MRESULT r;
    if (d->mPrinter) {
      // A local structure is enough, since the transfer message is sent, not posted, and the
      // item's window has finished with it on return.
      PRINTDEST dest{};
      dest.cb = sizeof dest;
      dest.lType = 2; /* queued */
      dest.pszToken = const_cast<PSZ>("*");
      dest.pszPrinter = const_cast<PSZ>(device.c_str());
      r = DrgSendTransferMsg(item->hwndItem, DM_PRINTOBJECT, MPFROMP(item), MPFROMP(&dest));
    } else {
      r = DrgSendTransferMsg(item->hwndItem, DM_DISCARDOBJECT, MPFROMP(di), MPVOID);
    }
    ULONG ok = LONGFROMMR(r) == DRR_SOURCE ? DMFL_TARGETSUCCESSFUL : DMFL_TARGETFAIL;
    // Closes the exchange for this item whether or not it succeeded, so the source can tidy up by
    // ulItemID.
    DrgSendTransferMsg(item->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
                       MPFROMLONG(ok));
  }
  // The strings go first: finding their handles needs the items, and the free may release the
  // block.
  DrgDeleteDraginfoStrHandles(di);
  DrgFreeDraginfo(di);
}

void Paint(HWND hwnd) {
  RECTL upd{};
  HPS hps = WinBeginPaint(hwnd, 0, &upd);
  if (!hps) return;
  RECTL rc{};
  WinQueryWindowRect(hwnd, &rc);
  WinFillRect(hps, &rc, SYSCLR_BUTTONMIDDLE);
  // Switches the PS to RGB colours, because WinQuerySysColor answers RGB values, not colour
  // indices.
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  // Light lines run up the left and along the top, dark ones down the right and back along the
  // bottom. In a 100 by 40 window the corners are (0,0), (0,39), (99,39), (99,0); the last line
  // stops at (1,0), leaving the corner pel light.
  POINTL p{rc.xLeft, rc.yBottom};
  GpiSetColor(hps, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0));
  GpiMove(hps, &p);
  p = {rc.xLeft, rc.yTop - 1};
  GpiLine(hps, &p);
  p = {rc.xRight - 1, rc.yTop - 1};
  GpiLine(hps, &p);
  GpiSetColor(hps, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
  p = {rc.xRight - 1, rc.yBottom};
  GpiLine(hps, &p);
  p = {rc.xLeft + 1, rc.yBottom};
  GpiLine(hps, &p);
  char text[256] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  WinDrawText(hps, -1, text, &rc, WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0), 0,
              DT_CENTER | DT_VCENTER);
  WinEndPaint(hps);
}

MRESULT EXPENTRY ObjectProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case DM_DRAGOVER: return DragOver(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)));
    case DM_DRAGLEAVE: return 0;
    case DM_DROP: Drop(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    // Clearing the pointer makes a later DataOf answer null instead of a deleted object. The
    // message still goes on to the default procedure.
    case WM_DESTROY: delete DataOf(hwnd); WinSetWindowPtr(hwnd, 0, nullptr); break;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND Create(HWND parent, bool printer, PCSZ queue, PCSZ title, LONG x, LONG y, LONG cx,
            LONG cy) {
  const char* cls = printer ? kPrinterClass : kShredderClass;
  // The extra window bytes hold the ObjectData pointer that DataOf reads.
  if (!WinRegisterClass(0, cls, ObjectProc, 0, sizeof(void*))) return 0;
  auto* d = new (std::nothrow) ObjectData{printer, queue ? queue : ""};
  if (!d) return 0;
  HWND hwnd = WinCreateWindow(parent, cls, title, WS_VISIBLE, x, y, cx, cy, 0, HWND_TOP, 0,
                              nullptr, nullptr);
  // Without a window no WM_DESTROY will come, so the data is freed here. Once stored below, it
  // belongs to the window.
  if (!hwnd) {
    delete d;
    return 0;
  }
  WinSetWindowPtr(hwnd, 0, d);
  return hwnd;
}

}  // namespace

extern "C" {

HWND APIENTRY DrgCreatePrinterObject(HWND hwndParent, PCSZ pszQueue, LONG x, LONG y, LONG cx,
                                     LONG cy) {
  if (!pszQueue || !*pszQueue) return 0;
  // The queue name doubles as the title that Paint draws.
  return Create(hwndParent, true, pszQueue, pszQueue, x, y, cx, cy);
}

HWND APIENTRY DrgCreateShredder(HWND hwndParent, LONG x, LONG y, LONG cx, LONG cy) {
  return Create(hwndParent, false, nullptr, "Shredder", x, y, cx, cy);
}

}  // extern "C"
