#!/usr/bin/env python3
"""Writes the world's look into content/scenes/Game.json: the materials the sky, water, fog, caustics and
plants are drawn with, the scene's render settings, the day/night curves and the day and night value of every
parameter, the caustic projector, god rays and specks, the distant ship's line, the biomes and the home room's
parts. Run it again after changing a value here; it replaces what it wrote before and touches nothing else.
With --check it only says whether the scene already holds what it would write (exit 1 when not)."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_sea_floor import dump  # noqa: E402

SCENE = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "Game.json")


def find(objects, path):
    head, _, rest = path.partition("/")
    for obj in objects:
        if obj["name"] == head:
            return obj if not rest else find(obj.get("children", []), rest)
    raise KeyError(path)


def component(obj, type_name):
    for comp in obj.setdefault("components", []):
        if comp["type"] == type_name:
            comp.setdefault("fields", {})
            return comp
    comp = {"type": type_name, "fields": {}}
    obj["components"].append(comp)
    return comp


def child(obj, name, **extra):
    children = obj.setdefault("children", [])
    for c in children:
        if c["name"] == name:
            c.update(extra)
            return c
    c = {"name": name, **extra}
    children.append(c)
    return c


def param(day, night):
    return {"_dayNightParameterSettings": {"DayValue": day, "NightValue": night}}


def key(time, value, tangent_in=0.0, tangent_out=0.0):
    return {"_time": time, "_value": value, "_inTangent": tangent_in, "_outTangent": tangent_out}


def material(parent, name, shader, keywords=(), enabled=(), queue=2000, floats=(), colors=()):
    obj = child(parent, name)
    obj["components"] = [{"type": "Material", "fields": {
        "_shader": shader,
        "_shaderKeywords": list(keywords),
        "_enabledKeywords": list(enabled),
        "_renderQueue": queue,
        "_floats": [{"_name": n, "_value": v} for n, v in floats],
        "_colors": [{"_name": n, "_value": v} for n, v in colors],
    }}]
    return obj


# Day is bright and blue over the water; night dark but playable; 150 m down at noon near black.
DAY_CURVE = [key(0.0, 0.0), key(0.2, 0.0), key(0.32, 1.0), key(0.68, 1.0), key(0.8, 0.0), key(1.0, 0.0)]
# Of 1 - t, t being 1 at -50 and 0 at -200: steep first, so the light is mostly gone by -150.
DEPTH_CURVE = [key(0.0, 0.0, 2.0, 2.0), key(1.0, 1.0, 0.0, 0.0)]

LOOK = "World/Look"


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    objects = scene["objects"]
    world = find(objects, "World")
    look = child(world, "Look")
    materials = child(look, "Materials")
    material(materials, "Sky", "Skybox", floats=[("_Exposure", 1.0), ("_Rotation", 0.0)],
             colors=[("_SkyTint", [0.32, 0.55, 0.88, 1]), ("_GroundColor", [0.30, 0.42, 0.50, 1])])
    material(materials, "Water", "WaterSurface",
             keywords=["_ENVIRONMENTREFLECTIONS_OFF", "_FOAM", "_NORMALMAP", "_TRANSLUCENCY", "_WAVES"],
             enabled=["_NORMALMAP", "_WAVES"], queue=3000,
             floats=[("_NormalTiling", 0.12), ("_NormalSpeed", 0.12), ("_FoamSubTiling", 0.5)],
             colors=[("_Color", [0.15, 0.45, 0.6, 0.6])])
    fog = material(materials, "UnderWaterFog", "UnderWaterFog",
             floats=[("_FogDistanceStart", 5.0), ("_FogDistanceEnd", 90.0)],
             colors=[("_FogColorStart", [0.08, 0.42, 0.55, 1])])
    # Fogs only the view from below the surface.
    fog["components"].append({"type": "ScreenPass", "fields": {
        "_material": LOOK + "/Materials/UnderWaterFog", "_cameraBelowY": 0.0}})
    material(materials, "Caustic", "Caustic", queue=2450, colors=[("_Color", [0.8, 0.9, 1.0, 1])])
    material(materials, "Plants", "Plant", keywords=["_WIND_ON"], enabled=["_WIND_ON"], queue=2450,
             colors=[("_Color", [0.3, 0.55, 0.35, 1])])

    render = child(look, "RenderSettings")
    render["components"] = [{"type": "SceneRenderSettings", "fields": {
        "_skybox": LOOK + "/Materials/Sky", "_sun": "World/Sun",
        "_ambientColor": [0.55, 0.65, 0.75, 1], "_skyColor": [0.62, 0.80, 0.92, 1],
        "_fogEnabled": False, "_fogColor": [0.70, 0.82, 0.90, 1], "_fogDensity": 0.0011,
        "_additionalLightsCount": 4, "_depthCopyMode": 0}}]

    caustic = child(look, "CausticProjector", active=False, position=[0, -20, 0])
    caustic["components"] = [{"type": "MeshRenderer", "fields": {
        "_shape": 0, "_color": [0.8, 0.9, 1.0, 0.25], "_size": [1, 0.6, 1],
        "_material": LOOK + "/Materials/Caustic"}}]
    rays = child(look, "GodRays", active=False, position=[0, -8, 50])
    rays["components"] = [{"type": "ParticleField", "fields": {
        "_boxSize": [40, 30, 40], "_count": 24, "_particleSize": [1.5, 30], "_color": [0.8, 0.95, 1.0, 0.35]}}]

    body_camera = "World/Bodies/UnderWaterBody/Camera"
    specks = child(find(objects, "World/Bodies/UnderWaterBody"), "Specks")
    specks["components"] = [{"type": "ParticleField", "fields": {
        "_anchor": body_camera, "_boxSize": [16, 16, 16], "_count": 400, "_particleSize": [0.04, 0.04],
        "_color": [0.7, 0.85, 0.9, 0.6]}}]

    # A container ship 160 m long (ModelBuilder's "ship"), turned to show its side to the start.
    ship = child(look, "BigShip", position=[300, 0, 1300], rotation=[0, 75, 0])
    ship["components"] = [{"type": "MeshRenderer", "fields": {"_model": "ship", "_size": [160, 160, 160]}}]
    ship.pop("children", None)
    # The line's start is its end nearer the start of the game: the ship slides toward it when too far.
    child(look, "BigShipLineStart", position=[300, 0, 700])
    child(look, "BigShipLineEnd", position=[300, 0, 1600])
    # The ship stands about 1000 away; the surface camera has to see that far.
    camera = find(objects, "World/Bodies/OverWaterBody/Camera")
    component(camera, "Camera")["fields"]["_farClip"] = 2500

    surface = find(objects, "World/WaterSurface")
    component(surface, "MeshRenderer")["fields"]["_material"] = LOOK + "/Materials/Water"

    biomes = find(objects, "World/Biomes")
    shelf = child(biomes, "StartShelf")
    child(shelf, "Extras")
    sources = "World/Sea/MiningSources/"
    respawn = [sources + "TitaniumOreGroup/TitaniumOre1", sources + "TitaniumOreGroup/TitaniumOre2",
               sources + "CopperOreGroup/CopperOre1", sources + "CopperOreGroup/CopperOre2",
               sources + "QuartzGroup/Quartz1", sources + "QuartzGroup/Quartz2"]
    # The sources and biomes tools/make_sea_floor.py adds after these stay.
    old = next((c for c in shelf.get("components", []) if c["type"] == "Biome"), {}).get("fields", {})
    respawn += [p for p in old.get("_miningSourcesToRespawn", []) if p not in respawn]
    shelf["components"] = [{"type": "Biome", "fields": {
        "_additionalVisualRoot": "World/Biomes/StartShelf/Extras",
        "_isRespawningMiningSources": True, "_respawnCooldown": 300,
        "_miningSourcesToRespawn": respawn}}]
    child(biomes, "Decor")
    group = component(biomes, "BiomesGroup")["fields"]
    group["_biomes"] = ["World/Biomes/StartShelf"] + [b for b in group.get("_biomes", []) if b != "World/Biomes/StartShelf"]

    room = find(objects, "World/HomeRoom")
    child(room, "AmbientOcclusion")
    lamp = child(room, "Lamp", position=[0, 3, 0])
    # The room takes two lights: the warm ceiling lamp, and the sea's blue through the back portholes. The
    # ambient under them is low, so the lamp's pool and the dark corners show.
    lamp["components"] = [{"type": "AdditionalLight", "fields": {
        "_type": 0, "_color": [1.0, 0.86, 0.64, 1], "_intensity": 1.9, "_range": 12}}]
    sea_glow = child(room, "SeaGlow", position=[0, 1.6, -4.8])
    sea_glow["components"] = [{"type": "AdditionalLight", "fields": {
        "_type": 0, "_color": [0.35, 0.7, 0.85, 1], "_intensity": 0.7, "_range": 7}}]
    component(find(objects, "Game/GameplaySwitchingSystem/RoomGameplaySwitcher"),
              "RoomGameplaySwitcher")["fields"]["_environmentColor"] = [0.45, 0.42, 0.39, 1]
    component(room, "MainHomeRoom")["fields"]["_ambientOcclusionRoot"] = "World/HomeRoom/AmbientOcclusion"

    game = "Game/"
    component(find(objects, "Game/RoomsSystem"), "RoomsSystem")["fields"]["_mainHomeRoom"] = "World/HomeRoom"
    component(find(objects, "Game/LightSystem"), "LightSystem")["fields"]["_directionalLight"] = "World/Sun"
    component(find(objects, "Game/DayNightSystem"), "DayNightSystem")["fields"].update({
        "_progressCurve": {"_keys": DAY_CURVE}})
    component(find(objects, "Game/SkySystem"), "SkySystem")["fields"].update({
        "_ambientColorParameter": param([0.42, 0.52, 0.62, 1], [0.12, 0.15, 0.24, 1]),
        "_fogColorParameter": param([0.70, 0.82, 0.90, 1], [0.06, 0.09, 0.15, 1]),
        "_skyboxExposureParameter": param(1.0, 0.15),
        "_sunIntensityParameter": param(1.0, 0.12)})
    component(find(objects, "Game/TerrainSystem"), "TerrainSystem")["fields"].update({
        "_terrain": "World/Terrain/SeaFloor",
        "_terrainGIColorParameter": param([0.85, 0.90, 1.0, 1], [0.10, 0.13, 0.20, 1]),
        "_terrainMinLightingParameter": param(0.25, 0.08),
        "_withWindPlantMaterials": [LOOK + "/Materials/Plants"]})
    ship_fields = component(find(objects, "Game/BigShipSystem"), "BigShipSystem")["fields"]
    ship_fields.update({"_isActive": True, "_shipTransform": LOOK + "/BigShip",
                        "_startPoint": LOOK + "/BigShipLineStart", "_endPoint": LOOK + "/BigShipLineEnd",
                        "_targetDistanceFromPlayerToShip": 1000, "_moveShipSpeed": 1, "_moveIterations": 10})
    component(find(objects, "Game/BiomesSystem"), "BiomesSystem")["fields"].update({
        "_groups": ["World/Biomes"], "_biomesRoot": "World/Biomes", "_biomesDecorsRoot": "World/Biomes/Decor"})

    water = find(objects, "Game/WaterSystem")
    water_path = game + "WaterSystem"
    water["components"] = [c for c in water["components"] if c["type"] == "WaterSystem"]
    wf = water["components"][0].setdefault("fields", {})
    for old in ("_waterSurfaceHeight", "_overWaterFogColor", "_overWaterFogDensity", "_underWaterFogColor",
                "_underWaterFogDensity"):
        wf.pop(old, None)
    wf.update({
        "_causticSystem": water_path, "_waterDepthFactorSystem": water_path, "_waterSurface": water_path,
        "_underWaterFog": water_path, "_underWaterGodRays": LOOK + "/GodRays",
        "_godRaysParticleSystem": LOOK + "/GodRays",
        "_godRaysColorParameter": param([0.8, 0.95, 1.0, 0.35], [0.05, 0.08, 0.12, 0.0]),
        "_underWaterSpecks": "World/Bodies/UnderWaterBody/Specks",
        "_underWaterSpecksColorParameter": param([0.7, 0.85, 0.9, 0.6], [0.10, 0.14, 0.20, 0.3]),
        "_distanceToGodRays": 50,
        "_overWaterSkyColor": [0.62, 0.80, 0.92, 1], "_underWaterSkyColor": [0.04, 0.22, 0.33, 1]})
    water["components"] += [
        {"type": "CausticSystem", "fields": {
            "_causticRoot": LOOK + "/CausticProjector", "_causticMinPositionY": -150,
            "_causticMaterial": LOOK + "/Materials/Caustic",
            "_causticColorParameter": param([0.8, 0.9, 1.0, 1], [0.02, 0.03, 0.05, 1])}},
        {"type": "WaterSurfaceSystem", "fields": {
            "_waterTransform": "World/WaterSurface", "_waterMaterial": LOOK + "/Materials/Water"}},
        {"type": "UnderWaterFog", "fields": {
            "_fogMaterial": LOOK + "/Materials/UnderWaterFog",
            "_fogStartColorParameter": param([0.08, 0.42, 0.55, 1], [0.01, 0.03, 0.06, 1]),
            "_fogStartDistanceParameter": param(5.0, 2.0),
            "_fogEndDistanceParameter": param(90.0, 35.0)}},
        {"type": "WaterDepthFactorSystem", "fields": {
            "_fullDayPositionY": -50, "_fullNightPositionY": -200,
            "_dayNightWaterDepthFactorCurve": {"_keys": DEPTH_CURVE}}},
    ]

    text = dump(scene) + "\n"
    if "--check" in sys.argv:
        with open(SCENE) as f:
            if f.read() != text:
                print(f"{SCENE}: the world's look differs from tools/set_world_look.py; run it and commit the scene")
                sys.exit(1)
        print("the scene holds the world's look as the tool writes it")
        return
    with open(SCENE, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
