// The text cursor follows the focus; pointer styles show while the mouse is over the window.
#include "window_fixture.h"

namespace wintest {
namespace {

TEST_F(WindowTest, TextCursorFollowsTheFocus) {
  TestWindow aA, aB;
  Place(aA, 0, 0, 100, 100);
  Place(aB, 200, 0, 100, 100);
  Cursor aCursor;
  aCursor.ChangeSize(Size(2, 12));
  aCursor.ChangePos(Point(10, 20));
  aCursor.Show();  // no focus yet: only the flag
  aA.ChangeCursor(&aCursor);
  CURSORINFO aInfo{};
  EXPECT_FALSE(maData.mbCursorVisible);
  aA.GrabFocus();
  Run();
  ASSERT_TRUE(maData.mbCursorVisible);
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &aInfo));
  EXPECT_EQ(aInfo.hwnd, aA.GethWnd());
  EXPECT_EQ(aInfo.x, 10);
  EXPECT_EQ(aInfo.y, 100 - 20 - 12 - 1);
  EXPECT_EQ(aInfo.cy, 12);
  // Moving it moves the platform cursor.
  aCursor.ChangePos(Point(30, 0));
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &aInfo));
  EXPECT_EQ(aInfo.x, 30);
  // Hidden and then moved: the platform cursor goes; Show makes it again.
  aCursor.Hide();
  aCursor.ChangePos(Point(40, 0));
  EXPECT_FALSE(maData.mbCursorVisible);
  aCursor.Show();
  EXPECT_TRUE(maData.mbCursorVisible);
  // The focus moves to a window without a cursor: no platform cursor remains.
  aB.GrabFocus();
  Run();
  EXPECT_FALSE(maData.mbCursorVisible);
  EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &aInfo) && aInfo.hwnd == aA.GethWnd());
  aA.ChangeCursor(nullptr);
}

TEST_F(WindowTest, PointerStylesShowOverTheWindow) {
  TestWindow aWin;
  Place(aWin, 0, 0, 100, 100);
  struct StyleCase {
    PointerStyle meStyle;
    LONG mnSysPointer;  // 0: the library's own pointer
  };
  const StyleCase kStyles[] = {
      {POINTERSTYLE_ARROW, SPTR_ARROW}, {POINTERSTYLE_WAIT, SPTR_WAIT},
      {POINTERSTYLE_TEXT, SPTR_TEXT},   {POINTERSTYLE_FILE, SPTR_FILE},
      {POINTERSTYLE_FILES, SPTR_MULTFILE}, {POINTERSTYLE_ILLEGAL, SPTR_ILLEGAL},
  };
  LONG nStep = 0;
  for (const StyleCase& r : kStyles) {
    aWin.ChangePointer(Pointer(r.meStyle));
    POINTL aPt = ScreenPoint(aWin, (short)(10 + nStep++), 10);
    PmTestMouseMove(aPt.x, aPt.y);
    Run();
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, r.mnSysPointer, FALSE))
        << "style " << r.meStyle;
  }
  // The library's own pointers come from its module, each a pointer of its own.
  const PointerStyle kOwn[] = {POINTERSTYLE_CROSS, POINTERSTYLE_SIZEHORZ, POINTERSTYLE_SIZEVERT};
  for (PointerStyle eStyle : kOwn) {
    Pointer aPointer(eStyle);
    ASSERT_NE(aPointer.GetHandle(), 0u) << "style " << eStyle;
    aWin.ChangePointer(aPointer);
    POINTL aPt = ScreenPoint(aWin, (short)(10 + nStep++), 20);
    PmTestMouseMove(aPt.x, aPt.y);
    Run();
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), aPointer.GetHandle()) << "style " << eStyle;
    EXPECT_NE(aPointer.GetHandle(), WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  }
  EXPECT_FALSE(Pointer(POINTERSTYLE_CROSS) == Pointer(POINTERSTYLE_SIZEHORZ));
  // The help pointer of extended help is the fourth; a missing id gives none.
  EXPECT_NE(internal::LoadLibraryPointer(10000), 0u);
  EXPECT_EQ(internal::LoadLibraryPointer(10009), 0u);
}

