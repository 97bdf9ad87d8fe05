"""The our-games window of the game scene and its heads-up display button, for tools/make_ui.py: a row of
entries (one per game of the catalog; the window copies the first for more) with the game's picture and
name, the whole entry opening its store page, and the install task under it (its text, the 20 keys it pays,
and one of its three states: not started, ready with the Collect button, collected). On the display, the
button beside the menu with its dot, hidden until the catalog is ready. Paths follow make_ui.py's naming: an
object is named as the field that holds it. Canvas units are those of a 1920x1080 reference screen."""
from make_ui import BUTTON, PANEL, WHITE, full, icon, image, label, localized, node, rect

PANEL_SIZE = (1500, 820)
PANEL_OFFSET = (0, -20)
VIEW_SIZE = (440, 640)
VIEW_SPACING = 470
LIST_SIZE = (1420, 680)
PICTURE_SIZE = (400, 225)
# This game's name in the catalog: the catalog never lists it, and store links carry it as the referrer.
GAME_NAME = "Undersea"


def task_part(view):
    """The install task: its text, the keys it pays and its state."""
    task = f"{view}/taskRoot"
    reward_value = label("rewardValue", "20", 34, placement=rect((0.5, 0.5), (0.5, 0.5), (-40, 0), (90, 56)))
    reward_value["components"][1]["fields"]["_alignment"] = 5
    collect = localized(node("collectButton", [rect((0.5, 0), (0.5, 0), (0, 62), (300, 90)), image(BUTTON),
                                               {"type": "Button", "fields": {"_pressedSprite": "ButtonPressed",
                                                                             "_disabledSprite": "ButtonDisabled"}}],
                             [label("label", "Collect", 30)]), "Factory/Collect")
    return node("taskRoot", [rect((0.5, 0), (0.5, 0), (0, 16), (408, 318), pivot=(0.5, 0)),
                             image(PANEL, raycast=False)], [
        label("taskDescription", "", 26, placement=rect((0, 1), (1, 1), (0, -70), (-32, 116))),
        node("reward", [rect((0.5, 0.5), (0.5, 0.5), (0, -10), (220, 64))], [
            reward_value, icon("keyIcon", "KeyIcon", rect((0.5, 0.5), (0.5, 0.5), (40, 0), (56, 56)))]),
        node("taskNotStartedRoot", [rect((0.5, 0), (0.5, 0), (0, 62), (300, 90))],
             [icon("icon", "IconClock", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (64, 64)))], active=False),
        node("readyToCollectRoot", [full()], [collect], active=False),
        node("collectedRoot", [rect((0.5, 0), (0.5, 0), (0, 62), (300, 90))],
             [icon("icon", "ToggleCheck", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (72, 72)))], active=False),
    ], active=False)


def game_view(content):
    view = f"{content}/gameView"
    return node("gameView", [rect((0, 0.5), (0, 0.5), (30, 0), VIEW_SIZE, pivot=(0, 0.5)),
                             image(WHITE, sprite="PanelInset", sliced=True), {"type": "Button"},
                             {"type": "OurGameView", "fields": {
                                 "_image": f"{view}/image", "_button": view, "_gameNameText": f"{view}/gameNameText",
                                 "_taskRoot": f"{view}/taskRoot",
                                 "_taskNotStartedRoot": f"{view}/taskRoot/taskNotStartedRoot",
                                 "_readyToCollectRoot": f"{view}/taskRoot/readyToCollectRoot",
                                 "_collectedRoot": f"{view}/taskRoot/collectedRoot",
                                 "_rewardValue": f"{view}/taskRoot/reward/rewardValue",
                                 "_taskDescription": f"{view}/taskRoot/taskDescription",
                                 "_collectButton": f"{view}/taskRoot/readyToCollectRoot/collectButton"}}], [
        node("image", [rect((0.5, 1), (0.5, 1), (0, -20), PICTURE_SIZE, pivot=(0.5, 1)),
                       {"type": "Image", "fields": {"_color": WHITE, "_raycastTarget": False,
                                                    "_preserveAspect": True}}]),
        label("gameNameText", "", 34, placement=rect((0, 1), (1, 1), (0, -276), (-40, 48))),
        task_part(view),
    ])


def our_games_window(w, fields):
    """The panel's children after the title and close button; fills in the window's fields."""
    area = f"{w}/panel/gameViewsArea"
    content = f"{area}/viewport/content"
    fields.update({"_gameViews": [f"{content}/gameView"], "_gameViewSpacing": [VIEW_SPACING, 0],
                   "_gameViewsContent": content, "_gameViewsArea": area})
    return [node("gameViewsArea", [rect((0.5, 0.5), (0.5, 0.5), (0, -40), LIST_SIZE), image([0, 0, 0, 0]),
                                   {"type": "ScrollView", "fields": {"_content": content,
                                                                     "_viewport": f"{area}/viewport",
                                                                     "_horizontal": True, "_vertical": False}}], [
        node("viewport", [full(), {"type": "RectMask"}], [
            # Centred in the area; the window sizes it to its entries.
            node("content", [rect((0.5, 0), (0.5, 1), (0, 0), (LIST_SIZE[0], 0))], [game_view(content)]),
        ]),
    ])]


def our_games_button(s, top_button, badge, hint):
    """The display's button beside the menu, hidden until the catalog is ready."""
    path = f"{s}/ourGamesButtonWidget"
    result = top_button("ourGamesButtonWidget", (0, 1), (440, -90), "", "IconOurGames",
                        children=[badge("notification"), hint("G")], active=False, width=170)
    result["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": "Window/OurGamesWindow"}})
    result["components"].append({"type": "OurGamesButtonWidget", "fields": {
        "_ourGamesButton": path, "_notificationObject": f"{path}/notification"}})
    return result, {"_ourGamesButtonWidget": path}, f"{path}/shortcutHint"


def our_games_manager(scene_objects, find):
    manager = find(scene_objects, "Game/OurGamesManager")
    manager["components"][0].setdefault("fields", {})["_gameName"] = GAME_NAME
