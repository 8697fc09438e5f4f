// The resource compiler: scripts in, a module's resource table out (docs/resources.md).
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace qxrc {

using Bytes = std::vector<uint8_t>;

struct Diagnostic {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
};
std::string Format(const Diagnostic& rDiag);

struct Resource {
  uint16_t type = 0;
  uint16_t id = 0;
  Bytes bytes;
};

struct Module {
  std::vector<Resource> resources;  // in script order
  std::vector<std::string> inputs;  // every file read: scripts, images, binaries
  // Names defined so far; a script knows those of the scripts compiled before it.
  std::vector<std::pair<std::string, int64_t>> defines;
};

struct Options {
  bool allowFiles = true;  // FALSE: a script that names a file is an error (fuzzing)
};

// Compiles one script into rModule. Diagnostics are appended; TRUE when there was none.
bool CompileScript(const std::string& rText, const std::string& rFileName, Module& rModule,
                   std::vector<Diagnostic>& rDiags, const Options& rOptions = Options());
// Reads and compiles a script file.
bool CompileFile(const std::string& rPath, Module& rModule, std::vector<Diagnostic>& rDiags);

// The module's resource table, with the marker resource added.
Bytes BuildTable(const Module& rModule);
// A C++ source that defines the table under the exported symbol.
std::string TableSource(const Bytes& rTable, const std::vector<std::string>& rScripts);
// Prints the resources of a table, or of a file holding one (a module or a .res file), as an
// indented tree. FALSE (with rError) when no table is found.
bool Dump(const Bytes& rFile, std::ostream& rOut, std::string& rError);
// The entries of a table at p (n bytes available), each checked to lie inside it.
struct TableEntry {
  uint16_t type = 0;
  uint16_t id = 0;
  uint32_t offset = 0;  // from the table's start
  uint32_t size = 0;
};
bool ReadTable(const uint8_t* p, size_t n, std::vector<TableEntry>& rEntries);
// Where the table lies in a file holding one (a module or a .res file).
bool FindTable(const Bytes& rFile, size_t& rOffset, size_t& rSize);

// Images: 8-bit RGBA rows, top row first.
struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  Bytes rgba;
};
bool DecodePng(const Bytes& rFile, Image& rImage, std::string& rError);
// The platform's bitmap resource; nBits 0 chooses the smallest bit count that holds the colours.
bool MakeBitmap(const Image& rImage, unsigned nBits, Bytes& rOut, std::string& rError);
// The platform's pointer resource (icons and pointers); hot spot from the top-left pel.
bool MakePointer(const Image& rImage, bool bIcon, int32_t nHotX, int32_t nHotY, Bytes& rOut,
                 std::string& rError);

// Little-endian writers.
inline void Put16(Bytes& r, uint32_t v) {
  r.push_back(uint8_t(v));
  r.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& r, uint32_t v) {
  Put16(r, v & 0xFFFF);
  Put16(r, v >> 16);
}
// A string field: the text, its zero, and a pad byte to an even length.
inline void PutText(Bytes& r, const std::string& rText) {
  r.insert(r.end(), rText.begin(), rText.end());
  r.push_back(0);
  if (r.size() % 2) r.push_back(0);
}
inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Resource types the compiler knows by name.
enum : uint16_t {
  kTypePointer = 1,
  kTypeBitmap = 2,
  kTypeMarker = 0x102,
  kTypeApplication = 0x103,
  kTypeResource = 0x110,
  kTypeString = 0x111,
  kTypeBrush = 0x115,
  kTypeColor = 0x116,
  kTypeFont = 0x117,
  kTypePen = 0x118,
  kTypeMapMode = 0x119,
  kTypeAccelerator = 0x11A,
  kTypeMenu = 0x11C,
  kTypeOutputDevice = 0x11E,
  kTypeTime = 0x120,
  kTypeDate = 0x121,
  kTypeInternational = 0x122,
  kTypePointerRecord = 0x114,
  kTypeWindow = 0x135,
  kTypeWorkWindow = 0x137,
  kTypeDialog = 0x139,
  kTypeModelessDialog = 0x13A,
  kTypeModalDialog = 0x13B,
  kTypeMessBox = 0x130,
  kTypeMDIWindow = 0x138,
  kTypeFloatingWindow = 0x16C,
};
constexpr uint16_t kMarkerId = 131;
const char* TypeName(uint16_t nType);  // null when the type has no name

