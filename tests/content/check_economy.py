#!/usr/bin/env python3
"""Reads the shipped content and fails, naming what is missing, when the sea's economy does not close:

  - every item has a way into the game (a mining source, a recipe or upgrade, a catchable fish, a rig's product,
    a starting item, the main chest, a station, an offer's reward) and a use (an ingredient, an upgrade, eating or
    healing, equipping, a tool's use, a passive effect, a rig's or the chest's upgrade cost, a quest's target);
  - every researchable recipe has enough research points in the sea for its stages, and the craft system lists them;
  - what lies on the sea floor at the start covers the tutorial chain; what lies there plus what the biomes bring
    back in an hour covers the tutorial and crafting each researched recipe once, with slack; and whatever a
    recipe or upgrade takes comes back (a respawning source or a rig), so no recipe is lost for good.

  check_economy.py SOURCE_DIR               check the shipped content
  check_economy.py --self-test SOURCE_DIR   break copies of it in known ways and see that the check says so
"""
import json
import math
import os
import re
import sys
from collections import defaultdict

# What the biomes bring back in this much play counts toward the whole economy's supply.
RESPAWN_HOURS = 1.0
# Supply in that hour over what the tutorial and the research need.
SLACK = 1.5
# Items without a way in that wait for something outside the content files; each says why. An entry that gains
# a source fails the check, so the list only shrinks.
WAITING = {}


def load(source, *path):
    with open(os.path.join(source, *path), encoding="utf-8") as f:
        return json.load(f)


def walk(nodes, path=""):
    for node in nodes:
        here = f"{path}/{node['name']}" if path else node["name"]
        yield here, node
        yield from walk(node.get("children", []), here)


def fields_of(scene):
    """(object path, object, component type, fields) for every component of the scene."""
    for path, node in walk(scene["objects"]):
        for component in node.get("components", []):
            yield path, node, component["type"], component.get("fields", {})


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings(item)


