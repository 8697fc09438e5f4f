// Key codes and accelerators built from records, with the records the library refuses.
#include "window/AccelImpl.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using AccelResTest = WindowTest;

TEST_F(AccelResTest, KeyCodeRecords) {
  struct Case {
    USHORT mnId;
    USHORT mnCode;
    KeyFuncType meFunc;
    bool mbError;
  } const kCases[] = {
      {1, 0x220D, KEYFN_NONE, false},
      {2, 0x2505, KEYFN_COPY, false},  // the command's default key
      {3, 0x5503, KEYFN_NONE, false},
      {4, 0, KEYFN_NONE, true},        // a command the library does not know
      {5, 0, KEYFN_NONE, true},        // shorter than its fields
      {99, 0, KEYFN_NONE, true},       // missing
  };
  for (const Case& c : kCases) {
    maApp.maErrors.clear();
    KeyCode k{ResId(c.mnId)};
    EXPECT_EQ(k.GetFullCode(), c.mnCode) << c.mnId;
    EXPECT_EQ(k.IsFunction(), c.meFunc != KEYFN_NONE) << c.mnId;
    EXPECT_EQ(k.GetFunction() == c.meFunc || !c.meFunc, true) << c.mnId;
    EXPECT_EQ(!maApp.maErrors.empty(), c.mbError) << c.mnId;
    EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0) << c.mnId;
  }
}

TEST_F(AccelResTest, AcceleratorRecord) {
  Accelerator a{ResId(10)};
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_EQ(a.GetText(), String("main"));
  EXPECT_EQ(a.GetItemCount(), 4);
  EXPECT_EQ(a.GetItemId(KeyCode(KEY_S | KEY_CTRL)), 1);
  EXPECT_EQ(a.GetItemId(KeyCode(0x1506)), 2);  // Shift+Delete is the cut command
  EXPECT_FALSE(a.IsItemEnabled(2));
  EXPECT_EQ(a.GetItemId(KeyCode()), 6);        // the item without a key
  Accelerator* pSub = a.GetAccel(3);
  ASSERT_NE(pSub, nullptr);
  EXPECT_EQ(pSub->GetItemId(KeyCode(KEY_V)), 5);
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
}

TEST_F(AccelResTest, AnItemNotInsertedKeepsTheExistingItemsSubAccelerator) {
  Accelerator a{ResId(11)};
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_EQ(a.GetItemCount(), 2);  // items 1 and 4; the id and the key taken are skipped
  ASSERT_NE(a.GetAccel(1), nullptr);
  EXPECT_EQ(a.GetAccel(1)->GetItemId(KeyCode(KEY_A)), 2);
  EXPECT_EQ(a.GetKeyCode(1), KeyCode(KEY_F5));
  EXPECT_EQ(a.GetItemId(KeyCode(KEY_F7)), 4);  // the records after them are read
  // One item record on its own answers whether it was inserted.
  Accelerator b;
  b.InsertItem(1, KeyCode(KEY_F9));
  alignas(2) BYTE aItem[] = {0, 0, 0x1B, 1, 28, 0, 28, 0, 2, 0, 1, 0, 0, 0,
                             0, 0, 0x1F, 1, 14, 0, 14, 0, 0x04, 3, 0, 0, 0, 0};
  EXPECT_FALSE(b.InsertItem(ResId(aItem)));
  aItem[10] = 2;  // id 2
  EXPECT_TRUE(b.InsertItem(ResId(aItem)));
  EXPECT_EQ(b.GetItemId(KeyCode(KEY_F5)), 2);
}

TEST_F(AccelResTest, BrokenRecordsRaiseTheResourceErrorAndStop) {
  {
    Accelerator a{ResId(12)};
    EXPECT_EQ(maApp.maErrors, (std::vector<short>{EXC_RSCNOTLOADED}));
    EXPECT_EQ(a.GetItemId(KeyCode(KEY_F2)), 1);
    EXPECT_EQ(a.GetItemCount(), 1);  // nothing after the broken item
  }
  maApp.maErrors.clear();
  {
    Accelerator a{ResId(13)};
    EXPECT_FALSE(maApp.maErrors.empty());
    EXPECT_EQ(a.GetItemCount(), 0);
  }
  maApp.maErrors.clear();
  // Nesting deeper than the record stack: the error, and no crash.
  std::vector<BYTE> aRec;
  auto put16 = [](std::vector<BYTE>& r, size_t at, USHORT v) {
    r[at] = BYTE(v);
    r[at + 1] = BYTE(v >> 8);
  };
  // From the inside out: accelerator {""; 0 items}, then item{mask 1; accel}, accel{1 item}...
  aRec = {0, 0, 0x1A, 1, 12, 0, 12, 0, 0, 0, 0, 0};
  for (int i = 0; i < 20; ++i) {
    std::vector<BYTE> aItem = {0, 0, 0x1B, 1, 0, 0, 0, 0, 1, 0, BYTE(i + 1), 0, 0, 0};
    aItem.insert(aItem.end(), aRec.begin(), aRec.end());
    put16(aItem, 4, USHORT(aItem.size()));
    put16(aItem, 6, USHORT(aItem.size()));
    std::vector<BYTE> aAcc = {0, 0, 0x1A, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    aAcc.insert(aAcc.end(), aItem.begin(), aItem.end());
    put16(aAcc, 4, USHORT(aAcc.size()));
    put16(aAcc, 6, USHORT(aAcc.size()));
    aRec = aAcc;
  }
  {
    Accelerator a{ResId(aRec.data())};
    EXPECT_FALSE(maApp.maErrors.empty());
  }
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
}

}  // namespace
}  // namespace wintest
