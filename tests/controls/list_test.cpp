// List boxes and combo boxes: the entry operations and their lookups, the Select and
// DoubleClick calls the user's actions make (and the library's own changes do not), the
// travel selection, bitmap entries drawn by the library and their lifetime.
#include <string>
#include <vector>

#include "controls/ListImpl.h"
#include "controls_fixture.h"
#include "reference_image.h"

namespace ctltest {
namespace {

constexpr LONG kRow = 20;  // the item height the tests give their lists

// Every Select, DoubleClick and Modify with the travel flag it saw.
class ListRec : public LinkHdl {
 public:
  long ListSelect(ListBox* p) { return Note("select", p->IsTravelSelect(), p); }
  long ListDouble(ListBox* p) { return Note("double", p->IsTravelSelect(), p); }
  long ComboSelect(ComboBox* p) { return Note("select", p->IsTravelSelect(), p); }
  long ComboDouble(ComboBox* p) { return Note("double", p->IsTravelSelect(), p); }
  long Modify(Edit* p) { return Note("modify", FALSE, p); }
  long Focus(Control* p) { return Note("focus", FALSE, p); }
  long Lose(Control* p) { return Note("lose", FALSE, p); }

  void Watch(ListBox& r) {
    r.ChangeSelectHdl(LINK(this, ListRec, ListSelect));
    r.ChangeDoubleClickHdl(LINK(this, ListRec, ListDouble));
    r.ChangeGetFocusHdl(LINK(this, ListRec, Focus));
    r.ChangeLoseFocusHdl(LINK(this, ListRec, Lose));
  }
  void Watch(ComboBox& r) {
    r.ChangeSelectHdl(LINK(this, ListRec, ComboSelect));
    r.ChangeDoubleClickHdl(LINK(this, ListRec, ComboDouble));
    r.ChangeModifyHdl(LINK(this, ListRec, Modify));
    r.ChangeGetFocusHdl(LINK(this, ListRec, Focus));
    r.ChangeLoseFocusHdl(LINK(this, ListRec, Lose));
  }
  // "select" or "select/travel" and so on, in order.
  std::vector<std::string> maCalls;
  void Clear() { maCalls.clear(); }

 private:
  long Note(const char* pName, BOOL bTravel, void*) {
    maCalls.push_back(std::string(pName) + (bTravel ? "/travel" : ""));
    return 0;
  }
};

using Calls = std::vector<std::string>;

// A bitmap of w x h in one colour with a dark bar, so that inversions show.
Bitmap Swatch(short nW, short nH, const Color& rColor) {
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(nW, nH));
  aDev.ChangePen(Pen(PEN_NULL));
  aDev.ChangeFillInBrush(Brush(rColor, BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), Size(nW, nH)));
  aDev.ChangeFillInBrush(Brush(Color(0, 0, 0x8000), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(2, nH / 2 - 1), Size(nW - 4, 2)));
  return aDev.GetBitmap(Point(0, 0), Size(nW, nH));
}

