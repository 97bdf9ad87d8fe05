#!/usr/bin/env python3
"""Draws an icon for every item of content/items/Items.json (and every craft group of content/craft) into content/ui/ItemIcons.png and its index
ItemIcons.json; each sprite is named as the item's Icon attribute ("Icons/Items/Battery").

  tools/make_item_icons.py [content/ui]

Flat-shaded vector shapes with one light from the top left and a dark outline, drawn large and scaled down
so that they read at 64 px. An item without a drawing here stops the script with its name. Deterministic: a
test reruns it and compares the result with the committed files. Needs PIL (Debian: python3-pil).
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw

from make_ui_sprites import SUPER, write_atlas

SIZE = 96
HERE = os.path.dirname(os.path.abspath(__file__))
ITEMS = os.path.join(HERE, "..", "content", "items", "Items.json")
RECIPES = os.path.join(HERE, "..", "content", "craft", "Recipes.json")
# The craft groups' icons borrow the drawing of an item of the group.
GROUP_DRAWINGS = {"Survival": "MedKit", "Tools": "DrillingRig", "Equipment": "Fins", "Materials": "TitaniumPlate"}
OUTLINE = (22, 28, 36, 255)


def lighter(color, amount=0.35):
    return tuple(int(c + (255 - c) * amount) for c in color[:3]) + (255,)


def darker(color, amount=0.35):
    return tuple(int(c * (1 - amount)) for c in color[:3]) + (255,)


class Pen:
    """Draws in icon units (0..1 over the icon) at the supersampled size, outlined."""

    def __init__(self):
        self.px = SIZE * SUPER
        self.img = Image.new("RGBA", (self.px, self.px), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)
        self.line = max(2, int(self.px * 0.035))

    def p(self, points):
        return [(x * self.px, y * self.px) for x, y in points]

    def box(self, x0, y0, x1, y1):
        return (x0 * self.px, y0 * self.px, x1 * self.px, y1 * self.px)

    def poly(self, points, color, outline=True):
        self.d.polygon(self.p(points), fill=color, outline=OUTLINE if outline else None,
                       width=self.line if outline else 0)

    def rect(self, x0, y0, x1, y1, color, radius=0.0, outline=True):
        self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius * self.px, fill=color,
                                 outline=OUTLINE if outline else None, width=self.line if outline else 0)

    def ellipse(self, x0, y0, x1, y1, color, outline=True):
        self.d.ellipse(self.box(x0, y0, x1, y1), fill=color, outline=OUTLINE if outline else None,
                       width=self.line if outline else 0)

    def stroke(self, points, color, width):
        self.d.line(self.p(points), fill=color, width=int(width * self.px), joint="curve")

    def shine(self, x0, y0, x1, y1, radius=0.0):
        """A soft highlight where the top-left light falls."""
        self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius * self.px, fill=(255, 255, 255, 90))

    def done(self):
        return self.img.resize((SIZE, SIZE), Image.LANCZOS)


def cylinder(pen, x0, y0, x1, y1, color, cap=None):
    """An upright cylinder: body, shaded right side, top ellipse."""
    h = (x1 - x0) * 0.28
    pen.rect(x0, y0 + h / 2, x1, y1, color, radius=(x1 - x0) * 0.18)
    pen.rect(x0 + (x1 - x0) * 0.68, y0 + h, x1 - 0.02, y1 - 0.03, darker(color, 0.2), radius=0.03, outline=False)
    pen.ellipse(x0, y0, x1, y0 + h, lighter(color, 0.25) if cap is None else cap)
    pen.shine(x0 + (x1 - x0) * 0.14, y0 + h, x0 + (x1 - x0) * 0.3, y1 - 0.08, 0.03)


def fish(pen, body, back, belly, length=0.8, height=0.34, stripes=None, finlets=None):
    cx, cy = 0.47, 0.5
    x0, x1 = cx - length / 2, cx + length / 2
    tail = [(x1 - 0.04, cy), (x1 + 0.12, cy - height * 0.65), (x1 + 0.08, cy), (x1 + 0.12, cy + height * 0.65)]
    pen.poly(tail, back)
    pen.ellipse(x0, cy - height / 2, x1, cy + height / 2, body)
    # A darker back and a pale belly, inside the outline.
    pen.d.chord(pen.box(x0 + 0.02, cy - height / 2 + 0.015, x1 - 0.02, cy + height / 2 - 0.015), 180, 360,
                fill=back)
    pen.d.chord(pen.box(x0 + 0.05, cy - height / 2 + 0.05, x1 - 0.05, cy + height / 2 - 0.02), 20, 160,
                fill=belly)
    if stripes:
        for i in range(5):
            sx = x0 + length * (0.3 + i * 0.11)
            pen.stroke([(sx, cy - height * 0.42), (sx + 0.05, cy - height * 0.08)], stripes, 0.025)
    if finlets:
        for i in range(4):
            fx = x0 + length * (0.62 + i * 0.08)
            pen.poly([(fx, cy - height * 0.44), (fx + 0.04, cy - height * 0.44), (fx + 0.02, cy - height * 0.6)],
                     finlets, outline=False)
            pen.poly([(fx, cy + height * 0.44), (fx + 0.04, cy + height * 0.44), (fx + 0.02, cy + height * 0.6)],
                     finlets, outline=False)
    pen.poly([(cx - 0.05, cy - height / 2 + 0.01), (cx + 0.08, cy - height / 2 - 0.1), (cx + 0.12, cy - height / 2 + 0.02)],
             back)
    pen.ellipse(x0 + 0.1, cy - 0.06, x0 + 0.17, cy + 0.01, (245, 245, 245, 255))
    pen.ellipse(x0 + 0.125, cy - 0.04, x0 + 0.155, cy - 0.01, OUTLINE, outline=False)


def rock(pen, color, seed):
    pts = []
    for i in range(9):
        a = math.tau * i / 9 + seed * 0.3
        r = 0.36 + 0.06 * math.sin(i * 2.7 + seed)
        pts.append((0.5 + r * math.cos(a), 0.56 + r * 0.82 * math.sin(a)))
    pen.poly(pts, color)
    # Facets: a lit top-left face and a shaded lower one.
    pen.poly([pts[5], pts[6], pts[7], (0.48, 0.5)], lighter(color, 0.22), outline=False)
    pen.poly([pts[1], pts[2], pts[3], (0.52, 0.62)], darker(color, 0.25), outline=False)
    return pts


def crystal(pen, x, y, w, h, color, lean=0.0):
    pen.poly([(x - w / 2, y), (x - w / 2 + lean, y - h), (x + lean, y - h - w * 0.6), (x + w / 2 + lean, y - h),
              (x + w / 2, y)], color)
    pen.poly([(x + lean * 0.5, y - 0.01), (x + lean, y - h - w * 0.55), (x + w / 2 + lean - 0.01, y - h),
              (x + w / 2 - 0.01, y - 0.01)], darker(color, 0.18), outline=False)


def bolt(pen, x, y, s, color):
    pen.poly([(x + 0.1 * s, y), (x - 0.12 * s, y + 0.3 * s), (x + 0.02 * s, y + 0.3 * s), (x - 0.08 * s, y + 0.6 * s),
              (x + 0.16 * s, y + 0.22 * s), (x + 0.02 * s, y + 0.22 * s), (x + 0.14 * s, y)], color)


def fin(pen, x, color, tip):
    pen.poly([(x, 0.18), (x + 0.14, 0.18), (x + 0.2, 0.6), (x + 0.26, 0.88), (x - 0.08, 0.88), (x - 0.04, 0.6)], color)
    pen.rect(x - 0.02, 0.12, x + 0.16, 0.3, darker(color, 0.35), radius=0.05)
    pen.poly([(x - 0.07, 0.78), (x + 0.25, 0.78), (x + 0.26, 0.88), (x - 0.08, 0.88)], tip, outline=False)
    pen.stroke([(x + 0.07, 0.34), (x + 0.09, 0.8)], darker(color, 0.2), 0.02)


def draw_item(name):
    pen = Pen()
    if name == "RationBar":
        c = (196, 120, 44, 255)
        pen.poly([(0.1, 0.36), (0.14, 0.32), (0.1, 0.28), (0.9, 0.28), (0.86, 0.32), (0.9, 0.36), (0.9, 0.72),
                  (0.86, 0.68), (0.9, 0.64), (0.9, 0.72), (0.1, 0.72), (0.14, 0.68), (0.1, 0.64)], c)
        pen.rect(0.08, 0.3, 0.92, 0.7, c, radius=0.06)
        for x in (0.08, 0.86):
            for i in range(4):
                y = 0.32 + i * 0.1
                pen.poly([(x, y), (x + 0.06, y + 0.05), (x, y + 0.1)], darker(c, 0.3), outline=False)
        pen.rect(0.3, 0.36, 0.7, 0.64, (245, 222, 170, 255), radius=0.03)
        pen.stroke([(0.36, 0.46), (0.64, 0.46)], (160, 90, 30, 255), 0.04)
        pen.stroke([(0.36, 0.55), (0.56, 0.55)], (160, 90, 30, 255), 0.04)
        pen.shine(0.12, 0.33, 0.88, 0.39, 0.03)
    elif name == "CannedFish":
        cylinder(pen, 0.22, 0.16, 0.78, 0.86, (180, 188, 196, 255))
        pen.rect(0.22, 0.38, 0.78, 0.72, (40, 110, 180, 255), outline=False)
        pen.poly([(0.34, 0.55), (0.48, 0.47), (0.6, 0.55), (0.48, 0.63)], (250, 200, 60, 255), outline=False)
        pen.poly([(0.58, 0.55), (0.68, 0.48), (0.68, 0.62)], (250, 200, 60, 255), outline=False)
        pen.stroke([(0.22, 0.38), (0.78, 0.38)], OUTLINE, 0.02)
        pen.stroke([(0.22, 0.72), (0.78, 0.72)], OUTLINE, 0.02)
    elif name == "WaterBottle":
        water = (120, 200, 240, 255)
        pen.rect(0.41, 0.06, 0.59, 0.18, (30, 90, 200, 255), radius=0.03)
        pen.poly([(0.42, 0.18), (0.58, 0.18), (0.7, 0.32), (0.7, 0.9), (0.3, 0.9), (0.3, 0.32)], water)
        pen.rect(0.3, 0.5, 0.7, 0.7, (30, 90, 200, 255), outline=False)
        pen.stroke([(0.3, 0.5), (0.7, 0.5)], OUTLINE, 0.02)
        pen.stroke([(0.3, 0.7), (0.7, 0.7)], OUTLINE, 0.02)
        pen.shine(0.35, 0.3, 0.42, 0.85, 0.03)
    elif name == "WaterFlask":
        metal = (120, 150, 130, 255)
        pen.rect(0.42, 0.08, 0.58, 0.22, (70, 80, 90, 255), radius=0.03)
        pen.rect(0.24, 0.2, 0.76, 0.9, metal, radius=0.16)
        pen.stroke([(0.24, 0.4), (0.76, 0.6)], (90, 60, 40, 255), 0.07)
        pen.shine(0.3, 0.28, 0.38, 0.8, 0.04)
    elif name == "Bandage":
        cloth = (240, 228, 200, 255)
        pen.poly([(0.5, 0.62), (0.92, 0.72), (0.9, 0.86), (0.48, 0.8)], cloth)
        pen.ellipse(0.12, 0.18, 0.66, 0.72, cloth)
        pen.ellipse(0.29, 0.35, 0.49, 0.55, (200, 186, 156, 255))
        pen.ellipse(0.35, 0.41, 0.43, 0.49, (120, 110, 90, 255), outline=False)
        pen.rect(0.7, 0.72, 0.8, 0.8, (220, 60, 60, 255), outline=False)
    elif name == "MedKit":
        pen.rect(0.36, 0.14, 0.64, 0.3, (160, 30, 30, 255), radius=0.04)
        pen.rect(0.1, 0.24, 0.9, 0.86, (236, 238, 240, 255), radius=0.08)
        pen.rect(0.42, 0.36, 0.58, 0.76, (214, 40, 40, 255), outline=False)
        pen.rect(0.3, 0.48, 0.7, 0.64, (214, 40, 40, 255), outline=False)
        pen.shine(0.14, 0.28, 0.86, 0.34, 0.03)
    elif name in ("Fins", "FinsMk2"):
        color = (250, 200, 40, 255) if name == "Fins" else (236, 96, 40, 255)
        tip = (40, 40, 50, 255) if name == "Fins" else (40, 160, 220, 255)
        fin(pen, 0.18, color, tip)
        fin(pen, 0.58, color, tip)
    elif name in ("OxygenTank", "OxygenTankMk2"):
        color = (244, 196, 40, 255) if name == "OxygenTank" else (230, 110, 40, 255)
        xs = [(0.32, 0.68)] if name == "OxygenTank" else [(0.16, 0.48), (0.52, 0.84)]
        for x0, x1 in xs:
            m = (x0 + x1) / 2
            pen.rect(m - 0.05, 0.06, m + 0.05, 0.18, (90, 96, 104, 255), radius=0.02)
            pen.rect(x0, 0.15, x1, 0.92, color, radius=(x1 - x0) * 0.45)
            pen.rect(x0, 0.5, x1, 0.58, (40, 40, 50, 255), outline=False)
            pen.shine(x0 + 0.05, 0.24, x0 + 0.11, 0.82, 0.03)
    elif name in ("Flashlight", "FlashlightMk2"):
        # The second one: a wider beam, a teal body with two bands.
        mk2 = name == "FlashlightMk2"
        beam = [(0.04, 0.12), (0.5, 0.36), (0.5, 0.64), (0.04, 0.88)] if mk2 else \
            [(0.1, 0.2), (0.5, 0.38), (0.5, 0.62), (0.1, 0.8)]
        pen.poly(beam, (255, 240, 160, 140 if mk2 else 120), outline=False)
        pen.rect(0.52, 0.4, 0.92, 0.6, (30, 122, 140, 255) if mk2 else (70, 80, 96, 255), radius=0.05)
        pen.poly([(0.38, 0.3), (0.56, 0.38), (0.56, 0.62), (0.38, 0.7)], (90, 100, 120, 255))
        pen.ellipse(0.34, 0.3, 0.44, 0.7, (255, 244, 180, 255))
        pen.rect(0.68, 0.36, 0.76, 0.4, (240, 120, 40, 255), outline=False)
        if mk2:
            pen.rect(0.8, 0.36, 0.88, 0.4, (240, 120, 40, 255), outline=False)
    elif name == "Battery":
        pen.rect(0.42, 0.08, 0.58, 0.18, (150, 150, 150, 255), radius=0.02)
        pen.rect(0.28, 0.16, 0.72, 0.9, (50, 170, 80, 255), radius=0.06)
        pen.rect(0.28, 0.16, 0.72, 0.34, (40, 44, 50, 255), radius=0.06)
        bolt(pen, 0.5, 0.42, 0.72, (250, 230, 80, 255))
        pen.shine(0.32, 0.36, 0.38, 0.86, 0.02)
    elif name == "Scanner":
        pen.rect(0.4, 0.6, 0.6, 0.92, (60, 66, 76, 255), radius=0.05)
        pen.rect(0.16, 0.12, 0.84, 0.64, (80, 90, 104, 255), radius=0.08)
        pen.rect(0.24, 0.2, 0.76, 0.54, (40, 220, 230, 255), radius=0.04)
        pen.stroke([(0.3, 0.44), (0.4, 0.3), (0.5, 0.42), (0.6, 0.28), (0.7, 0.38)], (10, 80, 90, 255), 0.035)
    elif name == "StunGun":
        pen.poly([(0.14, 0.3), (0.78, 0.3), (0.78, 0.5), (0.46, 0.5), (0.4, 0.84), (0.2, 0.84), (0.26, 0.5),
                  (0.14, 0.5)], (90, 80, 140, 255))
        pen.rect(0.76, 0.34, 0.9, 0.46, (180, 170, 230, 255), radius=0.02)
        bolt(pen, 0.62, 0.02, 0.45, (250, 230, 80, 255))
        pen.shine(0.18, 0.33, 0.74, 0.38, 0.02)
    elif name == "Radar":
        pen.ellipse(0.1, 0.1, 0.9, 0.9, (20, 70, 60, 255))
        pen.ellipse(0.26, 0.26, 0.74, 0.74, (20, 70, 60, 255))
        pen.d.pieslice(pen.box(0.12, 0.12, 0.88, 0.88), 200, 260, fill=(80, 240, 160, 200))
        pen.stroke([(0.5, 0.5), (0.2, 0.24)], (120, 255, 190, 255), 0.03)
        pen.ellipse(0.6, 0.58, 0.68, 0.66, (250, 90, 80, 255), outline=False)
    elif name == "DrillingRig":
        pen.poly([(0.34, 0.5), (0.66, 0.5), (0.5, 0.94)], (170, 176, 186, 255))
        for y in (0.6, 0.7, 0.8):
            pen.stroke([(0.5 - (0.94 - y) * 0.36, y), (0.5 + (0.94 - y) * 0.36, y - 0.04)], (90, 96, 104, 255), 0.025)
        pen.rect(0.22, 0.12, 0.78, 0.52, (230, 150, 30, 255), radius=0.06)
        pen.rect(0.3, 0.2, 0.46, 0.3, (40, 44, 50, 255), outline=False)
        pen.shine(0.26, 0.16, 0.74, 0.22, 0.03)
    elif name == "Beacon":
        pen.d.pieslice(pen.box(0.2, 0.02, 0.8, 0.5), 200, 340, fill=(255, 240, 120, 150))
        pen.ellipse(0.42, 0.16, 0.58, 0.32, (255, 240, 120, 255))
        pen.rect(0.44, 0.28, 0.56, 0.44, (90, 96, 104, 255), outline=False)
        pen.poly([(0.3, 0.44), (0.7, 0.44), (0.8, 0.8), (0.2, 0.8)], (220, 50, 44, 255))
        pen.poly([(0.26, 0.58), (0.74, 0.58), (0.76, 0.66), (0.24, 0.66)], (245, 245, 245, 255), outline=False)
        pen.ellipse(0.12, 0.74, 0.88, 0.9, (60, 70, 80, 255))
    elif name == "Glider":
        pen.ellipse(0.1, 0.32, 0.78, 0.68, (240, 200, 40, 255))
        pen.rect(0.72, 0.38, 0.84, 0.62, (70, 80, 90, 255), radius=0.02)
        pen.poly([(0.84, 0.24), (0.92, 0.3), (0.92, 0.7), (0.84, 0.76)], (90, 100, 110, 255))
        pen.ellipse(0.16, 0.4, 0.32, 0.56, (60, 200, 230, 255))
        pen.rect(0.36, 0.6, 0.52, 0.76, (60, 66, 76, 255), radius=0.03)
        pen.shine(0.3, 0.36, 0.66, 0.42, 0.03)
    elif name == "GliderBattery":
        pen.rect(0.14, 0.22, 0.86, 0.82, (50, 70, 90, 255), radius=0.08)
        pen.rect(0.26, 0.14, 0.4, 0.24, (150, 150, 150, 255), radius=0.02)
        pen.rect(0.6, 0.14, 0.74, 0.24, (150, 150, 150, 255), radius=0.02)
        bolt(pen, 0.5, 0.3, 0.78, (60, 220, 240, 255))
    elif name == "LuckyShell":
        shell = (246, 160, 170, 255)
        pen.d.pieslice(pen.box(0.1, 0.12, 0.9, 0.92), 180, 360, fill=shell, outline=OUTLINE, width=pen.line)
        pen.poly([(0.38, 0.52), (0.62, 0.52), (0.66, 0.8), (0.34, 0.8)], darker(shell, 0.15))
        for i in range(6):
            a = math.pi + math.pi * (i + 0.5) / 6
            pen.stroke([(0.5, 0.52), (0.5 + 0.36 * math.cos(a), 0.52 + 0.36 * math.sin(a))], darker(shell, 0.3), 0.025)
    elif name == "CopperOre":
        rock(pen, (120, 104, 92, 255), 1)
        for seg in ([(0.26, 0.5), (0.44, 0.42), (0.58, 0.54)], [(0.44, 0.7), (0.62, 0.62), (0.76, 0.66)]):
            pen.stroke(seg, (60, 200, 170, 255), 0.05)
    elif name == "IronOre":
        rock(pen, (84, 78, 80, 255), 2)
        for x, y in ((0.34, 0.46), (0.56, 0.42), (0.46, 0.64), (0.66, 0.6), (0.3, 0.66)):
            pen.ellipse(x - 0.04, y - 0.035, x + 0.04, y + 0.035, (190, 84, 50, 255), outline=False)
    elif name == "TitaniumOre":
        pen.poly([(0.2, 0.7), (0.3, 0.3), (0.56, 0.18), (0.82, 0.36), (0.8, 0.72), (0.5, 0.86)], (168, 176, 188, 255))
        pen.poly([(0.3, 0.3), (0.56, 0.18), (0.52, 0.5)], (220, 226, 234, 255), outline=False)
        pen.poly([(0.52, 0.5), (0.82, 0.36), (0.8, 0.72), (0.5, 0.86)], (120, 128, 142, 255), outline=False)
        pen.stroke([(0.3, 0.3), (0.52, 0.5), (0.5, 0.86)], OUTLINE, 0.02)
        pen.stroke([(0.52, 0.5), (0.82, 0.36)], OUTLINE, 0.02)
    elif name == "GoldOre":
        rock(pen, (110, 96, 84, 255), 3)
        for x, y, r in ((0.38, 0.48, 0.07), (0.6, 0.56, 0.06), (0.46, 0.68, 0.05), (0.66, 0.42, 0.04)):
            pen.poly([(x - r, y), (x, y - r), (x + r, y), (x, y + r)], (250, 206, 50, 255))
    elif name == "Quartz":
        crystal(pen, 0.34, 0.88, 0.16, 0.4, (232, 240, 250, 255), -0.06)
        crystal(pen, 0.66, 0.88, 0.16, 0.34, (214, 230, 246, 255), 0.06)
        crystal(pen, 0.5, 0.9, 0.2, 0.52, (246, 250, 255, 255))
    elif name == "CoralFragment":
        coral = (240, 96, 130, 255)
        for seg in ([(0.5, 0.9), (0.5, 0.5), (0.34, 0.3), (0.3, 0.14)], [(0.5, 0.6), (0.7, 0.36), (0.72, 0.16)],
                    [(0.42, 0.42), (0.22, 0.4)], [(0.62, 0.46), (0.84, 0.48)]):
            pen.stroke(seg, OUTLINE, 0.15)
        for seg in ([(0.5, 0.9), (0.5, 0.5), (0.34, 0.3), (0.3, 0.14)], [(0.5, 0.6), (0.7, 0.36), (0.72, 0.16)],
                    [(0.42, 0.42), (0.22, 0.4)], [(0.62, 0.46), (0.84, 0.48)]):
            pen.stroke(seg, coral, 0.09)
    elif name == "Salt":
        pen.poly([(0.1, 0.84), (0.36, 0.4), (0.5, 0.3), (0.64, 0.4), (0.9, 0.84)], (236, 236, 240, 255))
        pen.poly([(0.5, 0.3), (0.64, 0.4), (0.9, 0.84), (0.56, 0.84)], (200, 204, 214, 255), outline=False)
        for x, y in ((0.3, 0.7), (0.46, 0.56), (0.62, 0.72), (0.4, 0.78)):
            pen.rect(x - 0.03, y - 0.03, x + 0.03, y + 0.03, (255, 255, 255, 255), outline=False)
    elif name == "Sardine":
        fish(pen, (200, 214, 226, 255), (44, 70, 110, 255), (240, 244, 248, 255), 0.66, 0.26)
    elif name == "Mackerel":
        fish(pen, (120, 190, 170, 255), (30, 110, 100, 255), (230, 236, 226, 255), 0.72, 0.3,
             stripes=(20, 50, 60, 255))
    elif name == "Tuna":
        fish(pen, (70, 100, 150, 255), (24, 40, 80, 255), (210, 220, 230, 255), 0.78, 0.42,
             finlets=(250, 210, 40, 255))
    elif name == "Snapper":
        fish(pen, (226, 96, 84, 255), (150, 40, 44, 255), (248, 206, 190, 255), 0.7, 0.38)
    elif name == "Mullet":
        fish(pen, (170, 180, 186, 255), (70, 84, 96, 255), (232, 234, 230, 255), 0.76, 0.28)
    elif name == "Rubber":
        pen.ellipse(0.12, 0.12, 0.88, 0.88, (52, 48, 46, 255))
        pen.ellipse(0.34, 0.34, 0.66, 0.66, (0, 0, 0, 0))
        pen.d.ellipse(pen.box(0.34, 0.34, 0.66, 0.66), fill=(0, 0, 0, 0), outline=OUTLINE, width=pen.line)
        for i in range(12):
            a = math.tau * i / 12
            pen.stroke([(0.5 + 0.3 * math.cos(a), 0.5 + 0.3 * math.sin(a)),
                        (0.5 + 0.37 * math.cos(a), 0.5 + 0.37 * math.sin(a))], (90, 86, 82, 255), 0.03)
        pen.d.arc(pen.box(0.18, 0.18, 0.82, 0.82), 190, 250, fill=(140, 136, 130, 255), width=int(pen.px * 0.03))
    elif name == "MetalSalvage":
        # A torn, rusted hull plate with a row of rivets and a bent rib behind it.
        rust = (150, 82, 48, 255)
        pen.stroke([(0.2, 0.2), (0.44, 0.3), (0.6, 0.22), (0.86, 0.34)], OUTLINE, 0.11)
        pen.stroke([(0.2, 0.2), (0.44, 0.3), (0.6, 0.22), (0.86, 0.34)], (92, 84, 80, 255), 0.06)
        plate = [(0.12, 0.42), (0.36, 0.3), (0.52, 0.36), (0.6, 0.3), (0.9, 0.44), (0.84, 0.62), (0.9, 0.74),
                 (0.62, 0.88), (0.5, 0.8), (0.4, 0.86), (0.14, 0.74), (0.2, 0.6)]
        pen.poly(plate, rust)
        pen.poly([(0.12, 0.42), (0.36, 0.3), (0.52, 0.36), (0.5, 0.5), (0.2, 0.58)], lighter(rust, 0.2), outline=False)
        pen.poly([(0.84, 0.62), (0.9, 0.74), (0.62, 0.88), (0.5, 0.8), (0.56, 0.66)], darker(rust, 0.3),
                 outline=False)
        for x, y in ((0.26, 0.5), (0.4, 0.45), (0.54, 0.5), (0.68, 0.54), (0.3, 0.68), (0.62, 0.72)):
            pen.ellipse(x - 0.025, y - 0.025, x + 0.025, y + 0.025, (214, 190, 160, 255), outline=False)
        for x, y in ((0.46, 0.62), (0.74, 0.66)):
            pen.ellipse(x - 0.05, y - 0.03, x + 0.05, y + 0.03, (96, 52, 30, 255), outline=False)
    elif name == "TitaniumPlate":
        # A polished plate seen from above at a slant, bevelled, with a bolt hole in each corner.
        top = [(0.1, 0.46), (0.56, 0.24), (0.9, 0.44), (0.44, 0.7)]
        pen.poly([(0.1, 0.46), (0.44, 0.7), (0.9, 0.44), (0.9, 0.54), (0.44, 0.8), (0.1, 0.56)], (112, 122, 138, 255))
        pen.poly(top, (190, 198, 212, 255))
        pen.poly([(0.2, 0.46), (0.56, 0.29), (0.62, 0.32), (0.26, 0.5)], (236, 240, 248, 255), outline=False)
        pen.stroke([(0.44, 0.7), (0.44, 0.8)], OUTLINE, 0.02)
        for x, y in ((0.2, 0.46), (0.56, 0.3), (0.8, 0.44), (0.44, 0.62)):
            pen.ellipse(x - 0.03, y - 0.018, x + 0.03, y + 0.018, (70, 78, 92, 255), outline=False)
    else:
        return None
    return pen.done()


def item_icons():
    with open(ITEMS, encoding="utf-8") as f:
        items = json.load(f)["items"]
    images = {}
    missing = []
    for item in items:
        icon = next((a["value"] for a in item.get("attributes", []) if a.get("name") == "Icon"), None)
        if not icon:
            continue
        image = draw_item(item["name"])
        if image is None:
            missing.append(item["name"])
            continue
        images[icon] = (image, None)
    with open(RECIPES, encoding="utf-8") as f:
        groups = json.load(f).get("groups", [])
    for group in groups:
        drawing = GROUP_DRAWINGS.get(group["name"])
        if not drawing:
            missing.append("craft group " + group["name"])
        elif group.get("icon"):
            images[group["icon"]] = (draw_item(drawing), None)
    if missing:
        sys.exit("tools/make_item_icons.py: no drawing for " + ", ".join(missing))
    return images


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "content", "ui")
    write_atlas(out_dir, "ItemIcons", item_icons(), "tools/make_item_icons.py; do not edit")


if __name__ == "__main__":
    main()
