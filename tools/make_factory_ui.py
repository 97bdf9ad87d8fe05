"""The production window of the game scene, for tools/make_ui.py: one toggle per drilling rig of the scene's
stations system (in its order), the workshop rows with their production slots, and the workshop to buy
with its item price. Paths follow make_ui.py's naming: an object is named as the field that holds it."""
import json
import os
import sys

from make_ui import BUTTON, PANEL, WHITE, button, full, image, label, node, rect

# The scene make_ui.py is rewriting holds the rigs; the shipped one when run otherwise.
SCENE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "scenes",
                                                           "Game.json")
# Enough for every rig's database (a free workshop and two to buy, a free slot and two to buy); the window
# copies the first view when a rig asks for more.
WORKSHOP_VIEWS = 3
SLOT_VIEWS = 3
PRICE_VIEWS = 3
SELECTED = [1.0, 0.85, 0.3, 0.35]
PROGRESS = [0.35, 0.85, 0.55, 1.0]
PANEL_SIZE = (1700, 760)
PANEL_OFFSET = (0, -40)
LEFT = 300        # the width of the rigs' column
ROW = 205         # from one workshop row to the next
SLOT = (330, 180)
SLOT_STEP = 345


def localized(name, term, size, placement):
    return label(name, "", size, term=term, placement=placement)


def tbutton(name, anchor, position, size, term, active=True):
    result = button(name, anchor, position, size, "", "Button", active=active)
    result["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": term}})
    return result


def rig_items(scene_path=SCENE):
    """The output item of each rig of the stations system, in its order."""
    with open(scene_path, encoding="utf-8") as f:
        objects = json.load(f)["objects"]

    def find(nodes, path):
        name, _, rest = path.partition("/")
        for item in nodes:
            if item["name"] == name:
                return find(item.get("children", []), rest) if rest else item
        return None

    stations = find(objects, "Game/StationsSystem")
    paths = next(c["fields"]["_drillingRigs"] for c in stations["components"] if c["type"] == "StationsSystem")
    items = []
    for path in paths:
        rig = find(objects, path)
        items.append(next(c["fields"]["_outputItem"] for c in rig["components"] if c["type"] == "DrillingRig"))
    return items


def rig_toggle(p, index, item):
    path = f"{p}/togglesRoot/factoryToggle{index}"
    return node(f"factoryToggle{index}", [rect((0, 1), (0, 1), (LEFT / 2 + 10, -190 - index * 110), (260, 96)),
                                          image(BUTTON), {"type": "Toggle", "fields": {
                                              "_group": f"{p}/togglesRoot", "_checkmark": f"{path}/checkmark"}}],
                [node("checkmark", [full(), image(SELECTED, raycast=False)], active=False),
                 node("icon", [rect((0, 0.5), (0, 0.5), (45, 0), (60, 60)),
                               image(WHITE, raycast=False, sprite=f"Icons/Items/{item}")]),
                 localized("label", f"ItemName/{item}", 26, rect((0, 0), (1, 1), (38, 0), (-90, -8)))],
                active=False)


def slot_view(path, name, index):
    x = 210 + SLOT[0] / 2 + index * SLOT_STEP
    working, finished, locked = f"{path}/workingContent", f"{path}/finishedContent", f"{path}/lockedContent"
    bar = f"{working}/workingProgressBar"
    fields = {
        "_workingContent": working, "_finishedContent": finished, "_lockedContent": locked,
        "_itemIcon": f"{path}/itemIcon", "_collectItemButton": f"{finished}/collectItemButton",
        "_unlockSlotButton": f"{locked}/unlockSlotButton", "_speedUpButton": f"{working}/speedUpButton",
        "_workingProgressBar": bar, "_leftTime": f"{working}/leftTime", "_unlockKeyCost": f"{locked}/unlockKeyCost",
    }
    right = rect((0, 0), (1, 1), (45, 0), (-110, 0))  # beside the item icon
    return node(name, [rect((0, 1), (0, 1), (x, -(ROW - 15) / 2), SLOT), image(WHITE, raycast=False, sprite="PanelInset",
                                                                         sliced=True),
                       {"type": "ProductionSlotView", "fields": fields}], [
        node("itemIcon", [rect((0, 0.5), (0, 0.5), (55, 10), (80, 80)), image(WHITE, raycast=False)]),
        node("workingContent", [right], [
            label("leftTime", "", 30, placement=rect((0, 1), (1, 1), (0, -30), (0, 44))),
            node("workingProgressBar", [rect((0, 1), (1, 1), (0, -74), (-10, 22)),
                                        image(WHITE, raycast=False, sprite="MeterFrame", sliced=True),
                                        {"type": "Slider", "fields": {"_interactable": False,
                                                                      "_fillRect": f"{bar}/fillArea/fill"}}],
                 [node("fillArea", [full(size=(-8, -8))], [
                     node("fill", [full(), image(PROGRESS, raycast=False, sprite="MeterFill", sliced=True)])])]),
            tbutton("speedUpButton", (0.5, 0), (0, 40), (200, 64), "Factory/SpeedUp"),
        ], active=False),
        node("finishedContent", [right], [
            localized("readyText", "Factory/Ready", 30, rect((0, 1), (1, 1), (0, -40), (0, 56))),
            tbutton("collectItemButton", (0.5, 0), (0, 40), (200, 64), "Factory/Collect"),
        ], active=False),
        node("lockedContent", [full()], [
            node("keyIcon", [rect((0, 0.5), (0, 0.5), (55, 25), (64, 64)),
                             image(WHITE, raycast=False, sprite="KeyIcon")]),
            label("unlockKeyCost", "", 34, placement=rect((0, 0.5), (0, 0.5), (55, -30), (90, 44))),
            localized("lockedText", "Factory/NewSlot", 28, rect((0, 1), (1, 1), (45, -40), (-110, 56))),
            tbutton("unlockSlotButton", (0.5, 0), (45, 40), (200, 64), "Factory/Unlock"),
        ], active=False),
    ], active=False)


