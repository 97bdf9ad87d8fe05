"""The craft window of the game scene, for tools/make_ui.py: the craft and upgrade tabs, one toggle per recipe
group of content/craft/Recipes.json, the recipe list, the ingredient views, the description and the craft
button. Paths follow make_ui.py's naming: an object is named as the field that holds it."""
import json
import os

from make_ui import BUTTON, PANEL, button, full, image, label, node, rect

RECIPES = os.path.join(os.path.dirname(__file__), "..", "content", "craft", "Recipes.json")
RECIPE_VIEWS = 8
INGREDIENT_VIEWS = 5
SELECTED = [1.0, 0.85, 0.3, 0.35]
HIGHLIGHT = [1.0, 1.0, 0.4, 0.5]
ICON = [0.55, 0.75, 0.85, 1.0]


def localized(name, term, size, placement):
    return label(name, "", size, term=term, placement=placement)


def highlight(name="tutorialHighlighting"):
    return node(name, [full(), image(HIGHLIGHT, raycast=False)], active=False)


def group_names():
    with open(RECIPES, encoding="utf-8") as f:
        return [group["name"] for group in json.load(f)["groups"]]


def group_toggle(w, index, name):
    path = f"{w}/groupToggle{index}"
    return node(f"groupToggle{index}", [rect((0, 1), (0, 1), (130, -220 - index * 120), (220, 100)), image(BUTTON),
                                        {"type": "Button"}, {"type": "CraftGroupToggle", "fields": {
                                            "_button": path, "_selectedStateObject": f"{path}/selectedState",
                                            "_icon": f"{path}/icon", "_tutorialHighlighting": f"{path}/tutorialHighlighting"}}],
                [node("selectedState", [full(), image(SELECTED, raycast=False)], active=False),
                 node("icon", [rect((0, 0.5), (0, 0.5), (45, 0), (60, 60)), image(ICON, raycast=False)]),
                 localized("label", f"Craft/Group_{name}", 26, rect((0, 0), (1, 1), (35, 0), (-70, 0))),
                 highlight()])


def recipe_view(w, index):
    path = f"{w}/recipeView{index}"
    return node(f"recipeView{index}", [rect((0, 1), (0, 1), (520, -180 - index * 92), (440, 84)), image(BUTTON),
                                       {"type": "Button"}, {"type": "CraftRecipeView", "fields": {
                                           "_icon": f"{path}/icon", "_nameText": f"{path}/nameText",
                                           "_selectedBackground": f"{path}/selectedBackground", "_button": path,
                                           "_tutorialHighlighting": f"{path}/tutorialHighlighting"}}],
                [node("selectedBackground", [full(), image(SELECTED, raycast=False)], active=False),
                 node("icon", [rect((0, 0.5), (0, 0.5), (45, 0), (64, 64)), image(ICON, raycast=False)]),
                 label("nameText", "", 28, placement=rect((0, 0), (1, 1), (45, 0), (-100, 0))),
                 highlight()], active=False)


def ingredient_view(path, name, position, size=(180, 170)):
    return node(name, [rect((0, 0), (0, 0), position, size), image(BUTTON), {"type": "Button"},
                       {"type": "CraftIngredientView", "fields": {
                           "_icon": f"{path}/icon", "_amount": f"{path}/amount", "_nameText": f"{path}/nameText",
                           "_button": path}}],
                [node("icon", [rect((0.5, 1), (0.5, 1), (0, -45), (64, 64)), image(ICON, raycast=False)]),
                 label("nameText", "", 22, placement=rect((0, 0), (1, 0), (0, 70), (-10, 40))),
                 label("amount", "", 26, placement=rect((0, 0), (1, 0), (0, 25), (-10, 40)))], active=False)


def item_description(path, name, placement):
    return node(name, [placement, image(PANEL, raycast=False), {"type": "FullItemDescription", "fields": {
        "_nameText": f"{path}/nameText", "_descriptionText": f"{path}/descriptionText", "_icon": f"{path}/icon"}}],
                [node("icon", [rect((0, 1), (0, 1), (90, -90), (130, 130)), image(ICON, raycast=False)]),
                 label("nameText", "", 32, placement=rect((0, 1), (1, 1), (90, -50), (-220, 60))),
                 label("descriptionText", "", 24, placement=rect((0, 0), (1, 1), (90, -30), (-220, -120)))])


