// ColorDialog: the library's own colour dialog, its bars, previews and wheel. Positions and
// sizes are in app-font units, turned into pixels when the controls are made.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dialogs/ColorImpl.h"
#include "dialogs/DialogsImpl.h"
#include "resource/ResImpl.h"

namespace {

using internal::Hsb;

// Lets the user edit a colour as RGB or HSB through several controls that are kept in step. A
// press, scroll or typed value reaches a handler of ImplColorDlg, which finds the channel, changes
// the edited colour through SetChannel or SetEditColor (the wheel does it directly) and ends in
// ShowAll, which brings the other controls up to date. The colour being edited lives in the
// dialog's maEditColor, with maHsb beside it for the HSB model. Build must run before a colour is
// set, and Execute copies the edited colour to maColor when the result is 1.
struct Texts {
  const char* mpTitle;
  const char* mpModel;
  const char* mpFine;
  const char* mpRGB[3];
  const char* mpHSB[3];
};
// German in code page 850.
const Texts kEnglish = {"Choose Color", "Model", "~Fine", {"Red", "Green", "Blue"},
                        {"Hue", "Saturation", "Brightness"}};
const Texts kGerman = {"Farbe einstellen", "Modell", "~Fein", {"Rot", "Gr\x81n", "Blau"},
                       {"Farbe", "S\x84ttigung", "Helligkeit"}};

struct Box {
  short x, y, w, h;
};
// The RGB panel's rows: red, green, blue.
const Box kRgbLabel[3] = {{9, 37, 21, 8}, {9, 80, 21, 8}, {9, 125, 21, 8}};
// Each row stacks the mix bar, the channel's own bar and the scroll bar: for red they start at 25,
// 36 and 45, and the scroll bar ends at 57.
const Box kRgbMix[3] = {{33, 25, 129, 12}, {33, 70, 129, 12}, {33, 115, 129, 12}};
const Box kRgbBar[3] = {{33, 36, 129, 9}, {33, 81, 129, 9}, {33, 126, 129, 9}};
const Box kRgbScroll[3] = {{33, 45, 129, 12}, {33, 90, 129, 12}, {33, 135, 129, 12}};
const Box kRgbField[3] = {{168, 33, 36, 12}, {168, 78, 36, 12}, {168, 123, 36, 12}};
// The HSB panel: hue, saturation, brightness.
const Box kHsbLabel[3] = {{132, 41, 34, 8}, {132, 92, 34, 8}, {132, 143, 34, 8}};
const Box kHsbField[3] = {{168, 39, 36, 12}, {168, 90, 36, 12}, {168, 141, 36, 12}};
const Box kWheel = {12, 12, 114, 122};
const Box kBrightMix = {12, 139, 114, 12};
const Box kBrightScroll = {12, 150, 114, 12};

// In rows of four: row 1, column 2 is index 1 * 4 + 2 = 6, brown. Painting and picking both rely
// on this order.
const ColorName kSwatch[16] = {COL_BLACK,     COL_BLUE,      COL_GREEN,     COL_CYAN,
                               COL_RED,       COL_MAGENTA,   COL_BROWN,     COL_GRAY,
                               COL_LIGHTGRAY, COL_LIGHTBLUE, COL_LIGHTGREEN, COL_LIGHTCYAN,
                               COL_LIGHTRED,  COL_LIGHTMAGENTA, COL_YELLOW, COL_WHITE};

Color Rgb(const Color& r) { return Color(r.GetRed(), r.GetGreen(), r.GetBlue()); }

USHORT Component(const Color& r, int c) { return c == 0 ? r.GetRed() : c == 1 ? r.GetGreen() : r.GetBlue(); }
Color WithComponent(Color a, int c, USHORT v) {
  if (c == 0) a.ChangeRed(v);
  else if (c == 1) a.ChangeGreen(v);
  else a.ChangeBlue(v);
  return a;
}

// Values are whole tenths: with one decimal digit a maximum of 1000 reads 100.0, and a spin step
// of 10 changes the field by 1.0.
void SetupField(MetricField& r, long nMax, const char* pUnit) {
  r.ChangeUnit(FUNIT_CUSTOM);
  r.ChangeCustomUnitText(String(pUnit));
  r.ChangeDecimalDigits(1);
  r.ChangeMin(0);
  r.ChangeMax(nMax);
  r.ChangeFirst(0, FUNIT_CUSTOM);
  r.ChangeLast(nMax, FUNIT_CUSTOM);
  r.ChangeSpinSize(10);
}

// The range of 10000 stands for the full channel, so a line step of 100 is 1 percent and a page of
// 500 is 5 percent.
void SetupScroll(ScrollBar& r) {
  r.ChangeRange(Range(0, 10000));
  r.ChangePageSize(500);
  r.ChangeLineSize(100);
}

}  // namespace

