#!/usr/bin/env python3
"""Draws the interface sprites into one atlas: content/ui/UiAtlas.png and its index UiAtlas.json.

  tools/make_ui_sprites.py [content/ui]

One visual language: rounded dark-navy panels with a thin lighter rim, teal buttons with hover, pressed and
disabled states, round controls for the heads-up display, meters with a frame and a white fill that the scene
tints. Sprites meant to stretch carry a nine-slice border (left, bottom, right, top in sprite pixels). The
output is deterministic: a test reruns this script and compares the result with the committed files.
Needs PIL (Debian: python3-pil).
"""
import json
import os
import sys

from PIL import Image, ImageDraw

SUPER = 4  # drawn larger, then scaled down: smooth edges without depending on PIL's own antialiasing

NAVY = (15, 34, 51)
NAVY_RIM = (74, 122, 150)
TEAL = (30, 122, 140)
TEAL_HOVER = (28, 112, 130)
TEAL_PRESSED = (20, 88, 102)
TEAL_RIM = (110, 196, 210)
GREY = (70, 82, 92)
AMBER = (150, 96, 18)
RED = (160, 44, 38)
WHITE = (255, 255, 255)


def canvas(w, h):
    return Image.new("RGBA", (w * SUPER, h * SUPER), (0, 0, 0, 0))


