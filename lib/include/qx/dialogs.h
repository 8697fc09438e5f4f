// Standard dialogs: message boxes.
//
//   1. Message boxes    MSGBOX_* styles, MSGRET_* answers; MessBox and the preset boxes
//                       InfoBox, WarningBox, ErrorBox, QueryBox
//   2. System dialogs   SystemDialog, the base of the platform's standard dialogs
//   3. Font dialog      FontDialog
//   4. File dialog      FileDialog, WINSTYLE_OPEN
#pragma once
#include <qx/window.h>
#include <tools/link.h>

class Printer;

// ==== 1. Message boxes ====

#define MSGBOX_OK ((USHORT)0x0010)
#define MSGBOX_OKCANCEL ((USHORT)0x0020)
#define MSGBOX_YESNO ((USHORT)0x0040)
#define MSGBOX_YESNOCANCEL ((USHORT)0x0080)
#define MSGBOX_RETRYCANCEL ((USHORT)0x0100)
#define MSGBOX_DEFOK ((USHORT)0x0200)
#define MSGBOX_DEFCANCEL ((USHORT)0x0400)
#define MSGBOX_DEFRETRY ((USHORT)0x0800)
#define MSGBOX_DEFYES ((USHORT)0x1000)
#define MSGBOX_DEFNO ((USHORT)0x2000)
#define MSGBOX_SYSMODAL ((USHORT)0x4000)

#define MSGRET_CANCEL 0
#define MSGRET_OK 1
#define MSGRET_YES 2
#define MSGRET_NO 3
#define MSGRET_RETRY 4

// A short message with fixed buttons, shown by the platform's message box; no window of its
// own. Without any button bit the box has an OK button.
class MessBox : public ModalDialog {
 public:
  MessBox(Window* pParent, USHORT nStyle, const String& rTitle, const String& rMessage);
  // The record: two style words, the help id (high, low), a system modal flag, 10 bytes,
  // then the title, the message and the help text.
  MessBox(Window* pParent, const ResId& rResId);
  ~MessBox() override;

  void SetMessText(const String& rText) { maMessText = rText; }
  String GetMessText() const { return maMessText; }
  // Buttons keep their platform texts.
  void SetButtonText(USHORT nButton, const String& rText);

  // Shows the box; MSGRET_* of the button pressed (MSGRET_CANCEL for a closed box).
  short Execute() override;

  // The platform message box style (MB_*).
  ULONG GetPMStyle() const { return mnPMStyle; }
  const String& GetTitle() const { return maTitle; }

 protected:
  // For the preset boxes: the application window's text becomes the title and the icon is
  // added to the platform style.
  void ImplPreset(ULONG nIcon);

 private:
  void ImplInitStyle(USHORT nStyle);
  BOOL ImplReadRes(USHORT& rStyle);

  String maTitle;
  String maMessText;
  ULONG mnPMStyle = 0;
  BOOL mbResOk = TRUE;  // FALSE: a broken record, no box is shown
};

// A message box with the information icon and an OK button.
class InfoBox : public MessBox {
 public:
  InfoBox(Window* pParent, const String& rMessage);
  InfoBox(Window* pParent, const ResId& rResId);
};

// A message box with the warning icon and the buttons its style chooses.
class WarningBox : public MessBox {
 public:
  WarningBox(Window* pParent, USHORT nStyle, const String& rMessage);
  WarningBox(Window* pParent, const ResId& rResId);
};

// A message box with the error icon and the buttons its style chooses.
class ErrorBox : public MessBox {
 public:
  ErrorBox(Window* pParent, USHORT nStyle, const String& rMessage);
  ErrorBox(Window* pParent, const ResId& rResId);
};

// A message box with the query icon and the buttons its style chooses.
class QueryBox : public MessBox {
 public:
  QueryBox(Window* pParent, USHORT nStyle, const String& rMessage);
  QueryBox(Window* pParent, const ResId& rResId);
};

// ==== 2. System dialogs ====

// The base of the standard dialogs that the platform runs: a modal dialog whose own frame is
// never shown. The push buttons, Controls, FixedBitmaps and FixedIcons the application makes
// in it are kept in its control list and appear inside the platform dialog while it runs, in
// a row along its bottom edge; their handlers run as in any dialog.
class SystemDialog : public ModalDialog {
 public:
  SystemDialog(short nType, Window* pParent, WindowStyle nStyle);
  // A modal dialog record (type 0x13B unless the derived class gives its own).
  SystemDialog(Window* pParent, const ResId& rResId);
  // Deletes the control list, not the controls (they are the application's).
  ~SystemDialog() override;

  // The listed controls, or null before the first.
  Container* GetControlList() const { return mpControlList; }

 protected:
  SystemDialog(Window* pParent, const ResId& rResId, ResKeep);

