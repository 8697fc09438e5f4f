#!/usr/bin/env bash
# Build, test, benchmark and fuzz the class library, its platform and tools library.
#   ./build.sh demo [--display]   build and run the showcase (headless PNGs into build/demo/)
#   ./build.sh test               build and run the whole test suite
#   ./build.sh bench [--quick]    build and run the benchmarks (build/bench/results.json) and
#                                 print every speed_vs_ref; --quick for short CI-sized runs
#   ./build.sh fuzz [seconds]     build the fuzz targets with libFuzzer and run each a while
#   ./build.sh docs               the HTML reference of the public headers (build/docs/html)
#   ./build.sh build              configure and build only
# Environment: BUILD_DIR (default build), QX_CMAKE_ARGS (extra configure arguments), JOBS.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

PACKAGES=(cmake ninja-build g++ clang-14 libclang-rt-14-dev ccache pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev libpng-dev libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libcairo2-dev xvfb libx11-dev libxtst-dev libxfixes-dev doxygen)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

jobs() { echo "${JOBS:-$(nproc)}"; }

configure_and_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" ${QX_CMAKE_ARGS:-}
  fi
  cmake --build "$dir" -j "$(jobs)"
}

BUILD_DIR=${BUILD_DIR:-build}
mode=${1:-test}
shift || true

case "$mode" in
  build)
    ensure_packages
    configure_and_build "$BUILD_DIR"
    ;;
  test)
    ensure_packages
    configure_and_build "$BUILD_DIR"
    ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j "$(jobs)" "$@"
    ;;
  demo)
    ensure_packages
    configure_and_build "$BUILD_DIR"
    mkdir -p "$BUILD_DIR/demo"
    # The demo's profile, and so the showcase's configuration file, stay in build/demo/.
    export PM_PROFILE="$ROOT/$BUILD_DIR/demo/user.ini"
    "$BUILD_DIR/bin/hello_app" demo-file.txt
    if [ "${1:-}" = "--display" ]; then
      PM_DISPLAY="${PM_DISPLAY:-sdl-windows}" "$BUILD_DIR/bin/showcase" --display
      PM_DISPLAY="${PM_DISPLAY:-sdl-windows}" "$BUILD_DIR/bin/showcase_mdi" --display
    else
      "$BUILD_DIR/bin/showcase" --out "$BUILD_DIR/demo"
      PM_COUNTRY=49 "$BUILD_DIR/bin/showcase" --keys --out "$BUILD_DIR/demo"  # key names in German
      "$BUILD_DIR/bin/showcase_mdi" --out "$BUILD_DIR/demo"
      if [ -x "$BUILD_DIR/bin/pm_windows" ]; then "$BUILD_DIR/bin/pm_windows" --out "$BUILD_DIR/demo"; fi
    fi
    ;;
  bench)
    # ./build.sh bench [--quick] [benchmark flags]: --quick runs each workload briefly (CI-sized).
    ensure_packages
    configure_and_build "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
    mkdir -p "$BUILD_DIR/bench/out"
    # 0.2 s of our side per workload keeps the whole run within minutes on two cores (the
    # references run untimed beside it); flags given after --quick or alone come later and win.
    flags=(--benchmark_min_time=0.2)
    if [ "${1:-}" = "--quick" ]; then
      shift
      flags=(--benchmark_min_time=0.02)
    fi
    results=()
    for b in "$BUILD_DIR"/bench/*; do
      [ -x "$b" ] && [ -f "$b" ] || continue
      name=$(basename "$b")
      echo "== $name"
      "$b" --benchmark_out="$BUILD_DIR/bench/out/$name.json" --benchmark_out_format=json \
        ${flags[@]+"${flags[@]}"} "$@"
      results+=("$BUILD_DIR/bench/out/$name.json")
    done
    python3 - "$BUILD_DIR/bench/results.json" "${results[@]}" <<'PY'
import json, sys
out, files = sys.argv[1], sys.argv[2:]
merged = {"benchmarks": []}
for f in files:
    with open(f) as fh:
        data = json.load(fh)
    merged.setdefault("context", data.get("context"))
    for b in data.get("benchmarks", []):
        b["program"] = f.rsplit("/", 1)[-1][:-5]
        merged["benchmarks"].append(b)
with open(out, "w") as fh:
    json.dump(merged, fh, indent=1)
rows = [(b["program"], b["name"], b["speed_vs_ref"]) for b in merged["benchmarks"]
        if "speed_vs_ref" in b]
if rows:
    wp = max(len(r[0]) for r in rows)
    wn = max(len(r[1]) for r in rows)
    print()
    print(f"{'program':<{wp}}  {'benchmark':<{wn}}  speed_vs_ref")
    for p, n, v in rows:
        print(f"{p:<{wp}}  {n:<{wn}}  {v:12.4f}")
print("wrote", out)
PY
    ;;
  fuzz)
    ensure_packages
    seconds=${1:-60}
    dir=${BUILD_DIR}-fuzz
    CC=clang-14 CXX=clang++-14 configure_and_build "$dir" -DQX_FUZZ=ON -DQX_SANITIZE=ON -DQX_BENCH=OFF
    for f in "$dir"/fuzz/*; do
      [ -x "$f" ] && [ -f "$f" ] || continue
      name=$(basename "$f")
      [ -f "$f.corpus" ] || continue
      corpus=$(cat "$f.corpus")
      mkdir -p "$dir/fuzz-work/$name" "$dir/fuzz-artifacts"
      echo "== $name ($seconds s)"
      # Crashes and slow inputs go beside the build, not into the folder the run started in.
      "$f" -max_total_time="$seconds" -artifact_prefix="$dir/fuzz-artifacts/$name-" \
        "$dir/fuzz-work/$name" "$corpus"
    done
    ;;
  docs)
    # Needs no build: the reference is made from the headers, the examples and the tutorial.
    ensure_packages
    python3 docs/api/make_docs.py "$BUILD_DIR/docs"
    ;;
  *)
    echo "usage: $0 demo [--display] | test | bench | fuzz [seconds] | docs | build" >&2
    exit 2
    ;;
esac