class ListTest : public ControlTest {
 protected:
  void Fill(ListBox& r, std::initializer_list<const char*> aTexts) {
    for (const char* p : aTexts) ASSERT_TRUE(r.InsertEntry(String(p)));
  }
  void Fill(ComboBox& r, std::initializer_list<const char*> aTexts) {
    for (const char* p : aTexts) ASSERT_TRUE(r.InsertEntry(String(p)));
  }
  // Placed, filled, watched and focused, with the calls so far forgotten.
  template <class T>
  void Ready(T& r, short nX, short nY, short nW, short nH, std::initializer_list<const char*> aTexts) {
    Put(r, nX, nY, nW, nH);
    Fill(r, aTexts);
    maList.Watch(r);
    r.GrabFocus();
    Run();
    maList.Clear();
  }
  // Rows of kRow pels in a list window.
  static void FixRows(HWND hList) { WinSendMsg(hList, LM_SETITEMHEIGHT, MPFROMSHORT(kRow), 0); }
  // A click on row i of a list window (platform coordinates of the list).
  void ClickRow(HWND hList, LONG i) {
    RECTL r;
    WinQueryWindowRect(hList, &r);
    POINTL p{20, r.yTop - 1 - i * kRow - kRow / 2};
    WinMapWindowPoints(hList, HWND_DESKTOP, &p, 1);
    PmTestClick(p.x, p.y, 1);
    Run();
  }
  // A press on the drop button of a combo box (at its top right).
  void PressDropButton(const Window& rBox) {
    Size a = rBox.GetOutputSizePixel();
    ClickAt(rBox, a.Width() - 4, 6);
  }
  // The list window a drop-down combo box owns.
  static HWND DropList(const Window& rBox) {
    for (HWND hRoot : {HWND_DESKTOP, HWND_OBJECT})
      for (HWND h = WinQueryWindow(hRoot, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        if (WinQueryWindow(h, QW_OWNER) == rBox.GethWnd()) return h;
    return 0;
  }
  static BOOL Showing(const Window& rBox) {
    return SHORT1FROMMR(WinSendMsg(rBox.GethWnd(), CBM_ISLISTSHOWING, 0, 0)) != 0;
  }
  ListRec maList;
};

// ---- entries and lookups ----

TEST_F(ListTest, EntriesAndLookups) {
  ListBox aList(mpParent);
  Put(aList, 10, 10, 150, 120);
  Fill(aList, {"alpha", "beta", "gamma"});
  EXPECT_TRUE(aList.InsertEntry(String("first"), 0));
  EXPECT_EQ(aList.GetEntryCount(), 4);
  EXPECT_EQ(aList.GetEntry(0), String("first"));
  EXPECT_EQ(aList.GetEntryPos(String("gamma")), 3);
  EXPECT_EQ(aList.GetEntryPos(String("Gamma")), LISTBOX_ENTRY_NOTFOUND);  // case counts
  EXPECT_FALSE(aList.InsertEntry(String("far"), 500));                   // past the end
  // Bad positions change nothing and find nothing.
  for (USHORT nBad : {(USHORT)0xFFFF, (USHORT)4}) {
    aList.RemoveEntry(nBad);
    EXPECT_EQ(aList.GetEntry(nBad), String()) << nBad;
    aList.SelectEntryPos(nBad);
    EXPECT_EQ(aList.GetSelectEntryCount(), 0) << nBad;
    EXPECT_FALSE(aList.IsEntryPosSelected(nBad)) << nBad;
  }
  EXPECT_EQ(aList.GetEntryCount(), 4);
  aList.RemoveEntry(String("beta"));
  aList.RemoveEntry(String("nothing"));
  EXPECT_EQ(aList.GetEntryCount(), 3);
  EXPECT_EQ(aList.GetEntry(1), String("alpha"));

  ListBox aSorted(mpParent, WINSTYLE_SORT);
  Put(aSorted, 170, 10, 150, 120);
  Fill(aSorted, {"pear", "Apple", "fig"});
  EXPECT_TRUE(aSorted.InsertEntry(String("banana"), 0));  // sorted whatever the position
  std::vector<std::string> aOrder;
  for (USHORT i = 0; i < aSorted.GetEntryCount(); ++i) aOrder.push_back(aSorted.GetEntry(i).GetStr());
  EXPECT_EQ(aOrder, (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
}

TEST_F(ListTest, SelectionQueries) {
  ListBox aSingle(mpParent);
  MultiListBox aMulti(mpParent);
  Put(aSingle, 10, 10, 150, 120);
  Put(aMulti, 170, 10, 150, 120);
  maList.Watch(aSingle);
  maList.Watch(aMulti);
  Fill(aSingle, {"a", "b", "c", "d"});
  Fill(aMulti, {"a", "b", "c", "d", "e"});
  aSingle.SelectEntryPos(0);
  for (USHORT n : {1, 2, 4}) aMulti.SelectEntryPos(n);
  EXPECT_EQ(aSingle.GetSelectEntryPos(0), 0);
  EXPECT_EQ(aSingle.GetSelectEntryPos(1), LISTBOX_ENTRY_NOTFOUND);
  EXPECT_EQ(aSingle.GetSelectEntryCount(), 1);
  EXPECT_EQ(aMulti.GetSelectEntryCount(), 3);
  EXPECT_EQ(aMulti.GetSelectEntryPos(1), 2);
  EXPECT_EQ(aMulti.GetSelectEntryPos(0), 1);  // asked backwards: walked from the start again
  EXPECT_EQ(aMulti.GetSelectEntryPos(2), 4);
  EXPECT_EQ(aMulti.GetSelectEntryPos(3), LISTBOX_ENTRY_NOTFOUND);
  EXPECT_EQ(aMulti.GetSelectEntry(2), String("e"));
  EXPECT_EQ(aMulti.GetSelectEntry(3), String());
  // The first and the last position.
  EXPECT_TRUE(aSingle.IsEntryPosSelected(0));
  EXPECT_FALSE(aSingle.IsEntryPosSelected(3));
  EXPECT_TRUE(aMulti.IsEntryPosSelected(4));
  EXPECT_FALSE(aMulti.IsEntryPosSelected(0));
  EXPECT_TRUE(aMulti.IsEntrySelected(String("c")));
  EXPECT_FALSE(aMulti.IsEntrySelected(String("zz")));
  // A change between two walks is seen by the second.
  aMulti.SelectEntryPos(2, FALSE);
  EXPECT_EQ(aMulti.GetSelectEntryPos(1), 4);
  aMulti.SelectEntry(String("a"));
  EXPECT_EQ(aMulti.GetSelectEntryPos(0), 0);
  EXPECT_EQ(aMulti.GetSelectEntryPos(1), 1);
  // An item put in front with a PM message of the application's own.
  WinSendMsg(aMulti.GethWnd(), LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("new"));
  EXPECT_EQ(aMulti.GetSelectEntryPos(1), 2);
  aMulti.SetNoSelection();
  EXPECT_EQ(aMulti.GetSelectEntryCount(), 0);
  // The library's own selections call no Select.
  EXPECT_EQ(maList.maCalls, Calls{});
}

TEST_F(ListTest, ComboEntriesAndTheEntryText) {
  ComboBox aDrop(mpParent, WINSTYLE_DROPDOWN);
  Put(aDrop, 10, 10, 150, 100);
  maList.Watch(aDrop);
  Fill(aDrop, {"one", "two", "three"});
  EXPECT_EQ(aDrop.GetEntryCount(), 3);
  EXPECT_EQ(aDrop.GetEntryPos(String("two")), 1);
  EXPECT_EQ(aDrop.GetEntry(2), String("three"));
  EXPECT_EQ(aDrop.GetEntry(3), String());
  // The selected entry removed: the entry text goes, without a Modify.
  WinSendMsg(aDrop.GethWnd(), LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  aDrop.SetText(String("two"));
  maList.Clear();
  aDrop.RemoveEntry(String("two"));
  EXPECT_EQ(aDrop.GetText(), String());
  EXPECT_EQ(aDrop.GetEntryCount(), 2);
  aDrop.SetText(String("kept"));
  aDrop.RemoveEntry(0);  // not the selected one
  EXPECT_EQ(aDrop.GetText(), String("kept"));
  aDrop.RemoveEntry(LISTBOX_ENTRY_NOTFOUND);  // none selected, none there: nothing
  EXPECT_EQ(aDrop.GetText(), String("kept"));
  EXPECT_EQ(aDrop.GetEntryCount(), 1);
  aDrop.Clear();
  EXPECT_EQ(aDrop.GetEntryCount(), 0);
  EXPECT_EQ(aDrop.GetText(), String());
  EXPECT_EQ(maList.maCalls, Calls{});

  ComboBox aSorted(mpParent, WINSTYLE_SORT);
  Put(aSorted, 170, 10, 150, 100);
  Fill(aSorted, {"b", "a"});
  EXPECT_EQ(aSorted.GetEntry(0), String("a"));
}

// ---- the user's actions ----

TEST_F(ListTest, ListBoxSelectsAndTravels) {
  ListBox aList(mpParent);
  Ready(aList, 10, 10, 150, 120, {"one", "two", "three", "four", "five"});
  FixRows(aList.GethWnd());
  for (int i = 0; i < 3; ++i) Key(VK_DOWN);
  EXPECT_EQ(maList.maCalls, (Calls{"select/travel", "select/travel", "select/travel"}));
  EXPECT_FALSE(aList.IsTravelSelect());  // cleared by the key release
  maList.Clear();
  ClickRow(aList.GethWnd(), 4);
  EXPECT_EQ(maList.maCalls, Calls{"select"});
  EXPECT_EQ(aList.GetSelectEntryPos(), 4);
  maList.Clear();
  Key(0, 'o');  // a letter steps too
  EXPECT_EQ(maList.maCalls, Calls{"select/travel"});
  EXPECT_EQ(aList.GetSelectEntry(), String("one"));
  maList.Clear();
  Key(VK_NEWLINE);
  EXPECT_EQ(maList.maCalls, Calls{"double"});
  // The library's own selection is no Select.
  maList.Clear();
  aList.SelectEntryPos(2);
  aList.SelectEntryPos(2);  // already selected: nothing
  EXPECT_EQ(maList.maCalls, Calls{});
}

TEST_F(ListTest, SimpleComboBoxTakesTheChosenEntry) {
  ComboBox aCombo(mpParent);
  Ready(aCombo, 10, 10, 150, 160, {"red", "green", "blue"});
  HWND hList = WinWindowFromID(aCombo.GethWnd(), CBID_LIST);
  ASSERT_TRUE(hList);
  FixRows(hList);
  Key(VK_DOWN);
  EXPECT_EQ(aCombo.GetText(), String("red"));
  EXPECT_EQ(maList.maCalls, (Calls{"modify", "select/travel"}));
  maList.Clear();
  ClickRow(hList, 2);
  EXPECT_EQ(aCombo.GetText(), String("blue"));
  EXPECT_EQ(maList.maCalls, (Calls{"modify", "select"}));
  maList.Clear();
  RECTL r;
  WinQueryWindowRect(hList, &r);
  POINTL p{20, r.yTop - 1 - kRow / 2};
  WinMapWindowPoints(hList, HWND_DESKTOP, &p, 1);
  PmTestClick(p.x, p.y, 1);
  PmTestClick(p.x, p.y, 1);  // a double click
  Run();
  EXPECT_EQ(aCombo.GetText(), String("red"));
  ASSERT_FALSE(maList.maCalls.empty());
  EXPECT_EQ(maList.maCalls.back(), "double");
}

TEST_F(ListTest, DropDownComboBoxChoiceWithTheMouse) {
  ComboBox aCombo(mpParent, WINSTYLE_DROPDOWN);
  Ready(aCombo, 10, 10, 150, 100, {"red", "green", "blue"});
  PressDropButton(aCombo);
  ASSERT_TRUE(Showing(aCombo));
  HWND hList = DropList(aCombo);
  ASSERT_TRUE(hList);
  FixRows(hList);
  maList.Clear();
  ClickRow(hList, 1);
  EXPECT_FALSE(Showing(aCombo));
  EXPECT_EQ(aCombo.GetText(), String("green"));
  EXPECT_EQ(maList.maCalls, (Calls{"modify", "select"}));
  // Down in the closed field steps the selection and the text.
  maList.Clear();
  Key(VK_DOWN);
  EXPECT_EQ(aCombo.GetText(), String("blue"));
  EXPECT_EQ(maList.maCalls, (Calls{"modify", "select/travel"}));
}

TEST_F(ListTest, ComboBoxFocusFollowsItsEntryField) {
  ComboBox aCombo(mpParent, WINSTYLE_DROPDOWN);
  Edit aOther(mpParent);
  Put(aCombo, 10, 10, 150, 100);
  Put(aOther, 10, 200, 100, 24);
  Fill(aCombo, {"a", "b"});
  maList.Watch(aCombo);
  aCombo.GrabFocus();
  Run();
  PressDropButton(aCombo);
  EXPECT_TRUE(Showing(aCombo));
  Key(VK_ESC);
  EXPECT_FALSE(Showing(aCombo));
  aOther.GrabFocus();
  Run();
  Calls aFocus;
  for (const std::string& r : maList.maCalls)
    if (r == "focus" || r == "lose") aFocus.push_back(r);
  EXPECT_EQ(aFocus, (Calls{"focus", "lose"}));
}

TEST_F(ListTest, DropDownListBoxOpenedAndClosed) {
  ListBox aBox(mpParent, WINSTYLE_DROPDOWN);
  Ready(aBox, 10, 10, 150, 100, {"red", "green", "blue"});
  // Opened with the mouse, nothing chosen, closed with Esc: nothing selected, no Select.
  PressDropButton(aBox);
  ASSERT_TRUE(Showing(aBox));
  Key(VK_ESC);
  EXPECT_FALSE(Showing(aBox));
  EXPECT_EQ(aBox.GetSelectEntryCount(), 0);
  EXPECT_EQ(maList.maCalls, Calls{});
  // Opened and an entry clicked: one Select, that entry.
  PressDropButton(aBox);
  HWND hList = DropList(aBox);
  ASSERT_TRUE(hList);
  FixRows(hList);
  ClickRow(hList, 2);
  EXPECT_FALSE(Showing(aBox));
  EXPECT_EQ(aBox.GetSelectEntryPos(), 2);
  EXPECT_EQ(maList.maCalls, Calls{"select"});
  // A letter typed: Select with travel.
  maList.Clear();
  Key(0, 'r');
  EXPECT_EQ(aBox.GetSelectEntry(), String("red"));
  EXPECT_EQ(maList.maCalls, Calls{"select/travel"});
  // No selection: the entry text goes, no Select.
  maList.Clear();
  aBox.SetNoSelection();
  EXPECT_EQ(aBox.GetSelectEntryCount(), 0);
  char aText[32] = "x";
  WinQueryWindowText(WinWindowFromID(aBox.GethWnd(), CBID_EDIT), sizeof aText, aText);
  EXPECT_STREQ(aText, "");
  EXPECT_EQ(maList.maCalls, Calls{});
}

TEST_F(ListTest, ALongEntryIsCutToTheBuffer) {
  ComboBox aCombo(mpParent);
  Put(aCombo, 10, 10, 150, 160);
  std::string aLong(9000, 'x');
  aLong[8190] = 'y';
  ASSERT_TRUE(aCombo.InsertEntry(String(aLong.c_str())));
  ASSERT_TRUE(aCombo.InsertEntry(String("short")));
  aCombo.GrabFocus();
  Run();
  Key(VK_DOWN);
  String aText = aCombo.GetText();
  EXPECT_EQ(aText.Len(), 8191);
  EXPECT_EQ(aText[(USHORT)8190], 'y');
}

// ---- resources ----

class ListRecords : public Window {
 public:
  explicit ListRecords(Window* pParent) : Window(pParent, ResId(USHORT(300))) {}
  template <class T>
  T& Child(ULONG n) const {
    return *static_cast<T*>(static_cast<Window*>(mpResChildren->GetObject(n)));
  }
  ULONG ChildCount() const { return mpResChildren ? mpResChildren->Count() : 0; }
};

TEST_F(ListTest, BoxesFromRecordsSelectWithoutSelect) {
  ListRecords aWin(mpParent);
  Run();
  EXPECT_TRUE(maApp.maErrors.empty());
  ASSERT_EQ(aWin.ChildCount(), 7u);
  ListBox& rTwo = aWin.Child<ListBox>(0);
  ListBox& rThree = aWin.Child<ListBox>(1);
  MultiListBox& rMulti = aWin.Child<MultiListBox>(2);
  ComboBox& rCombo = aWin.Child<ComboBox>(3);
  ListBox& rDrop = aWin.Child<ListBox>(4);
  EXPECT_EQ(rTwo.GetEntryCount(), 2);
  EXPECT_EQ(rTwo.GetSelectEntryCount(), 0);  // position 2 of 2: none
  EXPECT_EQ(aWin.Child<ListBox>(6).GetSelectEntryCount(), 0);  // 5 of 3: none
  EXPECT_EQ(aWin.Child<ListBox>(6).GetEntryCount(), 3);
  EXPECT_EQ(rThree.GetSelectEntryPos(), 2);
  EXPECT_EQ(rMulti.GetSelectEntry(), String("x"));
  EXPECT_TRUE(WinQueryWindowULong(rMulti.GethWnd(), QWL_STYLE) & LS_EXTENDEDSEL);
  EXPECT_EQ(rCombo.GetEntry(0), String("apple"));  // sorted
  EXPECT_EQ(rCombo.GetMaxTextLen(), 20);
  EXPECT_EQ(rDrop.GetSelectEntry(), String("two"));
  char aText[16] = {};
  WinQueryWindowText(WinWindowFromID(rDrop.GethWnd(), CBID_EDIT), sizeof aText, aText);
  EXPECT_STREQ(aText, "two");
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
  // The handlers set now see only what the user does next.
  maList.Watch(rThree);
  Run();
  EXPECT_EQ(maList.maCalls, Calls{});
}

TEST_F(ListTest, BrokenRecordsRaiseTheError) {
  struct Case {
    USHORT nId;
    BOOL bCombo;
    const char* pWhat;
  } aCases[] = {{310, FALSE, "three strings counted, two there"},
                {311, TRUE, "a string running past the record"},
                {312, FALSE, "the count missing"},
                {313, TRUE, "two strings counted, one there"}};
  for (const Case& c : aCases) {
    Window* p = c.bCombo ? static_cast<Window*>(new ComboBox(mpParent, ResId(c.nId)))
                         : c.nId == 312 ? static_cast<Window*>(new MultiListBox(mpParent, ResId(c.nId)))
                                        : static_cast<Window*>(new ListBox(mpParent, ResId(c.nId)));
    Run();
    EXPECT_EQ(maApp.maErrors, std::vector<short>{0x100}) << c.pWhat;
    EXPECT_FALSE(p->IsVisible()) << c.pWhat;
    USHORT nCount = c.bCombo ? static_cast<ComboBox*>(p)->GetEntryCount()
                             : static_cast<ListBox*>(p)->GetEntryCount();
    EXPECT_EQ(nCount, 0) << c.pWhat;  // none of the record's entries
    EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0) << c.pWhat;
    maApp.maErrors.clear();
    delete p;
  }
}

// ---- bitmap entries ----

TEST_F(ListTest, BitmapEntriesRaiseTheItemHeightAndMeasure) {
  ListBox aList(mpParent);
  Put(aList, 10, 10, 200, 150);
  ASSERT_TRUE(aList.InsertEntry(String("plain")));
  Bitmap aTall = Swatch(16, 20, Color(0xFFFF, 0, 0));
  ASSERT_TRUE(aList.InsertEntry(String("tall"), aTall));
  EXPECT_EQ(ControlAccess::ItemHeight(aList), 22);
  ULONG nStyle = WinQueryWindowULong(aList.GethWnd(), QWL_STYLE);
  EXPECT_TRUE(nStyle & LS_OWNERDRAW);
  // The measure: text width + bitmap width + 2; an empty text counts 1.
  USHORT nId = WinQueryWindowUShort(aList.GethWnd(), QWS_ID);
  MRESULT m = MeasureItemMsg(0, WM_MEASUREITEM, MPFROMSHORT(nId), MPFROMLONG(1));
  EXPECT_EQ(SHORT1FROMMR(m), 22);
  EXPECT_EQ(SHORT2FROMMR(m), aList.GetTextSize(String("tall")).Width() + 16 + 2);
  ASSERT_TRUE(aList.InsertEntry(aTall));
  m = MeasureItemMsg(0, WM_MEASUREITEM, MPFROMSHORT(nId), MPFROMLONG(2));
  EXPECT_EQ(SHORT2FROMMR(m), 1 + 16 + 2);
  // No entry behind the item: the item height and 1; no list box: 0 and 1.
  m = MeasureItemMsg(0, WM_MEASUREITEM, MPFROMSHORT(nId), MPFROMLONG(0));
  EXPECT_EQ(SHORT1FROMMR(m), 22);
  EXPECT_EQ(SHORT2FROMMR(m), 1);
  m = MeasureItemMsg(0, WM_MEASUREITEM, MPFROMSHORT(0xFFF0), MPFROMLONG(0));
  EXPECT_EQ(SHORT1FROMMR(m), 0);
  EXPECT_EQ(SHORT2FROMMR(m), 1);
  // Refused: the entry goes again (LSan sees a leak otherwise).
  EXPECT_FALSE(aList.InsertEntry(String("far"), aTall, 500));
  EXPECT_EQ(aList.GetEntryCount(), 3);
  // An empty bitmap: the text alone, drawn by the list.
  ASSERT_TRUE(aList.InsertEntry(String("no picture"), Bitmap()));
  EXPECT_EQ(aList.GetEntry(3), String("no picture"));
  aList.RemoveEntry(1);
  EXPECT_EQ(aList.GetEntryCount(), 3);
}

TEST_F(ListTest, BitmapEntriesOfADropDownListAndInADialog) {
  // The drop-down form draws through the list window it owns, hidden or shown.
  ListBox aDrop(mpParent, WINSTYLE_DROPDOWN);
  Put(aDrop, 10, 10, 150, 120);
  ASSERT_TRUE(aDrop.InsertEntry(String("red"), Swatch(16, 16, Color(0xFFFF, 0, 0))));
  EXPECT_TRUE(ControlAccess::Flags(aDrop) & ListBox::LISTBOX_OWNERDRAWN);
  HWND hList = ControlAccess::ListWindow(aDrop);
  ASSERT_TRUE(hList);
  EXPECT_EQ(WinQueryWindow(hList, QW_OWNER), aDrop.GethWnd());
  EXPECT_TRUE(WinQueryWindowULong(hList, QWL_STYLE) & LS_OWNERDRAW);
  WinSendMsg(aDrop.GethWnd(), CBM_SHOWLIST, MPFROMSHORT(TRUE), 0);
  Run();
  EXPECT_EQ(ControlAccess::ListWindow(aDrop), hList);  // now on the desktop
  WinSendMsg(aDrop.GethWnd(), CBM_SHOWLIST, MPFROMSHORT(FALSE), 0);
  // In a dialog the frame passes the owner-draw requests on to the library.
  ModelessDialog aDlg(mpParent, 0);
  aDlg.SetPosSizePixel(Point(0, 0), Size(200, 150));
  ListBox aList(&aDlg);
  aList.SetPosSizePixel(Point(10, 10), Size(150, 100));
  aDlg.Show();
  aList.Show();
  ASSERT_TRUE(aList.InsertEntry(String("tall"), Swatch(16, 30, Color(0, 0, 0xFFFF))));
  USHORT nId = WinQueryWindowUShort(aList.GethWnd(), QWS_ID);
  MRESULT m = WinSendMsg(WinQueryWindow(aList.GethWnd(), QW_OWNER), WM_MEASUREITEM,
                         MPFROMSHORT(nId), MPFROMLONG(0));
  EXPECT_EQ(SHORT1FROMMR(m), 32);
  EXPECT_EQ(SHORT2FROMMR(m), aList.GetTextSize(String("tall")).Width() + 16 + 2);
}

TEST_F(ListTest, ASelectedBitmapEntryLooksTheSameAfterARepaint) {
  ListBox aList(mpParent);
  Put(aList, 10, 10, 200, 120);
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(aList.InsertEntry(String("entry"), Swatch(16, 16, Color(0, 0xC000, 0))));
  Run();
  ClickRow(aList.GethWnd(), 1);  // rows of 18 pels: the click lands in the first two
  Run();
  Size a = aList.GetOutputSizePixel();
  std::vector<uint32_t> aAfterClick(size_t(a.Width()) * a.Height());
  PmTestCapture(aList.GethWnd(), nullptr, reinterpret_cast<ULONG*>(aAfterClick.data()),
                (ULONG)aAfterClick.size());
  aList.Invalidate();
  Run();
  std::vector<uint32_t> aRepainted(aAfterClick.size());
  PmTestCapture(aList.GethWnd(), nullptr, reinterpret_cast<ULONG*>(aRepainted.data()),
                (ULONG)aRepainted.size());
  EXPECT_EQ(aAfterClick, aRepainted);
  EXPECT_NE(aList.GetSelectEntryCount(), 0);
}

TEST_F(ListTest, ClearAndDestructionFreeEveryBitmapEntry) {
  Bitmap aBmp = Swatch(12, 12, Color(0, 0, 0xFFFF));
  for (BOOL bClear : {TRUE, FALSE}) {
    auto* pList = new ListBox(mpParent);
    Put(*pList, 10, 10, 200, 150);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(pList->InsertEntry(String("entry"), aBmp));
    Run();
    if (bClear) {
      pList->Clear();
      EXPECT_EQ(pList->GetEntryCount(), 0);
      pList->Invalidate();
      Run();  // a repaint after the clear asks for nothing freed
    }
    delete pList;
    Run();
  }
}

TEST_F(ListTest, ABitmapSharedByMoreEntriesThanSixteenBitsCount) {
  // A long list with one picture shares one record: its count must not wrap and free it.
  Bitmap aBmp = Swatch(8, 8, Color(0xFFFF, 0, 0));
  HBITMAP hBefore = aBmp.GethBitmap();
  {
    std::vector<Bitmap> aCopies(70000, aBmp);
    aCopies.resize(3);
  }
  EXPECT_EQ(aBmp.GethBitmap(), hBefore);
  EXPECT_EQ(aBmp.GetSizePixel(), Size(8, 8));
}

// ---- looks ----

void CheckLook(HWND hWnd, const char* pName) {
  SWP aSwp{};
  WinQueryWindowPos(hWnd, &aSwp);
  std::vector<uint32_t> aPels(size_t(aSwp.cx) * aSwp.cy);
  ASSERT_EQ(PmTestCapture(hWnd, nullptr, reinterpret_cast<ULONG*>(aPels.data()), (ULONG)aPels.size()),
            aPels.size());
  qxtest::CheckReferenceImage(aPels, aSwp.cx, aSwp.cy, std::string("controls/reference/") + pName + ".png",
                              pName);
}

class Showcase : public Window {
 public:
  explicit Showcase(Window* pParent)
      : Window(pParent, 0),
        maList(this),
        maDisabled(this),
        maNarrow(this),
        maSimple(this),
        maDrop(this, WINSTYLE_DROPDOWN),
        maColours(this, WINSTYLE_DROPDOWN) {}
  ListBox maList, maDisabled, maNarrow;
  ComboBox maSimple, maDrop;
  ListBox maColours;
};

TEST_F(ListTest, Looks) {
  Showcase aForm(mpParent);
  Place(aForm, 0, 0, 390, 290);
  auto put = [&](Window& r, short x, short y, short w, short h) {
    r.SetPosSizePixel(Point(x, y), Size(w, h));
    r.Show();
  };
  put(aForm.maList, 10, 10, 120, 100);
  put(aForm.maDisabled, 140, 10, 60, 100);
  put(aForm.maNarrow, 300, 200, 26, 60);  // pictures alone, narrower than a bitmap + 10
  put(aForm.maSimple, 210, 10, 170, 110);
  put(aForm.maDrop, 10, 130, 170, 24);
  put(aForm.maColours, 210, 130, 170, 24);
  const char* aNames[] = {"Red", "Green", "Blue"};
  Color aColours[] = {Color(0xFFFF, 0, 0), Color(0, 0xC000, 0), Color(0, 0, 0xFFFF)};
  for (int i = 0; i < 3; ++i) {
    aForm.maList.InsertEntry(String(aNames[i]), Swatch(16, 16, aColours[i]));
    aForm.maDisabled.InsertEntry(String(aNames[i]), Swatch(16, 16, aColours[i]));
    aForm.maNarrow.InsertEntry(Swatch(16, 16, aColours[i]));
    aForm.maColours.InsertEntry(String(aNames[i]), Swatch(16, 16, aColours[i]));
    aForm.maSimple.InsertEntry(String(aNames[i]));
    aForm.maDrop.InsertEntry(String(aNames[i]));
  }
  aForm.maList.SelectEntryPos(1);
  aForm.maDisabled.SelectEntryPos(0);
  aForm.maDisabled.Disable();
  aForm.maNarrow.SelectEntryPos(1);  // selected and narrow: the bitmap inverted
  aForm.maSimple.SetText(String("Green"));
  aForm.maColours.SelectEntryPos(2);
  aForm.maDrop.GrabFocus();
  Run();
  WinSendMsg(aForm.maDrop.GethWnd(), CBM_SHOWLIST, MPFROMSHORT(TRUE), 0);
  Run();
  // The form and the open list, as on the screen.
  ULONG nCount = PmTestCapture(HWND_DESKTOP, nullptr, nullptr, 0);
  std::vector<uint32_t> aScreen(nCount);
  PmTestCapture(HWND_DESKTOP, nullptr, reinterpret_cast<ULONG*>(aScreen.data()), nCount);
  LONG nW = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  POINTL aTop = ScreenPoint(aForm, 0, 0);
  std::vector<uint32_t> aCut;
  for (LONG y = 0; y < 290; ++y)
    for (LONG x = 0; x < 390; ++x)
      aCut.push_back(aScreen[size_t(ScreenHeight() - 1 - aTop.y + y) * nW + aTop.x + x]);
  qxtest::CheckReferenceImage(aCut, 390, 290, "controls/reference/lists.png", "lists");
  WinSendMsg(aForm.maDrop.GethWnd(), CBM_SHOWLIST, MPFROMSHORT(FALSE), 0);
  // The owner-drawn entry field of the drop-down list box, focused and not.
  for (BOOL bFocus : {TRUE, FALSE}) {
    if (bFocus)
      aForm.maColours.GrabFocus();
    else
      aForm.maDrop.GrabFocus();
    Run();
    HWND hEdit = WinWindowFromID(aForm.maColours.GethWnd(), CBID_EDIT);
    CheckLook(hEdit, bFocus ? "ddlb_focused" : "ddlb_unfocused");
  }
}

}  // namespace
}  // namespace ctltest
