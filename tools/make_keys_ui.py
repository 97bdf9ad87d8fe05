"""The windows around keys, for tools/make_ui.py: the keys window (held against required keys and a key for a
rewarded video), the boosters window (one entry per booster), the upgrade confirmation (the items and keys an
upgrade costs) and the item reward window. Paths follow make_ui.py's naming: an object is named as the field
that holds it; the widgets lie on the window's panel."""
from make_ui import BUTTON, PANEL, TEXT, WHITE, button, full, icon, image, label, node, rect

NOT_ENOUGH = [1.0, 0.42, 0.36, 1.0]
BOOSTER_ICONS = ["IconBoosterNeeds", "IconBoosterSpeed", "IconBoosterOxygen", "IconBoosterExperience"]
BOOSTER_COLORS = [[0.98, 0.68, 0.28, 1.0], [0.55, 0.92, 0.45, 1.0], [0.36, 0.78, 1.0, 1.0], [0.98, 0.85, 0.35, 1.0]]
BOOSTERS_PANEL = (1640, 720)
UPGRADE_INGREDIENT_VIEWS = 4
CENTRE = (0.5, 0.5)


def keep_shape(component):
    """An image drawn in its sprite's own proportions: the key is wider than it is tall."""
    component["fields"]["_preserveAspect"] = True
    return component


def at(position, size, anchor=CENTRE):
    return rect(anchor, anchor, position, size)


def term_label(name, term, size, placement):
    return label(name, "", size, term=term, placement=placement)


def key_price(name, text, placement, size=34):
    """A number with the key icon at its left."""
    return node(name, [placement, {"type": "TextLabel", "fields": {"_text": text, "_fontSize": size, "_color": TEXT}}],
                [icon("keyIcon", "KeyIcon", rect((0, 0.5), (0, 0.5), (-30, 0), (48, 48)))])


def localized_button(name, position, size, term, children=()):
    result = button(name, CENTRE, position, size, "", "Button", children=list(children))
    result["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": term}})
    return result


def buy_keys_window(w, fields):
    p = f"{w}/panel"
    fields.update({"_keysAmountLabel": f"{p}/keysAmountLabel", "_adsButton": f"{p}/adsButton",
                   "_notEnoughKeysMessage": f"{p}/notEnoughKeysMessage", "_notEnoughKeysColor": NOT_ENOUGH})
    amount = label("keysAmountLabel", "0/0", 64, placement=at((40, 120), (260, 100)))
    ads = localized_button("adsButton", (0, -170), (520, 110), "Keys/WatchVideo",
                           [icon("videoIcon", "IconVideo", rect((0, 0.5), (0, 0.5), (50, 0), (56, 56)))])
    ads["children"][0]["components"][0] = rect((0, 0), (1, 1), (40, 0), (-110, -12))
    return [
        icon("keyIcon", "KeyIcon", at((-120, 120), (96, 96))),
        amount,
        term_label("notEnoughKeysMessage", "Keys/NotEnoughKeys", 30, at((0, 20), (840, 70))),
        term_label("videoHint", "Keys/VideoForKey", 28, at((0, -60), (840, 70))),
        ads,
    ]


def booster_item_view(v, index):
    x = -615 + index * 410
    color = BOOSTER_COLORS[index]
    ad = button("adButton", (0.5, 0), (0, 80), (300, 100), "", "Button", children=[
        key_price("price", "1", rect((1, 0.5), (1, 0.5), (-40, 0), (50, 56)), 30)])
    ad["children"][0] = label("addingTime", "+10:00", 30, placement=rect((0, 0), (1, 1), (-30, 0), (-110, -12)))
    fields = {"_description": f"{v}/description", "_addingTime": f"{v}/adButton/addingTime",
              "_timerTime": f"{v}/activeRoot/timerTime", "_notActiveRoot": f"{v}/notActiveRoot",
              "_activeRoot": f"{v}/activeRoot", "_okIconObject": f"{v}/okIcon", "_adButton": f"{v}/adButton"}
    return node(f"boosterItemView{index}", [at((x, -40), (380, 560)), image(WHITE, raycast=False, sprite="PanelInset",
                                                                             sliced=True),
                                            {"type": "BoosterItemView", "fields": fields}], [
        icon("icon", BOOSTER_ICONS[index], rect((0.5, 1), (0.5, 1), (0, -90), (120, 120)), color),
        label("description", "", 28, placement=rect((0, 1), (1, 1), (0, -225), (-40, 130))),
        node("notActiveRoot", [rect((0, 0), (1, 0), (0, 190), (-40, 60))], [
            term_label("label", "Boosters/NotActive", 26, full())]),
        node("activeRoot", [rect((0, 0), (1, 0), (0, 190), (-40, 60))], [
            icon("clock", "IconClock", rect((0, 0.5), (0, 0.5), (70, 0), (44, 44)), color),
            label("timerTime", "", 34, placement=rect((0, 0), (1, 1), (30, 0), (-80, 0)))], active=False),
        ad,
        node("okIcon", [rect((0.5, 0), (0.5, 0), (0, 80), (90, 90)),
                        image(WHITE, raycast=False, sprite="ToggleCheck")], active=False),
    ])


