// FileStat: the host's stat of an entry, and whether its medium is removable.
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tools/fsys.h"

namespace {

// EACCES and EPERM both mean a refused access here, so they share one code. An errno value without
// a case of its own becomes FSYS_ERR_UNKNOWN.
uint32_t ErrorFromErrno(int nErr) {
  switch (nErr) {
    case ENOENT:
      return FSYS_ERR_NOTEXISTS;
    case ENOTDIR:
      return FSYS_ERR_NOTADIRECTORY;
    case EACCES:
    case EPERM:
      return FSYS_ERR_ACCESSDENIED;
    default:
      return FSYS_ERR_UNKNOWN;
  }
}

// Reads the first character of a one-line sysfs file.
int ReadFlag(const std::string& rFile) {
  FILE* pFile = std::fopen(rFile.c_str(), "r");
  // -1 stands for "no answer", as opposed to a 0 that was read, and makes IsRemovable look one
  // level higher.
  if (!pFile) return -1;
  int c = std::fgetc(pFile);
  std::fclose(pFile);
  return c == '1' ? 1 : c == '0' ? 0 : -1;
}

// Whether the block device of a file system is removable; a partition asks its disk.
// File systems without a block device (memory, network, overlay) count as fixed.
bool IsRemovable(dev_t nDev) {
  if (major(nDev) == 0) return false;
  char aLink[64];
  std::snprintf(aLink, sizeof aLink, "/sys/dev/block/%u:%u", major(nDev), minor(nDev));
  char aReal[PATH_MAX];
  if (!::realpath(aLink, aReal)) return false;
  std::string aDir(aReal);
  int n = ReadFlag(aDir + "/removable");
  // A partition's directory lies inside its disk's and has no such file of its own. A 0 from the
  // first read is final.
  if (n < 0) n = ReadFlag(aDir + "/../removable");
  return n == 1;
}

void SetFromTime(const struct timespec& rTime, Date& rDate, Time& rClock) {
  struct tm aTm;
  time_t nSec = rTime.tv_sec;
  // If the conversion fails, both values keep the defaults that Update has just restored.
  if (!::localtime_r(&nSec, &aTm)) return;
  // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 become 12 and 2026.
  rDate = Date(static_cast<USHORT>(aTm.tm_mday), static_cast<USHORT>(aTm.tm_mon + 1),
               static_cast<USHORT>(aTm.tm_year + 1900));
  // Nanoseconds become hundredths of a second: 987654321 gives 98.
  rClock = Time(static_cast<USHORT>(aTm.tm_hour), static_cast<USHORT>(aTm.tm_min),
                static_cast<USHORT>(aTm.tm_sec), static_cast<USHORT>(rTime.tv_nsec / 10000000));
}

}  // namespace

BOOL FileStat::Update(const DirEntry& rEntry) {
  *this = FileStat();
  std::string aHost;
  if (!rEntry.HostPath(aHost)) {
    mnError = rEntry.GetError();
    return FALSE;
  }
  struct stat aStat;
  if (::stat(aHost.c_str(), &aStat) != 0) {
    mnError = ErrorFromErrno(errno);
    return FALSE;
  }
  mnError = FSYS_ERR_OK;
  // Whatever is neither a regular file nor a directory, such as a pipe or socket, counts as a
  // device.
  mnKind = S_ISREG(aStat.st_mode)   ? FSYS_KIND_FILE
           : S_ISDIR(aStat.st_mode) ? FSYS_KIND_DIR
                                    : FSYS_KIND_DEV;
  mnKind |= IsRemovable(aStat.st_dev) ? FSYS_KIND_REMOVEABLE : FSYS_KIND_FIXED;
  mnSize = S_ISREG(aStat.st_mode) ? static_cast<uint64_t>(aStat.st_size) : 0;
  // Without any write bit the entry is read-only even for root, for whom access() may still
  // succeed. Other access() errors don't count.
  mbReadOnly = (aStat.st_mode & 0222) == 0 ||
               (::access(aHost.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS));
  SetFromTime(aStat.st_mtim, maDateModified, maTimeModified);
  SetFromTime(aStat.st_atim, maDateAccessed, maTimeAccessed);
  return TRUE;
}

BOOL FileStat::SetReadOnlyFlag(const DirEntry& rEntry, BOOL bReadOnly) {
  std::string aHost;
  struct stat aStat;
  if (!rEntry.HostPath(aHost) || ::stat(aHost.c_str(), &aStat) != 0) return FALSE;
  mode_t nMode = aStat.st_mode & 07777;
  // Setting clears all three write bits, but clearing restores only the owner's: 0664 becomes
  // 0444, then 0644.
  nMode = bReadOnly ? (nMode & ~0222) : (nMode | S_IWUSR);
  return ::chmod(aHost.c_str(), nMode) == 0;
}
