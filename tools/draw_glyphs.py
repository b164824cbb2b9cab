#!/usr/bin/python3
"""Draws the pictures of the bitmap buttons: 18 x 18 pixels on a transparent
background, each in a normal and a greyed (disabled) form.

  ok      a green check mark
  cancel  a red diagonal cross
  help    a dark-cyan question mark

Writes resources/glyphs/<name>.png and resources/glyphs/<name>_disabled.png,
relative to the source tree. The pictures are drawn pixel by pixel from the
maps below, in colours of the classic 16-colour palette. The greyed form is the
shape in dark grey with a white copy one pixel below and right of it, as an
etched look. The generated files are committed, so the build needs no Python
imaging library; run this only to change a picture (it needs PIL):
  python3 tools/draw_glyphs.py
"""

import os
import sys

from PIL import Image

SIZE = 18
GREEN = (0x00, 0x80, 0x00, 0xFF)
RED = (0xFF, 0x00, 0x00, 0xFF)
MAROON = (0x80, 0x00, 0x00, 0xFF)
TEAL = (0x00, 0x80, 0x80, 0xFF)
GREY = (0x80, 0x80, 0x80, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)
CLEAR = (0, 0, 0, 0)

# One letter per pixel; "." is transparent.
MAPS = {
    "ok": (
        {"G": GREEN},
        [
            "..................",
            "..................",
            "..................",
            "..............G...",
            ".............GGG..",
            "............GGG...",
            "...........GGG....",
            "..G.......GGG.....",
            "..GG.....GGG......",
            "..GGG...GGG.......",
            "...GGG.GGG........",
            "....GGGGG.........",
            ".....GGG..........",
            "......G...........",
            "..................",
            "..................",
            "..................",
            "..................",
        ],
    ),
    "cancel": (
        {"R": RED, "M": MAROON},
        [
            "..................",
            "..................",
            "..................",
            "...RM........MR...",
            "...RRM......MRR...",
            "....RRM....MRR....",
            ".....RRM..MRR.....",
            "......RRMMRR......",
            ".......RRRR.......",
            ".......RRRR.......",
            "......RRMMRR......",
            ".....RRM..MRR.....",
            "....RRM....MRR....",
            "...RRM......MRR...",
            "...RM........MR...",
            "..................",
            "..................",
            "..................",
        ],
    ),
    "help": (
        {"T": TEAL},
        [
            "..................",
            "..................",
            "......TTTTTT......",
            ".....TTTTTTTT.....",
            "....TTT....TTT....",
            "....TTT....TTT....",
            "...........TTT....",
            "..........TTT.....",
            ".........TTT......",
            "........TTT.......",
            "........TTT.......",
            "........TTT.......",
            "..................",
            "........TTT.......",
            "........TTT.......",
            "..................",
            "..................",
            "..................",
        ],
    ),
}


def check_map(name, rows):
    if len(rows) != SIZE or any(len(row) != SIZE for row in rows):
        sys.exit(f"draw_glyphs: the map of {name} is not {SIZE} x {SIZE}")


def normal(colours, rows):
    image = Image.new("RGBA", (SIZE, SIZE), CLEAR)
    for y, row in enumerate(rows):
        for x, letter in enumerate(row):
            if letter != ".":
                image.putpixel((x, y), colours[letter])
    return image


def disabled(rows):
    image = Image.new("RGBA", (SIZE, SIZE), CLEAR)
    shape = [(x, y) for y, row in enumerate(rows) for x, letter in enumerate(row) if letter != "."]
    for x, y in shape:
        if x + 1 < SIZE and y + 1 < SIZE:
            image.putpixel((x + 1, y + 1), WHITE)
    for x, y in shape:
        image.putpixel((x, y), GREY)
    return image


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "resources", "glyphs")
    os.makedirs(out, exist_ok=True)
    for name, (colours, rows) in MAPS.items():
        check_map(name, rows)
        normal(colours, rows).save(os.path.join(out, f"{name}.png"))
        disabled(rows).save(os.path.join(out, f"{name}_disabled.png"))
    print(f"draw_glyphs: wrote {2 * len(MAPS)} pictures to {out}")


if __name__ == "__main__":
    main()
