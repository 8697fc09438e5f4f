// qxrc: compiles resource scripts into a module's resource table, or dumps a compiled one.
//   qxrc [-o <table.res>] [--cpp <source.cpp>] [--depfile <file.d>] <script>...
//   qxrc --dump <module or .res>
//   qxrc --preview <out.png> [--id <n>] [--type window|dialog|menu] [--scale <n>]
//        <script>... | <module or .res>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "rc.h"

namespace {

// Takes the command line through one of three paths: a preview handed to another program, a dump
// of one file, or a compile. A compile gathers all scripts in one Module, prints the diagnostics
// and stops there if a script failed. Only then is the table built and written as the binary, the
// C++ source or both, with the dependency file last. The exit code is 0 for success, 1 for a
// failed run and 2 for a wrong command line.
int Usage() {
  std::cerr << "usage: qxrc [-o <table.res>] [--cpp <source.cpp>] [--depfile <file.d>] "
               "<script>...\n"
               "       qxrc --dump <module or .res>\n"
               "       qxrc --preview <out.png> [--id <n>] [--type window|dialog|menu] "
               "[--scale <n>] <script>... | <module or .res>\n";
  return 2;
}

// Previews need the class library, which is built with this compiler: they are made by
// qxrc-preview beside this program, given the same arguments.
int Preview(char** argv) {
  // The link names the running binary itself, so the helper is found even when qxrc was started
  // through PATH.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "qxrc: cannot find qxrc-preview\n";
    return 1;
  }
  std::string helper = (self.parent_path() / "qxrc-preview").string();
  argv[0] = helper.data();
  // execv returns only when it fails, so the lines after it are the error path. The helper sees
  // '--preview' among its arguments too.
  execv(helper.c_str(), argv);
  std::cerr << "qxrc: cannot run " << helper << "\n";
  return 1;
}

// Writes through a temporary file, so a failed run leaves no partial output.
bool WriteFile(const std::string& rPath, const std::string& rData) {
  std::string tmp = rPath + ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(rData.data(), std::streamsize(rData.size()))) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, rPath, ec);
  return !ec;
}

std::string DepPath(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == ' ' || c == '#' || c == '\\') o += '\\';
    if (c == '$') o += '$';
    o += c;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, cpp, dep;
  std::vector<std::string> scripts;
  // Searched for ahead of the main loop, which would refuse preview options such as '--id'.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--preview") return Preview(argv);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--dump") {
      // Exactly one argument must follow '--dump', and it must be the last.
      if (i + 2 != argc) return Usage();
      std::ifstream in(argv[i + 1], std::ios::binary);
      if (!in) {
        std::cerr << "qxrc: cannot read " << argv[i + 1] << "\n";
        return 1;
      }
      std::ostringstream s;
      s << in.rdbuf();
      std::string data = s.str();
      qxrc::Bytes bytes(data.begin(), data.end());
      std::string err;
      if (!qxrc::Dump(bytes, std::cout, err)) {
        std::cerr << "qxrc: " << argv[i + 1] << ": " << err << "\n";
        return 1;
      }
      return 0;
    }
    // An option that lacks its value falls through to the next branch and ends in the usage text.
    if ((a == "-o" || a == "--cpp" || a == "--depfile") && i + 1 < argc) {
      (a == "-o" ? out : a == "--cpp" ? cpp : dep) = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      scripts.push_back(a);
    }
  }
  if (scripts.empty() || (out.empty() && cpp.empty())) return Usage();

  qxrc::Module module;
  std::vector<qxrc::Diagnostic> diags;
  bool ok = true;
  // CompileFile stands left of '&&' so that later scripts are still compiled, and their errors
  // shown, after one has failed.
  for (const std::string& s : scripts) ok = qxrc::CompileFile(s, module, diags) && ok;
  for (const qxrc::Diagnostic& d : diags) std::cerr << qxrc::Format(d) << "\n";
  if (!ok) return 1;

  // Summed in 64 bits so that the total cannot wrap before the test; 16 bytes are allowed for each
  // resource besides its data.
  uint64_t total = 0;
  for (const qxrc::Resource& r : module.resources) total += r.bytes.size() + 16;
  if (total > 0x7FFFFFFFu) {
    std::cerr << "qxrc: the resources take more than 2 GB\n";
    return 1;
  }
  qxrc::Bytes table = qxrc::BuildTable(module);
  if (!out.empty() && !WriteFile(out, std::string(table.begin(), table.end()))) {
    std::cerr << "qxrc: cannot write " << out << "\n";
    return 1;
  }
  if (!cpp.empty() && !WriteFile(cpp, qxrc::TableSource(table, scripts))) {
    std::cerr << "qxrc: cannot write " << cpp << "\n";
    return 1;
  }
  if (!dep.empty()) {
    // With both outputs given, the rule names the C++ source as its target.
    std::string target = !cpp.empty() ? cpp : out;
    std::error_code ec;
    std::string d = DepPath(std::filesystem::absolute(target, ec).string()) + ":";
    for (const std::string& f : module.inputs) d += " " + DepPath(f);
    d += "\n";
    if (!WriteFile(dep, d)) {
      std::cerr << "qxrc: cannot write " << dep << "\n";
      return 1;
    }
  }
  return 0;
}
