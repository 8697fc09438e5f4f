// Cursor: the text cursor. One platform cursor exists at a time, for the focus window.
#include "window/WindowImpl.h"

namespace internal {

// Rebuilds the platform cursor from the focus window's Cursor, removing the old one first. With no
// focus window, or a missing or hidden Cursor, it stops after that removal.
void MakeCursor() {
  QXDATA* d = Data();
  if (!d) return;
  Window* pWin = d->mpFocusWin;
  if (d->mbCursorVisible) {
    if (pWin) WinDestroyCursor(pWin->GethWnd());
    d->mbCursorVisible = FALSE;
  }
  if (!pWin || !pWin->GetCursor() || !pWin->GetCursor()->IsVisible()) return;
  const Cursor& r = *pWin->GetCursor();
  Size aSize = pWin->LogicToPixel(r.GetSize());
  Point aPos = pWin->LogicToPixel(r.GetPos());
  // The platform wants the bottom-left corner, counted from the bottom.
  LONG nPMY = pWin->GetOutputSizePixel().Height() - aPos.Y() - aSize.Height() - 1;
  WinCreateCursor(pWin->GethWnd(), aPos.X(), nPMY, aSize.Width(), aSize.Height(), CURSOR_FLASH,
                  nullptr);
  WinShowCursor(pWin->GethWnd(), TRUE);
  d->mbCursorVisible = TRUE;
}

// Needs the focus window's handle, so it must run before mpFocusWin is cleared or changed, as
// Window's destructor does.
void DestroyCursor() {
  QXDATA* d = Data();
  if (d && d->mpFocusWin && d->mbCursorVisible) {
    WinDestroyCursor(d->mpFocusWin->GethWnd());
    d->mbCursorVisible = FALSE;
  }
}

}  // namespace internal

namespace {

// After a move or resize of the focus window's cursor while the platform cursor stands: made
// again where it is shown, taken down where it is hidden.
void Remake(BOOL bFocusCursor, BOOL bVisible) {
  // bFocusCursor is tested first because ImplIsFocusCursor is true only when Data() is non-null,
  // which makes the dereference valid.
  if (!bFocusCursor || !internal::Data()->mbCursorVisible) return;
  if (bVisible)
    internal::MakeCursor();
  else
    internal::DestroyCursor();
}

}  // namespace

BOOL Cursor::ImplIsFocusCursor() const {
  QXDATA* d = internal::Data();
  return d && d->mpFocusWin && d->mpFocusWin->GetCursor() == this;
}

Cursor::Cursor(const Cursor& r)
    : mnSlant(r.mnSlant), maSize(r.maSize), maPos(r.maPos), mbVisible(r.mbVisible) {}

Cursor::~Cursor() {
  QXDATA* d = internal::Data();
  if (ImplIsFocusCursor() && d->mbCursorVisible) internal::DestroyCursor();
}

Cursor& Cursor::operator=(const Cursor& r) {
  mnSlant = r.mnSlant;
  maSize = r.maSize;
  maPos = r.maPos;
  mbVisible = r.mbVisible;
  // MakeCursor also covers a hidden source: it destroys the standing cursor and creates none.
  if (ImplIsFocusCursor() && internal::Data()->mbCursorVisible) internal::MakeCursor();
  return *this;
}

void Cursor::Show() {
  if (mbVisible) return;
  // Must be set before MakeCursor, which returns early for a Cursor that is not visible.
  mbVisible = TRUE;
  if (!ImplIsFocusCursor()) return;
  QXDATA* d = internal::Data();
  // mbCursorVisible records that a platform cursor exists, not that it shows. Hide leaves it TRUE,
  // so a following Show only unhides that cursor.
  if (d->mbCursorVisible)
    WinShowCursor(d->mpFocusWin->GethWnd(), TRUE);
  else
    internal::MakeCursor();
}

void Cursor::Hide() {
  // A repeated Hide sends nothing, so calls to WinShowCursor stay paired with those from Show.
  if (!mbVisible) return;
  mbVisible = FALSE;
  QXDATA* d = internal::Data();
  if (ImplIsFocusCursor() && d->mbCursorVisible) WinShowCursor(d->mpFocusWin->GethWnd(), FALSE);
}

Point Cursor::ChangePos(const Point& rPos) {
  Point aOld = maPos;
  maPos = rPos;
  // Unlike ChangeSize, this remakes the cursor even when the position is unchanged.
  Remake(ImplIsFocusCursor(), mbVisible);
  return aOld;
}

Size Cursor::ChangeSize(const Size& rSize) {
  Size aOld = maSize;
  if (rSize == maSize) return aOld;
  maSize = rSize;
  Remake(ImplIsFocusCursor(), mbVisible);
  return aOld;
}

short Cursor::ChangeSlant(short nSlant) {
  short nOld = mnSlant;
  // MakeCursor does not use the slant, so nothing on screen needs remaking.
  mnSlant = nSlant;
  return nOld;
}

BOOL Cursor::operator==(const Cursor& r) const {
  return maPos == r.maPos && maSize == r.maSize && mnSlant == r.mnSlant &&
         mbVisible == r.mbVisible;
}
