// The showcase's keyboard shortcuts: an accelerator registered with the application (Ctrl+S,
// Shift+Delete, and the two-key sequence Ctrl+K then C) whose commands act on the showcase
// window, and a panel listing the active keys by their names, in German where the country
// is German.
#pragma once
#include <qx.h>

class ShowcaseWindow;

class KeysWindow : public WorkWindow {
 public:
  explicit KeysWindow(const Accelerator& rAccel);
  void Paint(const Rectangle& rRect) override;
  void Resize() override { Invalidate(); }
  void ShowCommand(const String& rText);

 private:
  const Accelerator& mrAccel;
  String maCommand;
};

class ShowcaseKeys : public LinkHdl {
 public:
  explicit ShowcaseKeys(ShowcaseWindow& rWin);
  ~ShowcaseKeys();
  KeysWindow& Panel() { return maPanel; }

 private:
  long Select(Accelerator* pAccel);
  long Activate(Accelerator* pAccel);

  ShowcaseWindow& mrWin;
  Accelerator maAccel;
  Accelerator maSequence;  // the keys after Ctrl+K
  KeysWindow maPanel;
};
