"""The meters and counters of the heads-up display, for tools/make_ui.py: the needs block (health, oxygen, food
and water), stamina, experience with its level, the keys counter, the active quest, the level-up badge, the
research-progress popup and the low-health and damage overlays. Paths follow make_ui.py's naming: an object is
named as the field that holds it. Canvas units are those of a 1920x1080 reference screen."""
from make_ui import PANEL, TEXT, WHITE, full, icon, image, label, node, rect

HEALTH = [0.93, 0.33, 0.36, 1.0]
OXYGEN = [0.36, 0.78, 1.0, 1.0]
FOOD = [0.98, 0.68, 0.28, 1.0]
WATER = [0.30, 0.55, 1.0, 1.0]
STAMINA = [0.55, 0.92, 0.45, 1.0]
EXPERIENCE = [0.98, 0.85, 0.35, 1.0]
EXPERIENCE_GAIN = [1.0, 1.0, 1.0, 0.55]
TOP_LEFT = (0, 1)
BOTTOM = (0.5, 0)


def filled(name, color, placement):
    """A bar's fill: an image uncovered from the left by its fill amount."""
    return node(name, [placement, {"type": "Image", "fields": {"_color": color, "_raycastTarget": False,
                                                                 "_sprite": "MeterFill", "_type": 1,
                                                                 "_fillMethod": 0, "_fillOrigin": 0}}])


def right_label(name, size, placement):
    result = label(name, "", size, placement=placement)
    result["components"][1]["fields"]["_alignment"] = 5
    return result


# Two red beats over the bar; the view hides the warning once they have played.
WARNING_PULSE = {"_name": "Pulse", "_length": 2.0, "_wrap": 0, "_curves": [{"_property": "alpha", "_keys": [
    {"_time": t, "_value": [a, 0, 0, 0]} for t, a in
    ((0, 0.0), (0.25, 0.6), (0.5, 0.1), (0.75, 0.6), (1.0, 0.1), (1.25, 0.6), (1.5, 0.1), (1.75, 0.6), (2.0, 0.0))]}]}


def value_badge(name, size, placement):
    """A meter's number on a dark badge beside its bar: white on the bar's own colour would not read."""
    return [node(name + "Badge", [placement, image(PANEL, raycast=False, sprite="MeterFrame", sliced=True)]),
            label(name, "", size, placement=placement)]


def need_row(s, name, kind, glyph, color, y, value_field="_currentValue", bar_field="_progress", extra=None):
    """One need: its icon, a framed bar that fills from the left and the value at its right end."""
    path = f"{s}/mainStatsView/{name}"
    fields = {bar_field: f"{path}/frame/fill", value_field: f"{path}/value",
              "_warningAnimation": f"{path}/warning"}
    fields.update(extra or {})
    return node(name, [rect(TOP_LEFT, TOP_LEFT, (230, y), (380, 44)), {"type": kind, "fields": fields}], [
        icon("icon", glyph, rect((0, 0.5), (0, 0.5), (22, 0), (44, 44))),
        node("frame", [rect((0, 0), (1, 1), (-4, 0), (-120, -8)),
                       image(WHITE, raycast=False, sprite="MeterFrame", sliced=True)],
             [filled("fill", color, full(size=(-8, -8)))]),
        *value_badge("value", 26, rect((1, 0.5), (1, 0.5), (-29, 0), (58, 36))),
        node("warning", [rect((0, 0), (1, 1), (-4, 0), (-112, 0)), image([1.0, 0.25, 0.2, 0.35], raycast=False),
                         {"type": "LegacyAnimation", "fields": {"_clips": [WARNING_PULSE]}}], active=False),
    ])


def main_stats_view(s):
    m = f"{s}/mainStatsView"
    rows = [
        need_row(s, "healthView", "HealthView", "Icons/Items/MedKit", HEALTH, -190),
        need_row(s, "oxygenView", "OxygenView", "Icons/Items/OxygenTank", OXYGEN, -240, "_oxygen", "_oxygenProgress"),
        need_row(s, "foodView", "FoodView", "Icons/Items/CannedFish", FOOD, -290),
        need_row(s, "waterView", "WaterView", "Icons/Items/WaterBottle", WATER, -340),
    ]
    return node("mainStatsView", [full(), {"type": "MainStatsView", "fields": {
        "_healthView": f"{m}/healthView", "_oxygenView": f"{m}/oxygenView", "_foodView": f"{m}/foodView",
        "_waterView": f"{m}/waterView"}}], rows)


