#!/usr/bin/env python3
"""Writes the user interface of the game scene: the root canvas with the heads-up display and every window.

  tools/make_ui.py content/scenes/Game.json   rewrite Game/UISystem in place

Objects are named as the class of their main component (MainGameplayScreen, PrivacyPolicyWindow) and a
widget that a component holds in a field as that field without its underscore (closeButton), so that
scenarios and tests reach them by path. Canvas units are those of a 1920x1080 reference screen.
"""
import json
import sys

from make_sea_floor import dump, find

ROOT = "Game/UISystem/RootCanvas"
SCREEN = ROOT + "/ScreensSystem/MainGameplayScreen"
WINDOWS = ROOT + "/WindowsSystem"

# The registry in its fixed order; True marks the windows that pause the gameplay while open.
WINDOW_TABLE = [
    ("InventoryWindow", False), ("SettingsWindow", False), ("ItemRewardWindow", False), ("BeaconWindow", False),
    ("BuyUpgradeWindow", False), ("CharacterWindow", True), ("ConformationWindow", False), ("CraftWindow", False),
    ("DeadLostItemsWindow", False), ("FactoryWindow", False), ("FactorySlotSpeedUpWindow", False),
    ("YouDiedWindow", False), ("BuyKeysWindow", True), ("BoostersWindow", False), ("WikiWindow", False),
    ("PrivacyPolicyWindow", False), ("OurGamesWindow", False), ("MessageWindow", False), ("RandomAdsWindow", True),
    ("MiniTutorWindow", True), ("PrerollAdWindow", True), ("PreRegistrationPromotionWindow", False),
    ("RateUsWindow", False), ("CrossPromoAdsWindow", False),
]

PANEL = [0.08, 0.16, 0.24, 0.94]
BUTTON = [0.16, 0.42, 0.58, 1.0]
CONTROL = [1.0, 1.0, 1.0, 0.25]
TEXT = [1.0, 1.0, 1.0, 1.0]
WHITE = [1.0, 1.0, 1.0, 1.0]
# The smallest text size in canvas units: 9 pixels on the smallest window (1024x576, a scale of 0.533).
MIN_TEXT = 18
# The sprites of content/ui/UiAtlas.json (tools/make_ui_sprites.py) that stand for the palette's colours:
# name, sliced (nine-slice) or kept in shape.
SPRITES = {id(PANEL): ("Panel", True), id(BUTTON): ("Button", True), id(CONTROL): ("RoundButton", False)}


def field_name(class_name):
    return "_" + class_name[0].lower() + class_name[1:]


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=None, **extra):
    fields = {"_anchorMin": list(anchor_min), "_anchorMax": list(anchor_max),
              "_anchoredPosition": list(position), "_sizeDelta": list(size)}
    if pivot:
        fields["_pivot"] = list(pivot)
    fields.update(extra)
    return {"type": "RectTransform", "fields": fields}


def full(**extra):
    return rect((0, 0), (1, 1), **extra)


def image(color, raycast=True, sprite=None, sliced=False):
    """An image; the palette's panel, button and control colours draw as their sprites, white-tinted."""
    if sprite is None and id(color) in SPRITES:
        sprite, sliced = SPRITES[id(color)]
        color = WHITE
    fields = {"_color": color}
    if sprite:
        fields["_sprite"] = sprite
        if sliced:
            fields["_type"] = 2
        else:
            fields["_preserveAspect"] = True
    if not raycast:
        fields["_raycastTarget"] = False
    return {"type": "Image", "fields": fields}


def icon(name, sprite, placement, color=WHITE):
    return node(name, [placement, image(color, raycast=False, sprite=sprite)])


def node(name, components, children=None, active=True):
    result = {"name": name}
    if not active:
        result["active"] = False
    result["components"] = components
    if children:
        result["children"] = children
    return result


def label(name, text, size=32, term=None, placement=None):
    # Every label wraps in its rectangle and shrinks to fit it, down to about two thirds of its size but never
    # below what reads on the smallest window.
    components = [placement or full(), {"type": "TextLabel", "fields": {
        "_text": text, "_fontSize": size, "_color": TEXT, "_bestFit": True, "_minFontSize": max(MIN_TEXT, round(size * 0.65))}}]
    if term:
        components.append({"type": "LocalizedLabel", "fields": {"_term": term}})
    return node(name, components)


def aligned(label_node, alignment):
    """A label set to one of TextAlignment's values (3 middle left, 5 middle right)."""
    label_node["components"][1]["fields"]["_alignment"] = alignment
    return label_node


