// The switch list: entries by window and process, titles cut to their length.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/dos.h"
#include "pm/shl.h"

namespace {

// Takes one switch list entry through its whole life: added, found by window and by process, read
// back, retitled and removed. A second entry then shows how the list is reported to a buffer and
// which entry becomes the process's first once the older one is gone. Both handles are removed at
// the end, so the process leaves no entries behind.
TEST(SwitchList, AddQueryChangeRemove) {
  SWCNTRL sw{};
  sw.hwnd = 0x1234;
  sw.uchVisibility = SWL_VISIBLE;
  sw.fbJump = SWL_JUMPABLE;
  std::strcpy(sw.szSwtitle, "Editor");
  HSWITCH h = WinAddSwitchEntry(&sw);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(WinQuerySwitchHandle(0x1234, 0), h);
  EXPECT_EQ(WinQuerySwitchHandle(0, 0), h);  // the process's first entry
  EXPECT_EQ(WinQuerySwitchHandle(0x9999, 0), 0u);

  SWCNTRL got{};
  ASSERT_EQ(WinQuerySwitchEntry(h, &got), 0u);
  EXPECT_STREQ(got.szSwtitle, "Editor");
  EXPECT_EQ(got.idProcess, DosQueryCurrentProcess());

  // A title longer than the entry holds keeps its first characters.
  std::string longTitle(70, 'x');
  longTitle.replace(0, 5, "Long ");
  // The copy fills the whole array with title characters, so the end of the title has to come from
  // the MAXNAMEL limit.
  std::memcpy(got.szSwtitle, longTitle.data(), sizeof got.szSwtitle);  // no terminator
  ASSERT_EQ(WinChangeSwitchEntry(h, &got), 0u);
  SWCNTRL again{};
  ASSERT_EQ(WinQuerySwitchEntry(h, &again), 0u);
  EXPECT_EQ(std::string(again.szSwtitle), longTitle.substr(0, MAXNAMEL));

  SWCNTRL second = sw;
  second.hwnd = 0x5678;
  HSWITCH h2 = WinAddSwitchEntry(&second);
  // SWBLOCK already contains one SWENTRY, so one more makes room for exactly two.
  std::vector<unsigned char> buf(sizeof(SWBLOCK) + sizeof(SWENTRY));
  auto* block = reinterpret_cast<PSWBLOCK>(buf.data());
  ULONG total = WinQuerySwitchList(0, nullptr, 0);
  EXPECT_GE(total, 2u);
  // The return value counts the whole list, even when the buffer holds fewer entries.
  EXPECT_EQ(WinQuerySwitchList(0, block, static_cast<ULONG>(buf.size())), total);
  EXPECT_EQ(block->cswentry, total < 2 ? total : 2u);

  EXPECT_EQ(WinRemoveSwitchEntry(h), 0u);
  EXPECT_NE(WinRemoveSwitchEntry(h), 0u);
  EXPECT_NE(WinQuerySwitchEntry(h, &got), 0u);
  EXPECT_NE(WinChangeSwitchEntry(h, &got), 0u);
  EXPECT_EQ(WinQuerySwitchHandle(0, 0), h2);
  EXPECT_EQ(WinRemoveSwitchEntry(h2), 0u);
  EXPECT_EQ(WinAddSwitchEntry(nullptr), 0u);
}

}  // namespace
