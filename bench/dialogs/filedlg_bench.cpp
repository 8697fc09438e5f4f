// The platform's file dialog opening a directory of n files, from WinFileDlg to the moment
// its loop first waits (everything made, listed and painted), beside the bare enumeration of
// the same directory with DosFindFirst / DosFindNext in the same run, at 1k and 10k files
// (the ratio staying put between them shows the cost growing as n log n, like the sort).
// speed_vs_ref = enumeration time / our time; target >= 0.33.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <pm/pm.h>
#include <pm/testing.h>

#include "bench_support.h"

namespace {

struct Desk {
  HAB hab = 0;
  Desk() {
    PmTestSetVirtualClock(TRUE);
    hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
  }
};

// A folder of n empty files with names of mixed case, removed at the end of the process.
class Folder {
 public:
  explicit Folder(long n) {
    char aTemplate[] = "/tmp/qx-fdbench-XXXXXX";
    if (mkdtemp(aTemplate)) mPath = aTemplate;
    for (long i = 0; i < n; ++i) {
      std::string name = mPath + "/" + ((i % 3) ? "file" : "File") + std::to_string((i * 7919) % n) + ".dat";
      int fd = open(name.c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) close(fd);
    }
  }
  ~Folder() {
    std::error_code e;
    std::filesystem::remove_all(mPath, e);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

qxbench::Clock::time_point sFirstWait;
bool sWaited = false;

// The loop's first wait: the time, then the dialog cancelled.
void FirstWait(PVOID) {
  if (!sWaited) {
    sWaited = true;
    sFirstWait = qxbench::Clock::now();
  }
  HWND hDlg = WinQueryActiveWindow(HWND_DESKTOP);
  WinPostMsg(hDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

ULONG Enumerate(const std::string& rDir) {
  std::string pattern = rDir + "/*";
  std::vector<char> buf(64 * 1024);
  HDIR h = HDIR_CREATE;
  ULONG count = 0xFFFF, total = 0;
  APIRET rc = DosFindFirst(pattern.c_str(), &h, FILE_DIRECTORY | FILE_HIDDEN | FILE_READONLY | FILE_SYSTEM | FILE_ARCHIVED,
                           buf.data(), ULONG(buf.size()), &count, FIL_STANDARD);
  while (rc == 0 && count > 0) {
    total += count;
    count = 0xFFFF;
    rc = DosFindNext(h, buf.data(), ULONG(buf.size()), &count);
  }
  if (h != HDIR_CREATE) DosFindClose(h);
  return total;
}

void BM_FileDialogOpen(benchmark::State& state) {
  static Desk sDesk;
  long n = state.range(0);
  Folder aFolder(n);
  PmTestSetModalIdle(FirstWait, nullptr);
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    FILEDLG fd{};
    fd.fl = FDS_CENTER | FDS_OPEN_DIALOG;
    fd.pszIDrive = aFolder.Path().c_str();
    sWaited = false;
    auto a = qxbench::Clock::now();
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd);
    auto b = qxbench::Clock::now();
    ULONG nFound = Enumerate(aFolder.Path());
    auto c = qxbench::Clock::now();
    benchmark::DoNotOptimize(nFound);
    double tOpen = qxbench::Seconds(a, sWaited ? sFirstWait : b);
    tOurs += tOpen;
    tRef += qxbench::Seconds(b, c);
    state.SetIterationTime(tOpen);
  }
  PmTestSetModalIdle(nullptr, nullptr);
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  state.counters["files"] = double(n);
}
BENCHMARK(BM_FileDialogOpen)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
