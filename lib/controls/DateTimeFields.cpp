// The date, time and pattern fields and boxes on their formatters.
#include "controls/ControlsImpl.h"

namespace {

// A field's first text: the saved value in the short form.
String ShortText(const International& rIntl, const Date& rDate) { return rIntl.GetDate(rDate); }
// Both flags are off, just as TimeBox::ImplEntryText passes them for TIMEF_NONE.
String ShortText(const International& rIntl, const Time& rTime) {
  return rIntl.GetTime(rTime, FALSE, FALSE);
}

}  // namespace

// ==== ImplValueField ====

template <class Fmt, class T>
ImplValueField<Fmt, T>::ImplValueField(short nType, Window* pParent, WindowStyle nStyle)
    : ImplFormatField(nType, pParent, nStyle) {
  // The formatter part must know its edit before the first text is written and reformatted.
  // maSaved still holds the formatter's default here.
  this->mpEdit = this;
  Window::SetText(ShortText(this->maIntl, this->maSaved));
  this->Reformat();
}

// Sets no text itself: ImplReadFieldRes first lets the formatter read its fields, then calls
// ImplReadOwnRes, which writes maSaved as the first text. If either read fails, the field is
// neither reformatted nor shown.
template <class Fmt, class T>
ImplValueField<Fmt, T>::ImplValueField(Window* pParent, const ResId& rResId)
    : ImplFormatField(pParent, rResId) {
  this->mpEdit = this;
  ImplReadFieldRes(rResId);
}

// Runs after the formatter's ImplReadRes, so maSaved already holds the record's value if it gave
// one. The mask then tells which values follow, in this order: bit 0x01 maFirst, bit 0x02 maLast.
// With mask 0x02 the first record read goes to maLast and maFirst keeps its value. This
// unqualified maLast is not the formatter's member of that name, since a dependent base is not
// searched for it.
template <class Fmt, class T>
BOOL ImplValueField<Fmt, T>::ImplReadOwnRes(ImplFieldResReader& rReader) {
  Window::SetText(ShortText(this->maIntl, this->maSaved));
  USHORT nMask = 0;
  if (!rReader.Words(&nMask, 1)) return FALSE;
  if ((nMask & 0x01) && !rReader.ValueRec(maFirst)) return FALSE;
  return !(nMask & 0x02) || rReader.ValueRec(maLast);
}

// A value already at the limit in the step's direction ends the call with no write and no Modify.
// Otherwise ImplStepped picks the part to step from the text and selection, and the result is
// clamped: with a maximum of 31 December 1994, a year step up from 15 June 1994 gives 15 June
// 1995, and 31 December 1994 is written.
template <class Fmt, class T>
void ImplValueField<Fmt, T>::ImplStepValue(BOOL bUp) {
  T aValue = this->ImplGetValue();
  if (aValue == (bUp ? this->maMax : this->maMin)) return;  // nothing at all
  T aNew = this->ImplStepped(aValue, GetText(), GetSelection(), bUp);
  ImplWrite(aNew < this->maMin ? this->maMin : aNew > this->maMax ? this->maMax : aNew);
}

// STEP_WRITE makes ImplStepDone call Modify but none of SpinField's Up, Down, First or Last
// handlers.
template <class Fmt, class T>
void ImplValueField<Fmt, T>::ImplWrite(const T& rValue) {
  ImplStep([&] { this->ImplSetValue(rValue); }, STEP_WRITE);
}

// The template's members are defined in this source file, so a field on another formatter needs
// its own instantiation here to link.
template class ImplValueField<DateFmt, Date>;
template class ImplValueField<TimeFmt, Time>;

DateField::DateField(Window* pParent, WindowStyle nStyle)
    : ImplValueField(RSC_DATEFIELD, pParent, nStyle) {}

DateField::DateField(Window* pParent, const ResId& rResId)
    : ImplValueField(pParent, internal::Typed(rResId, RSC_DATEFIELD)) {}

TimeField::TimeField(Window* pParent, WindowStyle nStyle)
    : ImplValueField(RSC_TIMEFIELD, pParent, nStyle) {}

TimeField::TimeField(Window* pParent, const ResId& rResId)
    : ImplValueField(pParent, internal::Typed(rResId, RSC_TIMEFIELD)) {}

// ==== PatternField ====

PatternField::PatternField(Window* pParent, WindowStyle nStyle)
    : ImplFormatField(RSC_PATTERNFIELD, pParent, nStyle) {
  mpEdit = this;
  Reformat();
}

PatternField::PatternField(Window* pParent, const ResId& rResId)
    : ImplFormatField(pParent, internal::Typed(rResId, RSC_PATTERNFIELD)) {
  mpEdit = this;
  ImplReadFieldRes(rResId);
}

