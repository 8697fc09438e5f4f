// Another program for clipboard tests: a simulated program (its own thread, anchor block,
// queue and program id) written against the platform API. The test hands it work with Run,
// which waits while the test's own queue keeps answering what is sent to it; the peer's window
// owns the clipboard when told to, renders delayed formats through a handler and records the
// owner messages it gets.
#pragma once
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/testing.h"

namespace cliptest {

class ClipPeer {
 public:
  ClipPeer() {
    mPid = PmTestStartProgram(&ClipPeer::Main, this);
    std::unique_lock<std::mutex> l(mMutex);
    mReadyCv.wait(l, [this] { return mReady; });
  }
  ~ClipPeer() {
    WinPostMsg(mHwnd, WM_QUIT, MPVOID, MPVOID);
    PmTestWaitProgram(mPid);
  }
  ClipPeer(const ClipPeer&) = delete;
  ClipPeer& operator=(const ClipPeer&) = delete;

  // Runs f on the peer's thread and waits for it.
  void Run(const std::function<void()>& f) { WinSendMsg(mHwnd, kRun, MPFROMP(&f), MPVOID); }
  template <typename T>
  T Get(const std::function<T()>& f) {
    T v{};
    Run([&] { v = f(); });
    return v;
  }

  BOOL Open() {
    return Get<BOOL>([this] { return WinOpenClipbrd(mHab); });
  }
  BOOL Close() {
    return Get<BOOL>([this] { return WinCloseClipbrd(mHab); });
  }
  // Opens, empties and owns the clipboard, and leaves it open.
  BOOL OpenEmptyOwn() {
    return Get<BOOL>([this] {
      return WinOpenClipbrd(mHab) && WinEmptyClipbrd(mHab) && WinSetClipbrdOwner(mHab, mHwnd);
    });
  }
  // The bytes as giveable shared memory of exactly their size (no zero byte is added).
  BOOL PutBytes(ULONG fmt, const void* data, size_t size) {
    return Get<BOOL>([&] {
      PVOID block = nullptr;
      if (DosAllocSharedMem(&block, nullptr, size ? static_cast<ULONG>(size) : 1,
                            PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE))
        return FALSE;
      if (size) std::memcpy(block, data, size);
      if (WinSetClipbrdData(mHab, reinterpret_cast<uintptr_t>(block), fmt, CFI_POINTER))
        return TRUE;
      DosFreeMem(block);
      return FALSE;
    });
  }
  BOOL PutText(const std::string& text) { return PutBytes(CF_TEXT, text.c_str(), text.size() + 1); }
  BOOL PutHandle(ULONG fmt, uintptr_t handle) {
    return Get<BOOL>([&] { return WinSetClipbrdData(mHab, handle, fmt, CFI_HANDLE); });
  }
  BOOL Announce(ULONG fmt, ULONG info) {
    return Get<BOOL>([&] { return WinSetClipbrdData(mHab, 0, fmt, info); });
  }
  // Opens, lists the formats in order and closes again.
  std::vector<ULONG> Formats() {
    std::vector<ULONG> out;
    Run([&] {
      if (!WinOpenClipbrd(mHab)) return;
      for (ULONG f = WinEnumClipbrdFmts(mHab, 0); f; f = WinEnumClipbrdFmts(mHab, f))
        out.push_back(f);
      WinCloseClipbrd(mHab);
    });
    return out;
  }
  // Opens, reads a format's text (bounded by its block) and closes again.
  std::string Text(ULONG fmt = CF_TEXT) {
    std::string out;
    Run([&] {
      if (!WinOpenClipbrd(mHab)) return;
      uintptr_t data = WinQueryClipbrdData(mHab, fmt);
      ULONG size = ~0u, flags = 0;
      if (data && DosQueryMem(reinterpret_cast<PVOID>(data), &size, &flags) == NO_ERROR) {
        const char* p = reinterpret_cast<const char*>(data);
        const void* end = std::memchr(p, 0, size);
        out.assign(p, end ? static_cast<const char*>(end) - p : size);
      }
      WinCloseClipbrd(mHab);
    });
    return out;
  }

  HWND Hwnd() const { return mHwnd; }
  HAB Hab() const { return mHab; }
  PID Pid() const { return mPid; }
  // Owner messages received (WM_RENDERFMT ... WM_DESTROYCLIPBOARD), with mp1.
  std::vector<std::pair<ULONG, ULONG>> OwnerMessages() {
    std::lock_guard<std::mutex> l(mMutex);
    return mOwnerMsgs;
  }
  // Renders a requested format (on the peer's thread, the clipboard held open for it).
  std::function<void(ClipPeer&, ULONG fmt)> mOnRender;

 private:
  static constexpr ULONG kRun = WM_USER + 0x51;

  static void Main(void* arg) {
    auto* self = static_cast<ClipPeer*>(arg);
    self->mHab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(self->mHab, 0);
    WinRegisterClass(self->mHab, "ClipPeerWindow", &ClipPeer::Proc, 0, sizeof(void*));
    self->mHwnd = WinCreateWindow(HWND_DESKTOP, "ClipPeerWindow", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1,
                                  nullptr, nullptr);
    WinSetWindowPtr(self->mHwnd, 0, self);
    {
      std::lock_guard<std::mutex> l(self->mMutex);
      self->mReady = true;
    }
    self->mReadyCv.notify_all();
    QMSG q;
    while (WinGetMsg(self->mHab, &q, 0, 0, 0)) WinDispatchMsg(self->mHab, &q);
    WinDestroyWindow(self->mHwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(self->mHab);
  }

  static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* self = static_cast<ClipPeer*>(WinQueryWindowPtr(hwnd, 0));
    if (!self) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg == kRun) {
      (*static_cast<const std::function<void()>*>(PVOIDFROMMP(mp1)))();
      return 0;
    }
    if (msg >= WM_RENDERFMT && msg <= WM_DESTROYCLIPBOARD) {
      {
        std::lock_guard<std::mutex> l(self->mMutex);
        self->mOwnerMsgs.push_back({msg, static_cast<ULONG>(LONGFROMMP(mp1))});
      }
      if (msg == WM_RENDERFMT && self->mOnRender) self->mOnRender(*self, LONGFROMMP(mp1));
      return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

  PID mPid = 0;
  HAB mHab = 0;
  HWND mHwnd = 0;
  std::mutex mMutex;
  std::condition_variable mReadyCv;
  bool mReady = false;
  std::vector<std::pair<ULONG, ULONG>> mOwnerMsgs;
};

}  // namespace cliptest