def button(name, anchor, position, size, text, kind="GameButton", fields=None, children=None, active=True,
           color=BUTTON):
    fields = dict(fields or {})
    if color is BUTTON:
        # The button's pressed and disabled states show their own sprites.
        fields = {"_pressedSprite": "ButtonPressed", "_disabledSprite": "ButtonDisabled", **fields}
    components = [rect(anchor, anchor, position, size), image(color), {"type": kind, "fields": fields}]
    return node(name, components, [label("label", text, 28)] + (children or []), active)


HUD_TERMS = {
    "settingsButton": "Hud/Menu", "inventoryButton": "Hud/Bag", "wikiButton": "Hud/Data", "characterButton": "Hud/Me",
    "preRegistrationPromotionButton": "Hud/New", "goOverWaterButton": "Hud/Up", "goUnderWaterButton": "Hud/Dive",
    "runButton": "Hud/Run", "flashlightButton": "Hud/Light", "gliderButton": "Hud/Glider", "stunGunButton": "Hud/Stun",
    "defaultUseButton": "Hud/Use", "catchFishButton": "Hud/Catch", "enterButton": "Hud/Enter", "scanButton": "Hud/Scan",
    "newAreasLockedWarning": "Hud/Locked", "controlsInfo": "Hud/ControlsInfo",
}


