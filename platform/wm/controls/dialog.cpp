// The dialog manager: dialog templates read with every field checked, WinCreateDlg, the modal
// loop of WinProcessDlg, WinDismissDlg, WinDlgBox, WinDefDlgProc with the keys of dialogs,
// WinEnumDlgItem, and the system modal window.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pm/dos.h"
#include "pm/testing.h"

#include "wm/controls/dialog.h"
#include "wm/controls/frame_controls.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

namespace {

// Builds dialog windows from binary templates, runs them modally and gives them their keyboard
// behaviour. WinCreateDlg has ReadTemplate check and copy the template into items, creates the
// frame and controls from them, and sends WM_INITDLG. WinProcessDlg hands over to RunModal, which
// pumps messages until WinDismissDlg sets FF_DLGDISMISSED and the result, or the window is gone.
// Keys that reach WinDefDlgProc go to DialogKey, which moves the focus with Enum or presses
// buttons. A DialogData entry per dialog frame, used under the tree lock, remembers what has to be
// restored; the lock is released before messages are sent.
constexpr size_t kHeaderSize = 14;
constexpr size_t kItemSize = 30;

// What the dialog manager keeps for a dialog frame.
struct DialogData {
  HWND ownerDisabled = 0;  // the owner's frame the modal loop disabled
  HWND prevSysModal = 0;   // the system modal window before this dialog's loop
  USHORT defaultId = 0;    // the BS_DEFAULT push button at creation
  bool inEnter = false;    // Enter handed to a focused window as its own key
};

// Call with the tree lock held. Null means that the window is no dialog frame, or that its
// WM_DESTROY has already erased the entry.
DialogData* Data(HWND hwnd) { return TableOf<DialogData>().Find(hwnd); }

// The frame procedure under every dialog procedure.
PFNWP gFrameProc = nullptr;
// May hold the handle of a window that no longer exists; WinQuerySysModalWindow clears a stale one
// when asked.
HWND gSysModal = 0;
PFNMODALIDLE gIdle = nullptr;
PVOID gIdleCtx = nullptr;

// ---- Reading a template ----------------------------------------------------------------------

struct Reader {
  const uint8_t* p;
  size_t n;
  bool U16(size_t off, USHORT* v) const {
    // Testing off first keeps n - off from wrapping below zero. With n = 10, offset 9 leaves one
    // byte and fails.
    if (off > n || n - off < 2) return false;
    *v = static_cast<USHORT>(p[off] | p[off + 1] << 8);
    return true;
  }
  bool U32(size_t off, ULONG* v) const {
    USHORT lo, hi;
    // Low word first, as U16 takes the low byte first: bytes 78 56 34 12 give 0x12345678.
    if (!U16(off, &lo) || !U16(off + 2, &hi)) return false;
    *v = static_cast<ULONG>(lo) | static_cast<ULONG>(hi) << 16;
    return true;
  }
  // n bytes at off, cut at a zero byte.
  bool Text(size_t off, size_t len, std::string* out) const {
    if (off > n || n - off < len) return false;
    const char* s = reinterpret_cast<const char*>(p + off);
    out->assign(s, strnlen(s, len));
    return true;
  }
};

struct PresParam {
  ULONG id;
  std::vector<uint8_t> bytes;
};

struct Item {
  // Index into the vector of items; -1 for the dialog frame itself.
  int parent = -1;
  std::string cls;  // "#n" for a class by number
  std::string text;
  ULONG style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  USHORT id = 0;
  std::vector<PresParam> pres;
  bool hasCtl = false;
  ULONG fcf = 0;                 // a frame item's control data
  std::vector<uint8_t> ctlData;  // another item's control data, its length word first
};

bool ReadPresParams(const Reader& r, size_t off, std::vector<PresParam>* out) {
  ULONG cb;
  // The count excludes its own four bytes. A successful U32 guarantees that off + 4 lies within n,
  // so the subtraction cannot wrap.
  if (!r.U32(off, &cb) || cb > r.n - off - 4) return false;
  size_t at = off + 4, end = off + 4 + cb;
  while (at < end) {
    ULONG id, len;
    // Each parameter is an id, a length and that many bytes. With cb = 13, a length of 5 fills the
    // block exactly, and a length of 6 is refused because 13 - 8 leaves 5.
    if (end - at < 8 || !r.U32(at, &id) || !r.U32(at + 4, &len) || len > end - at - 8) return false;
    out->push_back(PresParam{id, std::vector<uint8_t>(r.p + at + 8, r.p + at + 8 + len)});
    at += 8 + len;
  }
  return true;
}

// Offsets stored in an item count from the start of the template, not from the item. children
// receives the number of direct children, which ReadTemplate needs to rebuild the tree.
bool ReadItem(const Reader& r, size_t at, Item* it, USHORT* children) {
  USHORT status, cchClass, offClass, cchText, offText, offPres, offCtl;
  USHORT pos[4];
  if (!r.U16(at, &status) || !r.U16(at + 2, children) || !r.U16(at + 4, &cchClass) ||
      !r.U16(at + 6, &offClass) || !r.U16(at + 8, &cchText) || !r.U16(at + 10, &offText) ||
      !r.U32(at + 12, &it->style) || !r.U16(at + 24, &it->id) || !r.U16(at + 26, &offPres) ||
      !r.U16(at + 28, &offCtl))
    return false;
  for (int i = 0; i < 4; ++i)
    if (!r.U16(at + 16 + 2 * i, &pos[i])) return false;
  it->x = static_cast<SHORT>(pos[0]), it->y = static_cast<SHORT>(pos[1]);
  it->cx = static_cast<SHORT>(pos[2]), it->cy = static_cast<SHORT>(pos[3]);
  // A zero class length means that the offset field holds the class number itself: 3 there becomes
  // "#3", which ClassOf later turns back into a number.
  if (cchClass == 0) {
    if (offClass == 0) return false;
    it->cls = "#" + std::to_string(offClass);
  } else if (!r.Text(offClass, cchClass, &it->cls) || it->cls.empty()) {
    return false;
  }
  if (!r.Text(offText, cchText, &it->text)) return false;
  if (offPres && !ReadPresParams(r, offPres, &it->pres)) return false;
  if (offCtl) {
    it->hasCtl = true;
    if (it->cls == "#1") {
      if (!r.U32(offCtl, &it->fcf)) return false;
    } else {
      USHORT cb;
      // The length word counts itself, so 2 is the smallest valid value and means no further data.
      if (!r.U16(offCtl, &cb) || cb < 2 || cb > r.n - offCtl) return false;
      it->ctlData.assign(r.p + offCtl, r.p + offCtl + cb);
    }
  }
  return true;
}

// The items of a template in pre-order with their parents; FALSE when it does not hold together.
bool ReadTemplate(const uint8_t* p, size_t n, std::vector<Item>* items, USHORT* focusItem) {
  Reader r{p, n};
  USHORT cb, offItems;
  if (!r.U16(0, &cb) || cb < kHeaderSize + kItemSize || cb > n) return false;
  // From here on every offset is checked against the template's own length, not the buffer's.
  r.n = cb;
  if (!r.U16(6, &offItems) || !r.U16(10, focusItem) || offItems < kHeaderSize) return false;
  // Each open item with the number of its children still to come.
  std::vector<std::pair<int, USHORT>> open;
  size_t at = offItems;
  do {
    if (at > r.n || r.n - at < kItemSize) return false;
    Item it;
    USHORT children;
    if (!ReadItem(r, at, &it, &children)) return false;
    while (!open.empty() && open.back().second == 0) open.pop_back();
    // Child counts 2, 1, 0, 0 in template order give parents -1, 0, 1, 0: item 2 uses up the count
    // of item 1, which is closed, so item 3 falls to the dialog again.
    if (!open.empty()) {
      it.parent = open.back().first;
      --open.back().second;
    }
    items->push_back(std::move(it));
    open.emplace_back(static_cast<int>(items->size() - 1), children);
    at += kItemSize;
    while (!open.empty() && open.back().second == 0) open.pop_back();
  } while (!open.empty());
  return (*items)[0].cls == "#1";
}

// "#n" by number (as PM writes class numbers), anything else by name.
PCSZ ClassOf(const std::string& name) {
  // Six characters leave room for five digits, enough for 65535. "#3" becomes the pointer value
  // 0xFFFF0003, while "#70000" fails the range test and stays a name.
  if (name.size() > 1 && name.size() <= 6 && name[0] == '#' &&
      name.find_first_not_of("0123456789", 1) == std::string::npos) {
    ULONG n = std::strtoul(name.c_str() + 1, nullptr, 10);
    if (n > 0 && n <= 0xFFFF) return reinterpret_cast<PCSZ>(static_cast<uintptr_t>(0xFFFF0000u | n));
  }
  // This pointer belongs to name, so the string must outlive its use.
  return name.c_str();
}

ULONG FrameFlagsOf(ULONG style) {
  static const std::pair<ULONG, ULONG> kMap[] = {
      {FS_TASKLIST, FCF_TASKLIST},       {FS_NOBYTEALIGN, FCF_NOBYTEALIGN},
      {FS_NOMOVEWITHOWNER, FCF_NOMOVEWITHOWNER}, {FS_SYSMODAL, FCF_SYSMODAL},
      {FS_DLGBORDER, FCF_DLGBORDER},     {FS_BORDER, FCF_BORDER},
      {FS_SCREENALIGN, FCF_SCREENALIGN}, {FS_MOUSEALIGN, FCF_MOUSEALIGN},
      {FS_SIZEBORDER, FCF_SIZEBORDER},   {FS_ACCELTABLE, FCF_ACCELTABLE},
      {FS_ICON, FCF_ICON},               {FS_SHELLPOSITION, FCF_SHELLPOSITION},
  };
  // WinCreateDlg merges the result with the flags from the frame's control data, so either place
  // can ask for a feature.
  ULONG fcf = 0;
  for (auto [fs, f] : kMap)
    if (style & fs) fcf |= f;
  return fcf;
}

void SetPresParams(HWND hwnd, const std::vector<PresParam>& pres) {
  for (const PresParam& pp : pres)
    WinSetPresParam(hwnd, pp.id, static_cast<ULONG>(pp.bytes.size()),
                    const_cast<uint8_t*>(pp.bytes.data()));
}

// ---- Items of a dialog ----------------------------------------------------------------------

bool IsFrameControl(const Window* c) { return c->id >= FID_SYSMENU && c->id <= FID_HORZSCROLL; }
bool Usable(const Window* c) { return (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED); }

// The dialog's children in z-order from the top, the frame controls left out. Tree lock held.
std::vector<Window*> Items(Window* dlg) {
  std::vector<Window*> v;
  for (Window* c = dlg->firstChild; c; c = c->next)
    if (!IsFrameControl(c)) v.push_back(c);
  return v;
}

// The direct child of the dialog holding w, or null.
Window* ItemHolding(Window* dlg, Window* w) {
  // Climbs until the parent is dlg, so focus in a window nested inside a control counts as that
  // control. The dialog itself yields null.
  for (; w && w->parent; w = w->parent)
    if (w->parent == dlg) return w;
  return nullptr;
}

// The caller holds the tree lock. from may be null or nested inside an item; one that lies outside
// the dialog counts as no starting point.
HWND Enum(Window* dlg, Window* from, ULONG code) {
  std::vector<Window*> items = Items(dlg);
  if (items.empty()) return 0;
  int n = static_cast<int>(items.size());
  auto indexOf = [&](Window* w) {
    auto it = std::find(items.begin(), items.end(), w);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
  };
  int at = from ? indexOf(ItemHolding(dlg, from)) : -1;
  auto tab = [](const Window* c) { return Usable(c) && (c->style & WS_TABSTOP); };
  switch (code) {
    case EDI_FIRSTTABITEM:
      for (Window* c : items)
        if (tab(c)) return c->hwnd;
      return 0;
    case EDI_LASTTABITEM:
      for (int i = n - 1; i >= 0; --i)
        if (tab(items[i])) return items[i]->hwnd;
      return 0;
    case EDI_NEXTTABITEM:
    case EDI_PREVTABITEM: {
      int step = code == EDI_NEXTTABITEM ? 1 : -1;
      // With no starting item, next means the first tab stop and previous the last.
      if (at < 0) return Enum(dlg, nullptr, step > 0 ? EDI_FIRSTTABITEM : EDI_LASTTABITEM);
      for (int k = 1; k <= n; ++k) {
        // Adding n keeps the index from going negative: 5 items, at 0, step -1 gives (-1 % 5 + 5)
        // % 5 = 4. k runs up to n, so a lone tab stop finds itself.
        Window* c = items[((at + step * k) % n + n) % n];
        if (tab(c)) return c->hwnd;
      }
      return 0;
    }
    default: break;
  }
  // Groups: from the WS_GROUP window at or above, up to the next one.
  if (at < 0) at = 0;
  // With WS_GROUP on items 0 and 3 of 6, a start at item 4 gives first 3 and last 5. With no flag
  // at all, the whole dialog is one group.
  int first = at;
  while (first > 0 && !(items[first]->style & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < n && !(items[last + 1]->style & WS_GROUP)) ++last;
  int size = last - first + 1;
  switch (code) {
    case EDI_FIRSTGROUPITEM:
      for (int i = first; i <= last; ++i)
        if (Usable(items[i])) return items[i]->hwnd;
      return 0;
    case EDI_LASTGROUPITEM:
      for (int i = last; i >= first; --i)
        if (Usable(items[i])) return items[i]->hwnd;
      return 0;
    case EDI_NEXTGROUPITEM:
    case EDI_PREVGROUPITEM: {
      int step = code == EDI_NEXTGROUPITEM ? 1 : -1;
      for (int k = 1; k <= size; ++k) {
        // The same wrap, kept inside the group: in a group of items 3 to 5, previous from 3 gives
        // offset (-1 % 3 + 3) % 3 = 2, which is item 5.
        Window* c = items[first + ((at - first + step * k) % size + size) % size];
        if (Usable(c)) return c->hwnd;
      }
      return 0;
    }
    default: return 0;
  }
}

ULONG DlgCode(HWND hwnd) {
  return hwnd ? LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, MPVOID, MPVOID)) : 0;
}

