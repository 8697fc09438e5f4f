// The showcase's Dates window: short and long date fields in en-US and de-DE, a time field
// with seconds, a duration field and a telephone-number pattern field in strict mode.
#pragma once
#include <qx.h>

class DatesPage : public WorkWindow {
 public:
  DatesPage();

  DateField& GetShortUS() { return maShortUS; }
  DateField& GetLongUS() { return maLongUS; }
  DateField& GetShortDE() { return maShortDE; }
  DateField& GetLongDE() { return maLongDE; }
  TimeField& GetClock() { return maClock; }
  TimeField& GetDuration() { return maDuration; }
  PatternField& GetPhone() { return maPhone; }

 private:
  FixedText maLabels[7];
  DateField maShortUS;
  DateField maLongUS;
  DateField maShortDE;
  DateField maLongDE;
  TimeField maClock;
  TimeField maDuration;
  PatternField maPhone;
};
