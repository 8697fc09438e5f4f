// The help manager: the help file parser (good and bad files), the layout of panels, the
// instance's messages, and the viewer driven by keys and the mouse.
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "reference_image.h"
#include "shell/helpfile.h"
#include "temp_dir.h"
#include "wm_fixture.h"

namespace {

using pm::help::File;

// The parser tests and the viewer tests share this sample: SetUp writes it to drawing.hlp. Its
// order matters as well as its text. Panels 100, 200 and 300 sit at positions 0, 1 and 2, panel
// 100 links to Fonts and then Colours, and panel 300 links back to panel 100. The Tab counts, link
// targets and window titles expected further down depend on this.
const char kExample[] =
    ".title Drawing Help\n"
    ".rem ids are the windows' help ids\n"
    ".panel 100 Drawing with pens\n"
    ".name drawing\n"
    ".index Pens\n"
    ".index drawing\n"
    "A pen draws lines. See {link 200 Fonts} and\n"
    "{link colours}.\n"
    "\n"
    "    PEN_SOLID  solid\n"
    "\tPEN_DOT    dotted\n"
    ".panel 200 Fonts\n"
    ".name fonts\n"
    ".index Fonts\n"
    "Braces: {{ and caf\xC3\xA9 \xE2\x82\xAC.\n"
    "..dot first\n"
    ".panel 300 Colours\n"
    ".name colours\n"
    "Back to {link drawing the pens}.\n";

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failed parse the caller still gets a File, so callers assert the sizes before indexing
// where a short result would be read out of bounds.
File ParseOk(const std::string& s) {
  File f;
  std::vector<pm::help::Error> e;
  EXPECT_TRUE(pm::help::Parse(s.data(), s.size(), &f, &e)) << (e.empty() ? "" : e[0].message);
  return f;
}

TEST(HelpFileTest, ExampleGivesPanelsNamesIndexAndLinks) {
  File f = ParseOk(kExample);
  EXPECT_EQ(f.title, "Drawing Help");
  ASSERT_EQ(f.panels.size(), 3u);
  EXPECT_EQ(f.panels[0].id, 100);
  EXPECT_EQ(f.panels[0].name, "drawing");
  EXPECT_EQ(f.panels[0].title, "Drawing with pens");
  // Both maps lead to a position in panels, not to an id: "colours" is the third panel, so 2, and
  // id 200 is the second, so 1.
  EXPECT_EQ(f.byName.at("colours"), 2u);
  EXPECT_EQ(f.byId.at(200), 1u);
  // Running text joins its lines; indented lines stay as they are, tabs expanded.
  const auto& p0 = f.panels[0].paras;
  // The blank source line ends the first paragraph, and the two indented lines form one
  // preformatted paragraph, joined by a line feed. The leading tab becomes eight spaces.
  ASSERT_EQ(p0.size(), 2u);
  EXPECT_EQ(p0[0].text, "A pen draws lines. See Fonts and Colours.");
  EXPECT_TRUE(p0[1].preformatted);
  EXPECT_EQ(p0[1].text, "    PEN_SOLID  solid\n        PEN_DOT    dotted");
  // A link without text shows its target's title; links lead forward.
  ASSERT_EQ(p0[0].links.size(), 2u);
  // start and len count bytes in the finished text, after the {link ...} markup has been replaced
  // by its label, so substr must give back exactly what the reader sees.
  EXPECT_EQ(p0[0].text.substr(p0[0].links[0].start, p0[0].links[0].len), "Fonts");
  EXPECT_EQ(p0[0].links[0].target, 1u);
  EXPECT_EQ(p0[0].text.substr(p0[0].links[1].start, p0[0].links[1].len), "Colours");
  EXPECT_EQ(p0[0].links[1].target, 2u);
  EXPECT_EQ(f.panels[2].paras[0].links[0].target, 0u);
  // The index is sorted without regard to case.
  ASSERT_EQ(f.index.size(), 3u);
  // A plain byte comparison would give Fonts, Pens, drawing, because capitals sort before small
  // letters in ASCII.
  EXPECT_EQ(f.index[0].text, "drawing");
  EXPECT_EQ(f.index[1].text, "Fonts");
  EXPECT_EQ(f.index[2].text, "Pens");
  // Code page 850: e acute is 0x82; the euro sign is not in it.
  EXPECT_EQ(f.panels[1].paras[0].text, "Braces: { and caf\x82 ?. .dot first");
}

TEST(HelpFileTest, LinksWithoutLabelsTakeTheirTargetsTitles) {
  File f = ParseOk(".panel 1 A\n{link 2} and {link 3 three} or {link two}.\n.panel 2 Two\n.name two\nx\n.panel 3 T\ny\n");
  const pm::help::Para& p = f.panels[0].paras[0];
  EXPECT_EQ(p.text, "Two and three or Two.");
  ASSERT_EQ(p.links.size(), 3u);
  // Each row is start, length and target position. "{link 2}" shrinks to "Two" at 0, " and " fills
  // 3 to 7, so "three" starts at 8 and the second "Two" at 17. The title of panel 2 is read after
  // the link to it, so offsets can only be right once the later panels are known.
  const size_t want[][3] = {{0, 3, 1}, {8, 5, 2}, {17, 3, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p.links[i].start, want[i][0]) << i;
    EXPECT_EQ(p.links[i].len, want[i][1]) << i;
    EXPECT_EQ(p.links[i].target, want[i][2]) << i;
  }
}

TEST(HelpFileTest, LineEndsAndByteOrderMark) {
  // If the three mark bytes were kept, .panel would no longer stand at the start of its line. The
  // carriage returns must go too, or they would end up in the title and the joined text.
  File f = ParseOk("\xEF\xBB\xBF.panel 1 One\r\nline one\r\nline two\r\n");
  ASSERT_EQ(f.panels.size(), 1u);
  EXPECT_EQ(f.panels[0].paras[0].text, "line one line two");
}

TEST(HelpFileTest, BadFilesNameTheirErrorAndLine) {
  struct Case {
    // A std::string and not a char pointer, because one case holds a zero byte. That case passes
    // its length, 22, since construction from the bare literal would stop at the zero.
    std::string text;
    ULONG line;
    const char* message;
  };
  // Lines count from 1, and each message need only be a part of the reported one. Limits are tried
  // just outside their range: ids 0 and 65536 around 1 to 65535, and 1025 bytes against 1024.
  const Case cases[] = {
      {".panel 1 A\n.bogus x\n", 2, "unknown directive .bogus"},
      {".panel 1 A\n.panel 1 B\n", 2, "duplicate panel id 1 (first on line 1)"},
      {".panel 1 A\n.name x\n.panel 2 B\n.name x\n", 4, "duplicate panel name x"},
      {".panel 1 A\nsee {link 9 nine}\n", 2, "link to a missing panel 9"},
      {".panel 1 A\nsee {link nowhere}\n", 2, "link to a missing panel nowhere"},
      {".panel 1 A\nbad \xC3(\n", 2, "invalid UTF-8"},
      {".panel 1 A\noverlong \xC0\xAF\n", 2, "invalid UTF-8"},
      {".panel 1 A\nsurrogate \xED\xA0\x80\n", 2, "invalid UTF-8"},
      {".panel 1 A\ncut \xE2\x82", 2, "invalid UTF-8"},
      {".panel 1 A\n" + std::string(1025, 'x') + "\n", 2, "the line is longer than 1024 bytes"},
      {".panel 0 Zero\n", 1, "bad panel id \"0\" (1 to 65535)"},
      {".panel 65536 Big\n", 1, "bad panel id"},
      {".panel 7\n", 1, "panel 7 has no title"},
      {"text first\n.panel 1 A\n", 1, "text outside a panel"},
      {".index Early\n", 1, ".index outside a panel"},
      {".panel 1 A\n.name bad name\n", 2, "bad panel name"},
      {".panel 1 A\n{bold x}\n", 2, "unknown markup"},
      {".panel 1 A\n{link 1 open\n", 2, "unterminated {link"},
      {".title A\n.title B\n.panel 1 A\n", 2, "a second .title"},
      {".title Only\n", 1, "no panels"},
      {std::string(".panel 1 A\nzero \0 byte\n", 22), 2, "a zero byte"},
  };
  for (const Case& c : cases) {
    File f;
    std::vector<pm::help::Error> e;
    EXPECT_FALSE(pm::help::Parse(c.text.data(), c.text.size(), &f, &e)) << c.message;
    // An ASSERT, since the next lines read e[0]. If it fails it ends the whole test, so the cases
    // after it do not run.
    ASSERT_FALSE(e.empty()) << c.message;
    EXPECT_EQ(e[0].line, c.line) << c.message;
    EXPECT_NE(e[0].message.find(c.message), std::string::npos) << e[0].message;
    // A failed parse hands back no panels, even where a good .panel line came before the error.
    EXPECT_TRUE(f.panels.empty()) << c.message;
  }
}

TEST(HelpFileTest, ErrorsAreBounded) {
  std::string s = ".panel 1 A\n";
  for (int i = 0; i < 1000; ++i) s += ".what\n";
  File f;
  std::vector<pm::help::Error> e;
  EXPECT_FALSE(pm::help::Parse(s.data(), s.size(), &f, &e));
  // The 1000 bad lines would give 1000 errors without the limit; the list must stop at exactly
  // kMaxErrors.
  EXPECT_EQ(e.size(), pm::help::kMaxErrors);
}

// Each character 10 pels wide.
LONG Tens(const char*, size_t n) { return static_cast<LONG>(n) * 10; }

TEST(HelpFileTest, LayoutWrapsRunningTextAndKeepsLinksTogether) {
  File f = ParseOk(".panel 1 A\naa bb {link 2 cc dd} ee\n\n  keep   this line as it is\n.panel 2 B\nx\n");
  pm::help::Layout l = pm::help::LayOut(f.panels[0], 80, Tens);
  // "aa bb cc" is 80 wide; "dd ee" on the next line; then the blank and the kept line.
  ASSERT_EQ(l.lines.size(), 4u);
  // "aa bb cc" is exactly 80 wide and still fits, so a line may fill the width completely. The
  // link's first word becomes a run of its own at x 60, after the six characters of "aa bb ".
  ASSERT_EQ(l.lines[0].runs.size(), 2u);
  EXPECT_EQ(l.lines[0].runs[0].text, "aa bb ");
  EXPECT_EQ(l.lines[0].runs[1].text, "cc");
  EXPECT_EQ(l.lines[0].runs[1].x, 60);
  EXPECT_EQ(l.lines[0].runs[1].link, 0);
  EXPECT_EQ(l.lines[1].runs[0].text, "dd");
  // The link breaks between "cc" and "dd", yet both runs carry link 0. That number is an index
  // into linkTargets, whose entry then gives the panel's position, so a link split over lines
  // stays one link.
  EXPECT_EQ(l.lines[1].runs[0].link, 0);
  EXPECT_TRUE(l.lines[2].runs.empty());
  // The kept line is 27 characters, 270 wide against 80, and is neither wrapped nor squeezed.
  EXPECT_EQ(l.lines[3].runs[0].text, "  keep   this line as it is");
  ASSERT_EQ(l.linkTargets.size(), 1u);
  EXPECT_EQ(l.linkTargets[0], 1u);
  // A word wider than the width stands alone.
  File g = ParseOk(".panel 1 A\na abcdefghijkl b\n");
  pm::help::Layout m = pm::help::LayOut(g.panels[0], 50, Tens);
  ASSERT_EQ(m.lines.size(), 3u);
  EXPECT_EQ(m.lines[1].runs[0].text, "abcdefghijkl");
}

// ---- the help manager and its viewer ----

class HelpManagerTest : public wmtest::WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    mFile = Write("drawing.hlp", kExample);
  }
  void TearDown() override {
    // mInst is still 0 when a test was skipped or the instance could not be created. The instance
    // goes before the base class takes down its own setup.
    if (mInst) WinDestroyHelpInstance(mInst);
    WmTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = mDir.Path() + "/" + name;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is returned. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Returns 0 on failure; the reason comes back in the structure's ulReturnCode, which is copied
  // to err when the caller asks for it. An empty title makes the viewer use the file's own .title.
  HWND Create(const std::string& file, const char* title, ULONG* err = nullptr) {
    HELPINIT hi{};
    hi.cb = sizeof hi;
    hi.pszHelpWindowTitle = const_cast<PSZ>(title);
    hi.pszHelpLibraryName = const_cast<PSZ>(file.c_str());
    HWND h = WinCreateHelpInstance(wmtest::gHab, &hi);
    if (err) *err = hi.ulReturnCode;
    return h;
  }
  // The instance answers with an error code in the message result, so 0 means success. mInst must
  // be set first.
  ULONG Send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
    return static_cast<ULONG>(reinterpret_cast<uintptr_t>(WinSendMsg(mInst, msg, mp1, mp2)));
  }
  // The title reads "<help title> - <panel title>", which is how the tests tell what the viewer is
  // showing.
  std::string ViewerTitle() {
    char buf[256] = {};
    WinQueryWindowText(WinQueryHelpViewer(mInst), sizeof buf, buf);
    return buf;
  }
  HWND Client() { return WinWindowFromID(WinQueryHelpViewer(mInst), FID_CLIENT); }
  // Run follows the key press so that the viewer has handled it before the caller checks the
  // outcome.
  void Key(USHORT vk) {
    PmTestKeyPress(vk, 0);
    Run();
  }
  void Capture(const std::string& name) {
    HWND v = WinQueryHelpViewer(mInst);
    SWP s;
    WinQueryWindowPos(v, &s);
    std::vector<uint32_t> pels(static_cast<size_t>(s.cx * s.cy));
    ASSERT_EQ(PmTestCapture(v, nullptr, reinterpret_cast<ULONG*>(pels.data()), static_cast<ULONG>(pels.size())),
              pels.size());
    qxtest::CheckReferenceImage(pels, s.cx, s.cy, "wm/reference/" + name + ".png", name);
  }
  qxtest::TempDir mDir{"help"};
  std::string mFile;
  HWND mInst = 0;
};

