// Drag and drop in the library: the drag data and its rendering on demand, the item strings,
// drags between windows of the program driven by scripted pointer input, and drags with
// other programs (the peer kit): the 0x10A0 blocks both ways, rendering files, the printer
// and shredder objects, a target that ends, and the document drag of a system menu.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drag_peer.h"
#include "exchange/DragImpl.h"
#include "graphics/GraphicsImpl.h"
#include "lib_desk.h"
#include "modal_script.h"
#include "temp_dir.h"

namespace {

using dragtest::DragPeer;
using dragtest::PeerItem;

// Turns the library's y, counted downwards, into the platform's, counted upwards. It has to match
// the height of the test desktop.
constexpr LONG kScreenH = 768;

// One recorded call of QueryDrop or Drop. The position is in the pixels of the window that was
// called, not of the screen.
struct DropCall {
  std::string mKind;  // "over", "leave", "drop"
  DropAction meAction;
  Point maPos;
};

// A window that writes down what the drag asks of it and answers as the test has set it. It takes
// part as a target only after EnableDrop; without that it can still be the source.
class DropWin : public Window {
 public:
  DropWin() : Window(nullptr) {}
  // Leaving the window is reported through this same call, so the kind is taken from the event and
  // not from the method.
  BOOL QueryDrop(const DropEvent& r) override {
    maCalls.push_back({r.IsLeaveWindow() ? "leave" : "over", r.GetAction(), r.GetPosPixel()});
    return mbAccept;
  }
  BOOL Drop(const DropEvent& r) override {
    maCalls.push_back({"drop", r.GetAction(), r.GetPosPixel()});
    // Runs inside Drop because this is when a target can paste: after a drop from another program
    // the server's items are cleared.
    if (mpOnDrop) mpOnDrop();
    return mbAcceptDrop;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> a;
    for (const DropCall& c : maCalls) a.push_back(c.mKind);
    return a;
  }
  // mbAccept answers while the pointer moves, mbAcceptDrop answers the drop itself. Setting them
  // apart lets a window agree first and refuse at the end.
  BOOL mbAccept = TRUE;
  BOOL mbAcceptDrop = TRUE;
  std::function<void()> mpOnDrop;
  std::vector<DropCall> maCalls;
};

// Counts the drag-over messages the library's windows get and keeps the last DRAGINFO.
int sDragOvers = 0;
// May point to freed memory once a drag has ended. The tests pass it to DrgAccessDraginfo, which
// must then fail, and do not read through it.
PDRAGINFO spLastInfo = nullptr;
// Watches without interfering: it returns 0 and leaves the result alone, so the message goes on to
// its window.
int CountHook(unsigned long, unsigned long nMsg, void* p1, void*, void*&) {
  if (nMsg == DM_DRAGOVER) {
    ++sDragOvers;
    spLastInfo = static_cast<PDRAGINFO>(p1);
  }
  return 0;
}

// A request handler that records its calls and renders what it is told to.
class LogServer : public DragServer {
 public:
  // Keeps the log by reference and the name as a bare pointer; both must outlive the server.
  // Servers are asked in the order they were made.
  LogServer(std::vector<std::string>& rLog, const char* pName) : mrLog(rLog), mpName(pName) {}
  void Request() override {
    mrLog.push_back(std::string(mpName) + " " + std::to_string(GetRequestItem()) + "/" +
                    std::to_string(GetRequestFormat()) + (IsRequestName() ? " name" : ""));
    // Tried during each request to record that announcing a format is refused while one is being
    // rendered.
    mbInnerCopyRequest = CopyRequest(FORMAT_BITMAP);
    // An empty text or file name means that this server does not answer. The request is in the log
    // all the same.
    if (maText.Len() && GetRequestFormat() == FORMAT_STRING) CopyString(maText);
    if (maFile.Len() && GetRequestFormat() == FORMAT_FILE) CopyFile(maFile);
  }
  String maText, maFile;
  // Starts as TRUE, so a FALSE can come only from a refused call inside Request.
  BOOL mbInnerCopyRequest = TRUE;

 private:
  std::vector<std::string>& mrLog;
  const char* mpName;
};

// A 24-bit bitmap block of cx x cy pels as the 0x10A0 layout has it, pel (x, y) coloured
// from its position.
std::vector<char> BitmapBlock(ULONG cx, ULONG cy, USHORT nBits = 24) {
  // Up to 8 bits per pel there is a colour table of four bytes per entry: 8 bits give 256 entries
  // or 1024 bytes, 24 bits give none.
  ULONG nTable = nBits <= 8 ? (1u << nBits) * 4 : 0;
  // Rows are filled up to a multiple of four bytes. Three pels of 24 bits are 72 bits, (72 + 31) /
  // 32 = 3, so 12 bytes; five pels give 16.
  ULONG nRow = (nBits * cx + 31) / 32 * 4;
  // Header, table and rows lie one after the other. The 3 x 2 block of 24 bits is 64 + 2 * 12 = 88
  // bytes long, the 4 x 2 block of 8 bits 64 + 1024 + 2 * 4 = 1096.
  std::vector<char> a(64 + nTable + nRow * cy, 0);
  // Writes the number low byte first, whatever the byte order of the machine.
  auto put32 = [&](size_t o, ULONG v) {
    for (int i = 0; i < 4; ++i) a[o + i] = char(v >> (8 * i));
  };
  // The header begins with its own length, then width at 4, height at 8, planes at 12 and bits per
  // pel at 14. The tests damage single fields by these offsets.
  put32(0, 64);
  put32(4, cx);
  put32(8, cy);
  a[12] = 1;
  a[14] = char(nBits);
  for (ULONG i = 0; i < nTable / 4; ++i) a[64 + 4 * i] = char(i * 7);
  // Fills just the bytes that hold pels, 9 of the 12 in a row of three. The zero padding lets a
  // block be compared byte for byte with the one the library builds.
  for (ULONG y = 0; y < cy; ++y)
    for (ULONG b = 0; b < (nBits * cx + 7) / 8; ++b)  // the row's padding stays zero
      a[64 + nTable + y * nRow + b] = char(y * 31 + b * 3 + 1);
  return a;
}

// Puts three windows side by side: A is the source, B takes drops, C does not. A test stores drag
// data, writes a script of pointer steps and lets DragFromA play it; the windows' call lists, the
// hook's count and the returned action then show what happened.
class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mpDesk = std::make_unique<qxdesk::LibDesk>("/opt/dragtest/bin/dragtest");
    ASSERT_TRUE(mpDesk->IsStarted());
    sDragOvers = 0;
    spLastInfo = nullptr;
    Sysdepen::ChangeHook(CountHook);
    mpA = std::make_unique<DropWin>();
    mpB = std::make_unique<DropWin>();
    mpC = std::make_unique<DropWin>();
    // The windows cover x from 0, 200 and 400, each 100 wide, with gaps between them. A screen x
    // of 250 is therefore column 50 of B.
    PlaceWin(*mpA, 0, 0);
    PlaceWin(*mpB, 200, 0);
    PlaceWin(*mpC, 400, 0);
    mpB->EnableDrop();
    // Parks the pointer outside the three windows, so a first move in a test really enters one of
    // them.
    PmTestMouseMove(1000, 5);
    Run();
  }
  // The drag data belongs to the library and not to a window, so it is cleared here or it could
  // reach the next test. The windows go while the library still runs.
  void TearDown() override {
    Sysdepen::ChangeHook(nullptr);
    DragServer::Clear();
    mpA.reset();
    mpB.reset();
    mpC.reset();
    Run();
  }
  static void Run() { PmTestRunQueues(); }
  static void PlaceWin(Window& r, short x, short y) {
    // The position is counted from the top left of the desktop, so the tests use the same numbers
    // in MoveTo.
    r.SetPosSizePixel(Point(x, y), Size(100, 100));
    r.Show();
    Run();
  }
  // The screen point (PM, y upwards) of a library point on the desktop.
  static void MoveTo(LONG x, LONG y) { PmTestMouseMove(x, kScreenH - 1 - y); }
  // Presses button 1 on window A and runs the drag with the script.
  DropAction DragFromA(qxtest::ModalScript& rScript, USHORT nOptions) {
    MoveTo(50, 50);
    PmTestMouseDown(1);
    // Delivers the button press before the drag begins, so that it is not left for the drag's own
    // loop.
    Run();
    // Does not return until the drag is over. The script is not passed in: it feeds its steps to
    // the drag loop simply by being alive.
    DropAction e = mpA->ExecuteDrag(Pointer(POINTERSTYLE_FILE), Pointer(), nOptions);
    // A script that ran out means the loop wanted more input than the test expected, for instance
    // because a drop did not end it.
    EXPECT_FALSE(rScript.RanOut());
    Run();
    return e;
  }

  // Not reset in TearDown: it goes with the fixture, after the windows that need it.
  std::unique_ptr<qxdesk::LibDesk> mpDesk;
  std::unique_ptr<DropWin> mpA, mpB, mpC;
};

