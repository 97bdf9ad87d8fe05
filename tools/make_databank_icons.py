#!/usr/bin/env python3
"""Draws the pictures of the databank's records (the scene's ScanSystem/Databank names them) into their own
atlas: content/ui/DatabankIcons.png and its index DatabankIcons.json, flat shapes on a round sea-coloured
ground so that they read in the list and large in the record's panel.

  tools/make_databank_icons.py [content/ui]

Deterministic: tests/tools/check_art.py reruns it and compares. Needs PIL (Debian: python3-pil).
"""
import math
import os
import sys

from PIL import ImageDraw

from make_ui_sprites import SUPER, canvas, finish, write_atlas

SIZE = 128
SEA = (18, 74, 104, 255)
DEEP = (10, 44, 66, 255)
SAND = (214, 190, 130, 255)


def ground(d, s):
    d.ellipse((s * 0.02, s * 0.02, s * 0.98, s * 0.98), fill=DEEP)
    d.ellipse((s * 0.06, s * 0.06, s * 0.94, s * 0.94), fill=SEA)


def open_sea(d, s):
    d.pieslice((s * 0.06, s * 0.06, s * 0.94, s * 0.94), 20, 160, fill=SAND)
    for k in range(3):
        y = s * (0.30 + k * 0.13)
        d.arc((s * 0.18, y - s * 0.08, s * 0.50, y + s * 0.08), 200, 340, fill=(190, 230, 245, 255), width=int(s * 0.03))
        d.arc((s * 0.50, y - s * 0.08, s * 0.82, y + s * 0.08), 200, 340, fill=(190, 230, 245, 255), width=int(s * 0.03))


def brain_coral(d, s):
    d.ellipse((s * 0.18, s * 0.28, s * 0.82, s * 0.78), fill=(226, 142, 120, 255))
    for k in range(4):
        x = s * (0.26 + k * 0.13)
        d.arc((x - s * 0.08, s * 0.32, x + s * 0.08, s * 0.74), 100, 260, fill=(160, 80, 70, 255), width=int(s * 0.025))


def giant_clam(d, s):
    d.pieslice((s * 0.16, s * 0.22, s * 0.84, s * 0.86), 180, 360, fill=(150, 190, 200, 255))
    d.chord((s * 0.16, s * 0.44, s * 0.84, s * 0.64), 0, 180, fill=(120, 60, 150, 255))
    for k in range(5):
        a = math.radians(190 + k * 40)
        cx, cy = s * 0.5, s * 0.54
        d.line((cx, cy, cx + math.cos(a) * s * 0.32, cy + math.sin(a) * s * 0.32), fill=(90, 130, 140, 255),
               width=int(s * 0.02))


def sea_fan(d, s):
    d.rectangle((s * 0.47, s * 0.62, s * 0.53, s * 0.86), fill=(150, 60, 120, 255))
    d.pieslice((s * 0.16, s * 0.18, s * 0.84, s * 0.86), 200, 340, fill=(210, 90, 170, 255))
    for k in range(6):
        a = math.radians(205 + k * 26)
        cx, cy = s * 0.5, s * 0.62
        d.line((cx, cy, cx + math.cos(a) * s * 0.40, cy + math.sin(a) * s * 0.40), fill=(150, 50, 120, 255),
               width=int(s * 0.018))


def old_anchor(d, s):
    rust = (170, 100, 60, 255)
    w = int(s * 0.06)
    d.ellipse((s * 0.42, s * 0.14, s * 0.58, s * 0.30), outline=rust, width=w)
    d.line((s * 0.5, s * 0.30, s * 0.5, s * 0.80), fill=rust, width=w)
    d.line((s * 0.32, s * 0.38, s * 0.68, s * 0.38), fill=rust, width=w)
    d.arc((s * 0.22, s * 0.44, s * 0.78, s * 0.84), 20, 160, fill=rust, width=w)


DRAWINGS = {"OpenSea": open_sea, "BrainCoral": brain_coral, "GiantClam": giant_clam, "SeaFan": sea_fan,
            "OldAnchor": old_anchor}


def icon(draw):
    img = canvas(SIZE, SIZE)
    d = ImageDraw.Draw(img)
    s = SIZE * SUPER
    ground(d, s)
    draw(d, s)
    return finish(img)


def sprites():
    return {f"Icons/Databank/{name}": (icon(draw), None) for name, draw in DRAWINGS.items()}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "ui")
    write_atlas(out_dir, "DatabankIcons", sprites(), "tools/make_databank_icons.py; do not edit")


if __name__ == "__main__":
    main()
