// The showcase's printing: its screens recorded as pages, printed through a page queue to
// the PDF queue, and a print preview window with buttons for the next page and the zoom.
#pragma once
#include <qx.h>

#include <vector>

// A preview whose pages are the showcase's screens, each scaled onto the printable area.
class ShowcasePreview : public Preview {
 public:
  ShowcasePreview(Window* pParent, std::vector<Bitmap>* pPages)
      : Preview(pParent, WINSTYLE_BORDER), mpPages(pPages) {}
  void RequestPage() override;

 private:
  std::vector<Bitmap>* mpPages;
};

// Draws one screen onto a printer's page, in the printable area, aspect kept.
void PrintScreenPage(Printer& rPrinter, const Bitmap& rScreen, USHORT nPage);

// A window holding the preview and two buttons of its own: "Next page" and "Zoom 1:1"/"Fit".
class PreviewScreen : public Window {
 public:
  explicit PreviewScreen(std::vector<Bitmap>* pPages);
  void Paint(const Rectangle& rRect) override;
  void MouseButtonDown(const MouseEvent& rMEvt) override;
  Rectangle NextButton() const { return Rectangle(Point(8, 6), Size(90, 22)); }
  Rectangle ZoomButton() const { return Rectangle(Point(106, 6), Size(90, 22)); }
  ShowcasePreview& GetPreview() { return maPreview; }

 private:
  ShowcasePreview maPreview;
  std::vector<Bitmap>* mpPages;
};
