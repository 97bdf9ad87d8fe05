#!/usr/bin/env python3
"""Reruns the generators whose output is checked in, into a temporary folder, and fails naming the file and
its first differing line when the checked-in result is not what the generator writes now.

  check_generated.py SOURCE_DIR
"""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile


def run(source, *args):
    result = subprocess.run([sys.executable, *args], cwd=source, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")


def compare(checked_in, generated, how):
    with open(checked_in, encoding="utf-8") as f:
        want = f.read().splitlines()
    with open(generated, encoding="utf-8") as f:
        got = f.read().splitlines()
    if want == got:
        return True
    diff = list(difflib.unified_diff(want, got, checked_in, "generated", n=1, lineterm=""))
    print(f"{checked_in} differs from what its generator writes now; rerun: {how}")
    print("\n".join(diff[:40]))
    return False


def main():
    source = os.path.abspath(sys.argv[1])
    ok = True
    with tempfile.TemporaryDirectory(prefix="undersea-generated-") as scratch:
        # The game scene carries the output of the sea floor's, the user interface's and the quests' generators.
        scene = os.path.join(source, "content", "scenes", "Game.json")
        copy = os.path.join(scratch, "Game.json")
        shutil.copyfile(scene, copy)
        run(source, os.path.join("tools", "make_sea_floor.py"), copy)
        run(source, os.path.join("tools", "make_ui.py"), copy)
        fish = os.path.join(scratch, "fish")
        run(source, os.path.join("tools", "make_fish.py"), copy, fish)
        run(source, os.path.join("tools", "make_quests.py"), copy)
        ok &= compare(scene, copy, "tools/make_sea_floor.py content/scenes/Game.json && "
                                   "tools/make_ui.py content/scenes/Game.json && tools/make_fish.py content/scenes/Game.json && "
                                   "tools/make_quests.py content/scenes/Game.json")
        committed = os.path.join(source, "content", "fish")
        names = sorted(os.listdir(fish))
        if names != sorted(os.listdir(committed)):
            print("content/fish holds other files than tools/make_fish.py writes; rerun it")
            ok = False
        for name in names:
            with open(os.path.join(fish, name), "rb") as a, open(os.path.join(committed, name), "rb") as b:
                if a.read() != b.read():
                    print(f"content/fish/{name} differs from what tools/make_fish.py writes now; rerun it")
                    ok = False
                    break
        caustics = os.path.join(scratch, "caustics.png")
        run(source, os.path.join("tools", "make_caustics.py"), caustics)
        with open(os.path.join(source, "content", "textures", "caustics.png"), "rb") as f:
            same = f.read() == open(caustics, "rb").read()
        if not same:
            print("content/textures/caustics.png differs from what its generator writes now; rerun: "
                  "tools/make_caustics.py content/textures/caustics.png")
        ok &= same
        types = os.path.join(scratch, "ComponentTypes.cpp")
        run(source, os.path.join("tools", "list_components.py"), types)
        ok &= compare(os.path.join(source, "Scripts", "ComponentTypes.cpp"), types, "tools/list_components.py")
    if ok:
        print("every generated file matches its generator")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
