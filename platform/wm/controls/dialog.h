// What the dialog manager shares inside the platform: the template writer (the message box,
// the tests and the fuzz seeds build templates with it), the modal loop, and the questions the
// input routing asks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pm/pm.h"

namespace pm {

// Builds a dialog template: the frame item first, then its children in order.
class DlgTemplateWriter {
 public:
  // The frame item: class WC_FRAME, the frame creation flags as its control data.
  DlgTemplateWriter(const std::string& title, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                    USHORT id, ULONG fcf);
  // A child of the frame, class by number (cls = WC_BUTTON ...) or by name.
  void Add(PCSZ cls, const std::string& text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
           USHORT id);
  std::vector<uint8_t> Bytes() const;

 private:
  struct Item {
    std::string cls;  // empty: by number
    USHORT number = 0;
    std::string text;
    ULONG style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    USHORT id = 0;
  };
  std::vector<Item> mItems;
  ULONG mFcf = 0;
};

// The modal loop of WinProcessDlg and WinMessageBox with the message filter context msgf;
// focus (when given) takes the focus once the dialog is shown.
ULONG RunModal(HWND hwndDlg, ULONG msgf, HWND focus = 0);

// The message box as a hidden dialog (0 when it cannot be made), and the lines its text is
// shown in at most maxWidth pels of the font selected in hps.
HWND CreateMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG idWindow, ULONG style);
std::vector<std::string> WrapText(HPS hps, const std::string& text, LONG maxWidth);
// TRUE for a frame made by WinCreateDlg. Tree lock held or not.
bool IsDialogFrame(HWND hwnd);
// The first tab item of a dialog (0 for none or no dialog).
HWND FirstTabItem(HWND hwndDlg);
// TRUE when a shown system modal window keeps input from w. Tree lock held.
struct Window;
bool SysModalBlocks(const Window* w);
// The platform's own texts are German (countries 49 and 41).
bool GermanTexts();

}  // namespace pm
