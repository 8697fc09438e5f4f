// What the formatted fields share: the modified-since-focus flag, the key filter, the stepping
// that rewrites only the text, and the reading of the formatter's record fields.
#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

// ==== the record fields ====

namespace internal {

BOOL FieldResReader::Fail() {
  if (mpCtl)
    ControlAccess::ResFailed(*mpCtl);
  else
    ResError();
  return FALSE;
}

BOOL FieldResReader::Words(USHORT* pWords, USHORT nCount) {
  if (mpCtl) return ControlAccess::ReadWords(*mpCtl, pWords, nCount);
  ResMgr* pMgr = Resource::GetResManager();
  return pMgr && ReadResWords(*pMgr, pWords, nCount) ? TRUE : Fail();
}

// A control's record that a field before closed (it ended there) holds no more: the read
// would take the enclosing record's bytes.
BOOL FieldResReader::Closed() {
  if (!mpCtl) return FALSE;
  if (ControlAccess::ResRefused(*mpCtl)) return TRUE;
  if (ControlAccess::ResOpen(*mpCtl)) return FALSE;
  Fail();
  return TRUE;
}

BOOL FieldResReader::Text(String& rText) {
  if (Closed()) return FALSE;
  ResMgr* pMgr = Resource::GetResManager();
  long nLen = pMgr ? pMgr->GetStringLen() : -1;
  if (nLen < 0) return Fail();
  const char* pStr = static_cast<const char*>(pMgr->GetPosition());
  USHORT nSize = ResMgr::GetStringSize(pStr);
  if (nSize > pMgr->GetLocalAvail()) return Fail();
  rText = String(pStr, (USHORT)nLen);
  pMgr->Increment(nSize);
  return TRUE;
}

// The record of nType embedded at the read position, built by T's resource constructor;
// the read position then moves past it.
template <class T>
BOOL FieldResReader::Embedded(USHORT nType, T& rValue) {
  if (Closed()) return FALSE;
  ResMgr* pMgr = Resource::GetResManager();
  const BYTE* pRec = pMgr ? EmbeddedRecord(*pMgr, nType) : nullptr;
  if (!pRec) return Fail();
  ULONG nErrors = ResErrorCount();
  short nDepth = pMgr->GetDepth();
  T aValue{ResId(const_cast<BYTE*>(pRec))};
  // A record with room beyond its local part (sub-records) stays open after its reader:
  // closed here, so that the read position moves on in the field's record.
  while (pMgr->GetDepth() > nDepth) pMgr->PopContext(nullptr);
  if (ResErrorCount() != nErrors) {  // reported by the record's own reader
    if (mpCtl) ControlAccess::ResFailed(*mpCtl);
    return FALSE;
  }
  rValue = aValue;
  pMgr->Increment(ReadU16(pRec + 4));
  return TRUE;
}

BOOL FieldResReader::Intl(International& rIntl) { return Embedded(RSC_INTERNATIONAL, rIntl); }
BOOL FieldResReader::ValueRec(Date& rDate) { return Embedded(RSC_DATE, rDate); }
BOOL FieldResReader::ValueRec(Time& rTime) { return Embedded(RSC_TIME, rTime); }

}  // namespace internal

// ==== ImplFormatPart: the fields' and the boxes' focus, modification and keys ====

template <class Base>
void ImplFormatPart<Base>::KeyInput(const KeyEvent& rKEvt) {
  if (!ImplIsKeyAccepted(rKEvt)) return;  // swallowed
  Base::KeyInput(rKEvt);
}

template <class Base>
void ImplFormatPart<Base>::GetFocus() {
  mbModifiedFocus = 0;
  Base::GetFocus();
}

template <class Base>
void ImplFormatPart<Base>::Modify() {
  mbModifiedFocus = 1;
  Base::Modify();
}

template <class Base>
void ImplFormatPart<Base>::LoseFocus() {
  if (mbModifiedFocus) {
    internal::DestroyWatch aAlive(*this);
    ImplFmt().Reformat();
    if (aAlive.IsDead()) return;
  }
  Base::LoseFocus();
}

// A field: SpinField's handlers; a box: Control's focus, Edit's Modify, Window's keys.
template class ImplFormatPart<SpinField>;
template class ImplFormatPart<ComboBox>;

// ==== ImplFormatField ====

ImplFormatField::ImplFormatField(short nType, Window* pParent, WindowStyle nStyle)
    : ImplFormatPart(nType, pParent, nStyle) {}

ImplFormatField::ImplFormatField(Window* pParent, const ResId& rResId)
    : ImplFormatPart(pParent, rResId, RES_KEEPOPEN) {}

