#!/usr/bin/env python3
"""The fish: low-poly meshes of every kind (a full one and a light one for the schools) and their baked swim,
turn and attack clips, written under content/fish/, and the scene objects that use them in the game scene:
the clip records, the schools' swim settings and the schools themselves.

  tools/make_fish.py content/scenes/Game.json [FISH_DIR]

A mesh is a plain triangle list (BKM1: u32 vertex count, then three floats and four colour bytes a vertex);
a clip is the vertex positions of its frames, frame after frame, packed four u16 channels a texel into
textures of one size (BKT1: u32 width, u32 height, u16 texels); a position decodes as
(texel * 2 - 1) * animScalar. Deterministic: the same code writes the same bytes.
"""
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sea_floor import dump, find  # noqa: E402

TEXTURE_SIZE = 64
FRAMES = 24

# Colours as 0..255: back, flank, belly, fins, and optional stripes (colour, count) and eye.
KINDS = {
    # Schooling fish: silver-blue with a dark back, small and slim.
    "sardine": {"length": 1.0, "width": 0.16, "height": 0.22, "back": (38, 62, 96), "flank": (168, 190, 210),
                "belly": (236, 240, 244), "fin": (120, 150, 178), "tail_fork": 0.16},
    "fusilier": {"length": 1.0, "width": 0.15, "height": 0.26, "back": (40, 88, 168), "flank": (120, 170, 220),
                 "belly": (230, 236, 240), "fin": (246, 208, 60), "tail_fork": 0.2, "tail": (246, 208, 60)},
    # Peaceful and caught: striped yellow.
    "snapper": {"length": 1.0, "width": 0.2, "height": 0.34, "back": (196, 120, 40), "flank": (244, 196, 64),
                "belly": (250, 236, 180), "fin": (240, 150, 60), "tail_fork": 0.12,
                "stripes": ((150, 70, 30), 4)},
    # Fearful: small and bright.
    "mullet": {"length": 1.0, "width": 0.17, "height": 0.24, "back": (40, 150, 170), "flank": (130, 220, 220),
               "belly": (240, 250, 246), "fin": (250, 120, 160), "tail_fork": 0.14},
    # Passive: round and green.
    "grouper": {"length": 1.0, "width": 0.3, "height": 0.42, "back": (60, 96, 50), "flank": (112, 150, 84),
                "belly": (196, 206, 160), "fin": (84, 120, 64), "tail_fork": 0.02, "spots": (70, 92, 48),
                "mouth": 0.12},
    # A hunter: long, grey, a pale belly and a clear mouth.
    "barracuda": {"length": 1.0, "width": 0.09, "height": 0.13, "back": (70, 84, 96), "flank": (150, 162, 172),
                  "belly": (226, 230, 232), "fin": (90, 100, 110), "tail_fork": 0.14, "mouth": 0.2,
                  "stripes": ((90, 100, 112), 9)},
    # Open water and caught: a mackerel's dark wavy bars on a green-blue back over a silver flank.
    "mackerel": {"length": 1.0, "width": 0.14, "height": 0.2, "back": (28, 112, 118), "flank": (176, 200, 204),
                 "belly": (242, 244, 240), "fin": (70, 104, 110), "tail_fork": 0.2, "waves": ((14, 34, 44), 7),
                 "stations": 17, "sides": 10},
    # The deep's big catch: a torpedo with a dark blue back, a silver belly, a sickle tail and yellow finlets.
    "tuna": {"length": 1.0, "width": 0.24, "height": 0.3, "back": (18, 32, 88), "flank": (92, 112, 150),
             "belly": (222, 228, 236), "fin": (26, 40, 86), "tail_fork": 0.32, "finlets": ((246, 206, 40), 6),
             "stations": 13, "sides": 10},
}

SCHOOL_KINDS = ("sardine", "fusilier")
SOLITARY_KINDS = ("snapper", "mullet", "grouper", "barracuda", "sardine", "mackerel", "tuna")
SCHOOL_CLIPS = ("swim", "turn_left", "turn_right")
SOLITARY_CLIPS = ("swim", "attack")


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


class Mesh:
    def __init__(self):
        self.positions = []
        self.colors = []
        # Per vertex: 0 body, 1 lower jaw (opens in the attack clip).
        self.jaw = []

    def tri(self, a, b, c, color, jaw=0):
        for p in (a, b, c):
            self.positions.append(tuple(float(v) for v in p))
            self.colors.append(tuple(int(round(max(0, min(255, v)))) for v in color) + (255,))
            self.jaw.append(jaw)


