// WinFileDlg: the standard file dialog as a dialog of the dialog manager — the name field, the
// type combo box, the directory and file lists, OK, Cancel and Help — listing one directory of
// its own through the file services, with the caller's procedure in front of
// WinDefFileDlgProc.
#include <algorithm>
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

// Builds and runs the standard file dialog. WinFileDlg works out the starting directory, name and
// pattern, writes the template and opens it with FileFront in front of the caller's procedure.
// FileFront fills the controls once, when the dialog is bound, and forwards everything else;
// WinDefFileDlgProc turns list and button messages into calls of Confirm, ChangeDir and Fill.
// These share the FileDlg state, whose dir and pattern decide what Fill lists. An accepted name is
// written to the caller's FILEDLG. Texts holds one language's wording, and its initializers must
// keep the member order.
struct Texts {
  const char* open;
  const char* save;
  const char* name;
  const char* type;
  const char* dir;
  const char* dirs;
  const char* files;
  const char* ok;
  const char* cancel;
  const char* help;
  const char* all;
  const char* tooLong;
  const char* noDir;
};

// German in code page 850.
constexpr Texts kEnglish{"Open",        "Save As",    "File name:",   "Type of file:", "Directory:",
                         "Directories:", "Files:",     "OK",           "Cancel",        "Help",
                         "<All Files>",
                         "The name is too long: a full name has at most 259 characters.",
                         "The directory does not exist."};
// The literals are split after the hex escapes because the letters that follow, f and c, are hex
// digits too and would be read as part of the escape.
constexpr Texts kGerman{"\x99" "ffnen",   "Speichern unter", "Dateiname:", "Dateityp:",   "Verzeichnis:",
                        "Verzeichnisse:", "Dateien:",        "OK",         "Abbrechen",   "Hilfe",
                        "<Alle Dateien>",
                        "Der Name ist zu lang: ein voller Name hat h\x94" "chstens 259 Zeichen.",
                        "Das Verzeichnis existiert nicht."};

constexpr USHORT kLabelId = 0x7F30;  // the labels follow

// What a running file dialog keeps.
struct FileDlg : stddlg::Running {
  // The caller's record: the result and the chosen name are written through it.
  PFILEDLG fd = nullptr;
  std::string dir;      // absolute, '/'-separated, without a trailing '/' but for the root
  std::string pattern;  // ';'-separated wildcards
  std::string name;     // the name field's first text
  const Texts* texts = &kEnglish;
};

FileDlg* Of(HWND dlg) { return static_cast<FileDlg*>(stddlg::Of(dlg)); }

using stddlg::Item;
using stddlg::ItemText;
using stddlg::Quiet;
using stddlg::Selected;
using stddlg::Text;

// ---- Names ---------------------------------------------------------------------------------