TEST_F(HelpManagerTest, InstanceFailsClearlyForMissingAndBrokenFiles) {
  ULONG err = 0;
  EXPECT_EQ(Create(mDir.Path() + "/none.hlp", "", &err), 0u);
  EXPECT_EQ(err, ULONG(HMERR_OPEN_LIB_FILE));
  EXPECT_EQ(Create(Write("bad.hlp", ".panel 1 A\n.oops\n"), "", &err), 0u);
  EXPECT_EQ(err, ULONG(HMERR_LIB_FORMAT));
  // The folders of PM_HELP are searched for the file's name.
  setenv("PM_HELP", ("/nonexistent:" + mDir.Path()).c_str(), 1);
  // The name has no folder, so it is found through PM_HELP. The first folder listed does not
  // exist, which shows that the search carries on to the next one.
  mInst = Create("drawing.hlp", "", &err);
  // Cleared at once, so that the setting does not reach later tests in the same process.
  unsetenv("PM_HELP");
  EXPECT_NE(mInst, 0u);
  EXPECT_EQ(err, 0u);
  EXPECT_EQ(WinQueryHelpViewer(mInst), 0u);  // no viewer before the first display
}

TEST_F(HelpManagerTest, DisplayRequestsShowPanelsIndexAndHelpOnHelp) {
  mInst = Create(mFile, "");
  ASSERT_NE(mInst, 0u);
  EXPECT_EQ(Send(HM_DISPLAY_HELP, MPFROMSHORT(200), MPFROMSHORT(HM_RESOURCEID)), 0u);
  HWND viewer = WinQueryHelpViewer(mInst);
  ASSERT_NE(viewer, 0u);
  EXPECT_TRUE(WinIsWindowVisible(viewer));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), viewer);
  EXPECT_EQ(ViewerTitle(), "Drawing Help - Fonts");  // the file's title without one given
  EXPECT_EQ(Send(HM_DISPLAY_HELP, MPFROMP("colours"), MPFROMSHORT(HM_PANELNAME)), 0u);
  EXPECT_EQ(ViewerTitle(), "Drawing Help - Colours");
  // The second parameter says how to read the first, as an id or as a name. An unknown one returns
  // an error and leaves the panel on show unchanged, as the title check below confirms.
  EXPECT_EQ(Send(HM_DISPLAY_HELP, MPFROMSHORT(999), MPFROMSHORT(HM_RESOURCEID)), ULONG(HMERR_PANEL_NOT_FOUND));
  EXPECT_EQ(Send(HM_DISPLAY_HELP, MPFROMP("nothing"), MPFROMSHORT(HM_PANELNAME)), ULONG(HMERR_PANEL_NOT_FOUND));
  EXPECT_EQ(ViewerTitle(), "Drawing Help - Colours");
  EXPECT_EQ(Send(HM_HELP_INDEX), 0u);
  EXPECT_EQ(ViewerTitle(), "Drawing Help - Index");
  // With both parameters null the request shows the help on using help, which is not a panel of
  // the file.
  EXPECT_EQ(Send(HM_DISPLAY_HELP), 0u);
  EXPECT_EQ(ViewerTitle(), "Drawing Help - Using help");
  EXPECT_EQ(Send(HM_SET_HELP_WINDOW_TITLE, MPFROMP("Showcase")), 0u);
  EXPECT_EQ(ViewerTitle(), "Showcase - Using help");
}

