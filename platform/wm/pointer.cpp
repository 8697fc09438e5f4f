// Mouse pointers (system pointers, pointers from masks and bitmaps, composing the pointer
// onto what a display shows) and the text cursor (inverted on the screen, blinking on the
// platform clock).
#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

#include "gpi/ps.h"
#include "internal/backend.h"
#include "internal/clock.h"
#include "wm/wm.h"

namespace pm {

void SetPointerLevel(LONG level);

namespace {

// A pel of a pointer: transparent, a colour, or an inversion of the screen under it.
enum class PelKind : uint8_t { Clear, Color, Invert };

// Both vectors hold cx * cy entries and share the index r * cx + c, with r counted from the top.
// The hot spot counts from the bottom, so code that mixes the two has to flip with cy - 1 - yHot.
struct Pointer {
  LONG cx = 0, cy = 0;
  LONG xHot = 0, yHot = 0;  // from the bottom-left pel
  bool isPointer = true;
  // Set for the shared built-in shapes; WinDestroyPointer refuses these, while a copy taken by
  // WinQuerySysPointer has it cleared.
  bool system = false;
  std::vector<PelKind> kind;  // rows top first
  // 0x00RRGGBB, meaningful only where kind is Color.
  std::vector<uint32_t> color;
};

struct PointerState {
  std::unordered_map<HPOINTER, Pointer> table;
  // Handles count up from here and a destroyed one is not put back, so a stale handle misses the
  // table instead of naming a newer pointer.
  HPOINTER next = 0x70000001u;
  // Indexed directly by SPTR_ number; slot 0 stays empty because the numbers start at 1.
  HPOINTER sys[SPTR_CPTR + 1] = {};
  HPOINTER current = 0;
  // Number of hides not yet matched by a show; the pointer is visible only at 0.
  LONG hideLevel = 0;
};

// Allocated on first use and never deleted, so the state stays valid even while static objects are
// being destroyed at exit.
PointerState& P() {
  static PointerState* p = new PointerState;
  return *p;
}

// System pointer shapes: 'X' black, 'o' white, '*' inverted, '.' clear; '+' marks the hot
// spot (black). 16 pels wide.
const char* const kArrow[] = {
    "+...............", "XX..............", "XoX.............", "XooX............",
    "XoooX...........", "XooooX..........", "XoooooX.........", "XooooooX........",
    "XoooooooX.......", "XooooooooX......", "XoooooXXXXX.....", "XooXooX.........",
    "XoX.XooX........", "XX..XooX........", "X....XooX.......", ".....XooX.......",
    "......XX........", nullptr};
const char* const kText[] = {
    "XXX.XXX.........", "...X............", "...X............", "...X............",
    "...X............", "...X............", "...X............", "...+............",
    "...X............", "...X............", "...X............", "...X............",
    "...X............", "...X............", "XXX.XXX.........", nullptr};
const char* const kWait[] = {
    "XXXXXXXXXXX.....", "XoooooooooX.....", ".XoooooooX......", "..XoooooX.......",
    "...XoooX........", "....XoX.........", ".....+..........", "....XoX.........",
    "...XoXoX........", "..XoooooX.......", ".XoooXoooX......", "XoooXXXoooX.....",
    "XXXXXXXXXXX.....", nullptr};
const char* const kMove[] = {
    ".......X........", "......XoX.......", ".....XoooX......", ".......o........",
    ".......o........", "..X....o....X...", ".Xo....o....oX..", "Xoooooo+ooooooX.",
    ".Xo....o....oX..", "..X....o....X...", ".......o........", ".......o........",
    ".....XoooX......", "......XoX.......", ".......X........", nullptr};
const char* const kIllegal[] = {
    "....XXXXXX......", "..XXooooooXX....", ".XooXXXXXXooX...", ".XoX......XXoX..",
    "XoX......XoXoX..", "XoX.....XoX.XoX.", "XoX....X+X..XoX.", "XoX...XoX...XoX.",
    "XoX..XoX....XoX.", ".XoXXoX.....XoX.", ".XoXX......XoX..", "..XooXXXXXXoX...",
    "...XXooooooXX...", ".....XXXXXX.....", nullptr};

HPOINTER AddPointer(Pointer&& p) {
  PointerState& s = P();
  HPOINTER h = s.next++;
  s.table.emplace(h, std::move(p));
  return h;
}

// Turns rows of art into a table entry. The row count comes from the nullptr that ends each array,
// so an array without it would be read past its end.
HPOINTER FromArt(const char* const* art) {
  Pointer p;
  int rows = 0;
  while (art[rows]) ++rows;
  p.cx = 16;
  p.cy = rows;
  p.system = true;
  p.kind.assign(p.cx * p.cy, PelKind::Clear);
  p.color.assign(p.cx * p.cy, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 16 && art[r][c]; ++c) {
      size_t i = r * 16 + c;
      switch (art[r][c]) {
        // The art runs downwards while yHot counts upwards. The arrow has 17 rows with its mark in
        // row 0, giving yHot = 17 - 1 - 0 = 16. The fall through paints the marked pel black as
        // well.
        case '+': p.xHot = c; p.yHot = rows - 1 - r; [[fallthrough]];
        case 'X': p.kind[i] = PelKind::Color; p.color[i] = 0x000000; break;
        case 'o': p.kind[i] = PelKind::Color; p.color[i] = 0xFFFFFF; break;
        case '*': p.kind[i] = PelKind::Invert; break;
        default: break;
      }
    }
  return AddPointer(std::move(p));
}

Pointer* FindPointer(HPOINTER h);

// Fills the system table once. Entry points call it before they use a system slot or the current
// pointer, so no separate start-up step is needed.
void MakeSystemPointers() {
  PointerState& s = P();
  // The arrow's slot doubles as the "already built" flag, so it also stops a nested call once the
  // arrow exists.
  if (s.sys[SPTR_ARROW]) return;
  for (int i = 1; i <= SPTR_CPTR; ++i) {
    const char* const* art = kArrow;
    switch (i) {
      case SPTR_TEXT: art = kText; break;
      case SPTR_WAIT: art = kWait; break;
      case SPTR_MOVE: case SPTR_SIZE: case SPTR_SIZENWSE: case SPTR_SIZENESW: case SPTR_SIZEWE:
      case SPTR_SIZENS: art = kMove; break;
      case SPTR_ILLEGAL: art = kIllegal; break;
      default: break;
    }
    // When MakeSystemIcon yields 0, control drops through to FromArt and the slot gets the arrow
    // shape, so it is never left empty.
    if (i >= SPTR_APPICON && i <= SPTR_ICONWARNING) {
      if (HPOINTER icon = MakeSystemIcon(i)) {
        FindPointer(icon)->system = true;
        s.sys[i] = icon;
        continue;
      }
    }
    s.sys[i] = FromArt(art);
  }
  s.current = s.sys[SPTR_ARROW];
}

// The result points into the table. Adding other pointers leaves it valid, but erasing this entry
// does not, so don't keep it across WinDestroyPointer.
Pointer* FindPointer(HPOINTER h) {
  auto it = P().table.find(h);
  return it == P().table.end() ? nullptr : &it->second;
}

// ---- The text cursor ----

struct Cursor {
  HWND hwnd = 0;
  // Relative to the window's origin. A zero cx or cy is kept as given and replaced by the system
  // border size at drawing time.
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ULONG fs = 0;
  bool hasClip = false;
  RECTL clip{};
  bool shown = false;    // WinShowCursor
  bool blinkOn = true;   // phase of the blinking
  uint64_t nextBlink = 0;
  // Nesting count of CursorSuspend calls; Draw does nothing while it is above 0.
  int suspend = 0;
  bool drawn = false;
  // Kept exactly as drawn, because the window may move or be clipped differently before the cursor
  // is taken off again.
  ScopedRegion drawnRgn;  // screen pels inverted now
};

Cursor& C() {
  static Cursor* c = new Cursor;
  return *c;
}

// Whether some window owns the cursor: the message loop looks at it without the tree lock.
std::atomic<bool> sCursorOwned{false};

// Inverting twice restores the pels, so the same call draws and erases: 0x112233 becomes 0xEEDDCC
// and then 0x112233 again. The top byte is left alone. Damage and the generation are touched only
// if the region has rectangles.
void InvertScreen(const pixman_region32_t* rgn) {
  Surface& s = ScreenSurface();
  int n;
  pixman_box32_t* b = pixman_region32_rectangles(const_cast<pixman_region32_t*>(rgn), &n);
  for (int i = 0; i < n; ++i)
    for (int y = b[i].y1; y < b[i].y2; ++y) {
      uint32_t* row = s.Row(y);
      for (int x = b[i].x1; x < b[i].x2; ++x) row[x] ^= 0x00FFFFFF;
    }
  if (n) {
    NoteDamage(&s, rgn);
    s.generation.Bump();
  }
}

// Erases by inverting the saved region again. This works only if nobody painted those pels in
// between, which is why painting has to be bracketed by CursorSuspend and CursorResume.
void Undraw() {
  Cursor& c = C();
  if (!c.drawn) return;
  InvertScreen(c.drawnRgn);
  pixman_region32_clear(c.drawnRgn);
  c.drawn = false;
}

// Puts the cursor on the screen if every condition allows it. The drawn flag prevents a second
// inversion, which would erase the cursor while it is still recorded as present.
void Draw() {
  Cursor& c = C();
  if (c.drawn || !c.hwnd || !c.shown || !c.blinkOn || c.suspend) return;
  Window* w = Lookup(c.hwnd);
  if (!w) return;
  ScopedRegion vis;
  VisibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0, (w->style & WS_CLIPSIBLINGS) != 0, vis);
  POINTL o = ScreenOrigin(w);
  LONG cx = c.cx ? c.cx : WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
  LONG cy = c.cy ? c.cy : WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
  ScopedRegion r(o.x + c.x, o.y + c.y, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0));
  pixman_region32_intersect(r, r, vis);
  // The clip is window-relative like the position, with its right and top edges exclusive: xLeft
  // 10 and xRight 30 give a strip 20 wide starting at o.x + 10. An inverted rectangle clamps to
  // empty and hides the cursor.
  if (c.hasClip) {
    ScopedRegion cl(o.x + c.clip.xLeft, o.y + c.clip.yBottom, std::max<LONG>(c.clip.xRight - c.clip.xLeft, 0),
                    std::max<LONG>(c.clip.yTop - c.clip.yBottom, 0));
    pixman_region32_intersect(r, r, cl);
  }
  InvertScreen(r);
  pixman_region32_copy(c.drawnRgn, r);
  // Set even when clipping left nothing; Undraw then inverts an empty region, which is harmless.
  c.drawn = true;
}

}  // namespace