bool IsSep(char c) { return c == '/' || c == '\\'; }
bool HasWild(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Maps the bytes in place under the default country and code page. Patterns and names must both
// pass through here before Matches compares them.
std::string Upper(std::string s) {
  COUNTRYCODE cc{0, 0};
  if (!s.empty()) DosMapCase(static_cast<ULONG>(s.size()), &cc, s.data());
  return s;
}

// One wildcard against a name, both in upper case: '*' any run, '?' one character.
bool Glob(const char* p, const char* pe, const char* s, const char* se) {
  // Remembers the last '*' and, on a mismatch, goes back to let it take one character more. For
  // "*.TXT" and "A.B.TXT" the first dot matches, T against B fails, and the star grows until the
  // second dot fits. One remembered star is enough, since a later one replaces the earlier.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (s < se) {
    if (p < pe && (*p == '?' || *p == *s)) {
      ++p, ++s;
    } else if (p < pe && *p == '*') {
      star = p++;
      resume = s;
    } else if (star) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (p < pe && *p == '*') ++p;
  // The name is used up; the pattern matches if nothing but stars was left of it.
  return p == pe;
}

// A name against the ';'-separated wildcards (upper case); a wildcard ending in ".*" also
// matches a name without a dot, as the file services do.
bool Matches(const std::string& upperPattern, const std::string& upperName) {
  // Blanks around each piece are dropped, and an empty piece matches nothing.
  size_t at = 0;
  for (;;) {
    size_t semi = upperPattern.find(';', at);
    size_t end = semi == std::string::npos ? upperPattern.size() : semi;
    std::string w = upperPattern.substr(at, end - at);
    while (!w.empty() && w.front() == ' ') w.erase(0, 1);
    while (!w.empty() && w.back() == ' ') w.pop_back();
    if (!w.empty()) {
      const char* n = upperName.data();
      if (Glob(w.data(), w.data() + w.size(), n, n + upperName.size())) return true;
      // "*.*" needs a dot by itself, so for README the ".*" is taken off and "*" is tried.
      if (w.size() >= 2 && w.compare(w.size() - 2, 2, ".*") == 0 && upperName.find('.') == std::string::npos &&
          Glob(w.data(), w.data() + w.size() - 2, n, n + upperName.size()))
        return true;
    }
    if (semi == std::string::npos) return false;
    at = semi + 1;
  }
}

// `name` taken in `dir`: absolute when it starts with a separator; "." and ".." resolved
// without reading the disk; '\\' as '/'.
std::string Resolve(const std::string& dir, const std::string& name) {
  // Splits the path at both separators and rebuilds it from the parts that remain. "/a/b" with
  // "../c\d" gives "/a/c/d". Empty parts vanish, so doubled and trailing separators do too, and
  // ".." at the root stays there. The result has the form that FileDlg::dir requires.
  std::string path = !name.empty() && IsSep(name[0]) ? name : dir + "/" + name;
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t sep = at;
    while (sep < path.size() && !IsSep(path[sep])) ++sep;
    std::string part = path.substr(at, sep - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = sep + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

// A path that cannot be queried counts as no directory.
bool IsDirectory(const std::string& path) {
  FILESTATUS3 st{};
  return DosQueryPathInfo(path.c_str(), FIL_STANDARD, &st, sizeof st) == 0 && (st.attrFile & FILE_DIRECTORY);
}

std::string CurrentDir() {
  std::vector<BYTE> buf(4096);
  ULONG cb = static_cast<ULONG>(buf.size());
  if (DosQueryCurrentDir(0, buf.data(), &cb) != 0) return "/";
  return reinterpret_cast<const char*>(buf.data());
}

// The upper-case key is made once for each entry, so sorting does not map the names again at every
// comparison.
struct Entry {
  std::string name;
  std::string key;  // upper case, for the order and the pattern
  bool dir;
};

// The directory's entries, "." and ".." left out, directories first, each part sorted without
// case (ties by the bytes).
std::vector<Entry> ReadDirectory(const std::string& dir) {
  std::vector<Entry> out;
  // The root already ends in its separator, and a second one is avoided.
  std::string pattern = dir == "/" ? "/*" : dir + "/*";
  std::vector<char> buf(64 * 1024);
  // Asks for a new search handle. It is replaced when a search opens, which is how the end of the
  // function knows whether there is one to close.
  HDIR h = HDIR_CREATE;
  ULONG count = 0xFFFF;
  APIRET rc = DosFindFirst(pattern.c_str(), &h, FILE_DIRECTORY | FILE_HIDDEN | FILE_READONLY | FILE_SYSTEM | FILE_ARCHIVED,
                           buf.data(), static_cast<ULONG>(buf.size()), &count, FIL_STANDARD);
  while (rc == 0 && count > 0) {
    size_t at = 0;
    // The records vary in length and are chained by offsets relative to the current one; an offset
    // of 0 marks the last.
    for (ULONG i = 0; i < count && at < buf.size(); ++i) {
      auto* f = reinterpret_cast<const FILEFINDBUF3*>(buf.data() + at);
      std::string name(f->achName, strnlen(f->achName, sizeof f->achName));
      if (name != "." && name != "..") out.push_back(Entry{name, Upper(name), (f->attrFile & FILE_DIRECTORY) != 0});
      if (!f->oNextEntryOffset) break;
      at += f->oNextEntryOffset;
    }
    // The count is both input and output: it returned the number found and must ask for as many as
    // fit again.
    count = 0xFFFF;
    rc = DosFindNext(h, buf.data(), static_cast<ULONG>(buf.size()), &count);
  }
  if (h != HDIR_CREATE) DosFindClose(h);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.dir != b.dir) return a.dir;
    int c = a.key.compare(b.key);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return out;
}

// ---- The controls --------------------------------------------------------------------------

bool Hidden(const std::string& name, const std::string& pattern) {
  // Names starting with a dot, directories included, are left out unless the pattern itself starts
  // with a dot.
  return !name.empty() && name[0] == '.' && (pattern.empty() || pattern[0] != '.');
}

// Both lists filled from the dialog's directory and pattern; each file matching the pattern
// is offered to FDM_FILTER.
void Fill(HWND dlg, FileDlg* s) {
  HWND dirs = Item(dlg, DID_DIRECTORY_LB), files = Item(dlg, DID_FILES_LB);
  std::vector<Entry> entries = ReadDirectory(s->dir);
  std::string upperPattern = Upper(s->pattern.empty() ? std::string("*") : s->pattern);
  Quiet q(s);
  // Updating is off while the lists are filled, so they are not repainted for every item.
  WinEnableWindowUpdate(dirs, FALSE);
  WinEnableWindowUpdate(files, FALSE);
  WinSendMsg(dirs, LM_DELETEALL, MPVOID, MPVOID);
  WinSendMsg(files, LM_DELETEALL, MPVOID, MPVOID);
  WinSetWindowText(Item(dlg, DID_DIRECTORY_TXT), s->dir.c_str());
  // The root has no parent to offer.
  if (s->dir != "/") WinSendMsg(dirs, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(".."));
  for (const Entry& e : entries) {
    if (Hidden(e.name, s->pattern)) continue;
    // Directories go into both lists and skip the pattern and FDM_FILTER. In the file list they
    // end in a backslash, by which Confirm later knows them as directories.
    if (e.dir) {
      WinSendMsg(dirs, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(e.name.c_str()));
      std::string shown = e.name + "\\";
      WinSendMsg(files, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(shown.c_str()));
      continue;
    }
    if (!Matches(upperPattern, e.key)) continue;
    // Sent to the dialog rather than answered here, so the caller's procedure can reject a file;
    // WinDefFileDlgProc accepts it.
    if (!SHORT1FROMMR(WinSendMsg(dlg, FDM_FILTER, MPFROMP(e.name.c_str()), MPFROMP("")))) continue;
    // The caller's procedure may have destroyed the dialog while handling FDM_FILTER.
    if (!WinIsWindow(0, files)) return;
    WinSendMsg(files, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(e.name.c_str()));
  }
  WinEnableWindowUpdate(dirs, TRUE);
  WinEnableWindowUpdate(files, TRUE);
}

void SetName(HWND dlg, FileDlg* s, const std::string& text) {
  Quiet q(s);
  WinSetWindowText(Item(dlg, DID_FILENAME_ED), text.c_str());
}

// The name field returns to the pattern, so a file name picked in the old directory is not carried
// into the new one. The directory must already be in the form Resolve gives.
void ChangeDir(HWND dlg, FileDlg* s, const std::string& dir) {
  s->dir = dir;
  SetName(dlg, s, HasWild(s->pattern) ? s->pattern : std::string());
  Fill(dlg, s);
}

void End(HWND dlg, FileDlg* s, LONG result) { stddlg::End(dlg, &s->fd->lReturn, result); }

// OK: a pattern, a directory, or a name offered to FDM_VALIDATE.
void Confirm(HWND dlg, FileDlg* s) {
  // The cases are tried in order: wildcards in the last part set a new pattern, a trailing
  // separator or ".." changes the directory, and the rest is a name to validate. A field holding
  // nothing but blanks does nothing.
  std::string text = Text(Item(dlg, DID_FILENAME_ED));
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return;
  size_t sep = text.find_last_of("/\\");
  std::string last = sep == std::string::npos ? text : text.substr(sep + 1);
  if (HasWild(last)) {
    if (sep != std::string::npos) {
      std::string dir = Resolve(s->dir, text.substr(0, sep + 1));
      // Checked before the state changes, so after the complaint the old directory and pattern
      // still hold.
      if (!IsDirectory(dir)) {
        stddlg::Complain(dlg, s->texts->noDir);
        return;
      }
      s->dir = dir;
    }
    s->pattern = last;
    SetName(dlg, s, last);
    Fill(dlg, s);
    return;
  }
  std::string full = Resolve(s->dir, text);
  // Such a text can only mean a directory, so FDM_VALIDATE is not asked.
  if (IsSep(text.back()) || text == "..") {
    if (!IsDirectory(full)) {
      stddlg::Complain(dlg, s->texts->noDir);
      return;
    }
    ChangeDir(dlg, s, full);
    return;
  }
  // The record holds CCHMAXPATH bytes with the zero: a longer name is never cut.
  if (full.size() >= CCHMAXPATH) {
    stddlg::Complain(dlg, s->texts->tooLong);
    return;
  }
  // A FALSE answer keeps the dialog open with the name as typed.
  if (!SHORT1FROMMR(WinSendMsg(dlg, FDM_VALIDATE, MPFROMP(full.c_str()), MPVOID))) return;
  // While handling FDM_VALIDATE the caller's procedure may have destroyed or dismissed the dialog,
  // and then nothing more is stored or changed.
  if (!WinIsWindow(0, dlg) || (WinQueryWindowUShort(dlg, QWS_FLAGS) & FF_DLGDISMISSED)) return;
  // A directory typed without a trailing separator is opened, not returned as the chosen file.
  if (IsDirectory(full)) {
    ChangeDir(dlg, s, full);
    return;
  }
  // The length test above leaves room for the terminating zero copied along.
  std::memcpy(s->fd->szFullFile, full.c_str(), full.size() + 1);
  End(dlg, s, DID_OK);
}

// In front of the caller's procedure: the controls filled once the dialog is bound.
MRESULT EXPENTRY FileFront(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Bound reports fresh for the message on which the controls are to be filled; all others go
  // straight to the caller's procedure or the default one.
  bool fresh;
  FileDlg* s = static_cast<FileDlg*>(stddlg::Bound(hwnd, msg, &fresh));
  if (!fresh) return stddlg::Forward(s, WinDefFileDlgProc, hwnd, msg, mp1, mp2);
  HWND combo = Item(hwnd, DID_FILTER_CB);
  {
    Quiet q(s);
    WinSendMsg(combo, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(s->texts->all));
    // The entry for all files has index 0, so the caller's types count from 1. With the types
    // "Text" and "C" and the initial type "C", chosen becomes 2. The first match wins, and without
    // a match 0 stays.
    LONG chosen = 0, n = 1;
    for (PCSZ* pp = s->fd->papszITypeList; pp && *pp; ++pp, ++n) {
      WinSendMsg(combo, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(*pp));
      if (s->fd->pszIType && std::strcmp(*pp, s->fd->pszIType) == 0 && !chosen) chosen = n;
    }
    WinSendMsg(combo, LM_SELECTITEM, MPFROMLONG(chosen), MPFROMSHORT(TRUE));
    WinSetWindowText(combo, ItemText(combo, chosen).c_str());
    // The entry field's default limit of 257 is below the 259 characters a full name may have. The
    // wider limit lets a longer name be typed whole, so Confirm can complain about it; it has to
    // be set before the text.
    WinSendMsg(Item(hwnd, DID_FILENAME_ED), EM_SETTEXTLIMIT, MPFROMSHORT(1024), MPVOID);
    WinSetWindowText(Item(hwnd, DID_FILENAME_ED), s->name.c_str());
  }
  // The caller's procedure handles this message before the lists are filled, and so before the
  // first FDM_FILTER reaches it.
  MRESULT r = stddlg::Forward(s, WinDefFileDlgProc, hwnd, msg, mp1, mp2);
  // The window may be gone after the forwarded message.
  if (WinIsWindow(0, hwnd)) Fill(hwnd, s);
  return r;
}

}  // namespace

}  // namespace pm