bool IsButton(HWND hwnd) {
  char name[8] = {};
  WinQueryClassName(hwnd, sizeof name, name);
  return std::strcmp(name, "#3") == 0;
}

bool IsPushButton(HWND hwnd) { return IsButton(hwnd) && (DlgCode(hwnd) & DLGC_PUSHBUTTON); }

std::vector<HWND> ItemHandles(HWND dlg) {
  // Copies handles under the lock, so that callers can send messages to the items after it is
  // released. Window pointers would not be protected by then.
  TreeGuard g(TreeLock());
  std::vector<HWND> v;
  if (Window* d = Lookup(dlg))
    for (Window* c : Items(d)) v.push_back(c->hwnd);
  return v;
}

HWND ItemOfFocus(HWND dlg) {
  TreeGuard g(TreeLock());
  Window* d = Lookup(dlg);
  Window* f = Lookup(FocusWindow());
  Window* item = d && f ? ItemHolding(d, f) : nullptr;
  return item ? item->hwnd : 0;
}

// The push button showing the default emphasis, else the one that had it at creation.
HWND DefaultButton(HWND dlg) {
  for (HWND h : ItemHandles(dlg))
    if (IsButton(h) && (DlgCode(h) & DLGC_DEFAULT)) return h;
  USHORT id = 0;
  {
    TreeGuard g(TreeLock());
    if (DialogData* d = Data(dlg)) id = d->defaultId;
  }
  return id ? WinWindowFromID(dlg, id) : 0;
}

