// Registration of the standard control classes and what they share.
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "pm/dos.h"
#include "wm/controls/controls.h"

namespace pm {

// Registers the window procedures of the standard controls under their numbered class names and
// supplies the helpers they share for fonts, painting, text and owner messages. A paint runs from
// BeginPaint, which fills a Paint with the presentation space, rectangle, enabled state and font,
// through the drawing helpers to EndPaint. Colours are RGB values because BeginPaint switches the
// presentation space to RGB mode. SelectFont loads its font under local id 1, so its caller must
// deselect and delete that id before giving the space up, as EndPaint and FontHeight do.
void RegisterControlClasses() {
  using namespace ctl;
  WinRegisterClass(0, "#3", ButtonProc, CS_SIZEREDRAW | CS_PARENTCLIP, kWords);
  WinRegisterClass(0, "#5", StaticProc, CS_SIZEREDRAW | CS_HITTEST | CS_PARENTCLIP, kWords);
  WinRegisterClass(0, "#6", EntryFieldProc, CS_SIZEREDRAW | CS_PARENTCLIP, kWords);
  WinRegisterClass(0, "#8", ScrollBarProc, CS_SIZEREDRAW | CS_PARENTCLIP, kWords);
  WinRegisterClass(0, "#10", MleProc, CS_SIZEREDRAW | CS_CLIPCHILDREN, kWords);
  WinRegisterClass(0, "#7", ListBoxProc, CS_SIZEREDRAW | CS_CLIPCHILDREN, kWords);
  WinRegisterClass(0, "#2", ComboBoxProc, CS_SIZEREDRAW | CS_CLIPCHILDREN, kWords);
}

namespace ctl {

// A presentation parameter wins over the system colour. ppRgb + 1 is queried as the index form of
// the same colour, and QPF_ID2COLORINDEX turns such an index into RGB, so callers see one format.
// The mask drops the top byte.
LONG Color(HWND hwnd, ULONG ppRgb, LONG sysclr) {
  LONG v = 0;
  ULONG id = 0;
  if (WinQueryPresParam(hwnd, ppRgb, ppRgb + 1, &id, sizeof v, &v, QPF_ID2COLORINDEX) == sizeof v)
    return v & 0xFFFFFF;
  return WinQuerySysColor(HWND_DESKTOP, sysclr, 0);
}

void SelectFont(HPS hps, HWND hwnd, const FATTRS* own) {
  FATTRS fat{};
  fat.usRecordLength = sizeof fat;
  if (own) {
    fat = *own;
    fat.usRecordLength = sizeof fat;
    if (GpiCreateLogFont(hps, nullptr, 1, &fat) != GPI_ERROR) GpiSetCharSet(hps, 1);
    return;
  }
  char sizeName[FACESIZE + 8] = {};
  // The value has the form "10.Helv": atoi stops at the dot and gives 10, and the face name starts
  // after it. Without a dot, a positive size or a face, the font already in the space stays.
  if (!WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof sizeName - 1, sizeName, 0)) return;
  char* dot = std::strchr(sizeName, '.');
  if (!dot) return;
  LONG points = std::atoi(sizeName);
  const char* face = dot + 1;
  if (points <= 0 || !*face) return;
  // The image font of that face and nominal size, else the outline face at that size.
  LONG none = 0;
  // Asking for zero fonts returns the number available, which sizes the vector for the second
  // call.
  LONG count = GpiQueryFonts(hps, QF_PUBLIC, face, &none, sizeof(FONTMETRICS), nullptr);
  if (count <= 0) return;  // no such face: the system font
  std::vector<FONTMETRICS> fm(static_cast<size_t>(count));
  GpiQueryFonts(hps, QF_PUBLIC, face, &count, sizeof(FONTMETRICS), fm.data());
  const FONTMETRICS* image = nullptr;
  const FONTMETRICS* outline = nullptr;
  for (LONG i = 0; i < count; ++i) {
    const FONTMETRICS& m = fm[static_cast<size_t>(i)];
    // Image sizes are nominal to the nearest half point (a 10 point face may say 9.7).
    if (m.fsDefn & FM_DEFN_OUTLINE) {
      // An exact face name replaces an outline font whose name differs; otherwise the first one
      // found stays.
      if (!outline || (strcasecmp(m.szFacename, face) == 0 && strcasecmp(outline->szFacename, face) != 0))
        outline = &m;
    } else if (std::abs(m.sNominalPointSize - points * 10) <= 5 && !image) {
      // Nominal sizes are in tenths of a point, so a request for 10 points looks for 100 and
      // accepts 95 to 105. The first match is kept.
      image = &m;
    }
  }
  const FONTMETRICS* use = image ? image : outline;
  if (!use) return;
  std::memcpy(fat.szFacename, use->szFacename, FACESIZE - 1);
  fat.lMatch = use->lMatch;
  if (!image) fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
  if (GpiCreateLogFont(hps, nullptr, 1, &fat) == GPI_ERROR) return;
  GpiSetCharSet(hps, 1);
  if (!image) {
    // Pixels at 96 to the inch, rounded to the nearest: 10 points give (960 + 36) / 72 = 13. The
    // shift by 16 makes the FIXED value that GpiSetCharBox takes.
    LONG em = (points * 96 + 36) / 72;
    SIZEF box{em << 16, em << 16};
    GpiSetCharBox(hps, &box);
  }
}

void BeginPaint(HWND hwnd, Paint* p) {
  p->hwnd = hwnd;
  RECTL upd;
  p->hps = WinBeginPaint(hwnd, 0, &upd);
  GpiCreateLogColorTable(p->hps, 0, LCOLF_RGB, 0, 0, nullptr);
  WinQueryWindowRect(hwnd, &p->rc);
  p->enabled = WinIsWindowEnabled(hwnd);
  SelectFont(p->hps, hwnd);
}

void EndPaint(Paint* p) {
  // A font set cannot be deleted while it is selected, so the default set goes back first.
  GpiSetCharSet(p->hps, LCID_DEFAULT);
  GpiDeleteSetId(p->hps, 1);
  WinEndPaint(p->hps);
  p->hps = 0;
}

void Fill(HPS hps, const RECTL& r, LONG rgb) {
  if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return;
  WinFillRect(hps, &r, rgb);
}

void Frame(HPS hps, const RECTL& r, LONG rgb) {
  if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return;
  GpiSetColor(hps, rgb);
  // A rectangle excludes its right and top edges, while GpiBox draws through its corner points,
  // hence the minus 1.
  POINTL a{r.xLeft, r.yBottom}, b{r.xRight - 1, r.yTop - 1};
  GpiMove(hps, &a);
  GpiBox(hps, DRO_OUTLINE, &b, 0, 0);
}

void Bevel(HPS hps, const RECTL& r, LONG topLeft, LONG bottomRight, LONG width) {
  for (LONG i = 0; i < width; ++i) {
    LONG l = r.xLeft + i, b = r.yBottom + i, rt = r.xRight - 1 - i, t = r.yTop - 1 - i;
    if (rt < l || t < b) return;
    GpiSetColor(hps, topLeft);
    POINTL p[3] = {{l, b}, {l, t}, {rt, t}};
    GpiMove(hps, &p[0]);
    GpiPolyLine(hps, 2, &p[1]);
    GpiSetColor(hps, bottomRight);
    // Starts one pixel in and stops one below the top, so both shared corners keep the topLeft
    // colour. For a 10 by 10 rectangle at the origin the first pass runs (1,0), (9,0), (9,8).
    POINTL q[3] = {{l + 1, b}, {rt, b}, {rt, t - 1}};
    GpiMove(hps, &q[0]);
    GpiPolyLine(hps, 2, &q[1]);
  }
}

void FocusRect(HPS hps, const RECTL& r) {
  if (r.xRight - r.xLeft < 2 || r.yTop - r.yBottom < 2) return;
  LONG mix = GpiQueryMix(hps);
  // Inverting lets a second call with the same rectangle erase the first.
  GpiSetMix(hps, FM_INVERT);
  GpiSetLineType(hps, LINETYPE_ALTERNATE);
  POINTL a{r.xLeft, r.yBottom}, b{r.xRight - 1, r.yTop - 1};
  GpiMove(hps, &a);
  GpiBox(hps, DRO_OUTLINE, &b, 0, 0);
  GpiSetLineType(hps, LINETYPE_DEFAULT);
  GpiSetMix(hps, mix);
}

LONG TextWidth(HPS hps, const char* s, LONG n) {
  if (n <= 0) return 0;
  POINTL box[TXTBOX_COUNT];
  if (!GpiQueryTextBox(hps, n, const_cast<PCH>(s), TXTBOX_COUNT, box)) return 0;
  return box[TXTBOX_CONCAT].x;
}

void FontExtents(HPS hps, LONG* ascender, LONG* descender) {
  FONTMETRICS fm{};
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  *ascender = fm.lMaxAscender;
  *descender = fm.lMaxDescender;
}

LONG FontHeight(HWND hwnd) {
  HPS hps = WinGetPS(hwnd);
  SelectFont(hps, hwnd);
  LONG a, d;
  FontExtents(hps, &a, &d);
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, 1);
  WinReleasePS(hps);
  return a + d;
}

