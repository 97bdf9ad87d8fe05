#!/usr/bin/env python3
"""Writes the diver's gear and the warnings into content/scenes/Game.json: the flashlight (a torch with its
spot light on each water body's camera), the glider, the stun gun with its hit box and burst, the bubbles,
the end point of the flying texts, and the sounds of the warnings and the gear, synthesised here as recipes
for the game's sound generator (the voices are a dive computer's: a short pitched syllable per syllable of
its words, vowels over a buzzing saw, a hiss for each consonant). Run it again after changing a value here;
it replaces what it wrote before and touches nothing else. With --check it only says whether the scene
already holds what it would write (exit 1 when not)."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_sea_floor import dump  # noqa: E402
from set_world_look import child, component, find  # noqa: E402

SCENE = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "Game.json")
CLIPS = "Game/AudioSystem/Clips"
BODIES = "World/Bodies"


def layer(wave, frequency, start, duration, gain, **extra):
    result = {"_wave": wave, "_frequency": frequency, "_start": round(start, 3), "_duration": round(duration, 3),
              "_gain": gain}
    result.update(extra)
    return result


def voice(syllables, base=150.0):
    """A spoken line as the diving computer says it: (consonant, semitones) per syllable. The pitch falls a
    little over the line, as a statement does; a consonant is a short hiss before its vowel."""
    layers = []
    t = 0.05
    for index, (consonant, semitones) in enumerate(syllables):
        pitch = base * 2 ** ((semitones - index * 0.7) / 12)
        if consonant:
            layers.append(layer("noise", 0, t, 0.05, 0.18, _attack=0.005, _release=0.02, _smooth=0.2,
                                _seed=31 + index))
            t += 0.04
        vowel = 0.17
        # The buzz of the voice, darkened towards a vowel, and its second formant a twelfth above.
        layers.append(layer("saw", pitch, t, vowel, 0.32, _frequencyEnd=pitch * 0.94, _attack=0.02,
                            _release=0.05, _smooth=0.55))
        layers.append(layer("sine", pitch * 3, t, vowel, 0.12, _frequencyEnd=pitch * 2.8, _attack=0.02,
                            _release=0.05, _tremolo=28, _tremoloDepth=0.3))
        t += vowel + 0.05
    return round(t + 0.1, 2), layers


def clip(name, length, layers):
    return {"name": name, "components": [{"type": "AudioClip", "fields": {"_length": length, "_layers": layers}}]}


def sounds():
    attention = clip("Attention", 0.5, [
        layer("sine", 988, 0.0, 0.16, 0.35, _attack=0.005, _decay=6, _release=0.03),
        layer("sine", 740, 0.2, 0.22, 0.35, _attack=0.005, _decay=5, _release=0.05),
        layer("triangle", 1976, 0.0, 0.12, 0.08, _decay=20)])
    lines = {
        # "Low health", "Low oxygen", "Low food", "Low water".
        "HealthWarning": [("l", 2), ("h", 0)],
        "OxygenWarning": [("l", 2), ("", 3), ("s", 0), ("dj", -1)],
        "FoodWarning": [("l", 2), ("f", 0)],
        "WaterWarning": [("l", 2), ("w", 1), ("t", -1)],
    }
    voices = [clip(name, *voice(syllables)) for name, syllables in lines.items()]
    no_flashlight = clip("NoFlashlight", 0.3, [
        layer("square", 220, 0.0, 0.05, 0.2, _decay=40, _smooth=0.4),
        layer("square", 165, 0.1, 0.08, 0.2, _decay=30, _smooth=0.4)])
    stun_shot = clip("StunShot", 0.6, [
        layer("saw", 1800, 0.0, 0.45, 0.28, _frequencyEnd=180, _decay=6, _release=0.08, _tremolo=60,
              _tremoloDepth=0.6),
        layer("noise", 0, 0.0, 0.25, 0.2, _decay=12, _smooth=0.3, _seed=7),
        layer("sine", 90, 0.0, 0.3, 0.4, _frequencyEnd=50, _decay=10)])
    return [attention] + voices + [no_flashlight, stun_shot]


def flashlight(body):
    """The lamp on the diver's head lights along the view."""
    camera = f"{BODIES}/{body}/Camera"
    return {"name": "Flashlight", "active": False, "components": [
        {"type": "Flashlight"},
        {"type": "AdditionalLight", "fields": {"_type": 1, "_color": [1.0, 0.94, 0.82, 1], "_intensity": 6.0,
                                               "_range": 70, "_spotAngle": 56}}], "_camera": camera}


