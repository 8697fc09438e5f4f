// Config: a configuration file read at construction and written after every change, through
// a new file beside it that takes the old one's place.
#include <new>

#include "frame/ConfigImpl.h"
#include "frame/FrameImpl.h"

ImplConfig::~ImplConfig() { internal::ClearConfigGroups(maGroups); }

namespace {

BOOL HasLineEnd(const String& r) {
  return r.Search('\r') != STRING_NOTFOUND || r.Search('\n') != STRING_NOTFOUND;
}

ImplConfigGroup* NewGroup(const String& rName) {
  ImplConfigGroup* pGroup = new (std::nothrow) ImplConfigGroup;
  if (pGroup) pGroup->maName = rName;
  return pGroup;
}

ImplConfigGroup* FindGroup(const ImplConfig& r, const String& rName) {
  for (uint32_t i = 0; i < r.maGroups.Count(); ++i) {
    auto* pGroup = static_cast<ImplConfigGroup*>(r.maGroups.GetObject(i));
    if (pGroup->maName.ICompare(rName) == COMPARE_EQUAL) return pGroup;
  }
  return nullptr;
}

struct KeyPos {
  ImplConfigGroup* mpGroup = nullptr;
  uint32_t mnIndex = 0;
};

// The first entry with the key in the current group, or in every group in order; key entries
// only, or every entry (so that comments and empty lines match an empty key).
KeyPos FindKey(const ImplConfig& r, const String& rKey, BOOL bEveryEntry) {
  auto search = [&](ImplConfigGroup* pGroup, KeyPos& rPos) {
    for (uint32_t i = 0; i < pGroup->maEntries.Count(); ++i) {
      auto* pEntry = static_cast<ImplConfigEntry*>(pGroup->maEntries.GetObject(i));
      if ((bEveryEntry || !pEntry->mbNoKey) && pEntry->maKey.ICompare(rKey) == COMPARE_EQUAL) {
        rPos = {pGroup, i};
        return TRUE;
      }
    }
    return FALSE;
  };
  KeyPos aPos;
  if (r.mpCurGroup) {
    search(r.mpCurGroup, aPos);
    return aPos;
  }
  for (uint32_t g = 0; g < r.maGroups.Count(); ++g)
    if (search(static_cast<ImplConfigGroup*>(r.maGroups.GetObject(g)), aPos)) break;
  return aPos;
}

ImplConfigEntry* EntryAt(const KeyPos& rPos) {
  return rPos.mpGroup ? static_cast<ImplConfigEntry*>(rPos.mpGroup->maEntries.GetObject(rPos.mnIndex))
                      : nullptr;
}

// The key entry number nIndex of the current group, or of the first group without one.
ImplConfigEntry* KeyEntry(const ImplConfig& r, USHORT nIndex, USHORT* pCount) {
  const ImplConfigGroup* pGroup =
      r.mpCurGroup ? r.mpCurGroup : static_cast<const ImplConfigGroup*>(r.maGroups.GetObject(0));
  USHORT nKeys = 0;
  ImplConfigEntry* pFound = nullptr;
  if (pGroup)
    for (uint32_t i = 0; i < pGroup->maEntries.Count(); ++i) {
      auto* pEntry = static_cast<ImplConfigEntry*>(pGroup->maEntries.GetObject(i));
      if (pEntry->mbNoKey) continue;
      if (nKeys == nIndex && !pFound) pFound = pEntry;
      if (nKeys < 0xFFFF) ++nKeys;
    }
  if (pCount) *pCount = nKeys;
  return pFound;
}

// Reads the file into the record. A file that is missing yields one empty unnamed group; one
// that exists but cannot be read wholly yields the same and is never written over.
void ReadFile(ImplConfig& r) {
  auto fallback = [&r](BOOL bKeep) {
    internal::ClearConfigGroups(r.maGroups);
    if (ImplConfigGroup* pGroup = NewGroup(String()))
      if (!r.maGroups.Insert(pGroup)) delete pGroup;
    r.mbKeepFile = bKeep;
  };
  HFILE hFile = 0;
  ULONG nAction = 0;
  APIRET nRc = DosOpen(r.maPathName.GetStr(), &hFile, &nAction, 0, FILE_NORMAL,
                       OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                       OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, nullptr);
  if (nRc != NO_ERROR) {
    FILESTATUS3 aStat;
    BOOL bExists = DosQueryPathInfo(r.maPathName.GetStr(), FIL_STANDARD, &aStat, sizeof aStat) == NO_ERROR;
    fallback(bExists || (nRc != ERROR_FILE_NOT_FOUND && nRc != ERROR_PATH_NOT_FOUND));
    return;
  }
  FILESTATUS3 aStat;
  char* pBuf = nullptr;
  ULONG nRead = 0;
  BOOL bOk = DosQueryFileInfo(hFile, FIL_STANDARD, &aStat, sizeof aStat) == NO_ERROR &&
             aStat.cbFile <= internal::kConfigMaxFileSize &&
             (pBuf = new (std::nothrow) char[aStat.cbFile + 1]) != nullptr &&
             DosRead(hFile, pBuf, aStat.cbFile + 1, &nRead) == NO_ERROR && nRead >= aStat.cbFile;
  DosClose(hFile);
  if (bOk) {
    // The file may have grown since its size was read: the bytes read count.
    if (nRead > aStat.cbFile) nRead = aStat.cbFile;
    pBuf[nRead] = 0;
    bOk = internal::ParseConfigText(pBuf, nRead, r.maGroups) == internal::ConfigParse::OK;
  }
  delete[] pBuf;
  if (!bOk) fallback(TRUE);
}

// The default file: the program's file name with the extension INI, in the folder of the user
// profile (or the system profile when the user profile has no name).
String DefaultPathName() {
  QXDATA* d = internal::Data();
  String aApp(d ? d->mpAppFileName : nullptr);
  String aDir;
  PRFPROFILE aPrf{};
  HAB hAB = d ? d->mhAB : 0;
  if (PrfQueryProfile(hAB, &aPrf) && aPrf.cchUserName && aPrf.cchSysName) {
    char* pUser = new (std::nothrow) char[aPrf.cchUserName];
    char* pSys = new (std::nothrow) char[aPrf.cchSysName];
    aPrf.pszUserName = pUser;
    aPrf.pszSysName = pSys;
    if (pUser && pSys && PrfQueryProfile(hAB, &aPrf)) {
      String aName(*pUser ? pUser : pSys);
      USHORT nSep = internal::LastPathSeparator(aName);
      if (nSep != STRING_NOTFOUND) aDir = aName.Copy(0, nSep);
    }
    delete[] pUser;
    delete[] pSys;
  }
  String aPath;
  if (aDir.Len()) {
    USHORT nSep = internal::LastPathSeparator(aApp);
    // A program name without a folder still needs a separator after the profile's folder.
    aPath = aDir + (nSep == STRING_NOTFOUND ? String("/") + aApp : aApp.Copy(nSep));
  } else {
    aPath = aApp;
  }
  return internal::ChangeExtension(aPath, String("INI"));
}

ImplConfig* NewRecord(const String& rPathName) {
  ImplConfig* p = new (std::nothrow) ImplConfig;
  if (!p) return nullptr;
  p->maPathName = rPathName;
  ReadFile(*p);
  return p;
}

void Release(ImplConfig* p) {
  if (p && --p->mnRefCount == 0) delete p;
}

// Writes the text into a new file beside the target (made exclusively, with the target's
// permissions), flushes it and renames it over the target. Any failure removes the new file
// and leaves the target as it was.
void WriteFile(const ImplConfig& r) {
  size_t nLen = 0;
  char* pText = internal::BuildConfigText(r.maGroups, nLen);
  if (!pText) return;
  ULONG nMode = 0;
  BOOL bMode = DosQueryPathInfo(r.maPathName.GetStr(), FIL_HOSTMODE, &nMode, sizeof nMode) == NO_ERROR;
  static ULONG sCounter = 0;
  String aTemp;
  HFILE hFile = 0;
  APIRET nRc = ERROR_OPEN_FAILED;
  for (int nTry = 0; nTry < 16 && nRc == ERROR_OPEN_FAILED; ++nTry) {
    aTemp = r.maPathName + "." + String((unsigned long)DosQueryCurrentProcess()) + "-" +
            String((unsigned long)++sCounter) + ".tmp";
    ULONG nAction = 0;
    nRc = DosOpen(aTemp.GetStr(), &hFile, &nAction, 0, FILE_NORMAL,
                  OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS,
                  OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE, nullptr);
  }
  if (nRc != NO_ERROR) {
    delete[] pText;
    return;
  }
  ULONG nWritten = 0;
  BOOL bOk = (!bMode || DosSetFileInfo(hFile, FIL_HOSTMODE, &nMode, sizeof nMode) == NO_ERROR) &&
             nLen <= 0xFFFFFFFFu &&
             DosWrite(hFile, pText, (ULONG)nLen, &nWritten) == NO_ERROR && nWritten == nLen &&
             DosResetBuffer(hFile) == NO_ERROR;
  delete[] pText;
  if (DosClose(hFile) != NO_ERROR) bOk = FALSE;
  if (!bOk || DosMove(aTemp.GetStr(), r.maPathName.GetStr()) != NO_ERROR)
    DosDelete(aTemp.GetStr());
}

}  // namespace

