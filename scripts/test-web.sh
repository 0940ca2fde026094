#!/usr/bin/env bash
# The browser build and its tests: builds the page from the story content and
# a second one from the test fixture content, installs Chromium and the test
# packages (playwright-core, no browser download), and plays both pages
# headless in a phone-sized Chromium. MW_UPDATE_REFERENCE=1 writes the
# reference screenshots anew.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_WEB=${BUILD_WEB:-build-web}
scripts/web-build.sh
scripts/deps.sh chromium fonts-dejavu-core
command -v npm >/dev/null || scripts/deps.sh npm
# The fixture page: the same build, another content bundle.
WEB=$(realpath "$BUILD_WEB/web")
FIXTURE=$(realpath -m "$BUILD_WEB/web-fixture")
rm -rf "$FIXTURE"
cp -a "$WEB" "$FIXTURE"
node frontends/web/bundle-content.mjs tests/web/fixtures/content config/services.json "$FIXTURE"
# Its font made from its own texts, then its hashed names and offline list anew.
node frontends/web/subset-font.mjs --font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  --out "$FIXTURE/DejaVuSans.woff2" tests/web/fixtures/content frontends/web/host platform story ui items characters \
  minigames feedback
node frontends/web/stamp.mjs "$FIXTURE"
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
export MW_WEB_DIR="$WEB" MW_WEB_FIXTURE_DIR="$FIXTURE"
cd tests/web
CI=true node --test suites/ </dev/null
