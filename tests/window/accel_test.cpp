// Accelerators: the item tables and their look-ups, copies, handler stacks, and the key
// dispatcher with keys typed into the library's event loop and a dialog's modal loop.
#include <functional>
#include <string>

#include "modal_script.h"
#include "window/AccelImpl.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using qxtest::ModalScript;

// Notes every handler call as "<name>.<handler>"; Select also notes the item, and every call
// whether the current key was set.
class RecAccel : public Accelerator {
 public:
  // Name and log are kept by pointer and reference and must outlive the accelerator. The three
  // overrides do not call the base methods, so handlers pushed on a RecAccel do not run; tests of
  // pushed handlers use plain Accelerators.
  RecAccel(const char* pName, std::vector<std::string>& rLog) : mpName(pName), mrLog(rLog) {}
  // The note is written before the callback runs, because a callback may delete this accelerator;
  // no member is read after it returns. Deactivate and Select keep the same order.
  void Activate() override {
    Note("activate");
    if (mfnActivate) mfnActivate(*this);
  }
  void Deactivate() override {
    // The "!" marks a sequence that was broken off, as opposed to one completed by its last key.
    Note(IsAborted() ? "deactivate!" : "deactivate");
    if (mfnDeactivate) mfnDeactivate(*this);
  }
  void Select() override {
    Note("select " + std::to_string(GetCurItemId()) + " r" + std::to_string(GetRepeatCount()));
    if (mfnSelect) mfnSelect(*this);
  }
  std::function<void(RecAccel&)> mfnActivate, mfnDeactivate, mfnSelect;

 private:
  void Note(const std::string& rWhat) {
    std::string s = std::string(mpName) + "." + rWhat;
    // The expected logs show " key" at Select alone: the current key is not set while Activate and
    // Deactivate run.
    if (GetCurKeyCode().GetFullCode()) s += " key";
    mrLog.push_back(s);
  }
  const char* mpName;
  std::vector<std::string>& mrLog;
};

using Log = std::vector<std::string>;

class AccelTest : public WindowTest {
 protected:
  // The window takes the focus so that keys no accelerator wants arrive there and can be read with
  // WindowKeys(). Pumping once clears the messages of its creation before the test types anything.
  void SetUp() override {
    WindowTest::SetUp();
    mpWin = new TestWindow;
    Place(*mpWin, 0, 0, 200, 150);
    mpWin->GrabFocus();
    Pump();
  }
  void TearDown() override {
    // The idle hook goes first, so that no step of a modal script can run while the window is
    // being destroyed.
    PmTestSetModalIdle(nullptr, nullptr);
    delete mpWin;
    WindowTest::TearDown();
  }
  // The queue through the library's own processing of each message.
  void Pump() {
    // The bound ends the loop even if handling a message keeps producing new ones.
    for (int i = 0; i < 1000 && maApp.AnyInput(INPUT_ANY); ++i) maApp.Reschedule();
  }
  // A key press with modifiers, through the library's loop.
  void Key(USHORT nMods, USHORT nVKey, USHORT nChar) {
    // Modifiers go down before the key and come up after it in reverse order, as on a keyboard.
    // Character keys pass 0 for nVKey and their letter as nChar; function keys do the reverse. The
    // queue is emptied before returning, so callers can check the result at once.
    if (nMods & KEY_SHIFT) PmTestKeyDown(VK_SHIFT, 0);
    if (nMods & KEY_CTRL) PmTestKeyDown(VK_CTRL, 0);
    if (nMods & KEY_ALT) PmTestKeyDown(VK_ALT, 0);
    PmTestKeyPress(nVKey, nChar);
    if (nMods & KEY_ALT) PmTestKeyUp(VK_ALT, 0);
    if (nMods & KEY_CTRL) PmTestKeyUp(VK_CTRL, 0);
    if (nMods & KEY_SHIFT) PmTestKeyUp(VK_SHIFT, 0);
    Pump();
  }
  // The record is cleared after reading, so each call answers only for the keys typed since the
  // last one.
  std::vector<USHORT> WindowKeys() {
    std::vector<USHORT> a;
    for (const Call& c : mpWin->Take("key")) a.push_back(c.mnCode);
    mpWin->maCalls.clear();
    return a;
  }
  // Opens the dispatcher's state to the tests: mpActive is null when no accelerator is inserted,
  // mpDeferred is set while a sequence waits for its next key.
  QXAccelList& List() { return *maData.mpAccelList; }