// Data is stored into the current item, and NewItem starts the next one. The first item needs no
// NewItem.
TEST_F(DragTest, StoringReplacesAFormatAndPastingFindsItByItem) {
  DragServer::CopyString(String("one"));
  DragServer::CopyString(String("two"));  // replaces
  DragServer::CopyData("\x01\x02\x03", 3, 0xC123);
  DragServer::NewItem();
  DragServer::CopyFile(String("/tmp/x.txt"));
  int nPrivate = 0;
  DragServer::CopyPrivateData(&nPrivate);
  ASSERT_EQ(DragServer::GetItemCount(), 2);
  // Two and not three: the second string took the place of the first. 0xC123 therefore sits at
  // index 1, and index 2 is past the end and reads 0.
  EXPECT_EQ(DragServer::GetFormatCount(0), 2);
  EXPECT_EQ(DragServer::GetFormat(0, 1), 0xC123u);
  EXPECT_EQ(DragServer::GetFormat(0, 2), 0u);
  EXPECT_EQ(DragServer::PasteString(0), String("two"));
  EXPECT_EQ(DragServer::GetDataLen(0, 0xC123), 3u);
  char aBuf[4] = {};
  // The buffer takes 2 of the 3 bytes. It was zeroed before, so the third byte shows that nothing
  // was written past the limit.
  EXPECT_TRUE(DragServer::PasteData(0, aBuf, 2, 0xC123));
  EXPECT_EQ(std::string(aBuf, 3), std::string("\x01\x02\0", 3));
  EXPECT_EQ(DragServer::PasteFile(1), String("/tmp/x.txt"));
  EXPECT_EQ(DragServer::PastePrivateData(1), &nPrivate);
  // Absent items and formats.
  EXPECT_EQ(DragServer::PasteString(1), String());
  EXPECT_EQ(DragServer::GetFormatCount(7), 0);
  EXPECT_FALSE(DragServer::HasFormat(7, FORMAT_STRING));
  EXPECT_FALSE(DragServer::PasteData(9, aBuf, 2, 0xC123));
  EXPECT_EQ(DragServer::PastePrivateData(0), nullptr);
  DragServer::Clear();
  EXPECT_EQ(DragServer::GetItemCount(), 0);
}

TEST_F(DragTest, ARequestedFormatIsRenderedByEveryServerInOrder) {
  std::vector<std::string> aLog;
  LogServer aFirst(aLog, "first"), aSecond(aLog, "second");
  // Only the second server can answer. The first is asked anyway and does not stop the search by
  // rendering nothing.
  aSecond.maText = String("rendered");
  DragServer::CopyString(String("item 0"));
  DragServer::NewItem();
  // Announced in item 1, because NewItem came before it. The log entry "1/1" is the item number
  // and then the format, text being 1.
  EXPECT_TRUE(DragServer::CopyRequest(FORMAT_STRING));
  EXPECT_EQ(DragServer::PasteString(1), String("rendered"));
  EXPECT_EQ(aLog, (std::vector<std::string>{"first 1/1", "second 1/1"}));
  EXPECT_FALSE(aFirst.mbInnerCopyRequest);  // inside a request
  EXPECT_EQ(DragServer::GetRequestFormat(), 0u);
  // Rendered once: the copy answers now.
  aLog.clear();
  EXPECT_EQ(DragServer::PasteString(1), String("rendered"));
  EXPECT_TRUE(aLog.empty());
  // Nobody renders: nothing, and the entry stays requested.
  EXPECT_TRUE(DragServer::CopyRequest(0xC200));
  EXPECT_EQ(DragServer::GetDataLen(1, 0xC200), 0u);
  EXPECT_TRUE(DragServer::HasFormat(1, 0xC200));
}

// The type string and the mechanism string tell a target what an item offers. Private data appears
// in neither, and of the options used here PRINT and DISCARD add a mechanism, while COPY and MOVE
// add none.
TEST_F(DragTest, ItemStringsByFormatAndOptions) {
  ULONG nReg = Exchange::RegisterFormatName(String("Drag Test Format"));
  struct Case {
    std::vector<ULONG> maFormats;
    USHORT mnOptions;
    // A registered format gets a numbered type, DRT_QXFORMAT1, while its mechanism carries the
    // registered name. A file is "Unknown" as a type.
    const char* mpType;
    const char* mpRMF;
  } aCases[] = {
      {{FORMAT_STRING, FORMAT_FILE}, DRAGOPT_COPY | DRAGOPT_PRINT, "Plain Text,Unknown",
       "<DRM_QXINTERN,CF_TEXT>,<DRM_OS2FILE,DRF_UNKNOWN>,<DRM_PRINT, DRF_UNKNOWN>"},
      {{FORMAT_PRIVATE}, DRAGOPT_MOVE, "", ""},
      {{FORMAT_BITMAP, FORMAT_PRIVATE, FORMAT_GDIMETAFILE}, DRAGOPT_DISCARD, "Bitmap,Metafile",
       "<DRM_QXINTERN,CF_BITMAP>,<DRM_QXINTERN,CF_METAFILE>,<DRM_DISCARD, DRF_UNKNOWN>"},
      {{nReg}, DRAGOPT_COPY, "DRT_QXFORMAT1", "<DRM_QXINTERN,Drag Test Format>"},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.mpRMF);
    DragServer::Clear();
    // Announcing the formats is enough, as the strings are built from format numbers and options
    // and need no data.
    for (ULONG f : c.maFormats) DragServer::CopyRequest(f);
    auto* pItem = static_cast<Container*>(internal::DragData()->mpItems->GetObject(0));
    std::string aType, aRMF;
    internal::DragItemStrings(*pItem, c.mnOptions, aType, aRMF);
    EXPECT_EQ(aType, c.mpType);
    EXPECT_EQ(aRMF, c.mpRMF);
  }
}

TEST(DragNames, FileNamesSplitIntoContainerAndSource) {
  // The name is cut after its last slash or backslash. "C:DATA.TXT" has neither, so the cut falls
  // after the drive and a backslash is added: "C:\" and "DATA.TXT". Without folder or drive the
  // container is empty, and a name ending in a slash has an empty source.
  struct Case {
    const char *mpName, *mpContainer, *mpSource;
  } aCases[] = {
      {"C:DATA.TXT", "C:\\", "DATA.TXT"},
      {"FILE", "", "FILE"},
      {"/home/u/a.txt", "/home/u/", "a.txt"},
      {"C:\\DIR\\B.DOC", "C:\\DIR\\", "B.DOC"},
      {"dir/", "dir/", ""},
  };
  for (const Case& c : aCases) {
    std::string aContainer, aSource;
    internal::SplitDragFileName(c.mpName, aContainer, aSource);
    EXPECT_EQ(aContainer, c.mpContainer) << c.mpName;
    EXPECT_EQ(aSource, c.mpSource) << c.mpName;
  }
}

