// The resource manager on records compiled by qxrc: finding, nesting, consuming, bounds.
#include <gtest/gtest.h>
#include <qx.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resource/ResImpl.h"
#include "test_support.h"

namespace {

int sErrors = 0;
void CountError(short nCode) {
  EXPECT_EQ(nCode, 0x100);
  ++sErrors;
}

class ResMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sErrors = 0;
    mpOld = internal::SetResErrorHandler(CountError);
  }
  void TearDown() override { internal::SetResErrorHandler(mpOld); }
  internal::ResErrorHandler mpOld = nullptr;
};

// An owner token for contexts, as a resource constructor's object would be.
struct Owner : Resource {};

USHORT Word(void* p, int nOffset = 0) { return internal::ReadU16(static_cast<BYTE*>(p) + nOffset); }

std::string ModuleDir() {
  char path[1024];
  EXPECT_EQ(DosQueryModuleName(0, sizeof path, path), NO_ERROR);
  return std::filesystem::path(path).parent_path().string();
}

TEST_F(ResMgrTest, ModulesByNameMarkerAndFailureHandle) {
  {
    ResMgr exe(nullptr);
    EXPECT_EQ(exe.GetModule(), 0u);
    EXPECT_EQ(sErrors, 0);
  }
  // A bare name loses its extension; a path keeps it.
  const std::string path = ModuleDir() + "/libqxrestest.so";
  for (const char* name : {"QXRESTEST", "qxrestest.dll", path.c_str()}) {
    ResMgr m(name);
    EXPECT_NE(m.GetModule(), RSC_FAILMODULE) << name;
    Owner o;
    ASSERT_TRUE(m.GetResource(RSC_STRING, 1, nullptr, &o)) << name;
    EXPECT_EQ(Word(m.GetPosition(), 8), 'f' | 'r' << 8);
    m.PopContext(&o);
  }
  EXPECT_EQ(sErrors, 0);
  {
    ResMgr m((ModuleDir() + "/libqxrestest").c_str());  // a path is not given an extension
    EXPECT_EQ(m.GetModule(), RSC_FAILMODULE);
    EXPECT_EQ(sErrors, 1);
  }
  // A module without the marker, and a truncated copy of a real module: the error, then the
  // failure handle.
  const std::string truncated = qxtest::OutputDir() + "/libqxtruncated.so";
  {
    std::filesystem::copy_file(path, truncated,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);
  }
  for (const char* name : {"QXNOMARKER", truncated.c_str()}) {
    sErrors = 0;
    ResMgr m(name);
    EXPECT_EQ(m.GetModule(), RSC_FAILMODULE) << name;
    EXPECT_EQ(sErrors, 1) << name;
  }
  // The failure handle: every lookup fails with the error; nothing is ever released.
  sErrors = 0;
  ResMgr bad("NOSUCHMODULE");
  EXPECT_EQ(bad.GetModule(), RSC_FAILMODULE);
  EXPECT_EQ(sErrors, 1);
  Owner o;
  EXPECT_FALSE(bad.GetResource(RSC_STRING, 1, nullptr, &o));
  EXPECT_EQ(sErrors, 2);
  EXPECT_EQ(bad.GetDepth(), 1);        // the failed context stays open and empty
  EXPECT_EQ(bad.GetLocalAvail(), 0);
  EXPECT_EQ(Word(bad.GetPosition()), 0);  // reads nothing it does not own
  bad.Increment(8);
  EXPECT_EQ(bad.GetDepth(), 1);
  EXPECT_FALSE(bad.IsAvailable(RSC_STRING, 1, nullptr, &o));
  bad.PopContext(&o);
  EXPECT_EQ(bad.GetDepth(), 0);
}

