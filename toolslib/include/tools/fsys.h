// File-system entries: DirEntry (a path and what can be done with it) and FileStat (what
// the file system says about one).
//
//   Kinds, errors, styles   FSYS_KIND_*, FSYS_ERR_*, FSysPathStyle
//   DirEntry                parsing and parts of a path, making it absolute, joining,
//                           existence, creating, deleting and moving
//   FileStat                kind, size, read-only flag, dates and times
//
// Paths are the system's text (code page 850). Both '\' and '/' separate components, so
// the system's own paths ("DIR\FILE.TXT") and the host's ("/home/x/file") are both read;
// a DirEntry keeps one normal form: '/' between components, no empty or "." components, no
// trailing separator. GetFull gives it with '/' (host style) or '\' (the system's style).
// Drive letters have no meaning on this host; "C:" is an ordinary first component. On disk
// the names are UTF-8 (StringToHostText and HostTextToString in tools/string.h).
#pragma once
#include <cstdint>
#include <string>

#include "tools/datetime.h"
#include "tools/solar.h"
#include "tools/string.h"

#define FSYS_KIND_NONE 0x0000
#define FSYS_KIND_FILE 0x0001
#define FSYS_KIND_DIR 0x0002
#define FSYS_KIND_DEV 0x0004         // device, pipe or socket
#define FSYS_KIND_REMOVEABLE 0x0008  // on a removable medium
#define FSYS_KIND_FIXED 0x0010       // on a fixed disk, or a file system without a disk

#define FSYS_ERR_OK 0
#define FSYS_ERR_INVALIDCHAR 1  // a zero byte in the path
#define FSYS_ERR_NOTEXISTS 2
#define FSYS_ERR_ALREADYEXISTS 3
#define FSYS_ERR_NOTADIRECTORY 4
#define FSYS_ERR_ACCESSDENIED 5
#define FSYS_ERR_NOTEMPTY 6
#define FSYS_ERR_UNKNOWN 7
#define FSYS_ERR_TOOLONG 8  // longer than a string holds

enum FSysPathStyle { FSYS_STYLE_HOST, FSYS_STYLE_DOS };

class DirEntry {
 public:
  // The current directory (".").
  DirEntry();
  DirEntry(const String& rPath);
  DirEntry(const char* pPath);

  // FSYS_ERR_INVALIDCHAR when the path cannot name a file (it holds a zero byte),
  // FSYS_ERR_TOOLONG when it had to be cut, else FSYS_ERR_OK. An invalid entry exists
  // nowhere and every change on disk fails.
  uint32_t GetError() const { return mnError; }
  BOOL IsValid() const { return mnError == FSYS_ERR_OK; }

  // The whole path; with bWithDelimiter a separator is appended (not to the root).
  String GetFull(FSysPathStyle eStyle = FSYS_STYLE_HOST, BOOL bWithDelimiter = FALSE) const;
  // The last component ("readme.txt"); empty for the root.
  String GetName() const;
  // The name up to its last '.', and what follows that '.'; a name whose only '.' is its
  // first character (".profile") has no extension.
  String GetBase(char cSep = '.') const;
  String GetExtension(char cSep = '.') const;
  // The directory holding this entry: "a/b" for "a/b/c", "." for "c", "/" for "/c" and "/".
  DirEntry GetPath() const;
  // The number of components ("/" and "." count 0).
  uint16_t Level() const;

  void SetName(const String& rName);
  // Replaces the extension (an empty one removes it, with its '.').
  void SetExtension(const String& rExt, char cSep = '.');
  void SetBase(const String& rBase, char cSep = '.');

  BOOL IsAbs() const;
  // Makes the path absolute against the current directory and resolves "." and ".."
  // textually. FALSE (and no change) when the current directory cannot be read.
  BOOL ToAbs();
  // The mount point that holds this entry's file system; the root when none is found.
  DirEntry GetDevice() const;

  BOOL Exists() const;
  // Creates the directory, and with bParents its missing parents; TRUE when it exists as a
  // directory afterwards.
  BOOL MakeDir(BOOL bParents = TRUE) const;
  // Deletes the file or empty directory; an FSYS_ERR_* code.
  uint32_t Kill() const;
  // Renames or moves to rDest (replacing a file there); an FSYS_ERR_* code.
  uint32_t MoveTo(const DirEntry& rDest) const;

  // rRel appended as components; an absolute rRel replaces the whole path.
  DirEntry operator+(const DirEntry& rRel) const;
  DirEntry& operator+=(const DirEntry& rRel);
  BOOL operator==(const DirEntry& r) const { return maPath == r.maPath; }
  BOOL operator!=(const DirEntry& r) const { return !(maPath == r.maPath); }

 private:
  friend class FileStat;
  void SetPath(const char* pPath, uint32_t nLen);
  // The path as the host names it (UTF-8); FALSE when the entry is invalid.
  BOOL HostPath(std::string& rPath) const;

  String maPath;
  uint32_t mnError = FSYS_ERR_OK;
};

class FileStat {
 public:
  FileStat() = default;
  // Follows symbolic links to what they name.
  explicit FileStat(const DirEntry& rEntry) { Update(rEntry); }
  // Reads the entry's state again; FALSE when it cannot be read (GetError says why).
  BOOL Update(const DirEntry& rEntry);

  uint32_t GetError() const { return mnError; }
  uint32_t GetKind() const { return mnKind; }
  // Every bit of nKind is set.
  BOOL IsKind(uint32_t nKind) const { return nKind && (mnKind & nKind) == nKind; }
  uint64_t GetSize() const { return mnSize; }
  // No write permission in the file's mode, or the file system refuses writing.
  BOOL IsReadOnly() const { return mbReadOnly; }

  const Date& GetDateModified() const { return maDateModified; }
  const Time& GetTimeModified() const { return maTimeModified; }
  const Date& GetDateAccessed() const { return maDateAccessed; }
  const Time& GetTimeAccessed() const { return maTimeAccessed; }

  // Clears or sets the write permission of a file; TRUE on success.
  static BOOL SetReadOnlyFlag(const DirEntry& rEntry, BOOL bReadOnly);

 private:
  uint32_t mnError = FSYS_ERR_NOTEXISTS;
  uint32_t mnKind = FSYS_KIND_NONE;
  uint64_t mnSize = 0;
  BOOL mbReadOnly = FALSE;
  Date maDateModified{0ul};
  Time maTimeModified{0l};
  Date maDateAccessed{0ul};
  Time maTimeAccessed{0l};
};
