// Arbitrary bytes as a module resource: the manager and the resource constructors of String,
// Time, Date, International, the drawing attributes, KeyCode, Accelerator, the menus, Pointer,
// Window, WorkWindow, MDIWindow, FloatingWindow, the dialogs, the message boxes, the standard
// dialogs, the standard controls, the list and combo boxes, the status bar, the splitters, the
// more button, the formatted fields and boxes, the tool box and the library buttons read it as
// every record kind, as the enclosing record of sub-records and as records inline at each read
// position. Under AddressSanitizer a read outside the block is caught: the block is the last
// thing in an allocation of exact size.
#include <cstdint>
#include <cstring>
#include <vector>

#include <qx.h>
#include <tools/datetime.h>
#include <tools/intl.h>
#include <tools/string.h>

#include "resource/ResImpl.h"

namespace {

void Ignore(short) {}

struct Owner : Resource {};

void Put(std::vector<uint8_t>& r, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) r[at + size_t(i)] = uint8_t(v >> (8 * i));
}

const uint16_t kTypes[] = {
    RSC_STRING,      RSC_TIME,           RSC_DATE,        RSC_INTERNATIONAL, RSC_WINDOW,
    RSC_COLOR,       RSC_PEN,            RSC_BRUSH,       RSC_MAPMODE,       RSC_OUTPUTDEVICE,
    RSC_POINTER,     RSC_WORKWIN,        RSC_DIALOG,      RSC_MODELESSDIALOG, RSC_MODALDIALOG,
    RSC_MESSBOX,     RSC_INFOBOX,        RSC_QUERYBOX,    RSC_CONTROL,       RSC_PUSHBUTTON,
    RSC_OKBUTTON,    RSC_CANCELBUTTON,   RSC_HELPBUTTON,  RSC_RADIOBUTTON,   RSC_CHECKBOX,
    RSC_TRISTATEBOX, RSC_EDIT,           RSC_MULTILINEEDIT, RSC_FIXEDTEXT,   RSC_FIXEDBITMAP,
    RSC_FIXEDICON,   RSC_GROUPBOX,       RSC_SCROLLBAR,   RSC_MDIWINDOW,     RSC_FLOATINGWINDOW,
    RSC_SPINBUTTON,  RSC_SPINFIELD,      RSC_NUMERICFIELD, RSC_METRICFIELD,  RSC_CURRENCYFIELD,
    RSC_COMBOBOX,    RSC_LISTBOX,        RSC_MULTILISTBOX, RSC_NUMERICBOX,   RSC_METRICBOX,
    RSC_CURRENCYBOX, RSC_STATUSBAR,      RSC_SPLITTER,     RSC_SPLITBAR,     RSC_MOREBUTTON,
    RSC_DATEFIELD,   RSC_TIMEFIELD,      RSC_PATTERNFIELD, RSC_DATEBOX,      RSC_TIMEBOX,
    RSC_PATTERNBOX,  RSC_FILEDIALOG,     RSC_FONTDIALOG,   RSC_KEYCODE,      RSC_ACCEL,
    RSC_ACCELITEM,   RSC_MENU,           RSC_MENUITEM,     RSC_TOOLBOX,      RSC_TOOLBOXITEM,
    RSC_BUTTON,      RSC_MENUBUTTON,     RSC_SYMBOLBUTTON, RSC_BITMAPBUTTON};

