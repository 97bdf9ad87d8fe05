#!/usr/bin/env python3
"""Writes the sea floor of the game scene and what grows and lies on it.

  tools/make_sea_floor.py content/scenes/Game.json   rewrite the floor, the biomes' pieces, the home ship, the room
                                                     and the mining sources it owns (salvage, fenders, deposits, gold)

Run it after tools/set_world_look.py, which writes the biomes' roots and the room's lamp this dresses.

The floor is 2 km on a side: a shallow shelf round the start (-5 to -15), slopes down to about -120 and a
trench below -220 in the north-east. The first 150 m round the start keep the heights they always had, so
what stands there stays where it was. On it, by seeded draws: rocks, corals, sea grass, kelp and wreck pieces,
each biome's large pieces under the biomes' Decor and its small ones under the start shelf's Extras (the quality levels switch
them); the home ship round the room's hatch; the room's walls and its stations' models. Deterministic: the same
file every run.
"""
import json
import math
import random
import sys

RESOLUTION = 401
CELL_SIZE = 5.0
ORIGIN = [-1000.0, 0.0, -1000.0]
# Where the old floor hands over to the wide one.
KEEP_RADIUS = 150.0
BLEND_RADIUS = 260.0
TRENCH_ANGLE = math.radians(25.0)
TRENCH_CENTRE = 640.0
TRENCH_HALF_WIDTH = 75.0


def near_height(x, z):
    distance = math.hypot(x, z)
    ripples = 3.0 * math.sin(x / 23.0) * math.cos(z / 31.0) + 1.5 * math.sin(x / 7.0 + z / 11.0)
    return max(-80.0, -12.0 - 0.12 * distance + ripples)


def hash01(i, j, salt):
    h = (i * 374761393 + j * 668265263 + salt * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, z, scale, salt):
    u = x / scale
    v = z / scale
    i = math.floor(u)
    j = math.floor(v)
    fu = u - i
    fv = v - j
    fu = fu * fu * (3 - 2 * fu)
    fv = fv * fv * (3 - 2 * fv)
    a = hash01(i, j, salt)
    b = hash01(i + 1, j, salt)
    c = hash01(i, j + 1, salt)
    d = hash01(i + 1, j + 1, salt)
    return (a + (b - a) * fu) + ((c + (d - c) * fu) - (a + (b - a) * fu)) * fv


def far_height(x, z):
    distance = math.hypot(x, z)
    # The shelf edge, then the slope down to the plain.
    slope = -30.0 - 90.0 * smooth(KEEP_RADIUS, 620.0, distance)
    hills = 14.0 * (value_noise(x, z, 160.0, 1) - 0.5) + 6.0 * (value_noise(x, z, 55.0, 2) - 0.5) \
        + 2.0 * (value_noise(x, z, 17.0, 3) - 0.5)
    # Ridges of rock across the slope.
    ridges = 9.0 * max(0.0, value_noise(x, z, 90.0, 4) - 0.62) / 0.38
    u = x * math.cos(TRENCH_ANGLE) + z * math.sin(TRENCH_ANGLE)
    trench = -150.0 * math.exp(-((u - TRENCH_CENTRE) / TRENCH_HALF_WIDTH) ** 2)
    return slope + hills + ridges + trench


