// The resource compiler's window and pointer records: their bytes, and scripts it refuses.
#include <gtest/gtest.h>

#include "rc_support.h"

namespace {

using qxrc::Bytes;

using qxtest::CompileOne;

TEST(RcWindow, RecordBytes) {
  struct Case {
    const char* script;
    Bytes bytes;
  } cases[] = {
      {"pointer 1 { style POINTERSTYLE_CROSS; }",
       {1, 0, 0x14, 1, 16, 0, 16, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
      {"pointer 2 { image 300; }", {2, 0, 0x14, 1, 16, 0, 16, 0, 0, 0, 0, 0, 0x2C, 1, 0, 0}},
      // Device flags, then mask, options, style, help id high and low word.
      {"window 3 { }", {3, 0, 0x35, 1, 20, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Dialogs are windows of their own types.
      {"modaldialog 3 { }", {3, 0, 0x3B, 1, 20, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"modelessdialog 3 { style WINSTYLE_SYSMODAL; }",
       {3, 0, 0x3A, 1, 20, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0}},
      // Message boxes: the style words, the help id high and low, the system modal flag, 10
      // bytes, the title, the text and the help text.
      {"infobox 7 { style MSGBOX_OK | MSGBOX_DEFOK; helpid 0x10002; sysmodal 1; title \"T\"; text \"ab\"; }",
       {7, 0, 0x31, 1, 36, 0, 36, 0, 0x10, 0x02, 0, 0, 1, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        'T', 0, 'a', 'b', 0, 0, 0, 0}},
      // The items in mask order whatever the script's order; a unit takes a 2-byte slot.
      {"window 4 { text \"ab\"; size MAP_MM 7, -1; x 5; helpid 0x10002; disabled yes;"
       " style WINSTYLE_BORDER | WINSTYLE_HIDE; outputsize yes; }",
       {4, 0, 0x35, 1, 32, 0, 32, 0, 0, 0,
        0xBA, 0, 3, 0, 0x01, 0x80, 1, 0, 2, 0,     // mask 0xBA: x, size unit and size, text
        5, 0, 2, 0, 7, 0, 0xFF, 0xFF, 'a', 'b', 0, 0}},
      // The device's part comes first; children are complete records inline.
      {"window 5 { pointer { style 1; } string 9 \"c\"; fill { style BRUSH_NULL; } }",
       {5, 0, 0x35, 1, 62, 0, 62, 0, 4, 0,
        0, 0, 0x15, 1, 14, 0, 14, 0, 0, 0, 0, 0, 0, 0,   // the fill-in brush
        0x40, 2, 0, 0, 0, 0, 0, 0, 0, 0,               // mask: children, pointer
        1, 0, 9, 0, 0x11, 1, 10, 0, 10, 0, 'c', 0,     // one child
        0, 0, 0x14, 1, 16, 0, 16, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes b;
    ASSERT_TRUE(CompileOne(c.script, b)) << c.script;
    EXPECT_EQ(b, c.bytes) << c.script;
  }
}

TEST(RcWindow, WorkWindowRecord) {
  // The window's part, then the mask and the state.
  Bytes b;
  ASSERT_TRUE(CompileOne("workwindow 6 { state WORKWIN_MAXIMIZED; style WINSTYLE_SIZEABLE; }", b));
  EXPECT_EQ(b, (Bytes{6, 0, 0x37, 1, 24, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0,
                      0, 0, 2, 0}));
  // An icon sets mask bit 0 and follows as a complete record; the window's children stay in
  // the window's part.
  Bytes aIcon, aWork;
  ASSERT_TRUE(CompileOne("icon 0 { style ICON_WARNING; }", aIcon));
  ASSERT_TRUE(CompileOne("workwindow 7 { icon { style ICON_WARNING; } window 1 { } }", aWork));
  ASSERT_GT(aWork.size(), aIcon.size() + 4);
  EXPECT_EQ(Bytes(aWork.end() - long(aIcon.size()), aWork.end()), aIcon);
  Bytes aTail(aWork.end() - long(aIcon.size()) - 4, aWork.end() - long(aIcon.size()));
  EXPECT_EQ(aTail, (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(aWork[10], 0x40);  // the children bit of the window's mask
}

TEST(RcWindow, FloatingWindowRecord) {
  // The window's part, then the mask and the items it names in mask order.
  Bytes b;
  ASSERT_TRUE(CompileOne("floatingwindow 8 { zoomedin 1; zoominsize MAP_MM 20, 5; }", b));
  EXPECT_EQ(b, (Bytes{8, 0, 0x6C, 1, 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0x0F, 0, 2, 0, 20, 0, 5, 0, 1, 0}));
  // A size without unit sets bits 1 and 2 only; nothing given, the mask alone.
  ASSERT_TRUE(CompileOne("floatingwindow 9 { zoominsize 0, 30; }", b));
  EXPECT_EQ(Bytes(b.end() - 6, b.end()), (Bytes{0x06, 0, 0, 0, 30, 0}));
  ASSERT_TRUE(CompileOne("floatingwindow 9 { }", b));
  EXPECT_EQ(Bytes(b.end() - 2, b.end()), (Bytes{0, 0}));
}

TEST(RcWindow, MDIWindowRecordIsAWorkWindowRecordOfItsOwnType) {
  Bytes aWork, aMDI;
  ASSERT_TRUE(CompileOne("workwindow 6 { state WORKWIN_MAXIMIZED; text \"d\"; }", aWork));
  ASSERT_TRUE(CompileOne("mdiwindow 6 { state WORKWIN_MAXIMIZED; text \"d\"; }", aMDI));
  ASSERT_EQ(aMDI.size(), aWork.size());
  EXPECT_EQ(aMDI[2], 0x38);
  EXPECT_EQ(aMDI[3], 1);
  aMDI[2] = 0x37;
  EXPECT_EQ(aMDI, aWork);
}

TEST(RcWindow, RefusedScripts) {
  const char* const kBad[] = {
      "window 1 { text \"a\"; text \"b\"; }",      // a field twice
      "window 1 { pos 1, 2; x 3; }",               // x given by pos already
      "window 1 { pos 13 1, 2; }",                 // no such unit
      "window 1 { width 40000; }",                 // out of range
      "window 1 { colour 1; }",                    // unknown field
      "window 1 { pointer { style 1; image 2; } }",  // style or image
      "pointer 1 { image 0xFFFF; }",               // the value that means none
      "window 1 { font record 0x110 0 { } }",      // not a font
      "window 1 { state 1; }",                     // a work window's field
      "workwindow 1 { state 1; state 2; }",        // a field twice
      "workwindow 1 { icon { style 1; } icon { style 2; } }",
  };
  for (const char* s : kBad) {
    Bytes b;
    EXPECT_FALSE(CompileOne(s, b)) << s;
  }
}

}  // namespace
