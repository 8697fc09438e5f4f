// The drag services: DRAGINFO access per program, string handles, the RMF parse and the DrgDrag
// loop driven by scripted pointer and key input.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "../support/drag_peer.h"
#include "../support/modal_script.h"
#include "../support/reference_image.h"
#include "gpi/pels_io.h"
#include "pm/drg.h"
#include "wm_fixture.h"

using namespace wmtest;

// The sizes of the three drag structures are pinned at compile time, so a changed field width or
// padding stops the build before a test can run.
static_assert(sizeof(DRAGITEM) == 36);
static_assert(sizeof(DRAGIMAGE) == 24);
static_assert(sizeof(DRAGINFO) == 20);

namespace {

// Limits the log to the three messages that follow the pointer during a drag. Other DM_ messages,
// such as DM_PRINTOBJECT, are left out, so they cannot upset a comparison with DmLog().
bool IsDm(ULONG msg) {
  return msg == DM_DRAGOVER || msg == DM_DRAGLEAVE || msg == DM_DROP;
}

// Four windows of 100 by 100 stand in a row with gaps of 100 between them: the source at x 0 and
// the targets at 200, 400 and 600. A test first gives the answers with Answer(), then fills a
// script, then calls Drag(). Drag() does not return until the modal loop ends, so whatever should
// happen during the drag must already be a step of the script. Afterwards the test reads gLog,
// mOps and mPos.
class DragTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    mSource = Top(0, 0, 100, 100);
    mA = Top(200, 0, 100, 100);
    mB = Top(400, 0, 100, 100);
    mC = Top(600, 0, 100, 100);
    Run();
    // The messages of creating and showing the windows have arrived by now. Emptying the log here
    // lets each test begin with none of them in it.
    gLog.clear();
  }
  // Each window answers DM_DRAGOVER as the map says (others: DOR_NODROP), recording the
  // operation and position it was shown.
  void Answer(std::map<HWND, USHORT> answers) {
    // The map is captured by value because the handler is called long after Answer() has returned.
    // Returning false leaves a message to the window's usual handling.
    gHandler = [this, answers](HWND h, ULONG msg, MPARAM mp1, MPARAM, MRESULT* r) {
      if (msg != DM_DRAGOVER) return false;
      auto* di = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
      // The values are recorded before the answer is looked up, so a window that refuses adds an
      // entry too.
      mOps.push_back(di->usOperation);
      mPos.push_back({di->xDrop, di->yDrop});
      // A window that is missing from the map still answers, with DOR_NODROP. For instance, the
      // source refuses in every test that does not list it.
      auto it = answers.find(h);
      *r = MRFROM2SHORT(it == answers.end() ? DOR_NODROP : it->second, DO_MOVE);
      return true;
    };
  }
  // Presses button 2 on the source and runs DrgDrag with the script's steps.
  HWND Drag(PDRAGINFO di, qxtest::ModalScript& script, HPOINTER image = 0) {
    // The point (50, 50) is the middle of the source, so the loop starts over the source and that
    // window is the first to be asked.
    PmTestMouseMove(50, 50);
    PmTestMouseDown(2);
    Run();
    // The button press has put its own messages in the log. They are removed so that the log
    // begins with the drag.
    gLog.clear();
    DRAGIMAGE img{};
    img.cb = sizeof img;
    // The caller's image replaces the plain file pointer, and DRG_ICON tells the service that
    // hImage is a pointer handle.
    img.hImage = image ? image : WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    img.fl = DRG_ICON;
    // This call blocks while the script's steps run inside it. With VK_ENDDRAG the release of
    // button 2 ends the drag, so the scripts release button 2 and no other. The result is the
    // window that took the drop, or 0.
    HWND r = DrgDrag(mSource, di, &img, 1, VK_ENDDRAG, nullptr);
    // The last step of each script is the one that should end the drag, so a script that ran out
    // counts as a failure.
    EXPECT_FALSE(script.RanOut());
    return r;
  }
  // Reduces the log to pairs of window and message in order of arrival, which lets a whole drag be
  // compared with one expected list.
  std::vector<std::pair<HWND, ULONG>> DmLog() const {
    std::vector<std::pair<HWND, ULONG>> out;
    for (const Msg& m : gLog)
      if (IsDm(m.msg)) out.push_back({m.hwnd, m.msg});
    return out;
  }

  HWND mSource = 0, mA = 0, mB = 0, mC = 0;
  // mOps and mPos grow together, one entry for each DM_DRAGOVER that the handler of Answer() sees.
  // Drag() does not empty them, so a test with several drags has to clear what it reads.
  std::vector<USHORT> mOps;
  std::vector<POINTL> mPos;
};

