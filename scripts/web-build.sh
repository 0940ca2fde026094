#!/usr/bin/env bash
# Builds the game for the browser into one folder (default build-web/web): the
# .wasm, the page's JavaScript host, the HTML page, the font (cut to the
# characters the page shows) and the content bundle, the big files under
# hashed names, with brotli and gzip copies beside them, and the service
# worker's offline list. Installs the toolchain it needs (clang-14 for
# wasm32-wasi, Debian's WASI libc and libc++, binaryen, node, fontTools).
#   scripts/web-build.sh [--content DIR] [--out DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/web-build.sh [--content DIR] [--out DIR]" >&2; exit 2; }
CONTENT=content
OUT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --content) [ $# -ge 2 ] || usage; CONTENT=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || usage; OUT=$2; shift 2 ;;
    *) usage ;;
  esac
done
scripts/deps.sh cmake ninja-build clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 \
  libclang-rt-14-dev-wasm32 binaryen fonts-dejavu-core fonttools python3-brotli
# Debian's nodejs, unless a node (with its own npm) is there already.
command -v node >/dev/null || scripts/deps.sh nodejs
BUILD_WEB=${BUILD_WEB:-build-web}
OUT=${OUT:-$BUILD_WEB/web}
mkdir -p "$OUT"
cmake -S cmake/wasm -B "$BUILD_WEB" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/wasm/Toolchain.cmake" \
  -DMW_CONTENT_DIR="$(realpath "$CONTENT")" -DMW_WEB_OUT="$(realpath "$OUT")" >/dev/null
cmake --build "$BUILD_WEB" -j "${JOBS:-$(nproc)}"
echo "The page is in $OUT (scripts/serve.sh serves it)."
