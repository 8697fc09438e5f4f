// PrinterSetupDialog and PrintDialog: the library's own dialogs over a printer of the
// application. Positions and sizes are in app-font units:
//
//   set-up:  group "Printer" (6, 3, 150, 84) holding the printer list (12, 14, 138, 68);
//            OK (162, 6), Cancel (162, 24), "~Options..." (162, 42), Help (162, 60), 50 x 14;
//            output 218 x 93
//   print:   group "Range" (6, 3, 120, 62): "~All" (12, 14), "~Selection" (12, 26), "~Range"
//            (12, 38), 100 x 10; "~From" (12, 51, 22, 8) and its field (34, 49, 34, 12), "~To"
//            (72, 51, 16, 8) and its field (88, 49, 34, 12);
//            group "Options" (132, 3, 138, 62): the printer (138, 14, 126, 10), "~File" (138,
//            26, 40, 10) and the file name (180, 25, 84, 12), "~Copies" (138, 40, 50, 8) and
//            its field (190, 38, 36, 12), "Co~llate Copies" (138, 51, 126, 10);
//            OK (6, 70), Cancel (60, 70), "Set~up..." (114, 70), Help (168, 70), 50 x 14;
//            output 276 x 90
//
// The application's controls go in a column below the lowest of these, the dialog growing to
// hold them.
#include <algorithm>
#include <new>
#include <vector>

#include "dialogs/DialogsImpl.h"
#include "dialogs/PrintImpl.h"
#include "resource/ResImpl.h"

