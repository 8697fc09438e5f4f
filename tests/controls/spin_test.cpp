// Spin buttons and spin fields: stepping by mouse on the virtual clock (auto-repeat), by keys,
// the pair of windows of a field with buttons acting as one control (focus, selection,
// modification, dialog keys), destruction inside the step handlers, records and looks.
#include <functional>

#include "controls_fixture.h"
#include "reference_image.h"

namespace ctltest {
namespace {

using Names = std::vector<std::string>;

// The steps with the virtual clock's time of each.
class StepLog : public LinkHdl {
 public:
  // The control is kept as a bare pointer for comparison; it must not be followed, since a handler
  // may have destroyed the control.
  struct Step {
    std::string mName;
    ULONG mnTime;
    void* mpControl;
  };
  long Up(void* p) { return Note("up", p); }
  long Down(void* p) { return Note("down", p); }
  long First(void* p) { return Note("first", p); }
  long Last(void* p) { return Note("last", p); }
  std::vector<std::string> StepNames() const {
    std::vector<std::string> a;
    for (const Step& s : maSteps) a.push_back(s.mName);
    return a;
  }
  // Times count from mnStart, which a test sets to the clock just before its script, so the
  // expected values don't depend on what ran earlier.
  std::vector<ULONG> Times() const {
    std::vector<ULONG> a;
    for (const Step& s : maSteps) a.push_back(s.mnTime - mnStart);
    return a;
  }
  std::vector<Step> maSteps;
  ULONG mnStart = 0;
  // Run after a step is logged, for tests that act from inside the handler; empty means nothing
  // more is done.
  std::function<void()> mpOnStep;

