// System values and system colours.
#include <algorithm>
#include <mutex>

#include "wm/wm.h"

namespace pm {

namespace {

constexpr int kColors = 41;  // SYSCLR_SHADOWHILITEBGND (-50) .. SYSCLR_HELPHILITE (-10)

// The default scheme, indexed by -10 - index: a grey desktop look in which the three button
// shades differ.
const uint32_t kDefaultColors[kColors] = {
    0x008080,  // -10 help highlight
    0x000080,  // -11 help text
    0xFFFFFF,  // -12 help background
    0xA0A0A0,  // -13 application workspace
    0xC0C0C0,  // -14 inactive border
    0xD4D0C8,  // -15 active border
    0xFFFFFF,  // -16 title text
    0x000000,  // -17 window text
    0x000000,  // -18 menu text
    0x000000,  // -19 window frame
    0xFFFFFF,  // -20 window
    0xD4D0C8,  // -21 menu
    0xC0C0C0,  // -22 inactive title
    0x000080,  // -23 active title
    0x3A6EA5,  // -24 background (desktop)
    0xD4D0C8,  // -25 scroll bar
    0x000000,  // -26 window static text
    0x000000,  // -27 output text
    0xFFFFFF,  // -28 active title text
    0x404040,  // -29 inactive title text
    0x000080,  // -30 active title text background
    0xC0C0C0,  // -31 inactive title text background
    0x000080,  // -32 highlight background
    0xFFFFFF,  // -33 highlight foreground
    0xD4D0C8,  // -34 dialog background
    0xFFFFFF,  // -35 icon text
    0x808080,  // -36 shadow
    0x404040,  // -37 title bottom
    0x000000,  // -38 default button
    0x808080,  // -39 button dark
    0xD4D0C8,  // -40 button middle
    0xFFFFFF,  // -41 button light
    0xFFFFFF,  // -42 field background
    0xFFFFFF,  // -43 page background
    0x000080,  // -44 menu highlight background
    0xFFFFFF,  // -45 menu highlight
    0x808080,  // -46 menu disabled text
    0xFFFFFF,  // -47 entry field
    0x808080,  // -48 shadow text
    0xFFFFFF,  // -49 shadow highlight foreground
    0x808080,  // -50 shadow highlight background
};

struct Values {
  std::mutex m;
  LONG sv[SV_CSYSVALUES] = {};
  uint32_t colors[kColors];
  bool init = false;
};

Values& V() {
  static Values* v = new Values;
  std::lock_guard<std::mutex> l(v->m);
  if (!v->init) {
    v->init = true;
    Surface& s = ScreenSurface();
    LONG* sv = v->sv;
    sv[SV_SWAPBUTTON] = 0;
    sv[SV_DBLCLKTIME] = 500;
    sv[SV_CXDBLCLK] = 4;
    sv[SV_CYDBLCLK] = 4;
    sv[SV_CXSIZEBORDER] = 4;
    sv[SV_CYSIZEBORDER] = 4;
    sv[SV_ALARM] = 1;
    sv[SV_CURSORRATE] = 500;
    sv[SV_FIRSTSCROLLRATE] = 200;
    sv[SV_SCROLLRATE] = 50;
    sv[SV_NUMBEREDLISTS] = 0;
    sv[SV_WARNINGFREQ] = 1000;
    sv[SV_NOTEFREQ] = 2000;
    sv[SV_ERRORFREQ] = 300;
    sv[SV_WARNINGDURATION] = 50;
    sv[SV_NOTEDURATION] = 50;
    sv[SV_ERRORDURATION] = 100;
    sv[SV_CXSCREEN] = s.width;
    sv[SV_CYSCREEN] = s.height;
    sv[SV_CXVSCROLL] = 16;
    sv[SV_CYHSCROLL] = 16;
    sv[SV_CYVSCROLLARROW] = 16;
    sv[SV_CXHSCROLLARROW] = 16;
    sv[SV_CXBORDER] = 1;
    sv[SV_CYBORDER] = 1;
    sv[SV_CXDLGFRAME] = 3;
    sv[SV_CYDLGFRAME] = 3;
    sv[SV_CYTITLEBAR] = 20;
    sv[SV_CYVSLIDER] = 16;
    sv[SV_CXHSLIDER] = 16;
    sv[SV_CXMINMAXBUTTON] = 18;
    sv[SV_CYMINMAXBUTTON] = 18;
    sv[SV_CYMENU] = 20;
    sv[SV_CXFULLSCREEN] = s.width;
    sv[SV_CYFULLSCREEN] = s.height - 20;
    sv[SV_CXICON] = 32;
    sv[SV_CYICON] = 32;
    sv[SV_CXPOINTER] = 32;
    sv[SV_CYPOINTER] = 32;
    sv[SV_DEBUG] = 0;
    sv[SV_CMOUSEBUTTONS] = 3;
    sv[SV_POINTERLEVEL] = 0;
    sv[SV_CURSORLEVEL] = 0;
    sv[SV_TRACKRECTLEVEL] = 0;
    sv[SV_CTIMERS] = 1000;
    sv[SV_MOUSEPRESENT] = 1;
    sv[SV_CXBYTEALIGN] = 8;
    sv[SV_CYBYTEALIGN] = 8;
    std::copy(kDefaultColors, kDefaultColors + kColors, v->colors);
  }
  return *v;
}

void BroadcastTopLevel(ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::vector<HWND> tops;
  {
    TreeGuard g(TreeLock());
    for (Window* c = Desktop()->firstChild; c; c = c->next) tops.push_back(c->hwnd);
  }
  for (HWND h : tops)
    if (Lookup(h)) WinSendMsg(h, msg, mp1, mp2);
}

}  // namespace

uint32_t SysColorRGB(LONG index) {
  if (index > -10 || index < -50) return 0;
  Values& v = V();
  std::lock_guard<std::mutex> l(v.m);
  return v.colors[-10 - index];
}

// The pointer level lives with the pointer code; it reports through here.
void SetPointerLevel(LONG level) {
  Values& v = V();
  std::lock_guard<std::mutex> l(v.m);
  v.sv[SV_POINTERLEVEL] = level;
}

}  // namespace pm

