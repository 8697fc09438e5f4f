// Text in every built-in face at three sizes, regular, bold and italic, against reference
// images (exact compare). On a mismatch the actual image and a diff go to the test output
// folder; with QX_UPDATE_REFERENCE=1 the references are (re)written instead.
#include <string>

#include "font_fixture.h"
#include "reference_image.h"

using gpitest::Canvas;

namespace {

void CheckReference(const Canvas& cv, const std::string& name) {
  qxtest::CheckReferenceImage(cv.Pels(), cv.Width(), cv.Height(),
                              "fonts/reference/" + name + ".png", "fonts_" + name);
}

// Nine lines: sizes 10, 14 and 20 pels, each regular, bold and italic.
void Sample(const char* face, const std::string& name) {
  Canvas cv(330, 9 * 26 + 6);
  LONG y = cv.Height();
  LONG lcid = 1;
  for (LONG size : {10, 14, 20}) {
    for (USHORT sel : {USHORT(0), USHORT(FATTR_SEL_BOLD), USHORT(FATTR_SEL_ITALIC)}) {
      y -= 26;
      fonttest::UseFont(cv.hps, lcid++, face, size, size, sel);
      fonttest::Text(cv.hps, 4, y + 6, "Quick fox: 0123 \x84\x94\x81\x82 {[gjy]}");
    }
  }
  CheckReference(cv, name);
}

TEST(FontReference, OutlineFaces) {
  Sample("System Proportional", "system_proportional");
  Sample("System Monospaced", "system_monospaced");
  Sample("Helvetica", "helvetica");
  Sample("Times New Roman", "times_new_roman");
  Sample("Courier", "courier");
  Sample("Symbol Set", "symbol_set");
}

TEST(FontReference, ImageFontsAndEffects) {
  // Every image size of every image face, one line each; then hollow, rotated and opaque text.
  Canvas cv(330, 620);
  LONG n = 0;
  LONG total = GpiQueryFonts(cv.hps, QF_PUBLIC, nullptr, &n, 0, nullptr);
  std::vector<FONTMETRICS> all(static_cast<size_t>(total));
  n = total;
  GpiQueryFonts(cv.hps, QF_PUBLIC, nullptr, &n, sizeof(FONTMETRICS), all.data());
  LONG y = cv.Height();
  LONG lcid = 1;
  for (const FONTMETRICS& fm : all) {
    if (fm.fsDefn & FM_DEFN_OUTLINE) continue;
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    fat.lMatch = fm.lMatch;
    GpiCreateLogFont(cv.hps, nullptr, lcid, &fat);
    GpiSetCharSet(cv.hps, lcid++);
    y -= fm.lMaxBaselineExt;
    std::string s = std::string(fm.szFacename) + " " + std::to_string(fm.lMaxBaselineExt) + ": Hxg";
    fonttest::Text(cv.hps, 4, y + fm.lMaxDescender, s);
  }
  fonttest::UseFont(cv.hps, lcid++, "Helvetica", 28, 28, FATTR_SEL_OUTLINE | FATTR_SEL_BOLD);
  fonttest::Text(cv.hps, 4, 70, "Hollow");
  GpiSetBackColor(cv.hps, 0xC0C0FF);
  GpiSetBackMix(cv.hps, BM_OVERPAINT);
  fonttest::UseFont(cv.hps, lcid++, "Times New Roman", 16, 16);
  fonttest::Text(cv.hps, 140, 70, "Opaque cells");
  GpiSetBackMix(cv.hps, BM_LEAVEALONE);
  GRADIENTL angle = {707, 707};
  GpiSetCharAngle(cv.hps, &angle);
  fonttest::UseFont(cv.hps, lcid++, "Helvetica", 14, 14);
  fonttest::Text(cv.hps, 160, 4, "Rotated 45");
  CheckReference(cv, "image_fonts_effects");
}

}  // namespace
