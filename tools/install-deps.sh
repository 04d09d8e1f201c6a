#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Runs apt-get only for what is missing, as root or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libx11-xcb-dev libxtst-dev libxfixes-dev libfontconfig-dev
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin
  # run: the Song-style CJK face that stands in for the interface font, and Qt's Chinese texts
  fonts-arphic-uming fonts-dejavu-core qt6-translations-l10n xdg-utils
  # tests: virtual X server, X tools, pictures, benchmarks, fuzzing and sanitizers
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool xclip x11-utils imagemagick
  # tests: the private session bus of the desktop-portal picking tests
  dbus
  clang libclang-rt-14-dev python3
  # tests: the guard check reads clang's syntax tree through clang-query
  clang-tools
  # tests: the browsers that the exported stylesheet is proven in, headless
  chromium firefox-esr
  # the Debian package and its check: shlibdeps, lintian, the ELF probe CPack uses
  dpkg-dev lintian file
  # benchmarks run by hand: whole-process timings of tavrel-css
  hyperfine
)

# tests: Node.js for the outside readers of the colour formats, unless one is there
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

# The npm packages the tests run (tests/npm/package-lock.json), installed
# again when the lock file is newer than what npm last installed.
npm_dir="$(cd "$(dirname "$0")/.." && pwd)/tests/npm"
if [ -f "$npm_dir/package-lock.json" ] \
  && { [ ! -f "$npm_dir/node_modules/.package-lock.json" ] \
       || [ "$npm_dir/package-lock.json" -nt "$npm_dir/node_modules/.package-lock.json" ]; }; then
  echo "Installing the npm packages of tests/npm"
  (cd "$npm_dir" && npm ci --no-audit --no-fund)
fi
