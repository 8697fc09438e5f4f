// The showcase's Spin controls window: a spin button stepping a number shown beside it, a
// repeating one, and a dialog holding a spin field with buttons.
#pragma once
#include <qx.h>

class SpinPage : public WorkWindow, public LinkHdl {
 public:
  SpinPage();
  ~SpinPage() override;

  // The dialog with the spin field, shown by its button (null before).
  ModelessDialog* GetDialog() const { return mpDialog; }
  SpinButton& GetPlain() { return maPlain; }
  SpinButton& GetRepeat() { return maRepeat; }
  PushButton& GetOpen() { return maOpen; }
  SpinField* GetField() const { return mpField; }
  long GetValue(BOOL bRepeat) const { return bRepeat ? mnRepeat : mnPlain; }

 private:
  long Up(SpinButton* pButton);
  long Down(SpinButton* pButton);
  long FieldUp(SpinField*);
  long FieldDown(SpinField*);
  long FieldFirst(SpinField*);
  long FieldLast(SpinField*);
  long Open(Button*);
  long CloseDialog(Button*);
  void ShowValues();

  FixedText maPlainLabel;
  SpinButton maPlain;
  FixedText maPlainValue;
  FixedText maRepeatLabel;
  SpinButton maRepeat;
  FixedText maRepeatValue;
  PushButton maOpen;
  ModelessDialog* mpDialog = nullptr;
  SpinField* mpField = nullptr;
  OKButton* mpOK = nullptr;
  long mnPlain = 0;
  long mnRepeat = 0;
  long mnField = 100;
};

// The showcase's Numbers window: a strict numeric field with a range, a millimetre field that
// takes "1 in", amounts in en-US and de-DE, a numeric box, and a button that switches the
// locale of the number, the length and the box between en-US and de-DE.
class NumbersPage : public WorkWindow, public LinkHdl {
 public:
  NumbersPage();

  NumericField& GetNumber() { return maNumber; }
  MetricField& GetLength() { return maLength; }
  CurrencyField& GetDollars() { return maDollars; }
  CurrencyField& GetEuros() { return maEuros; }
  NumericBox& GetBox() { return maBox; }
  PushButton& GetSwitch() { return maSwitch; }
  BOOL IsGerman() const { return mbGerman; }

 private:
  long Switch(Button*);

  FixedText maNumberLabel;
  NumericField maNumber;
  FixedText maLengthLabel;
  MetricField maLength;
  FixedText maDollarsLabel;
  CurrencyField maDollars;
  FixedText maEurosLabel;
  CurrencyField maEuros;
  FixedText maBoxLabel;
  NumericBox maBox;
  PushButton maSwitch;
  BOOL mbGerman = FALSE;
};
