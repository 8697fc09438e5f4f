// The entry fields: Edit over a PM entry field, MultiLineEdit over a PM multi-line edit. A
// field with spin buttons keeps an inner field, to which every operation goes.
#include <utility>

#include "controls/ControlsImpl.h"
#include "controls/ListImpl.h"

#include "resource/ResImpl.h"

using internal::Send;

namespace {

// The most a PM entry field holds.
constexpr USHORT kEntryFieldLimit = 257;

}  // namespace

#define FORWARD(call)            \
  if (Edit* pInner = ImplInner()) \
  return pInner->call

Edit::Edit(Window* pParent, WindowStyle nStyle) : Control(RSC_EDIT, pParent, nStyle) {
  ImplInitEdit(RSC_EDIT);
}
Edit::Edit(short nType, Window* pParent, WindowStyle nStyle) : Control(nType, pParent, nStyle) {
  ImplInitEdit((USHORT)nType);
}
Edit::Edit(Window* pParent, const ResId& rResId) : Edit(pParent, rResId, RES_KEEPOPEN) {
  ImplReadRes();
}
Edit::Edit(Window* pParent, const ResId& rResId, ResKeep)
    : Control(pParent, internal::Typed(rResId, RSC_EDIT), RES_KEEPOPEN) {
  ImplInitEdit(rResId.GetRT());
}

MultiLineEdit::MultiLineEdit(Window* pParent, WindowStyle nStyle)
    : Edit(RSC_MULTILINEEDIT, pParent, nStyle) {}
MultiLineEdit::MultiLineEdit(Window* pParent, const ResId& rResId)
    : Edit(pParent, internal::Typed(rResId, RSC_MULTILINEEDIT), RES_KEEPOPEN) {
  ImplReadRes();
}

void Edit::ImplInitEdit(USHORT nType) {
  mbModified = 0;
  // The spin and formatted fields keep the entry field's default limit, which holds every
  // text they write.
  if (nType >= RSC_SPINFIELD && nType <= RSC_TIMEFIELD) {
    mnMaxTextLen = 0xFFFF;
    return;
  }
  ChangeMaxTextLen(0xFFFF);
}

// u16 maximum text length (0: the default stays).
void Edit::ImplReadRes(BOOL bClose) {
  USHORT nLen = 0;
  if (!ImplReadWords(&nLen, 1)) return;
  if (nLen) ChangeMaxTextLen(nLen);
  if (bClose) CloseRes();
}

Edit* Edit::ImplInner() const { return static_cast<Edit*>(mpInnerField); }
BOOL Edit::ImplIsMulti() const { return (mnKind & WINKIND_MULTILINEEDIT) != 0; }

void Edit::Modify() {
  FORWARD(Modify());
  maModifyHdl.Call(this);
}

Link Edit::ChangeModifyHdl(const Link& rLink) {
  FORWARD(ChangeModifyHdl(rLink));
  return std::exchange(maModifyHdl, rLink);
}

BOOL Edit::IsModified() const {
  FORWARD(IsModified());
  return mbModified != 0;
}

void Edit::ClearModifyFlag() {
  FORWARD(ClearModifyFlag());
  mbModified = 0;
}

USHORT Edit::ChangeMaxTextLen(USHORT nLen) {
  FORWARD(ChangeMaxTextLen(nLen));
  USHORT nOld = mnMaxTextLen;
  mnMaxTextLen = nLen;
  if (!mhWnd) return nOld;
  String aText = GetText();
  if (ImplIsMulti()) {
    if (nLen != 0xFFFF && aText.Len() > nLen) aText = aText.Copy(0, nLen);
    SetText(aText);
    Send(*this, MLM_SETTEXTLIMIT, MPFROMLONG(nLen));
  } else {
    // A combo box's field takes what a chosen entry brings (the 8192-byte buffer's text).
    USHORT nCap = (mnKind & WINKIND_COMBOBOX) ? internal::kEntryTextMax : kEntryFieldLimit;
    USHORT nLimit = nLen > nCap ? nCap : nLen;
    if (aText.Len() > nLimit) aText = aText.Copy(0, nLimit);
    SetText(aText);
    Send(*this, EM_SETTEXTLIMIT, MPFROMSHORT(nLimit));
  }
  return nOld;
}

