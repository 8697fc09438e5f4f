// What the date and time formatters share: the value state, the limits, the locale copy and
// the rewriting of the text; the reading and writing are theirs.
#include "controls/ControlsImpl.h"

// Holds the value behind an edit field. maSaved is the value set by the program and maLast the
// last one accepted; ImplSetValue clamps a value and writes both along with the text. Reformat
// reads the text, writes it back in the current format and falls back on maLast when it can't be
// read. A change of limit, strictness or locale stores the new setting first and then calls
// ReformatAll, so the text follows at once.
template <class T>
ImplValueFmt<T>::ImplValueFmt(const T& rSaved, const T& rMin, const T& rMax)
    : maSaved(rSaved), maMin(rMin), maMax(rMax), maKeptSaved(rSaved), maKeptLast(rSaved) {
  if (Application* pApp = GetpApp()) maIntl = pApp->GetAppInternational();
}

template <class T>
ImplValueFmt<T>::~ImplValueFmt() = default;

template <class T>
void ImplValueFmt<T>::ReformatAll() {
  Reformat();
}

template <class T>
T ImplValueFmt<T>::ImplClamp(const T& rValue) const {
  if (rValue < maMin) return maMin;
  if (rValue > maMax) return maMax;
  return rValue;
}

template <class T>
void ImplValueFmt<T>::ImplSetValue(const T& rValue) {
  maSaved = maLast = ImplClamp(rValue);
  internal::SetFormatText(mpEdit, ImplFormat(maSaved), TRUE);
}

template <class T>
T ImplValueFmt<T>::ImplGetValue() const {
  if (!mpEdit) return T();
  T aValue = maLast;
  return ImplParse(mpEdit->GetText(), aValue) ? aValue : maLast;
}

// The text has just been written in the current locale, so the older one in mpReadIntl is set
// aside for this read and put back afterwards.
template <class T>
BOOL ImplValueFmt<T>::ImplParseWritten(const String& rText, T& rValue) {
  const International* pRead = std::exchange(mpReadIntl, nullptr);
  BOOL bRead = ImplParse(rText, rValue);
  mpReadIntl = pRead;
  return bRead;
}

template <class T>
void ImplValueFmt<T>::Reformat() {
  if (!mpEdit) return;
  T aValue = maLast;
  if (ImplParse(mpEdit->GetText(), aValue)) {
    internal::SetFormatText(mpEdit, ImplFormat(aValue), FALSE);
    // Reading back what was written keeps maLast equal to what the field shows. If that fails,
    // maLast stays as it was; maSaved is untouched either way.
    if (ImplParseWritten(mpEdit->GetText(), aValue)) maLast = aValue;
  } else {
    ImplSetValue(maLast);
  }
}

template <class T>
T ImplValueFmt<T>::ChangeMin(const T& rMin) {
  T aOld = std::exchange(maMin, rMin);
  ReformatAll();
  return aOld;
}

template <class T>
T ImplValueFmt<T>::ChangeMax(const T& rMax) {
  T aOld = std::exchange(maMax, rMax);
  ReformatAll();
  return aOld;
}

template <class T>
BOOL ImplValueFmt<T>::ChangeStrictFormat(BOOL bStrict) {
  BYTE bOld = std::exchange(mbStrict, BYTE(bStrict ? 1 : 0));
  ReformatAll();
  return bOld;
}

// Read day-month-year, "3/4/1994" of the United States would turn into 3 April.
template <class T>
International ImplValueFmt<T>::ChangeInternational(const International& rIntl) {
  International aOld = maIntl;
  // Points to a local, so it must be cleared before the return.
  mpReadIntl = &aOld;
  maIntl = rIntl;
  ReformatAll();
  mpReadIntl = nullptr;
  return aOld;
}

template <class T>
String ImplValueFmt<T>::ImplRewrite(const String& rText) const {
  T aValue = maLast;
  return ImplParse(rText, aValue) ? ImplFormat(aValue) : String();
}

template <class T>
void ImplValueFmt<T>::ImplKeepValues(BOOL bRestore) {
  if (bRestore) {
    maSaved = maKeptSaved;
    maLast = maKeptLast;
  } else {
    maKeptSaved = maSaved;
    maKeptLast = maLast;
  }
}

template class ImplValueFmt<Date>;
template class ImplValueFmt<Time>;
