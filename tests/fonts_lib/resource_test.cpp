// Fonts from compiled resource scripts, and broken font records refused with the resource
// error, the font unchanged.
#include "device_fixture.h"
#include "res_error_test.h"

namespace {

class FontResourceTest : public qxtest::ResErrorTest {};

TEST_F(FontResourceTest, FontsFromRecords) {
  Font f{ResId(USHORT(1))};
  EXPECT_EQ(f.GetName(), String("Times New Roman"));
  EXPECT_EQ(f.GetSize(), Size(0, 20));
  EXPECT_EQ(f.GetFamily(), FAMILY_SERIF);
  EXPECT_EQ(f.GetWeight(), WEIGHT_BOLD);
  EXPECT_EQ(f.GetCharSet(), CHARSET_CP437);
  EXPECT_EQ(f.GetPitch(), PITCH_VARIABLE);
  EXPECT_EQ(f.GetAlign(), ALIGN_BASELINE);
  EXPECT_EQ(f.GetUnderline(), UNDERLINE_SINGLE);
  EXPECT_EQ(f.GetStrikeout(), STRIKEOUT_SINGLE);
  // Orientations are in tenths of a degree: 450 is 45 degrees, -900 a quarter turn the other way.
  EXPECT_EQ(f.GetCharOrientation(), 450);
  EXPECT_EQ(f.GetLineOrientation(), -900);
  EXPECT_TRUE(f.IsItalic());
  EXPECT_TRUE(f.IsTransparent());
  EXPECT_FALSE(f.IsShadow());
  EXPECT_TRUE(f.IsOutline());
  EXPECT_EQ(f.GetColor(), Color(COL_LIGHTRED));
  // Colour channels have 16 bits, so this is full blue with about half green.
  EXPECT_EQ(f.GetFillColor(), Color(0, 0x8000, 0xFFFF));
  EXPECT_TRUE(Font(ResId(USHORT(2))) == Font());
  Font h{ResId(USHORT(3))};
  EXPECT_EQ(h.GetSize(), Size(6, 13));  // width 6, height 13: the record holds them swapped
  EXPECT_TRUE(h.IsShadow());
  // A device's record can carry a font, which the device then has selected.
  OutputDevice aDev{ResId(USHORT(4))};
  EXPECT_EQ(aDev.GetFont(), Font("Courier", Size(0, 15)));
  // A refused record also yields a default Font, so only the error count shows that record 2 was
  // read properly.
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FontResourceTest, BrokenRecordsAreRefused) {
  // Starting from a font unlike the default makes the comparison below prove that the assignment
  // replaced it.
  Font aKept("Helv", Size(0, 13));
  for (USHORT nId : {100, 101, 102}) {
    Font f = aKept;
    f = Font(ResId(nId));
    EXPECT_TRUE(f == Font()) << nId;
  }
  // One error for each of the three records, and the program carries on after each.
  EXPECT_EQ(Errors(), 3);
}

}  // namespace
