// The showcase application.
#include <cstdio>
#include <qx.h>

int main() {
  std::printf("%s\n", PmQueryVersion());
  return 0;
}
