// The control base: texts with mnemonic marks, the focus frame over repaints, and the image
// statics centred in their area.
#include "controls_fixture.h"

#include "graphics/GraphicsImpl.h"

namespace ctltest {
namespace {

// The pels of a window's output area, top row first.
std::vector<ULONG> Pels(const Window& r) {
  Size aSize = r.GetOutputSizePixel();
  std::vector<ULONG> a(size_t(aSize.Width()) * aSize.Height());
  PmTestCapture(r.GethWnd(), nullptr, a.data(), (ULONG)a.size());
  return a;
}

class PaintedControl : public Control {
 public:
  using Control::Control;
  void Paint(const Rectangle&) override {
    ++mnPaints;
    DrawRect(Rectangle(Point(0, 0), GetOutputSizePixel()));
  }
  int mnPaints = 0;
};

TEST_F(ControlTest, CtrlTextSizeLeavesTheMnemonicMarksOut) {
  Control aCtl(mpParent);
  struct Case {
    const char* mpText;
    const char* mpMeasured;
  };
  const Case kCases[] = {{"~Open", "Open"}, {"a~~b", "a~b"}, {"end~", "end"},
                         {"~~~x", "~x"},    {"", ""},        {"~", ""}};
  long nHeight = aCtl.GetTextSize("X").Height();
  for (const Case& c : kCases) {
    Size aSize = aCtl.GetCtrlTextSize(c.mpText);
    EXPECT_EQ(aSize, aCtl.GetTextSize(c.mpMeasured)) << c.mpText;
    EXPECT_EQ(aSize.Height(), nHeight) << c.mpText;
  }
  EXPECT_EQ(aCtl.GetCtrlTextSize("xx~Open", 2, 3), aCtl.GetTextSize("Op"));
}

TEST_F(ControlTest, ControlsOutlivingTheirParentsPlatformWindow) {
  Window* pParent = new Window(mpParent);
  Edit* pEdit = new Edit(pParent, WINSTYLE_BORDER);
  FixedText* pText = new FixedText(pParent, WINSTYLE_BORDER);
  USHORT nId = WinQueryWindowUShort(pEdit->GethWnd(), QWS_ID);
  ASSERT_EQ(internal::ControlFromId(nId), pEdit);
  delete pParent;  // takes the platform controls with it
  EXPECT_EQ(internal::ControlFromId(nId), nullptr);
  EXPECT_EQ(pEdit->GethWnd(), 0u);
  EXPECT_EQ(pEdit->GetText(), String());
  delete pText;
  delete pEdit;
  Run();
}

TEST_F(ControlTest, AControlWithoutItsPlatformWindowIsReported) {
  Window aParent(mpParent);
  WinDestroyWindow(aParent.GethWnd());  // gone behind the library's back
  maApp.maErrors.clear();
  {
    PushButton aButton(&aParent);
    EXPECT_EQ(aButton.GethWnd(), 0u);
    EXPECT_FALSE(aButton.IsVisible());
  }
  EXPECT_EQ(maApp.maErrors, std::vector<short>{0x200});
}

TEST_F(ControlTest, LibraryControlsMatchTheirMnemonicInEitherCase) {
  struct Case {
    const char* mpText;
    char mcChar;
    BOOL mbMatch;
  };
  const Case kCases[] = {{"~Open", 'o', TRUE}, {"~Open", 'O', TRUE}, {"a~~b", 'b', FALSE},
                         {"a~~~bc", 'B', TRUE}, {"end~", 'd', FALSE}, {"plain", 'p', FALSE}};
  Control aCtl(mpParent);
  for (const Case& c : kCases) {
    aCtl.SetText(c.mpText);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(aCtl.GethWnd(), WM_MATCHMNEMONIC, MPFROMSHORT(c.mcChar), 0)),
              c.mbMatch)
        << c.mpText << " " << c.mcChar;
  }
}

TEST_F(ControlTest, FocusFrameIsShownOnceHiddenOnceAndSurvivesRepaints) {
  PaintedControl aCtl(mpParent);
  Put(aCtl, 20, 20, 100, 60);
  std::vector<ULONG> aBefore = Pels(aCtl);
  Rectangle aRect(Point(10, 10), Size(50, 30));
  aCtl.ShowFocus(aRect);
  std::vector<ULONG> aShown = Pels(aCtl);
  EXPECT_NE(aShown, aBefore);
  // The frame: an inverted dotted outline with rounded corners, nothing inside.
  size_t nChanged = 0;
  for (size_t i = 0; i < aShown.size(); ++i) nChanged += aShown[i] != aBefore[i];
  EXPECT_GT(nChanged, 40u);
  EXPECT_LT(nChanged, 160u);
  EXPECT_EQ(aShown[size_t(25) * 100 + 30], aBefore[size_t(25) * 100 + 30]);
  aCtl.ShowFocus(aRect);
  EXPECT_EQ(Pels(aCtl), aShown);
  // A repaint draws it again.
  aCtl.Invalidate();
  Run();
  EXPECT_GT(aCtl.mnPaints, 1);
  EXPECT_EQ(Pels(aCtl), aShown);
  // Moved: the old one goes.
  aCtl.ShowFocus(Rectangle(Point(5, 5), Size(20, 20)));
  aCtl.HideFocus();
  EXPECT_EQ(Pels(aCtl), aBefore);
  aCtl.HideFocus();
  EXPECT_EQ(Pels(aCtl), aBefore);
}

class TextControl : public Control {
 public:
  using Control::Control;
  void Paint(const Rectangle&) override {
    if (mbArea) {
      ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), BRUSH_SOLID));
      ChangePen(Pen(PEN_NULL));
      DrawRect(Rectangle(Point(0, 0), GetOutputSizePixel()));
    }
    DrawCtrlText(Point(4, 4), "~Halftone", 0, 0xFFFF, mbDisabled);
  }
  BOOL mbDisabled = FALSE;
  BOOL mbArea = FALSE;
};

