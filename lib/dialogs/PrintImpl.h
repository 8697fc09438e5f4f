// The controls of the print and printer set-up dialogs, shared with the tests.
#pragma once
#include <qx/controls.h>
#include <qx/dialogs.h>
#include <qx/print.h>

#include <memory>

struct ImplPrintDlg {
  // Both.
  std::unique_ptr<OKButton> mpOK;
  std::unique_ptr<CancelButton> mpCancel;
  std::unique_ptr<HelpButton> mpHelp;
  // The set-up dialog.
  std::unique_ptr<GroupBox> mpPrinterBox;
  std::unique_ptr<ListBox> mpPrinters;
  std::unique_ptr<PushButton> mpOptions;
  // The print dialog.
  std::unique_ptr<GroupBox> mpRangeBox;
  std::unique_ptr<RadioButton> mpAll;
  std::unique_ptr<RadioButton> mpSelection;
  std::unique_ptr<RadioButton> mpRange;
  std::unique_ptr<FixedText> mpFromLabel;
  std::unique_ptr<NumericField> mpFrom;
  std::unique_ptr<FixedText> mpToLabel;
  std::unique_ptr<NumericField> mpTo;
  std::unique_ptr<GroupBox> mpOptionsBox;
  std::unique_ptr<RadioButton> mpPrinter;
  std::unique_ptr<RadioButton> mpFile;
  std::unique_ptr<Edit> mpFileName;
  std::unique_ptr<FixedText> mpCopiesLabel;
  std::unique_ptr<NumericField> mpCopies;
  std::unique_ptr<CheckBox> mpCollate;
  std::unique_ptr<PushButton> mpSetup;
  // The dialog's own output size, before the application's controls widened it.
  Size maBaseSize;
};

struct PrintDlgAccess {
  static ImplPrintDlg& Impl(PrinterSetupDialog& r) { return *r.mpImpl; }
  static ImplPrintDlg& Impl(PrintDialog& r) { return *r.mpImpl; }
  static Printer* WorkPrinter(PrinterSetupDialog& r) { return r.mpWorkPrinter; }
  static Printer* WorkPrinter(PrintDialog& r) { return r.mpWorkPrinter; }
};
