// Controls: the control base and the standard controls.
//
//   1. Enumerations     TriState (STATE_*), ScrollType (SCROLL_*), the controls' style bits
//   2. Control          the base: focus frame, texts with mnemonic marks, focus handlers
//   3. Buttons          Button, PushButton, OKButton, CancelButton, HelpButton, RadioButton,
//                       CheckBox, TriStateBox
//   4. Entry fields     Edit, MultiLineEdit
//   5. ScrollBar
//   6. Static controls  FixedText, GroupBox, FixedBitmap, FixedIcon
//   7. Spin controls    SpinButton, SpinField
//   8. Formatted fields FieldUnit (FUNIT_*); the formatters NumFmt, MetFmt, CurrFmt, DateFmt,
//                       TimeFmt (TIMEF_*), PatFmt; the fields NumericField, MetricField,
//                       CurrencyField, DateField, TimeField, PatternField
//   9. Lists            ComboBox, ListBox, MultiListBox; the owner-drawn entries' procedures
//  10. StatusBar        message text and item fields along a window's edge (STATUSBAR_*,
//                       STATUSITEM_*)
//  11. Splitters        Splitter (an inverted line dragged across a window), SplitBar (a
//                       splitter dividing a scroll bar's room between two scroll bars)
//  12. MoreButton       a push button that enlarges its parent and shrinks it again
//  13. Formatted boxes  NumericBox, MetricBox, CurrencyBox, DateBox, TimeBox, PatternBox
//  14. ToolBox          a bar of picture and text buttons along a window edge (TOOLBOXITEM_*,
//                       BUTTON_*, TOOLBOX_ALIGN_*)
//  15. Library buttons  SymbolType (SYMBOL_*); MenuButton, SymbolButton, BitmapButton
//
// Every handler (GetFocus, LoseFocus, Click, Modify, Scroll, EndScroll) calls its Link with
// the control when the Link is set; Change...Hdl sets one and answers the previous Link.
#pragma once
#include <utility>

#include <qx/frame.h>
#include <qx/window.h>
#include <tools/fract.h>
#include <tools/intl.h>
#include <tools/link.h>

// ==== 1. Enumerations ====

typedef BYTE TriState;
#define STATE_NOCHECK ((TriState)0)
#define STATE_CHECK ((TriState)1)
#define STATE_DONTKNOW ((TriState)2)

typedef BYTE ScrollType;
#define SCROLL_NONE ((ScrollType)0)
#define SCROLL_LINEUP ((ScrollType)1)
#define SCROLL_LINEDOWN ((ScrollType)2)
#define SCROLL_PAGEUP ((ScrollType)3)
#define SCROLL_PAGEDOWN ((ScrollType)4)
#define SCROLL_DRAG ((ScrollType)5)

// Style bits whose meaning depends on the control class.
#define WINSTYLE_PASSWORD ((WindowStyle)0x0040)
#define WINSTYLE_NOWORDBREAK ((WindowStyle)0x0040)
#define WINSTYLE_READONLY ((WindowStyle)0x0080)
#define WINSTYLE_LEFT ((WindowStyle)0x0100)
#define WINSTYLE_DEFBUTTON ((WindowStyle)0x0100)
#define WINSTYLE_SORT ((WindowStyle)0x0100)
#define WINSTYLE_CENTER ((WindowStyle)0x0200)
#define WINSTYLE_EXTENDEDSEL ((WindowStyle)0x0200)
#define WINSTYLE_RIGHT ((WindowStyle)0x0400)
#define WINSTYLE_DROPDOWN ((WindowStyle)0x0800)
#define WINSTYLE_SPIN ((WindowStyle)0x0800)
#define WINSTYLE_HSCROLL ((WindowStyle)0x1000)
#define WINSTYLE_HORZ ((WindowStyle)0x1000)
#define WINSTYLE_SCROLL ((WindowStyle)0x1000)
#define WINSTYLE_VSCROLL ((WindowStyle)0x2000)
#define WINSTYLE_AUTOHSCROLL ((WindowStyle)0x4000)
#define WINSTYLE_DRAG ((WindowStyle)0x4000)
#define WINSTYLE_REPEAT ((WindowStyle)0x4000)

// Window types of the controls (the same numbers as their resource types).
#define WINDOW_CONTROL 322
#define WINDOW_BUTTON 323
#define WINDOW_PUSHBUTTON 324
#define WINDOW_OKBUTTON 325
#define WINDOW_CANCELBUTTON 326
#define WINDOW_HELPBUTTON 327
#define WINDOW_RADIOBUTTON 333
#define WINDOW_CHECKBOX 334
#define WINDOW_TRISTATEBOX 335
#define WINDOW_EDIT 336
#define WINDOW_MULTILINEEDIT 337
#define WINDOW_FIXEDTEXT 341
#define WINDOW_FIXEDBITMAP 342
#define WINDOW_FIXEDICON 343
#define WINDOW_GROUPBOX 344
#define WINDOW_SCROLLBAR 345
#define WINDOW_SPINBUTTON 332
#define WINDOW_SPINFIELD 348
#define WINDOW_NUMERICFIELD 350
#define WINDOW_METRICFIELD 351
#define WINDOW_CURRENCYFIELD 352
#define WINDOW_NUMERICBOX 356
#define WINDOW_METRICBOX 357
#define WINDOW_CURRENCYBOX 358
#define WINDOW_PATTERNFIELD 349
#define WINDOW_DATEFIELD 353
#define WINDOW_TIMEFIELD 354
#define WINDOW_PATTERNBOX 355
#define WINDOW_DATEBOX 359
#define WINDOW_TIMEBOX 360
#define WINDOW_COMBOBOX 338
#define WINDOW_LISTBOX 339
#define WINDOW_MULTILISTBOX 340

// A list position: insert at the end; no such entry.
#define LISTBOX_APPEND ((USHORT)0xFFFF)
#define LISTBOX_ENTRY_NOTFOUND ((USHORT)0xFFFF)
#define WINDOW_MOREBUTTON 329
#define WINDOW_SPLITTER 346
#define WINDOW_SPLITBAR 347
#define WINDOW_STATUSBAR 363

// ==== 2. Control ====

// Base of the controls: a platform control subclassed by the library, with the focus handlers
// and texts with mnemonic marks.
class Control : public Window {
 public:
  Control(Window* pParent, WindowStyle nStyle = 0);
  Control(Window* pParent, const ResId& rResId);
  virtual ~Control();

  virtual void GetFocus() override;
  virtual void LoseFocus() override;

  // The focus frame: a dotted, inverted rounded box; kept over repaints until hidden.
  void ShowFocus(const Rectangle& rRect);
  void HideFocus();
  // text.Copy (index, len) with its mnemonic marks ('~' marks the next character, "~~" is one
  // '~'), at pos (top left), halftone when disabled.
  void DrawCtrlText(const Point& rPos, const String& rText, USHORT nIndex = 0,
                    USHORT nLen = 0xFFFF, BOOL bDisabled = FALSE);
  Size GetCtrlTextSize(const String& rText, USHORT nIndex = 0, USHORT nLen = 0xFFFF) const;

  Link ChangeGetFocusHdl(const Link& rLink);
  const Link& GetGetFocusHdl() const { return maGetFocusHdl; }
  Link ChangeLoseFocusHdl(const Link& rLink);
  const Link& GetLoseFocusHdl() const { return maLoseFocusHdl; }

 protected:
  Control(short nType, Window* pParent, WindowStyle nStyle);
  // For derived classes' resource constructors: the record stays open at their fields.
  Control(Window* pParent, const ResId& rResId, ResKeep);
  // A derived class's fields do not fit the record: the resource error, and the control is
  // left hidden with none of the record's items.
  void ImplResFailed();
  // The window's part refused the record (reported already): nothing more is read.
  BOOL ImplResRefused() const;
  // The class's nCount u16 fields at the read position, consumed; FALSE when the record was
  // refused or is cut short (then failed as above).
  BOOL ImplReadWords(USHORT* pWords, USHORT nCount);
  // The whole record of nType embedded at the read position, or null when there is none (the
  // record then failed). After the image is made from it: TRUE when that raised no error
  // since nErrors, and the record is consumed and closed; else the control is left hidden.
  void* ImplEmbeddedRes(USHORT nType);
  BOOL ImplEmbeddedResEnd(void* pRec, ULONG nErrors);
  // A u16 mask, then with its bit 0 the embedded record of nType, as ImplEmbeddedRes; null
  // when the mask names none (the record is closed) or it failed.
  void* ImplMaskedEmbeddedRes(USHORT nType);

  Link maGetFocusHdl;
  Link maLoseFocusHdl;
  Rectangle maFocusRect;
  BYTE mbFocusShown = 0;

 private:
  friend struct ControlAccess;
  Control(Window* pParent, const ResId& rResId, ResKeep, ULONG nErrorsBefore);
  void ImplInitControl();
  void ImplDrawFocus();
};

// ==== 3. Buttons ====

// Base of the push buttons, radio buttons and check boxes: the click handler.
class Button : public Control {
 public:
  Button(Window* pParent, WindowStyle nStyle = 0);
  Button(Window* pParent, const ResId& rResId);

  virtual void Click();

  Link ChangeClickHdl(const Link& rLink);
  const Link& GetClickHdl() const { return maClickHdl; }

 protected:
  Button(short nType, Window* pParent, WindowStyle nStyle);
  Button(Window* pParent, const ResId& rResId, ResKeep);

  Link maClickHdl;
};

// A platform push button; Click calls the click handler.
class PushButton : public Button {
 public:
  PushButton(Window* pParent, WindowStyle nStyle = 0);
  PushButton(Window* pParent, const ResId& rResId);

 protected:
  PushButton(short nType, Window* pParent, WindowStyle nStyle);
  PushButton(Window* pParent, const ResId& rResId, ResKeep);
};

// Without a click handler: ends a modal dialog parent with 1, else closes a closeable parent.
class OKButton : public PushButton {
 public:
  OKButton(Window* pParent, WindowStyle nStyle = 0);
  OKButton(Window* pParent, const ResId& rResId);
  virtual void Click() override;
};

// Without a click handler: ends a modal dialog parent with 0, else closes a closeable parent.
class CancelButton : public PushButton {
 public:
  CancelButton(Window* pParent, WindowStyle nStyle = 0);
  CancelButton(Window* pParent, const ResId& rResId);
  virtual void Click() override;
};