def body_profile(kind, s):
    """Half width and half height of the body at s (0 the nose, 1 the tail root)."""
    k = KINDS[kind]
    # A blunt nose, the widest part a third back, a slim tail root.
    shape = math.sin(math.pi * min(1.0, (s + 0.04) / 1.04) ** 0.75)
    root = 0.22
    envelope = max(shape, root * s)
    return k["width"] * 0.5 * envelope, k["height"] * 0.5 * envelope


def color_at(kind, z, y_rel, side):
    """The body's colour where a facet sits: back to belly by height, stripes or spots along the body."""
    k = KINDS[kind]
    if y_rel > 0.25:
        color = mix(k["flank"], k["back"], min(1.0, (y_rel - 0.25) / 0.6))
    elif y_rel < -0.2:
        color = mix(k["flank"], k["belly"], min(1.0, (-y_rel - 0.2) / 0.5))
    else:
        color = k["flank"]
    if "stripes" in k:
        stripe, count = k["stripes"]
        phase = (0.5 - z) * count
        if 0.25 < phase < count - 0.3 and (phase % 1.0) < 0.38 and y_rel > -0.35:
            color = mix(color, stripe, 0.8)
    if "waves" in k and y_rel > 0.05:
        wave, count = k["waves"]
        # Bars that lean back and bend as they climb the back, as a mackerel's do.
        phase = (0.5 - z) * count * 1.25 + 0.45 * math.sin(y_rel * 7.0 + z * 11.0) - y_rel * 0.6
        if 0.6 < phase < count * 1.25 - 0.2 and (phase % 1.0) < 0.45:
            color = mix(color, wave, 0.85)
    if "spots" in k:
        h = math.sin(z * 91.0 + y_rel * 37.0 + side * 13.0)
        if h > 0.55:
            color = mix(color, k["spots"], 0.7)
    return color


def full_stations(kind):
    """Rings along the body: patterned kinds get more, so their bars stay bars."""
    count = KINDS[kind].get("stations", 9)
    if count == 9:
        return [0.0, 0.05, 0.14, 0.28, 0.44, 0.6, 0.74, 0.88, 1.0]
    return [0.0, 0.05] + [0.05 + 0.95 * i / (count - 2) for i in range(1, count - 1)]