void ImplFormatField::ImplReadFieldRes(const ResId& rResId) {
  internal::FieldResReader aReader(this);
  BOOL bOK = !ControlAccess::ResRefused(*this) && IsResOpen() && ImplFmt().ImplReadRes(aReader);
  if (!bOK || !ImplReadOwnRes(aReader)) return;  // failed: hidden, the record closed
  CloseRes();
  ImplFmt().Reformat();
  if (!(rResId.GetStyle() & WINSTYLE_HIDE)) Show();
}

BOOL ImplFormatField::ImplReadOwnRes(ImplFieldResReader& rReader) {
  USHORT nMask = 0;
  BOOL bOK = rReader.Words(&nMask, 1);
  long* aFields[3] = {&mnFirst, &mnLast, &mnSpinSize};
  for (int i = 0; bOK && i < 3; ++i)
    if (nMask & (1u << i)) bOK = rReader.Long(*aFields[i]);
  return bOK;
}

// A metric field steps in its own unit, where its value and limits are kept.
void ImplFormatField::ImplNumberStep(NumFmt& rFmt, StepKind eStep) {
  long long n = 0;
  switch (eStep) {
    case STEP_UP:
      n = (long long)rFmt.GetValue() + mnSpinSize;
      if (n > rFmt.GetMax()) n = rFmt.GetMax();
      break;
    case STEP_DOWN:
      n = (long long)rFmt.GetValue() - mnSpinSize;
      if (n < rFmt.GetMin()) n = rFmt.GetMin();
      break;
    case STEP_FIRST: n = mnFirst; break;
    case STEP_LAST: n = mnLast; break;
    case STEP_WRITE: return;
  }
  ImplStep([&] { rFmt.NumFmt::SetValue((long)n); }, eStep);
}

BOOL ImplFormatField::ImplIsWholeSelected() const {
  Selection aSel = GetSelection();
  aSel.Justify();
  return aSel.Max() - aSel.Min() == (long)GetText().Len();
}

void ImplFormatField::ImplStepDone(BOOL bWhole, StepKind eStep) {
  if (bWhole) ChangeSelection(Selection(0, (short)GetText().Len()));
  internal::DestroyWatch aAlive(*this);
  Modify();
  if (aAlive.IsDead()) return;
  switch (eStep) {
    case STEP_UP: SpinField::Up(); break;
    case STEP_DOWN: SpinField::Down(); break;
    case STEP_FIRST: SpinField::First(); break;
    case STEP_LAST: SpinField::Last(); break;
    case STEP_WRITE: break;
  }
}

// ==== the three fields ====

NumericField::NumericField(Window* pParent, WindowStyle nStyle)
    : ImplNumberField(RSC_NUMERICFIELD, pParent, nStyle) {
  Reformat();
}
NumericField::NumericField(Window* pParent, const ResId& rResId)
    : ImplNumberField(pParent, internal::Typed(rResId, RSC_NUMERICFIELD)) {
  ImplReadFieldRes(rResId);
}

CurrencyField::CurrencyField(Window* pParent, WindowStyle nStyle)
    : ImplNumberField(RSC_CURRENCYFIELD, pParent, nStyle) {
  Reformat();
}
CurrencyField::CurrencyField(Window* pParent, const ResId& rResId)
    : ImplNumberField(pParent, internal::Typed(rResId, RSC_CURRENCYFIELD)) {
  ImplReadFieldRes(rResId);
}

MetricField::MetricField(Window* pParent, WindowStyle nStyle)
    : ImplNumberField(RSC_METRICFIELD, pParent, nStyle) {
  Reformat();
}
MetricField::MetricField(Window* pParent, const ResId& rResId)
    : ImplNumberField(pParent, internal::Typed(rResId, RSC_METRICFIELD)) {
  ImplReadFieldRes(rResId);
}

void MetricField::CustomConvert() { maCustomConvertHdl.Call(this); }

long MetricField::ChangeFirst(long nFirst, FieldUnit eUnit) {
  return std::exchange(mnFirst, ConvertValue(nFirst, eUnit, meUnit));
}
long MetricField::GetFirst(FieldUnit eUnit) const { return ConvertValue(mnFirst, meUnit, eUnit); }
long MetricField::ChangeLast(long nLast, FieldUnit eUnit) {
  return std::exchange(mnLast, ConvertValue(nLast, eUnit, meUnit));
}
long MetricField::GetLast(FieldUnit eUnit) const { return ConvertValue(mnLast, meUnit, eUnit); }