namespace {

// The captions of both dialogs in one language. The tables below fill it by position, so a new
// field needs its text at the same place in both; a text left out at the end would be a null
// pointer.
struct Texts {
  const char* mpSetupTitle;
  const char* mpPrinter;
  const char* mpOptionsButton;
  const char* mpPrintTitle;
  const char* mpRange;
  const char* mpAll;
  const char* mpSelection;
  const char* mpRangeRadio;
  const char* mpFrom;
  const char* mpTo;
  const char* mpOptions;
  const char* mpFile;
  const char* mpCopies;
  const char* mpCollate;
  const char* mpSetup;
};
// German in code page 850.
const Texts kEnglish = {"Printer Setup", "Printer", "~Options...", "Print", "Range", "~All",
                        "~Selection", "~Range", "~From", "~To", "Options", "~File", "~Copies",
                        "Co~llate Copies", "Set~up..."};
// The hex escape ends at the n because that is no hex digit. A letter from a to f right behind it
// would be read as part of the escape, and the literal would have to be split there.
const Texts kGerman = {"Drucker Einstellungen", "Drucker", "~Optionen...", "Drucken", "Bereich",
                       "~Alle", "~Markierung", "~Bereich", "~von", "b~is", "Optionen", "~Datei",
                       "~Kopien", "~Zusammenh\x84ngende Kopien", "~Einstellungen..."};


// In app-font units, which PlaceAppFont converts; the two constants below are used on converted
// values and are not scaled.
constexpr short kButtonW = 50, kButtonH = 14;
// Between the application's controls, and around them, in pixels.
constexpr long kColumnGap = 4;
// Added to the measured text width of an application's control, for the space a control needs
// besides its text.
constexpr long kTextRoom = 12;

// No printer (or one that stands for none: the system has no printers), or one in a job.
BOOL Refused(const Printer* p) {
  // The null test comes first because the others use p. Both Execute methods ask this before they
  // touch a control and return 0 if it holds, the same answer as for a dialog without its
  // controls.
  return !p || !p->GetPrinterName().Len() || p->IsJobActive() || p->IsPrinting();
}

// Leaves rTo with its own setup when rFrom has none or cannot deliver it. Callers compare the two
// printer names first, so that a setup only passes between printers of the same name.
void CopyJobSetup(Printer& rFrom, Printer& rTo) {
  JobSetup aSetup;
  if (rFrom.GetJobSetupSize() && rFrom.GetJobSetup(&aSetup)) rTo.SetJobSetup(&aSetup);
}

// A working printer of the same printer as rPrinter, with a copy of its job setup.
Printer* WorkingCopy(Printer& rPrinter) {
  // The caller owns the result, which is null when memory runs out.
  Printer* p = new (std::nothrow) Printer(rPrinter.GetPrinterName());
  // The name is asked back from the new printer rather than assumed. If it differs, the copy is
  // still returned, but with the setup it was made with.
  if (p && p->GetPrinterName() == rPrinter.GetPrinterName()) CopyJobSetup(rPrinter, *p);
  return p;
}

// The dialog's own controls.
std::vector<Window*> OwnControls(ImplPrintDlg& r) {
  // Both dialogs share ImplPrintDlg and each fills just its own part, so the null members are left
  // out. A new standard control must be added here, or Resize will not hold its place and
  // PlaceOwnControls will not count its bottom edge.
  std::vector<Window*> v;
  for (Window* p : std::initializer_list<Window*>{
           r.mpOK.get(), r.mpCancel.get(), r.mpHelp.get(), r.mpPrinterBox.get(), r.mpPrinters.get(),
           r.mpOptions.get(), r.mpRangeBox.get(), r.mpAll.get(), r.mpSelection.get(), r.mpRange.get(),
           r.mpFromLabel.get(), r.mpFrom.get(), r.mpToLabel.get(), r.mpTo.get(), r.mpOptionsBox.get(),
           r.mpPrinter.get(), r.mpFile.get(), r.mpFileName.get(), r.mpCopiesLabel.get(), r.mpCopies.get(),
           r.mpCollate.get(), r.mpSetup.get()})
    if (p) v.push_back(p);
  return v;
}

// The dialog's output size, its own controls kept at their places from the top edge.
void Resize(Window& rDlg, ImplPrintDlg& r, const Size& rSize) {
  // The positions have to be read before the size changes, since they are what is written back
  // afterwards. The application's controls are not in this list, so a caller must place them after
  // the resize.
  std::vector<Window*> aOwn = OwnControls(r);
  std::vector<Point> aPos;
  for (Window* p : aOwn) aPos.push_back(p->GetPosPixel());
  rDlg.ChangeOutputSizePixel(rSize);
  for (size_t i = 0; i < aOwn.size(); ++i) aOwn[i]->ChangePosPixel(aPos[i]);
}

// Help only with a help id; the application's controls in a column below the dialog's own
// controls, each as wide as its text needs, the dialog grown to hold them.
void PlaceOwnControls(SystemDialog& rDlg, ImplPrintDlg& rImpl) {
  // Decided at each Execute and not at construction, because the help id can be set in between.
  if (rImpl.mpHelp) {
    if (rDlg.GetHelpId())
      rImpl.mpHelp->Show();
    else
      rImpl.mpHelp->Hide();
  }
  // Back to the size from ImplInit first. Otherwise a second Execute would start from the height
  // the first one had grown to, and a dialog whose application controls are gone would stay too
  // large.
  Resize(rDlg, rImpl, rImpl.maBaseSize);
  Container* pList = rDlg.GetControlList();
  if (!pList || !pList->Count()) return;
  // Below the lowest standard control that shows.
  long nY = 0;
  // A hidden Help button does not count. In the set-up dialog the printer group decides with 3 +
  // 84 = 87 units, in the print dialog the button row with 70 + 14 = 84; the comparison itself is
  // made in pixels.
  for (Window* p : OwnControls(rImpl))
    if (p != rImpl.mpHelp.get() || rDlg.GetHelpId()) nY = std::max(nY, long(p->GetPosPixel().Y() + p->GetSizePixel().Height()));
  // The same left edge as the dialogs' first group box.
  long nX = rDlg.LogicToPixel(Point(6, 0), MapMode(MAP_APPFONT)).X();
  long nWidth = rImpl.maBaseSize.Width();
  nY += kColumnGap;
  struct Placed {
    Window* mpWin;
    long mnY, mnW;
  };
  // Two passes: the first only computes, because the final size is known after the last control,
  // and the controls are moved once the dialog has that size.
  std::vector<Placed> aPlaced;
  for (ULONG i = 0; i < pList->Count(); ++i) {
    Window* p = static_cast<Window*>(pList->GetObject(i));
    if (!p) continue;
    long nText = p->GetTextSize(p->GetText()).Width() + kTextRoom;
    // A control is widened but never narrowed: one 60 pixels wide with a text of 80 gets 80 + 12 =
    // 92, one already 150 wide stays so. With the same text, a further Execute therefore changes
    // nothing.
    long nW = std::max(long(p->GetSizePixel().Width()), nText);
    aPlaced.push_back({p, nY, nW});
    nY += p->GetSizePixel().Height() + kColumnGap;
    nWidth = std::max(nWidth, nX + nW + kColumnGap);
  }
  // nY is now where a next control would go, so one gap remains below the last. With the standard
  // controls ending at 100, two controls 20 high go to 104 and 128, and the output height is 152.
  // The width is at least the base width.
  Resize(rDlg, rImpl, Size(short(nWidth), short(nY)));
  for (const Placed& a : aPlaced) {
    a.mpWin->SetPosSizePixel(Point(short(nX), short(a.mnY)), Size(short(a.mnW), a.mpWin->GetSizePixel().Height()));
    a.mpWin->Show();
  }
}

}  // namespace