Config::Config() : mpImpl(NewRecord(DefaultPathName())) {}

Config::Config(const String& rPathName) : mpImpl(NewRecord(rPathName)) {}

Config::Config(const Config& r) : mpImpl(r.mpImpl) {
  if (mpImpl) ++mpImpl->mnRefCount;
}

Config::~Config() { Release(mpImpl); }

Config& Config::operator=(const Config& r) {
  if (r.mpImpl) ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

void Config::ImplWrite() {
  if (mpImpl && !mpImpl->mbKeepFile) WriteFile(*mpImpl);
}

String Config::GetPathName() const { return mpImpl ? mpImpl->maPathName : String(); }

void Config::SetGroup(const String& rGroup) {
  if (!mpImpl) return;
  if (!rGroup.Len()) {
    mpImpl->mpCurGroup = nullptr;
    return;
  }
  if (ImplConfigGroup* pGroup = FindGroup(*mpImpl, rGroup)) {
    mpImpl->mpCurGroup = pGroup;
    return;
  }
  if (HasLineEnd(rGroup)) return;
  ImplConfigGroup* pGroup = NewGroup(rGroup);
  if (!pGroup || !mpImpl->maGroups.Insert(pGroup)) {
    delete pGroup;
    return;
  }
  mpImpl->mpCurGroup = pGroup;
  ImplWrite();
}

String Config::GetGroup() const {
  return mpImpl && mpImpl->mpCurGroup ? mpImpl->mpCurGroup->maName : String();
}

void Config::DeleteGroup(const String& rGroup) {
  if (!mpImpl) return;
  ImplConfigGroup* pGroup = FindGroup(*mpImpl, rGroup);
  if (!pGroup) return;
  mpImpl->maGroups.Remove(pGroup);
  if (mpImpl->mpCurGroup == pGroup) mpImpl->mpCurGroup = nullptr;
  delete pGroup;
  ImplWrite();
}

String Config::ReadKey(const String& rKey) const { return ReadKey(rKey, String()); }

String Config::ReadKey(const String& rKey, const String& rDefault) const {
  if (!mpImpl) return rDefault;
  ImplConfigEntry* pEntry = EntryAt(FindKey(*mpImpl, rKey, FALSE));
  return pEntry ? pEntry->maValue : rDefault;
}

void Config::WriteKey(const String& rKey, const String& rValue) {
  if (!mpImpl || HasLineEnd(rKey) || HasLineEnd(rValue)) return;
  if (ImplConfigEntry* pEntry = EntryAt(FindKey(*mpImpl, rKey, TRUE))) {
    // A comment or empty line matched by an empty key becomes that key's line, so that the
    // value is written as "=value" and cannot turn into a line of another kind.
    pEntry->mbNoKey = FALSE;
    pEntry->maValue = rValue;
    ImplWrite();
    return;
  }
  ImplConfigEntry* pEntry = new (std::nothrow) ImplConfigEntry;
  if (!pEntry) return;
  pEntry->maKey = rKey;
  pEntry->maValue = rValue;
  ImplConfigGroup* pGroup = mpImpl->mpCurGroup;
  if (!pGroup) {
    auto* pFirst = static_cast<ImplConfigGroup*>(mpImpl->maGroups.GetObject(0));
    if (pFirst && !pFirst->maName.Len()) {
      pGroup = pFirst;
    } else if ((pGroup = NewGroup(String())) != nullptr && !mpImpl->maGroups.Insert(pGroup, 0)) {
      delete pGroup;
      pGroup = nullptr;
    }
  }
  if (!pGroup || !pGroup->maEntries.Insert(pEntry)) {
    delete pEntry;
    return;
  }
  ImplWrite();
}

void Config::DeleteKey(const String& rKey) {
  if (!mpImpl) return;
  KeyPos aPos = FindKey(*mpImpl, rKey, TRUE);
  if (!aPos.mpGroup) return;
  delete static_cast<ImplConfigEntry*>(aPos.mpGroup->maEntries.Remove(aPos.mnIndex));
  ImplWrite();
}

USHORT Config::GetKeyCount() const {
  USHORT nCount = 0;
  if (mpImpl) KeyEntry(*mpImpl, 0, &nCount);
  return nCount;
}

String Config::GetKeyName(USHORT nIndex) const {
  ImplConfigEntry* pEntry = mpImpl ? KeyEntry(*mpImpl, nIndex, nullptr) : nullptr;
  return pEntry ? pEntry->maKey : String();
}

String Config::ReadKey(USHORT nIndex) const {
  ImplConfigEntry* pEntry = mpImpl ? KeyEntry(*mpImpl, nIndex, nullptr) : nullptr;
  return pEntry ? pEntry->maValue : String();
}

BOOL Config::operator==(const Config& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  if (!mpImpl || !r.mpImpl) return FALSE;
  return mpImpl->maPathName == r.mpImpl->maPathName && mpImpl->mpCurGroup == r.mpImpl->mpCurGroup;
}
