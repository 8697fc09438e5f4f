// FreeType state behind the font engine (only the font sources include this).
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>
#include <vector>

#include "gpi/font.h"

namespace pm {

// A font file and the design values the metrics are scaled from (font units).
struct FaceFile {
  std::string path;
  int index = 0;
  FT_Face face = nullptr;
  LONG upem = 2048;
  LONG ascender = 0, descender = 0, lineGap = 0;  // descender positive
  LONG maxAdvance = 0, avgWidth = 0, xHeight = 0;
  LONG underlinePosition = 0, underlineThickness = 0;  // position: below the baseline
  LONG strikeoutSize = 0, strikeoutPosition = 0;
  int weightClass = 400, widthClass = 5;
  SHORT familyClass = 0;
  BYTE panose[10] = {};
  LONG subX = 0, subY = 0, subOffX = 0, subOffY = 0;
  LONG supX = 0, supY = 0, supOffX = 0, supOffY = 0;
  bool fixed = false;
};

struct FontEngine {
  FT_Library library = nullptr;
  std::vector<FaceFile> files;
  std::vector<FontEntry> catalogue;
  ptrdiff_t defaultEntry = 0;
  // Held around every FreeType call and every change to the strike list.
  std::mutex lock;

  void Init();
  void BuildCatalogue();
};

FontEngine& Engine();
// Extra width of simulated bold, pels.
LONG BoldStrength(LONG emHeight);
USHORT PmWeightClass(int ttWeight);
bool SupportedCodePage(USHORT cp);

}  // namespace pm
