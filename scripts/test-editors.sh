#!/usr/bin/env bash
# The editor support: tokenises story scripts with the story grammar through
# the TextMate engine VS Code uses (vscode-textmate, vscode-oniguruma, from
# tests/editors/package-lock.json) and checks the scopes a writer sees.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v npm >/dev/null && command -v node >/dev/null || scripts/deps.sh nodejs npm
(cd tests/editors && npm ci --no-audit --no-fund --loglevel=error)
node --test tests/editors/ </dev/null
# The grammar's fixture stays a script the compiler takes, where one is built.
MEANWHILE=${BUILD:-build}/meanwhile
if [ -x "$MEANWHILE" ]; then
  "$MEANWHILE" compile tests/editors/fixtures/scene.story >/dev/null
fi
