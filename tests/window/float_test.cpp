// Floating windows: the frame and its output area, the title font, zooming by program and by
// the zoom button, the close button under the mouse, hiding with the application's
// inactivity, the focus that returns to the application window, the bitmaps' lifetime, and
// building from a record.
#include <cstring>
#include <memory>

#include "graphics/GraphicsImpl.h"
#include "mdi_fixture.h"

namespace wintest {
namespace {

// Both title buttons, which the mouse tests need; a test adds further styles to it.
constexpr WindowStyle kFloatStyle = WINSTYLE_CLOSEABLE | WINSTYLE_ZOOMABLE;

// Writes into a log shared with the application window, so that the order of events across both
// can be read. The string is not owned and has to outlive the window.
class LogFloatWin : public FloatingWindow {
 public:
  LogFloatWin(std::string* pLog, WindowStyle nStyle = kFloatStyle, Window* pParent = nullptr)
      : FloatingWindow(pParent, nStyle), mpLog(pLog) {}
  void Activate() override { *mpLog += "float:activate "; }
  void Deactivate() override { *mpLog += "float:deactivate "; }
  // Answers FALSE without calling the base class, so the window stays open and a test can go on
  // using it after the close button was clicked.
  BOOL Close() override {
    *mpLog += "float:close ";
    return FALSE;
  }
  void Resize() override { ++mnResize; }
  int mnResize = 0;

 private:
  std::string* mpLog;
};

class LogApp : public WorkWindow {
 public:
  explicit LogApp(std::string* pLog)
      : WorkWindow(nullptr, kAllFrameControls | WINSTYLE_APP), mpLog(pLog) {}
  void Activate() override { *mpLog += "app:activate "; }
  void Deactivate() override { *mpLog += "app:deactivate "; }

 private:
  std::string* mpLog;
};

class FloatTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Taken before any window of the test exists, so later counts can be compared with it.
    mnBitmapsBefore = PmTestQueryBitmapCount();
    mpAppWin = std::make_unique<LogApp>(&maLog);
    Place(*mpAppWin, 0, 0, 500, 400);
  }
  void TearDown() override {
    // The application window goes before the base class takes down what the windows rely on. It
    // writes to maLog, which as a member lives longer.
    mpAppWin.reset();
    WindowTest::TearDown();
  }
  // Placed to the right of the application window, which ends at x = 500, so that neither covers
  // the other under the mouse.
  std::unique_ptr<LogFloatWin> MakeFloat(WindowStyle nStyle = kFloatStyle) {
    auto p = std::make_unique<LogFloatWin>(&maLog, nStyle);
    p->SetText(String("Tools"));
    Place(*p, 600, 100, 120, 80);
    return p;
  }
  // A point of the frame in its own PM coordinates, on the screen.
  POINTL FramePoint(const Window& r, LONG nX, LONG nY) const {
    SWP aSwp{};
    // The frame's parent is the desktop, so its position plus an offset is already a screen
    // position. nY counts from the bottom edge.
    WinQueryWindowPos(r.GethFrameWnd(), &aSwp);
    return POINTL{aSwp.x + nX, aSwp.y + nY};
  }
  // The middle of the close (bZoom: zoom) button of a 120-pel-wide, h-pel-high frame.
  POINTL ButtonPoint(const Window& r, BOOL bZoom) const {
    // Reckoned from the upper edge and, for zoom, from the right one. With 120 by 80 the close
    // button gives (8, 73) and the zoom button (113, 73), so the point must be asked for anew
    // after each change of size.
    SWP aSwp{};
    WinQueryWindowPos(r.GethFrameWnd(), &aSwp);
    return FramePoint(r, bZoom ? aSwp.cx - 1 - 6 : 1 + 7, aSwp.cy - 1 - 6);
  }
  USHORT Flags(FloatingWindow& r) { return FloatWinAccess::Flags(r); }

  std::string maLog;
  std::unique_ptr<LogApp> mpAppWin;
  ULONG mnBitmapsBefore = 0;
};