// The middle window refuses and still gets its DM_DRAGOVER and DM_DRAGLEAVE, while the last one
// gets DM_DROP with no leave before it.
TEST_F(DragTest, OverLeaveAndDropInOrderAcrossThreeWindows) {
  Answer({{mA, DOR_DROP}, {mC, DOR_DROP}});
  PDRAGINFO di = DrgAllocDraginfo(1);
  qxtest::ModalScript script;
  script.Then([] { PmTestMouseMove(250, 50); })
      .Then([] { PmTestMouseMove(450, 50); })
      .Then([] { PmTestMouseMove(650, 40); })
      .Then([] { PmTestMouseUp(2); });
  EXPECT_EQ(Drag(di, script), mC);
  // The drop is a posted message, so the queue has to run before DM_DROP can be in the log.
  Run();
  using P = std::pair<HWND, ULONG>;
  std::vector<P> want = {{mSource, DM_DRAGOVER}, {mSource, DM_DRAGLEAVE}, {mA, DM_DRAGOVER},
                         {mA, DM_DRAGLEAVE},     {mB, DM_DRAGOVER},     {mB, DM_DRAGLEAVE},
                         {mC, DM_DRAGOVER},      {mC, DM_DROP}};
  EXPECT_EQ(DmLog(), want);
  // The drop point follows the pointer (screen coordinates).
  ASSERT_FALSE(mPos.empty());
  // The last step moves to y 40 while the others stay at 50, so a position left over from an
  // earlier window would show up here.
  EXPECT_EQ(mPos.back().x, 650);
  EXPECT_EQ(mPos.back().y, 40);
  EXPECT_EQ(di->hwndSource, mSource);
  // The source frees its own hold even after a successful drop.
  EXPECT_TRUE(DrgFreeDraginfo(di));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

// Checks which operation the target is shown. Without a key the preset passes through unchanged,
// Ctrl turns DO_DEFAULT into DO_COPY, and Shift wins over a preset DO_COPY and gives DO_MOVE.
TEST_F(DragTest, ModifierKeysSetTheOperation) {
  struct Case {
    USHORT key;  // 0: none
    USHORT preset;
    USHORT want;
  } cases[] = {
      {0, DO_DEFAULT, DO_DEFAULT},
      {0, DO_COPY, DO_COPY},
      {VK_CTRL, DO_DEFAULT, DO_COPY},
      {VK_SHIFT, DO_COPY, DO_MOVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The fixture lives through all the cases, so the operations of the case before must go first.
    mOps.clear();
    Answer({{mA, DOR_DROP}});
    PDRAGINFO di = DrgAllocDraginfo(1);
    di->usOperation = c.preset;
    qxtest::ModalScript script;
    // The key goes down inside the loop and before the move, so the first question to mA already
    // carries the changed operation.
    script.Then([&] {
          if (c.key) PmTestKeyDown(c.key, 0);
          PmTestMouseMove(250, 50);
        })
        .Then([] { PmTestMouseUp(2); });
    EXPECT_EQ(Drag(di, script), mA);
    // The key is released after the drag. Left down, it would still act as a modifier in the next
    // case.
    if (c.key) PmTestKeyUp(c.key, 0);
    Run();
    ASSERT_FALSE(mOps.empty());
    // The last entry is the one that counts: the source was asked first, before the key went down,
    // and was shown the preset.
    EXPECT_EQ(mOps.back(), c.want);
    EXPECT_TRUE(DrgFreeDraginfo(di));
  }
}

TEST_F(DragTest, EscCancelsWithALeave) {
  Answer({{mA, DOR_DROP}});
  // Key input goes to the focus window, so the source needs the focus for Esc to reach the drag.
  WinSetFocus(HWND_DESKTOP, mSource);
  PDRAGINFO di = DrgAllocDraginfo(1);
  qxtest::ModalScript script;
  script.Then([] { PmTestMouseMove(250, 50); }).Then([] { PmTestKeyPress(VK_ESC, 0); });
  EXPECT_EQ(Drag(di, script), 0u);
  Run();
  auto log = DmLog();
  ASSERT_FALSE(log.empty());
  // The leave goes to the window under the pointer and must be the last drag message, with no drop
  // after it.
  EXPECT_EQ(log.back(), std::make_pair(mA, static_cast<ULONG>(DM_DRAGLEAVE)));
  EXPECT_TRUE(Of(DM_DROP).empty());
  EXPECT_TRUE(DrgFreeDraginfo(di));
}

// A release over a window that has refused ends the drag with 0. The window gets exactly one leave
// in place of a drop.
TEST_F(DragTest, ReleaseAfterARefusalDropsNothing) {
  Answer({{mA, DOR_NODROPOP}});
  PDRAGINFO di = DrgAllocDraginfo(1);
  qxtest::ModalScript script;
  script.Then([] { PmTestMouseMove(250, 50); }).Then([] { PmTestMouseUp(2); });
  EXPECT_EQ(Drag(di, script), 0u);
  Run();
  EXPECT_TRUE(Of(DM_DROP).empty());
  EXPECT_EQ(Of(DM_DRAGLEAVE, mA).size(), 1u);
  EXPECT_TRUE(DrgFreeDraginfo(di));
}

TEST_F(DragTest, NeverDropIsNotAskedAgainUntilThePointerLeaves) {
  Answer({{mA, DOR_NEVERDROP}});
  PDRAGINFO di = DrgAllocDraginfo(1);
  qxtest::ModalScript script;
  // The moves to 250, 260 and 270 stay inside mA and cost one question. The move to 450 leaves it,
  // and the return to 250 asks again, which makes two in all.
  script.Then([] { PmTestMouseMove(250, 50); })
      .Then([] { PmTestMouseMove(260, 50); })
      .Then([] { PmTestMouseMove(270, 50); })
      .Then([] { PmTestMouseMove(450, 50); })
      .Then([] { PmTestMouseMove(250, 50); })
      .Then([] { PmTestMouseUp(2); });
  EXPECT_EQ(Drag(di, script), 0u);
  EXPECT_EQ(Of(DM_DRAGOVER, mA).size(), 2u);  // once per visit
  EXPECT_TRUE(DrgFreeDraginfo(di));
}

TEST_F(DragTest, ThePointerShowsTheImageOverADropTargetAndComesBack) {
  Answer({{mA, DOR_DROP}});
  HPOINTER before = WinQueryPointer(HWND_DESKTOP);
  // This pointer differs from the default that Drag() uses, so the check proves that the image
  // handed in is the one displayed.
  HPOINTER image = WinQuerySysPointer(HWND_DESKTOP, SPTR_MULTFILE, FALSE);
  HPOINTER overA = 0, overB = 0;
  PDRAGINFO di = DrgAllocDraginfo(1);
  qxtest::ModalScript script;
  // Each step sees the result of the move made by the step before it. That is why overA is read at
  // the start of the step that moves on to mB, and overB at the start of the step that moves back.
  script.Then([] { PmTestMouseMove(250, 50); })
      .Then([&] {
        overA = WinQueryPointer(HWND_DESKTOP);
        PmTestMouseMove(450, 50);
      })
      .Then([&] {
        overB = WinQueryPointer(HWND_DESKTOP);
        PmTestMouseMove(250, 50);
      })
      .Then([] { PmTestMouseUp(2); });
  EXPECT_EQ(Drag(di, script, image), mA);
  Run();
  EXPECT_EQ(overA, image);
  // mB answers DOR_NODROP, and over such a window the system's "illegal" pointer replaces the
  // image.
  EXPECT_EQ(overB, WinQuerySysPointer(HWND_DESKTOP, SPTR_ILLEGAL, FALSE));
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), before);
  // The screen under the image keeps the window's own pels: the image is an overlay.
  SetPaintColor(mA, 0x00336699);
  WinInvalidateRect(mA, nullptr, FALSE);
  Run();
  EXPECT_EQ(PmTestQueryPel(250, 35), 0x00336699u);
  EXPECT_TRUE(DrgFreeDraginfo(di));
}

