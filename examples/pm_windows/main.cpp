// A few windows of one registered class that paint framed rectangles and follow the mouse, a
// "primitives" window that draws every family of the graphics engine in a labelled grid, and a
// frame window with every frame control (title bar, system menu, minimize and maximize
// buttons, sizing border) that the headless run drags, opens the system menu of, and minimizes.
//   pm_windows --out DIR    headless: drives the mouse itself and writes the screens as PNG
//   pm_windows --display    on a display (PM_DISPLAY=sdl); Esc or closing ends it
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pm/pm.h"
#include "pm/testing.h"

namespace {

constexpr const char* kClass = "PmExampleBox";
constexpr ULONG kFollower = 10;  // id of each window's marker child

struct Box {
  LONG color;
};

// Window words: the box's colour at offset 0.
LONG ColorOf(HWND hwnd) { return static_cast<LONG>(WinQueryWindowULong(hwnd, 0)); }

void FillRgb(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, LONG rgb) {
  RECTL r{x1, y1, x2, y2};
  WinFillRect(hps, &r, rgb);
}

// What both window classes do alike: repaint on activation (the active one is drawn framed),
// quit on Esc, the rest by default.
MRESULT CommonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_ACTIVATE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_CHAR:
      if (!(SHORT1FROMMP(mp1) & KC_KEYUP) && (SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_ESC) {
        WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
        return MRFROMSHORT(TRUE);
      }
      break;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL upd, all;
      HPS hps = WinBeginPaint(hwnd, 0, &upd);
      GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      WinQueryWindowRect(hwnd, &all);
      if (WinQueryWindowUShort(hwnd, QWS_ID) == kFollower) {
        FillRgb(hps, 0, 0, all.xRight, all.yTop, 0x202020);
        FillRgb(hps, 2, 2, all.xRight - 2, all.yTop - 2, 0xFFD700);
      } else {
        bool active = WinQueryActiveWindow(HWND_DESKTOP) == hwnd;
        FillRgb(hps, 0, 0, all.xRight, all.yTop, active ? 0x000080 : 0x808080);  // frame
        FillRgb(hps, 4, 4, all.xRight - 4, all.yTop - 4, ColorOf(hwnd));
        FillRgb(hps, 20, 20, all.xRight / 2, all.yTop / 2, 0xFFFFFF);          // an inner panel
      }
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_MOUSEMOVE: {
      // The marker child sits under the pointer.
      HWND marker = WinWindowFromID(hwnd, kFollower);
      if (marker) {
        SHORT x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
        WinSetWindowPos(marker, HWND_TOP, x - 8, y - 8, 16, 16, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    default: break;
  }
  return CommonProc(hwnd, msg, mp1, mp2);
}

HWND MakeBox(HAB, LONG x, LONG y, LONG cx, LONG cy, LONG color) {
  HWND h = WinCreateWindow(HWND_DESKTOP, kClass, "", WS_VISIBLE | WS_CLIPCHILDREN, x, y, cx, cy, 0, HWND_TOP, 1,
                           nullptr, nullptr);
  WinSetWindowULong(h, 0, static_cast<ULONG>(color));
  WinCreateWindow(h, kClass, "", 0, 0, 0, 0, 0, h, HWND_TOP, kFollower, nullptr, nullptr);
  WinInvalidateRect(h, nullptr, TRUE);
  return h;
}

// ---- The primitives window: a 4 x 3 grid of labelled cells, one drawing family each ----

constexpr const char* kPrimClass = "PmExamplePrimitives";
constexpr LONG kCols = 4, kRows = 3, kCellW = 184, kCellH = 156, kTitleH = 22, kRim = 4;
constexpr LONG kPrimW = kCols * kCellW + 2 * kRim, kPrimH = kRows * kCellH + kTitleH + 2 * kRim;
constexpr LONG kLabelH = 18;  // the label strip at the top of each cell

// A small 24 bpp picture held in a memory presentation space, the source of the blits.
struct Picture {
  HDC dc = 0;
  HPS ps = 0;
  HBITMAP bm = 0;
  static constexpr LONG kSize = 16;
};
Picture g_picture;

bool MakePicture() {
  Picture& p = g_picture;
  p.dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL page{0, 0};
  p.ps = p.dc ? GpiCreatePS(0, p.dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC) : 0;
  if (!p.ps) return false;
  BITMAPINFOHEADER2 hdr{};
  hdr.cbFix = sizeof hdr;
  hdr.cx = Picture::kSize;
  hdr.cy = Picture::kSize;
  hdr.cPlanes = 1;
  hdr.cBitCount = 24;
  p.bm = GpiCreateBitmap(p.ps, &hdr, 0, nullptr, nullptr);
  if (!p.bm || p.bm == HBM_ERROR || GpiSetBitmap(p.ps, p.bm) == HBM_ERROR) return false;
  // Rows bottom-up, blue-green-red, padded to 32 bits: a colour ramp with a dark ring and a
  // white centre, so that stretching and orientation both show.
  constexpr LONG kStride = (Picture::kSize * 3 + 3) / 4 * 4;
  BYTE bits[kStride * Picture::kSize] = {};
  for (LONG y = 0; y < Picture::kSize; ++y)
    for (LONG x = 0; x < Picture::kSize; ++x) {
      BYTE* px = bits + y * kStride + x * 3;
      LONG dx = 2 * x - 15, dy = 2 * y - 15, d2 = dx * dx + dy * dy;
      BYTE r = static_cast<BYTE>(x * 17), g = static_cast<BYTE>(y * 17), b = 0x90;
      if (d2 > 100 && d2 < 180) r = g = b = 0x20;   // ring
      else if (d2 <= 20) r = g = b = 0xFF;          // centre
      if (x < 4 && y >= 12) { r = 0xFF; g = b = 0; } // a red corner marks top-left
      px[0] = b;
      px[1] = g;
      px[2] = r;
    }
  // 24 bpp bits carry no colour table: the header alone describes them.
  return GpiSetBitmapBits(p.ps, 0, Picture::kSize, bits, reinterpret_cast<const BITMAPINFO2*>(&hdr)) ==
         Picture::kSize;
}

void FreePicture() {
  Picture& p = g_picture;
  if (p.ps) GpiSetBitmap(p.ps, 0);
  if (p.bm && p.bm != HBM_ERROR) GpiDeleteBitmap(p.bm);
  if (p.ps) GpiDestroyPS(p.ps);
  if (p.dc) DevCloseDC(p.dc);
  p = Picture{};
}

void Move(HPS hps, LONG x, LONG y) {
  POINTL p{x, y};
  GpiMove(hps, &p);
}

void Line(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2) {
  Move(hps, x1, y1);
  POINTL p{x2, y2};
  GpiLine(hps, &p);
}

void BoxAt(HPS hps, LONG ctl, LONG x1, LONG y1, LONG x2, LONG y2, LONG round = 0) {
  Move(hps, x1, y1);
  POINTL p{x2, y2};
  GpiBox(hps, ctl, &p, round, round);
}

// Text in the default font, in a rectangle (exclusive right and top).
void Text(HPS hps, const char* s, LONG x1, LONG y1, LONG x2, LONG y2, LONG color, ULONG fl) {
  RECTL r{x1, y1, x2, y2};
  WinDrawText(hps, -1, s, &r, color, 0, fl);
}

// Text at a baseline point in a logical font made for the call and dropped afterwards.
void FontText(HPS hps, const char* face, bool outline, LONG size, USHORT sel, LONG x, LONG y, LONG color,
              const char* s) {
  constexpr LONG kLcid = 1;
  FATTRS fat{};
  fat.usRecordLength = sizeof fat;
  std::strncpy(fat.szFacename, face, FACESIZE - 1);
  fat.fsSelection = sel;
  fat.fsFontUse = outline ? FATTR_FONTUSE_OUTLINE : 0;
  fat.lMaxBaselineExt = outline ? 0 : size;
  if (GpiCreateLogFont(hps, nullptr, kLcid, &fat) == GPI_ERROR) return;
  GpiSetCharSet(hps, kLcid);
  if (outline) {
    SIZEF box{MAKEFIXED(size, 0), MAKEFIXED(size, 0)};
    GpiSetCharBox(hps, &box);
  }
  GpiSetColor(hps, color);
  POINTL at{x, y};
  GpiCharStringAt(hps, &at, static_cast<LONG>(std::strlen(s)), const_cast<PCH>(s));
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, kLcid);
}

// A five-pointed star drawn in one stroke: its inner pentagon is where alternate and winding
// filling differ.
void Star(HPS hps, LONG cx, LONG cy, LONG r, ULONG winding) {
  static const int kOrder[5] = {0, 2, 4, 1, 3};
  POINTL pts[5];
  for (int i = 0; i < 5; ++i) {
    double a = (90.0 + 72.0 * kOrder[i]) * 3.14159265358979 / 180.0;
    pts[i] = {cx + static_cast<LONG>(r * std::cos(a)), cy + static_cast<LONG>(r * std::sin(a))};
  }
  POLYGON pg{5, pts};
  GpiSetColor(hps, 0x2050C0);
  GpiPolygons(hps, 1, &pg, POLYGON_BOUNDARY | winding, POLYGON_INCL);
}

// Each cell draws inside (x, y) .. (x + w, y + h), below its label.
void DrawLineTypes(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  static const struct { LONG type; const char* name; } kTypes[] = {
      {LINETYPE_SOLID, "solid"},       {LINETYPE_DOT, "dot"},
      {LINETYPE_SHORTDASH, "short"},   {LINETYPE_LONGDASH, "long"},
      {LINETYPE_DASHDOT, "dash-dot"},  {LINETYPE_DOUBLEDOT, "2 dots"},
      {LINETYPE_DASHDOUBLEDOT, "d-2dot"}, {LINETYPE_ALTERNATE, "alt"},
  };
  LONG step = h / 8;
  for (int i = 0; i < 8; ++i) {
    LONG ly = y + h - step / 2 - i * step;
    Text(hps, kTypes[i].name, x, ly - 7, x + 62, ly + 8, 0x404040, DT_LEFT | DT_VCENTER);
    GpiSetLineType(hps, kTypes[i].type);
    GpiSetColor(hps, 0x000000);
    Line(hps, x + 64, ly, x + w, ly);
  }
  GpiSetLineType(hps, LINETYPE_DEFAULT);
}

void DrawWidePath(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  POINTL zig[] = {{x + 60, y + h - 20}, {x + 100, y + 30}, {x + w - 20, y + h - 30}};
  for (int pass = 0; pass < 2; ++pass) {
    GpiBeginPath(hps, 1);
    Move(hps, x + 20, y + 30);
    GpiPolyLine(hps, 3, zig);
    GpiEndPath(hps);
    if (pass == 0) {
      GpiSetLineWidthGeom(hps, 14);
      GpiSetLineEnd(hps, LINEEND_ROUND);
      GpiSetLineJoin(hps, LINEJOIN_ROUND);
      GpiSetColor(hps, 0x30A060);
      GpiStrokePath(hps, 1, 0);
    } else {
      // The same path stroked with a thin line shows the centre line of the wide stroke.
      GpiSetLineWidthGeom(hps, 1);
      GpiSetColor(hps, 0xFFFFFF);
      GpiOutlinePath(hps, 1, 0);
    }
  }
  GpiSetLineEnd(hps, LINEEND_DEFAULT);
  GpiSetLineJoin(hps, LINEJOIN_DEFAULT);
}

void DrawBoxes(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  LONG bw = (w - 20) / 3;
  LONG top = y + h - 10, mid = y + h / 2;
  GpiSetColor(hps, 0x000000);
  BoxAt(hps, DRO_OUTLINE, x + 4, mid + 6, x + 4 + bw, top);
  GpiSetColor(hps, 0xC04040);
  BoxAt(hps, DRO_FILL, x + 10 + bw, mid + 6, x + 10 + 2 * bw, top);
  GpiSetColor(hps, 0x4060C0);
  BoxAt(hps, DRO_OUTLINEFILL, x + 16 + 2 * bw, mid + 6, x + 16 + 3 * bw, top);
  // Rounded corners, outlined and filled.
  GpiSetColor(hps, 0x000000);
  BoxAt(hps, DRO_OUTLINE, x + 4, y + 8, x + w / 2 - 4, mid - 6, 24);
  GpiSetColor(hps, 0xE0A020);
  BoxAt(hps, DRO_OUTLINEFILL, x + w / 2 + 4, y + 8, x + w - 4, mid - 6, 24);
}

void DrawArcs(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  // A full ellipse, outlined and filled, by arc parameters 3:2.
  ARCPARAMS ellipse{3, 2, 0, 0};
  GpiSetArcParams(hps, &ellipse);
  Move(hps, x + 36, y + h / 2);
  GpiSetColor(hps, 0x8040C0);
  GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(11, 0));
  GpiSetColor(hps, 0x000000);
  GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(11, 0));
  // A pie slice: the centre, a partial arc, closed and filled, then outlined.
  ARCPARAMS circle{1, 1, 0, 0};
  GpiSetArcParams(hps, &circle);
  POINTL c{x + 112, y + h / 2};
  GpiSetColor(hps, 0xE0A020);
  GpiBeginPath(hps, 1);
  GpiMove(hps, &c);
  GpiPartialArc(hps, &c, MAKEFIXED(34, 0), MAKEFIXED(30, 0), MAKEFIXED(300, 0));
  GpiCloseFigure(hps);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
  GpiSetColor(hps, 0x000000);
  GpiMove(hps, &c);
  GpiPartialArc(hps, &c, MAKEFIXED(34, 0), MAKEFIXED(30, 0), MAKEFIXED(300, 0));
  GpiLine(hps, &c);
  // An open arc around its mouth, drawn clockwise from where it starts.
  GpiSetColor(hps, 0xC04040);
  Move(hps, c.x + 22, c.y + 38);  // 60 degrees on a radius of 44
  GpiPartialArc(hps, &c, MAKEFIXED(44, 0), MAKEFIXED(60, 0), MAKEFIXED(-120, 0));
  (void)w;
}

