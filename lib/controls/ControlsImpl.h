// Declarations shared inside the controls subsystem: access to the controls' fields for the
// notification rows and the control window procedure, and the creation of the PM controls.
#pragma once
#include <qx/controls.h>

#include "window/DialogImpl.h"
#include "window/WindowImpl.h"

// The radio button's checked flag (window state bit): the last check state the library set
// or saw. Set by the library and cleared when the button is told BM_SETCHECK (0).
#define WINSTATE_RADIOCHECKED 0x00080000UL
// The record of a control built from a resource was refused by the window's part.
#define WINSTATE_RESREFUSED 0x00100000UL
// The focus of a push, radio, check or three-state button arrives on the button itself.
#define WINKIND_MASK_BUTTONFOCUS WINKIND_PUSHBUTTON

struct ControlAccess {
  static Rectangle& FocusRect(Control& r) { return r.maFocusRect; }
  static BYTE& FocusShown(Control& r) { return r.mbFocusShown; }
  static void DrawFocus(Control& r) { r.ImplDrawFocus(); }
  static BYTE& Modified(Edit& r) { return r.mbModified; }
  static void ScrollAction(ScrollBar& r, USHORT nCommand, short nPos) {
    r.ImplAction(nCommand, nPos);
  }
  static SpinField*& OuterField(SpinField& r) { return r.mpOuterField; }
  static BOOL ResRefused(const Control& r) { return r.ImplResRefused(); }
  static void SpinPressed(SpinButton& r, BYTE bUpper, BYTE bLower) {
    r.mbUpperIn = bUpper;
    r.mbLowerIn = bLower;
    r.Invalidate();
  }
  static BYTE& SpinFlags(SpinField& r) { return r.mnSpinFlags; }
  static BOOL ReadWords(Control& r, USHORT* p, USHORT n) { return r.ImplReadWords(p, n); }
  static void ResFailed(Control& r) { r.ImplResFailed(); }
  static BOOL ResOpen(const Control& r) { return r.IsResOpen(); }
  static BYTE& TravelPending(ComboBox& r) { return r.mbTravelPending; }
  static BYTE& TravelSelect(ComboBox& r) { return r.mbTravelSelect; }
  static BYTE& Flags(ListBox& r) { return r.mnFlags; }
  static USHORT ItemHeight(ListBox& r) { return r.mnItemHeight; }
  static HWND ListWindow(ListBox& r) { return r.ImplListWindow(); }
  static void ForgetWalk(ListBox& r) { r.ImplForgetWalk(); }
};

// The spin field's flags.
#define SPINFIELD_REPEAT 0x01      // the buttons repeat
#define SPINFIELD_BUTTONS 0x02     // an outer field, with spin buttons
#define SPINFIELD_UPPERHELD 0x04
#define SPINFIELD_LOWERHELD 0x08
#define SPINFIELD_CLICKFOCUS 0x10  // the focus came from a click: the text keeps its selection
#define SPINFIELD_PASSING 0x20     // the outer field is handing the focus to the inner one

// A tool box item, in the order of its fields.
struct ImplToolItem {
  USHORT mnId = 0;
  Bitmap maBitmap;
  Bitmap maDisBitmap;
  String maText;
  String maHelpText;
  ULONG mnHelpId = 0;
  ToolBoxItemType meType = TOOLBOXITEM_DONTKNOW;
  BYTE mbChecked = 0;
  BYTE mbEnabled = 1;
  // The pictures' sizes, kept so that drawing asks the platform for none.
  Size maBmpSize;
  Size maDisBmpSize;
};

namespace internal {

// The window types of the controls and the rows of the library window procedure.
extern const Subsystem kControlsSubsystem;

// The PM control of rWin is gone: its id leaves the index, the object keeps no handle.
void ForgetPMControl(Window& rWin);

// The dialogs' hook: the OK and cancel buttons a dialog record built go into its fields.
void AdoptDialogButtons(Dialog& rDlg);

// The focus frames shown now, over all controls.
extern ULONG gnFocusFramesShown;

// The kinds a system dialog's control list keeps: push buttons (not the check, radio and
// tri-state kinds) and the library's own controls other than its buttons.
inline BOOL IsSysDialogListed(ULONG nKind) {
  return (nKind & (WINKIND_PUSHBUTTON | WINKIND_CHECKBOX | WINKIND_RADIOBUTTON | WINKIND_TRISTATEBOX)) ==
             WINKIND_PUSHBUTTON ||
         (nKind & (WINKIND_LIBCONTROL | WINKIND_LIBBUTTON)) == WINKIND_LIBCONTROL;
}

// The control bound to a PM control by its id, or null.
Window* ControlFromId(USHORT nId);

// The suppress-notification flag: the library is changing the control (WINSTATE_BUILDING).
class Suppress {
 public:
  explicit Suppress(Window& r);
  ~Suppress();