namespace internal {

// For standard controls only: what passes through here is taken off the control list again.
// PlaceOwnControls and PrinterSetupDialog::Execute rely on the list holding nothing but the
// application's controls.
void PlaceAppFont(SystemDialog& rDlg, Window& rWin, short x, short y, short w, short h) {
  MapMode aApp(MAP_APPFONT);
  rWin.SetPosSizePixel(rDlg.LogicToPixel(Point(x, y), aApp), rDlg.LogicToPixel(Size(w, h), aApp));
  rWin.Show();
  // The dialog's own controls are not the application's.
  if (Container* pList = SystemDialogAccess::ControlList(rDlg)) pList->Remove(static_cast<void*>(&rWin));
}

// Called before the controls are created, so that they inherit the font from the dialog. Does
// nothing if the dialog has no platform window.
void SetDialogFont(Window& rDlg) {
  static const char kFont[] = "8.Helv";
  HWND h = rDlg.GethFrameWnd() ? rDlg.GethFrameWnd() : rDlg.GethWnd();
  if (!h) return;
  // The size counts the terminating zero, which the platform expects as part of the value; it is
  // right only while kFont is an array and not a pointer.
  WinSetPresParam(h, PP_FONTNAMESIZE, sizeof kFont, (PVOID)kFont);
}

}  // namespace internal

// ==== PrinterSetupDialog ====

PrinterSetupDialog::PrinterSetupDialog(Window* pParent, WindowStyle nStyle)
    : SystemDialog(RSC_PRINTERSETUPDIALOG, pParent, WindowStyle(nStyle | WINSTYLE_MOVEABLE)) {
  ImplInit();
}

PrinterSetupDialog::PrinterSetupDialog(Window* pParent, const ResId& rResId)
    : SystemDialog(pParent, internal::TypedRes(rResId, RSC_PRINTERSETUPDIALOG), RES_KEEPOPEN) {
  // RES_KEEPOPEN made the base leave the record open. It is closed before ImplInit creates the
  // standard controls, none of which comes from the record.
  CloseRes();
  ImplInit();
}