TEST_F(FloatTest, TheFrameIsOwnedByTheApplicationAndItsOutputAreaLiesInsideTheTitle) {
  auto pFloat = MakeFloat(kFloatStyle | WINSTYLE_HIDEWHENINACTIVE);
  // The window was made without a parent; its owner is then the application's inner window.
  EXPECT_EQ(WinQueryWindow(pFloat->GethFrameWnd(), QW_OWNER), mpAppWin->GethWnd());
  EXPECT_EQ(WinQueryWindow(pFloat->GethFrameWnd(), QW_PARENT), WinQueryDesktopWindow(mhAB, 0));
  // Only the low four bits are compared; whatever stands above them is left out.
  EXPECT_EQ(Flags(*pFloat) & 0x0F, FLOAT_HIDEINACTIVE | FLOAT_ZOOMABLE);
  EXPECT_EQ(pFloat->GetSizePixel(), Size(120, 80));
  // The border takes one pel on each side, 120 - 2 = 118, and the title another 12 of the height,
  // leaving 66.
  EXPECT_EQ(pFloat->GetOutputSizePixel(), Size(118, 80 - 2 - 12));
  ASSERT_NE(maData.mpFloatWinList, nullptr);
  EXPECT_EQ(maData.mpFloatWinList->GetPos(pFloat.get()), 0u);
  for (HBITMAP h : maData.mpFloatRecords->mahFloatBitmaps) EXPECT_NE(h, 0u);
  EXPECT_EQ(PmTestQueryBitmapCount(), mnBitmapsBefore + 6);
  // Sized by its output area: the title and the border around it.
  pFloat->ChangeOutputSizePixel(Size(100, 50));
  // The same sum the other way round: 100 + 2 = 102 and 50 + 2 + 12 = 64.
  EXPECT_EQ(pFloat->GetSizePixel(), Size(102, 64));
  // The title's font answers the cell it asks for.
  HPS hPS = WinGetPS(pFloat->GethFrameWnd());
  FATTRS aAttrs{};
  aAttrs.usRecordLength = sizeof(aAttrs);
  std::strcpy(aAttrs.szFacename, "System VIO");
  aAttrs.lMaxBaselineExt = 10;
  aAttrs.lAveCharWidth = 6;
  // GpiCreateLogFont may succeed with a substitute font, so its result alone proves little; the
  // metrics below show whether the cell of 6 by 10 was really found.
  ASSERT_NE(GpiCreateLogFont(hPS, nullptr, 1, &aAttrs), GPI_ERROR);
  // GpiQueryFontMetrics describes the font currently selected, so the new one has to be selected
  // first.
  GpiSetCharSet(hPS, 1);
  FONTMETRICS aMetrics{};
  ASSERT_TRUE(GpiQueryFontMetrics(hPS, sizeof(aMetrics), &aMetrics));
  EXPECT_EQ(aMetrics.lMaxBaselineExt, 10);
  EXPECT_EQ(aMetrics.lAveCharWidth, 6);
  // The default font is selected again first, because an identifier still in use cannot be
  // deleted.
  GpiSetCharSet(hPS, 0);
  GpiDeleteSetId(hPS, 1);
  WinReleasePS(hPS);
}

TEST_F(FloatTest, ZoomingInTakesTheZoomInSizeAndTheZoomButtonRestoresTheSizeBefore) {
  auto pFloat = MakeFloat();
  pFloat->ChangeZoomInOutputSizePixel(Size(0, 20));
  pFloat->ZoomIn();
  EXPECT_TRUE(pFloat->IsZoomedIn());
  // Width 0: the frame's width less the border.
  EXPECT_EQ(pFloat->GetOutputSizePixel(), Size(118, 20));
  Run();
  // Counted after the queue has run, so that the resizing by ZoomIn is not taken for that of the
  // click.
  int nResize = pFloat->mnResize;
  POINTL aZoom = ButtonPoint(*pFloat, TRUE);
  PmTestClick(aZoom.x, aZoom.y, 1);
  Run();
  EXPECT_FALSE(pFloat->IsZoomedIn());
  // The size before zooming has been remembered and comes back whole, although only the output
  // height was set for the zoomed-in state.
  EXPECT_EQ(pFloat->GetSizePixel(), Size(120, 80));
  EXPECT_GT(pFloat->mnResize, nResize);
  // Clicked again: zoomed in; a new zoom-in size applies at once.
  aZoom = ButtonPoint(*pFloat, TRUE);
  PmTestClick(aZoom.x, aZoom.y, 1);
  Run();
  EXPECT_TRUE(pFloat->IsZoomedIn());
  pFloat->ChangeZoomInOutputSizePixel(Size(50, 30));
  EXPECT_EQ(pFloat->GetOutputSizePixel(), Size(50, 30));
  // Sizing a zoomed-in window zooms it out first.
  pFloat->ChangeSizePixel(Size(150, 90));
  EXPECT_FALSE(pFloat->IsZoomedIn());
  EXPECT_EQ(pFloat->GetSizePixel(), Size(150, 90));
  pFloat->ZoomIn();
  // Placing and sizing in one call must zoom out just as sizing alone does.
  pFloat->SetPosSizePixel(Point(610, 100), Size(130, 70));
  EXPECT_FALSE(pFloat->IsZoomedIn());
  EXPECT_EQ(pFloat->GetSizePixel(), Size(130, 70));
}

