"""The Debian package: cpack builds wekkary_1.0_<architecture>.deb from this build tree
into a scratch folder; its control fields declare the run-time dependencies;
lintian --pedantic reports no error and no warning on it (only the missing
maintainer address when the build was given none); unpacked into a scratch
root it holds the stripped program, help viewer and sound player (none with
an RPATH or RUNPATH), the help files, the
desktop entry, the theme icons (the scalable one too), the AppStream
description, the manual page (whose FILES name the installed help files,
help viewer and sound player), the changelog and the copyright file; the
desktop entry and the AppStream file pass their validators (--pedantic)."""

import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from desktop import check, elf_search_paths

THEME_SIZES = (16, 32, 48, 64, 128, 256)
# Loaded at run time, not linked: the scan cannot see them.
DECLARED = ("fonts-liberation", "libcanberra-pulse", "sound-theme-freedesktop", "libqt6sql6-sqlite")
# Found by the shared-library scan of the executable, of the help viewer
# (libqt6help6) and of the sound player (libcanberra0), not written by hand.
SCANNED = ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6help6", "libcanberra0")
METAINFO = "com.quenfold.wekkary.metainfo.xml"
PACKAGE_PREFIX = "/usr"
# What lintian says of a package whose maintainer has no e-mail address: the
# makers publish none, so a build that was given none (see
# cmake/PackageMaintainer.cmake) may show these and nothing else.
NO_ADDRESS_TAGS = ("malformed-contact", "syntax-error-in-debian-changelog")
# A tree configured for another prefix has its viewer in lib/wekkary, not in
# Debian's lib/<triplet>/wekkary; packed for /usr, CPack then adds ldconfig
# calls that a tree configured for /usr does not get.
OTHER_PREFIX_TAGS = ("maintscript-calls-ldconfig",)


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    return result.returncode, result.stdout + result.stderr


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", path + " is not a PNG")
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                entry[key] = value
    return entry


def architecture():
    rc, output = run(["dpkg", "--print-architecture"])
    check(rc == 0, "dpkg --print-architecture failed:\n" + output)
    return output.strip()


def build_package(build_dir, out_dir):
    # Packaged for /usr, Debian's own layout, whatever prefix this tree was
    # configured for: the program finds its files from its own folder.
    rc, output = run(["cpack", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", out_dir,
                      "-D", "CPACK_PACKAGING_INSTALL_PREFIX=" + PACKAGE_PREFIX], cwd=build_dir, timeout=240)
    check(rc == 0, "cpack failed:\n" + output)
    debs = [name for name in os.listdir(out_dir) if name.endswith(".deb")]
    expected = "wekkary_1.0_%s.deb" % architecture()
    check(debs == [expected], "expected only %s, got %s" % (expected, debs))
    return os.path.join(out_dir, debs[0])


def check_control(deb):
    rc, output = run(["dpkg-deb", "-f", deb, "Package", "Version", "Architecture", "Depends", "Maintainer"])
    check(rc == 0, "dpkg-deb -f failed:\n" + output)
    fields = dict(line.split(": ", 1) for line in output.splitlines() if ": " in line)
    check(fields.get("Package") == "wekkary", "Package field: %r" % fields.get("Package"))
    check(fields.get("Version") == "1.0", "Version field: %r" % fields.get("Version"))
    check(fields.get("Architecture") == architecture(), "Architecture field: %r" % fields.get("Architecture"))
    check(fields.get("Maintainer"), "no Maintainer field")
    check("example" not in fields["Maintainer"], "a placeholder Maintainer: " + fields["Maintainer"])
    depends = [re.split(r"[ (]", item.strip())[0] for item in fields.get("Depends", "").split(",")]
    for name in DECLARED + SCANNED:
        check(name in depends, "Depends lacks %s: %s" % (name, fields.get("Depends")))
    print("Depends: " + fields["Depends"])
    return fields["Maintainer"]


