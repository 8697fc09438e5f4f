// File, Open and Save As through the standard file dialog, with filters for the showcase's
// picture files, and Format, Font through the standard font dialog for the notes window.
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

BOOL ShowcaseWindow::OpenPicture() {
  FileDialog aDlg(this, WINSTYLE_OPEN);
  aDlg.SetText(String("Open a picture"));
  AddPictureFilters(aDlg);
  aDlg.SetCurFilter(String("PM metafiles"));
  aDlg.SetDefaultExt(String("MET"));
  aDlg.SetPath(maPictureName.Len() ? maPictureName : String(msOutDir.c_str()) + "/");
  if (!aDlg.Execute()) return FALSE;
  String aName = aDlg.GetPath();
  HMF hLoaded = GpiLoadMetaFile(0, aName.GetStr());
  if (!hLoaded) {
    ErrorBox(this, MSGBOX_OK, String("This file holds no PM metafile.")).Execute();
    return FALSE;
  }
  GDIMetaFile aPicture;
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
  if (!maPicture.GetActionCount()) RecordPicture();
  GDIMetaFile aCopy = maPicture;
  Sysdepen::ConvertToSysMetaFile(aCopy);
  String aName = aDlg.GetPath();
  if (!Sysdepen::IsSysMetaFile(aCopy) || !GpiSaveMetaFile(Sysdepen::GethMetaFile(aCopy), aName.GetStr())) {
    ErrorBox(this, MSGBOX_OK, String("The picture could not be saved.")).Execute();
    return FALSE;
  }
  maPictureName = aName;
  return TRUE;
}

BOOL ShowcaseWindow::ChooseNotesFont() {
  if (!mpNotesWin) return FALSE;
  FontDialog aDlg(this);
  aDlg.SetText(String("Font of the notes"));
  aDlg.ChangeFont(mpNotesWin->GetTextFont());
  if (!aDlg.Execute()) return FALSE;
  mpNotesWin->ChangeTextFont(aDlg.GetFont());
  return TRUE;
}

Font NotesWindow::ChangeTextFont(const Font& rFont) {
  Font aOld = maTextFont;
  maTextFont = rFont;
  Invalidate();
  return aOld;
}
