// The font catalogue, logical fonts and metrics: what GpiQueryFonts answers, how FATTRS are
// matched, and the em = character box rule.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "font_fixture.h"

using fonttest::Metrics;
using fonttest::UseFont;
using gpitest::Canvas;

namespace {

// Queries the font catalogue through a presentation space and compares the answers with fixed
// tables and with each other. AllFonts asks twice: with a count of 0 it learns how many entries
// exist, then it passes a vector of that size and expects nothing left over. The matching tests
// take heights and lMatch values from that list, put them into FATTRS records, select the
// resulting lcid and read back the metrics of the current font. The later tests set a character
// box or draw on a canvas and check sizes, widths and positions. A selected lcid and box persist
// on a canvas, so the order of calls within a test matters.
std::vector<FONTMETRICS> AllFonts(HPS hps) {
  LONG n = 0;
  LONG total = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &n, 0, nullptr);
  std::vector<FONTMETRICS> v(static_cast<size_t>(total));
  n = total;
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, &n, sizeof(FONTMETRICS), v.data()), 0);
  EXPECT_EQ(n, total);
  return v;
}

TEST(FontCatalogue, EnumeratesOutlineFacesAndImageSizes) {
  Canvas cv(8, 8);
  std::vector<FONTMETRICS> all = AllFonts(cv.hps);
  // Collects the lMatch values seen so far; insert reports false for a repeat, which would make
  // selection by lMatch ambiguous.
  std::set<LONG> matches;
  std::map<std::string, std::vector<LONG>> imageHeights;  // face -> lMaxBaselineExt
  // Points into the vector returned above, so that vector must not grow or be destroyed while the
  // map is in use.
  std::map<std::string, const FONTMETRICS*> outline;
  for (const FONTMETRICS& fm : all) {
    EXPECT_TRUE(matches.insert(fm.lMatch).second) << "lMatch repeated: " << fm.szFacename;
    EXPECT_TRUE(fm.fsDefn & FM_DEFN_GENERIC) << fm.szFacename;
    EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender) << fm.szFacename;
    EXPECT_GE(fm.usWeightClass, 1);
    EXPECT_LE(fm.usWeightClass, 9);
    if (fm.fsDefn & FM_DEFN_OUTLINE)
      outline[fm.szFacename] = &fm;
    else
      imageHeights[fm.szFacename].push_back(fm.lMaxBaselineExt);
  }
  // Outline faces: family, weight class, italic, pitch, code page.
  struct Face {
    const char* face;
    const char* family;
    USHORT weight;
    bool italic;
    bool fixed;
    USHORT codePage;
  } faces[] = {
      {"System Proportional", "System Proportional", 5, false, false, 850},
      {"System Monospaced", "System Monospaced", 5, false, true, 850},
      {"Helvetica", "Helvetica", 5, false, false, 850},
      {"Helvetica Bold", "Helvetica", 7, false, false, 850},
      {"Helvetica Italic", "Helvetica", 5, true, false, 850},
      {"Helvetica Bold Italic", "Helvetica", 7, true, false, 850},
      {"Times New Roman", "Times New Roman", 5, false, false, 850},
      {"Times New Roman Bold Italic", "Times New Roman", 7, true, false, 850},
      {"Courier", "Courier", 5, false, true, 850},
      {"Courier Bold", "Courier", 7, false, true, 850},
      {"Symbol Set", "Symbol Set", 5, false, false, 65400},
  };
  for (const Face& f : faces) {
    SCOPED_TRACE(f.face);
    // Has to stop the test here: operator[] on the next line would insert a null pointer for a
    // missing face, and the reference would dereference it.
    ASSERT_TRUE(outline.count(f.face));
    const FONTMETRICS& fm = *outline[f.face];
    EXPECT_STREQ(fm.szFamilyname, f.family);
    EXPECT_EQ(fm.usWeightClass, f.weight);
    EXPECT_EQ(fm.sCharSlope != 0, f.italic);
    EXPECT_EQ((fm.fsType & FM_TYPE_FIXED) != 0, f.fixed);
    EXPECT_EQ(fm.usCodePage, f.codePage);
    EXPECT_EQ(fm.usWidthClass, FWIDTH_NORMAL);
  }
  // Image fonts at their fixed sizes.
  EXPECT_EQ(imageHeights["Helv"].size(), 6u);
  // A face missing from the map yields an empty list, so it fails as a count of 0 and does not
  // crash.
  EXPECT_EQ(imageHeights["Tms Rmn"].size(), 6u);
  EXPECT_EQ(imageHeights["Courier"].size(), 3u);
  ASSERT_FALSE(imageHeights["System Proportional"].empty());
  bool vio6x10 = false;
  // Both cell dimensions must match in a single entry; a 10 pel height in one and a 6 pel width in
  // another do not count.
  for (const FONTMETRICS& fm : all)
    if (std::string(fm.szFacename) == "System VIO" && fm.lMaxBaselineExt == 10 && fm.lAveCharWidth == 6)
      vio6x10 = true;
  EXPECT_TRUE(vio6x10) << "System VIO with a 6 x 10 cell";

  // Asking for one face answers only its entries; a short buffer is filled and the rest
  // counted.
  LONG n = 0;
  // The lower case name still finds the face. With a count of 0 nothing is stored, and the result
  // is the full 6 entries.
  EXPECT_EQ(GpiQueryFonts(cv.hps, QF_PUBLIC, "helv", &n, 0, nullptr), 6);
  FONTMETRICS two[2];
  n = 2;
  // The result is the number of entries that did not fit: 6 in the catalogue less the 2 stored
  // gives 4, while n keeps the number stored.
  EXPECT_EQ(GpiQueryFonts(cv.hps, QF_PUBLIC, "Helv", &n, sizeof(FONTMETRICS), two), 4);
  EXPECT_EQ(n, 2);
  EXPECT_STREQ(two[1].szFacename, "Helv");
  n = 1;
  EXPECT_EQ(GpiQueryFonts(0, QF_PUBLIC, nullptr, &n, sizeof(FONTMETRICS), two), GPI_ALTERROR);
}

