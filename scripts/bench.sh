#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in Release and runs them;
# the output ends with the table of figures and budgets (docs/performance.md
# says how to read it). Arguments go to the benchmark program, for example
# --benchmark_filter=Particles to run one suite. The table is also written
# to $BUILD/bench-table.md.
#
# The web build's size row measures the page in WEB (a folder holding
# meanwhile.wasm, as scripts/web-build.sh makes it); without WEB the page is
# built first, into $BUILD/web (BUILD_WEB=$BUILD/web-build). WEB=none leaves
# the row out of the measuring.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libbenchmark-dev gzip
BUILD=${BUILD:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_BUILD_BENCH=ON \
  -DMW_BUILD_TESTS=OFF -DMW_BUILD_DESKTOP=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target mw_bench
WEB=${WEB:-}
if [ -z "$WEB" ]; then
  BUILD_WEB="$BUILD/web-build" scripts/web-build.sh --out "$BUILD/web" >/dev/null
  WEB="$BUILD/web"
fi
if [ "$WEB" != none ]; then
  [ -f "$WEB/meanwhile.wasm" ] || { echo "scripts/bench.sh: no meanwhile.wasm in $WEB" >&2; exit 1; }
  export MW_WEB_WASM="$(realpath "$WEB/meanwhile.wasm")"
fi
"$BUILD/mw_bench" "$@" | tee "$BUILD/bench-output.txt"
sed -n '/^| Measure |/,$p' "$BUILD/bench-output.txt" >"$BUILD/bench-table.md"
