"""The character window of the game scene, for tools/make_ui.py: the attributes, skills and abilities tabs, one
view per attribute and skill of the player's leveling database, the attribute description, the level and
experience, the level-reset button with its confirmation and the creation notes. Paths follow make_ui.py's
naming: an object is named as the field that holds it."""
from make_ui import BUTTON, PANEL, WHITE, button, full, icon, image, label, node, rect

ATTRIBUTE_VIEWS = 6
SKILL_VIEWS = 6
INFLUENCE_LABELS = 5
SELECTED = [1.0, 0.85, 0.3, 0.35]
HIGHLIGHT = [1.0, 1.0, 0.4, 0.5]


# The description beside the attribute and skill lists takes the rest of the panel's width, so that no empty
# column is left between them.
INFO_SIZE = (1000, 480)
INFO_POSITION = (-540, -260)


def localized(name, term, size, placement):
    return label(name, "", size, term=term, placement=placement)


def left_label(name, size, placement):
    result = label(name, "", size, placement=placement)
    result["components"][1]["fields"]["_alignment"] = 3
    return result


def small_button(name, x, text):
    return button(name, (1, 0.5), (x, 0), (64, 64), text, "Button")


def level_view(path, name, kind, y, extra_fields=None, extra_children=()):
    fields = {"_icon": f"{path}/icon", "_nameText": f"{path}/nameText", "_levelValueText": f"{path}/levelValueText",
              "_selectedBackground": f"{path}/selectedBackground", "_mainButton": path,
              "_increaseButton": f"{path}/increaseButton", "_decreaseButton": f"{path}/decreaseButton"}
    fields.update(extra_fields or {})
    return node(name, [rect((0, 1), (0, 1), (330, y), (560, 76)), image(BUTTON), {"type": "Button"},
                       {"type": kind, "fields": fields}], [
        node("selectedBackground", [full(), image(SELECTED, raycast=False)], active=False),
        icon("icon", "IconDiver", rect((0, 0.5), (0, 0.5), (45, 0), (60, 60))),
        left_label("nameText", 28, rect((0, 0), (1, 1), (-85, 0), (-345, 0))),
        label("levelValueText", "", 28, placement=rect((1, 0.5), (1, 0.5), (-200, 0), (90, 60))),
        small_button("decreaseButton", -120, "-"),
        small_button("increaseButton", -45, "+"),
    ] + list(extra_children))


def attributes_widget(w):
    path = f"{w}/attributesWidget"
    views = []
    for i in range(ATTRIBUTE_VIEWS):
        v = f"{path}/attributeView{i}"
        views.append(level_view(v, f"attributeView{i}", "AttributeView", -60 - i * 84,
                                {"_characterCreationHighlight": f"{v}/characterCreationHighlight"},
                                [node("characterCreationHighlight", [rect((1, 0.5), (1, 0.5), (-45, 0), (72, 72)),
                                                                     image(HIGHLIGHT, raycast=False)], active=False)]))
    d = f"{path}/attributeDescriptionWidget"
    # What the attribute raises and which skills it feeds, side by side under its name: two short lists read
    # at a glance, with no gap below a short first one.
    names = [localized(f"parameterName{i}", "", 24, rect((0, 1), (0.5, 1), (0, -175 - i * 40), (-40, 36)))
             for i in range(INFLUENCE_LABELS)]
    skills = [localized(f"skillName{i}", "", 24, rect((0.5, 1), (1, 1), (0, -175 - i * 40), (-40, 36)))
              for i in range(INFLUENCE_LABELS)]
    for entry in names + skills:
        entry["components"] = entry["components"][:2]
    description = node("attributeDescriptionWidget", [
        rect((1, 1), (1, 1), INFO_POSITION, INFO_SIZE), image(PANEL, raycast=False),
        {"type": "AttributeDescriptionWidget", "fields": {
            "_attributeIcon": f"{d}/attributeIcon", "_attributeName": f"{d}/attributeName",
            "_parametersInfluenceCaption": f"{d}/parametersInfluenceCaption",
            "_skillsInfluenceCaption": f"{d}/skillsInfluenceCaption",
            "_parameterNames": [f"{d}/parameterName{i}" for i in range(INFLUENCE_LABELS)],
            "_skillNames": [f"{d}/skillName{i}" for i in range(INFLUENCE_LABELS)]}}], [
        icon("attributeIcon", "IconDiver", rect((0, 1), (0, 1), (60, -50), (72, 72))),
        label("attributeName", "", 34, placement=rect((0, 1), (1, 1), (60, -50), (-140, 60))),
        localized("parametersInfluenceCaption", "Character/RaisesParameters", 28, rect((0, 1), (0.5, 1), (0, -130), (-40, 40))),
        localized("skillsInfluenceCaption", "Character/RaisesSkills", 28, rect((0.5, 1), (1, 1), (0, -130), (-40, 40))),
    ] + names + skills)
    points = node("availablePointsRoot", [rect((0, 0), (0, 0), (330, 60), (560, 60)), image(PANEL, raycast=False)], [
        localized("caption", "Character/AttributePoints", 26, rect((0, 0), (1, 1), (-50, 0), (-120, 0))),
        label("availablePoints", "", 32, placement=rect((1, 0.5), (1, 0.5), (-50, 0), (90, 56)))])
    return node("attributesWidget", [rect((0, 0), (1, 1), (0, -70), (0, -140)), {"type": "AttributesWidget", "fields": {
        "_availablePointsRoot": f"{path}/availablePointsRoot",
        "_availablePoints": f"{path}/availablePointsRoot/availablePoints",
        "_attributeDescriptionWidget": d,
        "_attributeViews": [f"{path}/attributeView{i}" for i in range(ATTRIBUTE_VIEWS)]}}],
                views + [description, points])