// The common end of both constructors. If the allocation fails, mpImpl stays null, and ImplOptions
// and Execute test for that before they use a control.
void PrinterSetupDialog::ImplInit() {
  mpImpl = new (std::nothrow) ImplPrintDlg;
  if (!mpImpl) return;
  const Texts& t = ImplGerman() ? kGerman : kEnglish;
  ImplPrintDlg& r = *mpImpl;
  // A title that came with the record is kept.
  if (!GetText().Len()) SetText(String(t.mpSetupTitle));
  // Kept in pixels, because PlaceOwnControls returns to it at the start of each run.
  r.maBaseSize = LogicToPixel(Size(218, 93), MapMode(MAP_APPFONT));
  ChangeOutputSizePixel(r.maBaseSize);
  internal::SetDialogFont(*this);
  r.mpPrinterBox = std::make_unique<GroupBox>(this);
  r.mpPrinterBox->SetText(String(t.mpPrinter));
  internal::PlaceAppFont(*this, *r.mpPrinterBox, 6, 3, 150, 84);
  r.mpPrinters = std::make_unique<ListBox>(this, WINSTYLE_BORDER | WINSTYLE_TABSTOP | WINSTYLE_GROUP);
  r.mpPrinters->ChangeDoubleClickHdl(LINK(this, PrinterSetupDialog, ImplSelect));
  internal::PlaceAppFont(*this, *r.mpPrinters, 12, 14, 138, 68);
  r.mpOK = std::make_unique<OKButton>(this, WINSTYLE_DEFBUTTON | WINSTYLE_TABSTOP | WINSTYLE_GROUP);
  internal::PlaceAppFont(*this, *r.mpOK, 162, 6, kButtonW, kButtonH);
  r.mpCancel = std::make_unique<CancelButton>(this, WINSTYLE_TABSTOP);
  internal::PlaceAppFont(*this, *r.mpCancel, 162, 24, kButtonW, kButtonH);
  r.mpOptions = std::make_unique<PushButton>(this, WINSTYLE_TABSTOP);
  r.mpOptions->SetText(String(t.mpOptionsButton));
  r.mpOptions->ChangeClickHdl(LINK(this, PrinterSetupDialog, ImplOptions));
  internal::PlaceAppFont(*this, *r.mpOptions, 162, 42, kButtonW, kButtonH);
  r.mpHelp = std::make_unique<HelpButton>(this, WINSTYLE_TABSTOP);
  internal::PlaceAppFont(*this, *r.mpHelp, 162, 60, kButtonW, kButtonH);
}

// The controls go with mpImpl here, while the dialog's window still exists; the base destructors
// run afterwards. mpPrinter belongs to the application and is not deleted.
PrinterSetupDialog::~PrinterSetupDialog() {
  delete mpWorkPrinter;
  mpWorkPrinter = nullptr;
  delete mpImpl;
  mpImpl = nullptr;
}

// Returns the printer set before. The dialog owns neither of the two, and the new one must stay
// alive for as long as the dialog may use it.
Printer* PrinterSetupDialog::ChangePrinter(Printer* pPrinter) { return std::exchange(mpPrinter, pPrinter); }

// A double click on a printer is its options.
long PrinterSetupDialog::ImplSelect(ListBox*) { return ImplOptions(nullptr); }

// Lets the user change options on a working printer, never on mpPrinter itself, so that Cancel can
// drop them. Execute carries them over after OK.
long PrinterSetupDialog::ImplOptions(Button*) {
  if (!mpImpl || !mpPrinter) return 0;
  // With nothing selected in the list, the options are those of the current printer.
  String aName = mpImpl->mpPrinters->GetSelectEntryCount() ? mpImpl->mpPrinters->GetSelectEntry()
                                                            : mpPrinter->GetPrinterName();
  // Made at the first request and then reused, so that opening the options twice for one printer
  // continues from the first changes.
  if (!mpWorkPrinter) {
    mpWorkPrinter = new (std::nothrow) Printer(aName);
    if (!mpWorkPrinter) return 0;
    if (aName == mpPrinter->GetPrinterName()) CopyJobSetup(*mpPrinter, *mpWorkPrinter);
  } else if (mpWorkPrinter->GetPrinterName() != aName) {
    // Another printer was selected since the last call, so the working printer follows it. Its
    // earlier options are not kept: only the current printer's own setup is copied in again when
    // the user comes back to it.
    mpWorkPrinter->SelectPrinter(aName);
    if (aName == mpPrinter->GetPrinterName()) CopyJobSetup(*mpPrinter, *mpWorkPrinter);
  }
  mpWorkPrinter->Setup();
  return 0;
}