TEST_F(HelpManagerTest, SwitchingLibrariesKeepsTheOldOneOnError) {
  mInst = Create(mFile, "T");
  ASSERT_NE(mInst, 0u);
  // Text before any .panel line makes this file invalid. The temporary path string lives until the
  // statement ends, so the pointer is good for the whole send.
  EXPECT_EQ(Send(HM_SET_HELP_LIBRARY_NAME, MPFROMP(Write("bad.hlp", "nothing\n").c_str())), ULONG(HMERR_LIB_FORMAT));
  EXPECT_EQ(Send(HM_DISPLAY_HELP, MPFROMSHORT(100), MPFROMSHORT(HM_RESOURCEID)), 0u);
  EXPECT_EQ(ViewerTitle(), "T - Drawing with pens");
  std::string other = Write("other.hlp", ".panel 5 Five\nfive\n");
  EXPECT_EQ(Send(HM_SET_HELP_LIBRARY_NAME, MPFROMP(other.c_str())), 0u);
  // A successful switch replaces the panels, so id 100 from the first file is no longer found.
  EXPECT_EQ(Send(HM_DISPLAY_HELP, MPFROMSHORT(100), MPFROMSHORT(HM_RESOURCEID)), ULONG(HMERR_PANEL_NOT_FOUND));
  EXPECT_EQ(Send(HM_DISPLAY_HELP, MPFROMSHORT(5), MPFROMSHORT(HM_RESOURCEID)), 0u);
  EXPECT_EQ(ViewerTitle(), "T - Five");
}