using namespace pm;

extern "C" {

LONG APIENTRY WinQuerySysValue(HWND, LONG iSysValue) {
  if (iSysValue < 0 || iSysValue >= SV_CSYSVALUES) return 0;
  Values& v = V();
  std::lock_guard<std::mutex> l(v.m);
  return v.sv[iSysValue];
}

BOOL APIENTRY WinSetSysValue(HWND, LONG iSysValue, LONG lValue) {
  if (iSysValue < 0 || iSysValue >= SV_CSYSVALUES) return FALSE;
  // Values that follow the hardware or live state are not set from outside.
  switch (iSysValue) {
    case SV_CXSCREEN: case SV_CYSCREEN: case SV_POINTERLEVEL: case SV_CURSORLEVEL:
    case SV_CMOUSEBUTTONS: case SV_MOUSEPRESENT:
      return FALSE;
    default: break;
  }
  {
    Values& v = V();
    std::lock_guard<std::mutex> l(v.m);
    v.sv[iSysValue] = lValue;
  }
  BroadcastTopLevel(WM_SYSVALUECHANGED, MPFROMLONG(iSysValue), MPFROMLONG(iSysValue));
  return TRUE;
}

LONG APIENTRY WinQuerySysColor(HWND, LONG clr, LONG) {
  if (clr > -10 || clr < -50) return CLR_ERROR;
  return static_cast<LONG>(SysColorRGB(clr));
}

BOOL APIENTRY WinSetSysColors(HWND, ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cColor,
                              const LONG* alColorTable) {
  {
    Values& v = V();
    std::lock_guard<std::mutex> l(v.m);
    if (flOptions & LCOL_RESET) std::copy(kDefaultColors, kDefaultColors + kColors, v.colors);
    if (cColor && !alColorTable) return FALSE;
    auto set = [&](LONG idx, LONG rgb) {
      if (idx <= -10 && idx >= -50) v.colors[-10 - idx] = static_cast<uint32_t>(rgb) & 0xFFFFFF;
    };
    if (flFormat == LCOLF_INDRGB) {
      for (ULONG i = 0; i + 1 < cColor; i += 2) set(alColorTable[i], alColorTable[i + 1]);
    } else if (flFormat == LCOLF_CONSECRGB) {
      for (ULONG i = 0; i < cColor; ++i) set(clrFirst + static_cast<LONG>(i), alColorTable[i]);
    } else if (cColor) {
      return FALSE;
    }
  }
  BroadcastTopLevel(WM_SYSCOLORCHANGE, MPVOID, MPVOID);
  // Everything on the screen repaints in the new colours.
  TreeGuard g(TreeLock());
  AddUpdate(Desktop(), nullptr, true);
  return TRUE;
}

}  // extern "C"