// The default emphasis on a focused push button, else back on the dialog's default button.
void MoveDefaultEmphasis(HWND dlg) {
  HWND item = ItemOfFocus(dlg);
  HWND target = item && IsPushButton(item) ? item : 0;
  if (!target) {
    USHORT id = 0;
    {
      TreeGuard g(TreeLock());
      if (DialogData* d = Data(dlg)) id = d->defaultId;
    }
    if (!id) return;
    target = WinWindowFromID(dlg, id);
  }
  for (HWND h : ItemHandles(dlg))
    if (IsPushButton(h)) {
      bool want = h == target;
      // The message goes just to buttons whose emphasis is wrong; this takes it from the old
      // button and gives it to the target in one pass.
      if (((DlgCode(h) & DLGC_DEFAULT) != 0) != want) WinSendMsg(h, BM_SETDEFAULT, MPFROMSHORT(want), MPVOID);
    }
}

void Command(HWND dlg, USHORT id) {
  WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

HWND EnumFrom(HWND dlg, HWND from, ULONG code) { return WinEnumDlgItem(dlg, from, code); }

bool Mnemonic(HWND dlg, HWND item, USHORT ch) {
  std::vector<HWND> items = ItemHandles(dlg);
  size_t n = items.size(), start = 0;
  auto it = std::find(items.begin(), items.end(), item);
  // The search starts after the given item and ends on it, so repeated keys cycle through items
  // sharing a letter. With four items and the focus on 2, the order is 3, 0, 1, 2.
  if (it != items.end()) start = static_cast<size_t>(it - items.begin()) + 1;
  for (size_t k = 0; k < n; ++k) {
    HWND c = items[(start + k) % n];
    if (!WinIsWindowVisible(c) || !WinIsWindowEnabled(c)) continue;
    if (!SHORT1FROMMR(WinSendMsg(c, WM_MATCHMNEMONIC, MPFROMSHORT(ch), MPVOID))) continue;
    ULONG code = DlgCode(c);
    if (code & DLGC_STATIC) {
      // A static is a label, so its mnemonic moves the focus to the next tab stop after it.
      if (HWND next = EnumFrom(dlg, c, EDI_NEXTTABITEM)) WinSetFocus(HWND_DESKTOP, next);
    } else if (code & DLGC_BUTTON) {
      // A push button is clicked without taking the focus; other buttons, such as check boxes,
      // take it first.
      if (!(code & DLGC_PUSHBUTTON)) WinSetFocus(HWND_DESKTOP, c);
      WinSendMsg(c, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    } else {
      WinSetFocus(HWND_DESKTOP, c);
    }
    return true;
  }
  return false;
}

// The keys of a dialog that its focus window did not use; TRUE when one was taken.
bool DialogKey(HWND dlg, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  if (fs & KC_KEYUP) return false;
  // Each half of mp2 counts only when its flag is set. Zero stands for absent and matches none of
  // the keys tested below.
  USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  USHORT ch = (fs & KC_CHAR) ? (SHORT1FROMMP(mp2) & 0xFF) : 0;
  bool ctrlAlt = (fs & (KC_CTRL | KC_ALT)) != 0;
  HWND item = ItemOfFocus(dlg);
  ULONG code = DlgCode(item);
  if ((vk == VK_TAB || vk == VK_BACKTAB) && !ctrlAlt) {
    bool back = vk == VK_BACKTAB || (fs & KC_SHIFT);
    HWND next = EnumFrom(dlg, item, back ? EDI_PREVTABITEM : EDI_NEXTTABITEM);
    // Tab counts as used even when no item can take the focus.
    if (next) WinSetFocus(HWND_DESKTOP, next);
    return true;
  }
  if ((vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT) && !ctrlAlt) {
    if (!item) return false;
    bool back = vk == VK_UP || vk == VK_LEFT;
    HWND next = EnumFrom(dlg, item, back ? EDI_PREVGROUPITEM : EDI_NEXTGROUPITEM);
    // A group with one usable item leads back to itself; skipping it avoids a needless click on a
    // radio button.
    if (next && next != item) {
      WinSetFocus(HWND_DESKTOP, next);
      if ((DlgCode(next) & DLGC_RADIOBUTTON) &&
          (WinQueryWindowULong(next, QWL_STYLE) & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON)
        WinSendMsg(next, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    }
    return true;
  }
  if ((vk == VK_ENTER || vk == VK_NEWLINE) && !(fs & KC_ALT)) {
    if (item && (code & DLGC_PUSHBUTTON)) {
      if (IsButton(item)) {
        WinSendMsg(item, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
        return true;
      }
      // The focused control may pass an Enter it does not use back to the dialog, which would lead
      // here again. inEnter recognises that second arrival and ends the recursion; it is reset
      // once the send returns.
      bool again;
      {
        TreeGuard g(TreeLock());
        DialogData* d = Data(dlg);
        again = d && d->inEnter;
        if (d) d->inEnter = true;
      }
      if (again) return true;
      WinSendMsg(WinQueryFocus(HWND_DESKTOP), WM_CHAR, mp1, mp2);
      TreeGuard g(TreeLock());
      if (DialogData* d = Data(dlg)) d->inEnter = false;
      return true;
    }
    HWND def = DefaultButton(dlg);
    // The command is sent directly, without a click on the button. A disabled or missing default
    // button still uses up the key.
    if (def && WinIsWindowEnabled(def)) Command(dlg, WinQueryWindowUShort(def, QWS_ID));
    return true;
  }
  if (vk == VK_ESC && !ctrlAlt) {
    Command(dlg, DID_CANCEL);
    return true;
  }
  // In an entry field or MLE a plain character is text, so a mnemonic needs Alt there; elsewhere
  // the letter alone is enough.
  if (ch > ' ' && !(fs & KC_CTRL) &&
      ((fs & KC_ALT) || !(code & (DLGC_ENTRYFIELD | DLGC_MLE))))
    return Mnemonic(dlg, item, ch);
  return false;
}

MRESULT CallFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return gFrameProc ? gFrameProc(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

USHORT Flags(HWND dlg) { return WinQueryWindowUShort(dlg, QWS_FLAGS); }

HWND TopFrameOf(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* t = TopLevel(Lookup(hwnd));
  return t ? t->hwnd : 0;
}

}  // namespace

// ---- Shared inside the platform -------------------------------------------------------------

DlgTemplateWriter::DlgTemplateWriter(const std::string& title, ULONG style, LONG x, LONG y, LONG cx,
                                     LONG cy, USHORT id, ULONG fcf)
    : mFcf(fcf) {
  // The frame has to be item 0, because Bytes gives the first item the child count and the frame
  // flags.
  Add(WC_FRAME, title, style, x, y, cx, cy, id);
}

void DlgTemplateWriter::Add(PCSZ cls, const std::string& text, ULONG style, LONG x, LONG y, LONG cx,
                            LONG cy, USHORT id) {
  Item it;
  uintptr_t v = reinterpret_cast<uintptr_t>(cls);
  // A class constant carries 0xFFFF above its low 16 bits and the class number in them. It points
  // at no string, so this test must come before any use as text.
  if ((v >> 16) == 0xFFFF)
    it.number = static_cast<USHORT>(v & 0xFFFF);
  else
    it.cls = cls;
  it.text = text;
  it.style = style;
  it.x = static_cast<SHORT>(x), it.y = static_cast<SHORT>(y);
  it.cx = static_cast<SHORT>(cx), it.cy = static_cast<SHORT>(cy);
  it.id = id;
  mItems.push_back(it);
}

std::vector<uint8_t> DlgTemplateWriter::Bytes() const {
  // The item table is sized first and strings are appended after it. With two items the first
  // string lies at 14 + 2 * 30 = 74.
  std::vector<uint8_t> b(kHeaderSize + kItemSize * mItems.size());
  // Writes go through offsets rather than pointers, because append can reallocate the buffer.
  auto put16 = [&](size_t off, ULONG v) {
    b[off] = static_cast<uint8_t>(v);
    b[off + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t off, ULONG v) {
    put16(off, v & 0xFFFF);
    put16(off + 2, v >> 16);
  };
  auto append = [&](const std::string& s) {
    size_t off = b.size();
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return off;
  };
  put16(4, 850);
  put16(6, kHeaderSize);
  put16(8, 1);
  // As an index past the last item, this makes WinCreateDlg pass no focus window.
  put16(10, 0xFFFF);
  for (size_t i = 0; i < mItems.size(); ++i) {
    const Item& it = mItems[i];
    size_t at = kHeaderSize + kItemSize * i;
    // The tree is flat, each control being a direct child of the frame: three items store the
    // counts 2, 0, 0.
    put16(at + 2, i == 0 ? mItems.size() - 1 : 0);
    if (it.cls.empty()) {
      put16(at + 6, it.number);
    } else {
      put16(at + 4, it.cls.size());
      put16(at + 6, append(it.cls));
    }
    put16(at + 8, it.text.size());
    put16(at + 10, append(it.text));
    put32(at + 12, it.style);
    put16(at + 16, static_cast<USHORT>(it.x));
    put16(at + 18, static_cast<USHORT>(it.y));
    put16(at + 20, static_cast<USHORT>(it.cx));
    put16(at + 22, static_cast<USHORT>(it.cy));
    put16(at + 24, it.id);
    if (i == 0) {
      size_t off = b.size();
      b.resize(off + 4);
      // ReadItem expects a frame's control data to be a bare flag word, with no length in front.
      put32(off, mFcf);
      put16(at + 28, off);
    }
  }
  // The total length is written last, since every append grows the buffer.
  put16(0, b.size());
  return b;
}

ULONG RunModal(HWND dlg, ULONG msgf, HWND focus) {
  HAB hab = CurrentHab();
  if (!WinIsWindowVisible(dlg))
    WinSetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  else if (WinQueryActiveWindow(HWND_DESKTOP) != dlg)
    WinSetActiveWindow(HWND_DESKTOP, dlg);
  if (focus) WinSetFocus(HWND_DESKTOP, focus);
  // PM disables the owner's frame for the duration.
  HWND owner = TopFrameOf(WinQueryWindow(dlg, QW_OWNER));
  // An owner that is already disabled is left out, so closing this dialog does not enable a window
  // that something else, such as an outer dialog, had disabled.
  if (owner && owner != dlg && WinIsWindowEnabled(owner)) {
    WinEnableWindow(owner, FALSE);
    TreeGuard g(TreeLock());
    if (DialogData* d = Data(dlg)) d->ownerDisabled = owner;
  }
  if (FrameFlags(dlg) & FCF_SYSMODAL) {
    HWND prev = WinQuerySysModalWindow(HWND_DESKTOP);
    {
      TreeGuard g(TreeLock());
      // Remembered so that WinDismissDlg can hand system modality back to the earlier window when
      // one such dialog runs on top of another.
      if (DialogData* d = Data(dlg)) d->prevSysModal = prev;
    }
    WinSetSysModalWindow(HWND_DESKTOP, dlg);
  }
  while (WinIsWindow(hab, dlg) && !(Flags(dlg) & FF_DLGDISMISSED)) {
    QMSG q;
    if (gIdle && !WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE)) {
      gIdle(gIdleCtx);
      continue;  // the script may have ended the dialog
    }
    if (!WinGetMsg(hab, &q, 0, 0, 0)) {
      // The application ends: the dialog is cancelled and the loop outside sees the quit.
      if (WinIsWindow(hab, dlg)) WinDismissDlg(dlg, DID_CANCEL);
      if (Queue* mq = CurrentQueue()) WinPostQueueMsg(mq->hmq, WM_QUIT, q.mp1, q.mp2);
      break;
    }
    if (!WinCallMsgFilter(hab, &q, msgf)) WinDispatchMsg(hab, &q);
  }
  // Tested before the result is read, because a destroyed window has no QWS_RESULT word to query.
  if (!WinIsWindow(hab, dlg)) {
    // Destroyed inside its loop: what it disabled comes back.
    if (owner && owner != dlg && !WinIsWindowEnabled(owner)) WinEnableWindow(owner, TRUE);
    if (gSysModal == dlg) gSysModal = 0;
    return DID_ERROR;
  }
  return WinQueryWindowUShort(dlg, QWS_RESULT);
}

bool IsDialogFrame(HWND hwnd) {
  TreeGuard g(TreeLock());
  return Data(hwnd) != nullptr;
}

HWND FirstTabItem(HWND dlg) {
  TreeGuard g(TreeLock());
  Window* d = Lookup(dlg);
  return d && Data(dlg) ? Enum(d, nullptr, EDI_FIRSTTABITEM) : 0;
}

bool SysModalBlocks(const Window* w) {
  Window* m = gSysModal ? Lookup(gSysModal) : nullptr;
  if (!m || !IsShowing(m)) return false;
  // Inside the system modal window, or owned by it (its menus), directly or through owners.
  for (int hops = 0; w && hops < 64; ++hops) {
    if (IsDescendant(w, m)) return false;
    Window* top = TopLevel(const_cast<Window*>(w));
    if (!top) return true;
    // Goes from the top-level window to its owner and tests again, so a menu owned by a control of
    // m is let through on the next round. The limit of 64 hops ends a cycle of owners, which then
    // counts as blocked.
    w = Lookup(top->owner);
    if (w == Desktop()) return true;
  }
  return true;
}

}  // namespace pm

using namespace pm;

extern "C" {

HWND APIENTRY WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PDLGTEMPLATE pdlgt,
                           PVOID pCreateParams) {
  if (!pdlgt) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(pdlgt);
  size_t n = static_cast<size_t>(p[0] | p[1] << 8);
  std::vector<Item> items;
  USHORT focusItem = 0xFFFF;
  if (!ReadTemplate(p, n, &items, &focusItem)) {
    SetLastError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  const Item& top = items[0];
  FRAMECDATA fcd{sizeof(FRAMECDATA), top.fcf | FrameFlagsOf(top.style), 0, top.id};
  // WS_VISIBLE is withheld until WM_INITDLG has returned, so the dialog appears with its controls
  // already created and filled.
  HWND dlg = WinCreateWindow(hwndParent, WC_FRAME, top.text.c_str(), top.style & ~WS_VISIBLE, top.x, top.y,
                             top.cx, top.cy, hwndOwner, HWND_TOP, top.id, &fcd, nullptr);
  if (!dlg) return 0;
  {
    TreeGuard g(TreeLock());
    TableOf<DialogData>()[dlg];
  }
  PFNWP prev = WinSubclassWindow(dlg, pfnDlgProc ? pfnDlgProc : WinDefDlgProc);
  // The first procedure replaced serves all dialogs through CallFrame. Leaving out WinDefDlgProc
  // keeps CallFrame from leading back into itself.
  if (prev && prev != WinDefDlgProc && !gFrameProc) gFrameProc = prev;
  SetPresParams(dlg, top.pres);
  // The frame controls placed at the dialog's size.
  WinSendMsg(dlg, WM_UPDATEFRAME, MPFROMLONG(0), MPVOID);
  // Runs parallel to items. Pre-order puts each parent before its children, so made[it.parent]
  // exists when a child is created.
  std::vector<HWND> made{dlg};
  for (size_t i = 1; i < items.size(); ++i) {
    const Item& it = items[i];
    PVOID ctl = it.ctlData.empty() ? nullptr : const_cast<uint8_t*>(it.ctlData.data());
    // HWND_BOTTOM puts each new control below its earlier siblings, so z-order, and with it the
    // tab order that Enum walks, follows the template.
    HWND h = WinCreateWindow(made[it.parent], ClassOf(it.cls), it.text.c_str(), it.style, it.x, it.y, it.cx,
                             it.cy, dlg, HWND_BOTTOM, it.id, ctl, nullptr);
    if (!h) {
      WinDestroyWindow(dlg);
      return 0;
    }
    SetPresParams(h, it.pres);
    made.push_back(h);
  }
  USHORT defaultId = 0;
  for (size_t i = 1; i < made.size(); ++i)
    if (items[i].parent == 0 && IsButton(made[i]) && (DlgCode(made[i]) & DLGC_DEFAULT)) {
      defaultId = items[i].id;
      break;
    }
  {
    TreeGuard g(TreeLock());
    if (DialogData* d = Data(dlg)) d->defaultId = defaultId;
  }
  // The index counts the frame as 0, and an index past the last item gives no window.
  HWND focus = focusItem < made.size() ? made[focusItem] : 0;
  WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(focus), pCreateParams);
  // The dialog procedure may destroy the window while it handles WM_INITDLG.
  if (!WinIsWindow(0, dlg)) return 0;
  if (top.style & WS_VISIBLE) WinShowWindow(dlg, TRUE);
  return dlg;
}

ULONG APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams) {
  PVOID res = nullptr;
  if (DosGetResource(hmod, RT_DIALOG, idDlg, &res) != 0 || !res) return DID_ERROR;
  ULONG size = 0;
  // The template's own length must lie within the resource.
  if (DosQueryResourceSize(hmod, RT_DIALOG, idDlg, &size) != 0 || size < 2 ||
      static_cast<ULONG>(static_cast<uint8_t*>(res)[0] | static_cast<uint8_t*>(res)[1] << 8) > size) {
    DosFreeResource(res);
    return DID_ERROR;
  }
  HWND dlg = WinCreateDlg(hwndParent, hwndOwner, pfnDlgProc, res, pCreateParams);
  // The template was copied into items and windows, so the resource can go as soon as creation
  // returns.
  DosFreeResource(res);
  if (!dlg) return DID_ERROR;
  ULONG result = WinProcessDlg(dlg);
  // Dismissing hides the dialog but does not destroy it, so this function has to.
  WinDestroyWindow(dlg);
  return result;
}

ULONG APIENTRY WinProcessDlg(HWND hwndDlg) {
  if (!hwndDlg || !WinIsWindow(0, hwndDlg)) return DID_ERROR;
  // A dialog dismissed early, for example during WM_INITDLG, returns its stored result at once;
  // RunModal would show it again.
  if (Flags(hwndDlg) & FF_DLGDISMISSED) return WinQueryWindowUShort(hwndDlg, QWS_RESULT);
  return RunModal(hwndDlg, MSGF_DIALOGBOX);
}

BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  if (!hwndDlg || !WinIsWindow(0, hwndDlg)) return FALSE;
  // The flag does not stop RunModal at once: its loop sees it when the current message has been
  // handled, and then reads QWS_RESULT.
  WinSetWindowUShort(hwndDlg, QWS_FLAGS, Flags(hwndDlg) | FF_DLGDISMISSED);
  WinSetWindowUShort(hwndDlg, QWS_RESULT, static_cast<USHORT>(usResult));
  HWND owner = 0, prevSysModal = 0;
  {
    TreeGuard g(TreeLock());
    if (DialogData* d = Data(hwndDlg)) {
      owner = d->ownerDisabled;
      prevSysModal = d->prevSysModal;
      // Cleared so that a later WM_DESTROY does not enable the owner a second time, when another
      // dialog may have disabled it.
      d->ownerDisabled = d->prevSysModal = 0;
    }
  }
  if (gSysModal == hwndDlg) gSysModal = prevSysModal;
  // The owner first, so that hiding the dialog can give it the activation.
  if (owner) WinEnableWindow(owner, TRUE);
  WinSetWindowPos(hwndDlg, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
  return TRUE;
}

MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return MRFROMSHORT(FALSE);
    case WM_CHAR:
      if (Tracking(hwndDlg)) return CallFrame(hwndDlg, msg, mp1, mp2);
      return MRFROMSHORT(DialogKey(hwndDlg, mp1, mp2));
    case WM_FOCUSCHANGE:
      if (SHORT1FROMMP(mp2)) MoveDefaultEmphasis(hwndDlg);
      return CallFrame(hwndDlg, msg, mp1, mp2);
    case WM_CLOSE:
      // A client window decides about the close itself. Without one, closing becomes a cancel
      // command, which the dialog procedure can act on.
      if (HWND client = WinWindowFromID(hwndDlg, FID_CLIENT)) return WinSendMsg(client, WM_CLOSE, mp1, mp2);
      WinSendMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    case WM_DESTROY: {
      MRESULT r = CallFrame(hwndDlg, msg, mp1, mp2);
      HWND owner = 0;
      {
        TreeGuard g(TreeLock());
        // A dialog destroyed without being dismissed still has its disabled owner recorded here.
        // The handle is read before Erase removes the entry, and used after the lock is released.
        if (DialogData* d = Data(hwndDlg)) owner = d->ownerDisabled;
        TableOf<DialogData>().Erase(hwndDlg);
      }
      if (owner) WinEnableWindow(owner, TRUE);
      if (gSysModal == hwndDlg) gSysModal = 0;
      return r;
    }
    default:
      return CallFrame(hwndDlg, msg, mp1, mp2);
  }
}

HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
  TreeGuard g(TreeLock());
  Window* d = Lookup(hwndDlg);
  if (!d || d == Desktop() || code > EDI_PREVGROUPITEM) return 0;
  // A handle that no longer exists becomes null, and the enumeration runs as if no starting window
  // had been given.
  Window* from = hwnd ? Lookup(hwnd) : nullptr;
  return Enum(d, from, code);
}

BOOL APIENTRY WinSetSysModalWindow(HWND, HWND hwnd) {
  TreeGuard g(TreeLock());
  if (hwnd && !Lookup(hwnd)) return FALSE;
  gSysModal = hwnd;
  return TRUE;
}

HWND APIENTRY WinQuerySysModalWindow(HWND) {
  TreeGuard g(TreeLock());
  if (gSysModal && !Lookup(gSysModal)) gSysModal = 0;
  return gSysModal;
}

void PmTestSetModalIdle(PFNMODALIDLE pfn, PVOID pv) {
  // A null pfn switches the hook off; RunModal then waits in WinGetMsg as usual.
  gIdle = pfn;
  gIdleCtx = pv;
}

}  // extern "C"

namespace pm {

// The other modal loops (the drag loop) give the test's script its turn the same way.
bool RunModalIdle() {
  // False tells the calling loop that nothing ran, so it can wait for a message instead.
  if (!gIdle) return false;
  gIdle(gIdleCtx);
  return true;
}

}  // namespace pm