  TestWindow* mpWin = nullptr;
  Log maLog;
};

// ==== item tables ====

TEST(AccelItemsTest, LookUpByCodeAndByStandardCommand) {
  Accelerator a;
  ASSERT_TRUE(a.InsertItem(1, KeyCode(KEYFN_COPY)));
  ASSERT_TRUE(a.InsertItem(2, KeyCode(0x220D)));  // Ctrl+N, plain
  ASSERT_TRUE(a.InsertItem(3, KeyCode(KEY_F5)));
  struct Case {
    KeyCode maKey;
    USHORT mnId;
  } const kCases[] = {
      {KeyCode(0x2505), 1},           // Ctrl+Insert typed finds the copy command
      {KeyCode(KEYFN_COPY), 1},
      {KeyCode(KEYFN_NEW), 2},        // the command finds the plain default key
      {KeyCode(0x220D), 2},
      {KeyCode(KEY_F5), 3},
      {KeyCode(KEY_F5 | KEY_SHIFT), 0},  // modifiers count
      {KeyCode(KEYFN_PASTE), 0},
      {KeyCode(KEYFN_4), 0},          // a command without a key finds nothing
  };
  for (const Case& c : kCases)
    EXPECT_EQ(a.GetItemId(c.maKey), c.mnId) << std::hex << c.maKey.GetFullCode();
  EXPECT_EQ(a.GetItemCount(), 3);
  // The cast chooses the overload that takes a position instead of a key: positions count from 0
  // in order of insertion, and one past the last gives 0.
  EXPECT_EQ(a.GetItemId(USHORT(0)), 1);
  EXPECT_EQ(a.GetItemId(USHORT(2)), 3);
  EXPECT_EQ(a.GetItemId(USHORT(3)), 0);
}

TEST(AccelItemsTest, EveryDefaultKeyReadsBackAsItsCommand) {
  // The loop includes KEYFN_NONE and commands without a default key. Their code is 0, which must
  // read back as KEYFN_NONE, not as the command.
  for (int f = KEYFN_NONE; f <= KEYFN_17; ++f) {
    KeyCode aDefault{KeyFuncType(f)};
    KeyFuncType eBack = KeyCode(aDefault.GetFullCode()).GetFunction();
    EXPECT_EQ(eBack, aDefault.GetFullCode() ? KeyFuncType(f) : KEYFN_NONE) << f;
  }
}

TEST(AccelItemsTest, RefusedInsertionsChangeNothing) {
  Accelerator a;
  ASSERT_TRUE(a.InsertItem(1, KeyCode(KEY_A)));
  ASSERT_TRUE(a.InsertItem(2, KeyCode()));  // the one item without a key
  // Id 0 is refused because GetItemId answers 0 for "no such item".
  EXPECT_FALSE(a.InsertItem(0, KeyCode(KEY_B)));
  EXPECT_FALSE(a.InsertItem(3, KeyCode(KEY_A)));  // key taken
  EXPECT_FALSE(a.InsertItem(3, KeyCode()));       // a second item without a key
  EXPECT_FALSE(a.InsertItem(1, KeyCode(KEY_C)));  // id taken: its key is not filed either
  EXPECT_EQ(a.GetItemCount(), 2);
  EXPECT_EQ(a.GetItemId(KeyCode(KEY_C)), 0);
  EXPECT_EQ(a.GetKeyCode(1), KeyCode(KEY_A));
  // Succeeds only if the refused insertion with this key above left nothing behind in the key
  // table.
  EXPECT_TRUE(a.InsertItem(3, KeyCode(KEY_C)));
}