void DrawPatterns(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  static const LONG kSyms[] = {PATSYM_DENSE2, PATSYM_DENSE5, PATSYM_HALFTONE, PATSYM_VERT,
                               PATSYM_HORIZ,  PATSYM_DIAG1,  PATSYM_HATCH,    PATSYM_DIAGHATCH};
  LONG sw = (w - 6) / 4, sh = (h - 6) / 2;
  for (int i = 0; i < 8; ++i) {
    LONG sx = x + (i % 4) * sw + 2, sy = y + h - (i / 4 + 1) * sh;
    GpiSetPattern(hps, kSyms[i]);
    GpiSetColor(hps, i < 4 ? 0x2050C0 : 0xC04040);
    BoxAt(hps, DRO_FILL, sx, sy, sx + sw - 4, sy + sh - 4);
    GpiSetPattern(hps, PATSYM_SOLID);
    GpiSetColor(hps, 0x000000);
    BoxAt(hps, DRO_OUTLINE, sx, sy, sx + sw - 4, sy + sh - 4);
  }
  GpiSetPattern(hps, PATSYM_DEFAULT);
}

void DrawXor(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  GpiSetColor(hps, 0x2050C0);
  BoxAt(hps, DRO_FILL, x + 6, y + 6, x + w / 2 + 10, y + h - 6);
  GpiSetColor(hps, 0xE0A020);
  BoxAt(hps, DRO_FILL, x + w / 2 - 10, y + 6, x + w - 6, y + h - 6);
  // White xor inverts whatever lies under the ellipse; the text is xored over all of it.
  GpiSetMix(hps, FM_XOR);
  ARCPARAMS ellipse{5, 3, 0, 0};
  GpiSetArcParams(hps, &ellipse);
  Move(hps, x + w / 2, y + h / 2);
  GpiSetColor(hps, 0xFFFFFF);
  GpiFullArc(hps, DRO_FILL, MAKEFIXED(14, 0));
  FontText(hps, "Helvetica", true, 28, FATTR_SEL_BOLD, x + 30, y + h / 2 - 10, 0xFFFFFF, "XOR");
  GpiSetMix(hps, FM_DEFAULT);
}

