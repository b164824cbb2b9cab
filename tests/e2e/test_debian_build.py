"""A distribution's package build: the example debian/ folder
(packaging/debian) in a scratch copy of the source tree, built with
`dpkg-buildpackage -us -uc -b` as a maintainer would, with no override of
the project's own choices. Checked:
- the distribution's flags (dpkg-buildflags, hardening=+all) reach every
  compile line, and no flag of the project's comes after them to lower them;
  the binaries are position independent with relro and bind-now;
- the test step runs in a build without tests (the test target exists);
- no RPATH or RUNPATH on the packaged binaries; the package holds the
  packager's changelog and copyright, not the project's own Debian ones;
- nothing is written outside the tree: HOME is an empty folder that stays
  empty, XDG_RUNTIME_DIR and TMPDIR are unset, and /tmp and /var/tmp are
  private empty folders for the build (a mount namespace; where that cannot
  be made, TMPDIR points at a watched folder instead) that stay empty;
- the build's output has no warning from qhelpgenerator, and none from the
  compiler, whose lines for the project's own sources carry the warnings
  every build has (-Wconversion -Wsign-conversion -Wshadow);
- lintian --pedantic on the .changes reports nothing upstream could fix.
For time, the package is built with DEB_BUILD_OPTIONS=nocheck (no unit
tests built); dh_auto_test then runs once on that tree. Also, a Release
configuration given a distribution's flags (with -D_FORTIFY_SOURCE=3, as
newer dpkg gives) keeps the builder's -O2 and fortify level on every compile
line, while the project's own Release build (no builder flags) is built
for size (-Os) with its own hardening."""

import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

from desktop import check, elf_search_paths, fail

# The warnings every build has, beyond -Wall -Wextra -Wpedantic.
STRICT_WARNINGS = ["-Wconversion", "-Wsign-conversion", "-Wshadow"]

# What lintian may say of the example that only the packager can change: its
# placeholder name and address, and the Debian-archive matters of a first upload.
PACKAGER_TAGS = {
    "initial-upload-closes-no-bugs",  # the ITP bug is the packager's
    "no-homepage-field",  # the makers publish no home page
    "debian-watch-file-is-missing",  # nor a download location
    "upstream-metadata-file-is-missing",
}
# Tags of these severities count (info and pedantic ones are shown only).
COUNTED = ("E", "W")


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    return result.returncode, result.stdout + result.stderr