def boosters_window(w, fields):
    p = f"{w}/panel"
    fields["_itemViews"] = [f"{p}/boosterItemView{i}" for i in range(len(BOOSTER_ICONS))]
    return [booster_item_view(f"{p}/boosterItemView{i}", i) for i in range(len(BOOSTER_ICONS))]


def ingredient_tile(v, name, position):
    return node(name, [at(position, (170, 170)), image(WHITE, raycast=False, sprite="PanelInset", sliced=True),
                       {"type": "IngredientItemView", "fields": {
                           "_icon": f"{v}/icon", "_amount": f"{v}/amount", "_notEnoughColor": NOT_ENOUGH}}],
                [node("icon", [rect((0.5, 1), (0.5, 1), (0, -60), (90, 90)), image(WHITE, raycast=False)]),
                 label("amount", "", 28, placement=rect((0, 0), (1, 0), (0, 28), (-12, 40)))], active=False)


def buy_upgrade_window(w, fields):
    p = f"{w}/panel"
    views = [ingredient_tile(f"{p}/ingredientView{i}", f"ingredientView{i}", (-285 + i * 190, 60))
             for i in range(UPGRADE_INGREDIENT_VIEWS)]
    fields.update({"_ingredientViews": [f"{p}/ingredientView{i}" for i in range(UPGRADE_INGREDIENT_VIEWS)],
                   "_confirmButton": f"{p}/confirmButton", "_keysPriceLabel": f"{p}/keysPriceLabel",
                   "_notEnoughKeyColor": NOT_ENOUGH, "_upgradeSound": "Game/AudioSystem/Clips/Congrats"})
    confirm = localized_button("confirmButton", (120, -200), (360, 110), "Craft/UpgradeButton",
                               [icon("upgradeIcon", "IconUpgrade", rect((0, 0.5), (0, 0.5), (46, 0), (48, 48)))])
    return [
        term_label("message", "Upgrade/Price", 30, at((0, 200), (840, 60))),
    ] + views + [
        key_price("keysPriceLabel", "0", at((-180, -200), (60, 70)), 40),
        confirm,
    ]


def item_reward_window(w, fields):
    p = f"{w}/panel"
    d = f"{p}/itemDescription"
    fields.update({"_itemIcon": f"{p}/itemIcon", "_itemAmount": f"{p}/itemIcon/itemAmount",
                   "_itemDescription": d, "_keysRewardRoot": f"{p}/keysRewardRoot"})
    amount = label("itemAmount", "", 44, placement=rect((1, 0), (1, 0), (-10, 20), (120, 60)))
    amount["active"] = False
    return [
        node("itemIcon", [at((0, 110), (200, 200)), keep_shape(image(WHITE, raycast=False))], [amount]),
        node("itemDescription", [at((0, -120), (860, 200)), {"type": "FullItemDescription", "fields": {
            "_nameText": f"{d}/nameText", "_descriptionText": f"{d}/descriptionText"}}],
             [label("nameText", "", 38, placement=rect((0, 1), (1, 1), (0, -30), (0, 60))),
              label("descriptionText", "", 28, placement=rect((0, 0), (1, 1), (0, -35), (0, -80)))]),
        # Right under the key, where an item's name would start.
        node("keysRewardRoot", [at((0, -50), (860, 80))], [
            term_label("label", "Keys/Reward", 38, full())], active=False),
    ]


# The builders of make_ui.py's window(): the panel's children after the title and the close button, and the
# panel's size where it is not the default.
def keys_windows():
    return {"BuyKeysWindow": (buy_keys_window, None), "BoostersWindow": (boosters_window, BOOSTERS_PANEL),
            "BuyUpgradeWindow": (buy_upgrade_window, None), "ItemRewardWindow": (item_reward_window, None)}
