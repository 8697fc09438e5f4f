// SpinButton: two stacked buttons drawn by the library, with auto-repeat on the repeat timer.
// Also the pair's drawing and mouse logic that the spin field shares.
#include <utility>

#include "controls/ControlsImpl.h"

namespace {

// The first period of a press, then the repeat period.
constexpr ULONG kFirstDelay = 280;
// Must differ from kFirstDelay, since Tick knows the first period only by the timer's timeout
// value.
constexpr ULONG kRepeatDelay = 60;

}  // namespace

namespace internal {

// Both halves include row nH / 2: at height 20 the upper covers rows 0 to 10 and the lower 10 to
// 19. Press tests the upper first, so a click on the shared row goes up. A size without area gives
// two empty rectangles.
void SpinButtonRects(const Size& rSize, Rectangle& rUpper, Rectangle& rLower) {
  short nW = rSize.Width(), nH = rSize.Height();
  if (nW <= 0 || nH <= 0) {
    rUpper = Rectangle();
    rLower = Rectangle();
    rUpper.SetEmpty();
    rLower.SetEmpty();
    return;
  }
  rUpper = Rectangle(Point(0, 0), Point(nW - 1, nH / 2));
  rLower = Rectangle(Point(0, nH / 2), Point(nW - 1, nH - 1));
}

// Marks the hit button as held and as pressed in, which are separate states: held lasts until
// Release, while Move switches the other as the pointer leaves and returns. No step is made here;
// a short click gets its single step from Release.
BOOL SpinPair::Press(const Point& rPos) {
  Rectangle* pHit = nullptr;
  if (mrUpper.IsInside(rPos)) {
    mrUpperIn = 1;
    mrUpperHeld |= mnUpperBit;
    pHit = &mrUpper;
  } else if (mrLower.IsInside(rPos)) {
    mrLowerIn = 1;
    mrLowerHeld |= mnLowerBit;
    pHit = &mrLower;
  }
  if (!pHit) return FALSE;
  mrWin.Invalidate(*pHit);
  mrWin.Update();
  // With the mouse captured, Move and Release are still reached when the pointer is outside the
  // window.
  mrWin.CaptureMouse();
  if (mbRepeat) {
    mrTimer.ChangeTimeout(kFirstDelay);
    mrTimer.Start();
  }
  return TRUE;
}

// Only the held button reacts, so dragging from the upper onto the lower one lifts the upper and
// leaves the lower alone. The timer stops outside and, for a repeating pair, starts again on
// return with the timeout it had: once repeating has begun, it goes on at kRepeatDelay.
void SpinPair::Move(const MouseEvent& rMEvt) {
  if (!rMEvt.IsLeft() || !IsHeld()) return;
  const Point& rPos = rMEvt.GetPosPixel();
  BOOL bUpperHeld = IsUpperHeld(), bLowerHeld = IsLowerHeld();
  Rectangle* pChanged = nullptr;
  if (bUpperHeld && mrUpperIn && !mrUpper.IsInside(rPos)) {
    mrUpperIn = 0;
    mrTimer.Stop();
    pChanged = &mrUpper;
  } else if (bLowerHeld && mrLowerIn && !mrLower.IsInside(rPos)) {
    mrLowerIn = 0;
    mrTimer.Stop();
    pChanged = &mrLower;
  } else if (bUpperHeld && !mrUpperIn && mrUpper.IsInside(rPos)) {
    mrUpperIn = 1;
    if (mbRepeat) mrTimer.Start();
    pChanged = &mrUpper;
  } else if (bLowerHeld && !mrLowerIn && mrLower.IsInside(rPos)) {
    mrLowerIn = 1;
    if (mbRepeat) mrTimer.Start();
    pChanged = &mrLower;
  }
  if (!pChanged) return;
  mrWin.Invalidate(*pChanged);
  mrWin.Update();
}

// Ends the press and returns the step for the caller to make: 1 for up, -1 for down, 0 if nothing
// was held or the pointer had left the held button. Letting go outside thus cancels the click.
int SpinPair::Release() {
  if (!IsHeld()) return 0;
  mrWin.ReleaseMouse();
  int nStep = 0;
  if (mrUpperIn) {
    mrUpperIn = 0;
    mrWin.Invalidate(mrUpper);
    nStep = 1;
  } else if (mrLowerIn) {
    mrLowerIn = 0;
    mrWin.Invalidate(mrLower);
    nStep = -1;
  }
  if (nStep) mrWin.Update();
  // Let go before the step: its handler may run a modal loop, or destroy the control.
  mrUpperHeld &= (BYTE)~mnUpperBit;
  mrLowerHeld &= (BYTE)~mnLowerBit;
  mrTimer.Stop();
  mrTimer.ChangeTimeout(kFirstDelay);
  return nStep;
}

// The first period only switches the timer to the shorter one and gives no step; each later tick
// gives one. Held flags are enough here, because Move stops the timer while the pointer is off the
// button.
int SpinPair::Tick() {
  if (mrTimer.GetTimeout() == kFirstDelay) {
    mrTimer.ChangeTimeout(kRepeatDelay);
    mrTimer.Start();
    return 0;
  }
  if (IsUpperHeld()) return 1;
  return IsLowerHeld() ? -1 : 0;
}

void DrawSpinPair(OutputDevice& rDev, const Rectangle& rFirst, const Rectangle& rSecond,
                  BOOL bFirstIn, BOOL bSecondIn, BOOL bFirstEnabled, BOOL bSecondEnabled,
                  BOOL bHorz) {
  // The pair is laid out in pixels.
  MapMode aOldMap;
  BOOL bMap = !(rDev.GetMapMode() == MapMode());
  if (bMap) aOldMap = rDev.ChangeMapMode(MapMode());
  Pen aOldPen = rDev.ChangePen(Pen(Color(COL_BLACK)));
  Brush aOldBrush = rDev.ChangeFillInBrush(Brush(Color(COL_BUTTONFACE), BRUSH_SOLID));
  const Rectangle* aRects[2] = {&rFirst, &rSecond};
  const BOOL aIn[2] = {bFirstIn, bSecondIn};
  const BOOL aEnabled[2] = {bFirstEnabled, bSecondEnabled};
  // Both frames are drawn while the black pen and the face brush are still set; the next loop
  // changes the pen.
  for (const Rectangle* p : aRects)
    if (!p->IsEmpty()) rDev.DrawRect(*p);
  for (int i = 0; i < 2; ++i) {
    const Rectangle& r = *aRects[i];
    if (r.IsEmpty()) continue;
    short nL = r.Left() + 1, nT = r.Top() + 1, nR = r.Right() - 1, nB = r.Bottom() - 1;
    // The edge lies one pixel inside the frame. A raised button is light at the top and left and
    // dark at the bottom and right; a pressed one gets only a dark top and left.
    rDev.ChangePen(Pen(Color(aIn[i] ? COL_BUTTONDARK : COL_BUTTONLIGHT)));
    rDev.DrawLine(Point(nL, nT), Point(nR, nT));
    rDev.DrawLine(Point(nL, nT), Point(nL, nB));
    if (!aIn[i]) {
      rDev.ChangePen(Pen(Color(COL_BUTTONDARK)));
      rDev.DrawLine(Point(nL, nB), Point(nR, nB));
      rDev.DrawLine(Point(nR, nT), Point(nR, nB));
    }
  }
  // The arrows around the centres, moved by one pixel while pressed.
  static const short kArrows[2][2][6] = {
      {{0, -2, 3, 1, -3, 1}, {-3, -1, 3, -1, 0, 2}},   // up, down
      {{-2, 0, 1, 3, 1, -3}, {-1, -3, -1, 3, 2, 0}}};  // left, right
  for (int i = 0; i < 2; ++i) {
    const Rectangle& r = *aRects[i];
    if (r.IsEmpty()) continue;
    Point aCenter = r.Center();
    short nCX = aCenter.X() + (aIn[i] ? 1 : 0), nCY = aCenter.Y() + (aIn[i] ? 1 : 0);
    // Each row holds three x, y offsets from the centre. The up arrow around (7, 5) has its
    // corners at (7, 3), (10, 6) and (4, 6); pressed, they are (8, 4), (11, 7) and (5, 7).
    const short* k = kArrows[bHorz ? 1 : 0][i];
    Point aPts[3] = {Point(nCX + k[0], nCY + k[1]), Point(nCX + k[2], nCY + k[3]),
                     Point(nCX + k[4], nCY + k[5])};
    Color aColor(aEnabled[i] ? COL_BUTTONTEXT : COL_BUTTONDARK);
    rDev.ChangePen(Pen(aColor));
    rDev.ChangeFillInBrush(Brush(aColor, BRUSH_SOLID));
    rDev.DrawPolygon(Polygon(3, aPts));
  }
  rDev.ChangePen(aOldPen);
  rDev.ChangeFillInBrush(aOldBrush);
  if (bMap) rDev.ChangeMapMode(aOldMap);
}

}  // namespace internal