def build_fish(kind, sides, stations):
    k = KINDS[kind]
    mesh = Mesh()
    length = k["length"]
    nose_z = 0.5 * length
    root_z = nose_z - 0.8 * length
    rings = []
    for s in stations:
        half_w, half_h = body_profile(kind, s)
        z = nose_z - s * 0.8 * length
        ring = []
        for i in range(sides):
            angle = 2.0 * math.pi * i / sides
            ring.append((math.sin(angle) * half_w, math.cos(angle) * half_h, z))
        rings.append((ring, half_h))
    mouth = k.get("mouth", 0.0)
    # The nose: a fan from its tip; the lower half is the jaw for the biters.
    tip = (0.0, -0.1 * rings[1][1], nose_z + 0.02)
    ring0 = rings[1][0]
    for i in range(sides):
        a = ring0[i]
        b = ring0[(i + 1) % sides]
        y_mid = (a[1] + b[1]) * 0.5 / max(rings[1][1], 1e-6)
        color = color_at(kind, nose_z, y_mid, 1)
        lower = y_mid < -0.1
        if mouth and abs(y_mid) < 0.5:
            color = (70, 30, 34)
        mesh.tri(tip, b, a, color, 1 if (mouth and lower) else 0)
    for r in range(1, len(rings) - 1):
        ring_a, h_a = rings[r]
        ring_b, h_b = rings[r + 1]
        for i in range(sides):
            a0 = ring_a[i]
            a1 = ring_a[(i + 1) % sides]
            b0 = ring_b[i]
            b1 = ring_b[(i + 1) % sides]
            y_mid = (a0[1] + a1[1]) * 0.5 / max(h_a, 1e-6)
            side = 1 if a0[0] + a1[0] >= 0 else -1
            color = color_at(kind, (a0[2] + b0[2]) * 0.5, y_mid, side)
            shade = 0.92 + 0.08 * ((i % 2) * 2 - 1)
            color = tuple(c * shade for c in color)
            jaw = 1 if (mouth and r == 1 and y_mid < -0.1) else 0
            mesh.tri(a0, a1, b1, color, jaw)
            mesh.tri(a0, b1, b0, color, jaw)
    # The tail root closes in a point the tail fin hangs from.
    last, _ = rings[-1]
    root = (0.0, 0.0, root_z)
    for i in range(sides):
        mesh.tri(last[i], last[(i + 1) % sides], root, k["flank"])
    tail = k.get("tail", k["fin"])
    fork = k["tail_fork"]
    span = k["height"] * 0.85
    end_z = nose_z - length
    # A forked tail: two blades from the root, seen from both sides.
    mesh.tri(root, (0.0, span, end_z), (0.0, span * 0.15, end_z + fork), tail)
    mesh.tri(root, (0.0, -span * 0.15, end_z + fork), (0.0, -span, end_z), tail)
    mesh.tri(root, (0.0, span * 0.15, end_z + fork), (0.0, -span * 0.15, end_z + fork), tail)
    if "finlets" in k:
        # A row of small yellow finlets on the back and the belly between the last fins and the tail.
        finlet, count = k["finlets"]
        for i in range(count):
            s = 0.66 + 0.3 * i / max(1, count - 1)
            _, half_h = body_profile(kind, s)
            z = nose_z - s * 0.8 * length
            step = 0.3 * 0.8 * length / count
            size = 0.045 * k["height"] / 0.3
            for sign in (1, -1):
                mesh.tri((0.0, sign * half_h * 0.92, z + step * 0.4), (0.0, sign * (half_h + size), z - step * 0.25),
                         (0.0, sign * half_h * 0.92, z - step * 0.45), finlet)
    # Dorsal and belly fins.
    top = max(h for _, h in rings)
    mesh.tri((0.0, top * 0.9, nose_z - 0.3 * length), (0.0, top * 1.55, nose_z - 0.42 * length),
             (0.0, top * 0.75, nose_z - 0.62 * length), k["fin"])
    mesh.tri((0.0, -top * 0.7, nose_z - 0.5 * length), (0.0, -top * 0.72, nose_z - 0.68 * length),
             (0.0, -top * 1.2, nose_z - 0.66 * length), k["fin"])
    # Pectoral fins just behind the head.
    half_w, half_h = body_profile(kind, 0.28)
    for side in (-1, 1):
        base = (side * half_w * 0.9, -half_h * 0.25, nose_z - 0.24 * length)
        mesh.tri(base, (side * half_w * 0.9, -half_h * 0.35, nose_z - 0.34 * length),
                 (side * (half_w + 0.12 * length * k["height"] * 3), -half_h * 0.9, nose_z - 0.36 * length), k["fin"])
        # The eye: a dark diamond with a pale rim standing just off the head.
        ew, eh = body_profile(kind, 0.12)
        ex = side * ew * 1.02
        ey = eh * 0.25
        ez = nose_z - 0.1 * length
        r = max(0.028, k["height"] * 0.11)
        rim = [(ex, ey + r * 1.4, ez), (ex, ey, ez + r * 1.4), (ex, ey - r * 1.4, ez), (ex, ey, ez - r * 1.4)]
        pupil = [(ex * 1.01, ey + r, ez), (ex * 1.01, ey, ez + r), (ex * 1.01, ey - r, ez), (ex * 1.01, ey, ez - r)]
        for ring, color in ((rim, (236, 230, 200)), (pupil, (16, 18, 24))):
            mesh.tri(ring[0], ring[1], ring[2], color)
            mesh.tri(ring[0], ring[2], ring[3], color)
    return mesh


def deform(kind, mesh, clip, phase):
    """The mesh's vertices at `phase` (0..1) of a clip: a wave that runs from head to tail, a bend for the
    turns, a lunge with an open jaw for the attack."""
    k = KINDS[kind]
    nose_z = 0.5 * k["length"]
    wave = 2.0 * math.pi * phase
    out = []
    for (x, y, z), jaw in zip(mesh.positions, mesh.jaw):
        back = max(0.0, (nose_z - z) / k["length"])  # 0 at the nose, 1 at the tail tip
        envelope = 0.04 + 0.96 * back ** 1.6
        amplitude = 0.09
        if clip == "attack":
            amplitude = 0.14
        if clip in ("turn_left", "turn_right"):
            amplitude = 0.05
        dx = amplitude * envelope * math.sin(wave - back * 5.2)
        if clip == "swim":
            # The head answers the tail a little, so the body swings round its middle.
            dx += 0.015 * math.sin(wave + 0.6) * (1.0 - back)
        if clip in ("turn_left", "turn_right"):
            side = -1.0 if clip == "turn_left" else 1.0
            bend = 0.32 * (back - 0.42) ** 2 - 0.03
            dx += side * bend * (0.85 + 0.15 * math.sin(wave))
        dz = 0.0
        dy = 0.0
        if clip == "attack":
            dz = 0.05 * max(0.0, math.sin(wave)) * (1.0 - back)
            if jaw:
                dy = -0.09 * k["height"] / 0.3 * max(0.0, math.sin(wave)) * (1.0 - back * 4.0) - 0.01
        out.append((x + dx, y + dy, z + dz))
    return out


