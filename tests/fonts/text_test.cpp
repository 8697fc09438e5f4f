// Text layout and output: positions, text boxes and the pels drawn agree; baseline rows;
// increments, mixes, backgrounds, clipping, underscore; WinDrawText.
#include <string>
#include <thread>
#include <vector>

#include "bitmap_fixture.h"
#include "font_fixture.h"
#include "gpi/engine.h"
#include "gpi/font.h"

using fonttest::Inked;
using fonttest::Metrics;
using fonttest::Text;
using fonttest::UseFont;
using gpitest::Canvas;

namespace {

std::vector<POINTL> Positions(HPS hps, const std::string& s, const LONG* incs = nullptr) {
  std::vector<POINTL> p(s.size() + 1);
  POINTL start = {0, 0};
  EXPECT_TRUE(GpiQueryCharStringPosAt(hps, &start, incs ? CHS_VECTOR : 0, static_cast<LONG>(s.size()),
                                      const_cast<char*>(s.data()), const_cast<LONG*>(incs), p.data()));
  return p;
}

TEST(TextLayout, PositionsAreRoundedRunningSums) {
  Canvas cv(8, 8);
  UseFont(cv.hps, 1, "Helvetica", 13, 13);
  // Each code four times: p[j+4] - p[j] is four advances, the quarter-pel width; n characters
  // take the sum of their quarter widths / 4 within rounding.
  std::string s;
  for (int c = 32; c < 256; ++c) s += std::string(4, static_cast<char>(c));
  std::vector<POINTL> p = Positions(cv.hps, s);
  ASSERT_EQ(p.size(), s.size() + 1);
  LONG quarterSum = 0;
  for (size_t j = 0; j + 4 <= s.size(); j += 4) {
    LONG q = p[j + 4].x - p[j].x;
    EXPECT_GE(q, 0);
    quarterSum += q;
    EXPECT_EQ(p[j].y, 0);
  }
  EXPECT_EQ(quarterSum, p.back().x);  // the sums telescope
  // A string's positions depend on the characters before, not on where it is cut.
  std::vector<POINTL> whole = Positions(cv.hps, "Wavy iiii text");
  std::vector<POINTL> part = Positions(cv.hps, "Wavy ii");
  for (size_t i = 0; i < part.size(); ++i) EXPECT_EQ(part[i].x, whole[i].x) << i;
  // Increments replace the advances; the start is added; the current position form starts
  // there.
  LONG incs[3] = {10, 20, 5};
  std::vector<POINTL> v = Positions(cv.hps, "abc", incs);
  EXPECT_EQ(v[1].x, 10);
  EXPECT_EQ(v[2].x, 30);
  EXPECT_EQ(v[3].x, 35);
  POINTL cp = {100, 7};
  GpiMove(cv.hps, &cp);
  POINTL q[4];
  ASSERT_TRUE(GpiQueryCharStringPos(cv.hps, 0, 3, const_cast<char*>("abc"), nullptr, q));
  std::vector<POINTL> rel = Positions(cv.hps, "abc");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q[i].x, 100 + rel[static_cast<size_t>(i)].x);
    EXPECT_EQ(q[i].y, 7);
  }
  EXPECT_FALSE(GpiQueryCharStringPosAt(cv.hps, &cp, CHS_VECTOR, 3, const_cast<char*>("abc"), nullptr, q));
}

TEST(TextLayout, TextBoxAgreesWithPositionsAndPels) {
  struct Case {
    const char* face;
    LONG size;  // 0: image font by height
    const char* text;
  } cases[] = {{"Helvetica", 16, "Hxg"}, {"Times New Roman", 24, "Typography"},
               {"Courier", 12, "ABCD"}, {"Helv", 0, "Image Helv"}, {"System VIO", 0, "VIO 6x10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Canvas cv(300, 80);
    UseFont(cv.hps, 1, c.face, c.size, c.size, 0, c.size ? 0 : 10);
    std::string s = c.text;
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(cv.hps, static_cast<LONG>(s.size()), const_cast<char*>(s.data()),
                                TXTBOX_COUNT, box));
    FONTMETRICS fm = Metrics(cv.hps);
    std::vector<POINTL> p = Positions(cv.hps, s);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y, fm.lMaxBaselineExt);
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].x - box[TXTBOX_TOPLEFT].x, p.back().x);
    EXPECT_EQ(box[TXTBOX_CONCAT].x, p.back().x);
    EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].y, fm.lMaxAscender);
    EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, -fm.lMaxDescender);
    // The pels drawn stay inside the box's rows: ascent rows baseline .. baseline + asc - 1,
    // descent rows below.
    const LONG x0 = 10, base = 30;
    Text(cv.hps, x0, base, s);
    RECTL ink = Inked(cv);
    EXPECT_LE(ink.yTop, base + fm.lMaxAscender - 1);
    EXPECT_GE(ink.yBottom, base - fm.lMaxDescender);
    EXPECT_GE(ink.xLeft, x0 - 1);
    EXPECT_LE(ink.xRight, x0 + p.back().x + 1);
    // The current position moved to the end of the string.
    POINTL cp;
    GpiQueryCurrentPosition(cv.hps, &cp);
    EXPECT_EQ(cp.x, x0 + p.back().x);
    EXPECT_EQ(cp.y, base);
  }
}

