#!/usr/bin/python3
"""Fails when a C++ source of the program or of its tests is compiled by no
target, or a tests/e2e/test_*.py script is no CTest test. The CMake files name
each source, so a file left out of them would otherwise not be built or run,
without any message.
  tools/check_sources_listed.py SOURCE_DIR BUILD_DIR
"""

import json
import os
import re
import sys

# Folders whose C++ sources a full build compiles (bench/ and fuzz/ have
# builds of their own).
BUILT_FOLDERS = ["app", "core", "help", "platform", "src", "tests", "ui"]


def unbuilt_sources(source_dir, build_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        compiled = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in json.load(f)}
    missing = []
    for folder in BUILT_FOLDERS:
        for root, _, files in os.walk(os.path.join(source_dir, folder)):
            for name in files:
                path = os.path.realpath(os.path.join(root, name))
                if name.endswith(".cpp") and path not in compiled:
                    missing.append(os.path.relpath(path, source_dir))
    return missing


def unlisted_e2e_scripts(source_dir, build_dir):
    # The tests CMake wrote for tests/e2e (read from the file rather than from
    # ctest -N, which would overwrite the log of the ctest run this is part of);
    # none in a build without them (WEKKARY_E2E_TESTS=OFF).
    tests_file = os.path.join(build_dir, "tests", "e2e", "CTestTestfile.cmake")
    if not os.path.exists(tests_file):
        print("no end-to-end tests in this build: their scripts are not checked")
        return []
    with open(tests_file, encoding="utf-8") as f:
        text = f.read()
    names = set(re.findall(r"^add_test\((?:\[=*\[)?([A-Za-z0-9_]+)", text, re.MULTILINE))
    # A table run once per window manager is e2e_<stem>_<window manager>, the
    # window manager named in its WEKKARY_WMS (or WEKKARY_TEST_COMPOSITORS).
    for name, wm in re.findall(r"^set_tests_properties\((?:\[=*\[)?([A-Za-z0-9_]+).*?"
                               r"(?:WEKKARY_WMS|WEKKARY_TEST_COMPOSITORS)=([a-z0-9-]+)", text, re.MULTILINE):
        suffix = "_" + wm.replace("-", "_")
        if name.endswith(suffix):
            names.add(name[:-len(suffix)])
    scripts = os.listdir(os.path.join(source_dir, "tests", "e2e"))
    return [f"tests/e2e/{s}" for s in sorted(scripts)
            if s.startswith("test_") and s.endswith(".py") and f"e2e_{s[:-3]}" not in names]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source_dir, build_dir = sys.argv[1:]
    missing = sorted(unbuilt_sources(source_dir, build_dir)) + unlisted_e2e_scripts(source_dir, build_dir)
    for path in missing:
        print(f"{path} is in no CMakeLists.txt list")
    sys.exit(1 if missing else 0)


main()
