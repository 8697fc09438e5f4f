// The clipboard: one for the whole desktop, seen by every program, opened by one queue at a
// time. It owns what it holds: giveable shared memory (CFI_POINTER), bitmaps and metafiles
// (CFI_HANDLE). A format set without data is rendered by the owner when first asked for
// (WM_RENDERFMT, sent to the owner's thread while the asker waits). When the desktop has a
// clipboard of its own (the SDL display, or the test API's), text goes across at closing.
//
// Locking: the clipboard's mutex guards its state and is never held while a message is sent
// or a handle is released.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "internal/backend.h"
#include "internal/codepage.h"
#include "internal/program.h"
#include "pm/dos.h"
#include "pm/testing.h"
#include "wm/controls/controls.h"
#include "wm/wm.h"

namespace pm {

namespace {

// Text larger than this (UTF-8 bytes) does not cross to or from the desktop.
constexpr size_t kMaxDesktopText = 8u << 20;

struct Entry {
  ULONG fmt;
  uintptr_t data;  // 0: announced, rendered on request
  ULONG info;
};

struct Clipboard {
  std::mutex m;
  Queue* openBy = nullptr;
  HMQ renderFor = 0;  // the owner's queue while it renders a request (handles are never reused)
  std::vector<Entry> formats;  // in the order set
  HWND owner = 0;
  bool changed = false;  // set or emptied since it was opened
  // The desktop bridge.
  bool offerPending = false;
  std::string offer;        // UTF-8 text for the desktop, taken by the backend
  std::string lastOffered;  // what we gave the desktop last, so that it does not echo back
  bool hasDesktopPending = false;
  std::string desktopPending;  // desktop text that came while the clipboard was open
};

Clipboard& Clip() {
  static auto* c = new Clipboard;
  return *c;
}

// Gives back what an entry held (no lock held).
void Release(const Entry& e) {
  if (!e.data) return;
  if (e.info & CFI_POINTER) {
    ShmFreeFromClipboard(reinterpret_cast<void*>(e.data));
    return;
  }
  switch (e.fmt) {
    case CF_BITMAP:
    case CF_DSPBITMAP:
      GpiDeleteBitmap(static_cast<HBITMAP>(e.data));
      break;
    case CF_METAFILE:
    case CF_DSPMETAFILE:
      GpiDeleteMetaFile(static_cast<HMF>(e.data));
      break;
    default:
      break;  // other handles stay their maker's
  }
}

bool MayChange(Clipboard& c) {
  Queue* q = CurrentQueue();
  return q && (c.openBy == q || c.renderFor == q->hmq);
}

Entry* Find(Clipboard& c, ULONG fmt) {
  for (Entry& e : c.formats)
    if (e.fmt == fmt) return &e;
  return nullptr;
}

HMQ QueueOf(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  return w && w->queue ? w->queue->hmq : 0;
}

// Asks the owner to render a format announced without data, holding the clipboard open for
// it meanwhile; answers the data then (0 when the owner set none). Called without the lock.
uintptr_t Render(Clipboard& c, ULONG fmt) {
  HWND owner;
  HMQ saved;
  {
    std::lock_guard<std::mutex> g(c.m);
    Entry* e = Find(c, fmt);
    if (!e) return 0;
    if (e->data || !c.owner) return e->data;
    owner = c.owner;
    saved = c.renderFor;
    c.renderFor = QueueOf(owner);
    if (!c.renderFor) {
      c.renderFor = saved;
      return 0;
    }
  }
  WinSendMsg(owner, WM_RENDERFMT, MPFROMLONG(fmt), MPVOID);
  std::lock_guard<std::mutex> g(c.m);
  c.renderFor = saved;
  Entry* e = Find(c, fmt);
  return e ? e->data : 0;
}

// CF_TEXT bytes of a block: up to the first zero byte or the block's end.
std::string BlockText(uintptr_t data) {
  ULONG size = ~0u, flags = 0;
  if (!data || DosQueryMem(reinterpret_cast<PVOID>(data), &size, &flags) != 0 ||
      (flags & PAG_FREE) || !(flags & PAG_COMMIT) || !(flags & PAG_READ))
    return {};
  const char* p = reinterpret_cast<const char*>(data);
  const void* end = std::memchr(p, 0, size);
  return std::string(p, end ? static_cast<const char*>(end) - p : size);
}

// Our text for the desktop: CR LF becomes LF, the code page becomes UTF-8.
std::string ToDesktop(const std::string& cp) {
  std::string lf;
  lf.reserve(cp.size());
  for (size_t i = 0; i < cp.size(); ++i) {
    if (cp[i] == '\r' && i + 1 < cp.size() && cp[i + 1] == '\n') continue;
    lf.push_back(cp[i]);
  }
  return CpToUtf8(lf);
}

// Desktop text for us: UTF-8 becomes the code page ('?' where it has no character), a lone
// LF becomes CR LF.
std::string FromDesktop(const char* utf8, size_t len) {
  std::string cp = Utf8ToCp(utf8, len, '?');
  std::string out;
  out.reserve(cp.size() + cp.size() / 16);
  for (size_t i = 0; i < cp.size(); ++i) {
    if (cp[i] == '\n' && (i == 0 || cp[i - 1] != '\r')) out.push_back('\r');
    out.push_back(cp[i]);
  }
  return out;
}

// At closing after a change: delayed text is rendered and the text goes to the desktop.
void OfferToDesktop(Clipboard& c) {
  Backend& backend = CurrentBackend();
  if (!backend.HasDesktopClipboard()) return;
  uintptr_t data = Render(c, CF_TEXT);
  std::string text;
  {
    std::lock_guard<std::mutex> g(c.m);
    Entry* e = Find(c, CF_TEXT);
    if (!e || !data || !(e->info & CFI_POINTER) || e->data != data) return;
    text = ToDesktop(BlockText(data));
    if (text.size() > kMaxDesktopText) return;
    c.offer = text;
    c.lastOffered = std::move(text);
    c.offerPending = true;
  }
  backend.DesktopTextOffered();
}

void SendDestroyClipboard(HWND owner) {
  if (owner && WinIsWindow(0, owner)) WinSendMsg(owner, WM_DESTROYCLIPBOARD, MPVOID, MPVOID);
}

}  // namespace

void ClipboardWindowGoing(Window* w) {
  Clipboard& c = Clip();
  HWND h = w->hwnd;
  bool pending = false;
  {
    std::lock_guard<std::mutex> g(c.m);
    if (c.owner != h) return;
    for (const Entry& e : c.formats) pending |= e.data == 0;
  }
  if (pending) WinSendMsg(h, WM_RENDERALLFMTS, MPVOID, MPVOID);
  {
    std::lock_guard<std::mutex> g(c.m);
    if (c.owner != h) return;
    c.owner = 0;
    // Nobody is left to render what is still announced.
    auto it = std::stable_partition(c.formats.begin(), c.formats.end(),
                                    [](const Entry& e) { return e.data != 0; });
    c.formats.erase(it, c.formats.end());
  }
}

void ClipboardQueueGone(Queue* q) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  if (c.openBy == q) c.openBy = nullptr;
  if (c.renderFor == q->hmq) c.renderFor = 0;
}

