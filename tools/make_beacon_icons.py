#!/usr/bin/env python3
"""Draws the beacons' icons and the screen-edge pointers into content/ui/BeaconIcons.png and its index
BeaconIcons.json: the six icons a player picks for a beacon ("Beacons/Icon0" to "Beacons/Icon5"), the home
pointer's and the quest pointer's icons and the pointer's arrow.

  tools/make_beacon_icons.py [content/ui]

Each icon is a roundel in a signal colour with a white symbol, a dark outline and one light from the top
left, drawn large and scaled down so that it reads at 48 px on the screen's edge. The pointers tint them with
their focus colours. Deterministic: a test reruns it and compares the result with the committed files.
Needs PIL (Debian: python3-pil).
"""
import math
import os
import sys

from PIL import Image, ImageDraw

from make_ui_sprites import SUPER, write_atlas

SIZE = 96
OUTLINE = (22, 28, 36, 255)
WHITE = (255, 255, 255, 255)

# The beacons' signal colours: orange like the home ship, then colours that stay apart in blue water.
BEACON_COLOURS = [(240, 110, 40), (250, 200, 50), (80, 220, 120), (200, 90, 230), (240, 70, 90), (70, 200, 240)]


def lighter(color, amount):
    return tuple(int(c + (255 - c) * amount) for c in color[:3]) + (255,)


def darker(color, amount):
    return tuple(int(c * (1 - amount)) for c in color[:3]) + (255,)


def roundel(color):
    """The round base: outline, body, a lit upper-left half and a shaded rim."""
    s = SIZE * SUPER
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((2 * SUPER, 2 * SUPER, s - 2 * SUPER, s - 2 * SUPER), fill=OUTLINE)
    inset = 7 * SUPER
    d.ellipse((inset, inset, s - inset, s - inset), fill=darker(color, 0.25))
    d.ellipse((inset, inset, s - inset - 4 * SUPER, s - inset - 4 * SUPER), fill=color + (255,))
    d.pieslice((inset + 6 * SUPER, inset + 6 * SUPER, s - inset - 10 * SUPER, s - inset - 10 * SUPER), 180, 270,
               fill=lighter(color, 0.25))
    return img, d


def points(shape, cx=0.5, cy=0.5, scale=1.0):
    s = SIZE * SUPER
    return [((cx + x * scale) * s, (cy + y * scale) * s) for x, y in shape]


def symbol(d, outline_polygon):
    d.polygon(outline_polygon, fill=WHITE, outline=OUTLINE)


def star(d):
    shape = []
    for i in range(10):
        r = 0.3 if i % 2 == 0 else 0.13
        t = -math.pi / 2 + i * math.pi / 5
        shape.append((r * math.cos(t), r * math.sin(t)))
    symbol(d, points(shape, cy=0.52))


def diamond(d):
    symbol(d, points([(0, -0.3), (0.22, 0), (0, 0.3), (-0.22, 0)]))


def flag(d):
    s = SIZE * SUPER
    d.rectangle((0.3 * s, 0.22 * s, 0.36 * s, 0.8 * s), fill=WHITE, outline=OUTLINE, width=SUPER)
    symbol(d, points([(-0.14, -0.28), (0.26, -0.16), (-0.14, -0.02)], cx=0.5, cy=0.5))


def target(d):
    s = SIZE * SUPER
    for r, fill in ((0.29, WHITE), (0.19, None), (0.09, WHITE)):
        box = ((0.5 - r) * s, (0.5 - r) * s, (0.5 + r) * s, (0.5 + r) * s)
        if fill:
            d.ellipse(box, fill=fill, outline=OUTLINE, width=SUPER)
        else:
            d.ellipse(box, fill=(0, 0, 0, 0), outline=OUTLINE, width=SUPER)
            inner = 0.16
            d.ellipse(((0.5 - inner) * s, (0.5 - inner) * s, (0.5 + inner) * s, (0.5 + inner) * s),
                      fill=darker((255, 255, 255), 0.0), outline=OUTLINE, width=SUPER)
            inner = 0.12
            d.ellipse(((0.5 - inner) * s, (0.5 - inner) * s, (0.5 + inner) * s, (0.5 + inner) * s),
                      fill=(0, 0, 0, 0))


def wave(d):
    s = SIZE * SUPER
    for row in (0.4, 0.6):
        line = [((0.2 + 0.6 * i / 24) * s, (row + 0.06 * math.sin(i / 24 * 2 * math.pi * 1.5)) * s) for i in range(25)]
        d.line(line, fill=OUTLINE, width=10 * SUPER, joint="curve")
        d.line(line, fill=WHITE, width=6 * SUPER, joint="curve")


def cross(d):
    symbol(d, points([(-0.08, -0.3), (0.08, -0.3), (0.08, -0.08), (0.3, -0.08), (0.3, 0.08), (0.08, 0.08),
                      (0.08, 0.3), (-0.08, 0.3), (-0.08, 0.08), (-0.3, 0.08), (-0.3, -0.08), (-0.08, -0.08)]))


def house(d):
    symbol(d, points([(0, -0.3), (0.28, -0.04), (0.18, -0.04), (0.18, 0.26), (-0.18, 0.26), (-0.18, -0.04),
                      (-0.28, -0.04)]))


def exclamation(d):
    s = SIZE * SUPER
    symbol(d, points([(-0.07, -0.3), (0.07, -0.3), (0.04, 0.08), (-0.04, 0.08)]))
    d.ellipse((0.43 * s, 0.63 * s, 0.57 * s, 0.77 * s), fill=WHITE, outline=OUTLINE, width=SUPER)


def icon(color, draw):
    img, d = roundel(color)
    draw(d)
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def arrow():
    """The pointer's arrow, pointing along +x (its angle 0): it sits round the icon on the screen's edge."""
    s = SIZE * SUPER
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(0.62 * s, 0.3 * s), (0.96 * s, 0.5 * s), (0.62 * s, 0.7 * s)], fill=WHITE, outline=OUTLINE)
    d.polygon([(0.66 * s, 0.38 * s), (0.86 * s, 0.5 * s), (0.66 * s, 0.5 * s)], fill=(210, 235, 240, 255))
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def selection():
    """The ring round the chosen icon in the beacon window."""
    s = SIZE * SUPER
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, s - 1, s - 1), outline=(250, 210, 120, 255), width=7 * SUPER)
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def sprites():
    drawings = [star, diamond, flag, target, wave, cross]
    result = {f"Beacons/Icon{i}": (icon(BEACON_COLOURS[i], draw), None) for i, draw in enumerate(drawings)}
    result["Pointers/Home"] = (icon((230, 80, 50), house), None)
    result["Pointers/Quest"] = (icon((250, 190, 40), exclamation), None)
    result["Pointers/Arrow"] = (arrow(), None)
    result["Beacons/Selection"] = (selection(), None)
    return result


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "ui")
    write_atlas(out_dir, "BeaconIcons", sprites(), "tools/make_beacon_icons.py; do not edit")


if __name__ == "__main__":
    main()