TEST_F(HelpManagerTest, KeysFollowLinksGoBackAndClose) {
  mInst = Create(mFile, "T");
  ASSERT_NE(mInst, 0u);
  Send(HM_DISPLAY_HELP, MPFROMSHORT(100), MPFROMSHORT(HM_RESOURCEID));
  Run();
  Capture("help_viewer_panel");
  Key(VK_TAB);
  // Two presses reach the second link, so a newly shown panel starts with no link selected.
  Key(VK_TAB);  // the second link: Colours
  Key(VK_NEWLINE);
  EXPECT_EQ(ViewerTitle(), "T - Colours");
  Key(VK_BACKTAB);
  Key(VK_ENTER);
  EXPECT_EQ(ViewerTitle(), "T - Drawing with pens");
  // The views so far were panels 100, 300 and 100 again, so one step back is 300.
  Key(VK_BACKSPACE);  // Back
  EXPECT_EQ(ViewerTitle(), "T - Colours");
  Key(VK_ESC);
  HWND viewer = WinQueryHelpViewer(mInst);
  // Escape hides the viewer and does not destroy it: the same handle is visible again after the
  // next request.
  EXPECT_FALSE(WinIsWindowVisible(viewer));
  Send(HM_HELP_INDEX);
  EXPECT_TRUE(WinIsWindowVisible(viewer));
  Key(VK_TAB);
  Key(VK_NEWLINE);  // the first index entry: "drawing"
  EXPECT_EQ(ViewerTitle(), "T - Drawing with pens");
}