TEST(DragStrings, HandlesAreSystemWide) {
  HSTR h = DrgAddStrHandle("DRM_OS2FILE");
  ASSERT_NE(h, 0u);
  char buf[64];
  // The returned length leaves out the terminating NUL: "DRM_OS2FILE" has 11 characters.
  EXPECT_EQ(DrgQueryStrName(h, sizeof buf, buf), 11u);
  EXPECT_STREQ(buf, "DRM_OS2FILE");
  EXPECT_EQ(DrgQueryStrName(h, 4, buf), 3u);  // cut to the buffer, NUL included
  EXPECT_STREQ(buf, "DRM");
  EXPECT_EQ(DrgQueryStrNameLen(h), 11u);
  EXPECT_EQ(DrgAddStrHandle(nullptr), 0u);

  PDRAGINFO di = DrgAllocDraginfo(2);
  ASSERT_NE(di, nullptr);
  DRAGITEM item{};
  item.hstrType = DrgAddStrHandle("Plain Text");
  item.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_TEXT>");
  // Item numbers start at 0, so with two items number 1 is the last and number 2 is refused. A
  // size that is one byte short is refused as well.
  EXPECT_TRUE(DrgSetDragitem(di, &item, sizeof item, 1));
  EXPECT_FALSE(DrgSetDragitem(di, &item, sizeof item, 2));
  EXPECT_FALSE(DrgSetDragitem(di, &item, sizeof item - 1, 0));
  EXPECT_EQ(DrgQueryDragitemCount(di), 2u);
  EXPECT_EQ(DrgQueryDragitemPtr(di, 1)->hstrType, item.hstrType);
  EXPECT_EQ(DrgQueryDragitemPtr(di, 2), nullptr);
  EXPECT_TRUE(DrgDeleteDraginfoStrHandles(di));
  // Deleting the strings of a DRAGINFO ends the handles stored in its items, and a query on such a
  // handle gives length 0.
  EXPECT_EQ(DrgQueryStrNameLen(item.hstrType), 0u);
  EXPECT_EQ(DrgQueryStrNameLen(h), 11u);  // handles of no item stay
  EXPECT_TRUE(DrgDeleteStrHandle(h));
  EXPECT_TRUE(DrgFreeDraginfo(di));
  // The pointer is now just a value to look up: the services answer 0 and FALSE for a block that
  // has been freed.
  EXPECT_EQ(DrgQueryDragitemCount(di), 0u);
  EXPECT_FALSE(DrgAccessDraginfo(di));
}

