// The fixed font catalogue: which files back which PM faces, the image-font sizes emulated
// from them, their metrics, and code pages to Unicode.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "gpi/font.h"
#include "gpi/font_engine.h"
#include "internal/codepage.h"

namespace pm {

namespace {

// The files the catalogue is built from: DejaVu's core faces, nothing else, so that metrics
// and pels are the same on every machine with the same packages.
struct FileSpec {
  const char* family;  // fontconfig family
  bool bold;
};
// The order is relied on elsewhere: kFileNames runs parallel to this table, kSans, kSerif and
// kMono are indices into it, and the bold face of a family sits one place after its regular face.
// BuildCatalogue reaches bold files by adding 1.
const FileSpec kFiles[] = {
    {"DejaVu Sans", false},      {"DejaVu Sans", true},  {"DejaVu Serif", false},
    {"DejaVu Serif", true},      {"DejaVu Sans Mono", false}, {"DejaVu Sans Mono", true},
};
const char* const kFileNames[] = {"DejaVuSans.ttf",      "DejaVuSans-Bold.ttf",
                                  "DejaVuSerif.ttf",     "DejaVuSerif-Bold.ttf",
                                  "DejaVuSansMono.ttf",  "DejaVuSansMono-Bold.ttf"};
enum { kSans = 0, kSerif = 2, kMono = 4 };

// Converts points to pels at 96 dpi, rounding to the nearest pel for positive sizes: 10 points
// give (960 + 36) / 72 = 13, and 8 points give 804 / 72 = 11.
LONG EmOfPoints(int pt) { return (pt * 96 + 36) / 72; }

// Turns font units into pels at a given em, halves rounding away from zero: 1024 units at em 13
// with 2048 units per em are 6.5, so 7. upem must not be zero.
LONG Scale(LONG units, LONG em, LONG upem) {
  double v = static_cast<double>(units) * em / upem;
  return static_cast<LONG>(std::lround(v));
}

}  // namespace

// ---- The engine -------------------------------------------------------------------------------

FontEngine& Engine() {
  // Built on the first call and never deleted, so references into it stay valid until the process
  // ends. Nothing reached from Init may call Engine(), because the static would still be
  // initialising; this is why BuildCatalogue works on its own members and does not use
  // FillMetrics.
  static FontEngine* engine = [] {
    auto* e = new FontEngine;
    e->Init();
    return e;
  }();
  return *engine;
}

void FontEngine::Init() {
  // FreeType returns nonzero on failure. The file list and the catalogue then stay empty, which
  // DefaultFontEntry and MatchLogicalFont check for.
  if (FT_Init_FreeType(&library)) return;
  // Hinting pinned: the same interpreter whatever FREETYPE_PROPERTIES says.
  FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
  FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);

