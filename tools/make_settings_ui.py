"""The settings window of the game scene, for tools/make_ui.py: the general, graphics and other tabs chosen by
three toggles, each tab a column of lines (a caption at the left, its control at the right). Paths follow
make_ui.py's naming: an object is named as the field that holds it."""
from make_ui import (BUTTON, LANGUAGE_NAMES, PANEL, WHITE, button, full, icon, image, label, localized, node,
                     rect)

PANEL_SIZE = (1300, 800)
PANEL_OFFSET = (0, -30)
SELECTED = [1.0, 0.85, 0.3, 0.35]
# The frame-rate limits offered; the stored limit must be one the quality system accepts.
FPS_LIMITS = ["30", "60", "90", "120"]
LINE_TOP = -230      # the first line's centre below the panel's top
LINE_STEP = 100
CONTROL_X = 230      # the controls' centre right of the panel's centre
CONTROL_SIZE = (560, 70)


def line_rect(index, x=0, size=(1160, 84)):
    return rect((0.5, 1), (0.5, 1), (x, LINE_TOP - index * LINE_STEP), size)


def caption(term, size=30):
    result = label("caption", "", size, term=term, placement=rect((0, 0.5), (0, 0.5), (230, 0), (440, 70)))
    result["components"][1]["fields"]["_alignment"] = 3
    return result


def line(name, index, term, control, active=True, value=None):
    children = [caption(term), control]
    if value:
        # The slider's value, right of it.
        children.append(label(value, "", 28, placement=rect((0.5, 0.5), (0.5, 0.5), (CONTROL_X + 230, 0), (110, 60))))
    return node(name, [line_rect(index)], children, active=active)


def dropdown(path, name, options=(), term_caption=""):
    """A dropdown on the right of its line; options written by the tab (translated) may start empty."""
    fields = {"_options": list(options), "_itemHeight": 50, "_itemFontSize": 28, "_listSprite": "DropdownList",
              "_itemSprite": "Button", "_scrollBarSprite": "ScrollHandle", "_captionText": f"{path}/{name}/caption"}
    return node(name, [rect((0.5, 0.5), (0.5, 0.5), (CONTROL_X, 0), CONTROL_SIZE),
                       image(WHITE, sprite="Dropdown", sliced=True), {"type": "Dropdown", "fields": fields}],
                [label("caption", options[0] if options else term_caption, 28,
                       placement=rect((0, 0), (1, 1), (-20, 0), (-80, 0))),
                 icon("arrow", "DropdownArrow", rect((1, 0.5), (1, 0.5), (-36, 0), (32, 32)))])


def slider(path, name, minimum, maximum, value):
    p = f"{path}/{name}"
    return node(name, [rect((0.5, 0.5), (0.5, 0.5), (CONTROL_X - 50, 0), (440, 48)),
                       image(WHITE, sprite="SliderTrack", sliced=True),
                       {"type": "Slider", "fields": {"_minValue": minimum, "_maxValue": maximum, "_value": value,
                                                     "_fillRect": f"{p}/fillArea/fill",
                                                     "_handleRect": f"{p}/handleArea/handle"}}],
                [node("fillArea", [full(size=(-8, -24))], [
                    node("fill", [full(), image(WHITE, raycast=False, sprite="SliderFill", sliced=True)])]),
                 node("handleArea", [full(size=(-48, 0))], [
                     node("handle", [rect((0, 0), (0, 1), (0, 0), (48, 0)),
                                     image(WHITE, raycast=False, sprite="SliderHandle")])])])


def text_button(name, position, size, term):
    return localized(button(name, (0.5, 0.5), position, size, term, "Button"), term)


def general_tab(p):
    t = f"{p}/generalSettingsTab"
    links = node("externalButtonsRoot", [line_rect(4)], [
        text_button("privacyPolityButton", (-290, 0), (520, 80), "Privacy policy"),
        text_button("termsOfUseButton", (290, 0), (520, 80), "Terms of use"),
    ], active=False)
    # The language list opens below its line: twelve entries fit there on the canvas.
    return node("generalSettingsTab", [full(), {"type": "GeneralSettingsTab", "fields": {
        "_languageDropdown": f"{t}/languageLine/languageDropdown",
        "_musicSlider": f"{t}/musicLine/musicSlider", "_audioSlider": f"{t}/audioLine/audioSlider",
        "_sensitivitySlider": f"{t}/sensitivityLine/sensitivitySlider",
        "_musicValueText": f"{t}/musicLine/musicValueText", "_audioValueText": f"{t}/audioLine/audioValueText",
        "_sensitivityValueText": f"{t}/sensitivityLine/sensitivityValueText",
        "_externalButtonsRoot": f"{t}/externalButtonsRoot",
        "_privacyPolityButton": f"{t}/externalButtonsRoot/privacyPolityButton",
        "_termsOfUseButton": f"{t}/externalButtonsRoot/termsOfUseButton", "_webServerAddress": ""}}], [
        line("languageLine", 0, "Language", dropdown(f"{t}/languageLine", "languageDropdown", LANGUAGE_NAMES)),
        line("musicLine", 1, "Music", slider(f"{t}/musicLine", "musicSlider", 0, 1, 1), value="musicValueText"),
        line("audioLine", 2, "Sound", slider(f"{t}/audioLine", "audioSlider", 0, 1, 1), value="audioValueText"),
        line("sensitivityLine", 3, "Look sensitivity",
             slider(f"{t}/sensitivityLine", "sensitivitySlider", 0.25, 3, 1), value="sensitivityValueText"),
        links,
    ])