void DesktopTextChanged(const char* utf8, size_t len) {
  if (!utf8 || len > kMaxDesktopText) return;
  Clipboard& c = Clip();
  std::string text = FromDesktop(utf8, len);
  PVOID block = nullptr;
  {
    std::lock_guard<std::mutex> g(c.m);
    if (c.lastOffered.size() == len && std::memcmp(c.lastOffered.data(), utf8, len) == 0)
      return;  // our own text coming back
  }
  if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                        PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != 0)
    return;
  std::memcpy(block, text.c_str(), text.size() + 1);
  if (!ShmGiveToClipboard(block)) {
    DosFreeMem(block);
    return;
  }
  std::vector<Entry> old;
  HWND owner;
  {
    std::lock_guard<std::mutex> g(c.m);
    if (c.openBy) {
      // A program is changing the clipboard: the desktop's text waits until it closes.
      c.desktopPending.assign(utf8, len);
      c.hasDesktopPending = true;
      old.push_back(Entry{CF_TEXT, reinterpret_cast<uintptr_t>(block), CFI_POINTER});
      owner = 0;
    } else {
      old.swap(c.formats);
      owner = c.owner;
      c.owner = 0;
      c.formats.push_back(Entry{CF_TEXT, reinterpret_cast<uintptr_t>(block), CFI_POINTER});
      c.lastOffered.assign(utf8, len);
    }
  }
  SendDestroyClipboard(owner);
  for (const Entry& e : old) Release(e);
}