// A null format accepts any format of the mechanism. A group without a comma is skipped and the
// search goes on, so the pair after "<broken>" is still found. A group of three parts does not
// count, nor does a last pair without its closing bracket. Blanks after the comma do not matter.
TEST(DragStrings, VerifyRmfParsesPairsWithBlanks) {
  struct Case {
    const char* rmf;
    const char* mech;
    const char* fmt;
    BOOL want;
  } cases[] = {
      {"<DRM_OS2FILE,DRF_TEXT>", "DRM_OS2FILE", "DRF_TEXT", TRUE},
      {"<DRM_OS2FILE, DRF_TEXT>", "DRM_OS2FILE", "DRF_TEXT", TRUE},
      {"<DRM_QXINTERN,CF_TEXT>,<DRM_PRINT, DRF_UNKNOWN>", "DRM_PRINT", "DRF_UNKNOWN", TRUE},
      {"<DRM_QXINTERN,CF_TEXT>,<DRM_PRINT, DRF_UNKNOWN>", "DRM_PRINT", nullptr, TRUE},
      {"<DRM_QXINTERN,CF_TEXT>", "DRM_QXINTERN", "CF_BITMAP", FALSE},
      {"<DRM_QXINTERN,CF_TEXT>", "DRM_OS2FILE", nullptr, FALSE},
      {"<broken>,<DRM_OS2FILE,DRF_UNKNOWN>", "DRM_OS2FILE", "DRF_UNKNOWN", TRUE},
      {"<a,b,c>,<DRM_OS2FILE,DRF_UNKNOWN", "DRM_OS2FILE", nullptr, FALSE},
      {"", "DRM_OS2FILE", nullptr, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rmf);
    DRAGITEM item{};
    // Each case makes its own handle and deletes it again, so no string of one case is left for
    // the next.
    item.hstrRMF = DrgAddStrHandle(c.rmf);
    EXPECT_EQ(DrgVerifyRMF(&item, c.mech, c.fmt), c.want);
    DrgDeleteStrHandle(item.hstrRMF);
  }
}

