// The frame window (WC_FRAME): its frame controls by creation flag, the layout of controls and
// client, forwarding to the client, system commands, the minimized and maximized states, the
// switch entry, painting, and WinCreateStdWindow, WinCalcFrameRect and WinQueryTaskSizePos.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "pm/shl.h"

#include "wm/controls/frame_controls.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

namespace {

constexpr ULONG kFlashTimer = 0xFFF0;  // the frame's own timer while its title flashes
// In milliseconds: the title changes state twice a second while it flashes.
constexpr ULONG kFlashRate = 500;
// A minimized top-level frame: a cell of this size along the bottom of the screen, the icon at
// the top and the title under it.
constexpr LONG kIconCellCx = 80;
// Also the mark by which PaintMinimized tells a full cell from a frame of icon size: anything
// lower than the icon plus this height gets no title.
constexpr LONG kIconTextCy = 16;

// One record per frame, made in WM_CREATE and erased in WM_DESTROY. It is read and changed under
// TreeLock; code that goes on to send messages works on a copy or looks the record up again,
// because a handler may destroy the frame meanwhile.
struct FrameData {
  ULONG fcf = 0;
  HPOINTER icon = 0;
  HACCEL accel = 0;
  bool active = false;      // as the default processing of WM_ACTIVATE last heard it
  bool flashing = false;
  bool flashOn = false;
  bool menuRoom = false;    // WM_UPDATEFRAME (FCF_MENU) asked for the menu bar
  bool minHidden = false;   // the controls and the client are hidden while minimized
  ULONG forwarding = 0;     // the message being forwarded to the client (no loop back)
};

// The pointer is good only while the caller holds TreeLock. Null means the window is no frame or
// is already gone, which ParentFrame uses as its test for a frame.
FrameData* Data(HWND hwnd) { return TableOf<FrameData>().Find(hwnd); }

// One field of a frame's data, read or set under the lock; FALSE or 0 for a window gone.
template <typename M>
M Get(HWND hwnd, M FrameData::*field) {
  TreeGuard g(TreeLock());
  FrameData* d = Data(hwnd);
  return d ? d->*field : M{};
}
template <typename M>
bool Set(HWND hwnd, M FrameData::*field, M value) {
  TreeGuard g(TreeLock());
  FrameData* d = Data(hwnd);
  if (d) d->*field = value;
  return d != nullptr;
}

LONG SV(LONG i) { return WinQuerySysValue(HWND_DESKTOP, i); }

// The space a frame takes around its client, in pels. A part the frame does not have counts 0, so
// callers can add and subtract without asking which parts exist.
struct Metrics {
  LONG bx = 0, by = 0;  // border
  LONG title = 0;       // height of the strip with title bar, system menu and buttons
  LONG menu = 0;        // height of the menu bar
  LONG buttons = 0;     // number of min/max buttons
};

// One place works out the measures for layout, hit testing, painting and tracking, so they agree
// on where each part lies. When several border flags are set, the sizing border wins over the
// dialog border and that over the thin one.
Metrics MetricsOf(HWND hwnd, const FrameData& d) {
  Metrics m;
  if (d.fcf & FCF_SIZEBORDER) {
    m.bx = SV(SV_CXSIZEBORDER), m.by = SV(SV_CYSIZEBORDER);
  } else if (d.fcf & FCF_DLGBORDER) {
    m.bx = SV(SV_CXDLGFRAME), m.by = SV(SV_CYDLGFRAME);
  } else if (d.fcf & FCF_BORDER) {
    m.bx = SV(SV_CXBORDER), m.by = SV(SV_CYBORDER);
  }
  // The four controls share a single strip, so any one of them is enough to claim its full height.
  if (d.fcf & (FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON)) m.title = SV(SV_CYTITLEBAR);
  m.buttons = ((d.fcf & FCF_MINBUTTON) ? 1 : 0) + ((d.fcf & FCF_MAXBUTTON) ? 1 : 0);
  // A menu window alone takes no room: it counts once WM_UPDATEFRAME with FCF_MENU has set
  // menuRoom. If the menu window goes away later, the lookup fails and the room is given back.
  if (HWND bar = d.menuRoom ? WinWindowFromID(hwnd, FID_MENU) : 0) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    // The height is asked for at the width between the borders, the same width at which Layout
    // places the bar.
    m.menu = MenuBarHeight(bar, swp.cx - 2 * m.bx);
  }
  return m;
}

// The frame's data copied out, so that no lock is held while messages go out.
bool Copy(HWND hwnd, FrameData* out) {
  TreeGuard g(TreeLock());
  FrameData* d = Data(hwnd);
  if (!d) return false;
  *out = *d;
  return true;
}

bool IsMinimized(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) != 0; }
bool IsMaximized(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MAXIMIZED) != 0; }

HWND ClientOf(HWND hwnd) { return WinWindowFromID(hwnd, FID_CLIENT); }

// The children Layout hides when the frame is minimized. Others that a program puts into the frame
// are left alone.
const USHORT kControlIds[] = {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_MENU, FID_CLIENT};

// A missing child is ignored and a negative size becomes 0, so a frame too small for its parts
// needs no special case. Without SWP_ZORDER the order of the children stays as it is.
void PlaceChild(HWND child, LONG x, LONG y, LONG cx, LONG cy, bool show) {
  if (!child) return;
  WinSetWindowPos(child, 0, x, y, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0),
                  SWP_MOVE | SWP_SIZE | (show ? SWP_SHOW : 0));
}

