// Buttons and statics: pressing by mouse and keyboard, notifications and their order, auto
// radio groups through subclasses, mnemonics, dialog codes, presentation parameters and looks.
#include <cstring>

#include "controls_fixture.h"
#include "reference_image.h"

namespace wmtest {
namespace {

// Drives buttons and statics with simulated mouse and keyboard input and with direct messages,
// then checks the messages that reached the client, the state the control reports and the pels it
// shows. The controls are children of mClient, which is their owner too, so their commands and
// notifications land in gLog, where Commands and Codes pick them out by control id. That log keeps
// growing, so a test clears it before a step whose messages it counts afresh. Queued input takes
// effect in Run, which has to come before an expectation on posted messages; Shot calls it itself.
// The test clock is moved by hand, and its distance between two clicks decides whether they make a
// double click.
class ButtonTest : public ControlTest {
 protected:
  // Both the id in mp1 and the source in mp2 must match, so a WM_COMMAND with the same id from
  // another source, such as a menu, is not counted.
  size_t Commands(USHORT id) const {
    size_t n = 0;
    for (const Msg& m : Of(WM_COMMAND, mClient))
      n += SHORT1FROMMP(m.mp1) == id && SHORT1FROMMP(m.mp2) == CMDSRC_PUSHBUTTON;
    return n;
  }
  // Goes through the window procedure, so it also works inside a notification handler. The result
  // can be 2 for a three-state box.
  USHORT Check(HWND h) { return SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, MPVOID, MPVOID)); }
};

TEST_F(ButtonTest, PushButtonClicksOnReleaseInsideWithThePressedLookFollowing) {
  HWND b = Ctl(WC_BUTTON, "OK", BS_PUSHBUTTON, 20, 20, 80, 30, 11);
  // The button gets the focus before the reference capture. The clicks below then bring no focus
  // change that could alter the look, and whole captures can be compared with it.
  WinSetFocus(HWND_DESKTOP, b);
  LONG cx, cy;
  std::vector<ULONG> up = Shot(b, &cx, &cy);
  // The top-left bevel pel: light when raised, dark when pressed.
  const size_t bevel = static_cast<size_t>(2 * cx + 2);
  // Captures run row by row from the top, so index 2 * cx + 2 is the third pel of the third row:
  // 162 for this button, 80 wide.
  EXPECT_EQ(up[bevel], static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0)));

  // Release inside.
  MoveTo(b, 40, 15);
  PmTestMouseDown(1);
  Run();
  EXPECT_EQ(Shot(b)[bevel], static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0)));
  // The press alone sends no command; the count moves to 1 only after the release.
  EXPECT_EQ(Commands(11), 0u);
  PmTestMouseUp(1);
  Run();
  EXPECT_EQ(Commands(11), 1u);
  EXPECT_EQ(Shot(b), up);

  // Release outside: nothing, and the look follows the pointer out.
  gLog.clear();
  // Moves the clock past the double-click time, so that the next press starts a new click and is
  // not paired with the one before.
  PmTestAdvanceClock(1000);
  MoveTo(b, 40, 15);
  PmTestMouseDown(1);
  Run();
  // Window x 200 is well to the right of the 80 wide button. The mouse button is still down here,
  // and the button must already look raised before the release.
  MoveTo(b, 200, 15);
  EXPECT_EQ(Shot(b), up);
  PmTestMouseUp(1);
  Run();
  EXPECT_EQ(Commands(11), 0u);

  // Out and back in: one click, pressed again when back inside.
  PmTestAdvanceClock(1000);
  MoveTo(b, 40, 15);
  PmTestMouseDown(1);
  Run();
  // Negative x lies left of the window. Leaving must not cancel the click for good: coming back
  // restores the pressed look, and the release then counts.
  MoveTo(b, -30, 15);
  MoveTo(b, 41, 16);
  EXPECT_NE(Shot(b), up);
  PmTestMouseUp(1);
  Run();
  EXPECT_EQ(Commands(11), 1u);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
}

