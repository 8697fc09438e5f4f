#include "controls_page.h"

SpinPage::SpinPage()
    : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE | WINSTYLE_3DLOOK),
      maPlainLabel(this),
      maPlain(this),
      maPlainValue(this),
      maRepeatLabel(this),
      maRepeat(this, WINSTYLE_REPEAT),
      maRepeatValue(this),
      maOpen(this) {
  SetText(String("Spin controls"));
  ChangeOutputSizePixel(Size(300, 150));
  maPlainLabel.SetText("Steps:");
  maPlainLabel.SetPosSizePixel(Point(10, 14), Size(110, 20));
  maPlain.SetPosSizePixel(Point(130, 10), Size(15, 24));
  maPlainValue.SetPosSizePixel(Point(155, 14), Size(80, 20));
  maRepeatLabel.SetText("Repeating:");
  maRepeatLabel.SetPosSizePixel(Point(10, 50), Size(110, 20));
  maRepeat.SetPosSizePixel(Point(130, 46), Size(15, 24));
  maRepeatValue.SetPosSizePixel(Point(155, 50), Size(80, 20));
  maOpen.SetText("~Dialog...");
  maOpen.SetPosSizePixel(Point(10, 100), Size(100, 28));
  for (SpinButton* p : {&maPlain, &maRepeat}) {
    p->ChangeUpHdl(LINK(this, SpinPage, Up));
    p->ChangeDownHdl(LINK(this, SpinPage, Down));
  }
  maOpen.ChangeClickHdl(LINK(this, SpinPage, Open));
  for (Window* p : std::initializer_list<Window*>{&maPlainLabel, &maPlain, &maPlainValue,
                                                  &maRepeatLabel, &maRepeat, &maRepeatValue,
                                                  &maOpen})
    p->Show();
  ShowValues();
}

SpinPage::~SpinPage() {
  delete mpOK;
  delete mpField;
  delete mpDialog;
}

void SpinPage::ShowValues() {
  maPlainValue.SetText(String(mnPlain));
  maRepeatValue.SetText(String(mnRepeat));
  if (mpField) mpField->SetText(String(mnField) + String(" %"));
}

long SpinPage::Up(SpinButton* pButton) {
  ++(pButton == &maRepeat ? mnRepeat : mnPlain);
  ShowValues();
  return 0;
}

long SpinPage::Down(SpinButton* pButton) {
  --(pButton == &maRepeat ? mnRepeat : mnPlain);
  ShowValues();
  return 0;
}

// The zoom steps by 5 between 10 and 200 %; page up and down go to the ends.
long SpinPage::FieldUp(SpinField*) {
  mnField = mnField + 5 > 200 ? 200 : mnField + 5;
  ShowValues();
  return 0;
}

long SpinPage::FieldDown(SpinField*) {
  mnField = mnField - 5 < 10 ? 10 : mnField - 5;
  ShowValues();
  return 0;
}

long SpinPage::FieldFirst(SpinField*) {
  mnField = 10;
  ShowValues();
  return 0;
}

long SpinPage::FieldLast(SpinField*) {
  mnField = 200;
  ShowValues();
  return 0;
}

long SpinPage::Open(Button*) {
  if (!mpDialog) {
    mpDialog = new ModelessDialog(this, WINSTYLE_MOVEABLE);
    mpDialog->SetText(String("Zoom"));
    mpDialog->ChangeOutputSizePixel(Size(220, 90));
    mpField = new SpinField(mpDialog, WINSTYLE_SPIN | WINSTYLE_REPEAT | WINSTYLE_TABSTOP);
    mpField->SetPosSizePixel(Point(10, 10), Size(120, 24));
    mpOK = new OKButton(mpDialog, WINSTYLE_DEFBUTTON | WINSTYLE_TABSTOP);
    mpOK->SetPosSizePixel(Point(10, 50), Size(80, 28));
    mpOK->ChangeClickHdl(LINK(this, SpinPage, CloseDialog));
    mpField->Show();
    mpOK->Show();
    mpField->ChangeUpHdl(LINK(this, SpinPage, FieldUp));
    mpField->ChangeDownHdl(LINK(this, SpinPage, FieldDown));
    mpField->ChangeFirstHdl(LINK(this, SpinPage, FieldFirst));
    mpField->ChangeLastHdl(LINK(this, SpinPage, FieldLast));
  }
  ShowValues();
  mpDialog->Show();
  mpField->GrabFocus();
  return 0;
}

long SpinPage::CloseDialog(Button*) {
  mpDialog->Hide();
  GrabFocus();
  return 0;
}