// Asks for help on the window with the focus; with the focus itself, on the button.
class HelpButton : public PushButton {
 public:
  HelpButton(Window* pParent, WindowStyle nStyle = 0);
  HelpButton(Window* pParent, const ResId& rResId);
  virtual void Click() override;
};

// Click is called only when a button not yet checked becomes checked.
class RadioButton : public Button {
 public:
  RadioButton(Window* pParent, WindowStyle nStyle = 0);
  RadioButton(Window* pParent, const ResId& rResId);

  void Check(BOOL bCheck = TRUE);
  BOOL IsChecked() const;
};

// A check box: checked or not, turned over by a click.
class CheckBox : public Button {
 public:
  CheckBox(Window* pParent, WindowStyle nStyle = 0);
  CheckBox(Window* pParent, const ResId& rResId);

  void Check(BOOL bCheck = TRUE);
  BOOL IsChecked() const;
};

// Clicks cycle STATE_NOCHECK, STATE_CHECK, STATE_DONTKNOW (the last left out while the third
// state is disabled).
class TriStateBox : public Button {
 public:
  TriStateBox(Window* pParent, WindowStyle nStyle = 0);
  TriStateBox(Window* pParent, const ResId& rResId);

  TriState ChangeState(TriState eState);
  TriState GetState() const;
  void EnableTriState(BOOL bEnable = TRUE);
  BOOL IsTriStateEnabled() const { return mbTriStateEnabled != 0; }

 private:
  BYTE mbTriStateEnabled = 1;
};

// ==== 4. Entry fields ====

// Modify is called for the user's changes only, not for the program's (SetText).
class Edit : public Control {
 public:
  Edit(Window* pParent, WindowStyle nStyle = 0);
  Edit(Window* pParent, const ResId& rResId);

  virtual void Modify();

  BOOL IsModified() const;
  void ClearModifyFlag();
  // A single-line field holds at most 257 characters whatever is stored (a combo box's field
  // 8191, what a chosen entry may bring).
  USHORT ChangeMaxTextLen(USHORT nLen);
  USHORT GetMaxTextLen() const;
  Selection ChangeSelection(const Selection& rSel);
  Selection GetSelection() const;
  void ReplaceSelected(const String& rStr);
  void DeleteSelected();
  void Cut();
  void Copy();
  void Paste();
  String GetSelected() const;

  Link ChangeModifyHdl(const Link& rLink);
  const Link& GetModifyHdl() const { return maModifyHdl; }

 protected:
  Edit(short nType, Window* pParent, WindowStyle nStyle);
  Edit(Window* pParent, const ResId& rResId, ResKeep);
  // The entry fields' own field (the maximum length), then the record closed unless the
  // derived class's fields follow.
  void ImplReadRes(BOOL bClose = TRUE);

  USHORT mnMaxTextLen = 0xFFFF;
  BYTE mbModified = 0;
  Link maModifyHdl;

 private:
  friend struct ControlAccess;
  void ImplInitEdit(USHORT nType);
  Edit* ImplInner() const;
  BOOL ImplIsMulti() const;
};

// An entry field of several lines (the platform's multi-line edit).
class MultiLineEdit : public Edit {
 public:
  MultiLineEdit(Window* pParent, WindowStyle nStyle = 0);
  MultiLineEdit(Window* pParent, const ResId& rResId);
};

// ==== 5. ScrollBar ====

// A platform scroll bar: range, thumb position, line and page sizes; Scroll and EndScroll
// report the user's moves.
class ScrollBar : public Control {
 public:
  ScrollBar(Window* pParent, WindowStyle nStyle = 0);
  ScrollBar(Window* pParent, const ResId& rResId);

  virtual void Scroll();
  virtual void EndScroll();

  Range ChangeRange(const Range& rRange);
  Range GetRange() const { return Range(mnMin, mnMax); }
  short ChangeThumbPos(short nPos);
  short GetThumbPos() const;
  short ChangeLineSize(short nSize);
  short GetLineSize() const { return mnLineSize; }
  short ChangePageSize(short nSize);
  short GetPageSize() const { return mnPageSize; }
  USHORT ChangeVisibleSize(USHORT nSize);
  USHORT GetVisibleSize() const { return mnVisibleSize; }
  short GetDelta() const { return mnDelta; }
  ScrollType GetType() const { return meScrollType; }

  Link ChangeScrollHdl(const Link& rLink);
  const Link& GetScrollHdl() const { return maScrollHdl; }
  Link ChangeEndScrollHdl(const Link& rLink);
  const Link& GetEndScrollHdl() const { return maEndScrollHdl; }

 private:
  friend struct ControlAccess;
  void ImplInitScrollBar(WindowStyle nStyle);
  void ImplSetScrollBar();
  short ImplMaxPos() const;
  void ImplAction(USHORT nCommand, short nPos);

  short mnMin = 0;
  short mnMax = 100;
  short mnPageSize = 1;
  short mnLineSize = 1;
  USHORT mnVisibleSize = 0;
  short mnDragPos = 0;
  short mnLastPos = 0;
  short mnDelta = 0;
  short mnAccDelta = 0;
  ScrollType meScrollType = SCROLL_NONE;
  BYTE mbDragging = 0;
  BYTE mbLiveDrag = 0;
  Link maScrollHdl;
  Link maEndScrollHdl;
};

// ==== 6. Static controls ====

// A static text (the platform's static control).
class FixedText : public Control {
 public:
  FixedText(Window* pParent, WindowStyle nStyle = 0);
  FixedText(Window* pParent, const ResId& rResId);
};

// A frame with a title around a group of controls.
class GroupBox : public Control {
 public:
  explicit GroupBox(Window* pParent);
  GroupBox(Window* pParent, const ResId& rResId);
};

// The bitmap drawn centred in the control at its pixel size.
class FixedBitmap : public Control {
 public:
  FixedBitmap(Window* pParent, WindowStyle nStyle = 0);
  FixedBitmap(Window* pParent, const ResId& rResId);
  virtual ~FixedBitmap();

  virtual void Paint(const Rectangle& rRect) override;
  virtual void Resize() override;

  Bitmap ChangeBitmap(const Bitmap& rBitmap);
  const Bitmap& GetBitmap() const { return maBitmap; }

 private:
  Bitmap maBitmap;
};

// The icon drawn centred in the control at its pixel size.
class FixedIcon : public Control {
 public:
  FixedIcon(Window* pParent, WindowStyle nStyle = 0);
  FixedIcon(Window* pParent, const ResId& rResId);
  virtual ~FixedIcon();

  virtual void Paint(const Rectangle& rRect) override;
  virtual void Resize() override;

  Icon ChangeIcon(const Icon& rIcon);
  const Icon& GetIcon() const { return maIcon; }

 private:
  Icon maIcon{(IconStyle)5};
};

// ==== 7. Spin controls ====

namespace internal {
struct SpinPair;
}  // namespace internal

// Two stacked buttons drawn by the library: a click on the upper one calls Up, on the lower
// one Down, at the release inside the button pressed. With WINSTYLE_REPEAT a held button
// also steps every 60 ms from 340 ms after the press on, while the pointer stays inside it.
// The cursor keys up and down step it too, whatever the modifiers.
class SpinButton : public Control, public LinkHdl {
 public:
  SpinButton(Window* pParent, WindowStyle nStyle = 0);
  // The window's record; shown unless WINSTYLE_HIDE.
  SpinButton(Window* pParent, const ResId& rResId);

  virtual void MouseMove(const MouseEvent& rMEvt) override;
  virtual void MouseButtonDown(const MouseEvent& rMEvt) override;
  virtual void MouseButtonUp(const MouseEvent& rMEvt) override;
  virtual void KeyInput(const KeyEvent& rKEvt) override;
  virtual void Paint(const Rectangle& rRect) override;
  virtual void Resize() override;

  virtual void Up();
  virtual void Down();
  // The repeat timer's handler.
  long Timeout(Timer* pTimer);

  void Enable();
  void Disable();

  Link ChangeUpHdl(const Link& rLink);
  const Link& GetUpHdl() const { return maUpHdl; }
  Link ChangeDownHdl(const Link& rLink);
  const Link& GetDownHdl() const { return maDownHdl; }

 private:
  friend struct ControlAccess;
  void ImplInitSpinButton(WindowStyle nStyle);
  internal::SpinPair ImplPair();

  AutoTimer maRepeatTimer;
  Link maUpHdl;
  Link maDownHdl;
  Rectangle maUpperRect;
  Rectangle maLowerRect;
  BYTE mbRepeat = 0;
  BYTE mbUpperIn = 0;
  BYTE mbLowerIn = 0;
  BYTE mbUpperHeld = 0;
  BYTE mbLowerHeld = 0;
};

// An entry field whose value steps with the cursor keys: up calls Up, down Down, page up
// Last and page down First (keys with Shift, Ctrl or Alt go to the field). With WINSTYLE_SPIN
// it is a library window with two spin buttons in a 15-pixel strip at its right edge and an
// inner entry field in the rest, which behave as one control: text, selection and handlers
// are the outer field's; WINSTYLE_REPEAT makes the buttons repeat. Tabbing into the field
// selects its text, a click keeps the click's caret, leaving removes the selection.
class SpinField : public Edit, public LinkHdl {
 public:
  SpinField(Window* pParent, WindowStyle nStyle = 0);
  // The entry field's record; shown unless WINSTYLE_HIDE.
  SpinField(Window* pParent, const ResId& rResId);
  virtual ~SpinField();

  virtual void MouseMove(const MouseEvent& rMEvt) override;
  virtual void MouseButtonDown(const MouseEvent& rMEvt) override;
  virtual void MouseButtonUp(const MouseEvent& rMEvt) override;
  virtual void KeyInput(const KeyEvent& rKEvt) override;
  virtual void Paint(const Rectangle& rRect) override;
  virtual void Resize() override;
  virtual void GetFocus() override;
  virtual void LoseFocus() override;
  virtual void Modify() override;

  virtual void Up();
  virtual void Down();
  virtual void First();
  virtual void Last();
  // The repeat timer's handler.
  long Timeout(Timer* pTimer);

  void Enable();
  void Disable();

  Link ChangeUpHdl(const Link& rLink);
  const Link& GetUpHdl() const { return maUpHdl; }
  Link ChangeDownHdl(const Link& rLink);
  const Link& GetDownHdl() const { return maDownHdl; }
  Link ChangeFirstHdl(const Link& rLink);
  const Link& GetFirstHdl() const { return maFirstHdl; }
  Link ChangeLastHdl(const Link& rLink);
  const Link& GetLastHdl() const { return maLastHdl; }

