// The catalogue's files: each is taken by its name when it holds the face wanted; when another
// face stands under a name, the face is chosen among the files by family and weight instead.
// This program's font folder is a copy of the system's with the regular serif face written
// under the bold sans name, set before the first font is made.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "font_fixture.h"

using fonttest::Metrics;
using fonttest::UseFont;
using gpitest::Canvas;

namespace {

namespace fs = std::filesystem;

struct FontFolder {
  FontFolder() {
    char aTemplate[] = "/tmp/pm_font_files_XXXXXX";
    if (!mkdtemp(aTemplate)) return;
    dir = aTemplate;
    const fs::path src = QX_SYSTEM_FONT_DIR;
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
                             "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"})
      fs::copy_file(src / name, dir / name);
    fs::copy_file(src / "DejaVuSerif.ttf", dir / "DejaVuSans-Bold.ttf");
    setenv("PM_FONT_DIR", dir.c_str(), 1);
  }
  ~FontFolder() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  fs::path dir;
};
const FontFolder kFolder;

FONTMETRICS OutlineMetrics(HPS hps, const char* face) {
  EXPECT_EQ(UseFont(hps, 1, face, 200, 200), FONT_MATCH) << face;
  FONTMETRICS fm = Metrics(hps);
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, 1);
  return fm;
}

TEST(FontFiles, AFaceUnderAnotherNameIsChosenByFamilyAndWeight) {
  ASSERT_FALSE(kFolder.dir.empty());
  Canvas cv(8, 8);
  // The bold sans file holds a serif face: the sans family's nearest weight, the regular
  // face, stands in (the weight class is the catalogue entry's; the widths are the file's).
  FONTMETRICS aBold = OutlineMetrics(cv.hps, "Helvetica Bold");
  FONTMETRICS aRegular = OutlineMetrics(cv.hps, "Helvetica");
  FONTMETRICS aSerif = OutlineMetrics(cv.hps, "Times New Roman");
  EXPECT_EQ(aBold.lAveCharWidth, aRegular.lAveCharWidth);
  EXPECT_EQ(aBold.lMaxCharInc, aRegular.lMaxCharInc);
  EXPECT_NE(aBold.lAveCharWidth, aSerif.lAveCharWidth);
  // The files that hold their own faces are taken as they are.
  FONTMETRICS aSerifBold = OutlineMetrics(cv.hps, "Times New Roman Bold");
  EXPECT_NE(aSerifBold.lAveCharWidth, aSerif.lAveCharWidth);
  EXPECT_NE(aSerifBold.lMaxCharInc, aSerif.lMaxCharInc);
}

}  // namespace
