// DirEntry: the normal form of a path, its parts, and the operations on disk.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/fsys.h"

namespace {


// Keeps a path in one normal form and carries out file operations on it through POSIX calls. Input
// passes through SetPath, which unifies separators and records an error for text that cannot be a
// path; the name, parent and joining methods then rely on that form. Before touching the disk, the
// operations obtain the host text from HostPath, which refuses an entry with a recorded error.
// Failures of the system calls are translated from errno into FSYS codes.
uint32_t ErrorFromErrno(int nErr) {
  switch (nErr) {
    case 0:
      return FSYS_ERR_OK;
    case ENOENT:
      return FSYS_ERR_NOTEXISTS;
    case EEXIST:
      return FSYS_ERR_ALREADYEXISTS;
    case ENOTDIR:
      return FSYS_ERR_NOTADIRECTORY;
    case EACCES:
    case EPERM:
    case EROFS:
      return FSYS_ERR_ACCESSDENIED;
    case ENOTEMPTY:
      return FSYS_ERR_NOTEMPTY;
    default:
      return FSYS_ERR_UNKNOWN;
  }
}

bool IsSep(char c) {
  return c == '/' || c == '\\';
}

// Copies a regular file for a move across file systems.
int CopyFile(const char* pFrom, const char* pTo) {
  int nIn = ::open(pFrom, O_RDONLY | O_CLOEXEC);
  if (nIn < 0) return errno;
  struct stat aStat;
  // Only regular files are copied. Anything else reports the EXDEV that brought MoveTo here, which
  // is translated to FSYS_ERR_UNKNOWN.
  if (::fstat(nIn, &aStat) != 0 || !S_ISREG(aStat.st_mode)) {
    ::close(nIn);
    return EXDEV;
  }
  // An existing destination is overwritten, as rename would replace it. The permission bits come
  // from the source, less the process umask.
  int nOut = ::open(pTo, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, aStat.st_mode & 07777);
  if (nOut < 0) {
    // errno is saved first because close may change it.
    int nErr = errno;
    ::close(nIn);
    return nErr;
  }
  char aBuf[65536];
  int nErr = 0;
  for (;;) {
    ssize_t n = ::read(nIn, aBuf, sizeof aBuf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) nErr = errno;
      break;
    }
    // write may accept fewer bytes than asked, so the rest is offered again; an interrupted call
    // is simply repeated.
    for (ssize_t nDone = 0; nDone < n && !nErr;) {
      ssize_t w = ::write(nOut, aBuf + nDone, n - nDone);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        nErr = w < 0 ? errno : EIO;
      else
        nDone += w;
    }
    if (nErr) break;
  }
  // Some write errors show up only on close, so its result decides too whether the copy is
  // complete; MoveTo deletes the source on the strength of it.
  if (::close(nOut) != 0 && !nErr) nErr = errno;
  ::close(nIn);
  if (nErr) ::unlink(pTo);  // never leave half a copy behind
  return nErr;
}

}  // namespace

DirEntry::DirEntry() : maPath(".") {}

DirEntry::DirEntry(const String& rPath) {
  SetPath(rPath.GetStr(), rPath.Len());
}

DirEntry::DirEntry(const char* pPath) {
  SetPath(pPath ? pPath : "", pPath ? static_cast<uint32_t>(strnlen(pPath, STRING_MAXLEN)) : 0);
}

// Turns "/a//./b\" into "/a/b": both slash kinds separate, and empty and "." parts vanish. ".."
// parts stay as they are until ToAbs resolves them. A path with nothing left becomes ".".
void DirEntry::SetPath(const char* pPath, uint32_t nLen) {
  // The host calls take null-terminated text, so an embedded null would make them act on a shorter
  // path.
  mnError = memchr(pPath, 0, nLen) ? FSYS_ERR_INVALIDCHAR : FSYS_ERR_OK;
  bool bAbs = nLen && IsSep(pPath[0]);
  std::string aOut;
  if (bAbs) aOut += '/';
  uint32_t i = 0;
  while (i < nLen) {
    while (i < nLen && IsSep(pPath[i])) ++i;
    uint32_t nStart = i;
    while (i < nLen && !IsSep(pPath[i])) ++i;
    uint32_t n = i - nStart;
    if (!n || (n == 1 && pPath[nStart] == '.')) continue;
    // No separator goes before the first part; for an absolute path the leading slash already
    // serves.
    if (aOut.size() > (bAbs ? 1u : 0u)) aOut += '/';
    aOut.append(pPath + nStart, n);
  }
  if (aOut.empty()) aOut = ".";
  if (aOut.size() > STRING_MAXLEN) {  // cut, it would name another file
    mnError = FSYS_ERR_TOOLONG;
    aOut.resize(STRING_MAXLEN);
  }
  maPath = String(aOut.data(), static_cast<USHORT>(aOut.size()));
}

