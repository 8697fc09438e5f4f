// Resources: compiled records read by every class that can be built from a resource.
//
//   1. RSHEADER_TYPE   the 8-byte record header; the resource type numbers RSC_*
//   2. ResId           which record to build from: id, type, or an address in memory
//   3. ResMgr          one module's resources: the stack of open records and the read position
//   4. Resource        base of every class with a resource constructor; the current manager
//
// A record is one block, little-endian: id, type, global size (the whole record with its
// sub-records), local size (header and local data), each u16; then the local data; then the
// sub-records. Fields are u16 (or u32 where a class says so); byte values take a 2-byte slot;
// strings end with a zero byte and take an even number of bytes (ResMgr::GetStringSize).
//
// Every record is checked before it is read: its local size is at least 8, its global size
// at least its local size, and it lies inside the block it was found in (the module
// resource, or the enclosing record). A record that fails is not found.
#pragma once
#include <pm/pm.h>
#include <tools/solar.h>

class Resource;

// ==== 1. Record header and type numbers ====

#define RSC_NOTYPE            0x100  // no type given (never stored in a record)
#define RSC_MARKER            0x102  // the marker resource, id RSC_MARKER_ID, of every module
#define RSC_MARKER_ID         131
#define RSC_APPLICATION       0x103
#define RSC_RESOURCE          0x110
#define RSC_STRING            0x111
#define RSC_ICON              0x112
#define RSC_BITMAP            0x113
#define RSC_POINTER           0x114
#define RSC_BRUSH             0x115
#define RSC_COLOR             0x116
#define RSC_FONT              0x117
#define RSC_PEN               0x118
#define RSC_MAPMODE           0x119
#define RSC_ACCEL             0x11A
#define RSC_ACCELITEM         0x11B
#define RSC_MENU              0x11C
#define RSC_MENUITEM          0x11D
#define RSC_OUTPUTDEVICE      0x11E
#define RSC_KEYCODE           0x11F
#define RSC_TIME              0x120
#define RSC_DATE              0x121
#define RSC_INTERNATIONAL     0x122
#define RSC_MESSBOX           0x130
#define RSC_INFOBOX           0x131
#define RSC_WARNINGBOX        0x132
#define RSC_ERRORBOX          0x133
#define RSC_QUERYBOX          0x134
#define RSC_WINDOW            0x135
#define RSC_WORKWIN           0x137
#define RSC_MDIWINDOW         0x138
#define RSC_DIALOG            0x139
#define RSC_MODELESSDIALOG    0x13A
#define RSC_MODALDIALOG       0x13B
#define RSC_FILEDIALOG        0x13D
#define RSC_PRINTERSETUPDIALOG 0x13E
#define RSC_PRINTDIALOG       0x13F
#define RSC_COLORDIALOG       0x140
#define RSC_FONTDIALOG        0x141
#define RSC_CONTROL           0x142
#define RSC_BUTTON            0x143
#define RSC_PUSHBUTTON        0x144
#define RSC_OKBUTTON          0x145
#define RSC_CANCELBUTTON      0x146
#define RSC_HELPBUTTON        0x147
#define RSC_MENUBUTTON        0x148
#define RSC_MOREBUTTON        0x149
#define RSC_SYMBOLBUTTON      0x14A
#define RSC_BITMAPBUTTON      0x14B
#define RSC_SPINBUTTON        0x14C
#define RSC_RADIOBUTTON       0x14D
#define RSC_CHECKBOX          0x14E
#define RSC_TRISTATEBOX       0x14F
#define RSC_EDIT              0x150
#define RSC_MULTILINEEDIT     0x151
#define RSC_COMBOBOX          0x152
#define RSC_LISTBOX           0x153
#define RSC_MULTILISTBOX      0x154
#define RSC_FIXEDTEXT         0x155
#define RSC_FIXEDBITMAP       0x156
#define RSC_FIXEDICON         0x157
#define RSC_GROUPBOX          0x158
#define RSC_SCROLLBAR         0x159
#define RSC_SPLITTER          0x15A
#define RSC_SPLITBAR          0x15B
#define RSC_SPINFIELD         0x15C
#define RSC_PATTERNFIELD      0x15D
#define RSC_NUMERICFIELD      0x15E
#define RSC_METRICFIELD       0x15F
#define RSC_CURRENCYFIELD     0x160
#define RSC_DATEFIELD         0x161
#define RSC_TIMEFIELD         0x162
#define RSC_PATTERNBOX        0x163
#define RSC_NUMERICBOX        0x164
#define RSC_METRICBOX         0x165
#define RSC_CURRENCYBOX       0x166
#define RSC_DATEBOX           0x167
#define RSC_TIMEBOX           0x168
#define RSC_TOOLBOXITEM       0x169
#define RSC_TOOLBOX           0x16A
#define RSC_STATUSBAR         0x16B
#define RSC_FLOATINGWINDOW    0x16C

