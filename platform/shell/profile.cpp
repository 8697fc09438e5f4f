// The profile: where the user and system profiles live, and their reading. Each query reads
// the files afresh, so that a change on disk is seen at once; profiles are small.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "internal/codepage.h"
#include "pm/prf.h"

namespace pm {
namespace {

struct Section {
  std::string name;                                   // code page
  std::vector<std::pair<std::string, std::string>> keys;
};

std::string UserProfilePath() {
  if (const char* p = std::getenv("PM_PROFILE"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/pm/user.ini";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/pm/user.ini";
  return "pm-user.ini";
}

std::string SystemProfilePath() {
  if (const char* p = std::getenv("PM_SYSPROFILE"); p && *p) return p;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PrfQueryProfile), &info) && info.dli_fname) {
    std::string lib = info.dli_fname;
    size_t slash = lib.find_last_of('/');
    if (slash != std::string::npos) return lib.substr(0, slash + 1) + "pm-system.ini";
  }
  return "pm-system.ini";
}

bool SameName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (CpToUpper(static_cast<UCHAR>(a[i])) != CpToUpper(static_cast<UCHAR>(b[i]))) return false;
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The sections of one profile file; a missing or unreadable file has none. Keys before the
// first section line, and lines that are no key line, are left out.
std::vector<Section> ReadProfile(const std::string& hostPath) {
  std::vector<Section> sections;
  std::ifstream in(hostPath, std::ios::binary);
  std::string line;
  while (in && std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      if (close == std::string::npos) continue;
      sections.push_back({Utf8ToCp(Trim(t.substr(1, close - 1))), {}});
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos || sections.empty()) continue;
    sections.back().keys.emplace_back(Utf8ToCp(Trim(t.substr(0, eq))),
                                      Utf8ToCp(Trim(t.substr(eq + 1))));
  }
  return sections;
}

// Copies text (and, for lists, the closing zero) into the caller's buffer.
ULONG Answer(const std::string& text, bool list, PVOID buf, ULONG cb) {
  auto* out = static_cast<char*>(buf);
  if (list) {  // names each with its zero, the list with one more, whole names only
    ULONG used = 0;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\0', pos);
      size_t len = end - pos + 1;
      if (used + len + 1 > cb) break;
      std::memcpy(out + used, text.data() + pos, len);
      used += static_cast<ULONG>(len);
      pos = end + 1;
    }
    out[used] = 0;
    return used + 1;
  }
  ULONG n = static_cast<ULONG>(std::min<size_t>(text.size(), cb - 1));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return n + 1;
}

}  // namespace
}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY PrfQueryProfile(HAB, PPRFPROFILE p) {
  if (!p) return FALSE;
  std::string user = Utf8ToCp(UserProfilePath());
  std::string sys = Utf8ToCp(SystemProfilePath());
  ULONG needUser = static_cast<ULONG>(user.size() + 1);
  ULONG needSys = static_cast<ULONG>(sys.size() + 1);
  if (p->cchUserName == 0 && p->cchSysName == 0) {
    p->cchUserName = needUser;
    p->cchSysName = needSys;
    return TRUE;
  }
  if (!p->pszUserName || !p->pszSysName || p->cchUserName < needUser ||
      p->cchSysName < needSys) {
    p->cchUserName = needUser;
    p->cchSysName = needSys;
    return FALSE;
  }
  std::memcpy(p->pszUserName, user.c_str(), needUser);
  std::memcpy(p->pszSysName, sys.c_str(), needSys);
  p->cchUserName = needUser;
  p->cchSysName = needSys;
  return TRUE;
}

ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault,
                                     PVOID pBuffer, ULONG cchBufferMax) {
  if (!pBuffer || !cchBufferMax) return 0;
  std::vector<std::string> files;
  if (hini == HINI_PROFILE || hini == HINI_USERPROFILE) files.push_back(UserProfilePath());
  if (hini == HINI_PROFILE || hini == HINI_SYSTEMPROFILE) files.push_back(SystemProfilePath());
  if (files.empty()) return 0;

  std::string list;
  std::vector<std::string> seen;
  auto addName = [&](const std::string& name) {
    for (auto& s : seen)
      if (SameName(s, name.c_str())) return;
    seen.push_back(name);
    list += name;
    list += '\0';
  };
  for (const std::string& file : files) {
    for (const Section& s : ReadProfile(file)) {
      if (!pszApp) {
        addName(s.name);
        continue;
      }
      if (!SameName(s.name, pszApp)) continue;
      for (auto& [key, value] : s.keys) {
        if (!pszKey) addName(key);
        else if (SameName(key, pszKey)) return Answer(value, false, pBuffer, cchBufferMax);
      }
    }
  }
  if (!pszApp || !pszKey) return Answer(list, true, pBuffer, cchBufferMax);
  if (!pszDefault) {  // nothing found and no default: 0, as callers test for a missing key
    static_cast<char*>(pBuffer)[0] = '\0';
    return 0;
  }
  return Answer(pszDefault, false, pBuffer, cchBufferMax);
}

}  // extern "C"
