#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the interop checks need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-dev clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev
  mono-mcs mono-runtime
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libstb-dev emscripten nodejs imagemagick librsvg2-bin  # librsvg2-bin: convert draws the SVG icon through rsvg-convert
  fonttools  # pyftsubset: the web build's fonts cut to the characters the game shows
  xvfb xauth sysstat xdotool  # bench/idle_window.sh: a real window, its CPU, a scripted drag
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The browser tests' browser: where it cannot be installed they are skipped, and say so.
if ! command -v chromium >/dev/null 2>&1; then
  echo "setup: installing chromium"
  "${sudo_cmd[@]}" apt-get update -qq || true
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium >/dev/null ||
    echo "setup: chromium could not be installed; the browser tests will be skipped"
fi

# Playwright drives that browser (no browser download), at the version the lock file names.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v npm >/dev/null 2>&1; then
  echo "setup: installing npm"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
if [ ! -f "$here/tests/web/node_modules/playwright-core/package.json" ]; then
  echo "setup: installing the browser tests' npm packages"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$here/tests/web" --no-audit --no-fund >/dev/null
fi