TEST(TextOutput, BaselineRowIsTheLowestAscentRow) {
  // Letters sitting on the baseline have their lowest pels on the baseline row; descenders
  // go below it.
  for (LONG size : {10, 13, 16, 24}) {
    SCOPED_TRACE(size);
    Canvas cv(100, 60);
    UseFont(cv.hps, 1, "Helvetica", size, size);
    Text(cv.hps, 5, 20, "HIEL");
    EXPECT_EQ(Inked(cv).yBottom, 20);
    Canvas cv2(100, 60);
    UseFont(cv2.hps, 1, "Helvetica", size, size);
    Text(cv2.hps, 5, 20, "gjpq");
    EXPECT_LT(Inked(cv2).yBottom, 20);
  }
}

TEST(TextOutput, VectorIncrementsPlaceEachCharacter) {
  Canvas cv(200, 40);
  UseFont(cv.hps, 1, "Courier", 12, 12);
  LONG incs[3] = {30, 45, 10};
  POINTL at = {10, 10};
  ASSERT_EQ(GpiCharStringPosAt(cv.hps, &at, nullptr, CHS_VECTOR | CHS_LEAVEPOS, 3,
                               const_cast<char*>("III"), incs),
            GPI_OK);
  // The same glyph three times: its first inked column at 10, 40 and 85.
  Canvas one(200, 40);
  UseFont(one.hps, 1, "Courier", 12, 12);
  Text(one.hps, 10, 10, "I");
  LONG first = Inked(one).xLeft;
  std::vector<LONG> lefts;
  for (LONG x = 0; x < cv.Width(); ++x) {
    bool col = false, prev = false;
    for (LONG y = 0; y < cv.Height(); ++y) col |= cv.At(x, y) != 0xFFFFFF;
    if (x) for (LONG y = 0; y < cv.Height(); ++y) prev |= cv.At(x - 1, y) != 0xFFFFFF;
    if (col && !prev) lefts.push_back(x);
  }
  ASSERT_EQ(lefts.size(), 3u);
  EXPECT_EQ(lefts[0], first);
  EXPECT_EQ(lefts[1] - lefts[0], 30);
  EXPECT_EQ(lefts[2] - lefts[1], 45);
  // CHS_LEAVEPOS: the current position is the start.
  POINTL cp;
  GpiQueryCurrentPosition(cv.hps, &cp);
  EXPECT_EQ(cp.x, 10);
}

