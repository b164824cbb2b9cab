#!/usr/bin/env bash
# Wekkary set-up: installs what is missing, builds, and then either starts the
# clock (run) or runs every test through CTest (test). Safe to run again.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-tools-dev qt6-tools-dev-tools libqt6help6 libqt6sql6-sqlite libsqlite3-dev
  libgl-dev libglx-dev libopengl-dev libxkbcommon-dev
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop libxcb1-dev libxcb-damage0-dev libx11-dev
  fonts-liberation locales-all libgtest-dev libgmock-dev libbenchmark-dev
)
TEST_PACKAGES=(
  xvfb xauth openbox xdotool wmctrl x11-utils x11-apps pulseaudio pulseaudio-utils sox
  faketime libfaketime tzdata strace desktop-file-utils appstream dpkg-dev file python3 imagemagick gdb
  mutter
  kwin-x11
  kwin-style-breeze
  xfwm4
  dbus
)

say() { printf '[setup] %s\n' "$*"; }
die() { printf '[setup] error: %s\n' "$*" >&2; exit 1; }

install_packages() {
  local wanted=("$@") missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    say "all ${#wanted[@]} packages are installed"
    return
  fi
  command -v apt-get >/dev/null 2>&1 ||
    die "apt-get not found; this set-up needs Debian 12. Install these packages by hand: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || die "not root and sudo not found; install as root: ${missing[*]}"
    sudo=(sudo)
  fi
  say "installing ${#missing[@]} packages: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq || die "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    die "apt-get install failed for: ${missing[*]}"
}

ncpu() { nproc 2>/dev/null || echo 2; }

configure_and_build() {
  local dir="$1"; shift
  say "configuring $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null || die "cmake configure failed in $dir"
  say "building $dir"
  cmake --build "$dir" -j "$(ncpu)" || die "build failed in $dir"
}

cmd_run() {
  install_packages "${BUILD_PACKAGES[@]}"
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DWEKKARY_TESTS=OFF
  say "starting the clock"
  exec build/release/wekkary
}

cmd_test() {
  install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  # The core builds and tests on its own, without Qt.
  configure_and_build build/core -DCMAKE_BUILD_TYPE=Debug -DWEKKARY_CORE_ONLY=ON -DWEKKARY_WERROR=ON
  # Everything else, under AddressSanitizer and UndefinedBehaviorSanitizer.
  configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DWEKKARY_SANITIZE=ON -DWEKKARY_WERROR=ON
  say "running the core-only tests"
  ctest --test-dir build/core --output-on-failure -j "$(ncpu)" || die "core-only tests failed"
  say "running every test"
  ctest --test-dir build/test --output-on-failure -j "$(ncpu)" --timeout 600 || die "tests failed"
  say "fuzzing each fuzz target for 30 s"
  tools/fuzz.sh 30 || die "fuzzing found a fault"
  say "all tests passed"
}

case "${1:-}" in
  run) cmd_run ;;
  test) cmd_test ;;
  *) echo "usage: ./setup.sh run | test" >&2; exit 2 ;;
esac
