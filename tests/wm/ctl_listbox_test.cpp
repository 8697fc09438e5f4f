// List boxes: insertion and sorted order, selection walks, searching, text copies cut to the
// buffer, when LN_SELECT comes, owner-drawn items, the mouse and keys of the selection styles,
// and the looks.
#include <cstring>

#include "controls_fixture.h"
#include "reference_image.h"

namespace wmtest {
namespace {

// The helpers give the tests a short vocabulary over the list box's messages. List makes a box
// with id 80, fills it, lets pending messages run and empties the log, so Selects, which reads the
// log for that same id, counts from a clean start. Selection and Text read the state back, and
// ClickItem works through ItemAt and real mouse input.
class ListBoxTest : public ControlTest {
 protected:
  HWND List(ULONG style = 0, std::initializer_list<const char*> items = {}, LONG cy = 120) {
    HWND h = Ctl(WC_LISTBOX, "", style, 20, 20, 160, cy, 80);
    for (const char* t : items) Insert(h, t);
    Run();
    gLog.clear();
    return h;
  }
  // Gives back the reply to LM_INSERTITEM, the new item's index or LIT_ERROR. The position travels
  // as a 16-bit word here; the long list test sends its own 32-bit positions.
  static LONG Insert(HWND h, const char* t, SHORT at = LIT_END) {
    return LONGFROMMR(WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(at), MPFROMP(t)));
  }
  // The index is packed into 16 bits beside the buffer size, so this reads items up to 65535. The
  // buffer starts zeroed, so a query that writes nothing gives an empty string.
  static std::string Text(HWND h, LONG i) {
    char buf[256] = {};
    WinSendMsg(h, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), MPFROMP(buf));
    return buf;
  }
  // Feeds each index found back as the place to search on from, until the list answers that there
  // is no more.
  static std::vector<LONG> Selection(HWND h) {
    std::vector<LONG> out;
    LONG at = LIT_FIRST;  // as a 32-bit word, which lists of any length take
    for (;;) {
      LONG i = LONGFROMMR(WinSendMsg(h, LM_QUERYSELECTION, MPFROMLONG(at), MPVOID));
      // The cap ends the walk at 101 entries, so a list that keeps answering with the same item
      // makes the comparison fail rather than hang the run.
      if (i == LIT_NONE || i == -1 || out.size() > 100) break;
      out.push_back(i);
      at = i;
    }
    return out;
  }
  size_t Selects() {
    size_t n = 0;
    for (USHORT c : Codes(80)) n += c == LN_SELECT;
    return n;
  }
  // Item i's centre on the screen (items of the list's default height from the top).
  POINTL ItemAt(HWND h, LONG i) {
    // Window y grows upwards, so rows are counted down from yTop. With 16-pel rows, item 2 is at
    // yTop - 1 - 32 - 8 = yTop - 41. This holds while the list is not scrolled.
    LONG ih = ItemHeight(h);
    RECTL r;
    WinQueryWindowRect(h, &r);
    return At(h, 40, r.yTop - 1 - ih * i - ih / 2);
  }
  LONG ItemHeight(HWND h) {
    HPS hps = WinGetPS(h);
    LONG a, d;
    // The sum of the font's ascent and descent is the row height, which does not hold for items
    // whose owner gave another height.
    pm::ctl::FontExtents(hps, &a, &d);
    WinReleasePS(hps);
    return a + d;
  }
  // A vkHeld of 0 means a plain click. Otherwise the key goes down before the click and up after
  // it, and Run comes last so that the list has handled the input before the caller looks.
  void ClickItem(HWND h, LONG i, USHORT vkHeld = 0) {
    POINTL p = ItemAt(h, i);
    if (vkHeld) PmTestKeyDown(vkHeld, 0);
    PmTestClick(p.x, p.y, 1);
    if (vkHeld) PmTestKeyUp(vkHeld, 0);
    Run();
  }
};