// ImplKeyInput sees the key first; a key it takes reaches neither the key filter in
// ImplFormatPart::KeyInput nor the entry field.
void PatternField::KeyInput(const KeyEvent& rKEvt) {
  if (!ImplKeyInput(rKEvt)) ImplFormatField::KeyInput(rKEvt);
}

// ==== DateBox ====

DateBox::DateBox(Window* pParent, WindowStyle nStyle) : ImplFormatBox(RSC_DATEBOX, pParent, nStyle) {
  mpEdit = this;
  Window::SetText(ShortText(maIntl, maSaved));
  Reformat();
}

DateBox::DateBox(Window* pParent, const ResId& rResId)
    : ImplFormatBox(pParent, internal::Typed(rResId, RSC_DATEBOX)) {
  mpEdit = this;
  ImplReadBoxRes(rResId);
}

// Entries are found by their text, so inserting, removing and looking up must clamp and format
// alike. A date past maMax is entered as maMax, and a lookup with any date past maMax finds that
// same entry.
void DateBox::InsertDate(const Date& rDate, USHORT nPos) {
  InsertEntry(ImplFormat(ImplClamp(rDate)), nPos);
}
void DateBox::RemoveDate(const Date& rDate) { RemoveEntry(ImplFormat(ImplClamp(rDate))); }
USHORT DateBox::GetDatePos(const Date& rDate) const {
  return GetEntryPos(ImplFormat(ImplClamp(rDate)));
}
// The date is read back from the entry's text, so it holds only what that text shows: a two-digit
// year in the short form gets today's century. An entry that does not parse, an empty one
// included, gives Date(), which is today.
Date DateBox::GetDate(USHORT nPos) const {
  Date aDate;
  return ImplParse(GetEntry(nPos), aDate) ? aDate : Date();
}

// ==== TimeBox ====

TimeBox::TimeBox(Window* pParent, WindowStyle nStyle) : ImplFormatBox(RSC_TIMEBOX, pParent, nStyle) {
  mpEdit = this;
  Window::SetText(ShortText(maIntl, maSaved));
  Reformat();
}

TimeBox::TimeBox(Window* pParent, const ResId& rResId)
    : ImplFormatBox(pParent, internal::Typed(rResId, RSC_TIMEBOX)) {
  mpEdit = this;
  ImplReadBoxRes(rResId);
}

// The one source of entry texts for the three methods below, which match by text. TIMEF_NONE
// passes FALSE, FALSE; TIMEF_100TH passes TRUE, TRUE; other formats pass TRUE, FALSE.
String TimeBox::ImplEntryText(const Time& rTime) const {
  return maIntl.GetTime(ImplClamp(rTime), meFormat != TIMEF_NONE, meFormat == TIMEF_100TH);
}

void TimeBox::InsertTime(const Time& rTime, USHORT nPos) { InsertEntry(ImplEntryText(rTime), nPos); }
void TimeBox::RemoveTime(const Time& rTime) { RemoveEntry(ImplEntryText(rTime)); }
USHORT TimeBox::GetTimePos(const Time& rTime) const { return GetEntryPos(ImplEntryText(rTime)); }
Time TimeBox::GetTime(USHORT nPos) const {
  // This start value is not the failure result: a text that does not parse gives Time().
  Time aTime(0L);
  return ImplParse(GetEntry(nPos), aTime) ? aTime : Time();
}

// ==== PatternBox ====

PatternBox::PatternBox(Window* pParent, WindowStyle nStyle)
    : ImplFormatBox(RSC_PATTERNBOX, pParent, nStyle) {
  mpEdit = this;
  Reformat();
}

PatternBox::PatternBox(Window* pParent, const ResId& rResId)
    : ImplFormatBox(pParent, internal::Typed(rResId, RSC_PATTERNBOX)) {
  mpEdit = this;
  ImplReadBoxRes(rResId);
}

void PatternBox::KeyInput(const KeyEvent& rKEvt) {
  if (!ImplKeyInput(rKEvt)) ImplFormatBox::KeyInput(rKEvt);
}

// The string is rebuilt by the formatter on the way in, for removal and for lookup, so a caller
// may pass it in the same form each time and still match the stored entry.
void PatternBox::InsertString(const String& rStr, USHORT nPos) {
  InsertEntry(ImplRebuild(rStr), nPos);
}
void PatternBox::RemoveString(const String& rStr) { RemoveEntry(ImplRebuild(rStr)); }
String PatternBox::GetString(USHORT nPos) const { return ImplRebuild(GetEntry(nPos)); }
USHORT PatternBox::GetStringPos(const String& rStr) const {
  return GetEntryPos(ImplRebuild(rStr));
}