// A program of its own (the peer kit's) with a visible window that takes access to the drag
// information it is shown, gives it back, and answers DOR_DROP.
class DragPeer {
 public:
  DragPeer(LONG x, LONG y) : mPeer(x, y) {
    mPeer.mOnDragOver = [this](PDRAGINFO di) {
      if (DrgAccessDraginfo(di)) {  // every access is given back: they count
        accessOk++;
        DrgFreeDraginfo(di);
      } else {
        accessRefused++;
      }
      return MRFROM2SHORT(DOR_DROP, DO_MOVE);
    };
    // Counted only when access was granted and given back, so a value of 1 proves that the drop
    // was handled in full.
    mPeer.mOnDrop = [this](PDRAGINFO di) {
      if (DrgAccessDraginfo(di) && DrgFreeDraginfo(di)) freed++;
    };
  }
  HWND Hwnd() const { return mPeer.Hwnd(); }
  // Tries to take access to a DRAGINFO it was never shown.
  void Probe(PDRAGINFO di) {
    // The attempt runs in the peer's program, not in the caller's, because access is granted to a
    // program.
    mPeer.Run([&] { (DrgAccessDraginfo(di) ? accessOk : accessRefused)++; });
  }
  // These counters stand before mPeer on purpose. Members are destroyed in reverse order, so the
  // peer and its callbacks are gone before the counters they write to.
  std::atomic<int> accessOk{0}, accessRefused{0}, freed{0};

 private:
  dragtest::DragPeer mPeer;
};

// Follows one DRAGINFO through two programs: refused to one that was not shown it, granted to the
// target during the drag, and kept alive until the source frees it too.
TEST_F(DragTest, AccessIsPerProgramAndTheInfoGoesWithTheLastHolder) {
  DragPeer target(800, 0), bystander(800, 200);
  PDRAGINFO di = DrgAllocDraginfo(1);
  bystander.Probe(di);
  EXPECT_EQ(bystander.accessRefused.load(), 1);  // never offered it

  // No handler of the test may answer here, because the answer has to come from the peer.
  gHandler = nullptr;
  qxtest::ModalScript script;
  script.Then([] { PmTestMouseMove(850, 50); }).Then([] { PmTestMouseUp(2); });
  EXPECT_EQ(Drag(di, script), target.Hwnd());
  // The number of questions is not fixed, so one or more will do, but not one access may have been
  // refused.
  EXPECT_GE(target.accessOk.load(), 1);
  EXPECT_EQ(target.accessRefused.load(), 0);
  // The drop is posted to the peer's queue; it frees its access there. A send is taken before
  // a post that is already waiting, so one send does not make sure the drop has run: each send
  // lets the peer go round its queue once more.
  for (int i = 0; i < 1000 && target.freed.load() == 0; ++i) WinSendMsg(target.Hwnd(), WM_NULL, 0, 0);
  EXPECT_EQ(target.freed.load(), 1);
  // The source still holds it: the block is there until it frees too.
  EXPECT_EQ(DrgQueryDragitemCount(di), 1u);
  // The source has one hold. The first free gives it back and the second finds nothing to free.
  EXPECT_TRUE(DrgFreeDraginfo(di));
  EXPECT_FALSE(DrgFreeDraginfo(di));
  EXPECT_EQ(DrgQueryDragitemCount(di), 0u);
}