void DrawRegion(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  // A cross of two rectangles plus a separate block: painted, then framed inside its rim.
  RECTL parts[] = {{x + 20, y + h / 2 - 14, x + w - 60, y + h / 2 + 14},
                   {x + (w - 40) / 2 - 14, y + 10, x + (w - 40) / 2 + 14, y + h - 10},
                   {x + w - 46, y + 20, x + w - 10, y + 56}};
  HRGN rgn = GpiCreateRegion(hps, 3, parts);
  if (!rgn || rgn == HRGN_ERROR) return;
  GpiSetColor(hps, 0x90C0F0);
  GpiPaintRegion(hps, rgn);
  SIZEL rim{3, 3};
  GpiSetColor(hps, 0x103070);
  GpiFrameRegion(hps, rgn, &rim);
  GpiDestroyRegion(hps, rgn);
}

void DrawBlits(HPS hps, LONG x, LONG y, LONG, LONG h) {
  if (!g_picture.ps) return;
  constexpr LONG n = Picture::kSize;
  // As it is: three points, the target's corners and the source's lower-left.
  POINTL plain[] = {{x + 4, y + h - 4 - n}, {x + 4 + n, y + h - 4}, {0, 0}};
  GpiBitBlt(hps, g_picture.ps, 3, plain, ROP_SRCCOPY, BBO_IGNORE);
  // Mirrored at twice the size: swapped target x corners in the four-point form.
  POINTL flip[] = {{x + 4 + 2 * n, y + 4}, {x + 4, y + 4 + 2 * n}, {0, 0}, {n, n}};
  GpiBitBlt(hps, g_picture.ps, 4, flip, ROP_SRCCOPY, BBO_IGNORE);
  // Stretched seven times: the whole source onto a larger target.
  POINTL big[] = {{x + 48, y + h - 2 - 7 * n}, {x + 48 + 7 * n, y + h - 2}, {0, 0}, {n, n}};
  GpiBitBlt(hps, g_picture.ps, 4, big, ROP_SRCCOPY, BBO_IGNORE);
}