// Places the frame controls in the frame's own metrics and the client in the rectangle that
// WM_CALCFRAMERECT answers (a subclass may inset it). The client is found by id each time.
void Layout(HWND hwnd) {
  FrameData d;
  if (!Copy(hwnd, &d)) return;
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  if (swp.fl & SWP_MINIMIZE) {
    // Hides the children on the first layout after minimizing; minHidden keeps later ones from
    // doing it again. The flag is set under the lock, which is let go before WinShowWindow can
    // send messages.
    if (!d.minHidden) {
      {
        TreeGuard g(TreeLock());
        if (FrameData* p = Data(hwnd)) p->minHidden = true;
      }
      for (USHORT id : kControlIds)
        if (HWND c = WinWindowFromID(hwnd, id)) WinShowWindow(c, FALSE);
    }
    return;
  }
  // Children are shown only on the first layout after they were hidden here. At any other time a
  // child the program has hidden is placed but stays hidden.
  bool show = d.minHidden;
  if (show) {
    TreeGuard g(TreeLock());
    if (FrameData* p = Data(hwnd)) p->minHidden = false;
  }
  Metrics m = MetricsOf(hwnd, d);
  LONG top = swp.cy - m.by - m.title;  // bottom of the title strip
  LONG left = m.bx, right = swp.cx - m.bx;
  // The strip is filled from both ends and the title bar takes what is left. With width 300,
  // border 4, title height 20 and two buttons of 20, the system menu covers 4 to 24, the buttons
  // 256 to 296 and the title bar 24 to 256.
  if (HWND sys = WinWindowFromID(hwnd, FID_SYSMENU)) {
    PlaceChild(sys, left, top, m.title, m.title, show);
    left += m.title;
  }
  if (HWND mm = WinWindowFromID(hwnd, FID_MINMAX)) {
    LONG w = m.buttons * SV(SV_CXMINMAXBUTTON);
    PlaceChild(mm, right - w, top, w, m.title, show);
    right -= w;
  }
  PlaceChild(WinWindowFromID(hwnd, FID_TITLEBAR), left, top, right - left, m.title, show);
  if (m.menu) PlaceChild(WinWindowFromID(hwnd, FID_MENU), m.bx, top - m.menu, swp.cx - 2 * m.bx, m.menu, show);
  if (HWND client = ClientOf(hwnd)) {
    RECTL r{0, 0, swp.cx, swp.cy};
    // Starts from the whole frame in its own coordinates. Asking by message, not by calling
    // CalcFrameRect, is what lets a subclass make room for controls of its own.
    WinSendMsg(hwnd, WM_CALCFRAMERECT, MPFROMP(&r), MPFROMSHORT(TRUE));
    PlaceChild(client, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, show);
  }
}

// The default WM_CALCFRAMERECT: the frame's border, title strip and menu bar around the client.
void CalcFrameRect(HWND hwnd, PRECTL r, bool toClient) {
  FrameData d;
  if (!Copy(hwnd, &d)) return;
  Metrics m = MetricsOf(hwnd, d);
  // The sign lets one set of formulas run both ways. With borders of 4, a title of 20 and no menu,
  // the frame 0,0,300,200 gives the client 4,4,296,176, and the reverse call gives the frame back.
  LONG s = toClient ? 1 : -1;
  r->xLeft += s * m.bx;
  r->xRight -= s * m.bx;
  r->yBottom += s * m.by;
  r->yTop -= s * (m.by + m.title + m.menu);
}

// A minimized top-level frame goes to the first free cell of the row along the bottom of the
// screen; an explicit rectangle given with the state becomes the restore rectangle.
bool MinMaxFrame(HWND hwnd, PSWP swp) {
  if ((swp->fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) && (swp->fl & (SWP_MOVE | SWP_SIZE)) ==
      (SWP_MOVE | SWP_SIZE)) {
    WinSetWindowUShort(hwnd, QWS_XRESTORE, static_cast<USHORT>(swp->x));
    WinSetWindowUShort(hwnd, QWS_YRESTORE, static_cast<USHORT>(swp->y));
    WinSetWindowUShort(hwnd, QWS_CXRESTORE, static_cast<USHORT>(swp->cx));
    WinSetWindowUShort(hwnd, QWS_CYRESTORE, static_cast<USHORT>(swp->cy));
    // With these bits cleared the rectangle is no longer applied as the new position; it lives on
    // only in the restore fields. Both bits must be given, since half a rectangle could not be
    // restored.
    swp->fl &= ~(SWP_MOVE | SWP_SIZE);
  }
  // A maximized frame gets no rectangle here, and FALSE says so. TRUE means that swp has been
  // filled in.
  if (!(swp->fl & SWP_MINIMIZE)) return false;
  // Icons take the next free cell of the row along the bottom of the parent, the screen's or a
  // frame's own (a document frame inside an application window).
  LONG cx = kIconCellCx, cy = SV(SV_CYICON) + kIconTextCy + 4;
  std::vector<LONG> used;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    Window* parent = w && w->parent ? w->parent : Desktop();
    // Only minimized siblings still on the bottom row count, so an icon moved up from it frees its
    // cell. The frame itself is left out, or its own old place would look taken.
    for (Window* c = parent->firstChild; c; c = c->next)
      if (c->hwnd != hwnd && (c->style & WS_MINIMIZED) && c->y == 0) used.push_back(c->x);
  }
  std::sort(used.begin(), used.end());
  LONG slot = 0;
  // Works on sorted positions: with 0, 80 and 240 taken, slot goes to 1, then 2, and 240 lies
  // beyond 160, so the loop stops and the icon goes to x = 160. A position met twice is passed
  // over.
  for (LONG x : used)
    if (x == slot * cx) ++slot;
    else if (x > slot * cx) break;
  swp->x = slot * cx;
  swp->y = 0;
  swp->cx = cx;
  swp->cy = cy;
  swp->fl |= SWP_MOVE | SWP_SIZE;
  return true;
}

