// MDIApplication: tiling, side by side, cascading and the icon rows on a client of known
// size, closing all windows, and the activation through the MDI window list.
#include <array>
#include <map>
#include <memory>

#include "mdi_fixture.h"

namespace wintest {
namespace {

class MDIArrangeTest : public MDITest {
 protected:
  // n shown MDI windows, the first shown at the bottom of the z-order.
  void Make(size_t n) {
    for (size_t i = 0; i < n; ++i) {
      maWins.push_back(std::make_unique<LogMDIWin>(&maLog, "w"));
      maWins.back()->Show();
    }
    Run();
  }
  // The arrangement's arithmetic on a client of this size with a title height of 22.
  void Client(LONG nW, LONG nH) {
    maData.mnMDIClientWidth = nW;
    maData.mnMDIClientHeight = nH;
    maData.mnTitleHeight = 22;
    maData.mnCascadeSteps = internal::CascadeSteps(nH, 22);
  }
  Rectangle Rect(const Window& r) const { return Rectangle(r.GetPosPixel(), r.GetSizePixel()); }

  std::vector<std::unique_ptr<LogMDIWin>> maWins;
};

TEST_F(MDIArrangeTest, TileFillsColumnsWithTheLastOfEachTakingTheRest) {
  struct Case {
    size_t n;
    std::vector<int> aColumns;  // windows per column, left to right
  };
  const Case aCases[] = {
      {1, {1}},       {2, {1, 1}},       {3, {1, 2}},          {4, {2, 2}},
      {5, {1, 2, 2}}, {6, {2, 2, 2}},    {7, {2, 2, 3}},       {8, {2, 3, 3}},
      {10, {2, 2, 3, 3}}, {13, {3, 3, 3, 4}}, {17, {3, 3, 3, 4, 4}},
  };
  const LONG nW = 800, nH = 601;
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.n);
    maWins.clear();
    Make(c.n);
    Client(nW, nH);
    maMDIApp.Tile();
    // Windows by column (x), each column stacked from the top down to the client's bottom.
    std::map<short, std::vector<Rectangle>> aByX;
    for (auto& p : maWins) aByX[p->GetPosPixel().X()].push_back(Rect(*p));
    ASSERT_EQ(aByX.size(), c.aColumns.size());
    LONG nColWidth = nW / (LONG)c.aColumns.size();
    size_t j = 0;
    for (auto& [nX, aCol] : aByX) {
      EXPECT_EQ(nX, (LONG)j * nColWidth);
      ASSERT_EQ(aCol.size(), (size_t)c.aColumns[j]) << "column " << j;
      std::sort(aCol.begin(), aCol.end(),
                [](const Rectangle& a, const Rectangle& b) { return a.Top() < b.Top(); });
      LONG nRow = nH / (LONG)aCol.size(), nY = 0;
      for (size_t i = 0; i < aCol.size(); ++i) {
        EXPECT_EQ(aCol[i].GetWidth(), nColWidth);
        EXPECT_EQ(aCol[i].Top(), nY);
        LONG nHeight = i + 1 == aCol.size() ? nH - nY : nRow;
        EXPECT_EQ(aCol[i].GetHeight(), nHeight);
        nY += nHeight;
      }
      EXPECT_EQ(nY, nH);
      ++j;
    }
  }
}

TEST_F(MDIArrangeTest, VerticalAndHorizontalLeaveTheIconRowToMinimizedWindows) {
  Make(3);
  maWins[0]->Minimize();
  Run();
  Client(600, 400);
  maMDIApp.Vertical();
  EXPECT_EQ(Rect(*maWins[2]), Rectangle(Point(0, 0), Size(300, 400 - 84)));
  EXPECT_EQ(Rect(*maWins[1]), Rectangle(Point(300, 0), Size(300, 400 - 84)));
  // The icon went to the first place of the icon row.
  SWP aIcon = Pos(maWins[0]->GethFrameWnd());
  EXPECT_EQ(aIcon.x, 43);
  EXPECT_EQ(aIcon.y, WinQuerySysValue(HWND_DESKTOP, SV_CYICON));
  EXPECT_TRUE(maWins[0]->IsMinimized());
  maMDIApp.Horizontal();
  EXPECT_EQ(Rect(*maWins[2]), Rectangle(Point(0, 0), Size(600, 158)));
  EXPECT_EQ(Rect(*maWins[1]), Rectangle(Point(0, 158), Size(600, 158)));
  // Tile with fewer than three windows to place: side by side.
  maMDIApp.Tile();
  EXPECT_EQ(Rect(*maWins[1]), Rectangle(Point(300, 0), Size(300, 400 - 84)));
}

TEST_F(MDIArrangeTest, CascadeStartsAtTheBottomAndWrapsToTheCorner) {
  Make(6);
  Client(500, 200);
  ASSERT_EQ(maData.mnCascadeSteps, 2);
  maMDIApp.Cascade();
  const short aOffsets[] = {0, 22, 44, 0, 22, 44};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Rect(*maWins[i]), Rectangle(Point(aOffsets[i], aOffsets[i]), Size(456, 156)));
  }
  // The z-order is kept: the last shown is still on top.
  EXPECT_EQ(WinQueryWindow(maData.mhMDIClient, QW_TOP), maWins[5]->GethFrameWnd());
}

