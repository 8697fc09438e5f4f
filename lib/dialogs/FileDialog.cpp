// FileDialog: the named filters, Execute's analysis of the path, FileDlgProc with the checks
// of the chosen name and their messages, and the resource record.
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <tools/wldcrd.h>

#include "dialogs/DialogsImpl.h"
#include "resource/ResImpl.h"

namespace {

// Posted by the dialog procedure to itself: mp1 the control (the type or the file list).
constexpr ULONG kSelectMsg = 0x10C8;

// Allocated by AddFilter and owned by mpFilterList, which holds plain pointers: whoever takes one
// out must cast it back and delete it, as RemoveFilter does.
struct Filter {
  String maName;
  String maPattern;
};

// The values index kMessages, so both must keep the same order.
enum FileMessage { MSG_NOTFOUND = 0, MSG_CANTCREATE = 1, MSG_OVERWRITE = 2 };

struct MessageText {
  const char* mpEnglish;
  const char* mpGerman;  // code page 850
  ULONG mnStyle;
};

// The third text is split after \x81 because the following "be" would otherwise be read as more
// hex digits. Its MB_DEFBUTTON2 makes No the default, so a hasty Enter does not overwrite.
constexpr MessageText kMessages[] = {
    {"File not found", "Datei existiert nicht", MB_OK | MB_ERROR},
    {"Can't create File", "Datei kann nicht angelegt werden", MB_OK | MB_ERROR},
    {"File exists\nOverwrite File?", "Datei existiert\nDatei \x81" "berschreiben?", MB_YESNO | MB_QUERY | MB_DEFBUTTON2},
};

BOOL IsSep(char c) { return c == '\\' || c == '/'; }

BOOL HasWild(const String& r) { return r.Search('*') != STRING_NOTFOUND || r.Search('?') != STRING_NOTFOUND; }

// A drive's colon does not count as a separator, so "C:a.txt" has none and AnalyseFilePath takes
// it whole as a file.
USHORT LastSep(const String& r) {
  for (USHORT i = r.Len(); i-- > 0;)
    if (IsSep(r[i])) return i;
  return STRING_NOTFOUND;
}

// Whether the file services find anything in the directory rDir (directories included).
BOOL FindsAnything(const String& rDir) {
  String aSpec = rDir;
  if (!aSpec.Len() || !IsSep(aSpec[USHORT(aSpec.Len() - 1)])) aSpec += '\\';
  aSpec += "*.*";
  FILEFINDBUF3 aBuf;
  HDIR hDir = HDIR_CREATE;
  ULONG nCount = 1;
  APIRET nRc = DosFindFirst(aSpec.GetStr(), &hDir, FILE_DIRECTORY | FILE_READONLY | FILE_HIDDEN, &aBuf,
                            sizeof aBuf, &nCount, FIL_STANDARD);
  // Closing depends on the handle, not on the return code, so a handle that came back together
  // with an error is released too.
  if (hDir != HDIR_CREATE) DosFindClose(hDir);
  return nRc == 0 && nCount > 0;
}

// An attribute value of 0 is also what a plain file may have, so callers need pFound to tell it
// from a missing path.
ULONG Attributes(const String& rPath, BOOL* pFound) {
  FILESTATUS3 aStat;
  std::memset(&aStat, 0, sizeof aStat);
  *pFound = DosQueryPathInfo(rPath.GetStr(), FIL_STANDARD, &aStat, sizeof aStat) == 0;
  return *pFound ? aStat.attrFile : 0;
}

BOOL IsDirectory(const String& rPath) {
  BOOL bFound;
  ULONG nAttr = Attributes(rPath, &bFound);
  // The listing is a second chance for a path whose query fails or does not report a directory but
  // whose contents can still be found.
  return (bFound && (nAttr & FILE_DIRECTORY)) || FindsAnything(rPath);
}

// Opened for reading when it exists (deny none), and closed again.
BOOL Exists(const String& rName) {
  HFILE hFile = 0;
  ULONG nAction = 0;
  // FAIL_IF_NEW keeps the test from creating the file. Any failure to open gives FALSE, not just a
  // missing file.
  if (DosOpen(rName.GetStr(), &hFile, &nAction, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
              OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != 0)
    return FALSE;
  DosClose(hFile);
  return TRUE;
}

String WindowText(HWND hWnd) {
  char aBuf[1024];
  aBuf[0] = 0;
  if (hWnd) WinQueryWindowText(hWnd, sizeof aBuf, aBuf);
  return String(aBuf);
}

}  // namespace

namespace internal {

// The three characters after a pattern's first '.', or nothing when they hold a wildcard.
String FilterExtension(const String& rPattern) {
  USHORT nDot = rPattern.Search('.');
  if (nDot == STRING_NOTFOUND) return String();
  // Three characters may run into the next alternative, hence the cut at ';': "*.c;*.h" yields
  // "c;*" and then "c". "*.html" yields "htm", and "*.*" yields nothing.
  String aExt = rPattern.Copy(USHORT(nDot + 1), 3);
  USHORT nEnd = aExt.Search(';');
  if (nEnd != STRING_NOTFOUND) aExt.Erase(nEnd);
  if (!aExt.Len() || HasWild(aExt)) return String();
  return aExt;
}


// Both results are cleared first, so a path starting with '.' and without a separator leaves both
// empty. "C:\work\" gives the directory "C:\work"; "C:\work\*.txt" gives "C:\work" and the file
// "*.txt".
void AnalyseFilePath(const String& rPath, String& rDir, String& rFile) {
  rDir = String();
  rFile = String();
  USHORT nSep = LastSep(rPath);
  if (nSep == STRING_NOTFOUND) {
    if (!rPath.Len() || rPath[0] != '.') rFile = rPath;
  } else if (!HasWild(rPath) && (nSep + 1 == rPath.Len() || FindsAnything(rPath))) {
    rDir = rPath;
    while (rDir.Len() > 1 && IsSep(rDir[USHORT(rDir.Len() - 1)])) rDir.Erase(USHORT(rDir.Len() - 1));
  } else {
    // A separator in first place would leave an empty directory, so the root is named outright:
    // "/a.txt" becomes "/" and "a.txt".
    rDir = nSep == 0 ? String("/") : rPath.Copy(0, nSep);
    rFile = rPath.Copy(USHORT(nSep + 1));
  }
}

BOOL NeedsExtension(const String& rName) {
  // Dots in directory names must not count: "v1.2/notes" still needs an extension.
  USHORT nSep = LastSep(rName);
  String aFile = nSep == STRING_NOTFOUND ? rName : rName.Copy(USHORT(nSep + 1));
  return aFile.Search('.') == STRING_NOTFOUND;
}

}  // namespace internal

// Proc receives the running dialog's messages and hands a confirmed name to Validate. They share
// maSelectedFilter, maActivePattern and maAddedExt with Execute, which sets them before the dialog
// opens and reads the filter name and extension after it closes.
struct FileDialogAccess {
  static Filter* FilterAt(const FileDialog& r, USHORT n) {
    return r.mpFilterList ? static_cast<Filter*>(r.mpFilterList->GetObject(n)) : nullptr;
  }
  static HWND Running(FileDialog& r) { return DialogAccess::StdDlg(r); }