def write_mesh(path, mesh):
    with open(path, "wb") as f:
        f.write(b"BKM1" + struct.pack("<I", len(mesh.positions)))
        for p, c in zip(mesh.positions, mesh.colors):
            f.write(struct.pack("<fff", *p) + bytes(c))


def bake_clip(kind, mesh, clip, folder):
    frames = [deform(kind, mesh, clip, i / FRAMES) for i in range(FRAMES)]
    scalar = [max(1e-4, max(abs(p[axis]) for frame in frames for p in frame)) * 1.001 for axis in range(3)]
    texels = []
    for frame in frames:
        for p in frame:
            texels.append(tuple(int(round((p[a] / scalar[a] * 0.5 + 0.5) * 65535)) for a in range(3)) + (65535,))
    per_texture = TEXTURE_SIZE * TEXTURE_SIZE
    count = (len(texels) + per_texture - 1) // per_texture
    files = []
    for t in range(count):
        name = f"fish/{kind}_{clip}_{t}.tex"
        chunk = texels[t * per_texture:(t + 1) * per_texture]
        chunk += [(32768, 32768, 32768, 0)] * (per_texture - len(chunk))
        with open(os.path.join(folder, f"{kind}_{clip}_{t}.tex"), "wb") as f:
            f.write(b"BKT1" + struct.pack("<II", TEXTURE_SIZE, TEXTURE_SIZE))
            f.write(b"".join(struct.pack("<HHHH", *texel) for texel in chunk))
        files.append(name)
    return {"animationName": clip, "playbackSpeed": 1, "wrapMode": 2, "length": 1.0 if clip != "attack" else 0.8,
            "vertexCount": len(mesh.positions), "totalFrames": FRAMES, "textureCount": count,
            "textureWidth": TEXTURE_SIZE, "textureHeight": TEXTURE_SIZE,
            "animScalar": [round(v, 6) for v in scalar], "textures": files}


def write_art(folder):
    os.makedirs(folder, exist_ok=True)
    records = {}
    for kind in dict.fromkeys(SCHOOL_KINDS + SOLITARY_KINDS):
        full = build_fish(kind, KINDS[kind].get("sides", 8), full_stations(kind))
        write_mesh(os.path.join(folder, f"{kind}_lod0.mesh"), full)
        if kind in SCHOOL_KINDS:
            light = build_fish(kind, 4, [0.0, 0.1, 0.4, 0.75, 1.0])
            write_mesh(os.path.join(folder, f"{kind}_lod1.mesh"), light)
        # The sardine swims in the schools and alone too, so it has both sets.
        clips = (SCHOOL_CLIPS if kind in SCHOOL_KINDS else ()) + (SOLITARY_CLIPS if kind in SOLITARY_KINDS else ())
        records[kind] = [bake_clip(kind, full, clip, folder) for clip in dict.fromkeys(clips)]
    return records


# The schools: offsets from the diver (their scene positions), kinds, sizes and their triggers' reach.
SCHOOLS = [
    {"name": "ShelfSardines", "kind": "sardine", "position": [45, -14, 60], "scale": 0.45},
    {"name": "KelpFusiliers", "kind": "fusilier", "position": [-70, -18, 25], "scale": 0.55},
    {"name": "SlopeSardines", "kind": "sardine", "position": [30, -30, -110], "scale": 0.42},
    {"name": "DeepFusiliers", "kind": "fusilier", "position": [-60, -45, -160], "scale": 0.55},
]


