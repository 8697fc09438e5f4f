// The job-properties dialog of our driver: a modal frame of the platform's controls. The
// forms, the orientation, the resolutions and colour or mono are groups of radio buttons (a
// form list becomes a list box once the platform has one); OK and Cancel end it.
#include <algorithm>
#include <string>
#include <vector>

#include "pm/win.h"
#include "spooler/spooler.h"

namespace pm::spool {
namespace {

constexpr PCSZ kClass = "PMJobProperties";
constexpr ULONG kFormId = 100, kOrientId = 200, kDpiId = 300, kColourId = 400;
constexpr LONG kRow = 20, kMargin = 8, kColumn = 150;

struct Dialog {
  const Queue* queue = nullptr;
  JobProps props;
  LONG result = DPDM_NONE;
  bool done = false;
};

bool Checked(HWND client, ULONG id) {
  return WinSendMsg(WinWindowFromID(client, id), BM_QUERYCHECK, nullptr, nullptr) != nullptr;
}

// The choices the radio buttons show now.
JobProps ReadChoices(HWND client, const Dialog& d) {
  JobProps p = d.props;
  for (size_t i = 0; i < d.queue->forms.size(); ++i)
    if (Checked(client, kFormId + static_cast<ULONG>(i))) p.form = static_cast<uint32_t>(i);
  p.orientation = Checked(client, kOrientId + 1) ? DRIVDATA_LANDSCAPE : DRIVDATA_PORTRAIT;
  for (size_t i = 0; i < d.queue->resolutions.size(); ++i)
    if (Checked(client, kDpiId + static_cast<ULONG>(i)))
      p.dpi = static_cast<uint32_t>(d.queue->resolutions[i]);
  p.color = Checked(client, kColourId) ? 1 : 0;
  return p;
}

MRESULT EXPENTRY DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* d = static_cast<Dialog*>(WinQueryWindowPtr(hwnd, 0));
  switch (msg) {
    case WM_PAINT: {
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, 0, &r);
      WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_COMMAND:
      if (!d) break;
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK: {
          JobProps p = ReadChoices(hwnd, *d);
          if (!PropsValid(*d->queue, p)) return nullptr;
          d->props = p;
          d->result = DEV_OK;
          d->done = true;
          return nullptr;
        }
        case DID_CANCEL:
          d->result = DPDM_NONE;
          d->done = true;
          return nullptr;
      }
      return nullptr;
    case WM_CHAR: {
      // Keys the controls leave: Enter is OK, Esc is Cancel.
      USHORT fs = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
      if (!(fs & KC_VIRTUALKEY) || (fs & KC_KEYUP)) break;
      if (vk == VK_NEWLINE || vk == VK_ENTER) {
        WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return MRFROMSHORT(TRUE);
      }
      if (vk == VK_ESC) {
        WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return MRFROMSHORT(TRUE);
      }
      break;
    }
    case WM_CLOSE:
      if (d) d->done = true;
      return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Lays the controls out from the top of the client, row by row, in two columns.
class Layout {
 public:
  Layout(HWND client, LONG height) : mClient(client), mHeight(height) {}
  // A label, then one radio button per choice; the first choice opens the group.
  void Group(LONG column, const char* label, const std::vector<std::string>& choices, ULONG id,
             size_t checked, const std::vector<bool>& enabled = {}) {
    LONG x = kMargin + column * kColumn;
    LONG& y = mTop[column];
    Make(WC_STATIC, label, SS_TEXT | DT_LEFT | DT_VCENTER | WS_GROUP, x, y, 0);
    y += kRow;
    for (size_t i = 0; i < choices.size(); ++i) {
      ULONG style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
      if (i < enabled.size() && !enabled[i]) style |= WS_DISABLED;
      HWND h = Make(WC_BUTTON, choices[i].c_str(), style, x + 8, y, id + static_cast<ULONG>(i));
      if (i == checked) WinSendMsg(h, BM_SETCHECK, MPFROMSHORT(1), nullptr);
      y += kRow;
    }
    y += kRow / 2;
  }
  // OK and Cancel in the bottom right corner.
  void Buttons(LONG width) {
    constexpr LONG kWidth = 68;
    WinCreateWindow(mClient, WC_BUTTON, "OK",
                    WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT,
                    width - kMargin - 2 * kWidth - kMargin, kMargin, kWidth, kRow + 4, mClient,
                    HWND_BOTTOM, DID_OK, nullptr, nullptr);
    WinCreateWindow(mClient, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                    width - kMargin - kWidth, kMargin, kWidth, kRow + 4, mClient, HWND_BOTTOM,
                    DID_CANCEL, nullptr, nullptr);
  }
 private:
  // y counts down from the client's top; PM places by the bottom edge.
  HWND Make(PCSZ cls, const char* text, ULONG style, LONG x, LONG y, ULONG id) {
    return WinCreateWindow(mClient, cls, text, style | WS_VISIBLE, x, mHeight - y - kRow,
                           kColumn - 16, kRow - 2, mClient, HWND_BOTTOM, id, nullptr, nullptr);
  }
  HWND mClient;
  LONG mHeight;
  LONG mTop[2] = {kMargin, kMargin};
};

// The height the dialog's columns need.
LONG ClientHeight(const Queue& q) {
  auto group = [](size_t n) { return kRow + static_cast<LONG>(n) * kRow + kRow / 2; };
  LONG left = kMargin + group(q.forms.size());
  LONG right = kMargin + group(2) + group(q.resolutions.size()) + group(2);
  return std::max(left, right) + kRow + 4 + 2 * kMargin;
}

}  // namespace

LONG RunJobPropsDialog(HAB hab, const Queue& q, JobProps* props) {
  static const bool registered =
      WinRegisterClass(hab, kClass, DialogProc, CS_SIZEREDRAW, sizeof(void*)) != FALSE;
  if (!registered) return DPDM_ERROR;
  Dialog d;
  d.queue = &q;
  d.props = *props;
  ULONG flags = FCF_TITLEBAR | FCF_DLGBORDER;
  HWND client = 0;
  std::string title = "Job properties: " + q.description;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClass, title.c_str(), 0, 0, 0, &client);
  if (!frame) return DPDM_ERROR;  // no message queue on this thread, for one
  WinSetWindowPtr(client, 0, &d);

