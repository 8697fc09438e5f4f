// Another program for drag tests: a simulated program with a visible window at a screen
// position, written against the platform API. As a target it answers DM_DRAGOVER as told and
// runs a handler for the drop; as a source it runs DrgDrag with items the test describes and
// answers the data exchange message 0x10A0 through a handler. It records the conversation
// messages it is sent. The test hands it work with Run, as with the clipboard's peer.
#pragma once
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/testing.h"

namespace dragtest {

constexpr ULONG kDataExchange = 0x10A0;

// One item the peer offers as a source.
struct PeerItem {
  std::string mType = "Plain Text";
  std::string mRMF = "<DRM_QXINTERN,CF_TEXT>";
  USHORT mOps = DO_COPYABLE | DO_MOVEABLE;
  std::string mContainer, mSource;  // a file's names (empty: none)
};

// The bytes of a 0x10A0 block, read within its size; empty when there was no answer.
inline std::vector<char> FetchBlock(HWND hwndSource, ULONG nFormat, ULONG nItem) {
  std::vector<char> out;
  auto* p = static_cast<char*>(
      PVOIDFROMMR(WinSendMsg(hwndSource, kDataExchange, MPFROMLONG(nFormat), MPFROMLONG(nItem))));
  if (!p || DosGetSharedMem(p, PAG_READ) != NO_ERROR) return out;
  ULONG size = ~0u, flags = 0;
  if (DosQueryMem(p, &size, &flags) == NO_ERROR) out.assign(p, p + size);
  DosFreeMem(p);
  return out;
}

// A giveable, gettable shared block holding the bytes, as a source answers 0x10A0.
inline void* MakeBlock(const void* data, size_t size) {
  PVOID p = nullptr;
  if (DosAllocSharedMem(&p, nullptr, size ? ULONG(size) : 1,
                        OBJ_GIVEABLE | OBJ_GETTABLE | PAG_COMMIT | PAG_READ | PAG_WRITE))
    return nullptr;
  if (size) std::memcpy(p, data, size);
  return p;
}

class DragPeer {
 public:
  DragPeer(LONG x, LONG y, LONG cx = 100, LONG cy = 100) : mX(x), mY(y), mCx(cx), mCy(cy) {
    mPid = PmTestStartProgram(&DragPeer::Main, this);
    std::unique_lock<std::mutex> l(mMutex);
    mCv.wait(l, [this] { return mHwnd != 0; });
  }
  ~DragPeer() { End(); }
  DragPeer(const DragPeer&) = delete;
  DragPeer& operator=(const DragPeer&) = delete;

  // Ends the program (its window goes with it).
  void End() {
    if (!mPid) return;
    WinPostMsg(mHwnd, WM_QUIT, MPVOID, MPVOID);
    PmTestWaitProgram(mPid);
    mPid = 0;
  }
  void Run(const std::function<void()>& f) { WinSendMsg(mHwnd, kRun, MPFROMP(&f), MPVOID); }
  // Lets the peer go round its queue until pred holds (a posted drop runs before long).
  bool Until(const std::function<bool()>& pred) {
    for (int i = 0; i < 2000; ++i) {
      if (pred()) return true;
      WinSendMsg(mHwnd, WM_NULL, MPVOID, MPVOID);
      PmTestRunQueues();
    }
    return pred();
  }

  // As a source: a DRAGINFO of the items from the peer's window, dragged with vkTerminate
  // (the test's modal script moves the pointer and releases); the target or 0.
  HWND DragItems(const std::vector<PeerItem>& items, USHORT op = DO_DEFAULT,
                 LONG vkTerminate = VK_BUTTON1) {
    HWND target = 0;
    Run([&] {
      PDRAGINFO di = DrgAllocDraginfo(ULONG(items.size()));
      for (size_t i = 0; i < items.size(); ++i) {
        DRAGITEM it{};
        it.hwndItem = mHwnd;
        it.ulItemID = ULONG(i);
        it.hstrType = DrgAddStrHandle(items[i].mType.c_str());
        it.hstrRMF = DrgAddStrHandle(items[i].mRMF.c_str());
        if (!items[i].mSource.empty()) {
          it.hstrContainerName = DrgAddStrHandle(items[i].mContainer.c_str());
          it.hstrSourceName = DrgAddStrHandle(items[i].mSource.c_str());
        }
        it.fsSupportedOps = items[i].mOps;
        DrgSetDragitem(di, &it, sizeof it, ULONG(i));
      }
      di->usOperation = op;
      DRAGIMAGE img{};
      img.cb = sizeof img;
      img.hImage = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
      img.fl = DRG_ICON;
      target = DrgDrag(mHwnd, di, &img, 1, vkTerminate, nullptr);
      if (!target) {
        if (DrgAccessDraginfo(di)) {
          DrgDeleteDraginfoStrHandles(di);
          DrgFreeDraginfo(di);
        }
        DrgFreeDraginfo(di);
        return;
      }
      // The source lets go of its own access once every item's conversation has ended.
      mPending = di;
      mPendingEnds = ULONG(items.size());
    });
    return target;
  }