def scene_objects(scene, records):
    flocks_system = find(scene["objects"], "Game/FishFlocksSystem")
    clips = {"name": "Clips", "children": []}
    for kind in SCHOOL_KINDS:
        node = {"name": kind.capitalize(), "children": []}
        for record in records[kind]:
            if record["animationName"] not in SCHOOL_CLIPS:
                continue
            node["children"].append({"name": record["animationName"],
                                     "components": [{"type": "BakedMeshAnimation", "fields": record}]})
        clips["children"].append(node)
    # A school a few metres across: each fish aims at its own point round the school's target.
    settings = {"name": "SwimSettings", "components": [{"type": "FishSwimSettings", "fields": {
        "TargetPositionPrecision": 4.5, "VerticalPrecisionMul": 0.35}}]}
    materials = {"name": "Materials", "children": [
        {"name": kind.capitalize(), "components": [{"type": "Material", "fields": {"_shader": "InstancedFish"}}]}
        for kind in SCHOOL_KINDS]}
    flocks_system["children"] = [clips, settings, materials]
    system_path = "Game/FishFlocksSystem"
    flocks_system["components"] = [{"type": "FishFlocksSystem", "fields": {
        "_fishFlocks": [f"World/Sea/FishFlocks/{s['name']}" for s in SCHOOLS],
        "_fishFlockRunAwaySound": "Game/AudioSystem/Clips/Bubbles"}}]
    sea = find(scene["objects"], "World/Sea")
    sea["children"] = [c for c in sea["children"] if c["name"] != "FishFlocks"]
    schools = {"name": "FishFlocks", "children": []}
    for school in SCHOOLS:
        path = f"World/Sea/FishFlocks/{school['name']}"
        kind = school["kind"]
        clip_root = f"{system_path}/Clips/{kind.capitalize()}"
        scale = school["scale"]
        schools["children"].append({
            "name": school["name"], "position": school["position"],
            "components": [
                {"type": "FishFlock", "fields": {
                    "_target": f"{path}/Target", "_targetEnd": f"{path}/TargetEnd",
                    "_swimConfig": f"{system_path}/SwimSettings", "_instancedFishesContainer": path,
                    "_playerCollisionChecker": f"{path}/Target/Trigger"}},
                {"type": "InstancedFishesContainer", "fields": {
                    "_defaultFishesCount": 100, "_mesh": f"fish/{kind}_lod0.mesh", "_meshLod1": f"fish/{kind}_lod1.mesh",
                    "_materialSource": f"{system_path}/Materials/{kind.capitalize()}",
                    "_lod1MaterialSource": f"{system_path}/Materials/{kind.capitalize()}",
                    "_defaultMeshAnimation": f"{clip_root}/swim",
                    "_meshAnimations": [f"{clip_root}/swim", f"{clip_root}/turn_left", f"{clip_root}/turn_right"],
                    "_swimForwardAnimationIndex": 0, "_turnLeftAnimationIndex": 1, "_turnRightAnimationIndex": 2,
                    "_fishScale": [scale, scale, scale], "_lod1FishScale": [scale, scale, scale],
                    "_firstFishDebugTransform": f"{path}/FirstFish"}}],
            "children": [
                {"name": "Target", "children": [
                    {"name": "Trigger", "components": [
                        {"type": "SphereCollider", "fields": {"_isTrigger": True, "_radius": 5.0, "_layer": 0}},
                        {"type": "KinematicBody"},
                        {"type": "InstancedFlockingPlayerCollisionChecker"}]}]},
                {"name": "TargetEnd"},
                {"name": "FirstFish"}]})
    sea["children"].append(schools)
    # The diver is what the schools flee: a trigger on the under-water body carries the tag they look for.
    body = find(scene["objects"], "World/Bodies/UnderWaterBody")
    body["components"] = [c for c in body["components"] if not (c["type"] == "SphereCollider")]
    body["components"].append({"type": "SphereCollider", "fields": {"_isTrigger": True, "_radius": 0.6,
                                                                      "_tag": "Player", "_layer": 0}})
    open_water_fish(scene)
    solitary_models(scene, records)