 private:
  long Note(const char* pName, void* p) {
    // Logged before the callback, which may delete the control behind p. Nothing after the
    // callback uses p.
    maSteps.push_back({pName, PmTestQueryClock(), p});
    if (mpOnStep) mpOnStep();
    return 0;
  }
};

// A template because spin button and spin field offer the same two setters. The first and last
// handlers of a field are not set here.
template <class T>
void Hook(T& r, StepLog& rLog) {
  r.ChangeUpHdl(LINK(&rLog, StepLog, Up));
  r.ChangeDownHdl(LINK(&rLog, StepLog, Down));
}

class SpinTest : public ControlTest {
 public:
  // The pointer to a point of a window's output area.
  void MoveTo(const Window& rWin, short nX, short nY) {
    POINTL p = ScreenPoint(rWin, nX, nY);
    PmTestMouseMove(p.x, p.y);
    Pump();
  }
  void Press(const Window& rWin, short nX, short nY, LONG nButton = 1) {
    MoveTo(rWin, nX, nY);
    PmTestMouseDown(nButton);
    Pump();
  }
  void Release(LONG nButton = 1) {
    PmTestMouseUp(nButton);
    Pump();
  }
  // The queue through the library's loop, which serves its timers.
  void Pump() {
    // The peek leaves the message in the queue, so that Reschedule takes and dispatches it; the
    // loop ends when the queue is empty.
    QMSG aMsg;
    while (WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) maApp.Reschedule();
  }
  // The virtual clock moved on in 10 ms steps.
  void Advance(ULONG nMs) {
    // Pumping after each 10 ms lets a timer's step be logged near its due time instead of at the
    // end of the whole wait. A wait that isn't a multiple of 10 is rounded up: 25 advances 30.
    for (ULONG i = 0; i < nMs; i += 10) {
      PmTestAdvanceClock(10);
      Pump();
    }
  }
  // The pels of a window's output area, top row first.
  static std::vector<uint32_t> Pels(const Window& rWin) {
    Size aSize = rWin.GetOutputSizePixel();
    std::vector<uint32_t> a(size_t(aSize.Width()) * aSize.Height());
    PmTestCapture(rWin.GethWnd(), nullptr, reinterpret_cast<ULONG*>(a.data()), (ULONG)a.size());
    return a;
  }
  // Rows lie one after another, so the index is nY * width + nX; in a field 100 wide, column 85 of
  // row 11 is pel 1185. The point isn't checked against the size, and each call captures the whole
  // window.
  static uint32_t Pel(const Window& rWin, short nX, short nY) {
    return Pels(rWin)[size_t(nY) * rWin.GetOutputSizePixel().Width() + nX];
  }
  // Color channels have 16 bits; the high byte of each goes into 0xRRGGBB, the form of the
  // captured pels. A channel of 0xFFFF gives 0xFF.
  static uint32_t Rgb(ColorName e) {
    Color c(e);
    return (uint32_t(c.GetRed() >> 8) << 16) | (uint32_t(c.GetGreen() >> 8) << 8) |
           (c.GetBlue() >> 8);
  }
  // Null for a field without buttons, so tests that cover both kinds must ask first. With buttons,
  // the inner field is the window that holds the text and the PM focus.
  static SpinField* Inner(SpinField& r) {
    return static_cast<SpinField*>(WindowAccess::InnerField(r));
  }
  StepLog maLog;
};

// ==== spin button ====

TEST_F(SpinTest, SpinButtonMouseScripts) {
  // Each row holds a style, a mouse script, and the steps it must cause with their times in ms
  // from the script's start. The button is 15 by 20, so column 7 is inside and column 40 outside.
  struct Case {
    const char* mpWhat;
    WindowStyle nStyle;
    std::function<void(SpinTest&, SpinButton&)> mScript;
    Names maNames;
    std::vector<ULONG> maTimes;
  } aCases[] = {
      {"click the upper button", 0,
       [](SpinTest& t, SpinButton& b) {
         // Without repeat, holding does nothing: the single step comes with the release, at 500
         // ms.
         t.Press(b, 7, 3);
         t.Advance(500);
         t.Release();
       },
       {"up"}, {500}},
      {"click the lower button", 0,
       [](SpinTest& t, SpinButton& b) {
         t.Press(b, 7, 17);
         t.Release();
       },
       {"down"}, {0}},
      {"press, move out, release outside", 0,
       [](SpinTest& t, SpinButton& b) {
         t.Press(b, 7, 3);
         t.MoveTo(b, 40, 3);
         t.Release();
       },
       {}, {}},
      {"press upper, move onto the lower button, release", 0,
       [](SpinTest& t, SpinButton& b) {
         // The release counts for the button that was pressed, not for the one under the pointer;
         // ending on the other one steps neither.
         t.Press(b, 7, 3);
         t.MoveTo(b, 7, 17);
         t.Release();
       },
       {}, {}},
      {"press, move out, move back in, release", 0,
       [](SpinTest& t, SpinButton& b) {
         t.Press(b, 7, 3);
         t.MoveTo(b, 40, 3);
         t.MoveTo(b, 7, 4);
         t.Release();
       },
       {"up"}, {0}},
      {"repeat: hold 500 ms", WINSTYLE_REPEAT,
       [](SpinTest& t, SpinButton& b) {
         // The first repeat comes after 340 ms and the next ones every 60: 340, 400, 460. The one
         // at 520 is never reached, and the release adds its own step at 500.
         t.Press(b, 7, 3);
         t.Advance(500);
         t.Release();
       },
       {"up", "up", "up", "up"}, {340, 400, 460, 500}},
      {"repeat: out at 350 ms, back in at 600 ms, release at 700 ms", WINSTYLE_REPEAT,
       [](SpinTest& t, SpinButton& b) {
         // The tick at 340 is the only one before the pointer leaves at 350. While it is out
         // nothing steps; back in at 600, the next tick comes 60 ms later at 660, without the long
         // first delay, and the release steps at 700.
         t.Press(b, 7, 3);
         t.Advance(350);
         t.MoveTo(b, 40, 3);
         t.Advance(250);
         t.MoveTo(b, 7, 3);
         t.Advance(100);
         t.Release();
       },
       {"up", "up", "up"}, {340, 660, 700}},
      {"repeat: the lower button", WINSTYLE_REPEAT,
       [](SpinTest& t, SpinButton& b) {
         // The tick due at 400 is served before the release at the same clock value, so both give
         // a step and 400 stands twice.
         t.Press(b, 7, 15);
         t.Advance(400);
         t.Release();
       },
       {"down", "down", "down"}, {340, 400, 400}},
      {"row 10 of a 20-pixel button is the upper one", 0,
       [](SpinTest& t, SpinButton& b) {
         t.Press(b, 7, 10);
         t.Release();
       },
       {"up"}, {0}},
      {"row 11 is the lower one", 0,
       [](SpinTest& t, SpinButton& b) {
         t.Press(b, 7, 11);
         t.Release();
       },
       {"down"}, {0}},
      {"a press with button 2", 0,
       [](SpinTest& t, SpinButton& b) {
         t.Press(b, 7, 3, 2);
         t.Release(2);
       },
       {}, {}},
      {"a release without a press", 0,
       [](SpinTest& t, SpinButton& b) {
         t.MoveTo(b, 7, 3);
         t.Release();
       },
       {}, {}},
  };
  for (const Case& c : aCases) {
    // A new button for each row, destroyed at the end of the pass, so no pressed state carries
    // over to the next script.
    SpinButton aSpin(mpParent, c.nStyle);
    Hook(aSpin, maLog);
    Put(aSpin, 20, 20, 15, 20);
    maLog.maSteps.clear();
    // Taken after the button is in place, right before the script, which makes the press time 0.
    maLog.mnStart = PmTestQueryClock();
    c.mScript(*this, aSpin);
    EXPECT_EQ(maLog.StepNames(), c.maNames) << c.mpWhat;
    EXPECT_EQ(maLog.Times(), c.maTimes) << c.mpWhat;
    // A press takes the mouse capture; whatever the script did, it must be given back by now.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u) << c.mpWhat;
    // Nothing goes on after the release.
    maLog.maSteps.clear();
    // Longer than three repeat intervals of 60 ms, so a repeat still running would show up as a
    // step.
    Advance(200);
    EXPECT_TRUE(maLog.maSteps.empty()) << c.mpWhat;
    // Takes the pointer off the place where the next button is created, so that it starts with no
    // pointer over it.
    MoveTo(*mpParent, 300, 250);
  }
}

TEST_F(SpinTest, SpinButtonKeysStepWhateverTheModifiers) {
  SpinButton aSpin(mpParent, WINSTYLE_TABSTOP);
  Hook(aSpin, maLog);
  Put(aSpin, 20, 20, 15, 20);
  aSpin.GrabFocus();
  Run();
  Key(VK_UP);
  Key(VK_DOWN);
  // The modifier is held down around the key, and the step must come all the same. A spin field
  // differs: there a modified key is left to the text.
  PmTestKeyDown(VK_SHIFT, 0);
  Key(VK_UP);
  PmTestKeyUp(VK_SHIFT, 0);
  PmTestKeyDown(VK_CTRL, 0);
  Key(VK_DOWN);
  PmTestKeyUp(VK_CTRL, 0);
  // Neither Page Up nor a character steps a spin button, so the log ends with the four arrow
  // steps.
  Key(VK_PAGEUP);
  Key(0, 'a');
  EXPECT_EQ(maLog.StepNames(), (Names{"up", "down", "up", "down"}));
}

TEST_F(SpinTest, SpinButtonRectanglesOfBadSizesStayInside) {
  for (Size aSize : {Size(0, 0), Size(1, 1), Size(15, 1), Size(1, 30)}) {
    SpinButton aSpin(mpParent);
    Hook(aSpin, maLog);
    Put(aSpin, 20, 20, 0, 0);
    // The parent's pels around the button's place, before and after it is sized and drawn.
    std::vector<uint32_t> aBefore = Pels(*mpParent);
    // The first picture is taken with the button at size 0 by 0; now it gets the size under test
    // at the same corner. Any difference outside that rectangle was drawn by the button beyond its
    // bounds.
    aSpin.SetPosSizePixel(Point(20, 20), aSize);
    aSpin.Invalidate();
    Run();
    std::vector<uint32_t> aAfter = Pels(*mpParent);
    LONG nW = mpParent->GetOutputSizePixel().Width();
    for (size_t i = 0; i < aAfter.size(); ++i) {
      // Turns the index back into column and row of the parent, the reverse of the calculation in
      // Pel.
      LONG nX = LONG(i % nW), nY = LONG(i / nW);
      BOOL bInside = nX >= 20 && nX < 20 + aSize.Width() && nY >= 20 && nY < 20 + aSize.Height();
      if (!bInside && aAfter[i] != aBefore[i]) {
        // One report for each size is enough; the break keeps a badly drawn button from listing
        // thousands of pels.
        ADD_FAILURE() << aSize.Width() << "x" << aSize.Height() << " drew at " << nX << "," << nY;
        break;
      }
    }
    EXPECT_TRUE(maLog.maSteps.empty());
  }
}

TEST_F(SpinTest, DisabledSpinButtonDrawsDarkArrowsAndDoesNotStep) {
  SpinButton aSpin(mpParent);
  Hook(aSpin, maLog);
  Put(aSpin, 20, 20, 40, 40);
  // The arrow's centre row (the upper rectangle is rows 0 to 20: centre 10, arrow rows 8-11).
  EXPECT_EQ(Pel(aSpin, 20, 10), Rgb(COL_BUTTONTEXT));
  aSpin.Disable();
  Run();
  // The same pel as before, so the change of colour comes from the disabled state alone.
  EXPECT_EQ(Pel(aSpin, 20, 10), Rgb(COL_BUTTONDARK));
  Press(aSpin, 20, 10);
  Release();
  EXPECT_TRUE(maLog.maSteps.empty());
  aSpin.Enable();
  Run();
  EXPECT_EQ(Pel(aSpin, 20, 10), Rgb(COL_BUTTONTEXT));
}

// ==== spin field: keys ====

TEST_F(SpinTest, FieldKeysStepWithoutModifiersOnly) {
  for (WindowStyle nStyle : {WindowStyle(WINSTYLE_BORDER), WindowStyle(WINSTYLE_SPIN)}) {
    SpinField aField(mpParent, nStyle);
    Hook(aField, maLog);
    // First and last exist on the field but not in Hook, so they are set here.
    aField.ChangeFirstHdl(LINK(&maLog, StepLog, First));
    aField.ChangeLastHdl(LINK(&maLog, StepLog, Last));
    Put(aField, 20, 20, 120, 24);
    aField.SetText("abc");
    aField.GrabFocus();
    Run();
    maLog.maSteps.clear();
    Key(VK_UP);
    Key(VK_DOWN);
    Key(VK_PAGEUP);
    Key(VK_PAGEDOWN);
    // Page Up goes to the last value and Page Down to the first.
    EXPECT_EQ(maLog.StepNames(), (Names{"up", "down", "last", "first"})) << nStyle;
    // The handler gets the outer field in both styles, although with buttons the key arrives at
    // the inner one.
    EXPECT_EQ(maLog.maSteps[0].mpControl, &aField);
    maLog.maSteps.clear();
    // With a modifier the key is the entry field's: Shift+Up does not step, Shift+Home
    // selects.
    Key(VK_END);
    // The caret starts at the end, 3, so Shift+Home selects backwards to 0. Justify below puts the
    // ends in order before they are compared with 0 to 3.
    PmTestKeyDown(VK_SHIFT, 0);
    Key(VK_UP);
    Key(VK_HOME);
    PmTestKeyUp(VK_SHIFT, 0);
    EXPECT_TRUE(maLog.maSteps.empty()) << nStyle;
    Selection aSel = aField.GetSelection();
    aSel.Justify();
    EXPECT_EQ(aSel, Selection(0, 3)) << nStyle;
    // Plain keys still edit.
    Key(VK_END);
    PmTestType("d");
    Run();
    EXPECT_EQ(aField.GetText(), String("abcd")) << nStyle;
  }
}

// ==== spin field: geometry and looks ====

TEST_F(SpinTest, OuterFieldGivesTheButtonsItsRightmost15Columns) {
  SpinField aField(mpParent, WINSTYLE_SPIN);
  Put(aField, 20, 20, 100, 24);
  SpinField* pInner = Inner(aField);
  ASSERT_NE(pInner, nullptr);
  // The buttons take 15 columns at the right: 100 - 15 = 85 are left for the inner field, which
  // keeps the full height.
  EXPECT_EQ(pInner->GetSizePixel(), Size(85, 24));
  EXPECT_EQ(pInner->GetPosPixel(), Point(0, 0));
  // The outlines of the two buttons: columns 85 and 99, rows 0, 11 and 23.
  for (short nY : {0, 5, 11, 17, 23}) {
    // Rows 5 and 17 lie between the horizontal lines, so they show that the sides run down through
    // both buttons and not just at the corners.
    EXPECT_EQ(Pel(aField, 85, nY), Rgb(COL_BLACK)) << nY;
    EXPECT_EQ(Pel(aField, 99, nY), Rgb(COL_BLACK)) << nY;
  }
  for (short nX : {86, 92, 98}) {
    EXPECT_EQ(Pel(aField, nX, 0), Rgb(COL_BLACK)) << nX;
    EXPECT_EQ(Pel(aField, nX, 11), Rgb(COL_BLACK)) << nX;
    EXPECT_EQ(Pel(aField, nX, 23), Rgb(COL_BLACK)) << nX;
  }
  // Column 84 is the inner field's last; the outline must not reach into it.
  EXPECT_NE(Pel(aField, 84, 12), Rgb(COL_BLACK));
  // Resizing lays them out again.
  aField.SetPosSizePixel(Point(20, 20), Size(60, 30));
  Run();
  EXPECT_EQ(pInner->GetSizePixel(), Size(45, 30));
  EXPECT_EQ(Pel(aField, 45, 14), Rgb(COL_BLACK));
}

TEST_F(SpinTest, SpinButtonLooks) {
  struct State {
    const char* mpName;
    BYTE mbUpper, mbLower;
    BOOL mbDisabled;
  } aStates[] = {{"normal", 0, 0, FALSE},
                 {"upper", 1, 0, FALSE},
                 {"lower", 0, 1, FALSE},
                 {"disabled", 0, 0, TRUE}};
  // Declared before the vector of buttons, so the buttons, its children, are destroyed before the
  // panel.
  Window aPanel(mpParent);
  Place(aPanel, 0, 0, 4 * 50, 100);
  std::vector<std::unique_ptr<SpinButton>> aSpins;
  for (int i = 0; i < 4; ++i)
    for (Size aSize : {Size(15, 20), Size(40, 40)}) {
      // Each state adds its small button and then its large one, so state i has indexes 2 * i and
      // 2 * i + 1. The comparisons at the end rely on it: 0 and 1 are normal, 2 and 3 have the
      // upper button pressed.
      aSpins.push_back(std::make_unique<SpinButton>(&aPanel));
      SpinButton& r = *aSpins.back();
      Put(r, short(5 + 50 * i), aSize.Height() == 20 ? 5 : 40, aSize.Width(), aSize.Height());
      // Sets the pressed state directly, as the mouse could hold down just one button at a time.
      ControlAccess::SpinPressed(r, aStates[i].mbUpper, aStates[i].mbLower);
      if (aStates[i].mbDisabled) r.Disable();
    }
  Run();
  Size aSize = aPanel.GetOutputSizePixel();
  qxtest::CheckReferenceImage(Pels(aPanel), aSize.Width(), aSize.Height(),
                              "controls/reference/spinbuttons.png", "spinbuttons");
  // A pressed button released comes back as drawn normally.
  Press(*aSpins[2], 7, 3);
  Release();
  ControlAccess::SpinPressed(*aSpins[3], 0, 0);
  Run();
  EXPECT_EQ(Pels(*aSpins[2]), Pels(*aSpins[0]));
  EXPECT_EQ(Pels(*aSpins[3]), Pels(*aSpins[1]));
}

TEST_F(SpinTest, FocusedSpinFieldLooksTheSameUnderAMetricMapMode) {
  maData.mbQXLook = TRUE;
  Window aPanel(mpParent, WINSTYLE_3DLOOK);
  Place(aPanel, 0, 0, 160, 40);
  SpinField aField(&aPanel, WINSTYLE_SPIN | WINSTYLE_BORDER);
  Put(aField, 10, 8, 130, 24);
  aField.SetText("42 items");
  aField.GrabFocus();
  Run();
  // Taking the focus selects the whole text, 8 characters, so the reference image shows the
  // selection as well.
  EXPECT_EQ(aField.GetSelection(), Selection(0, 8));
  Size aSize = aPanel.GetOutputSizePixel();
  std::vector<uint32_t> aPixel = Pels(aPanel);
  qxtest::CheckReferenceImage(aPixel, aSize.Width(), aSize.Height(),
                              "controls/reference/spinfield.png", "spinfield");
  // The picture is forced to be drawn anew under the millimetre mode and must match pel for pel.
  // Any drawing or layout that took pixel values for logical units would move or scale.
  aField.ChangeMapMode(MapMode(MAP_MM));
  aField.Invalidate();
  Run();
  EXPECT_EQ(Pels(aPanel), aPixel);
  maData.mbQXLook = FALSE;
}

// ==== spin field: focus and modification ====

class CountingField : public SpinField {
 public:
  CountingField(Window* pParent, WindowStyle nStyle) : SpinField(pParent, nStyle) {}
  // Counts the call and passes it on; without the base call the modify handler would not be
  // reached and the recorder would stay empty.
  void Modify() override {
    ++mnModify;
    SpinField::Modify();
  }
  int mnModify = 0;
};

TEST_F(SpinTest, TypingModifiesTheOuterFieldOnce) {
  CountingField aField(mpParent, WINSTYLE_SPIN);
  aField.ChangeModifyHdl(LINK(&maRec, Recorder, Modify));
  Put(aField, 20, 20, 120, 24);
  aField.SetText("x");
  Run();
  // Setting the text from the program is no modification; the count must still be 0 before
  // anything is typed.
  EXPECT_EQ(aField.mnModify, 0);
  aField.GrabFocus();
  Run();
  PmTestType("7");
  Run();
  // The character goes into the inner field, but the outer one must report it, and once only, not
  // for both windows.
  EXPECT_EQ(aField.mnModify, 1);
  ASSERT_EQ(maRec.Names(), (Names{"modify"}));
  EXPECT_EQ(maRec.maCalls[0].mpControl, static_cast<Edit*>(&aField));
  EXPECT_TRUE(aField.IsModified());
}

TEST_F(SpinTest, AFormattedLengthTextSurvivesTheEntryFieldsDefaultLimit) {
  for (WindowStyle nStyle : {WindowStyle(0), WindowStyle(WINSTYLE_SPIN)}) {
    SpinField aField(mpParent, nStyle);
    Put(aField, 20, 20, 200, 24);
    String aText;
    // 64 characters, twice the 32 that a PM entry field accepts by default; a limit left in place
    // would cut the text.
    for (int i = 0; i < 64; ++i) aText += char('0' + i % 10);
    aField.SetText(aText);
    EXPECT_EQ(aField.GetText(), aText);
  }
}

// A dialog with an entry field before and a push button after the spin field.
class FocusDialog : public ModelessDialog {
 public:
  // The children are created in the order in which the members are declared, not the order of this
  // list, and Tab follows that order. Moving a declaration would change where Tab goes.
  FocusDialog(Window* pParent, WindowStyle nSpinStyle)
      : ModelessDialog(pParent, WINSTYLE_MOVEABLE),
        maBefore(this, WINSTYLE_BORDER | WINSTYLE_TABSTOP),
        maField(this, nSpinStyle | WINSTYLE_TABSTOP),
        maAfter(this, WINSTYLE_TABSTOP | WINSTYLE_DEFBUTTON) {
    SetPosSizePixel(Point(60, 60), Size(300, 160));
    maBefore.SetPosSizePixel(Point(10, 10), Size(120, 24));
    maField.SetPosSizePixel(Point(10, 44), Size(120, 24));
    maAfter.SetPosSizePixel(Point(10, 80), Size(80, 26));
    maAfter.SetText("Go");
    maBefore.Show();
    maField.Show();
    maAfter.Show();
    maField.SetText("12345");
  }
  Edit maBefore;
  SpinField maField;
  PushButton maAfter;
};

TEST_F(SpinTest, FocusInAndOutByTabAndClick) {
  for (WindowStyle nStyle : {WindowStyle(WINSTYLE_BORDER), WindowStyle(WINSTYLE_SPIN)}) {
    FocusDialog aDlg(mpParent, nStyle);
    aDlg.Show();
    Run();
    SpinField& rField = aDlg.maField;
    // The window that really gets the PM focus: the inner field where there are buttons, else the
    // field itself. Handlers are set on the outer field in both cases.
    SpinField* pText = Inner(rField) ? Inner(rField) : &rField;
    rField.ChangeGetFocusHdl(LINK(&maRec, Recorder, Focus));
    rField.ChangeLoseFocusHdl(LINK(&maRec, Recorder, Lose));
    aDlg.maAfter.ChangeClickHdl(LINK(&maRec, Recorder, Click));
    aDlg.maBefore.GrabFocus();
    Run();
    maRec.maCalls.clear();
    // Tab into it: the whole text selected, one get-focus.
    Key(VK_TAB);
    Run();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), pText->GethWnd()) << nStyle;
    EXPECT_EQ(rField.GetSelection(), Selection(0, 5)) << nStyle;
    EXPECT_EQ(maRec.Names(), (Names{"focus"})) << nStyle;
    // The outer field is named as the source, even when the inner window received the focus.
    EXPECT_EQ(maRec.maCalls[0].mpControl, static_cast<Control*>(&rField));
    // Tab out: the selection removed, one lose-focus, the button next.
    maRec.maCalls.clear();
    Key(VK_TAB);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), aDlg.maAfter.GethWnd()) << nStyle;
    Selection aSel = rField.GetSelection();
    // Just the length is checked; where the caret is left after losing the focus is not laid down
    // here.
    EXPECT_EQ(aSel.Max() - aSel.Min(), 0) << nStyle;
    EXPECT_EQ(maRec.Names(), (Names{"lose"})) << nStyle;
    // A click into the text: the caret at the click, nothing selected.
    maRec.maCalls.clear();
    // Column 3 is before the first character, so the caret lands at 0. Unlike Tab, a click must
    // not select the whole text.
    Press(*pText, 3, 12);
    Release();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), pText->GethWnd()) << nStyle;
    aSel = rField.GetSelection();
    EXPECT_EQ(aSel, Selection(0, 0)) << nStyle;
    EXPECT_EQ(maRec.Names(), (Names{"focus"})) << nStyle;
    // Enter from the field presses the default button.
    maRec.maCalls.clear();
    // The field doesn't use Enter itself; it has to reach the dialog, whose default button is
    // maAfter.
    Key(VK_NEWLINE);
    EXPECT_EQ(maRec.Names(), (Names{"click"})) << nStyle;
    aDlg.Hide();
    Run();
  }
}