void DrawOutlineFonts(HPS hps, LONG x, LONG y, LONG, LONG h) {
  FontText(hps, "Helvetica", true, 20, 0, x + 6, y + h - 26, 0x000000, "Helvetica");
  FontText(hps, "Times New Roman", true, 20, FATTR_SEL_BOLD, x + 6, y + h - 56, 0x802020, "Times Bold");
  FontText(hps, "Times New Roman", true, 18, FATTR_SEL_ITALIC, x + 6, y + h - 84, 0x206020, "Times Italic");
  FontText(hps, "Courier", true, 18, 0, x + 6, y + h - 112, 0x203080, "Courier 18");
}

void DrawImageFonts(HPS hps, LONG x, LONG y, LONG, LONG h) {
  FontText(hps, "Helv", false, 16, 0, x + 6, y + h - 16, 0x000000, "Helv image font");
  FontText(hps, "Tms Rmn", false, 16, 0, x + 6, y + h - 38, 0x802020, "Tms Rmn image font");
  FontText(hps, "Courier", false, 16, 0, x + 6, y + h - 60, 0x203080, "Courier image");
  FontText(hps, "System VIO", false, 16, 0, x + 6, y + h - 82, 0x206020, "System VIO");
  // The default font through the window text call, centred in a shaded strip.
  FillRgb(hps, x + 4, y + 6, x + 176, y + 28, 0xE0E0E0);
  Text(hps, "WinDrawText, centred", x + 4, y + 6, x + 176, y + 28, 0x000000, DT_CENTER | DT_VCENTER);
}

