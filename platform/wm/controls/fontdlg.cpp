// WinFontDlg: the standard font dialog as a dialog of the dialog manager — the family list
// from the screen's and the printer's public fonts, the style list, the size combo box, the
// emphasis check boxes and a sample drawn in the choice — with the caller's procedure in front
// of WinDefFontDlgProc.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "wm/controls/controls.h"
#include "wm/controls/frame_controls.h"
#include "wm/controls/stddlg_impl.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

namespace {

using stddlg::Layout;

// One language's wording of the dialog. The order of styles is fixed by the code, not by the text:
// Current reads list index 1 or 3 as bold and 2 or 3 as italic, and Init selects by the same
// numbers, so both tables must keep normal, bold, italic, bold italic.
struct Texts {
  const char* title;
  const char* name;
  const char* style;
  const char* size;
  const char* sample;
  const char* styles[4];
  const char* underline;
  const char* strikeout;
  const char* outline;
  const char* ok;
  const char* cancel;
  const char* help;
  const char* badSize;
};

// German in code page 850.
constexpr Texts kEnglish{"Font", "Name:", "Style:", "Size:", "Sample",
                         {"Normal", "Bold", "Italic", "Bold Italic"},
                         "Underline", "Strikeout", "Outline", "OK", "Cancel", "Help",
                         "The size must be a number of points above 0 and at most 999.9."};
// The literals are split after some escapes because a hex escape swallows every hex digit that
// follows it: written in one piece, \xE1 before "e" would be read as \xE1e, and \x81 before "ber"
// as \x81be.
constexpr Texts kGerman{"Schriftart", "Name:", "Stil:", "Gr\x94\xE1" "e:", "Beispiel",
                        {"Normal", "Fett", "Kursiv", "Fett Kursiv"},
                        "Unterstrichen", "Durchgestrichen", "Umriss", "OK", "Abbrechen", "Hilfe",
                        "Die Gr\x94\xE1" "e muss eine Punktzahl \x81" "ber 0 und h\x94" "chstens 999,9 sein."};

// Init compares these entries as text with what SizeText returns, so each must be spelled the way
// SizeText spells it: "10" is found for 10 points, "10.0" would not be.
constexpr const char* kSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "24", "28", "32", "36", "48", "72"};
constexpr const char* kSampleText = "AaBbYyZz";
// The four labels take this id and the three after it, so 0x7F40 to 0x7F43 must stay clear of the
// ids of the controls.
constexpr USHORT kLabelId = 0x7F40;

// The state of one dialog. It derives from stddlg::Running, which is what the stddlg helpers bind
// to the window and hand back, so Of and FontFront can cast the base pointer down.
struct FontDlg : stddlg::Running {
  // The caller's record, not a copy. Init reads it and may fill in a size, SampleProc takes the
  // colours from it at each paint, and Confirm writes the result back into it.
  PFONTDLG fd = nullptr;
  const Texts* texts = &kEnglish;
  // Sorted, with no two names equal but for case. Init appends them to the list box in this order,
  // so an index here is also the index of the list item.
  std::vector<std::string> families;
  std::string initialSize;  // the size field's first text: unchanged, the size stays exact
  // The procedure the sample control had before Init subclassed it. SampleProc passes on what it
  // does not handle itself, and uses StaticProc as long as this is null.
  PFNWP sampleProc = nullptr;
};

// Null for a window with no state bound, which SampleProc and WinDefFontDlgProc both test for. The
// cast holds only for dialogs opened through WinFontDlg, whose state really is a FontDlg.
FontDlg* Of(HWND dlg) { return static_cast<FontDlg*>(stddlg::Of(dlg)); }

using stddlg::Item;
using stddlg::ItemText;
using stddlg::Selected;

// Queries twice: the first call has room for no font, and its return value, the number of fonts
// left over, sizes the buffer for the second. A null face asks for every public font of the
// device. No match and a failed query both give an empty vector.
std::vector<FONTMETRICS> Fonts(HPS hps, PCSZ face) {
  LONG none = 0;
  LONG count = GpiQueryFonts(hps, QF_PUBLIC, face, &none, sizeof(FONTMETRICS), nullptr);
  if (count <= 0) return {};
  std::vector<FONTMETRICS> fm(static_cast<size_t>(count));
  GpiQueryFonts(hps, QF_PUBLIC, face, &count, sizeof(FONTMETRICS), fm.data());
  // The second call sets count to the number of records it filled in, so the vector is cut to that
  // and no blank record at its end is taken for a font.
  fm.resize(static_cast<size_t>(std::max<LONG>(count, 0)));
  return fm;
}

