// File, Open and Save As through the standard file dialog, with filters for the showcase's
// picture files, and Format, Font through the standard font dialog for the notes window.
#include "printing.h"
#include "showcase.h"

namespace {

// The picture files the showcase writes and reads: PM metafiles, and the PNG screens of the
// demo (listed, not opened).
void AddPictureFilters(FileDialog& rDlg) {
  rDlg.AddFilter(String("PM metafiles"), String("*.MET"));
  rDlg.AddFilter(String("Screens"), String("*.PNG"));
  rDlg.AddFilter(String("All pictures"), String("*.MET;*.PNG"));
}

}  // namespace

// Cancelling the dialog or failing to load returns FALSE before maImported and maPictureName are
// set, so both keep their earlier values.
BOOL ShowcaseWindow::OpenPicture() {
  FileDialog aDlg(this, WINSTYLE_OPEN);
  aDlg.SetText(String("Open a picture"));
  AddPictureFilters(aDlg);
  aDlg.SetCurFilter(String("PM metafiles"));
  aDlg.SetDefaultExt(String("MET"));
  // Starts at the last opened or saved picture. With no name yet, the trailing slash makes the
  // path the output folder without a file name.
  aDlg.SetPath(maPictureName.Len() ? maPictureName : String(msOutDir.c_str()) + "/");
  if (!aDlg.Execute()) return FALSE;
  String aName = aDlg.GetPath();
  HMF hLoaded = GpiLoadMetaFile(0, aName.GetStr());
  if (!hLoaded) {
    ErrorBox(this, MSGBOX_OK, String("This file holds no PM metafile.")).Execute();
    return FALSE;
  }
  GDIMetaFile aPicture;
  // The handle has to be in aPicture before the conversion, because ConvertToQXMetaFile works on
  // the GDIMetaFile and not on the handle.
  Sysdepen::SethMetaFile(aPicture, hLoaded);
  Sysdepen::ConvertToQXMetaFile(aPicture);
  maImported = aPicture;
  maPictureName = aName;
  ChangeScreen(1);
  return TRUE;
}

BOOL ShowcaseWindow::SavePictureAs() {
  FileDialog aDlg(this, 0);
  aDlg.SetText(String("Save the picture as"));
  AddPictureFilters(aDlg);
  aDlg.SetCurFilter(String("PM metafiles"));
  aDlg.SetPath(maPictureName.Len() ? maPictureName : String(msOutDir.c_str()) + "/picture-copy.met");
  if (!aDlg.Execute()) return FALSE;
  // Records the picture only if it holds no actions yet, so saving also works before anything has
  // recorded it. This comes after the dialog, so a cancelled one records nothing.
  if (!maPicture.GetActionCount()) RecordPicture();
  // The conversion is applied to a local copy, as maPicture is the object the window keeps using.
  GDIMetaFile aCopy = maPicture;
  Sysdepen::ConvertToSysMetaFile(aCopy);
  String aName = aDlg.GetPath();
  // IsSysMetaFile is tested first, so the handle is fetched and written only when the conversion
  // worked. A failed conversion and a failed write end in the same message.
  if (!Sysdepen::IsSysMetaFile(aCopy) || !GpiSaveMetaFile(Sysdepen::GethMetaFile(aCopy), aName.GetStr())) {
    ErrorBox(this, MSGBOX_OK, String("The picture could not be saved.")).Execute();
    return FALSE;
  }
  maPictureName = aName;
  return TRUE;
}

// Returns FALSE without showing a dialog while there is no notes window. The dialog starts from
// the font the notes have now.
BOOL ShowcaseWindow::ChooseNotesFont() {
  if (!mpNotesWin) return FALSE;
  FontDialog aDlg(this);
  aDlg.SetText(String("Font of the notes"));
  aDlg.ChangeFont(mpNotesWin->GetTextFont());
  if (!aDlg.Execute()) return FALSE;
  mpNotesWin->ChangeTextFont(aDlg.GetFont());
  return TRUE;
}

// Hands back the font used until now, so a caller can restore it later.
Font NotesWindow::ChangeTextFont(const Font& rFont) {
  Font aOld = maTextFont;
  maTextFont = rFont;
  Invalidate();
  return aOld;
}

BOOL ShowcaseWindow::ChoosePenColor() {
  ColorDialog aDlg(this);
  aDlg.ChangeColor(maPenColor);
  // aDlg lives on the stack, so the pointer to it is valid only while this method runs. It is
  // cleared right after Execute, before any return, and never outlives the dialog.
  mpRunningDlg = &aDlg;
  short nResult = aDlg.Execute();
  mpRunningDlg = nullptr;
  if (nResult != 1) return FALSE;
  maPenColor = aDlg.GetColor();
  Invalidate();
  return TRUE;
}

// Creates the printer at the first call and returns the same object afterwards, so the print and
// setup dialogs work on one printer. The print file is set only at creation.
Printer& ShowcaseWindow::GetPrinter() {
  if (!mpPrinter) {
    mpPrinter = new Printer;
    mpPrinter->SetPrintFile(String((msOutDir + "/89-print-dialog.pdf").c_str()), TRUE);
  }
  return *mpPrinter;
}

BOOL ShowcaseWindow::PrintWithDialog() {
  Printer& rPrinter = GetPrinter();
  PrintDialog aDlg(this);
  aDlg.ChangePrinter(&rPrinter);
  aDlg.ChangeFirstPage(1);
  aDlg.ChangeLastPage(3);
  aDlg.EnableRange();
  aDlg.EnableCollate();
  mpRunningDlg = &aDlg;
  short nResult = aDlg.Execute();
  mpRunningDlg = nullptr;
  if (nResult != 1) return FALSE;
  // Without a chosen range all three pages are printed, the same 1 to 3 the dialog was preset
  // with.
  USHORT nFirst = aDlg.IsRange() ? aDlg.GetFirstPage() : 1, nLast = aDlg.IsRange() ? aDlg.GetLastPage() : 3;
  // Noted before the captures so that ChangeScreen can put the same screen back after them.
  USHORT nShown = GetScreen();
  std::vector<Bitmap> aPages;
  // Pages count from 1 and screens from 0: a range of 2 to 3 captures screens 1 and 2. All
  // captures are finished before the job starts.
  for (USHORT n = nFirst; n <= nLast; ++n) aPages.push_back(CaptureScreen(USHORT(n - 1)));
  ChangeScreen(nShown);
  rPrinter.SetPageQueueSize(2);
  if (!rPrinter.StartJob(String("Showcase pages"))) return FALSE;
  for (USHORT i = 0; i < aPages.size(); ++i) {
    rPrinter.StartPage();
    // Keeps the page's number in the full set: with nFirst 2, the first captured bitmap (i = 0) is
    // printed as page 2.
    PrintScreenPage(rPrinter, aPages[i], USHORT(nFirst + i));
    rPrinter.EndPage();
  }
  return rPrinter.EndJob();
}

BOOL ShowcaseWindow::SetupPrinter() {
  PrinterSetupDialog aDlg(this);
  aDlg.ChangePrinter(&GetPrinter());
  // A control of the showcase's own: it goes below the dialog's controls.
  PushButton aAbout(&aDlg);
  aAbout.SetText(String("The printer writes PDF files into the demo folder"));
  aAbout.ChangeSizePixel(Size(120, 26));
  mpRunningDlg = &aDlg;
  short nResult = aDlg.Execute();
  mpRunningDlg = nullptr;
  return nResult == 1;
}