TEST(TextOutput, MixesBackgroundsAndClipping) {
  Canvas cv(200, 40);
  UseFont(cv.hps, 1, "Helvetica", 16, 16);
  FONTMETRICS fm = Metrics(cv.hps);
  std::vector<POINTL> p = Positions(cv.hps, "Mix");
  // XOR twice restores every pel, overlapping glyphs included.
  std::vector<uint32_t> before = cv.Pels();
  GpiSetMix(cv.hps, FM_XOR);
  GpiSetColor(cv.hps, 0x00FF00);
  Text(cv.hps, 10, 15, "Mix");
  EXPECT_NE(cv.Pels(), before);
  Text(cv.hps, 10, 15, "Mix");
  EXPECT_EQ(cv.Pels(), before);
  // An opaque background fills exactly the character cells: advance x (asc + desc).
  GpiSetMix(cv.hps, FM_OVERPAINT);
  GpiSetColor(cv.hps, 0x000000);
  GpiSetBackColor(cv.hps, 0xFF0000);
  GpiSetBackMix(cv.hps, BM_OVERPAINT);
  Text(cv.hps, 10, 15, "Mix");
  size_t cell = static_cast<size_t>(p.back().x) * static_cast<size_t>(fm.lMaxBaselineExt);
  EXPECT_EQ(cv.Count(0xFF0000) + cv.Count(0x000000), cell);
  RECTL red = Inked(cv);
  EXPECT_EQ(red.xLeft, 10);
  EXPECT_EQ(red.xRight, 10 + p.back().x - 1);
  EXPECT_EQ(red.yTop, 15 + fm.lMaxAscender - 1);
  EXPECT_EQ(red.yBottom, 15 - fm.lMaxDescender);
  // CHS_CLIP keeps output inside the rectangle; CHS_OPAQUE fills it.
  Canvas c2(200, 40);
  UseFont(c2.hps, 1, "Helvetica", 16, 16);
  GpiSetBackColor(c2.hps, 0x0000FF);
  RECTL r = {12, 10, 30, 25};
  POINTL at = {10, 15};
  GpiCharStringPosAt(c2.hps, &at, &r, CHS_CLIP | CHS_OPAQUE, 3, const_cast<char*>("Mix"), nullptr);
  RECTL ink = Inked(c2);
  EXPECT_EQ(ink.xLeft, 12);
  EXPECT_EQ(ink.xRight, 29);
  EXPECT_EQ(ink.yBottom, 10);
  EXPECT_EQ(ink.yTop, 24);
  EXPECT_GT(c2.Count(0x000000), 0u);
  EXPECT_EQ(c2.Count(0x0000FF) + c2.Count(0x000000), 18u * 15u);
}

TEST(TextOutput, UnderscoreAndStrikeoutRows) {
  Canvas cv(200, 40);
  UseFont(cv.hps, 1, "Helvetica", 16, 16);
  FONTMETRICS fm = Metrics(cv.hps);
  std::vector<POINTL> p = Positions(cv.hps, "ab");
  POINTL at = {10, 20};
  GpiCharStringPosAt(cv.hps, &at, nullptr, CHS_UNDERSCORE | CHS_STRIKEOUT, 2, const_cast<char*>("ab"), nullptr);
  // The underscore: full rows below the baseline across the advance.
  for (LONG k = 0; k < fm.lUnderscoreSize; ++k) {
    LONG y = 20 - fm.lUnderscorePosition - k;
    for (LONG x = 10; x < 10 + p.back().x; ++x) EXPECT_EQ(cv.At(x, y), 0u) << x << "," << y;
    EXPECT_EQ(cv.At(10 + p.back().x, y), 0xFFFFFFu);
  }
  LONG sy = 20 + fm.lStrikeoutPosition;
  for (LONG x = 10; x < 10 + p.back().x; ++x) EXPECT_EQ(cv.At(x, sy), 0u) << x;
  // The current line type applies: invisible draws no lines.
  Canvas c2(200, 40);
  UseFont(c2.hps, 1, "Helvetica", 16, 16);
  GpiSetLineType(c2.hps, LINETYPE_INVISIBLE);
  GpiCharStringPosAt(c2.hps, &at, nullptr, CHS_UNDERSCORE, 2, const_cast<char*>("ab"), nullptr);
  EXPECT_EQ(c2.At(10 + p.back().x - 1, 20 - fm.lUnderscorePosition), 0xFFFFFFu);
}

