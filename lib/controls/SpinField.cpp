// SpinField: an entry field stepped with the cursor keys and, with WINSTYLE_SPIN, with spin
// buttons. Such a field is an outer library window drawing the buttons and an inner field
// (a plain SpinField on a PM entry field) doing the editing; the inner one hands its keys,
// focus changes and modifications to the outer one, so that they act as one control.
#include <new>
#include <utility>

#include "controls/ControlsImpl.h"

namespace {

constexpr ULONG kFirstDelay = 280;
// The strip of the buttons at the right edge.
constexpr short kButtonWidth = 15;

// The platform values the field's windows are made and placed with.
static_assert((SWP_SIZE | SWP_MOVE | SWP_NOADJUST) == 0x43);
static_assert((WS_CLIPCHILDREN | WS_GROUP | WS_TABSTOP) == 0x20030000);

}  // namespace

namespace internal {

void CreatePMControl(Window& r, short nType, WindowStyle nStyle);

// The window types 348 to 354: with WINSTYLE_SPIN a library window clipping its inner field,
// a tab stop starting a group; else the PM entry field.
void CreateSpinField(Window& r, short nType, WindowStyle nStyle) {
  if (!(nStyle & WINSTYLE_SPIN)) {
    CreatePMControl(r, nType, nStyle);
    return;
  }
  WindowAccess::Kind(r) = WINKIND_LIBCONTROL | WINKIND_CONTROL;
  ULONG nPMStyle = WS_CLIPCHILDREN | WS_GROUP | WS_TABSTOP;
  WindowAccess::CreateLibWindow(r, (WindowStyle)(nStyle & ~WINSTYLE_BORDER), nPMStyle);
}

}  // namespace internal

SpinField::SpinField(Window* pParent, WindowStyle nStyle)
    : Edit(RSC_SPINFIELD, pParent, nStyle) {
  ImplInitSpinField(nStyle);
}

SpinField::SpinField(short nType, Window* pParent, WindowStyle nStyle)
    : Edit(nType, pParent, nStyle) {
  ImplInitSpinField(nStyle);
}

SpinField::SpinField(Window* pParent, const ResId& rResId)
    : SpinField(pParent, rResId, RES_KEEPOPEN) {
  if (IsResOpen()) CloseRes();
}

SpinField::SpinField(Window* pParent, const ResId& rResId, ResKeep)
    : Edit(pParent, internal::Typed(rResId, RSC_SPINFIELD), RES_KEEPOPEN) {
  ImplInitSpinField(rResId.GetStyle());
  ImplReadRes(FALSE);
}

SpinField::~SpinField() {
  // The inner field goes first: its PM window is a child of the outer one.
  delete mpInnerField;
  mpInnerField = nullptr;
}

void SpinField::ImplInitSpinField(WindowStyle nStyle) {
  mpOuterField = nullptr;
  mnSpinFlags = 0;
  mbUpperIn = mbLowerIn = 0;
  maUpperRect.SetEmpty();
  maLowerRect.SetEmpty();
  if (!(nStyle & WINSTYLE_SPIN) || !mhWnd) return;
  WindowStyle nInner = (WindowStyle)((nStyle & ~(WINSTYLE_SPIN | WINSTYLE_HIDE)) | WINSTYLE_BORDER);
  SpinField* pInner = new (std::nothrow) SpinField(this, nInner);
  if (!pInner) return;
  mpInnerField = pInner;
  pInner->mpOuterField = this;
  // A text given before (a record's) is the inner field's.
  if (maText.Len()) {
    pInner->SetText(maText);
    maText = String();
  }
  // In a dialog the dialog's keys (Tab, Enter, Esc) reach the dialog from the inner field.
  if (mpParent && (WindowAccess::Kind(*mpParent) & WINKIND_DIALOG))
    WinSetOwner(pInner->GethWnd(), mpParent->GethFrameWnd());
  pInner->Show();
  mnSpinFlags |= SPINFIELD_BUTTONS;
  if (nStyle & WINSTYLE_REPEAT) {
    mnSpinFlags |= SPINFIELD_REPEAT;
    maRepeatTimer.ChangeTimeout(kFirstDelay);
    maRepeatTimer.ChangeTimeoutHdl(LINK(this, SpinField, Timeout));
  }
  Resize();
}

