// The look of a settings form with every standard control, with and without the library
// look, with a focus frame and disabled controls.
#include "controls_fixture.h"
#include "reference_image.h"

namespace ctltest {
namespace {

class Form : public Window {
 public:
  Form(Window* pParent, WindowStyle nStyle)
      : Window(pParent, nStyle),
        maGroup(this),
        maName(this),
        maNameEdit(this, WINSTYLE_BORDER),
        maNotes(this, WINSTYLE_BORDER | WINSTYLE_VSCROLL),
        maSmall(this),
        maLarge(this),
        maSave(this),
        maSync(this),
        maBar(this, WINSTYLE_HORZ),
        maBitmap(this),
        maIcon(this),
        maFrame(this, WINSTYLE_BORDER),
        maOK(this, WINSTYLE_DEFBUTTON),
        maCancel(this),
        maHelp(this),
        maApply(this) {
    SetPosSizePixel(Point(0, 0), Size(390, 245));  // before the controls are placed in it
    maGroup.SetText("~Size");
    maName.SetText("~Name:");
    maNameEdit.SetText("Report");
    maNotes.SetText("First line\r\nSecond line");
    maSmall.SetText("S~mall");
    maLarge.SetText("~Large");
    maLarge.Check(TRUE);
    maSave.SetText("Save ~on exit");
    maSave.Check(TRUE);
    maSync.SetText("S~ync");
    maSync.ChangeState(STATE_DONTKNOW);
    maApply.SetText("~Apply");
    maApply.Disable();
    maSync.Disable();
    maIcon.ChangeIcon(Icon(ICON_INFORMATION));
    maBar.ChangeVisibleSize(20);
    maBar.ChangeThumbPos(30);
    // A picture for the bitmap control: a red square with a blue bar.
    VirtualDevice aDev;
    aDev.SetOutputSizePixel(Size(24, 24));
    aDev.ChangePen(Pen(PEN_NULL));
    aDev.ChangeFillInBrush(Brush(Color(0xFFFF, 0, 0), BRUSH_SOLID));
    aDev.DrawRect(Rectangle(Point(0, 0), Size(24, 24)));
    aDev.ChangeFillInBrush(Brush(Color(0, 0, 0xFFFF), BRUSH_SOLID));
    aDev.DrawRect(Rectangle(Point(4, 10), Size(16, 4)));
    maBitmap.ChangeBitmap(aDev.GetBitmap(Point(0, 0), Size(24, 24)));
    Place(maFrame, 300, 150, 80, 50);
    Place(maName, 10, 10, 60, 20);
    Place(maNameEdit, 80, 8, 200, 24);
    Place(maNotes, 10, 40, 270, 60);
    Place(maGroup, 10, 105, 130, 70);
    Place(maSmall, 20, 125, 100, 20);
    Place(maLarge, 20, 148, 100, 20);
    Place(maSave, 150, 115, 130, 20);
    Place(maSync, 150, 140, 130, 20);
    Place(maBar, 10, 182, 270, 16);
    Place(maIcon, 300, 10, 40, 40);
    Place(maBitmap, 300, 60, 40, 40);
    Place(maOK, 10, 210, 80, 26);
    Place(maCancel, 100, 210, 80, 26);
    Place(maHelp, 190, 210, 80, 26);
    Place(maApply, 280, 210, 80, 26);
  }
  static void Place(Window& r, short x, short y, short w, short h) {
    r.SetPosSizePixel(Point(x, y), Size(w, h));
    r.Show();
  }
  GroupBox maGroup;
  FixedText maName;
  Edit maNameEdit;
  MultiLineEdit maNotes;
  RadioButton maSmall, maLarge;
  CheckBox maSave;
  TriStateBox maSync;
  ScrollBar maBar;
  FixedBitmap maBitmap;
  FixedIcon maIcon;
  Control maFrame;
  OKButton maOK;
  CancelButton maCancel;
  HelpButton maHelp;
  PushButton maApply;
};

void CheckLook(Form& rForm, const char* pName) {
  PmTestRunQueues();
  rForm.maFrame.ShowFocus(Rectangle(Point(4, 4), Size(70, 50)));
  Size aSize = rForm.GetOutputSizePixel();
  std::vector<uint32_t> aPels(size_t(aSize.Width()) * aSize.Height());
  PmTestCapture(rForm.GethWnd(), nullptr, reinterpret_cast<ULONG*>(aPels.data()),
                (ULONG)aPels.size());
  qxtest::CheckReferenceImage(aPels, aSize.Width(), aSize.Height(),
                              std::string("controls/reference/") + pName + ".png", pName);
}

TEST_F(ControlTest, SettingsFormLooks) {
  for (BOOL bLook : {FALSE, TRUE}) {
    maData.mbQXLook = bLook;
    Form aForm(mpParent, bLook ? WINSTYLE_3DLOOK : 0);
    EXPECT_EQ(aForm.IsQXLook(), bLook);
    Place(aForm, 0, 0, 390, 245);
    aForm.maNameEdit.GrabFocus();
    CheckLook(aForm, bLook ? "settings_qxlook" : "settings");
  }
  maData.mbQXLook = FALSE;
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// A group box is open inside: what lies under it in a dialog is the dialog's own background,
// never the pels of the window behind the dialog.
TEST_F(ControlTest, GroupBoxInADialogShowsTheDialogBackgroundInside) {
  mpParent->ChangeBackgroundBrush(Brush(Color(0xFFFF, 0, 0), BRUSH_SOLID));
  mpParent->Invalidate();
  Run();
  auto pel = [](HWND h, LONG x, LONG y) {
    POINTL p{x, y};
    WinMapWindowPoints(h, HWND_DESKTOP, &p, 1);
    return PmTestQueryPel(p.x, p.y);
  };
  {
    ModelessDialog aDlg(mpParent, WINSTYLE_MOVEABLE);
    aDlg.SetPosSizePixel(Point(60, 60), Size(220, 160));
    GroupBox aGroup(&aDlg);
    aGroup.SetText("~Size");
    Put(aGroup, 20, 20, 160, 100);
    aDlg.Show();
    Run();
    ULONG nInside = pel(aGroup.GethWnd(), 80, 40);
    EXPECT_EQ(nInside, pel(aDlg.GethWnd(), 5, 5));
    EXPECT_NE(nInside, 0xFF0000u);
  }
  // From a record, plain and with a border, whose frame lies around the group box.
  ModelessDialog aDlg(mpParent, ResId(120));
  aDlg.Show();
  Run();
  const LONG nMid = aDlg.GetOutputSizePixel().Height() - 1 - 70;
  ULONG nBack = pel(aDlg.GethWnd(), 5, 5);
  EXPECT_NE(nBack, 0xFF0000u);
  EXPECT_EQ(pel(aDlg.GethWnd(), 75, nMid), nBack);
  EXPECT_EQ(pel(aDlg.GethWnd(), 225, nMid), nBack);
  // Painted again, the dialog and the frames look as before: the group boxes drawn after them.
  Size aSize = aDlg.GetOutputSizePixel();
  std::vector<ULONG> aBefore(size_t(aSize.Width()) * aSize.Height()), aAfter(aBefore.size());
  PmTestCapture(aDlg.GethWnd(), nullptr, aBefore.data(), ULONG(aBefore.size()));
  for (HWND h = WinQueryWindow(aDlg.GethFrameWnd(), QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
    WinInvalidateRect(h, nullptr, FALSE);
    Run();
  }
  PmTestCapture(aDlg.GethWnd(), nullptr, aAfter.data(), ULONG(aAfter.size()));
  EXPECT_TRUE(aBefore == aAfter);
}

// A settings dialog from a record over a red window: the dialog's background everywhere the
// controls leave it, inside the group box too.
TEST_F(ControlTest, SettingsDialogLooks) {
  mpParent->ChangeBackgroundBrush(Brush(Color(0xFFFF, 0, 0), BRUSH_SOLID));
  mpParent->Invalidate();
  Run();
  ModelessDialog aDlg(mpParent, ResId(130));
  aDlg.Show();
  Run();
  SWP aSwp{};
  WinQueryWindowPos(aDlg.GethFrameWnd(), &aSwp);
  std::vector<uint32_t> aPels(size_t(aSwp.cx) * aSwp.cy);
  PmTestCapture(aDlg.GethFrameWnd(), nullptr, reinterpret_cast<ULONG*>(aPels.data()),
                (ULONG)aPels.size());
  qxtest::CheckReferenceImage(aPels, aSwp.cx, aSwp.cy, "controls/reference/settings_dialog.png",
                              "settings_dialog");
}

}  // namespace
}  // namespace ctltest
