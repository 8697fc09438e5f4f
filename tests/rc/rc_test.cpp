// The resource compiler: record bytes for every kind, errors, images, the table and the tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rc.h"
#include "test_support.h"

namespace {

using qxrc::Bytes;

// Compiles one script; the bytes of its only resource (empty when it failed).
Bytes One(const std::string& rScript, std::string* pError = nullptr) {
  qxrc::Module m;
  std::vector<qxrc::Diagnostic> d;
  qxrc::Options opt;
  // With files switched off, a script in these tests cannot depend on what lies on disk; the
  // bitmap case of the error test relies on this to get "files cannot be read here".
  opt.allowFiles = false;
  if (!qxrc::CompileScript(rScript, "t.qrc", m, d, opt)) {
    // Only the first diagnostic is handed back, so a caller that expects several has to call
    // CompileScript itself.
    if (pError && !d.empty()) *pError = qxrc::Format(d[0]);
    return {};
  }
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this function
  // must return Bytes. The next line therefore has to cope with an empty module.
  EXPECT_EQ(m.resources.size(), 1u);
  return m.resources.empty() ? Bytes() : m.resources[0].bytes;
}

// Each record starts with 8 bytes, low byte first: id, type, global size, local size. String 1
// "abc" is 8 + 4 = 12 bytes in both sizes. An embedded record counts in the local size, a child
// record only in the global one: the last case has 22 bytes of its own and the embedded string 4
// (10), so local 32; string 5 (10) and record 6 (8) bring global to 50.
TEST(Rc, RecordBytesOfEveryKind) {
  struct Case {
    const char* script;
    // Named fields follow a mask and are written in mask order, not script order: time 4 gives
    // second before hour, yet the bytes are mask 5 (bits 0 and 2), then hour 1, then second 9. A
    // single byte value fills a 16-bit slot (255, 0), and text is padded to an even length ("am"
    // takes four bytes). Sizes written in the script are taken as given: record 6 says 9 although
    // it is 8 bytes long.
    Bytes bytes;
  } cases[] = {
      {"string 1 \"abc\";", {1, 0, 0x11, 1, 12, 0, 12, 0, 'a', 'b', 'c', 0}},
      {"string 2 \"ab\" \"c\\x81d\";",  // joined, an escape in code page 850
       {2, 0, 0x11, 1, 14, 0, 14, 0, 'a', 'b', 'c', 0x81, 'd', 0}},
      {"string 3 \"\xC3\xBC\";", {3, 0, 0x11, 1, 10, 0, 10, 0, 0x81, 0}},  // UTF-8 u umlaut
      {"time 4 { second 9; hour 1; }", {4, 0, 0x20, 1, 14, 0, 14, 0, 5, 0, 1, 0, 9, 0}},
      {"date 5 { day 22; year 2026; month 12; }",
       {5, 0, 0x21, 1, 16, 0, 16, 0, 7, 0, 0xEA, 7, 12, 0, 22, 0}},
      {"date 6 { }", {6, 0, 0x21, 1, 10, 0, 10, 0, 0, 0}},
      // first mask: country, dateformat (signed byte slot), a separator; second mask always
      {"international 7 { longdatedayseparator \".\"; dateformat -1; country 49; }",
       {7, 0, 0x22, 1, 18, 0, 18, 0, 0x06, 0x04, 49, 0, 0xFF, 0, '.', 0, 0, 0}},
      {"international 8 { numtrailingzeros yes; timeam \"am\"; }",
       {8, 0, 0x22, 1, 18, 0, 18, 0, 0, 0, 0x02, 0x01, 'a', 'm', 0, 0, 1, 0}},
      {"application 9 { qxlook yes; skip record 0x110 1 { } }",
       {9, 0, 0x03, 1, 20, 0, 20, 0, 0x21, 0, 1, 0, 0x10, 1, 8, 0, 8, 0, 1, 0}},
      {"define T 0x110; define K 2; record T K + 1 { u16 -1, 2; u32 0x01020304; byte 255;"
       " bytes 1, 2; string \"x\"; embed string 4 \"y\"; string 5 \"z\";"
       " record 0x110 6 globalsize 9 localsize 8 { } }",
       {3, 0, 0x10, 1, 50, 0, 32, 0, 0xFF, 0xFF, 2, 0, 4, 3, 2, 1, 255, 0, 1, 2, 'x', 0,
        4, 0, 0x11, 1, 10, 0, 10, 0, 'y', 0,
        5, 0, 0x11, 1, 10, 0, 10, 0, 'z', 0, 6, 0, 0x10, 1, 9, 0, 8, 0}},
  };
  for (const Case& c : cases) {
    std::string err;
    // The message is built only after the comparison has called One, so err is already filled when
    // it is printed. A script that fails to compile shows up here as empty bytes.
    EXPECT_EQ(One(c.script, &err), c.bytes) << c.script << "\n" << err;
  }
}

TEST(Rc, ErrorsNameLineAndColumnAndProduceNothing) {
  struct Case {
    const char* script;
    // Searched for as a part of the formatted diagnostic, so a case may leave out the position.
    // Where one is given it is that of the offending token: in "record 0x110 1 { u16 70000; }" the
    // number starts at column 22, not the statement at column 1.
    const char* error;
  } cases[] = {
      {"string 1 \"a\";\nstring 1 \"b\";", "t.qrc:2:1: error: a resource of type 0x111 with id 1 is already defined"},
      {"time 1 {\n  hour 1;\n  hour 2; }", "t.qrc:3:3: error: field 'hour' given twice"},
      {"record 0x110 1 { u16 70000; }", "t.qrc:1:22: error: 16-bit value out of range"},
      {"record 0x110 1 { byte 256; }", "t.qrc:1:23: error: byte value out of range"},
      {"string 1 \"abc", "t.qrc:1:10: error: string not closed"},
      {"string 1 \"a\\x00\";", "t.qrc:1:12: error: a string cannot hold a zero byte"},
      {"string 1 \"\xE2\x82\xAC\";", "t.qrc:1:11: error: character not in code page 850"},
      {"string 1 \"\xFF\";", "t.qrc:1:11: error: text is not UTF-8"},
      {"bogus 3;", "t.qrc:1:1: error: expected a resource definition, found 'bogus'"},
      {"string X \"a\";", "t.qrc:1:8: error: unknown name 'X'"},
      {"record 0x102 131 { }", "is the marker resource"},
      {"international 1 { country 1; colour 2; }", "t.qrc:1:30: error: unknown field 'colour'"},
      {"application 1 { font record 0x110 1 { } }", "takes a record of type 0x117"},
      {"bitmap 1 \"x.png\";", "t.qrc:1:10: error: files cannot be read here"},
      {"/* open", "t.qrc:1:1: error: comment not closed"},
      {"record 0x110 1 { bytes 1; } record 0x110 2 { string \"a\"", "expected"},
  };
  // A hundred nested parentheses around a plain 1: the value itself would be valid, so only the
  // nesting limit can refuse it.
  std::string deep = "record 0x110 1 { u16 " + std::string(100, '(') + "1" + std::string(100, ')') + "; }";
  std::string err;
  EXPECT_TRUE(One(deep, &err).empty());
  EXPECT_NE(err.find("nested too deeply"), std::string::npos) << err;
  for (const Case& c : cases) {
    // A fresh string for each case, hiding the outer one, so that a message from the case before
    // cannot satisfy the search.
    std::string err;
    // Empty bytes can only mean a refusal, since even a record without content has its 8-byte
    // header.
    EXPECT_TRUE(One(c.script, &err).empty()) << c.script;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.script << "\n got: " << err;
  }
  // Every error of a script is reported, one per statement, and nothing is kept.
  qxrc::Module m;
  std::vector<qxrc::Diagnostic> d;
  EXPECT_FALSE(qxrc::CompileScript("string 1 \"ok\";\nfoo;\ntime 2 { day 1; }\nstring 3 \"ok\";",
                                   "t.qrc", m, d));
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].line, 2);
  EXPECT_EQ(d[1].line, 3);
  EXPECT_TRUE(m.resources.empty());

  // Names carry over to the scripts compiled after them into the same module.
  qxrc::Module two;
  d.clear();
  // The first script only defines a name and adds no resource, which is why the module holds
  // exactly one after the second. The third script is refused because ID_OK already stands for 7
  // in this module.
  ASSERT_TRUE(qxrc::CompileScript("define ID_OK 7;", "ids.qrc", two, d));
  ASSERT_TRUE(qxrc::CompileScript("string ID_OK \"ok\";", "app.qrc", two, d));
  ASSERT_EQ(two.resources.size(), 1u);
  EXPECT_EQ(two.resources[0].id, 7);
  EXPECT_FALSE(qxrc::CompileScript("define ID_OK 8;", "more.qrc", two, d));
}