// Calls nest and each needs its CursorResume; only the outermost one takes the cursor off. Callers
// here already hold TreeGuard, so the tree lock must allow the same thread to take it again.
void CursorSuspend() {
  TreeGuard g(TreeLock());
  Cursor& c = C();
  if (c.suspend++ == 0) Undraw();
}

void CursorResume() {
  TreeGuard g(TreeLock());
  Cursor& c = C();
  // A resume without a matching suspend is ignored rather than driving the count below zero.
  if (c.suspend > 0 && --c.suspend == 0) Draw();
}

// Flips the blink phase when its time has come. The unlocked flag is only a quick way out; the
// real state is checked again under the lock.
void CursorTick() {
  if (!sCursorOwned.load(std::memory_order_relaxed)) return;  // the common case: no cursor
  TreeGuard g(TreeLock());
  Cursor& c = C();
  if (!c.hwnd || !c.shown || !(c.fs & CURSOR_FLASH)) return;
  uint64_t now = NowMs();
  if (now < c.nextBlink) return;
  // The floor of 1 keeps a zero or negative setting from becoming a zero interval or a huge
  // unsigned one.
  uint64_t rate = std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE), 1);
  // Counted from now, not from the missed deadline, so a late tick causes one flip and not a burst
  // of them.
  c.nextBlink = now + rate;
  // The phase advances even while suspended; Draw refuses then, and the final CursorResume draws
  // according to the phase reached.
  c.blinkOn = !c.blinkOn;
  if (c.blinkOn) Draw();
  else Undraw();
}

