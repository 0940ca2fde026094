#!/usr/bin/env bash
# Installs what the build needs, builds the game and plays it. Until the
# desktop window lands this is the headless run of the content with a demo
# script; the trace of what happens goes to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev
BUILD=${BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMW_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target meanwhile
exec "$BUILD/meanwhile" run --content content --script scripts/demo-run.txt "$@"