TEST_F(FloatTest, ThePressedCloseButtonFollowsTheMouseAndClosesOnlyWhenReleasedOnIt) {
  auto pFloat = MakeFloat();
  maLog.clear();
  POINTL aClose = ButtonPoint(*pFloat, FALSE);
  PmTestMouseMove(aClose.x, aClose.y);
  PmTestMouseDown(1);
  Run();
  EXPECT_EQ(Flags(*pFloat) & FLOAT_CLOSEPRESSED, FLOAT_CLOSEPRESSED);
  // The frame holds the mouse while the button is pressed, so it also learns of moves and of a
  // release outside the button.
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), pFloat->GethFrameWnd());
  // In the frame this is (48, 43): still inside the window, but below the title and off the
  // button.
  PmTestMouseMove(aClose.x + 40, aClose.y - 30);
  Run();
  EXPECT_EQ(Flags(*pFloat) & FLOAT_CLOSEPRESSED, 0);
  PmTestMouseMove(aClose.x, aClose.y);
  Run();
  EXPECT_EQ(Flags(*pFloat) & FLOAT_CLOSEPRESSED, FLOAT_CLOSEPRESSED);
  PmTestMouseMove(aClose.x + 40, aClose.y - 30);
  PmTestMouseUp(1);
  Run();
  // The release came off the button: nothing closes, and both the capture and the pressed marks
  // are gone.
  EXPECT_EQ(maLog.find("float:close"), std::string::npos) << maLog;
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  EXPECT_EQ(Flags(*pFloat) & (FLOAT_CLOSEPRESSED | FLOAT_ZOOMPRESSED), 0);
  // Released on the button: the inner window's close.
  PmTestClick(aClose.x, aClose.y, 1);
  Run();
  EXPECT_NE(maLog.find("float:close"), std::string::npos) << maLog;
  // A press on the title (no double click) moves the window with the mouse.
  PmTestAdvanceClock(2000);
  SWP aBefore{};
  WinQueryWindowPos(pFloat->GethFrameWnd(), &aBefore);
  // Half way along the title and six pels below its upper edge, clear of the buttons at both ends.
  POINTL aTitle = FramePoint(*pFloat, 60, aBefore.cy - 6);
  PmTestMouseMove(aTitle.x, aTitle.y);
  PmTestMouseDown(1);
  Run();
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), pFloat->GethFrameWnd());
  PmTestMouseMove(aTitle.x - 20, aTitle.y - 10);
  PmTestMouseUp(1);
  Run();
  SWP aAfter{};
  WinQueryWindowPos(pFloat->GethFrameWnd(), &aAfter);
  EXPECT_EQ(aAfter.x, aBefore.x - 20);
  EXPECT_EQ(aAfter.y, aBefore.y - 10);
  // A double click on the title zooms a zoomable window.
  PmTestClick(aTitle.x - 20, aTitle.y - 10, 1);
  PmTestClick(aTitle.x - 20, aTitle.y - 10, 1);
  Run();
  EXPECT_TRUE(pFloat->IsZoomedIn());
}

TEST_F(FloatTest, HiddenWhileAnotherProgramIsActiveAndShownAgainAfter) {
  // The two windows differ only in the hiding style, so the second shows that the hiding comes
  // from that style.
  auto pHiding = MakeFloat(kFloatStyle | WINSTYLE_HIDEWHENINACTIVE);
  auto pStaying = MakeFloat();
  WinSetActiveWindow(HWND_DESKTOP, mpAppWin->GethFrameWnd());
  Run();
  {
    OtherThreadFrame aOther;
    WinSetActiveWindow(HWND_DESKTOP, aOther.Frame());
    Run();
    EXPECT_FALSE(maData.mbAppActive);
    EXPECT_FALSE(pHiding->IsVisible());
    EXPECT_FALSE(WinIsWindowVisible(pHiding->GethFrameWnd()));
    EXPECT_TRUE(pStaying->IsVisible());
    // The click makes the application active again while the other frame still exists.
    ClickAt(*mpAppWin, 30, 30);
    EXPECT_TRUE(maData.mbAppActive);
    EXPECT_TRUE(pHiding->IsVisible());
    EXPECT_TRUE(WinIsWindowVisible(pHiding->GethFrameWnd()));
  }
  // The other frame is gone by now; messages left by its end are handled before the floating
  // windows are destroyed.
  Run();
}

