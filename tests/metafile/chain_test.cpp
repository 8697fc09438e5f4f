// The recording chain of a device, copies and assignment, the state snapshot, record-only
// devices and the PM metafile handle a metafile may own.
#include "mtf_fixture.h"
#include "pm/testing.h"

using namespace mtftest;

namespace {

GDIMetaFile* Head(OutputDevice& r) { return internal::DeviceAccess::MetaFile(r); }

TEST(MetaFileChain, MetafilesRecordingOneDeviceShareEachAction) {
  VirtualDevice aDev;
  White(aDev, 16, 16);
  GDIMetaFile a, b, c;
  a.Record(&aDev);
  b.Record(&aDev);
  EXPECT_EQ(Head(aDev), &b);  // the newest goes to the front
  aDev.DrawLine(Point(0, 0), Point(9, 9));
  ASSERT_EQ(a.GetActionCount(), 1u);
  ASSERT_EQ(b.GetActionCount(), 1u);
  EXPECT_EQ(a.GetAction(0), b.GetAction(0));
  EXPECT_EQ(a.GetAction(0)->GetRefCount(), 2u);

  // The head stops: the other stays linked and becomes the head.
  b.Stop();
  EXPECT_EQ(Head(aDev), &a);
  EXPECT_EQ(a.GetPrev(), nullptr);
  aDev.DrawPoint(Point(1, 1));
  EXPECT_EQ(a.GetActionCount(), 2u);
  EXPECT_EQ(b.GetActionCount(), 1u);

  // Three in the chain (c, b, a); the middle one goes: its neighbours are joined.
  b.Record(&aDev);
  c.Record(&aDev);
  ASSERT_EQ(c.GetNext(), &b);
  b.Stop();
  EXPECT_EQ(c.GetNext(), &a);
  EXPECT_EQ(a.GetPrev(), &c);
  EXPECT_EQ(b.GetNext(), nullptr);
  EXPECT_EQ(b.GetPrev(), nullptr);
  aDev.DrawPoint(Point(2, 2));
  EXPECT_EQ(a.GetActionCount(), 3u);
  EXPECT_EQ(b.GetActionCount(), 1u);
  EXPECT_EQ(c.GetActionCount(), 1u);
  EXPECT_EQ(c.GetAction(0)->GetRefCount(), 2u);
  // The last of the chain stops: the head is the one before it, with no next.
  a.Stop();
  EXPECT_EQ(Head(aDev), &c);
  EXPECT_EQ(c.GetNext(), nullptr);
  c.Stop();
  EXPECT_EQ(Head(aDev), nullptr);
}

TEST(MetaFileChain, NewCopiedAndAssignedMetafiles) {
  GDIMetaFile aNew;
  EXPECT_EQ(aNew.GetPrefSize(), Size(1, 1));
  EXPECT_TRUE(aNew.GetPrefMapMode().IsIdentity());
  EXPECT_EQ(aNew.GetPrefPalette().GetEntryCount(), 0);

  VirtualDevice aDev;
  White(aDev, 16, 16);
  GDIMetaFile aSrc;
  aSrc.ChangePrefSize(Size(40, 30));
  aSrc.ChangePrefMapMode(MapMode(MAP_MM));
  const Color kColors[] = {Color(COL_RED), Color(COL_BLUE)};
  aSrc.ChangePrefPalette(Palette(2, kColors, FALSE));
  aSrc.Record(&aDev);
  aDev.DrawRect(Rectangle(1, 1, 5, 5));

  GDIMetaFile aCopy(aSrc);
  EXPECT_FALSE(aCopy.IsRecord());
  EXPECT_EQ(aCopy.GetNext(), nullptr);
  EXPECT_EQ(aCopy.GetPrefSize(), Size(40, 30));
  EXPECT_TRUE(aCopy.GetPrefMapMode() == MapMode(MAP_MM));
  EXPECT_EQ(aCopy.GetPrefPalette().GetEntryCount(), 0);  // a copy's palette is empty
  ASSERT_EQ(aCopy.GetActionCount(), 1u);
  EXPECT_EQ(aCopy.GetAction(0), aSrc.GetAction(0));
  EXPECT_EQ(aSrc.GetAction(0)->GetRefCount(), 2u);
  aDev.DrawPoint(Point(3, 3));  // the copy does not record
  EXPECT_EQ(aCopy.GetActionCount(), 1u);

  GDIMetaFile aTarget;
  const Color kOwn[] = {Color(COL_GREEN)};
  aTarget.ChangePrefPalette(Palette(1, kOwn, FALSE));
  aTarget = aSrc;
  EXPECT_EQ(aTarget.GetActionCount(), 2u);
  EXPECT_EQ(aTarget.GetPrefSize(), Size(40, 30));
  ASSERT_EQ(aTarget.GetPrefPalette().GetEntryCount(), 1);  // keeps its own palette
  EXPECT_EQ(aTarget.GetPrefPalette().GetColor(0), Color(COL_GREEN));
}

// Assigning to a recording metafile stops it first, so the device's chain stays whole.
TEST(MetaFileChain, AssignmentToARecordingMetafileStopsIt) {
  VirtualDevice aDev;
  White(aDev, 16, 16);
  GDIMetaFile a, b, aOther;
  a.Record(&aDev);
  b.Record(&aDev);  // chain: b, a
  b = aOther;
  EXPECT_FALSE(b.IsRecord());
  EXPECT_EQ(Head(aDev), &a);
  EXPECT_EQ(a.GetPrev(), nullptr);
  a = aOther;
  EXPECT_EQ(Head(aDev), nullptr);
  aDev.DrawPoint(Point(1, 1));
  EXPECT_EQ(a.GetActionCount(), 0u);
}

// A device that goes while metafiles record it stops them: none keeps pointing at it.
TEST(MetaFileChain, DestroyedDeviceStopsItsMetafiles) {
  GDIMetaFile a, b;
  {
    VirtualDevice aDev;
    White(aDev, 8, 8);
    a.Record(&aDev);
    b.Record(&aDev);
    aDev.DrawPoint(Point(1, 1));
  }
  EXPECT_FALSE(a.IsRecord());
  EXPECT_FALSE(b.IsRecord());
  EXPECT_EQ(a.GetNext(), nullptr);
  EXPECT_EQ(b.GetNext(), nullptr);
  EXPECT_EQ(a.GetActionCount(), 1u);
}

TEST(MetaFileChain, SaveStatusRecordsTheStateEvenWhenPaused) {
  VirtualDevice aDev;
  White(aDev, 16, 16);
  GDIMetaFile aIdle;
  EXPECT_FALSE(aIdle.SaveStatus());
  Pen aPen(Color(COL_RED), 2);
  aDev.ChangePen(aPen);
  aDev.ChangeRasterOp(ROP_XOR);
  aDev.ChangeClipRegion(Region(Rectangle(2, 2, 9, 9)));

  GDIMetaFile aMtf;
  aMtf.Record(&aDev);
  aMtf.Pause(TRUE);
  EXPECT_EQ(Head(aDev), nullptr);
  ASSERT_TRUE(aMtf.SaveStatus());
  EXPECT_EQ(KindsOf(aMtf), (Kinds{19, 20, 21, 22, 23, 25, 24}));
  EXPECT_EQ(Act<GDIPenAct>(aMtf, 0).maPen, aPen);
  EXPECT_EQ(Act<GDIRasterAct>(aMtf, 5).meRop, ROP_XOR);
  EXPECT_TRUE(Act<GDIClipAct>(aMtf, 6).mbClip);
  EXPECT_EQ(Act<GDIClipAct>(aMtf, 6).maRegion.GetBoundRect(), Rectangle(2, 2, 9, 9));
  EXPECT_EQ(Head(aDev), nullptr);  // still paused, still unlinked
  EXPECT_TRUE(aMtf.IsPause());
  aDev.DrawPoint(Point(3, 3));
  EXPECT_EQ(aMtf.GetActionCount(), 7u);

  // Without clip the snapshot switches clipping off.
  aMtf.Pause(FALSE);
  aDev.ChangeClipRegion();
  aMtf.Clear();
  ASSERT_TRUE(aMtf.SaveStatus());
  EXPECT_FALSE(Act<GDIClipAct>(aMtf, 6).mbClip);
}

// Drawing and clip calls are only recorded on a record-only device; attributes also apply.
TEST(MetaFileChain, RecordOnlyDeviceRecordsWithoutDrawing) {
  VirtualDevice aDev;
  White(aDev, 16, 16);
  GDIMetaFile aMtf;
  aMtf.Record(&aDev);
  internal::DeviceAccess::RecordOnly(aDev) = TRUE;
  Pen aPen(Color(COL_BLUE), 1);
  aDev.DrawLine(Point(0, 0), Point(15, 15));
  aDev.ChangePen(aPen);
  aDev.ChangeClipRegion(Region(Rectangle(1, 1, 3, 3)));
  aDev.DrawRect(Rectangle(0, 0, 10, 10));
  internal::DeviceAccess::RecordOnly(aDev) = FALSE;
  EXPECT_EQ(KindsOf(aMtf), (Kinds{3, 19, 24, 4}));
  EXPECT_EQ(Painted(aDev), 0);
  EXPECT_EQ(aDev.GetPen(), aPen);
  EXPECT_FALSE(aDev.IsClipRegion());
}

TEST(MetaFileChain, SharedPMHandleIsDeletedAtTheLastRelease) {
  const BYTE kBytes[] = {0x10, 0x20, 0x30};
  ULONG nBase = PmTestQueryMetaFileCount();
  HMF h = PmTestCreateMetaFile(kBytes, sizeof kBytes);
  ASSERT_NE(h, 0u);
  auto* pFirst = new GDIMetaFile;
  VirtualDevice aDev;
  White(aDev, 8, 8);
  pFirst->Record(&aDev);
  aDev.DrawPoint(Point(1, 1));
  pFirst->Stop();
  Sysdepen::SethMetaFile(*pFirst, h);
  EXPECT_EQ(pFirst->GetActionCount(), 0u);  // the actions went
  EXPECT_EQ(Sysdepen::GethMetaFile(*pFirst), h);
  EXPECT_EQ(Sysdepen::IsSysMetaFile(*pFirst), 1);
  auto* pSecond = new GDIMetaFile(*pFirst);
  GDIMetaFile aThird;
  EXPECT_EQ(Sysdepen::IsSysMetaFile(aThird), 0);
  EXPECT_EQ(Sysdepen::GethMetaFile(aThird), 0u);
  aThird = *pSecond;
  EXPECT_EQ(Sysdepen::GethMetaFile(aThird), h);
  delete pFirst;
  EXPECT_EQ(PmTestQueryMetaFileCount(), nBase + 1);
  delete pSecond;
  EXPECT_EQ(PmTestQueryMetaFileCount(), nBase + 1);
  aThird.Clear();
  EXPECT_EQ(PmTestQueryMetaFileCount(), nBase);
  EXPECT_EQ(Sysdepen::IsSysMetaFile(aThird), 0);
  EXPECT_EQ(GpiQueryMetaFileLength(h), GPI_ALTERROR);
  // A new handle replaces an old one, which goes.
  Sysdepen::SethMetaFile(aThird, PmTestCreateMetaFile(kBytes, 1));
  Sysdepen::SethMetaFile(aThird, PmTestCreateMetaFile(kBytes, 2));
  EXPECT_EQ(PmTestQueryMetaFileCount(), nBase + 1);
}

}  // namespace