// A module with resources but without the marker serves none of them, and is let go.
TEST_F(ResMgrTest, ModuleWithoutMarkerServesNothing) {
  // string 1 "x" and no marker
  static const unsigned char kTable[] = {
      'Q', 'X', 'R', 'E', 'S', 'T', 'B', 'L', 1, 0, 0, 0, 46, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
      0x11, 0x01, 1, 0, 36, 0, 0, 0, 10, 0, 0, 0,
      1, 0, 0x11, 0x01, 10, 0, 10, 0, 'x', 0};
  ASSERT_EQ(PmRegisterModule("QXUNMARKED", kTable, sizeof kTable), NO_ERROR);
  HMODULE h = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "QXUNMARKED", &h), NO_ERROR);
  PVOID p = nullptr;
  ASSERT_EQ(DosGetResource(h, RSC_STRING, 1, &p), NO_ERROR);  // the record is there
  DosFreeResource(p);
  {
    ResMgr m("QXUNMARKED");
    EXPECT_EQ(sErrors, 1);
    EXPECT_EQ(m.GetModule(), RSC_FAILMODULE);
    Owner o;
    EXPECT_FALSE(m.IsAvailable(RSC_STRING, 1, nullptr, &o));
    EXPECT_FALSE(m.GetResource(RSC_STRING, 1, nullptr, &o));
    EXPECT_EQ(sErrors, 2);
    EXPECT_EQ(m.GetLocalAvail(), 0);
    m.PopContext(&o);
    ResMgr* pOld = Resource::GetResManager();
    Resource::SetResManager(&m);
    EXPECT_EQ(String(ResId(1)).Len(), 0);
    Resource::SetResManager(pOld);
    EXPECT_EQ(PmQueryResourceRefs(h), 0u);
  }
  // The manager dropped its own load at once: ours is the only one left.
  EXPECT_EQ(DosFreeModule(h), NO_ERROR);
  EXPECT_EQ(DosFreeModule(h), ERROR_INVALID_HANDLE);
  PmRegisterModule("QXUNMARKED", nullptr, 0);
}

TEST_F(ResMgrTest, ModuleRecordFreedOnceSubRecordNever) {
  ResMgr m("QXRESTEST");
  HMODULE h = m.GetModule();
  Owner outer, inner;
  ASSERT_TRUE(m.GetResource(RSC_WINDOW, 2, nullptr, &outer));
  EXPECT_EQ(PmQueryResourceRefs(h), 1u);
  ASSERT_TRUE(m.GetResource(RSC_STRING, 3, nullptr, &inner));
  EXPECT_EQ(PmQueryResourceRefs(h), 1u);
  m.Increment(ResMgr::GetStringSize("inner") + 8);  // auto-close: no free of the sub-record
  EXPECT_EQ(m.GetDepth(), 1);
  EXPECT_EQ(PmQueryResourceRefs(h), 1u);
  m.PopContext(&outer);
  EXPECT_EQ(PmQueryResourceRefs(h), 0u);
  EXPECT_EQ(sErrors, 0);
}

TEST_F(ResMgrTest, ConsumingClosesOnlyRecordsWithoutSubRecords) {
  ResMgr m(nullptr);
  Owner o;
  ASSERT_TRUE(m.GetResource(RSC_RESOURCE, 101, nullptr, &o));
  m.Increment(8);
  EXPECT_EQ(m.GetLocalAvail(), 4);
  EXPECT_EQ(Word(m.GetPosition()), 7);
  m.Increment(3);
  EXPECT_EQ(m.GetDepth(), 1);
  m.Increment(1);  // the last local byte
  EXPECT_EQ(m.GetDepth(), 0);
  // The next record opens at the same depth.
  ASSERT_TRUE(m.GetResource(RSC_WINDOW, 100, nullptr, &o));
  EXPECT_EQ(m.GetDepth(), 1);
  m.Increment(10);  // all local data of a record with sub-records
  EXPECT_EQ(m.GetDepth(), 1);
  EXPECT_EQ(m.GetRemainSize(), 10 + 10);
  m.PopContext(&o);
  EXPECT_EQ(m.GetDepth(), 0);
  m.PopContext(&o);  // nothing open: no effect
  EXPECT_EQ(m.GetDepth(), 0);
}