TEST_F(ButtonTest, SpaceOnACheckBoxChangesTheStateBeforeNotifying) {
  HWND c = Ctl(WC_BUTTON, "~Check", BS_AUTOCHECKBOX, 20, 20, 120, 20, 12);
  // 99 is no check state, so the expectation below also fails if the notification never arrives.
  USHORT stateAtNotice = 99;
  // The handler asks for the state while the notification is being delivered. A box that notified
  // first and toggled afterwards would still answer 0 here.
  gHandler = [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_CLICKED) stateAtNotice = Check(c);
    return false;
  };
  WinSetFocus(HWND_DESKTOP, c);
  PmTestKeyPress(VK_SPACE, ' ');
  Run();
  EXPECT_EQ(stateAtNotice, 1);
  EXPECT_EQ(Codes(12), std::vector<USHORT>{BN_CLICKED});
  PmTestKeyPress(VK_SPACE, ' ');
  Run();
  EXPECT_EQ(Check(c), 0);
}

TEST_F(ButtonTest, SecondPressWithinTheDoubleClickTimeIsADoubleClick) {
  HWND r = Ctl(WC_BUTTON, "Radio", BS_AUTORADIOBUTTON | WS_GROUP, 20, 20, 120, 20, 13);
  qxtest::ClickControl(r);
  // 100 is short enough for the next click to pair with the first. The second click then reports
  // BN_DBLCLICKED in place of another BN_CLICKED, not in addition to it.
  PmTestAdvanceClock(100);
  qxtest::ClickControl(r);
  EXPECT_EQ(Codes(13), (std::vector<USHORT>{BN_CLICKED, BN_DBLCLICKED}));
  // Separates the push button's clicks from those on the radio button.
  PmTestAdvanceClock(2000);
  HWND p = Ctl(WC_BUTTON, "Push", BS_PUSHBUTTON, 20, 60, 80, 30, 14);
  qxtest::ClickControl(p);
  PmTestAdvanceClock(100);
  qxtest::ClickControl(p);
  EXPECT_EQ(Commands(14), 2u);  // a push button commands once per click
}