def copy_source(source_dir, dest):
    """The source tree as a distribution gets it: the files git knows (also
    the ones not yet committed), without build trees."""
    rc, top = run(["git", "-C", source_dir, "rev-parse", "--show-toplevel"])
    if rc == 0 and os.path.realpath(top.strip()) == os.path.realpath(source_dir):
        rc, listing = run(["git", "-C", source_dir, "ls-files", "-z", "-co", "--exclude-standard"])
    if rc == 0 and os.path.realpath(top.strip()) == os.path.realpath(source_dir):
        names = [n for n in listing.split("\0") if n and not n.startswith("build/")]
    else:
        names = []
        for folder, dirs, files in os.walk(source_dir):
            dirs[:] = [d for d in dirs if d not in (".git", "build") and
                       not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
            names += [os.path.relpath(os.path.join(folder, f), source_dir) for f in files]
    for name in names:
        src = os.path.join(source_dir, name)
        if not os.path.isfile(src):
            continue  # deleted in the work tree
        target = os.path.join(dest, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(src, target)
    check(os.path.isfile(os.path.join(dest, "CMakeLists.txt")), "the copy has no CMakeLists.txt")
    shutil.copytree(os.path.join(source_dir, "packaging", "debian"), os.path.join(dest, "debian"))


def build_flags(src, env):
    flags = {}
    for name in ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS"):
        rc, value = run(["dpkg-buildflags", "--get", name], cwd=src, env=env)
        check(rc == 0, "dpkg-buildflags --get %s failed:\n%s" % (name, value))
        flags[name] = shlex.split(value)
    return flags


def last_of(words, pattern):
    found = [w for w in words if re.fullmatch(pattern, w)]
    return found[-1] if found else None


def check_compile_lines(build_dir, flags, what):
    """Every compile line holds the builder's flags, and the last optimisation
    level, fortify level and stack protector on it are the builder's."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    check(len(entries) > 50, "%s: only %d compile lines" % (what, len(entries)))
    for entry in entries:
        words = shlex.split(entry["command"])
        expected = flags["CFLAGS" if entry["file"].endswith(".c") else "CXXFLAGS"] + flags["CPPFLAGS"]
        missing = [w for w in expected if w not in words]
        check(not missing, "%s: %s is compiled without %s:\n%s" % (what, entry["file"], missing, entry["command"]))
        for pattern in (r"-O.*", r"-[DU]_FORTIFY_SOURCE(=.*)?", r"-f(no-)?stack-protector.*"):
            want = last_of(expected, pattern)
            got = last_of(words, pattern)
            check(got == want, "%s: the last %s on the line for %s is %s, not the builder's %s"
                  % (what, pattern, entry["file"], got, want))
    print("%s: the expected flags stand, last of their kind, on all %d compile lines" % (what, len(entries)))


def check_strict_warnings(build_dir, output):
    """The project's own sources (not those moc and rcc write into the build
    tree) compile with the warnings every build has, and the compiler warns of
    nothing."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    inside = os.path.realpath(build_dir) + os.sep
    own = [e for e in entries if not os.path.realpath(os.path.join(e["directory"], e["file"])).startswith(inside)]
    check(len(own) > 50, "only %d compile lines for the project's own sources" % len(own))
    for entry in own:
        missing = [w for w in STRICT_WARNINGS if w not in shlex.split(entry["command"])]
        check(not missing, "%s is compiled without %s" % (entry["file"], missing))
    warnings = re.findall(r"^\S+:\d+:\d+: warning: .*$", output, re.MULTILINE)
    check(not warnings, "the compiler warns in the package build:\n" + "\n".join(warnings[:20]))
    print("the package build: %d own sources with %s, no compiler warning" % (len(own), " ".join(STRICT_WARNINGS)))


def elf_files(root):
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    yield path


def check_package(deb, scratch):
    root = os.path.join(scratch, "unpacked")
    rc, output = run(["dpkg-deb", "-x", deb, root])
    check(rc == 0, "dpkg-deb -x failed:\n" + output)
    binaries = list(elf_files(root))
    names = sorted(os.path.basename(b) for b in binaries)
    check(names == ["wekkary", "wekkary-bell", "wekkary-help"], "the package's binaries: %s" % names)
    for path in binaries:
        check(elf_search_paths(path) == [], "%s carries RPATH/RUNPATH %s" % (path, elf_search_paths(path)))
        _, header = run(["readelf", "-h", "-l", "-d", path])
        check("Position-Independent Executable" in header, path + " is not position independent")
        check("GNU_RELRO" in header, path + " has no relro segment")
        check(re.search(r"\(FLAGS\).*BIND_NOW", header) or re.search(r"\(FLAGS_1\).*NOW", header),
              path + " is not bound at load time")
    doc = os.path.join(root, "usr", "share", "doc", "wekkary")
    listed = sorted(os.listdir(doc))
    check(listed == ["changelog.Debian.gz", "copyright"], "usr/share/doc/wekkary holds %s" % listed)
    with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
        check("Files: debian/*" in f.read(), "the copyright file is not the packager's")
    print("package: %s, no RUNPATH, PIE, relro, bind-now; documents %s" % (", ".join(names), listed))


def check_lintian(changes):
    rc, output = run(["lintian", "--pedantic", "--display-info", "--tag-display-limit", "0", changes],
                     timeout=600)
    print(output.strip())
    counted = []
    for line in output.splitlines():
        match = re.match(r"([EWIPX]): \S+: (\S+)", line)
        if match and match.group(1) in COUNTED and match.group(2) not in PACKAGER_TAGS:
            counted.append(line)
    check(counted == [], "lintian reports what upstream could fix:\n" + "\n".join(counted))


def watched_environment(scratch):
    env = {key: value for key, value in os.environ.items()
           if key not in ("XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP", "MAKEFLAGS", "MFLAGS", "DESTDIR")
           and not key.startswith(("DEB_", "DH_", "CTEST_", "ASAN_", "WEKKARY_"))}
    home = os.path.join(scratch, "home")
    os.mkdir(home)
    env.update(HOME=home, LC_ALL="C.UTF-8", DEB_BUILD_MAINT_OPTIONS="hardening=+all")
    return env, home


def private_tmp_works():
    rc, _ = run(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                 "mount -t tmpfs tmpfs /tmp && mount -t tmpfs tmpfs /var/tmp"])
    return rc == 0