TEST(AccelItemsTest, ChangeKeyCodeKeepsAKeyThatIsTaken) {
  Accelerator a;
  a.InsertItem(1, KeyCode(KEY_A));
  a.InsertItem(2, KeyCode(KEY_B));
  // The answer is the item's key before the call, whether or not the change was made: this refused
  // change and the successful one below both return KEY_A. Only GetKeyCode tells them apart.
  EXPECT_EQ(a.ChangeKeyCode(1, KeyCode(KEY_B)), KeyCode(KEY_A));
  EXPECT_EQ(a.GetKeyCode(1), KeyCode(KEY_A));
  EXPECT_EQ(a.GetItemId(KeyCode(KEY_A)), 1);
  EXPECT_EQ(a.GetItemId(KeyCode(KEY_B)), 2);
  EXPECT_EQ(a.ChangeKeyCode(1, KeyCode(KEYFN_SAVE)), KeyCode(KEY_A));
  EXPECT_EQ(a.GetItemId(KeyCode(0x2212)), 1);  // Ctrl+S now
  EXPECT_EQ(a.GetItemId(KeyCode(KEY_A)), 0);
  EXPECT_EQ(a.ChangeKeyCode(9, KeyCode(KEY_C)), KeyCode());
}

TEST(AccelItemsTest, UnknownIdsAnswerEmpty) {
  Accelerator a, aSub;
  a.InsertItem(1, KeyCode(KEY_A));
  EXPECT_FALSE(a.EnableItem(2, TRUE));
  EXPECT_FALSE(a.IsItemEnabled(2));
  EXPECT_EQ(a.ChangeAccel(2, &aSub), nullptr);
  EXPECT_EQ(a.GetAccel(2), nullptr);
  EXPECT_EQ(a.GetKeyCode(2), KeyCode());
  a.RemoveItem(2);
  EXPECT_EQ(a.GetItemCount(), 1);
  EXPECT_TRUE(a.IsItemEnabled(1));
  EXPECT_TRUE(a.DisableItem(1));
  EXPECT_FALSE(a.IsItemEnabled(1));
  // ChangeAccel returns the sub-accelerator that was set before, so null can mean an unknown id
  // or, as here, an item that had none.
  EXPECT_EQ(a.ChangeAccel(1, &aSub), nullptr);
  EXPECT_EQ(a.ChangeAccel(1, nullptr), &aSub);
  a.RemoveItem(1);
  EXPECT_EQ(a.GetItemCount(), 0);
  EXPECT_EQ(a.GetItemId(KeyCode(KEY_A)), 0);
}

class Counter : public LinkHdl {
 public:
  long Count(Accelerator* p) {
    mpLast = p;
    ++mnCalls;
    // A handler's answer decides whether the next one on the stack runs: Count answers 1, Other
    // answers 0 and passes the call on.
    return mnAnswer;
  }
  long Other(Accelerator*) {
    ++mnOther;
    return 0;
  }
  Accelerator* mpLast = nullptr;
  int mnCalls = 0, mnOther = 0;
  long mnAnswer = 1;
};

TEST(AccelItemsTest, HandlerStacksRunLastPushedFirstUntilOneAnswers) {
  Accelerator a;
  Counter c1, c2;
  a.PushSelectHdl(LINK(&c1, Counter, Count));
  a.PushSelectHdl(LINK(&c2, Counter, Other));
  a.Select();
  EXPECT_EQ(c2.mnOther, 1);  // answered 0: the next one runs
  EXPECT_EQ(c1.mnCalls, 1);
  EXPECT_EQ(c1.mpLast, &a);
  EXPECT_EQ(a.PopSelectHdl(), LINK(&c2, Counter, Other));
  EXPECT_EQ(a.PopSelectHdl(), LINK(&c1, Counter, Count));
  EXPECT_FALSE(a.PopSelectHdl().IsSet());
  a.Activate();  // nothing pushed: nothing runs
  EXPECT_EQ(c1.mnCalls, 1);
}