  LONG width = 2 * kColumn + 2 * kMargin, height = ClientHeight(q);
  RECTL r = {0, 0, width, height};
  WinCalcFrameRect(frame, &r, FALSE);
  LONG cx = r.xRight - r.xLeft, cy = r.yTop - r.yBottom;
  LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  WinSetWindowPos(frame, HWND_TOP, (sx - cx) / 2, (sy - cy) / 2, cx, cy, SWP_MOVE | SWP_SIZE);

  Layout layout(client, height);
  std::vector<std::string> forms, dpis;
  for (const Form& f : q.forms) forms.push_back(f.name);
  for (LONG dpi : q.resolutions) dpis.push_back(std::to_string(dpi) + " dpi");
  size_t dpiIndex = 0;
  for (size_t i = 0; i < q.resolutions.size(); ++i)
    if (static_cast<uint32_t>(q.resolutions[i]) == props->dpi) dpiIndex = i;
  layout.Group(0, "Form", forms, kFormId, props->form);
  layout.Group(1, "Orientation", {"Portrait", "Landscape"}, kOrientId, props->orientation);
  layout.Group(1, "Resolution", dpis, kDpiId, dpiIndex);
  layout.Group(1, "Colour", {"Colour", "Black and white"}, kColourId, props->color ? 0 : 1,
               {q.color, true});
  layout.Buttons(width);

  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(client, kFormId + props->form));
  QMSG qmsg;
  while (!d.done) {
    if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
      // The application is quitting: the dialog is cancelled, the quit stays for its loop.
      WinPostQueueMsg(static_cast<HMQ>(WinQueryWindowULong(frame, QWL_HMQ)), WM_QUIT, nullptr, nullptr);
      d.result = DPDM_NONE;
      break;
    }
    WinDispatchMsg(hab, &qmsg);
  }
  WinSetWindowPtr(client, 0, nullptr);
  WinDestroyWindow(frame);
  if (d.result == DEV_OK) *props = d.props;
  return d.result;
}

}  // namespace pm::spool
