// A private profile for the spooler's fuzz targets: PM_PROFILE names a file the target
// rewrites, the system profile is empty.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace spoolfuzz {

inline const std::string& ProfilePath() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/pm-spool-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    static std::string dir = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    setenv("PM_PROFILE", (dir + "/user.ini").c_str(), 1);
    setenv("PM_SYSPROFILE", (dir + "/system.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    if (FILE* f = std::fopen((dir + "/system.ini").c_str(), "wb")) std::fclose(f);
    return dir + "/user.ini";
  }();
  return path;
}

inline void WriteProfile(const void* data, size_t size) {
  FILE* f = std::fopen(ProfilePath().c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace spoolfuzz
