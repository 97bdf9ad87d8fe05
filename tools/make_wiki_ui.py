"""The databank window of the game scene, for tools/make_ui.py: three tabs (the scanned records, the research
records, the display's indicators explained), each record list a fixed set of views beside the chosen
record's panel, and the badges that mark what is new. Paths follow make_ui.py's naming: an object is named as
the field that holds it."""
from make_ui import BUTTON, WHITE, aligned, full, icon, image, label, node, rect

# The scene holds five records and two researchable recipes; the lists have room to grow before they log.
WIKI_ITEM_VIEWS = 8
RECIPE_VIEWS = 8
SELECTED = [1.0, 0.85, 0.3, 0.35]
COVER = [0.04, 0.08, 0.12, 0.92]
PANEL_SIZE = (1700, 760)
PANEL_OFFSET = (0, -40)
LIST_WIDTH = 560
INFO_X = 620  # where the chosen record's panel starts
# The display's meters and marks, each with the icon it shows there.
INDICATORS = [("health", "Icons/Items/MedKit"), ("oxygen", "Icons/Items/OxygenTank"),
              ("food", "Icons/Items/CannedFish"), ("water", "Icons/Items/WaterBottle"),
              ("stamina", "MeterFill"), ("newRecord", "Badge")]


def localized(name, term, size, placement):
    return label(name, "", size, term=term, placement=placement)


def badge(name, position=(-18, -18)):
    return node(name, [rect((1, 1), (1, 1), position, (30, 30)), image(WHITE, raycast=False, sprite="Badge")],
                active=False)


def list_view(path, name, index, kind, fields, children):
    """A row of a record list: its button, the selection mark, the icon and the name, then its own parts."""
    fields = {"_icon": f"{path}/icon", "_nameText": f"{path}/nameText",
              "_selectedBackground": f"{path}/selectedBackground", "_button": path,
              "_newRecordRoot": f"{path}/newRecordRoot", **fields}
    return node(name, [rect((0, 1), (0, 1), (30 + LIST_WIDTH / 2, -50 - index * 78), (LIST_WIDTH, 70)),
                       image(BUTTON), {"type": "Button"}, {"type": kind, "fields": fields}],
                [node("selectedBackground", [full(), image(SELECTED, raycast=False)], active=False),
                 node("icon", [rect((0, 0.5), (0, 0.5), (40, 0), (56, 56)), image(WHITE, raycast=False)])]
                + children + [badge("newRecordRoot")], active=False)


def wiki_item_view(w, index):
    path = f"{w}/mainContentRoot/wikiItemView{index}"
    return list_view(path, f"wikiItemView{index}", index, "WikiItemView",
                     {"_notScannedContent": f"{path}/notScannedContent"}, [
                         label("nameText", "", 28, placement=rect((0, 0), (1, 1), (40, 0), (-110, -8))),
                         node("notScannedContent", [full(), image(COVER, raycast=False)], [
                             localized("label", "Wiki/NotScanned", 26, full(size=(-40, -8)))], active=False),
                     ])


def recipe_view(w, index):
    path = f"{w}/researchedRecipeView{index}"
    return list_view(path, f"researchedRecipeView{index}", index, "ResearchedRecipeView", {
        "_researchedTextRoot": f"{path}/researchedTextRoot", "_inProgressRoot": f"{path}/inProgressRoot",
        "_progressText": f"{path}/inProgressRoot/progressText"}, [
        label("nameText", "", 28, placement=rect((0, 0), (1, 1), (-45, 0), (-260, -8))),
        node("researchedTextRoot", [rect((1, 0), (1, 1), (-110, 0), (170, -8))], [
            localized("label", "Wiki/Researched", 24, full())], active=False),
        node("inProgressRoot", [rect((1, 0), (1, 1), (-110, 0), (170, -8))], [
            label("progressText", "", 28, placement=full())], active=False),
    ])


# The chosen record's text starts right under its picture and reads from the top, whatever its length.
UPPER_LEFT, MIDDLE_LEFT = 0, 3
# The name beside the picture, level with its middle.
NAME = rect((0, 1), (1, 1), (135, -130), (-310, 120))
DESCRIPTION = rect((0, 0), (1, 1), (0, -110), (-100, -280))


def info_panel(name, children):
    width = PANEL_SIZE[0] - INFO_X - 40
    return node(name, [rect((0, 1), (0, 1), (INFO_X + width / 2, -330), (width, 620)),
                       image(WHITE, raycast=False, sprite="PanelInset", sliced=True)], children, active=False)