TEST_F(ListBoxTest, InsertionPositionsAndTheSortedOrder) {
  HWND h = List();
  EXPECT_EQ(Insert(h, "two"), 0);
  EXPECT_EQ(Insert(h, "one", 0), 0);
  EXPECT_EQ(Insert(h, "three"), 2);
  // Three items make 3 the last position that can be inserted at, so 4 is refused, as is a
  // negative number with no special meaning. The count of 3 below shows that neither left an item
  // behind.
  EXPECT_EQ(Insert(h, "past", 4), LIT_ERROR);
  EXPECT_EQ(Insert(h, "bad", -7), LIT_ERROR);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 3);
  EXPECT_EQ(Text(h, 0) + Text(h, 1) + Text(h, 2), "onetwothree");
  WinSendMsg(h, LM_DELETEALL, MPVOID, MPVOID);
  // Case-folded in code page 850 ("\x8e" is A with diaeresis, folding to itself past "A"),
  // equal folds by their bytes: "A" before "a".
  for (const char* t : {"b", "A", "a", "\x8e", "B"}) Insert(h, t, LIT_SORTASCENDING);
  std::vector<std::string> got;
  for (LONG i = 0; i < 5; ++i) got.push_back(Text(h, i));
  EXPECT_EQ(got, (std::vector<std::string>{"A", "a", "B", "b", "\x8e"}));
  // The reply is the number of items left, 5 - 1 = 4. "a" was at index 1, so "B" moves up into its
  // place.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(1), MPVOID)), 4);
  EXPECT_EQ(Text(h, 1), "B");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(9), MPVOID)), LIT_ERROR);
}

TEST_F(ListBoxTest, SelectionWalksEndAndSearchFinds) {
  HWND h = List(LS_MULTIPLESEL, {"ab", "Ab", "Abc", "x", "y", "z"});
  EXPECT_TRUE(Selection(h).empty());
  WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(TRUE));
  EXPECT_EQ(Selection(h), std::vector<LONG>{4});
  WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(5), MPFROMSHORT(TRUE));
  EXPECT_EQ(Selection(h), (std::vector<LONG>{0, 4, 5}));
  // LIT_NONE as the index clears the whole selection in one call, here items 0, 4 and 5.
  WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
  EXPECT_TRUE(Selection(h).empty());
  // The result is narrowed to a signed 16-bit value so that "not found" compares as -1, whatever
  // the upper half of the reply holds.
  auto search = [&](USHORT flags, const char* s) {
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendMsg(h, LM_SEARCHSTRING, MPFROM2SHORT(flags, LIT_FIRST), MPFROMP(s))));
  };
  // Without LSS_PREFIX or LSS_SUBSTRING the whole text must match. Case rules out "ab" at 0, so
  // the answer is 1; with case ignored, "AB" already matches at 0.
  EXPECT_EQ(search(LSS_CASESENSITIVE, "Ab"), 1);
  EXPECT_EQ(search(LSS_CASESENSITIVE, "AB"), -1);
  EXPECT_EQ(search(0, "AB"), 0);
  EXPECT_EQ(search(LSS_PREFIX | LSS_CASESENSITIVE, "Abc"), 2);
  EXPECT_EQ(search(LSS_SUBSTRING, "BC"), 2);
}

TEST_F(ListBoxTest, TextCopiesAreCutToTheBuffer) {
  HWND h = List(0, {"abcdefghijklmnopqrst"});
  char buf[12];
  // The filler makes a write beyond the stated size visible: the list is told 8 of the 12 bytes,
  // and the last four must still be '#'.
  std::memset(buf, '#', sizeof buf);
  // The terminator takes one of the 8 bytes, so 7 characters are copied and 7 is returned. The
  // length query further down still reports the full 20.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMTEXT, MPFROM2SHORT(0, 8), MPFROMP(buf))), 7);
  EXPECT_EQ(std::string(buf), "abcdefg");
  EXPECT_EQ(std::string(buf + 8, 4), "####");  // nothing past the 8 bytes
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0), MPVOID)), 20);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1), MPVOID)), LIT_ERROR);
  // A bad index copies no characters but still writes the terminator: buf[0] held 'a' from the
  // copy before and must now be 0.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMTEXT, MPFROM2SHORT(3, 8), MPFROMP(buf))), 0);
  EXPECT_EQ(buf[0], 0);
  WinSendMsg(h, LM_SETITEMHANDLE, MPFROMSHORT(0), MPFROMLONG(0xCAFE));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMHANDLE, MPFROMSHORT(0), MPVOID)), 0xCAFE);
}

