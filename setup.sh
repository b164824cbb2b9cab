#!/usr/bin/env bash
# Wekkary set-up: installs what is missing, builds, and then either starts the
# clock (run) or runs every test through CTest (test). Safe to run again.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

# What building and running the program needs (./setup.sh run).
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-tools-dev qt6-tools-dev-tools libqt6help6 libqt6sql6-sqlite libsqlite3-dev
  libgl-dev libglx-dev libopengl-dev libxkbcommon-dev
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop libsndfile1-dev libxcb1-dev
  fonts-liberation
  libpng-dev
  file
)
# What only the tests need (./setup.sh test installs both lists).
TEST_PACKAGES=(
  clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev locales-all
  libx11-dev libxcb-damage0-dev libxcb-xfixes0-dev lintian
  xvfb xauth openbox xdotool wmctrl x11-utils x11-apps pulseaudio pulseaudio-utils sox
  faketime libfaketime tzdata strace desktop-file-utils appstream dpkg-dev debhelper python3 imagemagick gdb
  python3-pyatspi
  gir1.2-atspi-2.0
  at-spi2-core
  dbus-x11
  weston
  qt6-wayland
  python3-numpy
  xclip
  pipewire
  pipewire-pulse
  wireplumber
  dbus-daemon
  util-linux
  mutter
  kwin-x11
  kwin-wayland
  gnome-shell
  plasma-desktop
  xwayland
  kwin-style-breeze
  xfwm4
  dbus
  clang-tidy-14
  clang-format-14
)

say() { printf '[setup] %s\n' "$*"; }
die() { printf '[setup] error: %s\n' "$*" >&2; exit 1; }

# Parallel jobs for builds and tests: all cores unless JOBS says otherwise.
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
case "$JOBS" in ''|*[!0-9]*|0) die "JOBS must be a whole number above 0, not '$JOBS'" ;; esac
export JOBS

# Seconds apt waits for another package manager (unattended upgrades at first
# boot, another apt) to let go of its lock.
LOCK_WAIT=900
LOG_DIR="$here/build"

apt_options=(-o "DPkg::Lock::Timeout=$LOCK_WAIT" -o Dpkg::Use-Pty=0)

# Tells the user when apt will have to wait: apt-get check takes the same
# lock and fails at once while another package manager holds it.
say_if_locked() {
  local out
  out="$(LC_ALL=C "$@" apt-get -o DPkg::Lock::Timeout=0 check -qq 2>&1 || true)"
  case "$out" in
    *"Could not get lock"*)
      say "another package manager (apt, dpkg or unattended-upgrades) is running: waiting for it to finish (up to $((LOCK_WAIT / 60)) minutes)" ;;
  esac
}

# Reads apt's status lines (APT::Status-Fd) on standard input and prints the
# download and installation progress in steps of 25 %, each line as soon as
# apt reports it. Read by the shell, line by line: Debian's awk (mawk) reads a
# pipe in blocks and would hold the lines back until apt ends. apt's last
# status line comes before 100 %: apt_install_quietly adds one for 100 % when
# apt has succeeded.
apt_progress_filter() {
  local dl=-1 pm=-1 kind percent step line
  while IFS= read -r line || [ -n "$line" ]; do
    IFS=: read -r kind _ percent _ <<<"$line"
    percent="${percent%%.*}"
    case "$percent" in ''|*[!0-9]*) continue ;; esac
    step=$((percent / 25 * 25))
    case "$kind" in
      dlstatus)
        if [ "$step" -gt "$dl" ]; then dl=$step; say "  downloading: $step %"; fi ;;
      pmstatus)
        if [ "$dl" -ge 0 ] && [ "$dl" -lt 100 ]; then dl=100; say "  downloading: 100 %"; fi
        if [ "$step" -gt "$pm" ]; then pm=$step; say "  installing: $step %"; fi ;;
    esac
  done
}

