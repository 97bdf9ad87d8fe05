#!/usr/bin/env python3
"""Writes the sea floor heights of the game scene: shallow near the start, deeper away from it.

  tools/make_sea_floor.py content/scenes/Game.json   rewrite the heights of World/Terrain/SeaFloor in place
"""
import json
import math
import sys

RESOLUTION = 81
CELL_SIZE = 5.0
ORIGIN = [-200.0, 0.0, -200.0]


def height(x, z):
    distance = math.hypot(x, z)
    ripples = 3.0 * math.sin(x / 23.0) * math.cos(z / 31.0) + 1.5 * math.sin(x / 7.0 + z / 11.0)
    return round(max(-80.0, -12.0 - 0.12 * distance + ripples), 2)


def heights():
    return [height(ORIGIN[0] + i * CELL_SIZE, ORIGIN[2] + j * CELL_SIZE)
            for j in range(RESOLUTION) for i in range(RESOLUTION)]


def find(objects, path):
    name, _, rest = path.partition("/")
    for node in objects:
        if node["name"] == name:
            return find(node.get("children", []), rest) if rest else node
    raise SystemExit("no object " + path)


def dump(value, indent=0):
    """JSON with two-space indents, but arrays of numbers on one line (the heights would run to pages)."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [pad + json.dumps(key) + ": " + dump(item, indent + 1) for key, item in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(value, list):
        if all(isinstance(item, (int, float)) and not isinstance(item, bool) for item in value):
            return "[" + ", ".join(json.dumps(item) for item in value) + "]"
        if not value:
            return "[]"
        return "[\n" + ",\n".join(pad + dump(item, indent + 1) for item in value) + "\n" + "  " * indent + "]"
    return json.dumps(value)


def main():
    scene_path = sys.argv[1]
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    floor = find(scene["objects"], "World/Terrain/SeaFloor")
    values = heights()
    for component in floor["components"]:
        if component["type"] in ("HeightfieldCollider", "TerrainRenderer"):
            component.setdefault("fields", {}).update(
                {"_origin": ORIGIN, "_cellSize": CELL_SIZE, "_resolution": RESOLUTION, "_heights": values})
    with open(scene_path, "w", encoding="utf-8") as f:
        f.write(dump(scene) + "\n")


if __name__ == "__main__":
    main()
