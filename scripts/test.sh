#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs the whole test suite.
# With --reliability (or MW_RELIABILITY=1, or CI=true) it then runs the suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer and fuzzes each
# fuzz target for FUZZ_SECONDS (default 20) seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
RELIABILITY=${MW_RELIABILITY:-0}
[ "${CI:-}" = "true" ] && RELIABILITY=1
[ "${1:-}" = "--reliability" ] && RELIABILITY=1
scripts/deps.sh cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libsqlite3-dev nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core xvfb
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMW_BUILD_TESTS=ON
cmake --build "$BUILD" -j "$JOBS"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 300
# The main suite again in one process and a random order, so no test leans on
# another's leftovers; the seed is printed (MW_SHUFFLE_SEED repeats an order).
SEED=${MW_SHUFFLE_SEED:-$(( $(date +%s) % 100000 ))}
echo "shuffled suite: $BUILD/mw_tests --gtest_shuffle --gtest_random_seed=$SEED"
XDG_DATA_HOME="$(cd "$BUILD" && pwd)/test-data" "$BUILD/mw_tests" --gtest_shuffle --gtest_random_seed="$SEED" --gtest_brief=1

# The editors' grammar for story scripts, through the engine VS Code uses.
scripts/test-editors.sh

# The browser build and its tests in Chromium (installs its own toolchain and browser).
if [ -x scripts/test-web.sh ] && [ "${MW_SKIP_WEB:-0}" != "1" ]; then
  scripts/test-web.sh
fi

if [ "$RELIABILITY" = "1" ]; then
  # One clang build serves both: the suite with the sanitizers, and the fuzz targets.
  scripts/deps.sh clang-14 libclang-rt-14-dev
  SAN=${SAN_BUILD:-build-fuzz}
  cmake -S . -B "$SAN" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DMW_SANITIZE=ON -DMW_FUZZ=ON -DMW_BUILD_TESTS=ON
  cmake --build "$SAN" -j "$JOBS"
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  # SDL's X11 backend leaks inside libraries it unloads again, where the leak
  # checker can tell nothing apart: the desktop suites run without leak
  # checks (memory errors and undefined behaviour still stop them).
  desktop=""
  if [ -x "$SAN/mw_desktop_tests" ]; then
    desktop=$("$SAN/mw_desktop_tests" --gtest_list_tests 2>/dev/null | grep -E '^[^ ].*\.$' | sed 's/\.$//' |
      paste -sd'|' || true)
  fi
  if [ -n "$desktop" ]; then
    ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$SAN" --output-on-failure -j "$JOBS" --timeout 300 -E "^($desktop)\."
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$SAN" --output-on-failure -j "$JOBS" --timeout 300 -R "^($desktop)\."
  else
    ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$SAN" --output-on-failure -j "$JOBS" --timeout 300
  fi
  FUZZ_BUILD="$SAN" fuzz/run.sh "${FUZZ_SECONDS:-20}"
fi
