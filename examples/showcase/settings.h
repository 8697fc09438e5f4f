// The showcase's Settings dialog (F4): every standard control, built from the showcase's
// resources. OK takes the entries over, Cancel (or Esc) leaves them; both close the dialog.
// Tab, Esc and Enter are the dialog's own keys.
#pragma once
#include <qx.h>

class SettingsWindow : public ModelessDialog, public LinkHdl {
 public:
  explicit SettingsWindow(Window* pParent);

  // Shown with the focus in the name.
  void Open();

  // The name typed and the choices as the last OK left them.
  const String& GetName() const { return maName; }
  BOOL IsLarge() const { return mbLarge; }
  BOOL IsClosed() const { return !IsVisible(); }
  // The "Save on exit" box as it is now.
  BOOL IsSaveOnExit() const;

 private:
  template <class T>
  T& Child(ULONG n) const {
    return *static_cast<T*>(static_cast<Window*>(mpResChildren->GetObject(n)));
  }
  long OK(Button*);
  long Cancel(Button*);
  long Modified(Edit*);
  long Scrolled(ScrollBar*);

  String maName;
  BOOL mbLarge = FALSE;
};
