// Text layout and drawing shared by the Gpi text calls and WinDrawText.
#pragma once
#include <vector>

#include "gpi/font.h"

namespace pm {

struct TextDraw {
  const RECTL* opaqueRect = nullptr;  // device pels: filled with the back colour first
  const RECTL* clipRect = nullptr;    // device pels: output limited to it
  bool underscore = false;
  bool strikeout = false;
  bool halftone = false;   // every other pel (checkerboard)
  LONG underlineChar = -1; // one character underlined (mnemonics)
};

// Positions along the baseline (1/65536 device pel) of the n + 1 character origins.
void LayoutText(const TextFont& tf, const UCHAR* s, LONG n, const LONG* incs, double sx,
                std::vector<int64_t>* pos);
// Draws from a world point on the baseline; *endWorld receives the end of the string.
bool DrawText(PresSpace* ps, POINTL start, LONG n, const UCHAR* s, const LONG* incs,
              const TextDraw& opt, POINTL* endWorld);
// n + 1 world positions.
bool TextPositions(PresSpace* ps, POINTL start, LONG n, const UCHAR* s, const LONG* incs,
                   POINTL* out);
// TXTBOX_COUNT corners relative to the start; the font's ascender and descender in pels.
bool TextBox(PresSpace* ps, LONG n, const UCHAR* s, POINTL* box, LONG* asc, LONG* desc);

}  // namespace pm