def craft_widget(w):
    groups = group_names()
    toggles = [group_toggle(w, i, name) for i, name in enumerate(groups)]
    views = [recipe_view(w, i) for i in range(RECIPE_VIEWS)]
    ingredients = [ingredient_view(f"{w}/ingredientView{i}", f"ingredientView{i}", (880 + i * 190, 178))
                   for i in range(INGREDIENT_VIEWS)]
    fields = {
        "_groupToggles": [f"{w}/groupToggle{i}" for i in range(len(groups))],
        "_recipeViews": [f"{w}/recipeView{i}" for i in range(RECIPE_VIEWS)],
        "_ingredientViews": [f"{w}/ingredientView{i}" for i in range(INGREDIENT_VIEWS)],
        "_outputItemView": f"{w}/outputItemView",
        "_itemDescription": f"{w}/itemDescription",
        "_craftButton": f"{w}/craftButton",
        "_craftSound": "Game/AudioSystem/Clips/Congrats",
        "_craftButtonHighlighting": f"{w}/craftButton/craftButtonHighlighting",
    }
    craft = button("craftButton", (1, 0), (-200, 46), (300, 90), "", "Button",
                   children=[highlight("craftButtonHighlighting")])
    craft["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": "Craft/CraftButton"}})
    return node("craftWidget", [rect((0, 0), (1, 1), (0, -50), (0, -100)), {"type": "CraftWidget", "fields": fields}],
                toggles + views + [
                    item_description(f"{w}/itemDescription", "itemDescription",
                                     rect((1, 1), (1, 1), (-400, -170), (760, 320))),
                    localized("outputCaption", "Craft/Output", 26, rect((0, 0), (0, 0), (880, 480), (200, 40))),
                    ingredient_view(f"{w}/outputItemView", "outputItemView", (880, 385), (180, 150)),
                    localized("ingredientsCaption", "Craft/Ingredients", 26,
                              rect((0, 0), (0, 0), (900, 285), (240, 40))),
                ] + ingredients + [craft])


def upgrade_widget(w):
    contents = f"{w}/contents"
    upgrade = button("upgradeButton", (1, 0), (-200, 80), (300, 100), "", "Button")
    upgrade["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": "Craft/UpgradeButton"}})
    return node("upgradeWidget", [rect((0, 0), (1, 1), (0, -50), (0, -100)), {"type": "UpgradeWidget", "fields": {
        "_noItemToUpgradeCaption": f"{w}/noItemToUpgradeCaption", "_hasItemsToUpgradeContents": [contents],
        "_upgradeButton": f"{contents}/upgradeButton"}}], [
        localized("noItemToUpgradeCaption", "Craft/NoItemsToUpgrade", 34, full()),
        node("contents", [full()], [upgrade], active=False),
    ], active=False)


def craft_window(w, fields):
    """The panel's children after the title and close button, and the window's own fields."""
    p = f"{w}/panel"
    fields.update({"_craftToggle": f"{p}/tabs/craftToggle", "_upgradeToggle": f"{p}/tabs/upgradeToggle",
                   "_craftWidget": f"{p}/craftWidget", "_upgradeWidget": f"{p}/upgradeWidget",
                   "_craftToggleHighlighting": f"{p}/tabs/craftToggle/craftToggleHighlighting"})

    def tab(name, term, x, is_on, extra=()):
        path = f"{p}/tabs/{name}"
        return node(name, [rect((0, 1), (0, 1), (x, -50), (220, 80)), image(BUTTON),
                           {"type": "Toggle", "fields": {"_isOn": is_on, "_group": f"{p}/tabs",
                                                         "_checkmark": f"{path}/checkmark"}}],
                    [node("checkmark", [full(), image(SELECTED, raycast=False)], active=is_on),
                     localized("label", term, 28, full())] + list(extra))

    tabs = node("tabs", [full(), {"type": "ToggleGroup"}], [
        tab("craftToggle", "Craft/CraftTab", 150, True, [highlight("craftToggleHighlighting")]),
        tab("upgradeToggle", "Craft/UpgradeTab", 390, False),
    ])
    return [tabs, craft_widget(f"{p}/craftWidget"), upgrade_widget(f"{p}/upgradeWidget")]