TEST_F(ControlTest, DrawCtrlTextHalftoneAndTheBackgroundOfATransparentFont) {
  TextControl aCtl(mpParent);
  Put(aCtl, 20, 20, 120, 30);
  std::vector<ULONG> aPlain = Pels(aCtl);
  aCtl.mbDisabled = TRUE;
  aCtl.Invalidate();
  Run();
  std::vector<ULONG> aHalftone = Pels(aCtl);
  EXPECT_NE(aHalftone, aPlain);
  // Halftone leaves pels of the text out.
  auto ink = [](const std::vector<ULONG>& a, ULONG nBack) {
    size_t n = 0;
    for (ULONG p : a) n += (p & 0xFFFFFF) != nBack;
    return n;
  };
  ULONG nBack = aPlain[0] & 0xFFFFFF;
  EXPECT_LT(ink(aHalftone, nBack), ink(aPlain, nBack));
  EXPECT_GT(ink(aHalftone, nBack), 0u);
  // A transparent font over a coloured area: the gaps of the halftone keep its colour.
  Font aFont = aCtl.GetFont();
  aFont.ChangeTransparent(TRUE);
  aCtl.ChangeFont(aFont);
  aCtl.mbArea = TRUE;
  aCtl.Invalidate();
  Run();
  std::vector<ULONG> aOver = Pels(aCtl);
  ULONG nBlue = aOver[0] & 0xFFFFFF;
  EXPECT_NE(nBlue, nBack);
  size_t nOther = 0;
  for (ULONG p : aOver) {
    ULONG c = p & 0xFFFFFF;
    nOther += c != nBlue && c != (internal::ToPMColor(aCtl.GetFont().GetColor()) & 0xFFFFFF);
  }
  EXPECT_EQ(nOther, 0u);
}

TEST_F(ControlTest, FixedBitmapIsDrawnCentredAndAgainWhenResized) {
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(30, 20));
  aDev.ChangeFillInBrush(Brush(Color(0xFFFF, 0, 0), BRUSH_SOLID));
  aDev.ChangePen(Pen(PEN_NULL));
  aDev.DrawRect(Rectangle(Point(0, 0), Size(30, 20)));
  Bitmap aBitmap = aDev.GetBitmap(Point(0, 0), Size(30, 20));
  ASSERT_EQ(aBitmap.GetSizePixel(), Size(30, 20));
  FixedBitmap aFixed(mpParent);
  Put(aFixed, 10, 10, 100, 50);
  aFixed.ChangeBitmap(aBitmap);
  Run();
  auto box = [&](const Window& r) {
    std::vector<ULONG> a = Pels(r);
    long nW = r.GetOutputSizePixel().Width();
    long l = 9999, t = 9999, rr = -1, b = -1;
    for (size_t i = 0; i < a.size(); ++i)
      if ((a[i] & 0xFFFFFF) == 0xFF0000) {
        long x = long(i) % nW, y = long(i) / nW;
        l = std::min(l, x), t = std::min(t, y), rr = std::max(rr, x), b = std::max(b, y);
      }
    return Rectangle(Point((short)l, (short)t), Point((short)rr, (short)b));
  };
  EXPECT_EQ(box(aFixed), Rectangle(Point(35, 15), Size(30, 20)));
  aFixed.ChangeSizePixel(Size(60, 80));
  Run();
  EXPECT_EQ(box(aFixed), Rectangle(Point(15, 30), Size(30, 20)));
  EXPECT_EQ(aFixed.ChangeBitmap(Bitmap()), aBitmap);
}

TEST_F(ControlTest, FixedIconShowsItsIcon) {
  FixedIcon aFixed(mpParent);
  Put(aFixed, 10, 10, 60, 60);
  std::vector<ULONG> aNone = Pels(aFixed);
  aFixed.ChangeIcon(Icon(ICON_WARNING));
  Run();
  std::vector<ULONG> aWarning = Pels(aFixed);
  EXPECT_NE(aWarning, aNone);
  // Centred: the corners keep the background.
  EXPECT_EQ(aWarning[0], aNone[0]);
  EXPECT_EQ(aWarning.back(), aNone.back());
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// A bare control inside a window of a dialog is owned by the dialog's outer window, whether the
// library draws it or the platform does; elsewhere its owner is its parent.
TEST_F(ControlTest, ControlsInsideAWindowOfADialogAreOwnedByTheDialog) {
  ModelessDialog aDlg(mpParent, WINSTYLE_MOVEABLE);
  Window aInDialog(&aDlg);
  Window aInPlain(mpParent);
  for (WindowStyle nStyle : {(WindowStyle)0, (WindowStyle)WINSTYLE_BORDER}) {
    // A spin button: drawn by the library on its own window class.
    SpinButton aDeep(&aInDialog, nStyle), aShallow(&aDlg, nStyle), aPlain(&aInPlain, nStyle);
    EXPECT_EQ(WinQueryWindow(aDeep.GethWnd(), QW_OWNER), aDlg.GethFrameWnd()) << nStyle;
    EXPECT_EQ(WinQueryWindow(aShallow.GethWnd(), QW_OWNER), aDlg.GethFrameWnd()) << nStyle;
    EXPECT_EQ(WinQueryWindow(aPlain.GethWnd(), QW_OWNER), aInPlain.GethWnd()) << nStyle;
  }
  // A platform control of a listed kind keeps its parent as its owner.
  Control aListed(&aInDialog);
  EXPECT_EQ(WinQueryWindow(aListed.GethWnd(), QW_OWNER), aInDialog.GethWnd());
}

}  // namespace
}  // namespace ctltest
