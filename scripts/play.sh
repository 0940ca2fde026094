#!/usr/bin/env bash
# Installs what the build needs, builds the game and plays it: in a window
# when there is a display; without one, the headless run of the content with
# a demo script (the trace of what happens goes to standard output).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
BUILD=${BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMW_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target meanwhile
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD/meanwhile" play --content content "$@"
fi
cat >&2 <<MSG
No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window.
To see a moment of the game, take a snapshot, for example the first decision:
  $BUILD/meanwhile snapshot --script scripts/demo-run.txt --at 5 --out frame.png --scale 0.5
To play in a browser, on a phone too (same network):
  scripts/serve.sh --host 0.0.0.0
Playing the headless demo instead:
MSG
exec "$BUILD/meanwhile" run --content content --script scripts/demo-run.txt "$@"
