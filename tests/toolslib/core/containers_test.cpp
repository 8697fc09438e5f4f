// Container, Table and UniqueIndex: navigation at the ends, positions, and long random runs
// against standard containers as the model.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

#include "tools/contnr.h"

namespace {

// Makes a distinct fake pointer from a number. The tests compare these and do not dereference
// them. P(0) would be null, which the containers return for "nothing there", so stored values
// start at P(1).
void* P(uintptr_t n) {
  return reinterpret_cast<void*>(n);
}

TEST(Container, NavigationStopsAtBothEnds) {
  Container aList(1024, 16, 16);
  EXPECT_EQ(aList.First(), nullptr);
  EXPECT_EQ(aList.Last(), nullptr);
  EXPECT_EQ(aList.Next(), nullptr);
  EXPECT_EQ(aList.Prev(), nullptr);
  EXPECT_EQ(aList.GetCurPos(), CONTAINER_ENTRY_NOTFOUND);
  EXPECT_EQ(aList.GetCurObject(), nullptr);

  aList.Insert(P(1));
  aList.Insert(P(2), CONTAINER_APPEND);
  aList.Insert(P(3), 99);                 // past the end appends
  EXPECT_EQ(aList.GetCurObject(), P(1));  // the first entry became current

  EXPECT_EQ(aList.First(), P(1));
  EXPECT_EQ(aList.Prev(), nullptr);
  // A step beyond an end returns null but leaves the position alone, so the Next() that follows
  // goes from 0 to 1. Last() and Next() below mirror this at position 2.
  EXPECT_EQ(aList.GetCurPos(), 0u);
  EXPECT_EQ(aList.Next(), P(2));
  EXPECT_EQ(aList.Last(), P(3));
  EXPECT_EQ(aList.Next(), nullptr);
  EXPECT_EQ(aList.GetCurPos(), 2u);
  EXPECT_EQ(aList.Prev(), P(2));
  // An out-of-range Seek must not disturb the current entry: Prev() left it at 1, and it is still
  // 1 afterwards.
  EXPECT_EQ(aList.Seek(5), nullptr);
  EXPECT_EQ(aList.GetCurPos(), 1u);
  EXPECT_EQ(aList.Seek(P(3)), P(3));
  EXPECT_EQ(aList.Seek(0), P(1));
}

TEST(Container, CurrentFollowsInsertAndRemove) {
  Container aList(0x3FF0, 8, 16);
  for (uintptr_t i = 1; i <= 5; ++i) aList.Insert(P(i));
  // Insert without a position has appended, so the list is 1 2 3 4 5 and position 2 holds P(3).
  aList.Seek(2);  // P(3)
  aList.Insert(P(10), 0);
  aList.Insert(P(11), 3);  // before the current one
  aList.Insert(P(12), 5);  // after it
  EXPECT_EQ(aList.GetCurObject(), P(3));
  // Inserts at or before the current position push it up by one, later ones do not: position 2
  // becomes 3, then 4, and the insert at 5 leaves it at 4.
  EXPECT_EQ(aList.GetCurPos(), 4u);

  // 10 1 2 11 3 12 4 5: removing the current one makes its successor current.
  EXPECT_EQ(aList.Remove(), P(3));
  EXPECT_EQ(aList.GetCurObject(), P(12));
  EXPECT_EQ(aList.Remove(0), P(10));
  // Removing an entry ahead of the current one lowers the position but keeps the object current:
  // P(12) goes from position 4 to 3.
  EXPECT_EQ(aList.GetCurObject(), P(12));
  EXPECT_EQ(aList.Remove(P(2)), P(2));
  EXPECT_EQ(aList.Remove(P(99)), nullptr);
  EXPECT_EQ(aList.Remove(40), nullptr);
  aList.Last();
  EXPECT_EQ(aList.Remove(), P(5));  // at the end the predecessor takes over
  EXPECT_EQ(aList.GetCurObject(), P(4));

  // Replace returns the object that was stored before. The list here is 1 11 12 4, and the two
  // successful calls turn it into 20 21 12 4.
  EXPECT_EQ(aList.Replace(P(20), 0), P(1));
  EXPECT_EQ(aList.Replace(P(21), P(11)), P(11));
  EXPECT_EQ(aList.Replace(P(22), 17), nullptr);
  EXPECT_EQ(aList.GetPos(P(21)), 1u);
  EXPECT_EQ(aList.GetPos(P(77)), CONTAINER_ENTRY_NOTFOUND);

  while (aList.Count()) aList.Remove();
  // The loop starts at the last entry and relies on each removal leaving another entry current.
  // Once the list is empty there is no position left to report.
  EXPECT_EQ(aList.GetCurPos(), CONTAINER_ENTRY_NOTFOUND);
}

TEST(Container, ChangeSizeCopyAndEquality) {
  Container aList(16, 8, 8);
  aList.Insert(P(1));
  aList.Insert(P(2));
  // ChangeSize returns the previous count. Growing fills the new places with null, so a null from
  // GetObject(3) is a stored entry here, not a failed lookup.
  EXPECT_EQ(aList.ChangeSize(4), 2u);
  EXPECT_EQ(aList.Count(), 4u);
  EXPECT_EQ(aList.GetObject(3), nullptr);
  aList.Last();
  EXPECT_EQ(aList.ChangeSize(1), 4u);
  // Shrinking cuts off the current entry at position 3, so the position has to fall back to the
  // last one that remains, 0.
  EXPECT_EQ(aList.GetCurPos(), 0u);

  Container aCopy(aList);
  EXPECT_TRUE(aCopy == aList);
  aCopy.Insert(P(3));
  EXPECT_TRUE(aCopy != aList);
  aList = aCopy;
  EXPECT_TRUE(aCopy == aList);
  aList.Clear();
  EXPECT_EQ(aList.Count(), 0u);
  // The copy has its own entries: clearing the source of the comparison leaves both of the copy's
  // entries in place.
  EXPECT_EQ(aCopy.Count(), 2u);
}

// Random inserts and removes everywhere, wrapping the ring many times, against std::deque.
TEST(Container, RandomRunMatchesModel) {
  // The fixed seed makes each run repeat the same steps, so the step number in a failure message
  // is enough to find it again.
  std::mt19937 aRand(4711);
  Container aList(1024, 2, 2);
  std::deque<void*> aModel;
  for (int nStep = 0; nStep < 20000; ++nStep) {
    uint32_t nCount = (uint32_t)aModel.size();
    int nOp = aRand() % 10;
    // Operations 0 to 3 insert, 4 to 7 remove, 8 and 9 seek or now and then resize. An empty model
    // forces an insert, which also keeps the "% nCount" in the other branches from dividing by
    // zero.
    if (nOp < 4 || nCount == 0) {
      uint32_t nPos = nOp == 0 ? 0 : nOp == 1 ? CONTAINER_APPEND : aRand() % (nCount + 1);
      void* p = P(nStep + 1);
      ASSERT_TRUE(aList.Insert(p, nPos));
      // The append constant has to exceed the count; it is mapped to end() because begin() plus
      // that number would lie outside the deque.
      aModel.insert(nPos > nCount ? aModel.end() : aModel.begin() + nPos, p);
    } else if (nOp < 8) {
      uint32_t nPos = nOp == 4 ? 0 : nOp == 5 ? nCount - 1 : aRand() % nCount;
      // Compared before the model erases its entry, as afterwards the same position names the
      // successor.
      ASSERT_EQ(aList.Remove(nPos), aModel[nPos]);
      aModel.erase(aModel.begin() + nPos);
    } else if (nOp == 8 && aRand() % 50 == 0) {
      // Reached on about one step in 500 (one in 10 times one in 50). The new size runs from 0 to
      // nCount + 4, so it covers emptying, shrinking, keeping and growing with null entries.
      uint32_t nSize = aRand() % (nCount + 5);
      aList.ChangeSize(nSize);
      aModel.resize(nSize, nullptr);
    } else {
      uint32_t nPos = aRand() % nCount;
      ASSERT_EQ(aList.Seek(nPos), aModel[nPos]);
    }
    ASSERT_EQ(aList.Count(), aModel.size());
    // Comparing all entries costs time in proportion to the length, so it is done on every 97th
    // step only; the count is checked on each step.
    if (nStep % 97 == 0) {
      for (uint32_t i = 0; i < aModel.size(); ++i)
        ASSERT_EQ(aList.GetObject(i), aModel[i]) << "step " << nStep << " pos " << i;
    }
  }
}

TEST(Table, KeyOrderAndDuplicates) {
  Table aTable(8, 8);
  const uint32_t aKeys[] = {50, 10, 0xFFFFFFF0u, 30, 20, 40, 0};
  // Each value is its key plus one, so key 0 stores P(1) rather than null and the First/Next loop
  // below ends only at the real end.
  for (uint32_t nKey : aKeys) EXPECT_TRUE(aTable.Insert(nKey, P(nKey + 1)));
  EXPECT_FALSE(aTable.Insert(30, P(99)));
  // The refused duplicate must leave the first value in place: P(31), not P(99).
  EXPECT_EQ(aTable.Get(30), P(31));
  EXPECT_EQ(aTable.Count(), 7u);

  std::vector<uint32_t> aSeen;
  for (void* p = aTable.First(); p; p = aTable.Next()) {
    EXPECT_EQ(p, P(aTable.GetCurKey() + 1));
    aSeen.push_back(aTable.GetCurKey());
  }
  EXPECT_EQ(aSeen, (std::vector<uint32_t>{0, 10, 20, 30, 40, 50, 0xFFFFFFF0u}));
  EXPECT_EQ(aTable.GetKey(2), 20u);
  EXPECT_EQ(aTable.GetObject(7), nullptr);

  aTable.Seek(20);
  EXPECT_EQ(aTable.Remove(20), P(21));
  // Removing the current key makes the next higher one current, 30 after 20, as in Container.
  EXPECT_EQ(aTable.GetCurKey(), 30u);
  EXPECT_EQ(aTable.Remove(20), nullptr);
  EXPECT_FALSE(aTable.IsKeyValid(20));
  EXPECT_TRUE(aTable.IsKeyValid(0));
  EXPECT_EQ(aTable.Replace(0, P(7)), P(1));
  EXPECT_EQ(aTable.Get(0), P(7));
  EXPECT_EQ(aTable.Get(12345), nullptr);
  aTable.Clear();
  EXPECT_EQ(aTable.First(), nullptr);
  EXPECT_EQ(aTable.GetCurKey(), TABLE_ENTRY_NOTFOUND);
}

TEST(Table, RandomRunMatchesModel) {
  // The model decides what each call must return: Insert succeeds only for a key that is not yet
  // held, and Remove yields the stored pointer or null. Random keys below 5000 overlap the early
  // ascending ones, so duplicates and successful removals both occur.
  std::mt19937 aRand(17);
  Table aTable;
  std::map<uint32_t, void*> aModel;
  for (int nStep = 0; nStep < 20000; ++nStep) {
    // Mostly ascending and descending keys, the ends the ring must serve cheaply.
    uint32_t nKey = nStep % 3 == 0   ? (uint32_t)nStep
                    : nStep % 3 == 1 ? 0x80000000u - nStep
                                     : aRand() % 5000;
    if (aRand() % 3) {
      BOOL bNew = aModel.find(nKey) == aModel.end();
      ASSERT_EQ(aTable.Insert(nKey, P(nStep + 1)), bNew);
      if (bNew) aModel[nKey] = P(nStep + 1);
    } else {
      auto it = aModel.find(nKey);
      ASSERT_EQ(aTable.Remove(nKey), it == aModel.end() ? nullptr : it->second);
      if (it != aModel.end()) aModel.erase(it);
    }
  }
  ASSERT_EQ(aTable.Count(), aModel.size());
  uint32_t nPos = 0;
  // std::map iterates in ascending unsigned key order, so the n-th pair must match the table's
  // n-th position as well as a lookup by key.
  for (const auto& [nKey, p] : aModel) {
    ASSERT_EQ(aTable.GetKey(nPos), nKey);
    ASSERT_EQ(aTable.GetObject(nPos++), p);
    ASSERT_EQ(aTable.Get(nKey), p);
  }
}

TEST(UniqueIndex, FreshNumbersFirstThenReuseOldestFreed) {
  // Numbering starts at 500 with room for 4 and grows by 2. After 504 is handed out, 505 is still
  // fresh, which is why it comes before the freed 502 and 500.
  UniqueIndex aIndex(500, 4, 2);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(aIndex.Insert(P(i + 1)), 500 + i);
  EXPECT_EQ(aIndex.Remove(501), P(2));
  EXPECT_EQ(aIndex.Remove(501), nullptr);
  EXPECT_EQ(aIndex.Remove(499), nullptr);
  EXPECT_EQ(aIndex.Get(501), nullptr);
  EXPECT_EQ(aIndex.Insert(P(5)), 501u);  // full: the freed number comes back
  EXPECT_EQ(aIndex.Insert(P(6)), 504u);  // nothing freed: grow
  EXPECT_EQ(aIndex.Remove(502), P(3));
  EXPECT_EQ(aIndex.Remove(500), P(1));
  EXPECT_EQ(aIndex.Insert(P(7)), 505u);  // room left after growing: fresh first
  EXPECT_EQ(aIndex.Insert(P(8)), 502u);  // then the oldest freed
  EXPECT_EQ(aIndex.Insert(P(9)), 500u);
  // Null is refused because Get and Remove use it to report an unused number.
  EXPECT_EQ(aIndex.Insert(nullptr), UNIQUEINDEX_ENTRY_NOTFOUND);
  EXPECT_EQ(aIndex.Count(), 6u);

  std::vector<uint32_t> aSeen;
  for (void* p = aIndex.First(); p; p = aIndex.Next()) aSeen.push_back(aIndex.GetCurIndex());
  EXPECT_EQ(aSeen, (std::vector<uint32_t>{500, 501, 502, 503, 504, 505}));
  EXPECT_EQ(aIndex.Replace(503, P(30)), P(4));
  EXPECT_EQ(aIndex.Get(503), P(30));
  EXPECT_EQ(aIndex.Replace(506, P(1)), nullptr);

  aIndex.Seek(505);
  aIndex.Remove(505);
  EXPECT_EQ(aIndex.GetCurIndex(), 504u);
  aIndex.Clear();
  EXPECT_EQ(aIndex.Count(), 0u);
  EXPECT_EQ(aIndex.First(), nullptr);
  // Clear also resets the numbering, so the first number is 500 again and not a continuation after
  // 505.
  EXPECT_EQ(aIndex.Insert(P(1)), 500u);
}

TEST(UniqueIndex, ManyWindowsKeepNumbersBounded) {
  // Ids handed to windows must stay 16-bit however many come and go.
  UniqueIndex aIndex(500, 64, 32);
  std::deque<uint32_t> aLive;
  std::mt19937 aRand(3);
  uint32_t nHighest = 0;
  for (int nStep = 0; nStep < 100000; ++nStep) {
    // An empty list forces an insert, so the modulo below has a divisor. At 200 live numbers the
    // step must remove instead.
    if (aLive.size() < 200 && (aLive.empty() || aRand() % 2)) {
      uint32_t n = aIndex.Insert(P(nStep + 1));
      ASSERT_NE(n, UNIQUEINDEX_ENTRY_NOTFOUND);
      ASSERT_EQ(aIndex.Get(n), P(nStep + 1));
      aLive.push_back(n);
      nHighest = std::max(nHighest, n);
    } else {
      size_t i = aRand() % aLive.size();
      ASSERT_NE(aIndex.Remove(aLive[i]), nullptr);
      aLive.erase(aLive.begin() + i);
    }
  }
  // Growth is needed only when all numbers so far are in use. With steps of 32 from 64 the room
  // stops at 224, more than the 200 that can be live, so the highest number stays within this
  // limit.
  EXPECT_LT(nHighest, 500u + 200 + 32);
  EXPECT_EQ(aIndex.Count(), aLive.size());
}

TEST(UniqueIndex, RangeEndsBelowNotFoundMarker) {
  UniqueIndex aIndex(0xFFFFFFFDu, 1, 1);
  EXPECT_EQ(aIndex.Insert(P(1)), 0xFFFFFFFDu);
  EXPECT_EQ(aIndex.Insert(P(2)), 0xFFFFFFFEu);
  // Only two numbers fit from this start. The next would be 0xFFFFFFFF, so the insert fails until
  // a removal frees a number for reuse.
  EXPECT_EQ(aIndex.Insert(P(3)), UNIQUEINDEX_ENTRY_NOTFOUND);
  aIndex.Remove(0xFFFFFFFDu);
  EXPECT_EQ(aIndex.Insert(P(4)), 0xFFFFFFFDu);
}

}  // namespace