TEST_F(DragTest, NoOptionsOrNoItemsRefuseWithoutAPlatformCall) {
  qxtest::ModalScript aScript;  // no steps: a drag loop would run out of them
  // String handles are numbered one after the other here, so two probes around the refused drags
  // show whether a handle was made between them.
  HSTR hBefore = DrgAddStrHandle("probe");
  // Tried before anything is stored. The second call has an item but no options, so each refusal
  // has its own cause.
  EXPECT_EQ(mpA->ExecuteDrag(Pointer(), Pointer(), DRAGOPT_COPY), DROPACTION_NONE);  // no items
  DragServer::CopyString(String("x"));
  EXPECT_EQ(mpA->ExecuteDrag(Pointer(), Pointer(), 0), DROPACTION_NONE);
  HSTR hAfter = DrgAddStrHandle("probe");
  EXPECT_EQ(hAfter, hBefore + 1);  // no string handle was made between
  EXPECT_EQ(aScript.Ran(), 0u);
  DrgDeleteStrHandle(hBefore);
  DrgDeleteStrHandle(hAfter);
}

TEST_F(DragTest, SameProgramDragAsksQueryDropAndDropsWithTheOperation) {
  struct Case {
    // Without a key the drag moves; Ctrl turns it into a copy, since both options are given.
    USHORT mnKey;
    DropAction meWant;
  } aCases[] = {{0, DROPACTION_MOVE}, {VK_CTRL, DROPACTION_COPY}};
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.mnKey);
    mpB->maCalls.clear();
    DragServer::Clear();
    DragServer::CopyString(String("dragged"));
    String aSeen;
    // Pastes during the drop, the moment a real target would, and keeps the result for the check
    // after the drag.
    mpB->mpOnDrop = [&] { aSeen = DragServer::PasteString(0); };
    qxtest::ModalScript aScript;
    aScript
        .Then([&] {
          // Pressed while the pointer is still over A. The next step then brings the pointer to B
          // with Ctrl already down.
          if (c.mnKey) PmTestKeyDown(c.mnKey, 0);
          MoveTo(250, 30);
        })
        .Then([] { MoveTo(260, 45); })
        .Then([] { PmTestMouseUp(1); });
    EXPECT_EQ(DragFromA(aScript, DRAGOPT_MOVE | DRAGOPT_COPY), c.meWant);
    // Released so that the key does not carry over into what follows.
    if (c.mnKey) PmTestKeyUp(c.mnKey, 0);
    // Pressing the key asks again where the pointer is.
    std::vector<std::string> aWant{"over", "over", "drop"};
    // With Ctrl the list is over, over, over, drop; without it, over, over, drop.
    if (c.mnKey) aWant.insert(aWant.begin(), "over");
    ASSERT_EQ(mpB->Kinds(), aWant);
    // Counts from the end because the list may have one more entry at the front: -2 and -1 are the
    // two moves, 0 is the drop. Screen point 250 / 30 is 50 / 30 in B.
    const DropCall* pLast = &mpB->maCalls.back();
    EXPECT_EQ(pLast[-2].maPos, Point(50, 30));  // B's own coordinates, y downwards
    EXPECT_EQ(pLast[-1].maPos, Point(60, 45));
    EXPECT_EQ(pLast[-1].meAction, c.meWant);
    EXPECT_EQ(pLast->meAction, c.meWant);
    EXPECT_EQ(aSeen, String("dragged"));
    EXPECT_FALSE(DrgAccessDraginfo(spLastInfo));  // freed
  }
}

// Without DRAGOPT_DEFAULTCOPY a drag with no key pressed comes out as a move; with it B is asked
// about a copy from the first call on.
TEST_F(DragTest, DefaultCopyStartsAsACopyAndMovingOutCallsTheLeave) {
  DragServer::CopyString(String("x"));
  HPOINTER hOver = 0;
  qxtest::ModalScript aScript;
  aScript.Then([] { MoveTo(250, 30); })
      .Then([&] {
        // Read at the start of the next step, when the first move has been handled and the pointer
        // shows B's answer.
        hOver = WinQueryPointer(HWND_DESKTOP);
        MoveTo(255, 30);
      })
      .Then([] { MoveTo(450, 30); })  // C takes no drops
      .Then([] { MoveTo(250, 40); })
      .Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_COPY | DRAGOPT_DEFAULTCOPY), DROPACTION_COPY);
  // The two moves inside B, the leave caused by going to C, the return and the drop. C has not
  // enabled drops, so it is not asked.
  EXPECT_EQ(mpB->Kinds(), (std::vector<std::string>{"over", "over", "leave", "over", "drop"}));
  // Over a window that takes the drop the drag pointer is the image.
  EXPECT_EQ(hOver, Sysdepen::GethPointer(Pointer(POINTERSTYLE_FILE)));
  EXPECT_NE(hOver, 0u);
  EXPECT_TRUE(mpC->maCalls.empty());
  EXPECT_EQ(mpB->maCalls[0].meAction, DROPACTION_COPY);
}

// The library remembers the window the pointer was last over so that it can report a leave. When
// that window is destroyed the memory of it has to go too, or the next move would call a dead
// object.
TEST_F(DragTest, ATargetDestroyedDuringTheDragIsNotCalledAgain) {
  DragServer::CopyString(String("x"));
  int nCallsAfter = 0;
  qxtest::ModalScript aScript;
  aScript.Then([] { MoveTo(250, 30); })
      .Then([&] {
        mpB.reset();  // B accepted and goes
        MoveTo(50, 50);
      })
      .Then([] { MoveTo(450, 30); })  // leaving A would have left B too
      .Then([&] {
        // C takes no drops, so its list stays empty, and letting go over it ends the drag with no
        // action.
        nCallsAfter = int(mpC->maCalls.size());
        PmTestMouseUp(1);
      });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_MOVE), DROPACTION_NONE);
  EXPECT_EQ(nCallsAfter, 0);
  mpB = std::make_unique<DropWin>();  // for TearDown
}

TEST_F(DragTest, ARefusingWindowShowsTheNoDropPointerAndEscCancels) {
  DragServer::CopyString(String("x"));
  mpB->mbAccept = FALSE;
  HPOINTER hOver = 0;
  qxtest::ModalScript aScript;
  aScript.Then([] { MoveTo(250, 30); })
      .Then([&] {
        hOver = WinQueryPointer(HWND_DESKTOP);
        PmTestKeyPress(VK_ESC, 0);
      });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_MOVE), DROPACTION_NONE);
  // Esc ended the drag with the button still down, so it is released by hand before the second
  // drag presses it again.
  PmTestMouseUp(1);
  Run();
  EXPECT_EQ(hOver, WinQuerySysPointer(HWND_DESKTOP, SPTR_ILLEGAL, FALSE));
  // One question and nothing more: a window that refused gets no leave and no drop when the drag
  // is cancelled.
  EXPECT_EQ(mpB->Kinds(), (std::vector<std::string>{"over"}));
  ASSERT_NE(spLastInfo, nullptr);
  // Cancelling has to free the drag information just as a completed drop does.
  EXPECT_FALSE(DrgAccessDraginfo(spLastInfo));
  // A refused drop ends as nothing, too.
  mpB->mbAccept = TRUE;
  // B now agrees while the pointer moves and refuses in Drop; that last answer decides the result.
  mpB->mbAcceptDrop = FALSE;
  qxtest::ModalScript aDrop;
  aDrop.Then([] { MoveTo(250, 30); }).Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(DragFromA(aDrop, DRAGOPT_MOVE), DROPACTION_NONE);
}

// A platform control of the library takes drops through its own procedure.
class DropButton : public PushButton {
 public:
  explicit DropButton(Window* pParent) : PushButton(pParent) {}
  // Positions are kept for moves and leaves are only counted, so the test can check the two apart.
  BOOL QueryDrop(const DropEvent& r) override {
    if (r.IsLeaveWindow())
      ++mnLeaves;
    else
      maPos.push_back(r.GetPosPixel());
    return TRUE;
  }
  BOOL Drop(const DropEvent&) override { return ++mnDrops, TRUE; }
  std::vector<Point> maPos;
  int mnDrops = 0, mnLeaves = 0;
};