// Returns 1 when the choice was taken over and 0 when the printer is refused. mpPrinter is changed
// only after OK, apart from the short way for a single printer.
short PrinterSetupDialog::Execute() {
  if (Refused(mpPrinter) || !mpImpl) return 0;
  Container* pList = GetControlList();
  BOOL bOwn = pList && pList->Count();
  // With one printer there is nothing to choose, so its own set-up opens directly and the answer
  // is 1 whatever the user does there. Controls of the application need the dialog, so with them
  // it is shown even then.
  if (System::GetPrinterCount() <= 1 && !bOwn) {
    mpPrinter->Setup();
    return 1;
  }
  ImplPrintDlg& r = *mpImpl;
  // Filled anew for each run, as printers may have come or gone since the last.
  r.mpPrinters->Clear();
  for (USHORT i = 0, n = System::GetPrinterCount(); i < n; ++i) r.mpPrinters->InsertEntry(System::GetPrinterName(i));
  r.mpPrinters->SelectEntry(mpPrinter->GetPrinterName());
  PlaceOwnControls(*this, r);
  short nResult = ModalDialog::Execute();
  if (nResult == 1) {
    String aName = r.mpPrinters->GetSelectEntryCount() ? r.mpPrinters->GetSelectEntry() : mpPrinter->GetPrinterName();
    // An unchanged name skips the selection, so the printer is not set up afresh for nothing.
    if (aName != mpPrinter->GetPrinterName()) mpPrinter->SelectPrinter(aName);
    // Compared after the selection above. Options opened for printer A are dropped if the user
    // then picks B and presses OK.
    if (mpWorkPrinter && mpWorkPrinter->GetPrinterName() == mpPrinter->GetPrinterName())
      CopyJobSetup(*mpWorkPrinter, *mpPrinter);
  }
  // After any result, so that the next run starts from mpPrinter and not from options that were
  // cancelled.
  delete mpWorkPrinter;
  mpWorkPrinter = nullptr;
  return nResult;
}

// ==== PrintDialog ====

PrintDialog::PrintDialog(Window* pParent, WindowStyle nStyle)
    : SystemDialog(RSC_PRINTDIALOG, pParent, WindowStyle(nStyle | WINSTYLE_MOVEABLE)) {
  ImplInit();
}

PrintDialog::PrintDialog(Window* pParent, const ResId& rResId)
    : SystemDialog(pParent, internal::TypedRes(rResId, RSC_PRINTDIALOG), RES_KEEPOPEN) {
  CloseRes();
  ImplInit();
}

