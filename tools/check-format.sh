#!/bin/sh
# Checks that every C++ file of the project is formatted as .clang-format says.
# Prints the files that differ and exits 1 when there are any.
set -eu
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "check-format: clang-format-14 is not installed" >&2; exit 2; }
differ=0
for file in $(git ls-files '*.cpp' '*.h'); do
  if ! "$format" --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (clang-format-14 -i $file)"
    differ=1
  fi
done
exit $differ