 protected:
  // For the formatted fields: their window type.
  SpinField(short nType, Window* pParent, WindowStyle nStyle);
  // For the formatted fields' resource constructors: the entry field's fields are read and
  // the record stays open at theirs.
  SpinField(Window* pParent, const ResId& rResId, ResKeep);

  // The field whose PM entry field holds the text: the inner field, else this one.
  SpinField* ImplTextField() { return mpOuterField || !mpInnerField ? this : ImplInnerField(); }
  BOOL ImplHasTextFocus() const;

 private:
  friend struct ControlAccess;
  void ImplInitSpinField(WindowStyle nStyle);
  SpinField* ImplInnerField() const { return static_cast<SpinField*>(mpInnerField); }
  internal::SpinPair ImplPair();

  AutoTimer maRepeatTimer;
  Link maUpHdl;
  Link maDownHdl;
  Link maFirstHdl;
  Link maLastHdl;
  Rectangle maUpperRect;
  Rectangle maLowerRect;
  SpinField* mpOuterField = nullptr;
  BYTE mnSpinFlags = 0;
  BYTE mbUpperIn = 0;
  BYTE mbLowerIn = 0;
};

// ==== 8. Formatted fields ====

// A formatted field shows its value in the form of its locale and takes free typing; the typed
// text becomes the value when the field is left (the last valid value comes back for a text
// that does not read), and the value is clamped to [minimum, maximum] (crossed limits: a value
// below the minimum becomes the minimum, one above the maximum the maximum). A number is held
// scaled: v with d decimal digits stands for v / 10^d (at most 9 digits), 32-bit signed.

enum FieldUnit : BYTE {
  FUNIT_NONE = 0,
  FUNIT_MM = 1,
  FUNIT_CM = 2,
  FUNIT_M = 3,
  FUNIT_KM = 4,
  FUNIT_TWIP = 5,
  FUNIT_POINT = 6,
  FUNIT_PICA = 7,
  FUNIT_INCH = 8,
  FUNIT_FOOT = 9,
  FUNIT_MILE = 10,
  FUNIT_CUSTOM = 11
};

class ImplFieldResReader;

// What the formatted fields and boxes ask of their formatter, whatever it formats.
class ImplFormatter {
 public:
  virtual ~ImplFormatter() = default;
  virtual void ReformatAll() = 0;
  virtual void Reformat() = 0;
  // A list entry's text read and written again by the formatter's rules (empty when it
  // does not read).
  virtual String ImplRewrite(const String& rText) const = 0;
  // The value state kept (bRestore FALSE) and put back (TRUE) around a field's stepping.
  virtual void ImplKeepValues(BOOL bRestore) = 0;
  // The formatter's fields of a record, through the control reading it; FALSE when they
  // are cut short (reported by the reader).
  virtual BOOL ImplReadRes(ImplFieldResReader& rReader) = 0;
};

// Numbers: parsed from the text by the locale's decimal separator (every other character that
// is not a digit or the sign is dropped) and written by International::GetNum.
class NumFmt : public ImplFormatter {
 public:
  NumFmt();
  // The formatter's fields at the read position of the open record.
  explicit NumFmt(const ResId& rResId);
  virtual ~NumFmt();

  // Reformat of the text (a box also rewrites its entries).
  virtual void ReformatAll();
  // The text read into the value and written again; a text that does not read gets the
  // last valid value back.
  virtual void Reformat();

  long ChangeMin(long nMin);
  long GetMin() const { return mnMin; }
  long ChangeMax(long nMax);
  long GetMax() const { return mnMax; }
  BOOL ChangeStrictFormat(BOOL bStrict);
  BOOL IsStrictFormat() const { return mbStrict; }
  // The digits become the new locale's number digits (currency digits for amounts).
  International ChangeInternational(const International& rIntl);
  const International& GetInternational() const { return maIntl; }
  USHORT ChangeDecimalDigits(USHORT nDigits);
  USHORT GetDecimalDigits() const { return mnDigits; }

  void SetValue(long nValue);
  long GetValue() const;
  BOOL IsValueModified() const;

  Fraction ConvertToFraction(long nValue);
  long ConvertToLong(const Fraction& rFrac);
  long Normalize(long nValue) const;
  long Denormalize(long nValue) const;

  // The text of a value and the value of a text (FALSE: it does not read), by the
  // formatter's settings and limits.
  virtual String ImplFormat(long nValue) const;
  virtual BOOL ImplParse(const String& rText, long& rValue) const;
  // Whether a strict numeric field or box takes the key.
  BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) const;
  virtual String ImplRewrite(const String& rText) const override;
  virtual void ImplKeepValues(BOOL bRestore) override;
  virtual BOOL ImplReadRes(ImplFieldResReader& rReader) override;

 protected:
  NumFmt(USHORT nKind);
  // Writes the text (keeping the selection while the edit has the focus).
  void ImplSetText(const String& rText, BOOL bKeepSelection);
  long ImplClamp(long nValue) const;
  void ImplSetDigits(USHORT nDigits);

  long mnSavedValue = 0;
  long mnLastValue = 0;
  USHORT mnKind = 1;
  International maIntl;
  USHORT mnDigits = 0;
  long mnMin = 0;
  long mnMax = 0;
  BYTE mbStrict = 0;
  Edit* mpEdit = nullptr;
  // While the locale changes: the texts are read by the old one, written by the new one.
  const International* mpReadIntl = nullptr;
  USHORT mnReadDigits = 0;
  long mnKeptSaved = 0;
  long mnKeptLast = 0;

  const International& ImplReadIntl() const { return mpReadIntl ? *mpReadIntl : maIntl; }
  USHORT ImplReadDigits() const { return mpReadIntl ? mnReadDigits : mnDigits; }
};

// Amounts in the locale's currency form (International::GetCurr): negative also in
// parentheses, with a '-' before the first digit or, for the trailing-sign formats, after
// the last. The digits are the locale's currency digits.
class CurrFmt : public NumFmt {
 public:
  CurrFmt();
  explicit CurrFmt(const ResId& rResId);

  virtual void Reformat() override;
  void SetValue(long nValue) { NumFmt::SetValue(nValue); }
  long GetValue() const;

  virtual String ImplFormat(long nValue) const override;
  virtual BOOL ImplParse(const String& rText, long& rValue) const override;
};

// Lengths: a number followed by a unit word ("1 in", "3'", "12,5 cm"), converted into the
// formatter's unit; written with the unit's text right after the number.
class MetFmt : public NumFmt {
 public:
  MetFmt();
  explicit MetFmt(const ResId& rResId);

  virtual void Reformat() override;
  // Runs with FUNIT_CUSTOM after a text was read: the typed unit word is GetCurUnitText.
  virtual void CustomConvert() = 0;

  FieldUnit ChangeUnit(FieldUnit eUnit);
  FieldUnit GetUnit() const { return meUnit; }
  String ChangeCustomUnitText(const String& rText);
  const String& GetCustomUnitText() const { return maCustomUnitText; }
  // The unit word of the text being reformatted (FUNIT_CUSTOM), as typed.
  const String& GetCurUnitText() const { return maCurUnitText; }

  // Without a unit: in the formatter's own.
  using NumFmt::ChangeMax;
  using NumFmt::ChangeMin;
  using NumFmt::GetMax;
  using NumFmt::GetMin;
  using NumFmt::GetValue;
  using NumFmt::SetValue;
  void SetValue(long nValue, FieldUnit eUnit);
  long GetValue(FieldUnit eUnit) const;
  long ChangeMin(long nMin, FieldUnit eUnit);
  long GetMin(FieldUnit eUnit) const;
  long ChangeMax(long nMax, FieldUnit eUnit);
  long GetMax(FieldUnit eUnit) const;

  Link ChangeCustomConvertHdl(const Link& rLink);
  const Link& GetCustomConvertHdl() const { return maCustomConvertHdl; }

  // nValue from unit eFrom into eTo (unchanged for pairs without a conversion; 0 when the
  // result does not fit 32 bits).
  static long ConvertValue(long nValue, FieldUnit eFrom, FieldUnit eTo);
  // The unit of the word at the end of a text (FUNIT_NONE for none or an unknown one).
  static FieldUnit ImplUnitOf(const String& rText, const International& rIntl,
                              String* pWord = nullptr);

  virtual String ImplFormat(long nValue) const override;
  virtual BOOL ImplParse(const String& rText, long& rValue) const override;
  // The number's fields, then a second mask: bit 0 the unit, bit 1 the custom unit text.
  virtual BOOL ImplReadRes(ImplFieldResReader& rReader) override;

 protected:
  FieldUnit meUnit = FUNIT_NONE;
  String maCustomUnitText;
  String maCurUnitText;
  Link maCustomConvertHdl;
};

// The record fields of the formatted fields and boxes, read for the formatter by its control
// at the read position of the control's open record.
class ImplFieldResReader {
 public:
  virtual ~ImplFieldResReader() = default;
  virtual BOOL Words(USHORT* pWords, USHORT nCount) = 0;
  // A 32-bit number as two 16-bit slots, the high half (signed) first.
  BOOL Long(long& rValue);
  virtual BOOL Text(String& rText) = 0;
  virtual BOOL Intl(International& rIntl) = 0;
  // Date and time records embedded at the read position, which then moves past them.
  virtual BOOL ValueRec(Date& rDate) = 0;
  virtual BOOL ValueRec(Time& rTime) = 0;
};

// The part the formatted fields and boxes share over their control (Base: SpinField or
// ComboBox): the modified-since-focus flag (a text typed is read when the control is left,
// an untouched one is left alone) and the key filter (a key it refuses is swallowed).
template <class Base>
class ImplFormatPart : public Base {
 public:
  virtual void KeyInput(const KeyEvent& rKEvt) override;
  virtual void GetFocus() override;
  virtual void LoseFocus() override;
  virtual void Modify() override;

 protected:
  template <class... Args>
  explicit ImplFormatPart(Args&&... aArgs) : Base(std::forward<Args>(aArgs)...) {}

  virtual ImplFormatter& ImplFmt() = 0;
  virtual BOOL ImplIsKeyAccepted(const KeyEvent&) { return TRUE; }

  BYTE mbModifiedFocus = 0;
};
extern template class ImplFormatPart<SpinField>;

// The formatted fields' stepping, which writes the new value's text without changing what
// IsValueModified compares with.
class ImplFormatField : public ImplFormatPart<SpinField> {
 public:
  long ChangeSpinSize(long n) { return std::exchange(mnSpinSize, n); }
  long GetSpinSize() const { return mnSpinSize; }