def configured_prefix(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_INSTALL_PREFIX:"):
                return line.split("=", 1)[1].strip()
    return ""


def check_lintian(deb, maintainer, build_dir):
    rc, output = run(["lintian", "--pedantic", "--tag-display-limit", "0", deb], timeout=240)
    print(output.strip())
    lines = [line for line in output.splitlines() if re.match(r"[EW]: ", line)]
    allowed = ()
    has_address = re.search(r"<[^@<>]+@[^@<>]+>$", maintainer) is not None
    if not has_address:
        print("the maintainer %r has no address: lintian may report %s" % (maintainer, ", ".join(NO_ADDRESS_TAGS)))
        allowed += NO_ADDRESS_TAGS
    if configured_prefix(build_dir) != PACKAGE_PREFIX:
        print("this tree is configured for %s, not %s: lintian may report %s"
              % (configured_prefix(build_dir), PACKAGE_PREFIX, ", ".join(OTHER_PREFIX_TAGS)))
        allowed += OTHER_PREFIX_TAGS
    lines = [line for line in lines if line.split()[2] not in allowed]
    check(lines == [], "lintian reports errors or warnings:\n" + "\n".join(lines))
    check(rc == 0 or not has_address, "lintian failed (%d):\n%s" % (rc, output))


def check_files(root, prefix, build_dir):
    base = os.path.join(root, prefix.lstrip("/"))
    program = os.path.join(base, "bin", "wekkary")
    check(os.path.isfile(program) and os.access(program, os.X_OK), "no executable " + program)
    rc, kind = run(["file", "-b", program])
    check(rc == 0 and "ELF 64-bit" in kind, "bin/wekkary is not an ELF executable: " + kind)
    check(", stripped" in kind, "bin/wekkary is not stripped: " + kind)
    check(elf_search_paths(program) == [], "bin/wekkary carries RPATH/RUNPATH %s" % elf_search_paths(program))
    # The help viewer and the sound player, in the companion folder the
    # program looks in, not on PATH.
    check(not glob.glob(os.path.join(base, "lib", "**", "libwekkary-help.so"), recursive=True),
          "the package still ships the help engine module")
    for name in ("wekkary-help", "wekkary-bell"):
        found = glob.glob(os.path.join(base, "lib", "**", "wekkary", name), recursive=True)
        check(len(found) == 1, "expected one %s under lib/, got %s" % (name, found))
        check(not os.path.exists(os.path.join(base, "bin", name)), name + " is on PATH")
        check(os.access(found[0], os.X_OK), found[0] + " is not executable")
        rc, kind = run(["file", "-b", found[0]])
        check(rc == 0 and "ELF 64-bit" in kind and "executable" in kind, found[0] + " is not an executable: " + kind)
        check(", stripped" in kind, found[0] + " is not stripped: " + kind)
        check(elf_search_paths(found[0]) == [], "%s carries RPATH/RUNPATH %s" % (found[0], elf_search_paths(found[0])))
    check_documents(base, configured_prefix(build_dir))
    for name in ("WEKKARY.HLP", "WEKKARY.GID"):
        path = os.path.join(base, "share", "wekkary", name)
        check(os.path.isfile(path) and os.path.getsize(path) > 0, "no help file " + path)
    for size in THEME_SIZES:
        path = os.path.join(base, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "wekkary.png")
        check(os.path.isfile(path), "no theme icon " + path)
        check(png_size(path) == (size, size), "%s is %s, not %dx%d" % (path, png_size(path), size, size))
    scalable = os.path.join(base, "share", "icons", "hicolor", "scalable", "apps", "wekkary.svg")
    check(os.path.isfile(scalable), "no scalable theme icon " + scalable)
    with open(scalable, encoding="utf-8") as f:
        check("<svg" in f.read(), scalable + " is not an SVG drawing")

    desktop = os.path.join(base, "share", "applications", "wekkary.desktop")
    check(os.path.isfile(desktop), "no desktop entry " + desktop)
    rc, output = run(["desktop-file-validate", desktop])
    check(rc == 0 and not output.strip(), "desktop-file-validate:\n" + output)
    entry = desktop_entry(desktop)
    expected = {"Type": "Application", "Name": "Wekkary", "Exec": "wekkary", "Icon": "wekkary",
                "Categories": "Utility;Clock;", "StartupNotify": "true"}
    for key, value in expected.items():
        check(entry.get(key) == value, "desktop entry %s=%r, expected %r" % (key, entry.get(key), value))
    check(entry.get("Comment"), "desktop entry has no Comment")

    metainfo = os.path.join(base, "share", "metainfo", METAINFO)
    check(os.path.isfile(metainfo), "no AppStream file " + metainfo)
    rc, output = run(["appstreamcli", "validate", "--pedantic", "--no-net", metainfo])
    check(rc == 0, "appstreamcli validate --pedantic:\n" + output)
    with open(metainfo, encoding="utf-8") as f:
        text = f.read()
    check('<launchable type="desktop-id">wekkary.desktop</launchable>' in text,
          "the AppStream file does not launch wekkary.desktop")
    check("<project_license>GPL-3.0-or-later</project_license>" in text, "no GPL-3.0-or-later in " + metainfo)
    check("example." not in text, "a placeholder address in " + metainfo)

    # Nothing else: no test programs, nothing outside the prefix.
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            check(path.startswith(base + os.sep), "file outside the prefix: " + path)
    listed = sorted(os.listdir(os.path.join(base, "bin")))
    check(listed == ["wekkary"], "bin holds more than the program: %s" % listed)


def check_documents(base, configured):
    """The copyright file (Debian's machine-readable format, GPL-3+), the
    changelog and the manual page, compressed as Debian wants them."""
    doc = os.path.join(base, "share", "doc", "wekkary")
    copyright_path = os.path.join(doc, "copyright")
    check(os.path.isfile(copyright_path), "no copyright file " + copyright_path)
    with open(copyright_path, encoding="utf-8") as f:
        text = f.read()
    check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
          "the copyright file is not in copyright-format 1.0")
    check("Copyright: 2026 Quenfold Software" in text and "License: GPL-3+" in text,
          "the copyright file does not name the makers and GPL-3+")
    check_manual_page(base, configured)
    for path, first in ((os.path.join(doc, "changelog.gz"), b"wekkary (1.0)"),
                        (os.path.join(base, "share", "man", "man1", "wekkary.1.gz"), b".TH WEKKARY 1")):
        check(os.path.isfile(path), "no " + path)
        with gzip.open(path) as f:
            check(f.read().startswith(first), "%s does not begin with %r" % (path, first))


