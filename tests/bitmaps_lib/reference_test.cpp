// A bitmap from a compiled script drawn 1:1, enlarged evenly and unevenly, and shrunk, compared
// pel for pel against a reference image. QX_UPDATE_REFERENCE=1 rewrites the reference; a
// mismatch leaves the actual picture and a diff in the test output folder.
#include <string>

#include "bmp_fixture.h"
#include "reference_image.h"

namespace {

void CheckReference(const OutputDevice& rDev, const std::string& rName) {
  Size aSize = rDev.GetOutputSizePixel();
  LONG nW = aSize.Width(), nH = aSize.Height();
  bmptest::Pels aPels = bmptest::DevPels(rDev, 0, 0, short(nW), short(nH));
  std::vector<uint32_t> aGot(aPels.begin(), aPels.end());
  qxtest::CheckReferenceImage(aGot, nW, nH, "bitmaps_lib/reference/" + rName + ".png", rName);
}

TEST(BitmapReference, ResourceBitmapDrawnAsItIsAndScaled) {
  Bitmap aArrow{ResId(USHORT(4))};
  ASSERT_NE(aArrow.GethBitmap(), HBITMAP(0));
  ASSERT_EQ(aArrow.GetSizePixel(), Size(7, 5));
  VirtualDevice aDev;
  bmptest::Prepare(aDev, 64, 24, 0x808080);
  aDev.DrawBitmap(Point(1, 1), aArrow);
  aDev.DrawBitmap(Point(10, 1), Size(21, 15), aArrow);  // three times
  aDev.DrawBitmap(Point(33, 1), Size(14, 20), aArrow);  // twice across, four times down
  aDev.DrawBitmap(Point(49, 1), Size(4, 3), aArrow);    // shrunk
  // Partly outside the device: clipped, not shifted.
  aDev.DrawBitmap(Point(58, 18), Size(14, 10), aArrow);
  CheckReference(aDev, "arrow_scaled");
}

}  // namespace