// Each broken script gives exactly its one error: after refused text the compiler goes on
// where that text really ends, so nothing of it is reported again.
TEST(Rc, BrokenScriptsGiveExactlyTheirOneError) {
  using namespace std::string_literals;
  struct Case {
    // A std::string, not a char pointer: two cases hold a zero byte in the middle, and the s
    // suffix on their literals keeps the text after it.
    std::string script;
    const char* error;
  } cases[] = {
      // inside a string: resume after its closing quote (a correct "ü" follows)
      {"string 1 \"a\xE2\x80\x94" "b\";\nstring 2 \"\xC3\xBC\";",
       "t.qrc:1:12: error: character not in code page 850"},
      {"string 1 \"a\\qb\";\nstring 2 \"x\";", "t.qrc:1:12: error: unknown escape '\\q'"},
      {"string 1 \"a\\xZZb\";\nstring 2 \"x\";",
       "t.qrc:1:12: error: \\x takes two hexadecimal digits"},
      {"string 1 \"\\q\\\"x\";\nstring 2 \"y\";",  // an escaped quote does not end it
       "t.qrc:1:11: error: unknown escape '\\q'"},
      {"string 1 \"\xFF\xC3\xBC\";", "t.qrc:1:11: error: text is not UTF-8"},
      {"string 1 \"\xC0\x80\";", "t.qrc:1:11: error: text is not UTF-8"},  // an overlong zero
      {"string 1 \"a\0b\";\nstring 2 \"c\";"s, "t.qrc:1:12: error: NUL byte in string"},
      {"string 1 \"a\";\0\nstring 2 \"c\";"s, "t.qrc:1:14: error: unexpected NUL byte"},
      // columns count characters, not bytes
      {"string 1 \"\xC3\xBC\xC3\xBC\" X;", "t.qrc:1:15: error: expected ';', found 'X'"},
      {"string 1 \"\xC3\xBC\" \xE2\x80\x94;", "t.qrc:1:14: error: unexpected character '\xE2\x80\x94'"},
      // a byte-order mark is skipped and takes no column
      {"\xEF\xBB\xBFstring 1 X;", "t.qrc:1:10: error: expected a string, found 'X'"},
      // refused text in the part of a statement skipped after its error is not reported
      {"string X \"\xE2\x80\x94\";", "t.qrc:1:8: error: unknown name 'X'"},
      {"record 0x110 1 { u16 0x1G2; }", "t.qrc:1:22: error: bad digit 'G' in number"},
      // refused text right after a brace or a statement loses neither
      {"record 0x110 1 { \"\xE2\x80\x94\" }\nstring 1 \"a\";",
       "t.qrc:1:19: error: character not in code page 850"},
      {"define A 1;\xE2\x80\x94;\nstring A \"a\";", "t.qrc:1:12: error: unexpected character '\xE2\x80\x94'"},
  };
  for (const Case& c : cases) {
    qxrc::Module m;
    std::vector<qxrc::Diagnostic> d;
    EXPECT_FALSE(qxrc::CompileScript(c.script, "t.qrc", m, d)) << c.error;
    std::vector<std::string> got;
    for (const qxrc::Diagnostic& g : d) got.push_back(qxrc::Format(g));
    // The whole list is compared, so an extra diagnostic fails the case as much as a wrong one.
    // The columns are exact too: with two u umlauts between the quotes, X is at column 15, where
    // counting bytes would give 17.
    EXPECT_EQ(got, std::vector<std::string>{c.error});
    EXPECT_TRUE(m.resources.empty());
  }
  // The statement after the refused text is still compiled and its error reported.
  qxrc::Module m;
  std::vector<qxrc::Diagnostic> d;
  EXPECT_FALSE(qxrc::CompileScript("record 0x110 1 { \"\\q\" }\nstring 2 Y;", "t.qrc", m, d));
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(qxrc::Format(d[1]), "t.qrc:2:10: error: expected a string, found 'Y'");
}