// Gives the NowMs time of the next flip, or UINT64_MAX when nothing is due to blink.
uint64_t CursorNextBlink() {
  if (!sCursorOwned.load(std::memory_order_relaxed)) return UINT64_MAX;
  TreeGuard g(TreeLock());
  Cursor& c = C();
  if (!c.hwnd || !c.shown || !(c.fs & CURSOR_FLASH)) return UINT64_MAX;
  return c.nextBlink;
}

void CursorWindowGone(HWND hwnd) {
  Cursor& c = C();
  if (c.hwnd != hwnd) return;
  // Must come before the handle is cleared. Erasing needs only the saved region, not the window
  // itself.
  Undraw();
  c.hwnd = 0;
  sCursorOwned = false;
}

// Copies the pels out, rows top first, with kind coded as 0 clear, 1 colour, 2 inverted. The
// outputs are untouched when the handle is unknown.
bool PointerPels(HPOINTER hptr, LONG* cx, LONG* cy, std::vector<uint8_t>* kind,
                 std::vector<uint32_t>* color) {
  TreeGuard g(TreeLock());
  MakeSystemPointers();
  Pointer* p = FindPointer(hptr);
  if (!p) return false;
  *cx = p->cx;
  *cy = p->cy;
  kind->resize(p->kind.size());
  for (size_t i = 0; i < p->kind.size(); ++i)
    (*kind)[i] = p->kind[i] == PelKind::Color ? 1 : p->kind[i] == PelKind::Invert ? 2 : 0;
  *color = p->color;
  return true;
}

