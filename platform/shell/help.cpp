// The help manager: a help instance is an object window holding a parsed help file; display
// requests show its panels in the help viewer, a top-level frame whose client draws the
// panel's title and paragraphs (links underlined) below a row of push buttons, with a scroll
// bar for long panels. Links follow the mouse, Tab and Enter; Esc closes the viewer.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include "internal/codepage.h"
#include "pm/hlp.h"
#include "pm/win.h"
#include "pm/dos.h"
#include "shell/helpfile.h"
#include "wm/controls/controls.h"
#include "wm/controls/dialog.h"
#include "wm/wm.h"

namespace pm {

namespace {

constexpr const char* kInstanceClass = "PMHelpInstance";
constexpr const char* kViewerClass = "PMHelpViewer";
// The button ids must stay consecutive and start at 1: the creation and placement loops run from
// kBack to kHelpOnHelp, and the captions are picked with texts[id - 1]. The scroll bar's id lies
// outside that range.
constexpr USHORT kBack = 1, kIndex = 2, kContents = 3, kHelpOnHelp = 4, kScroll = 5;
constexpr LONG kMargin = 8;
constexpr LONG kViewerCx = 460, kViewerCy = 380;

enum class View { Panel, Index, Contents, HelpOnHelp };

// The panel index counts only when view is Panel; the other views carry 0 there and are built from
// the whole file or from fixed text.
struct Page {
  View view = View::Panel;
  size_t panel = 0;
};

// Owned by the object window through its window pointer and deleted in that window's WM_DESTROY.
// The frame and client stay 0 until a page is first displayed, and go back to 0 when the viewer is
// destroyed.
struct Instance {
  help::File file;
  std::string fileName;
  std::string title;  // from HELPINIT or HM_SET_HELP_WINDOW_TITLE
  HWND frame = 0, client = 0;
};

// Owned by the client window through its window pointer and deleted in ViewerProc's WM_DESTROY.
// The built panel, the layout and the focused link belong together: link numbers in focus index
// the current layout's linkTargets, so a new page has to reset focus.
struct Viewer {
  Instance* inst = nullptr;
  HWND frame = 0, scroll = 0;
  Page page;
  bool shown = false;  // a page has been shown since the file was loaded
  std::vector<Page> history;
  help::Panel built;   // the page's panel (a file panel, or made for the other views)
  help::Layout layout;
  LONG width = 0;      // the layout's width
  LONG top = 0;        // the first line shown
  int focus = -1;      // the link with the keyboard focus
};

bool German() { return GermanTexts(); }

// The literals in this source are UTF-8, while window text and panel text are in the process code
// page, so a text with an umlaut has to pass through here.
std::string Cp(const char* utf8) { return Utf8ToCp(utf8, std::strlen(utf8)); }

// Reads the file named `name` (process code page), at most help::kMaxFile + 1 bytes.
bool ReadFile(const std::string& name, std::string* out) {
  HFILE hf = 0;
  ULONG action = 0;
  // Only an existing file is opened, nothing is created, and other opens are denied writing while
  // the file is read.
  if (DosOpen(name.c_str(), &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
              OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, nullptr) != 0)
    return false;
  out->clear();
  std::vector<char> buf(1 << 16);
  bool ok = true;
  for (;;) {
    ULONG got = 0;
    if (DosRead(hf, buf.data(), static_cast<ULONG>(buf.size()), &got) != 0) {
      ok = false;
      break;
    }
    // A successful read of zero bytes marks the end of the file.
    if (!got) break;
    out->append(buf.data(), got);
    // The test comes after the append, so the text may pass the limit by up to one buffer. Passing
    // it at all is enough for Parse to refuse the file.
    if (out->size() > help::kMaxFile) break;  // the parser names the limit
  }
  DosClose(hf);
  return ok;
}

// Both kinds of slash end a folder, so "C:\help\app.hlp" and "help/app.hlp" both give "app.hlp".
std::string BaseName(const std::string& s) {
  size_t p = s.find_last_of("/\\");
  return p == std::string::npos ? s : s.substr(p + 1);
}

std::string ExeFolder() {
  char buf[4096];
  // readlink writes no terminating zero, so the text is taken by the returned length n.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string p = Utf8ToCp(buf, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

// Finds and parses a help file: the name as given, then each folder of PM_HELP, then the
// executable's folder. 0 or an HMERR_* code.
ULONG Load(const std::string& name, help::File* file) {
  if (name.empty()) return HMERR_OPEN_LIB_FILE;
  std::vector<std::string> tries{name};
  // The extra folders are searched for the bare file name; folders in the given name count only
  // for the first try.
  std::string base = BaseName(name);
  if (const char* env = std::getenv("PM_HELP")) {
    std::string dirs = Utf8ToCp(env, std::strlen(env));
    size_t a = 0;
    // Colon and semicolon both separate folders, and empty parts are skipped: "/a:;/b" adds tries
    // in /a and /b only.
    while (a <= dirs.size()) {
      size_t e = dirs.find_first_of(":;", a);
      std::string d = dirs.substr(a, e == std::string::npos ? std::string::npos : e - a);
      if (!d.empty()) tries.push_back(d + "/" + base);
      if (e == std::string::npos) break;
      a = e + 1;
    }
  }
  std::string exe = ExeFolder();
  if (!exe.empty()) tries.push_back(exe + "/" + base);
  std::string bytes;
  for (const std::string& t : tries) {
    // The first file that can be read decides the result. If it doesn't parse, the search ends
    // with HMERR_LIB_FORMAT and later folders are not tried.
    if (!ReadFile(t, &bytes)) continue;
    return help::Parse(bytes.data(), bytes.size(), file, nullptr) ? 0 : HMERR_LIB_FORMAT;
  }
  return HMERR_OPEN_LIB_FILE;
}

// The window pointer is read as an Instance only after the class name matches, since a window of
// another class may keep something else there. Returns null for such a window.
Instance* InstanceOf(HWND h) {
  char cls[32] = {};
  if (!WinQueryClassName(h, sizeof cls, cls) || std::strcmp(cls, kInstanceClass) != 0) return nullptr;
  return static_cast<Instance*>(WinQueryWindowPtr(h, 0));
}
// Null until ViewerClient has stored the pointer and again after WM_DESTROY, so message handlers
// must test it.
Viewer* ViewerOf(HWND client) { return static_cast<Viewer*>(WinQueryWindowPtr(client, 0)); }

// ---- the pages ----

help::Panel HelpOnHelpPanel() {
  help::Panel p;
  bool de = German();
  p.title = Cp(de ? "Hilfe verwenden" : "Using help");
  const char* en[] = {
      "This window shows the help panels of a program. Underlined words are links: click one, or "
      "move to it with Tab and press Enter, to see the panel it names.",
      "Back returns to the panel shown before. Index lists the index entries in alphabetical order, "
      "Contents lists every panel of the help file, and Help on help shows this panel.",
      "Use the scroll bar or the arrow and page keys to move through a long panel. Esc closes the "
      "help window."};
  const char* ge[] = {
      "Dieses Fenster zeigt die Hilfeseiten eines Programms. Unterstrichene Wörter sind Verweise: "
      "Klicken Sie darauf, oder gehen Sie mit der Tabulatortaste dorthin und drücken Sie die "
      "Eingabetaste, um die genannte Seite zu sehen.",
      "Zurück kehrt zur vorher gezeigten Seite zurück. Index zeigt die Indexeinträge in "
      "alphabetischer Reihenfolge, Inhalt zeigt alle Seiten der Hilfedatei, und Hilfe zur Hilfe "
      "zeigt diese Seite.",
      "Mit der Bildlaufleiste oder den Pfeil- und Blättertasten bewegen Sie sich durch eine lange "
      "Seite. Esc schließt das Hilfefenster."};
  // These paragraphs are running text without links, so LayOut wraps them to the window's width.
  for (const char* t : de ? ge : en) p.paras.push_back({Cp(t), false, {}});
  return p;
}

// The index or the contents as a page of links.
help::Panel ListPanel(const help::File& f, bool index) {
  bool de = German();
  return help::ListPanel(f, index, index ? "Index" : Cp(de ? "Inhalt" : "Contents"),
                         Cp(de ? "Keine Einträge." : "No entries."));
}

// ---- the viewer ----

struct Metrics {
  LONG asc = 0, desc = 0, line = 0, bar = 0;
};

// All vertical geometry comes from the client's font. With an ascent of 12 and a descent of 4, a
// text line is 18 high and the button bar 32, which leaves 24 for a button after the 4 pixels
// above and below it.
Metrics MetricsOf(HWND client) {
  Metrics m;
  HPS hps = WinGetPS(client);
  ctl::SelectFont(hps, client);
  ctl::FontExtents(hps, &m.asc, &m.desc);
  WinReleasePS(hps);
  m.line = m.asc + m.desc + 2;
  m.bar = m.asc + m.desc + 16;
  return m;
}

RECTL ClientRect(HWND client) {
  RECTL r{};
  WinQueryWindowRect(client, &r);
  return r;
}

LONG ScrollWidth() { return WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL); }

// Lines that fit below the title.
LONG VisibleLines(HWND client, const Metrics& m) {
  RECTL r = ClientRect(client);
  // Takes off the button bar, the upper margin, two lines for the title block and the lower
  // margin. With a client height of 340, a bar of 32 and lines of 18, 256 remain, so 14 whole
  // lines fit. The minimum of 1 keeps page scrolling moving in a tiny window.
  LONG h = r.yTop - m.bar - kMargin - 2 * m.line - kMargin;
  return std::max<LONG>(1, h / m.line);
}

// Wraps the built panel to the client's present width, brings top into range and sets the scroll
// bar to match. Callers may put any value in top first and leave the limits to this method.
void Relayout(HWND client, Viewer* v) {
  RECTL r = ClientRect(client);
  // The floor of 40 keeps the wrapping width positive when the window is narrower than the scroll
  // bar and margins.
  v->width = std::max<LONG>(40, r.xRight - ScrollWidth() - 2 * kMargin);
  HPS hps = WinGetPS(client);
  ctl::SelectFont(hps, client);
  // The measuring function draws on hps, so the presentation space may be released only after
  // LayOut has returned.
  v->layout = help::LayOut(v->built, v->width, [hps](const char* s, size_t n) {
    return ctl::TextWidth(hps, s, static_cast<LONG>(n));
  });
  WinReleasePS(hps);
  Metrics m = MetricsOf(client);
  LONG total = static_cast<LONG>(v->layout.lines.size()), vis = VisibleLines(client, m);
  // The last top that still fills the window: 30 lines with 14 visible give 16, and a panel that
  // fits gives 0, which also disables the scroll bar below.
  LONG maxTop = std::max<LONG>(0, total - vis);
  v->top = std::clamp<LONG>(v->top, 0, maxTop);
  WinSendMsg(v->scroll, SBM_SETSCROLLBAR, MPFROMSHORT(v->top), MPFROM2SHORT(0, maxTop));
  WinSendMsg(v->scroll, SBM_SETTHUMBSIZE, MPFROM2SHORT(vis, std::max<LONG>(total, 1)), nullptr);
  WinEnableWindow(v->scroll, maxTop > 0);
}

void UpdateTitle(Viewer* v) {
  const Instance* in = v->inst;
  // The title set by the program wins over the one in the help file, and a plain word stands in
  // when both are empty.
  std::string t = !in->title.empty() ? in->title : !in->file.title.empty() ? in->file.title : Cp(German() ? "Hilfe" : "Help");
  if (!v->built.title.empty()) t += " - " + v->built.title;
  WinSetWindowText(v->frame, t.c_str());
}

// Every page change comes through here. The page being left goes into the history before it is
// overwritten; Back and a change of library pass remember as false so that it isn't recorded.
void Show(HWND client, Viewer* v, Page page, bool remember) {
  if (remember && v->shown) v->history.push_back(v->page);
  // Bounds the history at 256 pages by dropping the oldest one.
  if (v->history.size() > 256) v->history.erase(v->history.begin());
  v->page = page;
  v->shown = true;
  const help::File& f = v->inst->file;
  switch (page.view) {
    // The panel is copied, so built doesn't point into the file. The index must be valid for the
    // current file; callers take it from the file's id and name maps or from resolved links.
    case View::Panel: v->built = f.panels[page.panel]; break;
    case View::Index: v->built = ListPanel(f, true); break;
    case View::Contents: v->built = ListPanel(f, false); break;
    case View::HelpOnHelp: v->built = HelpOnHelpPanel(); break;
  }
  // Both must be reset before Relayout: the old scroll position and link number mean nothing in
  // the new page.
  v->top = 0;
  v->focus = -1;
  Relayout(client, v);
  WinEnableWindow(WinWindowFromID(client, kBack), !v->history.empty());
  UpdateTitle(v);
  WinInvalidateRect(client, nullptr, TRUE);
}

// The rectangle of each link run on screen now (client coordinates), with its link number.
struct LinkBox {
  RECTL r;
  int link;
};
std::vector<LinkBox> LinkBoxes(HWND client, const Viewer* v, const Metrics& m) {
  std::vector<LinkBox> out;
  RECTL rc = ClientRect(client);
  HPS hps = WinGetPS(client);
  ctl::SelectFont(hps, client);
  // The top edge of the first text line, which must match where Paint starts its lines or clicks
  // would miss the drawn links. Window coordinates grow upwards, so y falls by one line height at
  // each step.
  LONG y = rc.yTop - m.bar - kMargin - 2 * m.line;
  LONG vis = VisibleLines(client, m);
  for (LONG i = v->top; i < static_cast<LONG>(v->layout.lines.size()) && i < v->top + vis; ++i, y -= m.line)
    for (const help::Run& run : v->layout.lines[i].runs)
      if (run.link >= 0) {
        LONG w = ctl::TextWidth(hps, run.text.data(), static_cast<LONG>(run.text.size()));
        // A link wrapped over several lines gives one box for each run, all with the same link
        // number.
        out.push_back({{kMargin + run.x, y - m.line, kMargin + run.x + w, y}, run.link});
      }
  WinReleasePS(hps);
  return out;
}

void Follow(HWND client, Viewer* v, int link) {
  // Also takes care of Enter without a focused link, where link is -1.
  if (link < 0 || static_cast<size_t>(link) >= v->layout.linkTargets.size()) return;
  // The target is copied into the Page argument before Show replaces the layout it is read from.
  Show(client, v, {View::Panel, v->layout.linkTargets[link]}, true);
}

// Scrolls so that the focused link's first line shows.
void RevealFocus(HWND client, Viewer* v) {
  Metrics m = MetricsOf(client);
  LONG vis = VisibleLines(client, m);
  for (size_t i = 0; i < v->layout.lines.size(); ++i)
    for (const help::Run& run : v->layout.lines[i].runs)
      if (run.link == v->focus) {
        LONG li = static_cast<LONG>(i);
        if (li < v->top) v->top = li;
        else if (li >= v->top + vis) v->top = li - vis + 1;
        Relayout(client, v);
        // Needed even when top is unchanged, because the focus rectangle has moved to another
        // link.
        WinInvalidateRect(client, nullptr, TRUE);
        return;
      }
}

void ScrollTo(HWND client, Viewer* v, LONG top) {
  // May be negative or past the end; Relayout clamps it and then moves the slider to the clamped
  // value.
  v->top = top;
  Relayout(client, v);
  WinInvalidateRect(client, nullptr, TRUE);
}

void Paint(HWND client, Viewer* v) {
  ctl::PaintWith(client, [&](ctl::Paint& p) {
    Metrics m = MetricsOf(client);
    RECTL rc = p.rc;
    LONG face = ctl::Color(client, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND);
    RECTL bar{0, rc.yTop - m.bar, rc.xRight, rc.yTop};
    ctl::Fill(p.hps, bar, face);
    ctl::Bevel(p.hps, bar, SysColorRGB(SYSCLR_BUTTONLIGHT), SysColorRGB(SYSCLR_BUTTONDARK), 1);
    // The text area leaves out the scroll bar's column and the button bar, which are covered by
    // child windows or painted above.
    RECTL text{0, 0, rc.xRight - ScrollWidth(), rc.yTop - m.bar};
    ctl::Fill(p.hps, text, SysColorRGB(SYSCLR_HELPBACKGROUND));
    LONG y = text.yTop - kMargin;
    GpiSetColor(p.hps, SysColorRGB(SYSCLR_HELPTEXT));
    POINTL pt{kMargin, y - m.asc - 1};
    GpiCharStringAt(p.hps, &pt, static_cast<LONG>(v->built.title.size()), const_cast<char*>(v->built.title.c_str()));
    // The rule under the title. Title and rule together take two line heights, the same amount
    // VisibleLines and LinkBoxes subtract.
    POINTL a{kMargin, y - m.line - 1}, b{text.xRight - kMargin, y - m.line - 1};
    GpiMove(p.hps, &a);
    GpiLine(p.hps, &b);
    y -= 2 * m.line;
    LONG vis = VisibleLines(client, m);
    LONG textRgb = SysColorRGB(SYSCLR_WINDOWTEXT), linkRgb = SysColorRGB(SYSCLR_HELPHILITE);
    for (LONG i = v->top; i < static_cast<LONG>(v->layout.lines.size()) && i < v->top + vis; ++i, y -= m.line) {
      for (const help::Run& run : v->layout.lines[i].runs) {
        GpiSetColor(p.hps, run.link >= 0 ? linkRgb : textRgb);
        // Here y is the top of the line, and the text is placed by its baseline, one pixel plus
        // the ascent below it. The underline goes one pixel under that baseline.
        POINTL at{kMargin + run.x, y - m.asc - 1};
        GpiCharStringAt(p.hps, &at, static_cast<LONG>(run.text.size()), const_cast<char*>(run.text.c_str()));
        if (run.link < 0) continue;
        LONG w = ctl::TextWidth(p.hps, run.text.data(), static_cast<LONG>(run.text.size()));
        POINTL u0{kMargin + run.x, y - m.asc - 2}, u1{kMargin + run.x + w - 1, y - m.asc - 2};
        GpiMove(p.hps, &u0);
        GpiLine(p.hps, &u1);
        // Compares link numbers, so each visible run of a wrapped link gets its own focus
        // rectangle.
        if (run.link == v->focus) ctl::FocusRect(p.hps, {kMargin + run.x - 1, y - m.line, kMargin + run.x + w + 1, y});
      }
    }
  });
}

// Lays the buttons out from the left, each as wide as its caption needs, and puts the scroll bar
// at the right edge below the bar. It needs the child windows from WM_CREATE and v->scroll to be
// set.
void PlaceChildren(HWND client, Viewer* v) {
  Metrics m = MetricsOf(client);
  RECTL rc = ClientRect(client);
  LONG x = 4;
  HPS hps = WinGetPS(client);
  ctl::SelectFont(hps, client);
  for (USHORT id = kBack; id <= kHelpOnHelp; ++id) {
    HWND b = WinWindowFromID(client, id);
    std::string t = ctl::WindowText(b);
    // Eight pixels on either side of the caption, but at least 56 in all: a caption 30 wide gives
    // 46 and so a button of 56.
    LONG w = std::max<LONG>(56, ctl::TextWidth(hps, t.data(), static_cast<LONG>(t.size())) + 16);
    WinSetWindowPos(b, 0, x, rc.yTop - m.bar + 4, w, m.bar - 8, SWP_MOVE | SWP_SIZE);
    x += w + 4;
  }
  WinReleasePS(hps);
  LONG sw = ScrollWidth();
  WinSetWindowPos(v->scroll, 0, rc.xRight - sw, 0, sw, std::max<LONG>(0, rc.yTop - m.bar), SWP_MOVE | SWP_SIZE);
}

MRESULT EXPENTRY ViewerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Messages sent while the window is being created find no Viewer, because ViewerClient stores it
  // only after WinCreateStdWindow returns.
  Viewer* v = ViewerOf(hwnd);
  switch (msg) {
    case WM_CREATE: {
      bool de = German();
      const char* texts[] = {de ? "Zurück" : "Back", "Index", de ? "Inhalt" : "Contents",
                             de ? "Hilfe zur Hilfe" : "Help on help"};
      // The buttons don't take the focus on a mouse click, so the keyboard stays with the client.
      // The size of 10 by 10 is a placeholder until PlaceChildren runs.
      for (USHORT id = kBack; id <= kHelpOnHelp; ++id)
        WinCreateWindow(hwnd, WC_BUTTON, Cp(texts[id - 1]).c_str(), BS_PUSHBUTTON | BS_NOPOINTERFOCUS | WS_VISIBLE, 0, 0,
                        10, 10, hwnd, HWND_TOP, id, nullptr, nullptr);
      WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_VERT | WS_VISIBLE, 0, 0, 10, 10, hwnd, HWND_TOP, kScroll, nullptr,
                      nullptr);
      return nullptr;
    }
    case WM_SIZE:
      if (v) {
        // The children move first, then the text is wrapped again, since a new width changes the
        // line breaks and a new height the scroll range.
        PlaceChildren(hwnd, v);
        Relayout(hwnd, v);
      }
      return nullptr;
    case WM_PAINT:
      // Without a Viewer the paint is still begun and ended, because the update region would
      // otherwise stay invalid and WM_PAINT would keep coming.
      if (v) Paint(hwnd, v);
      else WinEndPaint(WinBeginPaint(hwnd, 0, nullptr));
      return nullptr;
    case WM_COMMAND:
      if (!v) return nullptr;
      switch (SHORT1FROMMP(mp1)) {
        case kBack:
          if (!v->history.empty()) {
            // The page is copied out before pop_back destroys it, and shown without being
            // remembered, so repeated Back walks steadily towards older pages.
            Page p = v->history.back();
            v->history.pop_back();
            Show(hwnd, v, p, false);
          }
          break;
        case kIndex: Show(hwnd, v, {View::Index, 0}, true); break;
        case kContents: Show(hwnd, v, {View::Contents, 0}, true); break;
        case kHelpOnHelp: Show(hwnd, v, {View::HelpOnHelp, 0}, true); break;
        default: break;
      }
      // Returns the focus to the client after any button, so Tab, Enter and the scrolling keys
      // keep working.
      WinSetFocus(HWND_DESKTOP, hwnd);
      return nullptr;
    case WM_VSCROLL: {
      if (!v) return nullptr;
      LONG vis = VisibleLines(hwnd, MetricsOf(hwnd));
      switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP: ScrollTo(hwnd, v, v->top - 1); break;
        case SB_LINEDOWN: ScrollTo(hwnd, v, v->top + 1); break;
        case SB_PAGEUP: ScrollTo(hwnd, v, v->top - vis); break;
        case SB_PAGEDOWN: ScrollTo(hwnd, v, v->top + vis); break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: ScrollTo(hwnd, v, static_cast<SHORT>(SHORT1FROMMP(mp2))); break;
        default: break;
      }
      return nullptr;
    }
    case WM_BUTTON1DOWN: {
      WinSetFocus(HWND_DESKTOP, hwnd);
      if (!v) return MRFROMSHORT(TRUE);
      // The casts to SHORT keep the sign of coordinates outside the window.
      POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
      // The boxes are a copy and so outlive the layout that Follow replaces. The loop must stop at
      // the first hit, as the remaining numbers belong to the old page.
      for (const LinkBox& b : LinkBoxes(hwnd, v, MetricsOf(hwnd)))
        if (pt.x >= b.r.xLeft && pt.x < b.r.xRight && pt.y >= b.r.yBottom && pt.y < b.r.yTop) {
          Follow(hwnd, v, b.link);
          break;
        }
      return MRFROMSHORT(TRUE);
    }
    case WM_CHAR: {
      if (!v) break;
      USHORT fs = SHORT1FROMMP(mp1);
      // Only presses of virtual keys are handled; releases and plain characters go to the default
      // procedure.
      if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) break;
      int links = static_cast<int>(v->layout.linkTargets.size());
      LONG vis = VisibleLines(hwnd, MetricsOf(hwnd));
      switch (SHORT2FROMMP(mp2)) {
        case VK_TAB:
          // Starts at the first link from -1 and wraps at the end: with 3 links the focus goes -1,
          // 0, 1, 2, 0.
          if (links) v->focus = (v->focus + 1) % links, RevealFocus(hwnd, v);
          return MRFROMSHORT(TRUE);
        case VK_BACKTAB:
          // From no focus or the first link it wraps to the last: with 3 links, -1 and 0 both give
          // 2, while 2 gives 1.
          if (links) v->focus = (v->focus <= 0 ? links : v->focus) - 1, RevealFocus(hwnd, v);
          return MRFROMSHORT(TRUE);
        case VK_NEWLINE:
        case VK_ENTER: Follow(hwnd, v, v->focus); return MRFROMSHORT(TRUE);
        // Goes through the Back command, so an empty history is handled in one place.
        case VK_BACKSPACE: WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(kBack), nullptr); return MRFROMSHORT(TRUE);
        // Hides the viewer without destroying it; its page and history are still there at the next
        // display.
        case VK_ESC: WinShowWindow(v->frame, FALSE); return MRFROMSHORT(TRUE);
        case VK_UP: ScrollTo(hwnd, v, v->top - 1); return MRFROMSHORT(TRUE);
        case VK_DOWN: ScrollTo(hwnd, v, v->top + 1); return MRFROMSHORT(TRUE);
        case VK_PAGEUP: ScrollTo(hwnd, v, v->top - vis); return MRFROMSHORT(TRUE);
        case VK_PAGEDOWN: ScrollTo(hwnd, v, v->top + vis); return MRFROMSHORT(TRUE);
        case VK_HOME: ScrollTo(hwnd, v, 0); return MRFROMSHORT(TRUE);
        // A value past the end of ordinary panels, which Relayout lowers to the last valid top.
        case VK_END: ScrollTo(hwnd, v, 0x7FFF); return MRFROMSHORT(TRUE);
        default: break;
      }
      break;
    }
    case WM_CLOSE:
      if (v) WinShowWindow(v->frame, FALSE);
      return nullptr;
    case WM_DESTROY:
      if (v) {
        // The instance must forget the handles, or it would later use or destroy a window that no
        // longer exists. The next display then makes a new viewer.
        if (v->inst) v->inst->frame = v->inst->client = 0;
        WinSetWindowPtr(hwnd, 0, nullptr);
        delete v;
      }
      return nullptr;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void RegisterClasses();