// Two repaints are needed: the title bar draws its own highlight, and the frame draws its border
// in the active or inactive colour.
void SetTitleHilite(HWND hwnd, bool on) {
  if (HWND tb = WinWindowFromID(hwnd, FID_TITLEBAR)) WinSendMsg(tb, TBM_SETHILITE, MPFROMSHORT(on), MPVOID);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The next visible, enabled frame among the siblings, below this one and then from the top.
HWND NextSiblingFrame(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !w->parent) return 0;
  // A frame is recognised by its class style, so hidden and disabled frames and ordinary child
  // windows are passed over.
  auto fits = [&](Window* c) {
    return c != w && c->cls && (c->cls->style & CS_FRAME) && (c->style & WS_VISIBLE) &&
           !(c->style & WS_DISABLED);
  };
  for (Window* c = w->next; c; c = c->next)
    if (fits(c)) return c->hwnd;
  for (Window* c = w->parent->firstChild; c && c != w; c = c->next)
    if (fits(c)) return c->hwnd;
  return 0;
}

MRESULT SysCommand(HWND hwnd, USHORT cmd) {
  switch (cmd) {
    case SC_CLOSE: {
      HWND sys = WinWindowFromID(hwnd, FID_SYSMENU);
      // A program that disables Close in the system menu thereby blocks the command from every
      // source. A frame without a system menu can still be closed.
      if (sys && (SHORT1FROMMR(WinSendMsg(sys, MM_QUERYITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE),
                                           MPFROMSHORT(MIA_DISABLED))) & MIA_DISABLED))
        return nullptr;
      WinSendMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      return nullptr;
    }
    // The zeros for position and size are ignored, since neither SWP_MOVE nor SWP_SIZE is given
    // with the state.
    case SC_MINIMIZE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE); return nullptr;
    case SC_MAXIMIZE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE); return nullptr;
    case SC_RESTORE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE); return nullptr;
    case SC_MOVE: StartTracking(hwnd, TF_MOVE, true); return nullptr;
    case SC_SIZE:
      // Sizing moves the right and bottom edges. A minimized or maximized frame has no size of its
      // own to change, so the command does nothing there.
      if (!IsMinimized(hwnd) && !IsMaximized(hwnd)) StartTracking(hwnd, TF_RIGHT | TF_BOTTOM, true);
      return nullptr;
    case SC_HIDE: WinShowWindow(hwnd, FALSE); return nullptr;
    // The menu keys of the system table: the menu bar and the system menu take the keyboard.
    case SC_APPMENU:
    case SC_SYSMENU:
      if (HWND menu = WinWindowFromID(hwnd, cmd == SC_APPMENU ? FID_MENU : FID_SYSMENU))
        WinSendMsg(menu, MM_STARTMENUMODE, MPFROM2SHORT(cmd == SC_SYSMENU, FALSE), MPVOID);
      return nullptr;
    case SC_NEXT: {
      // Looked up before the z-order changes, while this frame's place still tells which one is
      // next. Sending this frame to the bottom lets repeated commands go round all the frames.
      HWND next = NextSiblingFrame(hwnd);
      if (next) {
        WinSetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
        WinSetActiveWindow(HWND_DESKTOP, next);
      }
      return nullptr;
    }
    default: return nullptr;
  }
}

// The part of the frame under a point (frame coordinates): the TF_* edges of the sizing border,
// 0 elsewhere. Corners take the title height along each edge.
ULONG BorderPart(HWND hwnd, LONG x, LONG y) {
  FrameData d;
  if (!Copy(hwnd, &d) || !(d.fcf & FCF_SIZEBORDER) || IsMinimized(hwnd) || IsMaximized(hwnd)) return 0;
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  Metrics m = MetricsOf(hwnd, d);
  bool inside = x >= m.bx && x < swp.cx - m.bx && y >= m.by && y < swp.cy - m.by;
  if (inside || x < 0 || y < 0 || x >= swp.cx || y >= swp.cy) return 0;
  // The corner reaches beyond the border's own thickness so that it is easy to hit. With a title
  // height of 20 and a border of 4, the point (10, 2) sizes left and bottom, (150, 2) in a frame
  // 300 wide only the bottom.
  LONG corner = std::max<LONG>(SV(SV_CYTITLEBAR), m.bx);
  ULONG fs = 0;
  if (x < corner) fs |= TF_LEFT;
  if (x >= swp.cx - corner) fs |= TF_RIGHT;
  if (y < corner) fs |= TF_BOTTOM;
  if (y >= swp.cy - corner) fs |= TF_TOP;
  // Along an edge away from the corners only that edge counts.
  if (x >= m.bx && x < swp.cx - m.bx) fs &= (y < m.by) ? TF_BOTTOM | TF_LEFT | TF_RIGHT : TF_TOP | TF_LEFT | TF_RIGHT;
  // Drops the opposite side, which a very narrow frame would report too: at width 22 with corner
  // 20 and border 4, x = 3 lies within both corners, and TF_RIGHT is taken off.
  if (y >= m.by && y < swp.cy - m.by) fs &= (x < m.bx) ? TF_LEFT | TF_TOP | TF_BOTTOM : TF_RIGHT | TF_TOP | TF_BOTTOM;
  return fs;
}

// Left with top and right with bottom lie on the same diagonal, the other two corners on the
// other. The caller must pass at least one edge, since 0 would give the vertical arrow.
LONG PointerFor(ULONG part) {
  bool h = part & (TF_LEFT | TF_RIGHT), v = part & (TF_TOP | TF_BOTTOM);
  if (h && v) return ((part & TF_LEFT) != 0) == ((part & TF_TOP) != 0) ? SPTR_SIZENWSE : SPTR_SIZENESW;
  return h ? SPTR_SIZEWE : SPTR_SIZENS;
}

// Draws one-pel strips just inside the rectangle, whose right and top are exclusive, so nothing
// falls outside it.
void Outline(HPS hps, const RECTL& r, LONG clr) {
  FillSys(hps, r.xLeft, r.yBottom, r.xRight, r.yBottom + 1, clr);
  FillSys(hps, r.xLeft, r.yTop - 1, r.xRight, r.yTop, clr);
  FillSys(hps, r.xLeft, r.yBottom, r.xLeft + 1, r.yTop, clr);
  FillSys(hps, r.xRight - 1, r.yBottom, r.xRight, r.yTop, clr);
}