// ==== the bars, the areas and the wheel ====

ImplColorBar::ImplColorBar(Window* pParent, std::function<Color(USHORT)> aStepColor, const Link& rPress)
    : Window(pParent), maStepColor(std::move(aStepColor)), maPress(rPress) {}

void ImplColorBar::Paint(const Rectangle&) {
  internal::PaintColorBar(*this, GetOutputSizePixel(), mnSteps, maStepColor);
}

void ImplColorBar::ChangeSteps(USHORT nSteps) {
  if (nSteps == mnSteps) return;
  mnSteps = nSteps;
  Invalidate();
}

void ImplColorBar::ImplPress(long nX) {
  // The value is stored in mnValue before the link is called, because the handler fetches it with
  // GetValue. A bar too narrow to take a press reports nothing.
  if (!internal::BarPressValue(nX, GetOutputSizePixel().Width(), mnValue)) return;
  maPress.Call(this);
}

void ImplColorBar::MouseButtonDown(const MouseEvent& rMEvt) {
  if (!rMEvt.IsLeft()) return;
  // Held until the button goes up, so that a drag leaving the bar still sends its moves here.
  CaptureMouse();
  ImplPress(rMEvt.GetPosPixel().X());
}

void ImplColorBar::MouseMove(const MouseEvent& rMEvt) {
  if (rMEvt.IsLeft()) ImplPress(rMEvt.GetPosPixel().X());
}

void ImplColorBar::MouseButtonUp(const MouseEvent&) { ReleaseMouse(); }

ImplColorArea::ImplColorArea(Window* pParent, BOOL bSwatch, const Link& rPress)
    : Window(pParent, WINSTYLE_BORDER), mbSwatch(bSwatch), maPress(rPress) {}

void ImplColorArea::Paint(const Rectangle&) {
  Size aSize = GetOutputSizePixel();
  // Without a pen the rectangles get no outline, which would otherwise draw lines between the
  // swatches. The old pen is put back at the end.
  Pen aOld = ChangePen(Pen(PEN_NULL));
  if (!mbSwatch) {
    ChangeFillInBrush(Brush(maColor, BRUSH_SOLID));
    DrawRect(Rectangle(Point(0, 0), Point(short(aSize.Width() - 1), short(aSize.Height() - 1))));
  } else {
    for (int i = 0; i < 16; ++i) {
      // Both edges are worked out from the full width, so the remainder is spread and no gap is
      // left: 42 pixels give columns 0 to 9, 10 to 20, 21 to 30 and 31 to 41.
      short x0 = short(aSize.Width() * (i % 4) / 4), x1 = short(aSize.Width() * (i % 4 + 1) / 4 - 1);
      short y0 = short(aSize.Height() * (i / 4) / 4), y1 = short(aSize.Height() * (i / 4 + 1) / 4 - 1);
      ChangeFillInBrush(Brush(Color(kSwatch[i]), BRUSH_SOLID));
      DrawRect(Rectangle(Point(x0, y0), Point(x1, y1)));
    }
  }
  ChangePen(aOld);
}