def check_manual_page(base, configured):
    """The manual page as man shows it: FILES names the help files, the help
    viewer and the sound player where an install for the configured prefix
    puts them, and nothing the package does not ship."""
    page = os.path.join(base, "share", "man", "man1", "wekkary.1.gz")
    rc, text = run(["man", "-l", page], env=dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8"))
    check(rc == 0, "man -l failed:\n" + text)
    files = text.split("\nFILES\n", 1)[-1].split("\nSEE ALSO\n", 1)[0]
    check(files != text, "the manual page has no FILES section:\n" + text)
    viewers = glob.glob(os.path.join(base, "lib", "**", "wekkary", "wekkary-help"), recursive=True)
    check(len(viewers) == 1, "expected one help viewer, got %s" % viewers)
    companions = os.path.join(configured, os.path.relpath(os.path.dirname(viewers[0]), base))
    help_files = os.path.join(configured, "share", "wekkary")
    for path in ("%s/WEKKARY.HLP, %s/WEKKARY.GID" % (help_files, help_files),
                 companions + "/wekkary-help", companions + "/wekkary-bell"):
        check(path in files, "the manual page's FILES does not name %s:\n%s" % (path, files))
    for stale in ("libwekkary-help.so", " ,"):
        check(stale not in files, "the manual page's FILES holds %r:\n%s" % (stale, files))
    print("manual page FILES:\n" + files.rstrip())


def main():
    build_dir = os.environ.get("WEKKARY_BINARY_DIR")
    if not build_dir:
        sys.exit("WEKKARY_BINARY_DIR is not set")
    for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps", "file", "desktop-file-validate", "appstreamcli", "lintian"):
        check(shutil.which(tool), tool + " is not installed")
    scratch = tempfile.mkdtemp(prefix="wekkary-package-")
    try:
        deb = build_package(build_dir, os.path.join(scratch, "out"))
        maintainer = check_control(deb)
        check_lintian(deb, maintainer, build_dir)
        root = os.path.join(scratch, "root")
        rc, output = run(["dpkg-deb", "-x", deb, root])
        check(rc == 0, "dpkg-deb -x failed:\n" + output)
        check_files(root, PACKAGE_PREFIX, build_dir)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("package ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