 private:
  Window& mrWin;
  BOOL mbWas;
};

// The GrabFocus requests of a handler wait until it has returned.
class DeferGrab {
 public:
  DeferGrab() : mpData(Data()) {
    mbWas = mpData ? mpData->mbInFocusHandler : FALSE;
    if (mpData) mpData->mbInFocusHandler = TRUE;
  }
  ~DeferGrab() {
    if (mpData) mpData->mbInFocusHandler = mbWas;
  }

 private:
  QXDATA* mpData;
  BOOL mbWas;
};

// The focus of a control arrived (bGot) or left: its focus flag, then GetFocus (its GrabFocus
// requests deferred) or LoseFocus.
void ControlFocus(Window& rWin, BOOL bGot);

// List and combo boxes (ListNotify.cpp): a notification of the box (the routing has found it
// and it is not being changed by the library); any notification of the id, before that
// (selection walks start again); the focus of a combo box from its entry field (guarded:
// no second GetFocus while it has the focus); the travel flags of a key before it is
// processed.
void ListNotify(Window& rCtl, USHORT nCode);
void ListChanged(USHORT nId);
void ComboFocus(Window& rCtl, BOOL bGot);
void ListKeyState(Window& rCtl, MPARAM mp1, MPARAM mp2);
// Whether the control is a combo box whose list is showing now.
BOOL ComboListShowing(Window& rCtl);

// The ResId with the class's type when it names none: the most derived class sets it first.
inline const ResId& Typed(const ResId& rResId, USHORT nType) {
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(nType);
  return rResId;
}

// The record of nType embedded at the manager's read position, checked against what the open
// record holds (header, type, sizes); null when it does not fit. Not consumed.
const BYTE* EmbeddedRecord(ResMgr& rMgr, USHORT nType);
// nCount u16 fields at the read position, consumed; FALSE (nothing read) when cut short.
BOOL ReadResWords(ResMgr& rMgr, USHORT* pWords, USHORT nCount);

// The scroll bar width (SV_CXVSCROLL) or height (SV_CYHSCROLL) the splitters use, asked for
// once in the process.
LONG SplitterSysValue(LONG nIndex);

// Watches a window across a handler call that may destroy it (a close, a removed pane).
class DestroyWatch {
 public:
  explicit DestroyWatch(Window& r) : maMsg{0, 0, 0, 0, &r, 0}, maGuard(maMsg) {}
  BOOL IsDead() const { return maMsg.mbDead; }

 private:
  WndMsg maMsg;
  MsgGuard maGuard;
};

// WinSendMsg to the control's PM window.
inline MRESULT Send(const Window& r, ULONG nMsg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
  return WinSendMsg(r.GethWnd(), nMsg, mp1, mp2);
}

// The two buttons of a spin pair as the spin button and the spin field keep them: their
// rectangles (pixels), pressed flags, held flags (a bit of a byte each) and repeat timer.
struct SpinPair {
  Window& mrWin;
  Rectangle& mrUpper;
  Rectangle& mrLower;
  BYTE& mrUpperIn;
  BYTE& mrLowerIn;
  BYTE& mrUpperHeld;
  BYTE mnUpperBit;
  BYTE& mrLowerHeld;
  BYTE mnLowerBit;
  AutoTimer& mrTimer;
  BOOL mbRepeat;