# Runs apt-get install with its output in $log, printing the progress.
apt_install_quietly() {
  local log="$1"; shift
  local status=0
  { "$@" 3>&1 1>>"$log" 2>&1 && echo "pmstatus:apt-get:100:done"; } | apt_progress_filter || status=$?
  return "$status"
}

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
  mkdir -p "$LOG_DIR"
  local log="$LOG_DIR/setup-apt.log"
  : >"$log"
  say "${#missing[@]} of ${#wanted[@]} packages are missing: ${missing[*]}"
  say_if_locked "${sudo[@]}"
  say "reading the package lists (apt-get update)"
  "${sudo[@]}" apt-get "${apt_options[@]}" update -q >>"$log" 2>&1 ||
    die "apt-get update failed; see $log:"$'\n'"$(tail -n 15 "$log")"
  # What apt is about to do, from a run that only lists the downloads: the
  # packages with their dependencies, the download and the disk space.
  local plan
  plan="$(LC_ALL=C "${sudo[@]}" apt-get install --no-install-recommends --print-uris "${missing[@]}" 2>&1 || true)"
  local count download disk
  count="$(printf '%s\n' "$plan" | sed -n 's/^\([0-9]*\) upgraded, \([0-9]*\) newly installed.*/\2/p')"
  download="$(printf '%s\n' "$plan" | sed -n 's/^Need to get \([^ ]* [kMG]*B\).*/\1/p' | head -n 1)"
  disk="$(printf '%s\n' "$plan" | sed -n 's/^After this operation, \([^ ]* [kMG]*B\) of additional.*/\1/p')"
  if [ -z "$count" ]; then
    printf '%s\n' "$plan" >>"$log"
    die "apt-get cannot install these packages; see $log:"$'\n'"$(printf '%s\n' "$plan" | tail -n 15)"
  fi
  say "installing $count packages with their dependencies: ${download:-0 B} to download, ${disk:-0 B} on disk (log: $log)"
  local started=$SECONDS
  apt_install_quietly "$log" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" \
    -o APT::Status-Fd=3 install -y -q --no-install-recommends "${missing[@]}" ||
    die "apt-get install failed; see $log:"$'\n'"$(tail -n 20 "$log")"
  say "installed $count packages in $((SECONDS - started)) s"
}

# Reads ninja's output on standard input and prints a line at every tenth of
# the build steps, as soon as ninja reports it; compiler messages and errors
# are passed on in full. Read by the shell, line by line, for the same reason
# as apt_progress_filter.
build_progress_filter() {
  local dir="$1"
  local shown=-1 line finished total step
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
      finished="${BASH_REMATCH[1]}" total="${BASH_REMATCH[2]}"
      [ "$finished" -gt 0 ] || continue
      step=$((finished * 10 / total * 10))
      if [ "$step" -gt "$shown" ]; then
        shown=$step
        say "  $dir: $step % ($finished of $total steps)"
      fi
      continue
    fi
    printf '%s\n' "$line"
  done
}

# Builds with a progress line at every tenth of the build steps.
build_with_progress() {
  local dir="$1"
  local status=0
  cmake --build "$dir" -j "$JOBS" 2>&1 | build_progress_filter "$dir" || status=$?
  return "$status"
}

configure_and_build() {
  local dir="$1"; shift
  mkdir -p "$dir"
  local log="$dir/setup-configure.log"
  say "configuring $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >"$log" 2>&1 ||
    die "cmake configure failed in $dir; see $log:"$'\n'"$(tail -n 20 "$log")"
  say "building $dir with $JOBS parallel jobs (JOBS=n to change)"
  local started=$SECONDS
  build_with_progress "$dir" || die "build failed in $dir (the messages above say why)"
  say "built $dir in $((SECONDS - started)) s"
}

cmd_run() {
  install_packages "${BUILD_PACKAGES[@]}"
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DWEKKARY_TESTS=OFF
  say "starting the clock: $here/build/release/wekkary (close its window to quit)"
  exec "$here/build/release/wekkary"
}