void PaintMinimized(HWND hwnd, HPS hps, const SWP& swp, bool active) {
  FillSys(hps, 0, 0, swp.cx, swp.cy, SYSCLR_BACKGROUND);
  LONG icx = SV(SV_CXICON), icy = SV(SV_CYICON);
  // A frame inside a window is placed by its program at the icon size: the icon alone.
  if (swp.cy < icy + kIconTextCy) {
    WinDrawPointer(hps, (swp.cx - icx) / 2, (swp.cy - icy) / 2, FrameIcon(hwnd), DP_NORMAL);
    return;
  }
  WinDrawPointer(hps, (swp.cx - icx) / 2, swp.cy - icy - 2, FrameIcon(hwnd), DP_NORMAL);
  char text[256] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  RECTL tr{0, 0, swp.cx, kIconTextCy};
  // Measured in a copy: ext shrinks to the text for the highlight, while tr keeps the full width
  // of the cell for drawing.
  RECTL ext = tr;
  WinDrawText(hps, -1, text, &ext, 0, 0, DT_QUERYEXTENT | DT_CENTER | DT_VCENTER);
  bool wide = ext.xRight - ext.xLeft > swp.cx;
  if (wide) ext.xLeft = 0, ext.xRight = swp.cx;
  if (active) {
    // The highlight reaches 2 pels past the text on each side but not past the cell.
    RECTL back{std::max<LONG>(ext.xLeft - 2, 0), 0, std::min<LONG>(ext.xRight + 2, swp.cx), kIconTextCy};
    WinFillRect(hps, &back, SYSCLR_ACTIVETITLE);
  }
  // A title wider than the cell shows its beginning.
  ULONG align = wide ? DT_LEFT : DT_CENTER;
  WinDrawText(hps, -1, text, &tr, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_ICONTEXT, 0, align | DT_VCENTER);
}

void Paint(HWND hwnd) {
  RECTL upd;
  HPS hps = WinBeginPaint(hwnd, 0, &upd);
  FrameData d;
  // The frame may have lost its record by now. Painting must still be ended, because every
  // WinBeginPaint needs its WinEndPaint.
  if (!Copy(hwnd, &d)) {
    WinEndPaint(hps);
    return;
  }
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  // While flashing, the flash phase takes the place of the real active state. FrameHilited applies
  // the same rule, so border and title bar change together.
  bool active = d.flashing ? d.flashOn : d.active;
  if (swp.fl & SWP_MINIMIZE) {
    PaintMinimized(hwnd, hps, swp, active);
    WinEndPaint(hps);
    return;
  }
  Metrics m = MetricsOf(hwnd, d);
  RECTL all{0, 0, swp.cx, swp.cy};
  RECTL inner{m.bx, m.by, swp.cx - m.bx, swp.cy - m.by};
  if (m.bx || m.by) {
    LONG clr = active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER;
    FillSys(hps, 0, 0, swp.cx, m.by, clr);
    FillSys(hps, 0, swp.cy - m.by, swp.cx, swp.cy, clr);
    FillSys(hps, 0, 0, m.bx, swp.cy, clr);
    FillSys(hps, swp.cx - m.bx, 0, swp.cx, swp.cy, clr);
    Outline(hps, all, SYSCLR_WINDOWFRAME);
    // A border of 1 or 2 pels has no room for the raised edge and the inner line, so it gets the
    // outer line only.
    if (m.bx > 2 && m.by > 2) {
      RECTL e{1, 1, swp.cx - 1, swp.cy - 1};
      Edge3D(hps, e, true);
      RECTL in{m.bx - 1, m.by - 1, swp.cx - m.bx + 1, swp.cy - m.by + 1};
      Outline(hps, in, SYSCLR_WINDOWFRAME);
    }
  }
  // The title strip where no control covers it, then the client area.
  if (m.title) FillSys(hps, inner.xLeft, inner.yTop - m.title, inner.xRight, inner.yTop, SYSCLR_BUTTONMIDDLE);
  RECTL clientArea{inner.xLeft, inner.yBottom, inner.xRight, inner.yTop - m.title - m.menu};
  HWND client = ClientOf(hwnd);
  // The client is asked first. It answers FALSE when it has dealt with the background itself;
  // TRUE, or no client at all, leaves the filling to the frame.
  if (!client || WinSendMsg(client, WM_ERASEBACKGROUND, MPFROMLONG(hps), MPFROMP(&clientArea)))
    WinFillRect(hps, &clientArea, client && !(d.fcf & FCF_DLGBORDER) ? SYSCLR_WINDOW : SYSCLR_DIALOGBACKGROUND);
  WinEndPaint(hps);
}

// The controls are created without a size, and Layout places them at the next WM_SIZE or
// WM_UPDATEFRAME. The menu bar and the client are not made here: they are found later by their
// ids.
void CreateControls(HWND hwnd, ULONG fcf) {
  if (fcf & FCF_SYSMENU) CreateSystemMenu(hwnd);
  if (fcf & FCF_TITLEBAR)
    WinCreateWindow(hwnd, WC_TITLEBAR, "", WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP, FID_TITLEBAR, nullptr, nullptr);
  if (fcf & (FCF_MINBUTTON | FCF_MAXBUTTON))
    WinCreateWindow(hwnd, WC_MINMAX, "", WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP, FID_MINMAX, nullptr, nullptr);
}

void AddSwitchEntry(HWND hwnd) {
  SWCNTRL sw{};
  sw.hwnd = hwnd;
  sw.uchVisibility = SWL_VISIBLE;
  sw.fbJump = SWL_JUMPABLE;
  WinQueryWindowText(hwnd, MAXNAMEL + 1, sw.szSwtitle);
  WinAddSwitchEntry(&sw);
}

