// Simulated programs: each runs a function on a thread of its own under its own program id;
// the id lives on in the threads it creates. When the function returns the program ends and
// gives up its shared memory.
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "internal/program.h"
#include "pm/testing.h"

namespace pm {

namespace {

thread_local PID tProgram = 0;  // 0: program 1

struct Programs {
  std::mutex m;
  std::condition_variable ended;
  PID next = kFirstSimulatedProgram;
  std::map<PID, bool> running;  // simulated programs not yet waited for: running or ended
};

Programs& Progs() {
  static auto* p = new Programs;
  return *p;
}

}  // namespace

PID CurrentProgram() {
  return tProgram ? tProgram : static_cast<PID>(getpid());
}

void SetThreadProgram(PID pid) {
  tProgram = pid == static_cast<PID>(getpid()) ? 0 : pid;
}

bool ProgramAlive(PID pid) {
  if (pid == static_cast<PID>(getpid())) return true;
  Programs& p = Progs();
  std::lock_guard<std::mutex> g(p.m);
  auto it = p.running.find(pid);
  return it != p.running.end() && it->second;
}

}  // namespace pm

using namespace pm;

extern "C" PID PmTestStartProgram(PFNPMTESTPROGRAM pfn, void* pArg) {
  if (!pfn) return 0;
  Programs& p = Progs();
  PID pid;
  {
    std::lock_guard<std::mutex> g(p.m);
    pid = p.next++;
    p.running[pid] = true;
  }
  try {
    std::thread([pfn, pArg, pid] {
      SetThreadProgram(pid);
      pfn(pArg);
      ShmProgramEnded(pid);
      Programs& r = Progs();
      std::lock_guard<std::mutex> g(r.m);
      r.running[pid] = false;
      r.ended.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> g(p.m);
    p.running.erase(pid);
    return 0;
  }
  return pid;
}

extern "C" BOOL PmTestWaitProgram(PID pid) {
  Programs& p = Progs();
  std::unique_lock<std::mutex> g(p.m);
  if (!p.running.count(pid)) return FALSE;
  p.ended.wait(g, [&] { return !p.running[pid]; });
  p.running.erase(pid);
  return TRUE;
}
