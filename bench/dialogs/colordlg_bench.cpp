// The colour dialog's full paint with fine steps: the six bars of the RGB panel, and the wheel
// of the HSB panel rebuilt in its virtual device and shown with the brightness bar; beside the
// same step rectangles filled with GpiBox directly on the windows' presentation spaces.
// speed_vs_ref = reference time / our time for the same work (1.0 = no overhead).
#include <benchmark/benchmark.h>
#include <pm/testing.h>
#include <qx.h>

#include <memory>
#include <vector>

#include "bench_library.h"
#include "bench_support.h"
#include "dialogs/ColorImpl.h"

namespace {

using qxbench::Measure;

struct Box {
  RECTL maRect;  // platform coordinates of the window
  LONG mnColor;
};

LONG Rgb(const Color& c) { return LONG((c.GetRed() >> 8) << 16 | (c.GetGreen() >> 8) << 8 | (c.GetBlue() >> 8)); }

// A bar's steps as its paint makes them.
void BarBoxes(ImplColorBar& rBar, const std::function<Color(USHORT)>& rColor, std::vector<Box>& rOut) {
  Size s = rBar.GetOutputSizePixel();
  long nW = s.Width(), nH = s.Height(), nInner = nW - 2 * internal::kBarMargin;
  auto add = [&](long x0, long x1, USHORT v) {
    rOut.push_back({RECTL{LONG(x0), 0, LONG(x1), LONG(nH - 1)}, Rgb(rColor(v))});
  };
  add(0, internal::kBarMargin - 1, 0);
  for (USHORT i = 0; i < 64; ++i) {
    long x = internal::BarStepLeft(nW, 64, i);
    add(x, x + nInner / 64, internal::BarStepIntensity(64, i));
  }
  add(internal::kBarMargin + nInner, nW - 1, 0xFFFF);
}

void Fill(HWND hWnd, const std::vector<Box>& rBoxes) {
  HPS hPS = WinGetPS(hWnd);
  GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  for (const Box& b : rBoxes) {
    GpiSetColor(hPS, b.mnColor);
    POINTL a{b.maRect.xLeft, b.maRect.yBottom}, c{b.maRect.xRight, b.maRect.yTop};
    GpiMove(hPS, &a);
    GpiBox(hPS, DRO_FILL, &c, 0, 0);
  }
  WinReleasePS(hPS);
}

// A colour dialog in that model with fine steps, shown.
std::unique_ptr<ColorDialog> Shown(ColorModel eModel) {
  qxbench::Lib();
  internal::ColorDlgSetting() = BYTE(eModel | internal::kColorDlgFine);
  auto pDlg = std::make_unique<ColorDialog>(nullptr);
  pDlg->ChangeColor(Color(0x9000, 0x4000, 0xC000));
  pDlg->Show();
  PmTestRunQueues();
  return pDlg;
}

void BM_ColorBarsFine(benchmark::State& state) {
  std::unique_ptr<ColorDialog> pDlg = Shown(COLORMODEL_RGB);
  ColorDialog& aDlg = *pDlg;
  ImplColorDlg& r = ColorDialogAccess::Impl(aDlg);
  std::vector<std::pair<ImplColorBar*, std::vector<Box>>> aRef;
  for (int c = 0; c < 3; ++c) {
    Color aEdit = aDlg.GetEditColor();
    auto with = [c](Color a, USHORT v) {
      if (c == 0) a.ChangeRed(v);
      else if (c == 1) a.ChangeGreen(v);
      else a.ChangeBlue(v);
      return a;
    };
    for (ImplColorBar* p : {r.maChannel[c].mpMix.get(), r.maChannel[c].mpBar.get()}) {
      std::vector<Box> v;
      BarBoxes(*p, [&](USHORT n) { return with(p == r.maChannel[c].mpMix.get() ? aEdit : Color(0, 0, 0), n); }, v);
      aRef.emplace_back(p, std::move(v));
    }
  }
  Measure(
      state,
      [&] {
        for (auto& [p, v] : aRef) p->Paint(Rectangle(Point(0, 0), p->GetOutputSizePixel()));
      },
      [&] {
        for (auto& [p, v] : aRef) Fill(p->GethWnd(), v);
      },
      6.0, "bars_per_s");
  aDlg.Hide();
}
BENCHMARK(BM_ColorBarsFine)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ColorWheelAndBrightnessFine(benchmark::State& state) {
  std::unique_ptr<ColorDialog> pDlg = Shown(COLORMODEL_HSB);
  ColorDialog& aDlg = *pDlg;
  ImplColorDlg& r = ColorDialogAccess::Impl(aDlg);
  ImplColorWheel& rWheel = *r.mpWheel;
  ImplColorBar& rBright = *r.maChannel[2].mpMix;
  // The wheel's cells as its build makes them, and the brightness bar's steps.
  std::vector<Box> aCells, aBar;
  Size s = rWheel.GetOutputSizePixel();
  Point aC = rWheel.GetCenter();
  long nR = rWheel.GetRadius(), nH = s.Height();
  for (long y = 0; y < s.Height(); y += internal::kWheelCell)
    for (long x = 0; x < s.Width(); x += internal::kWheelCell) {
      long dx = x + internal::kWheelCell / 2 - aC.X(), dy = aC.Y() - (y + internal::kWheelCell / 2);
      if (dx * dx + dy * dy > nR * nR) continue;
      internal::Hsb a{0, 0, r.maHsb.mnBright};
      internal::WheelPress(dx, dy, nR, a.mnHue, a.mnSat);
      aCells.push_back({RECTL{LONG(x), LONG(nH - y - internal::kWheelCell), LONG(x + internal::kWheelCell - 1), LONG(nH - 1 - y)},
                        Rgb(internal::HsbToRgb(a))});
    }
  internal::Hsb aHsb = r.maHsb;
  BarBoxes(rBright, [&](USHORT n) { return internal::HsbToRgb(internal::Hsb{aHsb.mnHue, aHsb.mnSat, n}); }, aBar);
  Measure(
      state,
      [&] {
        rWheel.ImplBuild();
        rWheel.Paint(Rectangle(Point(0, 0), s));
        rBright.Paint(Rectangle(Point(0, 0), rBright.GetOutputSizePixel()));
      },
      [&] {
        Fill(rWheel.GethWnd(), aCells);
        Fill(rBright.GethWnd(), aBar);
      },
      double(aCells.size() + aBar.size()), "boxes_per_s");
  aDlg.Hide();
}
BENCHMARK(BM_ColorWheelAndBrightnessFine)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