// Every control class from the record with id 1; none may leave a record open.
void Controls(ResMgr& rMgr) {
  short depth = rMgr.GetDepth();
  auto check = [&] {
    if (rMgr.GetDepth() != depth) __builtin_trap();
  };
  { Control c(nullptr, ResId(USHORT(1))); check(); }
  { PushButton c(nullptr, ResId(USHORT(1))); check(); }
  { OKButton c(nullptr, ResId(USHORT(1))); check(); }
  { CancelButton c(nullptr, ResId(USHORT(1))); check(); }
  { HelpButton c(nullptr, ResId(USHORT(1))); check(); }
  { RadioButton c(nullptr, ResId(USHORT(1))); check(); }
  { CheckBox c(nullptr, ResId(USHORT(1))); check(); }
  { TriStateBox c(nullptr, ResId(USHORT(1))); check(); }
  { Edit c(nullptr, ResId(USHORT(1))); check(); }
  { MultiLineEdit c(nullptr, ResId(USHORT(1))); check(); }
  { FixedText c(nullptr, ResId(USHORT(1))); check(); }
  { GroupBox c(nullptr, ResId(USHORT(1))); check(); }
  { FixedBitmap c(nullptr, ResId(USHORT(1))); check(); }
  { FixedIcon c(nullptr, ResId(USHORT(1))); check(); }
  { ScrollBar c(nullptr, ResId(USHORT(1))); check(); }
  { SpinButton c(nullptr, ResId(USHORT(1))); check(); }
  { SpinField c(nullptr, ResId(USHORT(1))); check(); }
  { NumericField c(nullptr, ResId(USHORT(1))); check(); }
  { MetricField c(nullptr, ResId(USHORT(1))); check(); }
  { CurrencyField c(nullptr, ResId(USHORT(1))); check(); }
  { ComboBox c(nullptr, ResId(USHORT(1))); check(); }
  { ListBox c(nullptr, ResId(USHORT(1))); check(); }
  { MultiListBox c(nullptr, ResId(USHORT(1))); check(); }
  { StatusBar c(nullptr, ResId(USHORT(1))); check(); }
  { Splitter c(nullptr, ResId(USHORT(1))); check(); }
  { MoreButton c(nullptr, ResId(USHORT(1))); check(); }
  {
    // The scroll bars a record gave are the application's: a replaced one comes back (the
    // bar's own ones it deletes itself and answers null).
    ScrollBar* pBar1 = nullptr;
    ScrollBar* pBar2 = nullptr;
    {
      SplitBar c(nullptr, ResId(USHORT(1)));
      check();
      pBar1 = c.ChangeScrollBar1(nullptr);
      pBar2 = c.ChangeScrollBar2(nullptr);
    }
    delete pBar1;
    delete pBar2;
  }
  { NumericBox c(nullptr, ResId(USHORT(1))); check(); }
  { MetricBox c(nullptr, ResId(USHORT(1))); check(); }
  { CurrencyBox c(nullptr, ResId(USHORT(1))); check(); }
  {
    ToolBox c(nullptr, ResId(USHORT(1)));
    check();
    c.InsertItem(ResId(USHORT(1)));
    check();
  }
  { Button c(nullptr, ResId(USHORT(1))); check(); }
  { MenuButton c(nullptr, ResId(USHORT(1))); check(); }
  { SymbolButton c(nullptr, ResId(USHORT(1))); check(); }
  { BitmapButton c(nullptr, ResId(USHORT(1))); check(); }
  { DateField c(nullptr, ResId(USHORT(1))); check(); }
  { TimeField c(nullptr, ResId(USHORT(1))); check(); }
  { PatternField c(nullptr, ResId(USHORT(1))); check(); }
  { DateBox c(nullptr, ResId(USHORT(1))); check(); }
  { TimeBox c(nullptr, ResId(USHORT(1))); check(); }
  { PatternBox c(nullptr, ResId(USHORT(1))); check(); }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFF) return 0;
  // The table: the marker, then the input under one id for each record kind.
  const size_t count = 1 + sizeof kTypes / sizeof kTypes[0];
  const size_t entries = 24 + count * 12, marker = entries, input = marker + 8;
  std::vector<uint8_t> table(input + size);
  std::memcpy(table.data(), "QXRESTBL", 8);
  Put(table, 8, 1, 4);
  Put(table, 12, uint32_t(table.size()), 4);
  Put(table, 16, uint32_t(count), 4);
  Put(table, 24, RSC_MARKER, 2);
  Put(table, 26, RSC_MARKER_ID, 2);
  Put(table, 28, uint32_t(marker), 4);
  Put(table, 32, 8, 4);
  const uint8_t markerRec[8] = {131, 0, 2, 1, 8, 0, 8, 0};
  std::memcpy(&table[marker], markerRec, 8);
  for (size_t i = 1; i < count; ++i) {
    Put(table, 24 + i * 12, kTypes[i - 1], 2);
    Put(table, 26 + i * 12, 1, 2);
    Put(table, 28 + i * 12, uint32_t(input), 4);
    Put(table, 32 + i * 12, uint32_t(size), 4);
  }
  if (size) std::memcpy(&table[input], data, size);

  internal::ResErrorHandler old = internal::SetResErrorHandler(Ignore);
  PmRegisterModule("QXFUZZRES", table.data(), ULONG(table.size()));
  {
    ResMgr mgr("QXFUZZRES");
    ResMgr* prev = Resource::GetResManager();
    Resource::SetResManager(&mgr);
    {
      String s{ResId(USHORT(1))};
      Time t{ResId(USHORT(1))};
      Date d{ResId(USHORT(1))};
      International intl{ResId(USHORT(1))};
      Color c{ResId(USHORT(1))};
      Pen pen{ResId(USHORT(1))};
      Brush brush{ResId(USHORT(1))};
      MapMode map{ResId(USHORT(1))};
      OutputDevice dev{ResId(USHORT(1))};
      short depth = mgr.GetDepth();
      KeyCode key{ResId(USHORT(1))};
      Accelerator accel{ResId(USHORT(1))};
      accel.InsertItem(ResId(USHORT(1)));
      if (mgr.GetDepth() != depth) __builtin_trap();  // a record left open
      {
        MenuBar bar{ResId(USHORT(1))};
        PopupMenu popup{ResId(USHORT(1))};
        popup.InsertItem(ResId(USHORT(1)));
        if (mgr.GetDepth() != depth) __builtin_trap();  // a record left open
      }
      Pointer ptr{ResId(USHORT(1))};
      Window win(nullptr, ResId(USHORT(1)));
      WorkWindow work(nullptr, ResId(USHORT(1)));
      ModalDialog modal(nullptr, ResId(USHORT(1)));
      ModelessDialog modeless(nullptr, ResId(USHORT(1)));
      Dialog dialog(nullptr, ResId(USHORT(1)));
      MessBox box(nullptr, ResId(USHORT(1)));
      InfoBox info(nullptr, ResId(USHORT(1)));
      QueryBox query(nullptr, ResId(USHORT(1)));
      MDIWindow mdi(nullptr, ResId(USHORT(1)));
      FloatingWindow floating(nullptr, ResId(USHORT(1)));
      SystemDialog sys(nullptr, ResId(USHORT(1)));
      FontDialog font(nullptr, ResId(USHORT(1)));
      FileDialog file(nullptr, ResId(USHORT(1)));
      if (mgr.GetDepth() != depth) __builtin_trap();  // a record left open
    }
    Controls(mgr);
    // The input as an enclosing record: its sub-records by type and id, then records inline
    // at every read position of its local data.
    Owner o;
    if (mgr.GetResource(RSC_WINDOW, 1, nullptr, &o)) {
      for (USHORT id = 0; id < 4; ++id) {
        mgr.IsAvailable(RSC_STRING, id, nullptr, &o);
        String s{ResId(id)};
        Time t{ResId(id)};
        Date d{ResId(id)};
        International intl{ResId(id)};
        Owner sub;
        if (mgr.GetResource(RSC_RESOURCE, id, nullptr, &sub)) mgr.PopContext(&sub);
      }
      mgr.Increment(8);
      for (int steps = 0; mgr.GetDepth() == 1 && mgr.GetLocalAvail() > 0 && steps < 64; ++steps) {
        void* pos = mgr.GetPosition();
        String s{ResId(pos)};
        Date d{ResId(pos)};
        Pen pen{ResId(pos)};
        Brush brush{ResId(pos)};
        mgr.GetStringLen(0);
        mgr.Increment(2);
      }
      while (mgr.GetDepth() > 0) mgr.PopContext(&o);
    }
    Resource::SetResManager(prev);
    if (PmQueryResourceRefs(mgr.GetModule()) != 0) __builtin_trap();  // a block not given back
  }
  PmRegisterModule("QXFUZZRES", nullptr, 0);
  internal::SetResErrorHandler(old);
  return 0;
}