// Returns 0 both when the pointer is hidden and when WinSetPointer has set none.
HPOINTER ShownPointer() {
  TreeGuard g(TreeLock());
  MakeSystemPointers();
  PointerState& s = P();
  return s.hideLevel > 0 ? 0 : s.current;
}

bool QueryPointerShape(HPOINTER hptr, PointerShape* shape) {
  TreeGuard g(TreeLock());
  MakeSystemPointers();
  Pointer* p = FindPointer(hptr);
  if (!p || !shape) return false;
  shape->cx = p->cx;
  shape->cy = p->cy;
  shape->xHot = p->xHot;
  // Converts the hot spot to count from the top, matching the row order of argb: with cy 17, a
  // yHot of 16 becomes 0.
  shape->yHot = p->cy - 1 - p->yHot;
  shape->argb.assign(p->kind.size(), 0);
  // An ARGB pel cannot express inversion, so inverted pels become opaque black; clear ones stay
  // fully transparent.
  for (size_t i = 0; i < p->kind.size(); ++i) {
    if (p->kind[i] == PelKind::Color) shape->argb[i] = 0xFF000000u | p->color[i];
    else if (p->kind[i] == PelKind::Invert) shape->argb[i] = 0xFF000000u;
  }
  return true;
}

// Expects masks and colours with rows top first. Without colours, AND/XOR bits 0/0 give black, 0/1
// white, 1/0 clear and 1/1 inverted. Returns 0 on bad input.
HPOINTER CreatePointerFromMasks(LONG cx, LONG cy, const uint8_t* andMask, const uint8_t* xorMask,
                                const uint32_t* color, LONG xHot, LONG yHot, bool isPointer) {
  if (cx <= 0 || cy <= 0 || cx > 256 || cy > 256 || !andMask || (!xorMask && !color)) return 0;
  TreeGuard g(TreeLock());
  MakeSystemPointers();
  Pointer p;
  p.cx = cx;
  p.cy = cy;
  // A hot spot outside the shape is moved to the nearest edge, not rejected.
  p.xHot = std::clamp<LONG>(xHot, 0, cx - 1);
  p.yHot = std::clamp<LONG>(yHot, 0, cy - 1);
  p.isPointer = isPointer;
  p.kind.assign(cx * cy, PelKind::Clear);
  p.color.assign(cx * cy, 0);
  // Mask rows are padded to 32 bits: 20 pels take 4 bytes, 33 take 8.
  size_t rowBytes = ((cx + 31) / 32) * 4;
  for (LONG r = 0; r < cy; ++r)
    for (LONG c = 0; c < cx; ++c) {
      // The leftmost pel is the highest bit of its byte: column 10 is in byte 1, shifted right by
      // 5.
      bool a = (andMask[r * rowBytes + c / 8] >> (7 - c % 8)) & 1;
      size_t i = r * cx + c;
      // With colours, a clear AND bit takes the colour pel and XOR matters only where AND is set.
      // XOR may be null here, but the check at the top guarantees it on the path without colours.
      if (color) {
        if (!a) {
          p.kind[i] = PelKind::Color;
          p.color[i] = color[i] & 0xFFFFFF;
        } else if (xorMask && ((xorMask[r * rowBytes + c / 8] >> (7 - c % 8)) & 1)) {
          p.kind[i] = PelKind::Invert;
        }
        continue;
      }
      bool x = (xorMask[r * rowBytes + c / 8] >> (7 - c % 8)) & 1;
      if (!a) {
        p.kind[i] = PelKind::Color;
        p.color[i] = x ? 0xFFFFFF : 0x000000;
      } else if (x) {
        p.kind[i] = PelKind::Invert;
      }
    }
  return AddPointer(std::move(p));
}

