// Control: the base of every control. Creation of the PM controls by window type, the id
// binding, the focus frame and the control texts with mnemonic marks.
#include <cstring>
#include <new>

#include <utility>

#include "controls/ControlsImpl.h"

#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"

namespace {

BOOL IsPushType(USHORT n) {
  return (n >= RSC_PUSHBUTTON && n <= RSC_HELPBUTTON) || n == RSC_MOREBUTTON;
}
// The buttons after which a push button does not start a group (323 to 330).
BOOL IsButtonType(USHORT n) { return n >= RSC_BUTTON && n <= RSC_SYMBOLBUTTON; }

BOOL IsStandardDialog(Window* pWin) {
  return pWin && (WindowAccess::Kind(*pWin) & WINKIND_SYSDIALOG);
}

// The PM class and style of a control type; FALSE for a type that is no PM control.
BOOL PMClassOf(USHORT nType, WindowStyle nStyle, Window* pParent, PCSZ& rClass, ULONG& rStyle) {
  USHORT nPrev = pParent ? WindowAccess::PrevChildType(*pParent) : RSC_NOTYPE;
  const ULONG kGroupTab = WS_GROUP | WS_TABSTOP;
  auto align = [&](ULONG nLeft, ULONG nRight, ULONG nCenter) {
    if (nStyle & WINSTYLE_LEFT) return nLeft;
    if (nStyle & WINSTYLE_RIGHT) return nRight;
    if (nStyle & WINSTYLE_CENTER) return nCenter;
    return nLeft;
  };
  BOOL bCheckGroup = !(nPrev == RSC_CHECKBOX || nPrev == RSC_TRISTATEBOX ||
                       (nPrev == RSC_PUSHBUTTON && IsStandardDialog(pParent)));
  const ULONG kHorz = (nStyle & (WINSTYLE_HSCROLL | WINSTYLE_AUTOHSCROLL)) ? 0x08 : 0;
  // The combo box and the formatted boxes built on it (355 to 360).
  if (nType == RSC_COMBOBOX || (nType >= 355 && nType <= 360)) {
    rClass = WC_COMBOBOX;
    rStyle = kGroupTab | ((nStyle & WINSTYLE_DROPDOWN) ? CBS_DROPDOWN : CBS_SIMPLE) | kHorz;
    return TRUE;
  }
  switch (nType) {
    case RSC_LISTBOX:
      if (nStyle & WINSTYLE_DROPDOWN) {
        rClass = WC_COMBOBOX;
        rStyle = kGroupTab | CBS_DROPDOWNLIST | kHorz;
      } else {
        rClass = WC_LISTBOX;
        rStyle = kGroupTab | LS_NOADJUSTPOS | kHorz;
      }
      return TRUE;
    case RSC_MULTILISTBOX:
      rClass = WC_LISTBOX;
      rStyle = kGroupTab | ((nStyle & WINSTYLE_EXTENDEDSEL) ? (LS_EXTENDEDSEL | LS_NOADJUSTPOS)
                                                            : (LS_MULTIPLESEL | LS_NOADJUSTPOS)) |
               kHorz;
      return TRUE;
    case RSC_PUSHBUTTON:
    case RSC_OKBUTTON:
    case RSC_CANCELBUTTON:
    case RSC_HELPBUTTON:
    case RSC_MOREBUTTON:
      rClass = WC_BUTTON;
      rStyle = BS_PUSHBUTTON;
      if (nStyle & WINSTYLE_DEFBUTTON) rStyle |= BS_DEFAULT;
      if (nType == RSC_HELPBUTTON) rStyle |= BS_NOPOINTERFOCUS;
      if (!IsButtonType(nPrev)) rStyle |= kGroupTab;
      return TRUE;
    case RSC_RADIOBUTTON:
      rClass = WC_BUTTON;
      rStyle = BS_AUTORADIOBUTTON | (nPrev == RSC_RADIOBUTTON ? 0 : kGroupTab);
      return TRUE;
    case RSC_CHECKBOX:
    case RSC_TRISTATEBOX:
      rClass = WC_BUTTON;
      rStyle = (nType == RSC_CHECKBOX ? BS_AUTOCHECKBOX : BS_3STATE) | (bCheckGroup ? kGroupTab : 0);
      return TRUE;
    case RSC_EDIT:
      rClass = WC_ENTRYFIELD;
      rStyle = kGroupTab | ES_AUTOSCROLL | align(ES_LEFT, ES_RIGHT, ES_CENTER);
      if (nStyle & WINSTYLE_BORDER) rStyle |= ES_MARGIN;
      if (nStyle & WINSTYLE_PASSWORD) rStyle |= ES_UNREADABLE;
      if (nStyle & WINSTYLE_READONLY) rStyle |= ES_READONLY;
      return TRUE;
    case RSC_SPINFIELD:
    case RSC_PATTERNFIELD:
    case RSC_NUMERICFIELD:
    case RSC_METRICFIELD:
    case RSC_CURRENCYFIELD:
    case RSC_DATEFIELD:
    case RSC_TIMEFIELD:
      // The fields of spin fields and formatted fields: no hidden text.
      rClass = WC_ENTRYFIELD;
      rStyle = kGroupTab | ES_AUTOSCROLL | align(ES_LEFT, ES_RIGHT, ES_CENTER);
      if (nStyle & WINSTYLE_BORDER) rStyle |= ES_MARGIN;
      if (nStyle & WINSTYLE_READONLY) rStyle |= ES_READONLY;
      return TRUE;
    case RSC_MULTILINEEDIT:
      rClass = WC_MLE;
      rStyle = kGroupTab;
      if (nStyle & WINSTYLE_BORDER) rStyle |= MLS_BORDER;
      if (nStyle & WINSTYLE_READONLY) rStyle |= MLS_READONLY;
      rStyle |= (nStyle & WINSTYLE_HSCROLL) ? MLS_HSCROLL : MLS_WORDWRAP;
      if (nStyle & WINSTYLE_VSCROLL) rStyle |= MLS_VSCROLL;
      return TRUE;
    case RSC_FIXEDTEXT:
      rClass = WC_STATIC;
      rStyle = SS_TEXT | DT_MNEMONIC | align(DT_LEFT, DT_RIGHT, DT_CENTER);
      if (!(nStyle & WINSTYLE_NOWORDBREAK)) rStyle |= DT_WORDBREAK;
      return TRUE;
    case RSC_GROUPBOX:
      rClass = WC_STATIC;
      rStyle = WS_GROUP | DT_MNEMONIC | SS_GROUPBOX;
      return TRUE;
    case RSC_SCROLLBAR:
      rClass = WC_SCROLLBAR;
      rStyle = (nStyle & WINSTYLE_HORZ) ? SBS_HORZ : SBS_VERT;
      return TRUE;
    default: return FALSE;
  }
}

void ReportNotCreated() {
  if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
}

}  // namespace

