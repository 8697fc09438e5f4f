// Window records (0x135) and Pointer records (0x114). A window's local data is the output
// device's part (flags and embedded drawing records), then mask, options, style, help id
// (high word first) and the optional items in mask-bit order; children are complete records
// inline in the local data.
#include <map>

#include "rc.h"

namespace qxrc {

namespace {

const std::map<std::string, int64_t>& Names() {
  static const std::map<std::string, int64_t> m = {
      {"WINSTYLE_BORDER", 0x0001},         {"WINSTYLE_CLIPCHILDREN", 0x0002},
      {"WINSTYLE_TABSTOP", 0x0010},        {"WINSTYLE_GROUP", 0x0020},
      {"WINSTYLE_CLIPCHILDPAINT", 0x0200}, {"WINSTYLE_3DLOOK", 0x0400},
      {"WINSTYLE_HIDE", 0x8000},
      {"POINTERSTYLE_ARROW", 0},           {"POINTERSTYLE_WAIT", 1},
      {"POINTERSTYLE_CROSS", 2},           {"POINTERSTYLE_TEXT", 3},
      {"POINTERSTYLE_SIZEHORZ", 4},        {"POINTERSTYLE_SIZEVERT", 5},
      {"POINTERSTYLE_FILE", 6},            {"POINTERSTYLE_FILE_ALT", 7},
      {"POINTERSTYLE_FILES", 8},           {"POINTERSTYLE_FILES_ALT", 9},
      {"POINTERSTYLE_ILLEGAL", 10},
  };
  return m;
}

void PutText(Bytes& r, const std::string& rText) {
  r.insert(r.end(), rText.begin(), rText.end());
  r.push_back(0);
  if (r.size() % 2) r.push_back(0);
}

}  // namespace

bool WindowName(const std::string& rName, int64_t& rValue) {
  auto it = Names().find(rName);
  if (it == Names().end()) return false;
  rValue = it->second;
  return true;
}

void PointerLocal(uint8_t nStyle, uint16_t nImage, Bytes& rLocal) {
  rLocal.push_back(nStyle);
  rLocal.push_back(0);
  Put16(rLocal, 0);       // not read
  Put16(rLocal, nImage);  // 0xFFFF: the style
  PutText(rLocal, "");    // a name, not read
}

void WindowLocal(const WindowFields& f, Bytes& rLocal) {
  rLocal.insert(rLocal.end(), f.device.begin(), f.device.end());
  unsigned mask = f.set & 0x3FF;
  Put16(rLocal, mask);
  Put16(rLocal, f.options);
  Put16(rLocal, f.style);
  Put16(rLocal, f.helpId >> 16);
  Put16(rLocal, f.helpId & 0xFFFF);
  auto has = [&](unsigned bit) { return (mask & bit) != 0; };
  auto slot = [&](unsigned bit, uint8_t v) {
    if (!has(bit)) return;
    rLocal.push_back(v);
    rLocal.push_back(0);
  };
  auto word = [&](unsigned bit, int32_t v) {
    if (has(bit)) Put16(rLocal, uint32_t(v));
  };
  slot(kWinPosUnit, f.posUnit);
  word(kWinX, f.x);
  word(kWinY, f.y);
  slot(kWinSizeUnit, f.sizeUnit);
  word(kWinWidth, f.width);
  word(kWinHeight, f.height);
  if (has(kWinChildren)) {
    Put16(rLocal, f.childCount);
    rLocal.insert(rLocal.end(), f.children.begin(), f.children.end());
  }
  if (has(kWinText)) PutText(rLocal, f.text);
  if (has(kWinHelpText)) PutText(rLocal, f.helpText);
  if (has(kWinPointer)) rLocal.insert(rLocal.end(), f.pointer.begin(), f.pointer.end());
}

}  // namespace qxrc
