// Files: opening actions and access, share modes in and between processes, information, finding
// with patterns and attributes, copying, moving, deleting, folders, names in the code page and
// the path convention, and the refusal of FIFOs and devices.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "pm/dos.h"
#include "pm/testing.h"
#include "../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const ULONG kRead = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE;
const ULONG kOpen = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
const ULONG kCreate = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS;

class Files : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(mDir.empty()); }
  void TearDown() override { PmTestFailWritesAfter(static_cast<ULONG>(-1)); }
  std::string P(const std::string& name) const { return mDir + "/" + name; }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(P(name), std::ios::binary) << text;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(P(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  APIRET Open(const std::string& path, HFILE* hf, ULONG flags, ULONG mode, ULONG* action = nullptr) {
    ULONG a = 0;
    APIRET rc = DosOpen(path.c_str(), hf, &a, 0, FILE_NORMAL, flags, mode, nullptr);
    if (action) *action = a;
    return rc;
  }

  qxtest::TempDir mTemp{"pm-files"};
  const std::string mDir = mTemp.Path();
};

TEST_F(Files, OpenActionsReadWriteAndAccess) {
  struct Case {
    bool exists;
    ULONG flags;
    APIRET rc;
    ULONG action;
    const char* after;  // the file's text afterwards (null: no file)
  };
  const Case cases[] = {
      {true, kOpen, NO_ERROR, FILE_EXISTED, "old"},
      {false, kOpen, ERROR_FILE_NOT_FOUND, 0, nullptr},
      {true, kCreate, NO_ERROR, FILE_TRUNCATED, ""},
      {false, kCreate, NO_ERROR, FILE_CREATED, ""},
      {true, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS, ERROR_OPEN_FAILED, 0, "old"},
      {false, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS, NO_ERROR, FILE_CREATED, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "exists " << c.exists << " flags " << c.flags);
    fs::remove(P("f"));
    if (c.exists) Put("f", "old");
    HFILE hf = 0;
    ULONG action = 0;
    EXPECT_EQ(Open(P("f"), &hf, c.flags, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, &action), c.rc);
    if (c.rc == NO_ERROR) {
      EXPECT_EQ(action, c.action);
      EXPECT_EQ(DosClose(hf), NO_ERROR);
    }
    EXPECT_EQ(fs::exists(P("f")), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(Get("f"), c.after);
    }
  }

  // Reading and writing follow the access the file was opened with.
  HFILE hf = 0;
  ASSERT_EQ(Open(P("f"), &hf, kCreate, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE), NO_ERROR);
  ULONG n = 0;
  char buf[16];
  EXPECT_EQ(DosWrite(hf, "hello", 5, &n), NO_ERROR);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(DosRead(hf, buf, sizeof buf, &n), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosResetBuffer(hf), NO_ERROR);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  EXPECT_EQ(DosClose(hf), ERROR_INVALID_HANDLE);
  ASSERT_EQ(Open(P("f"), &hf, kOpen, kRead), NO_ERROR);
  EXPECT_EQ(DosWrite(hf, "x", 1, &n), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosRead(hf, buf, sizeof buf, &n), NO_ERROR);
  EXPECT_EQ(std::string(buf, n), "hello");
  EXPECT_EQ(DosRead(hf, buf, sizeof buf, &n), NO_ERROR);  // at the end
  EXPECT_EQ(n, 0u);
  DosClose(hf);

  // A new file made read-only.
  ASSERT_EQ(DosOpen(P("ro").c_str(), &hf, &n, 0, FILE_READONLY, kCreate,
                    OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  DosClose(hf);
  EXPECT_EQ(fs::status(P("ro")).permissions() & fs::perms::all, fs::perms(0444));
}

TEST_F(Files, ShareModesBetweenOpens) {
  Put("f", "data");
  struct Case {
    ULONG first, second;
    bool allowed;
  };
  const ULONG R = OPEN_ACCESS_READONLY, W = OPEN_ACCESS_WRITEONLY, RW = OPEN_ACCESS_READWRITE;
  const Case cases[] = {
      {R | OPEN_SHARE_DENYWRITE, R | OPEN_SHARE_DENYWRITE, true},
      {R | OPEN_SHARE_DENYWRITE, W | OPEN_SHARE_DENYNONE, false},
      {R | OPEN_SHARE_DENYNONE, W | OPEN_SHARE_DENYWRITE, true},
      {R | OPEN_SHARE_DENYNONE, R | OPEN_SHARE_DENYWRITE, true},
      {W | OPEN_SHARE_DENYREADWRITE, R | OPEN_SHARE_DENYNONE, false},
      {R | OPEN_SHARE_DENYNONE, RW | OPEN_SHARE_DENYREADWRITE, false},
      {RW | OPEN_SHARE_DENYNONE, RW | OPEN_SHARE_DENYNONE, true},
      {W | OPEN_SHARE_DENYREAD, W | OPEN_SHARE_DENYREAD, true},
      {W | OPEN_SHARE_DENYREAD, R | OPEN_SHARE_DENYNONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
    HFILE a = 0, b = 0;
    ASSERT_EQ(Open(P("f"), &a, kOpen, c.first), NO_ERROR);
    EXPECT_EQ(Open(P("f"), &b, kOpen, c.second), c.allowed ? NO_ERROR : ERROR_SHARING_VIOLATION);
    if (c.allowed) DosClose(b);
    DosClose(a);
    // Once closed, the file opens in any mode again.
    ASSERT_EQ(Open(P("f"), &b, kOpen, RW | OPEN_SHARE_DENYREADWRITE), NO_ERROR);
    DosClose(b);
  }
  // A file open in the process is not deleted under it.
  HFILE a = 0;
  ASSERT_EQ(Open(P("f"), &a, kOpen, kRead), NO_ERROR);
  EXPECT_EQ(DosDelete(P("f").c_str()), ERROR_SHARING_VIOLATION);
  DosClose(a);
  EXPECT_EQ(DosDelete(P("f").c_str()), NO_ERROR);
  EXPECT_EQ(DosDelete(P("f").c_str()), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, ShareModesAreLocksForOtherProcesses) {
  Put("f", "data");
  // Our deny-all open shows as an exclusive lock to another process's own open of the file.
  HFILE a = 0;
  ASSERT_EQ(Open(P("f"), &a, kOpen, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE), NO_ERROR);
  auto otherLocks = [this](int op) {
    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(P("f").c_str(), O_RDONLY);
      _exit(fd >= 0 && flock(fd, op | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  EXPECT_FALSE(otherLocks(LOCK_SH));
  DosClose(a);
  ASSERT_EQ(Open(P("f"), &a, kOpen, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE), NO_ERROR);
  EXPECT_TRUE(otherLocks(LOCK_SH));   // readers share
  EXPECT_FALSE(otherLocks(LOCK_EX));
  DosClose(a);
  EXPECT_TRUE(otherLocks(LOCK_EX));

  // Another process's exclusive lock refuses our opens that deny anything.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(P("f").c_str(), O_RDWR);
    flock(fd, LOCK_EX);
    char c = 1;
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(Open(P("f"), &a, kOpen, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE),
            ERROR_SHARING_VIOLATION);
  EXPECT_EQ(Open(P("f"), &a, kOpen, kRead), NO_ERROR);  // deny-none takes no lock
  DosClose(a);
  (void)!write(done[1], &c, 1);
  waitpid(pid, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  EXPECT_EQ(Open(P("f"), &a, kOpen, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE), NO_ERROR);
  DosClose(a);
}

TEST_F(Files, InformationOfFilesAndPaths) {
  Put("f", std::string(1000, 'x'));
  fs::create_directory(P("sub"));
  Put(".hidden", "");
  HFILE hf = 0;
  ASSERT_EQ(Open(P("f"), &hf, kOpen, kRead), NO_ERROR);
  FILESTATUS3 st{};
  ASSERT_EQ(DosQueryFileInfo(hf, FIL_STANDARD, &st, sizeof st), NO_ERROR);
  EXPECT_EQ(st.cbFile, 1000u);
  EXPECT_EQ(st.attrFile, ULONG(FILE_NORMAL));
  time_t now = time(nullptr);
  struct tm lt {};
  localtime_r(&now, &lt);
  EXPECT_EQ(st.fdateLastWrite.year + 1980, lt.tm_year + 1900);
  EXPECT_EQ(DosQueryFileInfo(hf, FIL_STANDARD, &st, 4), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosQueryFileInfo(hf, 77, &st, sizeof st), ERROR_INVALID_LEVEL);
  DosClose(hf);

  ASSERT_EQ(DosQueryPathInfo(P("sub").c_str(), FIL_STANDARD, &st, sizeof st), NO_ERROR);
  EXPECT_EQ(st.attrFile, ULONG(FILE_DIRECTORY));
  ASSERT_EQ(DosQueryPathInfo(P(".hidden").c_str(), FIL_STANDARD, &st, sizeof st), NO_ERROR);
  EXPECT_EQ(st.attrFile, ULONG(FILE_HIDDEN));
  fs::permissions(P("f"), fs::perms(0440));
  ULONG mode = 0;
  ASSERT_EQ(DosQueryPathInfo(P("f").c_str(), FIL_HOSTMODE, &mode, sizeof mode), NO_ERROR);
  EXPECT_EQ(mode, 0440u);
  ASSERT_EQ(DosQueryPathInfo(P("f").c_str(), FIL_STANDARD, &st, sizeof st), NO_ERROR);
  EXPECT_EQ(st.attrFile, ULONG(FILE_READONLY));

  // Both separators in one path; the full name has '/' only, with "." and ".." resolved.
  std::string mixed = mDir + "\\sub/..\\.\\f";
  ASSERT_EQ(DosQueryPathInfo(mixed.c_str(), FIL_STANDARD, &st, sizeof st), NO_ERROR);
  EXPECT_EQ(st.cbFile, 1000u);
  char full[512];
  ASSERT_EQ(DosQueryPathInfo(mixed.c_str(), FIL_QUERYFULLNAME, full, sizeof full), NO_ERROR);
  EXPECT_EQ(std::string(full), P("f"));

  // Errors: a missing file, a missing folder, a name too long for the disk.
  EXPECT_EQ(DosQueryPathInfo(P("none").c_str(), FIL_STANDARD, &st, sizeof st), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DosQueryPathInfo(P("none/f").c_str(), FIL_STANDARD, &st, sizeof st),
            ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosQueryPathInfo(P(std::string(300, 'n')).c_str(), FIL_STANDARD, &st, sizeof st),
            ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(Open(P("none/f"), &hf, kCreate, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE),
            ERROR_PATH_NOT_FOUND);
}

// Names from DosFindFirst/DosFindNext, one entry per call.
std::vector<std::string> FindAll(const std::string& pattern, ULONG attr) {
  std::vector<std::string> names;
  HDIR h = HDIR_CREATE;
  FILEFINDBUF3 buf;
  ULONG count = 1;
  APIRET rc = DosFindFirst(pattern.c_str(), &h, attr, &buf, sizeof buf, &count, FIL_STANDARD);
  while (rc == NO_ERROR && count == 1) {
    names.push_back(std::string(buf.achName, buf.cchName));
    rc = DosFindNext(h, &buf, sizeof buf, &count);
  }
  if (!names.empty()) {
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(h), NO_ERROR);
  }
  return names;
}

TEST_F(Files, FindPatternsDirectoriesAndAttributes) {
  for (const char* n : {"a.txt", "b.TXT", "readme", "ab.dat", ".hidden"}) Put(n, "x");
  Put("Gr\xC3\xBC\xC3\x9F" "e.txt", "gruss");   // UTF-8 on disk
  Put("\xE6\x97\xA5\xE6\x9C\xAC.txt", "");       // not in the code page: never listed
  fs::create_directory(P("sub"));
  using V = std::vector<std::string>;
  const std::string gruss = "Gr\x81\xE1" "e.txt";  // the same name in code page 850
  struct Case {
    const char* pattern;
    ULONG attr;
    V names;
  };
  const Case cases[] = {
      {"*", FILE_NORMAL, {gruss, "a.txt", "ab.dat", "b.TXT", "readme"}},
      {"*.*", FILE_NORMAL, {gruss, "a.txt", "ab.dat", "b.TXT", "readme"}},
      {"*.txt", FILE_NORMAL, {gruss, "a.txt", "b.TXT"}},
      {"?.txt", FILE_NORMAL, {"a.txt", "b.TXT"}},
      {"a*", FILE_NORMAL, {"a.txt", "ab.dat"}},
      {"readme.*", FILE_NORMAL, {"readme"}},
      {"*", FILE_DIRECTORY, {".", "..", gruss, "a.txt", "ab.dat", "b.TXT", "readme", "sub"}},
      {"*", FILE_HIDDEN, {".hidden", gruss, "a.txt", "ab.dat", "b.TXT", "readme"}},
      {"*", MUST_HAVE_DIRECTORY | FILE_DIRECTORY, {".", "..", "sub"}},
      {"zz*", FILE_DIRECTORY, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FindAll(P(c.pattern), c.attr), c.names);
  }

  // Several entries in one call, chained by their offsets; a buffer too small for one.
  HDIR h = HDIR_CREATE;
  alignas(4) char big[4096];
  ULONG count = 10;
  ASSERT_EQ(DosFindFirst(P("*.txt").c_str(), &h, FILE_NORMAL, big, sizeof big, &count, FIL_STANDARD),
            NO_ERROR);
  ASSERT_EQ(count, 3u);
  auto* e = reinterpret_cast<FILEFINDBUF3*>(big);
  EXPECT_EQ(std::string(e->achName), gruss);
  EXPECT_EQ(e->cbFile, 5u);
  ASSERT_NE(e->oNextEntryOffset, 0u);
  e = reinterpret_cast<FILEFINDBUF3*>(reinterpret_cast<char*>(e) + e->oNextEntryOffset);
  EXPECT_STREQ(e->achName, "a.txt");
  EXPECT_EQ(e->cbFile, 1u);
  e = reinterpret_cast<FILEFINDBUF3*>(reinterpret_cast<char*>(e) + e->oNextEntryOffset);
  EXPECT_STREQ(e->achName, "b.TXT");
  EXPECT_EQ(e->oNextEntryOffset, 0u);
  EXPECT_EQ(DosFindNext(h, big, sizeof big, &count), ERROR_NO_MORE_FILES);
  EXPECT_EQ(DosFindClose(h), NO_ERROR);
  EXPECT_EQ(DosFindClose(h), ERROR_INVALID_HANDLE);
  h = HDIR_CREATE;
  count = 1;
  EXPECT_EQ(DosFindFirst(P("*").c_str(), &h, 0, big, 10, &count, FIL_STANDARD),
            ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosFindFirst(P("none/*").c_str(), &h, 0, big, sizeof big, &count, FIL_STANDARD),
            ERROR_PATH_NOT_FOUND);

  // The name found opens as it was found.
  HFILE hf = 0;
  ASSERT_EQ(Open(P(gruss), &hf, kOpen, kRead), NO_ERROR);
  char buf[8];
  ULONG n = 0;
  ASSERT_EQ(DosRead(hf, buf, sizeof buf, &n), NO_ERROR);
  EXPECT_EQ(std::string(buf, n), "gruss");
  DosClose(hf);
}

TEST_F(Files, CopyMoveDeleteAndFolders) {
  Put("a", "first");
  Put("b", "second");
  EXPECT_EQ(DosCopy(P("a").c_str(), P("b").c_str(), 0), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Get("b"), "second");
  EXPECT_EQ(DosCopy(P("a").c_str(), P("b").c_str(), DCPY_APPEND), NO_ERROR);
  EXPECT_EQ(Get("b"), "secondfirst");
  EXPECT_EQ(DosCopy(P("a").c_str(), P("b").c_str(), DCPY_EXISTING), NO_ERROR);
  EXPECT_EQ(Get("b"), "first");
  EXPECT_EQ(DosCopy(P("a").c_str(), P("c").c_str(), 0), NO_ERROR);
  EXPECT_EQ(Get("c"), "first");
  EXPECT_EQ(DosCopy(P("none").c_str(), P("d").c_str(), 0), ERROR_FILE_NOT_FOUND);

  // A move replaces its target.
  Put("b", "to be replaced");
  EXPECT_EQ(DosMove(P("c").c_str(), P("b").c_str()), NO_ERROR);
  EXPECT_EQ(Get("b"), "first");
  EXPECT_FALSE(fs::exists(P("c")));
  EXPECT_EQ(DosMove(P("c").c_str(), P("d").c_str()), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(DosCreateDir(P("dir").c_str(), nullptr), NO_ERROR);
  EXPECT_EQ(DosCreateDir(P("dir").c_str(), nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosCreateDir(P("x/y").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosDelete(P("dir").c_str()), ERROR_ACCESS_DENIED);
  HFILE hf = 0;
  EXPECT_EQ(Open(P("dir"), &hf, kOpen, kRead), ERROR_ACCESS_DENIED);

  // The current folder, with the size asked first.
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(DosSetCurrentDir(P("dir").c_str()), NO_ERROR);
  ULONG cb = 0;
  EXPECT_EQ(DosQueryCurrentDir(0, nullptr, &cb), ERROR_BUFFER_OVERFLOW);
  std::vector<BYTE> buf(cb);
  EXPECT_EQ(DosQueryCurrentDir(0, buf.data(), &cb), NO_ERROR);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data())), P("dir"));
  EXPECT_EQ(DosQueryCurrentDir(3, buf.data(), &cb), ERROR_INVALID_DRIVE);
  Put("dir/rel", "relative");
  EXPECT_EQ(Open("rel", &hf, kOpen, kRead), NO_ERROR);
  DosClose(hf);
  EXPECT_EQ(DosSetCurrentDir(P("none").c_str()), ERROR_PATH_NOT_FOUND);
  ASSERT_EQ(chdir(saved), 0);
}

TEST_F(Files, FifosAndDevicesAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(P("fifo").c_str(), 0600), 0);
  HFILE hf = 0;
  // A FIFO without a writer would block an ordinary open for reading; this one answers.
  EXPECT_EQ(Open(P("fifo"), &hf, kOpen, kRead), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Open(P("fifo"), &hf, kCreate, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE),
            ERROR_ACCESS_DENIED);
  // A socket stands for the other kinds of special files.
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", P("sock").c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(Open(P("sock"), &hf, kOpen, kRead), ERROR_ACCESS_DENIED);
  close(sock);
  EXPECT_EQ(DosCopy(P("fifo").c_str(), P("copy").c_str(), 0), ERROR_ACCESS_DENIED);
}

TEST_F(Files, InjectedWriteFailureWritesUpToTheMark) {
  HFILE hf = 0;
  ASSERT_EQ(Open(P("f"), &hf, kCreate, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE), NO_ERROR);
  PmTestFailWritesAfter(7);
  ULONG n = 0;
  EXPECT_EQ(DosWrite(hf, "abcd", 4, &n), NO_ERROR);
  EXPECT_EQ(DosWrite(hf, "efghij", 6, &n), ERROR_DISK_FULL);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(DosWrite(hf, "k", 1, &n), ERROR_DISK_FULL);
  EXPECT_EQ(n, 0u);
  PmTestFailWritesAfter(static_cast<ULONG>(-1));
  EXPECT_EQ(DosWrite(hf, "k", 1, &n), NO_ERROR);
  DosClose(hf);
  EXPECT_EQ(Get("f"), "abcdefgk");
}

}  // namespace