// The families of the screen's public fonts and of the printer's, device fonts included.
std::vector<std::string> Families(HPS printer, bool fixedOnly) {
  std::vector<std::string> out;
  auto add = [&](HPS hps) {
    for (const FONTMETRICS& m : Fonts(hps, nullptr)) {
      // The test is made per font, so with fixedOnly a family is listed as soon as one of its
      // fonts has a fixed pitch.
      if (fixedOnly && !(m.fsType & FM_TYPE_FIXED)) continue;
      std::string f(m.szFamilyname, strnlen(m.szFamilyname, FACESIZE));
      if (f.empty()) continue;
      // Many faces share a family, and screen and printer overlap, so a name is added once
      // regardless of case. The first spelling met stays, which is the screen's because the screen
      // is added first.
      if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return strcasecmp(o.c_str(), f.c_str()) == 0; }))
        out.push_back(f);
    }
  };
  if (HPS screen = WinGetPS(HWND_DESKTOP)) {
    add(screen);
    WinReleasePS(screen);
  }
  // This presentation space belongs to the caller: it is read here but not released, unlike the
  // screen's above. A null handle leaves the list to the screen's fonts.
  if (printer) add(printer);
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    int c = strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
  });
  return out;
}

// The chosen size in tenths of a point; 0 when the text does not read.
LONG ReadTenths(const std::string& text) {
  // Reads optional blanks, digits, an optional point or comma with at most one digit, and blanks
  // again. " 12,5 " gives 125, "12" and "12." give 120, while "12.55" gives 0 because a digit is
  // left over. A plain "0" also gives 0, so Confirm refuses it like unreadable text.
  LONG whole = 0, tenth = 0, digits = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    whole = whole * 10 + (text[i] - '0');
    // Leaving at the first value above 999 also keeps a long run of digits from overflowing whole.
    // The largest result is therefore 9999, for 999.9 points.
    if (whole > 999) return 0;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    ++i;
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') tenth = text[i++] - '0';
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return 0;
  return whole * 10 + tenth;
}

// Rounds a 16.16 fixed-point size to tenths and leaves out a zero tenth: 10.5 points is 688128,
// times 10 plus 0x8000 is 6914048, and the shift gives 105, written "10.5"; 10 points gives "10".
// The product is made in 64 bits because 32 would overflow from about 3277 points.
std::string SizeText(FIXED fx) {
  LONG tenths = static_cast<LONG>((static_cast<int64_t>(fx) * 10 + 0x8000) >> 16);
  char buf[16];
  // The separator is a point in either language, which ReadTenths accepts as well as a comma, so
  // the initial text can be read back.
  if (tenths % 10) std::snprintf(buf, sizeof buf, "%ld.%ld", static_cast<long>(tenths / 10), static_cast<long>(tenths % 10));
  else std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(tenths / 10));
  return buf;
}

// What the controls show at one moment. tenths is the size in tenths of a point, 100 being 10
// points, and is 0 when the size field cannot be read.
struct Choice {
  std::string family;
  bool bold = false, italic = false, underline = false, strikeout = false, outline = false;
  LONG tenths = 100;
};

// Reads the controls anew at each call and keeps nothing, so the sample and the confirmed result
// come from the same source. With no family selected the name stays empty: SampleProc then draws
// no text and Confirm falls back to the first family.
Choice Current(HWND dlg, FontDlg* s) {
  Choice c;
  HWND names = Item(dlg, DID_NAME_LB);
  LONG i = Selected(names);
  if (i >= 0) c.family = ItemText(names, i);
  // The index packs two flags, 1 for bold and 2 for italic, so 3 is both. Index 0 or no selection
  // leaves both off.
  LONG st = Selected(Item(dlg, DID_STYLE_LB));
  c.bold = st == 1 || st == 3;
  c.italic = st == 2 || st == 3;
  auto checked = [&](USHORT id) { return SHORT1FROMMR(WinSendMsg(Item(dlg, id), BM_QUERYCHECK, MPVOID, MPVOID)) != 0; };
  c.underline = checked(DID_UNDERSCORE_CB);
  c.strikeout = checked(DID_STRIKEOUT_CB);
  c.outline = checked(DID_OUTLINE_CB);
  char size[32] = {};
  WinQueryWindowText(Item(dlg, DID_SIZE_CB), sizeof size, size);
  c.tenths = ReadTenths(size);
  (void)s;
  return c;
}

