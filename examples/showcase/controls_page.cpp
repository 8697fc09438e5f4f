#include "controls_page.h"

SpinPage::SpinPage()
    : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE),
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

// ==== Numbers ====

namespace {

// The locale with the formatter's digits kept, so that the values stay what they are.
void SetLocale(NumFmt& rFmt, BOOL bGerman) {
  International aIntl = bGerman ? International(LANGUAGE_GERMAN, COUNTRY_GERMANY)
                                : International(LANGUAGE_ENGLISH_US, COUNTRY_USA);
  aIntl.ChangeNumDigits(rFmt.GetDecimalDigits());
  rFmt.ChangeInternational(aIntl);
}

}  // namespace

NumbersPage::NumbersPage()
    : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE),
      maNumberLabel(this),
      maNumber(this, WINSTYLE_SPIN | WINSTYLE_REPEAT | WINSTYLE_TABSTOP),
      maLengthLabel(this),
      maLength(this, WINSTYLE_SPIN | WINSTYLE_TABSTOP),
      maDollarsLabel(this),
      maDollars(this, WINSTYLE_BORDER | WINSTYLE_TABSTOP),
      maEurosLabel(this),
      maEuros(this, WINSTYLE_BORDER | WINSTYLE_TABSTOP),
      maBoxLabel(this),
      maBox(this, WINSTYLE_DROPDOWN | WINSTYLE_TABSTOP),
      maSwitch(this) {
  SetText(String("Numbers"));
  ChangeOutputSizePixel(Size(330, 250));
  struct Row {
    FixedText* pLabel;
    Window* pField;
    const char* pText;
  } aRows[] = {{&maNumberLabel, &maNumber, "Copies (1-99):"},
               {&maLengthLabel, &maLength, "Margin:"},
               {&maDollarsLabel, &maDollars, "Price (en-US):"},
               {&maEurosLabel, &maEuros, "Price (de-DE):"},
               {&maBoxLabel, &maBox, "Zoom:"}};
  short nY = 10;
  for (const Row& r : aRows) {
    r.pLabel->SetText(String(r.pText));
    r.pLabel->SetPosSizePixel(Point(10, nY + 3), Size(120, 20));
    r.pField->SetPosSizePixel(Point(140, nY), Size(170, r.pField == &maBox ? 120 : 24));
    r.pLabel->Show();
    r.pField->Show();
    nY += 34;
  }
  for (NumFmt* p : std::initializer_list<NumFmt*>{&maNumber, &maLength, &maBox})
    SetLocale(*p, FALSE);
  maNumber.ChangeMin(1);
  maNumber.ChangeMax(99);
  maNumber.ChangeFirst(1);
  maNumber.ChangeLast(99);
  maNumber.ChangeStrictFormat(TRUE);
  maNumber.SetValue(2);
  maLength.ChangeUnit(FUNIT_MM);
  maLength.ChangeMax(1000);
  maLength.SetValue(20, FUNIT_MM);
  maDollars.ChangeInternational(International(LANGUAGE_ENGLISH_US, COUNTRY_USA));
  maDollars.ChangeMin(-100000000);
  maDollars.ChangeMax(100000000);
  maDollars.SetValue(-123450);
  maEuros.ChangeInternational(International(LANGUAGE_GERMAN, COUNTRY_GERMANY));
  maEuros.ChangeMax(100000000);
  maEuros.SetValue(1999);
  maBox.ChangeDecimalDigits(1);
  maBox.ChangeMax(4000);
  for (long v : {500, 750, 1000, 1500, 2000}) maBox.InsertValue(v);
  maBox.SetValue(1000);
  maSwitch.SetText("~Deutsch");
  maSwitch.SetPosSizePixel(Point(10, 205), Size(120, 28));
  maSwitch.ChangeClickHdl(LINK(this, NumbersPage, Switch));
  maSwitch.Show();
}

// The number, the length and the box change locale; the texts keep their values.
long NumbersPage::Switch(Button*) {
  mbGerman = !mbGerman;
  for (NumFmt* p : std::initializer_list<NumFmt*>{&maNumber, &maLength, &maBox})
    SetLocale(*p, mbGerman);
  maSwitch.SetText(mbGerman ? "~English" : "~Deutsch");
  return 0;
}
