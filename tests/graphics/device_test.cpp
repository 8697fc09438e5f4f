// The device beyond shapes: clipping, the attribute stack, recording through the metafile
// hook, record-only mode and the cache of window presentation spaces.
#include "device_fixture.h"
#include "frame/FrameImpl.h"

using gfxtest::TestDevice;
using internal::DeviceAccess;
using internal::MetaKind;

namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mDev.ChangePen(Pen(PEN_NULL));
    mDev.ChangeFillInBrush(Brush(Color(COL_BLACK), Color(COL_BLACK), BRUSH_SOLID));
  }
  void Fill() { mDev.DrawRect(Rectangle(0, 0, 9, 9)); }
  TestDevice mDev{10, 10};
};

TEST_F(DeviceTest, ClipRegionOperations) {
  EXPECT_EQ(mDev.GetClipRegion().GetRect(), Rectangle(0, 0, 9, 9));  // the whole output
  mDev.ChangeClipRegion(Region(Rectangle(2, 3, 4, 5)));
  Fill();
  EXPECT_EQ(mDev.Count(0), 9);
  EXPECT_EQ(mDev.Pel(2, 3), 0);
  EXPECT_EQ(mDev.Pel(4, 5), 0);
  EXPECT_EQ(mDev.Pel(5, 5), gfxtest::kWhite);

  mDev.Clear();
  Region prev = mDev.MoveClipRegion(3, 0);
  EXPECT_EQ(prev.GetRect(), Rectangle(2, 3, 4, 5));
  Fill();
  EXPECT_EQ(mDev.Pel(5, 3), 0);
  EXPECT_EQ(mDev.Pel(4, 3), gfxtest::kWhite);

  mDev.Clear();
  mDev.IntersectClipRegion(Rectangle(0, 0, 6, 9));
  EXPECT_EQ(mDev.GetClipRegion().GetRect(), Rectangle(5, 3, 6, 5));
  Fill();
  EXPECT_EQ(mDev.Count(0), 6);

  mDev.Clear();
  mDev.ChangeClipRegion(Region());  // an empty region clips everything
  Fill();
  EXPECT_EQ(mDev.Count(0), 0);
  EXPECT_TRUE(mDev.IsClipRegion());

  mDev.ChangeClipRegion();  // no clipping
  EXPECT_FALSE(mDev.IsClipRegion());
  Fill();
  EXPECT_EQ(mDev.Count(0), 100);

  mDev.Clear();
  mDev.MoveClipRegion(1, 1);  // nothing to move without a clip
  EXPECT_FALSE(mDev.IsClipRegion());
  mDev.IntersectClipRegion(Rectangle(8, 8, 20, 20));  // without a clip: becomes the clip
  Fill();
  EXPECT_EQ(mDev.Count(0), 4);
}

TEST_F(DeviceTest, PolygonClipWithBandAndMapMode) {
  Point tri[3] = {Point(0, 0), Point(9, 0), Point(0, 9)};
  Region r{Polygon(3, tri)};
  r.Intersect(Rectangle(0, 0, 9, 1));  // the band keeps the top two rows
  mDev.ChangeClipRegion(r);
  Fill();
  EXPECT_EQ(mDev.Pel(0, 0), 0);
  EXPECT_EQ(mDev.Pel(5, 1), 0);
  EXPECT_EQ(mDev.Pel(0, 2), gfxtest::kWhite);
  EXPECT_EQ(mDev.Pel(9, 9), gfxtest::kWhite);
  // The clip follows a change of map mode: realised again in the new units.
  mDev.Clear();
  mDev.ChangeClipRegion(Region(Rectangle(0, 0, 1, 1)));
  mDev.ChangeMapMode(MapMode(MAP_PIXEL, Point(), Fraction(2, 1), Fraction(2, 1)));
  mDev.DrawRect(Rectangle(0, 0, 9, 9));
  EXPECT_EQ(mDev.Count(0), 9);  // pixels 0..2 squared
}