def stamina_view(s):
    path = f"{s}/staminaView"
    return node("staminaView", [rect(BOTTOM, BOTTOM, (0, 150), (420, 30)),
                                image(WHITE, raycast=False, sprite="MeterFrame", sliced=True),
                                {"type": "StaminaView", "fields": {"_progressBar": f"{path}/fill",
                                                                   "_value": f"{path}/value"}}],
                [filled("fill", STAMINA, full(size=(-8, -8))),
                 *value_badge("value", 22, rect((1, 0.5), (1, 0.5), (42, 0), (70, 30)))])


def experience_view(s):
    path = f"{s}/experienceView"

    def slider(name, color):
        return node(name, [full(size=(-8, -8)), {"type": "Slider", "fields": {
            "_interactable": False, "_maxValue": 250, "_fillRect": f"{path}/{name}/fill"}}],
                    [node("fill", [full(), image(color, raycast=False, sprite="MeterFill", sliced=True)])])

    return node("experienceView", [rect(BOTTOM, BOTTOM, (0, 60), (720, 40)),
                                   image(WHITE, raycast=False, sprite="MeterFrame", sliced=True),
                                   {"type": "ExperienceView", "fields": {
                                       "_currenExperienceSlider": f"{path}/currenExperienceSlider",
                                       "_newCurrenExperienceSlider": f"{path}/newCurrenExperienceSlider",
                                       "_level": f"{path}/levelBadge/level", "_experience": f"{path}/experience"}}], [
        # The bar that jumps is drawn behind the one that fills slowly.
        slider("newCurrenExperienceSlider", EXPERIENCE_GAIN),
        slider("currenExperienceSlider", EXPERIENCE),
        *value_badge("experience", 24, rect((1, 0.5), (1, 0.5), (82, 0), (150, 40))),
        node("levelBadge", [rect((0, 0.5), (0, 0.5), (-40, 0), (72, 72)),
                            image(WHITE, raycast=False, sprite="Badge")],
             [label("level", "", 34, placement=full())]),
    ])


def keys_view(s):
    path = f"{s}/keysView"
    return node("keysView", [rect((1, 1), (1, 1), (-120, -200), (190, 64)), image(PANEL, raycast=False),
                             {"type": "KeysView", "fields": {"_keysLabel": f"{path}/keysLabel"}}],
                [icon("keyIcon", "KeyIcon", rect((0, 0.5), (0, 0.5), (40, 0), (48, 48))),
                 right_label("keysLabel", 32, rect((0, 0), (1, 1), (20, 0), (-70, 0)))])


def quest_view(s):
    path = f"{s}/questView"
    return node("questView", [rect(TOP_LEFT, TOP_LEFT, (250, -410), (420, 70)), image(PANEL, raycast=False),
                              {"type": "QuestView", "fields": {"_icon": f"{path}/icon",
                                                               "_description": f"{path}/description"}}],
                [icon("icon", "IconData", rect((0, 0.5), (0, 0.5), (40, 0), (52, 52))),
                 label("description", "", 24, placement=rect((0, 0), (1, 1), (40, 0), (-100, -8)))],
                active=False)


def level_up_announcer(s):
    path = f"{s}/levelUpAnnouncer"
    return node("levelUpAnnouncer", [rect((1, 1), (1, 1), (-440, -200), (150, 60)),
                                     image(EXPERIENCE, sprite="Button", sliced=True), {"type": "Button"},
                                     {"type": "LegacyAnimation"},
                                     {"type": "LevelUpAnnouncer", "fields": {
                                         "_button": path, "_animation": path}}],
                [label("label", "", 26, term="Labels/LevelUp", placement=full())], active=False)