TEST_F(SpinTest, ClickOnTheButtonsOfAnUnfocusedFieldKeepsTheSelection) {
  FocusDialog aDlg(mpParent, WINSTYLE_SPIN);
  aDlg.Show();
  Run();
  SpinField& rField = aDlg.maField;
  Hook(rField, maLog);
  rField.ChangeGetFocusHdl(LINK(&maRec, Recorder, Focus));
  rField.ChangeLoseFocusHdl(LINK(&maRec, Recorder, Lose));
  aDlg.maBefore.GrabFocus();
  Run();
  // Set while the focus is in the other field, so that a focus change that selects everything
  // would be seen as 0 to 5 instead of 1 to 3.
  rField.ChangeSelection(Selection(1, 3));
  // The field is 120 wide, so its buttons start at column 105; 112 is in their middle, and row 4
  // is in the upper one.
  Press(rField, 112, 4);
  Release();
  EXPECT_EQ(maLog.StepNames(), (Names{"up"}));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Inner(rField)->GethWnd());
  EXPECT_EQ(rField.GetSelection(), Selection(1, 3));
  // Clicks while it has the focus move nothing.
  Press(rField, 112, 20);
  Release();
  EXPECT_EQ(maLog.StepNames(), (Names{"up", "down"}));
  // One focus and no lose over both clicks: the second press must not send the focus away and
  // back.
  EXPECT_EQ(maRec.Names(), (Names{"focus"}));
  aDlg.Hide();
  Run();
}

