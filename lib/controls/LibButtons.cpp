// The library-drawn buttons: MenuButton, SymbolButton and BitmapButton, their 3-D frame, their
// painting, and the handling of mouse button 1, keys, focus, enabling, sizing and text changes
// that the controls' rows give them after their handlers.
#include <algorithm>
#include <new>
#include <utility>

#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

namespace {

// The first period of a held repeating button, then the repeat period.
constexpr ULONG kFirstDelay = 280;
constexpr ULONG kRepeatDelay = 60;

// The parent's background colour, which the frame's outer outline and corners take.
Color ParentColor(const Window& r) {
  Window* pParent = r.GetParent();
  return pParent ? pParent->GetBackgroundBrush().GetColor() : Color(COL_WHITE);
}

// The look the three buttons share: transparent text on the button face.
void InitLook(Control& r) {
  Font aFont = r.GetFont();
  aFont.ChangeTransparent(TRUE);
  r.ChangeFont(aFont);
  r.ChangeBackgroundBrush(Brush(Color(COL_BUTTONFACE), BRUSH_SOLID));
}

// A flag changed: the button is drawn again now, not at the next paint.
void Repaint(Window& r) {
  r.Invalidate();
  r.Update();
}

}  // namespace

namespace internal {

// Draws from the outside in and puts the caller's pen and fill brush back at the end, so a Paint
// can call it first and go on with its own colours. The face is inset by one pixel; the outermost
// ring is black with bFocused and otherwise the parent's colour, which makes it vanish into the
// background.
void DrawButtonFrame(Control& r, BOOL bPressed, BOOL bFocused) {
  Size aSize = r.GetOutputSizePixel();
  short w = aSize.Width(), h = aSize.Height();
  Pen aOldPen = r.ChangePen(Pen(Color(COL_BUTTONDARK), 0, PEN_SOLID));
  Brush aOldBrush = r.ChangeFillInBrush(Brush(Color(COL_BUTTONFACE), BRUSH_SOLID));
  Color aParent = ParentColor(r);
  r.DrawRect(Rectangle(Point(1, 1), Size(w - 2, h - 2)), 2, 2);
  // The null brush keeps this outer outline from filling over the face just drawn.
  r.ChangeFillInBrush(Brush(Color(COL_BLACK), BRUSH_NULL));
  r.ChangePen(Pen(bFocused ? Color(COL_BLACK) : aParent, 0, PEN_SOLID));
  r.DrawRect(Rectangle(Point(0, 0), Size(w, h)), 2, 2);
  // From here the edges are filled rectangles without an outline: a visible pen would thicken the
  // one-pixel strips.
  r.ChangePen(Pen(Color(COL_BLACK), 0, PEN_NULL));
  Color aLight(COL_BUTTONLIGHT), aDark(COL_BUTTONDARK);
  auto fnEdge = [&](const Rectangle& rEdge, const Color& rColor) {
    if (rEdge.IsEmpty()) return;
    r.ChangeFillInBrush(Brush(rColor, BRUSH_SOLID));
    r.DrawRect(rEdge);
  };
  // On a tiny button the lengths go below zero, so they are cut to 0 and fnEdge skips the empty
  // strip. With w = 4 the top edge gets 0 and the bottom edge, from -1, gets 0 too.
  auto fnSize = [](long n) { return (short)std::max(0L, n); };
  // Pressing swaps light and dark. For 20 x 10 the top strip covers x 2 to 17 at y 2, the bottom
  // one x 2 to 16 at y 7, and the right one y 3 to 7 at x 17. The order matters at the lower left
  // corner, where the bottom strip paints over the end of the left one.
  fnEdge(Rectangle(Point(2, 2), Size(fnSize(w - 4), 1)), bPressed ? aDark : aLight);
  fnEdge(Rectangle(Point(2, 2), Size(1, fnSize(h - 4))), bPressed ? aDark : aLight);
  fnEdge(Rectangle(Point(2, h - 3), Size(fnSize(w - 5), 1)), bPressed ? aLight : aDark);
  fnEdge(Rectangle(Point(w - 3, 3), Size(1, fnSize(h - 5))), bPressed ? aLight : aDark);
  // The corners come after the outer outline, or a focused button would show black corner pixels.
  r.DrawPixel(Point(0, 0), aParent);
  r.DrawPixel(Point(w - 1, 0), aParent);
  r.DrawPixel(Point(0, h - 1), aParent);
  r.DrawPixel(Point(w - 1, h - 1), aParent);
  r.ChangePen(aOldPen);
  r.ChangeFillInBrush(aOldBrush);
}

// Fills pPts, which must have room for seven points, with an arrow around (cx, cy): the head is as
// wide as the extent and the shaft runs from the centre to the far end.
void SymbolPoints(SymbolType eSymbol, short cx, short cy, short nExtent, Point* pPts) {
  short a = nExtent / 2;
  // Half the shaft's width, a little under a quarter of the extent. An extent of 40 gives a = 20
  // and q = 10 - 1 = 9; an extent of 12 gives a = 6 and q = 3 - 1 = 2.
  short q = (short)(nExtent / 4 - std::max(1, (nExtent / 4) / 10)), r = q;
  switch (eSymbol) {
    case SYMBOL_ARROW_UP: {
      const Point k[7] = {{cx, (short)(cy - a)}, {(short)(cx + a), cy}, {(short)(cx + q), cy},
                          {(short)(cx + q), (short)(cy + a)}, {(short)(cx - q), (short)(cy + a)},
                          {(short)(cx - q), cy}, {(short)(cx - a), cy}};
      std::copy(k, k + 7, pPts);
      break;
    }
    case SYMBOL_ARROW_DOWN: {
      const Point k[7] = {{(short)(cx - q), (short)(cy - a)}, {(short)(cx + q), (short)(cy - a)},
                          {(short)(cx + q), cy}, {(short)(cx + a), cy}, {cx, (short)(cy + a)},
                          {(short)(cx - a), cy}, {(short)(cx - q), cy}};
      std::copy(k, k + 7, pPts);
      break;
    }
    case SYMBOL_ARROW_LEFT: {
      const Point k[7] = {{cx, (short)(cy - a)}, {cx, (short)(cy - r)}, {(short)(cx + a), (short)(cy - r)},
                          {(short)(cx + a), (short)(cy + r)}, {cx, (short)(cy + r)},
                          {cx, (short)(cy + a)}, {(short)(cx - a), cy}};
      std::copy(k, k + 7, pPts);
      break;
    }
    // Every value but the three above draws the right arrow, so an unknown number from a resource
    // still fills all seven points.
    default: {
      const Point k[7] = {{cx, (short)(cy - a)}, {(short)(cx + a), cy}, {cx, (short)(cy + a)},
                          {cx, (short)(cy + r)}, {(short)(cx - a), (short)(cy + r)},
                          {(short)(cx - a), (short)(cy - r)}, {cx, (short)(cy - r)}};
      std::copy(k, k + 7, pPts);
      break;
    }
  }
}

}  // namespace internal