def skills_widget(w):
    path = f"{w}/skillsWidget"
    views = [level_view(f"{path}/skillView{i}", f"skillView{i}", "SkillView", -60 - i * 84) for i in range(SKILL_VIEWS)]
    points = node("availablePointsRoot", [rect((0, 0), (0, 0), (330, 60), (560, 60)), image(PANEL, raycast=False)], [
        localized("caption", "Character/SkillPoints", 26, rect((0, 0), (1, 1), (-50, 0), (-120, 0))),
        label("availablePoints", "", 32, placement=rect((1, 0.5), (1, 0.5), (-50, 0), (90, 56)))])
    info = node("skillInfo", [rect((1, 1), (1, 1), INFO_POSITION, INFO_SIZE), image(PANEL, raycast=False)], [
        icon("skillIcon", "IconDiver", rect((0, 1), (0, 1), (60, -50), (72, 72))),
        label("skillName", "", 34, placement=rect((0, 1), (1, 1), (60, -50), (-140, 60))),
        label("skillDescription", "", 26, placement=rect((0, 0), (1, 1), (0, -60), (-40, -140)))])
    return node("skillsWidget", [rect((0, 0), (1, 1), (0, -70), (0, -140)), {"type": "SkillsWidget", "fields": {
        "_availablePointsRoot": f"{path}/availablePointsRoot",
        "_availablePoints": f"{path}/availablePointsRoot/availablePoints",
        "_skillIcon": f"{path}/skillInfo/skillIcon", "_skillName": f"{path}/skillInfo/skillName",
        "_skillDescription": f"{path}/skillInfo/skillDescription",
        "_skillViews": [f"{path}/skillView{i}" for i in range(SKILL_VIEWS)]}}], views + [points, info], active=False)


def reset_popup(w):
    path = f"{w}/resettingLevelsPopup"
    confirm = button("resettingLevelsButton", (0.5, 0), (0, 90), (320, 100), "", "GameButton",
                     children=[icon("keyIcon", "KeyIcon", rect((1, 0.5), (1, 0.5), (-50, 0), (48, 48)))])
    confirm["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": "Character/ResetLevels"}})
    return node("resettingLevelsPopup", [full(), {"type": "ResettingLevelsConformationPopup", "fields": {
        "_closeButton": f"{path}/panel/closeButton", "_missClickButton": f"{path}/missClickButton",
        "_price": f"{path}/panel/price", "_resettingLevelsButton": f"{path}/panel/resettingLevelsButton"}}], [
        node("missClickButton", [full(), image([0, 0, 0, 0.55]), {"type": "Button"}]),
        node("panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (760, 440)), image(PANEL)], [
            localized("message", "Character/ResetLevelsQuestion", 30, rect((0, 1), (1, 1), (0, -130), (-80, 180))),
            label("price", "", 40, placement=rect((0.5, 0), (0.5, 0), (0, 200), (200, 60))),
            button("closeButton", (1, 1), (-50, -50), (80, 80), "X", "Button"),
            confirm]),
    ], active=False)