class Economy:
    def __init__(self, source):
        self.source_dir = source
        items = load(source, "content", "items", "Items.json")
        self.items = {item["name"]: item for item in items["items"]}
        self.parents = {c["name"]: c.get("parent") for c in items["categories"]}
        recipes = load(source, "content", "craft", "Recipes.json")
        self.recipes = recipes["recipes"]
        self.groups = recipes.get("groups", [])
        self.upgrades = load(source, "content", "craft", "Upgrades.json")["recipes"]
        self.scene = load(source, "content", "scenes", "Game.json")
        self.components = list(fields_of(self.scene))
        self.sources = defaultdict(list)
        self.uses = defaultdict(list)
        self.problems = []
        self.mining = {}
        self.scan_ways()

    def attribute(self, name, attribute):
        for a in self.items[name].get("attributes", []):
            if a["name"] == attribute:
                return a.get("value")
        return None

    def known(self, name, where):
        if name not in self.items:
            self.problems.append(f"{where} names '{name}', which is no item")
            return False
        return True

    def source(self, name, how):
        if self.known(name, how):
            self.sources[name].append(how)

    def use(self, name, how):
        if self.known(name, how):
            self.uses[name].append(how)

    def scan_ways(self):
        for recipe in self.recipes:
            self.source(recipe["output"]["item"], f"recipe {recipe['name']}")
            for ingredient in recipe["ingredients"]:
                self.use(ingredient["item"], f"recipe {recipe['name']}")
        for upgrade in self.upgrades:
            self.source(upgrade["output"]["item"], f"upgrade {upgrade['name']}")
            self.use(upgrade["origin"], f"upgraded by {upgrade['name']}")
            for ingredient in upgrade["ingredients"]:
                self.use(ingredient["item"], f"upgrade {upgrade['name']}")
        slots = set()
        for path, node, kind, fields in self.components:
            if kind == "MiningSource":
                self.mining[path] = (fields.get("_item"), fields.get("_itemAmount", 1), node)
                self.source(fields.get("_item"), f"mining source {path}")
            elif kind == "CatchableFishInteractable":
                self.source(fields.get("_item"), f"fish {path}")
            elif kind == "DrillingRig":
                self.source(fields.get("_outputItem"), f"rig {path}")
                for cost in strings(fields.get("_productionDatabase", {})):
                    if cost in self.items:
                        self.use(cost, f"rig workshop {path}")
            elif kind == "NewGamePreparer":
                for field in ("_foodItem", "_waterItem", "_medkitItem"):
                    self.source(fields[field], "starting item")
                self.source(fields["_rubberItem"], "main chest at a new game")
            elif kind == "MedKitStation":
                self.source(fields["_medKitItem"], "med-kit station")
            elif kind == "AdOfferItemGenerator":
                for name in strings(fields):
                    if name in self.items:
                        self.source(name, "offer reward")
            elif kind == "MainStorageChest":
                for name in strings(fields.get("_chestData", {})):
                    if name in self.items:
                        self.use(name, "chest upgrade")
            elif kind == "BeaconSystem":
                self.use(fields["_beaconItemDefinition"], "deployed as a beacon")
            elif kind == "PlayerInventory":
                slots |= {slot["_category"] for slot in fields.get("_equipmentSlots", [])}
            elif kind.endswith("Quest"):
                for field, value in fields.items():
                    if "ItemDefinition" in field:
                        for name in strings(value):
                            self.use(name, f"quest {path}")
        for name in self.items:
            if self.attribute(name, "ConsumableValue") is not None:
                self.use(name, "eaten, drunk or used to heal")
            if self.attribute(name, "ItemUsableType") is not None:
                self.use(name, "a tool in use")
            if self.attribute(name, "PassiveEffectType") is not None:
                self.use(name, "a passive effect while carried")
            category = self.items[name]["category"]
            while category:
                if category in slots:
                    self.use(name, f"equipped in the {category} slot")
                    break
                category = self.parents.get(category)

    # --- ways in and out -------------------------------------------------------------------------------------

    def check_ways(self):
        for name in self.items:
            if not self.uses[name]:
                self.problems.append(f"item {name} has no use (no recipe, upgrade, use, equipment or quest takes it)")
            if name in WAITING:
                if self.sources[name]:
                    self.problems.append(f"item {name} is listed as waiting ({WAITING[name]}) but has a source now: "
                                         f"{self.sources[name][0]}; take it off the list")
            elif not self.sources[name]:
                self.problems.append(f"item {name} cannot be obtained (no mining source, recipe, fish, rig, chest, "
                                     f"starting item, station or reward gives it)")

    # --- the craft window ------------------------------------------------------------------------------------

    def check_window(self):
        """A recipe the craft window cannot show cannot be crafted."""
        widget = next((f for _, _, kind, f in self.components if kind == "CraftWidget"), None)
        if widget is None:
            self.problems.append("the scene has no craft widget")
            return
        grouped = {name for g in self.groups for name in g["recipes"]}
        for recipe in self.recipes:
            if recipe["name"] not in grouped:
                self.problems.append(f"recipe {recipe['name']} is in no craft group, so the window never shows it")
            if len(recipe["ingredients"]) > len(widget.get("_ingredientViews", [])):
                self.problems.append(f"recipe {recipe['name']} takes {len(recipe['ingredients'])} ingredients; the "
                                     f"craft window shows {len(widget.get('_ingredientViews', []))}")
        if len(self.groups) > len(widget.get("_groupToggles", [])):
            self.problems.append(f"{len(self.groups)} craft groups but the window has "
                                 f"{len(widget.get('_groupToggles', []))} group toggles")
        for g in self.groups:
            if len(g["recipes"]) > len(widget.get("_recipeViews", [])):
                self.problems.append(f"craft group {g['name']} holds {len(g['recipes'])} recipes; the window shows "
                                     f"{len(widget.get('_recipeViews', []))}")

    # --- research --------------------------------------------------------------------------------------------

    def check_research(self):
        listed = set()
        for _, _, kind, fields in self.components:
            if kind == "CraftSystem":
                listed |= set(fields.get("_scannableInteractables", []))
        points = defaultdict(list)
        for path, node, kind, fields in self.components:
            if kind == "ResearchCraftInteractable":
                points[fields.get("_scannableRecipe")].append(path)
                if path not in listed:
                    self.problems.append(f"research point {path} is not in the craft system's list")
                if not path.startswith("World/Sea/") or world_y(self.scene, path) >= 0:
                    self.problems.append(f"research point {path} is not under the sea")
        names = {r["name"] for r in self.recipes}
        for recipe, paths in points.items():
            if recipe not in names:
                self.problems.append(f"research points {', '.join(paths)} research '{recipe}', which is no recipe")
        rows = []
        for recipe in self.recipes:
            if not recipe.get("researchable"):
                continue
            stages = recipe.get("researchStages", 1)
            have = len(points.get(recipe["name"], []))
            rows.append((recipe["name"], stages, have))
            if have < stages:
                self.problems.append(f"recipe {recipe['name']} needs {stages} research stages but the sea holds "
                                     f"{have} research points for it")
        return rows

    # --- supply of the sea floor -----------------------------------------------------------------------------

    def recipe_for(self, name):
        return next((r for r in self.recipes if r["output"]["item"] == name), None)

    def raw(self, name, amount, need, through=()):
        """Adds to `need` the raw materials for `amount` of an item: what is mined is raw; what a recipe makes is
        broken down into its ingredients, unless it is mined too (then it is raw) or named in `through`."""
        mined = any(item == name for item, _, _ in self.mining.values())
        recipe = self.recipe_for(name)
        if recipe and (not mined or name in through):
            batches = math.ceil(amount / recipe["output"]["amount"])
            for ingredient in recipe["ingredients"]:
                self.raw(ingredient["item"], batches * ingredient["amount"], need, through)
        else:
            need[name] += amount

    def tutorial_need(self):
        need = defaultdict(int)
        chain = []
        for _, _, kind, fields in self.components:
            if kind == "QuestsSystem":
                chain = fields.get("_quests", [])
        quests = {path: (kind, fields) for path, _, kind, fields in self.components}
        for path in chain:
            kind, fields = quests.get(path, (None, {}))
            if kind in ("CraftItemQuest", "CraftItemNoPoinerQuest"):
                self.raw(fields["_itemDefinition"], 1, need)
            elif kind == "CraftOxygenBalloonQuest":
                # The craft window leads along salvage, ore, plate, balloon.
                self.raw(fields["_oxygenBalloonItemDefinition"], 1, need,
                         through=(fields.get("_titaniumOreItemDefinition"),))
            elif kind == "CollectMetalSavageForOxygenBalloonQuest":
                need[fields["_metalSalvageItemDefinition"]] += 0  # taken up by the balloon's chain
        return need

    def research_need(self):
        """Each researchable recipe crafted once after its research."""
        need = defaultdict(int)
        for recipe in self.recipes:
            if recipe.get("researchable"):
                for ingredient in recipe["ingredients"]:
                    self.raw(ingredient["item"], ingredient["amount"], need)
        return need

    def every_craft_need(self):
        need = defaultdict(int)
        for recipe in self.recipes + self.upgrades:
            for ingredient in recipe["ingredients"]:
                self.raw(ingredient["item"], ingredient["amount"], need)
        return need

    def supply(self):
        """What lies on the floor at the start, and what the respawning biomes bring back in RESPAWN_HOURS: a
        biome brings back one of its collected sources per cooldown, so each item gets the share of its
        sources."""
        start = defaultdict(int)
        for item, amount, _ in self.mining.values():
            start[item] += amount
        # The main chest's rubber at a new game, a constant of the game's code.
        for _, _, kind, fields in self.components:
            if kind == "NewGamePreparer":
                start[fields["_rubberItem"]] += chest_rubber(self.source_dir)
        listed = set()
        biomes = set()
        for _, _, kind, fields in self.components:
            if kind == "MiningSourcesSystem":
                listed |= set(fields.get("_miningSources", []))
            elif kind == "BiomesGroup":
                biomes |= set(fields.get("_biomes", []))
        for path in self.mining:
            if path not in listed:
                self.problems.append(f"mining source {path} is not in the mining system's list")
        back = defaultdict(float)
        for path, _, kind, fields in self.components:
            if kind != "Biome" or not fields.get("_isRespawningMiningSources"):
                continue
            if path not in biomes:
                self.problems.append(f"biome {path} respawns sources but no biome group lists it")
                continue
            respawn = fields.get("_miningSourcesToRespawn", [])
            missing = [p for p in respawn if p not in self.mining]
            for p in missing:
                self.problems.append(f"biome {path} respawns {p}, which is no mining source")
            respawn = [p for p in respawn if p in self.mining]
            if not respawn:
                continue
            returns = RESPAWN_HOURS * 3600.0 / max(1.0, float(fields.get("_respawnCooldown", 1)))
            for p in respawn:
                item, amount, _ = self.mining[p]
                back[item] += returns / len(respawn) * amount
        return start, back

    def check_supply(self):
        tutorial = self.tutorial_need()
        research = self.research_need()
        every = self.every_craft_need()
        start, back = self.supply()
        renewable = {item for item, amount in back.items() if amount > 0}
        for _, _, kind, fields in self.components:
            if kind == "DrillingRig":
                renewable.add(fields.get("_outputItem"))
        rows = []
        for name in sorted(set(tutorial) | set(research) | set(every) | set(start)):
            need = tutorial[name] + research[name]
            hour = start[name] + back[name]
            rows.append((name, tutorial[name], research[name], every[name], start[name], hour))
            if start[name] < tutorial[name]:
                self.problems.append(f"{name}: the tutorial needs {tutorial[name]} but the sea holds {start[name]} "
                                     f"at the start")
            if hour < SLACK * need:
                self.problems.append(f"{name}: the tutorial and the research need {need}; the sea gives "
                                     f"{hour:.1f} in {RESPAWN_HOURS:g} h, under {SLACK:g} times the need")
            if every[name] and name not in renewable:
                self.problems.append(f"{name}: recipes take it but no respawning source or rig gives it again, so "
                                     f"it runs out for good")
        return rows


