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
//   8. Formatted fields FieldUnit (FUNIT_*); the formatters NumFmt, MetFmt, CurrFmt; the
//                       fields NumericField, MetricField, CurrencyField
//   9. Lists            ComboBox, ListBox, MultiListBox; the owner-drawn entries' procedures
//  10. StatusBar        message text and item fields along a window's edge (STATUSBAR_*,
//                       STATUSITEM_*)
//  11. Splitters        Splitter (an inverted line dragged across a window), SplitBar (a
//                       splitter dividing a scroll bar's room between two scroll bars)
//  12. MoreButton       a push button that enlarges its parent and shrinks it again
//  13. Formatted boxes  NumericBox, MetricBox, CurrencyBox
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

class MultiLineEdit : public Edit {
 public:
  MultiLineEdit(Window* pParent, WindowStyle nStyle = 0);
  MultiLineEdit(Window* pParent, const ResId& rResId);
};

// ==== 5. ScrollBar ====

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

class FixedText : public Control {
 public:
  FixedText(Window* pParent, WindowStyle nStyle = 0);
  FixedText(Window* pParent, const ResId& rResId);
};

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
  enum StepKind { STEP_UP, STEP_DOWN, STEP_FIRST, STEP_LAST };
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

class NumericField : public ImplNumberField<NumFmt> {
 public:
  NumericField(Window* pParent, WindowStyle nStyle = 0);
  NumericField(Window* pParent, const ResId& rResId);

 protected:
  virtual BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) override {
    return NumFmt::ImplIsKeyAccepted(rKEvt);
  }
};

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

class NumericBox : public ImplNumberBox<NumFmt> {
 public:
  NumericBox(Window* pParent, WindowStyle nStyle = 0);
  NumericBox(Window* pParent, const ResId& rResId);

 protected:
  virtual BOOL ImplIsKeyAccepted(const KeyEvent& rKEvt) override {
    return NumFmt::ImplIsKeyAccepted(rKEvt);
  }
};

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