namespace internal {

ULONG gnFocusFramesShown = 0;

const BYTE* EmbeddedRecord(ResMgr& rMgr, USHORT nType) {
  USHORT nAvail = rMgr.GetLocalAvail();
  const BYTE* p = static_cast<const BYTE*>(rMgr.GetPosition());
  if (nAvail < 8 || ReadU16(p + 2) != nType) return nullptr;
  USHORT nGlobal = ReadU16(p + 4), nLocal = ReadU16(p + 6);
  if (nLocal < 8 || nGlobal < nLocal || nGlobal > nAvail) return nullptr;
  return p;
}

BOOL ReadResWords(ResMgr& rMgr, USHORT* pWords, USHORT nCount) {
  if (rMgr.GetLocalAvail() < 2 * nCount) return FALSE;
  const BYTE* p = static_cast<const BYTE*>(rMgr.GetPosition());
  for (USHORT i = 0; i < nCount; ++i) pWords[i] = ReadU16(p + 2 * i);
  rMgr.Increment(USHORT(2 * nCount));
  return TRUE;
}

Window* ControlFromId(USHORT nId) {
  QXDATA* d = Data();
  return d && d->mpWinIdIndex ? static_cast<Window*>(d->mpWinIdIndex->Get(nId)) : nullptr;
}

Suppress::Suppress(Window& r) : mrWin(r) {
  ULONG& rState = WindowAccess::State(r);
  mbWas = (rState & WINSTATE_BUILDING) != 0;
  rState |= WINSTATE_BUILDING;
}

Suppress::~Suppress() {
  if (!mbWas) WindowAccess::State(mrWin) &= ~WINSTATE_BUILDING;
}

// The window types' creator for the PM controls: the PM window with the class and style of
// the type, bound to the object by its id in the window index and subclassed.
void CreatePMControl(Window& r, short nType, WindowStyle nStyle) {
  QXDATA* d = Data();
  const WindowTypeRow* pRow = FindWindowType((USHORT)nType);
  ULONG nKind = pRow ? pRow->mnKind : WINKIND_CONTROL;
  if (IsPushType((USHORT)nType) && (nStyle & WINSTYLE_DEFBUTTON)) nKind |= WINKIND_DEFBUTTON;
  if ((nKind & (WINKIND_LISTBOX | WINKIND_COMBOBOX)) && !(nKind & WINKIND_MULTISEL) &&
      (nStyle & WINSTYLE_DROPDOWN))
    nKind |= WINKIND_DROPDOWN;
  WindowAccess::Kind(r) = nKind;
  Window* pParent = r.GetParent();
  PCSZ pClass = nullptr;
  ULONG nPMStyle = 0;
  if (!PMClassOf((USHORT)nType, nStyle, pParent, pClass, nPMStyle)) return;
  if (nStyle & WINSTYLE_TABSTOP) nPMStyle |= WS_TABSTOP;
  if (nStyle & WINSTYLE_GROUP) nPMStyle |= WS_GROUP;

  BOOL bInDialog = pParent && (WindowAccess::Kind(*pParent) & WINKIND_DIALOG);
  HWND hParent = !pParent ? HWND_DESKTOP
                          : bInDialog ? pParent->GethFrameWnd() : pParent->GethWnd();
  HWND hOwner = ControlOwner(pParent, nKind, hParent);

  LONG nCX = 0, nCY = 0;
  if (nType == RSC_SCROLLBAR) {
    nCX = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    nCY = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  }
  uint32_t nId = d && d->mpWinIdIndex ? d->mpWinIdIndex->Insert(&r) : UNIQUEINDEX_ENTRY_NOTFOUND;
  if (nId == UNIQUEINDEX_ENTRY_NOTFOUND) {
    ReportNotCreated();
    return;
  }
  HWND hFrame = 0, hIn = hParent;
  ULONG nVisible = 0;
  if ((nType == RSC_FIXEDTEXT || nType == RSC_GROUPBOX) && (nStyle & WINSTYLE_BORDER)) {
    hFrame = WinCreateWindow(hParent, "QXFRAME221WA", "", 0, 0, 0, 0, 0, hParent, HWND_BOTTOM,
                             1, nullptr, nullptr);
    if (hFrame) WinSetWindowPtr(hFrame, 0, &r);
    hIn = hFrame;
    nVisible = WS_VISIBLE;  // shown and hidden with its frame
  }
  // Below its older siblings: groups and the tab order follow the order of creation.
  HWND hWnd = hIn ? WinCreateWindow(hIn, pClass, "", nPMStyle | nVisible, 0, 0, nCX, nCY, hOwner,
                                    HWND_BOTTOM, (ULONG)nId, nullptr, nullptr)
                  : 0;
  if (!hWnd) {
    d->mpWinIdIndex->Remove(nId);
    if (hFrame) WinDestroyWindow(hFrame);
    ReportNotCreated();
    return;
  }
  if (bInDialog) internal::DialogInnerToBottom(*pParent);
  WindowAccess::SavedProc(r) = WinSubclassWindow(hWnd, ControlProc);
  if ((nKind & WINKIND_LISTBOX) && (nKind & WINKIND_DROPDOWN)) {
    // A drop-down list box's entry field goes through the library first.
    for (HWND h = WinQueryWindow(hWnd, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
      char aClass[8] = {};
      if (!WinQueryClassName(h, sizeof aClass, aClass) || std::strcmp(aClass, "#6") != 0) continue;
      PFNWP pfnOld = WinSubclassWindow(h, DDLBEditProc);
      if (d && pfnOld != DDLBEditProc) d->mpfnDDLBEditProc = pfnOld;
      break;
    }
  }
  WindowAccess::Wnd(r) = hWnd;
  WindowAccess::FrameWnd(r) = hFrame ? hFrame : hWnd;
  // The OK, Cancel and Help buttons are labelled in the application's language; a record's
  // text comes after this.
  Application* pApp = GetpApp();
  if (pApp && nType >= RSC_OKBUTTON && nType <= RSC_HELPBUTTON) {
    International aIntl = pApp->GetAppInternational();
    const String& rText = nType == RSC_OKBUTTON       ? aIntl.GetOKButtonText()
                          : nType == RSC_CANCELBUTTON ? aIntl.GetCancelButtonText()
                                                      : aIntl.GetHelpButtonText();
    r.SetText(rText);
  }
  // Its font and background reach it as presentation parameters; a push button's face and a
  // dialog's controls keep the system colours for the window and face brushes.
  BYTE nPM = internal::PMCONTROL_ON;
  if (nKind & WINKIND_MULTILINEEDIT) nPM |= internal::PMCONTROL_MLE;
  const ULONG kChoiceButtons = WINKIND_RADIOBUTTON | WINKIND_CHECKBOX | WINKIND_TRISTATEBOX;
  if (bInDialog || ((nKind & WINKIND_PUSHBUTTON) && !(nKind & kChoiceButtons)))
    nPM |= internal::PMCONTROL_OWNFACE;
  internal::DeviceAccess::PMControl(r) = nPM;
  SWP aSwp{};
  if (WinQueryWindowPos(hWnd, &aSwp)) {
    WindowAccess::OutWidth(r) = (short)aSwp.cx;
    WindowAccess::OutHeight(r) = (short)aSwp.cy;
  }
}

}  // namespace internal

// ==== construction ====

Control::Control(Window* pParent, WindowStyle nStyle) : Window(RSC_CONTROL, pParent, nStyle) {
  ImplInitControl();
}

Control::Control(short nType, Window* pParent, WindowStyle nStyle)
    : Window(nType, pParent, nStyle) {
  ImplInitControl();
}

Control::Control(Window* pParent, const ResId& rResId) : Control(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}

Control::Control(Window* pParent, const ResId& rResId, ResKeep)
    : Control(pParent, internal::Typed(rResId, RSC_CONTROL), RES_KEEPOPEN, internal::ResErrorCount()) {}

Control::Control(Window* pParent, const ResId& rResId, ResKeep, ULONG nErrorsBefore)
    : Window(pParent, rResId, RES_KEEPOPEN) {
  ImplInitControl();
  // A refused window part leaves the control hidden; the tool box shows itself later.
  if (internal::ResErrorCount() != nErrorsBefore)
    mnState |= WINSTATE_RESREFUSED;
  else if (!(rResId.GetStyle() & WINSTYLE_HIDE) && rResId.GetRT() != RSC_TOOLBOX)
    Show();
}

BOOL Control::ImplResRefused() const { return (mnState & WINSTATE_RESREFUSED) != 0; }

BOOL Control::ImplReadWords(USHORT* pWords, USHORT nCount) {
  if (ImplResRefused()) return FALSE;
  if (!IsResOpen() || !internal::ReadResWords(*GetResManager(), pWords, nCount)) {
    ImplResFailed();
    return FALSE;
  }
  return TRUE;
}

void* Control::ImplEmbeddedRes(USHORT nType) {
  if (ImplResRefused()) return nullptr;
  const BYTE* p = IsResOpen() ? internal::EmbeddedRecord(*GetResManager(), nType) : nullptr;
  if (!p) ImplResFailed();
  return const_cast<BYTE*>(p);
}

void* Control::ImplMaskedEmbeddedRes(USHORT nType) {
  USHORT nMask = 0;
  if (!ImplReadWords(&nMask, 1)) return nullptr;
  if (nMask & 0x0001) return ImplEmbeddedRes(nType);
  CloseRes();
  return nullptr;
}

BOOL Control::ImplEmbeddedResEnd(void* pRec, ULONG nErrors) {
  if (internal::ResErrorCount() != nErrors) {  // reported by the image
    CloseRes();
    Hide();
    return FALSE;
  }
  GetResManager()->Increment(internal::ReadU16(static_cast<BYTE*>(pRec) + 4));
  CloseRes();
  return TRUE;
}

void Control::ImplInitControl() {
  maGetFocusHdl = Link();
  maLoseFocusHdl = Link();
  maFocusRect = Rectangle();
  mbFocusShown = 0;
  // The control list of a system dialog being built.
  auto pAdd = internal::DlgHooks().mpAddSysDialogControl;
  if (pAdd && internal::IsSysDialogListed(mnKind)) pAdd(this);
}

void Control::ImplResFailed() {
  internal::ResError();
  CloseRes();
  Hide();
  {
    internal::Suppress aSuppress(*this);
    SetText(String());
  }
}

Control::~Control() {
  if (mbFocusShown) --internal::gnFocusFramesShown;
  // A dialog forgets its OK or cancel button, so that Esc does not press a button that is gone.
  // The PM control outlives its object only while its parent lives (a parent destroyed first
  // has destroyed it and cleared mhWnd), so only then is the parent there to be told.
  if (mhWnd && mpParent && (WindowAccess::Kind(*mpParent) & WINKIND_DIALOG)) {
    Dialog& rDlg = static_cast<Dialog&>(*mpParent);
    for (Window** pp : {&DialogAccess::OKButton(rDlg), &DialogAccess::CancelButton(rDlg)})
      if (*pp == this) *pp = nullptr;
  }
  // The PM control goes back to its own procedure, so that it frees its state when it is
  // destroyed after the object has left the index.
  if (mpfnSavedProc && mhWnd) WinSubclassWindow(mhWnd, mpfnSavedProc);
  if (mhWnd && (mnKind & WINKIND_CONTROL) && !(mnKind & WINKIND_LIBCONTROL)) {
    QXDATA* d = internal::Data();
    USHORT nId = WinQueryWindowUShort(mhWnd, QWS_ID);
    if (d && d->mpWinIdIndex && d->mpWinIdIndex->Get(nId) == this) d->mpWinIdIndex->Remove(nId);
  }
}

namespace internal {

void ForgetPMControl(Window& rWin) {
  QXDATA* d = Data();
  HWND hWnd = WindowAccess::Wnd(rWin);
  USHORT nId = WinQueryWindowUShort(hWnd, QWS_ID);
  if (d && d->mpWinIdIndex && d->mpWinIdIndex->Get(nId) == &rWin) d->mpWinIdIndex->Remove(nId);
  DeviceAccess::ReleasePS(rWin);
  WindowAccess::PSWindow(rWin) = 0;
  if (WindowAccess::FrameWnd(rWin) == hWnd) WindowAccess::FrameWnd(rWin) = 0;
  WindowAccess::Wnd(rWin) = 0;
}

}  // namespace internal

// ==== handlers ====

void Control::GetFocus() { maGetFocusHdl.Call(this); }
void Control::LoseFocus() { maLoseFocusHdl.Call(this); }

Link Control::ChangeGetFocusHdl(const Link& rLink) {
  return std::exchange(maGetFocusHdl, rLink);
}

Link Control::ChangeLoseFocusHdl(const Link& rLink) {
  return std::exchange(maLoseFocusHdl, rLink);
}

// ==== focus frame ====

// Draws the stored rectangle inverted: drawn twice it is gone.
void Control::ImplDrawFocus() {
  HPS hPS = WinGetPS(mhWnd);
  if (!hPS) return;
  Rectangle aPix = LogicToPixel(maFocusRect);
  LONG nH = GetOutputSizePixel().Height();
  POINTL aFrom{aPix.Left(), nH - aPix.Top() - 1};
  POINTL aTo{aPix.Right(), nH - aPix.Bottom() - 1};
  LONG nType = GpiQueryLineType(hPS), nMix = GpiQueryMix(hPS);
  GpiSetLineType(hPS, LINETYPE_ALTERNATE);
  GpiSetMix(hPS, FM_INVERT);
  GpiMove(hPS, &aFrom);
  GpiBox(hPS, DRO_OUTLINE, &aTo, 2, 2);
  GpiSetLineType(hPS, nType);
  GpiSetMix(hPS, nMix);
  WinReleasePS(hPS);
}

void Control::ShowFocus(const Rectangle& rRect) {
  if (mbFocusShown && rRect == maFocusRect) return;
  if (mbFocusShown)
    ImplDrawFocus();
  else
    ++internal::gnFocusFramesShown;
  maFocusRect = rRect;
  ImplDrawFocus();
  mbFocusShown = 1;
  // Drawn again after each repaint: the step after the messages runs while frames are shown.
  internal::AfterMsgDue();
}

void Control::HideFocus() {
  if (!mbFocusShown) return;
  ImplDrawFocus();
  mbFocusShown = 0;
  --internal::gnFocusFramesShown;
}

// ==== control texts ====

namespace {

// t without its mnemonic marks: a '~' goes unless it follows another '~' it doubles.
String StripMnemonic(const String& rText) {
  String aOut;
  USHORT nLen = rText.Len();
  for (USHORT i = 0; i < nLen; ++i) {
    char c = rText[i];
    if (c == '~') {
      if (i + 1 < nLen && rText[(USHORT)(i + 1)] == '~') {
        aOut += '~';
        ++i;
      }
      continue;
    }
    aOut += c;
  }
  return aOut;
}

}  // namespace

Size Control::GetCtrlTextSize(const String& rText, USHORT nIndex, USHORT nLen) const {
  return GetTextSize(StripMnemonic(rText.Copy(nIndex, nLen)));
}

void Control::DrawCtrlText(const Point& rPos, const String& rText, USHORT nIndex, USHORT nLen,
                           BOOL bDisabled) {
  String aText = rText.Copy(nIndex, nLen);
  if (!aText.Len()) return;
  if (!internal::DeviceAccess::GetPS(*this)) return;
  // The font and its colours realised (a text query does it), as every text output does.
  Size aSize = GetCtrlTextSize(aText, 0, 0xFFFF);
  HPS hPS = GethPS();
  if (!hPS) return;
  Point aPos = LogicToPixel(rPos);
  LONG nH = GetOutputSizePixel().Height();
  RECTL aRect;
  aRect.xLeft = aPos.X();
  aRect.xRight = aPos.X() + aSize.Width();
  aRect.yTop = nH - aPos.Y();
  aRect.yBottom = aRect.yTop - aSize.Height();
  ULONG nFlags = DT_MNEMONIC;
  LONG nBack = internal::ToPMColor(GetBackgroundBrush().GetColor());
  if (bDisabled || !IsEnabled()) {
    nFlags |= DT_HALFTONE;
    if (GetFont().IsTransparent()) nBack = internal::ToPMColor(GetPixel(rPos));
  }
  WinDrawText(hPS, aText.Len(), aText.GetStr(), &aRect, internal::ToPMColor(GetFont().GetColor()),
              nBack, nFlags);
}
