// The help manager on a 1 MB help file, beside a plain UTF-8 decode of the same bytes in the
// same run:
//   LoadAndShow  a help instance made from the file (read, checked, converted, parsed), its
//                first panel shown in the viewer (made, laid out, painted), the instance
//                destroyed
//   Parse        the parser and the first panel's layout alone, on the bytes in memory
// speed_vs_ref = the decode's time / ours for the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "internal/codepage.h"
#include "pm/pm.h"
#include "pm/testing.h"
#include "shell/helpfile.h"

namespace {

// About 1 MB: panels of running text with links, an indented block and index entries, with
// some characters outside ASCII.
const std::string& Bytes() {
  static const std::string s = [] {
    std::string t = ".title Bench\n";
    for (int i = 1; t.size() < (1u << 20); ++i) {
      t += ".panel " + std::to_string(i) + " Panel number " + std::to_string(i) + "\n";
      t += ".name p" + std::to_string(i) + "\n.index Entry " + std::to_string(i) + "\n";
      for (int k = 0; k < 4; ++k)
        t += "The quick brown fox jumps over the lazy dog, caf\xC3\xA9 and Stra\xC3\x9F" "e; see {link " +
             std::to_string(i % 50 + 1) + "} and {link p" + std::to_string(i % 7 + 1) + " the other}.\n";
      t += "\n    an indented line kept as it is\n\n";
    }
    return t;
  }();
  return s;
}

const std::string& FilePath() {
  // Kept until the process ends, when the file goes.
  static const std::string& p = *[] {
    auto* path = new std::string("/tmp/pm_help_bench_" + std::to_string(getpid()) + ".hlp");
    std::ofstream(*path, std::ios::binary) << Bytes();
    std::atexit([] { std::remove(FilePath().c_str()); });
    return path;
  }();
  return p;
}

// The reference: every character of the bytes decoded.
void Decode() {
  const std::string& b = Bytes();
  std::vector<char32_t> out;
  out.reserve(b.size());
  for (size_t pos = 0; pos < b.size();) out.push_back(pm::DecodeUtf8(b.data(), b.size(), &pos));
  benchmark::DoNotOptimize(out.data());
}

HAB Desk() {
  static HAB h = [] {
    PmTestSetVirtualClock(TRUE);
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    return hab;
  }();
  return h;
}

void LoadAndShow() {
  HELPINIT hi{};
  hi.cb = sizeof hi;
  hi.pszHelpLibraryName = const_cast<PSZ>(FilePath().c_str());
  HWND inst = WinCreateHelpInstance(Desk(), &hi);
  if (!inst) std::abort();
  WinSendMsg(inst, HM_DISPLAY_HELP, MPFROMSHORT(1), MPFROMSHORT(HM_RESOURCEID));
  PmTestRunQueues();
  WinDestroyHelpInstance(inst);
}

void ParseAndLayOut() {
  pm::help::File f;
  if (!pm::help::Parse(Bytes().data(), Bytes().size(), &f, nullptr)) std::abort();
  auto l = pm::help::LayOut(f.panels[0], 400, [](const char*, size_t n) { return static_cast<LONG>(n) * 7; });
  benchmark::DoNotOptimize(l.lines.data());
}

void BM_LoadAndShow(benchmark::State& state) {
  Desk();
  FilePath();
  qxbench::Measure(state, LoadAndShow, Decode, double(Bytes().size()), "bytes_per_s");
}

void BM_Parse(benchmark::State& state) {
  qxbench::Measure(state, ParseAndLayOut, Decode, double(Bytes().size()), "bytes_per_s");
}

}  // namespace

BENCHMARK(BM_LoadAndShow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