bool IsForwarded(ULONG msg) {
  switch (msg) {
    case WM_COMMAND: case WM_CONTROL: case WM_HELP: case WM_CONTROLPOINTER: case WM_DRAWITEM:
    case WM_MEASUREITEM: case WM_VSCROLL: case WM_HSCROLL: case WM_INITMENU: case WM_MENUSELECT:
    case WM_MENUEND: case WM_CLOSE:
      return true;
    default: return false;
  }
}

// Forwards to the client; a frame without one, or the message coming back from the client's
// default processing, gets the default processing.
MRESULT Forward(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND client = ClientOf(hwnd);
  ULONG before = 0;
  {
    TreeGuard g(TreeLock());
    FrameData* d = Data(hwnd);
    // A frame without a record or a client, or one already forwarding this message, is sent to the
    // default processing by clearing client. Without the last test, a client handing the message
    // back would be sent it again without end.
    if (!d || !client || d->forwarding == msg) client = 0;
    else before = d->forwarding, d->forwarding = msg;
  }
  if (!client) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  MRESULT r = WinSendMsg(client, msg, mp1, mp2);
  TreeGuard g(TreeLock());
  // Looked up again and not remembered from above, because the client may have destroyed the frame
  // while handling the message.
  if (FrameData* d = Data(hwnd)) d->forwarding = before;
  return r;
}

// The nearest frame that hwnd lies in (an MDI frame's is the application frame); 0 for none.
HWND ParentFrame(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  for (Window* p = w ? w->parent : nullptr; p && p != Desktop() && p != ObjectWindow(); p = p->parent)
    if (Data(p->hwnd)) return p->hwnd;
  return 0;
}

// A key on its way out of the queue: the frame's own table, then the frame it lies in, the
// system table at the outermost frame (its Alt+F4 closes the top-level window, not an inner
// frame that has no table of its own for it).
MRESULT TranslateAccel(HWND hwnd, PQMSG q) {
  HACCEL own = Get(hwnd, &FrameData::accel);
  if (own && WinTranslateAccel(CurrentHab(), hwnd, own, q)) return MRFROMSHORT(TRUE);
  // The outer frame handles the message in this same way, so the key climbs frame by frame, and
  // only one with no frame around it tries the system table.
  if (HWND outer = ParentFrame(hwnd)) return WinSendMsg(outer, WM_TRANSLATEACCEL, MPFROMP(q), MPVOID);
  return MRFROMSHORT(TranslateSystemAccel(hwnd, q));
}

MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_TRANSLATEACCEL:
      return TranslateAccel(hwnd, static_cast<PQMSG>(PVOIDFROMMP(mp1)));
    case WM_CREATE: {
      auto* fcd = static_cast<PFRAMECDATA>(PVOIDFROMMP(mp1));
      // A frame created without FRAMECDATA has no flags, and so no controls and no border.
      ULONG fcf = fcd ? fcd->flCreateFlags : 0;
      {
        TreeGuard g(TreeLock());
        // The record must exist before the controls are created, because messages sent meanwhile
        // look it up. The lock is released first, since creating windows sends messages.
        TableOf<FrameData>()[hwnd].fcf = fcf;
      }
      CreateControls(hwnd, fcf);
      return nullptr;
    }
    case WM_DESTROY: {
      // Tracking, the switch entry and the flash timer are ended while the record still exists.
      // The lock is taken only for the erase that follows.
      EndTracking(hwnd, true);
      if (HSWITCH hsw = WinQuerySwitchHandle(hwnd, 0)) WinRemoveSwitchEntry(hsw);
      WinStopTimer(0, hwnd, kFlashTimer);
      TreeGuard g(TreeLock());
      TableOf<FrameData>().Erase(hwnd);
      return nullptr;
    }
    case WM_SIZE:
      Layout(hwnd);
      return nullptr;
    case WM_UPDATEFRAME: {
      {
        TreeGuard g(TreeLock());
        FrameData* d = Data(hwnd);
        if (!d) return MRFROMSHORT(FALSE);
        // Nothing sets this back to false; a frame whose menu has been taken away loses the room
        // through the window lookup in MetricsOf.
        if (LONGFROMMP(mp1) & FCF_MENU) d->menuRoom = true;
      }
      // The menu window given to the frame becomes its bar.
      if (HWND bar = WinWindowFromID(hwnd, FID_MENU))
        WinSetWindowULong(bar, QWL_STYLE, WinQueryWindowULong(bar, QWL_STYLE) | MS_ACTIONBAR);
      Layout(hwnd);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMSHORT(TRUE);
    }
    case WM_CALCFRAMERECT: {
      auto* r = static_cast<PRECTL>(PVOIDFROMMP(mp1));
      if (!r) return MRFROMSHORT(FALSE);
      CalcFrameRect(hwnd, r, SHORT1FROMMP(mp2) != 0);
      return MRFROMSHORT(TRUE);
    }
    case WM_MINMAXFRAME: {
      auto* swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
      return MRFROMSHORT(swp && MinMaxFrame(hwnd, swp));
    }
    case WM_QUERYTRACKINFO: {
      auto* ti = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
      FrameData d;
      if (!ti || !Copy(hwnd, &d)) return MRFROMSHORT(FALSE);
      Metrics m = MetricsOf(hwnd, d);
      SWP swp;
      WinQueryWindowPos(hwnd, &swp);
      RECTL parent;
      WinQueryWindowRect(WinQueryWindow(hwnd, QW_PARENT), &parent);
      *ti = TRACKINFO{};
      // At least 1, so that a frame without a border still shows an outline while it is tracked.
      ti->cxBorder = std::max<LONG>(m.bx, 1);
      ti->cyBorder = std::max<LONG>(m.by, 1);
      ti->cxGrid = ti->cyGrid = 1;
      ti->cxKeyboard = ti->cyKeyboard = 8;
      ti->rclTrack = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
      ti->rclBoundary = parent;
      // Leaves room for the borders, the buttons and two more squares of title height: with border
      // 4, title 20 and two buttons the least width is 8 + 4 * 20 = 88. In height, the borders,
      // title and menu bar must fit.
      ti->ptlMinTrackSize = POINTL{2 * m.bx + (m.buttons + 2) * SV(SV_CYTITLEBAR), 2 * m.by + m.title + m.menu};
      // A frame already larger than its parent keeps its size as the limit, otherwise tracking
      // would start beyond its own maximum.
      ti->ptlMaxTrackSize = POINTL{std::max(parent.xRight, swp.cx), std::max(parent.yTop, swp.cy)};
      ti->fs = LONGFROMMP(mp1);
      return MRFROMSHORT(TRUE);
    }
    case WM_TRACKFRAME:
      // TF_MOVE is the four edge bits together, so the mask lets a single edge or corner through
      // and drops all other bits.
      return MRFROMSHORT(StartTracking(hwnd, SHORT1FROMMP(mp1) & TF_MOVE, false));
    case WM_HITTEST: {
      ULONG part = BorderPart(hwnd, MouseX(mp1), MouseY(mp1));
      if (part) return MRFROMLONG(HT_FRAMEEDGE | part);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
      // Tracking comes first: while it runs, it takes the mouse messages before the border or the
      // default processing sees them.
      if (TrackMessage(hwnd, msg, mp1, mp2)) return MRFROMSHORT(TRUE);
      if (msg == WM_MOUSEMOVE) {
        ULONG part = BorderPart(hwnd, MouseX(mp1), MouseY(mp1));
        if (part) {
          WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, PointerFor(part), FALSE));
          return MRFROMSHORT(TRUE);
        }
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN: {
      if (TrackMessage(hwnd, msg, mp1, mp2)) return MRFROMSHORT(TRUE);
      ULONG part = BorderPart(hwnd, MouseX(mp1), MouseY(mp1));
      // A press on the border sizes by that part. BorderPart answers 0 for a minimized frame,
      // which is moved from wherever it is pressed; a press elsewhere in a normal frame starts
      // nothing.
      if (part || IsMinimized(hwnd)) WinSendMsg(hwnd, WM_TRACKFRAME, MPFROMSHORT(part ? part : TF_MOVE), MPVOID);
      return MRFROMSHORT(TRUE);
    }
    case WM_BUTTON1DBLCLK:
      if (IsMinimized(hwnd)) WinSendMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
      return MRFROMSHORT(TRUE);
    case WM_CHAR: {
      if (TrackMessage(hwnd, msg, mp1, mp2)) return MRFROMSHORT(TRUE);
      USHORT fl = SHORT1FROMMP(mp1);
      // Takes only the press of a character key with Alt and without Ctrl. If the menu bar has no
      // such mnemonic, the key goes on to the default processing.
      if ((fl & KC_ALT) && !(fl & (KC_KEYUP | KC_CTRL)) && (fl & KC_CHAR)) {
        HWND bar = WinWindowFromID(hwnd, FID_MENU);
        if (bar && MenuMnemonicKey(bar, SHORT1FROMMP(mp2))) return MRFROMSHORT(TRUE);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_NEXTMENU: {
      // Leaving the bar at either end goes on in the system menu, and back.
      HWND from = HWNDFROMMP(mp1), bar = WinWindowFromID(hwnd, FID_MENU), sys = WinWindowFromID(hwnd, FID_SYSMENU);
      if (from && from == bar) return MRFROMLONG(sys);
      if (from && from == sys && bar && WinIsWindowVisible(bar)) return MRFROMLONG(bar);
      return nullptr;
    }
    case WM_SETFOCUS:
      // Keyboard tracking ends where it is when the focus goes elsewhere.
      if (!SHORT1FROMMP(mp2) && Tracking(hwnd)) EndTracking(hwnd, true);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, SHORT1FROMMP(mp1));
    case WM_ACTIVATE: {
      bool on = SHORT1FROMMP(mp1) != 0;
      // The state is stored before anything is repainted, because Paint and FrameHilited read it.
      // A frame whose record is gone has nothing to update.
      if (!Set(hwnd, &FrameData::active, on)) return nullptr;
      SetTitleHilite(hwnd, on);
      if (HWND sys = WinWindowFromID(hwnd, FID_SYSMENU)) WinInvalidateRect(sys, nullptr, TRUE);
      if (HWND client = ClientOf(hwnd)) WinSendMsg(client, WM_ACTIVATE, mp1, mp2);
      return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
      // The default processing runs first so that the new text is in place when the title bar, or
      // the title under a minimized icon, is drawn again.
      MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
      auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
      if (wp && (wp->fsStatus & WPM_TEXT)) {
        if (HWND tb = WinWindowFromID(hwnd, FID_TITLEBAR)) WinInvalidateRect(tb, nullptr, FALSE);
        if (IsMinimized(hwnd)) WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return r;
    }
    case WM_SETICON: {
      if (!Set(hwnd, &FrameData::icon, static_cast<HPOINTER>(LONGFROMMP(mp1)))) return MRFROMSHORT(FALSE);
      if (HWND sys = WinWindowFromID(hwnd, FID_SYSMENU)) WinInvalidateRect(sys, nullptr, TRUE);
      if (IsMinimized(hwnd)) WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMSHORT(TRUE);
    }
    case WM_QUERYICON:
      return MRFROMLONG(Get(hwnd, &FrameData::icon));
    case WM_SETACCELTABLE:
      return MRFROMSHORT(Set(hwnd, &FrameData::accel, static_cast<HACCEL>(LONGFROMMP(mp1))));
    case WM_QUERYACCELTABLE:
      return MRFROMLONG(Get(hwnd, &FrameData::accel));
    case WM_FLASHWINDOW: {
      bool on = SHORT1FROMMP(mp1) != 0;
      {
        TreeGuard g(TreeLock());
        FrameData* d = Data(hwnd);
        if (!d) return MRFROMSHORT(FALSE);
        d->flashing = on;
        // Starts with the opposite of the present state, so the first change shows at once and not
        // only after the first tick.
        d->flashOn = on ? !d->active : false;
      }
      if (on)
        WinStartTimer(0, hwnd, kFlashTimer, kFlashRate);
      else
        WinStopTimer(0, hwnd, kFlashTimer);
      FrameData d;
      Copy(hwnd, &d);
      // When flashing stops, the title goes back to the real active state, whichever phase it was
      // in.
      SetTitleHilite(hwnd, on ? d.flashOn : d.active);
      return MRFROMSHORT(TRUE);
    }
    case WM_TIMER:
      if (LONGFROMMP(mp1) == kFlashTimer) {
        bool show;
        {
          TreeGuard g(TreeLock());
          FrameData* d = Data(hwnd);
          // A timer message may still be in the queue after the timer was stopped; without this
          // test it would flip the title once more.
          if (!d || !d->flashing) return nullptr;
          show = d->flashOn = !d->flashOn;
        }
        SetTitleHilite(hwnd, show);
        return nullptr;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SYSCOLORCHANGE:
      WinInvalidateRect(hwnd, nullptr, TRUE);
      return nullptr;
    case WM_PAINT:
      Paint(hwnd);
      return nullptr;
    case WM_ERASEBACKGROUND:
      // Paint fills the border, the strip and the client area itself, so no separate erasing is
      // wanted.
      return MRFROMSHORT(FALSE);
    case WM_CALCVALIDRECTS:
      // Borders and title move with the size: the frame draws itself again (its client
      // answers for its own pels).
      return MRFROMSHORT(CVR_REDRAW);
    default:
      if (IsForwarded(msg)) return Forward(hwnd, msg, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Where the next window goes: a fixed position while set is true, otherwise one worked out from
// step, which runs from 0 to 7.
struct TaskPos {
  bool set = false;
  SWP swp{};
  int step = 0;
};

// Allocated once and not freed, so it remains usable while other static objects are being
// destroyed. Both callers hold TreeLock.
TaskPos& Task() {
  static TaskPos* t = new TaskPos;
  return *t;
}

}  // namespace

// Right and top are exclusive, as in other PM rectangles. An empty or reversed area draws nothing,
// so callers may pass a border of width 0.
void FillSys(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, LONG sysclr) {
  if (x2 <= x1 || y2 <= y1) return;
  RECTL r{x1, y1, x2, y2};
  WinFillRect(hps, &r, sysclr);
}

// Light falls from the top left, and swapping the two colours makes the edge look sunken. The
// second pair of strips stops short by one pel so that the shared corners keep the first colour.
void Edge3D(HPS hps, const RECTL& r, bool raised) {
  LONG tl = raised ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
  LONG br = raised ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
  FillSys(hps, r.xLeft, r.yTop - 1, r.xRight, r.yTop, tl);
  FillSys(hps, r.xLeft, r.yBottom, r.xLeft + 1, r.yTop, tl);
  FillSys(hps, r.xLeft + 1, r.yBottom, r.xRight, r.yBottom + 1, br);
  FillSys(hps, r.xRight - 1, r.yBottom, r.xRight, r.yTop - 1, br);
}

void DrawIconScaled(HPS hps, HPOINTER hptr, LONG x, LONG y, LONG n) {
  LONG cx, cy;
  std::vector<uint8_t> kind;
  std::vector<uint32_t> color;
  if (n <= 0 || !PointerPels(hptr, &cx, &cy, &kind, &color)) return;
  // The colours of the icon are RGB values. The presentation space is left in RGB mode, which the
  // caller has to reckon with when it goes on drawing by colour index.
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  for (LONG r = 0; r < n; ++r)
    for (LONG c = 0; c < n; ++c) {
      // Takes the nearest source pel without blending: a 32-pel icon drawn at 16 uses source row
      // 10 for row 5.
      LONG sr = r * cy / n, sc = c * cx / n;  // sr counts rows from the top
      size_t i = static_cast<size_t>(sr) * cx + sc;
      // Pels of any other kind are skipped, and what was already drawn beneath them stays visible.
      if (kind[i] != 1) continue;
      GpiSetColor(hps, static_cast<LONG>(color[i]));
      // Source rows count from the top but y grows upwards, so row 0 lands at y + n - 1.
      POINTL p{x + c, y + n - 1 - r};
      GpiSetPel(hps, &p);
    }
}

// Asks by message, so a subclass can supply the icon. If none is set, the system's application
// icon is used, and painting has an icon to ask for in either case.
HPOINTER FrameIcon(HWND hwnd) {
  HPOINTER icon = static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYICON, MPVOID, MPVOID)));
  return icon ? icon : WinQuerySysPointer(HWND_DESKTOP, SPTR_APPICON, FALSE);
}

