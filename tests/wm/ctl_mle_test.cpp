// Multi-line edits: the text model against a plain string, line ends in and out, hard-line
// numbering under word wrap, selections and insertion, keys, limits and the look.
#include <random>

#include "controls_fixture.h"
#include "reference_image.h"
#include "wm/controls/mle_text.h"

namespace wmtest {
namespace {

// The reference: one string with '\n' line ends.
struct Model {
  std::string t;
  size_t LineOf(size_t p) const { return static_cast<size_t>(std::count(t.begin(), t.begin() + static_cast<long>(p), '\n')); }
};

// Each edit is made on both the block-built text and the plain string, then length, line count and
// four random positions are compared. The first 1500 steps only insert; after that about one step
// in three erases.
TEST(MleTextModel, AgreesWithAPlainStringOverManyEdits) {
  pm::MleText text;
  Model m;
  // A fixed seed replays the same edits on each run, so a failing step number can be found again.
  std::mt19937 rng(7);
  auto piece = [&]() {
    std::string s;
    size_t n = rng() % 40;
    for (size_t i = 0; i < n; ++i) s += (rng() % 5 == 0) ? '\n' : static_cast<char>('a' + rng() % 26);
    return s;
  };
  size_t maxLines = 0;
  for (int step = 0; step < 4000; ++step) {
    size_t len = m.t.size();
    if (step < 1500 || rng() % 3) {
      size_t at = rng() % (len + 1);
      std::string s = piece();
      // Three extra line ends in each of 1500 steps give at least 4500 while nothing is erased,
      // which is what carries the line count past 4000 below.
      if (step < 1500) s += "\n\n\n";  // grow past a few blocks
      // Insert returns the position just behind the new text.
      EXPECT_EQ(text.Insert(at, s), at + s.size());
      m.t.insert(at, s);
    } else {
      size_t a = rng() % (len + 1), b = rng() % (len + 1);
      if (a > b) std::swap(a, b);
      // About fifteen of sixteen erasures are cut to fewer than 30 characters. The rest may take
      // out any stretch, large enough to empty whole blocks.
      if (rng() % 16) b = std::min(len, a + rng() % 30);
      text.Erase(a, b);
      m.t.erase(a, b - a);
    }
    ASSERT_EQ(text.Length(), m.t.size()) << step;
    // The line count is one more than the number of line ends, so an empty text still has one
    // line.
    ASSERT_EQ(text.Lines(), m.LineOf(m.t.size()) + 1);
    maxLines = std::max(maxLines, text.Lines());
    for (int probe = 0; probe < 4; ++probe) {
      size_t p = rng() % (m.t.size() + 1);
      size_t line = m.LineOf(p);
      ASSERT_EQ(text.LineOf(p), line) << step;
      // The line starts behind the nearest '\n' before p. In "ab\ncd" with p = 4, the search from
      // 3 finds 2 and the start is 3. Position 0 has nothing before it and is set apart on the
      // next line.
      size_t start = m.t.rfind('\n', p ? p - 1 : 0);
      start = (p == 0 || start == std::string::npos) ? 0 : start + 1;
      if (p > 0 && m.t[p - 1] == '\n') start = p;
      ASSERT_EQ(text.LineStart(line), start);
      size_t q = std::min(m.t.size(), p + rng() % 50);
      ASSERT_EQ(text.Range(p, q, false), m.t.substr(p, q - p));
    }
    if (step % 500 == 0) {
      // Comparing the whole text is costly, so it is done only at each 500th step.
      ASSERT_EQ(text.Range(0, text.Length(), false), m.t);
    }
  }
  EXPECT_GT(maxLines, 4000u);  // several blocks, split and emptied on the way
  // Display rows: each line one unless set, found again by row.
  text.SetRows(5, 3);
  size_t inLine;
  EXPECT_EQ(text.LineOfRow(text.RowOfLine(5) + 2, &inLine), 5u);
  EXPECT_EQ(inLine, 2u);
  EXPECT_EQ(text.LineOfRow(text.RowOfLine(6), &inLine), 6u);
  EXPECT_EQ(text.TotalRows(), text.Lines() + 2);
  // CR LF counts as one line end, and a lone CR, even as the last character, as one too.
  EXPECT_EQ(pm::NormaliseLineEnds("a\r\nb\rc\nd\r"), "a\nb\nc\nd\n");
}

// Mle makes an edit with id 75 and empties the log, so Changes counts what came after. Line, Text
// and Sel ask the control through its messages, giving tests the positions as a program would see
// them.
class MleTest : public ControlTest {
 protected:
  HWND Mle(ULONG style = MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP, LONG cx = 200, LONG cy = 120) {
    HWND h = Ctl(WC_MLE, "", style, 20, 20, cx, cy, 75);
    Run();
    gLog.clear();
    return h;
  }
  // Gives the hard line of an insertion point; -1 stands for the cursor's position.
  ULONG Line(HWND h, LONG p) { return LONGFROMMR(WinSendMsg(h, MLM_LINEFROMCHAR, MPFROMLONG(p), MPVOID)); }
  std::string Text(HWND h) { return pm::ctl::WindowText(h); }
  // The reply packs the lower end of the selection into the low word and the upper into the high
  // one, so the order in which it was made does not show. Each is 16 bits wide.
  std::pair<USHORT, USHORT> Sel(HWND h) {
    MRESULT r = WinSendMsg(h, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINMAXSEL), MPVOID);
    return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
  }
  size_t Changes() {
    size_t n = 0;
    for (USHORT c : Codes(75)) n += c == MLN_CHANGE;
    return n;
  }
};

TEST_F(MleTest, LineEndsInAndOutAndTheLibrarysPositionConversion) {
  HWND e = Mle();
  WinSetWindowText(e, "a\nb\r\nc\rd");
  EXPECT_EQ(Text(e), "a\r\nb\r\nc\r\nd");
  // The two counts differ by design: window text has four letters and three CR LF pairs, 4 + 6 =
  // 10, while insertion points count a line end once, 4 + 3 = 7.
  EXPECT_EQ(WinQueryWindowTextLength(e), 10);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(e, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID)), 7u);
  // String position = insertion point + the line ends before it, for every point.
  std::string t = Text(e);
  for (LONG p = 0; p <= 7; ++p) {
    // For p = 4, just before "c", the line is 2, so the string index is 6, and two line ends do
    // lie before it.
    size_t s = static_cast<size_t>(p) + Line(e, p);
    size_t ends = 0;
    for (size_t i = 0; i < s && i < t.size(); ++i) ends += t[i] == '\n';
    EXPECT_EQ(Line(e, p), ends) << p;
  }
  EXPECT_EQ(Line(e, 99), 3u);  // past the end: the last line
}

