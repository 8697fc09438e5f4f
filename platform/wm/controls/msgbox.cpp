// WinMessageBox: a dialog of the dialog manager made of the standard controls — the icon, the
// text in lines, the push buttons — laid out in the control font, centred on the screen, run in
// the modal loop of message boxes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "wm/controls/controls.h"
#include "wm/controls/dialog.h"
#include "wm/controls/frame_controls.h"
#include "wm/wm.h"

namespace pm {

namespace {

// Lays a message box out as a dialog and runs it modally. CreateMessageBox measures the text and
// the button labels, derives the frame size from them, writes a dialog template and creates the
// window hidden; WinMessageBox then sounds the alarm, runs the modal loop and destroys the window.
// The state of each box sits in a table keyed by window handle and is entered only once the dialog
// exists, so a message handled during creation finds the defaults. MsgBoxProc reads that state for
// help and moving, and removes it at WM_DESTROY.
constexpr LONG kMargin = 10;
constexpr LONG kGap = 8;
constexpr LONG kIconSize = 32;
constexpr LONG kMaxTextWidth = 360;  // where lines are wrapped
constexpr LONG kMinButtonWidth = 64;
// Line i of the text gets the id kTextId + i; a scrolling edit takes kTextId alone.
constexpr USHORT kIconId = 0x7F00, kTextId = 0x7F01;  // the lines follow kTextId
constexpr size_t kMaxTemplateText = 16000;

struct ButtonKind {
  USHORT id;
  const char* en;
  const char* de;
};

constexpr ButtonKind kOk{MBID_OK, "OK", "OK"};
constexpr ButtonKind kCancel{MBID_CANCEL, "Cancel", "Abbrechen"};
constexpr ButtonKind kYes{MBID_YES, "Yes", "Ja"};
constexpr ButtonKind kNo{MBID_NO, "No", "Nein"};
constexpr ButtonKind kRetry{MBID_RETRY, "Retry", "Wiederholen"};
constexpr ButtonKind kAbort{MBID_ABORT, "Abort", "Abbruch"};
constexpr ButtonKind kIgnore{MBID_IGNORE, "Ignore", "Ignorieren"};
constexpr ButtonKind kEnter{MBID_ENTER, "Enter", "Eingabe"};
constexpr ButtonKind kHelp{MBID_HELP, "Help", "Hilfe"};

// The order is the order on screen and also the index that MB_DEFBUTTON2 and MB_DEFBUTTON3 select.
// Help has to stay last: CreateMessageBox subtracts one from the size to count the buttons that
// answer the box.
std::vector<ButtonKind> ButtonsOf(ULONG style) {
  std::vector<ButtonKind> b;
  switch (style & 0x000F) {
    case MB_OKCANCEL: b = {kOk, kCancel}; break;
    case MB_RETRYCANCEL: b = {kRetry, kCancel}; break;
    case MB_ABORTRETRYIGNORE: b = {kAbort, kRetry, kIgnore}; break;
    case MB_YESNO: b = {kYes, kNo}; break;
    case MB_YESNOCANCEL: b = {kYes, kNo, kCancel}; break;
    case MB_CANCEL: b = {kCancel}; break;
    case MB_ENTER: b = {kEnter}; break;
    case MB_ENTERCANCEL: b = {kEnter, kCancel}; break;
    default: b = {kOk}; break;
  }
  if (style & MB_HELP) b.push_back(kHelp);
  return b;
}

// 0 means no icon, and CreateMessageBox then reserves no width or height for one.
LONG IconOf(ULONG style) {
  switch (style & 0x00F0) {
    case MB_QUERY: return SPTR_ICONQUESTION;
    case MB_WARNING: return SPTR_ICONWARNING;
    case MB_INFORMATION: return SPTR_ICONINFORMATION;
    case MB_ERROR: return SPTR_ICONERROR;
    default: return 0;
  }
}

// The box's own state while it runs (one per box; boxes nest).
struct BoxData {
  ULONG id = 0;
  ULONG style = 0;
  USHORT defaultId = 0;
};

// Answers a copy, so the tree lock is not held while the caller works with it. A window without an
// entry yields zeros: no help id and not moveable.
BoxData Box(HWND hwnd) {
  TreeGuard g(TreeLock());
  BoxData* d = TableOf<BoxData>().Find(hwnd);
  return d ? *d : BoxData{};
}

}  // namespace

// Lines of a text: broken at '\n', wrapped at spaces to maxWidth, over-long words broken.
std::vector<std::string> WrapText(HPS hps, const std::string& text, LONG maxWidth) {
  std::vector<std::string> lines;
  auto width = [&](const std::string& s) { return ctl::TextWidth(hps, s.data(), static_cast<LONG>(s.size())); };
  size_t start = 0;
  // One round for each paragraph. An empty paragraph still gives a line, so "a\n" yields "a" and
  // "", and an empty text yields one empty line.
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    std::string line;
    size_t i = 0;
    if (para.empty()) lines.push_back("");
    while (i < para.size()) {
      size_t sp = para.find(' ', i);
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      i = sp == std::string::npos ? para.size() : sp + 1;
      // Words are cut at single spaces, so a second space gives an empty word: "a  b" grows from
      // "a" to "a " to "a  b" and keeps both spaces. Spaces at the start of a paragraph are
      // dropped, since the line is still empty there.
      std::string joined = line.empty() ? word : line + " " + word;
      if (width(joined) <= maxWidth) {
        line = joined;
        continue;
      }
      if (!line.empty()) lines.push_back(line);
      line.clear();
      // A word wider than a line is broken where it reaches the edge.
      while (width(word) > maxWidth) {
        // Binary search for the cut. mid rounds up because lo = mid must make progress: with lo 1
        // and hi 2, rounding down would test 1 for ever. Length 1 is taken without a test, so each
        // round removes at least one character and the outer loop ends.
        size_t lo = 1, hi = word.size();
        while (lo < hi) {  // the longest head that fits, at least one character
          size_t mid = (lo + hi + 1) / 2;
          if (width(word.substr(0, mid)) <= maxWidth) lo = mid;
          else hi = mid - 1;
        }
        lines.push_back(word.substr(0, lo));
        word.erase(0, lo);
      }
      // The rest of a broken word opens the next line, and following words may still join it.
      line = word;
    }
    if (!line.empty()) lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

namespace {

// A push button other than Help ends the box, and its id becomes the result of the modal loop.
MRESULT EXPENTRY MsgBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: {
      USHORT id = SHORT1FROMMP(mp1);
      if (id == MBID_HELP) {
        // Help goes through WM_HELP to the box itself and returns without dismissing, so the box
        // stays open.
        WinSendMsg(hwnd, WM_HELP, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        return nullptr;
      }
      // Esc and Close come as DID_CANCEL, which is MBID_CANCEL.
      WinDismissDlg(hwnd, id);
      return nullptr;
    }
    case WM_HELP: {
      RECTL r{0, 0, 0, 0};
      CallHelpHook(CurrentHab(), HLPM_WINDOW, static_cast<SHORT>(Box(hwnd).id), 0, &r);
      return nullptr;
    }
    case WM_TRACKFRAME:
      // Moved only with MB_MOVEABLE (the system menu's Move is disabled otherwise too).
      if (!(Box(hwnd).style & MB_MOVEABLE)) return MRFROMSHORT(FALSE);
      break;
    case WM_DESTROY: {
      // The guard ends with this block, so the lock is released before WinDefDlgProc sees the
      // message.
      TreeGuard g(TreeLock());
      TableOf<BoxData>().Erase(hwnd);
      break;
    }
    default: break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

LONG SV(LONG i) { return WinQuerySysValue(HWND_DESKTOP, i); }

}  // namespace

// The box as a dialog, hidden, or 0.
HWND CreateMessageBox(HWND parent, HWND owner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG style) {
  bool de = GermanTexts();
  std::string text = pszText ? pszText : "";
  std::string title = pszCaption && *pszCaption ? pszCaption : (de ? "Fehler" : "Error");
  HPS hps = WinGetPS(HWND_DESKTOP);
  if (!hps) return 0;
  ctl::SelectFont(hps, 0);
  LONG asc = 0, desc = 0;
  ctl::FontExtents(hps, &asc, &desc);
  LONG lineH = asc + desc;
  LONG screenCx = SV(SV_CXSCREEN), screenCy = SV(SV_CYSCREEN);
  LONG bx = SV(SV_CXDLGFRAME), by = SV(SV_CYDLGFRAME), titleH = SV(SV_CYTITLEBAR);
  LONG icon = IconOf(style);
  LONG iconW = icon ? kIconSize + kMargin : 0;
  // The wrapping width shrinks on a narrow screen but never below 40. With a screen of 320, a
  // border of 4 and an icon, it is 320 - 8 - 20 - 42 = 250.
  LONG maxText = std::max<LONG>(40, std::min(kMaxTextWidth, screenCx - 2 * bx - 2 * kMargin - iconW));
  std::vector<std::string> lines = WrapText(hps, text, maxText);
  LONG textW = 0;
  for (const std::string& l : lines) textW = std::max(textW, ctl::TextWidth(hps, l.data(), static_cast<LONG>(l.size())));

  std::vector<ButtonKind> buttons = ButtonsOf(style);
  LONG buttonH = lineH + 10, buttonW = kMinButtonWidth;
  for (const ButtonKind& b : buttons) {
    const char* t = de ? b.de : b.en;
    // All buttons share the width of the widest label plus 16, or kMinButtonWidth if that is
    // larger.
    buttonW = std::max(buttonW, ctl::TextWidth(hps, t, static_cast<LONG>(std::strlen(t))) + 16);
  }
  WinReleasePS(hps);
  // ButtonsOf gives at least one button, so the number of gaps is not negative. Three buttons of
  // 64 take 192 + 16 = 208.
  LONG rowW = static_cast<LONG>(buttons.size()) * buttonW + static_cast<LONG>(buttons.size() - 1) * kGap;

  // The room for the text; a text taller than that goes into a read-only MLE that scrolls.
  LONG chrome = 2 * by + titleH + 3 * kMargin + buttonH;
  LONG roomH = screenCy - chrome - 2 * kMargin;
  LONG textH = static_cast<LONG>(lines.size()) * lineH;
  // The template's length is 16 bits: a long text goes into the edit after it is made.
  bool mle = textH > roomH || text.size() > kMaxTemplateText;
  if (mle) {
    // The edit gets all the room there is, at least one line, and the full wrapping width, because
    // its height no longer follows from the lines counted above.
    textH = std::max<LONG>(lineH, roomH);
    textW = maxText;
  }
  LONG contentH = std::max(textH, icon ? kIconSize : 0);
  LONG clientW = std::max(iconW + textW, rowW) + 2 * kMargin;
  LONG clientH = contentH + buttonH + 3 * kMargin;
  LONG cx = std::min(clientW + 2 * bx, screenCx), cy = std::min(clientH + 2 * by + titleH, screenCy);
  LONG x = std::max<LONG>(0, (screenCx - cx) / 2), y = std::max<LONG>(0, (screenCy - cy) / 2);

  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | ((style & MB_SYSTEMMODAL) ? FCF_SYSMODAL : 0);
  DlgTemplateWriter w(title, FS_NOBYTEALIGN | FS_DLGBORDER | FS_SCREENALIGN, x, y, cx, cy,
                      static_cast<USHORT>(idWindow), fcf);
  // Children in frame coordinates: inside the border, below the title bar.
  LONG top = cy - by - titleH - kMargin;
  LONG left = bx + kMargin;
  if (icon)
    w.Add(WC_STATIC, "#" + std::to_string(icon), SS_SYSICON | WS_VISIBLE, left, top - kIconSize, kIconSize,
          kIconSize, kIconId);
  LONG textX = left + iconW;
  if (mle) {
    w.Add(WC_MLE, "", MLS_READONLY | MLS_WORDWRAP | MLS_VSCROLL | MLS_BORDER | WS_VISIBLE | WS_TABSTOP, textX,
          top - textH, textW, textH, kTextId);
  } else {
    for (size_t i = 0; i < lines.size(); ++i)
      w.Add(WC_STATIC, lines[i], SS_TEXT | DT_LEFT | DT_TOP | WS_VISIBLE, textX,
            top - static_cast<LONG>(i + 1) * lineH, std::max<LONG>(textW, 1), lineH,
            static_cast<USHORT>(kTextId + i));
  }
  // An index past the answering buttons falls back to the first: MB_YESNO with MB_DEFBUTTON3 gives
  // 2, which is not below 2, so Yes is the default. Help is not counted and so cannot become the
  // default.
  size_t def = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
  size_t answers = buttons.size() - ((style & MB_HELP) ? 1 : 0);
  if (def >= answers) def = 0;
  // Centres the row between the borders: cx 300, border 4 and a row of 208 give 4 + (292 - 208) /
  // 2 = 46.
  LONG bxLeft = bx + (cx - 2 * bx - rowW) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    ULONG bs = BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == def ? BS_DEFAULT : 0);
    if (buttons[i].id == MBID_HELP) bs |= BS_NOPOINTERFOCUS;
    w.Add(WC_BUTTON, de ? buttons[i].de : buttons[i].en, bs,
          bxLeft + static_cast<LONG>(i) * (buttonW + kGap), by + kMargin, buttonW, buttonH, buttons[i].id);
  }
  std::vector<uint8_t> bytes = w.Bytes();
  if (bytes.size() > 0xFFFF) return 0;
  HWND dlg = WinCreateDlg(parent, owner, MsgBoxProc, bytes.data(), nullptr);
  if (!dlg) return 0;
  if (mle) WinSetWindowText(WinWindowFromID(dlg, kTextId), text.c_str());
  {
    TreeGuard g(TreeLock());
    BoxData& d = TableOf<BoxData>()[dlg];
    d.id = idWindow;
    d.style = style;
    // WinMessageBox reads this back to choose the window that starts with the focus.
    d.defaultId = buttons[def].id;
  }
  if (!(style & MB_MOVEABLE))
    if (HWND sys = WinWindowFromID(dlg, FID_SYSMENU))
      WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_MOVE, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  return dlg;
}

}  // namespace pm

using namespace pm;

extern "C" ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                                       ULONG idWindow, ULONG flStyle) {
  HWND parent = hwndParent ? hwndParent : HWND_DESKTOP;
  HWND dlg = CreateMessageBox(parent, hwndOwner, pszText, pszCaption, idWindow, flStyle);
  if (!dlg) return MBID_ERROR;
  // Sounded only after the box was made, so a failed creation stays silent and just answers
  // MBID_ERROR.
  if ((flStyle & 0x00F0) == MB_WARNING) WinAlarm(HWND_DESKTOP, WA_WARNING);
  if ((flStyle & 0x00F0) == MB_ERROR) WinAlarm(HWND_DESKTOP, WA_ERROR);
  // The default button starts with the focus, so that Enter answers it.
  ULONG r = RunModal(dlg, MSGF_MESSAGEBOX, WinWindowFromID(dlg, Box(dlg).defaultId));
  // The window may have been destroyed while the loop ran, hence the test. Destroying it here also
  // drops its BoxData through WM_DESTROY.
  if (WinIsWindow(0, dlg)) WinDestroyWindow(dlg);
  return r == DID_ERROR ? MBID_ERROR : r;
}