def chest_rubber(source):
    path = os.path.join(source, "Scripts", "Game", "NewGame", "NewGamePreparer.h")
    with open(path, encoding="utf-8") as f:
        found = re.search(r"RubberItemsAmount\s*=\s*(\d+)", f.read())
    if not found:
        raise SystemExit(f"{path}: no RubberItemsAmount; the check cannot count the chest's rubber")
    return int(found.group(1))


def world_y(scene, path):
    y = 0.0
    nodes = scene["objects"]
    for name in path.split("/"):
        node = next(n for n in nodes if n["name"] == name)
        y += (node.get("position") or [0, 0, 0])[1]
        nodes = node.get("children", [])
    return y


def check(source):
    economy = Economy(source)
    economy.check_ways()
    economy.check_window()
    research = economy.check_research()
    supply = economy.check_supply()
    return economy, research, supply


# --self-test: the check finds what each of these breaks in a copy of the shipped content.
def no_quartz(content):
    for _, node, kind, fields in fields_of(content["scene"]):
        if kind == "MiningSource" and fields.get("_item") == "Quartz":
            fields["_item"] = "Salt"


def sponge(content):
    item = json.loads(json.dumps(content["items"]["items"][-1]))
    item.update({"id": item["id"] + 1, "name": "Sponge", "attributes": []})
    content["items"]["items"].append(item)


