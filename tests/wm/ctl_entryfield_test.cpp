// Entry fields: editing keys, selections, the limit with alarms, notifications within the
// call, the clipboard, keys for the owner, the pointer, bad parameters and the looks.
#include <cstring>

#include "controls_fixture.h"
#include "reference_image.h"

namespace wmtest {
namespace {

// Drives an entry field with keys, mouse, messages and the clipboard, and checks its text, its
// selection, the alarms and what its owner is told. Field makes the control with id 70 and clears
// the log, so that creation leaves nothing to count. Keys go to the window with the focus, so a
// test sets the focus before typing and calls Run before it reads the result. Sent messages such
// as EM_SETSEL and EM_PASTE act at once and need no Run.
class EntryFieldTest : public ControlTest {
 protected:
  HWND Field(ULONG style = ES_AUTOSCROLL | ES_MARGIN, PCSZ text = "") {
    HWND h = Ctl(WC_ENTRYFIELD, text, style, 20, 20, 160, 24, 70);
    Run();
    gLog.clear();
    return h;
  }
  std::string Text(HWND h) { return pm::ctl::WindowText(h); }
  // The first value is the lower offset and the second the upper one, whichever way the selection
  // was made; equal values mean an empty selection.
  std::pair<USHORT, USHORT> Sel(HWND h) {
    MRESULT r = WinSendMsg(h, EM_QUERYSEL, MPVOID, MPVOID);
    return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
  }
  size_t Changes() { return Codes(70).size() - Focus(); }
  size_t Focus() {
    size_t n = 0;
    for (USHORT c : Codes(70)) n += c == EN_SETFOCUS || c == EN_KILLFOCUS;
    return n;
  }
  std::string Clipboard() { return pm::ctl::ClipboardText(gHab); }
};

TEST_F(EntryFieldTest, TypingAndSelectingWithKeys) {
  HWND e = Field();
  WinSetFocus(HWND_DESKTOP, e);
  gLog.clear();
  PmTestType("abc");
  PmTestKeyPress(VK_LEFT, 0);
  PmTestKeyPress(VK_LEFT, 0);
  PmTestKeyDown(VK_SHIFT, 0);
  // Two Lefts put the cursor at 1, so Shift with End selects offsets 1 to 3, the text "bc", which
  // the X then replaces.
  PmTestKeyPress(VK_END, 0);
  PmTestKeyUp(VK_SHIFT, 0);
  PmTestType("X");
  Run();
  EXPECT_EQ(Text(e), "aX");
  size_t changes = 0;
  for (USHORT c : Codes(70)) changes += c == EN_CHANGE;
  EXPECT_EQ(changes, 4u);  // a, b, c, X replacing "bc"
  // Words, Home, Backspace, Delete, overwrite.
  WinSetWindowText(e, "one two three");
  // Ctrl with Left goes from the end to offset 8, the start of "three". Backspace removes the
  // space before it, Delete at the start removes the "o", and Insert switches to overwriting, so
  // the typed "O" replaces the "n": "one twothree", "ne twothree", "Oe twothree".
  PmTestKeyPress(VK_END, 0);
  PmTestKeyDown(VK_CTRL, 0);
  PmTestKeyPress(VK_LEFT, 0);
  PmTestKeyUp(VK_CTRL, 0);
  PmTestKeyPress(VK_BACKSPACE, 0);
  PmTestKeyPress(VK_HOME, 0);
  PmTestKeyPress(VK_DELETE, 0);
  PmTestKeyPress(VK_INSERT, 0);
  PmTestType("O");
  Run();
  EXPECT_EQ(Text(e), "Oe twothree");
}

TEST_F(EntryFieldTest, SelectionMessagesClampAndOrder) {
  HWND e = Field(ES_AUTOSCROLL, "abcdefgh");
  WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(5, 2), MPVOID);
  EXPECT_EQ(Sel(e), std::make_pair(USHORT(2), USHORT(5)));
  WinSetFocus(HWND_DESKTOP, e);
  PmTestType("Z");  // the cursor was at 2: the selection is replaced there
  Run();
  EXPECT_EQ(Text(e), "abZfgh");
  // The text is 6 characters long now, so the large upper offset is cut to 6, which makes this a
  // way to select everything.
  WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), MPVOID);
  EXPECT_EQ(Sel(e), std::make_pair(USHORT(0), USHORT(6)));
  WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(300, 400), MPVOID);  // past the end
  EXPECT_EQ(Sel(e), std::make_pair(USHORT(6), USHORT(6)));
}

