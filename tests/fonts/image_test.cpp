// Bitmaps, icons and pointers from the resources of the executable: formats, pels, stretch,
// transparency and broken records.
#include <vector>

#include "canvas.h"
#include "pm/pm.h"

using gpitest::Canvas;

namespace {

TEST(BitmapResources, LoadInOwnFormatAndDraw) {
  Canvas cv(40, 30, 0x808080);
  const uint32_t R = 0xFF0000, G = 0x008000, B = 0x0000FF, W = 0xFFFFFF;
  const uint32_t want[4][6] = {{R, R, G, G, B, B}, {R, W, W, W, W, B}, {G, W, R, B, W, G},
                               {B, B, G, G, R, R}};  // top row first
  struct Case {
    ULONG id;
    LONG cx, cy;  // asked size (0: own)
    USHORT bits;
    LONG scale;
  } cases[] = {{1, 0, 0, 4, 1}, {2, 0, 0, 24, 1}, {1, 12, 8, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    cv.Fill(0x808080);
    HBITMAP hbm = GpiLoadBitmap(cv.hps, 0, c.id, c.cx, c.cy);
    ASSERT_NE(hbm, 0u);
    BITMAPINFOHEADER2 hdr{};
    hdr.cbFix = sizeof hdr;
    ASSERT_TRUE(GpiQueryBitmapInfoHeader(hbm, &hdr));
    EXPECT_EQ(hdr.cx, 6u * c.scale);
    EXPECT_EQ(hdr.cy, 4u * c.scale);
    EXPECT_EQ(hdr.cBitCount, c.bits);
    POINTL at = {10, 10};
    ASSERT_TRUE(WinDrawBitmap(cv.hps, hbm, nullptr, &at, CLR_WHITE, CLR_BLACK, DBM_NORMAL));
    for (LONG r = 0; r < 4 * c.scale; ++r)
      for (LONG x = 0; x < 6 * c.scale; ++x)
        EXPECT_EQ(cv.At(10 + x, 10 + 4 * c.scale - 1 - r), want[r / c.scale][x / c.scale]) << x << "," << r;
    EXPECT_EQ(cv.At(9, 10), 0x808080u);
    EXPECT_EQ(cv.At(10 + 6 * c.scale, 10), 0x808080u);
    GpiDeleteBitmap(hbm);
  }
  // Missing and broken resources fail cleanly.
  EXPECT_EQ(GpiLoadBitmap(cv.hps, 0, 99, 0, 0), 0u);
  EXPECT_EQ(GpiLoadBitmap(cv.hps, 0, 5, 0, 0), 0u);  // PNG bytes, not a bitmap record
}

TEST(PointerResources, IconsKeepTheirTransparency) {
  Canvas cv(40, 30, 0x808080);
  HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, 3);
  ASSERT_NE(icon, 0u);
  POINTERINFO pi{};
  ASSERT_TRUE(WinQueryPointerInfo(icon, &pi));
  EXPECT_FALSE(pi.fPointer);
  ASSERT_TRUE(WinDrawPointer(cv.hps, 20, 10, icon, DP_NORMAL));
  // Rows from the top: . K K . / K Y Y K / K Y Y K / . K K .
  const char* art[4] = {".KK.", "KYYK", "KYYK", ".KK."};
  for (LONG r = 0; r < 4; ++r)
    for (LONG c = 0; c < 4; ++c) {
      uint32_t want = art[r][c] == '.' ? 0x808080 : art[r][c] == 'K' ? 0x000000 : 0xFFFF00;
      EXPECT_EQ(cv.At(20 + c, 13 - r), want) << c << "," << r;
    }
  // Inverted: the covered pels invert, the transparent ones stay.
  cv.Fill(0x808080);
  WinDrawPointer(cv.hps, 20, 10, icon, DP_INVERTED);
  EXPECT_EQ(cv.At(21, 13), 0x7F7F7Fu);
  EXPECT_EQ(cv.At(20, 13), 0x808080u);
  EXPECT_TRUE(WinDestroyPointer(icon));
  EXPECT_FALSE(WinDrawPointer(cv.hps, 0, 0, icon, DP_NORMAL));

  HPOINTER ptr = WinLoadPointer(HWND_DESKTOP, 0, 4);
  ASSERT_NE(ptr, 0u);
  ASSERT_TRUE(WinQueryPointerInfo(ptr, &pi));
  EXPECT_TRUE(pi.fPointer);
  EXPECT_EQ(pi.xHotspot, 1);
  EXPECT_EQ(pi.yHotspot, 1);  // 2 from the top of 4 rows
  WinDestroyPointer(ptr);
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 1), 0u);   // no such pointer
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 77, 3), 0u);  // no such module
}

}  // namespace

namespace {

TEST(PointerResources, SystemIconsAreDrawnIcons) {
  LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  std::vector<std::vector<uint32_t>> seen;
  for (LONG id : {SPTR_APPICON, SPTR_ICONINFORMATION, SPTR_ICONQUESTION, SPTR_ICONERROR, SPTR_ICONWARNING}) {
    SCOPED_TRACE(id);
    HPOINTER h = WinQuerySysPointer(HWND_DESKTOP, id, FALSE);
    ASSERT_NE(h, 0u);
    POINTERINFO pi{};
    ASSERT_TRUE(WinQueryPointerInfo(h, &pi));
    EXPECT_FALSE(pi.fPointer);
    Canvas cv(cx + 4, cy + 4, 0x808080);
    ASSERT_TRUE(WinDrawPointer(cv.hps, 2, 2, h, DP_NORMAL));
    // The icon covers its cell and no more; its corners stay transparent (round and
    // triangular signs) or are framed (the application window).
    size_t covered = cv.Pels().size() - cv.Count(0x808080);
    EXPECT_GT(covered, static_cast<size_t>(cx * cy / 3));
    for (LONG x = 0; x < cv.Width(); ++x) EXPECT_EQ(cv.At(x, 0), 0x808080u);
    EXPECT_EQ(cv.At(2, cy + 1), 0x808080u);  // top-left corner
    EXPECT_FALSE(WinDestroyPointer(h));       // system icons stay
    for (const auto& other : seen) EXPECT_NE(other, cv.Pels());
    seen.push_back(cv.Pels());
  }
}

}  // namespace