SpinButton::SpinButton(Window* pParent, WindowStyle nStyle)
    : Control(RSC_SPINBUTTON, pParent, nStyle) {
  ImplInitSpinButton(nStyle);
}

SpinButton::SpinButton(Window* pParent, const ResId& rResId)
    : Control(pParent, internal::Typed(rResId, RSC_SPINBUTTON), RES_KEEPOPEN) {
  ImplInitSpinButton(rResId.GetStyle());
  if (!ImplResRefused()) CloseRes();
  // The init left both rectangles empty; this gives them their place from the window's size.
  Resize();
}

void SpinButton::ImplInitSpinButton(WindowStyle nStyle) {
  mbRepeat = (nStyle & WINSTYLE_REPEAT) ? 1 : 0;
  mbUpperIn = mbLowerIn = mbUpperHeld = mbLowerHeld = 0;
  maUpperRect.SetEmpty();
  maLowerRect.SetEmpty();
  maRepeatTimer.ChangeTimeout(kFirstDelay);
  maRepeatTimer.ChangeTimeoutHdl(LINK(this, SpinButton, Timeout));
}

void SpinButton::Resize() {
  internal::SpinButtonRects(GetOutputSizePixel(), maUpperRect, maLowerRect);
  Invalidate();
}

void SpinButton::Paint(const Rectangle&) {
  BOOL bEnabled = IsEnabled();
  internal::DrawSpinPair(*this, maUpperRect, maLowerRect, mbUpperIn, mbLowerIn, bEnabled,
                         bEnabled, FALSE);
}