  std::string dir = PM_FONT_DIR;
  // A non-empty environment variable replaces the built-in directory; an empty one counts as
  // unset.
  if (const char* env = std::getenv("PM_FONT_DIR"); env && *env) dir = env;
  // Each file is opened by its name first and taken when it is the upright face of its family
  // at its weight: the face fontconfig would choose from our files, without the scan of every
  // file's coverage that a fontconfig configuration makes (most of a program's start). When a
  // file is missing or another face stands under its name, fontconfig chooses among the files.
  FcConfig* config = nullptr;
  for (size_t i = 0; i < sizeof kFiles / sizeof kFiles[0]; ++i) {
    FaceFile f;
    std::string named = dir + "/" + kFileNames[i];
    FT_Face face = nullptr;
    if (!FT_New_Face(library, named.c_str(), 0, &face)) {
      // The table belongs to the face and is null when the font has none. Such a face is turned
      // down below, since its weight can't be confirmed.
      auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      if (face->family_name && std::strcmp(face->family_name, kFiles[i].family) == 0 &&
          !(face->style_flags & FT_STYLE_FLAG_ITALIC) && bold == kFiles[i].bold && os2 &&
          os2->usWeightClass == (kFiles[i].bold ? 700 : 400)) {
        f.path = named;
        f.index = 0;
        // The open face passes to f, which also stops the second FT_New_Face further down from
        // opening it again.
        f.face = face;
      } else {
        FT_Done_Face(face);
      }
    }
    if (f.path.empty()) {
      // A private configuration that knows only our files; fontconfig finds each one by
      // family and weight in it.
      if (!config) {
        config = FcConfigCreate();
        for (const char* name : kFileNames) {
          std::string path = dir + "/" + name;
          FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
        }
      }
      FcPattern* pat = FcPatternCreate();
      // Weight is left out of the pattern on purpose of the search: both weights of the family
      // come back, and the loop below picks the nearer one.
      FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFiles[i].family));
      FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
      // The listed fonts carry only the properties named here, so anything read from them in the
      // loop has to be in this set.
      FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
      FcFontSet* set = FcFontList(config, pat, os);
      if (set) {
        // The upright face of the family nearest the weight wanted.
        const int want = kFiles[i].bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
        // Larger than any real difference, so the first candidate with a file name is taken. Later
        // ones must be strictly nearer, so a tie keeps the earlier. If only the regular file
        // exists, it also serves for the bold slot.
        int bestDiff = 1 << 30;
        for (int k = 0; k < set->nfont; ++k) {
          FcChar8* file = nullptr;
          int index = 0, weight = FC_WEIGHT_REGULAR;
          FcPatternGetInteger(set->fonts[k], FC_WEIGHT, 0, &weight);
          if (std::abs(weight - want) >= bestDiff) continue;
          if (FcPatternGetString(set->fonts[k], FC_FILE, 0, &file) == FcResultMatch) {
            bestDiff = std::abs(weight - want);
            FcPatternGetInteger(set->fonts[k], FC_INDEX, 0, &index);
            // The string belongs to the font set, so it is copied before FcFontSetDestroy.
            f.path = reinterpret_cast<const char*>(file);
            f.index = index;
          }
        }
        FcFontSetDestroy(set);
      }
      FcObjectSetDestroy(os);
      FcPatternDestroy(pat);
    }
    if (!f.face && !f.path.empty() && FT_New_Face(library, f.path.c_str(), f.index, &f.face))
      f.face = nullptr;
    if (f.face) {
      f.upem = f.face->units_per_EM;
      f.ascender = f.face->ascender;
      // FreeType gives the descender as negative below the baseline; it is stored positive so that
      // ascender + descender is the full height.
      f.descender = -f.face->descender;
      // The face's own descender is still negative here, so adding it subtracts the depth: height
      // 2400, ascender 1900 and descender -480 leave a gap of 20.
      f.lineGap = f.face->height - f.face->ascender + f.face->descender;
      if (f.lineGap < 0) f.lineGap = 0;
      f.maxAdvance = f.face->max_advance_width;
      f.underlinePosition = -f.face->underline_position;
      f.underlineThickness = f.face->underline_thickness;
      f.fixed = FT_IS_FIXED_WIDTH(f.face);
      // Without this table the fields keep the defaults from FaceFile, such as weight 400 and
      // width class 5.
      if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2))) {
        f.avgWidth = os2->xAvgCharWidth;
        f.weightClass = os2->usWeightClass;
        f.widthClass = os2->usWidthClass;
        f.strikeoutSize = os2->yStrikeoutSize;
        f.strikeoutPosition = os2->yStrikeoutPosition;
        // The x-height field exists only from version 2 of the table; older ones get half the em.
        f.xHeight = os2->version >= 2 ? os2->sxHeight : f.upem / 2;
        f.familyClass = os2->sFamilyClass;
        std::memcpy(f.panose, os2->panose, 10);
        f.subX = os2->ySubscriptXSize;
        f.subY = os2->ySubscriptYSize;
        f.subOffX = os2->ySubscriptXOffset;
        f.subOffY = os2->ySubscriptYOffset;
        f.supX = os2->ySuperscriptXSize;
        f.supY = os2->ySuperscriptYSize;
        f.supOffX = os2->ySuperscriptXOffset;
        f.supOffY = os2->ySuperscriptYOffset;
      }
      // BuildCatalogue divides by this width when it sizes the VIO cells, so it must be positive.
      if (f.avgWidth <= 0) f.avgWidth = f.upem / 2;
    }
    // Pushed even when no face could be opened, so that the indices in files keep matching kFiles.
    // BuildCatalogue skips such slots.
    files.push_back(std::move(f));
  }
  if (config) FcConfigDestroy(config);
  BuildCatalogue();
}

