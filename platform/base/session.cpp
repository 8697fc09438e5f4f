// Sessions: programs started by path with their arguments, never through a shell.
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pm/dos.h"

// Starts programs as child processes and hands their results back to whoever waits.
// DosStartSession locates the executable, builds its argument and environment lists, spawns it and
// leaves a detached thread behind to reap it. That thread moves the outcome of a related child
// into a process-wide table, from which DosWaitChild takes it. One mutex guards the table, and a
// condition variable wakes the waiters whenever a child ends.
extern char** environ;

namespace {

// The fields of the record as they lie on a 32-bit system: Length must reach past PgmInputs
// for it to be read; the environment counts when Length reaches past it.
constexpr USHORT kMinLength = 24;
constexpr USHORT kEnvironmentEnd = 36;

struct Exits {
  std::mutex mutex;
  std::condition_variable cv;
  std::map<pid_t, int> status;  // ended children of related sessions, by process
  // Children started and not yet reaped. The value is true when the result is to be kept, false
  // for an independent session.
  std::map<pid_t, bool> related;
};

// The table is allocated once and not destroyed, because detached reaper threads may still use it
// during process exit.
Exits& ExitTable() {
  static Exits* exits = new Exits;
  return *exits;
}

// The regular-file test matters because access with X_OK also succeeds on directories that can be
// searched.
bool Executable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ExecutableDir() {
  char buf[PATH_MAX];
  // readlink does not terminate the string, so the path is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A name containing a slash is taken as it is, without a search. Otherwise the directory of the
// running program comes before those in PATH, and an empty result means not found.
std::string Locate(const std::string& name) {
  if (name.find('/') != std::string::npos) return Executable(name) ? name : std::string();
  std::vector<std::string> dirs;
  std::string own = ExecutableDir();
  if (!own.empty()) dirs.push_back(own);
  if (const char* path = std::getenv("PATH")) {
    std::string all(path);
    size_t pos = 0;
    for (;;) {
      size_t colon = all.find(':', pos);
      std::string dir = all.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
      // Empty entries are dropped, so "/bin::/usr/bin" gives two directories and the current one
      // is not searched.
      if (!dir.empty()) dirs.push_back(dir);
      if (colon == std::string::npos) break;
      pos = colon + 1;
    }
  }
  for (const std::string& dir : dirs) {
    std::string candidate = dir + "/" + name;
    if (Executable(candidate)) return candidate;
  }
  return std::string();
}

// Arguments split at blanks; double quotes group, and a doubled quote inside them is one quote.
std::vector<std::string> SplitArguments(const char* text) {
  std::vector<std::string> args;
  if (!text) return args;
  std::string cur;
  // inArg is kept apart from cur so that a bare "" still yields an argument, an empty one.
  bool inArg = false, quoted = false;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (quoted) {
      // The pair is tested before the closing quote. The input "b ""c"" d" thus becomes the single
      // argument b "c" d.
      if (c == '"' && p[1] == '"') {
        cur += '"';
        ++p;
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inArg) args.push_back(cur), cur.clear(), inArg = false;
    } else if (c == '"') {
      quoted = inArg = true;
    } else {
      cur += c;
      inArg = true;
    }
  }
  // The last argument has no blank after it; one whose quote is still open is also delivered here.
  if (inArg) args.push_back(cur);
  return args;
}

}  // namespace

