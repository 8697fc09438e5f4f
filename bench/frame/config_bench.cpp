// Configuration files:
// - ReadKey (case ignored) in a file of 1k and 10k keys, against the same linear search with
//   String::ICompare over an array of the keys (the key search is a plain walk, so its cost
//   grows linearly);
// - one WriteKey with its full atomic rewrite (new file, flush, rename), against writing the
//   same bytes with one write and fsync;
// - parsing a file's text, against memchr finding its line ends.
// speed_vs_ref = the reference's time / ours for the same work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/ConfigImpl.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A file of n keys "Key<i>=value <i>" in one group, in a folder of its own.
struct ConfigFile {
  explicit ConfigFile(int n) {
    char aTemplate[] = "/tmp/qx-config-bench-XXXXXX";
    if (mkdtemp(aTemplate)) mDir = aTemplate;
    mPath = mDir + "/bench.ini";
    std::ofstream out(mPath, std::ios::binary);
    out << "[Bench]\r\n";
    for (int i = 0; i < n; ++i) out << "Key" << i << "=value " << i << "\r\n";
  }
  ~ConfigFile() {
    std::error_code e;
    std::filesystem::remove_all(mDir, e);
  }
  std::string mDir, mPath;
};

void BM_ReadKeyIgnoringCase(benchmark::State& rState) {
  const int n = (int)rState.range(0);
  ConfigFile aFile(n);
  Config aCfg(String(aFile.mPath.c_str()));
  std::vector<String> aKeys;
  for (int i = 0; i < n; ++i) aKeys.push_back(String(("key" + std::to_string(i)).c_str()));
  // Every key once, in a scattered order, written in another case than in the file.
  std::vector<String> aAsk;
  for (int i = 0; i < 64; ++i) aAsk.push_back(String(("KEY" + std::to_string((i * 7919) % n)).c_str()));
  double nOurs = 0, nRef = 0;
  size_t nFound = 0;
  for (auto _ : rState) {
    Clock::time_point t0 = Clock::now();
    for (const String& k : aAsk) nFound += aCfg.ReadKey(k).Len();
    Clock::time_point t1 = Clock::now();
    for (const String& k : aAsk)
      for (const String& s : aKeys)
        if (s.ICompare(k) == COMPARE_EQUAL) {
          nFound += s.Len();
          break;
        }
    Clock::time_point t2 = Clock::now();
    nOurs += Seconds(t1 - t0);
    nRef += Seconds(t2 - t1);
    rState.SetIterationTime(Seconds(t1 - t0));
  }
  benchmark::DoNotOptimize(nFound);
  rState.counters["speed_vs_ref"] = nOurs > 0 ? nRef / nOurs : 0;
  rState.counters["ns_per_key"] = nOurs * 1e9 / (double(rState.iterations()) * 64 * n);
}
BENCHMARK(BM_ReadKeyIgnoringCase)->Arg(1000)->Arg(10000)->UseManualTime();

void BM_WriteKeyAtomicRewrite(benchmark::State& rState) {
  ConfigFile aFile(1000);
  Config aCfg(String(aFile.mPath.c_str()));
  std::string aRefPath = aFile.mDir + "/ref.ini";
  double nOurs = 0, nRef = 0;
  int nValue = 0;
  for (auto _ : rState) {
    Clock::time_point t0 = Clock::now();
    aCfg.WriteKey("Key500", String((long)++nValue));
    Clock::time_point t1 = Clock::now();
    // The same bytes, written in place with one write and a flush.
    std::ifstream in(aFile.mPath, std::ios::binary);
    std::string aText((std::istreambuf_iterator<char>(in)), {});
    Clock::time_point t2 = Clock::now();
    int fd = open(aRefPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(write(fd, aText.data(), aText.size()));
    fsync(fd);
    close(fd);
    Clock::time_point t3 = Clock::now();
    nOurs += Seconds(t1 - t0);
    nRef += Seconds(t3 - t2);
    rState.SetIterationTime(Seconds(t1 - t0));
  }
  rState.counters["speed_vs_ref"] = nOurs > 0 ? nRef / nOurs : 0;
}
BENCHMARK(BM_WriteKeyAtomicRewrite)->UseManualTime();

void BM_ParseText(benchmark::State& rState) {
  std::string aText;
  for (int g = 0; aText.size() < (1u << 20); ++g) {
    aText += "[Group " + std::to_string(g) + "]\r\n; a comment line\r\n";
    for (int i = 0; i < 20; ++i)
      aText += "Key" + std::to_string(i) + " = some value of group " + std::to_string(g) + "\r\n";
    aText += "\r\n";
  }
  double nOurs = 0, nRef = 0;
  size_t nLines = 0;
  for (auto _ : rState) {
    Container aGroups;
    Clock::time_point t0 = Clock::now();
    internal::ParseConfigText(aText.data(), aText.size(), aGroups);
    Clock::time_point t1 = Clock::now();
    for (const char* p = aText.data(); (p = (const char*)std::memchr(p, '\n', aText.data() + aText.size() - p)); ++p)
      ++nLines;
    Clock::time_point t2 = Clock::now();
    internal::ClearConfigGroups(aGroups);
    nOurs += Seconds(t1 - t0);
    nRef += Seconds(t2 - t1);
    rState.SetIterationTime(Seconds(t1 - t0));
  }
  benchmark::DoNotOptimize(nLines);
  rState.SetBytesProcessed(int64_t(rState.iterations()) * int64_t(aText.size()));
  rState.counters["speed_vs_ref"] = nOurs > 0 ? nRef / nOurs : 0;
}
BENCHMARK(BM_ParseText)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