// The header at the start of every record. It is read byte by byte, so it may lie at any
// address; an RSHEADER_TYPE* is the address of a record's first byte.
struct RSHEADER_TYPE {
  BYTE maBytes[8];

  USHORT GetId() const { return Word(0); }
  USHORT GetRT() const { return Word(2); }
  USHORT GetGlobOff() const { return Word(4); }   // global size
  USHORT GetLocalOff() const { return Word(6); }  // local size

 private:
  USHORT Word(int n) const { return USHORT(maBytes[n] | maBytes[n + 1] << 8); }
};

// ==== 2. ResId ====

// Names a record by id (and type), or by its address in memory. Resource constructors write
// the type (and, for windows, the style bits) into it although it is passed as a constant
// reference: the most derived class sets its type when none is given, so that the record is
// looked up with that type.
class ResId {
 public:
  explicit ResId(USHORT nId, USHORT nRT = RSC_NOTYPE) : mnId(nId), mnRT(nRT) {}
  explicit ResId(RSHEADER_TYPE* pResource) : mpResource(pResource) {}
  explicit ResId(void* pResource) : mpResource(static_cast<RSHEADER_TYPE*>(pResource)) {}

  RSHEADER_TYPE* GetpResource() const { return mpResource; }
  USHORT GetId() const { return mnId; }
  USHORT GetRT() const { return mnRT; }
  const ResId& SetRT(USHORT nRT) const {
    mnRT = nRT;
    return *this;
  }
  USHORT GetStyle() const { return mnStyle; }
  void SetStyle(USHORT nStyle) const { mnStyle = nStyle; }

 private:
  RSHEADER_TYPE* mpResource = nullptr;
  USHORT mnId = 0;
  mutable USHORT mnRT = RSC_NOTYPE;
  mutable USHORT mnStyle = 0;
};

// ==== 3. ResMgr ====

#define RSC_MAXCONTEXT 32              // contexts on the stack; context 0 is the empty base
#define RSC_FAILMODULE ((HMODULE)0xFFFFFFFF)  // the module did not load
#define RSC_FROMMODULE 0x0001          // context flag: block got with DosGetResource

// One open record.
struct ResContext {
  RSHEADER_TYPE* mpResource = nullptr;  // the record's header; null in an empty context
  BYTE* mpPos = nullptr;                // the next byte to read
  USHORT mnFlags = 0;
  void* mpLoaded = nullptr;             // the block from DosGetResource
  const Resource* mpOwner = nullptr;
  USHORT mnId = 0;
  USHORT mnRT = 0;                      // the type that was asked for
  // The record's sub-records by type and id, made on the first lookup by id and dropped with
  // the context, so that building a dialog's controls one by one costs one walk in all.
  mutable struct ResSubIndex* mpIndex = nullptr;
};

