// The date, time and pattern fields and boxes on their formatters.
#include "controls/ControlsImpl.h"

// ==== DateField ====

DateField::DateField(Window* pParent, WindowStyle nStyle)
    : ImplFormatField(RSC_DATEFIELD, pParent, nStyle) {
  mpEdit = this;
  Window::SetText(maIntl.GetDate(maSavedDate));
  Reformat();
}

DateField::DateField(Window* pParent, const ResId& rResId)
    : ImplFormatField(pParent, internal::Typed(rResId, RSC_DATEFIELD)) {
  mpEdit = this;
  ImplReadFieldRes(rResId);
}

BOOL DateField::ImplReadOwnRes(ImplFieldResReader& rReader) {
  Window::SetText(maIntl.GetDate(maSavedDate));
  USHORT nMask = 0;
  if (!rReader.Words(&nMask, 1)) return FALSE;
  if ((nMask & 0x01) && !rReader.DateRec(maFirst)) return FALSE;
  return !(nMask & 0x02) || rReader.DateRec(maLast);
}

void DateField::ImplStepDate(BOOL bUp) {
  Date aDate = GetDate();
  if (aDate == (bUp ? maMax : maMin)) return;  // nothing at all
  Date aNew = ImplStepped(aDate, GetText(), GetSelection(), bUp);
  if (bUp && aNew > maMax) aNew = maMax;
  if (!bUp && aNew < maMin) aNew = maMin;
  ImplStep([&] { SetDate(aNew); }, STEP_WRITE);
}

void DateField::Up() { ImplStepDate(TRUE); }
void DateField::Down() { ImplStepDate(FALSE); }
void DateField::First() { ImplStep([&] { SetDate(maFirst); }, STEP_WRITE); }
void DateField::Last() { ImplStep([&] { SetDate(maLast); }, STEP_WRITE); }

// ==== TimeField ====

TimeField::TimeField(Window* pParent, WindowStyle nStyle)
    : ImplFormatField(RSC_TIMEFIELD, pParent, nStyle) {
  mpEdit = this;
  Window::SetText(maIntl.GetTime(maSavedTime, FALSE, FALSE));
  Reformat();
}

TimeField::TimeField(Window* pParent, const ResId& rResId)
    : ImplFormatField(pParent, internal::Typed(rResId, RSC_TIMEFIELD)) {
  mpEdit = this;
  ImplReadFieldRes(rResId);
}

BOOL TimeField::ImplReadOwnRes(ImplFieldResReader& rReader) {
  Window::SetText(maIntl.GetTime(maSavedTime, FALSE, FALSE));
  USHORT nMask = 0;
  if (!rReader.Words(&nMask, 1)) return FALSE;
  if ((nMask & 0x01) && !rReader.TimeRec(maFirst)) return FALSE;
  return !(nMask & 0x02) || rReader.TimeRec(maLast);
}

void TimeField::ImplStepTime(BOOL bUp) {
  Time aTime = GetTime();
  if (aTime == (bUp ? maMax : maMin)) return;  // nothing at all
  Time aNew = ImplStepped(aTime, GetText(), GetSelection(), bUp);
  if (bUp && aNew > maMax) aNew = maMax;
  if (!bUp && aNew < maMin) aNew = maMin;
  ImplStep([&] { SetTime(aNew); }, STEP_WRITE);
}

void TimeField::Up() { ImplStepTime(TRUE); }
void TimeField::Down() { ImplStepTime(FALSE); }
void TimeField::First() { ImplStep([&] { SetTime(maFirst); }, STEP_WRITE); }
void TimeField::Last() { ImplStep([&] { SetTime(maLast); }, STEP_WRITE); }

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

void PatternField::KeyInput(const KeyEvent& rKEvt) {
  if (!ImplKeyInput(rKEvt)) ImplFormatField::KeyInput(rKEvt);
}

// ==== DateBox ====

DateBox::DateBox(Window* pParent, WindowStyle nStyle) : ImplFormatBox(RSC_DATEBOX, pParent, nStyle) {
  mpEdit = this;
  Window::SetText(maIntl.GetDate(maSavedDate));
  Reformat();
}

DateBox::DateBox(Window* pParent, const ResId& rResId)
    : ImplFormatBox(pParent, internal::Typed(rResId, RSC_DATEBOX)) {
  mpEdit = this;
  ImplReadBoxRes(rResId);
}

void DateBox::InsertDate(const Date& rDate, USHORT nPos) {
  InsertEntry(ImplFormat(ImplClamp(rDate)), nPos);
}
void DateBox::RemoveDate(const Date& rDate) { RemoveEntry(ImplFormat(ImplClamp(rDate))); }
USHORT DateBox::GetDatePos(const Date& rDate) const {
  return GetEntryPos(ImplFormat(ImplClamp(rDate)));
}
Date DateBox::GetDate(USHORT nPos) const {
  Date aDate;
  return ImplParse(GetEntry(nPos), aDate) ? aDate : Date();
}

// ==== TimeBox ====

TimeBox::TimeBox(Window* pParent, WindowStyle nStyle) : ImplFormatBox(RSC_TIMEBOX, pParent, nStyle) {
  mpEdit = this;
  Window::SetText(maIntl.GetTime(maSavedTime, FALSE, FALSE));
  Reformat();
}

TimeBox::TimeBox(Window* pParent, const ResId& rResId)
    : ImplFormatBox(pParent, internal::Typed(rResId, RSC_TIMEBOX)) {
  mpEdit = this;
  ImplReadBoxRes(rResId);
}

String TimeBox::ImplEntryText(const Time& rTime) const {
  return maIntl.GetTime(ImplClamp(rTime), meFormat != TIMEF_NONE, meFormat == TIMEF_100TH);
}

void TimeBox::InsertTime(const Time& rTime, USHORT nPos) { InsertEntry(ImplEntryText(rTime), nPos); }
void TimeBox::RemoveTime(const Time& rTime) { RemoveEntry(ImplEntryText(rTime)); }
USHORT TimeBox::GetTimePos(const Time& rTime) const { return GetEntryPos(ImplEntryText(rTime)); }
Time TimeBox::GetTime(USHORT nPos) const {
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

void PatternBox::InsertString(const String& rStr, USHORT nPos) {
  InsertEntry(ImplRebuild(rStr), nPos);
}
void PatternBox::RemoveString(const String& rStr) { RemoveEntry(ImplRebuild(rStr)); }
String PatternBox::GetString(USHORT nPos) const { return ImplRebuild(GetEntry(nPos)); }
USHORT PatternBox::GetStringPos(const String& rStr) const {
  return GetEntryPos(ImplRebuild(rStr));
}
