#!/usr/bin/env python3
"""Writes a house-ad catalog server tree for tests and for trying house ads by hand: a version file, a
catalog of two games and their pictures (PIL), in the server's layout.

  tools/make_house_ad_fixture.py tests/fixtures/house_ads

Serve it with `python3 -m http.server -b 127.0.0.1 8765 -d tests/fixtures/house_ads` and start the game with
UNDERSEA_HOUSE_ADS_URL=http://127.0.0.1:8765. The pictures are drawn from fixed shapes, so a rerun writes the
same bytes.
"""
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 960, 540
FONT = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"

GAMES = [
    {"GameName": "Reef Racer", "root": "games/reef-racer", "percent": 60,
     "android": "https://play.example.com/store/apps/details?id=com.example.reefracer",
     "colors": [(18, 96, 140), (40, 170, 190)], "accent": (255, 140, 60),
     "captions": ["Race the reef", "Boost through kelp", "Beat the tide"]},
    {"GameName": "Coral Keeper", "root": "games/coral-keeper", "percent": 40,
     "android": "https://play.example.com/store/apps/details?id=com.example.coralkeeper",
     "colors": [(70, 30, 110), (200, 80, 140)], "accent": (255, 220, 90),
     "captions": ["Grow your coral", "Keep the fish happy"]},
]


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def gradient(top, bottom):
    image = Image.new("RGB", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(image)
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        draw.line([(0, y), (WIDTH, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return image


def picture(game, index):
    image = gradient(*game["colors"])
    draw = ImageDraw.Draw(image)
    accent = game["accent"]
    # Sea floor and a few shapes that differ per picture.
    draw.polygon([(0, HEIGHT), (0, 430), (220, 400), (480, 440), (720, 395), (WIDTH, 420), (WIDTH, HEIGHT)],
                 fill=(230, 205, 150))
    for k in range(6):
        x = 80 + ((k * 173 + index * 97) % 800)
        y = 120 + ((k * 61 + index * 43) % 220)
        r = 18 + (k * 7 + index * 5) % 26
        draw.ellipse([x - r, y - r, x + r, y + r], fill=accent, outline=(20, 20, 30), width=3)
    if game["GameName"] == "Reef Racer":
        x = 200 + index * 220
        draw.polygon([(x, 300), (x + 160, 270), (x + 210, 300), (x + 160, 330)], fill=(250, 250, 250),
                     outline=(20, 20, 30))
    else:
        for k in range(5):
            x = 140 + k * 170
            draw.rectangle([x, 330 - k * 18 - index * 12, x + 26, 430], fill=accent, outline=(20, 20, 30), width=2)
    caption = game["captions"][index]
    title_font, caption_font = font(64), font(40)
    draw.text((WIDTH // 2 + 3, 58 + 3), game["GameName"], font=title_font, fill=(0, 0, 0), anchor="mm")
    draw.text((WIDTH // 2, 58), game["GameName"], font=title_font, fill=(255, 255, 255), anchor="mm")
    draw.rounded_rectangle([WIDTH // 2 - 260, 470, WIDTH // 2 + 260, 530], radius=18, fill=(15, 34, 51))
    draw.text((WIDTH // 2, 500), caption, font=caption_font, fill=(255, 255, 255), anchor="mm")
    return image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/house_ads"
    catalog = {"IsAvailable": 1, "OnlineChancePercent": 100, "GamesCount": len(GAMES)}
    for i, game in enumerate(GAMES):
        count = len(game["captions"])
        catalog[f"Game{i}"] = {
            "GameName": game["GameName"], "PercentChance": game["percent"], "ImagesCount": count,
            "ImagesRootPath": game["root"], "ImagesExtension": "png", "AndroidUrl": game["android"],
            "IosUrl": ""}
        os.makedirs(os.path.join(out, game["root"]), exist_ok=True)
        for index in range(count):
            picture(game, index).save(os.path.join(out, game["root"], f"{index}.png"), optimize=True)
    with open(os.path.join(out, "catalog.txt"), "w", encoding="utf-8") as f:
        f.write(json.dumps(catalog, indent=2) + "\n")
    with open(os.path.join(out, "version.txt"), "w", encoding="utf-8") as f:
        f.write("1\n")


if __name__ == "__main__":
    main()