void FontEngine::BuildCatalogue() {
  // Appends one entry. The order of the calls is significant: it sets the match numbers, and
  // MatchLogicalFont takes the first outline entry that fits a name and the earlier of two equally
  // near image entries.
  auto add = [&](const char* family, const char* face, int file, bool outline, bool bold,
                 bool italic, LONG emH, LONG emW, USHORT cp = 850) {
    // A missing file drops all entries based on it, and the match numbers of those after them move
    // down.
    if (!files[static_cast<size_t>(file)].face) return;
    FontEntry e;
    e.family = family;
    e.face = face;
    e.file = file;
    e.outline = outline;
    e.bold = bold;
    e.italic = italic;
    e.emHeight = emH;
    e.emWidth = emW;
    e.codePage = cp;
    // Numbers start at 1 because 0 in a request means that no match number is given.
    // FindEntryByMatch relies on the number being the position plus one.
    e.match = static_cast<LONG>(catalogue.size()) + 1;
    catalogue.push_back(e);
  };
  // Outline faces.
  add("System Proportional", "System Proportional", kSans, true, false, false, 0, 0);
  add("System Monospaced", "System Monospaced", kMono, true, false, false, 0, 0);
  struct Family {
    const char* family;
    int file;
  } outline[] = {{"Helvetica", kSans}, {"Times New Roman", kSerif}, {"Courier", kMono}};
  for (const Family& f : outline) {
    std::string base = f.family;
    add(f.family, f.family, f.file, true, false, false, 0, 0);
    const char* suffix[] = {" Bold", " Italic", " Bold Italic"};
    for (int k = 0; k < 3; ++k) {
      // k = 0 is bold, 1 is italic and 2 is both. Italic entries point at the upright file, as the
      // catalogue has no italic ones; only the flag tells them apart.
      bool bold = k != 1, italic = k != 0;
      add(f.family, (base + suffix[k]).c_str(), f.file + (bold ? 1 : 0), true, bold, italic, 0, 0);
    }
  }
  add("Symbol Set", "Symbol Set", kSans, true, false, false, 0, 0, 65400);

  // Image fonts at PM's usual point sizes (96 dpi), emulated from the outline faces.
  for (int pt : {10, 12}) {
    LONG em = EmOfPoints(pt);
    add("System Proportional", "System Proportional", kSans, false, false, false, em, em);
  }
  add("System Monospaced", "System Monospaced", kMono, false, false, false, EmOfPoints(10),
      EmOfPoints(10));
  // Character cells of the VIO font (width x height).
  const FaceFile& mono = files[kMono];
  if (mono.face) {
    for (auto cell : {std::pair<LONG, LONG>{6, 10}, {8, 12}, {8, 14}, {8, 16}, {10, 18}}) {
      // The largest em whose ascender + descender fills the cell, and the em width whose
      // rounded advance is the cell width.
      LONG emH = 1;
      // The rounded height never shrinks as e grows, so the last e that fits is the largest. With
      // ascender 1900, descender 480 and 2048 units per em, a 16-pel cell takes e = 14 (13 + 3 =
      // 16), while 15 would need 14 + 4 = 18.
      for (LONG e = 1; e < 64; ++e)
        if (Scale(mono.ascender, e, mono.upem) + Scale(mono.descender, e, mono.upem) <= cell.second)
          emH = e;
      // Rounded division, the inverse of Scale: for an 8-pel cell and an average width of 1233 in
      // 2048 units, (16384 + 616) / 1233 = 13, and 1233 units at em 13 scale back to 7.83, so 8
      // pels.
      LONG emW = std::max<LONG>(1, (cell.first * mono.upem + mono.avgWidth / 2) / mono.avgWidth);
      add("System VIO", "System VIO", kMono, false, false, false, emH, emW);
    }
  }
  for (int pt : {8, 10, 12, 14, 18, 24}) {
    LONG em = EmOfPoints(pt);
    add("Helv", "Helv", kSans, false, false, false, em, em);
  }
  for (int pt : {8, 10, 12, 14, 18, 24}) {
    LONG em = EmOfPoints(pt);
    add("Tms Rmn", "Tms Rmn", kSerif, false, false, false, em, em);
  }
  for (int pt : {8, 10, 12}) {
    LONG em = EmOfPoints(pt);
    add("Courier", "Courier", kMono, false, false, false, em, em);
  }
  // The default is the 10-point proportional image font, em 13. If it was not added, defaultEntry
  // stays 0, the first entry.
  for (const FontEntry& e : catalogue)
    if (!e.outline && e.family == "System Proportional" && e.emHeight == EmOfPoints(10))
      defaultEntry = &e - catalogue.data();
}

