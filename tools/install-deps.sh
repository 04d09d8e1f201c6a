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
  # tests: the browsers that the exported stylesheet is proven in, headless
  chromium firefox-esr
  # the Debian package and its check: shlibdeps, lintian, the ELF probe CPack uses
  dpkg-dev lintian file
  # benchmarks run by hand: whole-process timings of tavrel-css
  hyperfine
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