def build(src, scratch, env):
    """dpkg-buildpackage, then dh_auto_test on the built tree; returns the
    combined output and what was left in the temporary folders."""
    jobs = min(len(os.sched_getaffinity(0)), 8)
    log = os.path.join(scratch, "build.log")
    left = os.path.join(scratch, "left-in-tmp.txt")
    scratch = os.path.realpath(scratch)
    script = ("cd %s && DEB_BUILD_OPTIONS='nocheck parallel=%d' dpkg-buildpackage -us -uc -b >%s 2>&1 || exit 10; "
              "DEB_BUILD_OPTIONS='parallel=%d' dh_auto_test >>%s 2>&1 || exit 11; "
              "find %%s -mindepth 1 -path %s -prune -o -print >%s" %
              (shlex.quote(src), jobs, shlex.quote(log), jobs, shlex.quote(log), shlex.quote(scratch),
               shlex.quote(left)))
    if private_tmp_works():
        watched = "/tmp /var/tmp"
        mounts = "mount -t tmpfs tmpfs /tmp && mount -t tmpfs tmpfs /var/tmp && "
        if scratch.startswith(("/tmp/", "/var/tmp/")):
            # The source tree itself is in a temporary folder: it is held on a
            # private mount while the empty ones cover /tmp and /var/tmp, then
            # put back at its own path.
            q = shlex.quote(scratch)
            mounts = ("mount -t tmpfs tmpfs /mnt && mkdir /mnt/scratch && mount --bind %s /mnt/scratch && %s"
                      "mkdir -p %s && mount --bind /mnt/scratch %s && " % (q, mounts, q, q))
        command = ["unshare", "--mount", "--propagation", "private", "sh", "-c", mounts + script % watched]
        print("building with a private, empty /tmp and /var/tmp")
    else:
        tmp = os.path.join(scratch, "tmp")
        os.mkdir(tmp)
        env = dict(env, TMPDIR=tmp)
        watched = shlex.quote(tmp)
        command = ["sh", "-c", script % watched]
        print("no mount namespace here: building with TMPDIR at a watched folder")
    result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, timeout=1500)
    with open(log, encoding="utf-8", errors="replace") as f:
        output = f.read()
    if result.returncode == 10:
        fail("dpkg-buildpackage failed:\n" + output[-6000:])
    if result.returncode == 11:
        fail("dh_auto_test failed on the built tree:\n" + output[-3000:])
    check(result.returncode == 0, "the build script failed (%d):\n%s" % (result.returncode, output[-3000:]))
    with open(left, encoding="utf-8") as f:
        # The folders that lead to the source tree, when it is under /tmp, are the test's own.
        leftovers = [path for path in f.read().split() if not scratch.startswith(path + "/")]
    return output, leftovers, watched