void ImplColorArea::MouseButtonDown(const MouseEvent& rMEvt) {
  if (!rMEvt.IsLeft()) return;
  if (mbSwatch) {
    Size aSize = GetOutputSizePixel();
    if (aSize.Width() <= 0 || aSize.Height() <= 0) return;
    // Multiplied before dividing to keep the fraction: at a width of 42, x = 30 gives 120 / 42 =
    // 2. The clamp puts positions outside the area into the outer columns, so the index stays
    // within kSwatch.
    long nCol = std::clamp(long(rMEvt.GetPosPixel().X()) * 4 / aSize.Width(), 0L, 3L);
    long nRow = std::clamp(long(rMEvt.GetPosPixel().Y()) * 4 / aSize.Height(), 0L, 3L);
    maPicked = Rgb(Color(kSwatch[nRow * 4 + nCol]));
  } else {
    maPicked = maColor;
  }
  maPress.Call(this);
}

void ImplColorArea::ChangeAreaColor(const Color& rColor) {
  maColor = Rgb(rColor);
  Invalidate();
}

ImplColorWheel::ImplColorWheel(Window* pParent, const Link& rPress) : Window(pParent), maPress(rPress) {
  maTimer.ChangeTimeout(30);
  maTimer.ChangeTimeoutHdl(LINK(this, ImplColorWheel, ImplTimeout));
}

Point ImplColorWheel::GetCenter() const {
  Size a = GetOutputSizePixel();
  return Point(short(a.Width() / 2), short(a.Height() / 2));
}

// Two pixels are left free at the rim, and the result is at least 1 even for a tiny window, so the
// marker and the wheel arithmetic don't get a zero or negative radius. A window of 100 by 80 gives
// 38.
long ImplColorWheel::GetRadius() const {
  Size a = GetOutputSizePixel();
  return std::max(std::min(a.Width(), a.Height()) / 2 - 2, 1);
}

// Works in two stages: the cells are laid out again when the size has changed, while their colours
// are redrawn at the current brightness on each call. Stopping the timer first lets a build from
// Paint take the place of one still pending.
void ImplColorWheel::ImplBuild() {
  maTimer.Stop();
  Size aSize = GetOutputSizePixel();
  // mbBuilt is left as it is, so after a Resize to nothing the next Paint tries again.
  if (aSize.Width() <= 0 || aSize.Height() <= 0) return;
  if (aSize != maCellSize) {
    // The layout of the cells depends on the size only.
    maCells.clear();
    Point aC = GetCenter();
    long nR = GetRadius(), n = internal::kWheelCell;
    for (long y = 0; y < aSize.Height(); y += n)
      for (long x = 0; x < aSize.Width(); x += n) {
        // Measured from the middle of the cell, with y turned to grow upwards as WheelPress
        // expects. With the centre at (50, 50), the cell at (60, 30) has its middle at (61, 31)
        // and gives dx = 11, dy = 19.
        long dx = x + n / 2 - aC.X(), dy = aC.Y() - (y + n / 2);
        if (dx * dx + dy * dy > nR * nR) continue;
        Cell c{short(x), short(y), 0, 0};
        internal::WheelPress(dx, dy, nR, c.mnHue, c.mnSat);
        maCells.push_back(c);
      }
    maDev.ChangeBackgroundBrush(Brush(Color(COL_BUTTONFACE), BRUSH_SOLID));
    // maCellSize is set after this succeeds, so a failure makes the next build lay out the cells
    // again.
    if (!maDev.SetOutputSizePixel(aSize, TRUE)) return;
    maCellSize = aSize;
  }
  maDev.ChangePen(Pen(PEN_NULL));
  for (const Cell& c : maCells) {
    maDev.ChangeFillInBrush(Brush(internal::HsbToRgb(Hsb{c.mnHue, c.mnSat, maHsb.mnBright}), BRUSH_SOLID));
    maDev.DrawRect(Rectangle(Point(c.mnX, c.mnY), Point(short(c.mnX + internal::kWheelCell - 1),
                                                         short(c.mnY + internal::kWheelCell - 1))));
  }
  mnBuiltBright = maHsb.mnBright;
  mbBuilt = TRUE;
  Invalidate();
}

long ImplColorWheel::ImplTimeout(Timer*) {
  ImplBuild();
  return 0;
}