// Paints the current pointer into a caller's frame of 32-bit pels, top row first, with stride in
// bytes. It changes the buffer in place, so composing twice onto the same frame would undo the
// inverted pels.
void ComposePointer(uint32_t* bits, int32_t width, int32_t height, int32_t stride) {
  TreeGuard g(TreeLock());
  MakeSystemPointers();
  PointerState& s = P();
  if (s.hideLevel > 0 || !bits) return;
  Pointer* p = FindPointer(s.current);
  if (!p) return;
  POINTL pos;
  WinQueryPointerPos(HWND_DESKTOP, &pos);
  LONG left = pos.x - p->xHot;
  // With height 480, pos.y 100, cy 17 and yHot 16, top is 100 and the first row lands in buffer
  // row 480 - 1 - 100 = 379. Rows and columns outside the frame are skipped one by one.
  LONG top = pos.y + (p->cy - 1 - p->yHot);  // PM y of the pointer's top row
  for (LONG r = 0; r < p->cy; ++r) {
    LONG y = top - r;
    if (y < 0 || y >= height) continue;
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) +
                                                static_cast<ptrdiff_t>(height - 1 - y) * stride);
    for (LONG c = 0; c < p->cx; ++c) {
      LONG x = left + c;
      if (x < 0 || x >= width) continue;
      size_t i = r * p->cx + c;
      if (p->kind[i] == PelKind::Color) row[x] = p->color[i];
      else if (p->kind[i] == PelKind::Invert) row[x] ^= 0x00FFFFFF;
    }
  }
}

}  // namespace pm

using namespace pm;