def databank_widget(w):
    m = f"{w}/mainContentRoot"
    i = f"{m}/itemInfoRoot"
    views = [wiki_item_view(w, k) for k in range(WIKI_ITEM_VIEWS)]
    fields = {"_mainContentRoot": m, "_noScannerWarningRoot": f"{w}/noScannerWarningRoot",
              "_itemInfoRoot": i, "_itemIcon": f"{i}/itemIcon", "_itemNameLabel": f"{i}/itemNameLabel",
              "_itemDescriptionLabel": f"{i}/itemDescriptionLabel",
              "_wikiItemViews": [f"{m}/wikiItemView{k}" for k in range(WIKI_ITEM_VIEWS)]}
    info = info_panel("itemInfoRoot", [
        node("itemIcon", [rect((0, 1), (0, 1), (130, -130), (200, 200)), image(WHITE, raycast=False)]),
        aligned(label("itemNameLabel", "", 40, placement=NAME), MIDDLE_LEFT),
        aligned(label("itemDescriptionLabel", "", 30, placement=DESCRIPTION), UPPER_LEFT),
    ])
    return node("databankWidget", [rect((0, 0), (1, 1), (0, -50), (0, -100)),
                                   {"type": "DatabankWidget", "fields": fields}], [
        node("mainContentRoot", [full()], views + [info]),
        node("noScannerWarningRoot", [full()], [
            icon("icon", "Icons/Items/Scanner", rect((0.5, 0.5), (0.5, 0.5), (0, 120), (160, 160))),
            localized("label", "Wiki/NoScanner", 36, rect((0.5, 0.5), (0.5, 0.5), (0, -60), (1200, 160)))],
             active=False),
    ])


def researched_recipes_widget(w):
    i = f"{w}/itemInfoRoot"
    views = [recipe_view(w, k) for k in range(RECIPE_VIEWS)]
    fields = {"_itemInfoRoot": i, "_itemIcon": f"{i}/itemIcon", "_itemNameLabel": f"{i}/itemNameLabel",
              "_itemDescription": f"{i}/itemDescription",
              "_views": [f"{w}/researchedRecipeView{k}" for k in range(RECIPE_VIEWS)]}
    info = info_panel("itemInfoRoot", [
        node("itemIcon", [rect((0, 1), (0, 1), (130, -130), (200, 200)), image(WHITE, raycast=False)]),
        aligned(label("itemNameLabel", "", 40, placement=NAME), MIDDLE_LEFT),
        node("itemDescription", [DESCRIPTION, {"type": "FullItemDescription", "fields": {
                                     "_descriptionText": f"{i}/itemDescription/descriptionText"}}],
             [aligned(label("descriptionText", "", 30, placement=full()), UPPER_LEFT)]),
    ])
    return node("researchedRecipesWidget", [rect((0, 0), (1, 1), (0, -50), (0, -100)),
                                            {"type": "ResearchedRecipesWidget", "fields": fields}],
                [localized("emptyCaption", "Wiki/NoResearch", 30,
                           rect((0, 1), (0, 1), (30 + LIST_WIDTH / 2, -70), (LIST_WIDTH, 90)))]
                + views + [info], active=False)


def indicators_widget():
    rows = []
    for k, (name, sprite) in enumerate(INDICATORS):
        y = -60 - k * 100
        size = {"Badge": (40, 40), "MeterFill": (90, 26)}.get(sprite, (70, 70))
        glyph = rect((0, 1), (0, 1), (100, y), size)
        rows.append(node(name, [full()], [
            node("icon", [glyph, image([0.55, 1.0, 0.55, 1.0] if sprite == "MeterFill" else WHITE, raycast=False,
                                       sprite=sprite, sliced=sprite == "MeterFill")]),
            localized("label", f"Wiki/Indicator_{name}", 30,
                      rect((0, 1), (1, 1), (190, y), (-300, 90), pivot=(0, 0.5))),
        ]))
    return node("indicatorsWidget", [rect((0, 0), (1, 1), (0, -50), (0, -100)), {"type": "IndicatorsWidget"}],
                rows, active=False)


def wiki_window(w, fields):
    """The panel's children after the title and close button, and the window's own fields."""
    p = f"{w}/panel"
    t = f"{p}/tabs"
    fields.update({"_databankToggle": f"{t}/databankToggle",
                   "_researchedRecipesToggle": f"{t}/researchedRecipesToggle",
                   "_indicatorsToggle": f"{t}/indicatorsToggle",
                   "_databankWidget": f"{p}/databankWidget",
                   "_researchedRecipesWidget": f"{p}/researchedRecipesWidget",
                   "_indicatorsWidget": f"{p}/indicatorsWidget",
                   "_databankNotification": f"{t}/databankToggle/databankNotification",
                   "_researchedRecipesNotification": f"{t}/researchedRecipesToggle/researchedRecipesNotification"})

    def tab(name, term, x, is_on, extra=()):
        path = f"{t}/{name}"
        return node(name, [rect((0, 1), (0, 1), (x, -50), (220, 80)), image(BUTTON),
                           {"type": "Toggle", "fields": {"_isOn": is_on, "_group": t,
                                                         "_checkmark": f"{path}/checkmark"}}],
                    [node("checkmark", [full(), image(SELECTED, raycast=False)], active=is_on),
                     localized("label", term, 28, full(size=(-24, -8)))] + list(extra))

    tabs = node("tabs", [full(), {"type": "ToggleGroup"}], [
        tab("databankToggle", "Wiki/DatabankTab", 150, True, [badge("databankNotification", (-12, -12))]),
        tab("researchedRecipesToggle", "Wiki/RecipesTab", 380, False,
            [badge("researchedRecipesNotification", (-12, -12))]),
        tab("indicatorsToggle", "Wiki/IndicatorsTab", 610, False),
    ])
    return [tabs, databank_widget(f"{p}/databankWidget"),
            researched_recipes_widget(f"{p}/researchedRecipesWidget"), indicators_widget()]
