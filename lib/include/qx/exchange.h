// Data exchange: the registry of exchange formats and the clipboard.
//
//   1. Format numbers
//   2. Exchange        the format registry and the request handler
//   3. Clipboard       copying, delayed rendering, pasting, the cleared notification
#pragma once
#include <tools/tools.h>

#include <qx/graphics.h>
#include <qx/metafile.h>

// ==== 1. Format numbers ====

// The library's own formats; any other number is a PM clipboard format (a predefined one or
// a registered atom) and passes through unchanged.
#define FORMAT_STRING 1
#define FORMAT_BITMAP 2
#define FORMAT_GDIMETAFILE 3
#define FORMAT_PRIVATE 4
#define FORMAT_FILE 5

// ==== 2. Exchange ====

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