def smooth(edge0, edge1, x):
    t = min(1.0, max(0.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def height(x, z):
    distance = math.hypot(x, z)
    if distance <= KEEP_RADIUS:
        return round(near_height(x, z), 2)
    t = smooth(KEEP_RADIUS, BLEND_RADIUS, distance)
    return round(near_height(x, z) * (1 - t) + far_height(x, z) * t, 2)


def heights():
    return [height(ORIGIN[0] + i * CELL_SIZE, ORIGIN[2] + j * CELL_SIZE)
            for j in range(RESOLUTION) for i in range(RESOLUTION)]


def floor_at(values, x, z):
    """The height between samples, as the collider reads it (two triangles per cell are close enough)."""
    fx = (x - ORIGIN[0]) / CELL_SIZE
    fz = (z - ORIGIN[2]) / CELL_SIZE
    i = min(RESOLUTION - 2, max(0, int(math.floor(fx))))
    j = min(RESOLUTION - 2, max(0, int(math.floor(fz))))
    u = fx - i
    v = fz - j
    h = lambda a, b: values[b * RESOLUTION + a]
    return (h(i, j) * (1 - u) + h(i + 1, j) * u) * (1 - v) + (h(i, j + 1) * (1 - u) + h(i + 1, j + 1) * u) * v


def slope_at(values, x, z):
    dx = floor_at(values, x + 2.0, z) - floor_at(values, x - 2.0, z)
    dz = floor_at(values, x, z + 2.0) - floor_at(values, x, z - 2.0)
    return math.hypot(dx, dz) / 4.0


PLANTS = ("kelp", "seagrass", "coral_fan")
PLANT_MATERIAL = "World/Look/Materials/Plants"

# Each biome: a centre and radius, what grows there and how much of it.
BIOMES = [
    {"name": "ShallowReef", "centre": (0.0, 0.0), "radius": 130.0, "clear": 9.0,
     "decor": [("rock", 28, (1.5, 5.0)), ("coral_branch", 40, (1.2, 3.0)), ("coral_fan", 26, (1.5, 3.2))],
     "visuals": [("seagrass", 70, (0.6, 1.2)), ("kelp", 12, (4.0, 8.0))]},
    # Tall kelp just off the start, its tips under the surface.
    {"name": "StartKelp", "centre": (14.0, 30.0), "radius": 14.0, "clear": 0.0,
     "decor": [("kelp", 10, (9.0, 11.5))],
     "visuals": [("seagrass", 16, (0.6, 1.2))]},
    {"name": "KelpForest", "centre": (-190.0, 140.0), "radius": 80.0, "clear": 0.0,
     "decor": [("kelp", 70, (7.0, 16.0)), ("rock", 12, (2.0, 6.0))],
     "visuals": [("seagrass", 40, (0.6, 1.4))]},
    {"name": "Wrecks", "centre": (210.0, -230.0), "radius": 70.0, "clear": 0.0,
     "decor": [("wreck", 5, (14.0, 30.0)), ("rock", 14, (2.0, 6.0))],
     "visuals": [("coral_branch", 18, (1.0, 2.5)), ("coral_fan", 10, (1.2, 2.5))]},
    {"name": "DeepSlope", "centre": (330.0, 330.0), "radius": 240.0, "clear": 0.0,
     "decor": [("rock", 60, (3.0, 12.0))],
     "visuals": [("coral_fan", 20, (1.5, 3.5))]},
    {"name": "Trench", "centre": (560.0, 260.0), "radius": 150.0, "clear": 0.0,
     "decor": [("rock", 30, (5.0, 16.0))],
     "visuals": []},
]


def place(values, biome, kind, count, sizes, rng, index):
    objects = []
    cx, cz = biome["centre"]
    tries = 0
    while len(objects) < count and tries < count * 30:
        tries += 1
        angle = rng.uniform(0.0, 2.0 * math.pi)
        r = biome["radius"] * math.sqrt(rng.random())
        x = cx + math.cos(angle) * r
        z = cz + math.sin(angle) * r
        # The start and the hatch stay clear to swim.
        if math.hypot(x, z) < biome["clear"] or math.hypot(x + 8.0, z - 3.0) < 6.0:
            continue
        slope = slope_at(values, x, z)
        if kind in ("coral_branch", "coral_fan", "seagrass", "kelp") and slope > 0.5:
            continue
        size = rng.uniform(*sizes)
        seed = rng.randrange(1, 1000)
        if kind == "rock":
            shape = [size * rng.uniform(0.8, 1.3), size * rng.uniform(0.5, 0.9), size * rng.uniform(0.8, 1.3)]
        elif kind in ("kelp", "seagrass"):
            shape = [size * 0.35, size, size * 0.35]
        elif kind == "coral_fan":
            shape = [size, size, size * 0.25]
        elif kind == "wreck":
            shape = [size * 0.35, size * 0.35, size]
        else:
            shape = [size, size, size]
        # Sunk a little so nothing floats over a slope.
        y = floor_at(values, x, z) + shape[1] * 0.5 - min(shape[1] * 0.15, 0.5 + slope * shape[0] * 0.3)
        index[kind] = index.get(kind, 0) + 1
        fields = {"_model": kind, "_seed": seed, "_size": [round(v, 2) for v in shape]}
        # Plants share the material whose wind keyword the terrain's quality switches.
        if kind in PLANTS:
            fields["_material"] = PLANT_MATERIAL
        objects.append({
            "name": "{}{}".format(kind.title().replace("_", ""), index[kind]),
            "position": [round(x, 2), round(y, 2), round(z, 2)],
            "rotation": [0, round(rng.uniform(0.0, 360.0), 1), 0],
            "components": [{"type": "MeshRenderer", "fields": fields}],
        })
    return objects


def biome_objects(scene, values):
    """Each biome's large pieces go under the biomes' decor root, its small ones under the start shelf's
    additional visuals: the roots the quality levels switch."""
    rng = random.Random(20240611)
    decor_root = find(scene["objects"], "World/Biomes/Decor")
    extras_root = find(scene["objects"], "World/Biomes/StartShelf/Extras")
    names = [b["name"] for b in BIOMES]
    decor_root["children"] = [c for c in decor_root.get("children", []) if c["name"] not in names]
    extras_root["children"] = [c for c in extras_root.get("children", []) if c["name"] not in names]
    for biome in BIOMES:
        index = {}
        decor = []
        visuals = []
        for kind, count, sizes in biome["decor"]:
            decor += place(values, biome, kind, count, sizes, rng, index)
        for kind, count, sizes in biome["visuals"]:
            visuals += place(values, biome, kind, count, sizes, rng, index)
        cx, cz = biome["centre"]
        decor_root["children"].append(
            {"name": biome["name"], "position": [cx, 0, cz], "children": [relative(o, cx, cz) for o in decor]})
        extras_root["children"].append(
            {"name": biome["name"], "position": [cx, 0, cz], "children": [relative(o, cx, cz) for o in visuals]})


def relative(node, cx, cz):
    x, y, z = node["position"]
    node["position"] = [round(x - cx, 2), y, round(z - cz, 2)]
    return node


def model(name, model_name, position, size, rotation=None):
    node = {"name": name, "position": position}
    if rotation:
        node["rotation"] = rotation
    node["components"] = [{"type": "MeshRenderer", "fields": {"_model": model_name, "_size": size}}]
    return node


def canopy(scene, values):
    """Giant kelp off the start whose fronds float on the surface: the one growth seen from over the water,
    where the floor and the biomes are hidden. It stands outside the biomes, so it shows in every mode."""
    rng = random.Random(20261226)
    world = find(scene["objects"], "World")
    world["children"] = [c for c in world["children"] if c["name"] != "KelpCanopy"]
    cx, cz = 10.0, 26.0
    plants = []
    for index in range(9):
        angle = rng.uniform(0.0, 2.0 * math.pi)
        r = 9.0 * math.sqrt(rng.random())
        x = cx + math.cos(angle) * r
        z = cz + math.sin(angle) * r
        floor = floor_at(values, x, z)
        # From the floor to a little over the surface, the tips bending on it.
        height = round(-floor + rng.uniform(0.4, 0.9), 2)
        width = round(rng.uniform(3.5, 5.0), 2)
        plants.append({
            "name": "Kelp{}".format(index + 1),
            "position": [round(x - cx, 2), round(floor + height * 0.5, 2), round(z - cz, 2)],
            "rotation": [0, round(rng.uniform(0.0, 360.0), 1), 0],
            "components": [{"type": "MeshRenderer", "fields": {
                "_model": "kelp", "_seed": rng.randrange(1, 1000), "_size": [width, height, width],
                "_material": PLANT_MATERIAL}}],
        })
    world["children"].append({"name": "KelpCanopy", "position": [cx, 0, cz], "children": plants})


def ships(scene):
    """The home ship round the room's hatch, and the hatch on its deck."""
    hatch = find(scene["objects"], "World/Sea/HomeRoomHatch")["position"]
    world = find(scene["objects"], "World")
    world["children"] = [c for c in world["children"] if c["name"] != "HomeShip"]
    size = [12.0, 4.0, 16.0]
    # The deck stands a little over the water, under the swimmer's eye, the hatch standing out of it; the
    # pontoons, 0.22 of the height under the model's centre, ride half in the water.
    home = model("HomeShip", "home_ship",
                 [round(hatch[0] - 0.1 * size[0], 2), round(0.05 + 0.09 * size[1], 2),
                  round(hatch[2] - 0.05 * size[2], 2)], size)
    world["children"].append(home)
    # The hatch itself: a round lid with its wheel on the deck (ModelBuilder's "deck_hatch").
    drawn(find(scene["objects"], "World/Sea/HomeRoomHatch"), "deck_hatch", [2.2, 0.6, 2.2])


def drawn(fitting, kind, size):
    """Draws a fitting as a model at `size`; its collider keeps its own size."""
    for component in fitting["components"]:
        if component["type"] == "MeshRenderer":
            component["fields"].update({"_model": kind, "_color": [1, 1, 1, 1], "_size": size})


def room(scene):
    """Walls, ceiling and a lamp round the home room's floor, and the stations' own models."""
    home = find(scene["objects"], "World/HomeRoom")
    home["children"] = [c for c in home["children"] if c["name"] != "Shell" and not c["name"].startswith("Wall")]
    # The shell's floor a hair over the walkable floor, so the two never fight for the same pixels.
    shell = [12.0, 3.6, 12.0]
    home["children"].append(model("Shell", "room", [0, 1.82, 0], shell))
    # The walker stops at the shell's walls instead of walking out through them.
    thick = 0.5
    half_x, half_z, height = shell[0] / 2, shell[2] / 2, shell[1]
    for name, position, size in (
            ("WallNorth", [0, height / 2, half_z + thick / 2], [shell[0] + 2 * thick, height, thick]),
            ("WallSouth", [0, height / 2, -half_z - thick / 2], [shell[0] + 2 * thick, height, thick]),
            ("WallEast", [half_x + thick / 2, height / 2, 0], [thick, height, shell[2]]),
            ("WallWest", [-half_x - thick / 2, height / 2, 0], [thick, height, shell[2]])):
        home["children"].append({"name": name, "position": position,
                                 "components": [{"type": "BoxCollider", "fields": {"_size": size}}]})
    # The room's light hangs in a fixture.
    lamp = find(scene["objects"], "World/HomeRoom/Lamp")
    lamp["children"] = [c for c in lamp.get("children", []) if c["name"] != "Fixture"]
    lamp["children"].append(model("Fixture", "lamp", [0, 0.2, 0], [2.0, 0.8, 2.0]))
    # The models' sizes are the ones ModelBuilder builds them for (engine/render/RoomModels.cpp): taller than
    # the colliders where a pegboard, a cabinet or a screen stands over the part the diver walks into.
    for name, kind, size in (("CraftStation", "station_craft", [1.5, 2.0, 1.0]),
                             ("MainStorage", "station_storage", [1.5, 1.0, 1.0]),
                             ("MedKitStation", "station_medkit", [1.0, 2.0, 1.0]),
                             ("RigsControlStation", "station_rigs", [1.5, 2.0, 1.0]),
                             ("ExitDoor", "room_hatch", [2.6, 2.5, 2.3])):
        drawn(find(scene["objects"], "World/RoomFittings/" + name), kind, size)
    # Each rig site: its deposit, and the rig that stands on it once built (legs on the deposit's top).
    for rig in find(scene["objects"], "World/Sea/DrillingRigs")["children"]:
        rig["components"][0]["fields"].update({"_model": "rig_site", "_color": [1, 1, 1, 1], "_size": [2.0, 0.6, 2.0]})
        visual = find(rig["children"], "Visual")
        visual["position"] = [0, 1.54, 0]
        visual["components"][0]["fields"].update({"_model": "drilling_rig", "_color": [1, 1, 1, 1],
                                                   "_size": [2.0, 3.2, 2.0]})


SOURCES = "World/Sea/MiningSources"
START_SHELF = "World/Biomes/StartShelf"
# Torn plates of a small boat that sank off the start: the tutorial's first salvage. (name, centre, radius,
# pieces, seed); the hull lies in the middle, the pieces round it.
SALVAGE = ("MetalSalvageGroup", (13.0, -13.0), 5.5, 6, 35)


def source_node(values, name, x, z, renderer, radius, item, amount, rotation, lift):
    return {
        "name": name,
        "position": [round(x, 2), round(floor_at(values, x, z) + lift, 2), round(z, 2)],
        "rotation": rotation,
        "components": [
            {"type": "MeshRenderer", "fields": renderer},
            {"type": "SphereCollider", "fields": {"_layer": 8, "_radius": radius}},
            {"type": "MiningSource", "fields": {"_uiType": 1, "_item": item, "_itemAmount": amount}},
        ],
    }


def salvage(values, rng):
    name, (cx, cz), radius, count, _ = SALVAGE
    pieces = []
    for index in range(count):
        # Evenly round the hull with some scatter, so each piece shows on its own.
        angle = 2.0 * math.pi * (index + rng.uniform(-0.25, 0.25)) / count
        r = radius * rng.uniform(0.65, 1.0)
        x = cx + math.cos(angle) * r
        z = cz + math.sin(angle) * r
        size = [round(rng.uniform(0.55, 0.75), 2), round(rng.uniform(0.45, 0.6), 2), round(rng.uniform(1.0, 1.4), 2)]
        rotation = [round(rng.uniform(-25.0, 25.0), 1), round(rng.uniform(0.0, 360.0), 1), round(rng.uniform(-40.0, 40.0), 1)]
        renderer = {"_model": "wreck", "_seed": rng.randrange(1, 1000), "_size": size}
        pieces.append(source_node(values, "MetalSalvage{}".format(index + 1), x, z, renderer, 0.7, "MetalSalvage", 1,
                                  rotation, size[1] * 0.3))
    return pieces


# A field of ore, crystal, salt, coral and a gold vein south-west of the start, part of the start shelf whose
# respawn brings collected sources back: what the tutorial and the research take keeps coming.
# (item, sources, amount of each, look)
DEPOSIT_FIELD = {"group": "ReefDepositsGroup", "centre": (-21.0, -15.0), "radius": 8.0, "seed": 36}
DEPOSITS = [("CopperOre", 4, 2, "copper"), ("Quartz", 4, 2, "quartz"), ("IronOre", 3, 2, "iron"),
            ("TitaniumOre", 2, 2, "titanium"), ("Salt", 2, 2, "salt"), ("CoralFragment", 2, 2, "coral"),
            ("GoldOre", 1, 1, "gold")]
# Gold-veined rocks down the slope, a swim away; they do not come back.
GOLD_FIELD = {"group": "GoldOreGroup", "centre": (165.0, 150.0), "radius": 10.0, "count": 3, "seed": 37}
# The sunk boat's fenders, rubber for a second tank or the chest.
FENDERS = {"group": "RubberGroup", "count": 2, "seed": 38}

# Ore-bearing rocks, each veined in its metal's colour (ModelBuilder's "ore_copper" and the others).
ORES = ("copper", "iron", "titanium", "gold")


def look(kind, rng, variant=1):
    """(renderer fields, collider radius, rotation, lift over the floor) of a source of that look; `variant` picks
    the model's seed where the draws of `rng` did not (so the other sources keep the draws they always had)."""
    turn = round(rng.uniform(0.0, 360.0), 1)
    if kind in ORES:
        s = rng.uniform(1.0, 1.3)
        size = [round(s * 1.1, 2), round(s * 0.85, 2), round(s, 2)]
        return ({"_model": "ore_" + kind, "_seed": rng.randrange(1, 1000), "_size": size},
                round(s * 0.6, 2), [0, turn, 0], size[1] * 0.4)
    if kind == "quartz":
        # A cluster of crystals standing out of the floor at a lean, about as wide as it reaches.
        size = [0.5, round(rng.uniform(0.9, 1.2), 2), 0.5]
        rotation = [round(rng.uniform(-20.0, 20.0), 1), turn, round(rng.uniform(-20.0, 20.0), 1)]
        return {"_model": "quartz", "_seed": variant, "_size": size}, 0.5, rotation, size[1] * 0.4
    if kind == "salt":
        size = [round(rng.uniform(0.9, 1.1), 2), 0.3, round(rng.uniform(0.7, 0.9), 2)]
        return {"_model": "salt", "_seed": variant, "_size": size}, 0.55, [0, turn, 0], 0.1
    if kind == "coral":
        size = [0.8, 0.8, 0.8]
        return ({"_model": "coral_branch", "_seed": rng.randrange(1, 1000), "_size": size}, 0.5, [0, turn, 0],
                0.35)
    if kind == "fender":
        # A ship's fender lying on its side.
        return {"_model": "fender", "_size": [0.45, 1.1, 0.45]}, 0.5, [90.0, turn, 0], 0.2
    raise SystemExit("no look " + kind)


def scatter(rng, centre, radius, count, spacing, taken):
    """Points in the circle at least `spacing` apart and from what is already `taken`."""
    cx, cz = centre
    points = []
    tries = 0
    while len(points) < count:
        tries += 1
        if tries > 2000:
            raise SystemExit("no room for {} sources round {}".format(count, centre))
        angle = rng.uniform(0.0, 2.0 * math.pi)
        r = radius * math.sqrt(rng.random())
        x, z = cx + math.cos(angle) * r, cz + math.sin(angle) * r
        if all(math.hypot(x - a, z - b) >= spacing for a, b in taken + points):
            points.append((x, z))
    return points


def group(sources, name, children):
    sources["children"] = [c for c in sources["children"] if c["name"] != name]
    sources["children"].append({"name": name, "components": [{"type": "MiningGroupPositionRandomizer",
                                "fields": {"_distanceRange": 1.5, "_alignToTerrainAfterPosition": True}}],
                                "children": children})
    return ["{}/{}/{}".format(SOURCES, name, c["name"]) for c in children]


def mining_sources(scene, values):
    """The sources this writes, appended after the hand-placed ones: a source's place in the mining system's list
    is its save key, so the list only grows. Those near the start come back with the start shelf's respawn."""
    rng = random.Random(SALVAGE[4])
    sources = find(scene["objects"], SOURCES)
    group_name, (cx, cz), _, _, _ = SALVAGE
    salvage_paths = group(sources, group_name, salvage(values, rng))

    rng = random.Random(FENDERS["seed"])
    fenders = []
    taken = [(p["position"][0], p["position"][2]) for p in find(sources["children"], group_name)["children"]]
    # Clear of the hull too, which lies along 40 degrees.
    taken += [(cx + k * math.sin(math.radians(40.0)), cz + k * math.cos(math.radians(40.0))) for k in (-2.5, 0, 2.5)]
    for index, (x, z) in enumerate(scatter(rng, (cx, cz), SALVAGE[2], FENDERS["count"], 1.5, taken)):
        renderer, radius, rotation, lift = look("fender", rng)
        fenders.append(source_node(values, "Rubber{}".format(index + 1), x, z, renderer, radius, "Rubber", 1,
                                   rotation, lift))
    fender_paths = group(sources, FENDERS["group"], fenders)

    field = DEPOSIT_FIELD
    rng = random.Random(field["seed"])
    count = sum(n for _, n, _, _ in DEPOSITS)
    points = scatter(rng, field["centre"], field["radius"], count, 1.8, [])
    deposits = []
    numbers = {}
    for item, n, amount, kind in DEPOSITS:
        for _ in range(n):
            x, z = points.pop(0)
            numbers[item] = numbers.get(item, 0) + 1
            renderer, radius, rotation, lift = look(kind, rng, numbers[item])
            deposits.append(source_node(values, "{}{}".format(item, numbers[item]), x, z, renderer, radius, item,
                                        amount, rotation, lift))
    deposit_paths = group(sources, field["group"], deposits)

    rng = random.Random(GOLD_FIELD["seed"])
    gold = []
    for index, (x, z) in enumerate(scatter(rng, GOLD_FIELD["centre"], GOLD_FIELD["radius"], GOLD_FIELD["count"],
                                           3.0, [])):
        renderer, radius, rotation, lift = look("gold", rng)
        gold.append(source_node(values, "GoldOre{}".format(index + 1), x, z, renderer, radius, "GoldOre", 1,
                                rotation, lift))
    gold_paths = group(sources, GOLD_FIELD["group"], gold)

    system = next(c for c in find(scene["objects"], "Game/MiningSourcesSystem")["components"]
                  if c["type"] == "MiningSourcesSystem")
    listed = system["fields"]["_miningSources"]
    listed += [p for p in salvage_paths + fender_paths + deposit_paths + gold_paths if p not in listed]
    biome = next(c for c in find(scene["objects"], START_SHELF)["components"] if c["type"] == "Biome")
    respawn = biome["fields"]["_miningSourcesToRespawn"]
    # One biome's respawn: a second respawning biome would draw on the world's random numbers on its own clock.
    respawn += [p for p in salvage_paths + fender_paths + deposit_paths if p not in respawn]
    # The boat they came from, half buried: the landmark the quest points the diver to.
    sea = find(scene["objects"], "World/Sea")
    hull = model("SalvageWreck", "wreck", [cx, round(floor_at(values, cx, cz) + 0.6, 2), cz], [2.4, 2.0, 6.5],
                 [8.0, 40.0, -18.0])
    hull["components"][0]["fields"]["_seed"] = 7
    # In its place when rerun, so the other generators' objects of the sea keep their order.
    at = next((i for i, c in enumerate(sea["children"]) if c["name"] == "SalvageWreck"), None)
    if at is None:
        sea["children"].append(hull)
    else:
        sea["children"][at] = hull


# The hand-placed pieces of the start shelf in models of what they are: (path, model, seed). Their places,
# sizes and colliders stay as they were, so reach and triggers do not change.
FINDS = [("World/Biomes/KelpRock", "rock", 31), ("World/Biomes/Boulder", "rock", 32),
         ("World/Biomes/Pillar", "rock_pillar", 3), ("World/Cutscene/SupplyCrate", "supply_crate", 0)]
FINDS += [("{}/{}Group/{}{}".format(SOURCES, item, item, n), model, n)
          for item, model, count in (("TitaniumOre", "ore_titanium", 2), ("CopperOre", "ore_copper", 2),
                                     ("Quartz", "quartz", 2), ("IronOre", "ore_iron", 2), ("Salt", "salt_mound", 1))
          for n in range(1, count + 1)]
FINDS += [("World/Sea/Scannables/BrainCoral", "brain_coral", 1), ("World/Sea/Scannables/GiantClam", "giant_clam", 0),
          # The fan's seed gives the pink it is known by in the databank.
          ("World/Sea/Scannables/SeaFan", "coral_fan", 3), ("World/Sea/Scannables/OldAnchor", "anchor", 0)]
FINDS += [("World/Sea/ResearchPoints/{}Research{}".format(kind, n), "research_" + kind.lower(), 0)
          for kind, count in (("MedKit", 3), ("Radar", 4)) for n in range(1, count + 1)]
FINDS += [("World/Sea/Areas/DeepTrenchGate", "locked_gate", 0), ("World/Sea/Areas/CollapsedCave", "rockfall", 2)]


def finds(scene):
    for path, model_name, seed in FINDS:
        node = find(scene["objects"], path)
        fields = next(c for c in node["components"] if c["type"] == "MeshRenderer")["fields"]
        fields.pop("_shape", None)
        fields.pop("_color", None)
        fields["_model"] = model_name
        if seed:
            fields["_seed"] = seed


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
    biome_objects(scene, values)
    canopy(scene, values)
    ships(scene)
    room(scene)
    mining_sources(scene, values)
    finds(scene)
    from make_world_marks import world_marks
    world_marks(scene)
    with open(scene_path, "w", encoding="utf-8") as f:
        f.write(dump(scene) + "\n")


if __name__ == "__main__":
    main()
