// Accelerator tables: the platform keeps a copy of each table under a handle; frames hold the
// handle of theirs (WM_SETACCELTABLE), a queue may hold one too. Keys reach them through
// WM_TRANSLATEACCEL: a frame's default applies its own table and, at the outermost frame, the
// system table below.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "wm/wm.h"

namespace pm {

namespace {

struct AccelTables {
  std::mutex mutex;
  std::map<HACCEL, std::vector<ACCEL>> tables;
  std::map<HMQ, HACCEL> queueTables;
  HACCEL next = 1;
};

AccelTables& A() {
  static AccelTables* a = new AccelTables;
  return *a;
}

constexpr ULONG kHeader = offsetof(ACCELTABLE, aaccel);

// F1 asks for help at the focus window; Alt with F4 to F10 are the frame's system commands.
// F10 and a lone Alt (its release) open the menu bar, Shift+Esc and Alt+Space the system menu:
// the frame hands SC_APPMENU and SC_SYSMENU to those controls (MM_STARTMENUMODE).
constexpr ACCEL kSystemTable[] = {
    {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F10, SC_APPMENU},
    {AF_VIRTUALKEY | AF_LONEKEY | AF_KEYUP | AF_SYSCOMMAND, VK_ALT, SC_APPMENU},
    {AF_VIRTUALKEY | AF_SHIFT | AF_SYSCOMMAND, VK_ESC, SC_SYSMENU},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_SPACE, SC_SYSMENU},
    {AF_VIRTUALKEY | AF_HELP, VK_F1, 0},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F4, SC_CLOSE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F5, SC_RESTORE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F7, SC_MOVE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F8, SC_SIZE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F9, SC_MINIMIZE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F10, SC_MAXIMIZE},
};

bool Matches(const ACCEL& a, USHORT fs, USHORT ch, USHORT vk, UCHAR scan) {
  constexpr USHORT kMods = KC_SHIFT | KC_CTRL | KC_ALT;
  static_assert(AF_SHIFT == KC_SHIFT && AF_CONTROL == KC_CTRL && AF_ALT == KC_ALT, "one mask");
  if ((a.fs & kMods) != (fs & kMods)) return false;
  if (((a.fs & AF_KEYUP) != 0) != ((fs & KC_KEYUP) != 0)) return false;
  if ((a.fs & AF_LONEKEY) && !(fs & KC_LONEKEY)) return false;
  if (a.fs & AF_VIRTUALKEY) return (fs & KC_VIRTUALKEY) && vk == a.key;
  if (a.fs & AF_SCANCODE) return (fs & KC_SCANCODE) && scan == a.key;
  // With Ctrl the letter comes without KC_CHAR; it is still the character the entry names.
  if (!ch || !(fs & (KC_CHAR | KC_CTRL))) return false;
  auto fold = [](USHORT c) { return c >= 'a' && c <= 'z' ? static_cast<USHORT>(c - 'a' + 'A') : c; };
  return fold(ch) == fold(a.key);
}

// Rewrites *q by the first entry of [first, last) that the key matches.
bool Translate(HWND hwnd, const ACCEL* first, const ACCEL* last, PQMSG q) {
  if (!q || q->msg != WM_CHAR) return false;
  USHORT fs = SHORT1FROMMP(q->mp1);
  UCHAR scan = CHAR4FROMMP(q->mp1);
  USHORT ch = SHORT1FROMMP(q->mp2), vk = SHORT2FROMMP(q->mp2);
  const ACCEL* a = std::find_if(first, last, [&](const ACCEL& e) { return Matches(e, fs, ch, vk, scan); });
  if (a == last) return false;
  if (a->fs & AF_HELP) {
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (!focus) return false;
    q->hwnd = focus;
    q->msg = WM_HELP;
    q->mp1 = MPFROMSHORT(a->cmd ? a->cmd : WinQueryWindowUShort(focus, QWS_ID));
  } else {
    q->hwnd = hwnd;
    q->msg = (a->fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
    q->mp1 = MPFROMSHORT(a->cmd);
  }
  q->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
  return true;
}

}  // namespace

void DropQueueAccel(HMQ hmq) {
  std::lock_guard<std::mutex> lock(A().mutex);
  A().queueTables.erase(hmq);
}

