// Key codes as standard commands and as names for display.
#include <cstdio>

#include "graphics/GraphicsImpl.h"
#include "window/WindowImpl.h"

namespace {

// The default key of each standard command; read backwards it names the command of a code.
const USHORT kDefaultKeys[] = {
    0,      0x220D, 0x220E, 0x2212, 0,      0x220F, 0x2303, 0x4303, 0x1506,
    0x2505, 0x1505, 0x4503, 0x5503, 0x0506, 0,      0x2205, 0x3205, 0x4500,
};
constexpr unsigned kFunctions = sizeof(kDefaultKeys) / sizeof(kDefaultKeys[0]);
static_assert(kFunctions == KEYFN_17 + 1, "one default key per command");

struct KeyText {
  USHORT mnKey;
  const char* mpEnglish;
  const char* mpGerman;  // code page 850
};

const KeyText kModifiers[] = {
    {KEY_SHIFT, "Shift", "Umschalt"},
    {KEY_CTRL, "Ctrl", "Strg"},
    {KEY_ALT, "Alt", "Alt"},
};

const KeyText kNamedKeys[] = {
    {KEY_UP, "Up", "Nach-Oben"},
    {KEY_DOWN, "Down", "Nach-Unten"},
    {KEY_LEFT, "Left", "Nach-Links"},
    {KEY_RIGHT, "Right", "Nach-Rechts"},
    {KEY_HOME, "Home", "Pos1"},
    {KEY_END, "End", "Ende"},
    {KEY_PAGEUP, "PageUp", "Bild-Nach-Oben"},
    {KEY_PAGEDOWN, "PageDown", "Bild-Nach-Unten"},
    {KEY_RETURN, "Return", "Eingabe"},
    {KEY_ESCAPE, "Esc", "Esc"},
    {KEY_TAB, "Tab", "Tab"},
    {KEY_BACKSPACE, "Backspace", "R\x81" "ck"},
    {KEY_SPACE, "Space", "Leer"},
    {KEY_INSERT, "Insert", "Einfg"},
    {KEY_DELETE, "Delete", "Entf"},
};

const char kPunctuation[] = "+-*/.,<>=";  // KEY_ADD to KEY_EQUAL

BOOL GermanCountry() {
  COUNTRYCODE aCode = {0, 0};
  COUNTRYINFO aInfo;
  ULONG nLen = 0;
  if (DosQueryCtryInfo(sizeof(aInfo), &aCode, &aInfo, &nLen) != NO_ERROR) return FALSE;
  return aInfo.country == 49 || aInfo.country == 41;
}

}  // namespace

namespace internal {

String KeyName(USHORT nCode, BOOL bGerman) {
  String aMods;
  for (const KeyText& r : kModifiers)
    if (nCode & r.mnKey) {
      if (aMods.Len()) aMods += "+";
      aMods += bGerman ? r.mpGerman : r.mpEnglish;
    }
  USHORT nKey = nCode & KEY_CODE;
  String aKey;
  if (nKey >= KEY_0 && nKey <= KEY_9) {
    aKey += static_cast<char>('0' + (nKey - KEY_0));
  } else if (nKey >= KEY_A && nKey <= KEY_Z) {
    aKey += static_cast<char>('A' + (nKey - KEY_A));
  } else if (nKey >= KEY_F1 && nKey <= KEY_F1 + 25) {
    char aBuf[4];
    std::snprintf(aBuf, sizeof(aBuf), "F%u", static_cast<unsigned>(nKey - KEY_F1 + 1));
    aKey += aBuf;
  } else if (nKey >= KEY_ADD && nKey <= KEY_EQUAL) {
    aKey += kPunctuation[nKey - KEY_ADD];
  } else {
    for (const KeyText& r : kNamedKeys)
      if (r.mnKey == nKey) aKey += bGerman ? r.mpGerman : r.mpEnglish;
  }
  if (aMods.Len() && aKey.Len()) aMods += "+";
  aMods += aKey;
  return aMods;
}

}  // namespace internal

KeyCode::KeyCode(KeyFuncType eFunc)
    : mnCode(static_cast<unsigned>(eFunc) < kFunctions ? kDefaultKeys[eFunc] : 0), meFunc(eFunc) {}

// Record: key, modifier bits, standard command (its low byte); a command stands for its
// default key. A command the library does not know is refused.
KeyCode::KeyCode(const ResId& rResId) {
  internal::RecordReader aRd(RSC_KEYCODE, rResId, this);
  USHORT aW[3];
  if (!aRd.IsOpen() || !aRd.Words(aW, 3)) return;
  unsigned nFunc = aW[2] & 0xFF;
  if (nFunc >= kFunctions) {
    aRd.Fail();
    return;
  }
  meFunc = static_cast<KeyFuncType>(nFunc);
  mnCode = nFunc ? kDefaultKeys[nFunc] : USHORT(aW[0] | aW[1]);
}

KeyFuncType KeyCode::GetFunction() const {
  if (meFunc != KEYFN_NONE) return meFunc;
  // Every key press the accelerators see asks this: the table read backwards as a switch.
  switch (mnCode) {
    case 0x220D: return KEYFN_NEW;
    case 0x220E: return KEYFN_OPEN;
    case 0x2212: return KEYFN_SAVE;
    case 0x220F: return KEYFN_PRINT;
    case 0x2303: return KEYFN_CLOSE;
    case 0x4303: return KEYFN_QUIT;
    case 0x1506: return KEYFN_CUT;
    case 0x2505: return KEYFN_COPY;
    case 0x1505: return KEYFN_PASTE;
    case 0x4503: return KEYFN_UNDO;
    case 0x5503: return KEYFN_REDO;
    case 0x0506: return KEYFN_DELETE;
    case 0x2205: return KEYFN_FIND;
    case 0x3205: return KEYFN_16;
    case 0x4500: return KEYFN_17;
    default: return KEYFN_NONE;
  }
}

String KeyCode::GetName() const {
  static const BOOL bGerman = GermanCountry();  // once per process
  return internal::KeyName(mnCode, bGerman);
}