// Builds the dialog without values; Execute fills in the pages, the printer name and the states
// before each run. A failed allocation leaves mpImpl null, and Execute then returns 0.
void PrintDialog::ImplInit() {
  mpImpl = new (std::nothrow) ImplPrintDlg;
  if (!mpImpl) return;
  const Texts& t = ImplGerman() ? kGerman : kEnglish;
  ImplPrintDlg& r = *mpImpl;
  if (!GetText().Len()) SetText(String(t.mpPrintTitle));
  r.maBaseSize = LogicToPixel(Size(276, 90), MapMode(MAP_APPFONT));
  ChangeOutputSizePixel(r.maBaseSize);
  internal::SetDialogFont(*this);
  auto place = [this](Window& w, short x, short y, short cx, short cy) { internal::PlaceAppFont(*this, w, x, y, cx, cy); };
  // One handler serves the range buttons and the printer and file buttons, since ImplUpdateState
  // reads all the states again anyway.
  Link aRadio = LINK(this, PrintDialog, ImplRadio);
  r.mpRangeBox = std::make_unique<GroupBox>(this);
  r.mpRangeBox->SetText(String(t.mpRange));
  place(*r.mpRangeBox, 6, 3, 120, 62);
  // The group style opens the set of three buttons, and the one on mpFromLabel closes it.
  // mpPrinter and mpFileName bound the second set in the same way, so the order of creation
  // matters here.
  r.mpAll = std::make_unique<RadioButton>(this, WINSTYLE_GROUP | WINSTYLE_TABSTOP);
  r.mpSelection = std::make_unique<RadioButton>(this);
  r.mpRange = std::make_unique<RadioButton>(this);
  const char* aRangeTexts[] = {t.mpAll, t.mpSelection, t.mpRangeRadio};
  RadioButton* aRange[] = {r.mpAll.get(), r.mpSelection.get(), r.mpRange.get()};
  for (int i = 0; i < 3; ++i) {
    aRange[i]->SetText(String(aRangeTexts[i]));
    aRange[i]->ChangeClickHdl(aRadio);
    // The rows are 12 units apart: 14, 26 and 38.
    place(*aRange[i], 12, short(14 + 12 * i), 100, 10);
  }
  r.mpFromLabel = std::make_unique<FixedText>(this, WINSTYLE_GROUP);
  r.mpFromLabel->SetText(String(t.mpFrom));
  place(*r.mpFromLabel, 12, 51, 22, 8);
  r.mpFrom = std::make_unique<NumericField>(this, WINSTYLE_BORDER | WINSTYLE_SPIN | WINSTYLE_TABSTOP);
  place(*r.mpFrom, 34, 49, 34, 12);
  r.mpToLabel = std::make_unique<FixedText>(this);
  r.mpToLabel->SetText(String(t.mpTo));
  place(*r.mpToLabel, 72, 51, 16, 8);
  r.mpTo = std::make_unique<NumericField>(this, WINSTYLE_BORDER | WINSTYLE_SPIN | WINSTYLE_TABSTOP);
  place(*r.mpTo, 88, 49, 34, 12);
  r.mpOptionsBox = std::make_unique<GroupBox>(this);
  r.mpOptionsBox->SetText(String(t.mpOptions));
  place(*r.mpOptionsBox, 132, 3, 138, 62);
  r.mpPrinter = std::make_unique<RadioButton>(this, WINSTYLE_GROUP | WINSTYLE_TABSTOP);
  r.mpPrinter->ChangeClickHdl(aRadio);
  place(*r.mpPrinter, 138, 14, 126, 10);
  r.mpFile = std::make_unique<RadioButton>(this);
  r.mpFile->SetText(String(t.mpFile));
  r.mpFile->ChangeClickHdl(aRadio);
  place(*r.mpFile, 138, 26, 40, 10);
  r.mpFileName = std::make_unique<Edit>(this, WINSTYLE_BORDER | WINSTYLE_TABSTOP | WINSTYLE_GROUP);
  r.mpFileName->ChangeModifyHdl(LINK(this, PrintDialog, ImplFileModify));
  place(*r.mpFileName, 180, 25, 84, 12);
  r.mpCopiesLabel = std::make_unique<FixedText>(this);
  r.mpCopiesLabel->SetText(String(t.mpCopies));
  place(*r.mpCopiesLabel, 138, 40, 50, 8);
  r.mpCopies = std::make_unique<NumericField>(this, WINSTYLE_BORDER | WINSTYLE_SPIN | WINSTYLE_TABSTOP);
  // The same bounds to which Execute clamps the value it reads back.
  r.mpCopies->ChangeMin(1);
  r.mpCopies->ChangeMax(999);
  r.mpCopies->ChangeFirst(1);
  r.mpCopies->ChangeLast(999);
  place(*r.mpCopies, 190, 38, 36, 12);
  r.mpCollate = std::make_unique<CheckBox>(this, WINSTYLE_TABSTOP | WINSTYLE_GROUP);
  r.mpCollate->SetText(String(t.mpCollate));
  place(*r.mpCollate, 138, 51, 126, 10);
  r.mpOK = std::make_unique<OKButton>(this, WINSTYLE_DEFBUTTON | WINSTYLE_TABSTOP | WINSTYLE_GROUP);
  place(*r.mpOK, 6, 70, kButtonW, kButtonH);
  r.mpCancel = std::make_unique<CancelButton>(this, WINSTYLE_TABSTOP);
  place(*r.mpCancel, 60, 70, kButtonW, kButtonH);
  r.mpSetup = std::make_unique<PushButton>(this, WINSTYLE_TABSTOP);
  r.mpSetup->SetText(String(t.mpSetup));
  r.mpSetup->ChangeClickHdl(LINK(this, PrintDialog, ImplSetup));
  place(*r.mpSetup, 114, 70, kButtonW, kButtonH);
  r.mpHelp = std::make_unique<HelpButton>(this, WINSTYLE_TABSTOP);
  place(*r.mpHelp, 168, 70, kButtonW, kButtonH);
}