TEST_F(DragTest, AControlTakesDropsAndItsParentKeepsItsOwn) {
  // Lives in the test body and is therefore destroyed before TearDown deletes B, its parent.
  DropButton aButton(mpB.get());
  // Covers 210 to 249 across and 10 to 39 down on the screen, as B starts at 200 / 0.
  aButton.SetPosSizePixel(Point(10, 10), Size(40, 30));
  aButton.EnableDrop();
  aButton.Show();
  Run();
  DragServer::CopyString(String("x"));
  qxtest::ModalScript aScript;
  aScript.Then([] { MoveTo(215, 15); })  // the button, 5 / 5 inside it
      .Then([] { MoveTo(280, 80); })      // B beside it
      .Then([] { MoveTo(220, 20); })
      .Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_COPY), DROPACTION_MOVE);
  // Screen points 215 / 15 and 220 / 20 become 5 / 5 and 10 / 10: the control gets its own
  // coordinates, not those of B.
  EXPECT_EQ(aButton.maPos, (std::vector<Point>{Point(5, 5), Point(10, 10)}));
  EXPECT_EQ(aButton.mnDrops, 1);
  EXPECT_EQ(aButton.mnLeaves, 1);  // moving onto B beside it
  // Going from B onto the button is a leave for B, although the button lies inside it. The drop
  // goes to the button alone.
  EXPECT_EQ(mpB->Kinds(), (std::vector<std::string>{"over", "leave"}));
  // Screen point 280 / 80 less B's origin 200 / 0.
  EXPECT_EQ(mpB->maCalls[0].maPos, Point(80, 80));
}

TEST_F(DragTest, DropHandlersDrawOnTheDragsPresentationSpaces) {
  DragServer::CopyString(String("x"));
  // Stays -1 if the drop handler never ran, so that the check for 1 fails in that case too.
  int nCached = -1;
  mpB->mpOnDrop = [&] {
    // Without a pen the brush alone colours the rectangle, right to its edge.
    mpB->ChangePen(Pen(PEN_NULL));
    mpB->ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
    mpB->DrawRect(Rectangle(Point(0, 0), Size(20, 20)));
    nCached = internal::GetPSCacheSlot(0) != nullptr;
  };
  qxtest::ModalScript aScript;
  aScript.Then([] { MoveTo(250, 30); }).Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_MOVE), DROPACTION_MOVE);
  EXPECT_EQ(nCached, 1);  // drawing took a PS into the cache
  // The presentation space used during the drop belongs to the drag, so none may remain in the
  // cache for later drawing.
  for (int i = 0; i < internal::kPSCacheSlots; ++i) EXPECT_EQ(internal::GetPSCacheSlot(i), nullptr);
  // Pel 5 / 5 of B, well inside the 20 x 20 rectangle, read from the screen itself. The mask drops
  // the top byte, which is no part of the colour.
  EXPECT_EQ(PmTestQueryPel(205, kScreenH - 1 - 5) & 0xFFFFFF, 0xFF0000u);
}

// A block comes from another process, so each length and count in it is checked against the
// block's real size before anything is read or allocated.
TEST(DragBlocks, BlocksFromAnotherProgramAreReadWithinTheirSize) {
  struct Case {
    const char* mpName;
    std::vector<char> maBlock;
    BOOL mbOk;
  };
  std::vector<char> aGood = BitmapBlock(3, 2), aGood8 = BitmapBlock(4, 2, 8);
  // Takes the block by value, so each case damages a copy and leaves the good block whole; cut
  // does the same.
  auto patched = [](std::vector<char> a, size_t nAt, char c) {
    a[nAt] = c;
    return a;
  };
  auto cut = [](std::vector<char> a, size_t n) {
    a.resize(a.size() - n);
    return a;
  };
  // Each refused case breaks one rule. Byte 11 is the top byte of the height: 0x7F makes it
  // 0x7F000002, and with 12 bytes a row the size no longer fits in 32 bits. The cut table leaves
  // 1096 - 932 = 164 bytes, the header and 100 bytes of the table.
  const Case aBitmaps[] = {
      {"24 bits", aGood, TRUE},
      {"8 bits with its table", aGood8, TRUE},
      {"short header", std::vector<char>(aGood.begin(), aGood.begin() + 40), FALSE},
      {"cbFix 40", patched(aGood, 0, 40), FALSE},
      {"bit count 3", patched(aGood, 14, 3), FALSE},
      {"two planes", patched(aGood, 12, 2), FALSE},
      {"no width", patched(aGood, 4, 0), FALSE},
      {"huge height", patched(aGood, 11, 0x7F), FALSE},
      {"bits one byte short", cut(aGood, 1), FALSE},
      {"table cut", cut(aGood8, 8 + 1024 - 100), FALSE},
  };
  for (const Case& c : aBitmaps) {
    Bitmap aBitmap;
    EXPECT_EQ(internal::ReadBitmapBlock(c.maBlock.data(), ULONG(c.maBlock.size()), aBitmap), c.mbOk)
        << c.mpName;
    // A refused block must leave no bitmap behind, not even a partly filled one.
    EXPECT_EQ(aBitmap.GethBitmap() != 0, c.mbOk != 0) << c.mpName;
  }
  // A length of four bytes, low byte first, then the data. Spare bytes at the end are allowed,
  // missing ones are not. With 0xFFFFFFFF, adding the four bytes of the length would wrap round to
  // 3, so that case catches a check made by plain addition.
  const Case aData[] = {
      {"exact", {3, 0, 0, 0, 'a', 'b', 'c'}, TRUE},
      {"longer block", {1, 0, 0, 0, 'a', 'b'}, TRUE},
      {"length past the end", {4, 0, 0, 0, 'a', 'b', 'c'}, FALSE},
      {"huge length", {char(0xFF), char(0xFF), char(0xFF), char(0xFF), 'a'}, FALSE},
      {"no length", {1, 0}, FALSE},
  };
  for (const Case& c : aData) {
    const char* p = nullptr;
    ULONG n = 0;
    EXPECT_EQ(internal::ReadDataBlock(c.maBlock.data(), ULONG(c.maBlock.size()), p, n), c.mbOk)
        << c.mpName;
  }
  // Text ends at a zero byte or at the block's end.
  String aText;
  // The block is 7 bytes long, but the zero at index 3 ends the text.
  ASSERT_TRUE(internal::ReadTextBlock("abc\0def", 7, aText));
  EXPECT_EQ(aText, String("abc"));
  // Only 4 bytes of the literal belong to the block, so the text must stop at "abcd" without
  // looking for a zero further on.
  ASSERT_TRUE(internal::ReadTextBlock("abcdef", 4, aText));
  EXPECT_EQ(aText, String("abcd"));
}

