// Files: DosOpen and its family over the host's file calls. Handles are numbers in a table;
// the share modes of the process's opens are checked against each other here and mirrored
// as one flock per file for other processes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "internal/codepage.h"
#include "pm/dos.h"
#include "pm/testing.h"

namespace pm {
namespace {

// Both limits count bytes of the host's UTF-8 name, not code page characters.
constexpr size_t kMaxComponent = 255;
constexpr size_t kMaxPath = 4095;

// Opens of one file (device and inode) in this process, and the lock that stands for them.
struct Inode {
  int lockFd = -1;      // a duplicate of the first opener's descriptor; holds the flock
  int lockMode = 0;     // LOCK_SH, LOCK_EX or 0
  // Counts the opens that passed the share check and got their lock. When it falls to 0, lockFd is
  // closed and the entry leaves the table.
  int opens = 0;
  std::vector<std::pair<ULONG, ULONG>> modes;  // (access, share) of each open
};

// What DosClose needs to undo an open: key leads back to the Inode, and access and share identify
// the pair to take out of its modes.
struct OpenFile {
  int fd;
  ULONG access;
  ULONG share;
  std::pair<dev_t, ino_t> key;
};

struct FindEntry {
  std::string name;  // code page
  struct stat st;
};

// The matches as they were when DosFindFirst read the folder; next is the first entry not yet
// handed to the caller.
struct Search {
  std::vector<FindEntry> entries;
  size_t next = 0;
};

// The lock guards both handle maps, the inode entries and the counters. Code that reads or changes
// any of them holds it.
struct FileTable {
  std::mutex lock;
  std::map<ULONG, OpenFile> files;
  std::map<std::pair<dev_t, ino_t>, Inode> inodes;
  ULONG nextHandle = 1;
  std::map<ULONG, Search> searches;
  ULONG nextSearch = 2;  // 1 is HDIR_SYSTEM
};

FileTable& Table() {
  // Allocated on first use and never deleted, so file calls made from static destructors at exit
  // still find a live table.
  static FileTable* t = new FileTable;
  return *t;
}

// Bytes DosWrite may still write before it reports a full disk; all ones means no limit.
std::atomic<uint64_t> sWriteBudget{~uint64_t(0)};

// A path of the API (code page, either separator) as the host names it; 0 or an error code.
APIRET HostPath(PCSZ psz, std::string* out) {
  if (!psz || !*psz) return ERROR_PATH_NOT_FOUND;
  std::string cp(psz);
  for (char& c : cp)
    if (c == '\\') c = '/';
  *out = CpToUtf8(cp);
  // Measured after the conversion, because a code page byte from 0x80 up becomes two or three
  // bytes of UTF-8.
  if (out->size() > kMaxPath) return ERROR_FILENAME_EXCED_RANGE;
  size_t start = 0;
  // The bound includes size() so that the component after the last slash is checked too; a
  // trailing slash just gives an empty one.
  while (start <= out->size()) {
    size_t end = out->find('/', start);
    if (end == std::string::npos) end = out->size();
    if (end - start > kMaxComponent) return ERROR_FILENAME_EXCED_RANGE;
    start = end + 1;
  }
  return NO_ERROR;
}

// ENOENT means "path not found" when the folder above is missing too.
APIRET NotFound(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

// The path is used only to refine ENOENT, so callers that work on a descriptor pass an empty one.
// The writing flag matters only for codes not listed here: it picks the write fault over the read
// fault.
APIRET FromErrno(int err, const std::string& path, bool writing = false) {
  switch (err) {
    case 0: return NO_ERROR;
    case ENOENT: return NotFound(path);
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO:
    case ENODEV:
    case ENOTEMPTY:
    case EEXIST:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EBUSY:
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return writing ? ERROR_WRITE_FAULT : ERROR_READ_FAULT;
  }
}

// Whether an open with (access, share) may join an open with (access2, share2).
bool Compatible(ULONG access, ULONG share, ULONG access2, ULONG share2) {
  auto denies = [](ULONG sh, ULONG acc) {
    bool reads = acc == OPEN_ACCESS_READONLY || acc == OPEN_ACCESS_READWRITE;
    bool writes = acc == OPEN_ACCESS_WRITEONLY || acc == OPEN_ACCESS_READWRITE;
    switch (sh) {
      case OPEN_SHARE_DENYREADWRITE: return true;
      case OPEN_SHARE_DENYWRITE: return writes;
      case OPEN_SHARE_DENYREAD: return reads;
      default: return false;
    }
  };
  // Both directions count. Joining a READWRITE/DENYNONE open with READONLY/DENYWRITE fails: the
  // old open denies nothing, but the new one denies the writing the old one already has.
  return !denies(share, access2) && !denies(share2, access);
}

// The flock that stands for the opens of a file: exclusive when one of them denies reading,
// shared when one denies writing.
int LockFor(const Inode& node) {
  int mode = 0;
  for (auto& [access, share] : node.modes) {
    // Nothing is stronger than exclusive, so the scan can stop; a shared need has to wait for the
    // end, as a later open may still ask for exclusive.
    if (share == OPEN_SHARE_DENYREADWRITE || share == OPEN_SHARE_DENYREAD) return LOCK_EX;
    if (share == OPEN_SHARE_DENYWRITE) mode = LOCK_SH;
  }
  return mode;
}

// Brings the flock in line with the current modes, so callers change node.modes first. LOCK_NB
// makes a conflict with another process fail at once instead of blocking while the table lock is
// held. lockMode changes only on success.
bool Relock(Inode& node) {
  int want = LockFor(node);
  if (want == node.lockMode) return true;
  if (flock(node.lockFd, (want ? want : LOCK_UN) | LOCK_NB) != 0) return false;
  node.lockMode = want;
  return true;
}

void PackDateTime(time_t t, FDATE* d, FTIME* tm) {
  struct tm lt {};
  localtime_r(&t, &lt);
  // Years are stored as an offset from 1980 and capped at 127, so dates after 2107 show that year.
  int year = lt.tm_year + 1900 - 1980;
  if (year < 0) {  // before 1980: the earliest date
    *d = FDATE{1, 1, 0};
    *tm = FTIME{0, 0, 0};
    return;
  }
  d->day = static_cast<USHORT>(lt.tm_mday);
  d->month = static_cast<USHORT>(lt.tm_mon + 1);
  d->year = static_cast<USHORT>(std::min(year, 127));
  // Seconds are kept in steps of two: 45 is stored as 22 and reads back as 44. The cap turns a
  // leap second's 60 into 59, stored as 29.
  tm->twosecs = static_cast<USHORT>(std::min(lt.tm_sec, 59) / 2);
  tm->minutes = static_cast<USHORT>(lt.tm_min);
  tm->hours = static_cast<USHORT>(lt.tm_hour);
}

// The attributes are derived from the host's mode and name: read-only when the owner may not
// write, hidden when the name starts with a dot, except for "." and "..". An empty name is never
// hidden.
ULONG Attributes(const struct stat& st, const std::string& name) {
  ULONG attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= FILE_DIRECTORY;
  if (!(st.st_mode & S_IWUSR)) attr |= FILE_READONLY;
  if (name.size() > 1 && name[0] == '.' && name != "..") attr |= FILE_HIDDEN;
  return attr;
}

// Sizes that do not fit show the largest value instead of wrapping; cut to 32 bits, a 5 GiB file
// would look like 1 GiB.
ULONG Saturate(off_t v) { return v > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<ULONG>(v); }

void FillStatus(const struct stat& st, const std::string& name, FILESTATUS3* fs) {
  PackDateTime(st.st_ctime, &fs->fdateCreation, &fs->ftimeCreation);
  PackDateTime(st.st_atime, &fs->fdateLastAccess, &fs->ftimeLastAccess);
  PackDateTime(st.st_mtime, &fs->fdateLastWrite, &fs->ftimeLastWrite);
  fs->cbFile = S_ISDIR(st.st_mode) ? 0 : Saturate(st.st_size);
  // st_blocks counts units of 512 bytes whatever the block size of the file system, so a sparse
  // file can show less here than in cbFile.
  fs->cbFileAlloc = Saturate(static_cast<off_t>(st.st_blocks) * 512);
  fs->attrFile = Attributes(st, name);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Shared by the handle and path queries. The buffer size is checked per level before anything is
// written, so a failing call leaves the buffer untouched.
APIRET Info(const struct stat& st, const std::string& name, ULONG level, PVOID pInfo, ULONG cb) {
  if (!pInfo) return ERROR_INVALID_PARAMETER;
  if (level == FIL_STANDARD) {
    if (cb < sizeof(FILESTATUS3)) return ERROR_BUFFER_OVERFLOW;
    FillStatus(st, name, static_cast<FILESTATUS3*>(pInfo));
    return NO_ERROR;
  }
  if (level == FIL_HOSTMODE) {
    if (cb < sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
    *static_cast<ULONG*>(pInfo) = st.st_mode & 07777;
    return NO_ERROR;
  }
  return ERROR_INVALID_LEVEL;
}

// Opens a host file without waiting on FIFOs or devices: anything but a regular file is
// refused before and after opening (it may change in between).
int OpenRegular(const std::string& path, int flags, mode_t mode, int* err) {
  struct stat st;
  // A path that does not exist passes, since the open below may be the one that creates it.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *err = EACCES;
    return -1;
  }
  // O_NONBLOCK keeps the open from hanging if a FIFO has taken the file's place since the check,
  // and O_NOCTTY keeps a terminal from becoming the controlling one.
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    *err = errno;
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *err = EACCES;
    return -1;
  }
  // Nonblocking mode was wanted only for the open itself; reads and writes on the descriptor
  // expect ordinary blocking behaviour.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *err = 0;
  return fd;
}

// A code page name for a host name, or false when the code page cannot write it exactly.
bool CpName(const char* utf8, std::string* out) {
  size_t len = std::strlen(utf8);
  *out = Utf8ToCp(utf8, len, '?');
  // HostPath turns every backslash into a slash, so a host name containing one could be listed but
  // never opened again.
  if (out->find('\\') != std::string::npos) return false;
  // The round trip finds what was lost: a character outside the code page became '?' and comes
  // back as '?', which differs from the original, while a real '?' survives.
  return CpToUtf8(*out) == std::string(utf8, len);
}

// Case is ignored by the code page's own case table, so accented letters match as well. Only the
// last star has to be remembered: an earlier one never needs to take more once the part after it
// has matched.
bool Matches(const char* pat, const char* name) {
  // '*' by backtracking to the last star.
  const char* starPat = nullptr;
  const char* starName = nullptr;
  while (*name) {
    // Tested before the literal comparison, so that a '*' in the pattern stays a wildcard even
    // when the name has a '*' at that place.
    if (*pat == '*') {
      starPat = ++pat;
      starName = name;
    } else if (*pat == '?' ||
               CpToUpper(static_cast<UCHAR>(*pat)) == CpToUpper(static_cast<UCHAR>(*name))) {
      ++pat;
      ++name;
    } else if (starPat) {
      // The last star takes one more character and the rest is tried again. For "*.txt" and
      // "a.b.txt" the star grows over "a", fails at ".b", and ends up holding "a.b".
      pat = starPat;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pat == '*') ++pat;
  // The name is used up; anything but stars left in the pattern means the name was too short.
  return *pat == 0;
}

bool MatchesSpec(const std::string& pat, const std::string& name) {
  // "*.*" fails here for "README", which has no dot; the second try with the ending cut off
  // matches it against "*".
  if (Matches(pat.c_str(), name.c_str())) return true;
  // "x.*" also matches "x" (a name without an extension).
  if (pat.size() >= 2 && pat.compare(pat.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return Matches(pat.substr(0, pat.size() - 2).c_str(), name.c_str());
  return false;
}

bool Wanted(ULONG attr, ULONG filter) {
  const ULONG exclusive = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
  // Hidden, system and directory entries appear only if the filter names them; read-only ones need
  // no permission.
  if (attr & exclusive & ~filter) return false;
  // The high byte lists attributes an entry must have, shifted down onto the attribute bits. With
  // FILE_DIRECTORY in both bytes, directories pass the first test and plain files fail this one.
  ULONG must = (filter >> 8) & 0x37;
  return (attr & must) == must;
}

// Copies entries from the search into the caller's buffer.
APIRET FillFind(Search& s, PVOID buf, ULONG cb, PULONG pcFound) {
  // The count is the caller's limit on the way in and the number delivered on the way out; a limit
  // of zero is taken as one.
  ULONG want = *pcFound ? *pcFound : 1;
  ULONG found = 0;
  auto* base = static_cast<char*>(buf);
  size_t used = 0;
  FILEFINDBUF3* prev = nullptr;
  while (found < want && s.next < s.entries.size()) {
    const FindEntry& e = s.entries[s.next];
    size_t size = offsetof(FILEFINDBUF3, achName) + e.name.size() + 1;
    // Rounded up to a multiple of four so that the next record starts aligned: 35 bytes take 36.
    size = (size + 3) & ~size_t(3);
    // s.next has not moved yet, so an entry that does not fit is the first one tried by the next
    // call.
    if (used + size > cb) break;
    auto* f = reinterpret_cast<FILEFINDBUF3*>(base + used);
    // Also sets oNextEntryOffset to 0, which marks the end of the chain unless another record
    // follows and links itself in below.
    std::memset(f, 0, size);
    FILESTATUS3 fs;
    FillStatus(e.st, e.name, &fs);
    f->fdateCreation = fs.fdateCreation;
    f->ftimeCreation = fs.ftimeCreation;
    f->fdateLastAccess = fs.fdateLastAccess;
    f->ftimeLastAccess = fs.ftimeLastAccess;
    f->fdateLastWrite = fs.fdateLastWrite;
    f->ftimeLastWrite = fs.ftimeLastWrite;
    f->cbFile = fs.cbFile;
    f->cbFileAlloc = fs.cbFileAlloc;
    f->attrFile = fs.attrFile;
    f->cchName = static_cast<UCHAR>(e.name.size());
    std::memcpy(f->achName, e.name.c_str(), e.name.size() + 1);
    if (prev) prev->oNextEntryOffset = static_cast<ULONG>(reinterpret_cast<char*>(f) -
                                                          reinterpret_cast<char*>(prev));
    prev = f;
    used += size;
    ++found;
    ++s.next;
  }
  *pcFound = found;
  if (found) return NO_ERROR;
  // Entries remain but not even one fitted: the buffer is too small, which is different from a
  // search that has run out.
  return s.next < s.entries.size() ? ERROR_BUFFER_OVERFLOW : ERROR_NO_MORE_FILES;
}

// write may take only part of the data, so the rest is offered again. On false, errno still
// describes the failure for the caller.
bool WriteAll(int fd, const char* p, size_t n) {
  while (n) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace
}  // namespace pm

using namespace pm;

extern "C" {

// Settles the action from the file's existence, opens the host file, then, under the table lock,
// checks the share modes, takes the flock, truncates if asked and only then gives out a handle.
// Each failure after the open undoes what was done so far, so no descriptor or mode entry stays
// behind.
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2) {
  if (!phf || !pulAction) return ERROR_INVALID_PARAMETER;
  *phf = 0;
  std::string path;
  if (APIRET rc = HostPath(pszFileName, &path)) return rc;
  ULONG access = fsOpenMode & 0x7;
  ULONG share = fsOpenMode & 0x70;
  ULONG ifExists = fsOpenFlags & 0x0F;
  ULONG ifNew = fsOpenFlags & 0xF0;
  if (access > OPEN_ACCESS_READWRITE || ifExists > OPEN_ACTION_REPLACE_IF_EXISTS ||
      (ifNew != 0 && ifNew != OPEN_ACTION_CREATE_IF_NEW) ||
      (share != OPEN_SHARE_DENYREADWRITE && share != OPEN_SHARE_DENYWRITE &&
       share != OPEN_SHARE_DENYREAD && share != OPEN_SHARE_DENYNONE))
    return ERROR_INVALID_PARAMETER;

  int flags = access == OPEN_ACCESS_READONLY    ? O_RDONLY
              : access == OPEN_ACCESS_WRITEONLY ? O_WRONLY
                                                : O_RDWR;
  struct stat st;
  bool exists = stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (exists && ifExists == OPEN_ACTION_FAIL_IF_EXISTS) return ERROR_OPEN_FAILED;
  // errno is still that of the failed stat above; a call placed in between could overwrite it.
  if (!exists && ifNew != OPEN_ACTION_CREATE_IF_NEW) return FromErrno(errno, path);
  bool truncate = exists && ifExists == OPEN_ACTION_REPLACE_IF_EXISTS;
  // O_EXCL makes the open fail if the file has appeared since the stat, so an existing file is
  // never reported as created.
  if (!exists) flags |= O_CREAT | O_EXCL;
  // The mode limits later opens only: a file created read-only can still be written through the
  // handle that created it.
  mode_t mode = (ulAttribute & FILE_READONLY) ? 0444 : 0666;
  // A replacing open needs write access for the truncation.
  if (truncate && access == OPEN_ACCESS_READONLY) flags = (flags & ~O_ACCMODE) | O_RDWR;

  int err = 0;
  int fd = OpenRegular(path, flags, mode, &err);
  if (fd < 0) {
    if (err == EEXIST) return ERROR_OPEN_FAILED;  // made by someone else in between
    return FromErrno(err, path);
  }
  // Taken from the descriptor, since the earlier stat found nothing for a new file and may have
  // seen another file under this name. The key has to name the file really opened.
  fstat(fd, &st);

  FileTable& t = Table();
  // Held to the end, so that two threads opening the same file cannot both pass the share check
  // before either is recorded.
  std::lock_guard<std::mutex> g(t.lock);
  auto key = std::make_pair(st.st_dev, st.st_ino);
  Inode& node = t.inodes[key];
  for (auto& [a, s] : node.modes)
    if (!Compatible(access, share, a, s)) {
      if (!node.opens) t.inodes.erase(key);
      close(fd);
      return ERROR_SHARING_VIOLATION;
    }
  bool fresh = node.lockFd < 0;
  // A flock belongs to the open file description, which a duplicate shares. The lock therefore
  // outlives the first opener's own descriptor and can still be changed through lockFd while other
  // opens remain.
  if (fresh) node.lockFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  node.modes.emplace_back(access, share);
  // The new mode is already in the list because Relock works out the lock from it. If another
  // process holds a conflicting lock, the entry is taken out again.
  if (node.lockFd < 0 || !Relock(node)) {
    node.modes.pop_back();
    if (fresh) {
      if (node.lockFd >= 0) close(node.lockFd);
      t.inodes.erase(key);
    }
    close(fd);
    return ERROR_SHARING_VIOLATION;
  }
  ++node.opens;
  // Truncated only once the share modes allowed the open.
  if (truncate && ftruncate(fd, 0) != 0) {
    APIRET rc = FromErrno(errno, path, true);
    --node.opens;
    node.modes.pop_back();
    Relock(node);
    if (!node.opens) {
      close(node.lockFd);
      t.inodes.erase(key);
    }
    close(fd);
    return rc;
  }
  ULONG h = t.nextHandle++;
  // 0 is what a failed open leaves in *phf, so it is skipped when the counter wraps.
  if (!h) h = t.nextHandle++;
  t.files[h] = OpenFile{fd, access, share, key};
  *phf = h;
  *pulAction = !exists ? FILE_CREATED : truncate ? FILE_TRUNCATED : FILE_EXISTED;
  return NO_ERROR;
}

ULONG PmTestQueryFileCount(void) {
  FileTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  return ULONG(t.files.size());
}

APIRET DosClose(HFILE hf) {
  FileTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.files.find(hf);
  if (it == t.files.end()) return ERROR_INVALID_HANDLE;
  OpenFile f = it->second;
  // The handle is gone from here on, whatever the close at the end returns, so closing it again
  // gives ERROR_INVALID_HANDLE.
  t.files.erase(it);
  auto nit = t.inodes.find(f.key);
  if (nit != t.inodes.end()) {
    Inode& node = nit->second;
    // Several opens may have the same pair; they are interchangeable, so removing the first one
    // found is enough.
    auto m = std::find(node.modes.begin(), node.modes.end(), std::make_pair(f.access, f.share));
    if (m != node.modes.end()) node.modes.erase(m);
    if (--node.opens <= 0) {
      close(node.lockFd);
      t.inodes.erase(nit);
    } else {
      // The others may need less: once a DENYREAD open is gone and only DENYNONE ones remain, the
      // exclusive lock is dropped.
      Relock(node);
    }
  }
  // On Linux the descriptor is already released when close reports EINTR. A second close could hit
  // a descriptor another thread has just been given.
  return close(f.fd) == 0 || errno == EINTR ? NO_ERROR : ERROR_WRITE_FAULT;
}

namespace {
// The descriptor and access of an open handle; -1 when there is none.
int Lookup(HFILE hf, ULONG* access) {
  FileTable& t = Table();
  // Held for the lookup only; the caller's reading, writing or syncing runs without it, so slow
  // I/O on one file does not stall the others.
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.files.find(hf);
  if (it == t.files.end()) return -1;
  if (access) *access = it->second.access;
  return it->second.fd;
}
}  // namespace

APIRET DosRead(HFILE hf, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  if (!pcbActual || (!pBuffer && cbRead)) return ERROR_INVALID_PARAMETER;
  *pcbActual = 0;
  ULONG access = 0;
  int fd = Lookup(hf, &access);
  if (fd < 0) return ERROR_INVALID_HANDLE;
  if (access == OPEN_ACCESS_WRITEONLY) return ERROR_ACCESS_DENIED;
  auto* p = static_cast<char*>(pBuffer);
  ULONG done = 0;
  // Goes on after short reads until the request is filled or the file ends. The end of the file is
  // no error: the count is just smaller, or 0.
  while (done < cbRead) {
    ssize_t r = read(fd, p + done, cbRead - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      *pcbActual = done;
      return FromErrno(errno, std::string());
    }
    if (r == 0) break;
    done += static_cast<ULONG>(r);
  }
  *pcbActual = done;
  return NO_ERROR;
}

APIRET DosWrite(HFILE hf, const void* pBuffer, ULONG cbWrite, PULONG pcbActual) {
  if (!pcbActual || (!pBuffer && cbWrite)) return ERROR_INVALID_PARAMETER;
  *pcbActual = 0;
  ULONG access = 0;
  int fd = Lookup(hf, &access);
  if (fd < 0) return ERROR_INVALID_HANDLE;
  if (access == OPEN_ACCESS_READONLY) return ERROR_ACCESS_DENIED;
  // The test hook's budget: what is left of it is written, then the disk is "full".
  uint64_t budget = sWriteBudget.load();
  ULONG allowed = cbWrite;
  bool full = false;
  if (budget != ~uint64_t(0)) {
    // With 10 bytes left, a write of 16 puts 10 in the file, reports 10 and returns
    // ERROR_DISK_FULL; the next one writes nothing and fails the same way. A write that exactly
    // uses up the budget still succeeds.
    if (budget < cbWrite) {
      allowed = static_cast<ULONG>(budget);
      full = true;
    }
    sWriteBudget = budget - allowed;
  }
  auto* p = static_cast<const char*>(pBuffer);
  ULONG done = 0;
  while (done < allowed) {
    ssize_t w = write(fd, p + done, allowed - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      *pcbActual = done;
      return FromErrno(errno, std::string(), true);
    }
    done += static_cast<ULONG>(w);
  }
  *pcbActual = done;
  return full ? ERROR_DISK_FULL : NO_ERROR;
}

APIRET DosResetBuffer(HFILE hf) {
  // A handle of -1 means every file open for writing. The descriptors are gathered under the lock
  // and synced after it is released, and one failure does not keep the rest from being synced.
  if (hf == static_cast<HFILE>(-1)) {
    std::vector<int> fds;
    {
      FileTable& t = Table();
      std::lock_guard<std::mutex> g(t.lock);
      for (auto& [h, f] : t.files)
        if (f.access != OPEN_ACCESS_READONLY) fds.push_back(f.fd);
    }
    APIRET rc = NO_ERROR;
    for (int fd : fds)
      if (fsync(fd) != 0) rc = ERROR_WRITE_FAULT;
    return rc;
  }
  int fd = Lookup(hf, nullptr);
  if (fd < 0) return ERROR_INVALID_HANDLE;
  if (fsync(fd) != 0) return FromErrno(errno, std::string(), true);
  return NO_ERROR;
}

APIRET DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf) {
  int fd = Lookup(hf, nullptr);
  if (fd < 0) return ERROR_INVALID_HANDLE;
  struct stat st;
  if (fstat(fd, &st) != 0) return FromErrno(errno, std::string());
  // An open handle keeps no name, so FILE_HIDDEN is never reported by this call.
  return Info(st, std::string(), ulInfoLevel, pInfo, cbInfoBuf);
}

APIRET DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf) {
  int fd = Lookup(hf, nullptr);
  if (fd < 0) return ERROR_INVALID_HANDLE;
  if (ulInfoLevel != FIL_HOSTMODE) return ERROR_INVALID_LEVEL;
  if (!pInfo || cbInfoBuf < sizeof(ULONG)) return ERROR_INVALID_PARAMETER;
  if (fchmod(fd, *static_cast<ULONG*>(pInfo) & 07777) != 0)
    return FromErrno(errno, std::string(), true);
  return NO_ERROR;
}

APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf) {
  std::string path;
  if (APIRET rc = HostPath(pszPathName, &path)) return rc;
  // Answered from the text alone, before any stat, so the file need not exist.
  if (ulInfoLevel == FIL_QUERYFULLNAME) {
    if (!pInfo) return ERROR_INVALID_PARAMETER;
    std::string full = path;
    if (full[0] != '/') {
      char cwd[PATH_MAX];
      if (!getcwd(cwd, sizeof cwd)) return ERROR_PATH_NOT_FOUND;
      full = std::string(cwd) + "/" + path;
    }
    // "." and ".." resolved by name, not by following links.
    std::vector<std::string> parts;
    // Starts after the leading slash. In "/a/b", the name "..\c" becomes "/a/b/../c": a and b are
    // pushed, ".." takes b off, and the result is "/a/c".
    size_t start = 1;
    while (start <= full.size()) {
      size_t end = full.find('/', start);
      if (end == std::string::npos) end = full.size();
      std::string part = full.substr(start, end - start);
      if (part == "..") {
        // At the root there is nothing above, so a further ".." has no effect.
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
    std::string joined;
    for (auto& p : parts) {
      joined += '/';
      joined += p;
    }
    if (parts.empty()) joined.assign(1, '/');
    std::string cp = Utf8ToCp(joined);
    if (cp.size() + 1 > cbInfoBuf) return ERROR_BUFFER_OVERFLOW;
    std::memcpy(pInfo, cp.c_str(), cp.size() + 1);
    return NO_ERROR;
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return FromErrno(errno, path);
  return Info(st, BaseName(path), ulInfoLevel, pInfo, cbInfoBuf);
}

// Reads and sorts the whole folder before the first entry is returned, so files made or deleted
// later do not disturb DosFindNext. The table is locked only after the directory has been read.
APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    PULONG pcFileNames, ULONG ulInfoLevel) {
  if (!phdir || !pfindbuf || !pcFileNames) return ERROR_INVALID_PARAMETER;
  if (ulInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
  std::string path;
  if (APIRET rc = HostPath(pszFileSpec, &path)) return rc;
  size_t slash = path.find_last_of('/');
  // Wildcards count only in the last component: "src\*.c" searches "src" for "*.c", "\*.c"
  // searches the root, and "*.c" the current directory.
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string pattern = Utf8ToCp(slash == std::string::npos ? path : path.substr(slash + 1));
  if (pattern.empty()) return ERROR_PATH_NOT_FOUND;

  Search s;
  DIR* d = opendir(dir.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                      : FromErrno(errno, dir);
  while (struct dirent* de = readdir(d)) {
    FindEntry e;
    if (!CpName(de->d_name, &e.name)) continue;
    if (dir == "/" && (e.name == "." || e.name == "..")) continue;
    if (!MatchesSpec(pattern, e.name)) continue;
    // Links are followed, so a link shows its target's size and type; one whose target is missing
    // is described as the link itself.
    if (fstatat(dirfd(d), de->d_name, &e.st, 0) != 0 &&
        fstatat(dirfd(d), de->d_name, &e.st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    if (!Wanted(Attributes(e.st, e.name), flAttribute)) continue;
    s.entries.push_back(std::move(e));
  }
  closedir(d);
  std::sort(s.entries.begin(), s.entries.end(),
            [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
  if (s.entries.empty()) {
    *pcFileNames = 0;
    return ERROR_NO_MORE_FILES;
  }

  FileTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  // HDIR_CREATE asks for a new handle. Any other value reuses a search, which must exist, except
  // that HDIR_SYSTEM is accepted even when it has none yet. The old results are replaced.
  HDIR h = *phdir == HDIR_CREATE ? t.nextSearch++ : *phdir;
  if (h != HDIR_SYSTEM && *phdir != HDIR_CREATE && !t.searches.count(h))
    return ERROR_INVALID_HANDLE;
  Search& slot = t.searches[h] = std::move(s);
  APIRET rc = FillFind(slot, pfindbuf, cbBuf, pcFileNames);
  // The first call has to deliver at least one entry. Otherwise the search is dropped and the
  // caller has nothing to close.
  if (rc != NO_ERROR) {
    t.searches.erase(h);
    return rc;
  }
  *phdir = h;
  return NO_ERROR;
}

APIRET DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames) {
  if (!pfindbuf || !pcFilenames) return ERROR_INVALID_PARAMETER;
  FileTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.searches.find(hDir);
  if (it == t.searches.end()) return ERROR_INVALID_HANDLE;
  // Carries on where the previous call stopped. An exhausted search keeps its handle until
  // DosFindClose.
  return FillFind(it->second, pfindbuf, cbfindbuf, pcFilenames);
}

APIRET DosFindClose(HDIR hDir) {
  FileTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  return t.searches.erase(hDir) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosCopy(PCSZ pszOld, PCSZ pszNew, ULONG ulOptions) {
  std::string from, to;
  if (APIRET rc = HostPath(pszOld, &from)) return rc;
  if (APIRET rc = HostPath(pszNew, &to)) return rc;
  int err = 0;
  int in = OpenRegular(from, O_RDONLY, 0, &err);
  if (in < 0) return FromErrno(err, from);
  struct stat st;
  fstat(in, &st);
  int flags = O_WRONLY | O_CREAT;
  // Append wins if both options are set; with neither, an existing target makes the copy fail.
  if (ulOptions & DCPY_APPEND) flags |= O_APPEND;
  else if (ulOptions & DCPY_EXISTING) flags |= O_TRUNC;
  else flags |= O_EXCL;
  struct stat tst;
  // Has to come before the target is opened, as O_TRUNC would empty the source. Comparing device
  // and inode also catches hard links and symbolic links to the same file.
  if (stat(to.c_str(), &tst) == 0 && tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) {
    close(in);
    return ERROR_ACCESS_DENIED;  // a file onto itself
  }
  int out = OpenRegular(to, flags, st.st_mode & 0777, &err);
  if (out < 0) {
    close(in);
    return FromErrno(err, to, true);
  }
  char buf[65536];
  APIRET rc = NO_ERROR;
  for (;;) {
    ssize_t r = read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      rc = FromErrno(errno, from);
      break;
    }
    if (r == 0) break;
    if (!WriteAll(out, buf, static_cast<size_t>(r))) {
      rc = FromErrno(errno, to, true);
      break;
    }
  }
  close(in);
  // Some file systems report a failed write only at close, so the result counts, but an earlier
  // error is kept.
  if (close(out) != 0 && rc == NO_ERROR) rc = ERROR_WRITE_FAULT;
  return rc;
}

APIRET DosDelete(PCSZ pszFile) {
  std::string path;
  if (APIRET rc = HostPath(pszFile, &path)) return rc;
  struct stat st;
  // lstat looks at a link itself, so a link to a directory can be deleted while a directory is
  // refused.
  if (lstat(path.c_str(), &st) != 0) return FromErrno(errno, path);
  if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  {
    FileTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    struct stat target;
    // The host would let an open file be unlinked. This stat follows links, since the table knows
    // files by the inode that was opened.
    if (stat(path.c_str(), &target) == 0 &&
        t.inodes.count(std::make_pair(target.st_dev, target.st_ino)))
      return ERROR_SHARING_VIOLATION;
  }
  if (unlink(path.c_str()) != 0) return FromErrno(errno, path, true);
  return NO_ERROR;
}

APIRET DosMove(PCSZ pszOld, PCSZ pszNew) {
  std::string from, to;
  if (APIRET rc = HostPath(pszOld, &from)) return rc;
  if (APIRET rc = HostPath(pszNew, &to)) return rc;
  // The host gives ENOENT for a problem on either side; NotFound then looks at the source's folder
  // to choose the code.
  if (rename(from.c_str(), to.c_str()) != 0)
    return errno == ENOENT ? NotFound(from) : FromErrno(errno, to, true);
  return NO_ERROR;
}

APIRET DosCreateDir(PCSZ pszDirName, PEAOP2) {
  std::string path;
  if (APIRET rc = HostPath(pszDirName, &path)) return rc;
  // For a new directory, ENOENT can only concern the folders above it, so it is always a path
  // error.
  if (mkdir(path.c_str(), 0777) != 0)
    return errno == ENOENT ? ERROR_PATH_NOT_FOUND : FromErrno(errno, path, true);
  return NO_ERROR;
}

APIRET DosQueryCurrentDir(ULONG ulDriveNumber, PBYTE pBuf, PULONG pcbBuf) {
  if (!pcbBuf) return ERROR_INVALID_PARAMETER;
  if (ulDriveNumber != 0) return ERROR_INVALID_DRIVE;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return ERROR_PATH_NOT_FOUND;
  std::string cp = Utf8ToCp(cwd, std::strlen(cwd));
  // The terminating zero is counted, so "/tmp" needs 5. A call with a null buffer fails but leaves
  // the needed size in *pcbBuf.
  ULONG need = static_cast<ULONG>(cp.size() + 1);
  if (!pBuf || *pcbBuf < need) {
    *pcbBuf = need;
    return ERROR_BUFFER_OVERFLOW;
  }
  std::memcpy(pBuf, cp.c_str(), need);
  *pcbBuf = need;
  return NO_ERROR;
}

// The current directory belongs to the process, so this changes how relative names resolve in
// every thread.
APIRET DosSetCurrentDir(PCSZ pszDir) {
  std::string path;
  if (APIRET rc = HostPath(pszDir, &path)) return rc;
  if (chdir(path.c_str()) != 0)
    return errno == ENOENT ? ERROR_PATH_NOT_FOUND : FromErrno(errno, path);
  return NO_ERROR;
}

void PmTestFailWritesAfter(ULONG cb) {
  // The ULONG -1 is widened to the 64-bit "no limit" value that DosWrite tests for; stored as it
  // is, it would be an ordinary budget that runs out.
  sWriteBudget = cb == static_cast<ULONG>(-1) ? ~uint64_t(0) : cb;
}

}  // extern "C"
