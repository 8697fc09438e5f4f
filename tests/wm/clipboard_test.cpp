// The clipboard between programs, the system atom table, shared memory access by program, and
// the desktop text bridge on the headless desktop clipboard.
#include <unistd.h>

#include <cstring>
#include <memory>

#include "clip_peer.h"
#include "wm_fixture.h"

namespace wmtest {
namespace {

using cliptest::ClipPeer;

// Giveable but not gettable: another program reaches such a block by being given it, and its
// DosGetSharedMem is refused. The shared memory test relies on this difference.
constexpr ULONG kShared = PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE;

// The clipboard outlives a single test, so SetUp empties it. Text and SetText act as this program;
// a ClipPeer plays the other one, with a process id and queue of its own.
class ClipboardTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    ASSERT_TRUE(WinOpenClipbrd(gHab));
    WinEmptyClipbrd(gHab);
    WinCloseClipbrd(gHab);
  }
  void TearDown() override {
    // Done for each test, even one that left the bridge off, so a test that stops halfway cannot
    // leave it on for the next.
    PmTestEnableDesktopClipboard(FALSE);
    WmTest::TearDown();
  }
  // Text of the clipboard as this program reads it.
  std::string Text() {
    std::string out;
    // A refused open gives "<closed>", which a test can tell from the empty string of a clipboard
    // without text. The caller must not hold the clipboard open, since this opens and closes it
    // itself.
    if (!WinOpenClipbrd(gHab)) return "<closed>";
    uintptr_t data = WinQueryClipbrdData(gHab, CF_TEXT);
    // Copied while the clipboard is still open, because the block belongs to the clipboard and may
    // go once it is closed.
    if (data) out = reinterpret_cast<const char*>(data);
    WinCloseClipbrd(gHab);
    return out;
  }
  // Expects the clipboard to be open already. With an owner that renders late, it also serves as
  // the answer to WM_RENDERFMT.
  BOOL SetText(const char* text) {
    PVOID block = nullptr;
    // The size includes the closing null, so "old" takes 4 bytes. A nonzero return is an error
    // code, hence the early FALSE.
    if (DosAllocSharedMem(&block, nullptr, std::strlen(text) + 1, kShared)) return FALSE;
    std::strcpy(static_cast<char*>(block), text);
    BOOL ok = WinSetClipbrdData(gHab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER);
    // A block that was accepted belongs to the clipboard; only a refused one is still ours to
    // free.
    if (!ok) DosFreeMem(block);
    return ok;
  }
};

// Makes a 4 by 4 bitmap of 24 bits with no image data. The presentation space and device context
// serve only its creation and go in that order; the bitmap outlives them and is the caller's until
// the clipboard takes it.
HBITMAP SmallBitmap() {
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size{0, 0};
  HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC);
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  h.cx = 4;
  h.cy = 4;
  h.cPlanes = 1;
  h.cBitCount = 24;
  HBITMAP hbm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
  return hbm;
}

TEST_F(ClipboardTest, ProgramsHaveTheirOwnIdsAndQueues) {
  ClipPeer peer;
  HWND mine = Top(0, 0, 10, 10);
  PID pid = 0, own = 0;
  ASSERT_TRUE(WinQueryWindowProcess(peer.Hwnd(), &pid, nullptr));
  ASSERT_TRUE(WinQueryWindowProcess(mine, &own, nullptr));
  EXPECT_EQ(own, static_cast<PID>(getpid()));
  EXPECT_EQ(own, DosQueryCurrentProcess());
  EXPECT_EQ(pid, peer.Pid());
  EXPECT_GE(pid, 0x40000000u);  // above every real process number
  // The same call gives a different id when the peer makes it: the id follows the calling program,
  // not the process that both run in.
  EXPECT_EQ(peer.Get<PID>([] { return DosQueryCurrentProcess(); }), peer.Pid());
  EXPECT_NE(WinQueryWindowULong(peer.Hwnd(), QWL_HMQ), WinQueryWindowULong(mine, QWL_HMQ));
}