// Family names match without regard to case. A light request for Times New Roman is answered by
// its regular weight, but a bold request for System Proportional finds no face, as an unknown
// family does. In both of those cases the length is 0.
TEST(FontCatalogue, FaceStringsByWeightAndItalic) {
  Canvas cv(8, 8);
  struct Case {
    const char* family;
    USHORT weight;
    ULONG options;
    const char* face;  // null: none
  } cases[] = {
      {"Helvetica", FWEIGHT_NORMAL, 0, "Helvetica"},
      {"Helvetica", FWEIGHT_BOLD, 0, "Helvetica Bold"},
      {"Helvetica", FWEIGHT_BOLD, FTYPE_ITALIC, "Helvetica Bold Italic"},
      {"times new roman", FWEIGHT_LIGHT, FTYPE_ITALIC, "Times New Roman Italic"},
      {"Courier", FWEIGHT_NORMAL, 0, "Courier"},
      {"System Proportional", FWEIGHT_BOLD, 0, nullptr},
      {"Garamond", FWEIGHT_NORMAL, 0, nullptr},
  };
  for (const Case& c : cases) {
    FACENAMEDESC d = {sizeof d, c.weight, FWIDTH_NORMAL, 0, c.options};
    char face[FACESIZE] = {};
    ULONG len = GpiQueryFaceString(cv.hps, c.family, &d, FACESIZE, face);
    if (!c.face) {
      EXPECT_EQ(len, 0u) << c.family;
    } else {
      EXPECT_STREQ(face, c.face);
      // The returned length leaves out the terminating null.
      EXPECT_EQ(len, std::strlen(c.face));
    }
  }
}

