// Font records, matched font instances and the font tables, shared inside the graphics
// subsystem.
#pragma once
#include <vector>

#include "graphics/GraphicsImpl.h"

struct ImplFont {
  internal::ShareCount mnRefCount;
  Color maColor = Color(COL_BLACK);
  Color maFillColor = Color(COL_WHITE);
  String maName;
  Size maSize;
  short mnCharOrientation = 0;
  short mnLineOrientation = 0;
  CharSet meCharSet = CHARSET_DONTKNOW;
  FontFamily meFamily = FAMILY_DONTKNOW;
  FontPitch mePitch = PITCH_DONTKNOW;
  FontAlign meAlign = ALIGN_TOP;
  FontWeight meWeight = WEIGHT_DONTKNOW;
  FontUnderline meUnderline = UNDERLINE_NONE;
  FontStrikeout meStrikeout = STRIKEOUT_NONE;
  BOOL mbItalic = FALSE;
  BOOL mbOutline = FALSE;
  BOOL mbShadow = FALSE;
  BOOL mbTransparent = FALSE;
  BOOL mbStatic = FALSE;
};

struct ImplFontMetric {
  internal::ShareCount mnRefCount;
  Font maFont;
  BYTE mnType = 0;
  BOOL mbDevice = FALSE;
  short mnAscent = 0;
  short mnDescent = 0;
  short mnLeading = 0;
  short mnItalicBoxHeight = 0;
  BYTE mnFirstChar = 0;
  BYTE mnLastChar = 0;
};

namespace internal {

// One font the platform reports for a presentation space.
struct DevFontEntry {
  String maFamily;
  String maFace;
  LONG mnMatch = 0;
  USHORT mnCodePage = 0;
  BYTE mnWeight = 2;  // 1 light, 2 normal, 3 bold
  BYTE mnPitch = 2;   // 1 fixed, 2 variable
  USHORT mnHeight = 0;
  USHORT mnWidth = 0;
  USHORT mnPenalty = 0;
  BOOL mbDevice = FALSE;
  BOOL mbScalable = FALSE;
  BOOL mbItalic = FALSE;
  BOOL mbScript = FALSE;
};

struct FontInstance {
  // the request
  String maName;
  USHORT mnWidth = 0;
  USHORT mnHeight = 0;
  CharSet meCharSet = CHARSET_DONTKNOW;
  FontFamily meFamily = FAMILY_DONTKNOW;
  FontPitch mePitch = PITCH_DONTKNOW;
  FontWeight meWeight = WEIGHT_DONTKNOW;
  short mnLineOrientation = 0;
  short mnCharOrientation = 0;
  BOOL mbItalic = FALSE;
  BOOL mbOutline = FALSE;
  // state
  USHORT mnUseCount = 1;
  USHORT mnGeneration = 0;
  BOOL mbCreated = FALSE;
  FATTRS maFAttrs{};
  USHORT mnBoxWidth = 0;
  USHORT mnBoxHeight = 0;
  LONG mnAngleX = 1;
  LONG mnAngleY = 0;
  FONTMETRICS maMetrics{};
  LONG maWidths[256] = {};  // quarter pixels
  USHORT mnLocalId = 0;
  USHORT mnTextHeight = 0;
  BOOL mbScalable = FALSE;
  BOOL mbFixed = FALSE;
  QXFontTable* mpTable = nullptr;  // null once it has left its cache
};

}  // namespace internal

// The device font list and the instance cache of one device kind (the screen's in the global
// data record, each printer its own).
struct QXFontTable {
  std::vector<internal::DevFontEntry> maList;
  USHORT mnListGeneration = 0;
  BOOL mbListBuilt = FALSE;
  std::vector<internal::FontInstance*> maCache;
  USHORT mnCacheGeneration = 0;
  USHORT mnIdle = 0;
  USHORT mnLocalIdCounter = 0;
  ~QXFontTable();
};

namespace internal {

// Per device: the enumerated family entries and the sizes of one name.
struct DevFontLists {
  std::vector<DevFontEntry> maFamilies;  // copies: the table's list may be rebuilt
  BOOL mbFamiliesBuilt = FALSE;
  USHORT mnListGeneration = 0;  // of the table's list the copies were taken from
  String maSizeName;
  BOOL mbSizesBuilt = FALSE;
  std::vector<USHORT> maSizes;
};

// The font-list generation (1 without a global data record).
USHORT FontGeneration();
// The screen's table: in the global data record, or the module's before there is one.
QXFontTable* ScreenFontTable();
// Builds the list for the PS when it is missing or of another generation.
void BuildDevFontList(QXFontTable& rTable, HPS hPS, BOOL bPrinter);
// The name a request without a usable name looks for.
String GenericFontName(FontFamily eFamily, FontPitch ePitch, CharSet eCharSet,
                       const String& rName);
// Score of one candidate entry for a request: the higher, the better it matches.
USHORT ScoreFontEntry(const DevFontEntry& rEntry, const FontInstance& rReq, BOOL bPrinter,
                      BOOL bWindow);
// Matches a request (pixel size already converted) against the table; the instance is
// shared (use count raised) or new.
FontInstance* MatchFont(QXFontTable& rTable, const FontInstance& rReq, HPS hPS, BYTE nDevType,
                        const OutputDevice& rDev);
void ReleaseFontInstance(FontInstance* pInst);
CharSet CharSetOfCodePage(USHORT nCodePage);

// The look fonts: copies of the application font in the colours of where they are used.
enum LookFont { LOOK_FONT_3D = 0, LOOK_FONT_WINDOW = 1, LOOK_FONT_STATIC = 2, LOOK_FONT_3DSTATIC = 3 };
void RefreshLookFonts();
Font GetLookFont(LookFont eFont);
// The text size of "x" in the font on a new virtual device, in pixels; (0, 0) when none can
// be had.
Size MeasureCharX(const Font& rFont);
// Shutdown: the look fonts, the application and system fonts and the font tables.
void DeInitFonts();

}  // namespace internal