TEST(AccelItemsTest, CopiesAreDeepAndCyclesStop) {
  Accelerator x, y;
  Counter c;
  x.InsertItem(1, KeyCode(KEY_K | KEY_CTRL));
  x.InsertItem(2, KeyCode(KEY_Q));
  x.DisableItem(2);
  y.InsertItem(3, KeyCode(KEY_C));
  y.InsertItem(4, KeyCode(KEY_X));
  // ChangeAccel stores the pointer itself, not a copy, which is what makes the cycle below
  // possible. Copying x then copies y for item 1, but at y's item 4 it meets x again and leaves
  // that item without a sub-accelerator.
  x.ChangeAccel(1, &y);
  y.ChangeAccel(4, &x);  // a cycle
  x.PushActivateHdl(LINK(&c, Counter, Count));
  Accelerator aCopy(x);
  EXPECT_EQ(aCopy.GetItemCount(), 2);
  EXPECT_FALSE(aCopy.IsItemEnabled(2));
  Accelerator* pSub = aCopy.GetAccel(1);
  ASSERT_NE(pSub, nullptr);
  EXPECT_NE(pSub, &y);
  EXPECT_EQ(pSub->GetItemId(KeyCode(KEY_C)), 3);
  EXPECT_EQ(pSub->GetAccel(4), nullptr);  // x is on the copy path
  aCopy.Activate();
  // The handler stack is copied as well, and the handler is given the accelerator that was
  // activated, not the one it was first pushed on.
  EXPECT_EQ(c.mpLast, &aCopy);

  // Assignment: the accel type stays, self-assignment changes nothing.
  Accelerator aTarget;
  aTarget.InsertItem(7, KeyCode(KEY_Z));
  aTarget = x;
  EXPECT_EQ(aTarget.GetItemId(KeyCode(KEY_Z)), 0);
  EXPECT_EQ(aTarget.GetItemCount(), 2);
  aTarget = aTarget;
  EXPECT_EQ(aTarget.GetItemCount(), 2);
  EXPECT_NE(aTarget.GetAccel(1), nullptr);
  // A source that hangs below the target.
  Accelerator* pBelow = aTarget.GetAccel(1);
  // The source belongs to an item that this assignment replaces, so it has to be copied before the
  // old items are released. pBelow must not be used afterwards.
  aTarget = *pBelow;
  EXPECT_EQ(aTarget.GetItemId(KeyCode(KEY_C)), 3);
}

TEST(AccelItemsTest, SharedSubAcceleratorsNestedDeepCopyInBoundedTime) {
  // Two items of each level share the next level: copied per item, 2^30 copies unbounded.
  std::vector<Accelerator> aLevels(30);
  // The vector keeps its size, so the addresses handed to ChangeAccel stay valid. The last level
  // gets no items and ends the chain; every level above it doubles the paths leading down.
  for (size_t i = 0; i + 1 < aLevels.size(); ++i) {
    aLevels[i].InsertItem(1, KeyCode(KEY_A));
    aLevels[i].InsertItem(2, KeyCode(KEY_B));
    aLevels[i].ChangeAccel(1, &aLevels[i + 1]);
    aLevels[i].ChangeAccel(2, &aLevels[i + 1]);
  }
  Accelerator aCopy(aLevels[0]);
  ASSERT_NE(aCopy.GetAccel(1), nullptr);
  EXPECT_NE(aCopy.GetAccel(1), aCopy.GetAccel(2));  // each item owns its copy
  EXPECT_EQ(aCopy.GetAccel(1)->GetItemCount(), 2);
}

