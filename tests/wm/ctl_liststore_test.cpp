// The list box's item store against a plain vector: random sequences of insertions (by
// position and sorted), deletions, selections, widths and text changes, with blocks small
// enough that every step splits, merges or empties some, and the default size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "wm/controls/list_store.h"

namespace wmtest {
namespace {

using pm::ListItem;
using pm::ListStore;

std::string Fold(const std::string& s) {
  std::string k = s;
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

ListItem Item(const std::string& text, ULONG handle) {
  ListItem it;
  it.text = text;
  it.key = Fold(text);
  it.handle = handle;
  return it;
}

bool Before(const ListItem& a, const ListItem& b) {
  return a.key != b.key ? a.key < b.key : a.text < b.text;
}

// The model's answer for the sorted position: after every item not behind the text.
LONG ModelSortedPos(const std::vector<ListItem>& m, const ListItem& x) {
  return static_cast<LONG>(
      std::upper_bound(m.begin(), m.end(), x, [](const ListItem& a, const ListItem& b) { return Before(a, b); }) -
      m.begin());
}

void ExpectSame(const ListStore& s, const std::vector<ListItem>& m, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(s.Count(), static_cast<LONG>(m.size()));
  LONG selected = 0, widest = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    const ListItem* it = s.At(static_cast<LONG>(i));
    ASSERT_NE(it, nullptr);
    ASSERT_EQ(it->text, m[i].text) << "at " << i;
    ASSERT_EQ(it->key, m[i].key) << "at " << i;
    ASSERT_EQ(it->handle, m[i].handle) << "at " << i;
    ASSERT_EQ(it->sel, m[i].sel) << "at " << i;
    selected += m[i].sel ? 1 : 0;
    widest = std::max(widest, m[i].width);
  }
  EXPECT_EQ(s.At(-1), nullptr);
  EXPECT_EQ(s.At(s.Count()), nullptr);
  EXPECT_EQ(s.SelectedCount(), selected);
  EXPECT_EQ(s.Widest(), widest);
  // The next selected item from every position, and past the end.
  LONG next = -1;
  for (LONG i = static_cast<LONG>(m.size()); i >= 0; --i) {
    if (i < static_cast<LONG>(m.size()) && m[i].sel) next = i;
    ASSERT_EQ(s.FirstSelected(i), i == static_cast<LONG>(m.size()) ? -1 : next) << "from " << i;
  }
  EXPECT_EQ(s.FirstSelected(-5), next);
}

struct Mix {
  const char* name;
  size_t block;
  int steps;
  bool sortedOnly;  // only sorted insertions and deletions: the sorted position is checked
  unsigned seed;
};

TEST(ListStoreModel, AgreesWithAVectorOverRandomEdits) {
  const Mix mixes[] = {
      {"tiny blocks, mixed", 4, 3000, false, 1},
      {"tiny blocks, sorted", 4, 3000, true, 2},
      {"small blocks, mixed", 8, 3000, false, 3},
      {"small blocks, sorted", 8, 4000, true, 4},
      {"default blocks, sorted", 128, 3000, true, 5},
  };
  // Texts that share long prefixes, differ only in case or in length, and repeat.
  const char* stems[] = {"", "a", "A", "ab", "aB", "abc", "abcdefghij", "abcdefghijk", "abcdefghijK",
                         "Entry 1", "entry 10", "Entry 100", "zz", "Zz", "m"};
  for (const Mix& mix : mixes) {
    SCOPED_TRACE(mix.name);
    std::mt19937 rng(mix.seed);
    ListStore s(mix.block);
    std::vector<ListItem> m;
    ULONG serial = 0;
    auto pick = [&](size_t n) { return static_cast<LONG>(std::uniform_int_distribution<size_t>(0, n)(rng)); };
    for (int step = 0; step < mix.steps; ++step) {
      int op = static_cast<int>(pick(9));
      // Lists grow to a few hundred items and shrink back to empty now and then.
      if (m.size() > 300) op = 5;
      if (step % 1000 == 999) {
        s.Clear();
        m.clear();
        ExpectSame(s, m, "cleared");
        continue;
      }
      std::string text = stems[pick(std::size(stems) - 1)];
      if (pick(2) == 0) text += std::to_string(pick(50));
      if (op <= 4) {  // insertion
        ListItem x = Item(text, ++serial);
        x.sel = pick(3) == 0;
        x.width = pick(4) == 0 ? pick(1000) : 0;
        LONG pos = (mix.sortedOnly || op <= 1) ? ModelSortedPos(m, x) : pick(m.size());
        if (mix.sortedOnly || op <= 1) {
          LONG got = s.SortedPos(x.key, x.text);
          if (mix.sortedOnly) ASSERT_EQ(got, pos) << "sorted position of '" << text << "' at step " << step;
          else ASSERT_TRUE(got >= 0 && got <= s.Count());
          pos = mix.sortedOnly ? pos : got;
        }
        m.insert(m.begin() + pos, x);
        s.Insert(pos, ListItem(x));
      } else if (op <= 6) {  // deletion
        if (m.empty()) continue;
        LONG i = pick(m.size() - 1);
        m.erase(m.begin() + i);
        s.Erase(i);
      } else if (op == 7) {  // selection
        if (m.empty()) continue;
        LONG i = pick(m.size() - 1);
        bool on = pick(1) == 0;
        ASSERT_EQ(s.Select(i, on), m[i].sel != on);
        m[i].sel = on;
      } else if (op == 8) {  // a measured width, wider or narrower than before
        if (m.empty()) continue;
        LONG i = pick(m.size() - 1);
        m[i].width = pick(1000);
        s.SetWidth(i, m[i].width);
      } else if (!mix.sortedOnly) {  // a new text in place
        if (m.empty()) continue;
        LONG i = pick(m.size() - 1);
        m[i].text = text;
        m[i].key = Fold(text);
        s.SetText(i, m[i].text, m[i].key);
      }
      if (step % 7 == 0 || m.size() < 10) ExpectSame(s, m, "step " + std::to_string(step));
    }
    ExpectSame(s, m, "end");
  }
}

// Sorted filling in the order of the folded texts, equal folds by their bytes, equal texts in
// the order they came; checked on block sizes that put the ties across block bounds.
TEST(ListStoreModel, SortedFillKeepsTiesInInsertionOrder) {
  const std::vector<std::string> texts = {"b", "A", "a", "B", "a", "A", "", "ab", "Ab", "a", "", "b", "aB", "ab"};
  for (size_t block : {4u, 5u, 128u}) {
    SCOPED_TRACE(block);
    ListStore s(block);
    std::vector<ListItem> m;
    for (size_t k = 0; k < 40; ++k) {
      ListItem x = Item(texts[k % texts.size()], static_cast<ULONG>(k));
      LONG pos = s.SortedPos(x.key, x.text);
      s.Insert(pos, ListItem(x));
      m.push_back(x);
    }
    std::stable_sort(m.begin(), m.end(), Before);
    ExpectSame(s, m, "filled");
  }
}

}  // namespace
}  // namespace wmtest