String DirEntry::GetFull(FSysPathStyle eStyle, BOOL bWithDelimiter) const {
  String aFull(maPath);
  // The root already ends in its delimiter. Adding it before the DOS replacement lets one pass
  // convert every slash.
  if (bWithDelimiter && !(aFull.Len() == 1 && aFull[0] == '/')) aFull += '/';
  if (eStyle == FSYS_STYLE_DOS) aFull.SearchAndReplaceAll('/', '\\');
  return aFull;
}

// The root has an empty name; a path without a slash is its own name.
String DirEntry::GetName() const {
  USHORT nLen = maPath.Len();
  USHORT nPos = nLen;
  while (nPos && maPath[nPos - 1] != '/') --nPos;
  return maPath.Copy(nPos, nLen - nPos);
}

// Cuts at the last separator but never at one in first place, so "a.tar.gz" gives "a.tar" and
// ".profile" stays whole. GetExtension scans the same way and answers "gz" and nothing.
String DirEntry::GetBase(char cSep) const {
  String aName = GetName();
  if (aName == "..") return aName;
  for (USHORT n = aName.Len(); n > 1; --n)
    if (aName[n - 1] == cSep) return aName.Copy(0, n - 1);
  return aName;
}

String DirEntry::GetExtension(char cSep) const {
  String aName = GetName();
  if (aName == "..") return String();
  for (USHORT n = aName.Len(); n > 1; --n)
    if (aName[n - 1] == cSep) return aName.Copy(n);
  return String();
}

// The root is its own parent, "a" gives "." and "/a" gives "/". A path ending in ".." gets another
// one: the parent of "../.." is "../../..", and that of "." is "..".
DirEntry DirEntry::GetPath() const {
  DirEntry aParent(*this);
  String aName = GetName();
  if (maPath == "/") return aParent;
  if (aName == "." || aName == "..") {  // only ".." can climb further
    String aUp = maPath == "." ? String("..") : maPath + "/..";
    aParent.SetPath(aUp.GetStr(), aUp.Len());
    if (maPath.Len() + 3u > STRING_MAXLEN) aParent.mnError = FSYS_ERR_TOOLONG;
    return aParent;
  }
  // For "/a/b" the length 4 less the name's 1 gives 3, and copying one character less drops the
  // separator and leaves "/a".
  USHORT nCut = maPath.Len() - aName.Len();  // the separator before the name, if any
  if (nCut == 0)
    aParent.maPath = ".";
  else if (nCut == 1)
    aParent.maPath = "/";
  else
    aParent.maPath = maPath.Copy(0, nCut - 1);
  return aParent;
}

// Counts parts, so "/a/b" and "a/b" are both at level 2; ".." counts like any other part.
uint16_t DirEntry::Level() const {
  if (maPath == "." || maPath == "/") return 0;
  uint16_t n = 1;
  for (USHORT i = IsAbs() ? 1 : 0; i < maPath.Len(); ++i)
    if (maPath[i] == '/') ++n;
  return n;
}

void DirEntry::SetName(const String& rName) {
  // GetPath can rebuild the path through SetPath, which resets the error, so the earlier one is
  // kept here and the higher code wins. An absolute rName replaces the whole path, as joining
  // does.
  uint32_t nError = mnError;
  *this = GetPath() + DirEntry(rName);
  if (nError > mnError) mnError = nError;
}

// "a/b.txt" with "bak" becomes "a/b.bak"; an empty rExt removes the extension together with its
// separator.
void DirEntry::SetExtension(const String& rExt, char cSep) {
  String aName = GetBase(cSep);
  if (rExt.Len()) {
    aName += cSep;
    aName += rExt;
  }
  SetName(aName);
}

void DirEntry::SetBase(const String& rBase, char cSep) {
  String aExt = GetExtension(cSep);
  String aName = rBase;
  if (aExt.Len()) {
    aName += cSep;
    aName += aExt;
  }
  SetName(aName);
}

BOOL DirEntry::IsAbs() const {
  return maPath.Len() && maPath[0] == '/';
}

// With the working directory "/w", "a/../b" becomes "/w/b". The work is done on the text alone,
// without looking at symbolic links. If the working directory cannot be read, the entry stays
// unchanged.
BOOL DirEntry::ToAbs() {
  std::string aPath;
  if (!IsAbs()) {
    char aCwd[4096];
    if (!::getcwd(aCwd, sizeof aCwd)) return FALSE;
    String aBase = HostTextToString(aCwd, strlen(aCwd));
    aPath.assign(aBase.GetStr(), aBase.Len());
    aPath += '/';
  }
  aPath.append(maPath.GetStr(), maPath.Len());
  // Resolve ".." against the components before it; the root's parent is the root.
  std::vector<std::string> aParts;
  size_t i = 0;
  while (i < aPath.size()) {
    while (i < aPath.size() && aPath[i] == '/') ++i;
    size_t nStart = i;
    while (i < aPath.size() && aPath[i] != '/') ++i;
    std::string aPart = aPath.substr(nStart, i - nStart);
    if (aPart.empty() || aPart == ".") continue;
    if (aPart == "..") {
      if (!aParts.empty()) aParts.pop_back();
    } else {
      aParts.push_back(aPart);
    }
  }
  std::string aOut;
  for (const std::string& r : aParts) aOut += "/" + r;
  if (aOut.empty()) aOut = "/";
  // SetPath starts with a fresh error state, so an error recorded earlier has to be carried across
  // it.
  uint32_t nError = mnError;
  SetPath(aOut.data(), static_cast<uint32_t>(aOut.size()));
  if (nError > mnError) mnError = nError;
  return TRUE;
}

