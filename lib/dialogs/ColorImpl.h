// The colour dialog's arithmetic (the models, the couplings of a channel value with its scroll
// bar and field, the bar steps and the wheel) and its parts, shared with the tests and the
// bench.
#pragma once
#include <qx/controls.h>
#include <qx/dialogs.h>
#include <qx/frame.h>
#include <qx/graphics.h>

#include <functional>
#include <memory>
#include <vector>

namespace internal {

struct Hsb {
  USHORT mnHue;  // 1/182 degree: 65520 is the full circle
  USHORT mnSat;
  USHORT mnBright;
};

Hsb RgbToHsb(USHORT nRed, USHORT nGreen, USHORT nBlue);
Color HsbToRgb(const Hsb& rHsb);

// A channel value (0 to 0xFFFF) and its scroll bar position (0 to 10000) or field value
// (tenths of a percent, 0 to 1000); the hue and its field (tenths of a degree, 0 to 3600).
USHORT ChannelToScroll(USHORT nValue);
USHORT ScrollToChannel(long nPos);
USHORT ChannelToField(USHORT nValue);
USHORT FieldToChannel(long nValue);
USHORT HueToField(USHORT nHue);
USHORT FieldToHue(long nValue);

// A bar of nWidth pixels in nSteps steps: its margin, the intensity of step i and its left
// column; the value of a press at x (FALSE for a bar too narrow to take one).
constexpr long kBarMargin = 24;
USHORT BarStepIntensity(USHORT nSteps, USHORT i);
long BarStepLeft(long nWidth, USHORT nSteps, USHORT i);
BOOL BarPressValue(long nX, long nWidth, USHORT& rValue);

// A press at (dx, dy) from the centre of a wheel of that radius: the hue by the angle
// (anticlockwise from the positive x axis, y growing upwards) and the saturation by the
// distance, clipped to full at the rim.
void WheelPress(long nDx, long nDy, long nRadius, USHORT& rHue, USHORT& rSat);
// The wheel's picture is laid out in square cells of this many pixels.
constexpr long kWheelCell = 3;

// The model and fine setting that the next colour dialog opens with: the model in the low 4
// bits, fine in bit 0x10. Process-wide, beside the executing system dialog.
BYTE& ColorDlgSetting();
constexpr BYTE kColorDlgFine = 0x10;

// Paints a colour bar (the steps, the margins) on a device of that size.
void PaintColorBar(OutputDevice& rDev, const Size& rSize, USHORT nSteps,
                   const std::function<Color(USHORT)>& rStepColor);

}  // namespace internal

// A bar of the dialog: its steps' colours come from the dialog; a press (or a drag) sets the
// value and calls the press link with the bar.
class ImplColorBar : public Window {
 public:
  ImplColorBar(Window* pParent, std::function<Color(USHORT)> aStepColor, const Link& rPress);
  void Paint(const Rectangle&) override;
  void MouseButtonDown(const MouseEvent& rMEvt) override;
  void MouseMove(const MouseEvent& rMEvt) override;
  void MouseButtonUp(const MouseEvent& rMEvt) override;
  USHORT GetValue() const { return mnValue; }
  void ChangeSteps(USHORT nSteps);

 private:
  void ImplPress(long nX);
  std::function<Color(USHORT)> maStepColor;
  Link maPress;
  USHORT mnValue = 0;
  USHORT mnSteps = 16;
};

// A plain area of one colour, or with bSwatch the 16 named colours in a 4 by 4 grid; a press
// calls the link with the area (GetPicked names the colour under the press).
class ImplColorArea : public Window {
 public:
  ImplColorArea(Window* pParent, BOOL bSwatch, const Link& rPress);
  void Paint(const Rectangle&) override;
  void MouseButtonDown(const MouseEvent& rMEvt) override;
  void ChangeAreaColor(const Color& rColor);
  const Color& GetPicked() const { return maPicked; }

 private:
  BOOL mbSwatch;
  Link maPress;
  Color maColor;
  Color maPicked;
};