TEST_F(ClipboardTest, OpenByOneProgramRefusesTheOther) {
  ClipPeer peer;
  ASSERT_TRUE(peer.Open());
  EXPECT_FALSE(WinOpenClipbrd(gHab));
  EXPECT_FALSE(WinCloseClipbrd(gHab));  // not ours to close
  EXPECT_FALSE(WinEmptyClipbrd(gHab));
  // Succeeds because the refused close and empty above left the peer's hold untouched.
  ASSERT_TRUE(peer.Close());
  ASSERT_TRUE(WinOpenClipbrd(gHab));
  EXPECT_FALSE(peer.Open());
  EXPECT_TRUE(WinCloseClipbrd(gHab));
}

TEST_F(ClipboardTest, DelayedFormatIsRenderedOnTheOwnersThreadWhileTheAskerWaits) {
  ClipPeer peer;
  // An atom from the system table serves as the number of a private format. The render hook below
  // answers CF_TEXT alone, so this format is announced but never delivered.
  const ULONG kPrivate = WinAddAtom(WinQuerySystemAtomTable(), "ClipTest Private");
  peer.mOnRender = [](ClipPeer& p, ULONG fmt) {
    if (fmt == CF_TEXT) p.PutText("rendered");
  };
  ASSERT_TRUE(peer.OpenEmptyOwn());
  ASSERT_TRUE(peer.Announce(CF_TEXT, CFI_POINTER));
  ASSERT_TRUE(peer.Announce(kPrivate, CFI_POINTER));
  ASSERT_TRUE(peer.Close());

  ULONG info = 0;
  ASSERT_TRUE(WinQueryClipbrdFmtInfo(gHab, CF_TEXT, &info));  // without opening
  EXPECT_EQ(info, ULONG(CFI_POINTER));
  ASSERT_TRUE(WinOpenClipbrd(gHab));
  // Enumeration starts from 0, each answer is passed in to get the next, and 0 ends it.
  EXPECT_EQ(WinEnumClipbrdFmts(gHab, 0), ULONG(CF_TEXT));  // in the order set
  EXPECT_EQ(WinEnumClipbrdFmts(gHab, CF_TEXT), kPrivate);
  EXPECT_EQ(WinEnumClipbrdFmts(gHab, kPrivate), 0u);
  // The query sends WM_RENDERFMT to the owner and returns after its answer, so the text is there
  // at once.
  uintptr_t data = WinQueryClipbrdData(gHab, CF_TEXT);
  ASSERT_NE(data, 0u);
  EXPECT_STREQ(reinterpret_cast<const char*>(data), "rendered");
  EXPECT_EQ(WinQueryClipbrdData(gHab, kPrivate), 0u);  // the owner rendered nothing
  // The rendered format keeps its place.
  EXPECT_EQ(WinEnumClipbrdFmts(gHab, 0), ULONG(CF_TEXT));
  WinCloseClipbrd(gHab);
  auto msgs = peer.OwnerMessages();
  // One message for each of the two data queries: asking for format information and enumerating
  // rendered nothing.
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0], std::make_pair(ULONG(WM_RENDERFMT), ULONG(CF_TEXT)));
  EXPECT_EQ(msgs[1], std::make_pair(ULONG(WM_RENDERFMT), kPrivate));
}

TEST_F(ClipboardTest, DestroyingTheOwnerRendersWhatIsLeft) {
  HWND owner = Top(0, 0, 10, 10);
  int renderAll = 0;
  // Destroying the owner brings WM_RENDERALLFMTS here. The handler opens the clipboard and queries
  // each format, and each query comes back to this same handler as WM_RENDERFMT, where SetText
  // supplies the text.
  gHandler = [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT* r) {
    *r = 0;
    if (msg == WM_RENDERALLFMTS) {
      ++renderAll;
      if (WinOpenClipbrd(gHab)) {
        // Walking on from f works although the query has just rendered it, since a rendered format
        // keeps its place. Here the walk is CF_TEXT, then 0.
        for (ULONG f = WinEnumClipbrdFmts(gHab, 0); f; f = WinEnumClipbrdFmts(gHab, f))
          WinQueryClipbrdData(gHab, f);
        WinCloseClipbrd(gHab);
      }
      return true;
    }
    if (msg == WM_RENDERFMT && LONGFROMMP(mp1) == CF_TEXT) {
      SetText("left behind");
      return true;
    }
    return false;
  };
  ASSERT_TRUE(WinOpenClipbrd(gHab));
  ASSERT_TRUE(WinSetClipbrdOwner(gHab, owner));
  // Null data announces the format for later rendering, so there is something left to render when
  // the owner goes.
  ASSERT_TRUE(WinSetClipbrdData(gHab, 0, CF_TEXT, CFI_POINTER));
  ASSERT_TRUE(WinCloseClipbrd(gHab));
  WinDestroyWindow(owner);
  mTops.clear();
  EXPECT_EQ(renderAll, 1);
  ClipPeer peer;
  // Another program still reads the text after the window that rendered it is gone.
  EXPECT_EQ(peer.Text(), "left behind");
  EXPECT_EQ(WinQueryClipbrdOwner(gHab), 0u);
}