TEST_F(ListBoxTest, SelectNotifiesWithinTheCallAndOncePerClick) {
  HWND h = List(0, {"one", "two", "three"});
  size_t during = 0;
  // The handler sees what reaches the owner and returns false to leave the normal handling in
  // place. It captures a local by reference, so it is taken out again before that local goes.
  gHandler = [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == LN_SELECT) ++during;
    return false;
  };
  WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  EXPECT_EQ(during, 1u);  // before LM_SELECTITEM returned
  gHandler = nullptr;
  // Drops the notification that LM_SELECTITEM caused, so that the count after the click is the
  // click's own.
  gLog.clear();
  ClickItem(h, 2);
  EXPECT_EQ(Selects(), 1u);
  EXPECT_EQ(Selection(h), std::vector<LONG>{2});
  gLog.clear();
  Insert(h, "zero", 0);  // the selection moves with its item, silently
  EXPECT_EQ(Selection(h), std::vector<LONG>{3});
  // Index 3 is "three", the selected item, since "zero" went in at the front. Deleting it leaves
  // nothing selected and sends no LN_SELECT.
  WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(3), MPVOID);
  EXPECT_TRUE(Selection(h).empty());
  EXPECT_EQ(Selects(), 0u);
  // Keys: Down steps the selection, each a notification; a letter finds the next "t".
  WinSetFocus(HWND_DESKTOP, h);
  // Cleared after the focus change, whose own notification would otherwise head the list of codes
  // compared below.
  gLog.clear();
  PmTestKeyPress(VK_HOME, 0);
  PmTestKeyPress(VK_DOWN, 0);
  PmTestType("t");
  PmTestKeyPress(VK_ENTER, 0);
  Run();
  // The list is now "zero", "one", "two": Home selects 0, Down 1, and "t" finds "two" at 2. Enter
  // adds LN_ENTER without moving the selection.
  EXPECT_EQ(Selection(h), std::vector<LONG>{2});
  std::vector<USHORT> codes = Codes(80);
  EXPECT_EQ(codes, (std::vector<USHORT>{LN_SELECT, LN_SELECT, LN_SELECT, LN_ENTER}));
}

// A single selection is told while the button is still down (its owner may ask the button),
// a drag on to other items once more at the release.
TEST_F(ListBoxTest, ASingleSelectionIsToldAtThePress) {
  HWND h = List(0, {"one", "two", "three", "four"});
  std::vector<bool> downAtSelect;
  // Notes the button's state at the moment of each LN_SELECT; the high bit of the key state means
  // down.
  gHandler = [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == LN_SELECT)
      downAtSelect.push_back(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000);
    return false;
  };
  ClickItem(h, 1);
  EXPECT_EQ(downAtSelect, std::vector<bool>{true});
  downAtSelect.clear();
  ClickItem(h, 1);  // no change: nothing told
  EXPECT_TRUE(downAtSelect.empty());
  POINTL a = ItemAt(h, 0), b = ItemAt(h, 3);
  PmTestMouseMove(a.x, a.y);
  PmTestMouseDown(1);
  // Messages run after each mouse step, so the list handles the press and the move while the
  // button is still held.
  Run();
  PmTestMouseMove(b.x, b.y);
  Run();
  PmTestMouseUp(1);
  Run();
  // Item 1 was selected, so the press on item 0 is a change and told with the button down. The
  // drag to item 3 is told once, with the button already up.
  EXPECT_EQ(downAtSelect, (std::vector<bool>{true, false}));
  EXPECT_EQ(Selection(h), std::vector<LONG>{3});
  gHandler = nullptr;
}