def hud():
    from make_ads_ui import offer_button
    from make_beacon_ui import location_pointers
    from make_hud_widgets import hud_widget_fields, hud_widgets
    s = SCREEN
    corner_left, corner_right = (0, 0), (1, 0)
    top_left, top_right = (0, 1), (1, 1)

    def toggle(name, anchor, position, text, active=True):
        return button(name, anchor, position, (130, 130), text, "ToggleButton",
                      {"_onRoot": f"{s}/{name}/onRoot", "_offRoot": f"{s}/{name}/offRoot"},
                      [node("onRoot", [full(), image(WHITE, raycast=False, sprite="RoundButtonOn")], active=False),
                       node("offRoot", [full()])], active, CONTROL)

    def hint(key):
        return node("shortcutHint", [rect((1, 1), (1, 1), (-14, -14), (44, 40)), image(PANEL, raycast=False)],
                    [label("label", key, 22)], active=False)

    def badge(name, active=False):
        return node(name, [rect((0, 1), (0, 1), (10, -10), (30, 30)), image(WHITE, raycast=False, sprite="Badge")],
                    active=active)

    def tutorial_hint(name):
        """A tutorial quest lights this frame around its button while the button is the next step."""
        return node(name, [full(size=(16, 16)), image([1.0, 0.9, 0.3, 0.45], raycast=False)], active=False)

    def top_button(name, anchor, position, text, glyph, kind="Button", children=(), active=True, width=150):
        """A button of the top bar: its glyph over its name."""
        result = button(name, anchor, position, (width, 110), text, kind, children=[
            icon("icon", glyph, rect((0.5, 1), (0.5, 1), (0, -36), (52, 52)))] + list(children), active=active)
        result["children"][0]["components"][0] = rect((0, 0), (1, 0), (0, 24), (-16, 40))
        result["children"][0]["components"][1]["fields"]["_fontSize"] = 26
        return result

    def use_button(name, position, text, glyph):
        """An interaction button: its icon at the left, its action at the right."""
        path = f"{s}/interactableButtonsWidget/{name}"
        return node(name, [rect((1, 0), (1, 0), position, (200, 110)), image(BUTTON), {"type": "GameButton"},
                           {"type": "InteractableButton", "fields": {"_button": path}}],
                    [label("label", text, 28, placement=rect((0, 0), (1, 1), (40, 0), (-96, -16))),
                     icon("icon", glyph, rect((0, 0.5), (0, 0.5), (46, 0), (64, 64)))], active=False)

    def meter(name, position, color, usable):
        """An energy meter under its control: the frame, and a slider's fill in the meter's colour inside it."""
        path = f"{s}/{name}"
        return node(name, [rect(corner_right, corner_right, position, (120, 22)),
                           image(WHITE, raycast=False, sprite="MeterFrame", sliced=True),
                           {"type": "Slider", "fields": {"_interactable": False, "_maxValue": 100, "_value": 100,
                                                         "_fillRect": f"{path}/fillArea/fill"}},
                           {"type": "EnergyInfoView", "fields": {"_itemUsableType": usable,
                                                                 "_energyProgressBar": path}}],
                    [node("fillArea", [full(size=(-8, -8))], [
                        node("fill", [full(), image(color, raycast=False, sprite="MeterFill", sliced=True)])])],
                    active=False)

    hints = [f"{s}/{name}/shortcutHint" for name in
             ("inventoryButton", "wikiButton", "characterButton", "settingsButton")]
    from make_lost_items_ui import lost_items_button
    lost_items, lost_items_fields, lost_items_hint = lost_items_button(s, top_button, badge, hint)
    hints.append(lost_items_hint)
    from make_our_games_ui import our_games_button
    our_games, our_games_fields, our_games_hint = our_games_button(s, top_button, badge, hint)
    hints.append(our_games_hint)
    widget = f"{s}/interactableButtonsWidget"
    children = [
        # The look pad lies under every other control: a drag anywhere else turns the view.
        node("lookpad", [full(), image([0, 0, 0, 0]), {"type": "Lookpad"}]),
        node("hideCursorAtClickForeground", [full(), image([0, 0, 0, 0]), {"type": "GameButton"}], active=False),
        node("movementJoystick", [rect(corner_left, corner_left, (260, 260), (300, 300)),
                                  image(WHITE, sprite="JoystickRing"),
                                  {"type": "MovementJoystick", "fields": {
                                      "_transform": f"{s}/movementJoystick",
                                      "_stick": f"{s}/movementJoystick/stick"}}],
             [node("stick", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (120, 120)),
                             image(WHITE, raycast=False, sprite="JoystickKnob")])]),
        # The swim-up button glows while oxygen runs low.
        button("goOverWaterButton", corner_right, (-180, 420), (130, 130), "Up", color=CONTROL, active=False,
               children=[node("highlight", [full(size=(24, 24)),
                                            image([1.0, 0.55, 0.15, 0.8], raycast=False, sprite="RoundButtonOn"),
                                            {"type": "LegacyAnimation", "fields": {
                                                "_playAutomatically": True, "_clips": [{
                                                    "_name": "Glow", "_length": 0.6, "_wrap": 2, "_curves": [
                                                        {"_property": "alpha", "_keys": [
                                                            {"_time": 0, "_value": [0.25, 0, 0, 0]},
                                                            {"_time": 0.6, "_value": [0.6, 0, 0, 0]}]}]}]}}],
                                   active=False)]),
        button("goUnderWaterButton", corner_right, (-180, 420), (130, 130), "Dive", color=CONTROL,
               children=[tutorial_hint("goUnderWaterButtonHighlighting")]),
        toggle("runButton", corner_right, (-180, 260), "Run"),
        toggle("flashlightButton", corner_right, (-340, 260), "Light"),
        toggle("gliderButton", corner_right, (-340, 420), "Glider", active=False),
        button("stunGunButton", corner_right, (-500, 260), (130, 130), "Stun", color=CONTROL, active=False),
        top_button("inventoryButton", top_right, (-100, -90), "Bag", "IconBag",
                   children=[badge("inventoryButtonNotification"), hint("I"),
                             tutorial_hint("openInventoryButtonPointer")]),
        top_button("wikiButton", top_right, (-270, -90), "Data", "IconData",
                   children=[badge("wikiButtonNotification"), hint("R")]),
        top_button("characterButton", top_right, (-440, -90), "Me", "IconDiver", children=[hint("T")]),
        lost_items,
        top_button("settingsButton", top_left, (90, -90), "Menu", "IconMenu", children=[hint("Tab")], width=130),
        top_button("preRegistrationPromotionButton", top_left, (260, -90), "New!", "IconGift",
                   children=[badge("preRegistrationPromotionNotification", True)], active=False),
        our_games,
        node("heightIndicator", [rect((0.5, 1), (0.5, 1), (0, -60), (240, 60)),
                                 {"type": "HeightIndicator", "fields": {"_heightLabel": f"{s}/heightIndicator/value"}}],
             # The system writes the bare number; the unit beside it says what it counts.
             [aligned(label("value", "", 30, placement=rect((0, 0), (0.5, 1), (-4, 0), (0, 0))), 5),
              aligned(label("unit", "m", 30, placement=rect((0.5, 0), (1, 1), (4, 0), (0, 0))), 3)]),
        meter("flashlightEnergyInfoView", (-340, 345), [1, 0.85, 0.3, 1], 1),
        meter("gliderEnergyInfoView", (-340, 505), [0.4, 0.9, 1, 1], 8),
        meter("stunGunEnergyInfoView", (-500, 345), [0.7, 0.6, 1, 1], 4),
        node("interactableButtonsWidget", [full(), {"type": "InteractableButtonsWidget", "fields": {
            "_defaultUseButton": f"{widget}/defaultUseButton", "_catchFishButton": f"{widget}/catchFishButton",
            "_enterButton": f"{widget}/enterButton", "_scanButton": f"{widget}/scanButton",
            "_notAvailableButton": f"{widget}/notAvailableButton",
            "_newAreasLockedWarning": f"{widget}/newAreasLockedWarning",
            "_catchFishSound": "Game/AudioSystem/Clips/Bubbles"}}],
             [use_button("defaultUseButton", (-560, 560), "Use", "IconUse"),
              use_button("catchFishButton", (-560, 560), "Catch", "Icons/Items/Sardine"),
              use_button("enterButton", (-780, 560), "Enter", "IconEnter"),
              use_button("scanButton", (-780, 700), "Scan", "Icons/Items/Scanner"),
              node("notAvailableButton", [rect((1, 0), (1, 0), (-560, 560), (200, 110)),
                                          image(WHITE, sprite="ButtonDisabled", sliced=True),
                                          {"type": "GameButton", "fields": {"_interactable": False}}],
                   [label("label", "-", 28)], active=False),
              node("newAreasLockedWarning", [rect((0.5, 0.5), (0.5, 0.5), (0, 200), (600, 80)), image(PANEL, raycast=False)],
                   [label("label", "Locked", 30)], active=False)]),
    ] + hud_widgets(s) + [offer_button(s)] + [
        node("controlsInfo", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (700, 300)), image(PANEL, raycast=False)],
             [label("label", "WASD move, mouse look", 30)], active=False),
        # Over the controls, so that a pointer pinned under a button still shows; they take no presses.
        location_pointers(s),
    ]
    # The display's own words follow the language, so that the tutorial's "press Dive" names what the button says.
    by_name = {child["name"]: child for child in children}
    by_name.update({child["name"]: child for child in by_name["interactableButtonsWidget"]["children"]})
    for name, term in HUD_TERMS.items():
        target = next(child for child in by_name[name]["children"] if child["name"] == "label")
        target["components"].append({"type": "LocalizedLabel", "fields": {"_term": term}})
    fields = {
        "_settingsButton": f"{s}/settingsButton", "_inventoryButton": f"{s}/inventoryButton",
        "_wikiButton": f"{s}/wikiButton", "_characterButton": f"{s}/characterButton",
        "_inventoryButtonNotification": f"{s}/inventoryButton/inventoryButtonNotification",
        "_wikiButtonNotification": f"{s}/wikiButton/wikiButtonNotification",
        "_movementJoystick": f"{s}/movementJoystick", "_lookpad": f"{s}/lookpad",
        "_goOverWaterButton": f"{s}/goOverWaterButton", "_goUnderWaterButton": f"{s}/goUnderWaterButton",
        "_flashlightButton": f"{s}/flashlightButton", "_gliderButton": f"{s}/gliderButton",
        "_stunGunButton": f"{s}/stunGunButton", "_runButton": f"{s}/runButton",
        "_flashlightEnergyInfoView": f"{s}/flashlightEnergyInfoView",
        "_gliderEnergyInfoView": f"{s}/gliderEnergyInfoView", "_stunGunEnergyInfoView": f"{s}/stunGunEnergyInfoView",
        "_heightIndicator": f"{s}/heightIndicator",
        **hud_widget_fields(s),
        **lost_items_fields,
        **our_games_fields,
        "_hideCursorAtClickForeground": f"{s}/hideCursorAtClickForeground",
        "_buttonShortcutHints": hints, "_controlsInfo": f"{s}/controlsInfo",
        "_preRegistrationPromotionButton": f"{s}/preRegistrationPromotionButton",
        "_preRegistrationPromotionNotification":
            f"{s}/preRegistrationPromotionButton/preRegistrationPromotionNotification",
    }
    return node("MainGameplayScreen", [full(), {"type": "MainGameplayScreen", "fields": fields}], children)


