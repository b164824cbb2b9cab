#!/usr/bin/python3
"""Draws the program icon, a round clock face showing ten past ten.

Writes, relative to the source tree:
  resources/icon/mainicon.ico      both images (32x32 and 16x16, 4 bits per pixel)
  resources/icon/mainicon-32.png   the 32x32 image
  resources/icon/mainicon-16.png   the 16x16 image
  resources/hicolor/16x16/wekkary.png, resources/hicolor/32x32/wekkary.png
                                   the same faces for the icon theme
The theme's larger sizes are rendered from the scalable drawing
(resources/hicolor/scalable/wekkary.svg) by tools/render_icons.sh.

Every pixel is either transparent or one of the 16 colours of the classic
16-colour palette. The generated files are committed, so the build needs no
Python imaging library; run this only to change the picture:
  /usr/bin/python3 tools/draw_icon.py
"""

import math
import os
import struct
import sys

from PIL import Image

# The classic 16-colour palette, in the order of its colour indices.
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x80, 0x00, 0x00),  # 1 maroon
    (0x00, 0x80, 0x00),  # 2 green
    (0x80, 0x80, 0x00),  # 3 olive
    (0x00, 0x00, 0x80),  # 4 navy
    (0x80, 0x00, 0x80),  # 5 purple
    (0x00, 0x80, 0x80),  # 6 teal
    (0xC0, 0xC0, 0xC0),  # 7 silver
    (0x80, 0x80, 0x80),  # 8 gray
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 lime
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 fuchsia
    (0x00, 0xFF, 0xFF),  # 14 aqua
    (0xFF, 0xFF, 0xFF),  # 15 white
]
BLACK, NAVY, SILVER, GRAY, RED, BLUE, WHITE = 0, 4, 7, 8, 9, 12, 15
CLEAR = None  # transparent pixel

# Hand angles for 10:10, in degrees clockwise from twelve o'clock.
HOUR_ANGLE = 10 * 30 + 10 * 0.5
MINUTE_ANGLE = 10 * 6


def point_at(centre, radius, degrees):
    rad = math.radians(degrees)
    return centre + radius * math.sin(rad), centre - radius * math.cos(rad)


def draw_line(pixels, start, end, colour):
    """Plots a line of whole pixels between two points (pixel centres at .0)."""
    (x0, y0), (x1, y1) = start, end
    steps = max(abs(x1 - x0), abs(y1 - y0))
    steps = max(1, int(math.ceil(steps * 2)))
    for i in range(steps + 1):
        t = i / steps
        x = int(round(x0 + (x1 - x0) * t))
        y = int(round(y0 + (y1 - y0) * t))
        pixels[y][x] = colour


class Face:
    """Sizes of one image; the disc is centred on a pixel, leaving the last
    row and column for its shadow."""

    def __init__(self, size, bezel, hour_hand, minute_hand, tick_radius, minor_ticks, thick_hands):
        self.size = size
        self.centre = (size - 2) / 2
        self.radius = (size - 2) / 2 + 0.45
        self.bezel = bezel
        self.hour_hand = hour_hand
        self.minute_hand = minute_hand
        self.tick_radius = tick_radius
        self.minor_ticks = minor_ticks
        self.thick_hands = thick_hands


FACE_32 = Face(32, bezel=2.2, hour_hand=6.5, minute_hand=10.0, tick_radius=10.5, minor_ticks=True,
               thick_hands=True)
FACE_16 = Face(16, bezel=1.0, hour_hand=3.0, minute_hand=4.4, tick_radius=4.6, minor_ticks=False,
               thick_hands=False)