// The buttons' fields for the rows below.
struct LibButtonAccess {
  // The pressed and mouse-held flags of a symbol or bitmap button, and its mouse-focus flag.
  struct Flags {
    // These point into the control itself and stay null for other windows. Once a handler may have
    // destroyed the control they must not be followed before a DestroyWatch has been asked.
    BYTE* mpPressed = nullptr;
    BYTE* mpHeld = nullptr;
    BYTE* mpMouseFocus = nullptr;
    SymbolButton* mpRepeat = nullptr;  // a repeating symbol button
  };
  static Flags Get(Window& r) {
    Flags f;
    if (auto* p = dynamic_cast<SymbolButton*>(&r)) {
      f = {&p->mbPressed, &p->mbMouseHeld, &p->mbMouseFocus, p->mbRepeat ? p : nullptr};
    } else if (auto* q = dynamic_cast<BitmapButton*>(&r)) {
      f = {&q->mbPressed, &q->mbMouseHeld, &q->mbMouseFocus, nullptr};
    }
    return f;
  }
  static AutoTimer& Timer(SymbolButton& r) { return r.maRepeatTimer; }
  static MenuButton* Menu(Window& r) { return dynamic_cast<MenuButton*>(&r); }
  static BYTE& MenuMouseFocus(MenuButton& r) { return r.mbMouseFocus; }
  static BYTE& MenuPopupRunning(MenuButton& r) { return r.mbPopupRunning; }
  static void Execute(MenuButton& r) { r.ImplExecute(); }
};

