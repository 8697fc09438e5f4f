// Application events: from the command line, and between programs (a second top-level window
// of this process stands in for the other program; another test uses a real one).
#include <unistd.h>

#include <cstring>

#include "frame_fixture.h"

namespace frametest {
namespace {

class AppEventTest : public FrameTest {
 protected:
  // A name of this process alone: other runs on the machine must not answer for it.
  void SetUp() override {
    FrameTest::SetUp();
    mName = "Viewer" + std::to_string(getpid());
    maApp.ChangeAppName(mName.c_str());
  }
  std::string mName;

  USHORT Dispatch(std::vector<const char*> aArgs) {
    aArgs.insert(aArgs.begin(), "prog");
    return maApp.DispatchAppEvents((int)aArgs.size(), const_cast<char**>(aArgs.data()));
  }
};

TEST_F(AppEventTest, CommandLineBecomesOpenAndPrintEvents) {
  const struct {
    std::vector<const char*> maArgs;
    USHORT mnResult;
    const char* mpOpen;
    const char* mpPrint;
  } aCases[] = {
      {{"a", "-p", "b", "-x", "c"}, 3, "a", "b"},
      {{"a", "b"}, 1, "a\nb", nullptr},
      {{"-P", "x", "/p", "y"}, 2, nullptr, "x\ny"},
      {{"/x", "skipped", "-p"}, 0, nullptr, nullptr},
      // An absolute path of this host is a file, not an option.
      {{"/home/me/a.txt", "-print", "/tmp/b"}, 3, "/home/me/a.txt", "/tmp/b"},
  };
  for (const auto& rCase : aCases) {
    maApp.maAppEvents.clear();
    EXPECT_EQ(Dispatch(rCase.maArgs), rCase.mnResult);
    Pump();
    std::vector<std::string> aGot, aWant;
    for (const auto& rEvent : maApp.maAppEvents) {
      EXPECT_EQ(rEvent.mSender, "");
      aGot.push_back(rEvent.mEvent + "=" + rEvent.mData);
    }
    if (rCase.mpOpen) aWant.push_back(std::string("Open=") + rCase.mpOpen);
    if (rCase.mpPrint) aWant.push_back(std::string("Print=") + rCase.mpPrint);
    EXPECT_EQ(aGot, aWant) << rCase.mnResult;
  }
}

TEST_F(AppEventTest, EventReachesTheProgramOfThatName) {
  MakeAppWindow();
  HWND hPeer = MakeWorkWindow();
  ULONG nStart = Now();
  // Path, drive and extension are not part of the name; case does not matter.
  std::string aUpper = "VIEWER" + mName.substr(6);
  std::string aPath = "C:\\tools/bin\\d:" + aUpper + ".EXE";
  EXPECT_TRUE(maApp.PostAppEvent(aPath.c_str(), "", "Open", "plan.txt"));
  // The partner answered at once; the acknowledgement and the end of the conversation come
  // when the partner's messages are processed, so both waits ran to their end.
  EXPECT_EQ(Now() - nStart, 6000u);
  EXPECT_TRUE(maApp.maAppEvents.empty());
  Pump();
  ASSERT_EQ(maApp.maAppEvents.size(), 1u);
  const RecordedAppEvent& rEvent = maApp.maAppEvents[0];
  EXPECT_EQ(rEvent.mSender, aUpper);
  EXPECT_EQ(rEvent.mId, std::to_string(hPeer));
  EXPECT_EQ(rEvent.mEvent, "Open");
  EXPECT_EQ(rEvent.mData, "plan.txt");
  // Nothing is left over: the late answers were consumed and their blocks freed.
  QMSG aMsg;
  EXPECT_FALSE(WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(AppEventTest, ProgramThatCannotBeStartedOrDoesNotAnswer) {
  EXPECT_FALSE(maApp.PostAppEvent(mName.c_str(), "", "Open", "x"));  // no application window
  MakeAppWindow();
  MakeWorkWindow();
  // A partner with another name does not answer, and no such program exists.
  ULONG nStart = Now();
  EXPECT_FALSE(maApp.PostAppEvent("no-such-program-qx", "", "Open", "x"));
  EXPECT_EQ(Now() - nStart, 0u);
  // A program that starts but never answers: a minute of attempts every half second.
  EXPECT_FALSE(maApp.PostAppEvent("true", "", "Open", "x"));
  EXPECT_EQ(Now() - nStart, 60000u);
  EXPECT_FALSE(maApp.IsWait());
  Pump();
  EXPECT_TRUE(maApp.maAppEvents.empty());
}

// A DDE block written by hand: the header, then the text.
PVOID MakeBlock(ULONG nAlloc, USHORT nItem, USHORT nData, const std::string& rText) {
  PVOID pMem = nullptr;
  EXPECT_EQ(DosAllocSharedMem(&pMem, nullptr, nAlloc,
                              PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE),
            0u);
  BYTE* p = (BYTE*)pMem;
  const BYTE aHeader[12] = {(BYTE)nAlloc, (BYTE)(nAlloc >> 8), 0, 0, 0, 0, 1, 0,
                            (BYTE)nItem,  (BYTE)(nItem >> 8),  (BYTE)nData, (BYTE)(nData >> 8)};
  std::memcpy(p, aHeader, 12);
  std::memcpy(p + 12, rText.data(), rText.size());
  return pMem;
}

TEST_F(AppEventTest, MalformedPokeBlocksAreDropped) {
  HWND hWnd = MakeWorkWindow();
  const std::string aGood("Open\0a.txt\0", 11);  // item at 12, data at 17
  const struct {
    ULONG mnAlloc;
    USHORT mnItem, mnData;
    std::string maText;
    BOOL mbValid;
  } aCases[] = {
      {23, 12, 17, aGood, TRUE},
      {23, 12, 20000, aGood, FALSE},  // data offset outside the block
      {23, 4, 17, aGood, FALSE},      // item offset inside the header
      {23, 0, 0, aGood, FALSE},
      // the data runs to the end of the block without its zero byte
      {4096, 12, 17, "Open" + std::string(1, 0) + std::string(4096 - 17, 'x'), FALSE},
  };
  for (const auto& rCase : aCases) {
    maApp.maAppEvents.clear();
    PVOID pBlock = MakeBlock(rCase.mnAlloc, rCase.mnItem, rCase.mnData, rCase.maText);
    WinSendMsg(hWnd, WM_DDE_POKE, MPFROMHWND(hWnd), MPFROMP(pBlock));
    ASSERT_EQ(maApp.maAppEvents.size(), rCase.mbValid ? 1u : 0u) << rCase.mnData;
    if (rCase.mbValid) {
      EXPECT_EQ(maApp.maAppEvents[0].mData, "a.txt");
    }
    // The block was freed in either case.
    ULONG nSize = 1, nFlags = 0;
    DosQueryMem(pBlock, &nSize, &nFlags);
    EXPECT_TRUE(nFlags & PAG_FREE);
  }
}

}  // namespace
}  // namespace frametest