bool TakeDesktopOffer(std::string* utf8) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  if (!c.offerPending) return false;
  c.offerPending = false;
  utf8->swap(c.offer);
  c.offer.clear();
  return true;
}

namespace ctl {

std::string ClipboardText(HAB hab) {
  std::string out;
  if (!WinOpenClipbrd(hab)) return out;
  out = BlockText(WinQueryClipbrdData(hab, CF_TEXT));
  WinCloseClipbrd(hab);
  return out;
}

bool SetClipboardText(HAB hab, const std::string& text) {
  if (!WinOpenClipbrd(hab)) return false;
  PVOID block = nullptr;
  bool ok = DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                              PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) == 0;
  if (ok) {
    std::memcpy(block, text.c_str(), text.size() + 1);
    WinEmptyClipbrd(hab);
    ok = WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER);
    if (!ok) DosFreeMem(block);
  }
  WinCloseClipbrd(hab);
  return ok;
}

}  // namespace ctl
}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY WinOpenClipbrd(HAB) {
  Queue* q = CurrentQueue();
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  if (!q || (c.openBy && c.openBy != q)) return FALSE;
  if (c.openBy != q) c.changed = false;
  c.openBy = q;
  return TRUE;
}

BOOL APIENTRY WinCloseClipbrd(HAB) {
  Clipboard& c = Clip();
  bool changed;
  {
    std::lock_guard<std::mutex> g(c.m);
    if (!c.openBy || c.openBy != CurrentQueue()) return FALSE;
    changed = c.changed;
    c.changed = false;
  }
  // Still open here while delayed text is rendered for the desktop.
  if (changed) OfferToDesktop(c);
  std::string pending;
  bool apply;
  {
    std::lock_guard<std::mutex> g(c.m);
    c.openBy = nullptr;
    // Desktop text that came meanwhile replaces an unchanged clipboard; a changed one is
    // newer and has gone to the desktop itself.
    apply = c.hasDesktopPending && !changed;
    c.hasDesktopPending = false;
    pending.swap(c.desktopPending);
  }
  if (apply) DesktopTextChanged(pending.data(), pending.size());
  return TRUE;
}

BOOL APIENTRY WinEmptyClipbrd(HAB) {
  Clipboard& c = Clip();
  std::vector<Entry> old;
  HWND owner;
  {
    std::lock_guard<std::mutex> g(c.m);
    if (!c.openBy || c.openBy != CurrentQueue()) return FALSE;
    old.swap(c.formats);
    owner = c.owner;
    c.owner = 0;
    c.changed = true;
  }
  SendDestroyClipboard(owner);
  for (const Entry& e : old) Release(e);
  return TRUE;
}

