// Alarms: WinAlarm hands the sound to the display backend and keeps a log of what sounded,
// which the test API reads.
#include <deque>
#include <mutex>

#include "internal/backend.h"
#include "internal/clock.h"
#include "pm/testing.h"
#include "pm/win.h"

namespace pm {
namespace {

// Alarms that pass the checks append a style and time to one process-wide log, and the test calls
// count, read or clear it under the same mutex.
constexpr size_t kLogLimit = 1024;

struct AlarmRecord {
  ULONG style;
  ULONG time;
};

struct AlarmLog {
  std::mutex lock;
  std::deque<AlarmRecord> records;
};

AlarmLog& Log() {
  // Never deleted, so an alarm raised while the process exits still finds a live log.
  static AlarmLog* log = new AlarmLog;
  return *log;
}

}  // namespace
}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY WinAlarm(HWND, ULONG rgfType) {
  if (rgfType > WA_ERROR) return FALSE;
  // With alarms switched off the call still succeeds, but nothing is logged or sounded.
  if (!WinQuerySysValue(HWND_DESKTOP, SV_ALARM)) return TRUE;
  {
    AlarmLog& log = Log();
    std::lock_guard<std::mutex> g(log.lock);
    // Dropping the oldest shifts every index: after 1025 alarms, index 0 is the second.
    if (log.records.size() == kLogLimit) log.records.pop_front();
    log.records.push_back({rgfType, static_cast<ULONG>(NowMs())});
  }
  // Runs after the log's lock is released, so a slow backend does not block readers.
  CurrentBackend().Alarm(rgfType);
  return TRUE;
}

ULONG PmTestAlarmCount(void) {
  AlarmLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  return static_cast<ULONG>(log.records.size());
}

BOOL PmTestAlarmQuery(ULONG index, PULONG pStyle, PULONG pTime) {
  AlarmLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  // Index 0 is the oldest record kept; past the end, the outputs stay untouched.
  if (index >= log.records.size()) return FALSE;
  if (pStyle) *pStyle = log.records[index].style;
  if (pTime) *pTime = log.records[index].time;
  return TRUE;
}

void PmTestAlarmClear(void) {
  AlarmLog& log = Log();
  std::lock_guard<std::mutex> g(log.lock);
  log.records.clear();
}

}  // extern "C"