BOOL DirEntry::HostPath(std::string& rPath) const {
  rPath.clear();
  if (mnError != FSYS_ERR_OK) return FALSE;
  rPath = StringToHostText(maPath);
  return TRUE;
}

// Climbs first to something that exists, then on while the parent has the same device number; with
// a file system mounted at "/mnt/usb", "/mnt/usb/x/y" gives "/mnt/usb". ToAbs comes first because
// it removes "..", so each GetPath shortens the path and both loops end at the root at the latest.
DirEntry DirEntry::GetDevice() const {
  DirEntry aEntry(*this);
  if (!aEntry.ToAbs()) return DirEntry("/");
  std::string aHost;
  struct stat aStat;
  // The nearest existing ancestor decides the file system.
  while (!(aEntry.HostPath(aHost) && ::stat(aHost.c_str(), &aStat) == 0)) {
    if (aEntry.maPath == "/") return aEntry;
    aEntry = aEntry.GetPath();
  }
  while (aEntry.maPath != "/") {
    DirEntry aParent = aEntry.GetPath();
    struct stat aParentStat;
    if (!aParent.HostPath(aHost) || ::stat(aHost.c_str(), &aParentStat) != 0 ||
        aParentStat.st_dev != aStat.st_dev)
      break;
    aEntry = aParent;
  }
  return aEntry;
}

// stat follows links and fails when the target is gone; lstat then still finds the link itself.
BOOL DirEntry::Exists() const {
  std::string aHost;
  struct stat aStat;
  return HostPath(aHost) &&
         (::stat(aHost.c_str(), &aStat) == 0 || ::lstat(aHost.c_str(), &aStat) == 0);
}

// An existing directory counts as success, another kind of file as failure. With bParents the call
// recurses upwards until a parent exists or only one part remains, then creates the levels on the
// way back.
BOOL DirEntry::MakeDir(BOOL bParents) const {
  std::string aHost;
  if (!HostPath(aHost)) return FALSE;
  struct stat aStat;
  if (::stat(aHost.c_str(), &aStat) == 0) return S_ISDIR(aStat.st_mode) ? TRUE : FALSE;
  if (bParents && Level() > 1) {
    DirEntry aParent = GetPath();
    if (!aParent.MakeDir(TRUE)) return FALSE;
  }
  if (::mkdir(aHost.c_str(), 0777) == 0) return TRUE;
  // Another process may create the directory between stat and mkdir; that is success as long as it
  // is a directory.
  return errno == EEXIST && ::stat(aHost.c_str(), &aStat) == 0 && S_ISDIR(aStat.st_mode);
}

// remove takes files and empty directories, and a symbolic link is deleted rather than its target.
uint32_t DirEntry::Kill() const {
  std::string aHost;
  if (!HostPath(aHost)) return mnError;
  return ::remove(aHost.c_str()) == 0 ? FSYS_ERR_OK : ErrorFromErrno(errno);
}

uint32_t DirEntry::MoveTo(const DirEntry& rDest) const {
  std::string aFrom, aTo;
  if (!HostPath(aFrom)) return mnError;
  if (!rDest.HostPath(aTo)) return rDest.mnError;
  if (::rename(aFrom.c_str(), aTo.c_str()) == 0) return FSYS_ERR_OK;
  // Only a move across file systems falls back to copying. The source is deleted after a complete
  // copy; if that last step fails, both files exist and the error is reported.
  if (errno != EXDEV) return ErrorFromErrno(errno);
  int nErr = CopyFile(aFrom.c_str(), aTo.c_str());
  if (nErr) return ErrorFromErrno(nErr);
  return ::unlink(aFrom.c_str()) == 0 ? FSYS_ERR_OK : ErrorFromErrno(errno);
}

DirEntry DirEntry::operator+(const DirEntry& rRel) const {
  DirEntry aSum(*this);
  aSum += rRel;
  return aSum;
}

// An absolute right side replaces the path and "." on either side adds nothing. Parts are joined
// without resolving "..": "a" plus "../b" is "a/../b". If the result would be too long, the path
// stays as it was and only the error is set.
DirEntry& DirEntry::operator+=(const DirEntry& rRel) {
  uint32_t nError = mnError > rRel.mnError ? mnError : rRel.mnError;
  if (rRel.IsAbs() || maPath == ".") {
    maPath = rRel.maPath;
  } else if (rRel.maPath != ".") {
    if (maPath.Len() + 1u + rRel.maPath.Len() > STRING_MAXLEN) {
      mnError = FSYS_ERR_TOOLONG;
      return *this;
    }
    String aJoined = maPath;
    if (aJoined != "/") aJoined += '/';
    aJoined += rRel.maPath;
    maPath = aJoined;
  }
  mnError = nError;
  return *this;
}