const std::vector<FontEntry>& FontCatalogue() { return Engine().catalogue; }

const FontEntry& DefaultFontEntry() {
  // Returned for an empty catalogue, so that callers still get a reference to an object that lives
  // on.
  static const FontEntry kNone{};
  const FontEngine& e = Engine();
  if (e.catalogue.empty()) return kNone;
  return e.catalogue[static_cast<size_t>(e.defaultEntry)];
}

const FontEntry* FindEntryByMatch(LONG match) {
  const auto& c = FontCatalogue();
  if (match < 1 || static_cast<size_t>(match) > c.size()) return nullptr;
  return &c[static_cast<size_t>(match) - 1];
}

// ---- Metrics ----------------------------------------------------------------------------------

USHORT PmWeightClass(int ttWeight) {
  // TrueType weight / 100 on PM's 1-9 scale, with TrueType's 400 ("normal") as PM's normal 5.
  if (ttWeight <= 0) return FWEIGHT_NORMAL;
  // Rounds to the nearest hundred: 700 gives 7, while 350 gives 4 and then becomes 5 like 400. No
  // weight therefore comes out as 4.
  int c = (ttWeight + 50) / 100;
  if (c == 4) c = 5;
  return static_cast<USHORT>(std::clamp(c, 1, 9));
}