 protected:
  ImplFormatField(short nType, Window* pParent, WindowStyle nStyle);
  ImplFormatField(Window* pParent, const ResId& rResId);
  // STEP_WRITE: the text written and Modify run, no spin field handler (dates and times).
  enum StepKind { STEP_UP, STEP_DOWN, STEP_FIRST, STEP_LAST, STEP_WRITE };
  // Writes the new value (rSet), keeps the formatter's values and a whole selection whole,
  // then Modify and the spin field's step handler.
  template <class F>
  void ImplStep(F aSet, StepKind eStep) {
    ImplFmt().ImplKeepValues(FALSE);
    BOOL bWhole = ImplIsWholeSelected();
    aSet();
    ImplFmt().ImplKeepValues(TRUE);
    ImplStepDone(bWhole, eStep);
  }
  // Reads the formatter's and the field's own record fields; then Reformat, and the field is
  // shown unless WINSTYLE_HIDE.
  void ImplReadFieldRes(const ResId& rResId);
  // The field's own record fields after the formatter's (the number families': a mask of
  // first, last and spin size); FALSE when they are cut short.
  virtual BOOL ImplReadOwnRes(ImplFieldResReader& rReader);
  // The number families' steps on their formatter: up min(value + spin size, maximum), down
  // max(value - spin size, minimum) (without overflow), first and last their values.
  void ImplNumberStep(NumFmt& rFmt, StepKind eStep);

  long mnSpinSize = 1;
  long mnFirst = 0;
  long mnLast = 0;

 private:
  BOOL ImplIsWholeSelected() const;
  void ImplStepDone(BOOL bWhole, StepKind eStep);
};

// The number families' fields: up min(value + spin size, maximum), down max(value - spin
// size, minimum), page down the first value, page up the last (a metric field in its own
// unit), each through the stepping above.
template <class Fmt>
class ImplNumberField : public ImplFormatField, public Fmt {
 public:
  virtual void Up() override { ImplNumberStep(*this, STEP_UP); }
  virtual void Down() override { ImplNumberStep(*this, STEP_DOWN); }
  virtual void First() override { ImplNumberStep(*this, STEP_FIRST); }
  virtual void Last() override { ImplNumberStep(*this, STEP_LAST); }

  long ChangeFirst(long n) { return std::exchange(mnFirst, n); }
  long GetFirst() const { return mnFirst; }
  long ChangeLast(long n) { return std::exchange(mnLast, n); }
  long GetLast() const { return mnLast; }

 protected:
  // The formatter manages the field's own text. The most derived constructor then shows it
  // (Reformat), or reads the record's fields, once its Reformat and CustomConvert are its own.
  ImplNumberField(short nType, Window* pParent, WindowStyle nStyle)
      : ImplFormatField(nType, pParent, nStyle) {
    this->mpEdit = this;
  }
  ImplNumberField(Window* pParent, const ResId& rResId) : ImplFormatField(pParent, rResId) {
    this->mpEdit = this;
  }
  virtual ImplFormatter& ImplFmt() override { return *this; }
};

// An entry field for a number, formatted by the application's number settings.
class NumericField : public ImplNumberField<NumFmt> {
 public:
  NumericField(Window* pParent, WindowStyle nStyle = 0);
  NumericField(Window* pParent, const ResId& rResId);

 protected:
  virtual BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) override {
    return NumFmt::ImplIsKeyAccepted(rKEvt);
  }
};

// An entry field for an amount of money, formatted by the application's currency settings.
class CurrencyField : public ImplNumberField<CurrFmt> {
 public:
  CurrencyField(Window* pParent, WindowStyle nStyle = 0);
  CurrencyField(Window* pParent, const ResId& rResId);
};

// A MetricField keeps its first and last values in its own unit.
class MetricField : public ImplNumberField<MetFmt> {
 public:
  MetricField(Window* pParent, WindowStyle nStyle = 0);
  MetricField(Window* pParent, const ResId& rResId);

  // Calls the custom-convert handler with the field.
  virtual void CustomConvert() override;

  long ChangeFirst(long nFirst, FieldUnit eUnit);
  long GetFirst(FieldUnit eUnit) const;
  long ChangeLast(long nLast, FieldUnit eUnit);
  long GetLast(FieldUnit eUnit) const;
};

// ---- Dates, times and patterns ----

// The part the date and time formatters share over their value T (Date or Time): the saved
// and last valid values, the limits, the locale copy and the strict flag; the text is read
// and written by the derived formatter. Without an edit the value is the current one (T()).
template <class T>
class ImplValueFmt : public ImplFormatter {
 public:
  virtual ~ImplValueFmt();

  virtual void ReformatAll() override;
  // The text read and written again, the text written read back into the last valid value;
  // a text that does not read gets the last valid value back (also as the saved one).
  virtual void Reformat() override;

  T ChangeMin(const T& rMin);
  const T& GetMin() const { return maMin; }
  T ChangeMax(const T& rMax);
  const T& GetMax() const { return maMax; }
  BOOL ChangeStrictFormat(BOOL bStrict);
  BOOL IsStrictFormat() const { return mbStrict; }
  // The texts written in the old locale are read in it, then written in the new one.
  International ChangeInternational(const International& rIntl);
  const International& GetInternational() const { return maIntl; }

  // The text of a value and the value of a text (FALSE: it does not read; clamped).
  virtual String ImplFormat(const T& rValue) const = 0;
  virtual BOOL ImplParse(const String& rText, T& rValue) const = 0;
  T ImplClamp(const T& rValue) const;
  virtual String ImplRewrite(const String& rText) const override;
  virtual void ImplKeepValues(BOOL bRestore) override;

 protected:
  ImplValueFmt(const T& rSaved, const T& rMin, const T& rMax);
  // Clamped, saved and last valid value, written (the selection kept while focused).
  void ImplSetValue(const T& rValue);
  T ImplGetValue() const;
  // The text just written read back, by the settings it was written with.
  virtual BOOL ImplParseWritten(const String& rText, T& rValue);
  const International& ImplReadIntl() const { return mpReadIntl ? *mpReadIntl : maIntl; }

  T maSaved;
  T maLast;
  International maIntl;
  T maMin;
  T maMax;
  BYTE mbStrict = 0;
  Edit* mpEdit = nullptr;
  const International* mpReadIntl = nullptr;
  T maKeptSaved;
  T maKeptLast;
};
extern template class ImplValueFmt<Date>;
extern template class ImplValueFmt<Time>;

// Dates: read by tolerant rules (",.;:-/" all separate the parts, one separator gets the
// current year, two-digit years the current century, month names in full or by their first
// three letters) and written by International::GetDate or GetLongDate.
class DateFmt : public ImplValueFmt<Date> {
 public:
  DateFmt();
  explicit DateFmt(const ResId& rResId);

  // The texts are read in the form they were written in.
  BOOL ChangeLongFormat(BOOL bLong);
  BOOL IsLongFormat() const { return mbLongFormat; }

  void SetDate(const Date& rDate) { ImplSetValue(rDate); }
  // Today without an edit; the last valid date when the text does not read.
  Date GetDate() const { return ImplGetValue(); }
  BOOL IsDateModified() const { return GetDate() != maSaved; }

  virtual String ImplFormat(const Date& rDate) const override;
  virtual BOOL ImplParse(const String& rText, Date& rDate) const override;
  BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) const;
  // The date stepped by one in the part under the selection of rText (unchanged when no
  // part is under it or the step would leave the years shown).
  Date ImplStepped(const Date& rDate, const String& rText, Selection aSel, BOOL bUp) const;
  // u16 mask: bit 0 minimum, 1 maximum (Date records), 2 long format, 3 strict, 4 a locale
  // record, 5 the value (a Date record).
  virtual BOOL ImplReadRes(ImplFieldResReader& rReader) override;

 protected:
  virtual BOOL ImplParseWritten(const String& rText, Date& rDate) override;

  BYTE mbLongFormat = 0;
  BYTE mnReadLong = 2;  // while the form changes: the old long-format flag (2: none)
};

enum TimeFieldFormat : BYTE { TIMEF_NONE = 0, TIMEF_SEC = 1, TIMEF_100TH = 2 };

// Times of day and durations: hours, minutes, seconds and hundredths apart at any of
// ",.;:/" (and '-' for a time of day), a time of day with the locale's morning and afternoon
// texts, a duration negative by a leading '-'; written by International::GetTime or
// GetDuration.
class TimeFmt : public ImplValueFmt<Time> {
 public:
  TimeFmt();
  explicit TimeFmt(const ResId& rResId);

  TimeFieldFormat ChangeFormat(TimeFieldFormat eFormat);
  TimeFieldFormat GetFormat() const { return meFormat; }
  BOOL ChangeDuration(BOOL bDuration);
  BOOL IsDuration() const { return mbDuration; }

  void SetTime(const Time& rTime) { ImplSetValue(rTime); }
  // Now without an edit; the last valid time when the text does not read.
  Time GetTime() const { return ImplGetValue(); }
  BOOL IsTimeModified() const { return GetTime() != maSaved; }

  virtual String ImplFormat(const Time& rTime) const override;
  virtual BOOL ImplParse(const String& rText, Time& rTime) const override;
  BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) const;
  // The time stepped by one hour, minute, second or hundredth, the part under the selection
  // of rText; a time of day stays within the day.
  Time ImplStepped(const Time& rTime, const String& rText, Selection aSel, BOOL bUp) const;
  // u16 mask: bit 0 minimum, 1 maximum (Time records), 2 format, 3 duration, 4 strict, 5 a
  // locale record, 6 the value (a Time record).
  virtual BOOL ImplReadRes(ImplFieldResReader& rReader) override;

 protected:
  TimeFieldFormat meFormat = TIMEF_NONE;
  BYTE mbDuration = 0;
};

// Texts of a fixed shape under an edit mask, one character a position: 'L' a literal (the
// literal string's character), 'A' a letter (upper-cased), 'a' a letter, 'C' a letter or
// digit (upper-cased), 'c' a letter or digit, 'N' a digit, 'X' any printable character
// (upper-cased), 'x' any printable character; other characters take nothing. In strict mode
// the field edits by overwriting, skipping the literals.
class PatFmt : public ImplFormatter {
 public:
  PatFmt();
  explicit PatFmt(const ResId& rResId);
  virtual ~PatFmt();

  virtual void ReformatAll() override;
  virtual void Reformat() override;

