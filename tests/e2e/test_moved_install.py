"""A moved installation: the build tree installed with `cmake --install
--prefix` into a scratch folder other than the prefix it was configured for
(so no compiled-in folder holds its files) finds its help viewer and its
help files from the executable's own folder: F1 in the clock window opens
the help at the clock window's topic, and no box says the engine cannot be
loaded. The plain install carries no Debian changelog or copyright file
(those are the packager's) and no RPATH or RUNPATH in any binary."""

import os
import shutil
import subprocess
import tempfile

from desktop import Desktop, check, elf_search_paths, fail, wait_until


def configured_prefix(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_INSTALL_PREFIX:"):
                return line.split("=", 1)[1].strip()
    fail("CMAKE_INSTALL_PREFIX not in CMakeCache.txt")


def check_plain_install(prefix):
    for name in ("changelog.gz", "changelog.Debian.gz", "copyright"):
        path = os.path.join(prefix, "share", "doc", "wekkary", name)
        check(not os.path.exists(path), "the plain install ships the package's " + path)
    binaries = 0
    for folder, _, names in os.walk(prefix):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                if f.read(4) != b"\x7fELF":
                    continue
            binaries += 1
            check(elf_search_paths(path) == [], "%s carries RPATH/RUNPATH %s" % (path, elf_search_paths(path)))
    check(binaries == 3, "expected 3 installed binaries, found %d" % binaries)


def main():
    build_dir = os.environ["WEKKARY_BINARY_DIR"]
    scratch = tempfile.mkdtemp(prefix="wekkary-moved-")
    try:
        prefix = os.path.join(scratch, "opt", "x")
        check(os.path.realpath(prefix) != os.path.realpath(configured_prefix(build_dir)),
              "the scratch prefix is the configured one")
        result = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                                capture_output=True, text=True, timeout=120)
        check(result.returncode == 0, "cmake --install failed:\n" + result.stdout + result.stderr)
        program = os.path.join(prefix, "bin", "wekkary")
        check(os.access(program, os.X_OK), "no installed program " + program)
        viewers = [os.path.join(folder, name) for folder, _, names in os.walk(os.path.join(prefix, "lib"))
                   for name in names if name == "wekkary-help"]
        check(len(viewers) == 1, "expected one installed help viewer, got %s" % viewers)
        check(os.access(viewers[0], os.X_OK), "the installed help viewer is not executable")
        print("installed to " + prefix + "; help viewer " + os.path.relpath(viewers[0], prefix))
        check_plain_install(prefix)

        with Desktop() as d:
            app = d.start(program=program, env={"WEKKARY_TEST_PRINT_BOXES": "1", "XDG_DATA_DIRS": scratch})
            clock = d.wait_window("Dovrenix")
            d.key(clock, "F1")
            found = wait_until(lambda: d.find_windows("The clock window - Help") or app.boxes(), 20)
            check(found, "F1 showed neither the help nor a box")
            check(app.boxes() == [], "F1 in the moved install gave a box: %s" % app.boxes())
            check(d.find_windows("The clock window - Help"), "no help window after F1")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("moved install ok")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