void Notify(HWND hwnd, USHORT code) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner) return;
  WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code),
             MPFROMHWND(hwnd));
}

bool MatchMnemonic(const std::string& text, USHORT ch) {
  size_t at = text.find('~');
  if (at == std::string::npos || at + 1 >= text.size() || ch == 0 || ch > 0xFF) return false;
  // Both characters go through DosMapCase together, so "E~xit" matches x and X alike.
  char pair[2] = {text[at + 1], static_cast<char>(ch)};
  COUNTRYCODE cc{0, 0};
  DosMapCase(2, &cc, pair);
  return pair[0] == pair[1];
}

std::string WindowText(HWND hwnd) {
  LONG n = WinQueryWindowTextLength(hwnd);
  // The extra byte holds the terminator that WinQueryWindowText writes; the resize then trims the
  // string to the characters copied.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  LONG got = WinQueryWindowText(hwnd, n + 1, s.data());
  s.resize(static_cast<size_t>(got));
  return s;
}

void ControlPointer(HWND hwnd, LONG sptr) {
  HPOINTER proposed = WinQuerySysPointer(HWND_DESKTOP, sptr, FALSE);
  HPOINTER shown = proposed;
  if (HWND owner = WinQueryWindow(hwnd, QW_OWNER))
    shown = static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(
        owner, WM_CONTROLPOINTER, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
        MPFROMLONG(proposed))));
  // An owner that answers 0 gets the proposed pointer.
  WinSetPointer(HWND_DESKTOP, shown ? shown : proposed);
}

void EditFocus(HWND hwnd, bool gaining, const RECTL& cursor, const RECTL& clip, USHORT setCode,
               USHORT killCode) {
  if (gaining) {
    WinCreateCursor(hwnd, cursor.xLeft, cursor.yBottom, 0, cursor.yTop - cursor.yBottom,
                    CURSOR_SOLID | CURSOR_FLASH, &clip);
    WinShowCursor(hwnd, TRUE);
  } else {
    WinDestroyCursor(hwnd);
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, gaining ? setCode : killCode);
}

bool HasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

bool Common(HWND hwnd, ULONG msg, MPARAM, MPARAM) {
  switch (msg) {
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE:
    case WM_ENABLE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return true;
    default:
      return false;
  }
}

}  // namespace ctl
}  // namespace pm