  static ULONG Message(FileDialog& r, HWND hDlg, FileMessage e) {
    const MessageText& t = kMessages[e];
    QXDATA* d = internal::Data();
    String aTitle = d && d->mpAppWin ? d->mpAppWin->GetText() : String();
    (void)r;
    return WinMessageBox(HWND_DESKTOP, hDlg, FileDialog::ImplGerman() ? t.mpGerman : t.mpEnglish,
                         aTitle.GetStr(), 0, t.mnStyle | MB_MOVEABLE);
  }

  // The extension for a name without one: the shown filter's, else the default.
  static String Extension(FileDialog& r) {
    USHORT n = r.ImplFindFilter(r.maSelectedFilter.Len() ? r.maSelectedFilter : String());
    // A selected name that matches no filter falls back to the current one. If that gives no
    // usable extension either, as with "*.*", maDefExt is returned.
    if (n == 0xFFFF) n = r.mnCurFilter;
    String aExt;
    if (Filter* p = FilterAt(r, n)) aExt = internal::FilterExtension(p->maPattern);
    return aExt.Len() ? aExt : r.maDefExt;
  }

  // The checks of a name the user confirmed; TRUE takes it.
  static BOOL Validate(FileDialog& r, HWND hDlg, String aName) {
    HWND hField = WinWindowFromID(hDlg, DID_FILENAME_ED);
    // A directory: into it, through the name field and OK once more.
    if (IsDirectory(aName)) {
      // The separator is added to the field's own text, and OK is sent again, so this procedure is
      // re-entered before the call returns. FALSE then rejects the first confirmation, which named
      // a directory.
      String aText = WindowText(hField);
      if (!aText.Len() || !IsSep(aText[USHORT(aText.Len() - 1)])) aText += '\\';
      WinSetWindowText(hField, aText.GetStr());
      WinSendMsg(hDlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      return FALSE;
    }
    // A name accepted here may still be refused by OK(). Without this reset its extension would be
    // appended by Execute to a different name confirmed later.
    r.maAddedExt = String();
    BOOL bExists = Exists(aName);
    USHORT nSep = LastSep(aName);
    if (r.mbOpen) {
      if (!bExists && internal::NeedsExtension(aName)) {
        String aExt = Extension(r);
        // With the filter "*.txt", a missing "notes" is tried as "notes.txt". The extension is
        // only remembered, because the platform's record keeps the name as typed and Execute has
        // to append it.
        if (aExt.Len() && Exists(aName + "." + aExt)) {
          r.maAddedExt = aExt;
          bExists = TRUE;
        }
      }
      if (!bExists) {
        Message(r, hDlg, MSG_NOTFOUND);
        return FALSE;
      }
    } else {
      BOOL bFound;
      ULONG nAttr = Attributes(aName, &bFound);
      // The directory to be written into: "." for a bare name and "/" for one directly below the
      // root.
      String aDir = nSep == STRING_NOTFOUND ? String(".") : nSep == 0 ? String("/") : aName.Copy(0, nSep);
      BOOL bDirFound;
      ULONG nDirAttr = Attributes(aDir, &bDirFound);
      // Refuses a read-only target, a missing or false directory, a new file in a read-only
      // directory, and a name that leaves no room for its terminator in CCHMAXPATH characters.
      BOOL bCant = (bFound && (nAttr & FILE_READONLY)) || !bDirFound || !(nDirAttr & FILE_DIRECTORY) ||
                   (!bFound && (nDirAttr & FILE_READONLY)) || aName.Len() >= CCHMAXPATH;
      if (bCant) {
        Message(r, hDlg, MSG_CANTCREATE);
        return FALSE;
      }
      // Asked after the checks above, so nobody confirms an overwrite that is then refused. Any
      // answer but Yes keeps the dialog open.
      if (bExists && Message(r, hDlg, MSG_OVERWRITE) != MBID_YES) return FALSE;
    }
    // While this flag is set, GetPath returns maFullName, so the handler sees the checked name
    // with its extension and not the raw field text. A result of 0 rejects the name.
    r.mbInOK = TRUE;
    r.maFullName = r.maAddedExt.Len() ? aName + "." + r.maAddedExt : aName;
    long nOK = r.OK();
    r.mbInOK = FALSE;
    r.maFullName = String();
    return nOK != 0;
  }

  // A break passes the message on to the platform's procedure at the end; a return keeps it from
  // getting there.
  static MRESULT Proc(FileDialog& r, HWND hDlg, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
    switch (nMsg) {
      case FDM_FILTER: {
        const char* pType = static_cast<const char*>(PVOIDFROMMP(mp2));
        // A file whose type equals the selected filter's name passes without a look at its
        // pattern.
        if (pType && *pType && r.maSelectedFilter.Len() && r.maSelectedFilter == pType) break;
        // A wildcard in the name field means that the user's own pattern is in force, so the
        // filter's pattern is not applied on top of it.
        if (r.maActivePattern.Len() && !HasWild(WindowText(WinWindowFromID(hDlg, DID_FILENAME_ED)))) {
          String aName(static_cast<const char*>(PVOIDFROMMP(mp1)));
          // maActivePattern is stored in upper case, so the name is raised too and case does not
          // matter. FALSE leaves the file out of the list.
          if (!WildCard(r.maActivePattern, ';').Matches(aName.Upper())) return MRFROMSHORT(FALSE);
        }
        break;
      }
      case FDM_VALIDATE:
        if (!Validate(r, hDlg, String(static_cast<const char*>(PVOIDFROMMP(mp1))))) return MRFROMSHORT(FALSE);
        break;
      case WM_CONTROL: {
        USHORT nId = SHORT1FROMMP(mp1);
        if (nId == DID_FILTER_CB && SHORT2FROMMP(mp1) == CBN_EFCHANGE) {
          r.maSelectedFilter = WindowText(WinWindowFromID(hDlg, DID_FILTER_CB));
          Filter* p = FilterAt(r, r.ImplFindFilter(r.maSelectedFilter));
          r.maActivePattern = p ? p->maPattern.Upper() : String();
          HWND hField = WinWindowFromID(hDlg, DID_FILENAME_ED);
          String aText = WindowText(hField);
          // A name already typed survives a change of filter; just an empty field or a pattern is
          // replaced, by the first alternative: "*.c;*.h" puts "*.c" there.
          if (!aText.Len() || HasWild(aText)) {
            String aFirst = p ? p->maPattern.GetToken(0, ';') : String("*");
            WinSetWindowText(hField, aFirst.GetStr());
          }
          // Posted, not called, so that FilterSelect runs after the platform has handled this
          // change itself.
          WinPostMsg(hDlg, kSelectMsg, MPFROMSHORT(nId), MPVOID);
        } else if (nId == DID_FILES_LB && SHORT2FROMMP(mp1) == LN_SELECT) {
          WinPostMsg(hDlg, kSelectMsg, MPFROMSHORT(nId), MPVOID);
        }
        break;
      }
      case kSelectMsg:
        if (SHORT1FROMMP(mp1) == DID_FILTER_CB) r.FilterSelect();
        else r.FileSelect();
        return 0;
      default:
        break;
    }
    return WinDefFileDlgProc(hDlg, nMsg, mp1, mp2);
  }
};

// ---- Construction ----

FileDialog::FileDialog(Window* pParent, WindowStyle nStyle) : SystemDialog(RSC_FILEDIALOG, pParent, nStyle) {
  ImplInitFileDialog(nStyle);
}

FileDialog::FileDialog(Window* pParent, const ResId& rResId)
    : SystemDialog(pParent, internal::TypedRes(rResId, RSC_FILEDIALOG), RES_KEEPOPEN) {
  ImplInitFileDialog(rResId.GetStyle());
  // Needs the record that RES_KEEPOPEN left open, so CloseRes must come after it.
  ImplReadRes();
  CloseRes();
}

void FileDialog::ImplInitFileDialog(WindowStyle nStyle) { mbOpen = (nStyle & WINSTYLE_OPEN) != 0; }

// After the dialog's fields: u16 mask; bit 0 the path; bit 1 a u16 count and (name, pattern)
// pairs; bit 2 the current filter's name. A broken record raises the resource error and
// leaves what was read before it.
BOOL FileDialog::ImplReadRes() {
  if (!IsResOpen()) return FALSE;
  ResMgr* pMgr = GetResManager();
  if (pMgr->GetLocalAvail() < 2) {
    internal::ResError();
    return FALSE;
  }
  const BYTE* p = static_cast<const BYTE*>(pMgr->GetPosition());
  USHORT nMask = internal::ReadU16(p);
  USHORT nPos = 2, nAvail = pMgr->GetLocalAvail();
  // Reads the string at nPos and moves nPos behind it. It fails on a negative length or when the
  // string would end past the record.
  auto str = [&](String& rOut) {
    long nLen = pMgr->GetStringLen(nPos);
    if (nLen < 0) return FALSE;
    rOut = String(reinterpret_cast<const char*>(p + nPos), USHORT(nLen));
    nPos = USHORT(nPos + ResMgr::GetStringSize(reinterpret_cast<const char*>(p + nPos)));
    return nPos <= nAvail ? TRUE : FALSE;
  };
  BOOL bOk = TRUE;
  String aPath, aCur;
  // Everything is gathered in locals first, so a record that breaks off halfway adds no filter and
  // changes no path.
  std::vector<std::pair<String, String>> aFilters;
  if (nMask & 1) bOk = str(aPath);
  if (bOk && (nMask & 2)) {
    if (nAvail - nPos < 2) {
      bOk = FALSE;
    } else {
      USHORT nCount = internal::ReadU16(p + nPos);
      nPos = USHORT(nPos + 2);
      for (USHORT i = 0; bOk && i < nCount; ++i) {
        String aName, aPattern;
        bOk = str(aName) && str(aPattern);
        if (bOk) aFilters.emplace_back(aName, aPattern);
      }
    }
  }
  if (bOk && (nMask & 4)) bOk = str(aCur);
  if (!bOk) {
    internal::ResError();
    return FALSE;
  }
  if (nMask & 1) maPath = aPath;
  // The filters must be in the list before SetCurFilter, which looks the name up there and would
  // otherwise find none.
  for (auto& [aName, aPattern] : aFilters) AddFilter(aName, aPattern);
  if (nMask & 4) SetCurFilter(aCur);
  pMgr->Increment(nPos);
  return TRUE;
}

FileDialog::~FileDialog() { RemoveAllFilter(); }

// ---- Filters ----

USHORT FileDialog::ImplFindFilter(const String& rName) const {
  for (USHORT i = 0; i < GetFilterCount(); ++i)
    if (FileDialogAccess::FilterAt(*this, i)->maName == rName) return i;
  return 0xFFFF;
}

USHORT FileDialog::GetFilterCount() const { return mpFilterList ? USHORT(mpFilterList->Count()) : 0; }

String FileDialog::GetFilterName(USHORT n) const {
  Filter* p = FileDialogAccess::FilterAt(*this, n);
  return p ? p->maName : String();
}

String FileDialog::GetFilterType(USHORT n) const {
  Filter* p = FileDialogAccess::FilterAt(*this, n);
  return p ? p->maPattern : String();
}

void FileDialog::AddFilter(const String& rName, const String& rPattern) {
  if (!mpFilterList) mpFilterList = new (std::nothrow) Container(1024, 16, 16);
  Filter* p = mpFilterList ? new (std::nothrow) Filter{rName, rPattern} : nullptr;
  if (!p) return;
  // A name already present is not replaced: the new filter goes in front of the old, so lookups
  // find the new one, and RemoveFilter brings the old one back.
  USHORT nAt = ImplFindFilter(rName);
  if (nAt == 0xFFFF) {
    mpFilterList->Insert(p);
    return;
  }
  mpFilterList->Insert(p, nAt);
  // The current index keeps naming the filter it named.
  if (mnCurFilter != 0xFFFF && mnCurFilter >= nAt) ++mnCurFilter;
}

void FileDialog::RemoveFilter(const String& rName) {
  USHORT nAt = ImplFindFilter(rName);
  if (nAt == 0xFFFF) return;
  delete static_cast<Filter*>(mpFilterList->Remove(ULONG(nAt)));
  // Removing the current filter leaves none current. Removing one before it shifts the index: with
  // 3 current, removing 1 makes it 2.
  if (mnCurFilter == nAt) mnCurFilter = 0xFFFF;
  else if (mnCurFilter != 0xFFFF && mnCurFilter > nAt) --mnCurFilter;
}

void FileDialog::RemoveAllFilter() {
  if (mpFilterList) {
    // The entries are deleted before their container, and the null pointer lets AddFilter start a
    // new list.
    for (ULONG i = 0; i < mpFilterList->Count(); ++i) delete static_cast<Filter*>(mpFilterList->GetObject(i));
    delete mpFilterList;
    mpFilterList = nullptr;
  }
  mnCurFilter = 0xFFFF;
}

// An unknown name leaves no filter current, as ImplFindFilter then returns 0xFFFF.
void FileDialog::SetCurFilter(const String& rName) { mnCurFilter = ImplFindFilter(rName); }

String FileDialog::GetCurFilter() const {
  if (HWND hDlg = DialogAccess::StdDlg(const_cast<FileDialog&>(*this))) {
    String aText = WindowText(WinWindowFromID(hDlg, DID_FILTER_CB));
    // The box's text counts while the dialog runs, but only if it names a known filter; otherwise
    // the stored index decides.
    if (ImplFindFilter(aText) != 0xFFFF) return aText;
  }
  return GetFilterName(mnCurFilter);
}

// ---- Path ----

void FileDialog::SetPath(const String& rPath) {
  maPath = rPath;
  // In a running dialog the path is entered as if typed and confirmed with OK.
  if (HWND hDlg = DialogAccess::StdDlg(*this)) {
    WinSetWindowText(WinWindowFromID(hDlg, DID_FILENAME_ED), rPath.GetStr());
    WinSendMsg(hDlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  }
}

String FileDialog::GetPath() const {
  if (mbInOK) return maFullName;
  if (HWND hDlg = DialogAccess::StdDlg(const_cast<FileDialog&>(*this))) {
    String aText = WindowText(WinWindowFromID(hDlg, DID_FILENAME_ED));
    // A field with a drive or a separator is returned as it stands. A bare name gets the shown
    // directory in front: "C:\work" and "a.txt" give "C:\work/a.txt".
    if (aText.Search(':') != STRING_NOTFOUND || LastSep(aText) != STRING_NOTFOUND) return aText;
    String aDir = WindowText(WinWindowFromID(hDlg, DID_DIRECTORY_TXT));
    if (aDir.Len() && !IsSep(aDir[USHORT(aDir.Len() - 1)])) aDir += '/';
    return aDir + aText;
  }
  return maPath;
}

// ---- Handlers ----

long FileDialog::OK() { return maOKHdl.IsSet() ? maOKHdl.Call(this) : 1; }
void FileDialog::FileSelect() { maFileSelectHdl.Call(this); }
void FileDialog::FilterSelect() { maFilterSelectHdl.Call(this); }
// The setters return the previous link, so a caller can put it back later.
Link FileDialog::ChangeOKHdl(const Link& r) { return std::exchange(maOKHdl, r); }
Link FileDialog::ChangeFileSelectHdl(const Link& r) { return std::exchange(maFileSelectHdl, r); }
Link FileDialog::ChangeFilterSelectHdl(const Link& r) { return std::exchange(maFilterSelectHdl, r); }

// ---- Execute ----

short FileDialog::Execute() {
  // Paired with ImplLeaveStdDlg at the end; an early return between them would skip that call.
  ImplEnterStdDlg();
  FILEDLG aDlg;
  std::memset(&aDlg, 0, sizeof aDlg);
  aDlg.pfnDlgProc = FileDlgProc;
  aDlg.fl = FDS_CENTER | FDS_FILTERUNION | (GetHelpId() ? FDS_HELPBUTTON : 0) |
            (mbOpen ? FDS_OPEN_DIALOG : FDS_SAVEAS_DIALOG | FDS_ENABLEFILELB);
  // aTitle, aDir and aNames are locals whose buffers the record points into, so they must live
  // until WinFileDlg returns.
  String aTitle = GetText().Copy(0, 128);
  if (aTitle.Len()) aDlg.pszTitle = aTitle.GetStr();

  // The path: an initial file, an initial directory, or both.
  String aDir, aFile;
  internal::AnalyseFilePath(maPath, aDir, aFile);

  // The filters' names, the current one shown first with its pattern active.
  std::vector<PCSZ> aNames;
  // These pointers lead into the Filter objects themselves, so a handler must not remove filters
  // while the dialog runs. The null entry ends the list.
  for (USHORT i = 0; i < GetFilterCount(); ++i) aNames.push_back(FileDialogAccess::FilterAt(*this, i)->maName.GetStr());
  aNames.push_back(nullptr);
  if (GetFilterCount()) aDlg.papszITypeList = aNames.data();
  maActivePattern = String();
  maSelectedFilter = String();
  if (Filter* p = FileDialogAccess::FilterAt(*this, mnCurFilter)) {
    aDlg.pszIType = p->maName.GetStr();
    maActivePattern = p->maPattern.Upper();
    maSelectedFilter = p->maName;
    if (!aFile.Len()) aFile = p->maPattern;
  }
  // A name the record cannot hold whole is not given at all.
  if (aFile.Len() < CCHMAXPATH) std::memcpy(aDlg.szFullFile, aFile.GetStr(), aFile.Len() + 1);
  if (aDir.Len()) aDlg.pszIDrive = aDir.GetStr();
  mpFileDlg = &aDlg;
  maAddedExt = String();
  HWND hOwner = ImplStdDlgOwner();
  // If the call fails, it is tried once more without the initial directory and file, in case those
  // were the cause.
  if (!WinFileDlg(HWND_DESKTOP, hOwner, &aDlg)) {
    aDlg.pszIDrive = nullptr;
    aDlg.szFullFile[0] = 0;
    WinFileDlg(HWND_DESKTOP, hOwner, &aDlg);
  }
  // The record is a local, so the member must not keep pointing to it.
  mpFileDlg = nullptr;
  short nAnswer = FALSE;
  if (aDlg.lReturn == DID_OK) {
    aDlg.szFullFile[CCHMAXPATH - 1] = 0;
    maPath = String(aDlg.szFullFile);
    if (maAddedExt.Len()) maPath += "." + maAddedExt;
    // The filter chosen in the dialog becomes the current one after OK alone; cancelling keeps the
    // earlier choice.
    USHORT nLast = ImplFindFilter(maSelectedFilter);
    if (maSelectedFilter.Len() && nLast != 0xFFFF) mnCurFilter = nLast;
    nAnswer = TRUE;
  }
  return ImplLeaveStdDlg(nAnswer);
}

MRESULT EXPENTRY FileDlgProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  // The lambda captures nothing, so it converts to the plain function pointer StdDlgHandler. Its
  // cast holds only if the dialog bound to this procedure is a FileDialog.
  return internal::StdDlgProc(hWnd, nMsg, mp1, mp2, WinDefFileDlgProc,
                             [](SystemDialog& r, HWND h, ULONG n, MPARAM a, MPARAM b) {
                               return FileDialogAccess::Proc(static_cast<FileDialog&>(r), h, n, a, b);
                             });
}
