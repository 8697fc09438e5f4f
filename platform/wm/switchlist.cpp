// The switch list of this process's desktop. It knows windows only by handle, so it stands
// apart from the window tree; removing a destroyed window's entry is the frame's business.
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>

#include "pm/dos.h"
#include "pm/shl.h"

namespace {

struct SwitchList {
  std::mutex mutex;
  std::map<HSWITCH, SWCNTRL> entries;  // handles grow, so this is also the order of adding
  HSWITCH next = 1;
};

SwitchList& List() {
  static SwitchList* list = new SwitchList;
  return *list;
}

SWCNTRL Normalised(const SWCNTRL& in) {
  SWCNTRL out = in;
  if (!out.idProcess) out.idProcess = DosQueryCurrentProcess();
  // Keep at most MAXNAMEL characters and always a terminating NUL.
  size_t n = strnlen(in.szSwtitle, MAXNAMEL);
  std::memset(out.szSwtitle, 0, sizeof out.szSwtitle);
  std::memcpy(out.szSwtitle, in.szSwtitle, n);
  return out;
}

}  // namespace

extern "C" HSWITCH WinAddSwitchEntry(PSWCNTRL pswctl) {
  if (!pswctl) return 0;
  SwitchList& list = List();
  std::lock_guard<std::mutex> lock(list.mutex);
  HSWITCH h = list.next++;
  list.entries[h] = Normalised(*pswctl);
  return h;
}

extern "C" ULONG WinRemoveSwitchEntry(HSWITCH hsw) {
  SwitchList& list = List();
  std::lock_guard<std::mutex> lock(list.mutex);
  return list.entries.erase(hsw) ? 0 : 1;
}

extern "C" HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid) {
  SwitchList& list = List();
  std::lock_guard<std::mutex> lock(list.mutex);
  PID want = pid ? pid : DosQueryCurrentProcess();
  for (auto& [h, e] : list.entries) {
    if (hwnd ? e.hwnd == hwnd : e.idProcess == want) return h;
  }
  return 0;
}

extern "C" ULONG WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl) {
  if (!pswctl) return 1;
  SwitchList& list = List();
  std::lock_guard<std::mutex> lock(list.mutex);
  auto it = list.entries.find(hsw);
  if (it == list.entries.end()) return 1;
  *pswctl = it->second;
  return 0;
}

extern "C" ULONG WinChangeSwitchEntry(HSWITCH hsw, PSWCNTRL pswctl) {
  if (!pswctl) return 1;
  SwitchList& list = List();
  std::lock_guard<std::mutex> lock(list.mutex);
  auto it = list.entries.find(hsw);
  if (it == list.entries.end()) return 1;
  it->second = Normalised(*pswctl);
  return 0;
}

extern "C" ULONG WinQuerySwitchList(HAB, PSWBLOCK pswblk, ULONG cbBuf) {
  SwitchList& list = List();
  std::lock_guard<std::mutex> lock(list.mutex);
  ULONG count = static_cast<ULONG>(list.entries.size());
  if (!pswblk || cbBuf < offsetof(SWBLOCK, aswentry)) return count;
  ULONG room = static_cast<ULONG>((cbBuf - offsetof(SWBLOCK, aswentry)) / sizeof(SWENTRY));
  SWENTRY* out = pswblk->aswentry;  // the block's entries run past its declared one
  ULONG i = 0;
  for (auto& [h, e] : list.entries) {
    if (i == room) break;
    out[i].hswitch = h;
    out[i].swctl = e;
    ++i;
  }
  pswblk->cswentry = i;
  return count;
}