def finish(img):
    w, h = img.size
    return img.resize((w // SUPER, h // SUPER), Image.LANCZOS)


def rounded(w, h, radius, fill, rim=None, rim_width=2, alpha=255, shade=True):
    """A rounded rectangle with a rim and a soft top light (lit from the top left)."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    s = SUPER
    r = radius * s
    if rim:
        d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), r, fill=rim + (alpha,))
        inset = rim_width * s
    else:
        inset = 0
    d.rounded_rectangle((inset, inset, w * s - 1 - inset, h * s - 1 - inset), max(r - inset, 1),
                        fill=fill + (alpha,))
    if shade:
        # The upper half a little lighter: a flat light from above.
        light = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ld = ImageDraw.Draw(light)
        ld.rounded_rectangle((inset, inset, w * s - 1 - inset, h * s // 2), max(r - inset, 1),
                             fill=(255, 255, 255, 18))
        mask = img.split()[3]
        img = Image.alpha_composite(img, Image.composite(light, Image.new("RGBA", img.size, (0, 0, 0, 0)), mask))
    return finish(img)


def circle(size, fill, rim=None, rim_width=3, alpha=255, ring=0):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = SUPER
    if rim:
        d.ellipse((0, 0, size * s - 1, size * s - 1), fill=rim + (alpha,))
    inset = rim_width * s if rim else 0
    d.ellipse((inset, inset, size * s - 1 - inset, size * s - 1 - inset), fill=fill + (alpha,))
    if ring:
        hole = ring * s
        d.ellipse((hole, hole, size * s - 1 - hole, size * s - 1 - hole), fill=(0, 0, 0, 0))
    return finish(img)


def ring(size, width, color, alpha):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = SUPER
    d.ellipse((0, 0, size * s - 1, size * s - 1), fill=color + (alpha,))
    w = width * s
    d.ellipse((w, w, size * s - 1 - w, size * s - 1 - w), fill=(0, 0, 0, 0))
    return finish(img)


def knob(size):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = SUPER
    d.ellipse((0, 0, size * s - 1, size * s - 1), fill=NAVY_RIM + (255,))
    d.ellipse((3 * s, 3 * s, size * s - 1 - 3 * s, size * s - 1 - 3 * s), fill=(220, 240, 245, 255))
    d.ellipse((size * s * 0.22, size * s * 0.16, size * s * 0.6, size * s * 0.46), fill=(255, 255, 255, 255))
    return finish(img)


def check(size):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = SUPER
    points = [(0.2, 0.52), (0.42, 0.74), (0.8, 0.28)]
    d.line([(x * size * s, y * size * s) for x, y in points], fill=WHITE + (255,), width=int(size * s * 0.14),
           joint="curve")
    return finish(img)


def arrow(size, up=False):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SUPER
    pts = [(0.2, 0.35), (0.8, 0.35), (0.5, 0.7)] if not up else [(0.2, 0.65), (0.8, 0.65), (0.5, 0.3)]
    d.polygon([(x * s, y * s) for x, y in pts], fill=WHITE + (255,))
    return finish(img)


def key_icon(size):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SUPER
    gold, dark = (245, 196, 60, 255), (90, 60, 10, 255)
    o = s * 0.05
    # Outline first, then the gold over it.
    for grow, color in ((o, dark), (0, gold)):
        d.ellipse((s * 0.08 - grow, s * 0.25 - grow, s * 0.5 + grow, s * 0.67 + grow), fill=color)
        d.rectangle((s * 0.42, s * 0.40 - grow, s * 0.92 + grow, s * 0.52 + grow), fill=color)
        d.rectangle((s * 0.74 - grow, s * 0.52, s * 0.82 + grow, s * 0.68 + grow), fill=color)
        d.rectangle((s * 0.60 - grow, s * 0.52, s * 0.67 + grow, s * 0.62 + grow), fill=color)
    d.ellipse((s * 0.19, s * 0.36, s * 0.33, s * 0.50), fill=dark)
    return finish(img)


def lookpad(size):
    img = ring(size, 3, WHITE, 60)
    d = ImageDraw.Draw(img)
    c = size / 2
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        tip = (c + dx * size * 0.42, c + dy * size * 0.42)
        base = (c + dx * size * 0.30, c + dy * size * 0.30)
        side = (dy * size * 0.07, dx * size * 0.07)
        d.polygon([tip, (base[0] + side[0], base[1] + side[1]), (base[0] - side[0], base[1] - side[1])],
                  fill=(255, 255, 255, 90))
    return img


def meter_fill(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    s = SUPER
    d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), h * s // 2, fill=WHITE + (255,))
    d.rounded_rectangle((0, 0, w * s - 1, h * s // 2), h * s // 2, fill=(255, 255, 255, 255))
    return finish(img)


def glyph(size, draw):
    """A white glyph (tinted by the scene) drawn by `draw(d, s)` in units of the supersampled size `s`."""
    img = canvas(size, size)
    draw(ImageDraw.Draw(img), size * SUPER)
    return finish(img)


def bag(d, s):
    w = (255, 255, 255, 255)
    d.arc((s * 0.32, s * 0.08, s * 0.68, s * 0.44), 180, 360, fill=w, width=int(s * 0.07))
    d.rounded_rectangle((s * 0.14, s * 0.26, s * 0.86, s * 0.9), s * 0.12, fill=w)
    d.rectangle((s * 0.14, s * 0.46, s * 0.86, s * 0.52), fill=(0, 0, 0, 0))
    d.rounded_rectangle((s * 0.42, s * 0.42, s * 0.58, s * 0.58), s * 0.03, fill=w)


def book(d, s):
    w = (255, 255, 255, 255)
    d.polygon([(s * 0.08, s * 0.2), (s * 0.46, s * 0.26), (s * 0.46, s * 0.88), (s * 0.08, s * 0.8)], fill=w)
    d.polygon([(s * 0.92, s * 0.2), (s * 0.54, s * 0.26), (s * 0.54, s * 0.88), (s * 0.92, s * 0.8)], fill=w)
    for y in (0.4, 0.52, 0.64):
        d.line([(s * 0.6, s * y), (s * 0.84, s * (y - 0.03))], fill=(0, 0, 0, 0), width=int(s * 0.04))


def diver(d, s):
    w = (255, 255, 255, 255)
    d.ellipse((s * 0.2, s * 0.06, s * 0.8, s * 0.66), fill=w)
    d.ellipse((s * 0.32, s * 0.2, s * 0.68, s * 0.52), fill=(0, 0, 0, 0))
    d.rounded_rectangle((s * 0.1, s * 0.7, s * 0.9, s * 0.96), s * 0.12, fill=w)


def menu(d, s):
    for y in (0.24, 0.46, 0.68):
        d.rounded_rectangle((s * 0.12, s * y, s * 0.88, s * (y + 0.12)), s * 0.06, fill=(255, 255, 255, 255))


def hand(d, s):
    w = (255, 255, 255, 255)
    for i, top in enumerate((0.22, 0.12, 0.14, 0.26)):
        x = 0.26 + i * 0.14
        d.rounded_rectangle((s * x, s * top, s * (x + 0.12), s * 0.6), s * 0.06, fill=w)
    d.rounded_rectangle((s * 0.26, s * 0.46, s * 0.82, s * 0.9), s * 0.14, fill=w)
    d.polygon([(s * 0.3, s * 0.7), (s * 0.08, s * 0.5), (s * 0.16, s * 0.42), (s * 0.36, s * 0.56)], fill=w)


def door(d, s):
    w = (255, 255, 255, 255)
    d.rounded_rectangle((s * 0.36, s * 0.08, s * 0.9, s * 0.92), s * 0.05, fill=w)
    d.rectangle((s * 0.46, s * 0.18, s * 0.8, s * 0.92), fill=(0, 0, 0, 0))
    d.polygon([(s * 0.08, s * 0.42), (s * 0.4, s * 0.42), (s * 0.4, s * 0.3), (s * 0.62, s * 0.5),
               (s * 0.4, s * 0.7), (s * 0.4, s * 0.58), (s * 0.08, s * 0.58)], fill=w)


def drop_and_leaf(d, s):
    """Needs: a water drop beside a ration bar."""
    w = (255, 255, 255, 255)
    d.polygon([(s * 0.3, s * 0.1), (s * 0.1, s * 0.52), (s * 0.5, s * 0.52)], fill=w)
    d.ellipse((s * 0.1, s * 0.36, s * 0.5, s * 0.76), fill=w)
    d.rounded_rectangle((s * 0.58, s * 0.2, s * 0.9, s * 0.9), s * 0.06, fill=w)
    for y in (0.42, 0.62):
        d.line([(s * 0.58, s * y), (s * 0.9, s * y)], fill=(0, 0, 0, 0), width=int(s * 0.05))


def chevrons(d, s):
    """Swim speed: two chevrons pointing forward."""
    w = (255, 255, 255, 255)
    for x in (0.1, 0.44):
        d.polygon([(s * x, s * 0.14), (s * (x + 0.18), s * 0.14), (s * (x + 0.46), s * 0.5),
                   (s * (x + 0.18), s * 0.86), (s * x, s * 0.86), (s * (x + 0.28), s * 0.5)], fill=w)


def bubbles(d, s):
    """Oxygen: a large bubble and two small ones."""
    w = (255, 255, 255, 255)
    width = int(s * 0.08)
    d.ellipse((s * 0.1, s * 0.32, s * 0.66, s * 0.88), outline=w, width=width)
    d.ellipse((s * 0.2, s * 0.44, s * 0.34, s * 0.58), fill=w)
    d.ellipse((s * 0.62, s * 0.1, s * 0.9, s * 0.38), outline=w, width=int(s * 0.06))
    d.ellipse((s * 0.74, s * 0.46, s * 0.9, s * 0.62), fill=w)


def star(d, s):
    """Experience: a five-pointed star."""
    import math
    points = []
    for i in range(10):
        r = 0.44 if i % 2 == 0 else 0.19
        a = -math.pi / 2 + i * math.pi / 5
        points.append((s * (0.5 + r * math.cos(a)), s * (0.54 + r * math.sin(a))))
    d.polygon(points, fill=(255, 255, 255, 255))


def upgrade_arrow(d, s):
    """An upgrade: a broad arrow up over a bar."""
    w = (255, 255, 255, 255)
    d.polygon([(s * 0.5, s * 0.06), (s * 0.9, s * 0.48), (s * 0.66, s * 0.48), (s * 0.66, s * 0.7),
               (s * 0.34, s * 0.7), (s * 0.34, s * 0.48), (s * 0.1, s * 0.48)], fill=w)
    d.rounded_rectangle((s * 0.2, s * 0.78, s * 0.8, s * 0.92), s * 0.05, fill=w)


def play(d, s):
    """A video: a play triangle in a rounded screen."""
    w = (255, 255, 255, 255)
    d.rounded_rectangle((s * 0.06, s * 0.16, s * 0.94, s * 0.84), s * 0.14, fill=w)
    d.polygon([(s * 0.4, s * 0.32), (s * 0.68, s * 0.5), (s * 0.4, s * 0.68)], fill=(0, 0, 0, 0))


def clock(d, s):
    """Time left: a clock face."""
    w = (255, 255, 255, 255)
    d.ellipse((s * 0.08, s * 0.08, s * 0.92, s * 0.92), outline=w, width=int(s * 0.08))
    d.line([(s * 0.5, s * 0.5), (s * 0.5, s * 0.22)], fill=w, width=int(s * 0.08))
    d.line([(s * 0.5, s * 0.5), (s * 0.7, s * 0.6)], fill=w, width=int(s * 0.08))


def gift(d, s):
    """A promotion's reward: a wrapped box with a ribbon and a bow."""
    w = (255, 255, 255, 255)
    clear = (0, 0, 0, 0)
    d.rounded_rectangle((s * 0.12, s * 0.34, s * 0.88, s * 0.52), s * 0.04, fill=w)
    d.rounded_rectangle((s * 0.18, s * 0.56, s * 0.82, s * 0.92), s * 0.04, fill=w)
    d.rectangle((s * 0.44, s * 0.34, s * 0.56, s * 0.92), fill=clear)
    for box in ((s * 0.2, s * 0.08, s * 0.5, s * 0.34), (s * 0.5, s * 0.08, s * 0.8, s * 0.34)):
        d.ellipse(box, outline=w, width=int(s * 0.07))
    d.rectangle((s * 0.12, s * 0.3, s * 0.88, s * 0.34), fill=clear)


# name: (image, nine-slice border (left, bottom, right, top) or None)
def sprites():
    return {
        "Panel": (rounded(64, 64, 18, NAVY, NAVY_RIM, 2, alpha=232, shade=False), (22, 22, 22, 22)),
        "PanelInset": (rounded(48, 48, 10, (9, 22, 34), (36, 70, 94), 2, alpha=235, shade=False), (14, 14, 14, 14)),
        "Button": (rounded(64, 64, 16, TEAL, TEAL_RIM, 2), (20, 20, 20, 20)),
        "ButtonHover": (rounded(64, 64, 16, TEAL_HOVER, (150, 220, 230), 3), (20, 20, 20, 20)),
        "ButtonPressed": (rounded(64, 64, 16, TEAL_PRESSED, TEAL_RIM, 2, shade=False), (20, 20, 20, 20)),
        "ButtonDisabled": (rounded(64, 64, 16, GREY, (110, 122, 130), 2, shade=False), (20, 20, 20, 20)),
        "ButtonWarning": (rounded(64, 64, 16, AMBER, (230, 180, 90), 2), (20, 20, 20, 20)),
        "ButtonDanger": (rounded(64, 64, 16, RED, (230, 120, 110), 2), (20, 20, 20, 20)),
        "RoundButton": (circle(128, (16, 60, 74), TEAL_RIM, 4, alpha=215), None),
        "RoundButtonOn": (circle(128, (150, 104, 20), (250, 210, 120), 5, alpha=230), None),
        "ToggleBox": (rounded(48, 48, 10, (9, 22, 34), TEAL_RIM, 3, shade=False), (14, 14, 14, 14)),
        "ToggleCheck": (check(48), None),
        "SliderTrack": (rounded(48, 16, 8, (9, 22, 34), (36, 70, 94), 2, shade=False), (10, 7, 10, 7)),
        "SliderFill": (rounded(48, 16, 8, TEAL, None, shade=False), (10, 7, 10, 7)),
        "SliderHandle": (knob(48), None),
        "Dropdown": (rounded(64, 64, 12, TEAL, TEAL_RIM, 2), (18, 18, 18, 18)),
        "DropdownArrow": (arrow(32), None),
        "DropdownList": (rounded(48, 48, 10, NAVY, NAVY_RIM, 2, alpha=246, shade=False), (14, 14, 14, 14)),
        "ScrollTrack": (rounded(16, 48, 8, (9, 22, 34), None, shade=False), (7, 10, 7, 10)),
        "ScrollHandle": (rounded(16, 48, 8, NAVY_RIM, None, shade=False), (7, 10, 7, 10)),
        "JoystickRing": (ring(256, 10, WHITE, 110), None),
        "JoystickBase": (circle(256, NAVY, alpha=90), None),
        "JoystickKnob": (knob(128), None),
        "LookPad": (lookpad(256), None),
        "MeterFrame": (rounded(64, 24, 12, (9, 22, 34), (200, 220, 230), 2, alpha=220, shade=False), (12, 11, 12, 11)),
        "MeterFill": (meter_fill(64, 24), (12, 11, 12, 11)),
        "Badge": (circle(48, (220, 56, 44), WHITE, 4), None),
        "KeyIcon": (key_icon(96), None),
        "IconBag": (glyph(64, bag), None),
        "IconData": (glyph(64, book), None),
        "IconDiver": (glyph(64, diver), None),
        "IconMenu": (glyph(64, menu), None),
        "IconUse": (glyph(64, hand), None),
        "IconEnter": (glyph(64, door), None),
        "IconBoosterNeeds": (glyph(96, drop_and_leaf), None),
        "IconBoosterSpeed": (glyph(96, chevrons), None),
        "IconBoosterOxygen": (glyph(96, bubbles), None),
        "IconBoosterExperience": (glyph(96, star), None),
        "IconUpgrade": (glyph(64, upgrade_arrow), None),
        "IconVideo": (glyph(64, play), None),
        "IconClock": (glyph(64, clock), None),
        "IconGift": (glyph(64, gift), None),
    }


def pack(images, width=1024, padding=2):
    """Shelf packing in name order: tallest first within the order, so the result depends only on the input."""
    order = sorted(images, key=lambda n: (-images[n][0].size[1], n))
    x = y = shelf = 0
    rects = {}
    for name in order:
        w, h = images[name][0].size
        if x + w + padding > width:
            x, y, shelf = 0, y + shelf + padding, 0
        rects[name] = (x, y, w, h)
        x += w + padding
        shelf = max(shelf, h)
    height = y + shelf
    height = 1 << (height - 1).bit_length()
    atlas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for name, (x, y, w, h) in rects.items():
        atlas.paste(images[name][0], (x, y))
    return atlas, rects


def write_atlas(out_dir, stem, images, note):
    atlas, rects = pack(images)
    os.makedirs(out_dir, exist_ok=True)
    atlas.save(os.path.join(out_dir, stem + ".png"), optimize=False, compress_level=9)
    index = {"format": 1, "generated": note, "image": stem + ".png", "sprites": {}}
    for name in sorted(rects):
        entry = {"rect": list(rects[name])}
        border = images[name][1]
        if border:
            entry["border"] = list(border)
        index["sprites"][name] = entry
    with open(os.path.join(out_dir, stem + ".json"), "w", encoding="utf-8") as f:
        json.dump(index, f, indent=2)
        f.write("\n")


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "ui")
    write_atlas(out_dir, "UiAtlas", sprites(), "tools/make_ui_sprites.py; do not edit")


if __name__ == "__main__":
    main()