// ==== the dispatcher ====

TEST_F(AccelTest, SingleKeyRunsActivateDeactivateSelect) {
  RecAccel a("A", maLog);
  a.InsertItem(5, KeyCode(KEY_S | KEY_CTRL));
  ASSERT_TRUE(maApp.InsertAccel(&a));
  // An accelerator can be in the list only once, and null is refused.
  EXPECT_FALSE(maApp.InsertAccel(&a));
  EXPECT_FALSE(maApp.InsertAccel(nullptr));
  Key(KEY_CTRL, 0, 's');
  // Deactivate comes before Select, so the accelerator is already at rest when the command runs.
  EXPECT_EQ(maLog, (Log{"A.activate", "A.deactivate", "A.select 5 r0 key"}));
  EXPECT_TRUE(WindowKeys().empty());  // taken: the window never sees it
  // Item and key are set for the time of the call only and are empty again once the key is
  // handled.
  EXPECT_EQ(a.GetCurItemId(), 0);
  EXPECT_EQ(a.GetCurKeyCode(), KeyCode());
  Key(KEY_CTRL, 0, 'd');
  EXPECT_EQ(WindowKeys(), (std::vector<USHORT>{KEY_D | KEY_CTRL}));
  maApp.RemoveAccel(&a);
  EXPECT_EQ(List().mpActive, nullptr);
}

TEST_F(AccelTest, ShiftDeleteReachesTheAcceleratorAsCut) {
  RecAccel a("A", maLog);
  a.InsertItem(8, KeyCode(KEYFN_CUT));
  maApp.InsertAccel(&a);
  Key(KEY_SHIFT, VK_DELETE, 0);
  // The item is filed under the command while the key arrives as Shift and Delete; both have to
  // lead to the same key code for the item to be found.
  EXPECT_EQ(maLog, (Log{"A.activate", "A.deactivate", "A.select 8 r0 key"}));
}

TEST_F(AccelTest, TwoKeySequenceCompletesInnermostFirst) {
  RecAccel x("X", maLog), y("Y", maLog);
  x.InsertItem(1, KeyCode(KEY_K | KEY_CTRL));
  y.InsertItem(2, KeyCode(KEY_B));
  x.ChangeAccel(1, &y);
  maApp.InsertAccel(&x);
  Key(KEY_CTRL, 0, 'k');
  // The first key starts the sequence: it activates the sub-accelerator only and selects nothing.
  // mpDeferred stays set until the next key decides.
  EXPECT_EQ(maLog, (Log{"Y.activate"}));
  ASSERT_NE(List().mpDeferred, nullptr);
  Key(0, 0, 'b');
  // Both levels are deactivated, the inner one first, before the item is selected, and only on the
  // accelerator that holds it.
  EXPECT_EQ(maLog, (Log{"Y.activate", "Y.deactivate", "X.deactivate", "Y.select 2 r0 key"}));
  EXPECT_EQ(List().mpDeferred, nullptr);
  EXPECT_TRUE(WindowKeys().empty());
}

TEST_F(AccelTest, AnOtherKeyBreaksTheSequenceOffAndGoesOn) {
  RecAccel x("X", maLog), y("Y", maLog);
  x.InsertItem(1, KeyCode(KEY_K | KEY_CTRL));
  y.InsertItem(2, KeyCode(KEY_B));
  y.InsertItem(3, KeyCode(KEY_D));
  y.DisableItem(3);
  x.ChangeAccel(1, &y);
  maApp.InsertAccel(&x);
  for (char c : {'z', 'd'}) {  // not in Y; disabled in Y
    maLog.clear();
    Key(KEY_CTRL, 0, 'k');
    Key(0, 0, c);
    EXPECT_EQ(maLog, (Log{"Y.activate", "Y.deactivate!", "X.deactivate!"})) << c;
    // The window gets just the second key, for 'z' KEY_A + 25. Ctrl+K was taken when it opened the
    // sequence and is not given back.
    EXPECT_EQ(WindowKeys(), (std::vector<USHORT>{USHORT(KEY_A + (c - 'a'))}));
    // The aborted state holds only while Deactivate runs.
    EXPECT_FALSE(x.IsAborted());
  }
  // FlushAccel breaks off the same way.
  maLog.clear();
  Key(KEY_CTRL, 0, 'k');
  maApp.FlushAccel();
  EXPECT_EQ(maLog, (Log{"Y.activate", "Y.deactivate!", "X.deactivate!"}));
  EXPECT_EQ(List().mpDeferred, nullptr);
}

