// Pels of a presentation space for tests and snapshots, and PNG files of 32-bit pels.
#pragma once
#include <string>
#include <vector>

#include "pm/types.h"

namespace pm {

// The device pels of a PS (what it draws on within its device size) as 0x00RRGGBB, row 0 at
// the top. FALSE when the PS has no pels.
bool ReadPSPels(HPS hps, std::vector<uint32_t>* out, LONG* width, LONG* height);
// The same for the PS associated with a DC, and for a bitmap (its 32-bit drawing pels).
bool ReadDCPels(HDC hdc, std::vector<uint32_t>* out, LONG* width, LONG* height);
bool ReadBitmapPels(HBITMAP hbm, std::vector<uint32_t>* out, LONG* width, LONG* height);
// Writes 0x00RRGGBB pels (row 0 at the top) as an RGB PNG file.
bool WritePelsPng(const std::string& path, const uint32_t* pels, LONG width, LONG height);
// Reads an 8-bit RGB or RGBA PNG file into 0x00RRGGBB pels. FALSE (and nothing changed) for a
// missing or broken file.
bool ReadPelsPng(const std::string& path, std::vector<uint32_t>* out, LONG* width, LONG* height);

}  // namespace pm
