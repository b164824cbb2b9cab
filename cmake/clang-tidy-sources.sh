#!/bin/sh
# Runs clang-tidy as CMake calls it for one compile (<tidy options> <source>
# -- <compile command>), except on the sources that Qt's moc and rcc write
# into the build tree, given as the first argument: they are not the
# project's code.
build_dir="$1"
shift
source=""
for arg in "$@"; do
  [ "$arg" = "--" ] && break
  source="$arg"
done
case "$source" in
  "$build_dir"/*) exit 0 ;;
esac
exec "$@"