// ==== MenuButton ====

MenuButton::MenuButton(Window* pParent, WindowStyle nStyle)
    : Control(RSC_MENUBUTTON, pParent, nStyle) {
  ImplInitMenuButton();
}

MenuButton::MenuButton(short nType, Window* pParent, WindowStyle nStyle)
    : Control(nType, pParent, nStyle) {
  ImplInitMenuButton();
}

// The base keeps the resource open because the menu record is still to be read from it. Without
// such a record the button has no menu and ImplExecute does nothing.
MenuButton::MenuButton(Window* pParent, const ResId& rResId)
    : Control(pParent, internal::Typed(rResId, RSC_MENUBUTTON), RES_KEEPOPEN) {
  ImplInitMenuButton();
  ULONG nErrors = internal::ResErrorCount();
  void* pRec = ImplMaskedEmbeddedRes(RSC_MENU);
  if (!pRec) return;
  PopupMenu* pMenu = new (std::nothrow) PopupMenu(ResId(pRec));
  // ImplEmbeddedResEnd stands first in the condition so that the record is ended even when the
  // allocation failed.
  if (ImplEmbeddedResEnd(pRec, nErrors) && pMenu) {
    // mpOwnMenu records ownership, mpCurMenu the menu in use. The destructor deletes only the
    // first, so a menu set by the application stays the application's.
    mpOwnMenu = pMenu;
    ChangePopupMenu(pMenu);
  } else {
    delete pMenu;
  }
}

void MenuButton::ImplInitMenuButton() { InitLook(*this); }

MenuButton::~MenuButton() { delete mpOwnMenu; }

void MenuButton::Select() { maSelectHdl.Call(this); }

Link MenuButton::ChangeSelectHdl(const Link& rLink) { return std::exchange(maSelectHdl, rLink); }

// Ownership does not move: the menu read from the resource, if returned here, is still deleted by
// the button and must not be deleted by the caller.
PopupMenu* MenuButton::ChangePopupMenu(PopupMenu* pMenu) { return std::exchange(mpCurMenu, pMenu); }

void MenuButton::Paint(const Rectangle&) {
  HideFocus();
  Size aSize = GetOutputSizePixel();
  short w = aSize.Width(), h = aSize.Height();
  // Focus that came by mouse leaves out the black outline; the focus rectangle below is shown
  // either way.
  internal::DrawButtonFrame(*this, FALSE, HasFocus() && !mbMouseFocus);
  String aText = GetText();
  short nTextH = GetTextSize(String("I")).Height();
  DrawCtrlText(Point(5, (short)((h - nTextH) / 2)), aText, 0, 0xFFFF, !IsEnabled());
  // With text the arrow keeps to the right: w = 100 puts it at x 80 to 92. Without text it is
  // centred: w = 40 gives x 14 to 26.
  short x = aText.Len() ? (short)(w - 20) : (short)((w - 12) / 2), y = (short)((h - 6) / 2);
  Point aPts[3] = {Point(x + 6, y + 6), Point(x + 12, y), Point(x, y)};
  Color aColor(IsEnabled() ? COL_BUTTONTEXT : COL_BUTTONDARK);
  Pen aOldPen = ChangePen(Pen(aColor, 0, PEN_SOLID));
  Brush aOldBrush = ChangeFillInBrush(Brush(aColor, BRUSH_SOLID));
  DrawPolygon(Polygon(3, aPts));
  // A disabled arrow gets a light line along its lower right slope, which makes it look engraved.
  if (!IsEnabled()) {
    ChangePen(Pen(Color(COL_BUTTONLIGHT), 0, PEN_SOLID));
    DrawLine(Point(x + 6, y + 6), Point(x + 12, y));
  }
  ChangePen(aOldPen);
  ChangeFillInBrush(aOldBrush);
  if (HasFocus() && aText.Len()) {
    Size aTS = GetCtrlTextSize(aText);
    ShowFocus(Rectangle(Point(4, (short)((h - aTS.Height()) / 2 - 1)),
                        Size(aTS.Width() + 2, aTS.Height() + 2)));
  }
}

