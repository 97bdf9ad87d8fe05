"""The beacons' and the radar's part of the game scene, for tools/make_sea_floor.py: the beacon view template
and the beacon system's fields, the radar disk the diver carries, the radar's trackables on the resources,
the wrecks and the beacons, and the home pointer's target. Rewritten in place on every run, so it can follow
the sea floor's own rewrite."""

BEACONS = "World/Beacons"
TEMPLATE = BEACONS + "/BeaconViewTemplate"
DIVER = "World/Bodies/UnderWaterBody"
RADAR = DIVER + "/Camera/Radar"
# The radar's icons (tools/make_beacon_icons.py) and mark colours by what a mark stands for.
RESOURCE_MARK = ([0.45, 0.95, 0.55, 1.0], "Beacons/Icon3")
WRECK_MARK = ([0.95, 0.75, 0.35, 1.0], "Beacons/Icon2")
BEACON_MARK = ([1.0, 0.5, 0.2, 1.0], "Beacons/Icon0")
BEACON_ICONS = [f"Beacons/Icon{i}" for i in range(6)]
# The disk's radius in the world and the marks' units across it.
DISK_RADIUS = 0.05
EQUATOR = 90.0


def placed(node):
    """An object's own pose in its parent, spelt out: one left out would keep the pose it had before it was
    parented (the world's origin), not its parent's."""
    node.setdefault("position", [0, 0, 0])
    node.setdefault("rotation", [0, 0, 0])
    for c in node.get("children", []):
        placed(c)
    return node


def child(node, name):
    for c in node.get("children", []):
        if c["name"] == name:
            return c
    return None


def put_child(node, new, index=None):
    """Replaces the child of that name, or adds it (at index when given)."""
    children = node.setdefault("children", [])
    for i, c in enumerate(children):
        if c["name"] == new["name"]:
            children[i] = new
            return new
    if index is None:
        children.append(new)
    else:
        children.insert(index, new)
    return new


def find(objects, path):
    name, _, rest = path.partition("/")
    for node in objects:
        if node["name"] == name:
            return find(node.get("children", []), rest) if rest else node
    raise SystemExit("no object " + path)


def trackable(cached, mark, radius):
    color, icon = mark
    return {"name": "RadarTrackable", "position": [0, 0, 0], "rotation": [0, 0, 0], "components": [
        {"type": "SphereCollider", "fields": {"_layer": 12, "_isTrigger": True, "_radius": radius}},
        {"type": "RadarTrackable", "fields": {"_cachedTransform": cached, "_radarMarkColor": color,
                                              "_radarMarkIcon": icon}}]}


def beacon_template():
    t = TEMPLATE
    return {"name": "BeaconViewTemplate", "active": False, "position": [0, 0, 0], "components": [
        {"type": "MeshRenderer", "fields": {"_model": "beacon", "_size": [1.2, 1.6, 1.2]}},
        {"type": "BoxCollider", "fields": {"_layer": 8, "_size": [1.2, 1.6, 1.2]}},
        {"type": "BeaconView"},
        {"type": "BeaconInteractable", "fields": {"_uiType": 4, "_beaconView": t}},
        {"type": "AdditionalLight", "fields": {"_type": 0, "_color": [1.0, 0.85, 0.45, 1.0], "_intensity": 1.5,
                                               "_range": 8.0}},
    ], "children": [trackable(t, BEACON_MARK, 0.6)]}


def radar_view():
    r = RADAR
    mark = r + "/MarkTemplate"
    head = {"name": "Head", "components": [
        {"type": "MeshRenderer", "fields": {"_model": "radar_mark", "_size": [16, 16, 16]}}]}
    foot = {"name": "Foot", "components": [
        {"type": "MeshRenderer", "fields": {"_model": "radar_stem", "_size": [9, 1, 9],
                                            "_color": [1, 1, 1, 0.8]}}]}
    leg = {"name": "Leg", "components": [
        {"type": "MeshRenderer", "fields": {"_model": "radar_stem", "_size": [2.5, 1, 2.5],
                                            "_color": [1, 1, 1, 0.8]}}]}
    scale = DISK_RADIUS / EQUATOR
    return placed({"name": "Radar", "active": False, "position": [0.0, -0.11, 0.4], "rotation": [-42, 0, 0],
            "components": [{"type": "RadarView", "fields": {
                "_markViewsRoot": r + "/Marks", "_diskTransform": r + "/Disk",
                "_radarMarkViewTemplate": mark, "_equatorRadius": EQUATOR}}],
            "children": [
                {"name": "Disk", "components": [{"type": "MeshRenderer", "fields": {
                    "_model": "radar_disk", "_size": [2 * DISK_RADIUS * 1.05, 2 * DISK_RADIUS, 2 * DISK_RADIUS * 1.05]}}]},
                {"name": "Marks", "scale": [scale, scale, scale]},
                {"name": "MarkTemplate", "active": False, "scale": [scale, scale, scale], "components": [
                    {"type": "RadarMarkView", "fields": {
                        "_icon": mark + "/Head", "_foot": mark + "/Foot", "_leg": mark + "/Leg",
                        "_images": [mark + "/Head", mark + "/Foot", mark + "/Leg"]}}],
                 "children": [head, foot, leg]},
            ]})


def has_component(node, kind):
    return any(c["type"] == kind for c in node.get("components", []))


def add_trackables(scene):
    for group in find(scene["objects"], "World/Sea/MiningSources").get("children", []):
        for source in group.get("children", []):
            if has_component(source, "MiningSource"):
                path = f"World/Sea/MiningSources/{group['name']}/{source['name']}"
                put_child(source, trackable(path, RESOURCE_MARK, 0.5))
    wrecks = find(scene["objects"], "World/Biomes/Decor/Wrecks")
    for wreck in wrecks.get("children", []):
        put_child(wreck, trackable(f"World/Biomes/Decor/Wrecks/{wreck['name']}", WRECK_MARK, 1.0))


def set_fields(scene, path, fields):
    node = find(scene["objects"], path)
    component = node["components"][0]
    component.setdefault("fields", {}).update(fields)


def world_marks(scene):
    world = find(scene["objects"], "World")
    # Last, after the home ship that the sea floor appends on every run.
    world["children"] = [c for c in world["children"] if c["name"] != "Beacons"]
    world["children"].append({"name": "Beacons", "position": [0, 0, 0], "children": [beacon_template()]})
    camera = find(scene["objects"], DIVER + "/Camera")
    put_child(camera, radar_view())
    set_fields(scene, DIVER, {"_radar": RADAR})
    add_trackables(scene)
    set_fields(scene, "Game/BeaconSystem", {
        "_beaconItemDefinition": "Beacon", "_beaconViewTemplate": TEMPLATE, "_beaconDeployDistance": 10,
        "_beaconRadius": 2, "_beaconObstaclesLayerMask": ["Default", "Terrain"], "_icons": BEACON_ICONS})
    set_fields(scene, "Game/RadarSystem", {"_trackableLayer": ["Radar"]})
