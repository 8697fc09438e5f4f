// The clipboard: one per desktop, opened by one queue at a time, owning the data it holds.
// Text (CF_TEXT) travels as giveable shared memory with CFI_POINTER; handle formats are kept
// as given.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "pm/dos.h"
#include "wm/controls/controls.h"
#include "wm/wm.h"

namespace pm {

namespace {

struct Entry {
  uintptr_t data;
  ULONG info;
};

struct Clipboard {
  std::mutex m;
  Queue* openBy = nullptr;
  std::map<ULONG, Entry> formats;
};

Clipboard& Clip() {
  static auto* c = new Clipboard;
  return *c;
}

void Release(const Entry& e) {
  if ((e.info & CFI_POINTER) && e.data) DosFreeMem(reinterpret_cast<PVOID>(e.data));
}

bool OpenedHere(Clipboard& c) { return c.openBy && c.openBy == CurrentQueue(); }

}  // namespace

namespace ctl {

std::string ClipboardText(HAB hab) {
  std::string out;
  if (!WinOpenClipbrd(hab)) return out;
  uintptr_t data = WinQueryClipbrdData(hab, CF_TEXT);
  ULONG size = ~0u, flags = 0;  // in: as far as the block reaches
  if (data && DosQueryMem(reinterpret_cast<PVOID>(data), &size, &flags) == 0 &&
      !(flags & PAG_FREE)) {
    const char* p = reinterpret_cast<const char*>(data);
    const void* end = std::memchr(p, 0, size);
    out.assign(p, end ? static_cast<const char*>(end) - p : size);
  }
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
  c.openBy = q;
  return TRUE;
}

BOOL APIENTRY WinCloseClipbrd(HAB) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  if (!OpenedHere(c)) return FALSE;
  c.openBy = nullptr;
  return TRUE;
}

BOOL APIENTRY WinEmptyClipbrd(HAB) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  if (!OpenedHere(c)) return FALSE;
  for (auto& f : c.formats) Release(f.second);
  c.formats.clear();
  return TRUE;
}

BOOL APIENTRY WinSetClipbrdData(HAB, uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  bool pointer = (rgfFmtInfo & CFI_POINTER) != 0, handle = (rgfFmtInfo & CFI_HANDLE) != 0;
  if (!OpenedHere(c) || fmt == 0 || pointer == handle) return FALSE;
  if (pointer && ulData) {
    // Only a block of our shared memory can be owned (and later freed) by the clipboard.
    ULONG size = ~0u, flags = 0;
    if (DosQueryMem(reinterpret_cast<PVOID>(ulData), &size, &flags) != 0 || (flags & PAG_FREE) ||
        !(flags & PAG_SHARED))
      return FALSE;
  }
  auto it = c.formats.find(fmt);
  if (it != c.formats.end()) {
    if (it->second.data != ulData) Release(it->second);
    c.formats.erase(it);
  }
  c.formats[fmt] = Entry{ulData, rgfFmtInfo};
  return TRUE;
}

uintptr_t APIENTRY WinQueryClipbrdData(HAB, ULONG fmt) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  if (!OpenedHere(c)) return 0;
  auto it = c.formats.find(fmt);
  return it == c.formats.end() ? 0 : it->second.data;
}

BOOL APIENTRY WinQueryClipbrdFmtInfo(HAB, ULONG fmt, PULONG prgfFmtInfo) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> g(c.m);
  auto it = c.formats.find(fmt);
  if (it == c.formats.end()) return FALSE;
  if (prgfFmtInfo) *prgfFmtInfo = it->second.info;
  return TRUE;
}

}  // extern "C"
