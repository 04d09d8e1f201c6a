#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Runs apt-get only for what is missing, as root or through sudo. Then the
# tests' Node and npm packages (tools/install-test-npm), unless given --no-npm.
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
  # tests: the accessibility bus and registry, and the reader of the tree the screen-reader tests check
  at-spi2-core python3-pyatspi
  clang libclang-rt-14-dev python3
  # tests: the standard's tree building, the second judge of where a page's head is
  python3-html5lib
  # tests: the guard check reads clang's syntax tree through clang-query
  clang-tools
  # tests: the browsers that the exported stylesheet is proven in, headless
  chromium firefox-esr
  # the Debian package and its check: shlibdeps, lintian, the ELF probe CPack uses
  dpkg-dev lintian file
  # benchmarks run by hand: whole-process timings of tavrel-css
  hyperfine
  # tests: the repository's pre-commit hook, tried as pre-commit tries one
  pre-commit
)

# tests: Node.js for the outside readers of the colour formats, unless one is there
{ command -v node && command -v npm; } >/dev/null 2>&1 || packages+=(nodejs npm)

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

# The Node and the npm packages the tests run (tests/npm), unless only the
# program is wanted (tools/run gives --no-npm): the program needs none of them.
if [ "${1:-}" != "--no-npm" ]; then
  "$(dirname "$0")/install-test-npm"
fi
