// Memory objects: pages, commit state, access, shared blocks and their accesses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "pm/dos.h"

namespace {

// Exercises the Dos memory calls on private, shared and named blocks, checking return codes, run
// lengths and flags after each change of state. Sizes are expressed in the host's page size,
// because allocation and commit state work in whole pages. Within a test the steps build on each
// other, so their order matters.
const ULONG kPage = static_cast<ULONG>(sysconf(_SC_PAGESIZE));

// Works through one private block in sequence; each query depends on the commit state left by the
// step before it.
TEST(Memory, PagesCommitAndQuery) {
  PVOID p = nullptr;
  // One byte over three pages takes a fourth: with 4096-byte pages, 12289 bytes become 16384.
  ASSERT_EQ(DosAllocMem(&p, 3 * kPage + 1, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
  std::memset(p, 0xAB, 4 * kPage);  // the size is rounded up to whole pages
  // The length is read as well as written: it goes in as the most to report and comes back as the
  // length of the run. It must be reset before a query, or the last answer would cap the next one.
  ULONG cb = ~0u, flags = 0;
  ASSERT_EQ(DosQueryMem(p, &cb, &flags), NO_ERROR);
  EXPECT_EQ(cb, 4 * kPage);
  EXPECT_EQ(flags, ULONG(PAG_COMMIT | PAG_READ | PAG_WRITE | PAG_BASE));

  // Decommitting the second page splits the block into runs.
  char* second = static_cast<char*>(p) + kPage;
  ASSERT_EQ(DosSetMem(second, kPage, PAG_DECOMMIT), NO_ERROR);
  cb = ~0u;
  ASSERT_EQ(DosQueryMem(p, &cb, &flags), NO_ERROR);
  // The run stops where the flags change, so only the first page is reported although the block
  // has four.
  EXPECT_EQ(cb, kPage);
  cb = ~0u;
  // An address inside a page counts from the page's start: the answer is a full page, not a page
  // less 10 bytes.
  ASSERT_EQ(DosQueryMem(second + 10, &cb, &flags), NO_ERROR);
  EXPECT_EQ(cb, kPage);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(DosSetMem(second, kPage, PAG_READ), ERROR_ACCESS_DENIED);  // not committed
  ASSERT_EQ(DosSetMem(second, kPage, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
  // The page held 0xAB before it was decommitted, so a zero here shows that the old contents are
  // gone.
  EXPECT_EQ(second[0], 0);  // committed again, zeroed
  cb = 100;  // the answer never exceeds the asked length
  ASSERT_EQ(DosQueryMem(p, &cb, &flags), NO_ERROR);
  EXPECT_EQ(cb, 100u);
  EXPECT_EQ(DosFreeMem(second), ERROR_INVALID_ADDRESS);  // not the start
  EXPECT_EQ(DosFreeMem(p), NO_ERROR);
  EXPECT_EQ(DosFreeMem(p), ERROR_INVALID_ADDRESS);
  cb = kPage;
  // Querying a freed address succeeds and reports PAG_FREE; p is only passed as a number here, not
  // read through.
  ASSERT_EQ(DosQueryMem(p, &cb, &flags), NO_ERROR);
  EXPECT_EQ(flags, ULONG(PAG_FREE));

  EXPECT_EQ(DosAllocMem(&p, 0, PAG_COMMIT | PAG_READ), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosAllocMem(&p, 10, PAG_COMMIT), ERROR_INVALID_PARAMETER);  // no access
  // OBJ_GIVEABLE belongs to shared memory and is refused for a private block.
  EXPECT_EQ(DosAllocMem(&p, 10, PAG_READ | OBJ_GIVEABLE), ERROR_INVALID_PARAMETER);
}

TEST(Memory, SharedBlocksLiveUntilTheirLastAccessIsFreed) {
  const ULONG kFlags = PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE;
  PVOID p = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&p, nullptr, 20, kFlags), NO_ERROR);
  ULONG cb = ~0u, flags = 0;
  ASSERT_EQ(DosQueryMem(p, &cb, &flags), NO_ERROR);
  EXPECT_TRUE(flags & PAG_SHARED);
  // The allocation holds the first access, this call adds a second and the give to the own process
  // a third. The refused give below adds none.
  ASSERT_EQ(DosGetSharedMem(p, PAG_READ), NO_ERROR);
  ASSERT_EQ(DosGiveSharedMem(p, DosQueryCurrentProcess(), PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_EQ(DosGiveSharedMem(p, DosQueryCurrentProcess() + 1, PAG_READ), ERROR_INVALID_PROCID);
  // Three accesses need three frees; the query before each one shows that the block is still
  // there.
  for (int i = 0; i < 3; ++i) {
    cb = 1;
    ASSERT_EQ(DosQueryMem(p, &cb, &flags), NO_ERROR);
    EXPECT_NE(flags, ULONG(PAG_FREE)) << i;
    EXPECT_EQ(DosFreeMem(p), NO_ERROR);
  }
  cb = 1;
  ASSERT_EQ(DosQueryMem(p, &cb, &flags), NO_ERROR);
  EXPECT_EQ(flags, ULONG(PAG_FREE));

  // Private memory and shared memory without the right cannot be got.
  PVOID priv = nullptr, locked = nullptr;
  ASSERT_EQ(DosAllocMem(&priv, 10, PAG_COMMIT | PAG_READ), NO_ERROR);
  EXPECT_EQ(DosGetSharedMem(priv, PAG_READ), ERROR_INVALID_ADDRESS);
  // Allocated without OBJ_GETTABLE, which is why the get is denied.
  ASSERT_EQ(DosAllocSharedMem(&locked, nullptr, 10, PAG_COMMIT | PAG_READ), NO_ERROR);
  EXPECT_EQ(DosGetSharedMem(locked, PAG_READ), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosFreeMem(priv), NO_ERROR);
  EXPECT_EQ(DosFreeMem(locked), NO_ERROR);

  // Named blocks.
  PVOID named = nullptr, found = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&named, "\\SHAREMEM\\QX\\TABLE", 10, PAG_COMMIT | PAG_READ), NO_ERROR);
  // Names are compared without regard to case, so the lower-case spelling collides with the
  // existing block.
  EXPECT_EQ(DosAllocSharedMem(&found, "\\sharemem\\qx\\table", 10, PAG_COMMIT | PAG_READ),
            ERROR_ALREADY_EXISTS);
  EXPECT_EQ(DosAllocSharedMem(&found, "TABLE", 10, PAG_COMMIT | PAG_READ), ERROR_INVALID_NAME);
  // Getting by name yields the same address and a second access, hence the two frees below. The
  // name disappears with the last of them.
  ASSERT_EQ(DosGetNamedSharedMem(&found, "\\SHAREMEM\\QX\\TABLE", PAG_READ), NO_ERROR);
  EXPECT_EQ(found, named);
  EXPECT_EQ(DosFreeMem(found), NO_ERROR);
  EXPECT_EQ(DosFreeMem(named), NO_ERROR);
  EXPECT_EQ(DosGetNamedSharedMem(&found, "\\SHAREMEM\\QX\\TABLE", PAG_READ), ERROR_FILE_NOT_FOUND);
}

}  // namespace