PrintDialog::~PrintDialog() {
  // The set-up dialog may still hold this pointer from ImplSetup; its destructor does not read it.
  delete mpWorkPrinter;
  mpWorkPrinter = nullptr;
  delete mpSetupDlg;
  mpSetupDlg = nullptr;
  delete mpImpl;
  mpImpl = nullptr;
}

Printer* PrintDialog::ChangePrinter(Printer* pPrinter) { return std::exchange(mpPrinter, pPrinter); }

// The range fields with "~Range"; the file name with "~File", and OK only with a name.
void PrintDialog::ImplUpdateState() {
  // Computes the states from the buttons and the file name alone, so it can be called at any time
  // and as often as needed. Execute calls it once the buttons are set, and the handlers after each
  // change.
  ImplPrintDlg& r = *mpImpl;
  BOOL bRange = r.mpRange->IsChecked();
  for (Window* p : {static_cast<Window*>(r.mpFrom.get()), static_cast<Window*>(r.mpTo.get())}) {
    if (bRange)
      p->Enable();
    else
      p->Disable();
  }
  BOOL bFile = r.mpFile->IsChecked();
  if (bFile)
    r.mpFileName->Enable();
  else
    r.mpFileName->Disable();
  // With the printer chosen the name plays no part, so an empty one does not block OK.
  if (!bFile || r.mpFileName->GetText().Len())
    r.mpOK->Enable();
  else
    r.mpOK->Disable();
}

long PrintDialog::ImplRadio(Button* pButton) {
  ImplUpdateState();
  // After the update, because the field is disabled until then and could not take the focus.
  if (pButton == mpImpl->mpRange.get()) mpImpl->mpFrom->GrabFocus();
  return 0;
}

long PrintDialog::ImplFileModify(Edit*) {
  ImplUpdateState();
  return 0;
}

// Runs the set-up dialog on a working printer, so that even its OK is provisional until the print
// dialog itself ends with OK.
long PrintDialog::ImplSetup(Button*) {
  if (!mpPrinter || !mpSetupDlg) return 0;
  // Kept for further clicks, so that a second set-up shows what the first one chose.
  if (!mpWorkPrinter && !(mpWorkPrinter = WorkingCopy(*mpPrinter))) return 0;
  // Set at each call, because Execute deletes the working printer at its end and the set-up dialog
  // outlives it.
  mpSetupDlg->ChangePrinter(mpWorkPrinter);
  Point aPos = GetPosPixel();
  mpSetupDlg->ChangePosPixel(Point(short(aPos.X() + 20), short(aPos.Y() + 20)));
  // Owned by the print dialog while it runs, so that this one waits for it.
  HWND hSetup = mpSetupDlg->GethFrameWnd();
  HWND hOldOwner = hSetup ? WinQueryWindow(hSetup, QW_OWNER) : 0;
  if (hSetup && GethFrameWnd()) WinSetOwner(hSetup, GethFrameWnd());
  mpSetupDlg->Execute();
  // The set-up dialog is kept for later runs, so its window gets its former owner back, provided
  // the window still exists.
  if (hSetup && WinIsWindow(0, hSetup)) WinSetOwner(hSetup, hOldOwner);
  // Right after Cancel too, since the working printer then still has its old name.
  mpImpl->mpPrinter->SetText(mpWorkPrinter->GetPrinterName());
  return 0;
}