def character_window(w, fields):
    """The panel's children after the title and close button, and the window's own fields."""
    p = f"{w}/panel"
    fields.update({
        "_attributesToggle": f"{p}/tabs/attributesToggle", "_skillsToggle": f"{p}/tabs/skillsToggle",
        "_abilitiesToggle": f"{p}/tabs/abilitiesToggle", "_attributesWidget": f"{p}/attributesWidget",
        "_skillsWidget": f"{p}/skillsWidget", "_abilitiesWidgets": f"{p}/abilitiesWidgets",
        "_levelNumber": f"{p}/levelInfo/levelNumber", "_experienceNumber": f"{p}/levelInfo/experienceNumber",
        "_experienceSlider": f"{p}/levelInfo/experienceSlider",
        "_skillPointsNotification": f"{p}/tabs/skillsToggle/skillPointsNotification",
        "_showResettingLevelsPopupButton": f"{p}/showResettingLevelsPopupButton",
        "_resettingLevelsPopup": f"{w}/resettingLevelsPopup",
        "_characterCreationInfoPopup": f"{p}/characterCreationInfoPopup",
        "_characterCreationAttributesToggleHighlight": f"{p}/tabs/attributesToggle/highlight",
    })

    def tab(name, term, x, is_on, extra=()):
        path = f"{p}/tabs/{name}"
        return node(name, [rect((0, 1), (0, 1), (x, -50), (240, 80)), image(BUTTON),
                           {"type": "Toggle", "fields": {"_isOn": is_on, "_group": f"{p}/tabs",
                                                         "_checkmark": f"{path}/checkmark"}}],
                    [node("checkmark", [full(), image(SELECTED, raycast=False)], active=is_on),
                     localized("label", term, 28, full())] + list(extra))

    tabs = node("tabs", [full(), {"type": "ToggleGroup"}], [
        tab("attributesToggle", "Character/AttributesTab", 160, True,
            [node("highlight", [full(), image(HIGHLIGHT, raycast=False)], active=False)]),
        tab("skillsToggle", "Character/SkillsTab", 410, False,
            [node("skillPointsNotification", [rect((1, 1), (1, 1), (-12, -12), (30, 30)),
                                              image(WHITE, raycast=False, sprite="Badge")], active=False)]),
        tab("abilitiesToggle", "Character/AbilitiesTab", 660, False),
    ])

    def slider():
        path = f"{p}/levelInfo/experienceSlider"
        return node("experienceSlider", [rect((0, 0), (1, 0), (0, 22), (-20, 24)),
                                         image(WHITE, raycast=False, sprite="MeterFrame", sliced=True),
                                         {"type": "Slider", "fields": {"_interactable": False, "_maxValue": 250,
                                                                       "_fillRect": f"{path}/fillArea/fill"}}],
                    [node("fillArea", [full(size=(-8, -8))], [
                        node("fill", [full(), image([0.98, 0.85, 0.35, 1.0], raycast=False, sprite="MeterFill",
                                                    sliced=True)])])])

    level_info = node("levelInfo", [rect((1, 1), (1, 1), (-420, -55), (520, 90))], [
        localized("levelCaption", "Labels/Level", 26, rect((0, 1), (0, 1), (70, -22), (140, 40))),
        label("levelNumber", "", 34, placement=rect((0, 1), (0, 1), (170, -22), (70, 44))),
        localized("experienceCaption", "Labels/Experience", 24, rect((1, 1), (1, 1), (-250, -22), (160, 40))),
        label("experienceNumber", "", 26, placement=rect((1, 1), (1, 1), (-80, -22), (160, 40))),
        slider()])
    reset = button("showResettingLevelsPopupButton", (1, 0), (-200, 60), (320, 70), "", "Button")
    reset["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": "Character/ResetLevels"}})
    creation = node("characterCreationInfoPopup", [rect((1, 0), (1, 0), (INFO_POSITION[0], 60), (INFO_SIZE[0], 70)),
                                                   image(PANEL, raycast=False)],
                    [localized("label", "Character/CreationInfo", 24, full(size=(-20, 0)))], active=False)
    abilities = node("abilitiesWidgets", [rect((0, 0), (1, 1), (0, -70), (0, -140)), {"type": "AbilitiesWidgets"}],
                     [localized("label", "Character/AbilitiesSoon", 30, full())], active=False)
    return [tabs, level_info, attributes_widget(p), skills_widget(p), abilities, reset, creation]
