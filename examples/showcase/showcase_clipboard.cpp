// Copy and paste in the showcase: Ctrl+C puts a text, the off-screen picture as a bitmap and the
// recorded picture as a metafile on the clipboard; Ctrl+V pastes them into the paste window.
// On a display the text also goes to the desktop's other programs, and text copied there
// comes back with Ctrl+V.
#include "showcase.h"

namespace {

void Caption(OutputDevice& rDev, const Point& rPos, const String& rText) {
  Font aFont(String("Helvetica"), Size(0, 10));
  aFont.ChangeColor(Color(COL_GRAY));
  aFont.ChangeTransparent(TRUE);
  rDev.ChangeFont(aFont);
  rDev.DrawText(rPos, rText);
}

}  // namespace

void ShowcaseWindow::SaveSettings() {
  Config aCfg;
  aCfg.SetGroup("Window");
  Point aPos = GetPosPixel();
  aCfg.WriteKey("X", String(aPos.X()));
  aCfg.WriteKey("Y", String(aPos.Y()));
}

void ShowcaseWindow::CutLastKey() {
  maLastKey = KeyCode();
  mcLastChar = 0;
  Invalidate();
}

void ShowcaseWindow::CopyToClipboard() {
  if (!maPicture.GetActionCount()) RecordPicture();
  const char kText[] = "Grüße aus dem Showcase:\r\ncopied with Ctrl+C";  // UTF-8 source
  Clipboard::Clear();
  Clipboard::CopyString(HostTextToString(kText, sizeof kText - 1));
  Clipboard::CopyBitmap(maOffscreen.GetBitmap(Point(0, 0), maOffscreen.GetOutputSizePixel()));
  // A recorded picture goes as a metafile where the platform's metafile format carries it.
  Clipboard::CopyGDIMetaFile(maPicture);
}

PasteWindow::PasteWindow()
    : WorkWindow(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE) {
  SetText(String("Pasted"));
  ChangeBackgroundBrush(Brush(Color(COL_WHITE), BRUSH_SOLID));
}

void PasteWindow::Paste() {
  maText = Clipboard::PasteString();
  maBitmap = Clipboard::PasteBitmap();
  mbPicture = Clipboard::PasteGDIMetaFile(maPicture);
  if (mbPicture) Sysdepen::ConvertToQXMetaFile(maPicture);
  Show();
  ToTop();
  Invalidate();
}

void PasteWindow::Paint(const Rectangle&) {
  Caption(*this, Point(10, 8),
          String("pasted from the clipboard (Ctrl+C, Ctrl+V in the showcase)"));
  Font aFont(String("Helvetica"), Size(0, 12));
  ChangeFont(aFont);
  // One line of text per CR LF.
  short nY = 30;
  USHORT nStart = 0;
  for (;;) {
    USHORT nEnd = maText.Search("\r\n", nStart);
    DrawText(Point(10, nY),
             String(maText, nStart, nEnd == STRING_NOTFOUND ? STRING_LEN : nEnd - nStart));
    nY += 18;
    if (nEnd == STRING_NOTFOUND) break;
    nStart = nEnd + 2;
  }
  if (maBitmap.GethBitmap()) DrawBitmap(Point(10, (short)(nY + 8)), maBitmap);
  if (mbPicture && maPicture.GetActionCount()) {
    maPicture.WindStart();
    maPicture.Play(this, Point(200, (short)(nY + 8)), maPicture.GetPrefSize());
  }
}