// The logical font of a choice at the device resolution of hps: the family's own bold or
// italic face where it has one, simulated otherwise; an image font of the nearest size when
// the family has no outline face.
FATTRS AttrsOf(HPS hps, const Choice& c, LONG* emPels, FONTMETRICS* used) {
  FATTRS fat{};
  fat.usRecordLength = sizeof fat;
  fat.usCodePage = 850;
  std::vector<FONTMETRICS> fm = Fonts(hps, c.family.c_str());
  LONG yRes[1] = {96};
  DevQueryCaps(GpiQueryDevice(hps), CAPS_VERTICAL_FONT_RES, 1, yRes);
  if (yRes[0] <= 0) yRes[0] = 96;
  // A point is 1/72 inch, so tenths times pels per inch over 720 is the em height in pels, and
  // adding 360 rounds to the nearest: 10 points at 96 gives (9600 + 360) / 720 = 13. The lower
  // bound of 1 keeps the height usable when the size reads as 0.
  LONG em = std::max<LONG>(1, (c.tenths * yRes[0] + 360) / 720);
  *emPels = em;
  // Both pointers point into fm, which must therefore not be changed or go out of scope while they
  // are in use.
  const FONTMETRICS* outline = nullptr;
  const FONTMETRICS* image = nullptr;
  for (const FONTMETRICS& m : fm) {
    if (m.fsDefn & FM_DEFN_OUTLINE) {
      bool b = m.usWeightClass >= 6, it = (m.fsSelection & FM_SEL_ITALIC) != 0;
      // The first outline face is a stopgap that a face matching both bold and italic replaces.
      // With bold wanted and the faces Normal, Bold, Italic in that order, Normal is taken, Bold
      // replaces it and Italic leaves it alone.
      if (!outline || (b == c.bold && it == c.italic)) outline = &m;
    } else if (!image || std::abs(m.lEmHeight - em) < std::abs(image->lEmHeight - em)) {
      image = &m;
    }
  }
  // An outline face is preferred whatever image sizes exist, because it can be scaled to any
  // height.
  const FONTMETRICS* use = outline ? outline : image;
  // When the query found nothing, the family name itself serves as the face name, *used is left as
  // the caller set it, and bold and italic are both simulated.
  std::string face = use ? std::string(use->szFacename, strnlen(use->szFacename, FACESIZE)) : c.family;
  std::strncpy(fat.szFacename, face.c_str(), FACESIZE - 1);
  if (use) {
    *used = *use;
    fat.lMaxBaselineExt = use->lMaxBaselineExt;
    fat.lAveCharWidth = use->lAveCharWidth;
    if (use->fsType & FM_TYPE_FIXED) fat.fsType = 0;
  }
  // SampleProc tests this flag too: an outline font needs a character box to get its size, an
  // image font has its size already.
  if (outline) fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
  bool faceBold = use && use->usWeightClass >= 6, faceItalic = use && (use->fsSelection & FM_SEL_ITALIC);
  // Only what the face lacks is simulated, otherwise a bold face would be emboldened twice. Bold
  // italic on a face that is only bold asks for italic alone.
  if (c.bold && !faceBold) fat.fsSelection |= FATTR_SEL_BOLD;
  if (c.italic && !faceItalic) fat.fsSelection |= FATTR_SEL_ITALIC;
  if (c.underline) fat.fsSelection |= FATTR_SEL_UNDERSCORE;
  if (c.strikeout) fat.fsSelection |= FATTR_SEL_STRIKEOUT;
  if (c.outline) fat.fsSelection |= FATTR_SEL_OUTLINE;
  return fat;
}

