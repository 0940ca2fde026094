#!/usr/bin/env bash
# Builds the page when needed and serves it over HTTP for playing in a
# browser, on a phone too: 127.0.0.1 (this machine) unless --host says
# otherwise, e.g. --host 0.0.0.0 for a phone on the same network.
#   scripts/serve.sh [--port N] [--host ADDR]
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_WEB=${BUILD_WEB:-build-web}
scripts/web-build.sh >/dev/null
exec node frontends/web/serve.mjs --dir "$BUILD_WEB/web" "$@"