TEST_F(AccelTest, NewestAcceleratorWinsAndItsDisabledItemHidesTheKey) {
  RecAccel aOld("old", maLog), aNew("new", maLog);
  aOld.InsertItem(1, KeyCode(KEY_F5));
  aNew.InsertItem(2, KeyCode(KEY_F5));
  maApp.InsertAccel(&aOld);
  maApp.InsertAccel(&aNew);
  Key(0, VK_F5, 0);
  ASSERT_EQ(maLog.size(), 3u);
  // Entries 0 and 1 are the activation and deactivation, so the selection is the third.
  EXPECT_EQ(maLog[2], "new.select 2 r0 key");
  maLog.clear();
  aNew.DisableItem(2);
  Key(0, VK_F5, 0);
  // The search ends at the first accelerator that knows the key, even if its item is disabled: the
  // older one is not asked and the window gets the key.
  EXPECT_TRUE(maLog.empty());
  EXPECT_EQ(WindowKeys(), (std::vector<USHORT>{KEY_F5}));
  maApp.RemoveAccel(&aNew);
  Key(0, VK_F5, 0);
  EXPECT_EQ(maLog.size(), 3u);
}

TEST_F(AccelTest, ChainedDefaultHandlersReachTheOuterAccelerator) {
  // The outer accelerator's select handler serves the inner one's items.
  Accelerator x, y;
  Counter c;
  x.InsertItem(1, KeyCode(KEY_K | KEY_CTRL));
  y.InsertItem(2, KeyCode(KEY_C));
  x.ChangeAccel(1, &y);
  x.PushSelectHdl(LINK(&c, Counter, Count));
  maApp.InsertAccel(&x);
  Key(KEY_CTRL, 0, 'k');
  Key(0, 0, 'c');
  EXPECT_EQ(c.mnCalls, 1);
  // y has no handler of its own, so the call goes up the sequence to the one on x. It is still
  // given y, the accelerator whose item was chosen, so the handler can read the item from it.
  EXPECT_EQ(c.mpLast, &y);
  // A single key consults no other accelerator.
  Accelerator z;
  z.InsertItem(3, KeyCode(KEY_F6));
  maApp.InsertAccel(&z);
  // x is in the list too and has a handler, but z was not reached through x, so the count stays at
  // 1.
  Key(0, VK_F6, 0);
  EXPECT_EQ(c.mnCalls, 1);
}

TEST_F(AccelTest, InADialogsModalLoopOnlyAlwaysAcceleratorsReact) {
  RecAccel aNormal("normal", maLog), aAlways("always", maLog);
  aNormal.InsertItem(1, KeyCode(KEY_F7));
  aAlways.InsertItem(2, KeyCode(KEY_F8));
  maApp.InsertAccel(&aNormal, ACCELTYPE_NORMAL);
  maApp.InsertAccel(&aAlways, ACCELTYPE_ALWAYS);
  ModalDialog aDlg(mpWin, WINSTYLE_MOVEABLE);
  ModalScript aScript;
  // The keys have to be typed while Execute runs, as it returns only once EndDialog is called; the
  // 1 passed there is its result. F7 must leave no trace in the log.
  aScript.Then([] { PmTestKeyPress(VK_F7, 0); })
      .Then([] { PmTestKeyPress(VK_F8, 0); })
      .Then([&] { aDlg.EndDialog(1); });
  EXPECT_EQ(aDlg.Execute(), 1);
  EXPECT_EQ(maLog, (Log{"always.activate", "always.deactivate", "always.select 2 r0 key"}));
}