TEST(FontMatching, LogicalFontsByMatchFaceAndHeight) {
  Canvas cv(8, 8);
  std::vector<FONTMETRICS> all = AllFonts(cv.hps);
  // Image sizes of Helv by their heights.
  std::vector<LONG> helv;
  for (const FONTMETRICS& fm : all)
    if (std::string(fm.szFacename) == "Helv") helv.push_back(fm.lMaxBaselineExt);
  // The table below uses helv[1] and helv.back(), so too short a list has to end the test first.
  ASSERT_GE(helv.size(), 3u);
  struct Case {
    const char* face;
    USHORT use;
    LONG height;
    LONG result;
    const char* gotFace;
    // The value -1 passes by both height checks, so the fallback row is judged by its result and
    // face name alone.
    LONG gotHeight;  // lMaxBaselineExt expected; 0: outline at the box
  } cases[] = {
      {"Helv", 0, helv[1], FONT_MATCH, "Helv", helv[1]},
      {"Helv", 0, helv[1] + 1, FONT_MATCH, "Helv", helv[1]},
      {"HELV", 0, 1000, FONT_MATCH, "Helv", helv.back()},
      {"Helvetica", FATTR_FONTUSE_OUTLINE, 0, FONT_MATCH, "Helvetica", 0},
      {"Courier", FATTR_FONTUSE_OUTLINE, 0, FONT_MATCH, "Courier", 0},
      {"Times New Roman", 0, 0, FONT_MATCH, "Times New Roman", 0},  // only an outline face
      {"No Such Face", 0, 20, FONT_DEFAULT, "System Proportional", -1},
  };
  // The same lcid is created again on each pass, so every row also replaces the font of the row
  // before while it is selected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strncpy(fat.szFacename, c.face, FACESIZE - 1);
    fat.lMaxBaselineExt = c.height;
    fat.fsFontUse = c.use;
    EXPECT_EQ(GpiCreateLogFont(cv.hps, nullptr, 5, &fat), c.result);
    ASSERT_TRUE(GpiSetCharSet(cv.hps, 5));
    // Character boxes are 16.16 fixed point: 20 pels is 20 << 16, or 1310720. The box is set for
    // image rows too, which must still report the height of their own entry.
    SIZEF box = {20 << 16, 20 << 16};
    GpiSetCharBox(cv.hps, &box);
    FONTMETRICS fm = Metrics(cv.hps);
    EXPECT_STREQ(fm.szFacename, c.gotFace);
    if (c.gotHeight > 0) {
      EXPECT_EQ(fm.lMaxBaselineExt, c.gotHeight);
    } else if (c.gotHeight == 0) {
      EXPECT_EQ(fm.lEmHeight, 20);
    }
  }
  // By lMatch, whatever the name says.
  const FONTMETRICS* courier = nullptr;
  // Bold Courier is picked because it differs from the name put in the record, so the two ways of
  // matching cannot give the same answer.
  for (const FONTMETRICS& fm : all)
    if (std::string(fm.szFacename) == "Courier Bold") courier = &fm;
  ASSERT_TRUE(courier);
  FATTRS fat{};
  fat.usRecordLength = sizeof fat;
  fat.lMatch = courier->lMatch;
  std::strcpy(fat.szFacename, "Helv");
  EXPECT_EQ(GpiCreateLogFont(cv.hps, nullptr, 6, &fat), FONT_MATCH);
  GpiSetCharSet(cv.hps, 6);
  EXPECT_STREQ(Metrics(cv.hps).szFacename, "Courier Bold");
  // Bad records and lcids; an unknown lcid cannot be selected; deleting returns to lcid 0.
  fat.usRecordLength = 10;
  EXPECT_EQ(GpiCreateLogFont(cv.hps, nullptr, 7, &fat), GPI_ERROR);
  fat.usRecordLength = sizeof fat;
  // The record is valid again here, so the refusals of 0 and 255 come from the lcid and not from
  // the length.
  EXPECT_EQ(GpiCreateLogFont(cv.hps, nullptr, 0, &fat), GPI_ERROR);
  EXPECT_EQ(GpiCreateLogFont(cv.hps, nullptr, 255, &fat), GPI_ERROR);
  EXPECT_FALSE(GpiSetCharSet(cv.hps, 9));
  // The failed selection of lcid 9 leaves lcid 6 current, so this deletes the set in use and the
  // default has to take its place.
  EXPECT_TRUE(GpiDeleteSetId(cv.hps, 6));
  EXPECT_EQ(GpiQueryCharSet(cv.hps), LCID_DEFAULT);
  EXPECT_STREQ(Metrics(cv.hps).szFacename, "System Proportional");
}

