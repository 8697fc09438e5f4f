// The resource compiler's status bar, splitter, split bar and more button records: the
// window's part, then the mask and the items it names; the split bar's scroll bars inline.
#include <gtest/gtest.h>

#include "rc_support.h"

namespace {

using qxrc::Bytes;
using qxtest::CompileOne;

Bytes Window(uint16_t nStyle = 0) {
  return {0, 0, 0, 0, 0, 0, uint8_t(nStyle & 0xFF), uint8_t(nStyle >> 8), 0, 0, 0, 0};
}

Bytes Record(uint16_t nId, uint16_t nType, const Bytes& rLocal) {
  uint16_t n = uint16_t(8 + rLocal.size());
  Bytes b{uint8_t(nId), uint8_t(nId >> 8), uint8_t(nType), uint8_t(nType >> 8),
          uint8_t(n),   uint8_t(n >> 8),   uint8_t(n),     uint8_t(n >> 8)};
  b.insert(b.end(), rLocal.begin(), rLocal.end());
  return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RcBars, RecordBytes) {
  // A horizontal scroll bar: minimum, maximum, thumb, page, line, visible.
  const Bytes kBar1 = Record(1, 0x159, Cat(Window(0x1000), {0, 0, 50, 0, 0, 0, 1, 0, 1, 0, 0, 0}));
  const Bytes kBar2 = Record(2, 0x159, Cat(Window(0x1000), {0, 0, 100, 0, 7, 0, 1, 0, 1, 0, 0, 0}));
  struct Case {
    const char* script;
    Bytes bytes;
  } cases[] = {
      {"statusbar 1 { style WINSTYLE_BORDER; align STATUSBAR_ALIGN_LEFT; }",
       Record(1, 0x16B, Cat(Window(1), {1, 0, 0, 0}))},
      {"statusbar 2 { }", Record(2, 0x16B, Cat(Window(), {0, 0}))},
      {"splitter 3 { style WINSTYLE_HORZ; }", Record(3, 0x15A, Window(0x1000))},
      {"splitbar 4 { style WINSTYLE_HORZ; splitwidth 6;"
       "  scrollbar1 1 { style WINSTYLE_HORZ; max 50; }"
       "  scrollbar2 2 { style WINSTYLE_HORZ; thumbpos 7; } }",
       Record(4, 0x15B, Cat(Cat(Cat(Window(0x1000), {7, 0, 6, 0}), kBar1), kBar2))},
      {"splitbar 5 { scrollbar2 2 { style WINSTYLE_HORZ; thumbpos 7; } }",
       Record(5, 0x15B, Cat(Cat(Window(), {4, 0}), kBar2))},
      // Collapsed, with a delta in dialog units: the state, the map unit, the delta.
      {"morebutton 6 { state 0; mapunit MAP_APPFONT; delta 40; }",
       Record(6, 0x149, Cat(Window(), {7, 0, 0, 0, 12, 0, 40, 0}))},
      {"morebutton 7 { delta 300; }", Record(7, 0x149, Cat(Window(), {4, 0, 0x2C, 1}))},
  };
  for (const Case& c : cases) {
    Bytes b;
    ASSERT_TRUE(CompileOne(c.script, b)) << c.script;
    EXPECT_EQ(b, c.bytes) << c.script;
  }
}

TEST(RcBars, RefusedScripts) {
  const char* const kBad[] = {
      "statusbar 1 { align 256; }",                            // a byte
      "morebutton 1 { state 2; }",                             // 0 or 1
      "morebutton 1 { mapunit 13; }",                          // no such unit
      "morebutton 1 { delta 1; delta 2; }",                    // twice
      "splitbar 1 { scrollbar1 1 { } scrollbar1 2 { } }",      // one scroll bar 1
      "splitbar 1 { scrollbar1 1 { checked 1; } }",            // not a scroll bar's field
      "splitter 1 { splitwidth 4; }",                          // the split bar's field
  };
  for (const char* s : kBad) {
    Bytes b;
    EXPECT_FALSE(CompileOne(s, b)) << s;
  }
}

}  // namespace