TEST_F(WindowTest, PointerRecordsAndComparison) {
  EXPECT_TRUE(Pointer(POINTERSTYLE_FILE) == Pointer(POINTERSTYLE_FILE_ALT));
  EXPECT_TRUE(Pointer(POINTERSTYLE_FILES) == Pointer(POINTERSTYLE_FILES_ALT));
  EXPECT_FALSE(Pointer(POINTERSTYLE_FILE) == Pointer(POINTERSTYLE_ARROW));
  EXPECT_EQ(Pointer(11).GetHandle(), 0u);
  EXPECT_TRUE(Pointer(11) == Pointer(200));
  EXPECT_EQ(Pointer().GetHandle(), WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  Pointer aA(POINTERSTYLE_TEXT);
  Pointer& rSame = aA;
  aA = rSame;  // assigning a pointer to itself keeps its record
  EXPECT_EQ(aA.GetHandle(), WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
}

TEST_F(WindowTest, PointerVisibilityAndScreenPosition) {
  Pointer::Hide();
  Pointer::Hide();
  EXPECT_FALSE(Pointer::IsVisible());
  WinShowPointer(HWND_DESKTOP, FALSE);  // a hide by other code
  Pointer::Show();
  EXPECT_TRUE(Pointer::IsVisible());
  PmTestMouseMove(0, 0);
  EXPECT_EQ(Pointer::GetPosPixel(), Point(0, (short)(ScreenHeight() - 1)));
  EXPECT_EQ(Pointer::ChangePosPixel(Point(30, 40)), Point(0, (short)(ScreenHeight() - 1)));
  POINTL aPt{0, 0};
  WinQueryPointerPos(HWND_DESKTOP, &aPt);
  EXPECT_EQ(aPt.x, 30);
  EXPECT_EQ(aPt.y, ScreenHeight() - 41);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// A pointer record as the library's module holds it, then broken copies of it.
TEST_F(WindowTest, BrokenPointerRecordsGiveNoPointer) {
  HMODULE hMod = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "QX221WA", &hMod), 0u);
  PVOID pData = nullptr;
  ULONG nSize = 0;
  ASSERT_EQ(DosGetResource(hMod, RT_POINTER, 10003, &pData), 0u);
  ASSERT_EQ(DosQueryResourceSize(hMod, RT_POINTER, 10003, &nSize), 0u);
  std::vector<BYTE> aGood(static_cast<BYTE*>(pData), static_cast<BYTE*>(pData) + nSize);
  DosFreeResource(pData);
  DosFreeModule(hMod);

  HPOINTER hGood = internal::PointerFromRecord(aGood.data(), (ULONG)aGood.size());
  ASSERT_NE(hGood, 0u);
  POINTERINFO aInfo{};
  ASSERT_TRUE(WinQueryPointerInfo(hGood, &aInfo));
  EXPECT_EQ(aInfo.xHotspot, 16);
  EXPECT_EQ(aInfo.yHotspot, 16);
  WinDestroyPointer(hGood);
  // Every truncation fails cleanly.
  for (size_t n = 0; n < aGood.size(); ++n)
    EXPECT_EQ(internal::PointerFromRecord(aGood.data(), (ULONG)n), 0u) << "size " << n;
  struct Patch {
    size_t mnOffset;
    BYTE mnValue;
  };
  const Patch kPatches[] = {
      {0, 15},        // header size
      {4, 3},         // neither icon nor pointer
      {16, 63},       // the mask's header size
      {16 + 14, 3},   // bits per pel
      {16 + 8, 33},   // an odd mask height
      {16 + 20, 1},   // bits size that does not match
      {16 + 16, 1},   // compression
  };
  for (const Patch& r : kPatches) {
    std::vector<BYTE> aBad = aGood;
    aBad[r.mnOffset] = r.mnValue;
    EXPECT_EQ(internal::PointerFromRecord(aBad.data(), (ULONG)aBad.size()), 0u)
        << "offset " << r.mnOffset;
  }
}

}  // namespace
}  // namespace wintest
