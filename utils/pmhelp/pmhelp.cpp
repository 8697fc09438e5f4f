// pmhelp --check <file>...: parses each help file as the help manager does and prints its
// errors as "file:line: message". Exit code 0 when every file is sound, 1 when one has errors,
// 2 for a file that cannot be read or a wrong command line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "internal/codepage.h"
#include "shell/helpfile.h"

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--check") != 0) {
    std::fprintf(stderr, "usage: pmhelp --check <file>...\n");
    return 2;
  }
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      status = 2;
      continue;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pm::help::File file;
    std::vector<pm::help::Error> errors;
    if (pm::help::Parse(bytes.data(), bytes.size(), &file, &errors)) {
      std::printf("%s: %zu panels, %zu index entries\n", argv[i], file.panels.size(), file.index.size());
      continue;
    }
    for (const pm::help::Error& e : errors) std::printf("%s:%lu: %s\n", argv[i], static_cast<unsigned long>(e.line), pm::CpToUtf8(e.message).c_str());
    if (status == 0) status = 1;
  }
  return status;
}
