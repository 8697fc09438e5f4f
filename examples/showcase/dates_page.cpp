// The Dates window: each field with its label, in rows.
#include "dates_page.h"

namespace {

const WindowStyle kField = WINSTYLE_SPIN | WINSTYLE_REPEAT | WINSTYLE_TABSTOP;

}  // namespace

DatesPage::DatesPage()
    : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE),
      maLabels{FixedText(this), FixedText(this), FixedText(this), FixedText(this),
               FixedText(this), FixedText(this), FixedText(this)},
      maShortUS(this, kField),
      maLongUS(this, kField),
      maShortDE(this, kField),
      maLongDE(this, kField),
      maClock(this, kField),
      maDuration(this, kField),
      maPhone(this, WINSTYLE_BORDER | WINSTYLE_TABSTOP) {
  SetText(String("Dates"));
  ChangeOutputSizePixel(Size(400, 262));
  const International aUS(LANGUAGE_ENGLISH_US, COUNTRY_USA);
  const International aDE(LANGUAGE_GERMAN, COUNTRY_GERMANY);
  const Date aDay(22, 12, 2026);
  DateField* aDates[] = {&maShortUS, &maLongUS, &maShortDE, &maLongDE};
  for (int i = 0; i < 4; ++i) {
    aDates[i]->ChangeInternational(i < 2 ? aUS : aDE);
    aDates[i]->ChangeLongFormat(i % 2 == 1);
    aDates[i]->ChangeFirst(Date(1, 1, 2026));
    aDates[i]->ChangeLast(Date(31, 12, 2026));
    aDates[i]->SetDate(aDay);
  }
  maClock.ChangeInternational(aUS);
  maClock.ChangeFormat(TIMEF_SEC);
  maClock.SetTime(Time(14, 30, 15));
  maDuration.ChangeInternational(aDE);
  maDuration.ChangeDuration(TRUE);
  maDuration.ChangeMin(-Time(99, 59));
  maDuration.ChangeMax(Time(99, 59));
  maDuration.SetTime(-Time(1, 30));
  maPhone.SetMask("LNNNLLNNNLNNNN", "(   ) ___-____");
  maPhone.ChangeStrictFormat(TRUE);
  struct Row {
    Window* pField;
    const char* pLabel;
  } aRows[] = {{&maShortUS, "Date (en-US):"}, {&maLongUS, "Long (en-US):"},
               {&maShortDE, "Datum (de-DE):"}, {&maLongDE, "Lang (de-DE):"},
               {&maClock, "Time:"},            {&maDuration, "Duration:"},
               {&maPhone, "Telephone:"}};
  short nY = 10;
  for (int i = 0; i < 7; ++i) {
    maLabels[i].SetText(String(aRows[i].pLabel));
    maLabels[i].SetPosSizePixel(Point(10, nY + 3), Size(110, 20));
    aRows[i].pField->SetPosSizePixel(Point(120, nY), Size(270, 24));
    maLabels[i].Show();
    aRows[i].pField->Show();
    nY += 36;
  }
}