def research_progress(s):
    path = f"{s}/researchRecipeProgressWidget"
    return node("researchRecipeProgressWidget", [
        rect((0.5, 1), (0.5, 1), (0, -190), (520, 110)), image(PANEL, raycast=False), {"type": "LegacyAnimation"},
        {"type": "ResearchRecipeProgressWidget", "fields": {
            "_itemIcon": f"{path}/itemIcon", "_itemNameLabel": f"{path}/itemNameLabel",
            "_progressValueLabel": f"{path}/progressValueLabel", "_inProgressRoot": f"{path}/inProgressRoot",
            "_finishedRoot": f"{path}/finishedRoot", "_animation": path}}], [
        icon("itemIcon", "IconData", rect((0, 0.5), (0, 0.5), (60, 0), (80, 80))),
        label("itemNameLabel", "", 28, placement=rect((0, 1), (1, 1), (70, -30), (-160, 44))),
        label("progressValueLabel", "", 30, placement=rect((0, 0), (1, 0), (70, 32), (-160, 44))),
        node("inProgressRoot", [rect((1, 0.5), (1, 0.5), (-40, 0), (40, 40)),
                                image([1.0, 0.85, 0.3, 1.0], raycast=False, sprite="Badge")]),
        node("finishedRoot", [rect((1, 0.5), (1, 0.5), (-40, 0), (40, 40)),
                              image([0.45, 0.95, 0.5, 1.0], raycast=False, sprite="Badge")], active=False),
    ], active=False)


def health_warning(s):
    path = f"{s}/healthWarningWidget"
    return node("healthWarningWidget", [full(), {"type": "HealthGlobalWarningWidget", "fields": {
        "_damageView": f"{path}/damageView", "_lowHealthRoot": f"{path}/lowHealthRoot"}}], [
        node("lowHealthRoot", [full(), image([0.7, 0.0, 0.05, 0.22], raycast=False)], active=False),
        node("damageView", [full(), image([0.9, 0.05, 0.05, 0.28], raycast=False), {"type": "LegacyAnimation"},
                            {"type": "HealthDamageView", "fields": {"_animation": f"{path}/damageView"}}],
             active=False),
    ])


BOOSTER_ICONS = ["IconBoosterNeeds", "IconBoosterSpeed", "IconBoosterOxygen", "IconBoosterExperience"]


def show_boosters_button(s):
    """Under the keys: the four booster icons, lit while their booster runs, a pulse while none does."""
    path = f"{s}/showBoostersButton"
    pulse = {"_name": "Attention", "_length": 0.6, "_wrap": 0, "_curves": [{"_property": "scale", "_keys": [
        {"_time": 0, "_value": [1, 1, 1, 0]}, {"_time": 0.2, "_value": [1.15, 1.15, 1, 0]},
        {"_time": 0.4, "_value": [0.97, 0.97, 1, 0]}, {"_time": 0.6, "_value": [1, 1, 1, 0]}]}]}
    icons = [icon(f"icon{i}", name, rect((0, 0.5), (0, 0.5), (34 + i * 44, 0), (40, 40)))
             for i, name in enumerate(BOOSTER_ICONS)]
    return node("showBoostersButton", [rect((1, 1), (1, 1), (-120, -280), (190, 72)),
                                       image(WHITE, sprite="Button", sliced=True), {"type": "Button"},
                                       {"type": "LegacyAnimation", "fields": {"_clips": [pulse]}},
                                       {"type": "ShowBoostersButton", "fields": {
                                           "_button": path, "_icons": [f"{path}/icon{i}" for i in range(4)],
                                           "_attentionAnimation": path, "_notificationObject": f"{path}/notification",
                                           "_boosterActiveColor": [1.0, 0.86, 0.35, 1.0],
                                           "_boosterNotActiveColor": [1.0, 1.0, 1.0, 0.45]}}],
                icons + [node("notification", [rect((1, 1), (1, 1), (-6, -6), (28, 28)),
                                               image(WHITE, raycast=False, sprite="Badge")])])


def hud_widgets(s):
    """The widgets, drawn under the controls that follow them in make_ui.py's list."""
    return [health_warning(s), main_stats_view(s), stamina_view(s), experience_view(s), keys_view(s),
            quest_view(s), level_up_announcer(s), research_progress(s), show_boosters_button(s)]


def hud_widget_fields(s):
    return {
        "_staminaView": f"{s}/staminaView", "_mainStatsView": f"{s}/mainStatsView",
        "_healthWarningWidget": f"{s}/healthWarningWidget", "_keysView": f"{s}/keysView",
        "_questView": f"{s}/questView", "_researchRecipeProgressWidget": f"{s}/researchRecipeProgressWidget",
        "_experienceView": f"{s}/experienceView", "_levelUpAnnouncer": f"{s}/levelUpAnnouncer",
        "_showBoostersButton": f"{s}/showBoostersButton",
    }
