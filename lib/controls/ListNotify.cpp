// The notifications of the list and combo boxes turned into Select, DoubleClick and Modify;
// the focus of a combo box from its entry field; the travel flags that tell a Select handler
// the user is stepping with the keyboard.
#include "controls/ListImpl.h"

using internal::Send;

namespace {

// The entry text of a choice is read here: a longer entry is cut to fit.
char sEntryBuffer[internal::kEntryTextMax + 1];

BOOL Button1Down() { return (WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000) != 0; }

void ComboNotify(ComboBox& r, USHORT nCode) {
  ULONG nKind = WindowAccess::Kind(r);
  BOOL bDrop = (nKind & WINKIND_DROPDOWN) != 0;
  switch (nCode) {
    case CBN_EFCHANGE:
      ControlAccess::Modified(r) = 1;
      r.Modify();
      break;
    case CBN_LBSELECT: {
      BYTE& rPending = ControlAccess::TravelPending(r);
      if (!bDrop && Button1Down()) rPending = 1;
      if (!rPending) break;
      rPending = 0;
      LONG nSel = internal::NextSelected(r, LIT_FIRST);
      if (nSel >= 0) {
        sEntryBuffer[0] = 0;
        Send(r, LM_QUERYITEMTEXT, MPFROM2SHORT(nSel, sizeof sEntryBuffer), MPFROMP(sEntryBuffer));
        sEntryBuffer[sizeof sEntryBuffer - 1] = 0;
        WinSetWindowText(r.GethWnd(), sEntryBuffer);
      }
      r.Select();
      break;
    }
    case CBN_ENTER:
      if (bDrop)
        r.Select();
      else
        r.DoubleClick();
      break;
    default: break;
  }
}

void ListBoxNotify(ListBox& r, USHORT nCode) {
  BYTE& rFlags = ControlAccess::Flags(r);
  if (!(WindowAccess::Kind(r) & WINKIND_DROPDOWN)) {
    switch (nCode) {
      case LN_SELECT: r.Select(); break;
      case LN_SETFOCUS:
      case LN_KILLFOCUS: internal::ControlFocus(r, nCode == LN_SETFOCUS); break;
      case LN_ENTER: r.DoubleClick(); break;
      default: break;
    }
    return;
  }
  switch (nCode) {
    case CBN_LBSELECT:
      if (rFlags & ListBox::LISTBOX_KEYDOWN) {
        rFlags &= ~ListBox::LISTBOX_KEYDOWN;
        r.Select();
      } else if (rFlags & ListBox::LISTBOX_UNDOOPENSEL) {
        rFlags &= ~ListBox::LISTBOX_UNDOOPENSEL;
        r.SetNoSelection();
      }
      break;
    case CBN_SHOWLIST:
      // Opening the list with the mouse selects the first entry: that selection is taken back.
      if (r.GetEntryCount() && Button1Down() && internal::NextSelected(r, LIT_FIRST) < 0)
        rFlags |= ListBox::LISTBOX_UNDOOPENSEL;
      break;
    case CBN_ENTER: r.Select(); break;
    default: break;
  }
}

}  // namespace

namespace internal {

// The boxes are told only while they are whole: not while their Window part is made or
// destroyed.
void ListNotify(Window& rCtl, USHORT nCode) {
  if (auto* pList = dynamic_cast<ListBox*>(&rCtl))
    ListBoxNotify(*pList, nCode);
  else if (auto* pCombo = dynamic_cast<ComboBox*>(&rCtl))
    ComboNotify(*pCombo, nCode);
}

void ListChanged(Window* p) {
  if (auto* pList = p && (WindowAccess::Kind(*p) & WINKIND_LISTBOX) ? dynamic_cast<ListBox*>(p) : nullptr)
    ControlAccess::ForgetWalk(*pList);
}

BOOL ComboListShowing(Window& rCtl) {
  ULONG nKind = WindowAccess::Kind(rCtl);
  BOOL bCombo = (nKind & WINKIND_COMBOBOX) || ((nKind & WINKIND_LISTBOX) && (nKind & WINKIND_DROPDOWN));
  if (!rCtl.GethWnd() || !bCombo) return FALSE;
  return SHORT1FROMMR(Send(rCtl, CBM_ISLISTSHOWING)) != 0;
}

void ComboFocus(Window& rCtl, BOOL bGot) {
  BOOL bHas = (WindowAccess::State(rCtl) & WINSTATE_HASFOCUS) != 0;
  if (bGot ? (bHas || ComboListShowing(rCtl)) : !bHas) return;
  ControlFocus(rCtl, bGot);
}

void ListKeyState(Window& rCtl, MPARAM mp1, MPARAM mp2) {
  ULONG nKind = WindowAccess::Kind(rCtl);
  USHORT nFlags = SHORT1FROMMP(mp1);
  BOOL bUp = (nFlags & KC_KEYUP) != 0;
  if (nKind & WINKIND_LISTBOX) {
    auto* pList = dynamic_cast<ListBox*>(&rCtl);
    if (!pList) return;
    BYTE& rFlags = ControlAccess::Flags(*pList);
    if (bUp) {
      rFlags &= ~ListBox::LISTBOX_TRAVELSELECT;
      return;
    }
    USHORT nVKey = SHORT2FROMMP(mp2);
    char c = (char)SHORT1FROMMP(mp2);
    BOOL bArrow = (nFlags & KC_VIRTUALKEY) &&
                  (nVKey == VK_LEFT || nVKey == VK_UP || nVKey == VK_RIGHT || nVKey == VK_DOWN);
    BOOL bLetter = (nFlags & KC_CHAR) && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    if (bArrow || bLetter) rFlags |= ListBox::LISTBOX_TRAVELSELECT;
    return;
  }
  auto* pCombo = (nKind & WINKIND_COMBOBOX) ? dynamic_cast<ComboBox*>(&rCtl) : nullptr;
  if (!pCombo) return;
  ComboBox& r = *pCombo;
  BYTE& rPending = ControlAccess::TravelPending(r);
  BYTE& rSelect = ControlAccess::TravelSelect(r);
  if (bUp) {
    rPending = rSelect = 0;
    return;
  }
  USHORT nVKey = SHORT2FROMMP(mp2);
  if ((nFlags & KC_VIRTUALKEY) && (nVKey == VK_UP || nVKey == VK_DOWN)) rPending = rSelect = 1;
  if ((nKind & WINKIND_DROPDOWN) && Button1Down()) rPending = rSelect = 0;
}

}  // namespace internal