TEST_F(FloatTest, AClickIntoTheFloatingWindowLeavesTheFocusWithTheApplication) {
  auto pFloat = MakeFloat();
  TestWindow aField(mpAppWin.get());
  Place(aField, 10, 10, 100, 30);
  aField.GrabFocus();
  Run();
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), aField.GethWnd());
  // Setting up has written to the log too; only what the click causes is to be looked at.
  maLog.clear();
  ClickAt(*pFloat, 30, 30);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), aField.GethWnd());
  EXPECT_EQ(maLog.find("app:deactivate"), std::string::npos) << maLog;
  EXPECT_TRUE(maData.mpFloatRecords->mbAppFrameActive);
  EXPECT_TRUE(mpAppWin->IsActive());
  // The focus has come back, so no deactivation is still waiting for its frame and the mark of the
  // floating focus is cleared.
  EXPECT_EQ(maData.mpFloatRecords->mhHeldBackFrame, 0u);
  EXPECT_FALSE(maData.mpFloatRecords->mbFloatFocus);
}

TEST_F(FloatTest, TheLastFloatingWindowTakesTheBitmapsWithIt) {
  auto pA = MakeFloat();
  auto pB = MakeFloat();
  EXPECT_EQ(PmTestQueryBitmapCount(), mnBitmapsBefore + 6);
  pA.reset();
  // The six bitmaps are shared: a second window adds none, and they stay as long as one window is
  // left.
  EXPECT_EQ(PmTestQueryBitmapCount(), mnBitmapsBefore + 6);
  pB.reset();
  EXPECT_EQ(PmTestQueryBitmapCount(), mnBitmapsBefore);
  // The handles are cleared as well, so a later window does not take deleted bitmaps for usable
  // ones.
  for (HBITMAP h : maData.mpFloatRecords->mahFloatBitmaps) EXPECT_EQ(h, 0u);
}

TEST_F(FloatTest, ReferenceImagesOfTheFrameInEveryState) {
  auto pFloat = MakeFloat();
  WinSetActiveWindow(HWND_DESKTOP, mpAppWin->GethFrameWnd());
  Run();
  CheckReference(pFloat->GethFrameWnd(), "float_active");
  POINTL aClose = ButtonPoint(*pFloat, FALSE), aZoom = ButtonPoint(*pFloat, TRUE);
  PmTestMouseMove(aClose.x, aClose.y);
  PmTestMouseDown(1);
  Run();
  CheckReference(pFloat->GethFrameWnd(), "float_close_pressed");
  // The button is released away from its place, so nothing closes and the next picture starts from
  // the normal state.
  PmTestMouseMove(aClose.x + 50, aClose.y - 40);
  PmTestMouseUp(1);
  PmTestAdvanceClock(2000);
  PmTestMouseMove(aZoom.x, aZoom.y);
  PmTestMouseDown(1);
  Run();
  CheckReference(pFloat->GethFrameWnd(), "float_zoom_pressed");
  PmTestMouseUp(1);
  Run();
  ASSERT_TRUE(pFloat->IsZoomedIn());
  CheckReference(pFloat->GethFrameWnd(), "float_zoomed_in");
  // Back to the full size, so the next picture differs from the first one by the inactivity alone.
  pFloat->ZoomOut();
  {
    OtherThreadFrame aOther(FALSE);
    WinSetActiveWindow(HWND_DESKTOP, aOther.Frame());
    Run();
    ASSERT_FALSE(maData.mbAppActive);
    CheckReference(pFloat->GethFrameWnd(), "float_inactive");
  }
  Run();
}

TEST_F(FloatTest, FloatingWindowsFromTheirRecords) {
  FloatingWindow aZoomed(nullptr, ResId(330));
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_TRUE(aZoomed.IsVisible());
  EXPECT_TRUE(aZoomed.IsZoomedIn());
  // The record gives its size in millimetres, so the pels expected depend on the device and are
  // reckoned here by the library's own conversion.
  Size aMM = internal::ResLogicToPixel(MAP_MM, Size(20, 5));
  EXPECT_EQ(aZoomed.GetZoomInOutputSizePixel(), aMM);
  EXPECT_EQ(aZoomed.GetOutputSizePixel(), aMM);
  EXPECT_TRUE(aZoomed.IsCloseable());
  for (USHORT nId : {331, 332}) {
    SCOPED_TRACE(nId);
    // Emptied on every round, so the comparison below asks for exactly one error from each record.
    maApp.maErrors.clear();
    FloatingWindow aBroken(nullptr, ResId(nId));
    EXPECT_EQ(maApp.maErrors, std::vector<short>{EXC_RSCNOTLOADED});
    EXPECT_FALSE(aBroken.IsVisible());
    EXPECT_FALSE(aBroken.IsZoomedIn());
  }
}

}  // namespace
}  // namespace wintest
