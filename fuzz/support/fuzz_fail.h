// A fuzz target's own check that fails: what it found on stderr, then the abort libFuzzer
// records with the input.
#pragma once
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

[[noreturn]] inline void Fail(const char* pTarget, const char* pWhat) {
  std::fprintf(stderr, "%s: %s\n", pTarget, pWhat);
  std::abort();
}

}  // namespace fuzzsupport