// The pair works on the control's own fields, so it can be built anew for each event and the state
// still lasts from press to release. Each held flag has a field to itself here, hence bit 1 for
// both.
internal::SpinPair SpinButton::ImplPair() {
  return {*this,        maUpperRect, maLowerRect,   mbUpperIn, mbLowerIn,
          mbUpperHeld,  1,           mbLowerHeld,   1,         maRepeatTimer,
          mbRepeat != 0};
}

void SpinButton::MouseButtonDown(const MouseEvent& rMEvt) {
  if (!rMEvt.IsLeft() || !IsEnabled()) return;
  ImplPair().Press(rMEvt.GetPosPixel());
}

void SpinButton::MouseMove(const MouseEvent& rMEvt) {
  ImplPair().Move(rMEvt);
}

void SpinButton::MouseButtonUp(const MouseEvent& rMEvt) {
  // Unlike MouseButtonDown, this does not ask IsEnabled, so a press begun before a Disable still
  // gives up the mouse and stops the timer.
  if (!rMEvt.IsLeft()) return;
  internal::SpinStep(*this, ImplPair().Release());
}

long SpinButton::Timeout(Timer*) {
  internal::SpinStep(*this, ImplPair().Tick());
  return 0;
}

void SpinButton::KeyInput(const KeyEvent& rKEvt) {
  // Only the key code is compared, so the arrows step with modifiers held too; other keys go on to
  // Control.
  USHORT nCode = rKEvt.GetKeyCode().GetCode();
  if (nCode == KEY_UP)
    Up();
  else if (nCode == KEY_DOWN)
    Down();
  else
    Control::KeyInput(rKEvt);
}

// The control keeps no value of its own: what a step changes is left to the handlers.
void SpinButton::Up() { maUpHdl.Call(this); }
void SpinButton::Down() { maDownHdl.Call(this); }

void SpinButton::Enable() {
  Window::Enable();
  // Paint picks the arrow colour by IsEnabled, so the change shows only after a repaint.
  Invalidate();
}

void SpinButton::Disable() {
  Window::Disable();
  Invalidate();
}

Link SpinButton::ChangeUpHdl(const Link& rLink) { return std::exchange(maUpHdl, rLink); }
Link SpinButton::ChangeDownHdl(const Link& rLink) { return std::exchange(maDownHdl, rLink); }