def one_medkit_point(content):
    points = content["scene"]
    for _, node, kind, fields in fields_of(points):
        if kind == "ResearchCraftInteractable" and node["name"] in ("MedKitResearch2", "MedKitResearch3"):
            fields["_scannableRecipe"] = "Radar"


def unlisted_source(content):
    for _, _, kind, fields in fields_of(content["scene"]):
        if kind == "MiningSourcesSystem":
            fields["_miningSources"].pop()


def crowded_group(content):
    group = content["recipes"]["groups"][0]
    group["recipes"] += [r["name"] for r in content["recipes"]["recipes"]][:9]


def ungrouped_recipe(content):
    for group in content["recipes"]["groups"]:
        group["recipes"] = [r for r in group["recipes"] if r != "Beacon"]


def no_respawn(content):
    for _, _, kind, fields in fields_of(content["scene"]):
        if kind == "Biome":
            fields["_isRespawningMiningSources"] = False


FAULTS = [
    ("quartz gone from the floor", no_quartz, "Quartz: the tutorial needs 2 but the sea holds 0"),
    ("an item nothing gives or takes", sponge, "item Sponge cannot be obtained"),
    ("an item nothing gives or takes", sponge, "item Sponge has no use"),
    ("research short of points", one_medkit_point, "recipe MedKit needs 2 research stages but the sea holds 1"),
    ("a source the mining system does not know", unlisted_source, "is not in the mining system's list"),
    ("a group longer than the window", crowded_group, "craft group Survival holds 12 recipes; the window shows 8"),
    ("a recipe in no group", ungrouped_recipe, "recipe Beacon is in no craft group"),
    ("nothing comes back", no_respawn, "Salt: recipes take it but no respawning source or rig gives it again"),
]


