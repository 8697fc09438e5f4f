// The resource compiler's control records: the window's part, then the class's fields in
// record order, and the inline image record of the image statics.
#include <gtest/gtest.h>

#include "rc_support.h"

namespace {

using qxrc::Bytes;
using qxtest::CompileOne;

// The window's part of a record with no items: device flags, mask, options, style, help id.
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

TEST(RcControls, RecordBytes) {
  const Bytes kBitmap = Record(0, 0x113, {0, 0, 0x20, 0x4E, 0, 0});  // resource 20000
  const Bytes kNoIcon = Record(0, 0x112, {0, 0, 0, 0, 0xFF, 0xFF, 0, 0});
  struct Case {
    const char* script;
    Bytes bytes;
  } cases[] = {
      {"pushbutton 1 { style WINSTYLE_DEFBUTTON; }", Record(1, 0x144, Window(0x100))},
      {"okbutton 2 { }", Record(2, 0x145, Window())},
      {"groupbox 3 { }", Record(3, 0x158, Window())},
      {"radiobutton 4 { checked 1; }", Record(4, 0x14D, Cat(Window(), {1, 0}))},
      {"checkbox 5 { }", Record(5, 0x14E, Cat(Window(), {0, 0}))},
      {"tristatebox 6 { tristateoff 1; state 2; }", Record(6, 0x14F, Cat(Window(), {2, 0, 1, 0}))},
      {"multilineedit 7 { maxtextlen 300; }", Record(7, 0x151, Cat(Window(), {0x2C, 1}))},
      // Minimum, maximum, thumb, page, line, visible; the defaults where not given.
      {"scrollbar 8 { linesize 3; min -2; visiblesize 10; style WINSTYLE_DRAG; }",
       Record(8, 0x159, Cat(Window(0x4000), {0xFE, 0xFF, 100, 0, 0, 0, 1, 0, 3, 0, 10, 0}))},
      {"fixedbitmap 9 { bitmap 0 { resource 20000; } }",
       Record(9, 0x156, Cat(Window(), kBitmap))},
      {"fixedicon 10 { }", Record(10, 0x157, Cat(Window(), kNoIcon))},
      {"spinbutton 11 { style WINSTYLE_REPEAT; }", Record(11, 0x14C, Window(0x4000))},
      {"spinfield 12 { maxtextlen 9; style WINSTYLE_SPIN; }",
       Record(12, 0x15C, Cat(Window(0x0800), {9, 0}))},
      // Length; mask with minimum, strict, value; field mask with the spin size.
      {"numericfield 13 { spinsize 2; min -2; value 65537; strict 1; }",
       Record(13, 0x15E, Cat(Window(), {0, 0, 0x25, 0, 0xFF, 0xFF, 0xFE, 0xFF, 1, 0, 1, 0, 1, 0,
                                        4, 0, 0, 0, 2, 0}))},
      // A metric field's second mask: the unit and the custom text.
      // A box: the combo box's length and entries, then the formatter's mask and items.
      {"currencybox 15 { entry \"1\"; max 2; }",
       Record(15, 0x166, Cat(Window(), {0, 0, 1, 0, '1', 0, 2, 0, 0, 0, 2, 0}))},
      {"metricfield 14 { unit FUNIT_CUSTOM; customunit \"px\"; }",
       Record(14, 0x15F, Cat(Window(), {0, 0, 0, 0, 3, 0, 11, 0, 'p', 'x', 0, 0, 0, 0}))},
      // The entry field's length, the count, the strings (zero-ended, even sizes).
      {"combobox 11 { entry \"ab\"; maxtextlen 9; entry \"c\"; }",
       Record(11, 0x152, Cat(Window(), {9, 0, 2, 0, 'a', 'b', 0, 0, 'c', 0}))},
      // The selected position (none by default), the count, the strings.
      {"listbox 12 { }", Record(12, 0x153, Cat(Window(), {0xFF, 0xFF, 0, 0}))},
      {"multilistbox 13 { selected 1; entry \"x\"; style WINSTYLE_EXTENDEDSEL; }",
       Record(13, 0x154, Cat(Window(0x200), {1, 0, 1, 0, 'x', 0}))},
      // Length; the formatter's mask (strict, the value as an embedded date record in mask
      // order after it); the field's mask with its last date.
      {"datefield 16 { last date 0 { day 2; } value date 0 { year 1994; } strict 1; }",
       Record(16, 0x161, Cat(Window(), Cat(Cat({0, 0, 0x28, 0, 1, 0},
                                               Record(0, 0x121, {1, 0, 0xCA, 7})),
                                           Cat({2, 0}, Record(0, 0x121, {4, 0, 2, 0})))))},
      {"timefield 17 { format TIMEF_100TH; duration 1; }",
       Record(17, 0x162, Cat(Window(), {0, 0, 0x0C, 0, 2, 0, 1, 0, 0, 0}))},
      // The mask's and the literals' strings; a box has no field mask of its own.
      {"patternbox 18 { mask \"NLN\"; literals \" -\"; }",
       Record(18, 0x163, Cat(Window(), {0, 0, 0, 0, 6, 0, 'N', 'L', 'N', 0, ' ', '-', 0, 0}))},
      {"datebox 19 { entry \"1.2.94\"; longformat 1; }",
       Record(19, 0x167, Cat(Window(), {0, 0, 1, 0, '1', '.', '2', '.', '9', '4', 0, 0, 4, 0, 1, 0}))},
  };
  for (const Case& c : cases) {
    Bytes b;
    ASSERT_TRUE(CompileOne(c.script, b)) << c.script;
    EXPECT_EQ(b, c.bytes) << c.script;
  }
}

TEST(RcControls, RefusedScripts) {
  const char* const kBad[] = {
      "radiobutton 1 { checked 2; }",                     // out of range
      "checkbox 1 { checked 1; checked 0; }",             // twice
      "pushbutton 1 { checked 1; }",                      // not a push button's field
      "scrollbar 1 { visiblesize -1; }",                  // unsigned
      "fixedbitmap 1 { bitmap 0 { } bitmap 1 { } }",      // one image only
      "edit 1 { maxtextlen 70000; }",                     // 16 bits
      "spinbutton 1 { maxtextlen 1; }",                   // no fields of its own
      "numericfield 1 { unit FUNIT_MM; }",                // a metric field's only
      "currencyfield 1 { value 1; value 2; }",            // twice
      "numericbox 1 { spinsize 2; }",                     // a field's only
      "listbox 1 { entry 5; }",                           // not a text
      "combobox 1 { selected 1; }",                       // a list box's field
      "edit 1 { entry \"a\"; }",                          // no entries
      "datefield 1 { min time 0 { hour 1; } }",           // a date's record kind
      "timefield 1 { format 3; }",                        // no such format
      "datebox 1 { first date 0 { day 1; } }",            // a field's only
      "patternfield 1 { mask \"N\"; mask \"A\"; }",         // twice
  };
  for (const char* s : kBad) {
    Bytes b;
    EXPECT_FALSE(CompileOne(s, b)) << s;
  }
}

// The status bar, splitter, split bar and more button: a mask and the items it names; the
// split bar's scroll bars inline.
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

// The tool box: a mask, the settings it names, the count and the item records inline; the
// library buttons' symbol, inline bitmap and inline pop-up menu.
TEST(RcToolBox, RecordBytes) {
  // An item with an id, a text and a help id (high half first); a separator; a space.
  const Bytes kItem = Record(0, 0x169, {0x0D, 0, 5, 0, 0x34, 0x12, 0x78, 0x56, 'O', 'k', 0, 0});
  const Bytes kSep = Record(0, 0x169, {2, 0, 3, 0});
  const Bytes kSpace = Record(0, 0x169, {2, 0, 2, 0});
  // The menu button's pop-up is the menu record as it compiles alone.
  Bytes kMenu;
  ASSERT_TRUE(CompileOne("popupmenu 0 { item 1 \"A\"; }", kMenu));
  struct Case {
    const char* script;
    Bytes bytes;
  } cases[] = {
      {"toolbox 1 { style WINSTYLE_BORDER; buttontype BUTTON_TEXT; lines 2;"
       "  item { id 5; text \"Ok\"; helpid 0x12345678; } separator; space; }",
       Record(1, 0x16A, Cat(Cat(Cat(Cat(Window(1), {0x0D, 0, 1, 0, 2, 0, 3, 0}), kItem), kSep), kSpace))},
      {"toolbox 2 { align TOOLBOX_ALIGN_LEFT; }", Record(2, 0x16A, Cat(Window(), {2, 0, 0, 0}))},
      {"toolboxitem 3 { checked 1; disabled 1; type TOOLBOXITEM_BUTTON; }",
       Record(3, 0x169, {0x82, 1, 1, 0, 1, 0, 1, 0})},
      {"symbolbutton 4 { symbol SYMBOL_ARROW_LEFT; }", Record(4, 0x14A, Cat(Window(), {2, 0}))},
      {"symbolbutton 5 { }", Record(5, 0x14A, Cat(Window(), {3, 0}))},
      {"bitmapbutton 6 { }", Record(6, 0x14B, Cat(Window(), {0, 0}))},
      {"menubutton 7 { popupmenu 0 { item 1 \"A\"; } }",
       Record(7, 0x148, Cat(Cat(Window(), {1, 0}), kMenu))},
      {"button 8 { }", Record(8, 0x143, Window())},
  };
  for (const Case& c : cases) {
    Bytes b;
    ASSERT_TRUE(CompileOne(c.script, b)) << c.script;
    EXPECT_EQ(b, c.bytes) << c.script;
  }
}

TEST(RcToolBox, RefusedScripts) {
  const char* const kBad[] = {
      "toolbox 1 { align 4; }",                            // no such alignment
      "toolbox 1 { lines 1; lines 2; }",                   // twice
      "toolbox 1 { item { type 5; } }",                    // no such item type
      "toolbox 1 { item { id 1; id 2; } }",                // twice
      "toolbox 1 { item { bitmap font 0 { } } }",          // not a bitmap record
      "symbolbutton 1 { symbol 4; }",                      // no such symbol
      "bitmapbutton 1 { symbol 1; }",                      // the symbol button's field
      "menubutton 1 { popupmenu 0 { } popupmenu 0 { } }",  // one pop-up
  };
  for (const char* s : kBad) {
    Bytes b;
    EXPECT_FALSE(CompileOne(s, b)) << s;
  }
}

}  // namespace
