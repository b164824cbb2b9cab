#!/usr/bin/python3
"""Writes docs/about.png: the About box with its window frame, as the program
shows it under Xvfb and openbox after Help > About (Alt+H, A).

    WEKKARY_BIN=build/release/wekkary /usr/bin/python3 tools/screenshot_about.py

The window's picture is taken with xwd and turned into a PNG here, so no image
program beyond the X tools is needed."""

import os
import struct
import subprocess
import sys
import time
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from desktop import Desktop, check, wait_until  # noqa: E402


def xwd_to_png(xwd_path, png_path, crop=None):
    """Converts a 24- or 32-bit ZPixmap XWD dump to an RGB PNG, optionally only the
    rectangle crop = (x, y, width, height) of it."""
    with open(xwd_path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, pixmap_format, width, height = fields[0], fields[2], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = fields[7], fields[11], fields[12], fields[19]
    check(pixmap_format == 2 and bits_per_pixel in (24, 32),
          "unexpected XWD format %d, %d bits per pixel" % (pixmap_format, bits_per_pixel))
    step = bits_per_pixel // 8
    start = header_size + 12 * colours
    left, top, width, height = crop or (0, 0, width, height)
    rows = []
    for y in range(top, top + height):
        line = data[start + y * bytes_per_line:start + (y + 1) * bytes_per_line]
        out = bytearray(b"\x00")
        for x in range(left, left + width):
            pixel = line[step * x:step * x + step]
            blue, green, red = (pixel[0], pixel[1], pixel[2]) if byte_order == 0 else tuple(pixel[::-1][:3])
            out += bytes((red, green, blue))
        rows.append(bytes(out))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(png_path, "wb") as f:
        f.write(png)


def main():
    os.environ.setdefault("WEKKARY_BIN", os.path.join(ROOT, "build", "release", "wekkary"))
    target = os.path.join(ROOT, "docs", "about.png")
    with Desktop() as d:
        app = d.start()
        clock = d.wait_window("Dovrenix")
        d.key(clock, "alt+h", "a")
        box = d.wait_window("About")
        check(wait_until(lambda: d.active_window() == box, 5), "the About box did not become active")
        time.sleep(2.0)  # let the frame and the focus rectangle settle
        # The whole screen, cut to the box's outer rectangle, frame included.
        dump = os.path.join(d.tmp, "screen.xwd")
        d.run_tool(["xwd", "-silent", "-root", "-out", dump])
        xwd_to_png(dump, target, d.geometry(box)["outer"])
        d.key(clock, "alt+F4")
        app.wait(10)
    print(target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
