// String building and searching at two sizes, N and 10 N, each beside the same work done
// with std::string in the same run. Every workload reports its cost per character
// (items_per_second) and speed_vs_ref = std::string's time / String's time.
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include "tools/string.h"
#include "tools/wldcrd.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs ours and the reference nReps times per iteration, timing each; the benchmark's time
// is ours. Operations that take nanoseconds repeat so the clock reads do not count; the
// cost per character is in items_per_second.
template <typename Ours, typename Ref>
void RunBeside(benchmark::State& state, Ours ours, Ref ref, int nReps = 1) {
  double nOurs = 0, nRef = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < nReps; ++i) ours();
    auto t1 = Clock::now();
    for (int i = 0; i < nReps; ++i) ref();
    auto t2 = Clock::now();
    double d = std::chrono::duration<double>(t1 - t0).count();
    nOurs += d;
    nRef += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(d);
  }
  state.counters["speed_vs_ref"] = nOurs > 0 ? nRef / nOurs : 0;
  state.SetItemsProcessed(state.iterations() * state.range(0) * nReps);
}

// Appending one character at a time.
void BM_AppendChars(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RunBeside(
      state,
      [n] {
        String s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
        benchmark::DoNotOptimize(s.GetStr());
      },
      [n] {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
        benchmark::DoNotOptimize(s.data());
      });
}

// Building from ten-character pieces with +=.
void BM_AppendPieces(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)) / 10;
  const String aPiece("0123456789");
  const std::string aRefPiece("0123456789");
  RunBeside(
      state,
      [&] {
        String s;
        for (int i = 0; i < n; ++i) s += aPiece;
        benchmark::DoNotOptimize(s.GetStr());
      },
      [&] {
        std::string s;
        for (int i = 0; i < n; ++i) s += aRefPiece;
        benchmark::DoNotOptimize(s.data());
      });
}

// Inserting at the front: each insert moves the whole text, so the cost per character
// grows with the length for both.
void BM_InsertFront(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)) / 10;
  RunBeside(
      state,
      [n] {
        String s;
        for (int i = 0; i < n; ++i) s.Insert('x', 0);
        benchmark::DoNotOptimize(s.GetStr());
      },
      [n] {
        std::string s;
        for (int i = 0; i < n; ++i) s.insert(s.begin(), 'x');
        benchmark::DoNotOptimize(s.data());
      });
}

// Finding a text that occurs only at the end.
void BM_Search(benchmark::State& state) {
  const USHORT n = static_cast<USHORT>(state.range(0));
  String aText;
  aText.Expand(n - 8, 'a');
  aText += "aaaaaaab";
  std::string aRef(aText.GetStr(), aText.Len());
  const String aNeedle("aaab");
  RunBeside(
      state, [&] { benchmark::DoNotOptimize(aText.Search(aNeedle)); },
      [&] { benchmark::DoNotOptimize(aRef.find("aaab")); }, 4);
}

// Copying a text and changing one character: String shares until the write.
void BM_CopyAndModify(benchmark::State& state) {
  const USHORT n = static_cast<USHORT>(state.range(0));
  String aText;
  aText.Expand(n, 'c');
  std::string aRef(n, 'c');
  RunBeside(
      state,
      [&] {
        String s(aText);
        s[0] = 'd';
        benchmark::DoNotOptimize(s.GetStr());
      },
      [&] {
        std::string s(aRef);
        s[0] = 'd';
        benchmark::DoNotOptimize(s.data());
      },
      64);
}

// Copying without writing: sharing makes the copy free of the length.
void BM_CopyShared(benchmark::State& state) {
  const USHORT n = static_cast<USHORT>(state.range(0));
  String aText;
  aText.Expand(n, 'c');
  std::string aRef(n, 'c');
  RunBeside(
      state,
      [&] {
        String s(aText);
        benchmark::DoNotOptimize(s.GetStr());
      },
      [&] {
        std::string s(aRef);
        benchmark::DoNotOptimize(s.data());
      },
      64);
}

// Matching a file-name pattern list against a long name (reference: a hand-written check
// for the same suffixes with std::string).
void BM_WildCard(benchmark::State& state) {
  const USHORT n = static_cast<USHORT>(state.range(0));
  String aName;
  aName.Expand(n - 4, 'F');
  aName += ".DOC";
  std::string aRef(aName.GetStr(), aName.Len());
  const WildCard aWild("*.TXT;*.C*C;*.DOC");
  RunBeside(
      state, [&] { benchmark::DoNotOptimize(aWild.Matches(aName)); },
      [&] {
        bool b = aRef.ends_with(".TXT") ||
                 (aRef.size() >= 4 && aRef.find(".C") != std::string::npos && aRef.back() == 'C') ||
                 aRef.ends_with(".DOC");
        benchmark::DoNotOptimize(b);
      },
      64);
}

const int kN = 6000;

}  // namespace

BENCHMARK(BM_AppendChars)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_AppendPieces)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_InsertFront)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_Search)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_CopyAndModify)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_CopyShared)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_WildCard)->Arg(kN)->Arg(10 * kN)->UseManualTime();

BENCHMARK_MAIN();