extern "C" {

// Without fCopy the shared handle is returned, which cannot be destroyed. With it the caller gets
// a separate entry that WinDestroyPointer accepts.
HPOINTER APIENTRY WinQuerySysPointer(HWND, LONG iptr, BOOL fCopy) {
  TreeGuard g(TreeLock());
  MakeSystemPointers();
  if (iptr < 1 || iptr > SPTR_CPTR) return 0;
  HPOINTER h = P().sys[iptr];
  if (!fCopy) return h;
  Pointer copy = *FindPointer(h);
  copy.system = false;
  return AddPointer(std::move(copy));
}

BOOL APIENTRY WinSetPointer(HWND, HPOINTER hptrNew) {
  TreeGuard g(TreeLock());
  MakeSystemPointers();
  // A handle of 0 is allowed and means no pointer is shown; an unknown one is refused and the
  // current pointer stays.
  if (hptrNew && !FindPointer(hptrNew)) return FALSE;
  if (P().current != hptrNew) {
    P().current = hptrNew;
    // Nothing on the surface itself changed, so the bump is what marks the displayed picture as
    // out of date.
    ScreenSurface().generation.Bump();
  }
  return TRUE;
}

HPOINTER APIENTRY WinQueryPointer(HWND) {
  TreeGuard g(TreeLock());
  MakeSystemPointers();
  return P().current;
}

// Hides add up: after two hides, two shows are needed. A show at level 0 succeeds without going
// negative.
BOOL APIENTRY WinShowPointer(HWND, BOOL fShow) {
  TreeGuard g(TreeLock());
  PointerState& s = P();
  if (fShow) {
    if (s.hideLevel == 0) return TRUE;
    --s.hideLevel;
  } else {
    ++s.hideLevel;
  }
  SetPointerLevel(s.hideLevel);
  ScreenSurface().generation.Bump();
  return TRUE;
}

HPOINTER APIENTRY WinCreatePointer(HWND, HBITMAP hbmPointer, BOOL fPointer, LONG xHotspot, LONG yHotspot) {
  // A monochrome bitmap twice as high as the pointer: the AND mask on top of the XOR mask.
  PelBuffer pb;
  LONG bits = 0;
  if (!hbmPointer || !BitmapPelBuffer(hbmPointer, &pb, &bits) || pb.height < 2 || !pb.bits) return 0;
  LONG cx = pb.width, cy = pb.height / 2;
  size_t rowBytes = ((cx + 31) / 32) * 4;
  std::vector<uint8_t> andMask(rowBytes * cy), xorMask(rowBytes * cy);
  for (LONG r = 0; r < cy; ++r)
    for (LONG c = 0; c < cx; ++c) {
      // Buffer y is up: the AND half is the upper one.
      bool a = (pb.Row(pb.height - 1 - r)[c] & 0xFFFFFF) != 0;
      // Buffer rows run upwards and the masks downwards. For a 64-row bitmap cy is 32, so r = 0
      // reads AND from row 63 and XOR from row 31. Any nonzero colour counts as a set bit.
      bool x = (pb.Row(cy - 1 - r)[c] & 0xFFFFFF) != 0;
      if (a) andMask[r * rowBytes + c / 8] |= uint8_t(0x80 >> (c % 8));
      if (x) xorMask[r * rowBytes + c / 8] |= uint8_t(0x80 >> (c % 8));
    }
  return CreatePointerFromMasks(cx, cy, andMask.data(), xorMask.data(), nullptr, xHotspot, yHotspot,
                                fPointer != 0);
}

// Without a colour bitmap this is the plain two-mask case. Otherwise hbmPointer still supplies
// both masks and hbmColor the colours and the size.
HPOINTER APIENTRY WinCreatePointerIndirect(HWND hwnd, const POINTERINFO* pptri) {
  if (!pptri) return 0;
  if (!pptri->hbmColor) return WinCreatePointer(hwnd, pptri->hbmPointer, pptri->fPointer, pptri->xHotspot,
                                                pptri->yHotspot);
  PelBuffer mask, col;
  LONG b1 = 0, b2 = 0;
  if (!BitmapPelBuffer(pptri->hbmPointer, &mask, &b1) || !BitmapPelBuffer(pptri->hbmColor, &col, &b2))
    return 0;
  LONG cx = col.width, cy = col.height;
  // The mask must hold AND above XOR at the colour bitmap's size: a 32 by 32 colour bitmap needs a
  // 32 by 64 mask.
  if (mask.width != cx || mask.height != 2 * cy) return 0;
  size_t rowBytes = ((cx + 31) / 32) * 4;
  std::vector<uint8_t> andMask(rowBytes * cy), xorMask(rowBytes * cy);
  std::vector<uint32_t> color(cx * cy);
  for (LONG r = 0; r < cy; ++r)
    for (LONG c = 0; c < cx; ++c) {
      if (mask.Row(mask.height - 1 - r)[c] & 0xFFFFFF) andMask[r * rowBytes + c / 8] |= uint8_t(0x80 >> (c % 8));
      if (mask.Row(cy - 1 - r)[c] & 0xFFFFFF) xorMask[r * rowBytes + c / 8] |= uint8_t(0x80 >> (c % 8));
      // Flipped to rows top first, in step with the masks.
      color[r * cx + c] = col.Row(cy - 1 - r)[c];
    }
  return CreatePointerFromMasks(cx, cy, andMask.data(), xorMask.data(), color.data(), pptri->xHotspot,
                                pptri->yHotspot, pptri->fPointer != 0);
}

BOOL APIENTRY WinDestroyPointer(HPOINTER hptr) {
  TreeGuard g(TreeLock());
  Pointer* p = FindPointer(hptr);
  if (!p || p->system) return FALSE;  // system pointers stay
  // Falls back to the arrow before the entry goes, so the current handle never names an erased
  // pointer.
  if (P().current == hptr) P().current = P().sys[SPTR_ARROW];
  P().table.erase(hptr);
  return TRUE;
}

// Reports only the type flag and the hot spot; the bitmap handles stay zero because the pels are
// not kept as bitmaps.
BOOL APIENTRY WinQueryPointerInfo(HPOINTER hptr, PPOINTERINFO pi) {
  TreeGuard g(TreeLock());
  Pointer* p = FindPointer(hptr);
  if (!p || !pi) return FALSE;
  *pi = POINTERINFO{};
  pi->fPointer = p->isPointer;
  pi->xHotspot = p->xHot;
  pi->yHotspot = p->yHot;
  return TRUE;
}

// With CURSOR_SETPOS it only moves the existing cursor, and size, flags, clip and blink phase stay
// as they are. Otherwise it replaces whatever cursor there was, even one of another window, since
// there is a single cursor.
BOOL APIENTRY WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs, const RECTL* prclClip) {
  TreeGuard g(TreeLock());
  Cursor& c = C();
  Window* w = Lookup(hwnd);
  if (fs & CURSOR_SETPOS) {
    if (!c.hwnd || (w && w->hwnd != c.hwnd)) return FALSE;
    // The position changes between suspend and resume, so the old place is erased and the new one
    // drawn from the new values.
    CursorSuspend();
    c.x = x;
    c.y = y;
    CursorResume();
    return TRUE;
  }
  if (!w) return FALSE;
  CursorSuspend();
  Undraw();
  c.hwnd = w->hwnd;
  sCursorOwned = true;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.fs = fs;
  c.hasClip = prclClip != nullptr;
  if (prclClip) c.clip = *prclClip;
  // Because of this the CursorResume below draws nothing; the cursor first appears with
  // WinShowCursor.
  c.shown = false;  // a new cursor starts hidden
  c.blinkOn = true;
  c.nextBlink = NowMs() + std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE), 1);
  CursorResume();
  return TRUE;
}