def graphics_tab(p):
    t = f"{p}/graphicsSettingsTab"
    return node("graphicsSettingsTab", [full(), {"type": "GraphicsSettingsTab", "fields": {
        "_generalQualityDropDown": f"{t}/generalQualityLine/generalQualityDropDown",
        "_waterSurfaceDropDown": f"{t}/waterSurfaceLine/waterSurfaceDropDown",
        "_fpsLimitDropDown": f"{t}/fpsLimitLine/fpsLimitDropDown",
        "_showFpsCounterDropDown": f"{t}/showFpsCounterLine/showFpsCounterDropDown"}}], [
        line("generalQualityLine", 0, "Settings/Quality",
             dropdown(f"{t}/generalQualityLine", "generalQualityDropDown")),
        line("waterSurfaceLine", 1, "Settings/WaterQuality",
             dropdown(f"{t}/waterSurfaceLine", "waterSurfaceDropDown")),
        line("fpsLimitLine", 2, "Settings/FpsLimit", dropdown(f"{t}/fpsLimitLine", "fpsLimitDropDown", FPS_LIMITS)),
        line("showFpsCounterLine", 3, "Settings/FpsCounter",
             dropdown(f"{t}/showFpsCounterLine", "showFpsCounterDropDown")),
    ], active=False)


def other_tab(p):
    t = f"{p}/otherSettingsTab"

    def buttons_line(name, index, term, first, second=None, active=True):
        """A caption and its button; a sign-in line's two buttons share the place, one shown at a time."""
        children = [caption(term), text_button(first[0], (CONTROL_X, 0), (560, 76), first[1])]
        if second:
            children.append(text_button(second[0], (CONTROL_X, 0), (560, 76), second[1]))
        return node(name, [line_rect(index)], children, active=active)

    price = node("resetProgressPriceText", [rect((1, 0.5), (1, 0.5), (-50, 0), (52, 60)),
                                            {"type": "TextLabel", "fields": {"_text": "10", "_fontSize": 30,
                                                                             "_color": [1, 1, 1, 1]}}],
                 [icon("keyIcon", "KeyIcon", rect((0, 0.5), (0, 0.5), (-28, 0), (48, 48)))])
    reset = text_button("resetProgressButton", (CONTROL_X, 0), (560, 80), "Settings/ResetProgress")
    reset["children"][0]["components"][0] = rect((0, 0), (1, 1), (-50, 0), (-130, -10))
    reset["children"].append(price)
    hold = dropdown(f"{t}/holdToRotateModeLine", "holdToRotateModeDropDown")
    return node("otherSettingsTab", [full(), {"type": "OtherSettingsTab", "fields": {
        "_tabToggle": f"{p}/tabs/othersToggle",
        "_loginLineRoot": f"{t}/loginLineRoot", "_loginButton": f"{t}/loginLineRoot/loginButton",
        "_leaderboardButton": f"{t}/loginLineRoot/leaderboardButton",
        "_shareLineRoot": f"{t}/shareLineRoot", "_shareButton": f"{t}/shareLineRoot/shareButton",
        "_secondLoginLineRoot": f"{t}/secondLoginLineRoot",
        "_secondLoginButton": f"{t}/secondLoginLineRoot/secondLoginButton",
        "_secondLeaderboardButton": f"{t}/secondLoginLineRoot/secondLeaderboardButton",
        "_holdToRotateModeLine": f"{t}/holdToRotateModeLine",
        "_holdToRotateModeDropDown": f"{t}/holdToRotateModeLine/holdToRotateModeDropDown",
        "_resetProgressButton": f"{t}/resetLine/resetProgressButton",
        "_resetProgressPriceText": f"{t}/resetLine/resetProgressButton/resetProgressPriceText"}}], [
        buttons_line("loginLineRoot", 0, "Settings/GamesService", ("loginButton", "Settings/SignIn"),
                     ("leaderboardButton", "Settings/Leaderboard")),
        buttons_line("shareLineRoot", 2, "Settings/Share", ("shareButton", "Settings/Share"), active=False),
        buttons_line("secondLoginLineRoot", 2, "Settings/GamesService", ("secondLoginButton", "Settings/SignIn"),
                     ("secondLeaderboardButton", "Settings/Leaderboard"), active=False),
        line("holdToRotateModeLine", 3, "Settings/HoldToRotate", hold, active=False),
        # The reset right under the sign-in: the lines between are never shown on this platform.
        node("resetLine", [line_rect(1)], [caption("Settings/Progress"), reset]),
    ], active=False)


def settings_window(w, fields):
    """The panel's children after the title and close button, and the window's own fields."""
    p = f"{w}/panel"
    fields.update({
        "_generalToggle": f"{p}/tabs/generalToggle", "_graphicsToggle": f"{p}/tabs/graphicsToggle",
        "_othersToggle": f"{p}/tabs/othersToggle", "_generalSettingsTab": f"{p}/generalSettingsTab",
        "_graphicsSettingsTab": f"{p}/graphicsSettingsTab", "_otherSettingsTab": f"{p}/otherSettingsTab"})

    def tab(name, term, x, is_on):
        path = f"{p}/tabs/{name}"
        return node(name, [rect((0.5, 1), (0.5, 1), (x, -130), (300, 80)), image(BUTTON),
                           {"type": "Toggle", "fields": {"_isOn": is_on, "_group": f"{p}/tabs",
                                                         "_checkmark": f"{path}/checkmark"}}],
                    [node("checkmark", [full(), image(SELECTED, raycast=False)], active=is_on),
                     label("label", "", 28, term=term)])

    tabs = node("tabs", [full(), {"type": "ToggleGroup"}], [
        tab("generalToggle", "General", -320, True),
        tab("graphicsToggle", "Graphics", 0, False),
        tab("othersToggle", "Other", 320, False),
    ])
    return [tabs, general_tab(p), graphics_tab(p), other_tab(p)]