BOOL SpinField::ImplHasTextFocus() const {
  const SpinField* pText = mpInnerField && !mpOuterField ? ImplInnerField() : this;
  return HasFocus() || pText->HasFocus();
}

internal::SpinPair SpinField::ImplPair() {
  return {*this,       maUpperRect,         maLowerRect, mbUpperIn,
          mbLowerIn,   mnSpinFlags,         SPINFIELD_UPPERHELD,
          mnSpinFlags, SPINFIELD_LOWERHELD, maRepeatTimer,
          (mnSpinFlags & SPINFIELD_REPEAT) != 0};
}

// ==== geometry and drawing ====

void SpinField::Resize() {
  if (!(mnSpinFlags & SPINFIELD_BUTTONS)) return;
  Size aSize = GetOutputSizePixel();
  short nW = aSize.Width(), nH = aSize.Height();
  short nLeft = nW - kButtonWidth;
  if (nW <= 0 || nH <= 0) {
    maUpperRect.SetEmpty();
    maLowerRect.SetEmpty();
  } else {
    maUpperRect = Rectangle(Point(nLeft, 0), Point(nW - 1, (nH - 1) / 2));
    maLowerRect = Rectangle(Point(nLeft, (nH - 1) / 2), Point(nW - 1, nH - 1));
  }
  if (SpinField* pInner = ImplInnerField())
    WinSetWindowPos(pInner->GethFrameWnd(), 0, 0, 0, nLeft > 0 ? nLeft : 0, nH > 0 ? nH : 0,
                    SWP_SIZE | SWP_MOVE | SWP_NOADJUST);
  Invalidate();
}

void SpinField::Paint(const Rectangle& rRect) {
  if (mnSpinFlags & SPINFIELD_BUTTONS) {
    BOOL bEnabled = IsEnabled();
    internal::DrawSpinPair(*this, maUpperRect, maLowerRect, mbUpperIn, mbLowerIn, bEnabled,
                           bEnabled, FALSE);
  }
  Window::Paint(rRect);
}

void SpinField::Enable() {
  if (IsEnabled()) return;
  Window::Enable();
  if (mnSpinFlags & SPINFIELD_BUTTONS) {
    Invalidate(maUpperRect);
    Invalidate(maLowerRect);
  }
}

void SpinField::Disable() {
  if (!IsEnabled()) return;
  Window::Disable();
  if (mnSpinFlags & SPINFIELD_BUTTONS) {
    Invalidate(maUpperRect);
    Invalidate(maLowerRect);
  }
}

// ==== mouse ====

void SpinField::MouseButtonDown(const MouseEvent& rMEvt) {
  // The pair is one control: a click on the buttons of a field whose text has the focus
  // does not move it.
  if (!ImplHasTextFocus()) {
    mnSpinFlags |= SPINFIELD_CLICKFOCUS;
    internal::DestroyWatch aAlive(*this);
    GrabFocus();
    if (aAlive.IsDead()) return;
  }
  if (rMEvt.IsLeft() && IsEnabled()) ImplPair().Press(rMEvt.GetPosPixel());
  Window::MouseButtonDown(rMEvt);
}

void SpinField::MouseMove(const MouseEvent& rMEvt) {
  ImplPair().Move(rMEvt);
  Window::MouseMove(rMEvt);
}

void SpinField::MouseButtonUp(const MouseEvent& rMEvt) {
  int nStep = rMEvt.IsLeft() ? ImplPair().Release() : 0;
  Window::MouseButtonUp(rMEvt);
  internal::SpinStep(*this, nStep);
}