// Drawing attribute records (drawing.cpp): the names their scripts use (COL_, PEN_, BRUSH_,
// MAP_), the fields of each kind and their local data.
constexpr uint16_t kColRgb = 29;
bool DrawingName(const std::string& rName, int64_t& rValue);
struct DrawingFields {
  unsigned set = 0;        // bit per field slot
  int32_t values[8][2] = {};
  Bytes embedded[8];       // embedded records by slot
};
// The slot of a field of "pen", "brush", "mapmode" or "outputdevice"; -1 when unknown.
int DrawingField(const std::string& rKind, const std::string& rField);
void DrawingLocal(const std::string& rKind, const DrawingFields& rFields, uint16_t& rType,
                  Bytes& rLocal);
void ColorLocal(Bytes& rLocal, uint16_t nName, uint16_t nRed, uint16_t nGreen, uint16_t nBlue);

// Font records (font.cpp): the names of the font values (FAMILY_, PITCH_, WEIGHT_, ALIGN_,
// UNDERLINE_, STRIKEOUT_, CHARSET_), the fields of a font body and its local data.
constexpr int kFontFieldCount = 17;
bool FontName(const std::string& rName, int64_t& rValue);
struct FontFields {
  unsigned set = 0;  // bit per field slot
  int32_t values[kFontFieldCount][2] = {};
  Bytes embedded[2];  // the colour records
  Bytes name;         // the name as a string field (empty name when not given)
};
// The slot of a font field; -1 when unknown.
int FontField(const std::string& rField);
void FontLocal(const FontFields& rFields, Bytes& rLocal);

// Library image records (imagerecords.cpp): Bitmap and Icon records naming a platform
// bitmap or pointer of the module; the names ICON_APPLICATION to ICON_QUERY.
constexpr uint16_t kTypeIcon = 0x112;
constexpr uint16_t kTypeBitmapRecord = 0x113;
bool ImageRecordName(const std::string& rName, int64_t& rValue);
struct ImageRecordFields {
  unsigned set = 0;  // bit per field slot
  int64_t resource = -1;
  int64_t style = 0;
  std::string name;  // in the system's code page
};
// The slot of a field of "bitmap" or "icon" records (resource, name, style); -1 when unknown.
int ImageRecordField(const std::string& rKind, const std::string& rField);
void ImageRecordLocal(const std::string& rKind, const ImageRecordFields& rFields,
                      uint16_t& rType, Bytes& rLocal);

// Window and Pointer records (window.cpp): the names their scripts use (WINSTYLE_,
// POINTERSTYLE_) and their local data.
bool WindowName(const std::string& rName, int64_t& rValue);
enum : unsigned {  // mask bits of a window's optional items
  kWinPosUnit = 0x001, kWinX = 0x002, kWinY = 0x004,
  kWinSizeUnit = 0x008, kWinWidth = 0x010, kWinHeight = 0x020,
  kWinChildren = 0x040, kWinText = 0x080, kWinHelpText = 0x100, kWinPointer = 0x200,
};
struct WindowFields {
  Bytes device;            // the output device's local data (flags and embedded records)
  unsigned set = 0;        // mask bits of the items given
  uint16_t options = 0;    // bit 0 disabled, bit 1 the size is the output size
  uint16_t style = 0;
  uint32_t helpId = 0;
  uint8_t posUnit = 10, sizeUnit = 10;  // MAP_PIXEL
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint16_t childCount = 0;
  Bytes children;          // complete records, back to back
  std::string text, helpText;
  Bytes pointer;           // a complete Pointer record
};
void WindowLocal(const WindowFields& rFields, Bytes& rLocal);
// A WorkWindow record's fields after the Window's: the initial state (1 minimized, 2
// maximized) and an optional complete Icon record.
struct WorkWindowFields {
  uint16_t state = 0;
  Bytes icon;
};
void WorkWindowLocal(const WorkWindowFields& rFields, Bytes& rLocal);
// A FloatingWindow's fields after the window's: the mask (bit 0 unit, bits 1 and 2 the zoom-in
// width and height, bit 3 zoomed in) and the items it names.
struct FloatWindowFields {
  uint16_t mask = 0;
  uint16_t unit = 0, width = 0, height = 0, zoomed = 0;
};
void FloatWindowLocal(const FloatWindowFields& rFields, Bytes& rLocal);
// A Pointer record's local data: the style, or the id of a pointer resource (0xFFFF: none).
void PointerLocal(uint8_t nStyle, uint16_t nImage, Bytes& rLocal);

}  // namespace qxrc