// The HSB panel's wheel: hue round the centre, saturation outwards, at the edited brightness.
// Its picture is kept in a virtual device, rebuilt by the timer 30 ms after the brightness
// changed; a press (or a drag) calls the link.
class ImplColorWheel : public Window, public LinkHdl {
 public:
  ImplColorWheel(Window* pParent, const Link& rPress);
  void Paint(const Rectangle&) override;
  void Resize() override;
  void MouseButtonDown(const MouseEvent& rMEvt) override;
  void MouseMove(const MouseEvent& rMEvt) override;
  void MouseButtonUp(const MouseEvent& rMEvt) override;
  // The marker, and the brightness of the picture (rebuilt later).
  void ChangeHsb(const internal::Hsb& rHsb);
  const internal::Hsb& GetPicked() const { return maPicked; }
  // Builds the picture now (what the timer does).
  void ImplBuild();
  BOOL IsBuilt() const { return mbBuilt; }
  Point GetCenter() const;
  long GetRadius() const;

 private:
  void ImplPress(const Point& rPos);
  long ImplTimeout(Timer*);
  // The cells inside the disc with their hue and saturation, laid out for the current size.
  struct Cell {
    short mnX, mnY;
    USHORT mnHue, mnSat;
  };
  std::vector<Cell> maCells;
  Size maCellSize;
  VirtualDevice maDev;
  AutoTimer maTimer;
  Link maPress;
  internal::Hsb maHsb{0, 0, 0xFFFF};
  internal::Hsb maPicked{0, 0, 0xFFFF};
  USHORT mnBuiltBright = 0;
  BOOL mbBuilt = FALSE;
};

// The controls of the channel panel of the current model; channel 0 to 2 is red, green and
// blue, or hue (wheel and field only), saturation (field only) and brightness.
struct ImplColorChannel {
  std::unique_ptr<FixedText> mpLabel;
  std::unique_ptr<ImplColorBar> mpMix;
  std::unique_ptr<ImplColorBar> mpBar;
  std::unique_ptr<ScrollBar> mpScroll;
  std::unique_ptr<MetricField> mpField;
};

enum ImplColorSource { COLORSRC_NONE, COLORSRC_BAR, COLORSRC_SCROLL, COLORSRC_FIELD, COLORSRC_WHEEL };

struct ImplColorDlg : public LinkHdl {
  explicit ImplColorDlg(ColorDialog& rDlg) : mrDlg(rDlg) {}
  void Build();
  void BuildPanel();
  // The edited colour from a channel value (or the wheel), then the controls follow it.
  void SetChannel(int nChannel, USHORT nValue, ImplColorSource eSource);
  void SetEditColor(const Color& rColor);
  // The controls show the edited colour; the one it came from keeps its own state.
  void ShowAll(int nChannel, ImplColorSource eSource);
  USHORT Channel(int nChannel) const;
  Color MixColor(int nChannel, USHORT nIntensity) const;
  void Place(Window& rWin, short x, short y, short w, short h);
  // The setting the next dialog opens with.
  void Remember();

  long BarPress(ImplColorBar* pBar);
  long Scroll(ScrollBar* pBar);
  long FieldModify(Edit* pEdit);
  long WheelPress(ImplColorWheel* pWheel);
  long ModelClick(Button* pButton);
  long FineClick(Button* pButton);
  long OldPress(ImplColorArea* pArea);
  long SwatchPress(ImplColorArea* pArea);

  ColorDialog& mrDlg;
  std::unique_ptr<GroupBox> mpModelBox;
  std::unique_ptr<RadioButton> mpRGB;
  std::unique_ptr<RadioButton> mpHSB;
  std::unique_ptr<CheckBox> mpFine;
  std::unique_ptr<OKButton> mpOK;
  std::unique_ptr<CancelButton> mpCancel;
  std::unique_ptr<ImplColorArea> mpNew;
  std::unique_ptr<ImplColorArea> mpOld;
  std::unique_ptr<ImplColorArea> mpSwatch;
  // The panel.
  std::unique_ptr<GroupBox> mpPanel;
  ImplColorChannel maChannel[3];
  std::unique_ptr<ImplColorWheel> mpWheel;
  internal::Hsb maHsb{0, 0, 0};
  BOOL mbUpdating = FALSE;
};

struct ColorDialogAccess {
  static ImplColorDlg& Impl(ColorDialog& r) { return *r.mpImpl; }
};
