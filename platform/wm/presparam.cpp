// Presentation parameters: colours and fonts stored per window, inherited from the ancestors,
// and announced with WM_PRESPARAMCHANGED.
#include <cstring>
#include <unordered_map>
#include <vector>

#include "pm/gpi.h"
#include "wm/presparam.h"
#include "wm/wm.h"

namespace pm {

namespace {

// A window's list holds at most one Param per id, because Put overwrites the value of an id
// already there.
struct Param {
  ULONG id;
  std::vector<uint8_t> value;
};

// Allocated once and never deleted, so the map stays usable while other statics are destroyed at
// exit.
std::unordered_map<HWND, std::vector<Param>>& Store() {
  static auto* m = new std::unordered_map<HWND, std::vector<Param>>;
  return *m;
}

constexpr ULONG kMaxValue = 0x10000;

bool IsColorId(ULONG id) { return id >= PP_FOREGROUNDCOLOR && id <= PP_BORDERCOLORINDEX; }
// Relies on the numbering of the ids: within the colour range, the even ones carry a colour index.
bool IsIndexId(ULONG id) { return IsColorId(id) && (id % 2) == 0; }

// "size.name": decimal points, a dot, a face name; the value may end with one NUL.
bool ValidFontNameSize(const uint8_t* p, ULONG cb) {
  ULONG n = 0;
  while (n < cb && p[n]) ++n;
  // "10.Helv" has n = 7: cb 7 or 8 passes, cb 9 does not.
  if (n + 1 < cb) return false;  // bytes after the terminating NUL
  ULONG i = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9') ++i;
  // One to four digits, then a dot with at least one character after it: "8.A" passes (2 < 3),
  // "8." fails (2 < 2).
  return i > 0 && i <= 4 && i + 1 < n && p[i] == '.';
}

bool Valid(ULONG id, ULONG cb, const void* pb) {
  // A null pointer with length 0 goes on, but only ids from PP_USER up accept an empty value.
  if (!pb && cb) return false;
  if (IsColorId(id)) return cb == 4;
  if (id == PP_FONTNAMESIZE) return cb > 0 && ValidFontNameSize(static_cast<const uint8_t*>(pb), cb);
  return id >= PP_USER && cb <= kMaxValue;
}

// The result points into the window's list, so it holds only until that list changes;
// WinQueryPresParam copies the value before it lets the tree lock go.
const Param* Find(HWND hwnd, ULONG id) {
  auto it = Store().find(hwnd);
  if (it == Store().end()) return nullptr;
  for (const Param& p : it->second)
    if (p.id == id) return &p;
  return nullptr;
}

void Put(HWND hwnd, ULONG id, const uint8_t* pb, ULONG cb) {
  std::vector<Param>& list = Store()[hwnd];
  for (Param& p : list)
    if (p.id == id) {
      p.value.assign(pb, pb + cb);
      return;
    }
  list.push_back(Param{id, std::vector<uint8_t>(pb, pb + cb)});
}

// The window and its descendants that take the value from it, for WM_PRESPARAMCHANGED.
void Affected(Window* w, ULONG id, bool root, std::vector<HWND>* out) {
  // A descendant with its own value shields its whole subtree. The root is exempt, since its own
  // value is what changed.
  if (!root && Find(w->hwnd, id)) return;
  out->push_back(w->hwnd);
  for (Window* c = w->firstChild; c; c = c->next) Affected(c, id, false, out);
}

void Announce(HWND hwnd, ULONG id) {
  std::vector<HWND> list;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return;
    Affected(w, id, true, &list);
  }
  // Sent with the tree lock released, as a send may wait for another thread that needs it. Handles
  // are kept, not pointers, because a handler may destroy windows later in the list.
  for (HWND h : list) WinSendMsg(h, WM_PRESPARAMCHANGED, MPFROMLONG(id), MPVOID);
}

LONG IndexToRgb(LONG index) {
  if (index < 0 && index >= SYSCLR_SHADOWHILITEBGND) return static_cast<LONG>(SysColorRGB(index));
  HPS hps = WinGetScreenPS(HWND_DESKTOP);
  LONG rgb = GpiQueryRGBColor(hps, 0, index);
  WinReleasePS(hps);
  return rgb;
}

}  // namespace