TEST_F(MDIArrangeTest, ArrangeLinesUpTheIconsInRows) {
  Make(5);
  for (auto& p : maWins) p->Minimize();
  Run();
  LONG nY0 = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  struct Case {
    LONG nWidth;
    std::vector<POINTL> aPlaces;  // from the top of the z-order
  };
  const Case aCases[] = {
      {maData.mnScreenWidth, {{35, nY0}, {135, nY0}, {235, nY0}, {335, nY0}, {435, nY0}}},
      {450, {{43, nY0}, {143, nY0}, {243, nY0}, {343, nY0}, {43, nY0 + 85}}},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.nWidth);
    Client(c.nWidth, 400);
    maMDIApp.Arrange();
    for (size_t i = 0; i < 5; ++i) {
      SWP aSwp = Pos(maWins[4 - i]->GethFrameWnd());
      EXPECT_EQ(aSwp.x, c.aPlaces[i].x) << i;
      EXPECT_EQ(aSwp.y, c.aPlaces[i].y) << i;
      EXPECT_TRUE(maWins[4 - i]->IsMinimized());
    }
  }
}

TEST_F(MDIArrangeTest, NothingToArrangeMovesNothing) {
  // No MDI window at all.
  Client(600, 400);
  maMDIApp.Tile();
  maMDIApp.Cascade();
  maMDIApp.Arrange();
  maMDIApp.Vertical();
  maMDIApp.Horizontal();
  EXPECT_EQ(maMDIApp.ActivateNextWindow(), nullptr);
  // A client of no size.
  Make(4);
  // (The frames' own positions: the library's count from the client's top.)
  auto Frames = [&] {
    std::vector<std::array<LONG, 4>> a;
    for (auto& p : maWins) {
      SWP aSwp = Pos(p->GethFrameWnd());
      a.push_back({aSwp.x, aSwp.y, aSwp.cx, aSwp.cy});
    }
    return a;
  };
  auto aBefore = Frames();
  Client(0, 0);
  maMDIApp.Tile();
  maMDIApp.Cascade();
  maMDIApp.Vertical();
  maMDIApp.Horizontal();
  EXPECT_EQ(Frames(), aBefore);
  // Every window minimized: Tile has nothing to place.
  for (auto& p : maWins) p->Minimize();
  Run();
  Client(600, 400);
  maMDIApp.Tile();
  maMDIApp.Vertical();
  for (auto& p : maWins) EXPECT_TRUE(p->IsMinimized());
  EXPECT_TRUE(maData.mpMDIWinList->Count() == 4);
}

TEST_F(MDIArrangeTest, CloseAllAsksEachWindowOnce) {
  Make(3);
  maLog.clear();
  // The default Close only hides: every window is asked once and the walk ends.
  EXPECT_TRUE(maMDIApp.CloseAll());
  size_t nCloses = 0;
  for (size_t i = maLog.find("close"); i != std::string::npos; i = maLog.find("close", i + 1))
    ++nCloses;
  EXPECT_EQ(nCloses, 3u) << maLog;
  EXPECT_EQ(maMDIApp.GetVisibleWindowCount(), 0);
  // Windows that destroy themselves on Close.
  for (auto& p : maWins) {
    p->Show();
    p->mbDelete = TRUE;
  }
  Run();
  for (auto& p : maWins) (void)p.release();
  EXPECT_TRUE(maMDIApp.CloseAll());
  EXPECT_EQ(maMDIApp.GetWindowCount(), 0);
  maWins.clear();
  // One refusing: FALSE, and it stays.
  Make(3);
  maWins[1]->mbRefuse = TRUE;
  maLog.clear();
  EXPECT_FALSE(maMDIApp.CloseAll());
  EXPECT_TRUE(maWins[1]->IsVisible());
  EXPECT_EQ(maMDIApp.GetWindowCount(), 3);
}

TEST_F(MDIArrangeTest, ActivationThroughTheList) {
  Make(3);
  ASSERT_EQ(maMDIApp.GetActiveWindow(), maWins[2].get());
  EXPECT_EQ(maMDIApp.ChangeActiveWindow(maWins[0].get()), maWins[2].get());
  Run();
  EXPECT_EQ(maMDIApp.GetActiveWindow(), maWins[0].get());
  EXPECT_EQ(maMDIApp.ActivateNextWindow(), maWins[1].get());
  EXPECT_EQ(maMDIApp.ActivateNextWindow(), maWins[2].get());
  // After the last: the first.
  EXPECT_EQ(maMDIApp.ActivateNextWindow(), maWins[0].get());
  // Null and a window outside the list change nothing.
  EXPECT_EQ(maMDIApp.ChangeActiveWindow(nullptr), maWins[0].get());
  MDIWindow* pStranger = reinterpret_cast<MDIWindow*>(maWins[1].get() + 1);
  EXPECT_EQ(maMDIApp.ChangeActiveWindow(pStranger), maWins[0].get());
  EXPECT_EQ(maMDIApp.GetActiveWindow(), maWins[0].get());
  EXPECT_EQ(maMDIApp.GetWindowCount(), 3);
  maWins[1]->Hide();
  EXPECT_EQ(maMDIApp.GetVisibleWindowCount(), 2);
}

// Without the MDI application flag there is no list to work on.
class PlainAppTest : public WindowTest {};

TEST_F(PlainAppTest, WithoutTheMDIFlagEveryOperationFindsAnEmptyList) {
  MDIApplication aApp;
  EXPECT_EQ(maData.mhMDIClient, 0u);
  aApp.Tile();
  aApp.Cascade();
  aApp.Arrange();
  EXPECT_TRUE(aApp.CloseAll());
  EXPECT_EQ(aApp.ActivateNextWindow(), nullptr);
  EXPECT_EQ(aApp.GetWindowCount(), 0);
  EXPECT_EQ(aApp.GetVisibleWindowCount(), 0);
}

}  // namespace
}  // namespace wintest