TEST_F(EntryFieldTest, TheLimitCutsAndAlarms) {
  HWND e = Field();
  // A limit of 0 is refused and the old one stays, as the cut at 257 below shows.
  EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(0), MPVOID)));
  WinSetWindowText(e, std::string(300, 'x').c_str());
  EXPECT_EQ(Text(e).size(), 257u);  // the default limit
  WinSetWindowText(e, "");
  ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(5), MPVOID)));
  WinSetFocus(HWND_DESKTOP, e);
  PmTestAlarmClear();
  ULONG alarms = 0;
  // The sixth and seventh characters are both refused, each with its own alarm.
  PmTestType("1234567");
  Run();
  EXPECT_EQ(Text(e), "12345");
  EXPECT_EQ(PmTestAlarmCount(), alarms + 2);
  PmTestAlarmClear();
  alarms = 0;
  // A text set as a whole is cut to the limit with a single alarm, however many characters are
  // lost. Pasting below behaves the same way.
  WinSetWindowText(e, "abcdefg");
  EXPECT_EQ(Text(e), "abcde");
  EXPECT_EQ(PmTestAlarmCount(), alarms + 1);
  // Empties the field so that the paste has all 5 places; the alarm count is reset after this.
  WinSetWindowText(e, "");
  pm::ctl::SetClipboardText(gHab, "ABCDEFG");
  PmTestAlarmClear();
  alarms = 0;
  WinSendMsg(e, EM_PASTE, MPVOID, MPVOID);
  EXPECT_EQ(Text(e), "ABCDE");
  EXPECT_EQ(PmTestAlarmCount(), alarms + 1);
  // Lowering the limit also cuts text already in the field.
  WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(3), MPVOID);
  EXPECT_EQ(Text(e), "ABC");
}

TEST_F(EntryFieldTest, SetTextNotifiesWithinTheCallAndNotForTheSameText) {
  HWND e = Field();
  bool inside = false, seenInside = false;
  gHandler = [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == EN_CHANGE) seenInside = inside;
    return false;
  };
  // The flag is true only during the call, and no Run follows it. A notification that was merely
  // posted would leave seenInside false.
  inside = true;
  WinSetWindowText(e, "text");
  inside = false;
  EXPECT_TRUE(seenInside);
  gLog.clear();
  WinSetWindowText(e, "text");
  EXPECT_TRUE(Codes(70).empty());
}

TEST_F(EntryFieldTest, ClipboardKeysReadOnlyAndUnreadable) {
  HWND e = Field(ES_MARGIN, "hello world");
  WinSetFocus(HWND_DESKTOP, e);
  WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(0, 5), MPVOID);
  PmTestKeyDown(VK_CTRL, 0);
  PmTestKeyPress(VK_INSERT, 0);
  PmTestKeyUp(VK_CTRL, 0);
  Run();
  EXPECT_EQ(Clipboard(), "hello");
  // Shift with Delete moves "hello" to the clipboard and leaves " world"; after End, Shift with
  // Insert appends it again.
  PmTestKeyDown(VK_SHIFT, 0);
  PmTestKeyPress(VK_DELETE, 0);  // cut
  PmTestKeyUp(VK_SHIFT, 0);
  PmTestKeyPress(VK_END, 0);
  PmTestKeyDown(VK_SHIFT, 0);
  PmTestKeyPress(VK_INSERT, 0);  // paste
  PmTestKeyUp(VK_SHIFT, 0);
  Run();
  EXPECT_EQ(Text(e), " worldhello");
  // Read-only: selectable and copyable, never changed.
  WinSendMsg(e, EM_SETREADONLY, MPFROMSHORT(TRUE), MPVOID);
  // Offsets 1 to 6 skip the leading space and select just "world".
  WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(1, 6), MPVOID);
  EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(e, EM_COPY, MPVOID, MPVOID)));
  EXPECT_EQ(Clipboard(), "world");
  EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(e, EM_CUT, MPVOID, MPVOID)));
  PmTestType("x");
  PmTestKeyPress(VK_BACKSPACE, 0);
  Run();
  EXPECT_EQ(Text(e), " worldhello");
  // Unreadable: the text cannot leave by the clipboard.
  HWND p = Ctl(WC_ENTRYFIELD, "secret", ES_UNREADABLE, 20, 60, 160, 24, 71);
  WinSetFocus(HWND_DESKTOP, p);
  WinSendMsg(p, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), MPVOID);
  PmTestKeyDown(VK_CTRL, 0);
  PmTestKeyPress(VK_INSERT, 0);
  PmTestKeyUp(VK_CTRL, 0);
  Run();
  // The clipboard still holds the word copied from the other field, so the refused copy neither
  // replaced nor emptied it.
  EXPECT_EQ(Clipboard(), "world");
  EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(p, EM_CUT, MPVOID, MPVOID)));
  EXPECT_EQ(Text(p), "secret");
}