TEST_F(AccelTest, HandlersThatDestroyAccelerators) {
  // A Select handler deleting its own accelerator.
  auto* pSelf = new RecAccel("self", maLog);
  pSelf->InsertItem(1, KeyCode(KEY_F2));
  // The dispatcher must not touch the accelerator after Select returns, as it may be gone.
  pSelf->mfnSelect = [](RecAccel& r) { delete &r; };
  maApp.InsertAccel(pSelf);
  Key(0, VK_F2, 0);
  EXPECT_EQ(List().mpActive, nullptr);  // it took itself out
  Key(0, VK_F2, 0);
  EXPECT_EQ(WindowKeys(), (std::vector<USHORT>{KEY_F2}));

  // A Deactivate handler in a sequence deleting the outer accelerator.
  maLog.clear();
  auto* pOuter = new RecAccel("X", maLog);
  RecAccel y("Y", maLog);
  pOuter->InsertItem(1, KeyCode(KEY_K | KEY_CTRL));
  y.InsertItem(2, KeyCode(KEY_B));
  pOuter->ChangeAccel(1, &y);
  // Only the outer accelerator goes. y is a local that the item merely points to, so its selection
  // still follows, while the log has no "X.deactivate".
  y.mfnDeactivate = [pOuter](RecAccel&) { delete pOuter; };
  maApp.InsertAccel(pOuter);
  Key(KEY_CTRL, 0, 'k');
  Key(0, 0, 'b');
  EXPECT_EQ(maLog, (Log{"Y.activate", "Y.deactivate", "Y.select 2 r0 key"}));
  EXPECT_EQ(List().mpActive, nullptr);

  // Activate deleting the accelerator of a single key, and one flushing inside a sequence.
  maLog.clear();
  auto* pAct = new RecAccel("A", maLog);
  pAct->InsertItem(1, KeyCode(KEY_F3));
  pAct->mfnActivate = [](RecAccel& r) { delete &r; };
  maApp.InsertAccel(pAct);
  Key(0, VK_F3, 0);
  // With the accelerator gone after Activate, neither Deactivate nor Select may be called for it.
  EXPECT_EQ(maLog, (Log{"A.activate"}));
  RecAccel x2("X", maLog), y2("Y", maLog);
  x2.InsertItem(1, KeyCode(KEY_K | KEY_CTRL));
  y2.InsertItem(2, KeyCode(KEY_B));
  x2.ChangeAccel(1, &y2);
  // The flush comes while the first key is still being handled. The sequence must already be on
  // record for both levels to be deactivated, and the dispatcher must not set it again when
  // Activate returns.
  y2.mfnActivate = [this](RecAccel&) { maApp.FlushAccel(); };
  maApp.InsertAccel(&x2);
  maLog.clear();
  Key(KEY_CTRL, 0, 'k');
  EXPECT_EQ(maLog, (Log{"Y.activate", "Y.deactivate!", "X.deactivate!"}));
  EXPECT_EQ(List().mpDeferred, nullptr);
}

