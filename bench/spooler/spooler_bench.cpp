// Pages per second of a print job: N simple A4 pages at 300 dpi (a few rectangles and a line
// of text each), timed from DEVESC_STARTDOC until DEVESC_ENDDOC has renamed the file into
// place. The reference, measured in the same run, is cairo alone writing the same page
// raster N times as a PDF file and flushing it to disk. speed_vs_ref = reference time / ours.
// Run at 10 and at 100 pages: the cost per page stays the same.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pm/pm.h"
#include "pm/spl.h"
#include "pm/testing.h"

namespace {

namespace fs = std::filesystem;

struct Spool {
  std::string dir;
  Spool() {
    char tmpl[] = "/tmp/pm-spool-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    setenv("PM_PROFILE", (dir + "/user.ini").c_str(), 1);
    setenv("PM_SYSPROFILE", (dir + "/system.ini").c_str(), 1);
    std::ofstream(dir + "/system.ini") << "";
    std::ofstream(dir + "/user.ini") << "[PM_SPOOLER_PRINTER]\nBENCH=" << dir << "/out;\n"
                                     << "[PM_SPOOLER_QUEUE]\nBench=Bench;BENCH;BENCH.A4;colour;300;*A4;\n";
  }
  ~Spool() { fs::remove_all(dir); }
};

Spool& TheSpool() {
  static Spool s;
  return s;
}

void DrawPage(HPS hps, int page) {
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  for (int i = 0; i < 4; ++i) {
    GpiSetColor(hps, 0x204080 * (i + 1));
    POINTL a = {200 + i * 400, 300 + page % 7 * 10}, b = {500 + i * 400, 900};
    GpiMove(hps, &a);
    GpiBox(hps, DRO_FILL, &b, 0, 0);
  }
  GpiSetColor(hps, 0);
  POINTL t = {200, 3000};
  GpiCharStringAt(hps, &t, 26, const_cast<PCH>("A line of text on a page."));
}

// Runs one job of n pages; answers the file it wrote.
std::string PrintJob(int n) {
  DEVOPENSTRUC dop{};
  dop.pszLogAddress = const_cast<PSZ>("Bench");
  dop.pszDriverName = const_cast<PSZ>("BENCH");
  HDC hdc = DevOpenDC(0, OD_QUEUED, "*", 9, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
  SIZEL size = {0, 0};
  HPS hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC);
  LONG out = 0;
  DevEscape(hdc, DEVESC_STARTDOC, 6, reinterpret_cast<PBYTE>(const_cast<char*>("bench")), &out, nullptr);
  for (int i = 0; i < n; ++i) {
    if (i) DevEscape(hdc, DEVESC_NEWFRAME, 0, nullptr, &out, nullptr);
    DrawPage(hps, i);
  }
  BYTE id[2];
  out = 2;
  DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, &out, id);
  GpiAssociate(hps, 0);
  GpiDestroyPS(hps);
  DevCloseDC(hdc);
  PMSPOOLJOB rec;
  PmTestSpoolJobQuery(PmTestSpoolJobCount() - 1, &rec);
  return rec.szFile;
}

// The raster of one page as the spooler drew it (its page PNG).
cairo_surface_t* PageRaster() {
  static cairo_surface_t* raster = [] {
    std::string pngs = TheSpool().dir + "/png";
    fs::create_directories(pngs);
    PmTestSpoolPagePngs(pngs.c_str());
    fs::remove(PrintJob(1));
    PmTestSpoolPagePngs(nullptr);
    std::string name = pngs + "/job" + std::to_string(PmTestSpoolJobCount() - 1) + "-page1.png";
    return cairo_image_surface_create_from_png(name.c_str());
  }();
  return raster;
}

cairo_status_t WriteFd(void* fd, const unsigned char* data, unsigned int length) {
  return write(*static_cast<int*>(fd), data, length) == static_cast<ssize_t>(length)
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

void CairoAlone(int n) {
  std::string path = TheSpool().dir + "/ref.pdf";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const double mm = 72.0 / 25.4;
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(WriteFd, &fd, 210 * mm, 297 * mm);
  for (int i = 0; i < n; ++i) {
    cairo_t* cr = cairo_create(pdf);
    cairo_translate(cr, 5 * mm, 5 * mm);
    cairo_scale(cr, 72.0 / 300, 72.0 / 300);
    // A surface of its own for each page, as each page of a job is: cairo writes the image of
    // one surface only once.
    cairo_surface_t* r = PageRaster();
    cairo_surface_t* page = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(r), cairo_image_surface_get_format(r),
        cairo_image_surface_get_width(r), cairo_image_surface_get_height(r),
        cairo_image_surface_get_stride(r));
    cairo_pattern_t* p = cairo_pattern_create_for_surface(page);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(page);
    cairo_surface_destroy(page);
  }
  cairo_surface_finish(pdf);
  cairo_surface_destroy(pdf);
  fsync(fd);
  close(fd);
  fs::remove(path);
}

void BM_PdfJobVsCairoAlone(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  PageRaster();
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    auto a = qxbench::Clock::now();
    std::string file = PrintJob(n);
    auto b = qxbench::Clock::now();
    CairoAlone(n);
    auto c = qxbench::Clock::now();
    fs::remove(file);
    tOurs += qxbench::Seconds(a, b);
    tRef += qxbench::Seconds(b, c);
    state.SetIterationTime(qxbench::Seconds(a, b));
  }
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  state.counters["pages_per_s"] = n * double(state.iterations()) / std::max(tOurs, 1e-12);
}
BENCHMARK(BM_PdfJobVsCairoAlone)->Arg(10)->Arg(100)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
