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
#
# After mw_bench: the desktop window's bench (mw_window_bench, when the tree
# has it), the page in Debian's Chromium (frame interval on level 8 at 4x CPU
# throttle, first frame, bytes on the wire; BROWSER=none leaves them out) and
# the peers, LÖVE and a Phaser page (PEERS=none leaves them out). Their rows
# are added to the table. WINDOW=none skips the desktop window's bench.
set -euo pipefail
cd "$(dirname "$0")/.."
BROWSER=${BROWSER:-chromium}
PEERS=${PEERS:-all}
WINDOW=${WINDOW:-desktop}
DEPS=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libbenchmark-dev gzip)
[ "$WINDOW" != none ] && DEPS+=(libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core xvfb xauth)
[ "$BROWSER" != none ] && DEPS+=(chromium fonts-dejavu-core)
[ "$PEERS" != none ] && DEPS+=(love xvfb xauth fonts-dejavu-core)
scripts/deps.sh "${DEPS[@]}"
BUILD=${BUILD:-build-bench}
DESKTOP=OFF
[ "$WINDOW" != none ] && DESKTOP=ON
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_BUILD_BENCH=ON \
  -DMW_BUILD_TESTS=OFF -DMW_BUILD_DESKTOP="$DESKTOP" >/dev/null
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
# Our figures also go to JSON, for the peers' rows to set beside them.
"$BUILD/mw_bench" --benchmark_out="$BUILD/bench.json" --benchmark_out_format=json "$@" | tee "$BUILD/bench-output.txt"
sed -n '/^| Measure |/,$p' "$BUILD/bench-output.txt" >"$BUILD/bench-table.md"

# The rows of a table printed by another bench program (not its header), kept to go into ours.
EXTRA="$BUILD/bench-extra-rows.md"
: >"$EXTRA"
rows() { grep '^| ' | grep -v -e '^| Measure |' -e '^|---' >>"$EXTRA" || true; }

if [ "$WINDOW" != none ] && ninja -C "$BUILD" -t targets all | grep -q '^mw_window_bench:'; then
  cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target mw_window_bench
  "$BUILD/mw_window_bench" | tee "$BUILD/window-output.txt"
  rows <"$BUILD/window-output.txt"
fi

TABLE_ARGS=(--bench "$BUILD/bench.json" --json "$BUILD/browser-peers.json")
if [ "$BROWSER" != none ] || [ "$PEERS" != none ]; then
  command -v node >/dev/null || scripts/deps.sh nodejs
  command -v npm >/dev/null || scripts/deps.sh npm
  # playwright-core from the tests' package, with no browser of its own: Debian's Chromium drives it.
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
[ "$BROWSER" != none ] && [ "$WEB" != none ] && TABLE_ARGS+=(--web "$WEB")
if [ "$PEERS" != none ]; then
  if [ "$BROWSER" != none ]; then
    (cd bench/peers/phaser && npm ci --no-audit --no-fund --loglevel=error)
    PHASER="$BUILD/peers/phaser-web"
    rm -rf "$PHASER" && mkdir -p "$PHASER"
    # The same font file as the game's text, Debian's.
    cp bench/peers/phaser/{index.html,page.css,first-screen.js} bench/peers/phaser/node_modules/phaser/dist/phaser.min.js \
      /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$PHASER/"
    TABLE_ARGS+=(--phaser "$PHASER")
  fi
  # A peer that cannot run loses its rows, not the rest of the table.
  if xvfb-run -a -s "-screen 0 1080x1920x24" node bench/peers/love/run.mjs >"$BUILD/love.json"; then
    TABLE_ARGS+=(--love "$BUILD/love.json")
  else
    echo "scripts/bench.sh: the LÖVE peer did not run (above); its rows are left out" >&2
  fi
fi
if [ "$BROWSER" != none ] || [ "$PEERS" != none ]; then
  node bench/web/table.mjs "${TABLE_ARGS[@]}" | tee "$BUILD/browser-peers.txt"
  rows <"$BUILD/browser-peers.txt"
fi
# The new rows end the table of budgets (the first table), before the tables that follow it.
awk -v extra="$EXTRA" '
  !done && table && !/^\|/ { while ((getline row <extra) > 0) print row; done = 1 }
  /^\| Measure \|/ { table = 1 }
  { print }
  END { if (!done) while ((getline row <extra) > 0) print row }' "$BUILD/bench-table.md" >"$BUILD/bench-table.md.new"
mv "$BUILD/bench-table.md.new" "$BUILD/bench-table.md"
echo "The table: $BUILD/bench-table.md"