// The viewer of an instance, made on first use.
HWND ViewerClient(Instance* in) {
  if (in->client && WinIsWindow(0, in->client)) return in->client;
  RegisterClasses();
  // The frame is created hidden; Display shows it once the page is in place, so an empty viewer
  // isn't seen.
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, kViewerClass, "", 0, 0, 0, &client);
  if (!frame || !client) {
    if (frame) WinDestroyWindow(frame);
    return 0;
  }
  auto* v = new (std::nothrow) Viewer;
  if (!v) {
    WinDestroyWindow(frame);
    return 0;
  }
  v->inst = in;
  v->frame = frame;
  v->scroll = WinWindowFromID(client, kScroll);
  // From here on ViewerProc acts on messages, so the fields it uses are filled in first.
  WinSetWindowPtr(client, 0, v);
  in->frame = frame;
  in->client = client;
  LONG scx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), scy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG cx = std::min(kViewerCx, scx), cy = std::min(kViewerCy, scy);
  // Near the right edge and centred vertically: on a screen of 1024 by 768 the frame goes to x
  // 548, y 194.
  WinSetWindowPos(frame, 0, std::max<LONG>(0, scx - cx - 16), std::max<LONG>(0, (scy - cy) / 2), cx, cy,
                  SWP_MOVE | SWP_SIZE);
  // A WM_SIZE that came before the Viewer was stored has placed nothing, so the children are
  // placed here explicitly.
  PlaceChildren(client, v);
  return client;
}