// Turns a colour of the record into RGB. A value from 0 to 0xFFFFFF is taken as RGB already and
// returned unchanged; anything else is looked up, and fallback stands in when the lookup fails.
LONG ColorOf(HPS hps, LONG clr, LONG fallback) {
  if (clr < 0 || clr > 0xFFFFFF) {
    // A CLR_* index: through the default colour table.
    GpiCreateLogColorTable(hps, 0, LCOLF_CONSECRGB, 0, 0, nullptr);
    LONG rgb = GpiQueryRGBColor(hps, 0, clr);
    // The rest of the painting passes RGB values, so RGB mode is put back before returning, also
    // when the lookup failed.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    return rgb == GPI_ALTERROR ? fallback : rgb;
  }
  return clr;
}

// The sample: the text in the chosen font and colours, centred, on a sunken well.
MRESULT EXPENTRY SampleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND dlg = WinQueryWindow(hwnd, QW_PARENT);
  FontDlg* s = Of(dlg);
  if (msg == WM_PAINT && s) {
    RECTL upd;
    HPS hps = WinBeginPaint(hwnd, 0, &upd);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    LONG fore = ColorOf(hps, s->fd->clrFore, 0x000000), back = ColorOf(hps, s->fd->clrBack, 0xFFFFFF);
    ctl::Fill(hps, r, back);
    ctl::Bevel(hps, r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0),
               WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0), 1);
    Choice c = Current(dlg, s);
    // While the size cannot be read or no family is selected, the well stays empty instead of
    // showing a font nobody chose.
    if (c.tenths > 0 && !c.family.empty()) {
      LONG em = 0;
      FONTMETRICS used{};
      FATTRS fat = AttrsOf(hps, c, &em, &used);
      if (GpiCreateLogFont(hps, nullptr, 1, &fat) != GPI_ERROR) {
        GpiSetCharSet(hps, 1);
        if (fat.fsFontUse & FATTR_FONTUSE_OUTLINE) {
          // The box is in 16.16 fixed point, so 13 pels become 13 << 16. Confirmable sizes stay
          // far below the 32767 pels that would fit.
          SIZEF box{em << 16, em << 16};
          GpiSetCharBox(hps, &box);
        }
        RECTL clip{r.xLeft + 2, r.yBottom + 2, r.xRight - 2, r.yTop - 2};
        WinDrawText(hps, -1, kSampleText, &clip, fore, back, DT_CENTER | DT_VCENTER);
        // A font id cannot be deleted while it is the current character set, so the default is
        // selected first. Id 1 is then free for the next paint.
        GpiSetCharSet(hps, LCID_DEFAULT);
        GpiDeleteSetId(hps, 1);
      }
    }
    WinEndPaint(hps);
    return nullptr;
  }
  PFNWP own = s && s->sampleProc ? s->sampleProc : StaticProc;
  return own(hwnd, msg, mp1, mp2);
}

// Passes no values along: SampleProc reads the controls itself at the next paint, so a changed
// control needs nothing but this call.
void Redraw(HWND dlg) { WinInvalidateRect(Item(dlg, DID_SAMPLE), nullptr, FALSE); }

void End(HWND dlg, FontDlg* s, LONG result) { stddlg::End(dlg, &s->fd->lReturn, result); }

