// Writes the seed corpus of pm_metafile_import: pictures converted by the library into PM
// metafiles (the platform's writer), and fixtures of the tests' generator, some damaged.
#include <cstdio>
#include <string>
#include <vector>

#include <qx.h>

#include "pm_fixture.h"

namespace {

// The directory must exist already, as fopen does not create it. A file that cannot be opened is
// skipped and the rest are still written.
void Write(const std::string& dir, const char* name, const std::vector<uint8_t>& b) {
  std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// Records what the callback draws on a 40x30 virtual device, converts the recording to the
// platform's form and copies out its bytes.
std::vector<uint8_t> Converted(void (*draw)(OutputDevice&)) {
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(40, 30), TRUE);
  GDIMetaFile aMtf;
  aMtf.Record(&aDev);
  draw(aDev);
  aMtf.Stop();
  aMtf.ChangePrefSize(Size(40, 30));
  // The conversion must come before the handle is fetched, for the handle stands for the converted
  // form.
  Sysdepen::ConvertToSysMetaFile(aMtf);
  HMF h = Sysdepen::GethMetaFile(aMtf);
  // The length is asked first, so that the vector has its full size before the bits are copied
  // into it.
  std::vector<uint8_t> b(size_t(GpiQueryMetaFileLength(h)));
  GpiQueryMetaFileBits(h, 0, LONG(b.size()), b.data());
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string dir = argv[1];
  Write(dir, "writer_shapes", Converted([](OutputDevice& d) {
          d.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
          d.DrawRect(Rectangle(Point(2, 2), Point(20, 14)), 4, 4);
          d.ChangePen(Pen(Color(COL_BLUE), 3));
          d.DrawLine(Point(1, 28), Point(38, 3));
          d.DrawEllipse(Rectangle(Point(14, 9), Point(36, 26)));
          d.DrawPie(Rectangle(Point(3, 15), Point(15, 27)), Point(15, 21), Point(9, 15));
        }));
  Write(dir, "writer_text", Converted([](OutputDevice& d) {
          Font f(String("Helvetica"), Size(0, 12));
          f.ChangeTransparent(TRUE);
          d.ChangeFont(f);
          d.DrawText(Point(2, 14), String("Seed"));
        }));
  Write(dir, "writer_bitmap", Converted([](OutputDevice& d) {
          // The source is a second device with one diagonal line; its 5x4 pixels are drawn at
          // 10x8, so the seed holds a scaled bitmap.
          VirtualDevice aSrc;
          aSrc.SetOutputSizePixel(Size(5, 4), TRUE);
          aSrc.DrawLine(Point(0, 0), Point(4, 3));
          d.DrawBitmap(Point(3, 3), Size(10, 8), aSrc.GetBitmap(Point(), Size(5, 4)));
        }));
  pmfix::Picture p;
  // 40000 is more than a signed 16-bit number holds (32767), so this picture needs the wider
  // coordinates.
  p.right = 40000;
  p.top = 1000;
  p.colors = {{4, {0xFF0000, 0x00FF00}}, {9, {0x123456}, 4}};
  p.fonts = {{1, "Helv"}};
  p.Color(4).Order(0x68, {0x40}).Line({{0, 0}, {30000, 900}, {100, 900}}).Order(0x60, {});
  p.Box(0x60, 10, 10, 500, 500, 40).Order(0x38, {1}).Text(50, 600, "fixture");
  pmfix::Bytes path = {0, 0, 1, 0, 0, 0};
  // The three path orders share the same parameter bytes, and the line between the first two is
  // the path's content.
  p.Order(0xD0, path).Line({{1, 1}, {9, 1}, {5, 9}}).Order(0x7F, {0}).Order(0xD7, path).Order(0xD4, path);
  p.images = {{3, 2, 2, 1, {0, 0xFFFFFF}, {0x80, 0, 0, 0, 0x40, 0, 0, 0}}};
  pmfix::Bytes img = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
  p.Pt(img, 1, 1);
  p.Pt(img, 5, 5);
  p.Order(0xD6, img);
  Write(dir, "fixture_orders", p.Build());
  // Copied once all orders are in, so the variants carry the same drawing. The right edge drops to
  // 1000, which also fits a short coordinate.
  pmfix::Picture shortCoords = p;
  shortCoords.longCoords = false;
  shortCoords.right = 1000;
  Write(dir, "fixture_short_coords", shortCoords.Build());
  pmfix::Picture trailing = p;
  trailing.trailingField = true;
  Write(dir, "fixture_trailing_field", trailing.Build());
  pmfix::Bytes cut = p.Build();
  // Keeps the first half: the start is intact and the data ends early.
  cut.resize(cut.size() / 2);
  Write(dir, "fixture_truncated", cut);
  return 0;
}