void DrawPolygonAlternate(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  Star(hps, x + w / 2, y + h / 2 - 4, 60, POLYGON_ALTERNATE);
}

void DrawPolygonWinding(HPS hps, LONG x, LONG y, LONG w, LONG h) {
  Star(hps, x + w / 2, y + h / 2 - 4, 60, POLYGON_WINDING);
}

using CellFn = void (*)(HPS, LONG, LONG, LONG, LONG);
struct Cell {
  const char* label;
  CellFn draw;
};
const Cell kCells[kRows * kCols] = {
    {"line types", DrawLineTypes},          {"wide path, round ends", DrawWidePath},
    {"boxes", DrawBoxes},                   {"full and partial arcs", DrawArcs},
    {"polygon, alternate", DrawPolygonAlternate}, {"polygon, winding", DrawPolygonWinding},
    {"pattern fills", DrawPatterns},        {"XOR mix", DrawXor},
    {"region, paint and frame", DrawRegion}, {"bitmap blits", DrawBlits},
    {"outline fonts", DrawOutlineFonts},    {"image fonts", DrawImageFonts},
};

MRESULT EXPENTRY PrimProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL upd, all;
      HPS hps = WinBeginPaint(hwnd, 0, &upd);
      GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      WinQueryWindowRect(hwnd, &all);
      bool active = WinQueryActiveWindow(HWND_DESKTOP) == hwnd;
      FillRgb(hps, 0, 0, all.xRight, all.yTop, active ? 0x000080 : 0x808080);
      Text(hps, "Primitives", kRim, all.yTop - kRim - kTitleH, all.xRight - kRim, all.yTop - kRim, 0xFFFFFF,
           DT_CENTER | DT_VCENTER);
      for (LONG i = 0; i < kRows * kCols; ++i) {
        LONG x = kRim + (i % kCols) * kCellW, top = all.yTop - kRim - kTitleH - (i / kCols) * kCellH;
        LONG y = top - kCellH;
        FillRgb(hps, x, y, x + kCellW, top, 0xC0C0C0);            // the grid lines
        FillRgb(hps, x + 1, y + 1, x + kCellW - 1, top - 1, 0xFFFFFF);
        FillRgb(hps, x + 1, top - 1 - kLabelH, x + kCellW - 1, top - 1, 0xE8ECF4);
        Text(hps, kCells[i].label, x + 6, top - 1 - kLabelH, x + kCellW - 1, top - 1, 0x000040,
             DT_LEFT | DT_VCENTER);
        // Each cell draws clipped to its own area, from a clean set of attributes.
        LONG saved = GpiSavePS(hps);
        RECTL body{x + 1, y + 1, x + kCellW - 1, top - 1 - kLabelH};
        GpiIntersectClipRectangle(hps, &body);
        kCells[i].draw(hps, x + 8, y + 6, kCellW - 16, kCellH - kLabelH - 14);
        GpiRestorePS(hps, saved);
      }
      WinEndPaint(hps);
      return nullptr;
    }
    default: break;
  }
  return CommonProc(hwnd, msg, mp1, mp2);
}

