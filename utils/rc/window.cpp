// Window records (0x135), WorkWindow, MDIWindow and FloatingWindow records (0x137, 0x138,
// 0x16C) and Pointer records (0x114). A window's
// local data is the output device's part (flags and embedded drawing records), then mask,
// options, style, help id (high word first) and the optional items in mask-bit order;
// children are complete records inline in the local data. A work window adds a mask (bit 0:
// an icon), its initial state and the complete Icon record.
#include <map>

#include "script.h"

namespace qxrc {

namespace {

const std::map<std::string, int64_t>& Names() {
  static const std::map<std::string, int64_t> m = {
      {"WINSTYLE_BORDER", 0x0001},         {"WINSTYLE_CLIPCHILDREN", 0x0002},
      {"WINSTYLE_TABSTOP", 0x0010},        {"WINSTYLE_GROUP", 0x0020},
      {"WINSTYLE_CLIPCHILDPAINT", 0x0200}, {"WINSTYLE_3DLOOK", 0x0400},
      {"WINSTYLE_HIDE", 0x8000},
      {"WINSTYLE_SIZEABLE", 0x0010},       {"WINSTYLE_MOVEABLE", 0x0020},
      {"WINSTYLE_MINABLE", 0x0040},        {"WINSTYLE_MAXABLE", 0x0080},
      {"WINSTYLE_CLOSEABLE", 0x0100},      {"WINSTYLE_APP", 0x0400},
      {"WINSTYLE_HIDEWHENINACTIVE", 0x0040}, {"WINSTYLE_SYSMODAL", 0x4000},
      {"WINSTYLE_ZOOMABLE", 0x0080},       {"WINSTYLE_OPEN", 0x1000},
      {"WORKWIN_NORMAL", 0},               {"WORKWIN_MINIMIZED", 1},
      {"WORKWIN_MAXIMIZED", 2},
      // the controls' bits, whose meaning depends on the class
      {"WINSTYLE_PASSWORD", 0x0040},       {"WINSTYLE_NOWORDBREAK", 0x0040},
      {"WINSTYLE_READONLY", 0x0080},       {"WINSTYLE_LEFT", 0x0100},
      {"WINSTYLE_DEFBUTTON", 0x0100},      {"WINSTYLE_SORT", 0x0100},
      {"WINSTYLE_CENTER", 0x0200},         {"WINSTYLE_EXTENDEDSEL", 0x0200},
      {"WINSTYLE_RIGHT", 0x0400},          {"WINSTYLE_DROPDOWN", 0x0800},
      {"WINSTYLE_SPIN", 0x0800},           {"WINSTYLE_HSCROLL", 0x1000},
      {"WINSTYLE_HORZ", 0x1000},           {"WINSTYLE_VSCROLL", 0x2000},
      {"WINSTYLE_AUTOHSCROLL", 0x4000},    {"WINSTYLE_DRAG", 0x4000},
      {"WINSTYLE_REPEAT", 0x4000},
      {"POINTERSTYLE_ARROW", 0},           {"POINTERSTYLE_WAIT", 1},
      {"POINTERSTYLE_CROSS", 2},           {"POINTERSTYLE_TEXT", 3},
      {"POINTERSTYLE_SIZEHORZ", 4},        {"POINTERSTYLE_SIZEVERT", 5},
      {"POINTERSTYLE_FILE", 6},            {"POINTERSTYLE_FILE_ALT", 7},
      {"POINTERSTYLE_FILES", 8},           {"POINTERSTYLE_FILES_ALT", 9},
      {"POINTERSTYLE_ILLEGAL", 10},
  };
  return m;
}

}  // namespace

bool WindowName(const std::string& rName, int64_t& rValue) {
  auto it = Names().find(rName);
  if (it == Names().end()) return false;
  rValue = it->second;
  return true;
}

void PointerLocal(uint8_t nStyle, uint16_t nImage, Bytes& rLocal) {
  rLocal.push_back(nStyle);
  rLocal.push_back(0);
  Put16(rLocal, 0);       // not read
  Put16(rLocal, nImage);  // 0xFFFF: the style
  PutText(rLocal, "");    // a name, not read
}

void WindowLocal(const WindowFields& f, Bytes& rLocal) {
  rLocal.insert(rLocal.end(), f.device.begin(), f.device.end());
  unsigned mask = f.set & 0x3FF;
  Put16(rLocal, mask);
  Put16(rLocal, f.options);
  Put16(rLocal, f.style);
  Put16(rLocal, f.helpId >> 16);
  Put16(rLocal, f.helpId & 0xFFFF);
  auto has = [&](unsigned bit) { return (mask & bit) != 0; };
  auto slot = [&](unsigned bit, uint8_t v) {
    if (!has(bit)) return;
    rLocal.push_back(v);
    rLocal.push_back(0);
  };
  auto word = [&](unsigned bit, int32_t v) {
    if (has(bit)) Put16(rLocal, uint32_t(v));
  };
  slot(kWinPosUnit, f.posUnit);
  word(kWinX, f.x);
  word(kWinY, f.y);
  slot(kWinSizeUnit, f.sizeUnit);
  word(kWinWidth, f.width);
  word(kWinHeight, f.height);
  if (has(kWinChildren)) {
    Put16(rLocal, f.childCount);
    rLocal.insert(rLocal.end(), f.children.begin(), f.children.end());
  }
  if (has(kWinText)) PutText(rLocal, f.text);
  if (has(kWinHelpText)) PutText(rLocal, f.helpText);
  if (has(kWinPointer)) rLocal.insert(rLocal.end(), f.pointer.begin(), f.pointer.end());
}

void FloatWindowLocal(const FloatWindowFields& f, Bytes& rLocal) {
  Put16(rLocal, f.mask);
  const uint16_t aItems[4] = {f.unit, f.width, f.height, f.zoomed};
  for (int i = 0; i < 4; ++i)
    if (f.mask & (1u << i)) Put16(rLocal, aItems[i]);
}

void WorkWindowLocal(const WorkWindowFields& f, Bytes& rLocal) {
  Put16(rLocal, f.icon.empty() ? 0 : 1);
  Put16(rLocal, f.state);
  rLocal.insert(rLocal.end(), f.icon.begin(), f.icon.end());
}

// ==== parsing (grammar in docs/resources.md) ====

// { style <PointerStyle>; } or { image <id of a pointer resource>; }
void PointerBody(Parser& p, Bytes& rLocal) {
  uint8_t style = 0;
  uint16_t image = 0xFFFF;
  bool given = false;
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token f = p.Current();
    std::string name = p.Ident("a field name");
    if (given) p.Fail(f, "a pointer takes one of 'style' and 'image'");
    given = true;
    if (name == "style") {
      style = uint8_t(p.Value(0, 0xFF, "pointer style"));
    } else if (name == "image") {
      image = uint16_t(p.Value(0, 0xFFFE, "pointer id"));
    } else {
      p.Fail(f, "unknown field '" + name + "' of pointer");
    }
    p.EndStatement();
  }
  p.Expect("}");
  PointerLocal(style, image, rLocal);
}