using namespace pm;

extern "C" {

MRESULT APIENTRY WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FileDlg* s = Of(hwnd);
  // Without the dialog's state the messages get plain dialog handling.
  if (!s) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case FDM_FILTER:
    // By default each file is listed and each name accepted; a caller's procedure that wants
    // otherwise answers these itself.
    case FDM_VALIDATE:
      return MRFROMSHORT(TRUE);
    case WM_CONTROL: {
      USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
      if (id == DID_FILES_LB && (code == LN_SELECT || code == LN_ENTER)) {
        HWND files = Item(hwnd, DID_FILES_LB);
        LONG i = Selected(files);
        // Selecting copies the item into the name field, and LN_ENTER then confirms that text as
        // if OK had been pressed. An item ending in a backslash thus opens its directory.
        if (i >= 0) SetName(hwnd, s, ItemText(files, i));
        if (code == LN_ENTER && i >= 0) Confirm(hwnd, s);
      } else if (id == DID_DIRECTORY_LB && code == LN_ENTER) {
        HWND dirs = Item(hwnd, DID_DIRECTORY_LB);
        LONG i = Selected(dirs);
        // Resolve turns the ".." item into the parent directory.
        if (i >= 0) ChangeDir(hwnd, s, Resolve(s->dir, ItemText(dirs, i)));
      } else if (id == DID_FILTER_CB && code == CBN_EFCHANGE) {
        // A type chosen: the list again, under the name field's pattern when it holds one.
        std::string text = Text(Item(hwnd, DID_FILENAME_ED));
        // A pattern with a path in front is left for Confirm, which resolves and checks the
        // directory.
        if (HasWild(text) && text.find_first_of("/\\") == std::string::npos) s->pattern = text;
        Fill(hwnd, s);
      }
      return nullptr;
    }
    default:
      // The lambda captures nothing and so looks the state up again from the window it is given.
      if (stddlg::DefaultCommand(hwnd, msg, mp1, DID_HELP_PB, &s->fd->lReturn, [](HWND h) { Confirm(h, Of(h)); }))
        return nullptr;
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

HWND APIENTRY WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild) {
  if (!pfild) return 0;
  FileDlg state;
  state.fd = pfild;
  state.record = pfild;
  state.proc = pfild->pfnDlgProc;
  state.texts = GermanTexts() ? &kGerman : &kEnglish;
  std::string cwd = CurrentDir();
  state.dir = cwd;
  if (pfild->pszIDrive && *pfild->pszIDrive) {
    // A relative starting directory is taken from the current one. If it does not exist the call
    // fails, unlike a bad directory in szFullFile below, which is ignored.
    state.dir = Resolve(cwd, pfild->pszIDrive);
    if (!IsDirectory(state.dir)) return 0;
  }
  // Bounded by the array's size, in case the caller's name has no terminating zero.
  std::string init(pfild->szFullFile, strnlen(pfild->szFullFile, CCHMAXPATH));
  size_t sep = init.find_last_of("/\\");
  if (sep != std::string::npos) {
    std::string dir = Resolve(state.dir, init.substr(0, sep + 1));
    if (IsDirectory(dir)) state.dir = dir;
    // The directory part goes even when it was not found; the name field starts with the last part
    // alone.
    init.erase(0, sep + 1);
  }
  state.name = init;
  state.pattern = HasWild(init) ? init : std::string("*");
  pfild->lReturn = 0;

  const Texts& t = *state.texts;
  // FDS_OPEN_DIALOG wins when both flags are set, and with neither the dialog also opens files.
  bool save = !(pfild->fl & FDS_OPEN_DIALOG) && (pfild->fl & FDS_SAVEAS_DIALOG);
  std::string title = pfild->pszTitle && *pfild->pszTitle ? pfild->pszTitle : (save ? t.save : t.open);
  Layout l;
  const LONG margin = 10, gap = 8, clientW = 460;
  LONG labelW = 0;
  // The label column takes the widest of the three labels, so the fields line up in either
  // language.
  for (const char* s : {t.name, t.type, t.dir}) labelW = std::max(labelW, Layout::TextWidth(s) + 8);
  LONG fieldX = margin + labelW, fieldW = clientW - fieldX - margin;
  // Two equal columns with a gap between them: (460 - 20 - 8) / 2 = 216.
  LONG colW = (clientW - 2 * margin - gap) / 2;
  LONG listH = 10 * l.lineH + 4;
  LONG rowName = margin, rowType = rowName + l.editH + gap, rowDir = rowType + l.editH + gap;
  LONG rowHead = rowDir + l.lineH + gap, rowLists = rowHead + l.lineH + 2;
  LONG rowButtons = rowLists + listH + gap + 2;
  // The height is known once the last row is placed, and the template below reads l.cx and l.cy.
  l.Frame(clientW, rowButtons + l.buttonH + margin);

  DlgTemplateWriter w(title, FS_NOBYTEALIGN | FS_DLGBORDER | FS_SCREENALIGN, 0, 0, l.cx, l.cy, 0,
                      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
  // The labels sit in the middle of their field's line.
  LONG shift = (l.editH - l.lineH) / 2;
  l.Label(w, t.name, margin, rowName + shift, labelW - 4, kLabelId);
  // The controls are written in the order in which Tab visits them. Each one starts its own group,
  // so the arrow keys do not move from one control to the next.
  w.Add(WC_ENTRYFIELD, "", ES_MARGIN | ES_AUTOSCROLL | WS_VISIBLE | WS_TABSTOP | WS_GROUP, l.X(fieldX),
        l.Y(rowName, l.editH), fieldW, l.editH, DID_FILENAME_ED);
  l.Label(w, t.type, margin, rowType + shift, labelW - 4, kLabelId + 1);
  w.Add(WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP | WS_GROUP, l.X(fieldX),
        l.Y(rowType, l.editH), fieldW, l.editH, DID_FILTER_CB);
  l.Label(w, t.dir, margin, rowDir, labelW - 4, kLabelId + 2);
  l.Label(w, "", fieldX, rowDir, fieldW, DID_DIRECTORY_TXT);
  l.Label(w, t.dirs, margin, rowHead, colW, kLabelId + 3);
  l.Label(w, t.files, margin + colW + gap, rowHead, colW, kLabelId + 4);
  w.Add(WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP, l.X(margin), l.Y(rowLists, listH), colW, listH,
        DID_DIRECTORY_LB);
  // When saving, the file list is shown but disabled unless the caller asks for it.
  bool filesUsable = !save || (pfild->fl & FDS_ENABLEFILELB);
  w.Add(WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | (filesUsable ? 0 : WS_DISABLED),
        l.X(margin + colW + gap), l.Y(rowLists, listH), colW, listH, DID_FILES_LB);
  l.Buttons(w, margin, rowButtons, t.ok, t.cancel, t.help, (pfild->fl & FDS_HELPBUTTON) ? DID_HELP_PB : 0);
  // FileFront is the window's procedure here; the caller's own travels in state.proc.
  HWND dlg = stddlg::Open(hwndParent, hwndOwner, FileFront, w.Bytes(), state, (pfild->fl & FDS_CENTER) != 0,
                          DID_FILENAME_ED);
  // Any end other than OK is reported as DID_CANCEL, so the caller has two results to tell apart
  // once a dialog was made.
  if (dlg && pfild->lReturn != DID_OK) pfild->lReturn = DID_CANCEL;
  return dlg;
}

}  // extern "C"
