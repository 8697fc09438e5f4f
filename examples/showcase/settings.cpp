#include "settings.h"

#include <cstdio>

namespace {

// The Settings dialog's record (showcase.qrc) and the order of its children there.
const USHORT kSettings = 310;
enum {
  kNameLabel, kName, kNotes, kSizeGroup, kSmall, kLarge, kSave, kSync, kZoom, kZoomLabel,
  kPicture, kIcon, kOK, kCancel, kHelp, kApply, kChildren
};

}  // namespace

SettingsWindow::SettingsWindow(Window* pParent) : ModelessDialog(pParent, ResId(kSettings)) {
  if (!mpResChildren || mpResChildren->Count() != kChildren) return;  // a broken record
  Child<OKButton>(kOK).ChangeClickHdl(LINK(this, SettingsWindow, OK));
  Child<CancelButton>(kCancel).ChangeClickHdl(LINK(this, SettingsWindow, Cancel));
  Child<Edit>(kName).ChangeModifyHdl(LINK(this, SettingsWindow, Modified));
  Child<ScrollBar>(kZoom).ChangeScrollHdl(LINK(this, SettingsWindow, Scrolled));
  Child<PushButton>(kApply).Disable();
  Scrolled(&Child<ScrollBar>(kZoom));
}

void SettingsWindow::Open() {
  Show();
  if (!mpResChildren) return;
  Edit& rName = Child<Edit>(kName);
  rName.GrabFocus();
  rName.ChangeSelection(Selection((short)rName.GetText().Len()));
}

BOOL SettingsWindow::IsSaveOnExit() const {
  return mpResChildren && Child<CheckBox>(kSave).IsChecked();
}

long SettingsWindow::OK(Button*) {
  maName = Child<Edit>(kName).GetText();
  mbLarge = Child<RadioButton>(kLarge).IsChecked();
  return Cancel(nullptr);
}

// Closed: the focus goes back to the window it was opened from.
long SettingsWindow::Cancel(Button*) {
  Hide();
  if (GetParent()) GetParent()->GrabFocus();
  return 0;
}

// A change by the user makes Apply available.
long SettingsWindow::Modified(Edit*) {
  Child<PushButton>(kApply).Enable();
  return 0;
}

long SettingsWindow::Scrolled(ScrollBar* pBar) {
  char aBuf[32];
  std::snprintf(aBuf, sizeof aBuf, "Zoom: %d %%", pBar->GetThumbPos());
  Child<FixedText>(kZoomLabel).SetText(String(aBuf));
  return 0;
}