// ---- The frame window's client ----

constexpr const char* kClientClass = "PmExampleClient";

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL upd, all;
    HPS hps = WinBeginPaint(hwnd, 0, &upd);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    WinQueryWindowRect(hwnd, &all);
    FillRgb(hps, 0, 0, all.xRight, all.yTop, 0xF4F0E0);
    Text(hps, "Drag the title, size at the border",
         8, 8, all.xRight - 8, all.yTop - 8, 0x303030, DT_CENTER | DT_VCENTER);
    WinEndPaint(hps);
    return nullptr;
  }
  return CommonProc(hwnd, msg, mp1, mp2);
}

// ---- A form of the standard controls ----
constexpr const char* kFormClass = "PmWindowsForm";
constexpr LONG kFormW = 600, kFormH = 300;

MRESULT EXPENTRY FormProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, 0, &r);
      WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      // The owner moves the thumb: one line or page per command, the track position as given.
      HWND sb = WinWindowFromID(hwnd, SHORT1FROMMP(mp1));
      SHORT pos = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, MPVOID, MPVOID)));
      switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP: pos -= 1; break;
        case SB_LINEDOWN: pos += 1; break;
        case SB_PAGEUP: pos -= 10; break;
        case SB_PAGEDOWN: pos += 10; break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: pos = static_cast<SHORT>(SHORT1FROMMP(mp2)); break;
        default: return nullptr;
      }
      WinSendMsg(sb, SBM_SETPOS, MPFROMSHORT(pos), MPVOID);
      return nullptr;
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

