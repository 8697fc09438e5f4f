// WC_STATIC: texts, group boxes, icons, bitmaps, rectangles and frames.
#include <cstdlib>

#include "wm/controls/controls.h"
#include "wm/wm.h"

namespace pm {

namespace {

using namespace ctl;

// Paints a control without input of its own: a text, a group box, an image or a plain shape,
// chosen by the kind bits of the window style. Images come from a window text of the form "#n",
// read at creation and again whenever the window parameters are set, or from a handle passed with
// SM_SETHANDLE. The flag own decides whether Release destroys the handle, so each path that
// replaces the handle calls Release first. Hit tests answer HT_TRANSPARENT, which lets the mouse
// reach the window behind.
struct StaticState {
  ULONG handle = 0;   // the pointer or bitmap shown (SS_ICON, SS_SYSICON, SS_BITMAP)
  bool own = false;   // loaded here, destroyed with the control
};

// SS_AUTOSIZE lies within the kind bits and is taken out, so a control with that flag still
// compares equal to its plain kind.
constexpr ULONG kKindMask = 0x007F & ~SS_AUTOSIZE;

// "#123" -> 123; 0 for anything else.
ULONG NumberOf(const std::string& text) {
  if (text.size() < 2 || text[0] != '#') return 0;
  char* end = nullptr;
  unsigned long v = std::strtoul(text.c_str() + 1, &end, 10);
  // The digits must run to the end and fit 16 bits: "#12x" and "#65536" both give 0. "#0" gives 0
  // as well and so names no image.
  return (end && *end == 0 && v < 0x10000) ? static_cast<ULONG>(v) : 0;
}

// kind must be the one the handle was loaded for, since bitmaps and pointers are destroyed by
// different calls. Clearing both fields makes a second call harmless.
void Release(StaticState* s, ULONG kind) {
  if (s->own && s->handle) {
    if (kind == SS_BITMAP)
      GpiDeleteBitmap(s->handle);
    else
      WinDestroyPointer(s->handle);
  }
  s->handle = 0;
  s->own = false;
}

// The image a text "#n" names for the image kinds.
void LoadImage(HWND hwnd, StaticState* s, ULONG kind) {
  // Done before the text is read, so a text that names no image leaves the control empty instead
  // of keeping the old one.
  Release(s, kind);
  ULONG id = NumberOf(WindowText(hwnd));
  if (!id) return;
  if (kind == SS_SYSICON) {
    // A system pointer is shared and is not ours to destroy, so own stays false.
    s->handle = WinQuerySysPointer(HWND_DESKTOP, static_cast<LONG>(id), FALSE);
  } else if (kind == SS_ICON) {
    s->handle = WinLoadPointer(HWND_DESKTOP, 0, id);
    s->own = s->handle != 0;
  } else if (kind == SS_BITMAP) {
    HPS hps = WinGetPS(hwnd);
    s->handle = GpiLoadBitmap(hps, 0, id, 0, 0);
    WinReleasePS(hps);
    s->own = s->handle != 0;
  }
}

void DrawText(const Paint& p, ULONG style, const std::string& text) {
  LONG back = Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND);
  LONG fore = Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWSTATICTEXT);
  Fill(p.hps, p.rc, back);
  // Only the drawing flags pass; the kind bits in the same style word must not reach WinDrawText.
  ULONG fl = style & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_MNEMONIC | DT_HALFTONE |
                      DT_WORDBREAK);
  if (!p.enabled) fl |= DT_HALFTONE;
  if (!(fl & DT_WORDBREAK)) {
    WinDrawText(p.hps, -1, text.c_str(), const_cast<PRECTL>(&p.rc), fore, back, fl);
    return;
  }
  // Line after line from the top, each taking the words that fit.
  LONG asc, desc;
  FontExtents(p.hps, &asc, &desc);
  RECTL r = p.rc;
  // Each call draws one line at the top of what is left of r, so vertical alignment would put
  // every line in the wrong place.
  fl &= ~(DT_VCENTER | DT_BOTTOM);
  size_t at = 0;
  while (at < text.size() && r.yTop > r.yBottom) {
    LONG n = WinDrawText(p.hps, static_cast<LONG>(text.size() - at), text.c_str() + at, &r, fore,
                         back, fl);
    // No character drawn means no progress; without this the loop would not end.
    if (n <= 0) break;
    // If 12 of 20 characters fitted, the next call starts at the 13th, one line height lower.
    at += static_cast<size_t>(n);
    r.yTop -= asc + desc;
  }
}

void DrawGroupBox(const Paint& p, const std::string& text) {
  HPS hps = p.hps;
  LONG back = Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND);
  LONG fore = Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWSTATICTEXT);
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  LONG asc, desc;
  FontExtents(hps, &asc, &desc);
  LONG lineH = asc + desc;
  // The etched frame: a dark line with a light one one pel inside and below it, its top edge
  // through the middle of the title.
  RECTL f = p.rc;
  // With a title the top edge drops by half a line: yTop 100 and a line height of 16 put it at 92.
  f.yTop = text.empty() ? p.rc.yTop : p.rc.yTop - lineH / 2;
  RECTL outer{f.xLeft, f.yBottom + 1, f.xRight - 1, f.yTop};
  RECTL inner{f.xLeft + 1, f.yBottom, f.xRight, f.yTop - 1};
  Frame(hps, inner, light);
  // The dark frame comes second, so it wins where the two cross.
  Frame(hps, outer, dark);
  if (text.empty()) return;
  RECTL t{p.rc.xLeft + 6, p.rc.yTop - lineH, p.rc.xRight - 6, p.rc.yTop};
  ULONG fl = DT_LEFT | DT_TOP | DT_MNEMONIC | (p.enabled ? 0 : DT_HALFTONE);
  // DT_QUERYEXTENT writes the measured size into the rectangle it is given, so it works on a copy
  // and t stays whole for the drawing.
  RECTL ext = t;
  WinDrawText(hps, -1, text.c_str(), &ext, 0, 0, fl | DT_QUERYEXTENT);
  RECTL behind{ext.xLeft - 2, t.yBottom, std::min(ext.xRight + 2, t.xRight), t.yTop};
  // Erases the stretch of frame behind the title, with 2 pels to spare on each side; it must come
  // after the frames and before the text.
  Fill(hps, behind, back);
  WinDrawText(hps, -1, text.c_str(), &t, fore, back, fl);
}

