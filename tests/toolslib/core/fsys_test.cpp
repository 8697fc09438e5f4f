// DirEntry and FileStat: path forms and parts, and the operations on a scratch folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "test_support.h"
#include "tools/fsys.h"

namespace {

// Copies by length, so a zero byte inside the String would show up in a comparison instead of
// cutting the text short.
std::string Str(const String& r) {
  return std::string(r.GetStr(), r.Len());
}

TEST(DirEntry, PathFormsAndParts) {
  // One input with the result expected from each accessor. Level counts the parts below the root:
  // "C:" is a part, so C:/DIR/PROG.EXE has 3, and ".." is one too, so a/../b also has 3 because
  // nothing is folded at construction.
  struct Case {
    const char* pIn;
    const char* pFull;
    const char* pDos;
    const char* pName;
    const char* pBase;
    const char* pExt;
    const char* pParent;
    int nLevel;
  } aCases[] = {
      {"C:\\DIR\\PROG.EXE", "C:/DIR/PROG.EXE", "C:\\DIR\\PROG.EXE", "PROG.EXE", "PROG", "EXE",
       "C:/DIR", 3},
      {"/home//x/./notes.tar.gz/", "/home/x/notes.tar.gz", "\\home\\x\\notes.tar.gz",
       "notes.tar.gz", "notes.tar", "gz", "/home/x", 3},
      {"readme", "readme", "readme", "readme", "readme", "", ".", 1},
      {".profile", ".profile", ".profile", ".profile", ".profile", "", ".", 1},
      {"/", "/", "\\", "", "", "", "/", 0},
      {"/etc", "/etc", "\\etc", "etc", "etc", "", "/", 1},
      {"", ".", ".", ".", ".", "", "..", 0},
      {"a\\..\\b", "a/../b", "a\\..\\b", "b", "b", "", "a/..", 3},
      {"..", "..", "..", "..", "..", "", "../..", 1},
  };
  for (const Case& c : aCases) {
    DirEntry aEntry(c.pIn);
    SCOPED_TRACE(c.pIn);
    EXPECT_TRUE(aEntry.IsValid());
    EXPECT_EQ(Str(aEntry.GetFull()), c.pFull);
    EXPECT_EQ(Str(aEntry.GetFull(FSYS_STYLE_DOS)), c.pDos);
    EXPECT_EQ(Str(aEntry.GetName()), c.pName);
    // The base ends at the last dot, so notes.tar.gz splits into notes.tar and gz. A leading dot
    // starts no extension, which leaves .profile whole.
    EXPECT_EQ(Str(aEntry.GetBase()), c.pBase);
    EXPECT_EQ(Str(aEntry.GetExtension()), c.pExt);
    // The parent is built without looking at the disk: a single relative name gives ".", the empty
    // entry gives "..", ".." gives "../..", and the root stays the root.
    EXPECT_EQ(Str(aEntry.GetPath().GetFull()), c.pParent);
    EXPECT_EQ(aEntry.Level(), c.nLevel);
  }
  EXPECT_EQ(Str(DirEntry("/a/b").GetFull(FSYS_STYLE_DOS, TRUE)), "\\a\\b\\");
  // The second argument asks for a closing separator; the root already ends in one and must not
  // get another.
  EXPECT_EQ(Str(DirEntry("/").GetFull(FSYS_STYLE_HOST, TRUE)), "/");
  EXPECT_TRUE(DirEntry("x\\y") == DirEntry("x/y/"));
  EXPECT_FALSE(DirEntry(String("a\0b", 3)).IsValid());
  EXPECT_FALSE(DirEntry(String("a\0b", 3)).Exists());
}

TEST(DirEntry, JoinRenameAndMakeAbsolute) {
  EXPECT_EQ(Str((DirEntry("/data") + DirEntry("sub\\file.txt")).GetFull()), "/data/sub/file.txt");
  EXPECT_EQ(Str((DirEntry("/") + DirEntry("etc")).GetFull()), "/etc");
  EXPECT_EQ(Str((DirEntry() + DirEntry("x")).GetFull()), "x");
  // An absolute right side replaces the left side instead of being appended to it.
  EXPECT_EQ(Str((DirEntry("rel") + DirEntry("/abs")).GetFull()), "/abs");

  DirEntry aEntry("/data/readme");
  aEntry.SetExtension("TXT");
  EXPECT_EQ(Str(aEntry.GetFull()), "/data/readme.TXT");
  aEntry.SetBase("notes");
  EXPECT_EQ(Str(aEntry.GetFull()), "/data/notes.TXT");
  aEntry.SetExtension(String());
  aEntry.SetName("other.ini");
  EXPECT_EQ(Str(aEntry.GetFull()), "/data/other.ini");

  DirEntry aUp("/a/b/../../../c/./d/..");
  ASSERT_TRUE(aUp.ToAbs());
  // The third ".." is already at the root and stays there; c is then added, and d is cancelled by
  // the last "..".
  EXPECT_EQ(Str(aUp.GetFull()), "/c");

  char aCwd[4096];
  ASSERT_NE(getcwd(aCwd, sizeof aCwd), nullptr);
  DirEntry aRel("x/../y");
  ASSERT_TRUE(aRel.ToAbs());
  // A current directory of "/" is replaced by an empty string here, as the expected path would
  // otherwise begin with two slashes.
  EXPECT_EQ(Str(aRel.GetFull()), (std::string(aCwd) == "/" ? "" : std::string(aCwd)) + "/y");
}

// Gives each test a fresh folder, held twice: maHost for direct system calls and maDir for the
// class under test, so one can check the other.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string aTemplate = qxtest::OutputDir() + "/fsysXXXXXX";
    // mkdtemp replaces the X's in place, so it needs the writable buffer, and aTemplate holds the
    // real folder name only after this call.
    ASSERT_NE(mkdtemp(aTemplate.data()), nullptr);
    maHost = aTemplate;
    maDir = DirEntry(aTemplate.c_str());
  }
  void TearDown() override {
    std::error_code aErr;
    std::filesystem::remove_all(maHost, aErr);
    EXPECT_FALSE(aErr);
  }
  std::string maHost;
  DirEntry maDir;
};

