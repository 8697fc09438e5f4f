// Preview: pages requested on demand and kept in the page queue, the fit and fixed zooms, the
// printable area and the page's clip, greys for a mono printer, and its reference images.
#include "print_fixture.h"
#include "reference_image.h"

namespace printtest {
namespace {

class TestPreview : public Preview {
 public:
  TestPreview() : Preview(nullptr, WINSTYLE_BORDER) {}
  void RequestPage() override {
    maRequests.push_back(GetRequestPage());
    Printer& p = *this;
    p.ChangeMapMode(MapMode(MAP_10TH_MM));
    if (mbClip) p.ChangeClipRegion(Region(Rectangle(Point(50, 50), Size(150, 100))));
    p.ChangePen(Pen(Color(COL_RED), 0));
    p.ChangeFillInBrush(Brush(Color(GetRequestPage() % 2 ? COL_BLUE : COL_GREEN), BRUSH_SOLID));
    p.DrawRect(Rectangle(Point(0, 0), Size(400, 300)));  // the whole paper
    p.DrawEllipse(Rectangle(Point(60, 60), Size(200, 120)));
    p.DrawLine(Point(0, 0), Point(399, 299));
  }
  std::vector<USHORT> maRequests;
  BOOL mbClip = FALSE;
};

class PreviewTest : public PrintTest {
 protected:
  void Show(TestPreview& rPreview, short nW, short nH) {
    rPreview.SetPosSizePixel(Point(10, 10), Size(nW, nH));
    rPreview.Show();
    PmTestRunQueues();  // the first paint requests the page and invalidates
    PmTestRunQueues();
  }
  std::vector<uint32_t> Capture(TestPreview& rPreview) {
    Size s = rPreview.Window::GetOutputSizePixel();
    std::vector<uint32_t> aPels(size_t(s.Width()) * size_t(s.Height()));
    RECTL r{0, 0, s.Width(), s.Height()};
    PmTestCapture(Sysdepen::GethWnd(rPreview), &r, reinterpret_cast<ULONG*>(aPels.data()),
                  ULONG(aPels.size()));
    return aPels;
  }
  // The tiny form in screen pixels (40 x 30 mm).
  Size PaperOnScreen(TestPreview& rPreview) {
    return rPreview.Window::LogicToPixel(Size(400, 300), MapMode(MAP_10TH_MM));
  }
};

TEST_F(PreviewTest, PagesOnDemand) {
  Queues({kSmall}, "SMALL");
  for (USHORT nQueue : {USHORT(1), USHORT(2)}) {
    SCOPED_TRACE(nQueue);
    TestPreview aPreview;
    aPreview.SetPageQueueSize(nQueue);
    EXPECT_EQ(aPreview.GetCurPageNumber(), 1);
    Show(aPreview, 80, 60);
    EXPECT_EQ(aPreview.maRequests, std::vector<USHORT>{1});
    EXPECT_EQ(aPreview.ChangeCurPage(2), 1);
    EXPECT_EQ(aPreview.ChangeCurPage(1), 2);
    if (nQueue == 1)
      EXPECT_EQ(aPreview.maRequests, (std::vector<USHORT>{1, 2, 1}));
    else
      EXPECT_EQ(aPreview.maRequests, (std::vector<USHORT>{1, 2}));
    size_t n = aPreview.maRequests.size();
    PmTestRunQueues();
    EXPECT_EQ(aPreview.ChangeCurPage(0), 1);
    EXPECT_EQ(aPreview.maRequests.size(), n);
    EXPECT_EQ(PmTestRunQueues(), 0u);  // nothing to repaint
    EXPECT_FALSE(aPreview.IsPrinting());
  }
  // Page queue size 0 is taken as 1.
  TestPreview aPreview;
  aPreview.SetPageQueueSize(0);
  EXPECT_EQ(aPreview.GetPageQueueSize(), 1);
}

TEST_F(PreviewTest, NoPrinterNoPage) {
  Profile("");
  TestPreview aPreview;
  Show(aPreview, 80, 60);
  EXPECT_TRUE(aPreview.maRequests.empty());
}

TEST_F(PreviewTest, ZoomAndSizes) {
  Queues({kSmall}, "SMALL");
  TestPreview aPreview;
  Size aPaper = PaperOnScreen(aPreview);
  // Fit: the whole paper is visible.
  EXPECT_EQ(aPreview.GetVisibleSize(), aPreview.Printer::PixelToLogic(aPreview.GetPaperSizePixel()));
  Size aFit = aPreview.CalcWindowSizePixel(Size(100, 100));
  EXPECT_TRUE(aFit.Width() == 100 || aFit.Height() == 100);
  EXPECT_NEAR(double(aFit.Width()) / aFit.Height(), double(aPaper.Width()) / aPaper.Height(), 0.05);
  // 1/1: the paper's size on the screen, cut to the maximum.
  aPreview.ChangeZoomFactor(Fraction(1, 1));
  EXPECT_EQ(aPreview.CalcWindowSizePixel(Size(1000, 1000)), aPaper);
  EXPECT_EQ(aPreview.CalcWindowSizePixel(Size(20, 1000)), Size(20, aPaper.Height()));
  // At 1/1 a window half the paper's size shows half of it.
  aPreview.SetPosSizePixel(Point(0, 0), Size(aPaper.Width() / 2, aPaper.Height() / 2));
  Size aVisible = aPreview.GetVisibleSize();
  Size aWhole = aPreview.Printer::PixelToLogic(aPreview.GetPaperSizePixel());
  EXPECT_NEAR(aVisible.Width(), aWhole.Width() / 2, 2);
}

// Fit zoom and 1/1 with an offset, on a colour and on a mono printer; a page with a clip is
// cut to its bounds and to the printable area.
TEST_F(PreviewTest, ReferenceImages) {
  Queues({kSmall, kMono}, "SMALL");
  struct Case {
    const char* name;
    const char* printer;
    Fraction zoom;
    Point offset;
    BOOL clip;
  };
  const Case cases[] = {
      {"colour_fit", "Small printer", Fraction(0, 1), Point(), FALSE},
      {"colour_1to1_offset", "Small printer", Fraction(1, 1), Point(100, 50), FALSE},
      {"mono_fit", "Mono printer", Fraction(0, 1), Point(), FALSE},
      {"mono_1to1_offset", "Mono printer", Fraction(1, 1), Point(100, 50), FALSE},
      {"colour_clip", "Small printer", Fraction(0, 1), Point(), TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPreview aPreview;
    if (!(aPreview.GetPrinterName() == c.printer)) aPreview.SelectPrinter(String(c.printer));
    aPreview.SetPageQueueSize(1);
    aPreview.mbClip = c.clip;
    aPreview.ChangeZoomFactor(c.zoom);
    aPreview.ChangePageOffset(c.offset);
    Size aPaper = PaperOnScreen(aPreview);
    Show(aPreview, short(aPaper.Width() / 2 + 20), short(aPaper.Height() / 2 + 10));
    ASSERT_EQ(aPreview.maRequests.size(), 1u);
    std::vector<uint32_t> aPels = Capture(aPreview);
    Size s = aPreview.Window::GetOutputSizePixel();
    qxtest::CheckReferenceImage(aPels, s.Width(), s.Height(),
                                std::string("print/reference/preview_") + c.name + ".png",
                                std::string("preview_") + c.name);
    if (std::string(c.printer) == "Mono printer") {
      // No colour on a mono printer: every pel is a grey.
      for (uint32_t p : aPels)
        ASSERT_TRUE(((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 8) & 0xFF))
            << std::hex << p;
    }
  }
}

}  // namespace
}  // namespace printtest