TEST_F(ResMgrTest, SubRecordsByTypeThenIdFirstWins) {
  ResMgr m(nullptr);
  Owner o, s;
  ASSERT_TRUE(m.GetResource(RSC_WINDOW, 100, nullptr, &o));
  struct Case {
    USHORT type, id, word;  // first word of the local data
  } cases[] = {{RSC_RESOURCE, 5, 55}, {RSC_STRING, 5, 's' | 't' << 8}, {RSC_RESOURCE, 6, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(m.GetResource(short(c.type), c.id, nullptr, &s));
    EXPECT_EQ(m.GetDepth(), 2);
    EXPECT_EQ(Word(m.GetPosition(), 8), c.word);
    m.PopContext(&s);
  }
  // Not among the sub-records: the module is asked (and has it at top level).
  ASSERT_TRUE(m.GetResource(RSC_STRING, 1, nullptr, &s));
  EXPECT_EQ(Word(m.GetPosition(), 8), 'H' | 'e' << 8);
  m.PopContext(&s);
  EXPECT_FALSE(m.GetResource(RSC_RESOURCE, 7, nullptr, &s));
  EXPECT_EQ(sErrors, 1);
  m.PopContext(&s);
  m.PopContext(&o);
}

TEST_F(ResMgrTest, ManySubRecordsByIdInAnyOrder) {
  // A dialog-like record: 200 controls (id i, first word i), then a second record of id 7
  // (first word 9999), a record that does not fit, and one after it that is never reached.
  std::vector<BYTE> aRec;
  auto put = [&](USHORT n) { aRec.push_back(BYTE(n)), aRec.push_back(BYTE(n >> 8)); };
  auto sub = [&](USHORT nId, USHORT nWord, USHORT nGlobal = 10) {
    put(nId), put(RSC_PUSHBUTTON), put(nGlobal), put(10), put(nWord);
  };
  put(1), put(RSC_MODALDIALOG), put(0), put(8);
  for (USHORT i = 0; i < 200; ++i) sub(i, i);
  sub(7, 9999);
  sub(300, 1, 0);  // a zero global size ends the walk
  sub(301, 2);
  aRec[4] = BYTE(aRec.size()), aRec[5] = BYTE(aRec.size() >> 8);
  ResMgr m(nullptr);
  Owner o, s;
  ASSERT_TRUE(m.GetResource(RSC_MODALDIALOG, 0, reinterpret_cast<RSHEADER_TYPE*>(aRec.data()), &o));
  for (int i = 199; i >= 0; --i) {
    ASSERT_TRUE(m.GetResource(RSC_PUSHBUTTON, USHORT(i), nullptr, &s)) << i;
    EXPECT_EQ(Word(m.GetPosition(), 8), USHORT(i));
    m.PopContext(&s);
  }
  EXPECT_EQ(sErrors, 0);
  for (USHORT nId : {300, 301}) {
    EXPECT_FALSE(m.IsAvailable(RSC_PUSHBUTTON, nId, nullptr, &o)) << nId;
  }
  m.PopContext(&o);
  // The same bytes again in a new context: the first record of id 7 still wins.
  ASSERT_TRUE(m.GetResource(RSC_MODALDIALOG, 0, reinterpret_cast<RSHEADER_TYPE*>(aRec.data()), &o));
  ASSERT_TRUE(m.GetResource(RSC_PUSHBUTTON, 7, nullptr, &s));
  EXPECT_EQ(Word(m.GetPosition(), 8), 7);
  m.PopContext(&s);
  m.PopContext(&o);
}

TEST_F(ResMgrTest, Availability) {
  ResMgr m(nullptr);
  Owner o, other;
  ASSERT_TRUE(m.GetResource(RSC_WINDOW, 100, nullptr, &o));
  RSHEADER_TYPE* rec = static_cast<RSHEADER_TYPE*>(m.GetPosition());
  EXPECT_TRUE(m.IsAvailable(RSC_WINDOW, 0, rec, &o));
  EXPECT_FALSE(m.IsAvailable(RSC_STRING, 0, rec, &o));
  EXPECT_TRUE(m.IsAvailable(RSC_STRING, 5, nullptr, &o));    // a sub-record
  EXPECT_TRUE(m.IsAvailable(RSC_STRING, 1, nullptr, &o));    // not a sub-record: the module
  EXPECT_FALSE(m.IsAvailable(RSC_WINDOW, 0, rec, &other));   // not the owner, an address
  EXPECT_FALSE(m.IsAvailable(RSC_STRING, 5, nullptr, &other));  // probes the module only
  EXPECT_TRUE(m.IsAvailable(RSC_STRING, 1, nullptr, &other));
  EXPECT_FALSE(m.IsAvailable(RSC_STRING, 999, nullptr, &other));
  EXPECT_EQ(m.GetDepth(), 1);
  EXPECT_EQ(PmQueryResourceRefs(0), 1u);  // the probes released their blocks
  m.PopContext(&o);
  EXPECT_EQ(sErrors, 0);
}

TEST_F(ResMgrTest, StringSize) {
  const char* texts[] = {"", "a", "ab", "abc", "abcd"};
  USHORT sizes[] = {2, 2, 4, 4, 6};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ResMgr::GetStringSize(texts[i]), sizes[i]) << i;
}

