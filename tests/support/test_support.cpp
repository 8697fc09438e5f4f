/*
 * Resolves the two places tests use on disk, an output folder from the environment and source
 * files from a compiled-in root.
 */
#include "test_support.h"

#include <cstdlib>
#include <filesystem>

namespace qxtest {

std::string OutputDir() {
  const char* env = std::getenv("QX_TEST_OUTPUT");
  std::filesystem::path dir = env && *env ? env : "test-output";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

std::string SourcePath(const std::string& relative) {
  return std::string(QX_TESTS_SOURCE_DIR) + "/" + relative;
}

}  // namespace qxtest