def glider(body):
    return {"name": "Glider", "active": False, "position": [0, -0.55, 0.9], "components": [
        {"type": "Glider"},
        {"type": "MeshRenderer", "fields": {"_shape": 0, "_color": [0.95, 0.75, 0.15, 1],
                                            "_size": [0.55, 0.14, 0.3]}}]}


def stun_gun(body):
    path = f"{BODIES}/{body}/Camera/StunGun"
    return {"name": "StunGun", "components": [
        {"type": "StunGun", "fields": {"_effect": f"{path}/Burst", "_shotSound": f"{CLIPS}/StunShot",
                                       "_targetLayers": ["Default", "Interactable", "Fish"], "_colliderBox": f"{path}/HitBox"}}],
        "children": [
            # From half a metre to five and a half ahead, two and a half wide and high.
            {"name": "HitBox", "position": [0, 0, 3], "scale": [2.5, 2.5, 5]},
            {"name": "Burst", "active": False, "position": [0, -0.1, 1.6], "components": [
                {"type": "ParticleField", "fields": {"_boxSize": [2.4, 2.4, 2.4], "_count": 160,
                                                     "_particleSize": [0.06, 0.06],
                                                     "_color": [0.65, 0.85, 1.0, 0.9]}},
                {"type": "AdditionalLight", "fields": {"_type": 0, "_color": [0.55, 0.8, 1.0, 1],
                                                       "_intensity": 3.0, "_range": 8}}]}]}


def put(parent, node):
    """Replaces the child of the same name, or adds it."""
    children = parent.setdefault("children", [])
    for i, c in enumerate(children):
        if c["name"] == node["name"]:
            children[i] = node
            return node
    children.append(node)
    return node


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    objects = scene["objects"]

    clips = find(objects, CLIPS)
    for node in sounds():
        put(clips, node)
    component(find(objects, "Game/AttentionSystem"), "AttentionSystem")["fields"] = {
        "_attentionAudioClip": f"{CLIPS}/Attention",
        "_healthWarningAudioClip": f"{CLIPS}/HealthWarning",
        "_oxygenWarningAudioClip": f"{CLIPS}/OxygenWarning",
        "_foodWarningAudioClip": f"{CLIPS}/FoodWarning",
        "_waterWarningAudioClip": f"{CLIPS}/WaterWarning",
        "_goOverWaterButtonHighlighting":
            "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/goOverWaterButton/highlight"}
    component(find(objects, "Game/FlashlightSystem"), "FlashlightSystem")["fields"] = {
        "_noFlashlightSound": f"{CLIPS}/NoFlashlight"}

    for body, kind in (("OverWaterBody", "OverWaterPlayerCharacter"),
                       ("UnderWaterBody", "UnderWaterPlayerCharacter")):
        obj = find(objects, f"{BODIES}/{body}")
        camera = find(objects, f"{BODIES}/{body}/Camera")
        light = flashlight(body)
        del light["_camera"]
        put(camera, light)
        put(camera, stun_gun(body))
        put(obj, glider(body))
        component(obj, kind)["fields"].update({
            "_flashlight": f"{BODIES}/{body}/Camera/Flashlight",
            "_glider": f"{BODIES}/{body}/Glider",
            "_stunGun": f"{BODIES}/{body}/Camera/StunGun"})

    # A breath's bubbles rise past the mask.
    bubbles = find(objects, f"{BODIES}/UnderWaterBody/Bubbles")
    bubbles["position"] = [0, 0.1, 0.7]
    bubbles["components"] = [{"type": "ParticleField", "fields": {
        "_boxSize": [1.2, 1.2, 1.2], "_count": 60, "_particleSize": [0.03, 0.03],
        "_color": [0.85, 0.95, 1.0, 0.8]}}]

    widget = find(objects, "Game/UISystem/FeedbackCanvas/FlyingItemsWidget")
    put(widget, {"name": "FlyingTextEndPoint", "components": [
        {"type": "RectTransform", "fields": {"_anchoredPosition": [0, 260], "_sizeDelta": [0, 0]}}]})
    component(find(objects, "Game/PlayerLevelingSystem"), "PlayerLevelingSystem")["fields"].update({
        "_endFlyingAnimationPoint": "Game/UISystem/FeedbackCanvas/FlyingItemsWidget/FlyingTextEndPoint"})

    text = dump(scene) + "\n"
    if "--check" in sys.argv:
        with open(SCENE) as f:
            if f.read() != text:
                print(f"{SCENE}: the gear differs from tools/make_gear.py; run it and commit the scene")
                sys.exit(1)
        print("the scene holds the gear as the tool writes it")
        return
    with open(SCENE, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