USHORT Edit::GetMaxTextLen() const {
  FORWARD(GetMaxTextLen());
  return mnMaxTextLen;
}

// MLE insertion points count a line end once where the window text has CR LF.
namespace {

LONG LineFromChar(const Window& r, LONG nPoint) {
  return LONGFROMMR(Send(r, MLM_LINEFROMCHAR, MPFROMLONG(nPoint)));
}

// The insertion point of a window text position: the last point i with i + (line ends
// before i) <= nPos. Searched, because a short formula misses runs of empty lines; a position
// inside a CR LF is the line end's point.
LONG ToInsertionPoint(const Window& r, LONG nPos) {
  LONG nLow = 0, nHigh = nPos;
  while (nLow < nHigh) {
    LONG nMid = nLow + (nHigh - nLow + 1) / 2;
    if (nMid + LineFromChar(r, nMid) <= nPos)
      nLow = nMid;
    else
      nHigh = nMid - 1;
  }
  return nLow;
}

}  // namespace

Selection Edit::ChangeSelection(const Selection& rSel) {
  FORWARD(ChangeSelection(rSel));
  Selection aOld = GetSelection();
  internal::Suppress aSuppress(*this);
  if (ImplIsMulti()) {
    LONG nStart = ToInsertionPoint(*this, rSel.Min() < 0 ? 0 : rSel.Min());
    LONG nEnd = ToInsertionPoint(*this, rSel.Max() < 0 ? 0 : rSel.Max());
    Send(*this, MLM_SETSEL, MPFROMLONG(nStart), MPFROMLONG(nEnd));
  } else {
    Send(*this, EM_SETSEL, MPFROM2SHORT(rSel.Min(), rSel.Max()));
    Send(*this, EM_SETINSERTMODE, MPFROMSHORT(1));
  }
  return aOld;
}

Selection Edit::GetSelection() const {
  FORWARD(GetSelection());
  if (ImplIsMulti()) {
    ULONG n = LONGFROMMR(Send(*this, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINMAXSEL)));
    LONG nStart = n & 0xFFFF, nEnd = n >> 16;
    return Selection((short)(nStart + LineFromChar(*this, nStart)),
                     (short)(nEnd + LineFromChar(*this, nEnd)));
  }
  ULONG n = LONGFROMMR(Send(*this, EM_QUERYSEL));
  return Selection((short)(n & 0xFFFF), (short)(n >> 16));
}

void Edit::ReplaceSelected(const String& rStr) {
  FORWARD(ReplaceSelected(rStr));
  if (ImplIsMulti()) {
    internal::Suppress aSuppress(*this);
    Send(*this, MLM_INSERT, MPFROMP(rStr.GetStr()));
    return;
  }
  Selection aSel = GetSelection();
  aSel.Justify();
  DeleteSelected();
  String aText = GetText();
  aText.Insert(rStr, (USHORT)aSel.Min());
  SetText(aText);
}

void Edit::DeleteSelected() {
  FORWARD(DeleteSelected());
  internal::Suppress aSuppress(*this);
  Send(*this, ImplIsMulti() ? MLM_CLEAR : EM_CLEAR);
}

void Edit::Cut() {
  FORWARD(Cut());
  internal::Suppress aSuppress(*this);
  Send(*this, ImplIsMulti() ? MLM_CUT : EM_CUT);
}

void Edit::Copy() {
  FORWARD(Copy());
  Send(*this, ImplIsMulti() ? MLM_COPY : EM_COPY);
}

void Edit::Paste() {
  FORWARD(Paste());
  internal::Suppress aSuppress(*this);
  Send(*this, ImplIsMulti() ? MLM_PASTE : EM_PASTE);
}

String Edit::GetSelected() const {
  FORWARD(GetSelected());
  Selection aSel = GetSelection();
  aSel.Justify();
  return GetText().Copy((USHORT)aSel.Min(), (USHORT)(aSel.Max() - aSel.Min()));
}