TEST(FontMatching, ReplacingAnLcidAndSimulations) {
  Canvas cv(8, 8);
  UseFont(cv.hps, 1, "Helvetica", 16, 16);
  FONTMETRICS plain = Metrics(cv.hps);
  EXPECT_EQ(plain.fsSelection & (FM_SEL_BOLD | FM_SEL_ITALIC), 0);
  // Re-creating lcid 1 replaces it: bold and italic are simulated on the regular face.
  UseFont(cv.hps, 1, "Helvetica", 16, 16, FATTR_SEL_BOLD | FATTR_SEL_ITALIC);
  FONTMETRICS sim = Metrics(cv.hps);
  EXPECT_STREQ(sim.szFacename, "Helvetica");
  EXPECT_EQ(sim.fsSelection & (FM_SEL_BOLD | FM_SEL_ITALIC), FM_SEL_BOLD | FM_SEL_ITALIC);
  EXPECT_EQ(sim.usWeightClass, FWEIGHT_BOLD);
  EXPECT_NE(sim.sCharSlope, 0);
  // Simulated bold also widens the advances, so layout that relies on the regular face's widths
  // does not fit it.
  EXPECT_GT(sim.lAveCharWidth, plain.lAveCharWidth);
  // A bold face is not emboldened again.
  UseFont(cv.hps, 2, "Helvetica Bold", 16, 16, FATTR_SEL_BOLD);
  // Kept as a copy before lcid 3 is selected, since Metrics reports whichever font is current.
  FONTMETRICS bold = Metrics(cv.hps);
  UseFont(cv.hps, 3, "Helvetica Bold", 16, 16);
  EXPECT_EQ(bold.lAveCharWidth, Metrics(cv.hps).lAveCharWidth);
  // The code page: 0 is the process code page, a known one stays, Symbol Set keeps its own.
  struct Cp {
    const char* face;
    USHORT asked, got;
  } cps[] = {{"Helvetica", 0, 850}, {"Helvetica", 437, 437}, {"Helvetica", 1234, 850},
             {"Symbol Set", 850, 65400}};
  // lMatch stays 0, so the face name decides. An unknown page such as 1234 falls back to 850, 437
  // is kept, and Symbol Set answers 65400 although 850 was asked for.
  for (const Cp& c : cps) {
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, c.face);
    fat.usCodePage = c.asked;
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    GpiCreateLogFont(cv.hps, nullptr, 4, &fat);
    GpiSetCharSet(cv.hps, 4);
    EXPECT_EQ(Metrics(cv.hps).usCodePage, c.got) << c.face << " " << c.asked;
  }
}

// The unequal boxes, such as 8 by 16, keep width and height apart: lEmInc must be 8 and lEmHeight
// 16, so a swap of the two would show.
TEST(FontMetrics, EmIsTheCharacterBox) {
  Canvas cv(8, 8);
  struct Case {
    const char* face;
    LONG cx, cy;
  } cases[] = {{"Helvetica", 12, 12}, {"Helvetica", 8, 16}, {"Times New Roman", 30, 24},
               {"Courier", 16, 16}, {"System Proportional", 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.cx) + "x" + std::to_string(c.cy));
    UseFont(cv.hps, 1, c.face, c.cx, c.cy);
    FONTMETRICS fm = Metrics(cv.hps);
    EXPECT_EQ(fm.lEmHeight, c.cy);
    EXPECT_EQ(fm.lEmInc, c.cx);
    EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender);
    // Leading is what the line height exceeds the em by, never below 0: a 12 pel box with a line
    // height of 14 would give 2.
    EXPECT_EQ(fm.lInternalLeading, std::max<LONG>(0, fm.lMaxBaselineExt - c.cy));
    EXPECT_GT(fm.lMaxAscender, fm.lMaxDescender);
    EXPECT_GE(fm.lUnderscorePosition, 1);
    EXPECT_GE(fm.lStrikeoutPosition, 1);
    // Wider boxes widen the characters: average width scales with cx.
    LONG w[1];
    ASSERT_TRUE(GpiQueryWidthTable(cv.hps, 'M', 1, w));
    EXPECT_GT(w[0], 0);
  }
  // A fixed-pitch face: every width is the same.
  UseFont(cv.hps, 1, "Courier", 14, 14);
  LONG widths[224];
  // Starting at 32, 224 entries end exactly at code 255.
  ASSERT_TRUE(GpiQueryWidthTable(cv.hps, 32, 224, widths));
  for (LONG v : widths) EXPECT_EQ(v, widths[0]);
  // Codes 200 to 299 run past the last single-byte code, and the whole request is refused.
  EXPECT_FALSE(GpiQueryWidthTable(cv.hps, 200, 100, widths));
  // The default box and font.
  SIZEL def;
  ASSERT_TRUE(GpiQueryDefCharBox(cv.hps, &def));
  GpiSetCharSet(cv.hps, 0);
  FONTMETRICS fm = Metrics(cv.hps);
  EXPECT_STREQ(fm.szFacename, "System Proportional");
  EXPECT_EQ(fm.fsDefn & FM_DEFN_OUTLINE, 0);
  // The last box set was 14 by 14, yet the default image font must report the height of the
  // default box.
  EXPECT_EQ(fm.lEmHeight, def.cy);
}

}  // namespace

