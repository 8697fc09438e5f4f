// Drag and drop between programs: the data exchange message 0x10A0 answered by the library
// for a peer program (64 KB of text, the longest String; 1 MB of a registered format; a
// 1024 x 1024 24-bit bitmap), each beside memcpy of the same bytes (speed_vs_ref = memcpy
// time / ours; target 0.3); and the library's DM_DRAGOVER answers during a peer's scripted
// drag across 100 library windows, beside the bare cross-thread sends of as many messages.
#include <benchmark/benchmark.h>
#include <qx.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "drag_peer.h"
#include "exchange/DragImpl.h"
#include "lib_desk.h"

namespace {

struct Desk {
  qxdesk::LibDesk desk{"drag_transfer_bench"};
  std::unique_ptr<Window> source;
  std::unique_ptr<dragtest::DragPeer> peer;
  Desk() {
    source = std::make_unique<Window>(nullptr);
    source->SetPosSizePixel(Point(0, 0), Size(50, 50));
    source->Show();
    peer = std::make_unique<dragtest::DragPeer>(900, 60, 20, 20);
    PmTestRunQueues();
  }
};
Desk& TheDesk() {
  static Desk* d = new Desk;
  return *d;
}

// Transfers the peer asks for in one drop, so that what is timed is the exchange message and
// not the drag around it.
constexpr int kBatch = 16;

// The drag onto the peer: over its window, released there.
int sDragStep = 0;
void DragIdle(PVOID) {
  if (sDragStep++ == 0)
    PmTestMouseMove(905, 65);
  else
    PmTestMouseUp(1);
}

// One drag of the source's data onto the peer, whose drop asks for the item's format kBatch
// times and reads each block it gets (touching each page); the seconds those took.
double Fetch(Desk& d, ULONG nFormat, size_t nWant) {
  bool bOk = true;
  double tFetch = 0;
  d.peer->mOnDragOver = [](PDRAGINFO di) {
    if (DrgAccessDraginfo(di)) DrgFreeDraginfo(di);
    return MRFROM2SHORT(DOR_DROP, DO_COPY);
  };
  d.peer->mOnDrop = [&](PDRAGINFO di) {
    if (!DrgAccessDraginfo(di)) return;
    PDRAGITEM pItem = DrgQueryDragitemPtr(di, 0);
    auto a = qxbench::Clock::now();
    for (int k = 0; k < kBatch; ++k) {
      auto* p = static_cast<char*>(PVOIDFROMMR(WinSendMsg(
          di->hwndSource, dragtest::kDataExchange, MPFROMLONG(nFormat), MPFROMLONG(0))));
      if (!p || DosGetSharedMem(p, PAG_READ) != NO_ERROR) {
        bOk = false;
        break;
      }
      ULONG nSize = ~0u, nFlags = 0;
      DosQueryMem(p, &nSize, &nFlags);
      unsigned sum = 0;
      for (ULONG i = 0; i < nSize; i += 4096) sum += static_cast<unsigned char>(p[i]);
      benchmark::DoNotOptimize(sum);
      bOk = bOk && nSize == nWant;
      DosFreeMem(p);
    }
    tFetch = qxbench::Seconds(a, qxbench::Clock::now());
    DrgSendTransferMsg(pItem->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(pItem->ulItemID),
                       MPFROMLONG(DMFL_TARGETSUCCESSFUL));
    DrgDeleteDraginfoStrHandles(di);
    DrgFreeDraginfo(di);
  };
  PmTestMouseMove(25, 740);
  PmTestMouseDown(1);
  PmTestRunQueues();
  sDragStep = 0;
  PmTestSetModalIdle(DragIdle, nullptr);
  DropAction e = d.source->ExecuteDrag(Pointer(), Pointer(), DRAGOPT_COPY | DRAGOPT_DEFAULTCOPY);
  PmTestSetModalIdle(nullptr, nullptr);
  PmTestRunQueues();
  d.peer->Run([&] {  // the handlers hold this call's locals
    d.peer->mOnDrop = nullptr;
    d.peer->mOnDragOver = nullptr;
  });
  if (!bOk || e != DROPACTION_COPY) std::abort();
  return tFetch;
}

void Transfer(benchmark::State& state, ULONG nFormat, size_t nBytes) {
  Desk& d = TheDesk();
  std::vector<char> aFrom(nBytes, 'x'), aTo(nBytes);
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    double t = Fetch(d, nFormat, nBytes);
    auto a = qxbench::Clock::now();
    for (int k = 0; k < kBatch; ++k) {
      std::memcpy(aTo.data(), aFrom.data(), nBytes);
      benchmark::DoNotOptimize(aTo.data());
    }
    tRef += qxbench::Seconds(a, qxbench::Clock::now());
    tOurs += t;
    state.SetIterationTime(t);
  }
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  state.counters["bytes_per_s"] =
      benchmark::Counter(double(nBytes) * kBatch * double(state.iterations()) / std::max(tOurs, 1e-12));
}