  // The literal string is cut or padded with blanks to the mask's length.
  void SetMask(const String& rMask, const String& rLiterals);
  const String& GetMask() const { return maMask; }
  const String& GetLiterals() const { return maLiterals; }
  BOOL ChangeStrictFormat(BOOL bStrict);
  BOOL IsStrictFormat() const { return mbStrict; }

  // The text set as given; GetString answers it rebuilt by the mask.
  void SetString(const String& rStr);
  String GetString() const;
  BOOL IsStringModified() const;

  // rText fitted to the mask: the typed characters in the mask's positions, the literals
  // elsewhere (unchanged with an empty mask).
  static String ImplRebuild(const String& rText, const String& rMask, const String& rLiterals);
  String ImplRebuild(const String& rText) const { return ImplRebuild(rText, maMask, maLiterals); }
  // The strict key handling on the edit; TRUE when the key was handled (swallowed).
  BOOL ImplKeyInput(const KeyEvent& rKEvt);
  virtual String ImplRewrite(const String& rText) const override { return ImplRebuild(rText); }
  virtual void ImplKeepValues(BOOL) override {}
  // u16 mask: bit 0 strict, 1 the edit mask, 2 the literal string.
  virtual BOOL ImplReadRes(ImplFieldResReader& rReader) override;

 protected:
  String maSavedString;
  String maMask;
  String maLiterals;
  BYTE mbStrict = 0;
  Edit* mpEdit = nullptr;

 private:
  USHORT ImplBack(USHORT nPos, BOOL bToStart);
  USHORT ImplForward(USHORT nPos, BOOL bTyping);
  void ImplCursor(USHORT nPos);
};

// The date and time fields: Up and Down step the part under the cursor (the day or the hours
// when all is selected) up to the maximum or down to the minimum, and do nothing at all at
// it; First and Last write the first and last values (both now by default). None calls the
// spin field's handlers. The text starts as the saved value in the short form, read back.
template <class Fmt, class T>
class ImplValueField : public ImplFormatField, public Fmt {
 public:
  virtual void Up() override { ImplStepValue(TRUE); }
  virtual void Down() override { ImplStepValue(FALSE); }
  virtual void First() override { ImplWrite(maFirst); }
  virtual void Last() override { ImplWrite(maLast); }

  T ChangeFirst(const T& r) { return std::exchange(maFirst, r); }
  const T& GetFirst() const { return maFirst; }
  T ChangeLast(const T& r) { return std::exchange(maLast, r); }
  const T& GetLast() const { return maLast; }

 protected:
  ImplValueField(short nType, Window* pParent, WindowStyle nStyle);
  ImplValueField(Window* pParent, const ResId& rResId);
  virtual ImplFormatter& ImplFmt() override { return *this; }
  virtual BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) override {
    return Fmt::ImplIsKeyAccepted(rKEvt);
  }
  // The saved value's short text, then a mask: bit 0 first, bit 1 last (embedded records).
  virtual BOOL ImplReadOwnRes(ImplFieldResReader& rReader) override;

 private:
  void ImplStepValue(BOOL bUp);
  void ImplWrite(const T& rValue);
  T maFirst;
  T maLast;
};
extern template class ImplValueField<DateFmt, Date>;
extern template class ImplValueField<TimeFmt, Time>;

// A spin field holding a date: read by the tolerant date rules, written back in the locale's
// short or long form; the cursor keys step the day, month or year under the cursor.
class DateField : public ImplValueField<DateFmt, Date> {
 public:
  DateField(Window* pParent, WindowStyle nStyle = 0);
  DateField(Window* pParent, const ResId& rResId);
};

// A spin field holding a time of day or a duration; the cursor keys step the hour, minute,
// second or hundredth under the cursor.
class TimeField : public ImplValueField<TimeFmt, Time> {
 public:
  TimeField(Window* pParent, WindowStyle nStyle = 0);
  TimeField(Window* pParent, const ResId& rResId);
};

// Up, Down, First and Last only run the spin field's handlers.
class PatternField : public ImplFormatField, public PatFmt {
 public:
  PatternField(Window* pParent, WindowStyle nStyle = 0);
  PatternField(Window* pParent, const ResId& rResId);

  virtual void KeyInput(const KeyEvent& rKEvt) override;

 protected:
  virtual ImplFormatter& ImplFmt() override { return *this; }
  virtual BOOL ImplReadOwnRes(ImplFieldResReader&) override { return TRUE; }
};

// ==== 9. Lists ====

// An entry field joined with a list: simple (the list always shown) or, with
// WINSTYLE_DROPDOWN, a list that drops down. Select reports the user's choices only;
// IsTravelSelect tells a Select handler that the user is stepping with the arrow keys.
class ComboBox : public Edit {
 public:
  ComboBox(Window* pParent, WindowStyle nStyle = 0);
  ComboBox(Window* pParent, const ResId& rResId);

  virtual void Select();
  virtual void DoubleClick();

  // At nPos (LISTBOX_APPEND: the end; a sorted box sorts); FALSE when the list refused it.
  BOOL InsertEntry(const String& rStr, USHORT nPos = LISTBOX_APPEND);
  void RemoveEntry(const String& rStr);
  void RemoveEntry(USHORT nPos);
  // The exact, case-sensitive match; LISTBOX_ENTRY_NOTFOUND when none.
  USHORT GetEntryPos(const String& rStr) const;
  String GetEntry(USHORT nPos) const;
  USHORT GetEntryCount() const;
  void Clear();
  BOOL IsTravelSelect() const { return mbTravelSelect != 0; }

  Link ChangeSelectHdl(const Link& rLink);
  const Link& GetSelectHdl() const { return maSelectHdl; }
  Link ChangeDoubleClickHdl(const Link& rLink);
  const Link& GetDoubleClickHdl() const { return maDoubleClickHdl; }

 protected:
  ComboBox(short nType, Window* pParent, WindowStyle nStyle);
  // For the formatted boxes: the entry field's and the list's fields read, the record left
  // open at the derived class's fields.
  ComboBox(Window* pParent, const ResId& rResId, ResKeep);

  Link maSelectHdl;
  Link maDoubleClickHdl;
  BYTE mbSort = 0;
  BYTE mbTravelPending = 0;
  BYTE mbTravelSelect = 0;

 private:
  friend struct ControlAccess;
  void ImplInitComboBox(WindowStyle nStyle);
  BOOL ImplReadComboRes();
  BOOL ImplIsDropDown() const;
};

// A list of entries with one selected (MultiListBox: several); with WINSTYLE_DROPDOWN a
// drop-down list whose entry field shows the selected entry. An entry may show a bitmap before
// its text (drawn by the library).
class ListBox : public Control {
 public:
  ListBox(Window* pParent, WindowStyle nStyle = 0);
  ListBox(Window* pParent, const ResId& rResId);
  virtual ~ListBox();

  virtual void Select();
  virtual void DoubleClick();

  BOOL InsertEntry(const String& rStr, USHORT nPos = LISTBOX_APPEND);
  BOOL InsertEntry(const Bitmap& rBitmap, USHORT nPos = LISTBOX_APPEND);
  BOOL InsertEntry(const String& rStr, const Bitmap& rBitmap, USHORT nPos = LISTBOX_APPEND);
  void RemoveEntry(const String& rStr);
  void RemoveEntry(USHORT nPos);
  USHORT GetEntryPos(const String& rStr) const;
  String GetEntry(USHORT nPos) const;
  USHORT GetEntryCount() const;
  void Clear();

  void SelectEntry(const String& rStr, BOOL bSelect = TRUE);
  void SelectEntryPos(USHORT nPos, BOOL bSelect = TRUE);
  USHORT GetSelectEntryCount() const;
  // The position of the nSelIndex-th selected entry (from 0); LISTBOX_ENTRY_NOTFOUND if none.
  USHORT GetSelectEntryPos(USHORT nSelIndex = 0) const;
  String GetSelectEntry(USHORT nSelIndex = 0) const;
  BOOL IsEntrySelected(const String& rStr) const;
  BOOL IsEntryPosSelected(USHORT nPos) const;
  void SetNoSelection();
  BOOL IsTravelSelect() const { return (mnFlags & LISTBOX_TRAVELSELECT) != 0; }

  Link ChangeSelectHdl(const Link& rLink);
  const Link& GetSelectHdl() const { return maSelectHdl; }
  Link ChangeDoubleClickHdl(const Link& rLink);
  const Link& GetDoubleClickHdl() const { return maDoubleClickHdl; }

  // The flags' bits.
  static constexpr BYTE LISTBOX_OWNERDRAWN = 0x01;    // the PM list draws through the library
  static constexpr BYTE LISTBOX_SORTED = 0x02;
  static constexpr BYTE LISTBOX_KEYDOWN = 0x04;       // a key held in the drop-down entry field
  static constexpr BYTE LISTBOX_TRAVELSELECT = 0x08;
  static constexpr BYTE LISTBOX_UNDOOPENSEL = 0x10;   // take back the selection opening made

 protected:
  ListBox(short nType, Window* pParent, WindowStyle nStyle);
  ListBox(Window* pParent, const ResId& rResId, ResKeep);

  Container* mpBitmapEntries = nullptr;
  USHORT mnItemHeight = 0;
  BYTE mnFlags = 0;
  Link maSelectHdl;
  Link maDoubleClickHdl;

 private:
  friend struct ControlAccess;
  void ImplInitListBox(WindowStyle nStyle);
  void ImplReadListRes();
  BOOL ImplIsDropDown() const;
  BOOL ImplIsMulti() const;
  HWND ImplListWindow() const;
  void ImplDeleteBitmapEntries();
  void ImplEntryTextGone();
  void ImplForgetWalk() const;

  // The last answer of GetSelectEntryPos, where asking for the next one walks on.
  mutable USHORT mnWalkIndex = 0xFFFF;
  mutable LONG mnWalkPos = -1;
  mutable LONG mnWalkCount = -1;
};

// A list box in which several entries can be selected.
class MultiListBox : public ListBox {
 public:
  MultiListBox(Window* pParent, WindowStyle nStyle = 0);
  MultiListBox(Window* pParent, const ResId& rResId);
};

// The owner-drawn entries of the list boxes, for WM_MEASUREITEM and WM_DRAWITEM of the window
// that owns the PM list (mp1: the list box's id); and the procedure of a drop-down list box's
// entry field.
MRESULT MeasureItemMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT DrawItemMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY DDLBEditProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
// ==== 10. StatusBar ====