extern "C" APIRET DosStartSession(PSTARTDATA psd, PULONG pidSession, PID* ppid) {
  static std::atomic<ULONG> sNextSession{1};
  if (!psd || psd->Length < kMinLength || !psd->PgmName || !*psd->PgmName)
    return ERROR_INVALID_PARAMETER;
  if (psd->Related != SSF_RELATED_INDEPENDENT && psd->Related != SSF_RELATED_CHILD)
    return ERROR_INVALID_PARAMETER;
  std::string name = psd->PgmName;
  std::string path = Locate(name);
  // A name such as edit.EXE is tried as given first, then as edit. The length test keeps a bare
  // ".exe" from becoming an empty name.
  if (path.empty() && name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0)
    path = Locate(name.substr(0, name.size() - 4));
  if (path.empty()) return ERROR_FILE_NOT_FOUND;

  std::vector<std::string> args = SplitArguments(reinterpret_cast<const char*>(psd->PgmInputs));
  std::vector<char*> argv;
  // argv points into path and args, so neither may change until the spawn has returned.
  argv.push_back(path.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<char*> envp;
  char** env = environ;
  // The block is a run of terminated strings closed by an empty one: A=1, B=2 and an empty string
  // give two entries. It replaces the caller's environment instead of adding to it.
  if (psd->Length >= kEnvironmentEnd && psd->Environment) {
    for (char* e = reinterpret_cast<char*>(psd->Environment); *e; e += std::strlen(e) + 1)
      envp.push_back(e);
    envp.push_back(nullptr);
    env = envp.data();
  }

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // Without these attributes the child would inherit the caller's blocked and ignored signals.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  Exits& exits = ExitTable();
  int rc;
  {
    // Registered before the reaper can see the child end.
    std::lock_guard<std::mutex> lock(exits.mutex);
    rc = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), env);
    if (rc == 0) exits.related[pid] = psd->Related == SSF_RELATED_CHILD;
  }
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return rc == ENOENT || rc == EACCES ? ERROR_FILE_NOT_FOUND : ERROR_SMG_START_FAILED;

  // Every started program is reaped; a related one leaves its result for DosWaitChild.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    Exits& ex = ExitTable();
    std::lock_guard<std::mutex> lock(ex.mutex);
    // Storing the result and removing the running entry happen under one lock, so a waiter can't
    // find the child in neither map.
    if (ex.related[pid]) ex.status[pid] = status;
    ex.related.erase(pid);
    ex.cv.notify_all();
  }).detach();

  if (pidSession) *pidSession = sNextSession.fetch_add(1);
  if (ppid) *ppid = static_cast<PID>(pid);
  return NO_ERROR;
}

extern "C" APIRET DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres, PID* ppid, PID pid) {
  if (action != DCWA_PROCESS || (option != DCWW_WAIT && option != DCWW_NOWAIT))
    return ERROR_INVALID_PARAMETER;
  Exits& exits = ExitTable();
  std::unique_lock<std::mutex> lock(exits.mutex);
  for (;;) {
    // With pid 0 any result will do; the map's order gives the lowest process number, not the
    // child that ended first.
    auto found = pid ? exits.status.find(static_cast<pid_t>(pid)) : exits.status.begin();
    if (found != exits.status.end()) {
      int status = found->second;
      if (ppid) *ppid = static_cast<PID>(found->first);
      if (pres) {
        // An exit with code 3 gives TC_EXIT and 3; death by SIGTERM gives TC_KILLPROCESS and the
        // signal number 15.
        if (WIFEXITED(status)) {
          pres->codeTerminate = TC_EXIT;
          pres->codeResult = static_cast<ULONG>(WEXITSTATUS(status));
        } else {
          pres->codeTerminate = TC_KILLPROCESS;
          pres->codeResult = WIFSIGNALED(status) ? static_cast<ULONG>(WTERMSIG(status)) : 0;
        }
      }
      // A result is handed out once, then forgotten.
      exits.status.erase(found);
      return NO_ERROR;
    }
    // Independent sessions don't count here, so waiting for one reports no children even while it
    // runs.
    bool running = false;
    for (auto& [p, related] : exits.related)
      if (related && (!pid || p == static_cast<pid_t>(pid))) running = true;
    if (!running) return ERROR_WAIT_NO_CHILDREN;
    if (option == DCWW_NOWAIT) return ERROR_CHILD_NOT_COMPLETE;
    // The lock is released while waiting. The loop then looks again, since another child may have
    // ended or another waiter may have taken the result.
    exits.cv.wait(lock);
  }
}