BOOL APIENTRY WinShowCursor(HWND hwnd, BOOL fShow) {
  TreeGuard g(TreeLock());
  Cursor& c = C();
  Window* w = Lookup(hwnd);
  if (!w || w->hwnd != c.hwnd) return FALSE;
  CursorSuspend();
  c.shown = fShow != 0;
  if (fShow) {
    // Showing restarts the phase, so the cursor is visible at once and for a full blink interval.
    c.blinkOn = true;
    c.nextBlink = NowMs() + std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE), 1);
  }
  CursorResume();
  // While the cursor was hidden CursorNextBlink gave UINT64_MAX, so a loop waiting on that has to
  // wake up to learn the new deadline.
  WakeAllQueues();
  return TRUE;
}

BOOL APIENTRY WinDestroyCursor(HWND hwnd) {
  TreeGuard g(TreeLock());
  Cursor& c = C();
  Window* w = Lookup(hwnd);
  if (!c.hwnd || (w && w->hwnd != c.hwnd)) return FALSE;
  // Erase first, while the cursor is still recorded as drawn, then give up ownership.
  Undraw();
  c.hwnd = 0;
  sCursorOwned = false;
  return TRUE;
}

BOOL APIENTRY WinQueryCursorInfo(HWND, PCURSORINFO pci) {
  TreeGuard g(TreeLock());
  Cursor& c = C();
  if (!c.hwnd || !pci) return FALSE;
  pci->hwnd = c.hwnd;
  pci->x = c.x;
  pci->y = c.y;
  pci->cx = c.cx;
  pci->cy = c.cy;
  pci->fs = c.fs | (c.shown ? 0 : 0);
  // An all-zero rectangle stands for "no clip".
  pci->rclClip = c.hasClip ? c.clip : RECTL{0, 0, 0, 0};
  return TRUE;
}

}  // extern "C"
