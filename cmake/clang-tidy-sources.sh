#!/bin/sh
# Runs clang-tidy as CMake calls it for one compile (<tidy options> <source>
# -- <compile command>), except on the sources that Qt's moc and rcc write
# into the build tree, given as the first argument: they are not the
# project's code. The precompiled header that the compile command forces in
# (-include <build tree>/.../cmake_pch.hxx) is left out, so that clang-tidy
# reads the source with only its own includes (and GCC's precompiled file
# is no use to clang).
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
count=$#
while [ "$count" -gt 0 ]; do
  arg="$1"
  shift
  count=$((count - 1))
  if [ "$arg" = "-include" ] && [ "$count" -gt 0 ]; then
    case "$1" in
      "$build_dir"/*/cmake_pch.hxx)
        shift
        count=$((count - 1))
        continue
        ;;
    esac
  fi
  set -- "$@" "$arg"
done
exec "$@"