void ImplColorWheel::Paint(const Rectangle&) {
  if (!mbBuilt) ImplBuild();
  Size aSize = GetOutputSizePixel();
  DrawOutDev(Point(0, 0), aSize, Point(0, 0), aSize, maDev);
  // The marker of the edited hue and saturation.
  Point aC = GetCenter();
  // A hue of 16380 is a quarter of 65520, thus 90 degrees, and puts the marker straight above the
  // centre; y is subtracted because window rows grow downwards. Full saturation puts it at the
  // radius.
  double a = maHsb.mnHue / 65520.0 * 2 * std::numbers::pi;
  double d = double(maHsb.mnSat) * GetRadius() / 0xFFFF;
  short x = short(aC.X() + std::lround(std::cos(a) * d));
  short y = short(aC.Y() - std::lround(std::sin(a) * d));
  // Black shows up on a bright wheel, white on a dark one.
  Pen aOld = ChangePen(Pen(Color(maHsb.mnBright > 0x8000 ? COL_BLACK : COL_WHITE)));
  DrawLine(Point(short(x - 3), y), Point(short(x + 3), y));
  DrawLine(Point(x, short(y - 3)), Point(x, short(y + 3)));
  ChangePen(aOld);
}

void ImplColorWheel::Resize() {
  mbBuilt = FALSE;
  Invalidate();
}

void ImplColorWheel::ChangeHsb(const Hsb& rHsb) {
  maHsb = rHsb;
  // Just the brightness alters the picture; hue and saturation move the marker, which Paint draws
  // afresh. Until the timer fires, the old picture is shown with the new marker. A wheel not yet
  // built needs no timer, as Paint builds it.
  if (mbBuilt && maHsb.mnBright != mnBuiltBright) maTimer.Start();
  Invalidate();
}

void ImplColorWheel::ImplPress(const Point& rPos) {
  Point aC = GetCenter();
  // Starts from the current value so that the brightness is kept; WheelPress fills in the hue and
  // saturation.
  maPicked = maHsb;
  internal::WheelPress(rPos.X() - aC.X(), aC.Y() - rPos.Y(), GetRadius(), maPicked.mnHue, maPicked.mnSat);
  maPress.Call(this);
}

void ImplColorWheel::MouseButtonDown(const MouseEvent& rMEvt) {
  if (!rMEvt.IsLeft()) return;
  CaptureMouse();
  ImplPress(rMEvt.GetPosPixel());
}

void ImplColorWheel::MouseMove(const MouseEvent& rMEvt) {
  if (rMEvt.IsLeft()) ImplPress(rMEvt.GetPosPixel());
}

void ImplColorWheel::MouseButtonUp(const MouseEvent&) { ReleaseMouse(); }

// ==== the dialog's logic ====

void ImplColorDlg::Place(Window& rWin, short x, short y, short w, short h) {
  internal::PlaceAppFont(mrDlg, rWin, x, y, w, h);
}

// Called at each change of model or fineness, not at OK, so the choice is kept even when the
// dialog is cancelled.
void ImplColorDlg::Remember() {
  internal::ColorDlgSetting() = BYTE((mrDlg.meModel & 0x0F) | (mrDlg.mbFine ? internal::kColorDlgFine : 0));
}

