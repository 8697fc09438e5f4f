// The controls subsystem's record of the subsystem table: the window types of the controls
// with their creators and resource makers, and the rows that turn PM's notifications into
// the controls' handlers.
#include <new>

#include "controls/ControlsImpl.h"

namespace internal {
// Both creators share one signature because the type table below stores their addresses in the
// same column; changing a parameter here means changing the table's function type too.
void CreatePMControl(Window& r, short nType, WindowStyle nStyle);
void CreateSpinField(Window& r, short nType, WindowStyle nStyle);
}  // namespace internal

namespace {

using internal::RowAnswer;
using internal::ROW_CONSUMED;
using internal::ROW_PASS;
using internal::WndMsg;

// One instance per control class gives the type table plain functions of a single signature. T
// must derive from Window and have a constructor taking the parent and the ResId.
template <class T>
Window* Make(Window* pParent, const ResId& rResId) {
  // With nothrow, running out of memory yields null and no constructor runs, so a caller has to
  // expect null.
  return new (std::nothrow) T(pParent, rResId);
}

// Common end of a click, whether it came by WM_CONTROL or WM_COMMAND. Check boxes and plain push
// buttons go straight to Click; the tri-state and radio kinds first settle their state, so the
// handler already finds the new one.
void Clicked(Window& rWin) {
  ULONG nKind = WindowAccess::Kind(rWin);
  if (nKind & WINKIND_TRISTATEBOX) {
    TriStateBox& r = static_cast<TriStateBox&>(rWin);
    USHORT nState = SHORT1FROMMR(internal::Send(r, BM_QUERYCHECK));
    // While this lives the control counts as being changed by the library, so Notified answers
    // null for anything BM_SETCHECK sends back. It ends with this block, before Click runs.
    internal::Suppress aSuppress(r);
    // With the third state enabled the cycle is 0, 1, 2, 0; without it 0, 1, 0. A box left in
    // state 2 when the third state is disabled goes to (2 + 1) % 2 = 1.
    internal::Send(r, BM_SETCHECK, MPFROMSHORT((nState + 1) % (r.IsTriStateEnabled() ? 3 : 2)));
  } else if (nKind & WINKIND_RADIOBUTTON) {
    ULONG& rState = WindowAccess::State(rWin);
    // A radio button already checked does not report a second click. ControlProc clears the flag
    // when the button receives BM_SETCHECK with 0, and after that a click counts again.
    if (rState & WINSTATE_RADIOCHECKED) return;
    rState |= WINSTATE_RADIOCHECKED;
  }
  // Constructed after the early return, so only a real Click defers GrabFocus. The destructor puts
  // back the earlier flag, which lets a click nested in another handler leave the outer deferral
  // in force.
  internal::DeferGrab aDefer;
  static_cast<Button&>(rWin).Click();
}

// The flag is set before the handler runs, so Modify already sees the field as modified and may
// reset it without the flag being set again afterwards.
void Modified(Window& rWin) {
  ControlAccess::Modified(static_cast<Edit&>(rWin)) = 1;
  static_cast<Edit&>(rWin).Modify();
}

// The control of a notification's id, unless the library itself is changing it.
Window* Notified(USHORT nId) {
  // Null covers two cases the rows treat alike: no control has this id, or WINSTATE_BUILDING is
  // set on it. Either way the calling row passes the message on.
  Window* pCtl = internal::ControlFromId(nId);
  if (!pCtl || (WindowAccess::State(*pCtl) & WINSTATE_BUILDING)) return nullptr;
  return pCtl;
}

// The low word of mp1 is the control's id, the high word the notification code. The id leads to
// the object, and its kind bits choose the set of codes to compare with, since each PM control
// class numbers its own.
RowAnswer ControlRow(WndMsg& m, MRESULT&) {
  // Comes before the Notified check, so selection walks start again even when the library itself
  // caused the change.
  internal::ListChanged(SHORT1FROMMP(m.mp1));
  Window* pCtl = Notified(SHORT1FROMMP(m.mp1));
  if (!pCtl) return ROW_PASS;
  USHORT nCode = SHORT2FROMMP(m.mp1);
  ULONG nKind = WindowAccess::Kind(*pCtl);
  // Tested before the entry field because a multi-line edit carries both kind bits; in the other
  // order its MLN codes would be compared with the EN codes.
  if (nKind & WINKIND_MULTILINEEDIT) {
    if (nCode == MLN_SETFOCUS || nCode == MLN_KILLFOCUS) internal::ControlFocus(*pCtl, nCode == MLN_SETFOCUS);
    if (nCode == MLN_CHANGE) Modified(*pCtl);
  } else if (nKind & WINKIND_ENTRYFIELD) {
    // Such a field gets no handler call from here, neither focus nor change, yet the message still
    // counts as dealt with.
    if (WindowAccess::InnerField(*pCtl)) return ROW_CONSUMED;  // a field with spin buttons
    if (nCode == EN_SETFOCUS || nCode == EN_KILLFOCUS) internal::ControlFocus(*pCtl, nCode == EN_SETFOCUS);
    if (nCode == EN_CHANGE) Modified(*pCtl);
  } else if (nKind & WINKIND_PUSHBUTTON) {
    // PM reports the second click of a fast pair as BN_DBLCLICKED; taking it as a click too means
    // that two quick clicks toggle a tri-state box twice.
    if (nCode == BN_CLICKED || nCode == BN_DBLCLICKED) Clicked(*pCtl);
  } else if (nKind & (WINKIND_LISTBOX | WINKIND_COMBOBOX)) {
    internal::ListNotify(*pCtl, nCode);
  }
  // Reached for codes without a handler as well: once the control is found, its notification is
  // not passed on.
  return ROW_CONSUMED;
}

// A push button's click arrives as a command.
RowAnswer CommandRow(WndMsg& m, MRESULT&) {
  USHORT nId = SHORT1FROMMP(m.mp1);
  // Commands from menus and accelerators carry another source and pass through, so a menu item
  // whose id equals a button's does not click it. DID_CANCEL passes even when a button sent it.
  if (SHORT1FROMMP(m.mp2) != CMDSRC_PUSHBUTTON || nId == DID_CANCEL) return ROW_PASS;
  Window* pCtl = Notified(nId);
  if (!pCtl || !(WindowAccess::Kind(*pCtl) & WINKIND_PUSHBUTTON)) return ROW_PASS;
  Clicked(*pCtl);
  return ROW_CONSUMED;
}

// The bar is found by the id in mp1; mp2 holds the slider position in its low word and the scroll
// command in its high word.
RowAnswer ScrollRow(WndMsg& m, MRESULT&) {
  Window* pCtl = Notified(SHORT1FROMMP(m.mp1));
  if (!pCtl || !(WindowAccess::Kind(*pCtl) & WINKIND_SCROLLBAR)) return ROW_PASS;
  // The cast makes the position signed: a low word of 0xFFFF arrives as -1, not 65535.
  ControlAccess::ScrollAction(static_cast<ScrollBar&>(*pCtl), SHORT2FROMMP(m.mp2),
                              (short)SHORT1FROMMP(m.mp2));
  return ROW_CONSUMED;
}

// The owner-drawn entries of a list box whose PM list this window owns.
RowAnswer ItemRow(WndMsg& m, MRESULT& rResult) {
  // mp1 goes on unchanged as the list's id, whereas ControlProc puts the box's own id in its place
  // for the list inside a drop-down. The answer goes back through rResult, and ROW_RETURN makes it
  // final.
  rResult = m.mnMsg == WM_DRAWITEM ? DrawItemMsg(m.mhWnd, m.mnMsg, m.mp1, m.mp2)
                                   : MeasureItemMsg(m.mhWnd, m.mnMsg, m.mp1, m.mp2);
  return internal::ROW_RETURN;
}

// The answer makes PM's dialog handling treat a library-drawn button like one of its own push
// buttons. The row's kind limits it to WINKIND_LIBBUTTON windows.
RowAnswer QueryDlgCodeRow(WndMsg&, MRESULT& rResult) {
  rResult = (MRESULT)(uintptr_t)DLGC_PUSHBUTTON;
  return internal::ROW_RETURN;
}

// A library control answers whether the character is its mnemonic, in either case.
RowAnswer MatchMnemonicRow(WndMsg& m, MRESULT& rResult) {
  String aText = m.mpWin->GetText();
  char cMnemonic = 0;
  // Stopping one short of the end keeps the look at the next character inside the text, so a lone
  // '~' at the end marks nothing. An empty text skips the loop and leaves the mnemonic 0.
  for (USHORT i = 0; i + 1 < aText.Len(); ++i) {
    if (aText[i] != '~') continue;
    // In "A~~B ~Copy" the first pair is stepped over as a literal tilde and the search goes on to
    // find 'C'.
    if (aText[(USHORT)(i + 1)] != '~') {
      cMnemonic = aText[(USHORT)(i + 1)];
      break;
    }
    ++i;  // "~~" is a '~'
  }
  char aPair[2] = {cMnemonic, (char)SHORT1FROMMP(m.mp1)};
  COUNTRYCODE aCountry{};
  // Both characters are upper-cased in place by the country's rules, so accented letters match
  // too: 'c' typed against the mnemonic 'C' compares as 'C' and 'C'.
  DosMapCase(2, &aCountry, aPair);
  // The test of cMnemonic keeps a text without a mnemonic from matching a character code of 0.
  rResult = (MRESULT)(uintptr_t)(cMnemonic && aPair[0] == aPair[1]);
  return internal::ROW_RETURN;
}

// A library control's focus frame survives its repaints; the step is due while any frame is
// shown.
void AfterMsg(const QMSG& rMsg, internal::MsgPoint ePoint) {
  if (!internal::gnFocusFramesShown) return;
  // Asked for before the filter below; otherwise the first message other than a paint would return
  // without renewing the request while a frame is still shown.
  internal::AfterMsgDue();
  if (ePoint != internal::MSGPOINT_WINDOW || rMsg.msg != WM_PAINT) return;
  Window* pWin = internal::WindowFromHWND(rMsg.hwnd);
  // The message has already been processed, so its window may have lost its object by now; the
  // handle comparison also turns away an object whose own window is a different one.
  if (!pWin || pWin->GethWnd() != rMsg.hwnd || !(WindowAccess::Kind(*pWin) & WINKIND_LIBCONTROL))
    return;
  // The status bar and the splitters are library-drawn windows without a focus frame.
  Control* p = dynamic_cast<Control*>(pWin);
  // The global count only says that some control shows a frame; this flag tells whether it is the
  // one just painted.
  if (p && ControlAccess::FocusShown(*p)) ControlAccess::DrawFocus(*p);
}

// Check, radio and tri-state boxes build on this as well, which is why ControlRow and CommandRow
// reach them through the push button bit. WINKIND_LISTED is left out, and the rows that need it
// add it themselves.
const ULONG kPush = WINKIND_CONTROL | WINKIND_PUSHBUTTON;
const ULONG kLibControl = WINKIND_LISTED | WINKIND_LIBCONTROL | WINKIND_CONTROL;
// The library's own bars and buttons: no system dialog lists them.
const ULONG kBareLibControl = WINKIND_LIBCONTROL | WINKIND_CONTROL;
// Holds the library control bit besides the button bit, so these windows match the mnemonic row as
// well as the button rows. It lacks WINKIND_PUSHBUTTON, so CommandRow passes them by.
const ULONG kLibButton = kBareLibControl | WINKIND_LIBBUTTON;
// A null creator marks the controls the library draws itself; the others name the function that
// creates their PM control. The kind bits here are what the message rows test before their static
// casts, so a wrong bit would cast an object to a class it is not.
const internal::WindowTypeRow kTypes[] = {
    {RSC_CONTROL, RSC_CONTROL, kLibControl, FALSE, nullptr, Make<Control>},
    {RSC_FIXEDBITMAP, RSC_FIXEDBITMAP, kLibControl, FALSE, nullptr, Make<FixedBitmap>},
    {RSC_FIXEDICON, RSC_FIXEDICON, kLibControl, FALSE, nullptr, Make<FixedIcon>},
    {RSC_SPLITTER, RSC_SPLITTER, kBareLibControl, FALSE, nullptr, Make<Splitter>},
    {RSC_SPLITBAR, RSC_SPLITBAR, kBareLibControl, FALSE, nullptr, Make<SplitBar>},
    // Made with style 0: the bar keeps its style word itself.
    {RSC_STATUSBAR, RSC_STATUSBAR, kBareLibControl, TRUE, nullptr, Make<StatusBar>},
    {RSC_PUSHBUTTON, RSC_PUSHBUTTON, WINKIND_LISTED | kPush, FALSE, internal::CreatePMControl,
     Make<PushButton>},
    {RSC_OKBUTTON, RSC_OKBUTTON, kPush, FALSE, internal::CreatePMControl, Make<OKButton>},
    {RSC_CANCELBUTTON, RSC_CANCELBUTTON, kPush, FALSE, internal::CreatePMControl,
     Make<CancelButton>},
    {RSC_HELPBUTTON, RSC_HELPBUTTON, kPush, FALSE, internal::CreatePMControl, Make<HelpButton>},
    {RSC_MOREBUTTON, RSC_MOREBUTTON, WINKIND_LISTED | kPush, FALSE, internal::CreatePMControl,
     Make<MoreButton>},
    {RSC_RADIOBUTTON, RSC_RADIOBUTTON, kPush | WINKIND_RADIOBUTTON, FALSE,
     internal::CreatePMControl, Make<RadioButton>},
    {RSC_CHECKBOX, RSC_CHECKBOX, WINKIND_LISTED | kPush | WINKIND_CHECKBOX, FALSE,
     internal::CreatePMControl, Make<CheckBox>},
    {RSC_TRISTATEBOX, RSC_TRISTATEBOX, WINKIND_LISTED | kPush | WINKIND_TRISTATEBOX, FALSE,
     internal::CreatePMControl, Make<TriStateBox>},
    {RSC_EDIT, RSC_EDIT, WINKIND_CONTROL | WINKIND_ENTRYFIELD, FALSE, internal::CreatePMControl,
     Make<Edit>},
    {RSC_MULTILINEEDIT, RSC_MULTILINEEDIT,
     WINKIND_CONTROL | WINKIND_ENTRYFIELD | WINKIND_MULTILINEEDIT, FALSE,
     internal::CreatePMControl, Make<MultiLineEdit>},
    {RSC_FIXEDTEXT, RSC_FIXEDTEXT, WINKIND_CONTROL | WINKIND_STATIC | WINKIND_FIXEDTEXT, FALSE,
     internal::CreatePMControl, Make<FixedText>},
    {RSC_GROUPBOX, RSC_GROUPBOX, WINKIND_CONTROL | WINKIND_STATIC, FALSE,
     internal::CreatePMControl, Make<GroupBox>},
    {RSC_SCROLLBAR, RSC_SCROLLBAR, WINKIND_CONTROL | WINKIND_SCROLLBAR, FALSE,
     internal::CreatePMControl, Make<ScrollBar>},
    {RSC_SPINBUTTON, RSC_SPINBUTTON, kBareLibControl, FALSE, nullptr, Make<SpinButton>},
    // Made with style 0: the box keeps its style word itself.
    {RSC_TOOLBOX, RSC_TOOLBOX, kBareLibControl, TRUE, nullptr, Make<ToolBox>},
    {RSC_BUTTON, RSC_BUTTON, kLibButton, FALSE, nullptr, Make<Button>},
    {RSC_MENUBUTTON, RSC_MENUBUTTON, kLibButton | WINKIND_MENUBUTTON, FALSE, nullptr,
     Make<MenuButton>},
    {RSC_SYMBOLBUTTON, RSC_SYMBOLBUTTON, kLibButton | WINKIND_SYMBOLBUTTON, FALSE, nullptr,
     Make<SymbolButton>},
    {RSC_BITMAPBUTTON, RSC_BITMAPBUTTON, kLibButton | WINKIND_BITMAPBUTTON, FALSE, nullptr,
     Make<BitmapButton>},
    // The kind of a field without spin buttons; the creator gives one with them its own.
    {RSC_SPINFIELD, RSC_SPINFIELD, WINKIND_CONTROL | WINKIND_ENTRYFIELD, FALSE,
     internal::CreateSpinField, Make<SpinField>},
    {RSC_NUMERICFIELD, RSC_NUMERICFIELD, WINKIND_CONTROL | WINKIND_ENTRYFIELD, FALSE,
     internal::CreateSpinField, Make<NumericField>},
    {RSC_METRICFIELD, RSC_METRICFIELD, WINKIND_CONTROL | WINKIND_ENTRYFIELD, FALSE,
     internal::CreateSpinField, Make<MetricField>},
    {RSC_CURRENCYFIELD, RSC_CURRENCYFIELD, WINKIND_CONTROL | WINKIND_ENTRYFIELD, FALSE,
     internal::CreateSpinField, Make<CurrencyField>},
    {RSC_DATEFIELD, RSC_DATEFIELD, WINKIND_CONTROL | WINKIND_ENTRYFIELD, FALSE,
     internal::CreateSpinField, Make<DateField>},
    {RSC_TIMEFIELD, RSC_TIMEFIELD, WINKIND_CONTROL | WINKIND_ENTRYFIELD, FALSE,
     internal::CreateSpinField, Make<TimeField>},
    {RSC_PATTERNFIELD, RSC_PATTERNFIELD, WINKIND_CONTROL | WINKIND_ENTRYFIELD, FALSE,
     internal::CreateSpinField, Make<PatternField>},
    {RSC_DATEBOX, RSC_DATEBOX, WINKIND_CONTROL | WINKIND_COMBOBOX, FALSE,
     internal::CreatePMControl, Make<DateBox>},
    {RSC_TIMEBOX, RSC_TIMEBOX, WINKIND_CONTROL | WINKIND_COMBOBOX, FALSE,
     internal::CreatePMControl, Make<TimeBox>},
    {RSC_PATTERNBOX, RSC_PATTERNBOX, WINKIND_CONTROL | WINKIND_COMBOBOX, FALSE,
     internal::CreatePMControl, Make<PatternBox>},
    {RSC_COMBOBOX, RSC_COMBOBOX, WINKIND_CONTROL | WINKIND_COMBOBOX, FALSE,
     internal::CreatePMControl, Make<ComboBox>},
    {RSC_NUMERICBOX, RSC_NUMERICBOX, WINKIND_CONTROL | WINKIND_COMBOBOX, FALSE,
     internal::CreatePMControl, Make<NumericBox>},
    {RSC_METRICBOX, RSC_METRICBOX, WINKIND_CONTROL | WINKIND_COMBOBOX, FALSE,
     internal::CreatePMControl, Make<MetricBox>},
    {RSC_CURRENCYBOX, RSC_CURRENCYBOX, WINKIND_CONTROL | WINKIND_COMBOBOX, FALSE,
     internal::CreatePMControl, Make<CurrencyBox>},
    {RSC_LISTBOX, RSC_LISTBOX, WINKIND_CONTROL | WINKIND_LISTBOX, FALSE,
     internal::CreatePMControl, Make<ListBox>},
    {RSC_MULTILISTBOX, RSC_MULTILISTBOX, WINKIND_CONTROL | WINKIND_LISTBOX | WINKIND_MULTISEL,
     FALSE, internal::CreatePMControl, Make<MultiListBox>},
};

// The dialogs press their OK and cancel buttons through the controls.
void ClickDialogButton(Window* pButton) { static_cast<Button*>(pButton)->Click(); }

// Dialog code reaches the controls only through these two hooks, so it needs no direct call into
// this subsystem. They have to be set before a dialog uses them.
BOOL StartUp(QXDATA&) {
  internal::DlgHooks().mpClickButton = ClickDialogButton;
  internal::DlgHooks().mpAdoptButtons = internal::AdoptDialogButtons;
  return TRUE;
}

void ShutDown(QXDATA&) {
  internal::DlgHooks().mpClickButton = nullptr;
  internal::DlgHooks().mpAdoptButtons = nullptr;
}

// Each row gives a first and last message, the window kind it is meant for and its handler. The
// rows with kind 0 receive messages at the owner and look up the control by id; the others act on
// the window itself.
const internal::WndProcRow kRows[] = {
    {WM_CONTROL, WM_CONTROL, 0, FALSE, ControlRow},
    {WM_COMMAND, WM_COMMAND, 0, FALSE, CommandRow},
    {WM_VSCROLL, WM_HSCROLL, 0, FALSE, ScrollRow},
    {WM_DRAWITEM, WM_MEASUREITEM, 0, FALSE, ItemRow},
    {WM_QUERYDLGCODE, WM_QUERYDLGCODE, WINKIND_LIBBUTTON, FALSE, QueryDlgCodeRow},
    {WM_MATCHMNEMONIC, WM_MATCHMNEMONIC, WINKIND_LIBCONTROL, FALSE, MatchMnemonicRow},
    {WM_ENABLE, WM_ENABLE, WINKIND_LIBBUTTON, FALSE, internal::LibButtonRow},
    {WM_SETFOCUS, WM_SETFOCUS, WINKIND_LIBBUTTON, FALSE, internal::LibButtonRow},
    {WM_SIZE, WM_SIZE, WINKIND_LIBBUTTON, FALSE, internal::LibButtonRow},
    {WM_SETWINDOWPARAMS, WM_SETWINDOWPARAMS, WINKIND_LIBBUTTON, FALSE, internal::LibButtonRow},
    {WM_MOUSEMOVE, WM_MOUSEMOVE, WINKIND_LIBBUTTON, FALSE, internal::LibButtonRow},
    {WM_BUTTON1DOWN, WM_BUTTON1DBLCLK, WINKIND_LIBBUTTON, FALSE, internal::LibButtonRow},
    {WM_CHAR, WM_CHAR, WINKIND_LIBBUTTON, FALSE, internal::LibButtonRow},
};

}  // namespace

namespace internal {

// The state bit changes before the handler in both directions, so a handler asking for the focus
// state gets the new one. Nothing touches rWin or rState after the call, as a handler may destroy
// the window. Only GetFocus runs with GrabFocus deferred; LoseFocus does not.
void ControlFocus(Window& rWin, BOOL bGot) {
  ULONG& rState = WindowAccess::State(rWin);
  if (bGot) {
    rState |= WINSTATE_HASFOCUS;
    DeferGrab aDefer;
    rWin.GetFocus();
  } else {
    rState &= ~WINSTATE_HASFOCUS;
    rWin.LoseFocus();
  }
}

// Row and type counts come from the array sizes, so a new entry needs no other change here. The
// designated initialisers must stay in the order in which Subsystem declares its members.
extern const Subsystem kControlsSubsystem = {
    .mpName = "controls",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .mpAfterMsg = AfterMsg,
    .mbAfterMsgWhenDue = TRUE,
    .maRows = {kRows, sizeof(kRows) / sizeof(kRows[0])},
    .maTypes = {kTypes, sizeof(kTypes) / sizeof(kTypes[0])},
};

}  // namespace internal