// Checks the size before writing anything, so a refused choice leaves the caller's record as it
// was and the dialog open. After that the record is filled in and End closes with DID_OK.
void Confirm(HWND dlg, FontDlg* s) {
  Choice c = Current(dlg, s);
  char size[32] = {};
  WinQueryWindowText(Item(dlg, DID_SIZE_CB), sizeof size, size);
  if (c.tenths <= 0 || c.tenths > 9999) {
    stddlg::Complain(dlg, s->texts->badSize);
    return;
  }
  PFONTDLG fd = s->fd;
  if (c.family.empty() && !s->families.empty()) c.family = s->families[0];
  if (fd->pszFamilyname) {
    // The buffer length counts the terminating zero, and 0 stands for FACESIZE. A buffer of 8 thus
    // takes 7 characters, and a longer name is cut.
    size_t room = fd->usFamilyBufLen ? fd->usFamilyBufLen : FACESIZE;
    size_t n = std::min(room - 1, c.family.size());
    std::memcpy(fd->pszFamilyname, c.family.data(), n);
    fd->pszFamilyname[n] = 0;
  }
  // Unchanged, the size comes back exactly as it went in.
  if (s->initialSize != size) fd->fxPointSize = static_cast<FIXED>(((static_cast<int64_t>(c.tenths) << 16) + 5) / 10);
  HPS hps = WinGetPS(HWND_DESKTOP);
  LONG em = 0;
  FONTMETRICS used{};
  FATTRS fat = hps ? AttrsOf(hps, c, &em, &used) : FATTRS{};
  if (hps) WinReleasePS(hps);
  // AttrsOf puts in code page 850; a code page given by the caller takes its place.
  if (fd->usCodePage) fat.usCodePage = fd->usCodePage;
  // AttrsOf leaves these bits out when the face itself is bold or italic. They are set here all
  // the same because Init reads bold from fAttrs alone, so a record passed in again selects the
  // same style.
  if (c.bold) fat.fsSelection |= FATTR_SEL_BOLD;
  if (c.italic) fat.fsSelection |= FATTR_SEL_ITALIC;
  fd->fAttrs = fat;
  // 7 and 5 fall on either side of the limit of 6 from which AttrsOf counts a face as bold.
  fd->usWeight = c.bold ? 7 : 5;
  fd->flStyle = static_cast<USHORT>((c.italic ? FATTR_SEL_ITALIC : 0) | (c.underline ? FATTR_SEL_UNDERSCORE : 0) |
                                    (c.strikeout ? FATTR_SEL_STRIKEOUT : 0) | (c.outline ? FATTR_SEL_OUTLINE : 0));
  End(dlg, s, DID_OK);
}

// The family whose name, or one of whose faces, the record names.
std::string InitialFamily(PFONTDLG fd) {
  std::string want = fd->pszFamilyname ? std::string(fd->pszFamilyname, strnlen(fd->pszFamilyname, fd->usFamilyBufLen ? fd->usFamilyBufLen : FACESIZE)) : "";
  if (want.empty()) want.assign(fd->fAttrs.szFacename, strnlen(fd->fAttrs.szFacename, FACESIZE));
  if (want.empty()) return "System Proportional";
  HPS hps = WinGetPS(HWND_DESKTOP);
  if (!hps) return want;
  // The name wanted may be that of a face, so the fonts found for it are asked for their family. A
  // name that matches nothing is returned as it is, and Init then selects the first entry.
  std::vector<FONTMETRICS> fm = Fonts(hps, want.c_str());
  WinReleasePS(hps);
  if (!fm.empty()) return std::string(fm[0].szFamilyname, strnlen(fm[0].szFamilyname, FACESIZE));
  return want;
}