TEST_F(DragTest, ABadBlockFromAPeerLeavesTheEntryRequested) {
  DragPeer aPeer(600, 300);
  std::vector<char> aBad = BitmapBlock(3, 2);
  // One byte short of the 88 that a 3 x 2 bitmap needs.
  aBad.resize(aBad.size() - 1);
  aPeer.mOnExchange = [&](ULONG nFmt, ULONG) -> void* {
    if (nFmt == FORMAT_BITMAP) return dragtest::MakeBlock(aBad.data(), aBad.size());
    // The length says 255, but a single byte of data follows.
    return dragtest::MakeBlock("\xFF\0\0\0x", 5);  // longer than the block
  };
  ULONG nReg = Exchange::RegisterFormatName(String("Peer Format"));
  BOOL bHasBitmap = FALSE, bHasData = FALSE;
  // Starts as 1 x 1, and nLen as 1, so the zeros checked below prove that the handler ran and the
  // pastes failed.
  Size aSize(1, 1);
  ULONG nLen = 1;
  mpB->mpOnDrop = [&] {
    aSize = DragServer::PasteBitmap(0).GetSizePixel();
    nLen = DragServer::GetDataLen(0, nReg);
    // Asked after the failed pastes, to see that a failure does not remove the format from the
    // item.
    bHasBitmap = DragServer::HasFormat(0, FORMAT_BITMAP);
    bHasData = DragServer::HasFormat(0, nReg);
  };
  PeerItem aItem;
  // This string is what the library learns of the item's formats. The data is fetched through
  // mOnExchange when the drop handler asks for it.
  aItem.mRMF = "<DRM_QXINTERN,CF_BITMAP>,<DRM_QXINTERN,Peer Format>";
  qxtest::ModalScript aScript;
  aScript.Then([] { MoveTo(250, 30); }).Then([] { PmTestMouseUp(1); });
  PmTestMouseMove(650, 350);
  // Runs a whole drag from the peer's side and gives back the window that took the drop.
  EXPECT_EQ(aPeer.DragItems({aItem}), mpB->GethWnd());
  Run();
  EXPECT_EQ(aSize, Size(0, 0));
  EXPECT_EQ(nLen, 0u);
  EXPECT_TRUE(bHasBitmap && bHasData);  // still announced, still requested
  // The peer works on its own, so its log is waited for. The conversation is ended even though no
  // format could be read.
  ASSERT_TRUE(aPeer.Until([&] { return aPeer.Count(DM_ENDCONVERSATION) == 1; }));
}

// ---- with other programs ----

TEST_F(DragTest, APeerSourceIsFetchedThroughTheExchangeMessage) {
  DragPeer aPeer(600, 300);
  ULONG nReg = Exchange::RegisterFormatName(String("Peer Format"));
  std::vector<char> aBitmap = BitmapBlock(3, 2);
  // Plays the source's side of the exchange: one block per format asked for, or null for a format
  // it does not have.
  aPeer.mOnExchange = [&](ULONG nFmt, ULONG) -> void* {
    // Nine characters and the zero byte.
    if (nFmt == FORMAT_STRING) return dragtest::MakeBlock("peer text", 10);
    if (nFmt == FORMAT_BITMAP) return dragtest::MakeBlock(aBitmap.data(), aBitmap.size());
    // The length 3 in four bytes, then the three bytes of data, 7 in all.
    if (nFmt == nReg) return dragtest::MakeBlock("\x03\0\0\0abc", 7);
    return nullptr;
  };
  String aText;
  Size aBmpSize;
  std::string aData;
  mpB->mpOnDrop = [&] {
    aText = DragServer::PasteString(0);
    aBmpSize = DragServer::PasteBitmap(0).GetSizePixel();
    // The length is asked first to size the buffer. This already fetches the block, and the paste
    // after it uses the same one.
    ULONG n = DragServer::GetDataLen(0, nReg);
    aData.resize(n);
    DragServer::PasteData(0, aData.data(), n, nReg);
  };
  PeerItem aItem;
  // Blanks after the commas, inside a pair or between pairs, must not disturb the reading of the
  // formats.
  aItem.mRMF = "<DRM_QXINTERN,CF_TEXT>, <DRM_QXINTERN, CF_BITMAP>,<DRM_QXINTERN,Peer Format>";
  qxtest::ModalScript aScript;
  aScript.Then([] { MoveTo(250, 30); }).Then([] { PmTestMouseUp(1); });
  PmTestMouseMove(650, kScreenH - 350);
  EXPECT_EQ(aPeer.DragItems({aItem}), mpB->GethWnd());
  Run();
  EXPECT_EQ(aText, String("peer text"));
  EXPECT_EQ(aBmpSize, Size(3, 2));
  EXPECT_EQ(aData, "abc");
  // One message for each of the three formats: asking for a length and then pasting does not fetch
  // twice.
  EXPECT_EQ(aPeer.Count(dragtest::kDataExchange), 3u);
  ASSERT_TRUE(aPeer.Until([&] { return aPeer.Count(DM_ENDCONVERSATION) == 1; }));
  EXPECT_EQ(aPeer.Log().back().mp2, ULONG(DMFL_TARGETSUCCESSFUL));
  EXPECT_EQ(DragServer::GetItemCount(), 0);  // cleared after the drop
}

TEST_F(DragTest, APeersItemsAreCheckedAgainstTheOperationAndTheirFormats) {
  DragPeer aPeer(600, 300);
  struct Case {
    PeerItem maItem;
    USHORT mnKey;
    // In the first case the operation does not fit, which another key could change, so the second
    // move asks again: 2. In the second no format is usable and no key can help, so the window is
    // not asked again: 1.
    int mnOvers;  // drag-over messages for two moves over B
  } aCases[] = {
      {{"Plain Text", "<DRM_QXINTERN,CF_TEXT>", DO_MOVEABLE, "", ""}, VK_CTRL, 2},  // NODROPOP
      {{"Unknown", "<DRM_OTHER,DRF_UNKNOWN>", DO_COPYABLE | DO_MOVEABLE, "", ""}, 0, 1},         // NEVERDROP
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.maItem.mRMF);
    sDragOvers = 0;
    mpB->maCalls.clear();
    qxtest::ModalScript aScript;
    aScript
        .Then([&] {
          if (c.mnKey) PmTestKeyDown(c.mnKey, 0);
          MoveTo(250, 30);
        })
        .Then([] { MoveTo(255, 35); })
        .Then([] { PmTestMouseUp(1); });
    PmTestMouseMove(650, kScreenH - 350);
    EXPECT_EQ(aPeer.DragItems({c.maItem}), 0u);
    if (c.mnKey) PmTestKeyUp(c.mnKey, 0);
    Run();
    EXPECT_EQ(sDragOvers, c.mnOvers);
    // Both refusals are made by the library itself; the window's QueryDrop is not called.
    EXPECT_TRUE(mpB->maCalls.empty());
  }
}

TEST_F(DragTest, TwoItemsOfAPeerBecomeTwoServerItems) {
  DragPeer aPeer(600, 300);
  // Answers for item 1 alone, so the text pasted from that item shows that its number was passed
  // on to the source.
  aPeer.mOnExchange = [](ULONG, ULONG nItem) -> void* {
    return nItem == 1 ? dragtest::MakeBlock("second", 7) : nullptr;
  };
  USHORT nItems = 0, nFormats1 = 0;
  String aFile, aText;
  mpB->mpOnDrop = [&] {
    nItems = DragServer::GetItemCount();
    // Text and file, from the two pairs in the item's mechanism string.
    nFormats1 = DragServer::GetFormatCount(1);
    aFile = DragServer::PasteFile(1);
    aText = DragServer::PasteString(1);
  };
  PeerItem aFirst, aSecond;
  aSecond.mType = "Plain Text,Unknown";
  aSecond.mRMF = "<DRM_QXINTERN,CF_TEXT>,<DRM_OS2FILE,DRF_UNKNOWN>";
  aSecond.mContainer = "/data/";
  aSecond.mSource = "/notes.txt";
  qxtest::ModalScript aScript;
  aScript.Then([] { MoveTo(250, 30); }).Then([] { PmTestMouseUp(1); });
  PmTestMouseMove(650, kScreenH - 350);
  EXPECT_EQ(aPeer.DragItems({aFirst, aSecond}), mpB->GethWnd());
  Run();
  EXPECT_EQ(nItems, 2);
  EXPECT_EQ(nFormats1, 2);
  EXPECT_EQ(aFile, String("/data/notes.txt"));  // the source name's leading '/' goes
  EXPECT_EQ(aText, String("second"));
  // The conversation is ended once for each item, not once for the drag.
  ASSERT_TRUE(aPeer.Until([&] { return aPeer.Count(DM_ENDCONVERSATION) == 2; }));
}