TEST_F(ResMgrTest, StackDepthLimit) {
  ResMgr m(nullptr);
  Owner o;
  ASSERT_TRUE(m.GetResource(RSC_WINDOW, 100, nullptr, &o));
  RSHEADER_TYPE* rec = static_cast<RSHEADER_TYPE*>(m.GetPosition());
  for (int i = 2; i <= 31; ++i) ASSERT_TRUE(m.GetResource(RSC_WINDOW, 0, rec, &o)) << i;
  EXPECT_EQ(m.GetDepth(), 31);
  EXPECT_FALSE(m.GetResource(RSC_WINDOW, 0, rec, &o));
  EXPECT_EQ(m.GetDepth(), 31);
  EXPECT_EQ(sErrors, 1);
  // A resource constructor at full depth leaves the open records alone.
  ResMgr* pOld = Resource::GetResManager();
  Resource::SetResManager(&m);
  void* pos = m.GetPosition();
  Resource r{ResId(USHORT(101))};
  EXPECT_EQ(m.GetDepth(), 31);
  EXPECT_EQ(m.GetPosition(), pos);
  EXPECT_EQ(sErrors, 2);
  Resource::SetResManager(pOld);
  while (m.GetDepth() > 0) m.PopContext(&o);
  EXPECT_EQ(PmQueryResourceRefs(0), 0u);
}

// A type set by the caller or a derived class survives the base constructors.
struct PushLike : Resource {
  explicit PushLike(const ResId& r) : Resource(r.GetRT() == RSC_NOTYPE ? r.SetRT(RSC_WINDOW) : r) {}
};

TEST_F(ResMgrTest, TypeDefaultingThroughBaseConstructors) {
  ResMgr m(nullptr);
  ResMgr* pOld = Resource::GetResManager();
  Resource::SetResManager(&m);
  ResId plain(USHORT(101));
  { Resource r(plain); }
  EXPECT_EQ(plain.GetRT(), RSC_RESOURCE);
  EXPECT_EQ(m.GetDepth(), 1);  // header consumed, 4 bytes of data left
  m.Increment(4);
  EXPECT_EQ(m.GetDepth(), 0);
  ResId derived(USHORT(100));
  { PushLike p(derived); }
  EXPECT_EQ(derived.GetRT(), RSC_WINDOW);
  EXPECT_EQ(Word(m.GetPosition()), 0x1234);
  m.PopContext(nullptr);
  ResId preset(USHORT(101), RSC_RESOURCE);
  { PushLike p(preset); }
  EXPECT_EQ(preset.GetRT(), RSC_RESOURCE);
  EXPECT_EQ(Word(m.GetPosition()), 7);
  m.PopContext(nullptr);
  EXPECT_EQ(sErrors, 0);
  Resource::SetResManager(pOld);
}

TEST_F(ResMgrTest, CurrentAndDefaultManager) {
  internal::DeInitResMgr();
  Resource::SetResManager(nullptr);
  ResMgr* pDef = Resource::GetResManager();
  ASSERT_NE(pDef, nullptr);
  EXPECT_EQ(pDef->GetModule(), 0u);
  EXPECT_EQ(Resource::GetResManager(), pDef);
  ResMgr other("QXRESTEST");
  Resource::SetResManager(&other);
  EXPECT_EQ(Resource::GetResManager(), &other);
  Resource::SetResManager(nullptr);
  EXPECT_EQ(Resource::GetResManager(), pDef);  // the default again, not a new one
  Resource::SetResManager(&other);
  internal::DeInitResMgr();  // the current one is the application's: it stays
  EXPECT_EQ(internal::CurResMgr(), &other);
  EXPECT_EQ(internal::DefResMgr(), nullptr);
  Resource::SetResManager(nullptr);
  EXPECT_EQ(sErrors, 0);
}