  BOOL IsUpperHeld() const { return (mrUpperHeld & mnUpperBit) != 0; }
  BOOL IsLowerHeld() const { return (mrLowerHeld & mnLowerBit) != 0; }
  BOOL IsHeld() const { return IsUpperHeld() || IsLowerHeld(); }
  // A press of the left button: the button under rPos pressed and held, the mouse captured,
  // the timer started in repeat mode. FALSE when no button was hit.
  BOOL Press(const Point& rPos);
  // The pointer moved while the left button is down: the held button follows it.
  void Move(const MouseEvent& rMEvt);
  // The release: capture, pressed and held flags and the timer let go (the timer back at its
  // first period); answers the step of the button still pressed (1 up, -1 down, 0 none).
  int Release();
  // The repeat timer ran out: the first period turns into the repeat period with no step
  // (0); otherwise the step of the held button.
  int Tick();
};

// Reads a number (steps: blanks trimmed, split at the first decimal separator, the sign,
// non-digits dropped, rounded on digit nDigits away from zero, saturated to 32 bits, clamped
// to [nMin, nMax]); FALSE for a text without digits. Currency texts take their signs as
// the locale's currency formats write them.
BOOL ParseNumber(const String& rText, long& rValue, long nMin, long nMax, USHORT nDigits,
                 const International& rIntl, BOOL bCurrency);
// The edit or its inner field has the focus.
BOOL EditHasFocus(Edit& rEdit);
// Sets a formatter's text on its edit (none: nothing); with bKeepSelection the selection
// is kept while the edit has the focus.
void SetFormatText(Edit* pEdit, const String& rText, BOOL bKeepSelection);
// A number part of a typed date or time (leading blanks, an optional sign, the digits up to
// the first other character; none: 0); FALSE when it does not fit [nMin, nMax].
BOOL ReadFieldNumber(const char* p, USHORT nLen, long nMin, long nMax, long& rValue);
// The key groups every strict formatted field takes: function, cursor and editing keys.
BOOL IsFieldKeyGroup(const KeyEvent& rKEvt);

// The formatters' record fields at the read position of the innermost record; with a control,
// a shortfall fails its record as the control's own fields do, else it raises the resource
// error.
class FieldResReader : public ImplFieldResReader {
 public:
  explicit FieldResReader(Control* pCtl) : mpCtl(pCtl) {}
  BOOL Words(USHORT* pWords, USHORT nCount) override;
  BOOL Text(String& rText) override;
  BOOL Intl(International& rIntl) override;
  BOOL ValueRec(Date& rDate) override;
  BOOL ValueRec(Time& rTime) override;

 private:
  BOOL Fail();
  BOOL Closed();
  template <class T>
  BOOL Embedded(USHORT nType, T& rValue);
  Control* mpCtl;
};

// The step of a spin pair's release or repeat (1 up, -1 down, 0 none) on its control; the
// last thing its caller does, as the step handler may destroy the control.
template <class T>
void SpinStep(T& r, int nStep) {
  if (nStep > 0)
    r.Up();
  else if (nStep < 0)
    r.Down();
}

// Lays out the two rectangles of a spin button of the window's output size: the upper one
// from row 0 to h/2, the lower one from h/2 to the last row (both empty for no size).
void SpinButtonRects(const Size& rSize, Rectangle& rUpper, Rectangle& rLower);

// Draws a pair of spin buttons in pixels, whatever the device's map mode: outlined faces,
// 3-D edges by pressed state, the arrows (up and down, or left and right when bHorz) in the
// button text colour, or the dark colour when disabled. Pen, fill and map mode are restored.
void DrawSpinPair(OutputDevice& rDev, const Rectangle& rFirst, const Rectangle& rSecond,
                  BOOL bFirstIn, BOOL bSecondIn, BOOL bFirstEnabled, BOOL bSecondEnabled,
                  BOOL bHorz);

// The 3-D frame of the library-drawn buttons in their output area: the rounded outline on the
// face, the outer outline (black when focused, else the parent's background), the four edges
// by pressed state, the corners in the parent's colour. Pen and fill are restored.
void DrawButtonFrame(Control& r, BOOL bPressed, BOOL bFocused);
// The seven points of a symbol button's arrow of extent nExtent around (cx, cy).
void SymbolPoints(SymbolType eSymbol, short cx, short cy, short nExtent, Point* pPts);
// Mouse button 1, moves, keys, focus, enabling, sizing and text changes of the library-drawn
// buttons, after their handlers.
RowAnswer LibButtonRow(WndMsg& m, MRESULT& rResult);

}  // namespace internal