BOOL APIENTRY WinSetClipbrdData(HAB, uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo) {
  Clipboard& c = Clip();
  bool pointer = (rgfFmtInfo & CFI_POINTER) != 0, handle = (rgfFmtInfo & CFI_HANDLE) != 0;
  if (fmt == 0 || pointer == handle) return FALSE;
  {
    std::lock_guard<std::mutex> g(c.m);
    if (!MayChange(c)) return FALSE;
    Entry* e = Find(c, fmt);
    if (e && ulData && e->data == ulData && e->info == rgfFmtInfo) return TRUE;  // set again
  }
  if (ulData && handle) {
    // Handles the clipboard frees must be what their format says.
    if (fmt == CF_BITMAP || fmt == CF_DSPBITMAP) {
      BITMAPINFOHEADER2 h{};
      h.cbFix = sizeof h;
      if (!GpiQueryBitmapInfoHeader(static_cast<HBITMAP>(ulData), &h)) return FALSE;
    } else if ((fmt == CF_METAFILE || fmt == CF_DSPMETAFILE) &&
               GpiQueryMetaFileLength(static_cast<HMF>(ulData)) == GPI_ALTERROR) {
      return FALSE;
    }
  }
  // Only giveable shared memory can be owned (and later freed) by the clipboard: the
  // caller's access moves to it.
  if (ulData && pointer && !ShmGiveToClipboard(reinterpret_cast<void*>(ulData))) return FALSE;
  Entry old{0, 0, 0};
  {
    std::lock_guard<std::mutex> g(c.m);
    if (!MayChange(c)) {
      // Closed meanwhile by another thread of the queue: the data stays the caller's.
      if (ulData && pointer) ShmFreeFromClipboard(reinterpret_cast<void*>(ulData));
      return FALSE;
    }
    Entry* e = Find(c, fmt);
    if (e) {
      old = *e;
      *e = Entry{fmt, ulData, rgfFmtInfo};  // a rendered format keeps its place
    } else {
      c.formats.push_back(Entry{fmt, ulData, rgfFmtInfo});
    }
    c.changed = true;
  }
  if (old.data && old.data != ulData) Release(old);
  return TRUE;
}

uintptr_t APIENTRY WinQueryClipbrdData(HAB, ULONG fmt) {
  Clipboard& c = Clip();
  {
    std::lock_guard<std::mutex> g(c.m);
    if (!MayChange(c)) return 0;
    Entry* e = Find(c, fmt);
    if (!e) return 0;
    if (e->data) return e->data;
  }
  return Render(c, fmt);
}

BOOL APIENTRY WinQueryClipbrdFmtInfo(HAB, ULONG fmt, PULONG prgfFmtInfo) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  Entry* e = Find(c, fmt);
  if (!e) return FALSE;
  if (prgfFmtInfo) *prgfFmtInfo = e->info;
  return TRUE;
}

ULONG APIENTRY WinEnumClipbrdFmts(HAB, ULONG fmt) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  if (!MayChange(c)) return 0;
  size_t i = 0;
  if (fmt) {
    while (i < c.formats.size() && c.formats[i].fmt != fmt) ++i;
    if (i == c.formats.size()) return 0;
    ++i;
  }
  return i < c.formats.size() ? c.formats[i].fmt : 0;
}

BOOL APIENTRY WinSetClipbrdOwner(HAB, HWND hwnd) {
  Clipboard& c = Clip();
  if (hwnd && !WinIsWindow(0, hwnd)) return FALSE;
  std::lock_guard<std::mutex> g(c.m);
  if (!c.openBy || c.openBy != CurrentQueue()) return FALSE;
  c.owner = hwnd;
  return TRUE;
}

HWND APIENTRY WinQueryClipbrdOwner(HAB) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  return c.owner;
}

void PmTestEnableDesktopClipboard(BOOL fOn) {
  SetTestDesktopClipboard(fOn != FALSE);
}

BOOL PmTestSetDesktopText(PCSZ pszUtf8) {
  if (!pszUtf8 || !CurrentBackend().HasDesktopClipboard()) return FALSE;
  SetTestDesktopText(pszUtf8);
  DesktopTextChanged(pszUtf8, std::strlen(pszUtf8));
  return TRUE;
}

ULONG PmTestQueryDesktopText(PSZ pszBuf, ULONG cbBuf) {
  std::string text = TestDesktopText();
  if (pszBuf && cbBuf) {
    size_t n = std::min<size_t>(text.size(), cbBuf - 1);
    std::memcpy(pszBuf, text.data(), n);
    pszBuf[n] = 0;
  }
  return static_cast<ULONG>(text.size());
}

}  // extern "C"
