// Accelerator tables: the platform keeps a copy of each table under a handle; frames hold the
// handle of theirs (WM_SETACCELTABLE), a queue may hold one too. Translation of keys through
// them is the keyboard routing's.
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

}  // namespace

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

}  // extern "C"