void FillMetrics(const FontEntry& e, LONG emHeight, LONG emWidth, const LogicalFont* lf,
                 FONTMETRICS* fm) {
  // Clearing everything first also supplies the terminating nulls for the two names, which are
  // copied with at most FACESIZE - 1 characters.
  std::memset(fm, 0, sizeof *fm);
  const FaceFile& f = Engine().files[static_cast<size_t>(e.file)];
  // An image entry has one size, so the caller's em is ignored; MatchLogicalFont can pass zeros
  // for that reason.
  if (!e.outline) {
    emHeight = e.emHeight;
    emWidth = e.emWidth;
  }
  if (emHeight < 1) emHeight = 1;
  // A missing width means square proportions. It has to follow the height check, so that it can't
  // pick up a zero.
  if (emWidth < 1) emWidth = emHeight;
  const LONG upem = f.upem ? f.upem : 2048;
  std::strncpy(fm->szFamilyname, e.family.c_str(), FACESIZE - 1);
  std::strncpy(fm->szFacename, e.face.c_str(), FACESIZE - 1);
  fm->usCodePage = lf ? lf->codePage : e.codePage;
  fm->lEmHeight = emHeight;
  fm->lEmInc = emWidth;
  fm->lXHeight = Scale(f.xHeight, emHeight, upem);
  fm->lMaxAscender = Scale(f.ascender, emHeight, upem);
  fm->lMaxDescender = Scale(f.descender, emHeight, upem);
  fm->lLowerCaseAscent = fm->lMaxAscender;
  fm->lLowerCaseDescent = fm->lMaxDescender;
  fm->lMaxBaselineExt = fm->lMaxAscender + fm->lMaxDescender;
  // The part of the line height beyond the em: ascender 12 and descender 3 at em 13 leave 2.
  fm->lInternalLeading = std::max<LONG>(0, fm->lMaxBaselineExt - emHeight);
  fm->lExternalLeading = Scale(f.lineGap, emHeight, upem);
  bool simBold = lf && lf->simBold;
  // Only simulated bold widens the characters. A bold entry backed by a bold file already has its
  // widths in the font's own design values.
  LONG boldExtra = simBold ? BoldStrength(emHeight) : 0;
  fm->lAveCharWidth = Scale(f.avgWidth, emWidth, upem) + boldExtra;
  fm->lMaxCharInc = Scale(f.maxAdvance, emWidth, upem) + boldExtra;
  bool italic = e.italic || (lf && lf->simItalic);
  bool bold = e.bold || simBold;
  fm->sCharSlope = italic ? static_cast<SHORT>(12 << 7) : 0;  // degrees in bits 7 and up
  // Bold raises the class to at least FWEIGHT_BOLD, since with simulated bold the file itself
  // still reports its regular weight.
  fm->usWeightClass = bold ? std::max<USHORT>(FWEIGHT_BOLD, PmWeightClass(f.weightClass))
                           : PmWeightClass(f.weightClass);
  fm->usWidthClass = static_cast<USHORT>(f.widthClass >= 1 && f.widthClass <= 9 ? f.widthClass : 5);
  fm->sXDeviceRes = 96;
  fm->sYDeviceRes = 96;
  fm->sFirstChar = 1;
  fm->sLastChar = 255;
  fm->sDefaultChar = '?';
  fm->sBreakChar = ' ';
  // In tenths of a point, cut down to fit a SHORT: em 13 gives 9360 / 96 = 97. Outline entries
  // report a nominal 12 points and a range from 1 to 720, while image entries report one size for
  // all three.
  fm->sNominalPointSize = static_cast<SHORT>(std::min<LONG>(32767, e.outline ? 120 : emHeight * 720 / 96));
  fm->sMinimumPointSize = e.outline ? 10 : fm->sNominalPointSize;
  fm->sMaximumPointSize = e.outline ? 7200 : fm->sNominalPointSize;
  fm->fsType = f.fixed ? FM_TYPE_FIXED : 0;
  fm->fsDefn = static_cast<USHORT>(FM_DEFN_GENERIC | (e.outline ? FM_DEFN_OUTLINE : 0));
  fm->fsSelection = static_cast<USHORT>((italic ? FM_SEL_ITALIC : 0) | (bold ? FM_SEL_BOLD : 0) |
                                        (lf && lf->hollow ? FM_SEL_OUTLINE : 0) |
                                        (lf && lf->underscore ? FM_SEL_UNDERSCORE : 0) |
                                        (lf && lf->strikeout ? FM_SEL_STRIKEOUT : 0));
  fm->lSubscriptXSize = Scale(f.subX, emWidth, upem);
  fm->lSubscriptYSize = Scale(f.subY, emHeight, upem);
  fm->lSubscriptXOffset = Scale(f.subOffX, emWidth, upem);
  fm->lSubscriptYOffset = Scale(f.subOffY, emHeight, upem);
  fm->lSuperscriptXSize = Scale(f.supX, emWidth, upem);
  fm->lSuperscriptYSize = Scale(f.supY, emHeight, upem);
  fm->lSuperscriptXOffset = Scale(f.supOffX, emWidth, upem);
  fm->lSuperscriptYOffset = Scale(f.supOffY, emHeight, upem);
  // The minimum of 1 keeps a rule visible at small sizes, as DrawText uses the size as its number
  // of rows. A position of at least 1 puts the underscore below the baseline.
  fm->lUnderscoreSize = std::max<LONG>(1, Scale(f.underlineThickness, emHeight, upem));
  fm->lUnderscorePosition = std::max<LONG>(1, Scale(f.underlinePosition, emHeight, upem));
  fm->lStrikeoutSize = std::max<LONG>(1, Scale(f.strikeoutSize, emHeight, upem));
  fm->lStrikeoutPosition = std::max<LONG>(1, Scale(f.strikeoutPosition, emHeight, upem));
  fm->sFamilyClass = f.familyClass;
  fm->lMatch = e.match;
  std::memcpy(&fm->panose, f.panose, 10);
}