// Text running far past the surface: what shows and the boundary data are those of the same
// text on a surface large enough to hold it.
// Text running off a small surface draws there the pels a large surface shows at the same
// place, and its boundary data are the large surface's: the whole string, rules included,
// whatever the direction, the rules' line type or a clip rectangle that reaches past the edge.
TEST(TextOutput, TextPastTheSurfaceKeepsItsPelsAndBounds) {
  struct Case {
    GRADIENTL angle;
    LONG backMix;
    LONG lineType;
    POINTL at;
    bool clip;
  } cases[] = {
      {{1, 0}, BM_OVERPAINT, LINETYPE_DEFAULT, {5, 12}, false},
      {{4, 1}, BM_LEAVEALONE, LINETYPE_DEFAULT, {5, 12}, false},
      {{1, 0}, BM_LEAVEALONE, LINETYPE_DASHDOT, {5, 12}, true},
      {{-4, -1}, BM_LEAVEALONE, LINETYPE_DOUBLEDOT, {55, 20}, false},
      {{-1, 3}, BM_LEAVEALONE, LINETYPE_LONGDASH, {30, 2}, true},
  };
  const std::string s = "Underlined far past the edge";
  const POINTL shift = {800, 300};  // where the large surface holds the whole string
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle.x << "," << c.angle.y);
    Canvas big(1700, 700), small(60, 30);
    RECTL bounds[2];
    int k = 0;
    for (Canvas* cv : {&big, &small}) {
      const POINTL d = cv == &big ? shift : POINTL{0, 0};
      UseFont(cv->hps, 1, "Helvetica", 40, 40);
      GpiSetCharAngle(cv->hps, &c.angle);
      GpiSetBackColor(cv->hps, 0xFF0000);
      GpiSetBackMix(cv->hps, c.backMix);
      GpiSetLineType(cv->hps, c.lineType);
      GpiSetDrawControl(cv->hps, DCTL_BOUNDARY, DCTL_ON);
      POINTL at = {c.at.x + d.x, c.at.y + d.y};
      RECTL clip = {-200 + d.x, 4 + d.y, 250 + d.x, 150 + d.y};
      GpiCharStringPosAt(cv->hps, &at, c.clip ? &clip : nullptr,
                         CHS_UNDERSCORE | CHS_STRIKEOUT | (c.clip ? CHS_CLIP : 0),
                         static_cast<LONG>(s.size()), const_cast<char*>(s.data()), nullptr);
      ASSERT_TRUE(GpiQueryBoundaryData(cv->hps, &bounds[k++]));
    }
    for (LONG y = 0; y < small.Height(); ++y)
      for (LONG x = 0; x < small.Width(); ++x)
        ASSERT_EQ(small.At(x, y), big.At(x + shift.x, y + shift.y)) << x << "," << y;
    EXPECT_TRUE(bounds[1].xLeft < 0 || bounds[1].yBottom < 0 || bounds[1].xRight > 60 ||
                bounds[1].yTop > 30);
    EXPECT_EQ(bounds[1].xLeft, bounds[0].xLeft - shift.x);
    EXPECT_EQ(bounds[1].yBottom, bounds[0].yBottom - shift.y);
    EXPECT_EQ(bounds[1].xRight, bounds[0].xRight - shift.x);
    EXPECT_EQ(bounds[1].yTop, bounds[0].yTop - shift.y);
  }
}

// Text skips the glyphs whose box cannot show, so a glyph's box must hold every pel the glyph
// renders to, and the strike's reach every glyph's box, for every simulation, angle and size.
TEST(TextOutput, GlyphBoxesHoldTheirPels) {
  struct Case {
    USHORT sel;
    LONG em;
    POINTL angle, shear;
  } cases[] = {
      {0, 7, {1, 0}, {0, 1}},
      {0, 13, {1, 0}, {0, 1}},
      {FATTR_SEL_BOLD | FATTR_SEL_ITALIC, 13, {1, 0}, {0, 1}},
      {FATTR_SEL_OUTLINE, 24, {1, 0}, {0, 1}},
      {0, 17, {0, 1}, {0, 1}},
      {FATTR_SEL_BOLD, 21, {4, 3}, {0, 1}},
      {0, 19, {-3, -1}, {2, 3}},
      {FATTR_SEL_BOLD | FATTR_SEL_OUTLINE, 300, {1, 0}, {0, 1}},
  };
  for (const Case& c : cases) {
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    fat.fsSelection = c.sel;
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    std::strcpy(fat.szFacename, "Helvetica");
    pm::LogicalFont lf;
    pm::MatchLogicalFont(fat, &lf);
    std::shared_ptr<pm::Strike> st = pm::GetStrike(lf, c.em, c.em, c.angle, c.shear);
    size_t seen = 0;
    for (int code = 1; code < 256; ++code) {
      const UCHAR u = static_cast<UCHAR>(code);
      const pm::GlyphBox& b = st->BoxOf(u);
      const pm::Glyph& g = st->GlyphOf(u);
      for (const pm::GlyphRun& r : g.runs) {
        ASSERT_TRUE(r.x0 >= b.x0 && r.x1 <= b.x1 && r.dy >= b.dy0 && r.dy < b.dy1)
            << "code " << code << " em " << c.em << " sel " << c.sel << " run " << r.dy << ": "
            << r.x0 << "-" << r.x1 << " box " << b.x0 << "-" << b.x1 << ", " << b.dy0 << "-" << b.dy1;
      }
      const pm::GlyphBox& all = st->reach;  // the strike's reach holds every glyph's box
      ASSERT_TRUE(b.x0 == b.x1 || (b.x0 >= all.x0 && b.x1 <= all.x1 && b.dy0 >= all.dy0 && b.dy1 <= all.dy1))
          << "code " << code << " em " << c.em;
      seen += !g.runs.empty();
    }
    EXPECT_GT(seen, 150u) << c.em;
  }
}