void BM_ExchangeTextVsMemcpy(benchmark::State& state) {
  TheDesk();
  DragServer::Clear();
  DragServer::CopyString(String(std::string(STRING_MAXLEN, 't').c_str()));
  Transfer(state, FORMAT_STRING, STRING_MAXLEN + 1);
}
BENCHMARK(BM_ExchangeTextVsMemcpy)->UseManualTime();

void BM_ExchangeDataVsMemcpy(benchmark::State& state) {
  TheDesk();
  ULONG nFormat = Exchange::RegisterFormatName(String("Bench Drag Data"));
  std::string aData(1 << 20, 'd');
  DragServer::Clear();
  DragServer::CopyData(aData.data(), ULONG(aData.size()), nFormat);
  Transfer(state, nFormat, aData.size() + 4);
}
BENCHMARK(BM_ExchangeDataVsMemcpy)->UseManualTime();

void BM_ExchangeBitmapVsMemcpy(benchmark::State& state) {
  TheDesk();
  const ULONG n = 1024;
  std::vector<char> aBlock(64 + n * n * 3, 0);
  aBlock[0] = 64;
  aBlock[5] = 4;  // cx 1024
  aBlock[9] = 4;  // cy 1024
  aBlock[12] = 1;
  aBlock[14] = 24;
  for (size_t i = 64; i < aBlock.size(); ++i) aBlock[i] = char(i * 7);
  Bitmap aBitmap;
  if (!internal::ReadBitmapBlock(aBlock.data(), ULONG(aBlock.size()), aBitmap)) std::abort();
  DragServer::Clear();
  DragServer::CopyBitmap(aBitmap);
  Transfer(state, FORMAT_BITMAP, aBlock.size());
}
BENCHMARK(BM_ExchangeBitmapVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- DM_DRAGOVER at library windows ----

constexpr int kWindows = 100;
constexpr int kSide = 10;

class Target : public Window {
 public:
  Target() : Window(nullptr) {}
  BOOL QueryDrop(const DropEvent&) override { return TRUE; }
};

struct Script {
  int mnStep = 0;
  int mnMoves = 0;
};
Script sScript;
void Idle(PVOID) {
  Script& s = sScript;
  if (s.mnStep < s.mnMoves) {
    // Across the row and back, one window per move (PM coordinates: the row's bottom is 668).
    int i = s.mnStep % (2 * kWindows);
    int w = i < kWindows ? i : 2 * kWindows - 1 - i;
    PmTestMouseMove(100 + w * kSide + kSide / 2, 700);
    ++s.mnStep;
  } else if (s.mnStep++ == s.mnMoves) {
    PmTestMouseMove(905, 65);  // the peer's own window, which takes nothing here
  } else {
    PmTestMouseUp(1);
  }
}

MRESULT EXPENTRY PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 1) return MRFROM2SHORT(DOR_DROP, DO_MOVE);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void BM_LibraryDragOverAcrossWindows(benchmark::State& state) {
  Desk& d = TheDesk();
  static std::vector<std::unique_ptr<Target>> sTargets;
  static HWND hPlain = 0;
  if (sTargets.empty()) {
    for (int i = 0; i < kWindows; ++i) {
      sTargets.push_back(std::make_unique<Target>());
      sTargets.back()->SetPosSizePixel(Point(short(100 + i * kSide), 0), Size(kSide, 100));
      sTargets.back()->EnableDrop();
      sTargets.back()->Show();
    }
    WinRegisterClass(0, "DragBenchPlain", PlainProc, 0, 0);
    hPlain = WinCreateWindow(HWND_OBJECT, "DragBenchPlain", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1,
                             nullptr, nullptr);
    PmTestRunQueues();
  }
  DragServer::Clear();
  const int nMoves = 2000;
  dragtest::PeerItem aItem;
  double tOurs = 0, tRef = 0;
  PmTestSetModalIdle(Idle, nullptr);
  for (auto _ : state) {
    sScript = Script{0, nMoves};
    PmTestMouseMove(905, 65);  // the peer's window takes nothing
    auto a = qxbench::Clock::now();
    HWND r = d.peer->DragItems({aItem}, DO_DEFAULT, VK_BUTTON1);
    auto b = qxbench::Clock::now();
    benchmark::DoNotOptimize(r);
    long nSum = 0;
    d.peer->Run([&] {
      for (int i = 0; i < 2 * nMoves; ++i)  // a DM_DRAGOVER and a DM_DRAGLEAVE per move
        nSum += LONGFROMMR(WinSendMsg(hPlain, WM_USER + 1, 0, 0));
    });
    auto c = qxbench::Clock::now();
    benchmark::DoNotOptimize(nSum);
    tOurs += qxbench::Seconds(a, b);
    tRef += qxbench::Seconds(b, c);
    state.SetIterationTime(qxbench::Seconds(a, b));
  }
  PmTestSetModalIdle(nullptr, nullptr);
  state.counters["dragover_per_s"] = tOurs > 0 ? nMoves * double(state.iterations()) / tOurs : 0;
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
}
BENCHMARK(BM_LibraryDragOverAcrossWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