void ImplColorDlg::Build() {
  const Texts& t = SystemDialog::ImplGerman() ? kGerman : kEnglish;
  ColorDialog& d = mrDlg;
  // A title that is already set, for example from a resource, is kept.
  if (!d.GetText().Len()) d.SetText(String(t.mpTitle));
  mpModelBox = std::make_unique<GroupBox>(&d);
  mpModelBox->SetText(String(t.mpModel));
  Place(*mpModelBox, 216, 45, 42, 36);
  mpRGB = std::make_unique<RadioButton>(&d, WINSTYLE_GROUP | WINSTYLE_TABSTOP);
  mpRGB->SetText(String("~RGB"));
  Place(*mpRGB, 222, 54, 29, 10);
  mpHSB = std::make_unique<RadioButton>(&d);
  mpHSB->SetText(String("~HSB"));
  Place(*mpHSB, 222, 67, 29, 10);
  (d.meModel == COLORMODEL_HSB ? mpHSB : mpRGB)->Check(TRUE);
  mpRGB->ChangeClickHdl(LINK(this, ImplColorDlg, ModelClick));
  mpHSB->ChangeClickHdl(LINK(this, ImplColorDlg, ModelClick));
  mpFine = std::make_unique<CheckBox>(&d, WINSTYLE_GROUP | WINSTYLE_TABSTOP);
  mpFine->SetText(String(t.mpFine));
  Place(*mpFine, 219, 87, 36, 10);
  // Checked before the handler is linked, so that setting the initial state can't run FineClick.
  mpFine->Check(d.mbFine);
  mpFine->ChangeClickHdl(LINK(this, ImplColorDlg, FineClick));
  mpOK = std::make_unique<OKButton>(&d, WINSTYLE_DEFBUTTON | WINSTYLE_GROUP | WINSTYLE_TABSTOP);
  Place(*mpOK, 216, 6, 42, 14);
  mpCancel = std::make_unique<CancelButton>(&d, WINSTYLE_TABSTOP);
  Place(*mpCancel, 216, 24, 42, 14);
  mpNew = std::make_unique<ImplColorArea>(&d, FALSE, Link());
  Place(*mpNew, 216, 103, 42, 14);
  mpOld = std::make_unique<ImplColorArea>(&d, FALSE, LINK(this, ImplColorDlg, OldPress));
  Place(*mpOld, 216, 119, 42, 14);
  mpSwatch = std::make_unique<ImplColorArea>(&d, TRUE, LINK(this, ImplColorDlg, SwatchPress));
  Place(*mpSwatch, 216, 135, 42, 33);
  BuildPanel();
}