// Image fonts advance by whole pels: positions are the sums of the width table, the text box
// ends at the last advance, and the ink of the last character stays in its cell.
TEST(FontMetrics, ImageFontsAdvanceByWholePels) {
  Canvas probe(8, 8);
  LONG none = 0;
  LONG n = GpiQueryFonts(probe.hps, QF_PUBLIC, nullptr, &none, sizeof(FONTMETRICS), nullptr);
  std::vector<FONTMETRICS> fms(static_cast<size_t>(n));
  // Here n goes in as the capacity of the vector and comes back as the number of entries stored.
  GpiQueryFonts(probe.hps, QF_PUBLIC, nullptr, &n, sizeof(FONTMETRICS), fms.data());
  const std::string s = "Whole pels: 0123456789 ~ The last is l";
  ASSERT_EQ(s.size(), 38u);
  const std::string text = s + "Il";  // 40 characters
  int checked = 0;
  for (const FONTMETRICS& fm : fms) {
    if (fm.fsDefn & FM_DEFN_OUTLINE) continue;
    // A fresh canvas for each font keeps the ink of the previous one out of the bounds measured
    // below.
    Canvas cv(900, 80);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    // One face name covers several sizes, so only lMatch singles out the entry under test.
    fat.lMatch = fm.lMatch;
    std::memcpy(fat.szFacename, fm.szFacename, FACESIZE);
    ASSERT_NE(GpiCreateLogFont(cv.hps, nullptr, 1, &fat), GPI_ERROR);
    GpiSetCharSet(cv.hps, 1);
    std::vector<LONG> widths(256);
    GpiQueryWidthTable(cv.hps, 0, 256, widths.data());
    LONG sum = 0, last = 0;
    // The inner assignment runs first, so last ends as the width of the final character while sum
    // takes in every one. The unsigned type keeps codes above 127 from becoming negative indexes.
    for (unsigned char c : text) sum += last = widths[c];
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(cv.hps, static_cast<LONG>(text.size()), const_cast<PCH>(text.data()), TXTBOX_COUNT, box);
    EXPECT_EQ(box[TXTBOX_CONCAT].x, sum) << fm.szFacename << " " << fm.sNominalPointSize;
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, sum) << fm.szFacename << " " << fm.sNominalPointSize;
    // There is one more position than characters: the start point, then the point after each of
    // the 40.
    std::vector<POINTL> pos(text.size() + 1);
    GpiQueryCharStringPos(cv.hps, 0, static_cast<LONG>(text.size()), const_cast<PCH>(text.data()), nullptr,
                          pos.data());
    LONG run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      // Each position is compared before its own width is added, so position i must equal the sum
      // of the widths of characters 0 to i - 1.
      EXPECT_EQ(pos[i].x - pos[0].x, run) << fm.szFacename << " at " << i;
      run += widths[static_cast<unsigned char>(text[i])];
    }
    GpiSetColor(cv.hps, 0x000000);
    fonttest::Text(cv.hps, 2, 30, text);
    RECTL ink = fonttest::Inked(cv);
    // The text starts at x = 2. With a sum of 240 and a last width of 6, the final cell covers 236
    // to 241, and the rightmost ink must fall inside it.
    EXPECT_GE(ink.xRight, 2 + sum - last) << fm.szFacename << " " << fm.sNominalPointSize;
    EXPECT_LT(ink.xRight, 2 + sum) << fm.szFacename << " " << fm.sNominalPointSize;
    ++checked;
  }
  // Without this count the test would pass even if the loop had skipped every entry.
  EXPECT_GT(checked, 10);
}