TEST_F(ListBoxTest, ExtendedSelectionRanges) {
  HWND h = List(LS_EXTENDEDSEL, {"0", "1", "2", "3", "4", "5"});
  ClickItem(h, 1);
  EXPECT_EQ(Selection(h), std::vector<LONG>{1});
  // Shift extends from the item clicked before, 1, to 3. Ctrl then toggles single items and leaves
  // the others alone, adding 5 and taking 2 out.
  ClickItem(h, 3, VK_SHIFT);
  EXPECT_EQ(Selection(h), (std::vector<LONG>{1, 2, 3}));
  ClickItem(h, 5, VK_CTRL);
  EXPECT_EQ(Selection(h), (std::vector<LONG>{1, 2, 3, 5}));
  ClickItem(h, 2, VK_CTRL);
  EXPECT_EQ(Selection(h), (std::vector<LONG>{1, 3, 5}));
  EXPECT_EQ(Selects(), 4u);
  gLog.clear();
  // A drag from 4 up to 2: the range between, one notification at the release.
  POINTL a = ItemAt(h, 4), b = ItemAt(h, 2);
  PmTestMouseMove(a.x, a.y);
  PmTestMouseDown(1);
  // The halfway point between the centres of items 4 and 2 is the centre of item 3, so the drag
  // passes through the middle of the range.
  PmTestMouseMove(b.x, (a.y + b.y) / 2);
  PmTestMouseMove(b.x, b.y);
  PmTestMouseUp(1);
  Run();
  // The dragged range replaces the earlier {1, 3, 5} instead of adding to it.
  EXPECT_EQ(Selection(h), (std::vector<LONG>{2, 3, 4}));
  EXPECT_EQ(Selects(), 1u);
  // Multiple selection: clicks toggle.
  WinDestroyWindow(h);
  HWND m = List(LS_MULTIPLESEL, {"a", "b", "c"});
  ClickItem(m, 0);
  ClickItem(m, 2);
  ClickItem(m, 0);
  EXPECT_EQ(Selection(m), std::vector<LONG>{2});
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredOnInsertionAndDrawnWhole) {
  HWND h = List(0, {}, 80);
  // The style is added while the list is still empty, and the handler is set before the first
  // insertion because that call already asks for the size.
  WinSetWindowULong(h, QWL_STYLE, WinQueryWindowULong(h, QWL_STYLE) | LS_OWNERDRAW);
  bool ownerDraws = true;
  std::vector<OWNERITEM> drawn;
  gHandler = [&](HWND, ULONG msg, MPARAM, MPARAM mp2, MRESULT* r) {
    if (msg == WM_MEASUREITEM) {
      *r = MRFROM2SHORT(20, 300);
      return true;
    }
    if (msg == WM_DRAWITEM) {
      auto* oi = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
      // Stored by value, since the structure belongs to the sender of the message and is examined
      // after the call has ended.
      drawn.push_back(*oi);
      if (!ownerDraws) return false;
      WinFillRect(oi->hps, &oi->rclItem, oi->fsState ? 0x00FF00 : 0xFF00FF);
      *r = MRFROMSHORT(TRUE);
      return true;
    }
    return false;
  };
  PmTestSpyWindow(mClient, TRUE);
  size_t before = Of(WM_MEASUREITEM, mClient).size();
  EXPECT_EQ(Insert(h, "one"), 0);
  EXPECT_EQ(Of(WM_MEASUREITEM, mClient).size(), before + 1);  // within the call
  EXPECT_EQ(LONGFROMMP(Of(WM_MEASUREITEM, mClient).back().mp2), 0);
  Insert(h, "two");
  PmTestSpyWindow(mClient, FALSE);
  WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  std::vector<ULONG> pels = Shot(h);
  ASSERT_FALSE(drawn.empty());
  for (const OWNERITEM& oi : drawn) {
    // Equal old and new states ask the owner for the whole item, not just for a change of
    // highlight.
    EXPECT_EQ(oi.fsState, oi.fsStateOld);
    EXPECT_EQ(oi.rclItem.yTop - oi.rclItem.yBottom, 20);  // the measured height
  }
  EXPECT_EQ(drawn.back().fsState, ULONG(drawn.back().idItem == 1));
  EXPECT_GT(CountColor(pels, 0x00FF00), 0u);
  EXPECT_GT(CountColor(pels, 0xFF00FF), 0u);
  // Once the owner has answered TRUE the list adds no highlight of its own, so the system colour
  // must be absent.
  EXPECT_EQ(CountColor(pels, WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0)), 0u);
  // FALSE: the list draws the text itself, the selected item on the highlight.
  ownerDraws = false;
  // Nothing in the list has changed, so it must be invalidated to be painted again under the
  // handler's new answer.
  WinInvalidateRect(h, nullptr, FALSE);
  pels = Shot(h);
  EXPECT_EQ(CountColor(pels, 0x00FF00), 0u);
  EXPECT_GT(CountColor(pels, WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0)), 0u);
  gHandler = nullptr;
}

