"""The advertisement parts of the interface, written into the scene by tools/make_ui.py: the random-advertisement
window's content, the heads-up display's key-for-item offer button and the full-screen panel that stands for
the ad network's player while an ad plays."""
from make_ui import BUTTON, CONTROL, PANEL, TEXT, WHITE, full, icon, image, label, localized, node, rect, tlabel

# Above the loading screen (30) and the gate windows drawn over it (40): an ad covers everything.
AD_OVERLAY_ORDER = 60


def random_ads_window(w, fields):
    fields.update({"_beforeAdsContent": f"{w}/panel/beforeAdsContent",
                   "_afterAdsContent": f"{w}/panel/afterAdsContent",
                   "_leftTimeText": f"{w}/panel/beforeAdsContent/timerRing/leftTimeText",
                   "_continueButton": f"{w}/panel/afterAdsContent/continueButton"})
    before = node("beforeAdsContent", [full()], [
        tlabel("message", "RandomAds/Countdown", (0, 90), (820, 110), 34),
        node("timerRing", [rect((0.5, 0.5), (0.5, 0.5), (0, -80), (180, 180)),
                           image(WHITE, raycast=False, sprite="PanelInset", sliced=True)],
             [label("leftTimeText", "2", 96, placement=full())]),
    ])
    cont = localized(node("continueButton", [rect((0.5, 0.5), (0.5, 0.5), (0, -150), (360, 110)), image(BUTTON),
                                             {"type": "GameButton", "fields": {
                                                 "_pressedSprite": "ButtonPressed",
                                                 "_disabledSprite": "ButtonDisabled"}}],
                          [label("label", "Continue", 30)]), "Continue")
    after = node("afterAdsContent", [full()], [
        tlabel("message", "RandomAds/Thanks", (0, 60), (820, 160), 34),
        cont,
    ], active=False)
    return [before, after]


def offer_button(s):
    """The offer: the item's icon in a round button, the key it costs and a bar of the time it has left."""
    path = f"{s}/randomAdsOfferButton"
    return node("randomAdsOfferButton", [rect((1, 0.5), (1, 0.5), (-110, 110), (150, 150)), image(CONTROL),
                                         {"type": "Button"},
                                         {"type": "RandomAdsOfferButton", "fields": {
                                             "_button": path, "_itemIcon": f"{path}/itemIcon",
                                             "_progressBar": f"{path}/progressBar"}}], [
        icon("itemIcon", "", rect((0.5, 0.5), (0.5, 0.5), (0, 10), (96, 96))),
        node("price", [rect((0.5, 0), (0.5, 0), (0, -6), (96, 40)), image(PANEL, raycast=False)], [
            icon("keyIcon", "KeyIcon", rect((0, 0.5), (0, 0.5), (24, 0), (32, 32))),
            label("value", "1", 26, placement=rect((0, 0), (1, 1), (18, 0), (-36, 0))),
        ]),
        node("progressBar", [rect((0, 0), (1, 0), (0, -36), (0, 14)),
                             image(WHITE, raycast=False, sprite="MeterFrame", sliced=True),
                             {"type": "Slider", "fields": {"_interactable": False, "_maxValue": 1, "_value": 1,
                                                           "_fillRect": f"{path}/progressBar/fillArea/fill"}}],
             [node("fillArea", [full(size=(-6, -6))], [
                 node("fill", [full(), image([1.0, 0.8, 0.25, 1.0], raycast=False, sprite="MeterFill", sliced=True)])])]),
    ], active=False)


def ad_overlay(root):
    """The ad network's player: a dark full screen that takes every click, and the seconds the ad has left."""
    return node("AdOverlay", [full(), {"type": "Canvas", "fields": {"_sortingOrder": AD_OVERLAY_ORDER,
                                                                     "_overrideSorting": True}},
                              image([0.02, 0.05, 0.09, 1.0])], [
        node("frame", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 420)), image(PANEL, raycast=False)], [
            label("text", "Advertisement", 56, placement=rect((0, 0.5), (1, 0.5), (0, 0), (-80, 120))),
        ]),
    ], active=False)


def ad_fields(root):
    return {"_adOverlay": f"{root}/AdOverlay", "_adOverlayText": f"{root}/AdOverlay/frame/text"}


# What an offer may hold: the meters' items, then the list it picks at random from.
OFFER_ITEMS = {"_medKit": "MedKit", "_rawFood": "CannedFish", "_food": "RationBar",
               "_rawWater": "WaterFlask", "_water": "WaterBottle",
               "_randomItems": ["Bandage", "Battery", "GliderBattery", "Rubber", "CopperOre", "Quartz"]}


def offer_fields(screen):
    return {"_itemGenerator": "Game/AdOffersSystem/AdOfferItemGenerator",
            "_offerButton": f"{screen}/randomAdsOfferButton"}