TEST_F(ClipboardTest, EmptyingTellsTheOwnerAndFreesWhatWasHeld) {
  // Taken before anything is made, so the checks at the end compare against what already existed
  // instead of against zero.
  ULONG shared = PmTestQuerySharedMemCount(), bitmaps = PmTestQueryBitmapCount(),
        metafiles = PmTestQueryMetaFileCount();
  ClipPeer peer;
  const BYTE kBytes[] = {1, 2, 3};
  HMF hmf = PmTestCreateMetaFile(kBytes, sizeof kBytes);
  HBITMAP hbm = SmallBitmap();
  ASSERT_TRUE(hmf && hbm);
  ASSERT_TRUE(peer.OpenEmptyOwn());
  ASSERT_TRUE(peer.PutText("text"));
  EXPECT_FALSE(peer.PutHandle(CF_BITMAP, 0x1234));  // not a bitmap
  // The refused handle left no entry behind: the format list below holds CF_BITMAP once.
  ASSERT_TRUE(peer.PutHandle(CF_BITMAP, hbm));
  ASSERT_TRUE(peer.PutHandle(CF_METAFILE, hmf));
  ASSERT_TRUE(peer.Close());
  // Just one more, for the text block; bitmaps and metafiles have counts of their own.
  EXPECT_EQ(PmTestQuerySharedMemCount(), shared + 1);
  // The block is the clipboard's now: its maker can no longer free it.
  EXPECT_EQ(peer.Formats(), (std::vector<ULONG>{CF_TEXT, CF_BITMAP, CF_METAFILE}));

  ASSERT_TRUE(WinOpenClipbrd(gHab));
  ASSERT_TRUE(WinEmptyClipbrd(gHab));
  EXPECT_EQ(WinEnumClipbrdFmts(gHab, 0), 0u);
  WinCloseClipbrd(gHab);
  auto msgs = peer.OwnerMessages();
  // Emptying tells the owner once, not once for each of the three formats it had put there.
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].first, ULONG(WM_DESTROYCLIPBOARD));
  EXPECT_EQ(PmTestQuerySharedMemCount(), shared);
  EXPECT_EQ(PmTestQueryBitmapCount(), bitmaps);
  EXPECT_EQ(PmTestQueryMetaFileCount(), metafiles);
}

TEST_F(ClipboardTest, AtomsAreSharedAndStartAt0xC000) {
  HATOMTBL table = WinQuerySystemAtomTable();
  ClipPeer peer;
  ATOM a = WinAddAtom(table, "ClipTest Atom");
  EXPECT_GE(a, 0xC000u);
  // Adding a name that exists gives back its atom, even from another program; this is how two
  // programs agree on a private format.
  EXPECT_EQ(peer.Get<ATOM>([] { return WinAddAtom(WinQuerySystemAtomTable(), "ClipTest Atom"); }),
            a);
  ATOM b = WinAddAtom(table, "ClipTest Atom 2");
  EXPECT_NE(a, b);
  EXPECT_GE(b, 0xC000u);
  EXPECT_EQ(WinFindAtom(table, "ClipTest Atom"), a);
  EXPECT_EQ(WinFindAtom(table, "ClipTest absent"), 0u);
  char name[256];
  EXPECT_EQ(WinQueryAtomName(table, a, name, sizeof name), 13u);
  EXPECT_STREQ(name, "ClipTest Atom");
  // A buffer of 5 holds 4 characters and the null. The result counts characters without the null,
  // as with the 13 of the full name above.
  EXPECT_EQ(WinQueryAtomName(table, a, name, 5), 4u);  // cut to the buffer
  EXPECT_STREQ(name, "Clip");
  EXPECT_EQ(WinQueryAtomName(table, 0xFFFF, name, sizeof name), 0u);
  // CF_TEXT lies below 0xC000 and has no name in the table, so it gives 0 like an unknown atom.
  EXPECT_EQ(WinQueryAtomName(table, CF_TEXT, name, sizeof name), 0u);
  EXPECT_EQ(WinAddAtom(table, ""), 0u);
  EXPECT_EQ(WinAddAtom(table, std::string(256, 'x').c_str()), 0u);
}