// A huge character box: what shows is what a surface holding the whole string shows there,
// and the glyphs that cannot show are never rendered.
TEST(TextOutput, HugeCharacterBoxesRenderOnlyWhatShows) {
  const std::string s = "HWgjx";
  constexpr LONG kEm = 211;  // a strike no other test uses
  struct Case {
    const char* name;
    GRADIENTL angle;
    USHORT sel;
    LONG backMix;
    POINTL at;       // the string's start on the large surface
    POINTL window;   // where the small surface lies on the large one
    bool clip;       // CHS_CLIP to a rectangle across the small surface's left edge
    size_t skipped;  // a character that cannot show there
  } cases[] = {
      {"inside one glyph", {1, 0}, 0, BM_LEAVEALONE, {140, 160}, {340, 200}, false, 0},
      {"across two glyphs and below", {1, 0}, 0, BM_LEAVEALONE, {140, 160}, {470, 100}, false, 4},
      {"cells", {1, 0}, 0, BM_OVERPAINT, {140, 160}, {540, 120}, false, 0},
      {"bold italic, clipped", {1, 0}, FATTR_SEL_BOLD | FATTR_SEL_ITALIC, BM_LEAVEALONE, {140, 160}, {250, 200}, true, 4},
      {"turned upright", {0, 1}, 0, BM_LEAVEALONE, {400, 100}, {260, 420}, false, 0},
      {"slanted", {4, 3}, 0, BM_OVERPAINT, {140, 160}, {520, 440}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm::FlushGlyphCache();
    Canvas big(900, 800), small(70, 50);
    const RECTL clip = {c.window.x - 30, c.window.y + 10, c.window.x + 40, c.window.y + 200};
    // The small surface first: the large one renders every glyph of the strike.
    for (Canvas* cv : {&small, &big}) {
      const POINTL d = cv == &small ? c.window : POINTL{0, 0};
      UseFont(cv->hps, 1, "Helvetica", kEm, kEm, c.sel);
      GpiSetCharAngle(cv->hps, &c.angle);
      GpiSetBackColor(cv->hps, 0xFF0000);
      GpiSetBackMix(cv->hps, c.backMix);
      const POINTL p = {c.at.x - d.x, c.at.y - d.y};
      const RECTL r = {clip.xLeft - d.x, clip.yBottom - d.y, clip.xRight - d.x, clip.yTop - d.y};
      GpiCharStringPosAt(cv->hps, &p, c.clip ? &r : nullptr, c.clip ? CHS_CLIP : 0,
                         static_cast<LONG>(s.size()), const_cast<char*>(s.data()), nullptr);
      if (cv != &small) continue;
      pm::TextFont tf;
      ASSERT_TRUE(pm::RealiseFont(pm::LookupPS(cv->hps), &tf));
      EXPECT_EQ(tf.strike->glyphs[static_cast<UCHAR>(s[c.skipped])].load(), nullptr);
    }
    EXPECT_NE(small.Count(0x000000), 0u);
    for (LONG y = 0; y < small.Height(); ++y)
      for (LONG x = 0; x < small.Width(); ++x)
        ASSERT_EQ(small.At(x, y), big.At(x + c.window.x, y + c.window.y)) << x << "," << y;
  }
}

TEST(TextOutput, CodePagesSelectGlyphs) {
  // 0x82 is e-acute in 850 and 437; Symbol Set draws Greek for Latin letters.
  auto draw = [](const char* face, USHORT cp, const std::string& s) {
    Canvas cv(60, 40);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, face);
    fat.usCodePage = cp;
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    GpiCreateLogFont(cv.hps, nullptr, 1, &fat);
    GpiSetCharSet(cv.hps, 1);
    SIZEF box = {20 << 16, 20 << 16};
    GpiSetCharBox(cv.hps, &box);
    Text(cv.hps, 5, 12, s);
    return cv.Pels();
  };
  EXPECT_EQ(draw("Helvetica", 850, "\x82"), draw("Helvetica", 437, "\x82"));
  EXPECT_NE(draw("Helvetica", 850, "\x82"), draw("Helvetica", 850, "e"));
  EXPECT_NE(draw("Helvetica", 850, "\x9B"), draw("Helvetica", 437, "\x9B"));  // o-slash / cent
  EXPECT_NE(draw("Symbol Set", 0, "p"), draw("Helvetica", 0, "p"));
}