HWND MakeForm(bool visible) {
  LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  HWND f = WinCreateWindow(HWND_DESKTOP, kFormClass, "Form", visible ? WS_VISIBLE : 0, (sx - kFormW) / 2,
                           (sy - kFormH) / 2, kFormW, kFormH, 0, HWND_TOP, 3, nullptr, nullptr);
  struct {
    PCSZ cls;
    const char* text;
    ULONG style;
    LONG x, y, cx, cy;
  } kids[] = {
      {WC_STATIC, "~Options", SS_GROUPBOX | DT_MNEMONIC | WS_GROUP, 10, 120, 190, 170},
      {WC_BUTTON, "~Bold", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 20, 240, 170, 22},
      {WC_BUTTON, "~Underlined", BS_3STATE | WS_TABSTOP, 20, 215, 170, 22},
      {WC_BUTTON, "~Left", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 185, 170, 22},
      {WC_BUTTON, "~Centred", BS_AUTORADIOBUTTON, 20, 160, 170, 22},
      {WC_BUTTON, "~Right", BS_AUTORADIOBUTTON, 20, 135, 170, 22},
      {WC_STATIC, "~Name:", SS_TEXT | DT_MNEMONIC | DT_VCENTER, 215, 255, 60, 24},
      {WC_ENTRYFIELD, "Gr\x81\xe1" "e aus K\x94ln", ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP, 275, 255, 130, 24},
      {WC_STATIC, "Passwort:", SS_TEXT | DT_VCENTER, 215, 222, 60, 24},
      {WC_ENTRYFIELD, "geheim", ES_MARGIN | ES_UNREADABLE | WS_TABSTOP, 275, 222, 130, 24},
      {WC_STATIC, "Controls of the platform, drawn in the system colours.", SS_TEXT | DT_WORDBREAK,
       215, 180, 190, 36},
      {WC_MLE, "A multi-line edit wraps its words at the window width.\nIts lines end in CR LF.\n\tTabs too.",
       MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP | WS_TABSTOP, 215, 60, 190, 110},
      {WC_SCROLLBAR, "", SBS_VERT, 320, 10, 16, 40},
      {WC_SCROLLBAR, "", SBS_HORZ, 340, 10, 65, 16},
      {WC_BUTTON, "OK", BS_PUSHBUTTON | BS_DEFAULT | WS_GROUP | WS_TABSTOP, 10, 10, 90, 30},
      {WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 110, 10, 90, 30},
      {WC_BUTTON, "Help", BS_PUSHBUTTON | BS_NOPOINTERFOCUS | WS_TABSTOP, 210, 10, 90, 30},
      {WC_LISTBOX, "", LS_EXTENDEDSEL | LS_HORZSCROLL | WS_TABSTOP, 420, 60, 170, 120},  // id 117
      {WC_COMBOBOX, "", CBS_DROPDOWN | WS_TABSTOP, 420, 190, 170, 100},                  // id 118
  };
  ULONG id = 100;
  for (const auto& k : kids) {
    HWND h = WinCreateWindow(f, k.cls, k.text, k.style | WS_VISIBLE, k.x, k.y, k.cx, k.cy, f, HWND_BOTTOM,
                             id++, nullptr, nullptr);
    if (k.cls == WC_SCROLLBAR) {
      WinSendMsg(h, SBM_SETSCROLLBAR, MPFROMSHORT(30), MPFROM2SHORT(0, 100));
      WinSendMsg(h, SBM_SETTHUMBSIZE, MPFROM2SHORT(20, 120), MPVOID);
    }
  }
  // The list box and the combo box: the code pages' names, two selected; colours to pick.
  HWND list = WinWindowFromID(f, 117), combo = WinWindowFromID(f, 118);
  for (const char* t : {"Westeuropa (850)", "Vereinigte Staaten (437)", "Mehrsprachig Lateinisch 1 und 2",
                        "Kyrillisch (866)", "Griechisch (869)", "T\x81rkisch (857)", "Nordisch (865)",
                        "Portugiesisch (860)", "Kanadisch-Franz\x94sisch (863)", "Isl\x84ndisch (861)"})
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(t));
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  for (const char* t : {"Rot", "Gr\x81n", "Blau", "Gelb", "Schwarz", "Wei\xe1"})
    WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
  WinSetWindowText(combo, "Blau");
  WinSendMsg(WinWindowFromID(f, 101), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  WinSendMsg(WinWindowFromID(f, 102), BM_SETCHECK, MPFROMSHORT(2), MPVOID);
  WinSendMsg(WinWindowFromID(f, 104), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  return f;
}

bool Shot(const std::string& dir, const char* name) {
  std::string path = dir + "/" + name;
  if (!PmTestWriteWindowPng(HWND_DESKTOP, path.c_str(), TRUE)) {
    std::fprintf(stderr, "pm_windows: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool display = false;
  std::string out = ".";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--display") == 0) display = true;
    else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
  }
  if (!display) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
  }
  if (display) setenv("PM_DISPLAY", "sdl", 0);
  else PmTestSetVirtualClock(TRUE);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, kClass, BoxProc, CS_SIZEREDRAW, sizeof(ULONG));
  HWND a = MakeBox(hab, 80, 360, 360, 280, 0xC04040);
  HWND b = MakeBox(hab, 300, 200, 360, 280, 0x40A040);
  HWND c = MakeBox(hab, 560, 80, 360, 280, 0x4060C0);
  WinSetActiveWindow(HWND_DESKTOP, c);
  // The primitives window, centred; headless runs show it only for the last screen.
  WinRegisterClass(hab, kPrimClass, PrimProc, CS_SIZEREDRAW, 0);
  if (!MakePicture()) {
    std::fprintf(stderr, "pm_windows: cannot make the blit source bitmap\n");
    FreePicture();  // the blit cell then stays empty
  }
  LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  HWND prim = WinCreateWindow(HWND_DESKTOP, kPrimClass, "Primitives", display ? WS_VISIBLE : 0,
                              (sx - kPrimW) / 2, (sy - kPrimH) / 2, kPrimW, kPrimH, 0, HWND_TOP, 2, nullptr,
                              nullptr);
  WinRegisterClass(hab, kClientClass, ClientProc, CS_SIZEREDRAW | CS_MOVENOTIFY, 0);
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_SIZEBORDER | FCF_TASKLIST;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, kClientClass, "A frame window", 0, 0, 0, &client);
  WinSetWindowPos(frame, HWND_TOP, 120, 120, 420, 260, SWP_MOVE | SWP_SIZE | SWP_ZORDER | (display ? SWP_SHOW : 0));
  WinRegisterClass(hab, kFormClass, FormProc, CS_SIZEREDRAW, 0);
  HWND form = MakeForm(display);
  if (display) WinSetActiveWindow(HWND_DESKTOP, prim);
  int rc = 0;
  if (display && !PmTestIsInteractive()) {
    std::fprintf(stderr, "pm_windows: no display backend (built without SDL, or no display)\n");
    rc = 1;
  } else if (display) {
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
  } else {
    // Headless: a person moving the mouse over the windows and clicking one to the front.
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_1.png")) rc = 1;
    for (LONG x = 100; x <= 400; x += 20) {
      PmTestMouseMove(x, 500 - x / 4);
      PmTestAdvanceClock(16);
      PmTestRunQueues();
    }
    if (!Shot(out, "pm_windows_2.png")) rc = 1;
    PmTestClick(200, 560, 1);  // brings the first window to the front
    PmTestRunQueues();
    PmTestMouseMove(700, 150);
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_3.png")) rc = 1;
    WinShowWindow(prim, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, prim);
    PmTestMouseMove(8, 8);  // the pointer out of the way
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_4.png")) rc = 1;
    // The frame: shown and active, dragged by its title, its system menu opened, minimized.
    WinShowWindow(prim, FALSE);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_5.png")) rc = 1;
    SWP t;
    WinQueryWindowPos(WinWindowFromID(frame, FID_TITLEBAR), &t);
    POINTL p{t.cx / 2, t.cy / 2};
    WinMapWindowPoints(WinWindowFromID(frame, FID_TITLEBAR), HWND_DESKTOP, &p, 1);
    PmTestMouseMove(p.x, p.y);
    PmTestMouseDown(1);
    PmTestRunQueues();
    for (LONG d = 10; d <= 200; d += 10) {
      PmTestMouseMove(p.x + d, p.y + d / 2);
      PmTestRunQueues();
    }
    PmTestMouseUp(1);
    PmTestRunQueues();
    SWP s;
    WinQueryWindowPos(WinWindowFromID(frame, FID_SYSMENU), &s);
    p = POINTL{s.cx / 2, s.cy / 2};
    WinMapWindowPoints(WinWindowFromID(frame, FID_SYSMENU), HWND_DESKTOP, &p, 1);
    PmTestAdvanceClock(1000);
    PmTestClick(p.x, p.y, 1);
    PmTestRunQueues();
    PmTestKeyPress(VK_DOWN, 0);
    PmTestKeyPress(VK_DOWN, 0);
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_6.png")) rc = 1;
    PmTestKeyPress(VK_ESC, 0);
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_7.png")) rc = 1;
    // The form: focus in the name field with a selection, a radio button pressed by the mouse.
    WinShowWindow(prim, FALSE);
    WinShowWindow(form, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, form);
    POINTL radio{40, 11};
    WinMapWindowPoints(WinWindowFromID(form, 105), HWND_DESKTOP, &radio, 1);
    PmTestClick(radio.x, radio.y, 1);
    PmTestRunQueues();
    HWND name = WinWindowFromID(form, 107);
    WinSetFocus(HWND_DESKTOP, name);
    WinSendMsg(name, EM_SETSEL, MPFROM2SHORT(0, 5), MPVOID);
    PmTestMouseMove(8, 8);
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_8.png")) rc = 1;
    // The list box: Ctrl+click adds an entry; the combo box: its list opened by the keys.
    HWND list = WinWindowFromID(form, 117);
    POINTL entry{60, 120 - 40};
    WinMapWindowPoints(list, HWND_DESKTOP, &entry, 1);
    PmTestKeyDown(VK_CTRL, 0);
    PmTestClick(entry.x, entry.y, 1);
    PmTestKeyUp(VK_CTRL, 0);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(form, 118));
    PmTestKeyDown(VK_ALT, 0);
    PmTestKeyPress(VK_DOWN, 0);
    PmTestKeyUp(VK_ALT, 0);
    PmTestKeyPress(VK_DOWN, 0);
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_9.png")) rc = 1;
    PmTestKeyPress(VK_ENTER, 0);
    PmTestRunQueues();
  }
  WinDestroyWindow(form);
  WinDestroyWindow(frame);
  WinDestroyWindow(prim);
  FreePicture();
  WinDestroyWindow(a);
  WinDestroyWindow(b);
  WinDestroyWindow(c);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return rc;
}