TEST_F(ClipboardTest, SharedMemoryNeedsAccessAndGoesWithTheLastOne) {
  ULONG before = PmTestQuerySharedMemCount();
  // Held by pointer so that the peer can be ended in the middle of the test, to show what becomes
  // of its blocks.
  auto owned = std::make_unique<ClipPeer>();
  ClipPeer& peer = *owned;
  PVOID given = nullptr, gettable = nullptr, kept = nullptr;
  // Allocated on the peer's side, so this program knows the three addresses but has access to none
  // of the blocks.
  peer.Run([&] {
    DosAllocSharedMem(&given, nullptr, 100, kShared);
    DosAllocSharedMem(&gettable, nullptr, 10, PAG_COMMIT | PAG_READ | OBJ_GETTABLE);
    DosAllocSharedMem(&kept, nullptr, 10, kShared);
  });
  ASSERT_TRUE(given && gettable && kept);
  // On the way in, cb limits the range to look at. The largest value leaves it open, so the later
  // answer of 100 is the block's own size.
  ULONG cb = ~0u, flags = 0;
  EXPECT_EQ(DosQueryMem(given, &cb, &flags), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosFreeMem(given), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosGetSharedMem(given, PAG_READ), ERROR_ACCESS_DENIED);  // not gettable
  EXPECT_EQ(DosGiveSharedMem(given, DosQueryCurrentProcess(), PAG_READ), ERROR_ACCESS_DENIED);
  // The peer may give the block away, so here the process id is what gets refused.
  EXPECT_EQ(peer.Get<APIRET>([&] { return DosGiveSharedMem(given, 0x7FFFFFFF, PAG_READ); }),
            ERROR_INVALID_PROCID);
  ASSERT_EQ(peer.Get<APIRET>([&] { return DosGiveSharedMem(given, getpid(), PAG_READ); }),
            NO_ERROR);
  ASSERT_EQ(DosQueryMem(given, &cb, &flags), NO_ERROR);
  EXPECT_EQ(cb, 100u);  // the exact size
  ASSERT_EQ(DosGetSharedMem(gettable, PAG_READ), NO_ERROR);

  // The peer frees its access: the block stays for ours.
  ASSERT_EQ(peer.Get<APIRET>([&] { return DosFreeMem(given); }), NO_ERROR);
  EXPECT_EQ(peer.Get<APIRET>([&] { return DosFreeMem(given); }), ERROR_ACCESS_DENIED);
  EXPECT_EQ(PmTestQuerySharedMemCount(), before + 3);
  EXPECT_EQ(DosFreeMem(given), NO_ERROR);
  EXPECT_EQ(PmTestQuerySharedMemCount(), before + 2);
  // A program that ends gives up its accesses: `kept` goes, `gettable` stays for us.
  PID pid = peer.Pid();
  // Two blocks are left here. The peer alone had access to `kept`, while this program got
  // `gettable` for itself above, so the count drops by one.
  owned.reset();
  EXPECT_FALSE(PmTestWaitProgram(pid));
  EXPECT_EQ(PmTestQuerySharedMemCount(), before + 1);
  EXPECT_EQ(DosFreeMem(gettable), NO_ERROR);
  EXPECT_EQ(PmTestQuerySharedMemCount(), before);
}

// ---- The desktop text bridge -------------------------------------------------------------