namespace {

// The window's fields; with pWork also the work window's state and icon, with pFloat the
// floating window's zoom-in size and zoomed-in flag; rExtra is offered every field first.
void WindowBody(Parser& p, Bytes& rLocal, WorkWindowFields* pWork, FloatWindowFields* pFloat,
                const WindowExtra& rExtra) {
  WindowFields w;
  DrawingFields device;
  unsigned given = 0;  // fields of the window's own part, by the mask bit or option they set
  constexpr unsigned kStyle = 1u << 16, kHelpId = 1u << 17, kDisabled = 1u << 18,
                     kOutputSize = 1u << 19, kState = 1u << 20, kIcon = 1u << 21,
                     kZoomSize = 1u << 22, kZoomed = 1u << 23;
  auto once = [&](const Token& rAt, unsigned nBits) {
    if (given & nBits) p.Fail(rAt, "field '" + rAt.text + "' given twice");
    given |= nBits;
  };
  auto unit = [&]() { return uint8_t(p.Value(0, 12, "map unit")); };
  auto coord = [&](const char* pWhat) { return int32_t(p.Value(-0x8000, 0x7FFF, pWhat)); };
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token at = p.Current();
    if (p.Current().kind != Tok::Ident) p.Fail(at, "expected a field or a record" + p.Found());
    std::string name = p.Current().text;
    if (rExtra && rExtra(at, name)) continue;  // a field of the derived class
    int slot = DrawingField("outputdevice", name);
    if (slot >= 0) {  // the output device's part
      p.Advance();
      if (device.set & (1u << slot)) p.Fail(at, "field '" + name + "' given twice");
      device.set |= 1u << slot;
      device.embedded[slot] = OutputDeviceItem(p, at, name);
      p.OptionalSemicolon();
      continue;
    }
    if (name == "pos" || name == "size") {
      // pos [unit] x, y; size [unit] width, height
      bool pos = name == "pos";
      p.Advance();
      once(at, pos ? kWinPosUnit | kWinX | kWinY : kWinSizeUnit | kWinWidth | kWinHeight);
      int64_t first = p.Value(-0x8000, 0x7FFF, pos ? "x" : "width");
      if (!p.IsPunct(",")) {
        if (first < 0 || first > 12) p.Fail(at, "map unit out of range (0 to 12)");
        (pos ? w.posUnit : w.sizeUnit) = uint8_t(first);
        first = coord(pos ? "x" : "width");
      } else {
        given &= ~unsigned(pos ? kWinPosUnit : kWinSizeUnit);
      }
      p.Expect(",");
      int32_t second = coord(pos ? "y" : "height");
      (pos ? w.x : w.width) = int32_t(first);
      (pos ? w.y : w.height) = second;
    } else if (name == "posunit" || name == "sizeunit") {
      p.Advance();
      once(at, name == "posunit" ? kWinPosUnit : kWinSizeUnit);
      (name == "posunit" ? w.posUnit : w.sizeUnit) = unit();
    } else if (name == "x" || name == "y" || name == "width" || name == "height") {
      p.Advance();
      unsigned bit = name == "x" ? kWinX : name == "y" ? kWinY : name == "width" ? kWinWidth
                                                                                  : kWinHeight;
      once(at, bit);
      int32_t& v = name == "x" ? w.x : name == "y" ? w.y : name == "width" ? w.width : w.height;
      v = coord(name.c_str());
    } else if (name == "style") {
      p.Advance();
      once(at, kStyle);
      w.style = uint16_t(p.Value(0, 0xFFFF, "style"));
    } else if (name == "helpid") {
      p.Advance();
      once(at, kHelpId);
      w.helpId = p.U32();
    } else if (name == "disabled" || name == "outputsize") {
      p.Advance();
      bool disabled = name == "disabled";
      once(at, disabled ? kDisabled : kOutputSize);
      if (p.Value(0, 1, name.c_str())) w.options |= disabled ? 0x0001 : 0x0002;
    } else if (name == "text" || name == "helptext") {
      p.Advance();
      once(at, name == "text" ? kWinText : kWinHelpText);
      (name == "text" ? w.text : w.helpText) = p.Text();
    } else if (pWork && name == "state") {
      p.Advance();
      once(at, kState);
      pWork->state = uint16_t(p.Value(0, 0xFFFF, "state"));
    } else if (pFloat && name == "zoominsize") {
      // zoominsize [unit] width, height
      p.Advance();
      once(at, kZoomSize);
      int64_t first = p.Value(-0x8000, 0x7FFF, "width");
      pFloat->mask |= 0x0006;
      if (!p.IsPunct(",")) {
        if (first < 0 || first > 12) p.Fail(at, "map unit out of range (0 to 12)");
        pFloat->unit = uint16_t(first);
        pFloat->mask |= 0x0001;
        first = coord("width");
      }
      p.Expect(",");
      pFloat->width = uint16_t(first);
      pFloat->height = uint16_t(coord("height"));
    } else if (pFloat && name == "zoomedin") {
      p.Advance();
      once(at, kZoomed);
      pFloat->zoomed = uint16_t(p.Value(0, 1, "zoomedin"));
      pFloat->mask |= 0x0008;
    } else if (pWork && name == "icon") {
      // icon { resource; name; style } without an id: the work window's icon.
      p.Advance();
      once(at, kIcon);
      Record icon;
      ImageRecordBody(p, "icon", icon);
      pWork->icon = p.Finish(at, icon);
      continue;
    } else if (name == "pointer") {
      p.Advance();
      once(at, kWinPointer);
      Record ptr;
      ptr.type = kTypePointerRecord;
      PointerBody(p, ptr.local);
      w.pointer = p.Finish(at, ptr);
      p.OptionalSemicolon();
      continue;
    } else {
      // Any record definition is a child: windows, and records of the classes to come.
      Record child;
      if (!p.Definition(child)) p.Fail(at, "unknown field '" + name + "' of window");
      if (w.childCount == 0xFFFF) p.Fail(at, "too many children");
      Bytes b = p.Finish(at, child);
      w.children.insert(w.children.end(), b.begin(), b.end());
      ++w.childCount;
      given |= kWinChildren;
      continue;
    }
    p.EndStatement();
  }
  p.Expect("}");
  uint16_t deviceType = 0;
  DrawingLocal("outputdevice", device, deviceType, w.device);
  w.set = given & 0x3FF;
  WindowLocal(w, rLocal);
}

}  // namespace

