#!/usr/bin/env python3
"""Reruns the deterministic art generators into a temporary folder and fails when their output differs
from the committed files (pixels of the PNGs, text of the indexes). Exit 77 (skipped) without PIL."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GENERATORS = [("tools/make_ui_sprites.py", ["UiAtlas"]), ("tools/make_item_icons.py", ["ItemIcons"]),
              ("tools/make_lost_items_sprites.py", ["LostItemsAtlas"]),
              ("tools/make_databank_icons.py", ["DatabankIcons"]),
              ("tools/make_our_games_fixture.py", ["OurGamesAtlas"])]

try:
    from PIL import Image
except ImportError:
    # A Python of its own (a version manager's) may lack the Debian module the system Python has.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3" \
            and not os.environ.get("UNDERSEA_ART_CHECK_REEXEC"):
        os.environ["UNDERSEA_ART_CHECK_REEXEC"] = "1"
        sys.exit(subprocess.call(["/usr/bin/python3", __file__] + sys.argv[1:]))
    print("PIL is not installed (Debian: python3-pil): the art check is skipped")
    sys.exit(77)


def check_house_ad_fixture(out):
    """The house-ad catalog the tests serve: the same texts and the same pixels."""
    script, committed, fresh = "tools/make_house_ad_fixture.py", os.path.join(ROOT, "tests/fixtures/house_ads"), \
        os.path.join(out, "house_ads")
    result = subprocess.run([sys.executable, os.path.join(ROOT, script), fresh], capture_output=True, text=True)
    if result.returncode != 0:
        return [f"{script} failed: {result.stderr.strip()}"]
    faults = []
    names = sorted(os.path.relpath(os.path.join(d, f), fresh) for d, _, fs in os.walk(fresh) for f in fs)
    kept = sorted(os.path.relpath(os.path.join(d, f), committed) for d, _, fs in os.walk(committed) for f in fs)
    if names != kept:
        faults.append(f"tests/fixtures/house_ads holds other files than {script} writes")
    for name in names:
        a, b = os.path.join(committed, name), os.path.join(fresh, name)
        if not os.path.exists(a):
            continue
        if name.endswith(".png"):
            old, new = Image.open(a).convert("RGBA"), Image.open(b).convert("RGBA")
            same = old.size == new.size and old.tobytes() == new.tobytes()
        else:
            same = open(a, "rb").read() == open(b, "rb").read()
        if not same:
            faults.append(f"tests/fixtures/house_ads/{name} differs from what {script} writes")
    return faults


def main():
    faults = []
    with tempfile.TemporaryDirectory() as out:
        for script, stems in GENERATORS:
            result = subprocess.run([sys.executable, os.path.join(ROOT, script), out], capture_output=True, text=True)
            if result.returncode != 0:
                faults.append(f"{script} failed: {result.stderr.strip()}")
                continue
            for stem in stems:
                committed = os.path.join(ROOT, "content", "ui", stem)
                fresh = os.path.join(out, stem)
                with open(committed + ".json", encoding="utf-8") as a, open(fresh + ".json", encoding="utf-8") as b:
                    if a.read() != b.read():
                        faults.append(f"content/ui/{stem}.json differs from what {script} writes")
                old, new = Image.open(committed + ".png").convert("RGBA"), Image.open(fresh + ".png").convert("RGBA")
                if old.size != new.size or old.tobytes() != new.tobytes():
                    faults.append(f"content/ui/{stem}.png differs from what {script} draws")
        faults += check_house_ad_fixture(out)
    for fault in faults:
        print(fault)
    if faults:
        print("Rerun the generators (scripts/setup installs python3-pil) and commit their output.")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