# The languages of the drop-downs, in the order of LocalizationSystem's codes, each in its own language.
LANGUAGE_NAMES = ["English", "Deutsch", "Français", "Español", "Italiano", "Português", "Bahasa Indonesia",
                  "Русский", "Türkçe", "हिन्दी", "日本語", "한국어"]
MINI_TUTOR_PAGES = 4


def localized(child, term):
    """A button or label whose text follows the language."""
    target = child["children"][0] if child.get("children") else child
    target["components"].append({"type": "LocalizedLabel", "fields": {"_term": term}})
    return child


def tbutton(name, position, size, term, kind="Button", active=True, children=None):
    """A button on the window's panel, centred on it, with a localized label."""
    return localized(button(name, (0.5, 0.5), position, size, term, kind, active=active, children=children), term)


def tlabel(name, term, position, size, font=32):
    return label(name, term, font, term=term, placement=rect((0.5, 0.5), (0.5, 0.5), position, size))


# The start-gate windows: their widgets are direct children of the window object, drawn over its panel, so
# that "PrivacyPolicyWindow/acceptButton" names one. A window that only its own actions may close keeps its
# close button hidden and ignores Escape.
def privacy_policy_window(w, fields):
    fields.update({
        "_languageDropdown": f"{w}/languageDropdown", "_privacyPolityContentRoot": f"{w}/privacyPolityContentRoot",
        "_privacyPolityButton": f"{w}/privacyPolityContentRoot/privacyPolityButton",
        "_termsOfUseButton": f"{w}/privacyPolityContentRoot/termsOfUseButton", "_acceptButton": f"{w}/acceptButton",
        "_canCloseByEscapeButton": False, "_webServerAddress": ""})
    # The twelve languages fit below it on the canvas: a list that opens past the canvas could not be used.
    dropdown = node("languageDropdown", [rect((0.5, 0.5), (0.5, 0.5), (0, 150), (420, 70)),
                                         image(WHITE, sprite="Dropdown", sliced=True),
                                         {"type": "Dropdown", "fields": {
                                             "_options": LANGUAGE_NAMES, "_itemHeight": 50, "_itemFontSize": 28,
                                             "_listSprite": "DropdownList", "_itemSprite": "Button",
                                             "_scrollBarSprite": "ScrollHandle",
                                             "_captionText": f"{w}/languageDropdown/caption"}}],
                    [label("caption", LANGUAGE_NAMES[0], 28, placement=rect((0, 0), (1, 1), (-20, 0), (-80, 0))),
                     icon("arrow", "DropdownArrow", rect((1, 0.5), (1, 0.5), (-36, 0), (32, 32)))])
    links = node("privacyPolityContentRoot", [rect((0.5, 0.5), (0.5, 0.5), (0, -60), (900, 90))], [
        localized(button("privacyPolityButton", (0.5, 0.5), (-220, 0), (400, 80), "Privacy policy", "Button"),
                  "Privacy policy"),
        localized(button("termsOfUseButton", (0.5, 0.5), (220, 0), (400, 80), "Terms of use", "Button"),
                  "Terms of use"),
    ], active=False)
    return "Privacy policy", True, [
        dropdown,
        tlabel("message", "PrivacyPolicy/Message", (0, 40), (880, 140), 30),
        links,
        tbutton("acceptButton", (0, -210), (320, 100), "Accept"),
    ]