// Shows a page in the viewer, in front and active.
ULONG Display(Instance* in, Page page) {
  HWND client = ViewerClient(in);
  if (!client) return HMERR_NO_MEMORY;
  Viewer* v = ViewerOf(client);
  Show(client, v, page, true);
  // Comes after Show so that a hidden viewer appears with the new page. SWP_SHOW also brings back
  // one closed with Esc.
  WinSetWindowPos(in->frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  WinSetFocus(HWND_DESKTOP, client);
  return 0;
}

ULONG DisplayPanel(Instance* in, MPARAM mp1, MPARAM mp2) {
  ULONG kind = static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp2));
  // No panel and no kind asks for the help on help; this has to be tested before the kinds, where
  // a panel id of 0 would not be found.
  if (!mp1 && !kind) return Display(in, {View::HelpOnHelp, 0});
  if (kind == HM_RESOURCEID) {
    auto it = in->file.byId.find(SHORT1FROMMP(mp1));
    if (it == in->file.byId.end()) return HMERR_PANEL_NOT_FOUND;
    return Display(in, {View::Panel, it->second});
  }
  if (kind == HM_PANELNAME) {
    if (!mp1) return HMERR_INVALID_PARAM;
    // The name must match exactly, including upper and lower case.
    auto it = in->file.byName.find(static_cast<const char*>(mp1));
    if (it == in->file.byName.end()) return HMERR_PANEL_NOT_FOUND;
    return Display(in, {View::Panel, it->second});
  }
  return HMERR_INVALID_PARAM;
}