void Init(HWND dlg, FontDlg* s) {
  PFONTDLG fd = s->fd;
  stddlg::Quiet q(s);
  HWND names = Item(dlg, DID_NAME_LB);
  for (const std::string& f : s->families) WinSendMsg(names, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(f.c_str()));
  std::string family = InitialFamily(fd);
  LONG at = 0;
  for (size_t i = 0; i < s->families.size(); ++i)
    if (strcasecmp(s->families[i].c_str(), family.c_str()) == 0) at = static_cast<LONG>(i);
  if (!s->families.empty()) {
    WinSendMsg(names, LM_SELECTITEM, MPFROMLONG(at), MPFROMSHORT(TRUE));
    // Keeps up to three rows visible above the selection: item 10 puts item 7 at the top, item 2
    // puts item 0 there.
    WinSendMsg(names, LM_SETTOPINDEX, MPFROMLONG(std::max<LONG>(0, at - 3)), MPVOID);
  }
  HWND styles = Item(dlg, DID_STYLE_LB);
  for (const char* t : s->texts->styles) WinSendMsg(styles, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(t));
  // Italic and the three effects may be given in either field, so both are merged. Bold is looked
  // for in fAttrs only, and Confirm keeps it out of flStyle to match.
  USHORT sel = static_cast<USHORT>(fd->fAttrs.fsSelection | fd->flStyle);
  bool bold = (fd->fAttrs.fsSelection & FATTR_SEL_BOLD) != 0, italic = (sel & FATTR_SEL_ITALIC) != 0;
  WinSendMsg(styles, LM_SELECTITEM, MPFROMLONG((bold ? 1 : 0) + (italic ? 2 : 0)), MPFROMSHORT(TRUE));
  HWND size = Item(dlg, DID_SIZE_CB);
  for (const char* t : kSizes) WinSendMsg(size, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(t));
  // A size of zero or less becomes 10 points in the caller's record itself. Confirm leaves
  // fxPointSize alone when the text is unchanged, so the default has to be there already.
  if (fd->fxPointSize <= 0) fd->fxPointSize = MAKEFIXED(10, 0);
  s->initialSize = SizeText(fd->fxPointSize);
  for (LONG i = 0; i < static_cast<LONG>(sizeof kSizes / sizeof kSizes[0]); ++i)
    if (s->initialSize == kSizes[i]) WinSendMsg(size, LM_SELECTITEM, MPFROMLONG(i), MPFROMSHORT(TRUE));
  // Set after the list selection so that the field shows the exact size even when no entry
  // matches, as with "10.5".
  WinSetWindowText(size, s->initialSize.c_str());
  WinSendMsg(Item(dlg, DID_UNDERSCORE_CB), BM_SETCHECK, MPFROMSHORT((sel & FATTR_SEL_UNDERSCORE) ? 1 : 0), MPVOID);
  WinSendMsg(Item(dlg, DID_STRIKEOUT_CB), BM_SETCHECK, MPFROMSHORT((sel & FATTR_SEL_STRIKEOUT) ? 1 : 0), MPVOID);
  WinSendMsg(Item(dlg, DID_OUTLINE_CB), BM_SETCHECK, MPFROMSHORT((sel & FATTR_SEL_OUTLINE) ? 1 : 0), MPVOID);
  s->sampleProc = WinSubclassWindow(Item(dlg, DID_SAMPLE), SampleProc);
}

// In front of the caller's procedure: the controls filled once the dialog is bound.
MRESULT EXPENTRY FontFront(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  bool fresh;
  FontDlg* s = static_cast<FontDlg*>(stddlg::Bound(hwnd, msg, &fresh));
  // Fills the controls before the message that brought the state is passed on, so the caller's
  // procedure already finds lists, checks and size in place.
  if (fresh) Init(hwnd, s);
  return stddlg::Forward(s, WinDefFontDlgProc, hwnd, msg, mp1, mp2);
}

}  // namespace

}  // namespace pm

using namespace pm;