long SpinField::Timeout(Timer*) {
  internal::SpinStep(*this, ImplPair().Tick());
  return 0;
}

// ==== keys, focus, modification ====

void SpinField::KeyInput(const KeyEvent& rKEvt) {
  // The outer field (a formatted field) filters the keys.
  if (mpOuterField) {
    mpOuterField->KeyInput(rKEvt);
    return;
  }
  const KeyCode& rCode = rKEvt.GetKeyCode();
  if (!rCode.GetModifier()) {
    switch (rCode.GetCode()) {
      case KEY_UP: Up(); return;
      case KEY_DOWN: Down(); return;
      case KEY_PAGEUP: Last(); return;
      case KEY_PAGEDOWN: First(); return;
      default: break;
    }
  }
  // The entry field's own: not handled here, so the PM control gets it.
  ImplTextField()->Window::KeyInput(rKEvt);
}

void SpinField::GetFocus() {
  SpinField* pInner = ImplInnerField();
  if ((mnSpinFlags & SPINFIELD_BUTTONS) && pInner && HasFocus()) {
    // Passed on to the inner field, which reports it. The passing flag stays until the
    // outer field has lost the focus to it, so that loss reaches no handler.
    pInner->mnSpinFlags = (BYTE)((pInner->mnSpinFlags & ~SPINFIELD_CLICKFOCUS) |
                                 (mnSpinFlags & SPINFIELD_CLICKFOCUS));
    mnSpinFlags &= (BYTE)~(SPINFIELD_CLICKFOCUS | SPINFIELD_PASSING);
    mnSpinFlags |= SPINFIELD_PASSING;
    pInner->GrabFocus();
    return;
  }
  if (mpOuterField) {
    if (mnSpinFlags & SPINFIELD_CLICKFOCUS)
      mnSpinFlags &= (BYTE)~SPINFIELD_CLICKFOCUS;
    else
      ChangeSelection(Selection(0, 0x7FFF));
    // The outer field's own (a formatted field's), which no longer holds the focus itself.
    mpOuterField->GetFocus();
    return;
  }
  if (!(mnSpinFlags & SPINFIELD_BUTTONS)) {
    if (mnSpinFlags & SPINFIELD_CLICKFOCUS)
      mnSpinFlags &= (BYTE)~SPINFIELD_CLICKFOCUS;
    else
      ChangeSelection(Selection(0, 0x7FFF));
  }
  Control::GetFocus();
}

void SpinField::LoseFocus() {
  if (mnSpinFlags & SPINFIELD_PASSING) {
    // The outer field losing the focus to its inner one.
    mnSpinFlags &= (BYTE)~SPINFIELD_PASSING;
    return;
  }
  if (mpOuterField) {
    ChangeSelection(Selection(0, 0));
    mpOuterField->LoseFocus();
    return;
  }
  // An outer field's selection lies in its inner one (forwarded); a plain field's own.
  if (!(mnSpinFlags & SPINFIELD_BUTTONS)) ChangeSelection(Selection(0, 0));
  Control::LoseFocus();
}

void SpinField::Modify() {
  if (mpOuterField) {
    mpOuterField->Modify();
    return;
  }
  // The handler is kept by the field holding the text; it is told of this field.
  ImplTextField()->maModifyHdl.Call(this);
}

void SpinField::Up() { maUpHdl.Call(this); }
void SpinField::Down() { maDownHdl.Call(this); }
void SpinField::First() { maFirstHdl.Call(this); }
void SpinField::Last() { maLastHdl.Call(this); }

Link SpinField::ChangeUpHdl(const Link& rLink) { return std::exchange(maUpHdl, rLink); }
Link SpinField::ChangeDownHdl(const Link& rLink) { return std::exchange(maDownHdl, rLink); }
Link SpinField::ChangeFirstHdl(const Link& rLink) { return std::exchange(maFirstHdl, rLink); }
Link SpinField::ChangeLastHdl(const Link& rLink) { return std::exchange(maLastHdl, rLink); }
