// Windows and pointers built from compiled records (windows.qrc): every optional item, the
// children, the record left open for a derived class, and broken records.
#include "window_fixture.h"

#include "resource/ResImpl.h"

namespace wintest {
namespace {

// A derived class with a field of its own after the window's.
class ExtraWindow : public Window {
 public:
  ExtraWindow(const ResId& rResId, USHORT nType = RSC_WINDOW)
      : Window(nullptr, rResId.GetRT() == RSC_NOTYPE ? rResId.SetRT(nType) : rResId,
               RES_KEEPOPEN) {
    ResMgr* pMgr = GetResManager();
    if (IsResOpen() && pMgr->GetLocalAvail() >= 2) {
      mnExtra = internal::ReadU16(pMgr->GetPosition());
      pMgr->Increment(2);
    }
    CloseRes();
  }
  USHORT mnExtra = 0;
};

class WindowResTest : public WindowTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0) << "a record left open";
    WindowTest::TearDown();
  }
  HWND PMParent(const Window& r) const { return WinQueryWindow(r.GethFrameWnd(), QW_PARENT); }
};

TEST_F(WindowResTest, EveryOptionalItem) {
  ResWindow aWin(nullptr, 100);
  EXPECT_TRUE(maApp.maErrors.empty());
  // Position and size in their units, converted with the screen's resolution.
  Size aPos = aWin.LogicToPixel(Size(10, 20), MapMode(MAP_MM));
  EXPECT_EQ(aWin.GetPosPixel(), Point(aPos.Width(), aPos.Height()));
  EXPECT_EQ(aWin.GetSizePixel(), aWin.LogicToPixel(Size(144, 72), MapMode(MAP_POINT)));
  EXPECT_NE(aWin.GetSizePixel(), Size(144, 72));
  EXPECT_NE(aWin.GethFrameWnd(), aWin.GethWnd());  // the border frame
  EXPECT_FALSE(aWin.IsEnabled());
  EXPECT_TRUE(aWin.IsVisible());
  EXPECT_EQ(aWin.GetHelpId(), 0x12345678UL);
  EXPECT_EQ(aWin.GetText(), String("Title"));
  EXPECT_EQ(aWin.GetHelpText(), String("Help text"));
  EXPECT_EQ(aWin.GetBackgroundBrush().GetColor(), Color(COL_GREEN));  // the device's part
  // The pointer item loaded this module's pointer image.
  HPOINTER hPointer = aWin.GetPointer().GetHandle();
  ASSERT_NE(hPointer, 0u);
  POINTERINFO aInfo{};
  ASSERT_TRUE(WinQueryPointerInfo(hPointer, &aInfo));
  EXPECT_EQ(aInfo.xHotspot, 16);
  EXPECT_EQ(aInfo.yHotspot, 15);  // 16 from the top of a 32-pel image
  EXPECT_EQ(aWin.ChildCount(), 0u);
}

TEST_F(WindowResTest, PositionAndSizeForms) {
  ResWindow aOut(nullptr, 101);
  EXPECT_EQ(aOut.GetPosPixel(), Point(10, 20));
  EXPECT_EQ(aOut.GetOutputSizePixel(), Size(120, 60));
  EXPECT_GT(aOut.GetSizePixel().Width(), 120);  // the border comes on top
  ResWindow aSize(nullptr, 102);
  EXPECT_EQ(aSize.GetSizePixel(), Size(70, 30));
  ResWindow aPos(nullptr, 103);
  EXPECT_EQ(aPos.GetPosPixel(), Point(15, 0));
  EXPECT_TRUE(maApp.maErrors.empty());
}

TEST_F(WindowResTest, HideStyleKeepsTheWindowHidden) {
  ResWindow aWin(nullptr, 104);
  Run();
  EXPECT_FALSE(aWin.IsVisible());
  EXPECT_FALSE(WinIsWindowVisible(aWin.GethFrameWnd()));
  EXPECT_EQ(aWin.GetSizePixel(), Size(50, 50));
  aWin.Show();
  EXPECT_TRUE(WinIsWindowVisible(aWin.GethFrameWnd()));
  // A window of a derived type is not shown by the window's part of its record.
  ExtraWindow aControl(ResId(USHORT(131)), RSC_CONTROL);
  EXPECT_EQ(aControl.GetText(), String("control"));
  EXPECT_EQ(aControl.mnExtra, 1);
  EXPECT_FALSE(aControl.IsVisible());
  EXPECT_TRUE(maApp.maErrors.empty());
}

TEST_F(WindowResTest, ChildrenFromSubRecords) {
  ResWindow aWin(nullptr, 110);
  EXPECT_TRUE(maApp.maErrors.empty());
  ASSERT_EQ(aWin.ChildCount(), 2u);  // the control and the string are skipped
  Window* pFirst = aWin.Child(0);
  Window* pThird = aWin.Child(1);
  EXPECT_EQ(pFirst->GetParent(), &aWin);
  EXPECT_EQ(PMParent(*pFirst), aWin.GethWnd());
  EXPECT_EQ(pFirst->GetText(), String("first"));
  EXPECT_EQ(pFirst->GetPosPixel(), Point(10, 10));
  EXPECT_EQ(pFirst->GetSizePixel(), Size(60, 40));
  EXPECT_TRUE(pFirst->IsVisible());
  EXPECT_EQ(pThird->GetText(), String("third"));
  EXPECT_FALSE(pThird->IsVisible());
  // The grandchild lies in the first child, at its place there.
  HWND hGrand = WinQueryWindow(pFirst->GethWnd(), QW_TOP);
  ASSERT_NE(hGrand, 0u);
  Window* pGrand = internal::WindowFromHWND(hGrand);
  ASSERT_NE(pGrand, nullptr);
  EXPECT_EQ(pGrand->GetParent(), pFirst);
  EXPECT_EQ(pGrand->GetPosPixel(), Point(2, 3));
  // The children go with their window.
  HWND hChild;
  {
    ResWindow aGone(nullptr, 110);
    hChild = aGone.Child(0)->GethWnd();
    ASSERT_TRUE(WinIsWindow(mhAB, hChild));
  }
  EXPECT_FALSE(WinIsWindow(mhAB, hChild));
  EXPECT_TRUE(WinIsWindow(mhAB, pFirst->GethWnd()));
}

