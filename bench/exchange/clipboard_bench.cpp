// CopyString then PasteString of 1 KB and 64 KB (the largest String) of text, and CopyData
// then PasteData of 1 MB, each beside two memcpys of the same bytes in the same run
// (speed_vs_ref = memcpy time / ours; the target for 1 MB is 0.5); and the 1 KB text beside
// the bare WinOpenClipbrd/WinCloseClipbrd pair that every copy and paste includes.
#include <benchmark/benchmark.h>
#include <qx.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "frame/Subsystems.h"
#include "lib_desk.h"

namespace {

qxdesk::LibDesk& TheDesk() {
  static auto* d = new qxdesk::LibDesk("clipboard_bench");
  return *d;
}

std::string Text(size_t n) {
  std::string s(n, 'a');
  for (size_t i = 0; i < n; ++i) s[i] = char('a' + i % 26);
  return s;
}

// The library's clipboard stays open across copies until the message is done; here each
// iteration is one such message.
void EndOfMessage() {
  QMSG aMsg{};
  internal::ProcessMessage(aMsg);
}

// One copy and paste of the text, as a program does it.
void CopyPaste(const String& rText) {
  Clipboard::Clear();
  Clipboard::CopyString(rText);
  EndOfMessage();
  String aPasted = Clipboard::PasteString();
  benchmark::DoNotOptimize(aPasted.GetStr());
}

void BM_CopyPasteStringVsMemcpy(benchmark::State& state) {
  TheDesk();
  String aText(Text(size_t(state.range(0))).c_str());
  std::vector<char> aCopy(aText.Len() + 1), aBack(aText.Len() + 1);
  qxbench::Measure(
      state, [&] { CopyPaste(aText); },
      [&] {
        std::memcpy(aCopy.data(), aText.GetStr(), aText.Len() + 1);
        std::memcpy(aBack.data(), aCopy.data(), aText.Len() + 1);
        benchmark::DoNotOptimize(aBack.data());
      },
      double(aText.Len()), "bytes_per_s");
}
BENCHMARK(BM_CopyPasteStringVsMemcpy)->Arg(1024)->Arg(STRING_MAXLEN)->UseManualTime();

void BM_CopyPasteDataVsMemcpy(benchmark::State& state) {
  TheDesk();
  size_t n = size_t(state.range(0));
  std::string aData = Text(n);
  std::vector<char> aCopy(n), aBack(n);
  const ULONG nFormat = Exchange::RegisterFormatName(String("Bench Raw"));
  qxbench::Measure(
      state,
      [&] {
        Clipboard::Clear();
        Clipboard::CopyData(aData.data(), ULONG(n), nFormat);
        EndOfMessage();
        Clipboard::PasteData(aBack.data(), ULONG(n), nFormat);
        benchmark::DoNotOptimize(aBack.data());
      },
      [&] {
        std::memcpy(aCopy.data(), aData.data(), n);
        std::memcpy(aBack.data(), aCopy.data(), n);
        benchmark::DoNotOptimize(aBack.data());
      },
      double(n), "bytes_per_s");
}
BENCHMARK(BM_CopyPasteDataVsMemcpy)->Arg(1 << 20)->UseManualTime();

// speed_vs_ref here: the bare pair's time / the whole 1 KB copy and paste.
void BM_CopyPaste1KVsOpenClose(benchmark::State& state) {
  qxdesk::LibDesk& d = TheDesk();
  String aText(Text(1024).c_str());
  qxbench::Measure(
      state, [&] { CopyPaste(aText); },
      [&] {
        WinOpenClipbrd(d.mhAB);
        WinCloseClipbrd(d.mhAB);
      },
      1.0, "copies_per_s");
}
BENCHMARK(BM_CopyPaste1KVsOpenClose)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