// One pel for each 24 pels of em, rounded, and never less than one: em 13 gives 25 / 24 = 1 and em
// 36 gives 48 / 24 = 2.
LONG BoldStrength(LONG emHeight) { return std::max<LONG>(1, (emHeight + 12) / 24); }

// ---- Code pages -------------------------------------------------------------------------------

namespace {

// Glyphs shown for the control codes 1-31 and 127 in the PC code pages.
const char32_t kLowGlyphs[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Symbol Set: letters are Greek; the rest of the lower half as ASCII.
const char32_t kGreekUpper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                  0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                  0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
const char32_t kGreekLower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                  0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                  0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};

// One converted code page. A zero in map means that the code had no conversion, and CodeToUnicode
// then falls back to CpToUnicode.
struct CpTable {
  USHORT cp;
  std::array<char32_t, 256> map;
};

// The upper halves of the other PC code pages, through the C library's converters.
bool BuildTable(USHORT cp, std::array<char32_t, 256>* out) {
  std::string name = "IBM" + std::to_string(cp);
  // Naming the byte order keeps iconv from writing a byte order mark, so the first four output
  // bytes are the character itself.
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  // The table is left unfilled here; the caller fills it instead.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  for (int c = 0; c < 256; ++c) {
    char in = static_cast<char>(c);
    unsigned char outBuf[8] = {};
    char* ip = &in;
    char* op = reinterpret_cast<char*>(outBuf);
    size_t il = 1, ol = sizeof outBuf;
    char32_t u = 0;
    // Counts as converted only if at least four of the eight output bytes were used; otherwise the
    // entry stays 0. Each code is converted on its own, so one bad byte does not affect the rest.
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol <= 4)
      u = outBuf[0] | (outBuf[1] << 8) | (outBuf[2] << 16) | (static_cast<char32_t>(outBuf[3]) << 24);
    (*out)[static_cast<size_t>(c)] = u;
  }
  iconv_close(cd);
  return true;
}

}  // namespace

char32_t CodeToUnicode(USHORT codePage, UCHAR code) {
  // Tested before the code page, so codes below 32 and 127 give the same glyphs in every page,
  // Symbol Set included. Code 0 gives 0.
  if (code < 32) return kLowGlyphs[code];
  if (code == 127) return 0x2302;
  if (codePage == 65400) {
    if (code >= 'A' && code <= 'Z') return kGreekUpper[code - 'A'];
    if (code >= 'a' && code <= 'z') return kGreekLower[code - 'a'];
    return code < 128 ? code : CpToUnicode(code);
  }
  // The common cases return before the lock is taken.
  if (code < 128 || codePage == 850 || codePage == 0) return CpToUnicode(code);
  static std::mutex lock;
  static std::vector<std::unique_ptr<CpTable>> tables;
  // Held across lookup, building and insertion, so a page is built only once and the vector can't
  // move while another thread searches it.
  std::lock_guard<std::mutex> guard(lock);
  for (auto& t : tables)
    if (t->cp == codePage) return t->map[code] ? t->map[code] : CpToUnicode(code);
  auto t = std::make_unique<CpTable>();
  t->cp = codePage;
  // The substitute table is cached as well, so a page the converter doesn't know is not tried
  // again for every character.
  if (!BuildTable(codePage, &t->map))
    for (int c = 0; c < 256; ++c) t->map[static_cast<size_t>(c)] = CpToUnicode(static_cast<UCHAR>(c));
  // Read before the move below, which leaves t null.
  char32_t u = t->map[code] ? t->map[code] : CpToUnicode(code);
  tables.push_back(std::move(t));
  return u;
}