typedef BYTE StatusBarAlign;
// Items from the left end; no message text while they show.
#define STATUSBAR_ALIGN_LEFT ((StatusBarAlign)0)
// Items at the right end, the message text left of them. Other values place the items so
// too, but draw no message text while they show.
#define STATUSBAR_ALIGN_RIGHT ((StatusBarAlign)1)

typedef BYTE StatusItemAlign;
#define STATUSITEM_LEFT ((StatusItemAlign)0)
#define STATUSITEM_CENTER ((StatusItemAlign)1)
#define STATUSITEM_RIGHT ((StatusItemAlign)2)

struct ImplStatusItem;

// A one-line bar drawn by the library: the message text (the window text) and a row of
// fixed-width items, each a sunken box with its own text. WINSTYLE_BORDER adds border lines
// and the divider between text and items. Made with the width 0 and the height of a text
// line: the owner places it. A click reports the item hit (GetCurItemId, 0 outside one).
class StatusBar : public Window {
 public:
  StatusBar(Window* pParent, WindowStyle nStyle = 0);
  // The window's record, then a mask: bit 0 the alignment. Shown unless WINSTYLE_HIDE.
  StatusBar(Window* pParent, const ResId& rResId);
  virtual ~StatusBar();

  virtual void Click();
  virtual void DoubleClick();

  virtual void MouseButtonDown(const MouseEvent& rMEvt) override;
  virtual void Paint(const Rectangle& rRect) override;
  virtual void Resize() override;

  // FALSE for id 0 or an id present; pos 0xFFFF (or past the end) appends. The width is
  // the item's text room; the offset the gap after it.
  BOOL InsertItem(USHORT nId, USHORT nWidth, StatusItemAlign eAlign = STATUSITEM_CENTER,
                  USHORT nOffset = 0, USHORT nPos = 0xFFFF);
  void RemoveItem(USHORT nId);
  void CopyItems(const StatusBar& rBar);
  void Clear();
  StatusBarAlign ChangeAlign(StatusBarAlign eAlign);
  StatusBarAlign GetAlign() const { return meAlign; }
  void ShowItems();
  void HideItems();
  BOOL AreItemsVisible() const { return mbItemsShown; }

  USHORT GetItemCount() const;
  USHORT GetItemId(USHORT nPos) const;
  USHORT GetItemPos(USHORT nId) const;  // 0xFFFF: none
  Rectangle GetItemRect(USHORT nId) const;
  void SetItemText(USHORT nId, const String& rText);
  String GetItemText(USHORT nId) const;

  // Draws the message text at once on a visible bar, then stores it.
  void SetText(const String& rText);

  USHORT GetCurItemId() const { return mnCurItemId; }

  Link ChangeClickHdl(const Link& rLink);
  const Link& GetClickHdl() const { return maClickHdl; }
  Link ChangeDoubleClickHdl(const Link& rLink);
  const Link& GetDoubleClickHdl() const { return maDoubleClickHdl; }

 private:
  StatusBar(Window* pParent, const ResId& rResId, ULONG nErrorsBefore);
  void ImplInitStatusBar(WindowStyle nStyle);
  BOOL ImplIsShowing() const;
  void ImplRepaintRule(BOOL bBarOnly = FALSE);
  ImplStatusItem* ImplItem(USHORT nPos) const;
  Rectangle ImplItemBox(USHORT nPos) const;
  void ImplDrawItem(USHORT nPos, BOOL bTextOnly, short nPrevWidth);
  BOOL ImplTextArea(Rectangle& rArea) const;
  short ImplTextY() const;
  void ImplClearBrush();

  Link maClickHdl;
  Link maDoubleClickHdl;
  Container maItems{1024, 16, 16};
  Pen maLightPen;
  Pen maDarkPen;
  Pen maBlackPen;
  Pen maNullPen;
  Brush maFaceBrush;
  WindowStyle mnBarStyle = 0;
  StatusBarAlign meAlign = STATUSBAR_ALIGN_RIGHT;
  USHORT mnBarWidth = 0;
  USHORT mnBarHeight = 0;
  USHORT mnItemsWidth = 0;
  USHORT mnCurItemId = 0;
  BYTE mbItemsShown = 1;
  BYTE mbRepaintPending = 0;
};

// ==== 11. Splitters ====

// A small black window the user drags to move a split: while the left button is held an
// inverted line follows the pointer across the drag rectangle of the drag window (the parent
// unless set), drawn over every window on the screen; on release the position goes to
// ChangeSplitPosPixel and Split runs. With WINSTYLE_HORZ it sits in the room of a
// horizontal scroll bar and its line is vertical, moving along x; without it the line is
// horizontal and moves along y.
class Splitter : public Window {
 public:
  Splitter(Window* pParent, WindowStyle nStyle = 0);
  Splitter(Window* pParent, const ResId& rResId);
  virtual ~Splitter();

  virtual void Split();
  // The split position in drag-window pixels, limited to the drag rectangle.
  virtual short ChangeSplitPosPixel(short nPos);

  virtual void MouseMove(const MouseEvent& rMEvt) override;
  virtual void MouseButtonDown(const MouseEvent& rMEvt) override;
  virtual void MouseButtonUp(const MouseEvent& rMEvt) override;

  // Starts a drag from the pointer's position (what a press does).
  void StartDrag();
  BOOL IsDragging() const { return mbDragging; }
  // The rectangle the line moves in, in pWindow's pixels (null: the parent).
  Rectangle ChangeDragRectPixel(const Rectangle& rRect, Window* pWindow = nullptr);
  const Rectangle& GetDragRectPixel() const { return maDragRect; }
  short GetSplitPosPixel() const { return mnSplitPos; }

  Link ChangeSplitHdl(const Link& rLink);
  const Link& GetSplitHdl() const { return maSplitHdl; }

 protected:
  Splitter(short nType, Window* pParent, WindowStyle nStyle);
  Splitter(Window* pParent, const ResId& rResId, ResKeep);

  HPS mhScreenPS = 0;
  HRGN mhClipRgn = 0;
  BYTE mbHorz = 0;
  BYTE mbDragging = 0;
  short mnSplitPos = 0;
  Point maDragPos;
  Rectangle maDragRect;
  Window* mpDragWin = nullptr;
  Link maSplitHdl;

 private:
  Splitter(Window* pParent, const ResId& rResId, ULONG nErrorsBefore);
  // While dragging: the screen positions of the drag window's and the splitter's output
  // origins (neither moves during a drag), and the screen's height.
  Point maDragWinOrigin;
  Point maOwnOrigin;
  LONG mnScreenHeight = 0;
  void ImplInitSplitter(WindowStyle nStyle);
  void ImplInvertLine();
  void ImplEndDrag();
  Point ImplToDragWin(const Point& rPos) const;
};

// A splitter that also owns the room of a scroll bar and divides it between scroll bar 1
// (before the split) and scroll bar 2 (after it); split position 0 is closed, where scroll
// bar 2 takes the whole bar but the split width. Scroll bars it makes itself (when given
// none) it deletes; scroll bars given by the application or built from the record are the
// application's, to delete after the bar.
class SplitBar : public Splitter {
 public:
  SplitBar(Window* pParent, WindowStyle nStyle = 0);
  // The splitter's record, then a mask: bit 0 the split width, bits 1 and 2 the two scroll
  // bars as embedded records. Shown unless WINSTYLE_HIDE.
  SplitBar(Window* pParent, const ResId& rResId);
  virtual ~SplitBar();

  virtual short ChangeSplitPosPixel(short nPos) override;
  virtual void Resize() override;

  USHORT ChangeSplitWidthPixel(USHORT nWidth);
  USHORT GetSplitWidthPixel() const { return mnSplitWidth; }
  ScrollBar* ChangeScrollBar1(ScrollBar* pScrollBar);
  ScrollBar* ChangeScrollBar2(ScrollBar* pScrollBar);
  ScrollBar* GetScrollBar1() const { return mpScrollBar1; }
  ScrollBar* GetScrollBar2() const { return mpScrollBar2; }
  // The split in the bar's own pixels (0: closed).
  USHORT GetBarSplitPosPixel() const { return mnBarSplitPos; }

 private:
  SplitBar(Window* pParent, const ResId& rResId, ULONG nErrorsBefore);
  void ImplInitSplitBar(WindowStyle nStyle, ScrollBar* pBar1, ScrollBar* pBar2);
  ScrollBar* ImplChangeScrollBar(BOOL bSecond, ScrollBar* pNew);
  // Scroll bar 1 sized and scroll bar 2 placed for the bar split position; with bGrew
  // scroll bar 1 first.
  void ImplPlaceScrollBars(BOOL bGrew);
  BOOL ImplReadRes(ScrollBar*& rpBar1, ScrollBar*& rpBar2, USHORT& rnWidth, BOOL& rbWidth);

  ScrollBar* mpScrollBar1 = nullptr;
  ScrollBar* mpScrollBar2 = nullptr;
  BYTE mbOwnsBar1 = 0;
  BYTE mbOwnsBar2 = 0;
  USHORT mnSplitWidth = 0;
  USHORT mnBarSplitPos = 0;
  WindowStyle mnScrollBarStyle = 0;
};

// ==== 12. MoreButton ====

// A push button that toggles its parent between collapsed and expanded: each click changes
// the parent's height by the delta (in the map unit), shows or hides the windows added to
// it, and marks the text with " >>" (collapsed) or " <<" (expanded). Expanding keeps the
// parent's bottom on the screen. The windows added are not owned.
class MoreButton : public PushButton {
 public:
  MoreButton(Window* pParent, WindowStyle nStyle = 0);
  // The push button's record, then a mask: bit 0 the state, bit 1 the map unit, bit 2 the
  // delta.
  MoreButton(Window* pParent, const ResId& rResId);
  virtual ~MoreButton();

  virtual void Click() override;

  // TRUE expanded; a change runs Click with all its effects.
  BOOL ChangeState(BOOL bExpanded);
  BOOL GetState() const { return mbState; }
  USHORT ChangeDelta(USHORT nDelta);
  USHORT GetDelta() const { return mnDelta; }
  MapUnit ChangeMapUnit(MapUnit eUnit);
  MapUnit GetMapUnit() const { return meMapUnit; }
  void AddWindow(Window* pWindow);
  void RemoveWindow(Window* pWindow);

  // The text with the state's mark; GetText answers it without.
  void SetText(const String& rText);
  String GetText() const;

 private:
  BYTE mbState = 0;
  USHORT mnDelta = 0;
  MapUnit meMapUnit = MAP_PIXEL;
  Container* mpWinList = nullptr;
};

