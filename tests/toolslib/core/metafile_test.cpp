// The generic recorder: play order and hook calls, shared actions, the recording links.
#include <gtest/gtest.h>

#include <string>

#include "tools/mtf.h"

namespace {

// Appends its letter to the device (a std::string) and counts destructions.
class LetterAct : public MetaAction {
 public:
  LetterAct(char c, int* pDestroyed) : MetaAction(7), mc(c), mpDestroyed(pDestroyed) {}
  void Execute(void* pDevice) override { *static_cast<std::string*>(pDevice) += mc; }

 protected:
  ~LetterAct() override { ++*mpDestroyed; }

 private:
  char mc;
  int* mpDestroyed;
};

class HookLog : public LinkHdl {
 public:
  long Hook(MetaFile* pMtf) {
    MetaAction* pCur = pMtf->GetCurAction();
    maLog += pCur ? 'h' : '!';
    ++mnCalls;
    if (mbClearOnThird && mnCalls == 3) pMtf->Clear();
    return 0;
  }
  std::string maLog;
  int mnCalls = 0;
  bool mbClearOnThird = false;
};

MetaFile Letters(const char* p, int* pDestroyed) {
  MetaFile aMtf;
  for (; *p; ++p) aMtf.AddAction(new LetterAct(*p, pDestroyed));
  return aMtf;
}

TEST(MetaFile, PlayCallsHookBeforeEachActionAndAdvances) {
  int nDestroyed = 0;
  {
    MetaFile aMtf = Letters("abcd", &nDestroyed);
    HookLog aHook;
    aMtf.ChangeHookHdl(LINK(&aHook, HookLog, Hook));
    std::string aDevice;
    aMtf.Play(&aDevice, 2);
    EXPECT_EQ(aDevice, "ab");
    EXPECT_EQ(aMtf.GetCurPos(), 2u);
    aMtf.Play(&aDevice);
    EXPECT_EQ(aDevice, "abcd");
    EXPECT_EQ(aHook.maLog, "hhhh");  // once per action, the action about to run current
    aMtf.Play(&aDevice);             // at the end: nothing more
    EXPECT_EQ(aDevice, "abcd");
    EXPECT_EQ(aMtf.GetCurAction(), nullptr);
    aMtf.WindStart();
    EXPECT_EQ(aMtf.GetCurAction(), aMtf.GetAction(0));
    aMtf.Play(&aDevice, METAFILE_END);
    EXPECT_EQ(aDevice, "abcdabcd");
    EXPECT_EQ(aMtf.GetActionCount(), 4u);
    EXPECT_EQ(aMtf.GetAction(4), nullptr);
    EXPECT_EQ(aMtf.GetAction(3)->GetType(), 7);
  }
  EXPECT_EQ(nDestroyed, 4);
}

TEST(MetaFile, HookThatClearsEndsThePlay) {
  int nDestroyed = 0;
  MetaFile aMtf = Letters("abcde", &nDestroyed);
  HookLog aHook;
  aHook.mbClearOnThird = true;
  aMtf.ChangeHookHdl(LINK(&aHook, HookLog, Hook));
  std::string aDevice;
  aMtf.Play(&aDevice);
  EXPECT_EQ(aDevice, "ab");
  EXPECT_EQ(aMtf.GetActionCount(), 0u);
  EXPECT_EQ(nDestroyed, 5);
}

TEST(MetaFile, CopiesShareActionsUntilTheLastHolderGoes) {
  int nDestroyed = 0;
  MetaFile* pFirst = new MetaFile(Letters("xyz", &nDestroyed));
  MetaFile aCopy(*pFirst);
  EXPECT_EQ(aCopy.GetAction(0), pFirst->GetAction(0));
  EXPECT_EQ(aCopy.GetAction(0)->GetRefCount(), 2u);
  MetaFile aAssigned;
  aAssigned = aCopy;
  MetaFile& rSame = aAssigned;
  aAssigned = rSame;  // self-assignment keeps the actions
  EXPECT_EQ(aCopy.GetAction(2)->GetRefCount(), 3u);
  delete pFirst;
  aCopy.Clear();
  EXPECT_EQ(nDestroyed, 0);
  EXPECT_EQ(aAssigned.GetAction(1)->GetRefCount(), 1u);
  std::string aDevice;
  aAssigned.Play(&aDevice);
  EXPECT_EQ(aDevice, "xyz");
  aAssigned = MetaFile();
  EXPECT_EQ(nDestroyed, 3);
}

// Records the Linker calls a device chain would see.
class LinkedMetaFile : public MetaFile {
 public:
  void Linker(void* pDevice, BOOL bLink) override {
    maLog += bLink ? "+" : "-";
    maLog += static_cast<const char*>(pDevice);
  }
  std::string maLog;
};

TEST(MetaFile, RecordPauseStopLinkOnlyWhenNeeded) {
  LinkedMetaFile aMtf;
  char aDevA[] = "A", aDevB[] = "B";
  aMtf.Record(aDevA);
  aMtf.Pause(TRUE);
  aMtf.Pause(TRUE);  // already paused: no second unlink
  aMtf.Pause(FALSE);
  aMtf.Pause(TRUE);
  aMtf.Stop();  // paused, so not linked: nothing to unlink
  EXPECT_EQ(aMtf.maLog, "+A-A+A-A");
  EXPECT_FALSE(aMtf.IsRecord());
  aMtf.maLog.clear();
  aMtf.Record(aDevA);
  aMtf.Record(aDevB);  // moves to the other device
  EXPECT_EQ(aMtf.GetDevice(), aDevB);
  aMtf.Stop();
  aMtf.Stop();
  aMtf.Pause(TRUE);  // not recording: nothing
  EXPECT_EQ(aMtf.maLog, "+A-A+B-B");
}

// An action that records one more action into the metafile it is played from, as a device
// that records while it is played does.
class EchoAct : public MetaAction {
 public:
  EchoAct(MetaFile* pTarget, int* pDestroyed) : mpTarget(pTarget), mpDestroyed(pDestroyed) {}
  void Execute(void* pDevice) override {
    *static_cast<std::string*>(pDevice) += 'e';
    mpTarget->AddAction(new LetterAct('n', mpDestroyed));
  }

 private:
  MetaFile* mpTarget;
  int* mpDestroyed;
};

TEST(MetaFile, ActionsAddedWhilePlayingWaitForTheNextPass) {
  int nDestroyed = 0;
  {
    MetaFile aMtf;
    aMtf.AddAction(new EchoAct(&aMtf, &nDestroyed));
    aMtf.AddAction(new EchoAct(&aMtf, &nDestroyed));
    aMtf.AddAction(nullptr);
    std::string aDevice;
    aMtf.Play(&aDevice);
    EXPECT_EQ(aDevice, "ee");
    EXPECT_EQ(aMtf.GetActionCount(), 4u);
    aMtf.Play(&aDevice);
    EXPECT_EQ(aDevice, "eenn");
  }
  EXPECT_EQ(nDestroyed, 2);
}

}  // namespace
