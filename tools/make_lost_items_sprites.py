#!/usr/bin/env python3
"""Draws the glyphs of the lost-items button and of the storage chest's locked cells into their own atlas:
content/ui/LostItemsAtlas.png and its index LostItemsAtlas.json, in the look of tools/make_ui_sprites.py
(white glyphs that the scene tints).

  tools/make_lost_items_sprites.py [content/ui]

Deterministic: tests/tools/check_art.py reruns it and compares. Needs PIL (Debian: python3-pil).
"""
import os
import sys

from make_ui_sprites import glyph, write_atlas

W = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def lost_bag(d, s):
    """The bag of the inventory button with an arrow that comes back round: what a death left behind."""
    d.arc((s * 0.32, s * 0.06, s * 0.68, s * 0.40), 180, 360, fill=W, width=int(s * 0.07))
    d.rounded_rectangle((s * 0.12, s * 0.24, s * 0.88, s * 0.92), s * 0.12, fill=W)
    # The return arrow cut out of the bag: three quarters of a ring and its head.
    d.arc((s * 0.28, s * 0.38, s * 0.72, s * 0.82), 200, 500, fill=CLEAR, width=int(s * 0.08))
    d.polygon([(s * 0.20, s * 0.50), (s * 0.40, s * 0.50), (s * 0.30, s * 0.66)], fill=CLEAR)


def padlock(d, s):
    d.arc((s * 0.26, s * 0.08, s * 0.74, s * 0.58), 180, 360, fill=W, width=int(s * 0.10))
    d.rectangle((s * 0.26, s * 0.32, s * 0.36, s * 0.46), fill=W)
    d.rectangle((s * 0.64, s * 0.32, s * 0.74, s * 0.46), fill=W)
    d.rounded_rectangle((s * 0.14, s * 0.44, s * 0.86, s * 0.92), s * 0.08, fill=W)
    d.ellipse((s * 0.43, s * 0.56, s * 0.57, s * 0.70), fill=CLEAR)
    d.rectangle((s * 0.47, s * 0.64, s * 0.53, s * 0.80), fill=CLEAR)


def sprites():
    return {
        "IconLostItems": (glyph(64, lost_bag), None),
        "IconLock": (glyph(64, padlock), None),
    }


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "ui")
    write_atlas(out_dir, "LostItemsAtlas", sprites(), "tools/make_lost_items_sprites.py; do not edit")


if __name__ == "__main__":
    main()
