#!/usr/bin/env bash
# Runs the browser tests against a web build (default build-web/). Where Chromium is not there
# (scripts/setup.sh could not install it) they are skipped with one line saying so.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build-web}" && pwd)"
browser="${QV_CHROMIUM:-/usr/bin/chromium}"
if [ ! -x "$browser" ]; then
  echo "test-web: SKIPPED, no Chromium at $browser: the browser tests did not run"
  exit 0
fi
QV_WEB_BUILD="$build" QV_CHROMIUM="$browser" node --test "$here/browser.test.mjs"