TEST(WinDrawText, AlignmentMnemonicsAndWordBreak) {
  Canvas cv(200, 60);
  UseFont(cv.hps, 1, "Helvetica", 14, 14);
  FONTMETRICS fm = Metrics(cv.hps);
  LONG w = Positions(cv.hps, "Exit").back().x;
  struct Case {
    ULONG flags;
    RECTL want;
  } cases[] = {
      {DT_LEFT | DT_TOP, {20, 50 - fm.lMaxBaselineExt, 20 + w, 50}},
      {DT_RIGHT | DT_BOTTOM, {120 - w, 10, 120, 10 + fm.lMaxBaselineExt}},
      {DT_CENTER | DT_VCENTER, {20 + (100 - w) / 2, 10 + (40 - fm.lMaxBaselineExt) / 2,
                                20 + (100 - w) / 2 + w, 10 + (40 - fm.lMaxBaselineExt) / 2 + fm.lMaxBaselineExt}},
  };
  for (const Case& c : cases) {
    RECTL r = {20, 10, 120, 50};
    EXPECT_EQ(WinDrawText(cv.hps, -1, "Exit", &r, 0, 0, c.flags | DT_QUERYEXTENT), 4);
    EXPECT_EQ(r.xLeft, c.want.xLeft);
    EXPECT_EQ(r.xRight, c.want.xRight);
    EXPECT_EQ(r.yBottom, c.want.yBottom);
    EXPECT_EQ(r.yTop, c.want.yTop);
  }
  // Drawn text lies in its extent, clipped to the rectangle, in clrFore.
  RECTL r = {20, 10, 120, 50};
  RECTL ext = r;
  WinDrawText(cv.hps, -1, "~Exit", &ext, 0, 0, DT_CENTER | DT_VCENTER | DT_MNEMONIC | DT_QUERYEXTENT);
  EXPECT_EQ(ext.xRight - ext.xLeft, w);  // the '~' takes no room
  EXPECT_EQ(WinDrawText(cv.hps, -1, "~Exit", &r, 0x0000FF, 0xFF0000, DT_CENTER | DT_VCENTER | DT_MNEMONIC), 5);
  RECTL ink = Inked(cv);
  EXPECT_GE(ink.xLeft, ext.xLeft - 1);
  EXPECT_LE(ink.xRight, ext.xRight);
  EXPECT_EQ(cv.Count(0xFF0000), 0u);  // the back colour is not painted
  EXPECT_GT(cv.Count(0x0000FF), 0u);
  // The mnemonic underscore sits under the first character only.
  LONG uy = ext.yBottom + fm.lMaxDescender - fm.lUnderscorePosition;
  LONG oW = Positions(cv.hps, "E").back().x;
  EXPECT_EQ(cv.At(ext.xLeft, uy), 0x0000FFu);
  EXPECT_EQ(cv.At(ext.xLeft + oW - 1, uy), 0x0000FFu);
  EXPECT_EQ(cv.At(ext.xLeft + oW + 1, uy), 0xFFFFFFu);
  // Erase fills the rectangle; halftone draws about half the pels.
  Canvas c2(200, 60), c3(200, 60);
  UseFont(c2.hps, 1, "Helvetica", 14, 14);
  UseFont(c3.hps, 1, "Helvetica", 14, 14);
  RECTL r2 = {0, 0, 200, 60};
  WinDrawText(c2.hps, -1, "Halftone", &r2, 0, 0xFF0000, DT_ERASERECT);
  EXPECT_EQ(c2.Count(0xFF0000) + c2.Count(0), 200u * 60u);
  size_t full = c2.Count(0);
  WinDrawText(c3.hps, -1, "Halftone", &r2, 0, 0, DT_HALFTONE);
  EXPECT_GT(c3.Count(0), full / 3);
  EXPECT_LT(c3.Count(0), full * 2 / 3 + 1);
  // Word break: the words that fit, and the count up to the next word.
  LONG oneWord = Positions(c3.hps, "alpha beta").back().x;
  RECTL narrow = {0, 0, oneWord + 2, 60};
  EXPECT_EQ(WinDrawText(c3.hps, -1, "alpha beta gamma", &narrow, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT), 11);
  EXPECT_EQ(narrow.xRight - narrow.xLeft, oneWord);
  // One line: the count includes the line break.
  RECTL wide = {0, 0, 200, 60};
  EXPECT_EQ(WinDrawText(c3.hps, -1, "one\r\ntwo", &wide, 0, 0, DT_QUERYEXTENT), 5);
}