def mini_tutor_window(w, fields):
    pages = [tlabel(f"page{i}", f"MiniTutor/Page{i}", (0, 60), (880, 300), 32) for i in range(1, MINI_TUTOR_PAGES + 1)]
    for page in pages[1:]:
        page["active"] = False
    fields.update({
        "_skipButton": f"{w}/skipButton", "_nextButton": f"{w}/nextButton", "_previousButton": f"{w}/previousButton",
        "_stepsText": f"{w}/stepsText", "_pages": [f"{w}/pages/page{i}" for i in range(1, MINI_TUTOR_PAGES + 1)]})
    return "MiniTutor/Title", False, [
        node("pages", [full()], pages),
        label("stepsText", "1 / 1", 28, placement=rect((0.5, 0.5), (0.5, 0.5), (0, -140), (300, 50))),
        tbutton("previousButton", (-300, -220), (240, 90), "Previous", active=False),
        tbutton("skipButton", (0, -220), (240, 90), "Skip"),
        tbutton("nextButton", (300, -220), (240, 90), "Next"),
    ]


def you_died_window(w, fields):
    c = f"{w}/confirmationRoot"
    fields.update({
        "_keysPriceValue": f"{w}/buyContinueGameButton/keysPriceValue",
        "_buyContinueGameButton": f"{w}/buyContinueGameButton", "_resetProgressButton": f"{w}/resetProgressButton",
        "_confirmationRoot": c, "_confirmationBackgroundButton": f"{c}/confirmationBackgroundButton",
        "_confirmationCloseButton": f"{c}/confirmationCloseButton",
        "_confirmationResetProgressButton": f"{c}/confirmationResetProgressButton",
        "_spareCamera": f"{w}/spareCamera", "_canCloseByEscapeButton": False})
    # The key counter: the price beside the key icon.
    price = node("keysPriceValue", [rect((1, 0.5), (1, 0.5), (-36, 0), (52, 60)),
                                    {"type": "TextLabel", "fields": {"_text": "2", "_fontSize": 30, "_color": TEXT}}],
                 [icon("keyIcon", "KeyIcon", rect((0, 0.5), (0, 0.5), (-28, 0), (48, 48)))])
    confirmation = node("confirmationRoot", [full()], [
        node("confirmationBackgroundButton", [full(), image([0, 0, 0, 0.6]), {"type": "GameButton"}]),
        node("confirmationPanel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (820, 420)), image(PANEL)]),
        tlabel("message", "Message/Restart and lose items?", (0, 70), (740, 160), 32),
        localized(button("confirmationCloseButton", (0.5, 0.5), (360, 160), (80, 80), "X"), "Labels/No"),
        tbutton("confirmationResetProgressButton", (0, -120), (320, 100), "Restart", "GameButton"),
    ], active=False)
    confirmation["children"][3]["children"][0]["components"].pop()  # the close button keeps its cross
    return "You died", True, [
        tlabel("message", "YouDied/Message", (0, 90), (880, 120), 32),
        tbutton("buyContinueGameButton", (-220, -150), (380, 110), "Continue", "GameButton", children=[price]),
        tbutton("resetProgressButton", (220, -150), (380, 110), "Restart", "GameButton"),
        node("spareCamera", [{"type": "Camera"}], active=False),
        confirmation,
    ]


def preroll_ad_window(w, fields):
    fields["_playButton"] = f"{w}/playButton"
    return "Undersea", False, [
        tlabel("message", "Preroll/Message", (0, 60), (880, 200), 32),
        tbutton("playButton", (0, -200), (320, 100), "Play"),
    ]


def message_window(w, fields):
    fields["_messageText"] = f"{w}/messageText"
    return None, False, [label("messageText", "", 34, placement=rect((0.5, 0.5), (0.5, 0.5), (0, 0), (880, 300)))]


# The gate windows that open while the loading screen is still up (a canvas of sorting order 30 in
# content/scenes/Boot.json) draw above it; every other window, and the heads-up display, stays under it.
# They start hidden, so that they do not show over it in the frames before the registry closes every window.
# The you-died and character windows stay in the root canvas: the keys and message windows open over them.
ABOVE_LOADING_SCREEN = ("PrivacyPolicyWindow", "MiniTutorWindow", "PrerollAdWindow")
ABOVE_LOADING_SCREEN_ORDER = 40

GATE_WINDOWS = {"PrivacyPolicyWindow": privacy_policy_window, "MiniTutorWindow": mini_tutor_window,
                "YouDiedWindow": you_died_window, "PrerollAdWindow": preroll_ad_window,
                "MessageWindow": message_window}


def window(name, pauses):
    w = f"{WINDOWS}/{name}"
    fields = {"_closeButton": f"{w}/panel/closeButton", "_missClickButton": f"{w}/missClickButton"}
    if pauses:
        fields["_pausesGameplay"] = True
    # A window's title is a term of its own, never its class name.
    panel_children = [
        label("title", "", 36, term=f"Window/{name}", placement=rect((0, 1), (1, 1), (0, -50), (-160, 80))),
        button("closeButton", (1, 1), (-50, -50), (80, 80), "X"),
    ]
    if name in GATE_WINDOWS:
        title, hide_close, content = GATE_WINDOWS[name](w, fields)
        panel_children[0] = label("title", "", 36, term=title,
                                  placement=rect((0, 1), (1, 1), (0, -50), (-160, 80))) if title else \
            label("title", "", 36, placement=rect((0, 1), (1, 1), (0, -50), (-160, 80)))
        if hide_close:
            panel_children[1]["active"] = False
        components = [full(_toFrontWhenShown=True), {"type": name, "fields": fields}]
        above = name in ABOVE_LOADING_SCREEN
        if above:
            components.append({"type": "Canvas", "fields": {"_sortingOrder": ABOVE_LOADING_SCREEN_ORDER,
                                                            "_overrideSorting": True}})
        # Over the loading screen an opaque backing inside the panel's rounded edge keeps the screen's title
        # and percentage from showing through the window's text.
        backing = [node("panelBacking", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (976, 596)),
                                         image([0.03, 0.07, 0.11, 1.0], raycast=False)])] if above else []
        return node(name, components, [
            node("missClickButton", [full(), image([0, 0, 0, 0.55]), {"type": "GameButton"}]),
        ] + backing + [
            node("panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1000, 620)), image(PANEL)], panel_children),
        ] + content, active=not above)
    if name == "ConformationWindow":
        fields.update({"_message": f"{w}/panel/message", "_confirmButton": f"{w}/panel/confirmButton",
                       "_cancelButton": f"{w}/panel/cancelButton"})
        panel_children[0] = label("title", "", 36, placement=rect((0, 1), (1, 1), (0, -50), (-160, 80)))
        panel_children += [
            label("message", "", 34, term="Message/Confirm Reset Progress?",
                  placement=rect((0, 0.5), (1, 0.5), (0, 60), (-80, 160))),
            button("confirmButton", (0.5, 0), (-150, 100), (240, 100), "Yes", "Button"),
            button("cancelButton", (0.5, 0), (150, 100), (240, 100), "No", "Button"),
        ]
        for child in panel_children[-2:]:
            child["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {
                "_term": "Labels/Yes" if child["name"] == "confirmButton" else "Labels/No"}})
    if name == "FactorySlotSpeedUpWindow":
        fields["_speedUpButton"] = f"{w}/panel/speedUpButton"
        speed_up = button("speedUpButton", (0.5, 0), (0, 130), (420, 110), "")
        speed_up["children"][0]["components"].append(
            {"type": "LocalizedLabel", "fields": {"_term": "Factory/SpeedUpForOneKey"}})
        panel_children += [
            label("message", "", 34, term="Factory/SpeedUpMessage",
                  placement=rect((0, 0.5), (1, 0.5), (0, 60), (-80, 200))),
            speed_up,
        ]
    if name == "RandomAdsWindow":
        from make_ads_ui import random_ads_window
        panel_children += random_ads_window(w, fields)
    size, offset = (1000, 620), (0, 0)
    from make_keys_ui import keys_windows
    if name in keys_windows():
        build, panel_size = keys_windows()[name]
        panel_children += build(w, fields)
        size = panel_size or size
    if name == "CraftWindow":
        from make_craft_ui import craft_window
        from make_craft_ui import PANEL_OFFSET, PANEL_SIZE
        size, offset = PANEL_SIZE, PANEL_OFFSET
        panel_children[0] = label("title", "", 36, term="Craft/Title",
                                  placement=rect((0, 1), (1, 1), (0, -50), (-160, 80)))
        panel_children += craft_window(w, fields)
    if name == "WikiWindow":
        from make_wiki_ui import PANEL_OFFSET, PANEL_SIZE, wiki_window
        size, offset = PANEL_SIZE, PANEL_OFFSET
        panel_children += wiki_window(w, fields)
    if name == "FactoryWindow":
        from make_factory_ui import PANEL_OFFSET, PANEL_SIZE, factory_window
        size, offset = PANEL_SIZE, PANEL_OFFSET
        panel_children += factory_window(w, fields)
    if name == "SettingsWindow":
        from make_settings_ui import PANEL_OFFSET, PANEL_SIZE, settings_window
        size, offset = PANEL_SIZE, PANEL_OFFSET
        panel_children += settings_window(w, fields)
    if name == "RateUsWindow":
        from make_promo_ui import RATE_US_PANEL, rate_us_window
        size = RATE_US_PANEL
        panel_children += rate_us_window(w, fields)
    if name == "OurGamesWindow":
        from make_our_games_ui import PANEL_OFFSET, PANEL_SIZE, our_games_window
        size, offset = PANEL_SIZE, PANEL_OFFSET
        panel_children += our_games_window(w, fields)
    if name == "PreRegistrationPromotionWindow":
        from make_promo_ui import pre_registration_window
        panel_children += pre_registration_window(w, fields)
    if name == "CrossPromoAdsWindow":
        from make_house_ad_ui import HOUSE_AD_PANEL, house_ad_window
        size, panel_children = HOUSE_AD_PANEL, panel_children + house_ad_window(w, fields, panel_children)
    extra = []
    if name == "DeadLostItemsWindow":
        from make_lost_items_ui import PANEL_OFFSET, PANEL_SIZE, lost_items_window
        size, offset = PANEL_SIZE, PANEL_OFFSET
        panel_children += lost_items_window(w, fields)
    if name == "InventoryWindow":
        from make_inventory_ui import PANEL_OFFSET, PANEL_SIZE, inventory_window
        size, offset = PANEL_SIZE, PANEL_OFFSET
        panel_children += inventory_window(w, fields)
    if name == "BeaconWindow":
        from make_beacon_ui import beacon_window
        panel_children += beacon_window(w, fields)
    if name == "CharacterWindow":
        from make_character_ui import character_window, reset_popup
        from make_craft_ui import PANEL_OFFSET, PANEL_SIZE
        size, offset = PANEL_SIZE, PANEL_OFFSET
        panel_children += character_window(w, fields)
        extra.append(reset_popup(w))
    return node(name, [full(_toFrontWhenShown=True), {"type": name, "fields": fields}], [
        node("missClickButton", [full(), image([0, 0, 0, 0.55]), {"type": "GameButton"}]),
        node("panel", [rect((0.5, 0.5), (0.5, 0.5), offset, size), image(PANEL)], panel_children),
    ] + extra)