bool FrameHilited(HWND hwnd) {
  TreeGuard g(TreeLock());
  FrameData* d = Data(hwnd);
  return d && (d->flashing ? d->flashOn : d->active);
}

ULONG FrameFlags(HWND hwnd) { return Get(hwnd, &FrameData::fcf); }

// Works out the state of the items from the frame at the moment of the call. A normal frame with a
// sizing border and both buttons has only Restore disabled; a maximized one gets Restore back and
// loses Move, Size and Maximize.
void RefreshSystemMenu(HWND hwnd, HWND sys) {
  ULONG fcf = FrameFlags(hwnd);
  bool minimized = IsMinimized(hwnd), maximized = IsMaximized(hwnd);
  struct {
    USHORT id;
    bool enabled;
  } items[] = {
      {SC_RESTORE, minimized || maximized},
      {SC_MOVE, !maximized},
      {SC_SIZE, !minimized && !maximized && (fcf & FCF_SIZEBORDER)},
      {SC_MINIMIZE, !minimized && (fcf & FCF_MINBUTTON)},
      {SC_MAXIMIZE, !maximized && (fcf & FCF_MAXBUTTON)},
  };
  // The first MIA_DISABLED is the mask, so the other attributes of an item stay as they are. TRUE
  // has the items looked for in submenus as well.
  for (auto& it : items)
    WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(it.id, TRUE),
               MPFROM2SHORT(MIA_DISABLED, it.enabled ? 0 : MIA_DISABLED));
}

