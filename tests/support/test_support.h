// Test support shared by every test program.
#pragma once
#include <string>

namespace qxtest {
// Folder for files a test writes (actual and diff images, logs); made on first use.
std::string OutputDir();
// Absolute path of a file below the source tree's tests/ folder.
std::string SourcePath(const std::string& relative);
}