// The first pel of a link's colour in the viewer, in screen coordinates.
bool FindLink(HWND viewer, POINTL* at) {
  SWP s;
  WinQueryWindowPos(viewer, &s);
  std::vector<ULONG> pels(static_cast<size_t>(s.cx * s.cy));
  PmTestCapture(viewer, nullptr, pels.data(), static_cast<ULONG>(pels.size()));
  // The top byte is masked off here and in each captured pel, so that only the colour itself is
  // compared.
  ULONG link = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HELPHILITE, 0)) & 0xFFFFFF;
  for (LONG y = 0; y < s.cy; ++y)
    for (LONG x = 0; x < s.cx; ++x)
      if ((pels[static_cast<size_t>(y * s.cx + x)] & 0xFFFFFF) == link) {
        *at = {s.x + x, s.y + s.cy - 1 - y};
        return true;
      }
  return false;
}

TEST_F(HelpManagerTest, MouseFollowsLinksAndButtons) {
  mInst = Create(mFile, "T");
  ASSERT_NE(mInst, 0u);
  // Panel 300 has a single link, so the first pel found in the link colour can only lead to panel
  // 100.
  Send(HM_DISPLAY_HELP, MPFROMSHORT(300), MPFROMSHORT(HM_RESOURCEID));
  Run();
  HWND viewer = WinQueryHelpViewer(mInst);
  POINTL at{};
  ASSERT_TRUE(FindLink(viewer, &at));
  PmTestClick(at.x, at.y, 1);
  Run();
  EXPECT_EQ(ViewerTitle(), "T - Drawing with pens");
  auto press = [&](USHORT id) {
    HWND b = WinWindowFromID(Client(), id);
    SWP s;
    WinQueryWindowPos(b, &s);
    // The button's position is relative to the client window, so its centre is mapped to the
    // desktop before the click.
    POINTL p{s.x + s.cx / 2, s.y + s.cy / 2};
    WinMapWindowPoints(Client(), HWND_DESKTOP, &p, 1);
    PmTestClick(p.x, p.y, 1);
    Run();
  };
  press(3);  // Contents
  EXPECT_EQ(ViewerTitle(), "T - Contents");
  press(2);  // Index
  EXPECT_EQ(ViewerTitle(), "T - Index");
  Capture("help_viewer_index");
  // The contents and index views are part of the history too, so Back goes from the index to the
  // contents.
  press(1);  // Back
  EXPECT_EQ(ViewerTitle(), "T - Contents");
  press(4);
  EXPECT_EQ(ViewerTitle(), "T - Using help");
}

