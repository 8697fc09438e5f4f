// Declarations shared inside the data exchange subsystem.
#pragma once
#include <qx.h>
#include <qx/exchange.h>

#include <vector>

#include "frame/Subsystems.h"

// One entry of the format registry.
struct QXFormatEntry {
  String maName;
  ULONG mnFormat;    // the library's number
  ULONG mnPMFormat;  // the PM clipboard format
};

// The format registry (QXDATA::mpFormatNames), made on first use.
struct QXFormatNames {
  std::vector<QXFormatEntry> maEntries;
};

namespace internal {

// The registry, made with its nine entries when first needed; null without global data or
// memory.
QXFormatNames* FormatNames();
void DeleteFormatNames(QXDATA& rData);
ULONG ToPMFormat(ULONG nFormat);
ULONG ToQXFormat(ULONG nPMFormat);

// The clipboard's owner messages at a library window: TRUE when nMsg was one of them.
BOOL HandleClipboardMsg(ULONG nMsg, MPARAM mp1, MRESULT& rResult);
// Closes the clipboard when the library holds it open.
void CloseClipboard();
void DeleteClipboardList(QXDATA& rData);

// A pasted metafile's preferred size and unit from its measured boundary and the options of
// the presentation space its play left: both sides halved until neither exceeds 16000, then
// 1/10 mm as measured (options & 0x0C both set), 1/10 mm from pixels (one of them), or
// 1/100 mm as measured.
struct MetaFileMeasure {
  Size maSize;
  MapUnit meUnit = MAP_100TH_MM;
  BOOL mbFromPixels = FALSE;
};
MetaFileMeasure MeasureMetaFile(LONG nWidth, LONG nHeight, ULONG nOptions);
// Plays a PM metafile on a presentation space of the screen's size without drawing and
// measures its boundary, with the options the reset play left; FALSE when it cannot be played.
BOOL MeasureSysMetaFile(HMF hMtf, LONG& rnWidth, LONG& rnHeight, ULONG& rnOptions);

}  // namespace internal