TEST(TextOutput, ThreadsDrawTheSameFontsAtOnce) {
  // Printing draws from its own thread: both threads render the same new strikes at once and
  // get the pels one thread alone gets.
  auto draw = [](LONG size) {
    Canvas cv(260, 40);
    UseFont(cv.hps, 1, "Times New Roman", size, size, FATTR_SEL_ITALIC);
    Text(cv.hps, 2, 12, "Concurrent glyphs: \x80\x81\x82\x83 ABCDEFGH abcdefgh 0123456789");
    return cv.Pels();
  };
  std::vector<uint32_t> a[4], b[4];
  std::thread t([&] {
    for (int i = 0; i < 4; ++i) a[i] = draw(23 + i);
  });
  for (int i = 0; i < 4; ++i) b[i] = draw(23 + i);
  t.join();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a[i], b[i]) << 23 + i;
    EXPECT_EQ(a[i], draw(23 + i)) << 23 + i;
  }
}

}  // namespace

// Glyphs written straight from their masks (inside one clip rectangle) leave the same pels as
// the span writer's per-pel path: each mix and background, text cut by the clip rectangle,
// by CHS_CLIP and by the surface's edge, glyphs too wide for a mask, and top-down surfaces
// as well as bottom-up bitmaps.
TEST(TextOutput, DirectGlyphsMatchTheReferencePath) {
  struct Case {
    USHORT mix, backMix;
    LONG size, x, y;  // character box, start
    bool clipRect;    // CHS_CLIP to a rectangle through the text
    bool bold;
  } cases[] = {
      {FM_OVERPAINT, BM_LEAVEALONE, 12, 3, 20, false, false},
      {FM_OVERPAINT, BM_OVERPAINT, 12, 3, 20, false, false},
      {FM_OVERPAINT, BM_OVERPAINT, 16, -5, 2, false, false},  // past the left and lower edges
      {FM_OR, BM_LEAVEALONE, 16, 3, 20, false, false},
      {FM_XOR, BM_LEAVEALONE, 12, 3, 20, false, false},
      {FM_XOR, BM_OVERPAINT, 12, 3, 20, false, false},
      {FM_OVERPAINT, BM_OVERPAINT, 12, 3, 20, true, false},
      {FM_OVERPAINT, BM_LEAVEALONE, 12, 150, 40, false, false},  // past the right edge
      {FM_OVERPAINT, BM_OVERPAINT, 90, 0, 8, false, true},      // glyphs wider than 64
  };
  const std::string s = "Wavy {text} @ 0129 jg";
  for (const Case& c : cases) {
    for (bool bitmap : {false, true}) {
      std::vector<uint32_t> got[2];
      for (int ref = 0; ref < 2; ++ref) {
        Canvas cv(180, 60, 0x808080);
        gpitest::MemPS mem(180, 60);
        mem.Fill(0x808080);
        HPS hps = bitmap ? mem.ps : cv.hps;
        UseFont(hps, 1, "Helvetica", c.size, c.size, c.bold ? FATTR_SEL_BOLD : 0);
        GpiSetColor(hps, 0x1060A0);
        GpiSetBackColor(hps, 0xF0E000);
        GpiSetMix(hps, c.mix);
        GpiSetBackMix(hps, c.backMix);
        pm::gReferencePath = ref == 1;
        RECTL cut = {20, 10, 120, 25};
        POINTL p = {c.x, c.y};
        GpiCharStringPosAt(hps, &p, &cut, c.clipRect ? CHS_CLIP : 0, static_cast<LONG>(s.size()),
                           const_cast<char*>(s.data()), nullptr);
        pm::gReferencePath = false;
        got[ref] = bitmap ? mem.Rec()->pels : cv.Pels();
      }
      EXPECT_EQ(got[0], got[1]) << "mix " << c.mix << " back " << c.backMix << " size " << c.size
                                << (bitmap ? " bitmap" : " surface");
    }
  }
}
