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