std::string Data(const char* pName) { return qxtest::SourcePath(std::string("rc/data/") + pName); }

// A file that cannot be opened gives empty Bytes and no error here; the caller's own check has to
// catch it.
Bytes ReadAll(const std::string& rPath) {
  std::ifstream in(rPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string t = s.str();
  return Bytes(t.begin(), t.end());
}

TEST(Rc, PngDecoding) {
  struct Case {
    const char* file;
    uint32_t w, h;
    // Pels are counted row by row from the top left: in the 4 x 3 picture, index 5 is the second
    // pel of the second row and index 11 the last of the bottom row.
    std::vector<std::pair<uint32_t, uint32_t>> pels;  // index, RGBA as 0xRRGGBBAA
  } cases[] = {
      {"rgba.png", 4, 3, {{0, 0xFF0000FF}, {5, 0x00000000}, {7, 0x0000FFFF}, {11, 0x00FF00FF}}},
      {"pal.png", 5, 2, {{0, 0x0A141E00}, {1, 0xFFFFFFFF}, {3, 0xC86432FF}, {9, 0x0A141E00}}},
      {"mono.png", 9, 2, {{0, 0xFFFFFFFF}, {1, 0x000000FF}, {8, 0xFFFFFFFF}, {17, 0x000000FF}}},
      {"filters.png", 3, 4, {{4, 0x5A782FFF}, {8, 0xB4F0A7FF}, {11, 0xC84AF7FF}}},
      {"rgb16.png", 20, 20, {{21, 0x0B0B00FF}, {399, 0xDEDE8DFF}}},
  };
  for (const Case& c : cases) {
    qxrc::Image img;
    std::string err;
    ASSERT_TRUE(qxrc::DecodePng(ReadAll(Data(c.file)), img, err)) << c.file << ": " << err;
    EXPECT_EQ(img.width, c.w) << c.file;
    EXPECT_EQ(img.height, c.h) << c.file;
    for (auto [i, v] : c.pels) {
      const uint8_t* p = &img.rgba[i * 4];
      // The first byte is widened before the shift, because a red of 0x80 or more moved up 24 bits
      // does not fit a signed int. The other shifts stay within it.
      uint32_t got = uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
      EXPECT_EQ(got, v) << c.file << " pel " << i;
    }
  }
  // Damage anywhere gives an error, never a partial image.
  Bytes good = ReadAll(Data("rgb16.png"));
  // The cuts leave nothing, the 8-byte signature alone, an end inside the checksum of the header
  // chunk (bytes 29 to 32), half the file, and a file that lacks only its last byte.
  for (size_t cut : {size_t(0), size_t(8), size_t(30), good.size() / 2, good.size() - 1}) {
    qxrc::Image img;
    std::string err;
    EXPECT_FALSE(qxrc::DecodePng(Bytes(good.begin(), good.begin() + long(cut)), img, err)) << cut;
  }
  Bytes bad = good;
  // One flipped bit beyond the header chunk, which ends at byte 33. The length stays right, so the
  // checksum is what has to reveal it.
  bad[60] ^= 0x40;
  qxrc::Image img;
  std::string err;
  EXPECT_FALSE(qxrc::DecodePng(bad, img, err));
  EXPECT_EQ(err, "PNG chunk with a wrong checksum");
}

TEST(Rc, BitmapAndPointerLayout) {
  qxrc::Image img;
  std::string err;
  ASSERT_TRUE(qxrc::DecodePng(ReadAll(Data("rgba.png")), img, err));
  Bytes bmp;
  // A depth of 0 leaves the choice to MakeBitmap; 1 and 24 further down ask for that depth.
  ASSERT_TRUE(qxrc::MakeBitmap(img, 0, bmp, err));
  // 4 colours: 4 bits per pel, a table of 16, rows of 4 bytes, bottom row first.
  EXPECT_EQ(qxrc::Get32(&bmp[0]), 64u);
  EXPECT_EQ(qxrc::Get32(&bmp[4]), 4u);
  EXPECT_EQ(qxrc::Get32(&bmp[8]), 3u);
  EXPECT_EQ(qxrc::Get16(&bmp[12]), 1);
  EXPECT_EQ(qxrc::Get16(&bmp[14]), 4);
  // Four pels of 4 bits are 2 bytes, padded to 4 per row; three rows make 12.
  EXPECT_EQ(qxrc::Get32(&bmp[20]), 12u);
  EXPECT_EQ(qxrc::Get32(&bmp[32]), 16u);
  ASSERT_EQ(bmp.size(), 64u + 16 * 4 + 12);
  // Colour table ascending: black, blue, green, red (as blue, green, red, 0).
  Bytes table(bmp.begin() + 64, bmp.begin() + 80);
  EXPECT_EQ(table, (Bytes{0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}));
  // The pels follow the 64-byte header and the 16 table entries of 4 bytes: 64 + 64 = 128. Each
  // half byte is a table index, so 0x22 is two green pels, and 0x30 0x01 is red, black, black,
  // blue, the transparent pels having become black.
  const uint8_t* bits = &bmp[128];
  EXPECT_EQ((Bytes{bits, bits + 12}),
            (Bytes{0x22, 0x22, 0, 0, 0x30, 0x01, 0, 0, 0x33, 0x33, 0, 0}));
  EXPECT_FALSE(qxrc::MakeBitmap(img, 1, bmp, err));  // 4 colours do not fit 1 bit
  ASSERT_TRUE(qxrc::MakeBitmap(img, 24, bmp, err));
  // At 24 bits there is no colour table, so the pels start right after the header, at 64.
  EXPECT_EQ(qxrc::Get32(&bmp[32]), 0u);
  EXPECT_EQ((Bytes{&bmp[64], &bmp[64 + 3]}), (Bytes{0, 255, 0}));  // bottom-left: green, B G R

  Bytes ptr;
  ASSERT_TRUE(qxrc::MakePointer(img, false, 1, 0, ptr, err));
  EXPECT_EQ(qxrc::Get32(&ptr[0]), 16u);
  EXPECT_EQ(qxrc::Get16(&ptr[4]), 2);
  EXPECT_EQ(qxrc::Get32(&ptr[8]), 1u);
  // The hot spot is passed as 1, 0 from the top left; in a picture 3 pels high, row 0 from the top
  // is row 2 from the bottom.
  EXPECT_EQ(qxrc::Get32(&ptr[12]), 2u);  // from the bottom
  const uint8_t* mask = &ptr[16];
  EXPECT_EQ(qxrc::Get32(mask + 8), 6u);  // AND and XOR halves
  // Past the 64-byte header and a two-colour table of 8 bytes. Rows are 4 bytes apart, so m[0],
  // m[4] and m[8] are the AND half and m[12] to m[20] the XOR half; 0x60 sets the second and third
  // pel.
  const uint8_t* m = mask + 64 + 8;
  // AND rows bottom-up: opaque, two transparent pels in the middle row, opaque; XOR zero.
  EXPECT_EQ((Bytes{m[0], m[4], m[8], m[12], m[16], m[20]}), (Bytes{0, 0x60, 0, 0, 0, 0}));
}

#ifndef QXRC_PATH
#error QXRC_PATH names the compiler under test
#endif

// Standard output and errors go to the same file, which each run overwrites, so it must be read
// before the next call. A tool that did not exit normally gives -1, which matches no expected
// code.
int RunQxrc(const std::string& rArgs, const std::string& rOut) {
  std::string cmd = std::string(QXRC_PATH) + " " + rArgs + " >" + rOut + " 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Rc, CommandLineAndDump) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(qxtest::OutputDir()) / "rc_cli";
  fs::create_directories(dir);
  // Copied beside the scripts because ok.qrc names the picture without a directory; overwriting
  // lets the test run again in the same output directory.
  fs::copy_file(Data("rgba.png"), dir / "img.png", fs::copy_options::overwrite_existing);
  {
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so its
    // text is complete before the compiler reads it.
    std::ofstream(dir / "ok.qrc") << "string 1 \"hi\";\nicon 2 \"img.png\" hotspot 0 0;\n"
                                     "record 0x135 3 { u16 4; string 5 \"x\"; }\n";
    std::ofstream(dir / "bad.qrc") << "string 1 \"hi\";\nstring 2 3;\n";
  }
  // A file left by an earlier run would make the check below fail although this run wrote nothing.
  fs::remove(dir / "bad.res");
  std::string log = (dir / "log.txt").string();
  EXPECT_EQ(RunQxrc((dir / "bad.qrc").string() + " -o " + (dir / "bad.res").string(), log), 1);
  EXPECT_FALSE(fs::exists(dir / "bad.res"));
  std::string text;
  {
    std::ifstream in(log);
    std::getline(in, text);
  }
  EXPECT_EQ(text, (dir / "bad.qrc").string() + ":2:10: error: expected a string, found a number");

  ASSERT_EQ(RunQxrc((dir / "ok.qrc").string() + " -o " + (dir / "ok.res").string() + " --depfile " +
                    (dir / "ok.d").string(),
                log), 0);
  Bytes dep = ReadAll((dir / "ok.d").string());
  std::string deps(dep.begin(), dep.end());
  // The dependency file must name the picture as well as the script, so that a build sees a change
  // to either.
  EXPECT_NE(deps.find("ok.qrc"), std::string::npos);
  EXPECT_NE(deps.find("img.png"), std::string::npos);

  ASSERT_EQ(RunQxrc("--dump " + (dir / "ok.res").string(), log), 0);
  Bytes out = ReadAll(log);
  std::string tree(out.begin(), out.end());
  const char* expected =
      "module resources: 4, ";
  // Searching backwards from position 0 can only match at the start, so this asks whether the dump
  // begins with the text. The four resources are the three of the script and the marker 0x0102,
  // which the compiler adds itself.
  EXPECT_EQ(tree.rfind(expected, 0), 0u) << tree;
  // Fragments, each searched for on its own, so their order is not checked and the pointer's size
  // is left open. Window 3 has 8 + 2 = 10 local bytes, and its child string of 10 makes 20 global.
  for (const char* line : {"resource 0x0111 (String) id 1, 12 bytes\n"
                           "  record 0x0111 (String) id 1, global size 12, local size 12\n"
                           "    text \"hi\"\n",
                           "resource 0x0001 (pointer) id 2, ",
                           "    icon, hot spot 0, 2 (from the bottom left)\n",
                           "  record 0x0135 (Window) id 3, global size 20, local size 10\n"
                           "    data 0x0004\n"
                           "    record 0x0111 (String) id 5, global size 10, local size 10\n"
                           "      text \"x\"\n",
                           "resource 0x0102 (marker) id 131, 8 bytes\n"})
    EXPECT_NE(tree.find(line), std::string::npos) << line << "\n---\n" << tree;

  // A compiled module: the table is found inside the shared object.
  ASSERT_EQ(RunQxrc("--dump " + (fs::path(QXRC_PATH).parent_path() / "libqxtestres.so").string(), log), 0);
  out = ReadAll(log);
  tree.assign(out.begin(), out.end());
  EXPECT_NE(tree.find("    text \"module\"\n"), std::string::npos) << tree;
  // A script's source text is not something that can be dumped, and the tool has to say so with
  // exit code 1.
  EXPECT_EQ(RunQxrc("--dump " + (dir / "ok.qrc").string(), log), 1);
}

}  // namespace