// ==== destruction inside the handlers ====

TEST_F(SpinTest, AStepHandlerMayDestroyItsControl) {
  // The three ways into a handler: from the release of the mouse, from a key, and from the repeat
  // timer. After each, control returns into code of an object that is gone, so it must not touch
  // its members any more.
  enum How { kClick, kKey, kRepeat };
  for (How eHow : {kClick, kKey, kRepeat}) {
    for (BOOL bField : {FALSE, TRUE}) {
      Window* pCtl = nullptr;
      if (bField) {
        SpinField* p = new SpinField(mpParent, WINSTYLE_SPIN | WINSTYLE_REPEAT);
        Hook(*p, maLog);
        pCtl = p;
      } else {
        SpinButton* p = new SpinButton(mpParent, WINSTYLE_REPEAT | WINSTYLE_TABSTOP);
        Hook(*p, maLog);
        pCtl = p;
      }
      Put(*pCtl, 20, 20, bField ? 100 : 15, 20);
      maLog.maSteps.clear();
      // Captures pCtl by reference and sets it to null, so a second step would delete nothing and
      // would be seen in the log instead.
      maLog.mpOnStep = [&] {
        delete pCtl;
        pCtl = nullptr;
      };
      short nX = bField ? 92 : 7;
      if (eHow == kKey) {
        if (bField)
          static_cast<SpinField*>(pCtl)->GrabFocus();
        else
          pCtl->GrabFocus();
        Run();
        Key(VK_UP);
      } else {
        Press(*pCtl, nX, 3);
        // 400 ms covers the ticks at 340 and 400. The first destroys the control, so the second
        // must not come, and the release then finds no control under the pointer.
        if (eHow == kRepeat) Advance(400);
        Release();
      }
      EXPECT_EQ(maLog.StepNames(), (Names{"up"})) << eHow << bField;
      EXPECT_EQ(pCtl, nullptr);
      // A control destroyed while pressed must give the capture back, or later mouse input would
      // have no proper target.
      EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
      // Must be cleared before the pass ends: the function refers to pCtl, which is local to the
      // pass, while the log lives on.
      maLog.mpOnStep = nullptr;
      // Time for a timer that outlived its control to fire.
      Advance(100);
      MoveTo(*mpParent, 300, 250);
    }
  }
}