// Makes the controls of the current model but gives them no values: the caller must follow with
// ShowAll or SetEditColor. It runs at the start and again at each change of model.
void ImplColorDlg::BuildPanel() {
  ColorDialog& d = mrDlg;
  const Texts& t = SystemDialog::ImplGerman() ? kGerman : kEnglish;
  mpWheel.reset();
  // Emptying the channels first drops the other model's controls and leaves null pointers where
  // this model has none. The code that goes through the channels tests for these.
  for (ImplColorChannel& c : maChannel) c = ImplColorChannel();
  mpPanel = std::make_unique<GroupBox>(&d);
  USHORT nSteps = d.mbFine ? 64 : 16;
  Link aBar = LINK(this, ImplColorDlg, BarPress);
  Link aScroll = LINK(this, ImplColorDlg, Scroll);
  Link aModify = LINK(this, ImplColorDlg, FieldModify);
  auto scroll = [&](ImplColorChannel& c, const Box& b) {
    c.mpScroll = std::make_unique<ScrollBar>(&d, WINSTYLE_HSCROLL | WINSTYLE_TABSTOP);
    SetupScroll(*c.mpScroll);
    c.mpScroll->ChangeScrollHdl(aScroll);
    Place(*c.mpScroll, b.x, b.y, b.w, b.h);
  };
  auto field = [&](ImplColorChannel& c, const Box& b, long nMax, const char* pUnit) {
    c.mpField = std::make_unique<MetricField>(&d, WINSTYLE_BORDER | WINSTYLE_SPIN | WINSTYLE_TABSTOP);
    SetupField(*c.mpField, nMax, pUnit);
    // Linked after SetupField, so that setting the limits can't reach FieldModify before the panel
    // is complete.
    c.mpField->ChangeModifyHdl(aModify);
    Place(*c.mpField, b.x, b.y, b.w, b.h);
  };
  auto label = [&](ImplColorChannel& c, const Box& b, const char* pText) {
    c.mpLabel = std::make_unique<FixedText>(&d);
    c.mpLabel->SetText(String(pText));
    Place(*c.mpLabel, b.x, b.y, b.w, b.h);
  };
  if (d.meModel == COLORMODEL_RGB) {
    mpPanel->SetText(String("RGB"));
    Place(*mpPanel, 6, 3, 204, 165);
    for (int i = 0; i < 3; ++i) {
      ImplColorChannel& c = maChannel[i];
      label(c, kRgbLabel[i], t.mpRGB[i]);
      // The step colours are asked for while painting, so the bar shows what the edited colour
      // would become at each step. The index is captured by value because the loop variable is
      // gone by then.
      c.mpMix = std::make_unique<ImplColorBar>(&d, [this, i](USHORT n) { return MixColor(i, n); }, aBar);
      Place(*c.mpMix, kRgbMix[i].x, kRgbMix[i].y, kRgbMix[i].w, kRgbMix[i].h);
      // This bar shows its channel alone against black. It doesn't depend on the edited colour,
      // which is why ShowAll has no need to repaint it.
      c.mpBar = std::make_unique<ImplColorBar>(
          &d, [i](USHORT n) { return WithComponent(Color(0, 0, 0), i, n); }, aBar);
      Place(*c.mpBar, kRgbBar[i].x, kRgbBar[i].y, kRgbBar[i].w, kRgbBar[i].h);
      scroll(c, kRgbScroll[i]);
      field(c, kRgbField[i], 1000, "%");
    }
  } else {
    mpPanel->SetText(String("HSB"));
    Place(*mpPanel, 6, 3, 204, 165);
    mpWheel = std::make_unique<ImplColorWheel>(&d, LINK(this, ImplColorDlg, WheelPress));
    Place(*mpWheel, kWheel.x, kWheel.y, kWheel.w, kWheel.h);
    for (int i = 0; i < 3; ++i) {
      label(maChannel[i], kHsbLabel[i], t.mpHSB[i]);
      field(maChannel[i], kHsbField[i], i == 0 ? 3600 : 1000, i == 0 ? "\xF8" : "%");
    }
    // Brightness alone gets a bar and a scroll bar here; hue and saturation are set on the wheel
    // or in their fields.
    ImplColorChannel& b = maChannel[2];
    b.mpMix = std::make_unique<ImplColorBar>(&d, [this](USHORT n) { return MixColor(2, n); }, aBar);
    Place(*b.mpMix, kBrightMix.x, kBrightMix.y, kBrightMix.w, kBrightMix.h);
    scroll(b, kBrightScroll);
  }
  // New bars start with 16 steps, so the fine setting has to be applied after each rebuild.
  for (ImplColorChannel& c : maChannel) {
    if (c.mpMix) c.mpMix->ChangeSteps(nSteps);
    if (c.mpBar) c.mpBar->ChangeSteps(nSteps);
  }
}

USHORT ImplColorDlg::Channel(int nChannel) const {
  if (mrDlg.meModel == COLORMODEL_RGB) return Component(mrDlg.maEditColor, nChannel);
  // Read from maHsb and not from the colour, since black or grey has no hue of its own: with the
  // brightness drawn down to 0, hue and saturation are still there when it goes up again.
  return nChannel == 0 ? maHsb.mnHue : nChannel == 1 ? maHsb.mnSat : maHsb.mnBright;
}

Color ImplColorDlg::MixColor(int nChannel, USHORT nIntensity) const {
  if (mrDlg.meModel == COLORMODEL_RGB) return WithComponent(mrDlg.maEditColor, nChannel, nIntensity);
  return internal::HsbToRgb(Hsb{maHsb.mnHue, maHsb.mnSat, nIntensity});
}

void ImplColorDlg::SetChannel(int nChannel, USHORT nValue, ImplColorSource eSource) {
  if (mrDlg.meModel == COLORMODEL_RGB) {
    mrDlg.maEditColor = WithComponent(mrDlg.maEditColor, nChannel, nValue);
  } else {
    (nChannel == 0 ? maHsb.mnHue : nChannel == 1 ? maHsb.mnSat : maHsb.mnBright) = nValue;
    // The colour follows from maHsb and is not converted back, so repeated steps don't add up
    // rounding errors in the other two channels.
    mrDlg.maEditColor = internal::HsbToRgb(maHsb);
  }
  ShowAll(nChannel, eSource);
}