TEST_F(DeviceTest, PushPopRestoresEveryAttribute) {
  mDev.Pop();  // without a Push: nothing changes
  EXPECT_EQ(mDev.GetPen(), Pen(PEN_NULL));
  Pen pen = mDev.GetPen();
  Brush fill = mDev.GetFillInBrush();
  mDev.Push();
  mDev.ChangePen(Pen(Color(COL_RED), 3, PEN_DOT));
  mDev.ChangeFillInBrush(Brush(BRUSH_HATCH3));
  mDev.ChangeBackgroundBrush(Brush(Color(COL_GREEN), BRUSH_SHADE1));
  mDev.ChangeMapMode(MapMode(MAP_MM));
  mDev.ChangeRasterOp(ROP_XOR);
  mDev.ChangeClipRegion(Region(Rectangle(1, 1, 2, 2)));
  mDev.Push();
  mDev.ChangeClipRegion();
  mDev.Pop();
  EXPECT_EQ(mDev.GetClipRegion().GetRect(), Rectangle(1, 1, 2, 2));
  mDev.Pop();
  EXPECT_EQ(mDev.GetPen(), pen);
  EXPECT_EQ(mDev.GetFillInBrush(), fill);
  EXPECT_EQ(mDev.GetBackgroundBrush(), Brush());
  EXPECT_TRUE(mDev.GetMapMode().IsIdentity());
  EXPECT_EQ(mDev.GetRasterOp(), ROP_OVERPAINT);
  EXPECT_FALSE(mDev.IsClipRegion());
  Fill();  // and the PS has them back: overpaint, no clip
  EXPECT_EQ(mDev.Count(0), 100);
}

std::vector<MetaKind> gRecorded;
void Record(GDIMetaFile*, const internal::MetaRecord& r) { gRecorded.push_back(r.meKind); }

class RecordingTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    gRecorded.clear();
    mpOld = internal::SetMetaRecordHook(Record);
    DeviceAccess::MetaFile(mDev) = reinterpret_cast<GDIMetaFile*>(&mDev);  // any non-null
  }
  void TearDown() override {
    DeviceAccess::MetaFile(mDev) = nullptr;
    internal::SetMetaRecordHook(mpOld);
  }
  internal::MetaRecordHook mpOld = nullptr;
};

TEST_F(RecordingTest, PushAndPopRecordOnceAndRestoringIsNotRecorded) {
  mDev.Push();
  mDev.ChangePen(Pen(Color(COL_BLUE)));
  mDev.Pop();
  EXPECT_EQ(gRecorded, (std::vector<MetaKind>{MetaKind::Push, MetaKind::Pen, MetaKind::Pop}));
  EXPECT_EQ(mDev.GetPen(), Pen(PEN_NULL));
}

TEST_F(RecordingTest, RecordOnlyDrawsNothingButKeepsAttributes) {
  DeviceAccess::RecordOnly(mDev) = TRUE;
  mDev.ChangePen(Pen(Color(COL_BLACK)));
  mDev.DrawLine(Point(0, 0), Point(9, 0));
  mDev.ChangeClipRegion(Region());
  EXPECT_EQ(mDev.GetPen(), Pen(Color(COL_BLACK)));  // attributes apply
  EXPECT_FALSE(mDev.IsClipRegion());                // clip calls change nothing
  EXPECT_EQ(mDev.Count(0), 0);
  DeviceAccess::RecordOnly(mDev) = FALSE;
  mDev.DrawLine(Point(0, 0), Point(9, 0));
  EXPECT_EQ(mDev.Count(0), 10);
  EXPECT_EQ(gRecorded, (std::vector<MetaKind>{MetaKind::Pen, MetaKind::Line, MetaKind::ClipRegion,
                                              MetaKind::Line}));
}

// A window's device: its PS comes from the window services and sits in the cache.
class WindowDevice : public OutputDevice {
 public:
  explicit WindowDevice(HWND hwnd) {
    mnOutDevType = OUTDEV_WINDOW;
    mhPSWindow = hwnd;
    mnOutWidth = mnOutHeight = 20;
  }
};