TEST_F(ListBoxTest, ALongListScrollsAndKeepsUp) {
  HWND h = List(0, {}, 80);
  for (int i = 0; i < 100000; ++i)
    WinSendMsg(h, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(("item " + std::to_string(i)).c_str()));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 100000);
  EXPECT_EQ(Text(h, 54321), "item 54321");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(99999), MPVOID)), 10);
  // Past 65532 items the 16-bit LIT_* words are positions; the 32-bit ones stay special.
  WinSendMsg(h, LM_SELECTITEM, MPFROMLONG(0xFFFE), MPFROMSHORT(TRUE));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID)), 0xFFFE);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYSELECTION, MPFROMLONG(0xFFFE), MPVOID)), -1);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP("last"))), 100000);
  // A single selection: taking item 30000 drops 65534, so the walk finds one entry.
  WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(30000), MPFROMSHORT(TRUE));
  EXPECT_EQ(Selection(h), std::vector<LONG>{30000});
  LONG top = LONGFROMMR(WinSendMsg(h, LM_QUERYTOPINDEX, MPVOID, MPVOID));
  EXPECT_LE(top, 30000);
  EXPECT_GT(top, 29990);  // brought into view
  HWND vert = 0;
  // The scroll bar is a child window of the list, told from a horizontal one by its style bit.
  for (HWND c = WinQueryWindow(h, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
    if (WinQueryWindowULong(c, QWL_STYLE) & SBS_VERT) vert = c;
  ASSERT_TRUE(vert);
  EXPECT_TRUE(WinIsWindowVisible(vert));
  MRESULT range = WinSendMsg(vert, SBM_QUERYRANGE, MPVOID, MPVOID);
  EXPECT_EQ(SHORT2FROMMR(range), 32000);  // scaled to the 16-bit positions
}

TEST_F(ListBoxTest, Looks) {
  struct Look {
    const char* name;
    ULONG style;
    int items;
    bool focus;
  } looks[] = {
      {"listbox", 0, 4, false},
      {"listbox_focused", 0, 4, true},
      {"listbox_scroll", LS_HORZSCROLL, 12, false},
      {"listbox_disabled", WS_DISABLED, 4, false},
  };
  for (const auto& l : looks) {
    HWND h = Ctl(WC_LISTBOX, "", l.style, 20, 20, 140, 100, 81);
    // Item 2 holds code page 850 letters. Its literal is split after \xe1 because the "e" that
    // follows would otherwise be read as part of the hex escape.
    for (int i = 0; i < l.items; ++i)
      Insert(h, i == 2 ? "Gr\x81\xe1" "e aus K\x94ln am Rhein" : ("Eintrag " + std::to_string(i)).c_str());
    WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    if (l.focus) WinSetFocus(HWND_DESKTOP, h);
    LONG cx, cy;
    std::vector<ULONG> pels = Shot(h, &cx, &cy);
    qxtest::CheckReferenceImage(std::vector<uint32_t>(pels.begin(), pels.end()), cx, cy,
                                std::string("wm/reference/") + l.name + ".png", l.name);
    // The focus goes back to the client before the list is destroyed, so the next look does not
    // start from a focus left by this one.
    WinSetFocus(HWND_DESKTOP, mClient);
    WinDestroyWindow(h);
  }
}

}  // namespace
}  // namespace wmtest