MRESULT EXPENTRY InstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Instance* in = static_cast<Instance*>(WinQueryWindowPtr(hwnd, 0));
  auto answer = [](ULONG e) { return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(e)); };
  if (!in) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case HM_DISPLAY_HELP: return answer(DisplayPanel(in, mp1, mp2));
    case HM_HELP_INDEX: return answer(Display(in, {View::Index, 0}));
    case HM_SET_HELP_WINDOW_TITLE:
      // A null title clears the program's own, and UpdateTitle falls back to the file's title.
      in->title = mp1 ? static_cast<const char*>(mp1) : "";
      if (in->client) UpdateTitle(ViewerOf(in->client));
      return answer(0);
    case HM_SET_HELP_LIBRARY_NAME: {
      if (!mp1) return answer(HMERR_INVALID_PARAM);
      // Parsing goes into a local File, so a failed load leaves the present one untouched.
      help::File f;
      ULONG e = Load(static_cast<const char*>(mp1), &f);
      if (e) return answer(e);  // the library in use stays
      in->file = std::move(f);
      in->fileName = static_cast<const char*>(mp1);
      if (in->client) {  // the old pages are gone with their file
        Viewer* v = ViewerOf(in->client);
        // History entries hold panel indexes into the old file, which could be out of range or
        // name other panels in the new one.
        v->history.clear();
        v->shown = false;
        Show(in->client, v, {View::Contents, 0}, false);
      }
      return answer(0);
    }
    case WM_DESTROY:
      // The viewer goes first: its WM_DESTROY writes through its pointer to this instance, which
      // must still exist then.
      if (in->frame) WinDestroyWindow(in->frame);
      WinSetWindowPtr(hwnd, 0, nullptr);
      delete in;
      return nullptr;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void RegisterClasses() {
  static bool sDone = false;  // classes are per process; registering again is harmless
  if (sDone) return;
  // Both classes reserve one pointer at offset 0 of the window, where the Instance or Viewer is
  // kept.
  WinRegisterClass(0, kInstanceClass, InstanceProc, 0, sizeof(void*));
  // Any change of size repaints the whole client, as the wrapping changes, and the child windows
  // are clipped so that Paint doesn't draw over them.
  WinRegisterClass(0, kViewerClass, ViewerProc, CS_SIZEREDRAW | CS_CLIPCHILDREN, sizeof(void*));
  sDone = true;
}

}  // namespace

}  // namespace pm

