// WC_COMBOBOX: an entry field, a drop button and a list. The simple form keeps its list as a
// child below the entry field; the drop-down forms keep it below HWND_OBJECT while hidden and
// show it on the desktop under the entry field. The focus stays in the entry field throughout:
// the keys that work the list reach the combo box's procedure first.
#include <algorithm>

#include "wm/controls/controls.h"

namespace pm {

namespace {

using namespace ctl;

constexpr LONG kMinRows = 3;

struct ComboState {
  HWND edit = 0, list = 0;
  PFNWP editProc = nullptr;
  bool showing = false;
  bool fromEdit = false;  // a key the entry field shows the combo box before acting on it
  int quiet = 0;   // LM_* of the combo box's own or keys passed on: an LN_SELECT is no choice
  LONG dropHeight = 0;
};

ULONG Form(HWND hwnd) {
  ULONG st = WinQueryWindowULong(hwnd, QWL_STYLE);
  if (st & CBS_DROPDOWNLIST) return CBS_DROPDOWNLIST;
  if (st & CBS_DROPDOWN) return CBS_DROPDOWN;
  return CBS_SIMPLE;
}
bool Drops(HWND hwnd) { return Form(hwnd) != CBS_SIMPLE; }

LONG LineHeight(HWND hwnd) {
  return FontHeight(hwnd) + 8;  // the entry field's margin and border
}

// The entry line at the top of the window; the drop button at its right in the drop forms.
struct Layout {
  RECTL entry, button, rest;
};
Layout LayoutOf(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  LONG h = std::min(r.yTop, LineHeight(hwnd));
  Layout l;
  l.entry = RECTL{0, r.yTop - h, r.xRight, r.yTop};
  l.button = RECTL{r.xRight, l.entry.yBottom, r.xRight, r.yTop};
  if (Drops(hwnd)) {
    LONG bw = std::min(r.xRight / 2, WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL));
    l.button.xLeft = r.xRight - bw;
    l.entry.xRight = l.button.xLeft;
  }
  l.rest = RECTL{0, 0, r.xRight, l.entry.yBottom};
  return l;
}

void Arrange(HWND hwnd, ComboState* s) {
  Layout l = LayoutOf(hwnd);
  WinSetWindowPos(s->edit, 0, l.entry.xLeft, l.entry.yBottom, l.entry.xRight - l.entry.xLeft,
                  l.entry.yTop - l.entry.yBottom, SWP_MOVE | SWP_SIZE);
  if (!Drops(hwnd)) {
    WinSetWindowPos(s->list, 0, 0, 0, l.rest.xRight, l.rest.yTop, SWP_MOVE | SWP_SIZE);
  } else {
    s->dropHeight = l.rest.yTop;
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void Tell(HWND hwnd, USHORT code) { Notify(hwnd, code); }

MRESULT ToList(HWND hwnd, ComboState* s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ++s->quiet;
  MRESULT r = WinSendMsg(s->list, msg, mp1, mp2);
  if (StateOf<ComboState>(hwnd)) --s->quiet;
  return r;
}

void ShowList(HWND hwnd, ComboState* s, bool show, bool byMouse) {
  if (!Drops(hwnd) || show == s->showing || !s->list) return;
  if (!show) {
    s->showing = false;
    if (WinQueryCapture(HWND_DESKTOP) == s->list) WinSetCapture(HWND_DESKTOP, 0);
    WinShowWindow(s->list, FALSE);
    WinSetParent(s->list, HWND_OBJECT, FALSE);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  Tell(hwnd, CBN_SHOWLIST);
  if (!StateOf<ComboState>(hwnd)) return;
  Layout l = LayoutOf(hwnd);
  LONG rowH = std::max<LONG>(1, LineHeight(hwnd) - 8);
  LONG h = std::max(s->dropHeight, kMinRows * rowH + 2);
  POINTL below{0, l.entry.yBottom};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &below, 1);
  LONG y = below.y - h;
  if (y < 0) {  // no room below: above the entry line
    POINTL above{0, l.entry.yTop};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &above, 1);
    LONG sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    if (above.y + h <= sy) y = above.y;
    else y = 0;
  }
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  WinSetParent(s->list, HWND_DESKTOP, FALSE);
  WinSetWindowPos(s->list, HWND_TOP, below.x, y, r.xRight, h, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  s->showing = true;
  WinSetCapture(HWND_DESKTOP, s->list);  // a press outside it closes it
  WinInvalidateRect(hwnd, nullptr, FALSE);
  LONG sel = SHORT1FROMMR(ToList(hwnd, s, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
  if (sel != LIT_NONE) {
    ToList(hwnd, s, LM_SETTOPINDEX, MPFROMSHORT(sel), MPVOID);
  } else if (byMouse && LONGFROMMR(ToList(hwnd, s, LM_QUERYITEMCOUNT, MPVOID, MPVOID)) > 0) {
    // Opened with the mouse and nothing chosen yet: the first entry, so that the press and
    // release on it is a choice.
    ToList(hwnd, s, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  }
}

// The list's selection into the entry field.
void TakeSelection(HWND hwnd, ComboState* s) {
  LONG i = SHORT1FROMMR(WinSendMsg(s->list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
  if (i == LIT_NONE) {
    if (Form(hwnd) == CBS_DROPDOWNLIST) WinSetWindowText(s->edit, "");
    return;
  }
  LONG n = LONGFROMMR(WinSendMsg(s->list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), MPVOID));
  if (n < 0) return;
  std::string t(static_cast<size_t>(std::min<LONG>(n, 0x7FFE)) + 1, '\0');
  LONG got = LONGFROMMR(WinSendMsg(s->list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, t.size()), MPFROMP(t.data())));
  t.resize(static_cast<size_t>(std::max<LONG>(0, got)));
  WinSetWindowText(s->edit, t.c_str());
  WinSendMsg(s->edit, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), MPVOID);
}

// Keys of the entry field and of the combo box itself; TRUE when taken.
bool Key(HWND hwnd, ComboState* s, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1), ch = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
  if (fs & KC_KEYUP) return false;
  bool virt = fs & KC_VIRTUALKEY;
  if (virt && Drops(hwnd) && (vk == VK_F4 || (vk == VK_DOWN && (fs & KC_ALT)))) {
    ShowList(hwnd, s, !s->showing, false);
    return true;
  }
  if (fs & KC_ALT) return false;
  if (virt && s->showing) {
    switch (vk) {
      case VK_ENTER:
      case VK_NEWLINE:
        ShowList(hwnd, s, false, false);
        Tell(hwnd, CBN_ENTER);
        return true;
      case VK_ESC:
        ShowList(hwnd, s, false, false);
        return true;
      case VK_PAGEUP:
      case VK_PAGEDOWN:
      case VK_HOME:
      case VK_END:
        ToList(hwnd, s, WM_CHAR, mp1, mp2);
        return true;
      default:
        break;
    }
  }
  if (virt && (vk == VK_UP || vk == VK_DOWN)) {
    ToList(hwnd, s, WM_CHAR, mp1, mp2);
    return true;
  }
  if (Form(hwnd) == CBS_DROPDOWNLIST && (fs & KC_CHAR) && !(fs & KC_CTRL) && ch > 0x20 && ch <= 0xFF) {
    ToList(hwnd, s, WM_CHAR, MPFROMSHORT(KC_CHAR), MPFROM2SHORT(ch, 0));
    return true;
  }
  return false;
}

// The entry field's procedure in front of its own: keys and presses for the combo box first.
MRESULT EXPENTRY EditFront(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND combo = WinQueryWindow(hwnd, QW_PARENT);
  ComboState* s = StateOf<ComboState>(combo);
  // The field outlives the combo box's state while both are destroyed: its own procedure then.
  PFNWP own = s && s->editProc ? s->editProc : EntryFieldProc;
  if (!s) return own(hwnd, msg, mp1, mp2);
  if (msg == WM_CHAR) {
    s->fromEdit = true;
    bool taken = SHORT1FROMMR(WinSendMsg(combo, WM_CHAR, mp1, mp2));
    if ((s = StateOf<ComboState>(combo))) s->fromEdit = false;
    if (taken) return MRFROMSHORT(TRUE);
  }
  if ((msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK) && Form(combo) == CBS_DROPDOWNLIST && WinIsWindowEnabled(hwnd)) {
    if (!HasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
    if ((s = StateOf<ComboState>(combo))) ShowList(combo, s, !s->showing, true);
    return MRFROMSHORT(TRUE);
  }
  return own(hwnd, msg, mp1, mp2);
}

void DrawButton(const Paint& p, const RECTL& r, bool down) {
  if (r.xRight <= r.xLeft) return;
  HPS hps = p.hps;
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  Fill(hps, r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
  Bevel(hps, r, down ? dark : light, down ? light : dark, 1);
  LONG cx = (r.xLeft + r.xRight) / 2 + (down ? 1 : 0), cy = (r.yBottom + r.yTop) / 2 - (down ? 1 : 0);
  LONG h = std::max<LONG>(2, std::min(r.xRight - r.xLeft, r.yTop - r.yBottom) / 4);
  GpiSetColor(hps, p.enabled ? WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0) : dark);
  for (LONG i = 0; i < h; ++i) {  // a triangle pointing down
    POINTL a{cx - (h - 1 - i), cy + h / 2 - i}, b{cx + (h - 1 - i), cy + h / 2 - i};
    GpiMove(hps, &a);
    GpiLine(hps, &b);
  }
}

}  // namespace

MRESULT EXPENTRY ComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ComboState* s = StateOf<ComboState>(hwnd);
  if (Common(hwnd, msg, mp1, mp2)) {
    if (s && msg == WM_ENABLE) {
      WinEnableWindow(s->edit, SHORT1FROMMP(mp1));
      WinEnableWindow(s->list, SHORT1FROMMP(mp1));
    }
    if (s && msg == WM_PRESPARAMCHANGED) Arrange(hwnd, s);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  if (!s && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) return ToList(hwnd, s, msg, mp1, mp2);
  switch (msg) {
    case WM_CREATE: {
      s = MakeState<ComboState>(hwnd);
      auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
      bool drops = Drops(hwnd);
      s->list = WinCreateWindow(drops ? HWND_OBJECT : hwnd, WC_LISTBOX, "", drops ? 0 : WS_VISIBLE, 0, 0, 0,
                                0, hwnd, HWND_TOP, CBID_LIST, nullptr, nullptr);
      WinSendMsg(s->list, LM_KEEPFOCUS, MPFROMSHORT(TRUE), MPVOID);
      ULONG es = ES_MARGIN | ES_AUTOSCROLL | WS_VISIBLE | (Form(hwnd) == CBS_DROPDOWNLIST ? ES_READONLY : 0);
      s->edit = WinCreateWindow(hwnd, WC_ENTRYFIELD, cs && cs->pszText ? cs->pszText : "", es, 0, 0, 0, 0,
                                hwnd, HWND_TOP, CBID_EDIT, nullptr, nullptr);
      s->editProc = WinSubclassWindow(s->edit, EditFront);
      return nullptr;
    }
    case WM_DESTROY:
      if (Drops(hwnd) && s->list) WinDestroyWindow(s->list);
      FreeState<ComboState>(hwnd);
      return nullptr;
    case WM_SIZE:
      Arrange(hwnd, s);
      return nullptr;
    case WM_PAINT: {
      bool showing = s->showing;
      PaintWith(hwnd, [&](const Paint& p) {
        Layout l = LayoutOf(hwnd);
        Fill(p.hps, l.rest, Color(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND));
        DrawButton(p, l.button, showing);
      });
      return nullptr;
    }
    case WM_SETFOCUS:
      if (SHORT1FROMMP(mp2)) WinSetFocus(HWND_DESKTOP, s->edit);
      return nullptr;
    case WM_CONTROL: {
      USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
      if (id == CBID_EDIT) {
        if (code == EN_CHANGE) Tell(hwnd, CBN_EFCHANGE);
        if (code == EN_KILLFOCUS && s->showing) ShowList(hwnd, s, false, false);
      } else if (id == CBID_LIST) {
        if (code == LN_SELECT) {
          TakeSelection(hwnd, s);
          Tell(hwnd, CBN_LBSELECT);
        } else if (code == LN_ENTER && !s->quiet && s->showing) {
          // The release on an entry of the open list: the choice.
          ShowList(hwnd, s, false, false);
          Tell(hwnd, CBN_ENTER);
        } else if (code == LN_ENTER && !s->quiet && !Drops(hwnd)) {
          Tell(hwnd, CBN_ENTER);
        }
      }
      return nullptr;
    }
    case WM_MEASUREITEM: return MRFROMLONG(0);
    case WM_DRAWITEM: return MRFROMSHORT(FALSE);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {  // a quick second press on the drop button is a press too
      if (!WinIsWindowEnabled(hwnd)) return MRFROMSHORT(TRUE);
      Layout l = LayoutOf(hwnd);
      POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
      if (!HasFocus(s->edit)) WinSetFocus(HWND_DESKTOP, s->edit);
      if ((s = StateOf<ComboState>(hwnd)) && WinPtInRect(0, &l.button, &pt)) ShowList(hwnd, s, !s->showing, true);
      return MRFROMSHORT(TRUE);
    }
    case WM_CHAR:
      if (WinIsWindowEnabled(hwnd) && Key(hwnd, s, mp1, mp2)) return MRFROMSHORT(TRUE);
      if (s->fromEdit) return MRFROMSHORT(FALSE);  // the entry field goes on with it
      break;  // passed up by the entry field: the owner's (Tab, Enter, Esc)
    case CBM_ISLISTSHOWING: return MRFROMSHORT(s->showing);
    case CBM_SHOWLIST:
      ShowList(hwnd, s, SHORT1FROMMP(mp1) != 0, false);
      return MRFROMSHORT(TRUE);
    case CBM_HILITE: return MRFROMSHORT(FALSE);
    case EM_QUERYCHANGED:
    case EM_QUERYSEL:
    case EM_SETSEL:
    case EM_SETTEXTLIMIT:
    case EM_CUT:
    case EM_COPY:
    case EM_CLEAR:
    case EM_PASTE:
    case EM_QUERYFIRSTCHAR:
    case EM_SETFIRSTCHAR:
    case EM_QUERYREADONLY:
    case EM_SETREADONLY:
    case EM_SETINSERTMODE:
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS:
      return WinSendMsg(s->edit, msg, mp1, mp2);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_ENTRYFIELD);
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
