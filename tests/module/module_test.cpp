// Modules loaded by name and their compiled resources; the executable's own resources.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/module_table.h"
#include "test_support.h"

namespace {

std::vector<unsigned char> StringRecord(unsigned id, const char* text) {
  size_t n = std::strlen(text) + 1;
  size_t local = 8 + n + (n & 1);
  std::vector<unsigned char> r = {uint8_t(id), uint8_t(id >> 8), 0x11, 0x01,
                                  uint8_t(local), 0, uint8_t(local), 0};
  for (size_t i = 0; i < n; ++i) r.push_back(static_cast<unsigned char>(text[i]));
  if (n & 1) r.push_back(0);
  return r;
}

std::vector<unsigned char> Get(HMODULE h, ULONG type, ULONG id) {
  PVOID p = reinterpret_cast<PVOID>(1);
  if (DosGetResource(h, type, id, &p) != NO_ERROR) {
    EXPECT_EQ(p, nullptr);
    return {};
  }
  ULONG size = 0;
  EXPECT_EQ(DosQueryResourceSize(h, type, id, &size), NO_ERROR);
  auto* b = static_cast<unsigned char*>(p);
  std::vector<unsigned char> bytes(b, b + size);
  EXPECT_EQ(DosFreeResource(p), NO_ERROR);
  return bytes;
}

namespace fs = std::filesystem;

// A fresh folder of the test's output, and the folder the test program and its modules are in.
fs::path ScratchDir(const char* pName) {
  fs::path dir = fs::path(qxtest::OutputDir()) / pName;
  fs::create_directories(dir);
  return dir;
}

fs::path ExeDir() {
  char exe[512];
  EXPECT_EQ(DosQueryModuleName(0, sizeof exe, exe), NO_ERROR);
  return fs::path(exe).parent_path();
}

TEST(Module, LoadsByNameAndAnswersCompiledBytes) {
  HMODULE h = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "QXTESTRES", &h), NO_ERROR);
  EXPECT_NE(h, 0u);
  EXPECT_EQ(Get(h, 0x111, 1), StringRecord(1, "module"));
  EXPECT_EQ(Get(h, 0x111, 2), StringRecord(2, "second"));
  EXPECT_EQ(Get(h, 0x110, 7), (std::vector<unsigned char>{7, 0, 0x10, 1, 14, 0, 14, 0, 1, 0, 2, 0, 3, 0}));
  // The marker the compiler adds to every module.
  EXPECT_EQ(Get(h, 0x102, 131), (std::vector<unsigned char>{131, 0, 2, 1, 8, 0, 8, 0}));
  EXPECT_TRUE(Get(h, 0x111, 3).empty());
  PVOID p = nullptr;
  EXPECT_EQ(DosGetResource(h, 0x111, 3, &p), ERROR_RESOURCE_NOT_FOUND);

  // The resource stays valid until it is freed, once.
  ASSERT_EQ(DosGetResource(h, 0x111, 1, &p), NO_ERROR);
  EXPECT_EQ(PmQueryResourceRefs(h), 1u);
  EXPECT_EQ(DosFreeResource(p), NO_ERROR);
  EXPECT_EQ(DosFreeResource(p), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(PmQueryResourceRefs(h), 0u);

  char name[512];
  ASSERT_EQ(DosQueryModuleName(h, sizeof name, name), NO_ERROR);
  EXPECT_EQ(std::filesystem::path(name).filename(), "libqxtestres.so");
  EXPECT_EQ(DosQueryModuleName(h, 4, name), ERROR_BAD_LENGTH);

  // A second load answers the same module; it goes away with the last free.
  HMODULE h2 = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "qxtestres", &h2), NO_ERROR);
  EXPECT_EQ(h2, h);
  EXPECT_EQ(DosFreeModule(h), NO_ERROR);
  EXPECT_EQ(Get(h, 0x111, 1), StringRecord(1, "module"));
  EXPECT_EQ(DosFreeModule(h), NO_ERROR);
  EXPECT_EQ(DosFreeModule(h), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosGetResource(h, 0x111, 1, &p), ERROR_INVALID_HANDLE);
}

TEST(Module, ExecutableIsModuleZero) {
  EXPECT_EQ(Get(0, 0x111, 1), StringRecord(1, "program"));
  EXPECT_TRUE(Get(0, 0x111, 2).empty());
  char name[512];
  ASSERT_EQ(DosQueryModuleName(0, sizeof name, name), NO_ERROR);
  EXPECT_EQ(std::filesystem::path(name).filename(), "platform_module");
  EXPECT_EQ(DosFreeModule(0), ERROR_INVALID_HANDLE);
}