TEST(PSCache, AFourthWindowReleasesTheFirst) {
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "GfxTestWin", WinDefWindowProc, 0, 0);
  HWND hwnd[4];
  WindowDevice* dev[4];
  for (int i = 0; i < 4; ++i) {
    hwnd[i] = WinCreateWindow(HWND_DESKTOP, "GfxTestWin", "", WS_VISIBLE, 10 + 30 * i, 10, 20, 20,
                              0, HWND_TOP, ULONG(i + 1), nullptr, nullptr);
    dev[i] = new WindowDevice(hwnd[i]);
  }
  for (int i = 0; i < 3; ++i) dev[i]->DrawPixel(Point(1, 1), Color(COL_BLACK));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(internal::GetPSCacheSlot(i), dev[i]);
    EXPECT_NE(dev[i]->GethPS(), 0u);
  }
  dev[3]->DrawPixel(Point(1, 1), Color(COL_BLACK));
  EXPECT_EQ(dev[0]->GethPS(), 0u);
  EXPECT_EQ(internal::GetPSCacheSlot(0), dev[1]);
  EXPECT_EQ(internal::GetPSCacheSlot(2), dev[3]);
  EXPECT_EQ(dev[3]->GetPixel(Point(1, 1)), Color(0, 0, 0));  // it drew on its window
  delete dev[2];  // a destroyed device leaves the cache
  EXPECT_EQ(internal::GetPSCacheSlot(1), dev[3]);
  internal::ReleaseCachedPS();
  EXPECT_EQ(internal::GetPSCacheSlot(0), nullptr);
  EXPECT_EQ(dev[1]->GethPS(), 0u);
  EXPECT_EQ(dev[3]->GethPS(), 0u);
  // A PS handed in from outside is used as it is and never enters the cache.
  HPS hPaint = WinGetPS(hwnd[0]);
  DeviceAccess::SetFixedPS(*dev[0], hPaint);
  dev[0]->DrawPixel(Point(2, 2), Color(COL_BLACK));
  EXPECT_EQ(dev[0]->GethPS(), hPaint);
  EXPECT_EQ(internal::GetPSCacheSlot(0), nullptr);
  internal::ReleaseCachedPS();
  EXPECT_EQ(dev[0]->GetPixel(Point(2, 2)), Color(0, 0, 0));
  DeviceAccess::SetFixedPS(*dev[0], 0);
  EXPECT_EQ(dev[0]->GethPS(), 0u);
  WinReleasePS(hPaint);
  for (int i : {0, 1, 3}) delete dev[i];
  for (HWND h : hwnd) WinDestroyWindow(h);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

}  // namespace

namespace {

// With the global data record the colour table, the look brushes and the PS cache live
// there, and the event loop's release reaches the cached PSes.
TEST(GlobalData, TablesAndCacheInTheRecord) {
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  QXDATA* pOld = GetQXData();
  QXDATA* d = new QXDATA{};
  SetQXData(d);
  EXPECT_EQ(Color(COL_WHITE).GetRed(), 0xFFFF);  // a zeroed table is filled on first read
  EXPECT_EQ(d->maColorTable[COL_LIGHTGRAY][1], 0xCC00);
  internal::RefreshColors();
  ASSERT_NE(d->mpLookBrushes[internal::LOOK_WINDOW], nullptr);
  EXPECT_EQ(internal::ToPMColor(d->mpLookBrushes[internal::LOOK_WINDOW]->GetColor()),
            WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));

  WinRegisterClass(hab, "GfxTestWin2", WinDefWindowProc, 0, 0);
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "GfxTestWin2", "", WS_VISIBLE, 0, 0, 20, 20, 0,
                              HWND_TOP, 1, nullptr, nullptr);
  {
    WindowDevice dev(hwnd);
    dev.DrawPoint(Point(1, 1));
    EXPECT_EQ(d->mpPSCache[0], &dev);
    internal::ReleaseCachedPS();  // what the event loop runs after each message
    EXPECT_EQ(d->mpPSCache[0], nullptr);
    EXPECT_EQ(dev.GethPS(), 0u);
  }
  internal::DeInitColors();
  EXPECT_EQ(d->mpLookBrushes[0], nullptr);
  WinDestroyWindow(hwnd);
  SetQXData(pOld);
  delete d;
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

}  // namespace