def check_release_flags(source_dir, scratch, flags):
    """A Release configuration of the source tree, with and without a
    builder's flags (configure only: the compile lines are what counts)."""
    newer = {name: [re.sub(r"^-D_FORTIFY_SOURCE=\d$", "-D_FORTIFY_SOURCE=3", w) for w in words]
             for name, words in flags.items()}
    env = {k: v for k, v in os.environ.items() if k not in ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS")}
    builder = dict(env, CFLAGS=" ".join(newer["CFLAGS"] + newer["CPPFLAGS"]),
                   CXXFLAGS=" ".join(newer["CXXFLAGS"] + newer["CPPFLAGS"]), LDFLAGS=" ".join(newer["LDFLAGS"]))
    for name, run_env in (("release-builder", builder), ("release-own", env)):
        build_dir = os.path.join(scratch, name)
        rc, output = run(["cmake", "-S", source_dir, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                          "-DWEKKARY_TESTS=OFF"], env=run_env, timeout=300)
        check(rc == 0, "cmake configure (%s) failed:\n%s" % (name, output))
        if name == "release-builder":
            check_compile_lines(build_dir, newer, "Release with a builder's flags")
            continue
        own = {"CFLAGS": ["-Os"], "CXXFLAGS": ["-Os", "-ffunction-sections", "-fdata-sections",
                                               "-fstack-protector-strong"], "CPPFLAGS": ["-D_FORTIFY_SOURCE=2"]}
        check_compile_lines(build_dir, own, "the project's own Release build")


def main():
    source_dir = os.environ.get("WEKKARY_SOURCE_DIR")
    build_dir = os.environ.get("WEKKARY_BINARY_DIR")
    check(source_dir and build_dir, "WEKKARY_SOURCE_DIR and WEKKARY_BINARY_DIR must be set")
    for tool in ("dpkg-buildpackage", "dh", "dpkg-buildflags", "dpkg-checkbuilddeps", "lintian", "readelf"):
        check(shutil.which(tool), tool + " is not installed")
    scratch = tempfile.mkdtemp(prefix="debian-build-", dir=build_dir)
    try:
        src = os.path.join(scratch, "wekkary")
        copy_source(source_dir, src)
        rc, output = run(["dpkg-checkbuilddeps"], cwd=src)
        check(rc == 0, "the build dependencies are not installed:\n" + output)
        env, home = watched_environment(scratch)
        flags = build_flags(src, env)
        output, leftovers, watched = build(src, scratch, env)
        print("built; the test step ran: " + (re.findall(r"^.*(?:No tests were found|tests passed).*$", output,
                                                           re.MULTILINE) or ["?"])[-1].strip())
        check(re.search(r"No tests were found|tests passed", output), "dh_auto_test ran no ctest:\n" + output[-2000:])
        check(leftovers == [], "the build left files in %s: %s" % (watched, leftovers))
        check(os.listdir(home) == [], "the build wrote into HOME: %s" % os.listdir(home))
        for noise in ("XDG_RUNTIME_DIR not set", "Reading collection config file", "Creating collection file",
                      "/tmp/runtime-"):
            check(noise not in output, "the build's output holds %r" % noise)
        multiarch = run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"])[1].strip()
        check_compile_lines(os.path.join(src, "obj-" + multiarch), flags, "the package build")
        check_strict_warnings(os.path.join(src, "obj-" + multiarch), output)

        arch = run(["dpkg", "--print-architecture"])[1].strip()
        artefacts = sorted(n for n in os.listdir(scratch) if n.startswith("wekkary"))
        expected = sorted(["wekkary", "wekkary_1.0-1_%s.deb" % arch, "wekkary-dbgsym_1.0-1_%s.deb" % arch,
                           "wekkary_1.0-1_%s.buildinfo" % arch, "wekkary_1.0-1_%s.changes" % arch])
        check(artefacts == expected, "the build made %s, expected %s" % (artefacts, expected))
        check_package(os.path.join(scratch, "wekkary_1.0-1_%s.deb" % arch), scratch)
        check_lintian(os.path.join(scratch, "wekkary_1.0-1_%s.changes" % arch))
        check_release_flags(source_dir, scratch, flags)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("debian build ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
