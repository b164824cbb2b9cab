#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each one for SECONDS
# (default 600) on a scratch copy of its seed corpus, all targets at once.
# Exits non-zero when any target found a crash, a leak, a sanitizer report or a
# hang; prints executions per second and coverage for each target.
#   tools/fuzz.sh        ten minutes each
#   tools/fuzz.sh 30     the short run of the test command
set -euo pipefail

seconds="${1:-600}"
case "$seconds" in ''|*[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dir=build/fuzz
say() { printf '[fuzz] %s\n' "$*"; }

say "configuring $dir with clang"
cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DWEKKARY_FUZZ=ON -DWEKKARY_TESTS=OFF -DWEKKARY_FUZZ_SECONDS="$seconds" >/dev/null
say "building the fuzz targets"
cmake --build "$dir" --target fuzz_all -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"

say "running each target for $seconds s"
status=0
ctest --test-dir "$dir/fuzz" -L fuzz -j 4 --no-tests=error --output-on-failure || status=$?

for log in "$dir"/fuzz/work/*/log; do
  [ -f "$log" ] || continue
  target="$(basename "$(dirname "$log")")"
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  rate="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  rss="$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  cov="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 || true)"
  crashes="$(find "$(dirname "$log")/artifacts" -type f | wc -l)"
  say "$target: ${execs:-?} runs, ${rate:-?} exec/s, ${cov:-cov: ?}, peak ${rss:-?} MB, $crashes artifacts"
done
[ "$status" -eq 0 ] || { say "a fuzz target failed: see the artifacts under $dir/fuzz/work/"; exit 1; }
say "no faults found"
