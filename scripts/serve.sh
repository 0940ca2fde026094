#!/usr/bin/env bash
# Builds the page when needed and serves it over HTTP for playing in a
# browser, on a phone too: 127.0.0.1 (this machine) unless --host says
# otherwise, e.g. --host 0.0.0.0 for a phone on the same network.
# --watch [CONTENT_DIR] (default content/): the page takes each change to the
# content folder as it is saved.
#   scripts/serve.sh [--port N] [--host ADDR] [--watch [CONTENT_DIR]]
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_WEB=${BUILD_WEB:-build-web}
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = --watch ]; then
    if [ $# -gt 1 ] && [ "${2#--}" = "$2" ]; then
      args+=(--watch "$2")
      shift
    else
      args+=(--watch content)
    fi
  else
    args+=("$1")
  fi
  shift
done
scripts/web-build.sh >/dev/null
exec node frontends/web/serve.mjs --dir "$BUILD_WEB/web" ${args[@]+"${args[@]}"}