// A peer target that takes every drop and fetches what it is told, then ends the
// conversation.
struct FetchingTarget {
  // The callbacks hold a pointer to this object, so it must stay where it is for as long as the
  // peer can receive a drag.
  explicit FetchingTarget(DragPeer& r) : mrPeer(r) {
    r.mOnDragOver = [](PDRAGINFO di) {
      // Each drag-over gives this process access to the information anew, so it is given back each
      // time.
      if (DrgAccessDraginfo(di)) DrgFreeDraginfo(di);
      return MRFROM2SHORT(DOR_DROP, DO_COPY);
    };
    r.mOnDrop = [this](PDRAGINFO di) {
      if (!DrgAccessDraginfo(di)) return;
      PDRAGITEM pItem = DrgQueryDragitemPtr(di, 0);
      char aRMF[1024] = {};
      DrgQueryStrName(pItem->hstrRMF, sizeof aRMF, aRMF);
      maRMF = aRMF;
      // Asks the source window for each wanted block of item 0 while the drop is still running;
      // afterwards the source would not answer. A format it does not deliver leaves an empty block
      // in the list.
      for (ULONG f : maFormats) maBlocks.push_back(dragtest::FetchBlock(di->hwndSource, f, 0));
      if (mpOnDrop) mpOnDrop(pItem);
      // The source waits for this message after the drop. A silent target leaves it out, so that a
      // test can end the target during that wait.
      if (!mbSilent)
        DrgSendTransferMsg(pItem->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(pItem->ulItemID),
                           MPFROMLONG(DMFL_TARGETSUCCESSFUL));
      // Comes last, because the hook and the message above still read the item. The string handles
      // go before the structure that lists them.
      DrgDeleteDraginfoStrHandles(di);
      DrgFreeDraginfo(di);
    };
  }
  DragPeer& mrPeer;
  std::vector<ULONG> maFormats;
  std::vector<std::vector<char>> maBlocks;
  std::string maRMF;
  std::function<void(PDRAGITEM)> mpOnDrop;
  // TRUE takes the drop but never ends the conversation.
  BOOL mbSilent = FALSE;
};

TEST_F(DragTest, TheLibraryAnswersAPeerTargetWithTheBlockLayouts) {
  DragPeer aPeer(600, 300);
  FetchingTarget aTarget(aPeer);
  ULONG nReg = Exchange::RegisterFormatName(String("Lib Format"));
  aTarget.maFormats = {FORMAT_STRING, FORMAT_BITMAP, nReg, FORMAT_GDIMETAFILE};
  // The bitmap is made from a known 5 x 3 block, so the library's answer can be compared with the
  // bytes it came from.
  std::vector<char> aBmp = BitmapBlock(5, 3);
  Bitmap aBitmap;
  ASSERT_TRUE(internal::ReadBitmapBlock(aBmp.data(), ULONG(aBmp.size()), aBitmap));
  DragServer::CopyString(String("lib text"));
  DragServer::CopyBitmap(aBitmap);
  DragServer::CopyData("\x10\x20", 2, nReg);
  DragServer::CopyGDIMetaFile(GDIMetaFile());
  qxtest::ModalScript aScript;
  aScript.Then([] { PmTestMouseMove(650, 350); }).Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_COPY | DRAGOPT_DEFAULTCOPY), DROPACTION_COPY);
  ASSERT_EQ(aTarget.maBlocks.size(), 4u);
  EXPECT_EQ(aTarget.maBlocks[0], std::vector<char>({'l', 'i', 'b', ' ', 't', 'e', 'x', 't', 0}));
  const std::vector<char>& rGot = aTarget.maBlocks[1];
  ASSERT_EQ(rGot.size(), aBmp.size());  // header 64, no table, 3 rows of 16 bytes
  // The first 16 bytes hold the header length, width, height, planes and bit count. The rest of
  // the header is not compared.
  EXPECT_EQ(std::vector<char>(rGot.begin(), rGot.begin() + 16),
            std::vector<char>(aBmp.begin(), aBmp.begin() + 16));
  EXPECT_EQ(std::vector<char>(rGot.begin() + 64, rGot.end()),
            std::vector<char>(aBmp.begin() + 64, aBmp.end()));
  // The length 2 in four bytes, low byte first, then the data.
  EXPECT_EQ(aTarget.maBlocks[2], std::vector<char>({2, 0, 0, 0, 0x10, 0x20}));
  EXPECT_TRUE(aTarget.maBlocks[3].empty());  // a metafile does not cross
  // The metafile is announced here like the other formats, although asking for it brought an empty
  // block.
  EXPECT_EQ(aTarget.maRMF,
            "<DRM_QXINTERN,CF_TEXT>,<DRM_QXINTERN,CF_BITMAP>,<DRM_QXINTERN,Lib Format>,"
            "<DRM_QXINTERN,CF_METAFILE>");
}

// The target names a file, an operation and an item in a DM_RENDER message. The library answers at
// once whether it took the job and reports the outcome in DM_RENDERCOMPLETE.
TEST_F(DragTest, RenderingAFileCopiesOrMovesIt) {
  qxtest::TempDir aDir("qx-drag");
  ASSERT_FALSE(aDir.Path().empty());
  struct Case {
    const char* mpName;
    USHORT mnOp;
    std::string maTarget;  // relative to the folder; "=" the source itself
    // The drag has one item, number 0. Number 5 does not exist, so it is refused and no completion
    // follows.
    ULONG mnItem;
    BOOL mbAnswer;
    ULONG mnComplete;  // 0: nothing posted
    // A move may remove the source only once the target exists: the impossible folder leaves the
    // source in place, and so does moving the file onto itself, where removing it would lose the
    // only copy.
    bool mbSourceStays, mbTargetMade;
  } aCases[] = {
      {"copy", DO_COPY, "copy.txt", 0, TRUE, DMFL_RENDEROK, true, true},
      {"move", DO_MOVE, "moved.txt", 0, TRUE, DMFL_RENDEROK, false, true},
      {"failed copy", DO_MOVE, "no/such/dir/x.txt", 0, FALSE, DMFL_RENDERFAIL, true, false},
      {"onto itself", DO_MOVE, "=", 0, TRUE, DMFL_RENDEROK, true, true},
      {"unknown item", DO_COPY, "other.txt", 5, FALSE, 0, true, false},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.mpName);
    std::string aSource = aDir.Path() + "/source.txt";
    std::ofstream(aSource) << "payload";
    std::string aTargetName = c.maTarget == "=" ? aSource : aDir.Path() + "/" + c.maTarget;
    DragServer::Clear();
    DragServer::CopyFile(String(aSource.c_str()));
    // The drag item keeps the name only: the file is asked for again when rendering.
    std::vector<std::string> aLog;
    LogServer aServer(aLog, "render");
    aServer.maFile = String(aSource.c_str());
    DragPeer aPeer(600, 300);
    FetchingTarget aTarget(aPeer);
    // Neither TRUE nor FALSE, so an answer that never came fails the check.
    BOOL bAnswer = 2;
    // Allocated outside the drop handler and freed at the end of the round, because the completion
    // message may arrive after the handler has returned.
    PDRAGTRANSFER pXfer = DrgAllocDragtransfer(1);
    aTarget.mpOnDrop = [&](PDRAGITEM pItem) {
      pXfer->hwndClient = aPeer.Hwnd();
      pXfer->pditem = pItem;
      pXfer->hstrRenderToName = DrgAddStrHandle(aTargetName.c_str());
      pXfer->usOperation = c.mnOp;
      // The number is changed for the one request and put back, because the target ends the
      // conversation with it afterwards.
      ULONG nSaved = pItem->ulItemID;
      pItem->ulItemID = c.mnItem;
      bAnswer = LONGFROMMR(DrgSendTransferMsg(pItem->hwndItem, DM_RENDER, MPFROMP(pXfer), 0));
      pItem->ulItemID = nSaved;
      // Deleted as soon as the request returns, so the library has to read the name while it
      // handles the message.
      DrgDeleteStrHandle(pXfer->hstrRenderToName);
    };
    qxtest::ModalScript aScript;
    aScript.Then([] { PmTestMouseMove(650, 350); }).Then([] { PmTestMouseUp(1); });
    // The drag itself ends as a move in each round. Whether the file is copied or moved depends on
    // usOperation in the request.
    EXPECT_EQ(DragFromA(aScript, DRAGOPT_COPY | DRAGOPT_MOVE), DROPACTION_MOVE);
    EXPECT_EQ(bAnswer, c.mbAnswer);
    if (c.mnComplete) {
      ASSERT_TRUE(aPeer.Until([&] { return aPeer.Count(DM_RENDERCOMPLETE) == 1; }));
      for (const auto& r : aPeer.Log()) {
        if (r.msg == DM_RENDERCOMPLETE) {
          EXPECT_EQ(r.mp2, c.mnComplete);
        }
      }
    } else {
      // The condition never holds, so this waits its full time and gives an unwanted message the
      // chance to arrive.
      aPeer.Until([] { return false; });
      EXPECT_EQ(aPeer.Count(DM_RENDERCOMPLETE), 0u);
    }
    EXPECT_EQ(std::ifstream(aSource).good(), c.mbSourceStays);
    std::stringstream aRead;
    aRead << std::ifstream(aTargetName).rdbuf();
    // A missing target reads as empty text, so one comparison covers both a file that was not made
    // and one with wrong content.
    EXPECT_EQ(aRead.str() == "payload", c.mbTargetMade);
    DrgFreeDragtransfer(pXfer);
    std::remove(aSource.c_str());
    // The file is asked for again when it is rendered.
    EXPECT_EQ(aLog, c.mnItem == 0 ? std::vector<std::string>{"render 0/5"}
                                  : std::vector<std::string>{});
  }
}