TEST_F(EntryFieldTest, KeysForTheOwnerFocusNoticesAndPointer) {
  HWND e = Field();
  WinSetFocus(HWND_DESKTOP, e);
  // The focus notice is in the log without a Run, so it is sent while the focus is being set.
  EXPECT_EQ(Codes(70), std::vector<USHORT>{EN_SETFOCUS});
  for (USHORT vk : {VK_TAB, VK_ENTER, VK_ESC}) {
    gLog.clear();
    PmTestKeyPress(vk, 0);
    Run();
    bool forwarded = false;
    for (const Msg& m : Of(WM_CHAR, mClient)) forwarded |= SHORT2FROMMP(m.mp2) == vk;
    EXPECT_TRUE(forwarded) << vk;
  }
  HWND b = Ctl(WC_BUTTON, "Help", BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 200, 20, 80, 30, 72);
  gLog.clear();
  qxtest::ClickControl(b);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), e);
  // Not even a focus notice may appear: the focus must not leave the field and come back.
  EXPECT_TRUE(Codes(70).empty());
  // The owner chooses the pointer.
  HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
  HPOINTER proposed = 0;
  // The field proposes a pointer in mp2, and the reply decides which one is shown. Returning true
  // makes *r the reply; other messages are passed over with false.
  gHandler = [&](HWND, ULONG msg, MPARAM, MPARAM mp2, MRESULT* r) {
    if (msg != WM_CONTROLPOINTER) return false;
    proposed = LONGFROMMP(mp2);
    *r = MRFROMLONG(wait);
    return true;
  };
  MoveTo(e, 30, 10);
  // The field proposed the text pointer, but the one on screen is the owner's choice.
  EXPECT_EQ(proposed, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
  WinSetFocus(HWND_DESKTOP, mClient);
  EXPECT_EQ(Codes(70).back(), EN_KILLFOCUS);
}

TEST_F(EntryFieldTest, MouseSelects) {
  // Style 0 means no margin, so the text starts at the left edge, where the drag begins. The drag
  // ends at 159, the last column, beyond the ten characters.
  HWND e = Field(0, "alpha beta");
  MoveTo(e, 0, 10);
  PmTestMouseDown(1);
  Run();
  MoveTo(e, 159, 10);
  PmTestMouseUp(1);
  Run();
  EXPECT_EQ(Sel(e), std::make_pair(USHORT(0), USHORT(10)));
  PmTestAdvanceClock(1000);
  // A double click selects the word.
  POINTL p = At(e, 2, 10);
  PmTestClick(p.x, p.y, 1);
  // No clock advance between the two clicks, so they form a double click and select "alpha",
  // offsets 0 to 5.
  PmTestClick(p.x, p.y, 1);
  Run();
  EXPECT_EQ(Sel(e), std::make_pair(USHORT(0), USHORT(5)));
}

TEST_F(EntryFieldTest, DrawingHonoursTheVisibleBitOfTheStyleWord) {
  HWND e = Field(ES_MARGIN, "shown");
  std::vector<ULONG> before = Shot(e);
  // Changes the style bit alone, without WinShowWindow, so the screen keeps its old pels and any
  // drawing by the control would show up in them.
  WinSetWindowULong(e, QWL_STYLE, WinQueryWindowULong(e, QWL_STYLE) & ~WS_VISIBLE);
  WinSetWindowText(e, "changed while hidden");
  WinSendMsg(e, WM_PAINT, MPVOID, MPVOID);  // nothing drawn
  std::vector<ULONG> now(before.size());
  // Captured directly because Shot calls Run first, and this check concerns only the two calls
  // above.
  PmTestCapture(e, nullptr, now.data(), static_cast<ULONG>(now.size()));
  EXPECT_EQ(now, before);
  WinSetWindowULong(e, QWL_STYLE, WinQueryWindowULong(e, QWL_STYLE) | WS_VISIBLE);
}

TEST_F(EntryFieldTest, Looks) {
  struct {
    const char* name;
    ULONG style;
    bool select;
  } looks[] = {
      {"entry", ES_MARGIN, false},
      {"entry_selection", ES_MARGIN, true},
      {"entry_unreadable", ES_MARGIN | ES_UNREADABLE, false},
      {"entry_readonly", ES_MARGIN | ES_READONLY, false},
      {"entry_right", ES_RIGHT, false},
  };
  for (const auto& l : looks) {
    HWND e = Ctl(WC_ENTRYFIELD, "Gr\x81\xe1" "e", l.style, 20, 20, 120, 24, 73);
    if (l.select) {
      WinSetFocus(HWND_DESKTOP, e);
      // Selects two characters in the middle, so that plain text shows on both sides of the
      // selection.
      WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(1, 3), MPVOID);
      WinShowCursor(e, FALSE);  // the blinking cursor is not part of the look
    }
    LONG cx, cy;
    std::vector<ULONG> pels = Shot(e, &cx, &cy);
    qxtest::CheckReferenceImage(std::vector<uint32_t>(pels.begin(), pels.end()), cx, cy,
                                std::string("wm/reference/") + l.name + ".png", l.name);
    // Returns the focus to the client, so the next field is drawn without it unless its case asks
    // for it.
    WinSetFocus(HWND_DESKTOP, mClient);
    WinDestroyWindow(e);
  }
}

}  // namespace
}  // namespace wmtest