TEST_F(WindowResTest, RecordStaysOpenForTheDerivedClass) {
  ExtraWindow aWin{ResId(USHORT(130))};
  EXPECT_EQ(aWin.GetText(), String("base"));
  EXPECT_EQ(aWin.mnExtra, 4711);
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
  // A derived class reading after a broken window part finds the record closed.
  ExtraWindow aBroken{ResId(USHORT(121))};
  EXPECT_EQ(aBroken.mnExtra, 0);
  EXPECT_EQ(maApp.maErrors, std::vector<short>{0x100});
}

TEST_F(WindowResTest, BrokenRecordsLeaveAnEmptyHiddenWindow) {
  const USHORT kBroken[] = {120, 121, 122, 123, 124, 125, 126, 127, 999};
  for (USHORT nId : kBroken) {
    maApp.maErrors.clear();
    ResWindow aWin(nullptr, nId);
    Run();
    EXPECT_EQ(maApp.maErrors, std::vector<short>{0x100}) << "record " << nId;
    EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0) << "record " << nId;
    EXPECT_FALSE(aWin.IsVisible()) << "record " << nId;
    EXPECT_EQ(aWin.ChildCount(), 0u) << "record " << nId;
    EXPECT_EQ(WinQueryWindow(aWin.GethWnd(), QW_TOP), 0u) << "record " << nId;
    EXPECT_EQ(aWin.GetText(), String()) << "record " << nId;
    EXPECT_NE(aWin.GethWnd(), 0u) << "record " << nId;  // still a window to use
  }
}

TEST_F(WindowResTest, PointerRecords) {
  EXPECT_TRUE(Pointer(ResId(USHORT(10))) == Pointer(POINTERSTYLE_CROSS));
  Pointer aImage{ResId(USHORT(11))};
  EXPECT_NE(aImage.GetHandle(), 0u);
  EXPECT_FALSE(aImage == Pointer(POINTERSTYLE_CROSS));
  EXPECT_FALSE(aImage == Pointer(ResId(USHORT(11))));  // each load is a pointer of its own
  EXPECT_TRUE(maApp.maErrors.empty());
  // A missing image gives no pointer and no error; a missing record is the resource error.
  EXPECT_EQ(Pointer(ResId(USHORT(12))).GetHandle(), 0u);
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_EQ(Pointer(ResId(USHORT(13))).GetHandle(), 0u);
  EXPECT_EQ(maApp.maErrors, std::vector<short>{0x100});
  // A record cut short before its name is refused.
  EXPECT_TRUE(Pointer(ResId(USHORT(14))) == Pointer(11));
  EXPECT_EQ(maApp.maErrors, (std::vector<short>{0x100, 0x100}));
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class ResWorkWindow : public WorkWindow {
 public:
  explicit ResWorkWindow(USHORT nId) : WorkWindow(nullptr, ResId(nId)) {}
  ULONG ChildCount() const { return mpResChildren ? mpResChildren->Count() : 0; }
  Window* Child(ULONG n) const { return static_cast<Window*>(mpResChildren->GetObject(n)); }
};

TEST_F(WindowResTest, WorkWindowWithChildrenStateAndIcon) {
  ResWorkWindow aWin(300);
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_TRUE(aWin.IsVisible());
  EXPECT_TRUE(aWin.IsMinimized());
  EXPECT_EQ(std::string(aWin.GetText().GetStr()), "Notes");
  EXPECT_TRUE(aWin.GetIcon() == Icon(ICON_INFORMATION));
  EXPECT_EQ(HPOINTER(LONGFROMMR(WinSendMsg(aWin.GethFrameWnd(), WM_QUERYICON, 0, 0))),
            Icon(ICON_INFORMATION).GethIcon());
  ASSERT_EQ(aWin.ChildCount(), 2u);
  EXPECT_EQ(std::string(aWin.Child(1)->GetText().GetStr()), "right");
  EXPECT_EQ(PMParent(*aWin.Child(0)), aWin.GethWnd());
  EXPECT_EQ(aWin.Child(1)->GetPosPixel(), Point(90, 4));
  aWin.Restore();
  EXPECT_EQ(aWin.GetSizePixel(), Size(320, 200));

  ResWorkWindow aMax(301);
  EXPECT_TRUE(aMax.IsMaximized());
  EXPECT_TRUE(aMax.IsVisible());
  ResWorkWindow aHidden(302);
  EXPECT_FALSE(aHidden.IsVisible());
  EXPECT_FALSE(aHidden.IsMinimized() || aHidden.IsMaximized());
  EXPECT_TRUE(maApp.maErrors.empty());
}

TEST_F(WindowResTest, BrokenWorkWindowRecordsRaiseTheResourceError) {
  for (USHORT nId : {310, 311, 312, 313}) {
    SCOPED_TRACE(nId);
    maApp.maErrors.clear();
    ResWorkWindow aWin(nId);
    EXPECT_EQ(maApp.maErrors, std::vector<short>{EXC_RSCNOTLOADED});
    EXPECT_FALSE(aWin.IsVisible());
    EXPECT_FALSE(aWin.IsMinimized());
  }
}

}  // namespace
}  // namespace wintest
