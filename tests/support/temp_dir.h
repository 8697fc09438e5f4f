// A folder of its own for a test's files, removed with everything in it at the end.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace qxtest {

class TempDir {
 public:
  explicit TempDir(const char* pPrefix) {
    std::string aTemplate = std::string("/tmp/") + pPrefix + "-XXXXXX";
    if (mkdtemp(aTemplate.data())) mPath = aTemplate;
  }
  ~TempDir() {
    std::error_code aError;
    if (mPath.empty()) return;
    std::filesystem::permissions(mPath, std::filesystem::perms::all, aError);
    std::filesystem::remove_all(mPath, aError);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

}  // namespace qxtest