void MenuButton::ImplExecute() {
  if (!mpCurMenu) return;
  Point aPos = OutputToScreenPixel(Point(1, (short)(GetOutputSizePixel().Height() - 2)));
  if (!HasFocus()) {
    // Set before GrabFocus, since the focus change can repaint the button and Paint reads this
    // flag.
    mbMouseFocus = 1;
    GrabFocus();
  }
  // The menu's handlers and Select may delete the button, so the watch is asked after each before
  // a member is touched.
  internal::DestroyWatch aAlive(*this);
  USHORT nId = mpCurMenu->Execute(aPos);
  if (aAlive.IsDead()) return;
  // The chosen id can be read only while Select runs. A menu closed without a choice gives 0 and
  // no Select.
  mnCurItemId = nId;
  if (nId) {
    Select();
    if (aAlive.IsDead()) return;
    mnCurItemId = 0;
  }
  // The focus row keeps the flag while a popup opened by mouse is running, so a focus that went
  // elsewhere meanwhile is accounted for here.
  if (!HasFocus()) mbMouseFocus = 0;
}

// ==== SymbolButton ====

SymbolButton::SymbolButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_SYMBOLBUTTON, pParent, nStyle) {
  ImplInitSymbolButton(nStyle);
}

SymbolButton::SymbolButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, internal::Typed(rResId, RSC_SYMBOLBUTTON), RES_KEEPOPEN) {
  ImplInitSymbolButton(rResId.GetStyle());
  USHORT nSymbol = 0;
  // If the word cannot be read, the right arrow set by ImplInitSymbolButton stays.
  if (!ImplReadWords(&nSymbol, 1)) return;
  // Only the low byte counts: 0x0103 gives symbol 3.
  meSymbol = (SymbolType)(nSymbol & 0xFF);
  CloseRes();
}

void SymbolButton::ImplInitSymbolButton(WindowStyle nStyle) {
  InitLook(*this);
  meSymbol = SYMBOL_ARROW_RIGHT;
  if (nStyle & WINSTYLE_REPEAT) {
    mbRepeat = 1;
    maRepeatTimer.ChangeTimeout(kFirstDelay);
    maRepeatTimer.ChangeTimeoutHdl(LINK(this, SymbolButton, Timeout));
  }
}

SymbolButton::~SymbolButton() { maRepeatTimer.Stop(); }

SymbolType SymbolButton::ChangeSymbol(SymbolType eSymbol) {
  SymbolType eOld = std::exchange(meSymbol, eSymbol);
  if (IsVisible()) Invalidate();
  return eOld;
}

// Each tick is one click. The press itself has already clicked in LibButtonRow, so a held button
// clicks at 0, then after 280, then every 60. The handler may delete the button, and the timer
// with it, hence the watch before the period is changed.
long SymbolButton::Timeout(Timer*) {
  internal::DestroyWatch aAlive(*this);
  Click();
  if (aAlive.IsDead()) return 0;
  if (maRepeatTimer.GetTimeout() != kRepeatDelay) maRepeatTimer.ChangeTimeout(kRepeatDelay);
  return 0;
}