// ==== 13. Formatted boxes ====

// The part the formatted boxes share: the entry text is the formatter's, the list holds
// formatted values. ReformatAll rewrites every entry too (an entry that does not read
// becomes empty).
extern template class ImplFormatPart<ComboBox>;
class ImplFormatBox : public ImplFormatPart<ComboBox> {
 protected:
  ImplFormatBox(short nType, Window* pParent, WindowStyle nStyle);
  ImplFormatBox(Window* pParent, const ResId& rResId);

  // The entries and the entry text rewritten with drawing off.
  void ImplReformatAll();
  // The formatter's record fields; then Reformat, and the box is shown unless WINSTYLE_HIDE.
  void ImplReadBoxRes(const ResId& rResId);
};

// The number families' boxes: values in and out of the list in the formatter's form.
template <class Fmt>
class ImplNumberBox : public ImplFormatBox, public Fmt {
 public:
  virtual void ReformatAll() override { ImplReformatAll(); }
  void InsertValue(long nValue, USHORT nPos = LISTBOX_APPEND) {
    InsertEntry(this->ImplFormat(nValue), nPos);
  }
  void RemoveValue(long nValue) { RemoveEntry(this->ImplFormat(nValue)); }
  using Fmt::GetValue;
  // The entry's value (clamped), 0 when it does not read.
  long GetValue(USHORT nPos) const {
    long n;
    return this->ImplParse(GetEntry(nPos), n) ? n : 0;
  }
  USHORT GetValuePos(long nValue) const { return GetEntryPos(this->ImplFormat(nValue)); }

 protected:
  // The most derived constructor then shows the text or reads the record's fields.
  ImplNumberBox(short nType, Window* pParent, WindowStyle nStyle)
      : ImplFormatBox(nType, pParent, nStyle) {
    this->mpEdit = this;
  }
  ImplNumberBox(Window* pParent, const ResId& rResId) : ImplFormatBox(pParent, rResId) {
    this->mpEdit = this;
  }
  virtual ImplFormatter& ImplFmt() override { return *this; }
};

// A combo box whose entry field and entries are numbers.
class NumericBox : public ImplNumberBox<NumFmt> {
 public:
  NumericBox(Window* pParent, WindowStyle nStyle = 0);
  NumericBox(Window* pParent, const ResId& rResId);

 protected:
  virtual BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) override {
    return NumFmt::ImplIsKeyAccepted(rKEvt);
  }
};

// A combo box whose entry field and entries are amounts of money.
class CurrencyBox : public ImplNumberBox<CurrFmt> {
 public:
  CurrencyBox(Window* pParent, WindowStyle nStyle = 0);
  CurrencyBox(Window* pParent, const ResId& rResId);
};

// The values of a MetricBox's entries are given and asked for in a unit.
class MetricBox : public ImplNumberBox<MetFmt> {
 public:
  MetricBox(Window* pParent, WindowStyle nStyle = 0);
  MetricBox(Window* pParent, const ResId& rResId);

  // Calls the custom-convert handler with the box.
  virtual void CustomConvert() override;
  void InsertValue(long nValue, FieldUnit eUnit, USHORT nPos = LISTBOX_APPEND);
  void RemoveValue(long nValue, FieldUnit eUnit);
  using MetFmt::GetValue;
  long GetValue(USHORT nPos, FieldUnit eUnit) const;
  USHORT GetValuePos(long nValue, FieldUnit eUnit) const;
};

// A combo box whose entry field and entries are dates.
class DateBox : public ImplFormatBox, public DateFmt {
 public:
  DateBox(Window* pParent, WindowStyle nStyle = 0);
  DateBox(Window* pParent, const ResId& rResId);

  virtual void ReformatAll() override { ImplReformatAll(); }
  // The date clamped and written in the active form.
  void InsertDate(const Date& rDate, USHORT nPos = LISTBOX_APPEND);
  void RemoveDate(const Date& rDate);
  using DateFmt::GetDate;
  // The entry's date; today when it does not read.
  Date GetDate(USHORT nPos) const;
  USHORT GetDatePos(const Date& rDate) const;

 protected:
  virtual ImplFormatter& ImplFmt() override { return *this; }
  virtual BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) override {
    return DateFmt::ImplIsKeyAccepted(rKEvt);
  }
};

// A combo box whose entry field and entries are times.
class TimeBox : public ImplFormatBox, public TimeFmt {
 public:
  TimeBox(Window* pParent, WindowStyle nStyle = 0);
  TimeBox(Window* pParent, const ResId& rResId);

  virtual void ReformatAll() override { ImplReformatAll(); }
  // The time clamped and written as a time of day (also for durations).
  void InsertTime(const Time& rTime, USHORT nPos = LISTBOX_APPEND);
  void RemoveTime(const Time& rTime);
  using TimeFmt::GetTime;
  // The entry's time; now when it does not read.
  Time GetTime(USHORT nPos) const;
  USHORT GetTimePos(const Time& rTime) const;

 protected:
  virtual ImplFormatter& ImplFmt() override { return *this; }
  virtual BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) override {
    return TimeFmt::ImplIsKeyAccepted(rKEvt);
  }

 private:
  String ImplEntryText(const Time& rTime) const;
};

// A combo box whose entry field and entries are texts under an edit mask.
class PatternBox : public ImplFormatBox, public PatFmt {
 public:
  PatternBox(Window* pParent, WindowStyle nStyle = 0);
  PatternBox(Window* pParent, const ResId& rResId);

  virtual void KeyInput(const KeyEvent& rKEvt) override;
  virtual void ReformatAll() override { ImplReformatAll(); }
  // The strings rebuilt by the mask.
  void InsertString(const String& rStr, USHORT nPos = LISTBOX_APPEND);
  void RemoveString(const String& rStr);
  using PatFmt::GetString;
  String GetString(USHORT nPos) const;
  USHORT GetStringPos(const String& rStr) const;

 protected:
  virtual ImplFormatter& ImplFmt() override { return *this; }
};

// ==== 14. ToolBox ====

typedef BYTE ToolBoxItemType;
#define TOOLBOXITEM_DONTKNOW ((ToolBoxItemType)0)
#define TOOLBOXITEM_BUTTON ((ToolBoxItemType)1)
#define TOOLBOXITEM_SPACE ((ToolBoxItemType)2)
#define TOOLBOXITEM_SEPARATOR ((ToolBoxItemType)3)
#define TOOLBOXITEM_BREAK ((ToolBoxItemType)4)

typedef BYTE ButtonType;
#define BUTTON_SYMBOL ((ButtonType)0)      // picture only
#define BUTTON_TEXT ((ButtonType)1)        // text only
#define BUTTON_SYMBOLTEXT ((ButtonType)2)  // picture above text

typedef BYTE ToolBoxAlign;
#define TOOLBOX_ALIGN_LEFT ((ToolBoxAlign)0)  // columns
#define TOOLBOX_ALIGN_TOP ((ToolBoxAlign)1)   // rows
#define TOOLBOX_ALIGN_RIGHT ((ToolBoxAlign)2)
#define TOOLBOX_ALIGN_BOTTOM ((ToolBoxAlign)3)

struct ImplToolItem;

// A bar of buttons drawn by the library: three button images (normal, pressed, checked) are
// rendered once into an off-screen device and copied for each button, the picture and text
// drawn on top. WINSTYLE_BORDER draws a border; WINSTYLE_SCROLL wraps the items into lines of
// the bar's length, scrolled with a pair of arrows when there are more lines than the line
// count. A press runs Activate, Highlight, Click (or DoubleClick); Highlight again on every
// leave and re-entry; Deactivate and, released over the button, Select. The handlers learn
// the button from GetCurItemId and GetCurPos. Queries by an unknown id answer 0, FALSE or an
// empty value; setters do nothing.
class ToolBox : public Control {
 public:
  ToolBox(Window* pParent, WindowStyle nStyle = 0);
  // The control's record, then a mask: bit 0 the button type, 1 the alignment, 2 the line
  // count, 3 the items (a count and whole item records). Shown unless WINSTYLE_HIDE.
  ToolBox(Window* pParent, const ResId& rResId);
  virtual ~ToolBox();

  virtual void Click();
  virtual void DoubleClick();
  virtual void Activate();
  virtual void Deactivate();
  virtual void Highlight();
  virtual void Select();

  virtual void MouseMove(const MouseEvent& rMEvt) override;
  virtual void MouseButtonDown(const MouseEvent& rMEvt) override;
  virtual void MouseButtonUp(const MouseEvent& rMEvt) override;
  virtual void Paint(const Rectangle& rRect) override;
  virtual void Resize() override;
  virtual void RequestHelp(const HelpEvent& rHEvt) override;

  // An item record (0x169) at the resource; FALSE as for the other forms, or when the record
  // does not read.
  BOOL InsertItem(const ResId& rResId, USHORT nPos = 0xFFFF);
  // FALSE (nothing inserted) for id 0 or an id present. A position past the end appends.
  BOOL InsertItem(USHORT nId, const Bitmap& rBitmap, USHORT nPos = 0xFFFF);
  BOOL InsertItem(USHORT nId, const Bitmap& rBitmap, const Bitmap& rDisBitmap,
                  USHORT nPos = 0xFFFF);
  BOOL InsertItem(USHORT nId, const Bitmap& rBitmap, const String& rText, USHORT nPos = 0xFFFF);
  BOOL InsertItem(USHORT nId, const Bitmap& rBitmap, const Bitmap& rDisBitmap,
                  const String& rText, USHORT nPos = 0xFFFF);
  BOOL InsertItem(USHORT nId, const String& rText, USHORT nPos = 0xFFFF);
  void InsertSpace(USHORT nPos = 0xFFFF);
  void InsertSeparator(USHORT nPos = 0xFFFF);
  void InsertBreak(USHORT nPos = 0xFFFF);
  void RemoveItem(USHORT nPos);
  void CopyItems(const ToolBox& rToolBox);
  void Clear();

  ButtonType ChangeButtonType(ButtonType eType);
  ButtonType GetButtonType() const { return meButtonType; }
  ToolBoxAlign ChangeAlign(ToolBoxAlign eAlign);
  ToolBoxAlign GetAlign() const { return meAlign; }
  // 0 becomes 1.
  USHORT ChangeLineCount(USHORT nLines);
  USHORT GetLineCount() const { return mnLines; }