  HWND Hwnd() const { return mHwnd; }
  PID Pid() const { return mPid; }
  // Messages received (DM_* and 0x10A0) with their first and second parameters as numbers.
  struct Received {
    ULONG msg, mp1, mp2;
  };
  std::vector<Received> Log() {
    std::lock_guard<std::mutex> l(mMutex);
    return mLog;
  }
  size_t Count(ULONG msg) {
    size_t n = 0;
    for (const Received& r : Log()) n += r.msg == msg;
    return n;
  }

  // Handlers, run on the peer's thread; each may stay empty.
  std::function<MRESULT(PDRAGINFO)> mOnDragOver;     // default: DOR_NEVERDROP
  std::function<void(PDRAGINFO)> mOnDrop;            // default: access and free
  std::function<void*(ULONG fmt, ULONG item)> mOnExchange;  // default: no block

 private:
  static constexpr ULONG kRun = WM_USER + 0x52;

  static void Main(void* arg) {
    auto* self = static_cast<DragPeer*>(arg);
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "DragPeerProgram", &DragPeer::Proc, 0, sizeof(void*));
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "DragPeerProgram", "", 0, self->mX, self->mY,
                                self->mCx, self->mCy, 0, HWND_TOP, 1, nullptr, nullptr);
    WinSetWindowPtr(hwnd, 0, self);
    WinShowWindow(hwnd, TRUE);
    {
      std::lock_guard<std::mutex> l(self->mMutex);
      self->mHwnd = hwnd;
    }
    self->mCv.notify_all();
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    if (self->mPending) DrgFreeDraginfo(self->mPending);
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }

  static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* self = static_cast<DragPeer*>(WinQueryWindowPtr(hwnd, 0));
    if (!self) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg == kRun) {
      (*static_cast<const std::function<void()>*>(PVOIDFROMMP(mp1)))();
      return 0;
    }
    if ((msg >= DM_DISCARDOBJECT && msg <= DM_DROP) || msg == kDataExchange) {
      std::lock_guard<std::mutex> l(self->mMutex);
      self->mLog.push_back({msg, ULONG(LONGFROMMP(mp1)), ULONG(LONGFROMMP(mp2))});
    }
    auto* di = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    switch (msg) {
      case DM_DRAGOVER:
        if (self->mOnDragOver) return self->mOnDragOver(di);
        return MRFROM2SHORT(DOR_NEVERDROP, 0);
      case DM_DRAGLEAVE: return 0;
      case DM_ENDCONVERSATION:
        if (self->mPending && --self->mPendingEnds == 0) {
          DrgFreeDraginfo(self->mPending);
          self->mPending = nullptr;
        }
        return 0;
      case DM_DROP:
        if (self->mOnDrop) {
          self->mOnDrop(di);
        } else if (DrgAccessDraginfo(di)) {
          DrgFreeDraginfo(di);
        }
        return 0;
      case kDataExchange:
        return self->mOnExchange ? MRFROMP(self->mOnExchange(LONGFROMMP(mp1), LONGFROMMP(mp2)))
                                 : 0;
      case WM_PAINT: {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinEndPaint(hps);
        return 0;
      }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

  LONG mX, mY, mCx, mCy;
  PID mPid = 0;
  HWND mHwnd = 0;
  std::mutex mMutex;
  std::condition_variable mCv;
  std::vector<Received> mLog;
  PDRAGINFO mPending = nullptr;
  ULONG mPendingEnds = 0;
};

}  // namespace dragtest