TEST(Module, TableOfADependencyIsNotTheModules) {
  HMODULE h = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "QXTESTDEP", &h), NO_ERROR);
  PVOID p = nullptr;
  EXPECT_EQ(DosGetResource(h, 0x111, 1, &p), ERROR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(DosGetResource(h, 0x102, 131, &p), ERROR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(DosFreeModule(h), NO_ERROR);
}

TEST(Module, SearchPathAndFailure) {
  // A module that lies only in a folder of PM_LIBPATH, and one named by its path.
  fs::path dir = ScratchDir("module_path");
  fs::copy_file(ExeDir() / "libqxtestres.so", dir / "libqxmoved.so",
                fs::copy_options::overwrite_existing);
  std::string old = std::getenv("PM_LIBPATH") ? std::getenv("PM_LIBPATH") : "";
  setenv("PM_LIBPATH", ("/nonexistent:" + dir.string()).c_str(), 1);
  HMODULE h = 0;
  EXPECT_EQ(DosLoadModule(nullptr, 0, "QXMOVED", &h), NO_ERROR);
  EXPECT_EQ(Get(h, 0x111, 2), StringRecord(2, "second"));
  EXPECT_EQ(DosFreeModule(h), NO_ERROR);
  setenv("PM_LIBPATH", old.c_str(), 1);

  std::string path = (dir / "libqxmoved.so").string();
  ASSERT_EQ(DosLoadModule(nullptr, 0, path.c_str(), &h), NO_ERROR);
  EXPECT_EQ(Get(h, 0x111, 1), StringRecord(1, "module"));
  EXPECT_EQ(DosFreeModule(h), NO_ERROR);

  char fail[8] = "x";
  h = 77;
  EXPECT_EQ(DosLoadModule(fail, sizeof fail, "NOSUCHMODULE", &h), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(h, 77u);
  EXPECT_STREQ(fail, "NOSUCHM");
  EXPECT_EQ(DosLoadModule(nullptr, 0, "", &h), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosLoadModule(nullptr, 0, (dir / "missing.so").c_str(), &h), ERROR_MOD_NOT_FOUND);
}

// Damaged copies of a real module are refused before the system loader maps them: a
// segment past the end of the file would fault inside the loader.
TEST(Module, DamagedFilesAreRefused) {
  fs::path dir = ScratchDir("module_damaged");
  std::vector<unsigned char> good;
  {
    FILE* f = std::fopen((ExeDir() / "libqxtestres.so").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    for (int c; (c = std::fgetc(f)) != EOF;) good.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
  }
  ASSERT_GT(good.size(), 4096u);
  auto u64 = [&](size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | good[at + i];
    return v;
  };
  auto put64 = [](std::vector<unsigned char>& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  const size_t phoff = u64(32);
  size_t lastLoad = 0;  // the program header of the last loadable segment
  for (size_t i = 0; i < size_t(good[56] | good[57] << 8); ++i)
    if (good[phoff + i * 56] == 1) lastLoad = phoff + i * 56;
  ASSERT_NE(lastLoad, 0u);

  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"cut in half", {good.begin(), good.begin() + good.size() / 2}});
  cases.push_back({"cut inside the header", {good.begin(), good.begin() + 40}});
  cases.push_back({"empty", {}});
  cases.push_back({"text", {'h', 'e', 'l', 'l', 'o'}});
  Case c{"program headers past the end", good};
  put64(c.bytes, 32, good.size() - 8);
  cases.push_back(c);
  c = {"last segment one byte past the end", good};
  put64(c.bytes, lastLoad + 32, good.size() - u64(lastLoad + 8) + 1);
  put64(c.bytes, lastLoad + 40, u64(lastLoad + 40) + good.size());
  cases.push_back(c);
  c = {"another machine", good};
  c.bytes[18] = 0x28, c.bytes[19] = 0;
  cases.push_back(c);
  c = {"32-bit class", good};
  c.bytes[4] = 1;
  cases.push_back(c);

  const std::string oldPath = std::getenv("PM_LIBPATH") ? std::getenv("PM_LIBPATH") : "";
  for (const Case& k : cases) {
    fs::path file = dir / "libqxdamaged.so";
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!k.bytes.empty()) std::fwrite(k.bytes.data(), 1, k.bytes.size(), f);
    std::fclose(f);
    char fail[512] = "";
    HMODULE h = 77;
    EXPECT_EQ(DosLoadModule(fail, sizeof fail, file.c_str(), &h), ERROR_BAD_FORMAT) << k.what;
    EXPECT_EQ(h, 77u) << k.what;
    EXPECT_STREQ(fail, file.c_str()) << k.what;
    // Found by name on the search path, the same.
    setenv("PM_LIBPATH", dir.c_str(), 1);
    EXPECT_EQ(DosLoadModule(nullptr, 0, "QXDAMAGED", &h), ERROR_BAD_FORMAT) << k.what;
    setenv("PM_LIBPATH", oldPath.c_str(), 1);
  }
  // The intact copy loads from the same place.
  fs::copy_file(ExeDir() / "libqxtestres.so", dir / "libqxintact.so",
                fs::copy_options::overwrite_existing);
  HMODULE h = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, (dir / "libqxintact.so").c_str(), &h), NO_ERROR);
  EXPECT_EQ(Get(h, 0x111, 1), StringRecord(1, "module"));
  EXPECT_EQ(DosFreeModule(h), NO_ERROR);
}

