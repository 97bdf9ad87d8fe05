#!/usr/bin/env python3
"""Writes the tutorial chain of the game scene: the quests under Game/QuestsSystem in chain order, with their
icons, title terms, items and world targets, and the system's anchors in the home room.

  tools/make_quests.py content/scenes/Game.json   rewrite Game/QuestsSystem in place

A quest's place in the list is the index that saves hold: a quest put in between moves the later ones, so a
save made at one of them goes on at the quest that now has its index, and satisfied ones are passed over."""
import json
import sys

from make_sea_floor import dump, find

Q = "Game/QuestsSystem"
HUD = "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen"
OPEN_INVENTORY_HINT = f"{HUD}/inventoryButton/openInventoryButtonPointer"
ICON = "Icons/Items/"

# (object name, quest class, item icon, fields). The oxygen tank is the balloon; salvage melts to titanium ore,
# ore presses to a plate, and the plate with rubber makes the tank.
CHAIN = [
    ("CatchFish", "CatchFishQuest", "Snapper",
     {"_fishItemDefinition": "Snapper", "_questPointerFishTarget": "World/Sea/SingleFishes/NearStart/Reef"}),
    ("CollectMedKit", "CollectMedKitQuest", "MedKit", {}),
    ("CollectRubberFromChest", "CollectRubberFromChestQuest", "Rubber", {"_rubberItemDefinition": "Rubber"}),
    ("CollectMetalForOxygenBalloon", "CollectMetalSavageForOxygenBalloonQuest", "MetalSalvage",
     {"_metalSalvageItemDefinition": "MetalSalvage", "_oxygenBalloonItemDefinition": "OxygenTank",
      "_questPointerMetalSalvageTarget": "World/Sea/MiningSources/MetalSalvageGroup/MetalSalvage1",
      "_goUnderWaterButtonHighlighting": f"{HUD}/goUnderWaterButton/goUnderWaterButtonHighlighting"}),
    ("CraftFins", "CraftItemQuest", "Fins", {"_itemDefinition": "Fins"}),
    ("EquipFins", "EquipFinsQuest", "Fins", {"_finsItemDefinition": "Fins", "_openInventoryButtonPointer": OPEN_INVENTORY_HINT}),
    ("CraftOxygenBalloon", "CraftOxygenBalloonQuest", "OxygenTank",
     {"_oxygenBalloonItemDefinition": "OxygenTank", "_titaniumPlateItemDefinition": "TitaniumPlate",
      "_titaniumOreItemDefinition": "TitaniumOre", "_metalSalvageItemDefinition": "MetalSalvage"}),
    ("EquipOxygenBalloon", "EquipOxygenBalloonQuest", "OxygenTank", {"_oxygenBalloonItemDefinition": "OxygenTank", "_openInventoryButtonPointer": OPEN_INVENTORY_HINT}),
    ("CraftScanner", "CraftItemNoPoinerQuest", "Scanner", {"_itemDefinition": "Scanner"}),
    ("ScanBrainCoral", "ScanObjectQuest", "Scanner", {"_objectToScan": "Game/ScanSystem/Databank/BrainCoral"}),
    ("ScanResearchPoint", "ScanInfoBlocksQuest", "Scanner", {"_targetCount": 1}),
    # The beacon marks the deposit the rig will drill: the pointer shows the rig's site until one is dropped
    # within reach of it.
    ("CraftBeacon", "CraftItemQuest", "Beacon", {"_itemDefinition": "Beacon"}),
    ("DeployBeaconNearDeposit", "DeployBeaconNearDepositQuest", "Beacon",
     {"_targetDrillingRig": "World/Sea/DrillingRigs/TitaniumRig", "_questMarkPointer": "World/Sea/DrillingRigs/TitaniumRig",
      "_maxDistanceToBeacon": 25}),
    ("CraftDrillingRig", "CraftItemQuest", "DrillingRig", {"_itemDefinition": "DrillingRig"}),
    ("DeployDrillingRig", "DeployDrillingRigQuest", "DrillingRig",
     {"_targetDrillingRig": "World/Sea/DrillingRigs/TitaniumRig"}),
]

ANCHORS = {
    "_questPointerToHomeShip": "World/Sea/HomeRoomHatch",
    "_questPointerToCraftStation": "World/RoomFittings/CraftStation",
    "_questPointerToExitFromHomeShip": "World/RoomFittings/ExitDoor",
    "_questPointerToMedKit": "World/RoomFittings/MedKitStation",
    "_questPointerToMainChest": "World/RoomFittings/MainStorage",
}


def quests():
    children = []
    for name, kind, icon, fields in CHAIN:
        children.append({"name": name, "components": [{"type": kind, "fields": {
            "_icon": ICON + icon, "_localizationNameKey": f"Quests/{name}", **fields}}]})
    return children


def main():
    scene_path = sys.argv[1]
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    system = find(scene["objects"], Q)
    component = next(c for c in system["components"] if c["type"] == "QuestsSystem")
    fields = component.setdefault("fields", {})
    fields.update(ANCHORS)
    # The pointer itself is one of the display's location pointers (tools/make_beacon_ui.py).
    fields["_questPointer"] = f"{HUD}/locationPointers/questPointer"
    fields["_quests"] = [f"{Q}/{name}" for name, _, _, _ in CHAIN]
    system["children"] = quests()
    with open(scene_path, "w", encoding="utf-8") as f:
        f.write(dump(scene) + "\n")


if __name__ == "__main__":
    main()
