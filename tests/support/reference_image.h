// Exact comparison of pels against a reference image below tests/. On a mismatch the actual
// image and a diff (changed pels red on a dimmed copy) go to the test output folder; with
// QX_UPDATE_REFERENCE=1 the reference is (re)written instead. For test programs that see the
// platform's private headers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gpi/pels_io.h"
#include "test_support.h"

namespace qxtest {

// rGot: nW x nH pels, top row first. rReference: path below tests/ ("gpi/reference/x.png");
// rOutName: the stem of the actual and diff files in the test output folder.
inline void CheckReferenceImage(const std::vector<uint32_t>& rGot, LONG nW, LONG nH,
                                const std::string& rReference, const std::string& rOutName) {
  std::string aRef = SourcePath(rReference);
  const char* pUpdate = std::getenv("QX_UPDATE_REFERENCE");
  if (pUpdate && *pUpdate == '1') {
    ASSERT_TRUE(pm::WritePelsPng(aRef, rGot.data(), nW, nH));
    return;
  }
  std::vector<uint32_t> aWant;
  LONG nRefW = 0, nRefH = 0;
  bool bSameSize = pm::ReadPelsPng(aRef, &aWant, &nRefW, &nRefH) && nRefW == nW && nRefH == nH;
  if (bSameSize && aWant == rGot) return;
  std::string aOut = OutputDir() + "/" + rOutName;
  pm::WritePelsPng(aOut + ".actual.png", rGot.data(), nW, nH);
  if (bSameSize) {
    std::vector<uint32_t> aDiff(rGot.size());
    for (size_t i = 0; i < rGot.size(); ++i)
      aDiff[i] = rGot[i] == aWant[i] ? ((rGot[i] >> 2) & 0x3F3F3F) | 0xC0C0C0 : 0xFF0000;
    pm::WritePelsPng(aOut + ".diff.png", aDiff.data(), nW, nH);
  }
  ADD_FAILURE() << rOutName << ": differs from " << aRef << " (actual and diff in " << aOut
                << ".*)";
}

}  // namespace qxtest
