// Declarations shared by the drag and drop of the data exchange subsystem.
#pragma once
#include <pm/drg.h>
#include <qx.h>
#include <qx/exchange.h>

#include <string>

#include "exchange/ExchangeImpl.h"
#include "window/WindowImpl.h"

// A format entry's data before it has been produced.
#define DRAG_REQUESTED (reinterpret_cast<void*>(~uintptr_t(0)))

// One format of one item.
struct QXDragEntry {
  ULONG mnFormat;
  ULONG mnLen;
  void* mpData;  // String*, Bitmap*, GDIMetaFile*, the private pointer, a byte block, or
                 // DRAG_REQUESTED
};

// The process's drag data (QXDATA::mpDragTransfer), made on first use.
struct QXDragTransfer {
  Container* mpItems = nullptr;        // Container* of QXDragEntry*, null until first used
  Container* mpRequestItem = nullptr;  // the item being served, or null
  ULONG mnRequestFormat = 0;
  BOOL mbRequestName = FALSE;          // ExecuteDrag reads a file name
  BOOL mbDropHandler = FALSE;          // a QueryDrop or Drop handler runs
  PDRAGINFO mpDropSource = nullptr;    // a drop from another program is delivered
  Window* mpTargetWin = nullptr;       // the window whose QueryDrop last accepted
  HWND mhTargetWin = 0;                // its PM window, to know it still exists
  USHORT mnEndState = 0;               // 0 running, 1 failed, 2 succeeded
  USHORT mnObjectRequest = 0;          // 1 print, 2 discard
  HWND mhConversation = 0;             // the target ExecuteDrag waits for, 0 outside a wait
  String* mpPrinterName = nullptr;
};

namespace internal {

// The drag data, made when first needed; null without global data or memory.
QXDragTransfer* DragData();
// The drag data as it is (null when never made).
QXDragTransfer* DragDataIfAny();
void DeleteDragData(QXDATA& rData);
void DeleteDragServerList(QXDATA& rData);
// Runs Request of every live DragServer for the entry's item and format (the request item
// and format set meanwhile).
void RequestDragEntry(Container& rItem, ULONG nFormat);
// An entry's data as it is stored (rendered first when requested), its length in rnLen; null
// when there is none.
const void* DragEntryData(USHORT nItem, ULONG nFormat, ULONG& rnLen);
// The format number of an RMF format name of "DRM_QXINTERN".
ULONG DragFormatOfName(const std::string& rName);
// The pairs of an RMF string, each mechanism and format trimmed; malformed pairs skipped.
template <typename F>
void ForEachRMFPair(const std::string& rRMF, F f);
// The type and RMF strings of an item's formats with the print and discard parts of the
// options.
void DragItemStrings(Container& rItem, USHORT nOptions, std::string& rType, std::string& rRMF);
// Splits a file name at its last '\', '/' or ':' into the container (with a separator
// appended when it lacks one) and the source name; no separator: all source name.
void SplitDragFileName(const std::string& rName, std::string& rContainer, std::string& rSource);

// The messages a drag source answers (0x10A0, DM_RENDER, DM_ENDCONVERSATION and the printer
// and shredder objects'); FALSE for the others.
BOOL HandleSourceMsg(ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult);
// What the source keeps of a drag goes (the block answered last, the drag-in-progress flag).
void EndSourceDrags();
// At shutdown: that, and the access a document drag still holds.
void ShutDownDrags();
// The drag and drop messages and 0x10A0 at a library window; FALSE for other messages.
BOOL HandleDragMsg(Window* pWin, HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2,
                   MRESULT& rResult);

// The 0x10A0 blocks. Each Make answers a giveable, gettable shared block (null when it cannot
// be allocated); each Read takes a block of nSize bytes as another program gave it and
// answers FALSE for one that does not fit its layout.
void* MakeTextBlock(const String& rText);
void* MakeDataBlock(const void* pData, ULONG nLen);
void* MakeBitmapBlock(const Bitmap& rBitmap);
BOOL ReadTextBlock(const char* pBlock, ULONG nSize, String& rText);
BOOL ReadDataBlock(const char* pBlock, ULONG nSize, const char*& rpData, ULONG& rnLen);
BOOL ReadBitmapBlock(const char* pBlock, ULONG nSize, Bitmap& rBitmap);

}  // namespace internal

template <typename F>
void internal::ForEachRMFPair(const std::string& rRMF, F f) {
  auto trim = [](std::string s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  for (size_t nPos = 0;;) {
    size_t nOpen = rRMF.find('<', nPos);
    if (nOpen == std::string::npos) return;
    size_t nClose = rRMF.find('>', nOpen);
    if (nClose == std::string::npos) return;
    std::string aPair = rRMF.substr(nOpen + 1, nClose - nOpen - 1);
    nPos = nClose + 1;
    size_t nComma = aPair.find(',');
    if (nComma == std::string::npos || aPair.find_first_of(",<", nComma + 1) != std::string::npos)
      continue;
    std::string aMech = trim(aPair.substr(0, nComma)), aFmt = trim(aPair.substr(nComma + 1));
    if (!aMech.empty() && !aFmt.empty()) f(aMech, aFmt);
  }
}
