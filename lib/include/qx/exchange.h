// Data exchange: the registry of exchange formats and the clipboard.
//
//   1. Format numbers
//   2. Exchange        the format registry and the request handler
//   3. Clipboard       copying, delayed rendering, pasting, the cleared notification
//   4. Drag and drop   DropAction, DropEvent, the drag options (DRAGOPT_*), DragServer and
//                      the document drag of a frame's system menu (DragDocMsg)
#pragma once
#include <tools/tools.h>

#include <qx/graphics.h>
#include <qx/metafile.h>
#include <qx/window.h>

// ==== 1. Format numbers ====

// The library's own formats; any other number is a PM clipboard format (a predefined one or
// a registered atom) and passes through unchanged.
#define FORMAT_STRING 1
#define FORMAT_BITMAP 2
#define FORMAT_GDIMETAFILE 3
#define FORMAT_PRIVATE 4
#define FORMAT_FILE 5

// ==== 2. Exchange ====

// Base of the clipboard and of drag and drop: the exchange formats by number and name.
class Exchange : public LinkHdl {
 public:
  Exchange() = default;
  virtual ~Exchange() = default;

  // The format number of a name: the first registry entry of that name, otherwise a new
  // atom of the system atom table, registered under the name.
  static ULONG RegisterFormatName(const String& rName);
  // The name of a format number: the registry's, else the atom's, else empty.
  static String GetFormatName(ULONG nFormat);

  // Asked to render the format that Clipboard::GetRequestFormat names.
  virtual void Request();
  Link ChangeRequestHdl(const Link& rLink);
  const Link& GetRequestHdl() const { return maRequestHdl; }

 private:
  Link maRequestHdl;
};

// ==== 3. Clipboard ====

// The data operations are static; objects exist to hear render requests and that another
// program emptied the clipboard.
class Clipboard : public Exchange {
 public:
  Clipboard();
  ~Clipboard() override;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  static void Clear();
  // Each adds one format to the clipboard's content; FALSE when the clipboard cannot be
  // opened or the data cannot be set.
  static BOOL CopyString(const String& rStr);
  static BOOL CopyBitmap(const Bitmap& rBitmap);
  static BOOL CopyGDIMetaFile(const GDIMetaFile& rMtf);
  static BOOL CopyPrivateData(void* pData);
  static BOOL CopyData(const void* pData, ULONG nSize, ULONG nFormat, USHORT nUnused = 0);
  // Announces a format rendered only when asked for (Request).
  static BOOL CopyRequest(ULONG nFormat);
  // The library format being rendered now; 0 outside a render request.
  static ULONG GetRequestFormat();

  static USHORT GetFormatCount();
  static ULONG GetFormat(USHORT nIndex);
  static BOOL HasFormat(ULONG nFormat);

  static String PasteString();
  static Bitmap PasteBitmap();
  static BOOL PasteGDIMetaFile(GDIMetaFile& rMtf);
  static void* PastePrivateData();
  static ULONG GetDataLen(ULONG nFormat);
  static BOOL PasteData(void* pDest, ULONG nMax, ULONG nFormat);

  // Another program emptied the clipboard; the private data is gone then.
  virtual void Cleared();
  Link ChangeClearedHdl(const Link& rLink);
  const Link& GetClearedHdl() const { return maClearedHdl; }

 private:
  Link maClearedHdl;
};

// ==== 4. Drag and drop ====

enum DropAction : BYTE {
  DROPACTION_NONE = 0,
  DROPACTION_MOVE = 1,
  DROPACTION_COPY = 2,
  DROPACTION_PRINT = 4,
  DROPACTION_DISCARD = 5
};

// A drag over a window: where it is, what a drop would do, and whether it leaves (QueryDrop,
// Drop).
class DropEvent {
 public:
  DropEvent() = default;
  DropEvent(const Point& rPos, DropAction eAction, BOOL bLeave)
      : meAction(eAction), maPos(rPos), mbLeave(bLeave) {}

  DropAction GetAction() const { return meAction; }
  // Pixels in the window's output area, y downwards.
  const Point& GetPosPixel() const { return maPos; }
  // The pointer left the window, or the drop was refused.
  BOOL IsLeaveWindow() const { return mbLeave; }

 private:
  DropAction meAction = DROPACTION_COPY;
  Point maPos;
  BOOL mbLeave = FALSE;
};

// Options of Window::ExecuteDrag; 0 refuses the drag.
#define DRAGOPT_MOVE 0x01
#define DRAGOPT_COPY 0x02
#define DRAGOPT_PRINT 0x04
#define DRAGOPT_DISCARD 0x08
#define DRAGOPT_DEFAULTCOPY 0x20  // with DRAGOPT_COPY: the drag starts as a copy

// The process's drag data: items, each with entries of formats. The source fills it before
// ExecuteDrag (a format may be announced with CopyRequest and rendered when a target asks,
// through Request of every live DragServer); a target's QueryDrop and Drop read it by item.
class DragServer : public Exchange {
 public:
  DragServer();
  ~DragServer() override;
  DragServer(const DragServer&) = delete;
  DragServer& operator=(const DragServer&) = delete;

  static void Clear();
  static void NewItem();
  // Each stores into the item being rendered, else the last item (made when there is none),
  // replacing an entry of the same format.
  static BOOL CopyString(const String& rStr);
  static BOOL CopyBitmap(const Bitmap& rBitmap);
  static BOOL CopyGDIMetaFile(const GDIMetaFile& rMtf);
  static BOOL CopyPrivateData(void* pData);
  static BOOL CopyFile(const String& rFileName);
  static BOOL CopyData(const void* pData, ULONG nLen, ULONG nFormat, USHORT nUnused = 0);
  // Announces a format of the last item, rendered on demand; FALSE while a request is served.
  static BOOL CopyRequest(ULONG nFormat);

  static USHORT GetItemCount();
  static USHORT GetFormatCount(USHORT nItem);
  static ULONG GetFormat(USHORT nItem, USHORT nIndex);
  static BOOL HasFormat(USHORT nItem, ULONG nFormat);

  static String PasteString(USHORT nItem);
  static Bitmap PasteBitmap(USHORT nItem);
  static BOOL PasteGDIMetaFile(USHORT nItem, GDIMetaFile& rMtf);
  static void* PastePrivateData(USHORT nItem);
  static String PasteFile(USHORT nItem);
  static ULONG GetDataLen(USHORT nItem, ULONG nFormat);
  static BOOL PasteData(USHORT nItem, void* pDest, ULONG nLen, ULONG nFormat);

  // While a request is served: the item and format asked for; whether only a file's name is
  // wanted (ExecuteDrag reading it for the drag item).
  static USHORT GetRequestItem();
  static ULONG GetRequestFormat();
  static BOOL IsRequestName();
  // The description of the printer queue that the last print request named, or empty.
  static String GetTargetPrinterName();
};

// A right-button press on a frame's system menu: drags the document file that the handler of
// Sysdepen::ChangeDragHdl names for the window. Always FALSE.
BOOL DragDocMsg(Window* pWin, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr,
                void* p4 = nullptr);