TEST(Module, TableInMemory) {
  // The table of a .res file, registered under a name that DosLoadModule then finds.
  // The last resource is empty: its address is one past the table's last byte.
  std::vector<unsigned char> t(24 + 24 + 8, 0);
  std::memcpy(t.data(), "QXRESTBL", 8);
  t[8] = 1, t[12] = uint8_t(t.size()), t[16] = 2;
  const unsigned char entries[24] = {0x02, 0x01, 131, 0, 48, 0, 0, 0, 8, 0, 0, 0,
                                     0x00, 0x03, 1, 0, 56, 0, 0, 0, 0, 0, 0, 0};
  std::memcpy(&t[24], entries, 24);
  const unsigned char marker[8] = {131, 0, 2, 1, 8, 0, 8, 0};
  std::memcpy(&t[48], marker, 8);
  ASSERT_EQ(PmRegisterModule("QxMemory", t.data(), ULONG(t.size())), NO_ERROR);
  HMODULE h = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "QXMEMORY", &h), NO_ERROR);
  EXPECT_EQ(Get(h, 0x102, 131), std::vector<unsigned char>(marker, marker + 8));
  EXPECT_TRUE(Get(h, 0x300, 1).empty());
  EXPECT_EQ(PmQueryResourceRefs(h), 0u);
  EXPECT_EQ(DosFreeModule(h), NO_ERROR);
  EXPECT_EQ(PmRegisterModule("qxmemory", nullptr, 0), NO_ERROR);
  EXPECT_EQ(DosLoadModule(nullptr, 0, "QXMEMORY", &h), ERROR_MOD_NOT_FOUND);
  t[12] = 200;  // claims more than it holds
  ASSERT_EQ(PmRegisterModule("QxMemory", t.data(), ULONG(t.size())), NO_ERROR);
  EXPECT_EQ(DosLoadModule(nullptr, 0, "QXMEMORY", &h), ERROR_BAD_FORMAT);
  PmRegisterModule("QxMemory", nullptr, 0);
}

// A damaged table yields no resources rather than reads outside it.
TEST(Module, DamagedTables) {
  auto table = [](uint32_t total, uint32_t count, uint32_t off, uint32_t size) {
    std::vector<unsigned char> t(48, 0);
    std::memcpy(t.data(), "QXRESTBL", 8);
    auto put = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) t[at + i] = uint8_t(v >> (8 * i));
    };
    put(8, 1);
    put(12, total);
    put(16, count);
    t[24] = 0x11, t[25] = 1, t[26] = 1;
    put(28, off);
    put(32, size);
    return t;
  };
  struct Case {
    uint32_t total, count, off, size;
    size_t limit;
    bool ok;
  } cases[] = {
      {48, 1, 36, 12, 48, true},
      {48, 1, 36, 12, 0, true},        // size unknown to the loader: the table's own
      {48, 1, 36, 13, 48, false},      // resource runs past the table
      {48, 1, 30, 8, 48, false},       // resource overlaps the entries
      {49, 1, 36, 12, 48, false},      // table claims more than the object holds
      {48, 0x40000000, 36, 12, 48, false},  // entry count past the end
      {20, 0, 0, 0, 48, false},        // shorter than its header
  };
  for (const Case& c : cases) {
    auto t = table(c.total, c.count, c.off, c.size);
    pm::ResourceTable parsed;
    EXPECT_EQ(pm::ParseResourceTable(t.data(), c.limit, parsed), c.ok)
        << c.total << " " << c.count << " " << c.off << " " << c.size;
  }
  auto t = table(48, 1, 36, 12);
  t[0] = 'X';
  pm::ResourceTable parsed;
  EXPECT_FALSE(pm::ParseResourceTable(t.data(), 48, parsed));

  // Of two entries with equal type and id the first wins.
  std::vector<unsigned char> two(60, 0);
  std::memcpy(two.data(), "QXRESTBL", 8);
  two[8] = 1, two[12] = 60, two[16] = 2;
  const unsigned char entries[24] = {0x11, 1, 5, 0, 52, 0, 0, 0, 4, 0, 0, 0,
                                     0x11, 1, 5, 0, 48, 0, 0, 0, 4, 0, 0, 0};
  std::memcpy(&two[24], entries, 24);
  ASSERT_TRUE(pm::ParseResourceTable(two.data(), two.size(), parsed));
  ASSERT_NE(parsed.Find(0x111, 5), nullptr);
  EXPECT_EQ(parsed.Find(0x111, 5)->data, two.data() + 52);
  EXPECT_EQ(parsed.Find(0x111, 6), nullptr);
}

}  // namespace