void DrawImage(const Paint& p, const StaticState& s, ULONG kind) {
  LONG back = Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND);
  Fill(p.hps, p.rc, back);
  if (!s.handle) return;
  if (kind == SS_BITMAP) {
    BITMAPINFOHEADER2 bi{};
    bi.cbFix = sizeof bi;
    GpiQueryBitmapInfoHeader(s.handle, &bi);
    // The bitmap is placed by its lower left corner, so its height is subtracted to align it with
    // the top: yTop 100 and a height of 32 give 68.
    POINTL at{p.rc.xLeft, p.rc.yTop - static_cast<LONG>(bi.cy)};
    WinDrawBitmap(p.hps, s.handle, nullptr, &at, 0, 0, p.enabled ? DBM_NORMAL : DBM_HALFTONE);
    return;
  }
  LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  // Centres the icon: a control 60 wide with icons of 32 leaves 14 on the left. If the control is
  // smaller, the offset is negative and both sides are cut.
  LONG x = p.rc.xLeft + (p.rc.xRight - p.rc.xLeft - cx) / 2;
  LONG y = p.rc.yBottom + (p.rc.yTop - p.rc.yBottom - cy) / 2;
  WinDrawPointer(p.hps, x, y, s.handle, p.enabled ? DP_NORMAL : DP_HALFTONED);
}

void DrawShape(const Paint& p, ULONG kind) {
  LONG fore = WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0);
  LONG back = Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND);
  LONG half = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  switch (kind) {
    case SS_FGNDRECT: Fill(p.hps, p.rc, fore); break;
    case SS_HALFTONERECT: Fill(p.hps, p.rc, half); break;
    case SS_BKGNDRECT: Fill(p.hps, p.rc, back); break;
    case SS_FGNDFRAME: Frame(p.hps, p.rc, fore); break;
    case SS_HALFTONEFRAME: Frame(p.hps, p.rc, half); break;
    case SS_BKGNDFRAME: Frame(p.hps, p.rc, back); break;
    default: break;
  }
}

bool IsImage(ULONG kind) { return kind == SS_ICON || kind == SS_SYSICON || kind == SS_BITMAP; }

}  // namespace

MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  StaticState* s = StateOf<StaticState>(hwnd);
  if (Common(hwnd, msg, mp1, mp2)) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  const ULONG kind = style & kKindMask;
  switch (msg) {
    case WM_CREATE:
      // The lookup at the top ran before the state existed, so s has to be set again here for
      // LoadImage.
      s = MakeState<StaticState>(hwnd);
      if (IsImage(kind)) LoadImage(hwnd, s, kind);
      // A group box is open inside: its parent's background shows through it.
      if (kind == SS_GROUPBOX) SetTransparent(hwnd, true);
      return nullptr;
    case WM_DESTROY:
      // The image goes first, because FreeState takes away the only record of the handle.
      if (s) Release(s, kind);
      FreeState<StaticState>(hwnd);
      return nullptr;
    case WM_PAINT: {
      // BeginPaint and EndPaint enclose every kind, including those for which nothing is drawn.
      Paint p;
      BeginPaint(hwnd, &p);
      if (kind == SS_TEXT)
        DrawText(p, style, WindowText(hwnd));
      else if (kind == SS_GROUPBOX)
        DrawGroupBox(p, WindowText(hwnd));
      else if (IsImage(kind) && s)
        DrawImage(p, *s, kind);
      else
        DrawShape(p, kind);
      EndPaint(&p);
      return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
      // The default procedure must run first: it stores the new text, which LoadImage then reads
      // back.
      MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
      if (s && IsImage(kind)) LoadImage(hwnd, s, kind);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case SM_SETHANDLE:
      if (!s) return nullptr;
      Release(s, kind);
      // Release has just cleared own, so a handle passed in stays the sender's to destroy. A later
      // change of the text replaces it.
      s->handle = LONGFROMMP(mp1);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    case SM_QUERYHANDLE: return MRFROMLONG(s ? s->handle : 0);
    case WM_HITTEST: return MRFROMLONG(HT_TRANSPARENT);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_STATIC);
    case WM_MATCHMNEMONIC:
      // Only texts and group boxes can carry a mnemonic; the text of an image is its "#n" name.
      return MRFROMSHORT((kind == SS_TEXT || kind == SS_GROUPBOX) &&
                         MatchMnemonic(WindowText(hwnd), SHORT1FROMMP(mp1)));
    case WM_MOUSEMOVE:
      ControlPointer(hwnd, SPTR_ARROW);
      return MRFROMSHORT(TRUE);
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