bool TranslateSystemAccel(HWND hwnd, PQMSG q) {
  return Translate(hwnd, std::begin(kSystemTable), std::end(kSystemTable), q);
}

bool AccelTableExists(HACCEL haccel) {
  std::lock_guard<std::mutex> lock(A().mutex);
  return haccel && A().tables.count(haccel) != 0;
}

}  // namespace pm

using namespace pm;

extern "C" {

HACCEL APIENTRY WinCreateAccelTable(HAB, const ACCELTABLE* pAccelTable) {
  if (!pAccelTable || pAccelTable->cAccel == 0) {
    SetLastError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  std::vector<ACCEL> copy(pAccelTable->aaccel, pAccelTable->aaccel + pAccelTable->cAccel);
  std::lock_guard<std::mutex> lock(A().mutex);
  HACCEL h = A().next++;
  A().tables[h] = std::move(copy);
  return h;
}

BOOL APIENTRY WinDestroyAccelTable(HACCEL haccel) {
  std::lock_guard<std::mutex> lock(A().mutex);
  if (!A().tables.erase(haccel)) {
    SetLastError(PMERR_INVALID_HACCEL);
    return FALSE;
  }
  for (auto it = A().queueTables.begin(); it != A().queueTables.end();)
    it = it->second == haccel ? A().queueTables.erase(it) : std::next(it);
  return TRUE;
}

ULONG APIENTRY WinCopyAccelTable(HACCEL haccel, PACCELTABLE pAccelTable, ULONG cbCopyMax) {
  std::lock_guard<std::mutex> lock(A().mutex);
  auto it = A().tables.find(haccel);
  if (it == A().tables.end()) {
    SetLastError(PMERR_INVALID_HACCEL);
    return 0;
  }
  const std::vector<ACCEL>& t = it->second;
  ULONG whole = kHeader + static_cast<ULONG>(t.size() * sizeof(ACCEL));
  if (pAccelTable && cbCopyMax >= kHeader) {
    pAccelTable->cAccel = static_cast<USHORT>(t.size());
    pAccelTable->codepage = 850;
    size_t n = std::min<size_t>(t.size(), (cbCopyMax - kHeader) / sizeof(ACCEL));
    std::memcpy(pAccelTable->aaccel, t.data(), n * sizeof(ACCEL));
  }
  return whole;
}

BOOL APIENTRY WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame) {
  if (haccel && !AccelTableExists(haccel)) {
    SetLastError(PMERR_INVALID_HACCEL);
    return FALSE;
  }
  if (!hwndFrame) {
    Queue* q = CurrentQueue();
    if (!q) {
      SetLastError(PMERR_NO_MSG_QUEUE);
      return FALSE;
    }
    std::lock_guard<std::mutex> lock(A().mutex);
    if (haccel)
      A().queueTables[q->hmq] = haccel;
    else
      A().queueTables.erase(q->hmq);
    return TRUE;
  }
  if (!Lookup(hwndFrame)) {
    SetLastError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (!WinSendMsg(hwndFrame, WM_SETACCELTABLE, MPFROMLONG(haccel), MPVOID)) {
    SetLastError(PMERR_INVALID_HWND);
    return FALSE;
  }
  return TRUE;
}

HACCEL APIENTRY WinQueryAccelTable(HAB, HWND hwndFrame) {
  HACCEL h = 0;
  if (!hwndFrame) {
    Queue* q = CurrentQueue();
    if (!q) return 0;
    std::lock_guard<std::mutex> lock(A().mutex);
    auto it = A().queueTables.find(q->hmq);
    return it == A().queueTables.end() ? 0 : it->second;
  }
  if (!Lookup(hwndFrame)) return 0;
  h = static_cast<HACCEL>(LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYACCELTABLE, MPVOID, MPVOID)));
  return AccelTableExists(h) ? h : 0;
}

BOOL APIENTRY WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
  std::vector<ACCEL> copy;  // no lock held while the focus is asked for
  {
    std::lock_guard<std::mutex> lock(A().mutex);
    auto it = A().tables.find(haccel);
    if (it == A().tables.end()) {
      SetLastError(PMERR_INVALID_HACCEL);
      return FALSE;
    }
    copy = it->second;
  }
  return Translate(hwnd, copy.data(), copy.data() + copy.size(), pqmsg);
}

}  // extern "C"
