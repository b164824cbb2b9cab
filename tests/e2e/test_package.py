"""The Debian package: cpack builds wekkary_1.0_amd64.deb from this build tree
into a scratch folder; its control fields declare the run-time dependencies;
unpacked into a scratch root it holds the program, the help files, the desktop
entry, the theme icons and the AppStream description, and the last two pass
their validators."""

import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from desktop import check, fail

THEME_SIZES = (16, 32, 48, 64, 128, 256)
# libcanberra0 is loaded at run time, not linked: the scan cannot see it.
DECLARED = ("fonts-liberation", "libcanberra0", "libcanberra-pulse", "sound-theme-freedesktop", "libqt6sql6-sqlite")
# Found by the shared-library scan of the executable and of the help engine
# module (libqt6help6), not written by hand.
SCANNED = ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6help6")
METAINFO = "com.quenfold.wekkary.metainfo.xml"


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    return result.returncode, result.stdout + result.stderr


def install_prefix(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_INSTALL_PREFIX:"):
                return line.split("=", 1)[1].strip()
    fail("CMAKE_INSTALL_PREFIX not in CMakeCache.txt")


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


def build_package(build_dir, out_dir):
    rc, output = run(["cpack", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", out_dir],
                     cwd=build_dir, timeout=240)
    check(rc == 0, "cpack failed:\n" + output)
    debs = [name for name in os.listdir(out_dir) if name.endswith(".deb")]
    check(debs == ["wekkary_1.0_amd64.deb"], "expected only wekkary_1.0_amd64.deb, got %s" % debs)
    return os.path.join(out_dir, debs[0])


def check_control(deb):
    rc, output = run(["dpkg-deb", "-f", deb, "Package", "Version", "Architecture", "Depends", "Maintainer"])
    check(rc == 0, "dpkg-deb -f failed:\n" + output)
    fields = dict(line.split(": ", 1) for line in output.splitlines() if ": " in line)
    check(fields.get("Package") == "wekkary", "Package field: %r" % fields.get("Package"))
    check(fields.get("Version") == "1.0", "Version field: %r" % fields.get("Version"))
    check(fields.get("Architecture") == "amd64", "Architecture field: %r" % fields.get("Architecture"))
    check(fields.get("Maintainer"), "no Maintainer field")
    depends = [re.split(r"[ (]", item.strip())[0] for item in fields.get("Depends", "").split(",")]
    for name in DECLARED + SCANNED:
        check(name in depends, "Depends lacks %s: %s" % (name, fields.get("Depends")))
    print("Depends: " + fields["Depends"])


def check_files(root, prefix):
    base = os.path.join(root, prefix.lstrip("/"))
    program = os.path.join(base, "bin", "wekkary")
    check(os.path.isfile(program) and os.access(program, os.X_OK), "no executable " + program)
    rc, kind = run(["file", "-b", program])
    check(rc == 0 and "ELF 64-bit" in kind, "bin/wekkary is not an ELF executable: " + kind)
    # The help engine module, in the library folder the program looks in.
    modules = glob.glob(os.path.join(base, "lib", "**", "wekkary", "libwekkary-help.so"), recursive=True)
    check(len(modules) == 1, "expected one help engine module under lib/, got %s" % modules)
    rc, kind = run(["file", "-b", modules[0]])
    check(rc == 0 and "ELF 64-bit" in kind and "shared object" in kind, modules[0] + " is not a shared object: " + kind)
    for name in ("WEKKARY.HLP", "WEKKARY.GID"):
        path = os.path.join(base, "share", "wekkary", name)
        check(os.path.isfile(path) and os.path.getsize(path) > 0, "no help file " + path)
    for size in THEME_SIZES:
        path = os.path.join(base, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "wekkary.png")
        check(os.path.isfile(path), "no theme icon " + path)
        check(png_size(path) == (size, size), "%s is %s, not %dx%d" % (path, png_size(path), size, size))

    desktop = os.path.join(base, "share", "applications", "wekkary.desktop")
    check(os.path.isfile(desktop), "no desktop entry " + desktop)
    rc, output = run(["desktop-file-validate", desktop])
    check(rc == 0 and not output.strip(), "desktop-file-validate:\n" + output)
    entry = desktop_entry(desktop)
    expected = {"Type": "Application", "Name": "Wekkary", "Exec": "wekkary", "Icon": "wekkary",
                "Categories": "Utility;Clock;"}
    for key, value in expected.items():
        check(entry.get(key) == value, "desktop entry %s=%r, expected %r" % (key, entry.get(key), value))
    check(entry.get("Comment"), "desktop entry has no Comment")

    metainfo = os.path.join(base, "share", "metainfo", METAINFO)
    check(os.path.isfile(metainfo), "no AppStream file " + metainfo)
    rc, output = run(["appstreamcli", "validate", "--no-net", metainfo])
    check(rc == 0, "appstreamcli validate:\n" + output)
    with open(metainfo, encoding="utf-8") as f:
        text = f.read()
    check('<launchable type="desktop-id">wekkary.desktop</launchable>' in text,
          "the AppStream file does not launch wekkary.desktop")
    check(re.search(r"<image>https?://[^<]*/clock\.png</image>", text), "no clock.png screenshot in " + metainfo)

    # Nothing else: no test programs, nothing outside the prefix.
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            check(path.startswith(base + os.sep), "file outside the prefix: " + path)
    listed = sorted(os.listdir(os.path.join(base, "bin")))
    check(listed == ["wekkary"], "bin holds more than the program: %s" % listed)


def main():
    build_dir = os.environ.get("WEKKARY_BINARY_DIR")
    if not build_dir:
        sys.exit("WEKKARY_BINARY_DIR is not set")
    for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps", "file", "desktop-file-validate", "appstreamcli"):
        check(shutil.which(tool), tool + " is not installed")
    scratch = tempfile.mkdtemp(prefix="wekkary-package-")
    try:
        deb = build_package(build_dir, os.path.join(scratch, "out"))
        check_control(deb)
        root = os.path.join(scratch, "root")
        rc, output = run(["dpkg-deb", "-x", deb, root])
        check(rc == 0, "dpkg-deb -x failed:\n" + output)
        check_files(root, install_prefix(build_dir))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("package ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