short PrintDialog::Execute() {
  if (Refused(mpPrinter) || !mpImpl) return 0;
  // Made at the first run and then kept. Its parent is that of the print dialog, which is why
  // ImplSetup changes the owner. Without it the set-up button does nothing.
  if (!mpSetupDlg) mpSetupDlg = new (std::nothrow) PrinterSetupDialog(mpParent);
  ImplPrintDlg& r = *mpImpl;
  // Accepts the pages in either order: 9 and 2 give the bounds 2 to 9 for both fields.
  USHORT nFirst = std::min(mnFirstPage, mnLastPage), nLast = std::max(mnFirstPage, mnLastPage);
  for (NumericField* p : {r.mpFrom.get(), r.mpTo.get()}) {
    p->ChangeMin(nFirst);
    p->ChangeMax(nLast);
    p->ChangeFirst(nFirst);
    p->ChangeLast(nLast);
  }
  r.mpFrom->SetValue(nFirst);
  r.mpTo->SetValue(nLast);
  if (mbRangeEnabled)
    r.mpRange->Enable();
  else
    r.mpRange->Disable();
  if (mbSelectionEnabled)
    r.mpSelection->Enable();
  else
    r.mpSelection->Disable();
  // A run never starts with the page range chosen, even if the last one ended with it; it starts
  // with the selection if that is allowed and set, otherwise with all pages.
  r.mpRange->Check(FALSE);
  if (mbSelectionEnabled && mbSelection)
    r.mpSelection->Check(TRUE);
  else
    r.mpAll->Check(TRUE);
  r.mpPrinter->SetText(mpPrinter->GetPrinterName());
  r.mpFileName->SetText(mpPrinter->GetPrintFile());
  (mpPrinter->IsPrintToFile() ? r.mpFile : r.mpPrinter)->Check(TRUE);
  // A count of 0, as when none was set, is shown as 1.
  r.mpCopies->SetValue(mnCopies ? mnCopies : 1);
  if (mbCollateEnabled)
    r.mpCollate->Enable();
  else
    r.mpCollate->Disable();
  r.mpCollate->Check(mbCollate);
  // Must follow the settings above, as it derives the fields' and the OK button's states from
  // them.
  ImplUpdateState();
  PlaceOwnControls(*this, r);
  short nResult = ModalDialog::Execute();
  // After any other result the application's printer and the members read back here stay as they
  // were.
  if (nResult == 1) {
    // There is a working printer only if the set-up button was used.
    if (mpWorkPrinter) {
      if (mpWorkPrinter->GetPrinterName() != mpPrinter->GetPrinterName())
        mpPrinter->SelectPrinter(mpWorkPrinter->GetPrinterName());
      // Asked again, because the selection may not have led to that printer; its setup is then not
      // copied.
      if (mpWorkPrinter->GetPrinterName() == mpPrinter->GetPrinterName()) CopyJobSetup(*mpWorkPrinter, *mpPrinter);
    }
    // A value of 0 becomes 1 and one of 5000 becomes 999, so the conversion cannot overflow.
    mnCopies = USHORT(std::clamp(r.mpCopies->GetValue(), 1L, 999L));
    mbSelection = r.mpSelection->IsChecked();
    mbRange = r.mpRange->IsChecked();
    mbCollate = r.mpCollate->IsChecked();
    // Without a page range the two members keep the bounds the application gave.
    if (mbRange) {
      mnFirstPage = USHORT(r.mpFrom->GetValue());
      mnLastPage = USHORT(r.mpTo->GetValue());
    }
    // Comes after the printer and its job setup are settled, so that it applies to the printer
    // finally chosen. The name is passed even when printing to the printer; the flag decides.
    mpPrinter->SetPrintFile(r.mpFileName->GetText(), r.mpFile->IsChecked());
    // A job started now prints that many copies.
    mpPrinter->SetCopyCount(mnCopies, mbCollate);
  }
  // Dropped after Cancel as well, so the next run starts from mpPrinter again.
  delete mpWorkPrinter;
  mpWorkPrinter = nullptr;
  return nResult;
}