# The catches of the open water, by depth: sardines in a small group just under the surface over the shelf,
# mackerel in the middle water at the shelf's edge, tuna deep down the slope to the north-east.
# Each kind: its behaviour record, its body length, collider radius and health.
OPEN_WATER_KINDS = {
    "Sardine": {"size": 0.55, "radius": 0.75, "health": 4, "parameters": {
        "BehaviourType": 3, "HuntRange": 6, "MaxDistanceFromHome": 25, "AttackRange": 2,
        "AfterAttackSailAwayDistance": 6, "MinMoveSpeed": 1.2, "MaxMoveSpeed": 2.4, "HuntMoveSpeed": 6,
        "MinNextMovePointDistance": 3, "MaxNextMovePointDistance": 8, "MinDistanceToTerrain": 3,
        "RunAwaySound": "Game/SingleFishesSystem/Sounds/RunAway", "IdleSound": "Game/SingleFishesSystem/Sounds/Idle",
        "MovingSpeedForOneAnimationSpeed": 1.5}},
    "Mackerel": {"size": 1.0, "radius": 1.0, "health": 8, "parameters": {
        "BehaviourType": 3, "HuntRange": 7, "MaxDistanceFromHome": 30, "AttackRange": 2,
        "AfterAttackSailAwayDistance": 6, "MinMoveSpeed": 1.5, "MaxMoveSpeed": 3, "HuntMoveSpeed": 7,
        "MinNextMovePointDistance": 5, "MaxNextMovePointDistance": 14, "MinDistanceToTerrain": 3,
        "RunAwaySound": "Game/SingleFishesSystem/Sounds/RunAway", "IdleSound": "Game/SingleFishesSystem/Sounds/Idle",
        "MovingSpeedForOneAnimationSpeed": 2}},
    "Tuna": {"size": 2.4, "radius": 1.6, "health": 30, "parameters": {
        "BehaviourType": 3, "HuntRange": 8, "MaxDistanceFromHome": 40, "AttackRange": 3,
        "AfterAttackSailAwayDistance": 10, "MinMoveSpeed": 2, "MaxMoveSpeed": 4, "HuntMoveSpeed": 8,
        "MinNextMovePointDistance": 8, "MaxNextMovePointDistance": 24, "MinDistanceToTerrain": 4,
        "RunAwaySound": "Game/SingleFishesSystem/Sounds/RunAway", "IdleSound": "Game/SingleFishesSystem/Sounds/Idle",
        "MovingSpeedForOneAnimationSpeed": 3}},
}
OPEN_WATER_GROUP = "OpenWater"
OPEN_WATER_SEED = 0x0F15
OPEN_WATER_AREAS = [
    {"name": "Shallows", "position": [28, -7, -24], "volume": [10, 2, 8], "fish": ("Sardine", 4)},
    {"name": "ShelfEdge", "position": [-45, -11, -62], "volume": [14, 3, 10], "fish": ("Mackerel", 2)},
    {"name": "Blue", "position": [160, -24, 210], "volume": [24, 6, 18], "fish": ("Tuna", 2)},
]


def catchable_fish(path, kind):
    spec = OPEN_WATER_KINDS[kind]
    return {"name": path.rsplit("/", 1)[1], "active": False, "components": [
        {"type": "SphereCollider", "fields": {"_layer": 8, "_radius": spec["radius"]}},
        {"type": "Animator", "fields": {"_triggerLength": 2}},
        {"type": "SingleFishLogic", "fields": {"_states": [f"{path}/Idle", f"{path}/Hunt", f"{path}/RunAway"]}},
        {"type": "CatchableFish", "fields": {
            "_health": spec["health"], "_selfTransform": path, "_parameters": f"Game/SingleFishesSystem/Kinds/{kind}",
            "_logic": path, "_animator": path, "_interactable": path}},
        {"type": "CatchableFishInteractable", "fields": {"_uiType": 2, "_item": kind, "_itemAmount": 1, "_fish": path}},
        {"type": "SingleFishModel", "fields": {"_size": [spec["size"]] * 3}}],
        "children": [
            {"name": "Idle", "components": [{"type": "IdleSwimFishState", "fields": {
                "_huntFishState": f"{path}/Hunt", "_runAwayFishState": f"{path}/RunAway"}}]},
            {"name": "Hunt", "components": [{"type": "HuntFishState", "fields": {
                "_idleSwimFishState": f"{path}/Idle", "_runAwayFishState": f"{path}/RunAway"}}]},
            {"name": "RunAway", "components": [{"type": "RunAwayFishState", "fields": {
                "_idleSwimFishState": f"{path}/Idle"}}]}]}