TEST_F(ScratchFolder, CreateStatMoveKill) {
  DirEntry aSub = maDir + DirEntry("one\\two\\three");
  EXPECT_FALSE(aSub.Exists());
  EXPECT_FALSE(aSub.MakeDir(FALSE));  // parents missing
  EXPECT_TRUE(aSub.MakeDir());
  EXPECT_TRUE(aSub.Exists());
  EXPECT_TRUE(aSub.MakeDir());  // already there
  FileStat aDirStat(aSub);
  EXPECT_TRUE(aDirStat.IsKind(FSYS_KIND_DIR));
  EXPECT_FALSE(aDirStat.IsKind(FSYS_KIND_FILE));

  DirEntry aFile = aSub + DirEntry("data.bin");
  FILE* pFile = std::fopen((maHost + "/one/two/three/data.bin").c_str(), "wb");
  ASSERT_NE(pFile, nullptr);
  std::fwrite("12345", 1, 5, pFile);
  std::fclose(pFile);
  FileStat aStat(aFile);
  EXPECT_EQ(aStat.GetError(), FSYS_ERR_OK);
  EXPECT_TRUE(aStat.IsKind(FSYS_KIND_FILE));
  EXPECT_EQ(aStat.GetSize(), 5u);
  EXPECT_TRUE(aStat.GetDateModified().IsValid());
  // Exactly one of the two flags must be set; which one depends on the machine.
  EXPECT_EQ(!!aStat.IsKind(FSYS_KIND_REMOVEABLE), !aStat.IsKind(FSYS_KIND_FIXED));
  EXPECT_FALSE(aStat.IsReadOnly());
  ASSERT_TRUE(FileStat::SetReadOnlyFlag(aFile, TRUE));
  EXPECT_TRUE(FileStat(aFile).IsReadOnly());
  ASSERT_TRUE(FileStat::SetReadOnlyFlag(aFile, FALSE));
  EXPECT_FALSE(FileStat(aFile).IsReadOnly());

  // A directory holding something is not deleted; a missing file reports so.
  EXPECT_EQ(aSub.Kill(), FSYS_ERR_NOTEMPTY);
  DirEntry aMoved = maDir + DirEntry("moved.bin");
  EXPECT_EQ(aFile.MoveTo(aMoved), FSYS_ERR_OK);
  EXPECT_FALSE(aFile.Exists());
  EXPECT_EQ(FileStat(aMoved).GetSize(), 5u);
  // aFile still names the old path after the move, so deleting through it reports a missing file.
  EXPECT_EQ(aFile.Kill(), FSYS_ERR_NOTEXISTS);
  // This is the same call that failed above; it succeeds now because the move has emptied the
  // folder.
  EXPECT_EQ(aSub.Kill(), FSYS_ERR_OK);
  EXPECT_EQ(aMoved.Kill(), FSYS_ERR_OK);

  FileStat aMissing(aFile);
  EXPECT_EQ(aMissing.GetError(), FSYS_ERR_NOTEXISTS);
  EXPECT_EQ(aMissing.GetKind(), (uint32_t)FSYS_KIND_NONE);

  DirEntry aDevice = aMoved.GetDevice();
  EXPECT_TRUE(aDevice.IsAbs());
  EXPECT_TRUE(aDevice.Exists());
}

TEST_F(ScratchFolder, NamesAreUtf8OnDisk) {
  // "Größe.txt" in code page 850: ö = 0x94, ß = 0xE1.
  DirEntry aFile = maDir + DirEntry(
                               "Gr\x94\xE1"
                               "e.txt");
  // The file is made through its UTF-8 name, so finding it through aFile proves the conversion.
  // The literal is split because "e" is a hex digit and would otherwise be read as part of the
  // \x9F escape.
  FILE* pFile = std::fopen((maHost + "/Gr\xC3\xB6\xC3\x9F"
                                     "e.txt")
                               .c_str(),
                           "w");
  ASSERT_NE(pFile, nullptr);
  std::fclose(pFile);
  EXPECT_TRUE(aFile.Exists());
  EXPECT_TRUE(FileStat(aFile).IsKind(FSYS_KIND_FILE));

  // The current directory comes back in code page 850 as well.
  char aOld[4096];
  ASSERT_NE(getcwd(aOld, sizeof aOld), nullptr);
  DirEntry aDir = maDir + DirEntry("\x84rger");  // ärger
  ASSERT_TRUE(aDir.MakeDir());
  struct stat aStat;
  EXPECT_EQ(stat((maHost + "/\xC3\xA4rger").c_str(), &aStat), 0);
  ASSERT_EQ(chdir((maHost + "/\xC3\xA4rger").c_str()), 0);
  DirEntry aHere;
  // An EXPECT rather than an ASSERT, so a failure still reaches the chdir back. TearDown needs
  // that, since maHost can be a relative path.
  EXPECT_TRUE(aHere.ToAbs());
  ASSERT_EQ(chdir(aOld), 0);
  EXPECT_EQ(Str(aHere.GetName()), "\x84rger");
}

}  // namespace