  // Execute's frame for a platform dialog: the executing dialog, the modal mode and the
  // standard-dialog state; ImplLeaveStdDlg undoes it and answers the value a handler gave
  // EndDialog meanwhile, else nAnswer.
  void ImplEnterStdDlg();
  short ImplLeaveStdDlg(short nAnswer);
  // The platform owner of the standard dialog.
  HWND ImplStdDlgOwner() const;
  // What FileDlgProc and FontDlgProc share: WM_INITDLG and WM_DESTROY move the listed
  // controls in and out, WM_COMMAND and WM_CONTROL of ids from 500 reach the controls,
  // WM_HELP calls RequestHelp, WM_CONTROLPOINTER answers the wait or the application's
  // pointer. TRUE when the message was taken, with its answer.
  BOOL ImplStdDlgMsg(HWND hDlg, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult);
  // The language of the built-in texts: TRUE for German.
  static BOOL ImplGerman();

 private:
  friend struct SystemDialogAccess;
  void ImplInitSystemDialog();
  void ImplPlaceControls(HWND hDlg);
  void ImplReturnControls();

  Container* mpControlList;
  // The height the listed controls added to the running platform dialog, and how many of
  // them it holds; cleared at construction.
  LONG mnAddedHeight;
  ULONG mnPlaced;
  SystemDialog* mpSavedExec = nullptr;
};

// ==== 3. Font dialog ====

// Chooses a font through the platform's font dialog. Execute answers 1 when the user chose a
// font (then GetFont holds it, in the dialog's map mode), else 0.
class FontDialog : public SystemDialog {
 public:
  FontDialog(Window* pParent, WindowStyle nStyle = 0);
  FontDialog(Window* pParent, const ResId& rResId);
  ~FontDialog() override;

  Font ChangeFont(const Font& rFont);
  const Font& GetFont() const { return maFont; }
  // The printer whose fonts, device fonts included, are offered too (null: none).
  Printer* ChangePrinter(Printer* pPrinter);
  Printer* GetPrinter() const { return mpPrinter; }
  BOOL ChangeFixedFontsOnly(BOOL bFixed);
  BOOL IsFixedFontsOnly() const { return mbFixedOnly; }

  short Execute() override;

 private:
  friend struct FontDialogAccess;
  Font maFont;
  Printer* mpPrinter = nullptr;
  BOOL mbFixedOnly = FALSE;
};

MRESULT EXPENTRY FontDlgProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);

// ==== 4. File dialog ====

// The style bit of a dialog that opens files; without it the dialog saves.
#define WINSTYLE_OPEN ((WindowStyle)0x1000)

// Asks for a file to open or a name to save under through the platform's file dialog, with
// named filters, checks of the chosen name (its messages in English or German) and handlers.
class FileDialog : public SystemDialog, public LinkHdl {
 public:
  FileDialog(Window* pParent, WindowStyle nStyle);
  // After the dialog's fields: a mask; bit 0 the path, bit 1 a count and (name, pattern)
  // pairs, bit 2 the current filter's name.
  FileDialog(Window* pParent, const ResId& rResId);
  ~FileDialog() override;

  // TRUE when the user chose a file; GetPath then names it.
  short Execute() override;

  // During Execute it also goes into the name field and presses OK.
  void SetPath(const String& rPath);
  String GetPath() const;

  void SetDefaultExt(const String& rExt) { maDefExt = rExt; }
  const String& GetDefaultExt() const { return maDefExt; }

  // Inserted before a filter of the same name, else appended.
  void AddFilter(const String& rName, const String& rPattern);
  void RemoveFilter(const String& rName);
  void RemoveAllFilter();
  void SetCurFilter(const String& rName);
  String GetCurFilter() const;
  USHORT GetFilterCount() const;
  String GetFilterName(USHORT nPos) const;
  String GetFilterType(USHORT nPos) const;

  // The OK handler's answer decides whether a checked name is taken (TRUE without one).
  virtual long OK();
  virtual void FileSelect();
  virtual void FilterSelect();
  Link ChangeOKHdl(const Link& rLink);
  const Link& GetOKHdl() const { return maOKHdl; }
  Link ChangeFileSelectHdl(const Link& rLink);
  const Link& GetFileSelectHdl() const { return maFileSelectHdl; }
  Link ChangeFilterSelectHdl(const Link& rLink);
  const Link& GetFilterSelectHdl() const { return maFilterSelectHdl; }

  BOOL IsOpenMode() const { return mbOpen; }

 private:
  friend struct FileDialogAccess;
  void ImplInitFileDialog(WindowStyle nStyle);
  BOOL ImplReadRes();
  USHORT ImplFindFilter(const String& rName) const;

  String maPath;
  Container* mpFilterList = nullptr;
  USHORT mnCurFilter = 0xFFFF;
  BOOL mbOpen = FALSE;
  String maDefExt;
  String maAddedExt;
  String maFullName;
  BOOL mbInOK = FALSE;
  Link maOKHdl;
  Link maFileSelectHdl;
  Link maFilterSelectHdl;
  FILEDLG* mpFileDlg = nullptr;
  String maActivePattern;
  String maSelectedFilter;
};

MRESULT EXPENTRY FileDlgProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