// Damaged records are not found and nothing outside them is read.
TEST_F(ResMgrTest, BoundsOfRecords) {
  ResMgr m(nullptr);
  Owner o, s;
  for (USHORT id : {200, 201, 202}) {
    sErrors = 0;
    EXPECT_FALSE(m.GetResource(RSC_RESOURCE, id, nullptr, &o)) << id;
    EXPECT_EQ(sErrors, 1) << id;
    EXPECT_EQ(m.GetLocalAvail(), 0);
    m.PopContext(&o);
    EXPECT_EQ(PmQueryResourceRefs(0), 0u) << id;  // the damaged block was given back
  }
  // The walk through sub-records stops at the one that overruns its parent.
  sErrors = 0;
  ASSERT_TRUE(m.GetResource(RSC_WINDOW, 203, nullptr, &o));
  EXPECT_TRUE(m.GetResource(RSC_RESOURCE, 1, nullptr, &s));
  m.PopContext(&s);
  for (USHORT id : {2, 3}) {
    EXPECT_FALSE(m.GetResource(RSC_RESOURCE, id, nullptr, &s)) << id;
    m.PopContext(&s);
  }
  EXPECT_EQ(sErrors, 2);
  m.PopContext(&o);

  // In memory: a record by address is checked against the record that holds it.
  BYTE outer[24] = {1, 0, 0x10, 1, 24, 0, 8, 0,   // global 24, local 8
                    2, 0, 0x10, 1, 12, 0, 12, 0, 5, 0, 0, 0,  // sub-record, 12 bytes
                    3, 0, 0x10, 1};                // truncated header at the end
  sErrors = 0;
  ASSERT_TRUE(m.GetResource(RSC_RESOURCE, 0, reinterpret_cast<RSHEADER_TYPE*>(outer), &o));
  EXPECT_TRUE(m.GetResource(RSC_RESOURCE, 2, nullptr, &s));
  m.PopContext(&s);
  EXPECT_FALSE(m.GetResource(RSC_RESOURCE, 3, nullptr, &s));  // would need bytes past 24
  m.PopContext(&s);
  outer[12] = 40;  // the sub-record now claims more than its parent holds
  EXPECT_FALSE(m.GetResource(RSC_RESOURCE, 0, reinterpret_cast<RSHEADER_TYPE*>(outer + 8), &s));
  m.PopContext(&s);
  // A zero size ends the walk (the sub-records are indexed when the record is first asked, so
  // the changed bytes are opened afresh).
  m.PopContext(&o);
  outer[12] = 0;
  ASSERT_TRUE(m.GetResource(RSC_RESOURCE, 0, reinterpret_cast<RSHEADER_TYPE*>(outer), &o));
  EXPECT_FALSE(m.GetResource(RSC_RESOURCE, 2, nullptr, &s));
  m.PopContext(&s);
  m.PopContext(&o);
  EXPECT_EQ(sErrors, 3);
  // A sound record of another type is refused but held by its context.
  EXPECT_FALSE(m.GetResource(RSC_STRING, 0, reinterpret_cast<RSHEADER_TYPE*>(outer), &o));
  EXPECT_EQ(m.GetPosition(), outer);
  EXPECT_EQ(sErrors, 4);
  m.PopContext(&o);
  BYTE small[8] = {1, 0, 0x10, 1, 8, 0, 6, 0};  // local size below the header
  EXPECT_FALSE(m.GetResource(RSC_RESOURCE, 0, reinterpret_cast<RSHEADER_TYPE*>(small), &o));
  m.PopContext(&o);
  // Consuming never moves the read position out of the record.
  BYTE rec[12] = {1, 0, 0x10, 1, 12, 0, 10, 0, 1, 0, 2, 0};
  ASSERT_TRUE(m.GetResource(RSC_RESOURCE, 0, reinterpret_cast<RSHEADER_TYPE*>(rec), &o));
  EXPECT_EQ(m.Increment(100), rec + 12);
  EXPECT_EQ(m.GetDepth(), 1);
  m.PopContext(&o);
  EXPECT_EQ(m.GetDepth(), 0);
}

}  // namespace