// The printer and the shredder are targets that do no work at first. They ask the window named in
// the item, and when it answers DRR_SOURCE they end the conversation with success.
TEST_F(DragTest, PrinterAndShredderObjectsAskTheItemsWindow) {
  HWND printer = DrgCreatePrinterObject(HWND_DESKTOP, "PDF", 200, 300, 90, 50);
  HWND shredder = DrgCreateShredder(HWND_DESKTOP, 400, 300, 90, 50);
  ASSERT_TRUE(printer && shredder);
  EXPECT_EQ(DrgCreatePrinterObject(HWND_DESKTOP, "", 0, 0, 10, 10), 0u);
  Run();
  // Their look: a raised box in the button colours with the queue's name or "Shredder".
  for (auto [h, name] : {std::pair{printer, "drag_printer"}, std::pair{shredder, "drag_shredder"}}) {
    // One value for each pel, 90 times 50 or 4500 in all, and the capture must fill exactly that
    // many.
    std::vector<ULONG> pels(90 * 50);
    ASSERT_EQ(PmTestCapture(h, nullptr, pels.data(), ULONG(pels.size())), pels.size());
    qxtest::CheckReferenceImage(std::vector<uint32_t>(pels.begin(), pels.end()), 90, 50,
                                std::string("wm/reference/") + name + ".png", name);
  }
  std::string asked;
  std::vector<ULONG> asks, ends;
  gHandler = [&](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* r) {
    // The questions go to hwndItem, which is the source here. Messages to other windows are left
    // alone.
    if (h != mSource) return false;
    if (msg == DM_PRINTOBJECT) {
      asks.push_back(msg);
      // The name is copied into a string while the message is being handled, so the check at the
      // end does not depend on the sender's structure.
      asked = static_cast<PPRINTDEST>(PVOIDFROMMP(mp2))->pszPrinter;
      EXPECT_EQ(static_cast<PDRAGITEM>(PVOIDFROMMP(mp1))->ulItemID, 7u);
    } else if (msg == DM_DISCARDOBJECT) {
      asks.push_back(msg);
    } else if (msg == DM_ENDCONVERSATION) {
      EXPECT_EQ(LONGFROMMP(mp1), 7);
      ends.push_back(LONGFROMMP(mp2));
      return true;
    } else {
      return false;
    }
    *r = (MRESULT)DRR_SOURCE;
    return true;
  };
  struct Case {
    const char* rmf;
    LONG x;
    HWND want;
    ULONG ask;
  } cases[] = {
      {"<DRM_QXINTERN,CF_TEXT>,<DRM_PRINT, DRF_UNKNOWN>", 240, printer, DM_PRINTOBJECT},
      {"<DRM_DISCARD,DRF_UNKNOWN>", 440, shredder, DM_DISCARDOBJECT},
      {"<DRM_DISCARD,DRF_UNKNOWN>", 240, 0, 0},  // the printer takes only what prints
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rmf);
    asks.clear();
    ends.clear();
    PDRAGINFO di = DrgAllocDraginfo(1);
    DRAGITEM item{};
    // These two fields decide who is asked and which number comes back in DM_PRINTOBJECT and
    // DM_ENDCONVERSATION.
    item.hwndItem = mSource;
    item.ulItemID = 7;
    item.hstrRMF = DrgAddStrHandle(c.rmf);
    item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
    DrgSetDragitem(di, &item, sizeof item, 0);
    qxtest::ModalScript script;
    script.Then([&] { PmTestMouseMove(c.x, 320); }).Then([] { PmTestMouseUp(2); });
    EXPECT_EQ(Drag(di, script), c.want);
    Run();
    if (c.ask) {
      // Comparing whole lists also checks the count: one question of the right kind and one
      // ending.
      EXPECT_EQ(asks, std::vector<ULONG>{c.ask});
      EXPECT_EQ(ends, std::vector<ULONG>{DMFL_TARGETSUCCESSFUL});
    } else {
      EXPECT_TRUE(asks.empty());
      // When nothing was dropped, the strings are still the test's to delete.
      DrgDeleteDraginfoStrHandles(di);
    }
    EXPECT_TRUE(DrgFreeDraginfo(di));
    EXPECT_FALSE(DrgAccessDraginfo(di));  // the object let go of its own access
  }
  EXPECT_EQ(asked, "PDF");  // the queue's first print device
  WinDestroyWindow(printer);
  WinDestroyWindow(shredder);
}