def draw(face):
    n, c, r = face.size, face.centre, face.radius
    pixels = [[CLEAR] * n for _ in range(n)]

    def distance(x, y, dx=0.0, dy=0.0):
        return math.hypot(x - c - dx, y - c - dy)

    # Shadow one pixel down and to the right, then the disc over it.
    for y in range(n):
        for x in range(n):
            if distance(x, y, 1.0, 1.0) <= r:
                pixels[y][x] = GRAY
    for y in range(n):
        for x in range(n):
            d = distance(x, y)
            if d > r:
                continue
            if d > r - 1.0:
                pixels[y][x] = BLACK
            elif d > r - 1.0 - face.bezel:
                # Light from the upper left: the bezel's upper-left half is lighter.
                pixels[y][x] = BLUE if (x - c) + (y - c) < 0 else NAVY
            else:
                pixels[y][x] = WHITE

    # Hour marks: bold at 12, 3, 6 and 9, small dots for the others.
    for hour in range(12):
        x, y = point_at(c, face.tick_radius, hour * 30)
        x, y = int(round(x)), int(round(y))
        if hour % 3 == 0:
            pixels[y][x] = BLACK
            if face.thick_hands:
                inner_x, inner_y = point_at(c, face.tick_radius - 1, hour * 30)
                pixels[int(round(inner_y))][int(round(inner_x))] = BLACK
        elif face.minor_ticks:
            pixels[y][x] = GRAY

    centre = (c, c)
    draw_line(pixels, centre, point_at(c, face.minute_hand, MINUTE_ANGLE), BLACK)
    draw_line(pixels, centre, point_at(c, face.hour_hand, HOUR_ANGLE), BLACK)
    if face.thick_hands:
        # A second stroke beside the hour hand makes it read as the shorter, heavier hand.
        draw_line(pixels, (c, c + 1), point_at(c, face.hour_hand - 1, HOUR_ANGLE - 8), BLACK)
    # A red hub over the hands.
    pixels[int(c)][int(c)] = RED
    return pixels


def to_image(pixels):
    n = len(pixels)
    image = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    for y in range(n):
        for x in range(n):
            index = pixels[y][x]
            if index is not None:
                image.putpixel((x, y), PALETTE[index] + (255,))
    return image


def to_png_palette(image):
    """An indexed PNG holding only the colours used plus one transparent entry."""
    used = sorted({image.getpixel((x, y))[:3] for y in range(image.height) for x in range(image.width)
                   if image.getpixel((x, y))[3] == 255})
    entries = [(0, 0, 0)] + used  # entry 0 is the transparent one
    indexed = Image.new("P", image.size, 0)
    flat = []
    for colour in entries:
        flat.extend(colour)
    indexed.putpalette(flat)
    for y in range(image.height):
        for x in range(image.width):
            rgba = image.getpixel((x, y))
            indexed.putpixel((x, y), 0 if rgba[3] == 0 else entries.index(rgba[:3], 1))
    return indexed


def row_bytes(bits_per_row):
    return ((bits_per_row + 31) // 32) * 4


def ico_image(pixels):
    """One icon image: BITMAPINFOHEADER, 16-entry palette, 4-bit colour rows
    and the 1-bit transparency mask, both stored bottom row first."""
    n = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    colour_rows, mask_rows = b"", b""
    for y in reversed(range(n)):
        row = bytearray(row_bytes(4 * n))
        mask = bytearray(row_bytes(n))
        for x in range(n):
            index = pixels[y][x]
            if index is None:
                index = 0
                mask[x // 8] |= 0x80 >> (x % 8)
            row[x // 2] |= index << (4 if x % 2 == 0 else 0)
        colour_rows += bytes(row)
        mask_rows += bytes(mask)
    return header + palette + colour_rows + mask_rows


def ico_file(images):
    """ICONDIR, one ICONDIRENTRY per image, then the images."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for pixels in images:
        blob = ico_image(pixels)
        n = len(pixels)
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return out + b"".join(blobs)


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
    icon_dir = os.path.join(root, "resources", "icon")
    theme_dir = os.path.join(root, "resources", "hicolor")
    os.makedirs(icon_dir, exist_ok=True)

    big, small = draw(FACE_32), draw(FACE_16)
    with open(os.path.join(icon_dir, "mainicon.ico"), "wb") as f:
        f.write(ico_file([big, small]))
    big_image, small_image = to_image(big), to_image(small)
    to_png_palette(big_image).save(os.path.join(icon_dir, "mainicon-32.png"), transparency=0)
    to_png_palette(small_image).save(os.path.join(icon_dir, "mainicon-16.png"), transparency=0)

    # The theme's small sizes are the pixel drawings themselves.
    for size, source in ((16, small_image), (32, big_image)):
        target = os.path.join(theme_dir, "%dx%d" % (size, size))
        os.makedirs(target, exist_ok=True)
        to_png_palette(source).save(os.path.join(target, "wekkary.png"), transparency=0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
