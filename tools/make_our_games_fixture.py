#!/usr/bin/env python3
"""Draws the our-games art and the catalog the tests and the screenshots serve:

- content/ui/OurGamesAtlas.png and its index OurGamesAtlas.json: the display button's glyph (a game pad), in
  the look of tools/make_ui_sprites.py (a white glyph that the scene tints);
- tests/fixtures/our-games/: a web server's tree with the catalog root games-data/our-games (version.txt,
  catalog.txt and one picture per game under images/) and the reward server's answer
  gametaskreward/tasks_status.php ("Game One" has finished its task). The catalog lists this game (left out
  by the list), Game One (a task on android and ios, texts in English and German) and Game Two (a task on
  android, English text only).

  tools/make_our_games_fixture.py [UI_DIR [FIXTURE_DIR]]   defaults content/ui and tests/fixtures/our-games
                                                          (FIXTURE_DIR defaults to UI_DIR/our-games when
                                                          UI_DIR is given, as tests/tools/check_art.py does)

Serve it with `python3 -m http.server -b 127.0.0.1 -d tests/fixtures/our-games 8765` and point
UNDERSEA_OUR_GAMES_URL at http://127.0.0.1:8765/games-data/our-games and UNDERSEA_REWARD_TASKS_URL at
http://127.0.0.1:8765/gametaskreward/. Deterministic. Needs PIL (Debian: python3-pil).
"""
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

from make_ui_sprites import glyph, write_atlas

W = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
FONT = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
PICTURE = (480, 270)

CATALOG = {
    "GamesCount": 3,
    "Game0": {"GameName": "Undersea", "ImagePath": "images/Undersea.png",
              "AndroidUrl": "https://store.example/apps/details?id=example.undersea"},
    "Game1": {"GameName": "Game One", "ImagePath": "images/GameOne.png",
              "AndroidUrl": "https://store.example/apps/details?id=example.gameone",
              "IosUrl": "https://store.example/ios/gameone", "RewardTaskAvailable": "android,ios",
              "RewardTaskLocalizations": {"en": "Reach level 5 in Game One", "de": "Erreiche Stufe 5 in Game One"}},
    "Game2": {"GameName": "Game Two", "ImagePath": "images/GameTwo.png",
              "AndroidUrl": "https://store.example/apps/details?id=example.gametwo",
              "IosUrl": "https://store.example/ios/gametwo", "RewardTaskAvailable": "android",
              "RewardTaskLocalizations": {"en": "Build your first raft in Game Two"}},
}


def game_pad(d, s):
    """A game pad: the body with two grips, a cross on the left and two buttons on the right cut out."""
    d.rounded_rectangle((s * 0.08, s * 0.28, s * 0.92, s * 0.70), s * 0.16, fill=W)
    d.ellipse((s * 0.06, s * 0.40, s * 0.38, s * 0.86), fill=W)
    d.ellipse((s * 0.62, s * 0.40, s * 0.94, s * 0.86), fill=W)
    d.rectangle((s * 0.20, s * 0.44, s * 0.36, s * 0.50), fill=CLEAR)
    d.rectangle((s * 0.25, s * 0.39, s * 0.31, s * 0.55), fill=CLEAR)
    d.ellipse((s * 0.62, s * 0.36, s * 0.72, s * 0.46), fill=CLEAR)
    d.ellipse((s * 0.70, s * 0.48, s * 0.80, s * 0.58), fill=CLEAR)


def gradient(top, bottom):
    img = Image.new("RGB", PICTURE)
    d = ImageDraw.Draw(img)
    for y in range(PICTURE[1]):
        t = y / (PICTURE[1] - 1)
        d.line([(0, y), (PICTURE[0], y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return img, d


def title(d, text, color):
    font = ImageFont.truetype(FONT, 54)
    box = d.textbbox((0, 0), text, font=font)
    x = (PICTURE[0] - (box[2] - box[0])) // 2
    d.text((x + 3, 203), text, font=font, fill=(0, 0, 0))
    d.text((x, 200), text, font=font, fill=color)


def game_one():
    """A night sky over hills with a rocket: bright, far from the sea."""
    img, d = gradient((20, 24, 70), (120, 60, 140))
    for i in range(40):
        x, y = (i * 97) % PICTURE[0], (i * 53) % 170
        d.ellipse((x, y, x + 3, y + 3), fill=(255, 255, 220))
    d.polygon([(0, 270), (0, 190), (120, 150), (260, 200), (380, 140), (480, 180), (480, 270)], fill=(40, 30, 60))
    d.polygon([(300, 40), (330, 110), (270, 110)], fill=(235, 235, 245))
    d.rectangle((280, 110, 320, 170), fill=(235, 235, 245))
    d.ellipse((290, 120, 310, 140), fill=(90, 160, 230))
    d.polygon([(280, 150), (262, 180), (280, 170)], fill=(220, 70, 60))
    d.polygon([(320, 150), (338, 180), (320, 170)], fill=(220, 70, 60))
    d.polygon([(288, 172), (312, 172), (300, 200)], fill=(255, 170, 40))
    title(d, "Game One", (255, 230, 120))
    return img


def game_two():
    """A raft on a green sea under a sunny sky."""
    img, d = gradient((120, 200, 250), (30, 140, 120))
    d.ellipse((360, 20, 440, 100), fill=(255, 220, 90))
    for y in (150, 170, 190):
        d.arc((-20, y, 120, y + 30), 200, 340, fill=(220, 250, 240), width=3)
        d.arc((250, y + 8, 390, y + 38), 200, 340, fill=(220, 250, 240), width=3)
    d.rectangle((150, 140, 330, 165), fill=(150, 100, 50))
    for x in range(150, 331, 30):
        d.line([(x, 140), (x, 165)], fill=(110, 70, 35), width=3)
    d.line([(240, 60), (240, 140)], fill=(110, 70, 35), width=5)
    d.polygon([(244, 64), (300, 120), (244, 120)], fill=(250, 245, 230))
    title(d, "Game Two", (255, 255, 255))
    return img


def this_game():
    img, d = gradient((20, 90, 130), (5, 20, 50))
    title(d, "Undersea", (255, 255, 255))
    return img


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    ui = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "ui")
    tree = sys.argv[2] if len(sys.argv) > 2 else (
        os.path.join(ui, "our-games") if len(sys.argv) > 1 else os.path.join(root, "tests", "fixtures", "our-games"))
    write_atlas(ui, "OurGamesAtlas", {"IconOurGames": (glyph(64, game_pad), None)},
                "tools/make_our_games_fixture.py; do not edit")
    catalog_root = os.path.join(tree, "games-data", "our-games")
    os.makedirs(os.path.join(catalog_root, "images"), exist_ok=True)
    with open(os.path.join(catalog_root, "version.txt"), "w", encoding="utf-8") as f:
        f.write("1\n")
    with open(os.path.join(catalog_root, "catalog.txt"), "w", encoding="utf-8") as f:
        json.dump(CATALOG, f, indent=2, ensure_ascii=False)
        f.write("\n")
    for name, draw in (("GameOne", game_one), ("GameTwo", game_two), ("Undersea", this_game)):
        draw().save(os.path.join(catalog_root, "images", name + ".png"), optimize=False, compress_level=9)
    status = os.path.join(tree, "gametaskreward")
    os.makedirs(status, exist_ok=True)
    with open(os.path.join(status, "tasks_status.php"), "w", encoding="utf-8") as f:
        f.write("Game One")


if __name__ == "__main__":
    main()