// ==== records ====

TEST_F(SpinTest, SpinControlsFromCompiledRecords) {
  // bField chooses the class built from the record; bButtons has a meaning for fields only, as a
  // spin button always shows its two halves.
  struct Case {
    USHORT nId;
    BOOL bField, bVisible, bButtons, bRepeat;
  } aCases[] = {
      {300, FALSE, TRUE, FALSE, FALSE}, {301, FALSE, FALSE, FALSE, TRUE},
      {302, TRUE, TRUE, FALSE, FALSE},  {303, TRUE, TRUE, TRUE, FALSE},
      {304, TRUE, FALSE, TRUE, TRUE},
  };
  for (const Case& c : aCases) {
    std::unique_ptr<Window> pWin;
    if (c.bField)
      pWin.reset(new SpinField(mpParent, ResId(c.nId)));
    else
      pWin.reset(new SpinButton(mpParent, ResId(c.nId)));
    Run();
    EXPECT_TRUE(maApp.maErrors.empty()) << c.nId;
    EXPECT_EQ(pWin->IsVisible(), c.bVisible) << c.nId;
    EXPECT_EQ(pWin->GetSizePixel(), Size(60, 24)) << c.nId;
    EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0) << c.nId;
    if (c.bField) {
      SpinField& r = static_cast<SpinField&>(*pWin);
      // The inner field exists exactly when the record's style asks for buttons.
      EXPECT_EQ(Inner(r) != nullptr, c.bButtons) << c.nId;
      BYTE nFlags = ControlAccess::SpinFlags(r);
      EXPECT_EQ((nFlags & SPINFIELD_BUTTONS) != 0, c.bButtons) << c.nId;
      EXPECT_EQ((nFlags & SPINFIELD_REPEAT) != 0, c.bRepeat) << c.nId;
      EXPECT_EQ(r.GetText(), String("7")) << c.nId;
      EXPECT_EQ(r.GetMaxTextLen(), 20) << c.nId;
      if (c.bButtons) {
        EXPECT_EQ(Inner(r)->GetSizePixel(), Size(45, 24)) << c.nId;
      }
    } else {
      // Laid out: a click on the lower half steps down.
      SpinButton& r = static_cast<SpinButton&>(*pWin);
      Hook(r, maLog);
      maLog.maSteps.clear();
      // Record 301 leaves its button hidden, and a click needs a visible one.
      r.Show();
      Run();
      Press(r, 30, 20);
      // Just long enough for the first repeat at 340 ms; with the step of the release that makes
      // two, against one without repeat.
      if (c.bRepeat) Advance(340);
      Release();
      EXPECT_EQ(maLog.StepNames(), c.bRepeat ? (Names{"down", "down"}) : (Names{"down"})) << c.nId;
    }
  }
  // A field's record cut short before its length: the resource error, a hidden field.
  SpinField aCut(mpParent, ResId(USHORT(310)));
  Run();
  EXPECT_EQ(maApp.maErrors, std::vector<short>{0x100});
  EXPECT_FALSE(aCut.IsVisible());
  // The depth must return to 0 even though reading the record was broken off, or the next resource
  // would be read at the wrong level.
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
}

}  // namespace
}  // namespace ctltest