void SymbolButton::Paint(const Rectangle&) {
  HideFocus();
  Size aSize = GetOutputSizePixel();
  short w = aSize.Width(), h = aSize.Height();
  internal::DrawButtonFrame(*this, mbPressed, HasFocus() && !mbMouseFocus);
  // The symbol moves two pixels right and down while pressed.
  short cx = (short)(w / 2 + (mbPressed ? 2 : 0)), cy = (short)(h / 2 + (mbPressed ? 2 : 0));
  // The margin is smaller on small buttons: a shorter side of 20 leaves 20 - 8 = 12 for the
  // symbol, one of 12 leaves 12 - 5 = 7.
  short s = std::min(w, h), d = s < 14 ? 5 : 8;
  short S = (short)(s - d);
  Point aPts[7];
  internal::SymbolPoints(meSymbol, cx, cy, S, aPts);
  Pen aOldPen = ChangePen(Pen(Color(COL_BLACK), 0, PEN_NULL));
  Brush aOldBrush = GetFillInBrush();
  if (IsEnabled()) {
    ChangeFillInBrush(Brush(Color(COL_BUTTONTEXT), BRUSH_SOLID));
    DrawPolygon(Polygon(7, aPts));
  } else {
    // The light copy, one pixel to the lower right, goes first so that the dark symbol covers all
    // but its rim.
    Point aShadow[7];
    internal::SymbolPoints(meSymbol, (short)(cx + 1), (short)(cy + 1), S, aShadow);
    ChangeFillInBrush(Brush(Color(COL_BUTTONLIGHT), BRUSH_SOLID));
    DrawPolygon(Polygon(7, aShadow));
    ChangeFillInBrush(Brush(Color(COL_BUTTONDARK), BRUSH_SOLID));
    DrawPolygon(Polygon(7, aPts));
  }
  ChangePen(aOldPen);
  ChangeFillInBrush(aOldBrush);
  if (HasFocus()) {
    short nW = (short)(s - d + 2), nH = (short)(s - d);
    ShowFocus(Rectangle(Point((short)(cx - nW / 2 - 1), (short)(cy - nH / 2)), Size(nW, nH)));
  }
}

// ==== BitmapButton ====

BitmapButton::BitmapButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_BITMAPBUTTON, pParent, nStyle) {
  ImplInitBitmapButton();
}

BitmapButton::BitmapButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, internal::Typed(rResId, RSC_BITMAPBUTTON), RES_KEEPOPEN) {
  ImplInitBitmapButton();
  ULONG nErrors = internal::ResErrorCount();
  void* pRec = ImplMaskedEmbeddedRes(RSC_BITMAP);
  if (!pRec) return;
  Bitmap aBitmap{ResId(pRec)};
  // The bitmap is taken over only if its record ended without failure; otherwise the button stays
  // without one.
  if (ImplEmbeddedResEnd(pRec, nErrors)) ChangeBitmap(aBitmap);
}

void BitmapButton::ImplInitBitmapButton() { InitLook(*this); }

BitmapButton::~BitmapButton() { maBitmap = Bitmap(); }

Bitmap BitmapButton::ChangeBitmap(const Bitmap& rBitmap) {
  Bitmap aOld = maBitmap;
  maBitmap = rBitmap;
  if (IsVisible()) Invalidate();
  return aOld;
}

void BitmapButton::Paint(const Rectangle&) {
  HideFocus();
  Size aSize = GetOutputSizePixel();
  short w = aSize.Width(), h = aSize.Height();
  internal::DrawButtonFrame(*this, mbPressed, HasFocus() && !mbMouseFocus);
  Size aBmp = maBitmap.GetSizePixel();
  short nShift = mbPressed ? 2 : 0;
  // Centred, with the pressed shift: a 16 wide bitmap on a 40 wide button starts at x 12, or at 14
  // while pressed.
  Point aPos((short)(w / 2 + nShift - aBmp.Width() / 2), (short)(h / 2 + nShift - aBmp.Height() / 2));
  if (aBmp.Width() > 0 && aBmp.Height() > 0) DrawBitmap(aPos, maBitmap);
  if (HasFocus())
    ShowFocus(Rectangle(Point(aPos.X() - 2, aPos.Y() - 2), Size(aBmp.Width() + 4, aBmp.Height() + 4)));
}