// For a colour chosen as a whole: both notations are set from it, and the channel -1 matches none,
// so that no control is left out of the update.
void ImplColorDlg::SetEditColor(const Color& rColor) {
  mrDlg.maEditColor = Rgb(rColor);
  const Color& c = mrDlg.maEditColor;
  maHsb = internal::RgbToHsb(c.GetRed(), c.GetGreen(), c.GetBlue());
  ShowAll(-1, COLORSRC_NONE);
}

// The control that the change came from is left alone, so a number being typed isn't rewritten
// under the cursor and a dragged thumb isn't moved by rounding. After typing in the red field, for
// instance, its scroll bar moves and the green and blue controls are set again, but the red field
// isn't.
void ImplColorDlg::ShowAll(int nChannel, ImplColorSource eSource) {
  // Setting a field may report a modification; the flag keeps FieldModify from taking that as
  // input and coming back here.
  mbUpdating = TRUE;
  BOOL bHsb = mrDlg.meModel == COLORMODEL_HSB;
  for (int i = 0; i < 3; ++i) {
    ImplColorChannel& c = maChannel[i];
    BOOL bThis = i == nChannel;
    USHORT v = Channel(i);
    if (c.mpScroll && !(bThis && eSource == COLORSRC_SCROLL))
      c.mpScroll->ChangeThumbPos(short(internal::ChannelToScroll(v)));
    if (c.mpField && !(bThis && eSource == COLORSRC_FIELD))
      c.mpField->SetValue(bHsb && i == 0 ? internal::HueToField(v) : internal::ChannelToField(v));
    // Repainted for each channel, because in RGB a mix bar also depends on the other two channels.
    if (c.mpMix) c.mpMix->Invalidate();
  }
  if (mpWheel) mpWheel->ChangeHsb(maHsb);
  if (mpNew) mpNew->ChangeAreaColor(mrDlg.maEditColor);
  mbUpdating = FALSE;
}

// Finds the channel by comparing pointers, as the two bars of a row share this handler. The scroll
// bar and the field then both follow.
long ImplColorDlg::BarPress(ImplColorBar* pBar) {
  for (int i = 0; i < 3; ++i)
    if (maChannel[i].mpMix.get() == pBar || maChannel[i].mpBar.get() == pBar)
      SetChannel(i, pBar->GetValue(), COLORSRC_BAR);
  return 0;
}

long ImplColorDlg::Scroll(ScrollBar* pBar) {
  for (int i = 0; i < 3; ++i)
    if (maChannel[i].mpScroll.get() == pBar)
      SetChannel(i, internal::ScrollToChannel(pBar->GetThumbPos()), COLORSRC_SCROLL);
  return 0;
}

long ImplColorDlg::FieldModify(Edit* pEdit) {
  if (mbUpdating) return 0;
  for (int i = 0; i < 3; ++i) {
    MetricField* p = maChannel[i].mpField.get();
    if (!p || static_cast<Edit*>(p) != pEdit) continue;
    long n = p->GetValue();
    // The hue field counts tenths of a degree up to 3600, the others tenths of a percent up to
    // 1000, so each needs its own conversion.
    BOOL bHue = mrDlg.meModel == COLORMODEL_HSB && i == 0;
    SetChannel(i, bHue ? internal::FieldToHue(n) : internal::FieldToChannel(n), COLORSRC_FIELD);
  }
  return 0;
}

// Takes over hue and saturation only, so the brightness stays the one held by the dialog.
long ImplColorDlg::WheelPress(ImplColorWheel* pWheel) {
  maHsb.mnHue = pWheel->GetPicked().mnHue;
  maHsb.mnSat = pWheel->GetPicked().mnSat;
  mrDlg.maEditColor = internal::HsbToRgb(maHsb);
  ShowAll(-1, COLORSRC_WHEEL);
  return 0;
}

