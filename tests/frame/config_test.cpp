// Configuration files: the parser's tables (line ends, Ctrl+Z, groups, keys, trimming), the
// exact text written and its round trip, the operations on groups and keys, the default file
// name, and the atomic write that never loses or replaces a file it should keep.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frame/ConfigImpl.h"
#include "frame_fixture.h"
#include "../support/temp_dir.h"

namespace frametest {
namespace {

namespace fs = std::filesystem;

// Groups as text: <name>{entry,entry} with key=value, or !text for comments and empty lines.
std::string Dump(const Container& rGroups) {
  std::string s;
  for (uint32_t g = 0; g < rGroups.Count(); ++g) {
    auto* pGroup = static_cast<const ImplConfigGroup*>(rGroups.GetObject(g));
    if (g) s += ' ';
    s += "<" + std::string(pGroup->maName.GetStr(), pGroup->maName.Len()) + ">{";
    for (uint32_t i = 0; i < pGroup->maEntries.Count(); ++i) {
      auto* e = static_cast<const ImplConfigEntry*>(pGroup->maEntries.GetObject(i));
      if (i) s += ',';
      if (e->mbNoKey) {
        s += "!" + std::string(e->maValue.GetStr(), e->maValue.Len());
      } else {
        s += std::string(e->maKey.GetStr(), e->maKey.Len()) + "=" +
             std::string(e->maValue.GetStr(), e->maValue.Len());
      }
    }
    s += "}";
  }
  return s;
}

std::string Parse(const std::string& text) {
  Container aGroups;
  EXPECT_EQ(internal::ParseConfigText(text.data(), text.size(), aGroups), internal::ConfigParse::OK);
  std::string s = Dump(aGroups);
  internal::ClearConfigGroups(aGroups);
  return s;
}

std::string Write(const std::string& text) {
  Container aGroups;
  internal::ParseConfigText(text.data(), text.size(), aGroups);
  size_t nLen = 0;
  char* p = internal::BuildConfigText(aGroups, nLen);
  std::string s(p, nLen);
  delete[] p;
  internal::ClearConfigGroups(aGroups);
  return s;
}

TEST(ConfigText, ParserTables) {
  struct Case {
    const char* name;
    std::string text;
    std::string groups;
  };
  const Case cases[] = {
      {"key line without a line end", "a=1", "<>{a=1}"},
      {"key line with CR LF", "a=1\r\n", "<>{a=1}"},
      {"blanks inside the brackets", "[ grp ]\r\n", "<grp>{}"},
      {"no closing bracket", "[grp\r\n", "<gr>{}"},
      {"a lone bracket", "[\r\nx\r\n", "<>{x=}"},
      {"blanks around the equals sign", " a = 1 \r\n", "<>{a=1}"},
      {"equals sign last", "a=\r\n", "<>{a=}"},
      {"equals sign first", "=1\r\n", "<>{=1}"},
      {"no equals sign", "word\r\n", "<>{word=}"},
      {"second equals sign", "a=b=c\r\n", "<>{a=b=c}"},
      {"comment after blanks is a key", " ;x\r\n", "<>{;x=}"},
      {"comment kept untrimmed", ";c \t\r\n", "<>{!;c \t}"},
      {"empty line", "a\r\n\r\nb\r\n", "<>{a=,!,b=}"},
      {"blank line is a key line", "   \r\n", "<>{=}"},
      {"lines before the first group", "x=1\r\n[g]\r\ny=2\r\n", "<>{x=1} <g>{y=2}"},
      {"empty file", "", ""},
      {"CR LF", "a\r\nb", "<>{a=,b=}"},
      {"LF CR", "a\n\rb", "<>{a=,b=}"},
      {"CR CR", "a\r\rb", "<>{a=,!,b=}"},
      {"LF LF", "a\n\nb", "<>{a=,!,b=}"},
      {"LF CR LF", "a\n\r\nb", "<>{a=,!,b=}"},
      {"Ctrl+Z on the second line", "a=1\r\n\x1A" "b=2\r\nc=3\r\n", "<>{a=1}"},
      {"Ctrl+Z on the first line", "\x1A" "b=2\r\nc=3\r\n", "<>{\x1A" "b=2,c=3}"},
      {"Ctrl+Z inside a line", "a=\x1A\r\nb\r\n", "<>{a=\x1A,b=}"},
      {"trimming order", "\t a \t=\t b\t \r\n", "<>{ a = b}"},
      {"trimming order, blanks outside", " \t a\t =1\r\n", "<>{ a=1}"},
      {"zero byte in a value", std::string("a=x\0y\r\n", 7), std::string("<>{a=x\0y}", 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parse(c.text), c.groups);
  }
  // A line longer than a string holds fails the whole text.
  std::string aLong(70000, 'x');
  Container aGroups;
  EXPECT_EQ(internal::ParseConfigText(aLong.data(), aLong.size(), aGroups),
            internal::ConfigParse::LINE_TOO_LONG);
  internal::ClearConfigGroups(aGroups);
}

TEST(ConfigText, WrittenBytesAndRoundTrip) {
  EXPECT_EQ(Write(";head\n x = 1 \n\n[ g1 ]\nk=v\n;tail \n[g2]\n=\n"),
            ";head\r\nx=1\r\n\r\n[g1]\r\nk=v\r\n;tail \r\n[g2]\r\n=\r\n");
  // Entries that would read back otherwise are written so that they read back as they are.
  struct Case {
    std::string text, written;
  };
  const Case guarded[] = {
      {"k=\t v\n", "k=\t v\r\n"},           // a value beginning with a blank
      {"k=v \t\n", "k=v \t\r\n"},           // ... ending with one
      {"\t a \t=1\n", "\t a \t=1\r\n"},     // a key with blanks on both sides
      {" [x=1\n", "\t[x=1\r\n"},            // a key that would open a group
      {" ;x\n", "\t;x=\r\n"},               // ... a comment
      {"a\n \x1Ay\n", "a=\r\n\t\x1Ay=\r\n"},  // ... or end the reading
      {"[g]\n[]\nx\n", "[g]\r\n[]\r\nx=\r\n"},  // an empty-named group after the first
      {"[\t a]\n", "[\t a]\r\n"},           // a group name beginning with a blank
      {"[]\nx\n", "x=\r\n"},                // the leading group needs no line
  };
  for (const Case& c : guarded) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Write(c.text), c.written);
  }
  const std::string texts[] = {
      ";head\r\nx=1\r\n\r\n[g1]\r\nk = v\r\n[g2]\r\n",
      "a=1",
      "\t a \t=\t b\t \r\n[\t g \t]\r\n \t x\t =\t \t\r\n",
      " [x\n ;y\n\x1A\n \x1Az\n[]\n[]\nq\n",
      "[a]]\r\n[[b]\r\n[c\r\n",
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    std::string aFirst = Parse(t);
    EXPECT_EQ(Parse(Write(t)), aFirst);
  }
}

TEST(ConfigText, DefaultFileExtension) {
  struct Case {
    const char* path;
    const char* result;
  };
  const Case cases[] = {
      {"/opt/bin/prog.exe", "/opt/bin/prog.INI"}, {"prog", "prog.INI"},
      {"C:\\bin\\PROG.EXE", "C:\\bin\\PROG.INI"},  {"/a.b/prog", "/a.b/prog.INI"},
      {"/home/.hidden", "/home/.hidden.INI"},      {"x.y", "x.y.INI"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(internal::ChangeExtension(String(c.path), String("INI")).GetStr(), c.result);
}

// A folder of its own for each test, with files written and read byte for byte.
class ConfigTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_FALSE(mDir.empty());
  }
  void TearDown() override {
    PmTestFailWritesAfter(ULONG(-1));
    FrameTest::TearDown();
  }
  void Put(const std::string& rText) const { std::ofstream(mFile, std::ios::binary) << rText; }
  std::string Get() const {
    std::ifstream in(mFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> a;
    for (auto& e : fs::directory_iterator(mDir)) a.push_back(e.path().filename());
    return a;
  }
  // Runs rCheck as an ordinary user (a child process that drops root's rights, which would
  // otherwise read and write anything), so that permissions hold; the child's verdict counts.
  void AsUser(const std::function<bool()>& rCheck) {
    if (geteuid() != 0) {
      EXPECT_TRUE(rCheck());
      return;
    }
    pid_t nPid = fork();
    if (nPid == 0) {
      bool bOk = setgid(65534) == 0 && setuid(65534) == 0 && rCheck();
      _exit(bOk ? 0 : 1);
    }
    int nStatus = 0;
    waitpid(nPid, &nStatus, 0);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
  }
  String Path() const { return String(mFile.c_str()); }

  qxtest::TempDir mTemp{"qx-config"};
  const std::string mDir = mTemp.Path();
  const std::string mFile = mDir + "/app.ini";
};

TEST_F(ConfigTest, ReadingKeysGroupsAndIndexes) {
  Put("top=0\r\n;note\r\n[Window]\r\nKey=1\r\n\r\nwidth = 200\r\n[Other]\r\nkey=2\r\n");
  Config aCfg(Path());
  EXPECT_STREQ(aCfg.ReadKey("KEY").GetStr(), "1");  // the first in file order, case ignored
  EXPECT_STREQ(aCfg.ReadKey("none", "dflt").GetStr(), "dflt");
  EXPECT_STREQ(aCfg.ReadKey("none").GetStr(), "");
  // Without a current group the indexes run over the first group's keys.
  EXPECT_EQ(aCfg.GetKeyCount(), 1);
  EXPECT_STREQ(aCfg.GetKeyName(0).GetStr(), "top");
  aCfg.SetGroup("other");
  EXPECT_STREQ(aCfg.GetGroup().GetStr(), "Other");
  EXPECT_STREQ(aCfg.ReadKey("key").GetStr(), "2");
  EXPECT_STREQ(aCfg.ReadKey("width", "-").GetStr(), "-");  // only the current group counts
  aCfg.SetGroup("WINDOW");
  EXPECT_EQ(aCfg.GetKeyCount(), 2);  // the empty line is no key
  EXPECT_STREQ(aCfg.GetKeyName(1).GetStr(), "width");
  EXPECT_STREQ(aCfg.ReadKey(USHORT(1)).GetStr(), "200");
  EXPECT_STREQ(aCfg.GetKeyName(2).GetStr(), "");
  aCfg.SetGroup("");
  EXPECT_STREQ(aCfg.GetGroup().GetStr(), "");
  // Nothing was changed, so nothing was written.
  EXPECT_EQ(Get(), "top=0\r\n;note\r\n[Window]\r\nKey=1\r\n\r\nwidth = 200\r\n[Other]\r\nkey=2\r\n");
}

TEST_F(ConfigTest, ChangesAreWrittenAtOnce) {
  Put("[First]\r\na=1\r\n");
  Config aCfg(Path());
  // Without a current group, into a file whose first group is named: a new unnamed group at
  // the top.
  aCfg.WriteKey("new", "x");
  EXPECT_EQ(Get(), "new=x\r\n[First]\r\na=1\r\n");
  aCfg.WriteKey("A", "2");  // found in any group, case ignored
  EXPECT_EQ(Get(), "new=x\r\n[First]\r\na=2\r\n");
  aCfg.SetGroup("Second");
  EXPECT_EQ(Get(), "new=x\r\n[First]\r\na=2\r\n[Second]\r\n");
  aCfg.WriteKey("b", "3");
  aCfg.WriteKey("bad", "line\r\nbreak");  // would break the file's lines: not taken
  aCfg.SetGroup("first");
  aCfg.DeleteKey("a");
  EXPECT_EQ(Get(), "new=x\r\n[First]\r\n[Second]\r\nb=3\r\n");
  aCfg.DeleteGroup("FIRST");
  EXPECT_STREQ(aCfg.GetGroup().GetStr(), "");
  EXPECT_EQ(Get(), "new=x\r\n[Second]\r\nb=3\r\n");
  aCfg.DeleteGroup("none");
  aCfg.DeleteKey("none");
  EXPECT_EQ(Get(), "new=x\r\n[Second]\r\nb=3\r\n");

  // An empty key matches a comment line, which becomes the empty key's line.
  Put(";c\r\n");
  Config aOther(Path());
  aOther.WriteKey("", "[x]");
  EXPECT_EQ(Get(), "=[x]\r\n");
  EXPECT_STREQ(Config(Path()).ReadKey("").GetStr(), "[x]");
}

TEST_F(ConfigTest, SharingAndEquality) {
  Put("a=1\r\n");
  Config aOne(Path()), aTwo(Path());
  EXPECT_TRUE(aOne == aTwo);  // the same file, neither with a current group
  aOne.SetGroup("g");
  EXPECT_TRUE(aOne != aTwo);
  aTwo.SetGroup("g");
  EXPECT_TRUE(aOne != aTwo);  // two group records
  Config aCopy(aOne);
  EXPECT_TRUE(aCopy == aOne);
  aCopy.WriteKey("shared", "yes");
  EXPECT_STREQ(aOne.ReadKey("shared").GetStr(), "yes");
  Config aAssigned(String("/nonexistent/x.ini"));
  aAssigned = aOne;
  EXPECT_STREQ(aAssigned.GetPathName().GetStr(), mFile.c_str());
  EXPECT_STREQ(aAssigned.ReadKey("shared").GetStr(), "yes");
}

TEST_F(ConfigTest, MissingFileIsMadeByTheFirstWrite) {
  Config aCfg(Path());
  EXPECT_FALSE(fs::exists(mFile));
  EXPECT_EQ(aCfg.GetKeyCount(), 0);
  aCfg.WriteKey("k", "v");
  EXPECT_EQ(Get(), "k=v\r\n");
  // In a folder that does not exist nothing is written, and nothing fails.
  Config aNowhere(String((mDir + "/none/x.ini").c_str()));
  aNowhere.WriteKey("k", "v");
  EXPECT_STREQ(aNowhere.ReadKey("k").GetStr(), "v");
  EXPECT_EQ(Files(), std::vector<std::string>{"app.ini"});
}

TEST_F(ConfigTest, DefaultFileBesideTheUserProfile) {
  setenv("PM_PROFILE", (mDir + "/profiles/user.ini").c_str(), 1);
  Config aCfg;
  unsetenv("PM_PROFILE");
  EXPECT_STREQ(aCfg.GetPathName().GetStr(), (mDir + "/profiles/frametest.INI").c_str());
}

TEST_F(ConfigTest, FailedWriteKeepsTheOldFile) {
  const std::string aOld = "[g]\r\nkey=old value\r\n";
  Put(aOld);
  fs::permissions(mFile, fs::perms(0600));
  Config aCfg(Path());
  // The new text is 20 bytes; a write that fails anywhere leaves the old file and no
  // temporary file.
  for (ULONG nAt : {0u, 1u, 10u, 19u}) {
    SCOPED_TRACE(nAt);
    PmTestFailWritesAfter(nAt);
    aCfg.WriteKey("key", "new value");
    PmTestFailWritesAfter(ULONG(-1));
    EXPECT_EQ(Get(), aOld);
    EXPECT_EQ(Files(), std::vector<std::string>{"app.ini"});
  }
  PmTestFailWritesAfter(20);
  aCfg.WriteKey("key", "new value");
  EXPECT_EQ(Get(), "[g]\r\nkey=new value\r\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"app.ini"});
  EXPECT_EQ(fs::status(mFile).permissions() & fs::perms::all, fs::perms(0600));  // kept
}

TEST_F(ConfigTest, ReadOnlyFolderKeepsTheOldFile) {
  const std::string aOld = "key=old\r\n";
  Put(aOld);
  fs::permissions(mFile, fs::perms(0666));
  fs::permissions(mDir, fs::perms(0555));
  AsUser([this, aOld] {
    Config aCfg(Path());
    aCfg.WriteKey("key", "new");
    return aCfg.ReadKey("key") == "new" && Get() == aOld &&
           Files() == std::vector<std::string>{"app.ini"};
  });
  EXPECT_EQ(Get(), aOld);
}

TEST_F(ConfigTest, UnreadableFileIsNeverReplaced) {
  // A file the user may write but not read.
  const std::string aOld = "secret=1\r\n";
  Put(aOld);
  fs::permissions(mFile, fs::perms(0222));
  fs::permissions(mDir, fs::perms(0777));
  AsUser([this] {
    Config aCfg(Path());
    BOOL bEmpty = aCfg.GetKeyCount() == 0 && aCfg.ReadKey("secret") == "";
    aCfg.WriteKey("k", "v");
    return bEmpty && aCfg.ReadKey("k") == "v" && Files() == std::vector<std::string>{"app.ini"};
  });
  fs::permissions(mFile, fs::perms(0644));
  EXPECT_EQ(Get(), aOld);

  // A line longer than a string holds makes the file unreadable too.
  const std::string aLong = "k=" + std::string(70000, 'x') + "\r\n";
  Put(aLong);
  Config aCfg(Path());
  EXPECT_EQ(aCfg.GetKeyCount(), 0);
  aCfg.WriteKey("k", "short");
  EXPECT_STREQ(aCfg.ReadKey("k").GetStr(), "short");
  EXPECT_EQ(Get(), aLong);
}

}  // namespace
}  // namespace frametest