TEST_F(DragTest, OnlyTheDragsTargetGetsTheDataAndOnlyWhileItsDropRuns) {
  qxtest::TempDir aDir("qx-dragask");
  std::string aSource = aDir.Path() + "/mine.txt", aStolen = aDir.Path() + "/stolen.txt";
  std::ofstream(aSource) << "mine";
  DragServer::CopyString(String("secret"));
  DragServer::CopyFile(String(aSource.c_str()));
  std::vector<std::string> aLog;
  LogServer aServer(aLog, "render");
  aServer.maFile = String(aSource.c_str());
  // Two windows of other programs: the first takes the drop, the second has no part in the drag
  // and lies away from the pointer's path.
  DragPeer aTarget(600, 300), aBystander(900, 700, 10, 10);
  HWND hSource = mpA->GethWnd();
  // Asks for the text and to move the file away, from the peer's thread; what it got.
  auto ask = [&](DragPeer& rPeer, HWND hClient) {
    std::vector<char> aBlock;
    // Starts as 2, so that only a real answer from the source can make it 0.
    ULONG nRendered = 2;
    // The requests are made on the peer's thread, so the source sees them coming from there and
    // not from the test.
    rPeer.Run([&] {
      aBlock = dragtest::FetchBlock(hSource, FORMAT_STRING, 0);
      // Both structures can live on the stack, because WinSendMsg does not return before the
      // source has answered.
      DRAGITEM aItem{};
      aItem.ulItemID = 0;
      DRAGTRANSFER aXfer{};
      aXfer.cb = sizeof aXfer;
      aXfer.hwndClient = hClient;
      aXfer.pditem = &aItem;
      aXfer.hstrRenderToName = DrgAddStrHandle(aStolen.c_str());
      aXfer.usOperation = DO_MOVE;
      nRendered = LONGFROMMR(WinSendMsg(hSource, DM_RENDER, MPFROMP(&aXfer), 0));
      DrgDeleteStrHandle(aXfer.hstrRenderToName);
    });
    return std::make_pair(aBlock.size(), nRendered);
  };
  // No drag: nothing for anyone.
  EXPECT_EQ(ask(aBystander, aBystander.Hwnd()), std::make_pair(size_t(0), ULONG(0)));
  // During the drop: the target's program gets the text; a render for another program's
  // window is refused.
  FetchingTarget aFetch(aTarget);
  size_t nTextGot = 0;
  ULONG nRenderedForOther = 2;
  // The text is asked for by the real target and is delivered. The render names the bystander's
  // window as its client and is refused, although the same drop is running and the same thread
  // asks.
  aFetch.mpOnDrop = [&](PDRAGITEM) {  // on the target's thread
    nTextGot = dragtest::FetchBlock(hSource, FORMAT_STRING, 0).size();
    DRAGITEM aItem{};
    DRAGTRANSFER aXfer{};
    aXfer.cb = sizeof aXfer;
    aXfer.hwndClient = aBystander.Hwnd();
    aXfer.pditem = &aItem;
    aXfer.hstrRenderToName = DrgAddStrHandle(aStolen.c_str());
    aXfer.usOperation = DO_MOVE;
    nRenderedForOther = LONGFROMMR(WinSendMsg(hSource, DM_RENDER, MPFROMP(&aXfer), 0));
    DrgDeleteStrHandle(aXfer.hstrRenderToName);
  };
  qxtest::ModalScript aScript;
  aScript.Then([] { PmTestMouseMove(650, 350); }).Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_MOVE), DROPACTION_MOVE);
  EXPECT_EQ(nTextGot, 7u);             // "secret" and its zero byte
  EXPECT_EQ(nRenderedForOther, 0u);    // not for a window of another program
  // A refused move must neither take the source away nor leave anything at the other name.
  EXPECT_TRUE(std::ifstream(aSource).good());
  EXPECT_FALSE(std::ifstream(aStolen).good());
  // After the drag: nothing again.
  EXPECT_EQ(ask(aTarget, aTarget.Hwnd()), std::make_pair(size_t(0), ULONG(0)));
  EXPECT_TRUE(std::ifstream(aSource).good());
}

TEST_F(DragTest, PrinterAndShredderObjectsEndTheDragAsPrintAndDiscard) {
  DragPeer aPeer(900, 700, 10, 10);
  HWND hPrinter = 0, hShredder = 0;
  // Made on the peer's thread, so their messages are handled there while the library drags. They
  // must be destroyed on that thread too, as is done at the end.
  aPeer.Run([&] {
    hPrinter = DrgCreatePrinterObject(HWND_DESKTOP, "PDF", 600, 300, 80, 60);
    hShredder = DrgCreateShredder(HWND_DESKTOP, 700, 300, 80, 60);
  });
  ASSERT_TRUE(hPrinter && hShredder);
  Run();
  struct Case {
    USHORT mnOptions;
    // The printer covers x 600 to 679 and the shredder 700 to 779, both y 300 to 359, so 640 and
    // 740 at height 330 hit one of them each.
    LONG mnX;
    DropAction meWant;
  } aCases[] = {
      {DRAGOPT_COPY | DRAGOPT_PRINT, 640, DROPACTION_PRINT},
      {DRAGOPT_MOVE | DRAGOPT_DISCARD, 740, DROPACTION_DISCARD},
      {DRAGOPT_MOVE, 740, DROPACTION_NONE},  // the shredder takes only what may be discarded
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.meWant);
    DragServer::Clear();
    DragServer::CopyString(String("to print"));
    qxtest::ModalScript aScript;
    aScript.Then([&] { PmTestMouseMove(c.mnX, 330); }).Then([] { PmTestMouseUp(1); });
    EXPECT_EQ(DragFromA(aScript, c.mnOptions), c.meWant);
  }
  // The last drag of the loop ended without an action, so one more print drag is made before the
  // printer's name is read.
  DragServer::CopyString(String("x"));
  qxtest::ModalScript aScript;
  aScript.Then([] { PmTestMouseMove(640, 330); }).Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_COPY | DRAGOPT_PRINT), DROPACTION_PRINT);
  EXPECT_EQ(DragServer::GetTargetPrinterName(), String("PDF printer"));
  aPeer.Run([&] {
    WinDestroyWindow(hPrinter);
    WinDestroyWindow(hShredder);
  });
}