void TakePresParams(HWND hwnd, const void* block) {
  if (!block) return;
  const auto* p = static_cast<const uint8_t*>(block);
  ULONG total;
  // The leading length does not count its own four bytes; memcpy copes with an unaligned block.
  std::memcpy(&total, p, 4);
  if (total > 16 * kMaxValue) return;
  ULONG at = 0;
  TreeGuard g(TreeLock());
  while (at + 8 <= total) {
    ULONG id, cb;
    std::memcpy(&id, p + 4 + at, 4);
    std::memcpy(&cb, p + 4 + at + 4, 4);
    // Subtracting cannot wrap, as at + 8 <= total here, whereas adding to a huge cb could. With
    // total 12 and at 0, cb may be at most 4.
    if (cb > total - at - 8) break;  // the value would run past the block
    const uint8_t* value = p + 4 + at + 8;
    if (Valid(id, cb, value)) Put(hwnd, id, value, cb);
    at += 8 + cb;
  }
}

void DropPresParams(HWND hwnd) { Store().erase(hwnd); }

}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
  {
    TreeGuard g(TreeLock());
    if (!Lookup(hwnd) || hwnd == HWND_DESKTOP || !Valid(id, cbParam, pbParam)) return FALSE;
    Put(hwnd, id, static_cast<const uint8_t*>(pbParam), cbParam);
  }
  Announce(hwnd, id);
  return TRUE;
}

BOOL APIENTRY WinRemovePresParam(HWND hwnd, ULONG id) {
  {
    TreeGuard g(TreeLock());
    auto it = Store().find(hwnd);
    if (!Lookup(hwnd) || it == Store().end()) return FALSE;
    auto& list = it->second;
    size_t before = list.size();
    std::erase_if(list, [id](const Param& p) { return p.id == id; });
    if (list.size() == before) return FALSE;
    // Ends the life of list too, so nothing may use it after this.
    if (list.empty()) Store().erase(it);
  }
  Announce(hwnd, id);
  return TRUE;
}

ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf,
                                 PVOID pbBuf, ULONG fs) {
  if (pulId) *pulId = 0;
  if ((fs & ~QPF_VALIDFLAGS) || (cbBuf && !pbBuf)) return 0;
  std::vector<uint8_t> value;
  ULONG found = 0;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    // The nearest window wins over the order of the ids: id2 on the window itself beats id1 on its
    // parent. Values on the desktop are not consulted.
    for (; w && w != Desktop() && !found; w = (fs & QPF_NOINHERIT) ? nullptr : w->parent) {
      for (ULONG id : {id1, id2}) {
        const Param* p = id ? Find(w->hwnd, id) : nullptr;
        if (!p) continue;
        found = id;
        value = p->value;
        break;
      }
    }
  }
  if (!found) return 0;
  bool asIndex = (found == id1 && (fs & QPF_ID1COLORINDEX)) || (found == id2 && (fs & QPF_ID2COLORINDEX));
  if (asIndex && IsIndexId(found) && value.size() == 4) {
    LONG index;
    std::memcpy(&index, value.data(), 4);
    LONG rgb = IndexToRgb(index);
    std::memcpy(value.data(), &rgb, 4);
  }
  if (pulId) *pulId = found;
  // A short buffer gets a truncated value and the count copied: 2 for a colour with cbBuf 2. With
  // cbBuf 0 the result is 0, yet *pulId still tells what was found.
  ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(value.size()));
  if (n) std::memcpy(pbBuf, value.data(), n);
  return n;
}

}  // extern "C"