// Takes pictures of the target window before, during and after a drag, with the pointer drawn in
// or left out.
TEST_F(DragTest, TheImageShowsOnTheScreenMidDragAndLeavesNoTrace) {
  Answer({{mA, DOR_DROP}});
  SetPaintColor(mA, 0x00336699);
  WinInvalidateRect(mA, nullptr, FALSE);
  Run();
  // Writes the window to a PNG file and reads the pels back. Each call overwrites the same file,
  // so the pels are returned as a copy.
  auto shot = [this](bool pointer) {
    std::string path = qxtest::OutputDir() + "/drag_image_shot.png";
    std::vector<uint32_t> pels;
    LONG cx = 0, cy = 0;
    EXPECT_TRUE(PmTestWriteWindowPng(mA, path.c_str(), pointer));
    EXPECT_TRUE(pm::ReadPelsPng(path, &pels, &cx, &cy));
    return pels;
  };
  std::vector<uint32_t> before = shot(false), during, plain;
  PDRAGINFO di = DrgAllocDraginfo(1);
  qxtest::ModalScript script;
  script.Then([] { PmTestMouseMove(250, 50); })
      .Then([&] {
        // By this step mA has answered the move of the first step, so the image is showing. Both
        // pictures must be taken before the release, which ends the drag.
        during = shot(true);
        plain = shot(false);
        PmTestMouseUp(2);
      });
  EXPECT_EQ(Drag(di, script), mA);
  Run();
  EXPECT_NE(during, before);  // the image is there, over the window
  EXPECT_EQ(plain, before);   // as an overlay: the window's pels are its own
  // The ordinary pointer still stands over mA after the drop and would be drawn into the next
  // picture, so it is moved away first.
  PmTestMouseMove(50, 50);
  Run();
  EXPECT_EQ(shot(true), before);  // with the pointer away, nothing of the image remains
  EXPECT_TRUE(DrgFreeDraginfo(di));
}

TEST_F(DragTest, OnlyOneDragRunsAtATime) {
  PDRAGINFO di = DrgAllocDraginfo(1);
  // Starts at a value other than 0, so the later check proves that the nested DrgDrag really
  // returned 0.
  HWND inner = 1;
  qxtest::ModalScript script;
  script.Then([&] {
    EXPECT_TRUE(DrgQueryDragActive());
    // This call is made from inside the outer loop. It must come back at once and leave the outer
    // drag running, which then ends with the release below.
    inner = DrgDrag(mSource, di, nullptr, 0, VK_ENDDRAG, nullptr);
    PmTestMouseUp(2);
  });
  // No window was told to accept, so the outer drag ends without a target.
  EXPECT_EQ(Drag(di, script), 0u);
  EXPECT_EQ(inner, 0u);
  EXPECT_FALSE(DrgQueryDragActive());
  EXPECT_TRUE(DrgFreeDraginfo(di));
  EXPECT_EQ(DrgDrag(mSource, di, nullptr, 0, VK_ENDDRAG, nullptr), 0u);  // freed
}

}  // namespace
