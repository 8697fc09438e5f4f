// The colour dialog's arithmetic: RGB and HSB in the dialog's integer steps, the couplings of a
// channel value with its scroll bar and its field, the steps of a colour bar and the wheel.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dialogs/ColorImpl.h"

namespace {

// Even a 32-bit ULONG holds kFull * kFull = 4294836225, so RgbToHsb can multiply before it
// divides.
constexpr ULONG kFull = 0xFFFF;
// The pure hue channels reach this, not 0xFFFF.
constexpr ULONG kHueFull = 65500;

ULONG IntSqrt(ULONG n) {
  ULONG r = ULONG(std::sqrt(double(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

}  // namespace

namespace internal {

Hsb RgbToHsb(USHORT nRed, USHORT nGreen, USHORT nBlue) {
  ULONG nMax = std::max({nRed, nGreen, nBlue});
  ULONG nMin = std::min({nRed, nGreen, nBlue});
  Hsb aHsb{0, 0, USHORT(nMax)};
  if (!nMax) return aHsb;
  ULONG nSat = (nMax - nMin) * kFull / nMax;
  aHsb.mnSat = USHORT(nSat);
  // Grey has no hue and keeps 0; returning here also keeps norm from dividing by a zero nSat.
  if (!nSat) return aHsb;
  // Stretches the channels so that the largest becomes exactly kFull and the smallest 0, which the
  // equality tests below rely on. The channels 65535, 32768, 0 give g = 32768 and the hue 32768 /
  // 6 = 5461.
  auto norm = [&](ULONG c) { return ((c - nMin) * kFull / nMax) * kFull / nSat; };
  ULONG r = norm(nRed), g = norm(nGreen), b = norm(nBlue);
  ULONG nHue;
  if (r == kFull)
    nHue = b ? 65520 - b / 6 : g / 6;
  else if (g == kFull)
    nHue = b ? 21840 + b / 6 : 21840 - r / 6;
  else
    nHue = r ? 43680 + r / 6 : 43680 - g / 6;
  aHsb.mnHue = USHORT(nHue);
  return aHsb;
}

Color HsbToRgb(const Hsb& rHsb) {
  ULONG h = rHsb.mnHue;
  USHORT n6 = USHORT(6 * h);  // the sector ramps wrap at 16 bits
  USHORT nDown = USHORT(-n6);
  ULONG r0, g0, b0;
  // Up to 10922, 6 * h fits 16 bits and rises. From 10923 on n6 has wrapped, so its negative gives
  // the falling ramp: 6 * 10923 = 65538 leaves n6 = 2 and nDown = 65534.
  if (h <= 10922) {
    r0 = kHueFull, g0 = n6, b0 = 0;
  } else if (h <= 21845) {
    r0 = nDown, g0 = kHueFull, b0 = 0;
  } else if (h < 32768) {
    r0 = 0, g0 = kHueFull, b0 = n6;
  } else if (h <= 43690) {
    r0 = 0, g0 = USHORT(0x3FFFF - 6 * h), b0 = kHueFull;
  } else if (6 * h > 5 * kFull) {
    r0 = kHueFull, g0 = 0, b0 = nDown;
  } else {
    r0 = n6, g0 = 0, b0 = kHueFull;
  }
  ULONG s = rHsb.mnSat, v = rHsb.mnBright;
  // Mixes the pure channel towards white as s falls, then scales by v. With s = 0 the sum is 65536
  // whatever x0 is, so the result is a grey of exactly v.
  auto comp = [&](ULONG x0) { return USHORT(((x0 * s / 65536) + 65536 - s) * v / 65536); };
  return Color(comp(r0), comp(g0), comp(b0));
}

USHORT ChannelToScroll(USHORT nValue) { return USHORT((ULONG(nValue) * 10000 + 0x7FFF) / kFull); }
USHORT ScrollToChannel(long nPos) {
  // Clamped before the cast, as a negative position would become a huge ULONG. Adding half the
  // divisor then rounds: 5000 becomes 32768, which ChannelToScroll turns back into 5000.
  nPos = std::clamp(nPos, 0L, 10000L);
  return USHORT((ULONG(nPos) * kFull + 5000) / 10000);
}
USHORT ChannelToField(USHORT nValue) { return USHORT((ULONG(nValue) * 1000 + 0x7FFF) / kFull); }
USHORT FieldToChannel(long nValue) {
  nValue = std::clamp(nValue, 0L, 1000L);
  return USHORT((ULONG(nValue) * kFull + 500) / 1000);
}
USHORT HueToField(USHORT nHue) { return USHORT((ULONG(nHue) * 3600 + 0x7FFF) / kFull); }
USHORT FieldToHue(long nValue) {
  nValue = std::clamp(nValue, 0L, 3600L);
  return USHORT((ULONG(nValue) * kFull + 1800) / 3600);
}

// Takes the middle of step i, not its edge: 4 steps give 8192 for the first and 57343 for the
// last. An i of nSteps or more is held at kFull.
USHORT BarStepIntensity(USHORT nSteps, USHORT i) {
  if (!nSteps) return 0;
  ULONG n = (nSteps / 2 + ULONG(i) * kFull + 0x7FFF) / nSteps;
  return USHORT(std::min(n, kFull));
}

long BarStepLeft(long nWidth, USHORT nSteps, USHORT i) {
  long nInner = std::max(nWidth - 2 * kBarMargin, 0L);
  return nSteps ? kBarMargin + nInner * i / nSteps : kBarMargin;
}

BOOL BarPressValue(long nX, long nWidth, USHORT& rValue) {
  long nInner = nWidth - 2 * kBarMargin;
  if (nInner <= 0) return FALSE;  // nothing to divide by: such a bar takes no value
  long long v = (long long)(nX - kBarMargin) * kFull / nInner;
  rValue = USHORT(std::clamp(v, 0LL, (long long)kFull));
  return TRUE;
}

void WheelPress(long nDx, long nDy, long nRadius, USHORT& rHue, USHORT& rSat) {
  ULONG nDist = IntSqrt(ULONG(nDx * nDx + nDy * nDy));
  ULONG nSat = nRadius > 0 ? nDist * kFull / ULONG(nRadius) : kFull;
  rSat = USHORT(std::min(nSat, kFull));  // beyond the rim: full, not past it
  double a = std::atan2(double(nDy), double(nDx));
  if (a < 0) a += 2 * std::numbers::pi;
  long nHue = std::lround(a / (2 * std::numbers::pi) * 65520.0);
  // A full turn, reached by rounding just below the axis, is the same direction as 0 and is stored
  // as 0.
  rHue = USHORT(nHue >= 65520 ? 0 : nHue);
}

BYTE& ColorDlgSetting() {
  static BYTE sSetting = 0;
  return sSetting;
}

void PaintColorBar(OutputDevice& rDev, const Size& rSize, USHORT nSteps,
                   const std::function<Color(USHORT)>& rStepColor) {
  long nW = rSize.Width(), nH = rSize.Height();
  if (nW <= 0 || nH <= 0) return;
  Pen aOldPen = rDev.ChangePen(Pen(PEN_NULL));
  Brush aOldBrush = rDev.GetFillInBrush();
  auto fill = [&](long x0, long x1, USHORT nIntensity) {
    if (x1 < x0) return;
    rDev.ChangeFillInBrush(Brush(rStepColor(nIntensity), BRUSH_SOLID));
    rDev.DrawRect(Rectangle(Point(short(x0), 0), Point(short(x1), short(nH - 1))));
  };
  long nInner = nW - 2 * kBarMargin;
  fill(0, std::min(kBarMargin - 1, nW - 1), 0);
  if (nInner > 0) {
    for (USHORT i = 0; i < nSteps; ++i) {
      long x = BarStepLeft(nW, nSteps, i);
      // The end is the last pixel painted, so a step covers nInner / nSteps + 1 columns. That
      // closes the gap where the remainder makes a step one wider; the next fill overpaints any
      // overlap.
      fill(x, x + nInner / nSteps, BarStepIntensity(nSteps, i));
    }
    fill(kBarMargin + nInner, nW - 1, USHORT(kFull));
  }
  rDev.ChangeFillInBrush(aOldBrush);
  rDev.ChangePen(aOldPen);
}

}  // namespace internal