TEST_F(MleTest, WordWrapDoesNotCountAsLines) {
  HWND e = Mle(MLS_BORDER | MLS_WORDWRAP, 100, 200);
  std::string text = "this line is far too long to fit into one row of a narrow window\nshort\nend";
  WinSetWindowText(e, text.c_str());
  LONG last = static_cast<LONG>(text.size()) - 1;
  EXPECT_EQ(Line(e, last), 2u);
  EXPECT_EQ(Line(e, 10), 0u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(e, MLM_QUERYLINECOUNT, MPVOID, MPVOID)), 3u);
  // The long line shows on several rows: Down from its start stays in hard line 0.
  WinSetFocus(HWND_DESKTOP, e);
  WinSendMsg(e, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
  PmTestKeyPress(VK_DOWN, 0);
  Run();
  EXPECT_EQ(Line(e, -1), 0u);
  EXPECT_GT(Sel(e).first, 0u);
}

TEST_F(MleTest, InsertReplacesTheSelection) {
  HWND e = Mle();
  WinSetWindowText(e, "abcdefg");
  WinSendMsg(e, MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(5));
  // The reply is the number of characters put in. "cde" gives way to "xy" and the cursor ends
  // behind it, at 2 + 2 = 4, with nothing selected.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(e, MLM_INSERT, MPFROMP("xy"), MPVOID)), 2u);
  EXPECT_EQ(Text(e), "abxyfg");
  EXPECT_EQ(Sel(e), std::make_pair(USHORT(4), USHORT(4)));
  WinSendMsg(e, MLM_SETSEL, MPFROMLONG(100), MPFROMLONG(200));  // past the text
  EXPECT_EQ(Sel(e), std::make_pair(USHORT(6), USHORT(6)));
  // The four bytes "1\r\n2" take three insertion points, so the cursor goes from 6 to 9.
  WinSendMsg(e, MLM_INSERT, MPFROMP("1\r\n2"), MPVOID);
  EXPECT_EQ(Text(e), "abxyfg1\r\n2");
  EXPECT_EQ(Sel(e), std::make_pair(USHORT(9), USHORT(9)));
}