using namespace pm;

HWND APIENTRY WinCreateHelpInstance(HAB, PHELPINIT p) {
  if (!p) return 0;
  p->ulReturnCode = 0;
  auto in = std::unique_ptr<Instance>(new (std::nothrow) Instance);
  if (!in) {
    p->ulReturnCode = HMERR_NO_MEMORY;
    return 0;
  }
  // A missing library name becomes an empty one, which Load answers with HMERR_OPEN_LIB_FILE.
  std::string name = p->pszHelpLibraryName ? p->pszHelpLibraryName : "";
  if (ULONG e = Load(name, &in->file)) {
    p->ulReturnCode = e;
    return 0;
  }
  in->fileName = name;
  in->title = p->pszHelpWindowTitle ? p->pszHelpWindowTitle : "";
  RegisterClasses();
  HWND h = WinCreateWindow(HWND_OBJECT, kInstanceClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  if (!h) {
    p->ulReturnCode = HMERR_NO_MEMORY;
    return 0;
  }
  // Ownership passes to the window, whose WM_DESTROY deletes the instance. Until this line every
  // early return frees it through the unique_ptr.
  WinSetWindowPtr(h, 0, in.release());
  return h;
}

BOOL APIENTRY WinDestroyHelpInstance(HWND h) {
  // Windows of other classes are refused here and not destroyed.
  if (!InstanceOf(h)) return FALSE;
  return WinDestroyWindow(h);
}

HWND APIENTRY WinQueryHelpViewer(HWND h) {
  Instance* in = InstanceOf(h);
  // Gives 0 before the first display; a viewer hidden by Esc is still returned.
  return in ? in->frame : 0;
}
