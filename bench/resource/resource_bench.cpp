// The resource manager against a plain walk over the same bytes in memory.
//   OpenReadClose    100k small module records opened, read and closed (auto-close)
//   NestedByAddress  a record of 200 sub-records read inline at the read position
//   NestedById       the same 200 sub-records looked up by type and id, as dialogs do
//   DialogById/n     a dialog record of n controls built one by one by id (n = 50, 500), also
//                    reporting ns_per_control: the lookup of the k-th control costs about what
//                    the first one's does, so the figure at 500 stays near the one at 50
// Each reports speed_vs_ref = reference time / ours for the same work.
#include <benchmark/benchmark.h>
#include <qx.h>

#include <chrono>
#include <map>
#include <cstring>
#include <vector>

namespace {

// Fixture builds a resource table in memory, registers it as a module and opens a ResMgr on it; F
// shares that one instance among all benchmarks. Each Manager function walks records through the
// ResMgr, and a Plain function reads the same fields straight from the table. All of them return
// the sum of the fields read. Run times the two sides in turn and finally compares their sums, so
// a walk that skips or misreads a record is reported as an error.
constexpr int kRecords = 1000;  // distinct module records
constexpr int kReads = 100000;  // records opened per run
constexpr int kSubs = 200;

// Appends the low 16 bits, low byte first; higher bits are dropped.
void Put16(std::vector<uint8_t>& r, uint32_t v) {
  r.push_back(uint8_t(v));
  r.push_back(uint8_t(v >> 8));
}
// Overwrites four bytes in place, low byte first, so the vector must already reach at + 4.
void Put32At(std::vector<uint8_t>& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + size_t(i)] = uint8_t(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A small record: header and three u16 fields.
std::vector<uint8_t> Small(uint16_t id, uint16_t type) {
  std::vector<uint8_t> r;
  // The header is id, type, total size and end of the local part. Both sizes are 14: 8 header
  // bytes and 6 of fields, with nothing nested.
  Put16(r, id), Put16(r, type), Put16(r, 14), Put16(r, 14);
  Put16(r, id), Put16(r, id * 3u), Put16(r, 7);
  return r;
}

struct Fixture {
  std::vector<uint8_t> table;
  std::vector<size_t> offsets;  // of each small record in the table
  size_t nested = 0;            // offset of the record with 200 sub-records
  std::map<int, size_t> dialogs;  // offsets of the dialog records by their control count
  ResMgr* mgr = nullptr;

  Fixture() {
    std::vector<std::vector<uint8_t>> res;
    std::vector<uint16_t> types, ids;
    for (int i = 0; i < kRecords; ++i) {
      res.push_back(Small(uint16_t(i), RSC_RESOURCE));
      types.push_back(RSC_RESOURCE), ids.push_back(uint16_t(i));
    }
    std::vector<uint8_t> outer;
    Put16(outer, 1), Put16(outer, RSC_WINDOW), Put16(outer, 8 + 14 * kSubs), Put16(outer, 8);
    for (int i = 0; i < kSubs; ++i) {
      auto s = Small(uint16_t(i), RSC_RESOURCE);
      outer.insert(outer.end(), s.begin(), s.end());
    }
    res.push_back(outer), types.push_back(RSC_WINDOW), ids.push_back(1);
    for (int n : {50, 500}) {
      std::vector<uint8_t> dlg;
      Put16(dlg, uint16_t(n)), Put16(dlg, RSC_MODALDIALOG), Put16(dlg, uint16_t(8 + 14 * n)), Put16(dlg, 8);
      for (int i = 0; i < n; ++i) {
        auto c = Small(uint16_t(i), RSC_PUSHBUTTON);
        dlg.insert(dlg.end(), c.begin(), c.end());
      }
      res.push_back(dlg), types.push_back(RSC_MODALDIALOG), ids.push_back(uint16_t(n));
    }
    res.push_back({131, 0, 2, 1, 8, 0, 8, 0}), types.push_back(RSC_MARKER), ids.push_back(131);
    table.assign(24 + res.size() * 12, 0);
    std::memcpy(table.data(), "QXRESTBL", 8);
    for (size_t i = 0; i < res.size(); ++i) {
      size_t off = table.size();
      table[24 + i * 12] = uint8_t(types[i]), table[25 + i * 12] = uint8_t(types[i] >> 8);
      table[26 + i * 12] = uint8_t(ids[i]), table[27 + i * 12] = uint8_t(ids[i] >> 8);
      Put32At(table, 28 + i * 12, uint32_t(off));
      Put32At(table, 32 + i * 12, uint32_t(res[i].size()));
      table.insert(table.end(), res[i].begin(), res[i].end());
      while (table.size() % 4) table.push_back(0);
      if (i < size_t(kRecords)) offsets.push_back(off);
      if (types[i] == RSC_WINDOW) nested = off;
      if (types[i] == RSC_MODALDIALOG) dialogs[ids[i]] = off;
    }
    Put32At(table, 8, 1);
    Put32At(table, 12, uint32_t(table.size()));
    Put32At(table, 16, uint32_t(res.size()));
    PmRegisterModule("QXBENCHRES", table.data(), ULONG(table.size()));
    mgr = new ResMgr("QXBENCHRES");
  }
};

// Built on the first call and kept until the program ends, so the table outlives each benchmark.
Fixture& F() {
  static Fixture f;
  return f;
}

struct Owner : Resource {};

// One pass of each workload through the manager, and the same bytes read directly.
long ManagerOpenReadClose() {
  ResMgr& m = *F().mgr;
  Owner o;
  long sum = 0;
  for (int i = 0; i < kReads; ++i) {
    m.GetResource(RSC_RESOURCE, USHORT(i % kRecords), nullptr, &o);
    const uint8_t* p = static_cast<const uint8_t*>(m.Increment(8));
    sum += Get16(p) + Get16(p + 2) + Get16(p + 4);
    m.Increment(6);  // the last local byte: the record closes and is given back
  }
  return sum;
}
long PlainOpenReadClose() {
  const Fixture& f = F();
  long sum = 0;
  for (int i = 0; i < kReads; ++i) {
    const uint8_t* rec = f.table.data() + f.offsets[size_t(i % kRecords)];
    const uint8_t* p = rec + 8;
    if (Get16(rec + 6) >= 14) sum += Get16(p) + Get16(p + 2) + Get16(p + 4);
  }
  return sum;
}
long ManagerNestedByAddress() {
  ResMgr& m = *F().mgr;
  Owner o, s;
  long sum = 0;
  m.GetResource(RSC_WINDOW, 1, nullptr, &o);
  m.Increment(8);
  for (int i = 0; i < kSubs; ++i) {
    RSHEADER_TYPE* rec = static_cast<RSHEADER_TYPE*>(m.GetPosition());
    USHORT size = rec->GetGlobOff();
    m.GetResource(RSC_RESOURCE, 0, rec, &s);
    const uint8_t* p = static_cast<const uint8_t*>(m.Increment(8));
    sum += Get16(p) + Get16(p + 2) + Get16(p + 4);
    m.Increment(6);
    m.Increment(size);
  }
  m.PopContext(&o);
  return sum;
}
// The n sub-records of type nSubType of one record, looked up by id while it is open.
long ManagerById(USHORT nType, USHORT nId, USHORT nSubType, int n) {
  ResMgr& m = *F().mgr;
  Owner o, s;
  long sum = 0;
  m.GetResource(short(nType), nId, nullptr, &o);
  m.Increment(8);
  for (int i = 0; i < n; ++i) {
    m.GetResource(short(nSubType), USHORT(i), nullptr, &s);
    const uint8_t* p = static_cast<const uint8_t*>(m.Increment(8));
    sum += Get16(p) + Get16(p + 2) + Get16(p + 4);
    m.Increment(6);
  }
  m.PopContext(&o);
  return sum;
}
// The same sub-records read by a plain walk over the record's bytes.
long PlainSubRecords(size_t nOffset) {
  const uint8_t* rec = F().table.data() + nOffset;
  const uint8_t* end = rec + Get16(rec + 4);
  long sum = 0;
  for (const uint8_t* p = rec + Get16(rec + 6); p < end; p += Get16(p + 4))
    sum += Get16(p + 8) + Get16(p + 10) + Get16(p + 12);
  return sum;
}
long ManagerNestedById() { return ManagerById(RSC_WINDOW, 1, RSC_RESOURCE, kSubs); }
long PlainNested() { return PlainSubRecords(F().nested); }

int sControls = 50;

// The controls of a dialog record built one by one by id, as a dialog's constructors do.
long ManagerDialogById() { return ManagerById(RSC_MODALDIALOG, USHORT(sControls), RSC_PUSHBUTTON, sControls); }
long PlainDialog() { return PlainSubRecords(F().dialogs.at(sControls)); }

// The result is added to rSum so that the work timed here stays in use.
double Seconds(long (*fn)(), long& rSum) {
  auto t0 = std::chrono::steady_clock::now();
  rSum += fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Our time in all.
double Run(benchmark::State& state, long (*ours)(), long (*ref)()) {
  double tOurs = 0, tRef = 0;
  long sum = 0;
  for (auto _ : state) {
    tOurs += Seconds(ours, sum);
    state.PauseTiming();
    tRef += Seconds(ref, sum);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  if (ours() != ref()) state.SkipWithError("the walks disagree");
  return tOurs;
}

void BM_OpenReadClose100k(benchmark::State& s) { Run(s, ManagerOpenReadClose, PlainOpenReadClose); }
void BM_NestedByAddress200(benchmark::State& s) { Run(s, ManagerNestedByAddress, PlainNested); }
void BM_NestedById200(benchmark::State& s) { Run(s, ManagerNestedById, PlainNested); }

void BM_DialogById(benchmark::State& state) {
  sControls = int(state.range(0));
  double tOurs = Run(state, ManagerDialogById, PlainDialog);
  state.counters["ns_per_control"] = tOurs * 1e9 / (double(state.iterations()) * sControls);
}

BENCHMARK(BM_OpenReadClose100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogById)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedByAddress200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedById200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