void WindowRecordBody(Parser& p, Bytes& rLocal, const WindowExtra& rExtra) {
  WindowBody(p, rLocal, nullptr, nullptr, rExtra);
}

// window <id> { <output device part> <window fields> <child records> }
// workwindow <id> { ... as a window ...; state <n>; icon { ... } }
// dialog, modelessdialog, modaldialog <id> { ... as a window ... }
// mdiwindow <id> { ... as a work window ... }
// floatingwindow <id> { ... as a window ...; zoominsize [unit] w, h; zoomedin 0|1; }
void ParseWindow(Parser& p, const std::string& rKeyword, Record& r) {
  bool bMDI = rKeyword == "mdiwindow", bFloat = rKeyword == "floatingwindow";
  bool bWork = bMDI || rKeyword == "workwindow";
  r.type = bFloat                         ? kTypeFloatingWindow
           : bMDI                         ? kTypeMDIWindow
           : bWork                        ? kTypeWorkWindow
           : rKeyword == "dialog"         ? kTypeDialog
           : rKeyword == "modelessdialog" ? kTypeModelessDialog
           : rKeyword == "modaldialog"    ? kTypeModalDialog
                                          : kTypeWindow;
  r.id = p.Id();
  WorkWindowFields work;
  FloatWindowFields floating;
  WindowBody(p, r.local, bWork ? &work : nullptr, bFloat ? &floating : nullptr, nullptr);
  if (bWork) WorkWindowLocal(work, r.local);
  if (bFloat) FloatWindowLocal(floating, r.local);
  p.OptionalSemicolon();
}

// pointer <id> { style ...; } or { image ...; }
void ParsePointer(Parser& p, const std::string&, Record& r) {
  r.type = kTypePointerRecord;
  r.id = p.Id();
  PointerBody(p, r.local);
  p.OptionalSemicolon();
}

}  // namespace qxrc
