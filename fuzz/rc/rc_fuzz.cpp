// Arbitrary text to the resource compiler: errors, never a crash. The same bytes are also
// decoded as a PNG image and dumped as a compiled table.
#include <cstdint>
#include <sstream>
#include <string>

#include "rc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  qxrc::Module module;
  std::vector<qxrc::Diagnostic> diags;
  qxrc::Options options;
  options.allowFiles = false;  // a script naming a file is an error here
  std::ostringstream sink;
  std::string err;
  if (qxrc::CompileScript(text, "fuzz.qrc", module, diags, options)) {
    qxrc::Bytes table = qxrc::BuildTable(module);
    if (!qxrc::Dump(table, sink, err)) __builtin_trap();  // its own output always reads back
  } else if (diags.empty()) {
    __builtin_trap();  // a failure always says why
  }
  qxrc::Bytes bytes(data, data + size);
  qxrc::Image image;
  if (qxrc::DecodePng(bytes, image, err) && image.rgba.size() != size_t(image.width) * image.height * 4)
    __builtin_trap();
  qxrc::Dump(bytes, sink, err);
  return 0;
}
