// Started by the session test: writes each argument from the second on, one per line, and the
// value of QX_SESSION_VALUE into the file named by the first argument; exits with the count.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  FILE* f = std::fopen(argv[1], "w");
  if (!f) return 101;
  for (int i = 2; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  const char* v = std::getenv("QX_SESSION_VALUE");
  std::fprintf(f, "env=%s\n", v ? v : "(none)");
  std::fclose(f);
  return argc - 2;
}