bool SupportedCodePage(USHORT cp) {
  switch (cp) {
    case 0: case 437: case 850: case 860: case 861: case 863: case 865: case 65400: return true;
    default: return false;
  }
}

// ---- Matching ---------------------------------------------------------------------------------

LONG MatchLogicalFont(const FATTRS& fat, LogicalFont* out) {
  const auto& cat = FontCatalogue();
  const FontEntry* chosen = nullptr;
  LONG result = FONT_MATCH;
  // A valid match number decides alone, without regard to the name or size. An invalid one gives
  // null, and the search by name follows.
  if (fat.lMatch != 0) chosen = FindEntryByMatch(fat.lMatch);
  char face[FACESIZE + 1] = {};
  // The extra zeroed byte terminates the name even when it fills the whole field.
  std::memcpy(face, fat.szFacename, FACESIZE);
  if (!chosen && face[0]) {
    bool wantOutline = (fat.fsFontUse & (FATTR_FONTUSE_OUTLINE | FATTR_FONTUSE_TRANSFORMABLE)) != 0;
    const FontEntry* outline = nullptr;
    const FontEntry* image = nullptr;
    LONG bestD = 0;
    // Face names are tried first and family names only if none fits. If the regular sans file is
    // missing but the bold one is there, "Helvetica" matches no face and finds "Helvetica Bold"
    // through its family.
    for (int pass = 0; pass < 2 && !outline && !image; ++pass) {
      for (const FontEntry& e : cat) {
        const std::string& name = pass == 0 ? e.face : e.family;
        if (strcasecmp(name.c_str(), face) != 0) continue;
        if (e.outline) {
          if (!outline) outline = &e;
          continue;
        }
        FONTMETRICS m;
        FillMetrics(e, 0, 0, nullptr, &m);
        // Height counts four times as much as width. For a request of 16 by 8, a 15 by 6 font
        // scores 4 + 2 = 6 and beats an 18 by 8 font, which scores 8. A requested width of zero
        // leaves width out.
        LONG d = std::abs(m.lMaxBaselineExt - fat.lMaxBaselineExt) * 4;
        if (fat.lAveCharWidth > 0) d += std::abs(m.lAveCharWidth - fat.lAveCharWidth);
        if (!image || d < bestD) {
          image = &e;
          bestD = d;
        }
      }
    }
    // The kind asked for comes first, but the other kind under the same name is preferred to the
    // default font.
    chosen = wantOutline ? (outline ? outline : image) : (image ? image : outline);
  }
  if (!chosen) {
    // The one failure; out is not touched.
    if (cat.empty()) return GPI_ERROR;
    chosen = &DefaultFontEntry();
    result = FONT_DEFAULT;
  }
  out->attrs = fat;
  out->attrs.usRecordLength = sizeof(FATTRS);
  // Stores the number of the font actually chosen, so matching these attributes again leads
  // straight to the same entry.
  out->attrs.lMatch = chosen->match;
  // Points into the catalogue vector, so adding entries after a font has been matched could leave
  // it dangling.
  out->entry = chosen;
  // Simulated only when the entry is not bold already, or the weight would be applied twice.
  // Italic follows the same rule.
  out->simBold = (fat.fsSelection & FATTR_SEL_BOLD) && !chosen->bold;
  out->simItalic = (fat.fsSelection & FATTR_SEL_ITALIC) && !chosen->italic;
  out->hollow = (fat.fsSelection & FATTR_SEL_OUTLINE) != 0;
  out->underscore = (fat.fsSelection & FATTR_SEL_UNDERSCORE) != 0;
  out->strikeout = (fat.fsSelection & FATTR_SEL_STRIKEOUT) != 0;
  USHORT cp = fat.usCodePage;
  // The symbol font overrides the requested page. Any other font keeps a supported page, 65400
  // included, and gets the process code page for 0 or an unsupported one such as 932.
  if (chosen->codePage == 65400) cp = 65400;
  else if (cp == 0 || !SupportedCodePage(cp)) cp = static_cast<USHORT>(kProcessCodePage);
  out->codePage = cp;
  return result;
}

}  // namespace pm
