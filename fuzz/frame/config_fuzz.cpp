// Arbitrary bytes as a configuration file. The groups read are written into memory and read
// again: the second reading must hold the same groups and entries (an empty leading unnamed
// group leaves no text behind and is not compared), and writing it must give the same text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/ConfigImpl.h"

namespace {

// The groups from the first one that is not an empty leading unnamed group.
uint32_t FirstCompared(const Container& r) {
  auto* pFirst = static_cast<const ImplConfigGroup*>(r.GetObject(0));
  return pFirst && !pFirst->maName.Len() && !pFirst->maEntries.Count() ? 1 : 0;
}

bool SameGroups(const Container& a, const Container& b) {
  uint32_t ia = FirstCompared(a), ib = FirstCompared(b);
  if (a.Count() - ia != b.Count() - ib) return false;
  for (; ia < a.Count(); ++ia, ++ib) {
    auto* ga = static_cast<const ImplConfigGroup*>(a.GetObject(ia));
    auto* gb = static_cast<const ImplConfigGroup*>(b.GetObject(ib));
    if (ga->maName != gb->maName || ga->maEntries.Count() != gb->maEntries.Count()) return false;
    for (uint32_t i = 0; i < ga->maEntries.Count(); ++i) {
      auto* ea = static_cast<const ImplConfigEntry*>(ga->maEntries.GetObject(i));
      auto* eb = static_cast<const ImplConfigEntry*>(gb->maEntries.GetObject(i));
      if (ea->mbNoKey != eb->mbNoKey || ea->maKey != eb->maKey || ea->maValue != eb->maValue)
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;  // memory stays bounded by the input
  Container aFirst, aSecond;
  const char* pText = reinterpret_cast<const char*>(data);
  if (internal::ParseConfigText(pText, size, aFirst) == internal::ConfigParse::OK) {
    size_t nLen = 0, nLen2 = 0;
    char* pWritten = internal::BuildConfigText(aFirst, nLen);
    if (!pWritten) std::abort();
    if (internal::ParseConfigText(pWritten, nLen, aSecond) != internal::ConfigParse::OK ||
        !SameGroups(aFirst, aSecond))
      std::abort();
    char* pAgain = internal::BuildConfigText(aSecond, nLen2);
    if (!pAgain || nLen2 != nLen || std::memcmp(pAgain, pWritten, nLen) != 0) std::abort();
    delete[] pWritten;
    delete[] pAgain;
  }
  internal::ClearConfigGroups(aFirst);
  internal::ClearConfigGroups(aSecond);
  return 0;
}