// ==== the rows ====

namespace internal {

// Runs in three stages: messages common to all three buttons, then the menu button's, then those
// of symbol and bitmap buttons. ROW_PASS lets the message go on, ROW_CONSUMED ends it here. After
// a Click, GrabFocus or Execute the window may be gone, so nothing of it is used before the watch
// is asked.
RowAnswer LibButtonRow(WndMsg& m, MRESULT&) {
  Window& r = *m.mpWin;
  ULONG nKind = WindowAccess::Kind(r);
  if (!(nKind & (WINKIND_MENUBUTTON | WINKIND_SYMBOLBUTTON | WINKIND_BITMAPBUTTON))) return ROW_PASS;
  MenuButton* pMenu = LibButtonAccess::Menu(r);
  LibButtonAccess::Flags f = LibButtonAccess::Get(r);
  switch (m.mnMsg) {
    case WM_ENABLE:
    case WM_SIZE:
      r.Invalidate();
      return ROW_PASS;
    case WM_SETWINDOWPARAMS: {
      auto* pParams = static_cast<PWNDPARAMS>(PVOIDFROMMP(m.mp1));
      if (pParams && (pParams->fsStatus & WPM_TEXT) && (nKind & (WINKIND_MENUBUTTON | WINKIND_SYMBOLBUTTON)))
        r.Invalidate();
      return ROW_PASS;
    }
    case WM_SETFOCUS: {
      BOOL bGot = SHORT1FROMMP(m.mp2) != 0;
      if (pMenu) {
        // A popup opened by mouse takes the focus for a while. The button then neither repaints
        // nor forgets its mouse focus, and ImplExecute settles the flag when the menu closes.
        BYTE bRunning = LibButtonAccess::MenuPopupRunning(*pMenu);
        if (!bRunning) Repaint(r);
        if (!bGot && !bRunning) LibButtonAccess::MenuMouseFocus(*pMenu) = 0;
      } else if (f.mpPressed) {
        Repaint(r);
        // Cleared when the focus leaves, so that a later focus by keyboard shows the black outline
        // again.
        if (!bGot) *f.mpMouseFocus = 0;
      }
      return ROW_PASS;
    }
    default: break;
  }
  if (pMenu) {
    if (m.mnMsg == WM_BUTTON1DOWN || m.mnMsg == WM_BUTTON1DBLCLK) {
      // Both flags are set before Execute, because the GrabFocus in it already leads to the focus
      // case above.
      LibButtonAccess::MenuPopupRunning(*pMenu) = 1;
      LibButtonAccess::MenuMouseFocus(*pMenu) = 1;
      DestroyWatch aAlive(r);
      LibButtonAccess::Execute(*pMenu);
      if (aAlive.IsDead()) return ROW_CONSUMED;
      LibButtonAccess::MenuPopupRunning(*pMenu) = 0;
      return ROW_CONSUMED;
    }
    if (m.mnMsg == WM_CHAR) {
      ULONG nFlags = SHORT1FROMMP(m.mp1);
      USHORT nVKey = SHORT2FROMMP(m.mp2);
      if ((nFlags & KC_KEYUP) || !(nFlags & KC_VIRTUALKEY)) return ROW_PASS;
      // Plain Down is passed on; only with Shift or Ctrl does it open the menu.
      BOOL bOpen = nVKey == VK_SPACE || nVKey == VK_ENTER || nVKey == VK_NEWLINE ||
                   (nVKey == VK_DOWN && (nFlags & (KC_SHIFT | KC_CTRL)));
      if (!bOpen) return ROW_PASS;
      LibButtonAccess::Execute(*pMenu);
      return ROW_CONSUMED;
    }
    return ROW_PASS;
  }
  if (!f.mpPressed) return ROW_PASS;
  SymbolButton* pRepeat = f.mpRepeat;
  DestroyWatch aAlive(r);
  switch (m.mnMsg) {
    // A double click counts as a press, so the second of two quick clicks is not lost.
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      *f.mpPressed = *f.mpHeld = 1;
      Repaint(r);
      // With the mouse captured, moves and the release reach the button even outside its area.
      r.CaptureMouse();
      // A repeating button clicks on the press, the others on the release.
      if (pRepeat) {
        static_cast<Button&>(r).Click();
        if (aAlive.IsDead()) return ROW_CONSUMED;
        AutoTimer& rTimer = LibButtonAccess::Timer(*pRepeat);
        // An earlier hold left the period at 60, so the first delay is set anew.
        rTimer.ChangeTimeout(kFirstDelay);
        rTimer.Start();
      }
      return ROW_CONSUMED;
    case WM_MOUSEMOVE: {
      if (!*f.mpHeld) return ROW_PASS;
      Size aSize = r.GetOutputSizePixel();
      // The cast to short keeps positions left of or above the button negative: 0xFFFE becomes -2
      // and so counts as outside.
      short x = (short)SHORT1FROMMP(m.mp1), y = (short)SHORT2FROMMP(m.mp1);
      BOOL bInside = x >= 0 && y >= 0 && x < aSize.Width() && y < aSize.Height();
      // Only crossing the border changes anything, so moves within the button do not repaint it.
      // Coming back in restarts the timer with the period it had, without a click of its own.
      if (bInside && !*f.mpPressed) {
        *f.mpPressed = 1;
        Repaint(r);
        if (pRepeat) LibButtonAccess::Timer(*pRepeat).Start();
      } else if (!bInside && *f.mpPressed) {
        *f.mpPressed = 0;
        Repaint(r);
        if (pRepeat) LibButtonAccess::Timer(*pRepeat).Stop();
      }
      return ROW_PASS;
    }
    case WM_BUTTON1UP:
      r.ReleaseMouse();
      *f.mpHeld = 0;
      // Released outside: the press is cancelled, with no click and no focus change. The move out
      // has already stopped a repeat timer.
      if (!*f.mpPressed) return ROW_CONSUMED;
      *f.mpPressed = 0;
      *f.mpMouseFocus = 1;
      Repaint(r);
      r.GrabFocus();
      if (aAlive.IsDead()) return ROW_CONSUMED;
      if (pRepeat) {
        AutoTimer& rTimer = LibButtonAccess::Timer(*pRepeat);
        rTimer.Stop();
        rTimer.ChangeTimeout(kFirstDelay);
      } else {
        // Comes last, since the handler may delete the button and nothing may be touched
        // afterwards.
        static_cast<Button&>(r).Click();
      }
      return ROW_CONSUMED;
    case WM_CHAR: {
      ULONG nFlags = SHORT1FROMMP(m.mp1);
      USHORT nVKey = SHORT2FROMMP(m.mp2);
      if (!(nFlags & KC_VIRTUALKEY) ||
          (nVKey != VK_NEWLINE && nVKey != VK_SPACE && nVKey != VK_ENTER))
        return ROW_PASS;
      if (!(nFlags & KC_KEYUP)) {
        // Key-down messages repeated by a held key find the button already pressed and do not
        // repaint it.
        if (!*f.mpPressed) {
          *f.mpPressed = *f.mpHeld = 1;
          Repaint(r);
        }
        // A repeating button clicks on every key-down message, so the keyboard's own repetition
        // does the timer's work. Other buttons click once, when the key goes up.
        if (pRepeat) static_cast<Button&>(r).Click();
      } else if (*f.mpPressed) {
        *f.mpPressed = *f.mpHeld = 0;
        Repaint(r);
        if (!pRepeat) static_cast<Button&>(r).Click();
      }
      return ROW_CONSUMED;
    }
    default: return ROW_PASS;
  }
}

}  // namespace internal
