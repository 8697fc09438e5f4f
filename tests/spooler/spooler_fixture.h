// A private profile and spool folder for spooler tests, printer contexts opened as the class
// library opens them, and a small reader for the PDF files the jobs write.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/spl.h"
#include "pm/testing.h"
#include "temp_dir.h"

namespace spooltest {

namespace fs = std::filesystem;

class SpoolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mTemp.Path().empty());
    mDir = mTemp.Path();
    setenv("PM_PROFILE", (mDir + "/user.ini").c_str(), 1);
    setenv("PM_SYSPROFILE", (mDir + "/system.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", (mDir + "/data").c_str(), 1);
    std::ofstream(mDir + "/system.ini") << "";
  }
  void TearDown() override {
    PmTestSpoolPagePngs(nullptr);
    PmTestFailWritesAfter(static_cast<ULONG>(-1));
    std::error_code ec;  // a read-only port folder must go too
    for (auto& e : fs::recursive_directory_iterator(mDir, ec))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The user profile's text.
  void Profile(const std::string& text) { std::ofstream(mDir + "/user.ini") << text; }
  // A profile of queues: each line "name=definition", with their devices' ports in the test
  // folder ("<dir>/<device>").
  void Queues(const std::vector<std::pair<std::string, std::string>>& queues,
              const std::string& defaultDevice = "") {
    std::string text;
    if (!defaultDevice.empty()) text += "[PM_SPOOLER]\nPRINTER=" + defaultDevice + ";\n";
    text += "[PM_SPOOLER_PRINTER]\n";
    for (auto& [name, def] : queues) {
      std::string devs = def.substr(def.find(';') + 1);
      devs = devs.substr(0, devs.find(';'));
      std::stringstream ss(devs);
      for (std::string d; std::getline(ss, d, ',');) text += d + "=" + Port(d) + ";\n";
    }
    text += "[PM_SPOOLER_QUEUE]\n";
    for (auto& [name, def] : queues) text += name + "=" + def + "\n";
    Profile(text);
  }
  // A folder for the page PNGs of the jobs to come.
  std::string PagePngs() {
    std::string pngs = mDir + "/pngs";
    fs::create_directories(pngs);
    PmTestSpoolPagePngs(pngs.c_str());
    return pngs;
  }
  std::string Port(const std::string& device) const { return mDir + "/port-" + device; }
  std::vector<std::string> Files(const std::string& dir) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  qxtest::TempDir mTemp{"pm-spool"};
  std::string mDir;
};

// The nine fields the class library fills in.
struct OpenData {
  std::string logAddress, driver, comment = "job", params = "COP=1";
  PDRIVDATA drivData = nullptr;
  DEVOPENSTRUC dop{};
  PDEVOPENDATA Get() {
    dop = {};
    dop.pszLogAddress = const_cast<PSZ>(logAddress.c_str());
    dop.pszDriverName = const_cast<PSZ>(driver.c_str());
    dop.pdriv = drivData;
    dop.pszDataType = const_cast<PSZ>("PM_Q_RAW");
    dop.pszComment = const_cast<PSZ>(comment.c_str());
    dop.pszQueueProcParams = const_cast<PSZ>(params.c_str());
    return reinterpret_cast<PDEVOPENDATA>(&dop);
  }
};

// The fields for a queue of the test driver.
inline OpenData ForQueue(const std::string& queue) {
  OpenData d;
  d.logAddress = queue;
  d.driver = "TESTDRV";
  return d;
}

inline HDC OpenPrinter(LONG type, OpenData& d) { return DevOpenDC(0, type, "*", 9, d.Get(), 0); }

inline LONG StartDoc(HDC hdc, const std::string& name) {
  LONG out = 0;
  return DevEscape(hdc, DEVESC_STARTDOC, static_cast<LONG>(name.size() + 1),
                   reinterpret_cast<PBYTE>(const_cast<char*>(name.c_str())), &out, nullptr);
}
inline LONG Escape(HDC hdc, LONG code) {
  LONG out = 0;
  return DevEscape(hdc, code, 0, nullptr, &out, nullptr);
}
inline LONG EndDoc(HDC hdc, USHORT* id = nullptr) {
  BYTE buf[2] = {0, 0};
  LONG out = 2;
  LONG r = DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, &out, buf);
  if (id) *id = static_cast<USHORT>(buf[0] | buf[1] << 8);
  return r;
}

// What the reader finds in a PDF file: each page's media box in points.
struct PdfPage {
  double width = 0, height = 0;
};
inline bool ReadPdf(const std::string& path, std::vector<PdfPage>* pages) {
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (s.compare(0, 5, "%PDF-") != 0 || s.find("%%EOF") == std::string::npos) return false;
  pages->clear();
  for (size_t at = 0; (at = s.find("/Type /Page", at)) != std::string::npos; at += 11) {
    if (at + 11 < s.size() && s[at + 11] == 's') continue;  // the page tree
    size_t end = s.find(">>", at);
    size_t start = s.rfind("<<", at);
    size_t box = s.find("/MediaBox", start);
    if (box == std::string::npos || box > end) return false;
    double x0, y0, x1, y1;
    if (std::sscanf(s.c_str() + box, "/MediaBox [ %lf %lf %lf %lf ]", &x0, &y0, &x1, &y1) != 4)
      return false;
    pages->push_back({x1 - x0, y1 - y0});
  }
  return true;
}

}  // namespace spooltest