TEST_F(AccelTest, DestroyedWhileInTheListsLeavesThem) {
  auto* pA = new Accelerator;
  pA->InsertItem(1, KeyCode(KEY_F9));
  auto* pSub = new Accelerator;
  pSub->InsertItem(2, KeyCode(KEY_B));
  Accelerator x;
  x.InsertItem(1, KeyCode(KEY_K | KEY_CTRL));
  x.ChangeAccel(1, pSub);
  maApp.InsertAccel(pA);
  maApp.InsertAccel(&x);
  delete pA;
  Key(0, VK_F9, 0);
  EXPECT_EQ(WindowKeys(), (std::vector<USHORT>{KEY_F9}));
  Key(KEY_CTRL, 0, 'k');
  ASSERT_NE(List().mpDeferred, nullptr);
  // The item lets go of its pointer first, so that x does not keep the address of a deleted
  // accelerator. The pending sequence still holds pSub, and its destructor has to end it; the 'b'
  // below then reaches the window as an ordinary key.
  x.ChangeAccel(1, nullptr);
  delete pSub;  // the innermost of the sequence
  Key(0, 0, 'b');
  EXPECT_EQ(WindowKeys(), (std::vector<USHORT>{KEY_B}));
  EXPECT_EQ(List().mpDeferred, nullptr);
}

// ==== the hidden about window ====

class AboutTest : public AccelTest {
 protected:
  void TypeWord(const char* pWord, USHORT nMods) {
    // Words are given in capitals A to Z and typed as small letters: 'T' is 84 - 65 + 97 = 116,
    // 't'. Shift comes from nMods alone.
    for (const char* p = pWord; *p; ++p) Key(nMods, 0, USHORT(*p - 'A' + 'a'));
  }
  // The about windows' frames on the desktop.
  std::vector<HWND> AboutFrames() {
    std::vector<HWND> a;
    HENUM h = WinBeginEnumWindows(HWND_DESKTOP);
    char aTitle[64];
    // The length returned is checked first, so a window without a title is not compared with text
    // left over from the one before. The enumeration handle has to be closed after the loop.
    while (HWND w = WinGetNextWindow(h))
      if (WinQueryWindowText(w, sizeof aTitle, aTitle) && std::string(aTitle) == "\x9A" "ber Torvalen")
        a.push_back(w);
    WinEndEnumWindows(h);
    return a;
  }
  int AboutWindows() { return int(AboutFrames().size()); }
};

TEST_F(AboutTest, CodeWordOpensTheWindowOnlyWithCtrlAndShift) {
  TypeWord("TORVALEN", KEY_CTRL);
  EXPECT_EQ(AboutWindows(), 0);
  TypeWord("TORV", KEY_CTRL | KEY_SHIFT);
  Key(KEY_CTRL, 0, 'x');  // interrupted: the count restarts
  // Together with the four letters before Ctrl+X this would complete the word, so no window proves
  // that the other key set the count back.
  TypeWord("ALEN", KEY_CTRL | KEY_SHIFT);
  EXPECT_EQ(AboutWindows(), 0);
  Key(0, 0, 'q');  // the four letters typed since are dropped
  TypeWord("TORVALEN", KEY_CTRL | KEY_SHIFT);
  EXPECT_EQ(AboutWindows(), 1);
  // It scrolls its text away and closes itself.
  for (int i = 0; i < 2000 && AboutWindows(); ++i) {
    // The clock moves only when told to. The loop ends as soon as the window has closed itself, or
    // after 2000 steps if it never does.
    PmTestAdvanceClock(1);
    Pump();
  }
  EXPECT_EQ(AboutWindows(), 0);
}

TEST_F(AboutTest, TheTextScrollsUpOnePixelPerTick) {
  TypeWord("TORVALEN", KEY_CTRL | KEY_SHIFT);
  std::vector<HWND> aFrames = AboutFrames();
  ASSERT_EQ(aFrames.size(), 1u);
  // Everything pending is handled before the picture is taken, so the first image does not depend
  // on what was still in the queue.
  Pump();
  Run();
  CheckReference(aFrames[0], "about_first");
  for (int i = 0; i < 100; ++i) {
    // The clock advances by one and the queue is emptied each time, because timer messages do not
    // pile up: a single jump of 100 could scroll the text by less than 100 ticks.
    PmTestAdvanceClock(1);
    Pump();
  }
  Run();
  CheckReference(aFrames[0], "about_100");
}

}  // namespace
}  // namespace wintest
