// Combo boxes: their children, the drop-down list below HWND_OBJECT and on the desktop, the
// notifications of opening, choosing and stepping, the entry field's messages, and the looks.
#include "controls_fixture.h"
#include "reference_image.h"

namespace wmtest {
namespace {

// Drives combo boxes by mouse, keys and messages, and checks the list, the entry field and the
// notifications together. Combo makes a box with four entries and clears the log, so that only
// later events count. A test then acts on it and reads the codes through Codes or Of90, the
// selection through Selected, and the text from the box or its entry field. The list of a
// drop-down box changes its parent when it opens and closes, so it is looked up under a given
// window by class and owner.
class ComboBoxTest : public ControlTest {
 protected:
  HWND Combo(ULONG style, LONG cy = 120) {
    HWND h = Ctl(WC_COMBOBOX, "", style, 20, 150, 160, cy, 90);
    // The resulting indexes are 0 Rot, 1 Gr\x81n, 2 Blau and 3 Gelb; the selections expected in
    // the tests rest on this order.
    for (const char* t : {"Rot", "Gr\x81n", "Blau", "Gelb"})
      WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    Run();
    gLog.clear();
    return h;
  }
  // Relies on the entry field being the topmost child, which Anatomy checks by its class.
  static HWND Edit(HWND c) { return WinQueryWindow(c, QW_TOP); }
  // Walks the direct children from the top. The owner must match as well as the class, since the
  // list of another box may be under the same parent. Returns 0 if there is none.
  static HWND FindList(HWND under, HWND combo) {
    for (HWND h = WinQueryWindow(under, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
      char name[16] = {};
      WinQueryClassName(h, sizeof name, name);
      if (std::string(name) == "#7" && WinQueryWindow(h, QW_OWNER) == combo) return h;
    }
    return 0;
  }
  static bool Showing(HWND c) { return SHORT1FROMMR(WinSendMsg(c, CBM_ISLISTSHOWING, MPVOID, MPVOID)); }
  static LONG Selected(HWND c) {
    return SHORT1FROMMR(WinSendMsg(c, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
  }
  void PressButton(HWND c) {
    RECTL r;
    WinQueryWindowRect(c, &r);
    // Window y grows upward, so the point is 4 pels in from the right edge and 6 down from the
    // top, on the drop-down button.
    POINTL p = At(c, r.xRight - 4, r.yTop - 6);
    PmTestClick(p.x, p.y, 1);
    Run();
  }
  // Leaves out CBN_EFCHANGE, which comes whenever a selection changes the entry field's text, so
  // that the expected sequences hold list events only.
  std::vector<USHORT> Of90() {
    std::vector<USHORT> out;
    for (USHORT code : Codes(90))
      if (code != CBN_EFCHANGE) out.push_back(code);
    return out;
  }
};

TEST_F(ComboBoxTest, Anatomy) {
  HWND c = Combo(CBS_DROPDOWN);
  HWND e = Edit(c);
  char name[16] = {};
  WinQueryClassName(e, sizeof name, name);
  EXPECT_STREQ(name, "#6");
  EXPECT_EQ(WinQueryWindowUShort(e, QWS_ID), CBID_EDIT);
  EXPECT_EQ(WinQueryWindow(e, QW_OWNER), c);
  HWND hidden = FindList(HWND_OBJECT, c);
  ASSERT_TRUE(hidden);
  EXPECT_EQ(WinQueryWindowUShort(hidden, QWS_ID), CBID_LIST);
  EXPECT_FALSE(FindList(HWND_DESKTOP, c));
  WinSendMsg(c, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
  Run();
  EXPECT_TRUE(Showing(c));
  EXPECT_EQ(FindList(HWND_DESKTOP, c), hidden);
  EXPECT_FALSE(FindList(HWND_OBJECT, c));
  WinSendMsg(c, CBM_SHOWLIST, MPFROMSHORT(FALSE), MPVOID);
  // The handle is the same as before opening: the list is moved between parents, not made anew. No
  // Run comes before this check, so the move back is complete when the message returns.
  EXPECT_EQ(FindList(HWND_OBJECT, c), hidden);
  // The simple form keeps its list as a child, after the entry field.
  HWND s = Ctl(WC_COMBOBOX, "", CBS_SIMPLE, 200, 20, 150, 120, 91);
  HWND first = WinQueryWindow(s, QW_TOP);
  WinQueryClassName(first, sizeof name, name);
  EXPECT_STREQ(name, "#6");
  // Here the box is both the parent and the owner of the list.
  EXPECT_TRUE(FindList(s, s));
}

// The focus asked for the combo box goes to its entry field, from outside any focus change.
TEST_F(ComboBoxTest, TheFocusOfTheBoxIsItsEntryField) {
  for (ULONG style : {CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST}) {
    HWND c = Combo(style);
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, c));
    Run();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Edit(c)) << style;
    // The next pass makes a box with the same id in the same place.
    WinDestroyWindow(c);
  }
}

TEST_F(ComboBoxTest, OpeningWithTheMouseSelectsTheFirstAndAClickChooses) {
  HWND c = Combo(CBS_DROPDOWNLIST);
  PressButton(c);
  EXPECT_TRUE(Showing(c));
  EXPECT_EQ(Of90(), (std::vector<USHORT>{CBN_SHOWLIST, CBN_LBSELECT}));
  // Nothing was selected before, so opening picks entry 0 and puts its text in the box.
  EXPECT_EQ(Selected(c), 0);
  EXPECT_EQ(pm::ctl::WindowText(c), "Rot");
  EXPECT_TRUE(pm::ctl::HasFocus(Edit(c)));  // the focus stays in the entry field
  gLog.clear();
  HWND list = FindList(HWND_DESKTOP, c);
  ASSERT_TRUE(list);
  RECTL r;
  WinQueryWindowRect(list, &r);
  // Item 2 ("Blau"): Esc closes without a choice first, then a click on it.
  PmTestKeyPress(VK_ESC, 0);
  Run();
  EXPECT_FALSE(Showing(c));
  EXPECT_TRUE(Of90().empty());
  PressButton(c);
  // Cleared after reopening, so the codes expected below come from the click alone.
  gLog.clear();
  HPS hps = WinGetPS(list);
  LONG a, d;
  pm::ctl::FontExtents(hps, &a, &d);
  WinReleasePS(hps);
  // Aims at the middle of the third row, taking a + d as the row height and 1 pel for the border.
  // With a height of 16 this is 1 + 32 + 8 = 41 pels below the top of the list.
  POINTL p = At(list, 30, r.yTop - 1 - 2 * (a + d) - (a + d) / 2);
  // Checks that the point really hits the list, so that a wrong row computation is not mistaken
  // for a list that ignores clicks.
  HWND hit = WinWindowFromPoint(HWND_DESKTOP, &p, TRUE);
  EXPECT_EQ(hit, list);
  PmTestAdvanceClock(1000);  // not a double click
  PmTestClick(p.x, p.y, 1);
  Run();
  EXPECT_EQ(Of90(), (std::vector<USHORT>{CBN_LBSELECT, CBN_ENTER}));
  EXPECT_FALSE(Showing(c));
  EXPECT_EQ(pm::ctl::WindowText(c), "Blau");
}

TEST_F(ComboBoxTest, KeysStepTheClosedListAndLettersFind) {
  HWND c = Combo(CBS_DROPDOWN);
  WinSetFocus(HWND_DESKTOP, c);
  Run();
  gLog.clear();
  // With nothing selected the first Down takes entry 0 and the second moves to 1; each sends its
  // own CBN_LBSELECT.
  PmTestKeyPress(VK_DOWN, 0);
  PmTestKeyPress(VK_DOWN, 0);
  Run();
  EXPECT_FALSE(Showing(c));
  EXPECT_EQ(Selected(c), 1);
  EXPECT_EQ(pm::ctl::WindowText(c), "Gr\x81n");
  EXPECT_EQ(Of90(), (std::vector<USHORT>{CBN_LBSELECT, CBN_LBSELECT}));
  // A key neither takes reaches the owner once.
  PmTestKeyPress(VK_TAB, 0);
  Run();
  size_t tabs = 0;
  // A press also produces a key-up message, so only virtual key-down messages count; otherwise one
  // Tab could be counted twice.
  for (const Msg& m : Of(WM_CHAR, mClient))
    tabs += (SHORT1FROMMP(m.mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(m.mp2) == VK_TAB &&
            !(SHORT1FROMMP(m.mp1) & KC_KEYUP);
  EXPECT_EQ(tabs, 1u);
  // Alt with Down opens the list without needing the mouse. The plain Down that follows moves from
  // 1 to 2, and Enter accepts it and closes the list.
  PmTestKeyDown(VK_ALT, 0);
  PmTestKeyPress(VK_DOWN, 0);
  PmTestKeyUp(VK_ALT, 0);
  Run();
  EXPECT_TRUE(Showing(c));
  PmTestKeyPress(VK_DOWN, 0);
  PmTestKeyPress(VK_ENTER, 0);
  Run();
  EXPECT_FALSE(Showing(c));
  EXPECT_EQ(pm::ctl::WindowText(c), "Blau");
  EXPECT_EQ(Codes(90).back(), CBN_ENTER);
  // Drop-down list: a letter selects the next entry starting with it.
  HWND l = Combo(CBS_DROPDOWNLIST);
  // The first box still exists with id 90, so this one gets an id of its own.
  WinSetWindowUShort(l, QWS_ID, 92);
  WinSetFocus(HWND_DESKTOP, l);
  // The search starts after the current entry and ignores case: the first g finds entry 1, the
  // second moves on to 3.
  PmTestType("gg");
  Run();
  EXPECT_EQ(Selected(l), 3);  // "Gr\x81n", then "Gelb"
  EXPECT_EQ(pm::ctl::WindowText(l), "Gelb");
}

TEST_F(ComboBoxTest, EntryFieldMessagesAndTextActOnTheEntryField) {
  HWND c = Combo(CBS_DROPDOWN);
  size_t during = 0;
  gHandler = [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
    if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == 90 && SHORT2FROMMP(mp1) == CBN_EFCHANGE) ++during;
    return false;
  };
  WinSetWindowText(c, "abcdef");
  // No Run in between, so the notification must have been sent during the call, and exactly once.
  EXPECT_EQ(during, 1u);
  gHandler = nullptr;
  EXPECT_EQ(pm::ctl::WindowText(Edit(c)), "abcdef");
  EXPECT_EQ(pm::ctl::WindowText(c), "abcdef");
  WinSendMsg(c, EM_SETSEL, MPFROM2SHORT(1, 4), MPVOID);
  MRESULT sel = WinSendMsg(Edit(c), EM_QUERYSEL, MPVOID, MPVOID);
  EXPECT_EQ(SHORT1FROMMR(sel), 1);
  EXPECT_EQ(SHORT2FROMMR(sel), 4);
  sel = WinSendMsg(c, EM_QUERYSEL, MPVOID, MPVOID);
  EXPECT_EQ(SHORT2FROMMR(sel), 4);
  // The simple form: a click in its list selects without a choice, a double click enters.
  HWND s = Ctl(WC_COMBOBOX, "", CBS_SIMPLE, 200, 20, 150, 120, 93);
  WinSendMsg(s, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("eins"));
  Run();
  gLog.clear();
  HWND list = FindList(s, s);
  RECTL r;
  WinQueryWindowRect(list, &r);
  // 5 pels below the top edge lies within the first row, the only one filled.
  POINTL p = At(list, 30, r.yTop - 5);
  PmTestClick(p.x, p.y, 1);
  Run();
  std::vector<USHORT> codes;
  for (USHORT k : Codes(93)) if (k != CBN_EFCHANGE) codes.push_back(k);
  EXPECT_EQ(codes, std::vector<USHORT>{CBN_LBSELECT});
  EXPECT_EQ(pm::ctl::WindowText(s), "eins");
  // The clock has not moved since the last click, so this one makes it a double click.
  PmTestClick(p.x, p.y, 1);
  Run();
  EXPECT_EQ(Codes(93).back(), CBN_ENTER);
}

TEST_F(ComboBoxTest, Looks) {
  struct Look {
    const char* name;
    ULONG style;
    bool open;
  } looks[] = {
      {"combo_simple", CBS_SIMPLE, false},
      {"combo_dropdown", CBS_DROPDOWN, false},
      {"combo_dropdown_open", CBS_DROPDOWNLIST, true},
  };
  for (const auto& l : looks) {
    HWND c = Combo(l.style, l.open ? 26 : 110);
    WinSendMsg(c, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    if (l.open) WinSendMsg(c, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
    Run();
    RECTL r;
    WinQueryWindowRect(c, &r);
    POINTL lo{0, 0};
    WinMapWindowPoints(c, HWND_DESKTOP, &lo, 1);
    // An open list hangs below the box, outside its window, so the capture is taken from the
    // desktop and reaches 80 pels further down. Desktop y grows upward, hence the subtraction.
    RECTL shot{lo.x, lo.y - (l.open ? 80 : 0), lo.x + r.xRight, lo.y + r.yTop};
    std::vector<ULONG> pels(static_cast<size_t>((shot.xRight - shot.xLeft) * (shot.yTop - shot.yBottom)));
    // Hides the text cursor, whose blinking would make the image depend on timing.
    WinShowCursor(Edit(c), FALSE);

    PmTestCapture(HWND_DESKTOP, &shot, pels.data(), static_cast<ULONG>(pels.size()));
    qxtest::CheckReferenceImage(std::vector<uint32_t>(pels.begin(), pels.end()), shot.xRight - shot.xLeft,
                                shot.yTop - shot.yBottom, std::string("wm/reference/") + l.name + ".png", l.name);
    WinDestroyWindow(c);
  }
}

}  // namespace
}  // namespace wmtest