TEST_F(HelpManagerTest, LongPanelsScroll) {
  std::string text = ".panel 1 Long\n";
  // Each blank line starts a new paragraph, which makes the panel far taller than the window and
  // puts the link on its last line.
  for (int i = 0; i < 80; ++i) text += "Paragraph " + std::to_string(i) + "\n\n";
  text += "The end {link 1 again}\n";
  mInst = Create(Write("long.hlp", text), "T");
  ASSERT_NE(mInst, 0u);
  Send(HM_DISPLAY_HELP, MPFROMSHORT(1), MPFROMSHORT(HM_RESOURCEID));
  HWND sb = WinWindowFromID(Client(), 5);
  EXPECT_TRUE(WinIsWindowEnabled(sb));
  MRESULT range = WinSendMsg(sb, SBM_QUERYRANGE, nullptr, nullptr);
  EXPECT_GT(SHORT2FROMMR(range), 100);
  // Tab to the only link, at the end, scrolls it into view.
  Key(VK_TAB);
  // The query returns the upper end of the range in its second half, so equality means the viewer
  // has scrolled all the way down.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, nullptr, nullptr)), SHORT2FROMMR(range));
  Key(VK_HOME);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, nullptr, nullptr)), 0);
}

// Run with PM_COUNTRY=49 by its own CTest entry: the platform's texts are German.
TEST_F(HelpManagerTest, GermanHelpOnHelp) {
  const char* c = std::getenv("PM_COUNTRY");
  // The null check must come first, as strcmp needs a real string. Skipping leaves the test here,
  // before an instance exists.
  if (!c || std::strcmp(c, "49") != 0) GTEST_SKIP() << "needs PM_COUNTRY=49";
  mInst = Create(mFile, "T");
  ASSERT_NE(mInst, 0u);
  Send(HM_DISPLAY_HELP);
  EXPECT_EQ(ViewerTitle(), "T - Hilfe verwenden");
  char buf[64] = {};
  // Id 3 is the Contents button, so the buttons' texts are checked for the language as well as the
  // title.
  WinQueryWindowText(WinWindowFromID(Client(), 3), sizeof buf, buf);
  EXPECT_STREQ(buf, "Inhalt");
}

}  // namespace