TEST_F(ButtonTest, AutoRadioUnchecksTheOthersOfItsGroupThroughTheirProcedures) {
  // Ctl inserts each window at the bottom, so creation order is sibling order, and groups run
  // along it. WS_GROUP on r1 and on box makes the groups r1, r2, r3 and box, r4. An auto radio
  // button in the second group must not be touched by a click in the first.
  HWND r1 = Ctl(WC_BUTTON, "One", BS_AUTORADIOBUTTON | WS_GROUP, 20, 200, 100, 20, 21);
  HWND r2 = Ctl(WC_BUTTON, "Two", BS_AUTORADIOBUTTON, 20, 170, 100, 20, 22);
  HWND r3 = Ctl(WC_BUTTON, "Three", BS_AUTORADIOBUTTON, 20, 140, 100, 20, 23);
  HWND box = Ctl(WC_BUTTON, "Box", BS_AUTOCHECKBOX | WS_GROUP, 20, 110, 100, 20, 24);
  HWND r4 = Ctl(WC_BUTTON, "Four", BS_AUTORADIOBUTTON, 20, 80, 100, 20, 25);
  // The subclasses come first, since the test is about messages passing through each window's
  // current procedure. State changed behind the procedure's back would leave no BM_SETCHECK in the
  // log.
  for (HWND h : {r1, r2, r3, box, r4}) Subclass(h);
  // Every window but r3 starts checked, so each has a check to lose and a wrong uncheck would
  // show.
  for (HWND h : {r1, r2, box, r4}) WinSendMsg(h, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  // Drops the BM_SETCHECK messages of the set-up, which the subclasses have recorded as well.
  gLog.clear();
  qxtest::ClickControl(r3);
  // Only messages with a zero state count, so a BM_SETCHECK that checks a button is left out.
  auto zeroChecks = [&](HWND h) {
    size_t n = 0;
    for (const Msg& m : Seen(BM_SETCHECK, h)) n += SHORT1FROMMP(m.mp1) == 0;
    return n;
  };
  EXPECT_EQ(zeroChecks(r1), 1u);
  EXPECT_EQ(zeroChecks(r2), 1u);
  EXPECT_EQ(zeroChecks(box), 0u);
  EXPECT_EQ(zeroChecks(r4), 0u);  // past the next WS_GROUP window
  EXPECT_EQ(Check(r3), 1);
  EXPECT_EQ(Check(r1) + Check(r2), 0);
  EXPECT_EQ(Check(r4), 1);
  // The index counts from zero within the group and can be asked of any member: r1 answers 2
  // because r3, the third button, is checked.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(r1, BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 2);
  // Every message passes the subclass, the control's own paints too.
  EXPECT_FALSE(Seen(WM_PAINT, r3).empty());
  EXPECT_EQ(Codes(23), std::vector<USHORT>{BN_CLICKED});
}

TEST_F(ButtonTest, ThreeStateBoxLeavesItsStateToTheOwner) {
  HWND t = Ctl(WC_BUTTON, "Maybe", BS_3STATE, 20, 20, 120, 20, 31);
  // The reply is the state before the call, 0 for a new box. Setting the state by message sends no
  // notification, as the empty code list below requires.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(t, BM_SETCHECK, MPFROMSHORT(2), MPVOID)), 0);
  Run();
  EXPECT_EQ(Check(t), 2);
  EXPECT_TRUE(Codes(31).empty());
  qxtest::ClickControl(t);
  EXPECT_EQ(Codes(31), std::vector<USHORT>{BN_CLICKED});
  // The click was reported but the state is still 2: unlike the auto styles, this one waits for
  // the owner to set a new state.
  EXPECT_EQ(Check(t), 2);
}

TEST_F(ButtonTest, NoPointerFocusButtonLeavesTheFocusWhereItWas) {
  HWND other = Ctl(WC_BUTTON, "Other", BS_PUSHBUTTON, 150, 20, 80, 30, 41);
  HWND help = Ctl(WC_BUTTON, "Help", BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 20, 20, 80, 30, 42);
  WinSetFocus(HWND_DESKTOP, other);
  qxtest::ClickControl(help);
  EXPECT_EQ(Commands(42), 1u);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
}

TEST_F(ButtonTest, DisabledButtonTakesNoInput) {
  HWND b = Ctl(WC_BUTTON, "Off", BS_PUSHBUTTON, 20, 20, 80, 30, 43);
  HWND c = Ctl(WC_BUTTON, "Off", BS_AUTOCHECKBOX, 20, 60, 80, 30, 44);
  WinEnableWindow(b, FALSE);
  WinEnableWindow(c, FALSE);
  qxtest::ClickControl(b);
  qxtest::ClickControl(c);
  // Tries to give the disabled box the focus so that the space key has a chance to reach it; the
  // clicks above cover only the mouse.
  WinSetFocus(HWND_DESKTOP, c);
  PmTestKeyPress(VK_SPACE, ' ');
  Run();
  EXPECT_EQ(Commands(43), 0u);
  EXPECT_TRUE(Codes(44).empty());
  EXPECT_EQ(Check(c), 0);
}

TEST_F(ButtonTest, KeysTheButtonDoesNotUseGoToTheOwner) {
  HWND b = Ctl(WC_BUTTON, "OK", BS_PUSHBUTTON, 20, 20, 80, 30, 45);
  WinSetFocus(HWND_DESKTOP, b);
  for (USHORT vk : {VK_TAB, VK_ENTER, VK_ESC, VK_DOWN, VK_F5}) {
    // Cleared for each key, so that a WM_CHAR left from the previous pass cannot satisfy the
    // check.
    gLog.clear();
    PmTestKeyPress(vk, 0);
    Run();
    bool forwarded = false;
    // The second word of mp2 is the virtual key. One press can bring both a key-down and a key-up
    // message, so one match is enough.
    for (const Msg& m : Of(WM_CHAR, mClient)) forwarded |= SHORT2FROMMP(m.mp2) == vk;
    EXPECT_TRUE(forwarded) << "vk " << vk;
  }
}

TEST_F(ButtonTest, MnemonicsAndDialogCodes) {
  HWND s = Ctl(WC_STATIC, "~Name", SS_TEXT | DT_MNEMONIC, 20, 20, 100, 20, 51);
  HWND b = Ctl(WC_BUTTON, "Sch~\x94n", BS_PUSHBUTTON | BS_DEFAULT, 20, 60, 100, 30, 52);
  // Has neither the tilde nor DT_MNEMONIC, so its first letter must not work as a mnemonic.
  HWND plain = Ctl(WC_STATIC, "Name", SS_TEXT, 20, 100, 100, 20, 53);
  auto match = [](HWND h, USHORT ch) {
    return SHORT1FROMMR(WinSendMsg(h, WM_MATCHMNEMONIC, MPFROMSHORT(ch), MPVOID)) != 0;
  };
  EXPECT_TRUE(match(s, 'n'));
  EXPECT_TRUE(match(s, 'N'));
  EXPECT_FALSE(match(s, 'x'));
  EXPECT_TRUE(match(b, 0x94));   // o umlaut, code page 850
  EXPECT_TRUE(match(b, 0x99));   // its capital
  EXPECT_FALSE(match(plain, 'n'));
  struct {
    PCSZ cls;
    ULONG style;
    ULONG code;
  } cases[] = {
      {WC_BUTTON, BS_PUSHBUTTON, DLGC_BUTTON | DLGC_PUSHBUTTON},
      {WC_BUTTON, BS_PUSHBUTTON | BS_DEFAULT, DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT},
      {WC_BUTTON, BS_AUTOCHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX},
      {WC_BUTTON, BS_3STATE, DLGC_BUTTON | DLGC_CHECKBOX},
      {WC_BUTTON, BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {WC_STATIC, SS_TEXT, DLGC_STATIC},
      {WC_STATIC, SS_GROUPBOX, DLGC_STATIC},
  };
  for (const auto& c : cases) {
    HWND h = Ctl(c.cls, "x", c.style, 200, 20, 50, 20, 60);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(h, WM_QUERYDLGCODE, MPVOID, MPVOID)), c.code) << c.style;
    // Destroyed in each pass because every case reuses the same id and place.
    WinDestroyWindow(h);
  }
  // BM_SETDEFAULT moves the default look.
  WinSendMsg(b, BM_SETDEFAULT, MPFROMSHORT(FALSE), MPVOID);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, MPVOID, MPVOID)), ULONG(DLGC_BUTTON | DLGC_PUSHBUTTON));
}