  USHORT GetItemCount() const;
  USHORT GetItemPos(USHORT nId) const;  // 0xFFFF: none
  USHORT GetItemId(USHORT nPos) const;
  // The button under the point (output pixels), 0 for none or an item of another type.
  USHORT GetItemId(const Point& rPos) const;
  ToolBoxItemType GetItemType(USHORT nPos) const;
  Rectangle GetItemRect(USHORT nId) const;
  // The size that shows every item in the line count.
  Size CalcWindowSizePixel() const;

  void CheckItem(USHORT nId, BOOL bCheck = TRUE);
  BOOL IsItemChecked(USHORT nId) const;
  void EnableItem(USHORT nId, BOOL bEnable = TRUE);
  BOOL IsItemEnabled(USHORT nId) const;
  void SetItemBitmap(USHORT nId, const Bitmap& rBitmap);
  Bitmap GetItemBitmap(USHORT nId) const;
  void SetItemDisableBitmap(USHORT nId, const Bitmap& rBitmap);
  Bitmap GetItemDisableBitmap(USHORT nId) const;
  void SetItemText(USHORT nId, const String& rText);
  String GetItemText(USHORT nId) const;
  void SetHelpText(USHORT nId, const String& rText);
  String GetHelpText(USHORT nId) const;
  // The box's own help text, for help outside its buttons.
  using Window::GetHelpText;
  using Window::SetHelpText;
  ULONG ChangeHelpId(USHORT nId, ULONG nHelpId);
  ULONG GetHelpId(USHORT nId) const;

  // Ends a press from a handler: the button drawn up, the capture let go, Deactivate.
  void EndSelection();
  void Show();
  void Enable();
  void Disable();

  // The pressed button's id while the pointer is over it (0: none), and its position
  // (0xFFFF: none).
  USHORT GetCurItemId() const { return mnCurItemId; }
  USHORT GetCurPos() const { return mnCurPos; }
  // The first line shown (from 1) and the number of lines (with WINSTYLE_SCROLL).
  USHORT GetFirstLine() const { return mnFirstLine; }
  USHORT GetLineTotal() const;

  Link ChangeClickHdl(const Link& rLink);
  const Link& GetClickHdl() const { return maClickHdl; }
  Link ChangeDoubleClickHdl(const Link& rLink);
  const Link& GetDoubleClickHdl() const { return maDoubleClickHdl; }
  Link ChangeActivateHdl(const Link& rLink);
  const Link& GetActivateHdl() const { return maActivateHdl; }
  Link ChangeDeactivateHdl(const Link& rLink);
  const Link& GetDeactivateHdl() const { return maDeactivateHdl; }
  Link ChangeHighlightHdl(const Link& rLink);
  const Link& GetHighlightHdl() const { return maHighlightHdl; }
  Link ChangeSelectHdl(const Link& rLink);
  const Link& GetSelectHdl() const { return maSelectHdl; }

 private:
  ToolBox(Window* pParent, const ResId& rResId, ULONG nErrorsBefore);
  void ImplInitToolBox(WindowStyle nStyle);
  BOOL ImplIsShowing() const;
  ImplToolItem* ImplItem(USHORT nPos) const;
  BOOL ImplInsert(ImplToolItem* pItem, USHORT nPos);
  void ImplGrow(const ImplToolItem& rItem);
  void ImplListChanged();
  void ImplInvalidateRule();
  void ImplFaceBrush();
  void ImplCalcImages();
  void ImplCalcLines();
  void ImplUpToDate();
  Rectangle ImplItemRect(USHORT nPos) const;
  Rectangle ImplLayoutRect(USHORT nPos, BYTE& rState) const;
  void ImplCacheOn() const;
  void ImplCacheOff() const;
  ImplToolItem* ImplItemById(USHORT nId) const;
  USHORT ImplHit(const Point& rPos) const;
  void ImplDrawItem(USHORT nPos, BOOL bPressed, const Rectangle* pRect = nullptr);
  void ImplDrawArrows(BOOL bUpIn, BOOL bDownIn);
  void ImplDrawButton(USHORT nId);
  void ImplDrawAll();
  void ImplEnableChanged();
  BOOL ImplCanScrollUp() const;
  BOOL ImplCanScrollDown() const;
  BOOL ImplIsRows() const { return meAlign == TOOLBOX_ALIGN_TOP || meAlign == TOOLBOX_ALIGN_BOTTOM; }
  USHORT ImplLineStart(USHORT nLine) const;  // the first item of line nLine (from 1)

  Container maItems{1024, 16, 16};
  Container* mpLineStarts = nullptr;
  VirtualDevice* mpImages = nullptr;
  ButtonType meButtonType = BUTTON_SYMBOL;
  ToolBoxAlign meAlign = TOOLBOX_ALIGN_TOP;
  USHORT mnLines = 1;
  USHORT mnMaxBmpWidth = 16;
  USHORT mnMaxBmpHeight = 15;
  USHORT mnMaxTextWidth = 40;
  USHORT mnMaxTextHeight = 10;
  USHORT mnCurItemId = 0;
  USHORT mnCurPos = 0xFFFF;
  Link maClickHdl;
  Link maDoubleClickHdl;
  Link maActivateHdl;
  Link maDeactivateHdl;
  Link maHighlightHdl;
  Link maSelectHdl;
  Pen maLightPen;
  Pen maDarkPen;
  Pen maBlackPen;
  Brush maFaceBrush;
  USHORT mnBarWidth = 0;
  USHORT mnBarHeight = 0;
  USHORT mnButtonWidth = 0;
  USHORT mnButtonHeight = 0;
  USHORT mnSepWidth = 0;
  USHORT mnSepHeight = 0;
  USHORT mnStartOffset = 1;
  USHORT mnFirstLine = 1;
  USHORT mnArrowRoom = 0;
  // The layout cache: the last rectangle's position, its origin and line.
  mutable USHORT mnCachePos = 0xFFFE;
  mutable short mnCacheX = 0;
  mutable short mnCacheY = 0;
  mutable USHORT mnCacheLine = 0;
  Rectangle maUpRect;
  Rectangle maDownRect;
  WindowStyle mnBoxStyle = 0;
  BYTE mbSelecting = 0;
  BYTE mbUpHeld = 0;
  BYTE mbDownHeld = 0;
  BYTE mbArrowIn = 0;
  mutable BYTE mbCacheActive = 0;
  BYTE mbRepaintPending = 0;
  BYTE mbImagesOutdated = 1;
  BYTE mbLinesOutdated = 0;
  // The size of one button image in the image device; the box's enabled state while all
  // buttons are drawn (-1: ask).
  USHORT mnImageWidth = 0;
  USHORT mnImageHeight = 0;
  signed char mnBoxEnabled = -1;
};

// ==== 15. Library buttons ====

typedef BYTE SymbolType;
#define SYMBOL_ARROW_UP ((SymbolType)0)
#define SYMBOL_ARROW_DOWN ((SymbolType)1)
#define SYMBOL_ARROW_LEFT ((SymbolType)2)
#define SYMBOL_ARROW_RIGHT ((SymbolType)3)

struct LibButtonAccess;

// A text and a downward triangle on a 3-D button; a press (the mouse, Space, Enter, or
// Shift or Ctrl with Down) opens the current pop-up menu below-left of the button and runs
// Select with the chosen id (GetCurItemId, non-zero only then). The pop-up a record built is
// the button's own, deleted with it; one set with ChangePopupMenu is not.
class MenuButton : public Control {
 public:
  MenuButton(Window* pParent, WindowStyle nStyle = 0);
  // The control's record, then a mask: bit 0 an embedded menu record.
  MenuButton(Window* pParent, const ResId& rResId);
  virtual ~MenuButton();

  virtual void Select();
  virtual void Paint(const Rectangle& rRect) override;

  PopupMenu* ChangePopupMenu(PopupMenu* pMenu);
  PopupMenu* GetPopupMenu() const { return mpCurMenu; }
  USHORT GetCurItemId() const { return mnCurItemId; }

  Link ChangeSelectHdl(const Link& rLink);
  const Link& GetSelectHdl() const { return maSelectHdl; }

 protected:
  MenuButton(short nType, Window* pParent, WindowStyle nStyle);

 private:
  friend struct LibButtonAccess;
  void ImplInitMenuButton();
  void ImplExecute();

  PopupMenu* mpOwnMenu = nullptr;
  PopupMenu* mpCurMenu = nullptr;
  Link maSelectHdl;
  USHORT mnCurItemId = 0;
  BYTE mbMouseFocus = 0;
  BYTE mbPopupRunning = 0;
};

// An arrow on a 3-D button, clicking on release; with WINSTYLE_REPEAT it clicks at the
// press, after 280 ms and then every 60 ms while held over it (and on every key press
// message of a held key), and not on release.
class SymbolButton : public PushButton, public LinkHdl {
 public:
  SymbolButton(Window* pParent, WindowStyle nStyle = 0);
  // The control's record, then the symbol (u16).
  SymbolButton(Window* pParent, const ResId& rResId);
  virtual ~SymbolButton();

  virtual void Paint(const Rectangle& rRect) override;

  SymbolType ChangeSymbol(SymbolType eSymbol);
  SymbolType GetSymbol() const { return meSymbol; }
  BOOL IsPressed() const { return mbPressed; }

 private:
  friend struct LibButtonAccess;
  void ImplInitSymbolButton(WindowStyle nStyle);
  long Timeout(Timer* pTimer);

  SymbolType meSymbol = SYMBOL_ARROW_RIGHT;
  AutoTimer maRepeatTimer;
  BYTE mbRepeat = 0;
  BYTE mbPressed = 0;
  BYTE mbMouseHeld = 0;
  BYTE mbMouseFocus = 0;
};

// A bitmap centred on a 3-D button, clicking on release over it.
class BitmapButton : public PushButton {
 public:
  BitmapButton(Window* pParent, WindowStyle nStyle = 0);
  // The control's record, then a mask: bit 0 an embedded bitmap record.
  BitmapButton(Window* pParent, const ResId& rResId);
  virtual ~BitmapButton();

  virtual void Paint(const Rectangle& rRect) override;

  Bitmap ChangeBitmap(const Bitmap& rBitmap);
  const Bitmap& GetBitmap() const { return maBitmap; }
  BOOL IsPressed() const { return mbPressed; }

 private:
  friend struct LibButtonAccess;
  void ImplInitBitmapButton();

  Bitmap maBitmap;
  BYTE mbPressed = 0;
  BYTE mbMouseHeld = 0;
  BYTE mbMouseFocus = 0;
};
