"""The beacons' part of the user interface, for tools/make_ui.py: the screen-edge location pointers of the
heads-up display (the home pointer, which the beacons' pointers copy, and the quest pointer) and the beacon
window's content. Paths follow make_ui.py's naming: an object is named as the field that holds it. Canvas
units are those of a 1920x1080 reference screen."""
from make_ui import WHITE, full, image, node, rect, tbutton

POINTER_SIZE = 64
FOCUS = [1.0, 1.0, 1.0, 1.0]
UNFOCUS = [1.0, 1.0, 1.0, 0.75]


# The display's meters and buttons, which a pointer pinned to the screen's edge keeps clear of.
KEEP_OUT = ["settingsButton", "preRegistrationPromotionButton", "characterButton", "wikiButton", "inventoryButton",
            "showDeadLostItemsButtonWidget", "keysView", "showBoostersButton", "levelUpAnnouncer", "heightIndicator",
            "mainStatsView/healthView", "mainStatsView/oxygenView", "mainStatsView/foodView",
            "mainStatsView/waterView", "questView", "staminaView", "staminaView/valueBadge", "experienceView",
            "experienceView/experienceBadge", "experienceView/levelBadge", "movementJoystick",
            "goOverWaterButton", "goUnderWaterButton", "runButton", "flashlightButton", "gliderButton",
            "stunGunButton", "flashlightEnergyInfoView", "gliderEnergyInfoView", "stunGunEnergyInfoView",
            "randomAdsOfferButton"]


def pointer(s, name, sprite):
    """A pointer: its icon, a highlight ring and an arrow round it that turns toward an off-screen target."""
    path = f"{s}/locationPointers/{name}"
    return node(name, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (POINTER_SIZE, POINTER_SIZE)),
                       {"type": "LocationPointer", "fields": {
                           "_pointerRectTransform": path, "_arrowRotationTransform": f"{path}/arrowRoot",
                           "_icon": f"{path}/icon", "_arrowIcon": f"{path}/arrowRoot/arrow",
                           "_highlight": f"{path}/highlight", "_doRotation": True,
                           "_hideArrowIfTargetVisible": True, "_focusColor": FOCUS, "_unfocusColor": UNFOCUS,
                           "_keepOutAreas": [f"{s}/{area}" for area in KEEP_OUT]}}], [
        node("arrowRoot", [full(size=(56, 56))],
             [node("arrow", [full(), image(WHITE, raycast=False, sprite="Pointers/Arrow")])]),
        node("highlight", [full(size=(24, 24)), image([1.0, 0.85, 0.4, 1.0], raycast=False, sprite="Beacons/Selection")],
             active=False),
        node("icon", [full(), image(UNFOCUS, raycast=False, sprite=sprite)]),
    ], active=False)


def location_pointers(s):
    """Spans the screen, so that a pointer's anchors are a viewport point; under every control."""
    return node("locationPointers", [full()], [pointer(s, "homePointer", "Pointers/Home"),
                                               pointer(s, "questPointer", "Pointers/Quest")])


def location_pointer_fields(s):
    return {"_mainHomePointer": f"{s}/locationPointers/homePointer",
            "_mainHomeTransform": "World/Sea/HomeRoomHatch", "_borderSize": 80}


def beacon_window(w, fields):
    p = f"{w}/panel"
    icons = f"{p}/icons"
    view = f"{icons}/iconView"
    fields.update({
        "_changeIconButton": f"{p}/changeIconButton", "_undeployBeaconButton": f"{p}/undeployBeaconButton",
        "_activeIcon": f"{p}/activeIcon", "_iconViews": [view], "_iconViewSpacing": [140, -140],
        "_iconViewsPerRow": 3})
    icon_view = node("iconView", [rect((0, 1), (0, 1), (70, -70), (120, 120)), image([0, 0, 0, 0]),
                                  {"type": "Button"},
                                  {"type": "BeaconIconView", "fields": {
                                      "_icon": f"{view}/icon", "_selectedObject": f"{view}/selectedObject",
                                      "_button": view}}], [
        node("icon", [full(size=(-20, -20)), image(WHITE, raycast=False, sprite="Beacons/Icon0")]),
        node("selectedObject", [full(), image(WHITE, raycast=False, sprite="Beacons/Selection")], active=False),
    ])
    return [
        node("activeIcon", [rect((0.5, 0.5), (0.5, 0.5), (-270, 30), (240, 240)),
                            image(WHITE, raycast=False, sprite="Beacons/Icon0")]),
        node("icons", [rect((0.5, 0.5), (0.5, 0.5), (170, 30), (420, 280))], [icon_view]),
        tbutton("changeIconButton", (-210, -220), (360, 100), "Beacon/ChangeIcon", "GameButton"),
        tbutton("undeployBeaconButton", (210, -220), (360, 100), "Beacon/PickUp", "GameButton"),
    ]