TEST_F(ClipboardTest, DesktopTextReplacesOurClipboardInTheCodePage) {
  ClipPeer peer;
  ASSERT_TRUE(peer.OpenEmptyOwn());
  ASSERT_TRUE(peer.PutText("old"));
  ASSERT_TRUE(peer.Close());
  EXPECT_FALSE(PmTestSetDesktopText("off"));  // no desktop clipboard yet
  PmTestEnableDesktopClipboard(TRUE);
  ASSERT_TRUE(
      PmTestSetDesktopText("Gr\xC3\xBC\xC3\x9F"
                           "e\n\xE2\x82\xAC"));  // "Grüße\n€"
  // LF has become CR LF. The literals are split before the "e" because it is a hex digit and would
  // otherwise be read as part of the escape.
  EXPECT_EQ(Text(),
            "Gr\x81\xE1"
            "e\r\n?");  // code page 850; the euro sign has no place there
  auto msgs = peer.OwnerMessages();
  // Desktop text replaces the contents as an emptying would: the peer is told once and is no
  // longer the owner.
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].first, ULONG(WM_DESTROYCLIPBOARD));
  EXPECT_EQ(WinQueryClipbrdOwner(gHab), 0u);

  // While a program holds the clipboard open, desktop text waits for it to close; text it
  // changed meanwhile is newer and stays.
  ASSERT_TRUE(peer.Open());
  // Accepted while the peer holds the clipboard, but applied at its close. The peer changed
  // nothing in between, so this text wins.
  ASSERT_TRUE(PmTestSetDesktopText("later"));
  ASSERT_TRUE(peer.Close());
  EXPECT_EQ(Text(), "later");
  ASSERT_TRUE(peer.OpenEmptyOwn());
  ASSERT_TRUE(PmTestSetDesktopText("lost"));
  ASSERT_TRUE(peer.PutText("peer's"));
  ASSERT_TRUE(peer.Close());
  EXPECT_EQ(Text(), "peer's");
  EXPECT_EQ(WinQueryClipbrdOwner(gHab), peer.Hwnd());
  // Still one: "lost" was dropped without emptying the clipboard, and "later" came when the peer
  // was no longer its owner.
  EXPECT_EQ(peer.OwnerMessages().size(), 1u);  // the first replacement's WM_DESTROYCLIPBOARD
}

TEST_F(ClipboardTest, OurTextGoesToTheDesktopAtClosingWithoutComingBack) {
  PmTestEnableDesktopClipboard(TRUE);
  ASSERT_TRUE(WinOpenClipbrd(gHab));
  ASSERT_TRUE(
      SetText("Gr\x81\xE1"
              "e\r\nzwei"));
  char buf[64];
  PmTestQueryDesktopText(buf, sizeof buf);
  EXPECT_STRNE(buf,
               "Gr\xC3\xBC\xC3\x9F"
               "e\nzwei");  // not before closing
  ASSERT_TRUE(WinCloseClipbrd(gHab));
  PmTestQueryDesktopText(buf, sizeof buf);
  EXPECT_STREQ(buf,
               "Gr\xC3\xBC\xC3\x9F"
               "e\nzwei");

  // The desktop reports our own text back: nothing changes here.
  HWND owner = Top(0, 0, 10, 10);
  ASSERT_TRUE(WinOpenClipbrd(gHab));
  // The owner is there as a witness: had the echoed text replaced the clipboard, this window would
  // get WM_DESTROYCLIPBOARD and lose its ownership.
  ASSERT_TRUE(WinSetClipbrdOwner(gHab, owner));
  WinCloseClipbrd(gHab);
  // Cleared so that the check below sees just the messages that the desktop's report causes.
  gLog.clear();
  ASSERT_TRUE(
      PmTestSetDesktopText("Gr\xC3\xBC\xC3\x9F"
                           "e\nzwei"));
  EXPECT_TRUE(Of(WM_DESTROYCLIPBOARD).empty());
  EXPECT_EQ(WinQueryClipbrdOwner(gHab), owner);
}

TEST_F(ClipboardTest, DelayedTextIsRenderedForTheDesktopWhenTheClipboardCloses) {
  PmTestEnableDesktopClipboard(TRUE);
  ClipPeer peer;
  peer.mOnRender = [](ClipPeer& p, ULONG fmt) {
    if (fmt == CF_TEXT) p.PutText("late\r\n");
  };
  ASSERT_TRUE(peer.OpenEmptyOwn());
  ASSERT_TRUE(peer.Announce(CF_TEXT, CFI_POINTER));
  EXPECT_TRUE(peer.OwnerMessages().empty());
  ASSERT_TRUE(peer.Close());
  // Announcing asked for nothing; closing sent the one WM_RENDERFMT, since the desktop needs the
  // text itself. With the bridge on, delayed text thus waits no longer than the close.
  ASSERT_EQ(peer.OwnerMessages().size(), 1u);
  char buf[64];
  PmTestQueryDesktopText(buf, sizeof buf);
  EXPECT_STREQ(buf, "late\n");
}

}  // namespace
}  // namespace wmtest