TEST_F(MleTest, SetTextNotifiesWithinTheCallAndNotForTheSameText) {
  HWND e = Mle();
  bool inside = false, seenInside = false;
  // Copies the flag at the moment MLN_CHANGE arrives. A notification delivered only after
  // WinSetWindowText returned would find it false again.
  gHandler = [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == MLN_CHANGE) seenInside = inside;
    return false;
  };
  inside = true;
  WinSetWindowText(e, "one\r\ntwo");
  inside = false;
  EXPECT_TRUE(seenInside);
  gLog.clear();
  WinSetWindowText(e, "one\ntwo");  // the same text with other line ends
  EXPECT_EQ(Changes(), 0u);
}

TEST_F(MleTest, KeysEditAndMove) {
  HWND e = Mle();
  WinSetFocus(HWND_DESKTOP, e);
  EXPECT_EQ(Codes(75), std::vector<USHORT>{MLN_SETFOCUS});
  PmTestType("ab");
  PmTestKeyPress(VK_NEWLINE, '\r');
  PmTestKeyPress(VK_TAB, '\t');
  PmTestType("cd");
  PmTestKeyPress(VK_UP, 0);
  PmTestKeyPress(VK_END, 0);
  PmTestType("!");
  PmTestKeyDown(VK_CTRL, 0);
  PmTestKeyPress(VK_END, 0);
  PmTestKeyUp(VK_CTRL, 0);
  PmTestKeyPress(VK_BACKSPACE, 0);
  Run();
  // Up and End put the "!" behind "ab"; Ctrl+End returns to the end of the text, where Backspace
  // removes the "d".
  EXPECT_EQ(Text(e), "ab!\r\n\tc");
  gLog.clear();
  PmTestKeyDown(VK_SHIFT, 0);
  PmTestKeyPress(VK_BACKTAB, 0);
  PmTestKeyUp(VK_SHIFT, 0);
  PmTestKeyPress(VK_ESC, 0);
  Run();
  size_t forwarded = 0;
  // Keys the edit does not use itself reach the owner as WM_CHAR. Releases are left out, so each
  // key counts once.
  for (const Msg& m : Of(WM_CHAR, mClient)) {
    USHORT vk = SHORT2FROMMP(m.mp2);
    forwarded += (vk == VK_BACKTAB || vk == VK_ESC) && !(SHORT1FROMMP(m.mp1) & KC_KEYUP);
  }
  EXPECT_EQ(forwarded, 2u);
  // Shift selects across the line end; the clipboard takes CR LF.
  PmTestKeyDown(VK_CTRL, 0);
  PmTestKeyPress(VK_HOME, 0);
  PmTestKeyUp(VK_CTRL, 0);
  PmTestKeyPress(VK_RIGHT, 0);
  PmTestKeyDown(VK_SHIFT, 0);
  PmTestKeyPress(VK_DOWN, 0);
  PmTestKeyUp(VK_SHIFT, 0);
  Run();
  WinSendMsg(e, MLM_COPY, MPVOID, MPVOID);
  EXPECT_EQ(pm::ctl::ClipboardText(gHab), "b!\r\n");  // the tab is wider than "a"
  WinSetFocus(HWND_DESKTOP, mClient);
  EXPECT_EQ(Codes(75).back(), MLN_KILLFOCUS);
}

