// Compiling a one-record script in memory, for tests of the resource compiler's record kinds.
// Only for test programs that link qxrc_core.
#pragma once
#include <string>
#include <vector>

#include "rc.h"

namespace qxtest {

// The bytes of the one resource a script defines; FALSE when it does not compile or defines
// another number of resources. Scripts may not name files.
inline bool CompileOne(const std::string& rScript, qxrc::Bytes& rOut) {
  qxrc::Module m;
  std::vector<qxrc::Diagnostic> d;
  qxrc::Options opt;
  opt.allowFiles = false;
  if (!qxrc::CompileScript(rScript, "t.qrc", m, d, opt) || m.resources.size() != 1) return false;
  rOut = m.resources[0].bytes;
  return true;
}

}  // namespace qxtest