def price_view(path, name, index):
    # An inset tile, as the craft window's ingredients: the red of a missing amount reads on its dark ground.
    return node(name, [rect((0, 1), (0, 1), (290 + index * 150, -(ROW - 15) / 2), (140, 170)),
                       image(WHITE, sprite="PanelInset", sliced=True), {"type": "Button"},
                       {"type": "CraftIngredientView", "fields": {
                           "_icon": f"{path}/icon", "_amount": f"{path}/amount", "_nameText": f"{path}/nameText",
                           "_button": path, "_notEnoughColor": [1.0, 0.42, 0.36, 1.0]}}],
                [node("icon", [rect((0.5, 1), (0.5, 1), (0, -40), (60, 60)), image(WHITE, raycast=False)]),
                 label("nameText", "", 22, placement=rect((0, 0), (1, 0), (0, 68), (-12, 46))),
                 label("amount", "", 26, placement=rect((0, 0), (1, 0), (0, 24), (-12, 32)))], active=False)


def workshop_view(path, index):
    working, created = f"{path}/workingContent", f"{path}/notCreatedContent"
    fields = {
        "_workingContent": working, "_notCreatedContent": created,
        "_buyWorkshopButton": f"{created}/buyWorkshopButton",
        "_priceViews": [f"{created}/priceView{i}" for i in range(PRICE_VIEWS)],
        "_slotViews": [f"{working}/slotView{i}" for i in range(SLOT_VIEWS)],
    }
    caption = rect((0, 0.5), (0, 0.5), (100, 0), (180, 120))
    return node(f"workshopView{index}", [rect((0, 1), (1, 1), (0, -ROW / 2 - index * ROW), (0, ROW - 15)),
                                         image(PANEL, raycast=False), {"type": "WorkshopView", "fields": fields}], [
        node("workingContent", [full()], [localized("caption", "Factory/Workshop", 28, caption)] +
             [slot_view(f"{working}/slotView{i}", f"slotView{i}", i) for i in range(SLOT_VIEWS)], active=False),
        node("notCreatedContent", [full()], [localized("caption", "Factory/NewWorkshop", 28, caption)] +
             [price_view(f"{created}/priceView{i}", f"priceView{i}", i) for i in range(PRICE_VIEWS)] +
             [tbutton("buyWorkshopButton", (1, 0.5), (-160, 0), (260, 90), "Factory/BuyWorkshop")], active=False),
    ], active=False)


def factory_window(w, fields, scene_path=SCENE):
    """The panel's children after the title and close button, and the window's own fields."""
    p = f"{w}/panel"
    items = rig_items(scene_path)
    view = f"{p}/factoryView"
    fields.update({
        "_singleFactoryRoot": f"{p}/singleFactoryRoot", "_allFactoriesRoot": f"{p}/allFactoriesRoot",
        "_togglesRoot": f"{p}/togglesRoot",
        "_factoryToggles": [f"{p}/togglesRoot/factoryToggle{i}" for i in range(len(items))],
        "_factoryView": view,
    })
    column = rect((0, 1), (0, 1), (LEFT / 2 + 10, -120), (260, 56))
    return [
        node("singleFactoryRoot", [full()], [localized("caption", "Factory/ThisRig", 30, column)], active=False),
        node("allFactoriesRoot", [full()], [localized("caption", "Factory/WorkingRigs", 30, column)], active=False),
        node("togglesRoot", [full(), {"type": "ToggleGroup"}],
             [rig_toggle(p, i, item) for i, item in enumerate(items)], active=False),
        node("factoryView", [rect((0, 0), (1, 1), (LEFT / 2 + 10, -50), (-LEFT - 60, -130)),
                             {"type": "FactoryView", "fields": {
                                 "_workshopViews": [f"{view}/workshopView{i}" for i in range(WORKSHOP_VIEWS)]}}],
             [workshop_view(f"{view}/workshopView{i}", i) for i in range(WORKSHOP_VIEWS)]),
    ]