TEST_F(DragTest, ATargetThatEndsMidDropEndsTheSourcesWait) {
  DragPeer aPeer(600, 300);
  FetchingTarget aTarget(aPeer);
  aTarget.mbSilent = TRUE;
  // Posted from inside the drop, so the peer's loop ends after the handler has returned. With no
  // end of the conversation ever coming, the source must notice that the target is gone and return
  // with no action instead of waiting on.
  aTarget.mpOnDrop = [&](PDRAGITEM) { WinPostMsg(aPeer.Hwnd(), WM_QUIT, MPVOID, MPVOID); };
  DragServer::CopyString(String("x"));
  qxtest::ModalScript aScript;
  aScript.Then([] { PmTestMouseMove(650, 350); }).Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(DragFromA(aScript, DRAGOPT_COPY), DROPACTION_NONE);
  aPeer.End();
}

// The document drag handler names a file of the test.
std::string sDocName;
// Stores the file's full name in rName. The 1 goes with a name that was filled in, and the drag
// checked below follows from it.
int DocHandler(Window*, String& rName) {
  rName = String(sDocName.c_str());
  return 1;
}

TEST_F(DragTest, RightButtonOnASystemMenuDragsTheDocumentFile) {
  qxtest::TempDir aDir("qx-dragdoc");
  sDocName = aDir.Path() + "/report.txt";
  std::ofstream(sDocName) << "doc";
  WorkWindow aFrame(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE | WINSTYLE_SIZEABLE);
  aFrame.SetPosSizePixel(Point(100, 300), Size(300, 200));
  aFrame.Show();
  Run();
  // The system menu is a child of the frame window, not of the client area, so it is looked up
  // from the frame.
  HWND hSysMenu = WinWindowFromID(Sysdepen::GethWndFrame(aFrame), FID_SYSMENU);
  ASSERT_NE(hSysMenu, 0u);
  SWP aSwp{};
  WinQueryWindowPos(hSysMenu, &aSwp);
  POINTL aPt{aSwp.x + aSwp.cx / 2, aSwp.y + aSwp.cy / 2};
  // The position of the menu is relative to its parent, so its centre is mapped from there to the
  // desktop.
  WinMapWindowPoints(WinQueryWindow(hSysMenu, QW_PARENT), HWND_DESKTOP, &aPt, 1);

  DragPeer aPeer(700, 100);
  std::string aContainer, aSource;
  USHORT nOps = 0;
  // Grants a copy, the one operation the document offers.
  aPeer.mOnDragOver = [](PDRAGINFO di) {
    if (DrgAccessDraginfo(di)) DrgFreeDraginfo(di);
    return MRFROM2SHORT(DOR_DROP, DO_COPY);
  };
  aPeer.mOnDrop = [&](PDRAGINFO di) {
    if (!DrgAccessDraginfo(di)) return;
    PDRAGITEM p = DrgQueryDragitemPtr(di, 0);
    char a[256] = {};
    DrgQueryStrName(p->hstrContainerName, sizeof a, a);
    aContainer = a;
    DrgQueryStrName(p->hstrSourceName, sizeof a, a);
    aSource = a;
    // Kept to check that the document can only be copied: a drag from the system menu must not
    // move the file away.
    nOps = p->fsSupportedOps;
    DrgSendTransferMsg(p->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(p->ulItemID),
                       MPFROMLONG(DMFL_TARGETSUCCESSFUL));
    DrgDeleteDraginfoStrHandles(di);
    DrgFreeDraginfo(di);
  };
  QXDragHdl pOld = Sysdepen::ChangeDragHdl(DocHandler);
  qxtest::ModalScript aScript;
  // The drag was begun with button 2, so releasing that button ends it.
  aScript.Then([] { PmTestMouseMove(750, 150); }).Then([] { PmTestMouseUp(2); });
  PmTestMouseMove(aPt.x, aPt.y);
  PmTestMouseDown(2);
  // No ExecuteDrag is called here. Handling the button press starts the drag from within this
  // call, and the script has run through when it returns.
  Run();
  EXPECT_EQ(aScript.Ran(), 2u);
  // The strings are filled in by the peer, so the test waits for the last one it needs before
  // comparing.
  ASSERT_TRUE(aPeer.Until([&] { return !aSource.empty(); }));
  EXPECT_EQ(aSource, "report.txt");
  EXPECT_EQ(aContainer, aDir.Path() + "/");
  EXPECT_EQ(nOps, DO_COPYABLE);
  Sysdepen::ChangeDragHdl(pOld);
}

// ---- in an MDI application ----

class MDIDropApp : public WorkWindow {
 public:
  MDIDropApp()
      : WorkWindow(nullptr, WINSTYLE_APP | WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE |
                                WINSTYLE_CLOSEABLE) {}
  // Leaves out the leave calls, so the count is the number of questions about a drop.
  BOOL QueryDrop(const DropEvent& r) override {
    if (!r.IsLeaveWindow()) ++mnOvers;
    return TRUE;
  }
  BOOL Drop(const DropEvent&) override {
    // Pasted inside the drop, when the data is available to the target.
    maDropped = DragServer::PasteString(0);
    return TRUE;
  }
  int mnOvers = 0;
  String maDropped;
};

// Starts the library with an MDI application object, so that an MDI client covers the inside of
// the application window. A drop there lands on the client and has to be passed on.
class MDIDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mpDesk = std::make_unique<qxdesk::LibDesk>("/opt/dragtest/bin/mdidrag", &maApp, TRUE);
    ASSERT_TRUE(mpDesk->IsStarted());
    mpAppWin = std::make_unique<MDIDropApp>();
    mpAppWin->SetPosSizePixel(Point(300, 200), Size(500, 400));
    mpAppWin->EnableDrop();
    mpAppWin->Show();
    PmTestRunQueues();
  }
  // The window goes while the library still runs, the queues are emptied of what that caused, and
  // the library ends last.
  void TearDown() override {
    DragServer::Clear();
    mpAppWin.reset();
    PmTestRunQueues();
    mpDesk.reset();
  }
  // Declared before mpDesk, which is given its address, so it is still there when the library
  // ends.
  MDIApplication maApp;
  std::unique_ptr<qxdesk::LibDesk> mpDesk;
  std::unique_ptr<MDIDropApp> mpAppWin;
};

TEST_F(MDIDragTest, TheMDIClientTakesDropsForTheApplicationWindow) {
  ASSERT_NE(mpDesk->maData.mhMDIClient, 0u);
  // Only the source of the drag; it has not enabled drops.
  DropWin aSource;
  aSource.SetPosSizePixel(Point(0, 0), Size(100, 100));
  aSource.Show();
  PmTestRunQueues();
  // A point of the MDI client's empty workspace.
  SWP aSwp{};
  WinQueryWindowPos(mpDesk->maData.mhMDIClient, &aSwp);
  // The centre in the client's own coordinates: only its size is used, and the mapping below adds
  // its place on the screen.
  POINTL aPt{aSwp.cx / 2, aSwp.cy / 2};
  WinMapWindowPoints(mpDesk->maData.mhMDIClient, HWND_DESKTOP, &aPt, 1);
  // Makes sure that no other window covers the point. Otherwise the drop could reach the
  // application window without passing through the client.
  ASSERT_EQ(WinWindowFromPoint(HWND_DESKTOP, &aPt, TRUE), mpDesk->maData.mhMDIClient);
  DragServer::CopyString(String("into the workspace"));
  // Column 50 and library row 50, since 768 - 51 = 717: the middle of the source window.
  PmTestMouseMove(50, kScreenH - 51);
  PmTestMouseDown(1);
  PmTestRunQueues();
  qxtest::ModalScript aScript;
  aScript.Then([&] { PmTestMouseMove(aPt.x, aPt.y); }).Then([] { PmTestMouseUp(1); });
  EXPECT_EQ(aSource.ExecuteDrag(Pointer(), Pointer(), DRAGOPT_MOVE), DROPACTION_MOVE);
  // The script moves the pointer once, so the client passes on one question, and the drop follows
  // with the data still there to paste.
  EXPECT_EQ(mpAppWin->mnOvers, 1);
  EXPECT_EQ(mpAppWin->maDropped, String("into the workspace"));
}

}  // namespace
