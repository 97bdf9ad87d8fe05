"""The craft window of the game scene, for tools/make_ui.py: the craft and upgrade tabs, one toggle per recipe
group of content/craft/Recipes.json, the recipe list, the ingredient views, the description and the craft
button. Paths follow make_ui.py's naming: an object is named as the field that holds it."""
import json
import os

from make_ui import BUTTON, PANEL, WHITE, aligned, button, full, image, label, node, rect

RECIPES = os.path.join(os.path.dirname(__file__), "..", "content", "craft", "Recipes.json")
RECIPE_VIEWS = 8
INGREDIENT_VIEWS = 5
SELECTED = [1.0, 0.85, 0.3, 0.35]
HIGHLIGHT = [1.0, 1.0, 0.4, 0.5]
# Item icons are sprites of content/ui/ItemIcons.json drawn in their own colours.
ICON = WHITE
# The panel, inside the safe area under the heads-up display's top bar (its buttons end 145 units below the
# top): the content below the title row, in three columns (groups, recipes, the chosen recipe).
PANEL_SIZE = (1700, 760)
PANEL_OFFSET = (0, -40)
COLUMN = 750  # where the chosen recipe's column starts
ROW = 160     # the height of the output and ingredient views
MIDDLE_LEFT = 3


def localized(name, term, size, placement):
    return label(name, "", size, term=term, placement=placement)


def highlight(name="tutorialHighlighting"):
    return node(name, [full(), image(HIGHLIGHT, raycast=False)], active=False)


def group_names():
    with open(RECIPES, encoding="utf-8") as f:
        return [group["name"] for group in json.load(f)["groups"]]


def group_toggle(w, index, name):
    path = f"{w}/groupToggle{index}"
    return node(f"groupToggle{index}", [rect((0, 1), (0, 1), (140, -70 - index * 110), (220, 96)), image(BUTTON),
                                        {"type": "Button"}, {"type": "CraftGroupToggle", "fields": {
                                            "_button": path, "_selectedStateObject": f"{path}/selectedState",
                                            "_icon": f"{path}/icon", "_tutorialHighlighting": f"{path}/tutorialHighlighting"}}],
                [node("selectedState", [full(), image(SELECTED, raycast=False)], active=False),
                 node("icon", [rect((0, 0.5), (0, 0.5), (45, 0), (60, 60)), image(ICON, raycast=False)]),
                 localized("label", f"Craft/Group_{name}", 26, rect((0, 0), (1, 1), (35, 0), (-70, 0))),
                 highlight()])


def recipe_view(w, index):
    path = f"{w}/recipeView{index}"
    return node(f"recipeView{index}", [rect((0, 1), (0, 1), (500, -60 - index * 76), (440, 68)), image(BUTTON),
                                       {"type": "Button"}, {"type": "CraftRecipeView", "fields": {
                                           "_icon": f"{path}/icon", "_nameText": f"{path}/nameText",
                                           "_selectedBackground": f"{path}/selectedBackground", "_button": path,
                                           "_tutorialHighlighting": f"{path}/tutorialHighlighting"}}],
                [node("selectedBackground", [full(), image(SELECTED, raycast=False)], active=False),
                 node("icon", [rect((0, 0.5), (0, 0.5), (40, 0), (56, 56)), image(ICON, raycast=False)]),
                 label("nameText", "", 28, placement=rect((0, 0), (1, 1), (40, 0), (-100, -8))),
                 highlight()], active=False)


def ingredient_view(path, name, position, size=(140, ROW)):
    """An item with its name and held/needed count: icon on top, name, count at the bottom."""
    # An inset tile: the red of a missing amount reads on its dark ground (on teal it would not).
    return node(name, [rect((0, 1), (0, 1), position, size), image(WHITE, sprite="PanelInset", sliced=True),
                       {"type": "Button"},
                       {"type": "CraftIngredientView", "fields": {
                           "_icon": f"{path}/icon", "_amount": f"{path}/amount", "_nameText": f"{path}/nameText",
                           "_button": path, "_notEnoughColor": [1.0, 0.42, 0.36, 1.0]}}],
                [node("icon", [rect((0.5, 1), (0.5, 1), (0, -40), (60, 60)), image(ICON, raycast=False)]),
                 label("nameText", "", 22, placement=rect((0, 0), (1, 0), (0, 62), (-12, 46))),
                 label("amount", "", 26, placement=rect((0, 0), (1, 0), (0, 22), (-12, 32)))], active=False)


def item_description(path, name, placement):
    return node(name, [placement, image(PANEL, raycast=False), {"type": "FullItemDescription", "fields": {
        "_nameText": f"{path}/nameText", "_descriptionText": f"{path}/descriptionText", "_icon": f"{path}/icon"}}],
                [node("icon", [rect((0, 1), (0, 1), (95, -105), (150, 150)), image(ICON, raycast=False)]),
                 label("nameText", "", 32, placement=rect((0, 1), (1, 1), (100, -45), (-230, 56))),
                 label("descriptionText", "", 24, placement=rect((0, 0), (1, 1), (100, -35), (-230, -110)))])