TEST_F(MleTest, LimitsAndPaste) {
  HWND e = Mle();
  // A limit of 0 is refused and the earlier value stays in force.
  EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(e, MLM_SETTEXTLIMIT, MPFROMLONG(0), MPVOID)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(e, MLM_QUERYTEXTLIMIT, MPVOID, MPVOID)), 65535u);
  WinSendMsg(e, MLM_SETTEXTLIMIT, MPFROMLONG(6), MPVOID);
  pm::ctl::SetClipboardText(gHab, "12\r\n34\r\n56");
  PmTestAlarmClear();
  ULONG alarms = 0;
  WinSendMsg(e, MLM_PASTE, MPVOID, MPVOID);
  // The limit counts a line end as one: "12", end, "34", end makes 6, so "56" is dropped although
  // the window text is 8 bytes long. The cut paste sounds one alarm, and typing into the full text
  // a second.
  EXPECT_EQ(Text(e), "12\r\n34\r\n");
  EXPECT_EQ(PmTestAlarmCount(), alarms + 1);
  WinSetFocus(HWND_DESKTOP, e);
  PmTestType("x");
  Run();
  EXPECT_EQ(Text(e), "12\r\n34\r\n");
  EXPECT_EQ(PmTestAlarmCount(), alarms + 2);
  // Lowering the limit cuts text already there to 4 points: "1", "2", the line end and "3".
  WinSendMsg(e, MLM_SETTEXTLIMIT, MPFROMLONG(4), MPVOID);
  EXPECT_EQ(Text(e), "12\r\n3");
  // Read-only: copyable, never changed by keys.
  WinSendMsg(e, MLM_SETREADONLY, MPFROMSHORT(TRUE), MPVOID);
  PmTestKeyPress(VK_BACKSPACE, 0);
  PmTestType("z");
  Run();
  EXPECT_EQ(Text(e), "12\r\n3");
}

TEST_F(MleTest, ScrollBarsFollowTheCursorAndScrollTheText) {
  HWND e = Mle(MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP, 200, 80);
  std::string t;
  for (int i = 0; i < 40; ++i) t += "line " + std::to_string(i) + "\n";
  WinSetWindowText(e, t.c_str());
  HWND bar = qxtest::FindControl(e, WC_SCROLLBAR, nullptr);
  ASSERT_TRUE(bar);
  WinSetFocus(HWND_DESKTOP, e);
  PmTestKeyDown(VK_CTRL, 0);
  PmTestKeyPress(VK_END, 0);
  PmTestKeyUp(VK_CTRL, 0);
  Run();
  SHORT pos = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)));
  MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, MPVOID, MPVOID);
  EXPECT_GT(pos, 0);
  // With the cursor at the end of the text the bar stands at the last position of its range.
  EXPECT_EQ(pos, static_cast<SHORT>(SHORT2FROMMR(range)));
  std::vector<ULONG> bottom = Shot(e);
  POINTL up = At(bar, 8, bar ? 60 : 0);
  RECTL br;
  WinQueryWindowRect(bar, &br);
  // Three pels below the bar's top edge lies the arrow that scrolls up, so one click moves one
  // position back.
  up = At(bar, br.xRight / 2, br.yTop - 3);
  PmTestClick(up.x, up.y, 1);
  Run();
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID))), pos - 1);
  EXPECT_NE(Shot(e), bottom);
}

TEST_F(MleTest, Look) {
  HWND e = Ctl(WC_MLE, "", MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP, 20, 20, 180, 90, 76);
  // The "c" is written as \x63 because a plain c after \x81 would be taken as another hex digit.
  WinSetWindowText(e, "Ein langer Satz, der in diesem Fenster umbrochen wird.\nKurz.\n\tEinger\x81\x63kt\n4\n5\n6");
  WinSetFocus(HWND_DESKTOP, e);
  // Positions 4 to 10 select "langer", which brings the highlight into the picture.
  WinSendMsg(e, MLM_SETSEL, MPFROMLONG(4), MPFROMLONG(10));
  // A blinking cursor would make the picture depend on the moment it was taken.
  WinShowCursor(e, FALSE);
  LONG cx, cy;
  std::vector<ULONG> pels = Shot(e, &cx, &cy);
  qxtest::CheckReferenceImage(std::vector<uint32_t>(pels.begin(), pels.end()), cx, cy,
                              "wm/reference/mle_wordwrap.png", "mle_wordwrap");
}

}  // namespace
}  // namespace wmtest
