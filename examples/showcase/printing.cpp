/*
 * Lays a screen's bitmap out on a printer page under a title and inside a frame, and runs the
 * window that previews such pages. The preview passes itself to PrintScreenPage as the printer, so
 * preview and page share one layout. Both preview classes keep a pointer to the caller's vector of
 * bitmaps, which must outlive them.
 */
#include "printing.h"

#include <cstdio>

void PrintScreenPage(Printer& rPrinter, const Bitmap& rScreen, USHORT nPage) {
  rPrinter.ChangeMapMode(MapMode(MAP_10TH_MM));
  Size aArea = rPrinter.PixelToLogic(rPrinter.GetOutputSizePixel());
  Size aPixels = rScreen.GetSizePixel();
  // Lengths are tenths of a millimetre, so 200 is a 10 mm margin on each side. Empty bitmaps leave
  // here, before the division by their width.
  if (aPixels.Width() <= 0 || aPixels.Height() <= 0 || aArea.Width() <= 200) return;
  // The width of the printable area less the margins, the height to the screen's shape.
  long nW = aArea.Width() - 200;
  // With nW 1700, a screen of 640 x 480 becomes 1275 high.
  long nH = nW * aPixels.Height() / aPixels.Width();
  char aTitle[48];
  std::snprintf(aTitle, sizeof aTitle, "Showcase, screen %u", nPage);
  rPrinter.ChangeFont(Font(String("Helv"), Size(0, 60)));
  rPrinter.DrawText(Point(100, 60), String(aTitle));
  rPrinter.ChangePen(Pen(Color(COL_BLUE), 5));
  rPrinter.ChangeFillInBrush(Brush(Color(COL_WHITE), BRUSH_NULL));
  rPrinter.DrawRect(Rectangle(Point(90, 190), Size(short(nW + 20), short(nH + 20))));
  rPrinter.DrawBitmap(Point(100, 200), Size(short(nW), short(nH)), rScreen);
}

void ShowcasePreview::RequestPage() {
  USHORT n = GetRequestPage();
  // Pages count from 1, the vector from 0.
  if (n >= 1 && n <= mpPages->size()) PrintScreenPage(*this, (*mpPages)[n - 1], n);
}

PreviewScreen::PreviewScreen(std::vector<Bitmap>* pPages)
    : Window(nullptr, WINSTYLE_BORDER), maPreview(this, pPages), mpPages(pPages) {
  ChangeBackgroundBrush(Brush(Color(COL_LIGHTGRAY), BRUSH_SOLID));
  ChangeOutputSizePixel(Size(320, 420));
  maPreview.SetPosSizePixel(Point(8, 34), Size(304, 378));
  maPreview.Show();
}

void PreviewScreen::Paint(const Rectangle&) {
  char aPage[32];
  std::snprintf(aPage, sizeof aPage, "page %u of %u", maPreview.GetCurPageNumber(),
                unsigned(mpPages->size()));
  struct Button {
    Rectangle maRect;
    const char* mpText;
  } aButtons[] = {{NextButton(), "Next page"},
                  {ZoomButton(), maPreview.GetZoomFactor().GetNumerator() ? "Fit" : "Zoom 1:1"}};
  ChangeFont(Font(String("Helv"), Size(0, 12)));
  for (const Button& b : aButtons) {
    ChangePen(Pen(Color(COL_BLACK)));
    ChangeFillInBrush(Brush(Color(COL_WHITE), BRUSH_SOLID));
    DrawRect(b.maRect);
    DrawText(Point(short(b.maRect.Left() + 8), short(b.maRect.Top() + 4)), String(b.mpText));
  }
  DrawText(Point(210, 10), String(aPage));
}

void PreviewScreen::MouseButtonDown(const MouseEvent& rMEvt) {
  if (NextButton().IsInside(rMEvt.GetPosPixel())) {
    USHORT n = maPreview.GetCurPageNumber();
    // After the last page comes the first: of three pages, 3 leads to 1.
    maPreview.ChangeCurPage(USHORT(n < mpPages->size() ? n + 1 : 1));
  } else if (ZoomButton().IsInside(rMEvt.GetPosPixel())) {
    // A zoom numerator of 0 stands for fitting the page.
    BOOL bFit = !maPreview.GetZoomFactor().GetNumerator();
    maPreview.ChangeZoomFactor(bFit ? Fraction(1, 1) : Fraction(0, 1));
    maPreview.ChangePageOffset(Point());
  }
  Invalidate();
}