def ui_system():
    from make_ads_ui import ad_overlay
    screens = node("ScreensSystem", [full(), {"type": "ScreensSystem", "fields": {"_screens": [SCREEN]}}], [hud()])
    windows = node("WindowsSystem", [full(_layer=100), {"type": "WindowsSystem", "fields": {
        field_name(name): f"{WINDOWS}/{name}" for name, _ in WINDOW_TABLE}}],
                   [window(name, pauses) for name, pauses in WINDOW_TABLE])
    canvas = node("RootCanvas", [{"type": "Canvas", "fields": {"_referenceResolution": [1920, 1080],
                                                                "_matchWidthOrHeight": 0.5}}],
                  [screens, windows, ad_overlay(ROOT)])
    return node("UISystem", [{"type": "UISystem", "fields": {
        "_rootCanvas": ROOT, "_screensSystem": ROOT + "/ScreensSystem", "_windowsSystem": WINDOWS}}], [canvas])


def main():
    scene_path = sys.argv[1]
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    game = find(scene["objects"], "Game")
    children = game["children"]
    index = next(i for i, child in enumerate(children) if child["name"] == "UISystem")
    old, new = children[index], ui_system()
    # Only the root canvas is ours: the UI system's other children and fields are authored elsewhere.
    new["children"] += [child for child in old.get("children", []) if child["name"] != "RootCanvas"]
    fields = dict(old["components"][0].get("fields", {}))
    fields.update(new["components"][0]["fields"])
    new["components"][0]["fields"] = fields
    children[index] = new
    # The short messages (toasts) of the feedback canvas, authored beside the root canvas, take the panel.
    toast = find(scene["objects"], "Game/UISystem/FeedbackCanvas/ShortMessagesWidget/MessageViewTemplate")
    for component in toast["components"]:
        if component["type"] == "Image":
            component["fields"] = image(PANEL, raycast=False)["fields"]
    for child in toast.get("children", []):
        for component in child["components"]:
            if component["type"] == "TextLabel":
                component["fields"].update({"_bestFit": True, "_minFontSize": 24})
            if component["type"] == "RectTransform":
                component["fields"]["_sizeDelta"] = [-40, 0]
    from make_ads_ui import OFFER_ITEMS, ad_fields, offer_fields
    ads = find(scene["objects"], "Game/AdsSystem")
    ads["components"][0].setdefault("fields", {}).update(ad_fields(ROOT))
    offers = find(scene["objects"], "Game/AdOffersSystem")
    offers["components"][0].setdefault("fields", {}).update(offer_fields(SCREEN))
    offers["children"] = [node("AdOfferItemGenerator", [{"type": "AdOfferItemGenerator", "fields": OFFER_ITEMS}])]
    from make_our_games_ui import our_games_manager
    our_games_manager(scene["objects"], find)
    from make_beacon_ui import location_pointer_fields
    pointers = find(scene["objects"], "Game/LocationPointerSystem")
    pointers["components"][0].setdefault("fields", {}).update(location_pointer_fields(SCREEN))
    quests = find(scene["objects"], "Game/QuestsSystem")
    quests["components"][0].setdefault("fields", {})["_questPointer"] = SCREEN + "/locationPointers/questPointer"
    interactable = find(scene["objects"], "Game/InteractableSystem")
    interactable["components"][0].setdefault("fields", {})["_interactableButtonsWidget"] = (
        SCREEN + "/interactableButtonsWidget")
    with open(scene_path, "w", encoding="utf-8") as f:
        f.write(dump(scene) + "\n")


if __name__ == "__main__":
    main()
