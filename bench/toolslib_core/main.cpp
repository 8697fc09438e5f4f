// One program for the container benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