TEST_F(ButtonTest, StaticTextRepaintsOnSetTextAndIsTransparentToTheMouse) {
  HWND s = Ctl(WC_STATIC, "First", SS_TEXT, 20, 20, 100, 20, 54);
  std::vector<ULONG> first = Shot(s);
  WinSetWindowText(s, "Second");
  EXPECT_NE(Shot(s), first);
  WinSetWindowText(s, "First");
  EXPECT_EQ(Shot(s), first);
  gLog.clear();
  // The point is in the middle of the static, yet the button-down message must be logged for the
  // client behind it.
  POINTL p = qxtest::ControlCentre(s);
  PmTestClick(p.x, p.y, 1);
  Run();
  EXPECT_FALSE(Of(WM_BUTTON1DOWN, mClient).empty());
}

TEST_F(ButtonTest, PresentationParametersSetTheFontAndColour) {
  HWND b = Ctl(WC_BUTTON, "Font", BS_PUSHBUTTON, 20, 20, 120, 40, 61);
  Subclass(b);
  std::vector<ULONG> plain = Shot(b);
  const ULONG red = 0xFF0000;
  // Red must be absent at first, otherwise the counts below could not be credited to the
  // presentation parameter.
  EXPECT_EQ(CountColor(plain, red), 0u);
  ULONG color = red;
  gLog.clear();
  ASSERT_TRUE(WinSetPresParam(b, PP_FOREGROUNDCOLOR, 4, &color));
  ASSERT_EQ(Seen(WM_PRESPARAMCHANGED, b).size(), 1u);
  std::vector<ULONG> inRed = Shot(b);
  size_t redPels = CountColor(inRed, red);
  EXPECT_GT(redPels, 20u);
  const char font[] = "14.Courier";
  // The size includes the closing zero: 10 characters and the zero make 11, and the query below
  // returns the same length.
  ASSERT_TRUE(WinSetPresParam(b, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
  char got[32] = {};
  ULONG id = 0;
  EXPECT_EQ(WinQueryPresParam(b, PP_FONTNAMESIZE, 0, &id, sizeof got, got, 0), sizeof font);
  EXPECT_STREQ(got, font);
  EXPECT_EQ(id, ULONG(PP_FONTNAMESIZE));
  std::vector<ULONG> inCourier = Shot(b);
  EXPECT_NE(inCourier, inRed);
  EXPECT_GT(CountColor(inCourier, red), redPels);  // the bigger font has more ink
  EXPECT_TRUE(WinRemovePresParam(b, PP_FONTNAMESIZE));
  EXPECT_TRUE(WinRemovePresParam(b, PP_FOREGROUNDCOLOR));
  // The first removal took the parameter away, so a second one finds nothing and returns FALSE.
  EXPECT_FALSE(WinRemovePresParam(b, PP_FOREGROUNDCOLOR));
  EXPECT_EQ(Shot(b), plain);
  // Inherited from the parent, and given at creation.
  ULONG blue = 0x0000FF;
  ASSERT_TRUE(WinSetPresParam(mClient, PP_FOREGROUNDCOLOR, 4, &blue));
  EXPECT_GT(CountColor(Shot(b), blue), 20u);
  // The colour comes from the parent only. With QPF_NOINHERIT the query looks at the button alone
  // and returns length 0.
  EXPECT_EQ(WinQueryPresParam(b, PP_FOREGROUNDCOLOR, 0, nullptr, 4, &color, QPF_NOINHERIT), 0u);
  WinRemovePresParam(mClient, PP_FOREGROUNDCOLOR);
  // Laid out as a creation block: cb counts the bytes after itself, here 4 for the id, 4 for the
  // value length and 4 for the colour, hence 12.
  struct {
    ULONG cb, id, cbv;
    ULONG rgb;
  } block{12, PP_FOREGROUNDCOLOR, 4, red};
  HWND made = Ctl(WC_BUTTON, "Font", BS_PUSHBUTTON, 160, 20, 120, 40, 62, &block);
  // Same text and size as the first button, so the red pel count must equal the one taken there
  // before the font was changed.
  EXPECT_EQ(CountColor(Shot(made), red), redPels);
}

TEST_F(ButtonTest, BadPresentationParametersAreRefused) {
  HWND b = Ctl(WC_BUTTON, "Bad", BS_PUSHBUTTON, 20, 20, 120, 40, 63);
  std::vector<ULONG> plain = Shot(b);
  ULONG rgb = 0xFF0000;
  const char noFace[] = "12.No Such Face";
  const char noSize[] = "Helv";
  // sizeof covers the whole array, so the value carries a zero in its middle and has to be
  // refused, not cut at that zero.
  const char inner[] = "10.Helv\0junk";
  struct {
    ULONG id, cb;
    const void* value;
    BOOL ok;
  } cases[] = {
      {PP_FOREGROUNDCOLOR, 3, &rgb, FALSE},
      {PP_FOREGROUNDCOLOR, 8, &rgb, FALSE},
      {PP_BACKGROUNDCOLOR, 0, nullptr, FALSE},
      {200, 4, &rgb, FALSE},           // unknown id below PP_USER
      {PP_USER + 1, 4, &rgb, TRUE},    // the application's own
      {PP_FONTNAMESIZE, sizeof noSize, noSize, FALSE},
      {PP_FONTNAMESIZE, sizeof inner, inner, FALSE},
      {PP_FONTNAMESIZE, sizeof noFace, noFace, TRUE},  // stored; drawn in the system font
  };
  for (const auto& c : cases)
    EXPECT_EQ(WinSetPresParam(b, c.id, c.cb, const_cast<void*>(c.value)), c.ok) << c.id << " " << c.cb;
  // Two of the cases were accepted, but neither may change the look: the control does not draw
  // with the application's own id, and the unknown face falls back to the system font.
  EXPECT_EQ(Shot(b), plain);
  // A creation block whose entry runs past its end gives nothing past it.
  struct {
    ULONG cb, id, cbv;
    ULONG rgb;
  } block{12, PP_FOREGROUNDCOLOR, 400, rgb};
  // cbv claims 400 bytes while cb leaves only 4 after the id and length fields. The entry is
  // dropped, so the query below finds no colour even though 4 bytes of one were there.
  HWND made = Ctl(WC_BUTTON, "Bad", BS_PUSHBUTTON, 160, 20, 120, 40, 64, &block);
  EXPECT_EQ(WinQueryPresParam(made, PP_FOREGROUNDCOLOR, 0, nullptr, 4, &rgb, 0), 0u);
  EXPECT_EQ(WinQueryPresParam(b, PP_FOREGROUNDCOLOR, 0, nullptr, 4, nullptr, 0), 0u);
}

TEST_F(ButtonTest, ImageStaticsShowWhatTheirTextNamesAndNothingForBadNames) {
  const ULONG back = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
  struct {
    ULONG style;
    const char* text;
    bool drawn;
  } cases[] = {
      {SS_SYSICON, "#11", true},    // SPTR_ICONINFORMATION
      {SS_SYSICON, "#abc", false},
      {SS_SYSICON, "11", false},
      {SS_ICON, "#4711", false},     // no such resource in the executable
      {SS_BITMAP, "#99999", false},  // past a resource id
      {SS_FGNDRECT, "", true},
  };
  for (const auto& c : cases) {
    HWND h = Ctl(WC_STATIC, c.text, c.style, 20, 20, 40, 40, 90);
    std::vector<ULONG> pels = Shot(h);
    // A static that draws nothing leaves all 40 * 40 = 1600 pels in the background colour; one pel
    // of another colour counts as drawn.
    EXPECT_EQ(CountColor(pels, back) < pels.size(), c.drawn) << c.style << " " << c.text;
    // New controls go to the bottom of the sibling order, so one left here would lie above the
    // next case in the same place.
    WinDestroyWindow(h);
  }
  // A handle given later is shown.
  HWND h = Ctl(WC_STATIC, "", SS_SYSICON, 20, 20, 40, 40, 91);
  // The empty text named no image, so whatever shows now comes from this handle.
  WinSendMsg(h, SM_SETHANDLE, MPFROMLONG(WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONERROR, FALSE)), MPVOID);
  std::vector<ULONG> pels = Shot(h);
  EXPECT_LT(CountColor(pels, back), pels.size());
}

// Every kind and state of button, and statics, as reference images.
TEST_F(ButtonTest, Looks) {
  struct Look {
    const char* name;
    ULONG style;
    const char* text;
    int check;
    bool hilite, focus, disabled;
  } looks[] = {
      {"push", BS_PUSHBUTTON, "~Apply", 0, false, false, false},
      {"push_focused", BS_PUSHBUTTON, "~Apply", 0, false, true, false},
      {"push_pressed", BS_PUSHBUTTON, "~Apply", 0, true, false, false},
      {"push_default", BS_PUSHBUTTON | BS_DEFAULT, "OK", 0, false, false, false},
      {"push_disabled", BS_PUSHBUTTON, "~Apply", 0, false, false, true},
      {"check", BS_AUTOCHECKBOX, "~Bold", 0, false, false, false},
      {"check_checked", BS_AUTOCHECKBOX, "~Bold", 1, false, true, false},
      {"check_pressed", BS_AUTOCHECKBOX, "~Bold", 0, true, false, false},
      {"check_disabled", BS_AUTOCHECKBOX, "~Bold", 1, false, false, true},
      {"three_indeterminate", BS_3STATE, "Mi~xed", 2, false, false, false},
      {"radio", BS_AUTORADIOBUTTON, "~Left", 0, false, false, false},
      {"radio_checked", BS_AUTORADIOBUTTON, "~Left", 1, false, true, false},
      {"radio_disabled", BS_AUTORADIOBUTTON, "~Left", 1, false, false, true},
  };
  for (const Look& l : looks) {
    HWND h = Ctl(WC_BUTTON, l.text, l.style, 20, 20, 90, 26, 70);
    // States are set by message, not by input, so that no pointer position or click timing enters
    // the images. For push buttons the check is 0.
    WinSendMsg(h, BM_SETCHECK, MPFROMSHORT(l.check), MPVOID);
    WinSendMsg(h, BM_SETHILITE, MPFROMSHORT(l.hilite), MPVOID);
    if (l.focus) WinSetFocus(HWND_DESKTOP, h);
    if (l.disabled) WinEnableWindow(h, FALSE);
    LONG cx, cy;
    std::vector<ULONG> pels = Shot(h, &cx, &cy);
    qxtest::CheckReferenceImage(std::vector<uint32_t>(pels.begin(), pels.end()), cx, cy,
                                std::string("wm/reference/button_") + l.name + ".png",
                                std::string("button_") + l.name);
    // Takes the focus away before the control is destroyed, so each pass starts with the focus on
    // the client.
    WinSetFocus(HWND_DESKTOP, mClient);
    WinDestroyWindow(h);
  }
  // Statics: mnemonics, alignment, word break, German text in code page 850, a group box.
  HWND panel = Ctl(WC_STATIC, "", SS_BKGNDRECT, 10, 10, 260, 150, 80);
  // Children go in at the top, so the group box, made first, lies below the texts placed inside
  // it. The panel is both parent and owner, and one capture of it shows them all.
  auto child = [&](PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy) {
    WinCreateWindow(panel, cls, text, style | WS_VISIBLE, x, y, cx, cy, panel, HWND_TOP, 81,
                    nullptr, nullptr);
  };
  // The literal is split after \xe1 because a hex escape takes in every hex digit that follows,
  // and the letter e is one.
  child(WC_STATIC, "~Gr\x94\xe1" "e", SS_GROUPBOX | DT_MNEMONIC, 5, 5, 250, 140);
  child(WC_STATIC, "~Name:", SS_TEXT | DT_MNEMONIC, 15, 100, 110, 18);
  child(WC_STATIC, "Rechts", SS_TEXT | DT_RIGHT, 130, 100, 110, 18);
  child(WC_STATIC, "Mitte", SS_TEXT | DT_CENTER, 15, 78, 225, 18);
  child(WC_STATIC, "\x8e" "nderungen f\x81r gro\xe1" "e Dateien werden gespeichert", SS_TEXT | DT_WORDBREAK,
        15, 15, 225, 60);
  LONG cx, cy;
  std::vector<ULONG> pels = Shot(panel, &cx, &cy);
  qxtest::CheckReferenceImage(std::vector<uint32_t>(pels.begin(), pels.end()), cx, cy,
                              "wm/reference/statics.png", "statics");
}

}  // namespace
}  // namespace wmtest