def self_test(source):
    import shutil
    import tempfile
    failed = 0
    for name, fault, expected in FAULTS:
        with tempfile.TemporaryDirectory(prefix="undersea-economy-") as copy:
            content = {"items": load(source, "content", "items", "Items.json"),
                       "recipes": load(source, "content", "craft", "Recipes.json"),
                       "upgrades": load(source, "content", "craft", "Upgrades.json"),
                       "scene": load(source, "content", "scenes", "Game.json")}
            fault(content)
            for key, path in (("items", ("items", "Items.json")), ("recipes", ("craft", "Recipes.json")),
                              ("upgrades", ("craft", "Upgrades.json")), ("scene", ("scenes", "Game.json"))):
                os.makedirs(os.path.join(copy, "content", path[0]), exist_ok=True)
                with open(os.path.join(copy, "content", *path), "w", encoding="utf-8") as f:
                    json.dump(content[key], f)
            header = os.path.join("Scripts", "Game", "NewGame", "NewGamePreparer.h")
            os.makedirs(os.path.dirname(os.path.join(copy, header)))
            shutil.copyfile(os.path.join(source, header), os.path.join(copy, header))
            economy, _, _ = check(copy)
            if not any(expected in problem for problem in economy.problems):
                failed += 1
                print(f"FAIL {name}: no problem says '{expected}'; found:")
                for problem in economy.problems:
                    print("  " + problem)
            else:
                print(f"ok   {name}: {expected}")
    return 1 if failed else 0


def main():
    if sys.argv[1] == "--self-test":
        return self_test(os.path.abspath(sys.argv[2]))
    economy, research, supply = check(os.path.abspath(sys.argv[1]))
    print(f"{'item':<16}{'tutorial':>9}{'research':>9}{'all once':>9}{'at start':>9}{'in 1 h':>8}")
    for name, tutorial, research_need, every, start, hour in supply:
        print(f"{name:<16}{tutorial:>9}{research_need:>9}{every:>9}{start:>9}{hour:>8.1f}")
    print(f"{'research':<16}{'stages':>9}{'points':>9}")
    for name, stages, have in research:
        print(f"{name:<16}{stages:>9}{have:>9}")
    for name, why in WAITING.items():
        print(f"waiting: {name}: {why}")
    for problem in economy.problems:
        print("missing: " + problem)
    if economy.problems:
        print(f"{len(economy.problems)} gaps in the economy")
        return 1
    print("the economy closes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