def craft_widget(w):
    groups = group_names()
    toggles = [group_toggle(w, i, name) for i, name in enumerate(groups)]
    views = [recipe_view(w, i) for i in range(RECIPE_VIEWS)]
    # The output first, then the ingredients in a row right of it, under their captions.
    views_y = -300 - ROW / 2
    ingredients = [ingredient_view(f"{w}/ingredientView{i}", f"ingredientView{i}", (COLUMN + 250 + i * 150, views_y))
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
    craft = button("craftButton", (1, 0), (-180, 80), (300, 90), "", "Button",
                   children=[highlight("craftButtonHighlighting")])
    craft["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": "Craft/CraftButton"}})
    return node("craftWidget", [rect((0, 0), (1, 1), (0, -50), (0, -100)), {"type": "CraftWidget", "fields": fields}],
                toggles + views + [
                    item_description(f"{w}/itemDescription", "itemDescription",
                                     rect((0, 1), (0, 1), (COLUMN + 460, -125), (920, 210))),
                    localized("outputCaption", "Craft/Output", 26, rect((0, 1), (0, 1), (COLUMN + 80, -270), (160, 40))),
                    ingredient_view(f"{w}/outputItemView", "outputItemView", (COLUMN + 80, views_y), (160, ROW)),
                    # Over the first ingredient, however few there are.
                    aligned(localized("ingredientsCaption", "Craft/Ingredients", 26,
                                      rect((0, 1), (0, 1), (COLUMN + 550, -270), (740, 40))), MIDDLE_LEFT),
                ] + ingredients + [craft])


UPGRADE_VIEWS = 6
UPGRADE_INGREDIENT_VIEWS = 4


def upgrade_recipe_view(c, index):
    path = f"{c}/recipeView{index}"
    return node(f"recipeView{index}", [rect((0, 1), (0, 1), (240, -60 - index * 76), (420, 68)), image(BUTTON),
                                       {"type": "Button"}, {"type": "UpgradeRecipeView", "fields": {
                                           "_icon": f"{path}/icon", "_nameText": f"{path}/nameText",
                                           "_selectedBackground": f"{path}/selectedBackground", "_button": path}}],
                [node("selectedBackground", [full(), image(SELECTED, raycast=False)], active=False),
                 node("icon", [rect((0, 0.5), (0, 0.5), (40, 0), (56, 56)), image(ICON, raycast=False)]),
                 label("nameText", "", 28, placement=rect((0, 0), (1, 1), (40, 0), (-100, -8)))], active=False)


def upgrade_widget(w):
    """The upgrade tab: the upgradable items at the left, what the chosen one is and becomes, its price."""
    c = f"{w}/contents"
    upgrade = button("upgradeButton", (1, 0), (-200, 80), (300, 100), "", "Button",
                     children=[node("icon", [rect((0, 0.5), (0, 0.5), (40, 0), (44, 44)),
                                             image(WHITE, raycast=False, sprite="IconUpgrade")])])
    upgrade["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": "Craft/UpgradeButton"}})
    views_y = -300 - ROW / 2
    left = 560
    ingredients = [ingredient_view(f"{c}/ingredientView{i}", f"ingredientView{i}", (left + i * 150, views_y))
                   for i in range(UPGRADE_INGREDIENT_VIEWS)]
    fields = {
        "_recipeViews": [f"{c}/recipeView{i}" for i in range(UPGRADE_VIEWS)],
        "_ingredientViews": [f"{c}/ingredientView{i}" for i in range(UPGRADE_INGREDIENT_VIEWS)],
        "_itemDescription": f"{c}/itemDescription", "_originItemDescription": f"{c}/originItemDescription",
        "_upgradeItemDescription": f"{c}/upgradeItemDescription",
        "_noItemToUpgradeCaption": f"{w}/noItemToUpgradeCaption", "_hasItemsToUpgradeContents": [c],
        "_upgradeButton": f"{c}/upgradeButton"}
    contents = [upgrade_recipe_view(c, i) for i in range(UPGRADE_VIEWS)] + [
        item_description(f"{c}/originItemDescription", "originItemDescription",
                         rect((0, 1), (0, 1), (765, -125), (540, 210))),
        node("arrow", [rect((0, 1), (0, 1), (1070, -125), (56, 56)),
                       image(WHITE, raycast=False, sprite="IconBoosterSpeed")]),
        item_description(f"{c}/upgradeItemDescription", "upgradeItemDescription",
                         rect((0, 1), (0, 1), (1375, -125), (540, 210))),
        aligned(localized("ingredientsCaption", "Craft/Ingredients", 26,
                          rect((0, 1), (0, 1), (left + 225, -270), (600, 40))), MIDDLE_LEFT),
    ] + ingredients + [
        # The third card shows the item to upgrade, or the ingredient last tapped: its caption says so.
        localized("detailsCaption", "Craft/UpgradeDetails", 26, rect((0, 1), (0, 1), (1375, -270), (540, 40))),
        item_description(f"{c}/itemDescription", "itemDescription", rect((0, 1), (0, 1), (1375, -400), (540, 170))),
        upgrade,
    ]
    return node("upgradeWidget", [rect((0, 0), (1, 1), (0, -50), (0, -100)), {"type": "UpgradeWidget", "fields": fields}], [
        localized("noItemToUpgradeCaption", "Craft/NoItemsToUpgrade", 34, full()),
        node("contents", [full()], contents, active=False),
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