def open_water_fish(scene):
    system = find(scene["objects"], "Game/SingleFishesSystem")
    kinds = find(system["children"], "Kinds")
    kinds["children"] = [c for c in kinds["children"] if c["name"] not in OPEN_WATER_KINDS]
    for kind, spec in OPEN_WATER_KINDS.items():
        kinds["children"].append({"name": kind, "components": [
            {"type": "SingleFishBehaviourParameters", "fields": dict(spec["parameters"])}]})
    root = find(scene["objects"], "World/Sea/SingleFishes")
    root["children"] = [c for c in root["children"] if c["name"] != OPEN_WATER_GROUP]
    group_path = f"World/Sea/SingleFishes/{OPEN_WATER_GROUP}"
    # Their own seed: the fish that swam before them keep drawing the numbers they always drew.
    group = {"name": OPEN_WATER_GROUP, "components": [{"type": "SingleFishesAreasGroup", "fields": {
        "_areas": [f"{group_path}/{a['name']}" for a in OPEN_WATER_AREAS], "_randomSeed": OPEN_WATER_SEED}}],
        "children": []}
    for area in OPEN_WATER_AREAS:
        area_path = f"{group_path}/{area['name']}"
        kind, count = area["fish"]
        fish = [f"{area_path}/{kind}{i + 1}" for i in range(count)]
        width, height, depth = area["volume"]
        group["children"].append({"name": area["name"], "position": area["position"], "components": [
            {"type": "SingleFishesArea", "fields": {"_areaVolume": area_path, "_fishes": fish}},
            {"type": "FishesAreaVolume", "fields": {"_width": width, "_height": height, "_depth": depth}}],
            "children": [catchable_fish(path, kind) for path in fish]})
    root["children"].append(group)
    fields = next(c for c in system["components"] if c["type"] == "SingleFishesSystem")["fields"]
    fields["_groups"] = [g for g in fields["_groups"] if g != group_path] + [group_path]


# Each solitary fish's kind by the start of its name.
SOLITARY_BY_NAME = {"Snapper": "snapper", "Mullet": "mullet", "Grouper": "grouper", "Barracuda": "barracuda",
                    "Sardine": "sardine", "Mackerel": "mackerel", "Tuna": "tuna"}
BIG_FISH = ("grouper", "barracuda", "tuna")


def solitary_models(scene, records):
    root = find(scene["objects"], "World/Sea/SingleFishes")
    kinds_root = find(scene["objects"], "Game/SingleFishesSystem")
    kinds_root["children"] = [c for c in kinds_root.get("children", []) if c["name"] != "Clips"]
    clips = {"name": "Clips", "children": []}
    for kind in SOLITARY_KINDS:
        clips["children"].append({"name": kind.capitalize(), "children": [
            {"name": r["animationName"], "components": [{"type": "BakedMeshAnimation", "fields": r}]}
            for r in records[kind] if r["animationName"] in SOLITARY_CLIPS]})
    kinds_root["children"].append(clips)

    def walk(node, path):
        path = f"{path}/{node['name']}" if path else node["name"]
        for prefix, kind in SOLITARY_BY_NAME.items():
            if node["name"].startswith(prefix) and any(c["type"] in ("SingleFish", "CatchableFish")
                                                       for c in node.get("components", [])):
                dress(node, path, kind)
        for child in node.get("children", []):
            walk(child, path)

    def dress(node, path, kind):
        size = None
        for c in node["components"]:
            if c["type"] == "MeshRenderer":
                size = c["fields"].get("_size")
            if c["type"] == "SingleFishModel":
                size = c["fields"].get("_size")
            if c["type"] == "SphereCollider" and kind in BIG_FISH:
                c["fields"]["_tag"] = "BigFish"
        node["components"] = [c for c in node["components"] if c["type"] not in ("MeshRenderer", "SingleFishModel")]
        clip_root = f"Game/SingleFishesSystem/Clips/{kind.capitalize()}"
        length = max(size) if size else 1.0
        node["components"].insert(0, {"type": "SingleFishModel", "fields": {
            "_mesh": f"fish/{kind}_lod0.mesh", "_swimClip": f"{clip_root}/swim", "_attackClip": f"{clip_root}/attack",
            "_animator": path, "_size": [length, length, length]}})

    for child in root.get("children", []):
        walk(child, "World/Sea/SingleFishes")


def main():
    scene_path = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.dirname(
        os.path.abspath(scene_path))), "fish")
    records = write_art(folder)
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    scene_objects(scene, records)
    with open(scene_path, "w", encoding="utf-8") as f:
        f.write(dump(scene) + "\n")


if __name__ == "__main__":
    main()