// One module's resources and the stack of the records open for reading.
class ResMgr {
 public:
  // Opens a module by name; null is the application's executable. A bare name loses its
  // extension, a name with a path keeps it. A module without the marker resource, or one
  // that does not load (a damaged or truncated file among them), raises the resource error;
  // the manager then holds the failure handle and serves nothing.
  explicit ResMgr(const char* pModuleName);
  ResMgr(const ResMgr&) = delete;
  ResMgr& operator=(const ResMgr&) = delete;
  ~ResMgr();

  // Opens a context for the record given by address, else the sub-record of the innermost
  // context, else the module's resource. TRUE when it is open and ready to read.
  BOOL GetResource(short nRT, USHORT nId, RSHEADER_TYPE* pResource, const Resource* pOwner);
  // Whether such a record could be opened; opens nothing.
  BOOL IsAvailable(short nRT, USHORT nId, RSHEADER_TYPE* pResource,
                   const Resource* pOwner) const;
  // Closes the innermost context (the module's block is freed when it came from there).
  void PopContext(const Resource* pOwner = nullptr);
  // Consumes n bytes; a record without sub-records closes when its local data is used up.
  void* Increment(USHORT n);
  void* GetPosition() const { return maStack[mnTop].mpPos; }
  static USHORT GetStringSize(const char* pStr);
  // Local size plus the bytes consumed so far of the innermost record.
  USHORT GetRemainSize();
  void TestStack(const Resource*) {}

  // Bytes of the innermost record's local data left at the read position; 0 in an empty or
  // the base context. Readers check their fields against it.
  USHORT GetLocalAvail() const;
  // Length of the string at the read position plus nOffset, or -1 when it does not end
  // inside the local data.
  long GetStringLen(USHORT nOffset = 0) const;
  HMODULE GetModule() const { return mhModule; }
  short GetDepth() const { return mnTop; }
  // The context at a depth, 1 the outermost open record and GetDepth() the innermost (the
  // base context out of range): what a tool names when a record fails.
  const ResContext& GetContext(short nDepth) const {
    return maStack[nDepth > 0 && nDepth <= mnTop ? nDepth : 0];
  }
  // Whether the innermost context is a record opened for pOwner: asked by a derived class's
  // resource constructor after its base classes read their fields (FALSE when a base found the
  // record broken and closed it, or when the last field closed it).
  BOOL IsOpenFor(const Resource* pOwner) const;

 private:
  HMODULE mhModule = 0;
  short mnTop = 0;
  ResContext maStack[RSC_MAXCONTEXT];

  const BYTE* FindSubRecord(const ResContext& rCtx, USHORT nRT, USHORT nId) const;
  static void ClearContext(ResContext& rCtx);
  long LimitOf(const BYTE* pAddr) const;
  BOOL IsSound(const BYTE* pRec, long nLimit) const;
};

// ==== 4. Resource ====

// Passed by a derived class's resource constructor to its base's: the base reads its own
// fields and leaves the record open at the derived class's fields. The most derived
// constructor closes it (Resource::CloseRes) once it has read its own.
enum ResKeep { RES_KEEPOPEN };

// Base of every class that can be built from a resource; it has no data of its own.
class Resource {
 public:
  Resource() = default;
  // Type RSC_RESOURCE when none is given; then GetRes.
  explicit Resource(const ResId& rResId);

  // Opens the record on the current manager and steps over its header.
  void GetRes(const ResId& rResId);
  void TestRes() {}

  // The current manager; made on first use (the default manager, for the executable).
  static ResMgr* GetResManager();
  // Makes a manager current; null makes the next GetResManager answer the default one.
  static void SetResManager(ResMgr* pResMgr);

 protected:
  // Whether the record opened for this object is still open for reading.
  BOOL IsResOpen() const;
  // The most derived resource constructor's last step: closes the record opened for this
  // object if it is still open (a record without sub-records closes by itself when its last
  // field is consumed).
  void CloseRes();
};