long ImplColorDlg::ModelClick(Button* pButton) {
  ColorModel eModel = pButton == mpHSB.get() ? COLORMODEL_HSB : COLORMODEL_RGB;
  // A click on the model already in use must not rebuild the panel.
  if (eModel == mrDlg.meModel) return 0;
  mrDlg.meModel = eModel;
  Remember();
  // Destroys the panel's controls. The radio button whose click is being handled isn't one of
  // them, so it outlives the call.
  BuildPanel();
  ShowAll(-1, COLORSRC_NONE);
  return 0;
}

// Changes the number of steps drawn on the existing bars, 64 or 16; the edited colour isn't
// touched.
long ImplColorDlg::FineClick(Button*) {
  mrDlg.mbFine = mpFine->IsChecked();
  Remember();
  USHORT nSteps = mrDlg.mbFine ? 64 : 16;
  for (ImplColorChannel& c : maChannel) {
    if (c.mpMix) c.mpMix->ChangeSteps(nSteps);
    if (c.mpBar) c.mpBar->ChangeSteps(nSteps);
  }
  return 0;
}

// Brings back the colour that the dialog was opened with, in all the controls.
long ImplColorDlg::OldPress(ImplColorArea* pArea) {
  SetEditColor(pArea->GetPicked());
  return 0;
}

long ImplColorDlg::SwatchPress(ImplColorArea* pArea) {
  SetEditColor(pArea->GetPicked());
  return 0;
}

// ==== ColorDialog ====

ColorDialog::ColorDialog(Window* pParent, WindowStyle nStyle)
    : SystemDialog(RSC_COLORDIALOG, pParent, WindowStyle(nStyle | WINSTYLE_MOVEABLE)) {
  ImplInitColorDialog();
}

ColorDialog::ColorDialog(Window* pParent, const ResId& rResId)
    : SystemDialog(pParent, internal::TypedRes(rResId, RSC_COLORDIALOG), RES_KEEPOPEN) {
  // The base was asked to keep the resource open, so it has to be closed here.
  CloseRes();
  ImplInitColorDialog();
}

void ColorDialog::ImplInitColorDialog() {
  BYTE nSetting = internal::ColorDlgSetting();
  // A stored model other than HSB is taken as RGB.
  meModel = (nSetting & 0x0F) == COLORMODEL_HSB ? COLORMODEL_HSB : COLORMODEL_RGB;
  mbFine = (nSetting & internal::kColorDlgFine) ? TRUE : FALSE;
  maColor = maEditColor = Color(0, 0, 0);
  // The right column ends at 216 + 42 = 258 and the swatches at 135 + 33 = 168, which leaves a
  // margin of 6 units on both sides.
  ChangeOutputSizePixel(LogicToPixel(Size(264, 174), MapMode(MAP_APPFONT)));
  internal::SetDialogFont(*this);
  // Null when memory runs out, so the other methods test the pointer before use.
  mpImpl = new (std::nothrow) ImplColorDlg(*this);
  if (mpImpl) {
    mpImpl->Build();
    mpImpl->SetEditColor(maEditColor);
  }
}

ColorDialog::~ColorDialog() {
  // Done in the body, while the dialog still exists as the parent of these controls.
  delete mpImpl;
  mpImpl = nullptr;
}

// Sets the accepted and the edited colour together and returns the former accepted one.
Color ColorDialog::ChangeColor(const Color& rColor) {
  Color aOld = maColor;
  maColor = Rgb(rColor);
  if (mpImpl)
    mpImpl->SetEditColor(maColor);
  else
    maEditColor = maColor;
  return aOld;
}

short ColorDialog::Execute() {
  if (mpImpl && mpImpl->mpOld) {
    mpImpl->mpOld->ChangeBackgroundBrush(Brush(maColor, BRUSH_SOLID));
    mpImpl->mpOld->ChangeAreaColor(maColor);
  }
  // Starts editing from the accepted colour again, dropping what a cancelled run left in
  // maEditColor.
  ChangeColor(maColor);
  short nResult = ModalDialog::Execute();
  // With another result maColor keeps the colour from before the call.
  if (nResult == 1) maColor = maEditColor;
  return nResult;
}