void RegisterFrameClasses() {
  // "#1" is the class that WC_FRAME names by number. CS_FRAME is the mark by which
  // NextSiblingFrame, WinCalcFrameRect and WinFlashWindow know a frame.
  WinRegisterClass(0, "#1", FrameProc, CS_FRAME | CS_HITTEST | CS_CLIPCHILDREN | CS_CLIPSIBLINGS, 0);
  RegisterTitleBarClasses();
  RegisterMenuClass();
}

}  // namespace pm

using namespace pm;

extern "C" {

HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags,
                                 PCSZ pszClientClass, PCSZ pszTitle, ULONG flClientStyle,
                                 HMODULE hmod, ULONG idResources, PHWND phwndClient) {
  // A class may be given as a number with 0xFFFF in its upper half, which is no address to read
  // from, so that is tested before the first character. Null or an empty name means a frame
  // without a client.
  bool wantClient = pszClientClass && (reinterpret_cast<uintptr_t>(pszClientClass) >> 16 == 0xFFFF || *pszClientClass);
  {
    TreeGuard g(TreeLock());
    Window* parent = Lookup(hwndParent);
    if (!parent) {
      SetLastError(PMERR_INVALID_HWND);
      return 0;
    }
    // Checked before any window is made, so a wrong class name or a missing place for the client's
    // handle fails with nothing to undo.
    if (wantClient && (!FindClass(pszClientClass) || !phwndClient)) {
      SetLastError(phwndClient ? PMERR_INVALID_PARAMETERS : PMERR_PARAMETER_OUT_OF_RANGE);
      return 0;
    }
  }
  if (phwndClient) *phwndClient = 0;
  ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
  FRAMECDATA fcd{sizeof(FRAMECDATA), fcf, static_cast<USHORT>(hmod), static_cast<USHORT>(idResources)};
  // The frame is created hidden even if WS_VISIBLE was asked for. It is shown at the end, when its
  // icon, client and position are in place.
  HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0,
                               HWND_TOP, idResources, &fcd, nullptr);
  if (!frame) return 0;
  if (fcf & FCF_ICON) {
    if (HPOINTER icon = WinLoadPointer(HWND_DESKTOP, hmod, idResources))
      WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), MPVOID);
  }
  if (wantClient) {
    HWND client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle | WS_VISIBLE, 0, 0, 0, 0,
                                  frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    if (!client) {
      // Destroying the frame takes its controls along. The error is set afterwards so that nothing
      // done while destroying can replace it.
      WinDestroyWindow(frame);
      SetLastError(PMERR_INVALID_PARAMETERS);
      return 0;
    }
    *phwndClient = client;
  }
  if (fcf & FCF_SHELLPOSITION) {
    SWP swp;
    WinQueryTaskSizePos(0, 0, &swp);
    WinSetWindowPos(frame, 0, swp.x, swp.y, swp.cx, swp.cy, SWP_MOVE | SWP_SIZE);
  }
  if (fcf & FCF_TASKLIST) AddSwitchEntry(frame);
  if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
  // Showing the window sends messages, and a handler may have destroyed it; the caller then gets 0
  // and not a dead handle.
  return WinIsWindow(0, frame) ? frame : 0;
}

BOOL APIENTRY WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient) {
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwndFrame);
    if (!w || !w->cls || !(w->cls->style & CS_FRAME) || !prcl) {
      SetLastError(w ? PMERR_INVALID_PARAMETERS : PMERR_INVALID_HWND);
      return FALSE;
    }
  }
  // Sent after the lock is released. Going through the message brings in whatever a subclass
  // changes, so the answer agrees with the client's place in Layout.
  return WinSendMsg(hwndFrame, WM_CALCFRAMERECT, MPFROMP(prcl), MPFROMSHORT(fClient ? TRUE : FALSE)) ? TRUE : FALSE;
}

BOOL APIENTRY WinQueryTaskSizePos(HAB, ULONG, PSWP pswp) {
  if (!pswp) return FALSE;
  TreeGuard g(TreeLock());
  TaskPos& t = Task();
  if (t.set) {
    *pswp = t.swp;
    return TRUE;
  }
  LONG w = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG step = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) * t.step;
  // Each call moves the next window one title height right and down, and after eight positions the
  // row begins again.
  t.step = (t.step + 1) % 8;
  *pswp = SWP{};
  // Three quarters of the screen, one eighth in from the left and the top. On 1024 by 768 with a
  // title of 20, the first window is 768 by 576 at 128,96 and the second lies at 148,76.
  pswp->cx = w * 3 / 4;
  pswp->cy = h * 3 / 4;
  pswp->x = w / 8 + step;
  pswp->y = h - h / 8 - pswp->cy - step;
  return TRUE;
}

BOOL APIENTRY WinFlashWindow(HWND hwnd, BOOL fFlash) {
  {
    // A frame flashes its title; other windows have nothing to flash.
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (!w->cls || !(w->cls->style & CS_FRAME)) return TRUE;
  }
  WinSendMsg(hwnd, WM_FLASHWINDOW, MPFROMSHORT(fFlash ? TRUE : FALSE), MPVOID);
  return TRUE;
}

// Fixes the answer of WinQueryTaskSizePos until it is called with null. Either way the steps start
// over, so computed positions begin again at the first one.
void PmTestSetTaskSizePos(const SWP* pswp) {
  TreeGuard g(TreeLock());
  Task().set = pswp != nullptr;
  if (pswp) Task().swp = *pswp;
  Task().step = 0;
}

}  // extern "C"
