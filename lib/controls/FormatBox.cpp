// What the formatted boxes share, and the three boxes: the entry text is the formatter's,
// the list holds values written by it.
#include <vector>

#include "controls/ControlsImpl.h"

ImplFormatBox::ImplFormatBox(short nType, Window* pParent, WindowStyle nStyle)
    : ImplFormatPart(nType, pParent, nStyle) {}

ImplFormatBox::ImplFormatBox(Window* pParent, const ResId& rResId)
    : ImplFormatPart(pParent, rResId, RES_KEEPOPEN) {}

void ImplFormatBox::ImplReadBoxRes(const ResId& rResId) {
  internal::FieldResReader aReader(this);
  if (ControlAccess::ResRefused(*this) || !IsResOpen() || !ImplFmt().ImplReadRes(aReader))
    return;  // failed: hidden, the record closed
  CloseRes();
  ImplFmt().Reformat();
  if (!(rResId.GetStyle() & WINSTYLE_HIDE)) Show();
}

void ImplFormatBox::ImplReformatAll() {
  BOOL bUpdate = ChangeUpdateMode(FALSE);
  // Taking an entry out may empty the entry text of a drop-down box: it is kept.
  String aText = GetText();
  USHORT nCount = GetEntryCount();
  if (mbSort) {
    // Sorted, an entry put back lands at its sorted place: all are rewritten first, so that
    // none is skipped or met twice.
    std::vector<String> aTexts;
    aTexts.reserve(nCount);
    for (USHORT i = 0; i < nCount; ++i) aTexts.push_back(ImplFmt().ImplRewrite(GetEntry(i)));
    internal::Send(*this, LM_DELETEALL);
    for (const String& r : aTexts) InsertEntry(r);
  } else {
    for (USHORT i = 0; i < GetEntryCount(); ++i) {
      String aNew = ImplFmt().ImplRewrite(GetEntry(i));
      RemoveEntry(i);
      InsertEntry(aNew, i);
    }
  }
  if (GetText() != aText) {
    internal::Suppress aSuppress(*this);
    Window::SetText(aText);
  }
  ImplFmt().Reformat();
  ChangeUpdateMode(bUpdate);
  Invalidate();
}

// ==== the three boxes ====

NumericBox::NumericBox(Window* pParent, WindowStyle nStyle)
    : ImplNumberBox(RSC_NUMERICBOX, pParent, nStyle) {
  Reformat();
}
NumericBox::NumericBox(Window* pParent, const ResId& rResId)
    : ImplNumberBox(pParent, internal::Typed(rResId, RSC_NUMERICBOX)) {
  ImplReadBoxRes(rResId);
}

CurrencyBox::CurrencyBox(Window* pParent, WindowStyle nStyle)
    : ImplNumberBox(RSC_CURRENCYBOX, pParent, nStyle) {
  Reformat();
}
CurrencyBox::CurrencyBox(Window* pParent, const ResId& rResId)
    : ImplNumberBox(pParent, internal::Typed(rResId, RSC_CURRENCYBOX)) {
  ImplReadBoxRes(rResId);
}

MetricBox::MetricBox(Window* pParent, WindowStyle nStyle)
    : ImplNumberBox(RSC_METRICBOX, pParent, nStyle) {
  Reformat();
}
MetricBox::MetricBox(Window* pParent, const ResId& rResId)
    : ImplNumberBox(pParent, internal::Typed(rResId, RSC_METRICBOX)) {
  ImplReadBoxRes(rResId);
}

void MetricBox::CustomConvert() { maCustomConvertHdl.Call(this); }

void MetricBox::InsertValue(long nValue, FieldUnit eUnit, USHORT nPos) {
  InsertEntry(ImplFormat(ConvertValue(nValue, eUnit, meUnit)), nPos);
}
void MetricBox::RemoveValue(long nValue, FieldUnit eUnit) {
  RemoveEntry(ImplFormat(ConvertValue(nValue, eUnit, meUnit)));
}
long MetricBox::GetValue(USHORT nPos, FieldUnit eUnit) const {
  return ConvertValue(ImplNumberBox::GetValue(nPos), meUnit, eUnit);
}
USHORT MetricBox::GetValuePos(long nValue, FieldUnit eUnit) const {
  return GetEntryPos(ImplFormat(ConvertValue(nValue, eUnit, meUnit)));
}
