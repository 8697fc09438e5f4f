// Arbitrary bytes as a help file: either errors, each with a line inside the file, and no
// panels; or panels whose links, names, ids and index all lead inside the file, with the first
// panel and the index laid out to a narrow width.
#include <cstdio>
#include <cstdlib>

#include "shell/helpfile.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "help_file_fuzz: %s\n", what);
  std::abort();
}

void CheckLayout(const pm::help::Panel& p, size_t panels) {
  pm::help::Layout l = pm::help::LayOut(p, 120, [](const char*, size_t n) { return static_cast<LONG>(n) * 7; });
  for (size_t t : l.linkTargets)
    if (t >= panels) Fail("a laid-out link leads outside the file");
  for (const pm::help::Line& line : l.lines)
    for (const pm::help::Run& r : line.runs)
      if (r.link >= static_cast<int>(l.linkTargets.size())) Fail("a run names a link that is not there");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::help::File f;
  std::vector<pm::help::Error> errors;
  const char* text = reinterpret_cast<const char*>(data);
  if (!pm::help::Parse(text, size, &f, &errors)) {
    if (errors.empty() || errors.size() > pm::help::kMaxErrors) Fail("a failure without its errors");
    if (!f.panels.empty()) Fail("panels kept from a broken file");
    ULONG lines = 1;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    for (const pm::help::Error& e : errors)
      if (e.line > lines || e.message.empty()) Fail("an error outside the file");
    return 0;
  }
  if (f.panels.empty()) Fail("a sound file without panels");
  for (size_t i = 0; i < f.panels.size(); ++i) {
    const pm::help::Panel& p = f.panels[i];
    if (!p.id || f.byId.at(p.id) != i) Fail("an id that does not find its panel");
    if (!p.name.empty() && f.byName.at(p.name) != i) Fail("a name that does not find its panel");
    for (const pm::help::Para& para : p.paras)
      for (const pm::help::Link& l : para.links)
        if (l.target >= f.panels.size() || l.start + l.len > para.text.size()) Fail("a link outside the file");
  }
  for (const pm::help::IndexEntry& e : f.index)
    if (e.panel >= f.panels.size()) Fail("an index entry outside the file");
  CheckLayout(f.panels[0], f.panels.size());
  CheckLayout(pm::help::ListPanel(f, true, "Index", "none"), f.panels.size());
  return 0;
}