extern "C" {

MRESULT APIENTRY WinDefFontDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FontDlg* s = Of(hwnd);
  if (!s) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CONTROL:
      switch (SHORT1FROMMP(mp1)) {
        case DID_NAME_LB:
        case DID_STYLE_LB:
          // Enter or a double click on a family or a style takes the choice.
          if (SHORT2FROMMP(mp1) == LN_ENTER) {
            Confirm(hwnd, s);
            return nullptr;
          }
          Redraw(hwnd);
          break;
        case DID_UNDERSCORE_CB:
        case DID_STRIKEOUT_CB:
        case DID_OUTLINE_CB:
          Redraw(hwnd);
          break;
        case DID_SIZE_CB:
          if (SHORT2FROMMP(mp1) == CBN_EFCHANGE) Redraw(hwnd);
          break;
        default: break;
      }
      return nullptr;
    default:
      // Gets every message but WM_CONTROL first; whatever it does not take goes to the ordinary
      // dialog procedure. The lambda captures nothing, so it finds the state again through the
      // window.
      if (stddlg::DefaultCommand(hwnd, msg, mp1, DID_FONTHELP_PB, &s->fd->lReturn, [](HWND h) { Confirm(h, Of(h)); }))
        return nullptr;
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

HWND APIENTRY WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntd) {
  if (!pfntd) return 0;
  FontDlg state;
  state.fd = pfntd;
  state.record = pfntd;
  state.proc = pfntd->pfnDlgProc;
  state.texts = GermanTexts() ? &kGerman : &kEnglish;
  state.families = Families(pfntd->hpsPrinter, (pfntd->fl & FNTS_FIXEDWIDTHONLY) != 0);
  // Cleared before the dialog opens so that an old DID_OK left in the record cannot pass for this
  // dialog's answer in the test after Open.
  pfntd->lReturn = 0;
  const Texts& t = *state.texts;
  std::string title = pfntd->pszTitle && *pfntd->pszTitle ? pfntd->pszTitle : t.title;

  Layout l;
  const LONG margin = 10, gap = 8;
  LONG nameW = 190, styleW = 110, sizeW = 70;
  LONG listH = 8 * l.lineH + 4;
  LONG checkW = 0;
  // All three check boxes get the width of the widest text plus 24 pels for the box and its gap,
  // which lets them sit at even steps.
  for (const char* s : {t.underline, t.strikeout, t.outline}) checkW = std::max(checkW, Layout::TextWidth(s) + 24);
  // The wider of the two rows decides. The list row needs 20 + 190 + 110 + 70 + 16 = 406 pels;
  // longer check box texts can ask for more.
  LONG clientW = std::max(margin * 2 + nameW + styleW + sizeW + 2 * gap, margin * 2 + 3 * checkW + 2 * gap);
  LONG rowHead = margin, rowLists = rowHead + l.lineH + 2, rowChecks = rowLists + listH + gap;
  LONG rowSampleHead = rowChecks + l.lineH + 4 + gap, rowSample = rowSampleHead + l.lineH + 2, sampleH = 64;
  LONG rowButtons = rowSample + sampleH + gap + 2;
  l.Frame(clientW, rowButtons + l.buttonH + margin);

  DlgTemplateWriter w(title, FS_NOBYTEALIGN | FS_DLGBORDER | FS_SCREENALIGN, 0, 0, l.cx, l.cy, 0,
                      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
  LONG xName = margin, xStyle = xName + nameW + gap, xSize = xStyle + styleW + gap;
  // The size column takes up the slack of a wider client. At the least width of 406 it keeps its
  // 70: 406 - 10 - 326.
  sizeW = clientW - margin - xSize;
  l.Label(w, t.name, xName, rowHead, nameW, kLabelId);
  l.Label(w, t.style, xStyle, rowHead, styleW, kLabelId + 1);
  l.Label(w, t.size, xSize, rowHead, sizeW, kLabelId + 2);
  w.Add(WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP, l.X(xName), l.Y(rowLists, listH), nameW, listH, DID_NAME_LB);
  w.Add(WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP, l.X(xStyle), l.Y(rowLists, listH), styleW, listH,
        DID_STYLE_LB);
  w.Add(WC_COMBOBOX, "", CBS_SIMPLE | WS_VISIBLE | WS_TABSTOP | WS_GROUP, l.X(xSize), l.Y(rowLists, listH), sizeW,
        listH, DID_SIZE_CB);
  LONG checkH = l.lineH + 4;
  USHORT checkIds[] = {DID_UNDERSCORE_CB, DID_STRIKEOUT_CB, DID_OUTLINE_CB};
  const char* checkTexts[] = {t.underline, t.strikeout, t.outline};
  // Only the first box starts a group, so the three form one group for the arrow keys. checkIds
  // and checkTexts must stay in the same order.
  for (int i = 0; i < 3; ++i)
    w.Add(WC_BUTTON, checkTexts[i], BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
          l.X(margin + i * (checkW + gap)), l.Y(rowChecks, checkH), checkW, checkH, checkIds[i]);
  l.Label(w, t.sample, margin, rowSampleHead, clientW - 2 * margin, kLabelId + 3);
  w.Add(WC_STATIC, "", SS_TEXT | WS_VISIBLE, l.X(margin), l.Y(rowSample, sampleH), clientW - 2 * margin, sampleH,
        DID_SAMPLE);
  l.Buttons(w, margin, rowButtons, t.ok, t.cancel, t.help, (pfntd->fl & FNTS_HELPBUTTON) ? DID_FONTHELP_PB : 0);
  HWND dlg = stddlg::Open(hwndParent, hwndOwner, FontFront, w.Bytes(), state, (pfntd->fl & FNTS_CENTER) != 0,
                          DID_NAME_LB);
  if (dlg && pfntd->lReturn != DID_OK) pfntd->lReturn = DID_CANCEL;
  return dlg;
}

}  // extern "C"