# The time each step of the test command took, printed at its end.
timeline=()
step_done() {
  timeline+=("$(printf '%5d s  %s' "$((SECONDS - step_started))" "$1")")
  step_started=$SECONDS
}

# Runs a step in the background with its output in a log; waits for it with
# wait_for_background.
run_in_background() {
  local log="$1"; shift
  mkdir -p "$(dirname "$log")"
  ("$@") >"$log" 2>&1 &
  background_pid=$!
}

# Waits for the background step $1 (pid $2, log $3); on failure, shows the
# end of its log and stops.
wait_for_background() {
  local what="$1" pid="$2" log="$3" status=0
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    die "$what failed (status $status); the whole output is in $log"
  fi
  say "$what passed (output in $log)"
}

core_build_and_tests() {
  configure_and_build build/core -DCMAKE_BUILD_TYPE=Debug -DWEKKARY_CORE_ONLY=ON -DWEKKARY_WERROR=ON
  ctest --test-dir build/core --output-on-failure -j "$JOBS"
}

cmd_test() {
  local step_started=$SECONDS began=$SECONDS
  install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  step_done "packages"
  say "checking that every C++ file is formatted as .clang-format says"
  tools/check-format.sh || die "some files are not formatted (the lines above name them and the command that formats them)"
  step_done "formatting"
  # Beside the main build, which needs neither: the core built and tested on
  # its own, without Qt, and each fuzz target built with clang and run for 30 s.
  say "building and testing the core alone, and fuzzing each fuzz target for 30 s, beside the main build"
  run_in_background build/core-only.log core_build_and_tests
  local core_pid=$background_pid
  run_in_background build/fuzz.log tools/fuzz.sh 30
  local fuzz_pid=$background_pid
  # Everything else, under AddressSanitizer and UndefinedBehaviorSanitizer,
  # each source checked by clang-tidy as it compiles.
  configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DWEKKARY_SANITIZE=ON -DWEKKARY_WERROR=ON \
    -DWEKKARY_CLANG_TIDY=ON
  step_done "main build (clang-tidy)"
  # The fuzzers and the core's tests end before the timed tests start.
  wait_for_background "the core-only build and tests" "$core_pid" build/core-only.log
  wait_for_background "fuzzing" "$fuzz_pid" build/fuzz.log
  grep '^\[fuzz\] .*: .* runs' build/fuzz.log || true
  step_done "waiting for the core-only build and tests and the fuzzing"
  # Two unit tests a core: they wait on timers, players and help viewers for
  # about two thirds of their time (measured on 2 cores: 59 s of CPU in 85 s
  # one a core, 42 s two a core).
  say "running the unit tests"
  ctest --test-dir build/test --output-on-failure -j "$((JOBS * 2))" --timeout 600 -LE e2e || die "unit tests failed"
  step_done "unit tests (ctest -LE e2e)"
  # An end-to-end test mostly waits on its desktop (about a tenth of a core
  # each, measured): four a core, up to 16, with each test's PROCESSORS
  # counted (tests/e2e/CMakeLists.txt). On four cores or fewer three a core:
  # there the sanitizer build's start-ups and the compositors' own work
  # leave too little room beside a test that waits on a window manager.
  local per_core=4
  if ((JOBS <= 4)); then
    per_core=3
  fi
  local e2e_jobs=$((JOBS * per_core > 16 ? 16 : JOBS * per_core))
  say "running the end-to-end tests, $e2e_jobs at a time"
  ctest --test-dir build/test --output-on-failure -j "$e2e_jobs" --timeout 600 -L e2e || die "end-to-end tests failed"
  step_done "end-to-end tests (ctest -L e2e)"
  say "timeline:"
  printf '[setup] %s\n' "${timeline[@]}"
  say "all tests passed in $((SECONDS - began)) s"
}

# Sourced (by the tests of the progress lines), it defines the functions only.
if (return 0 2>/dev/null); then
  return 0
fi

case "${1:-}" in
  run) cmd_run ;;
  test) cmd_test ;;
  *) echo "usage: ./setup.sh run | test" >&2; exit 2 ;;
esac
