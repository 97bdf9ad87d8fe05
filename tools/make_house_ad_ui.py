"""The house-ad window of the game scene, for tools/make_ui.py: the advertised game's name, the carousel of its
pictures, the countdown with its bar, the install button and the end card's close. Paths follow make_ui.py's
naming: an object is named as the field that holds it."""
from make_ui import BUTTON, PANEL, WHITE, button, full, image, label, localized, node, rect

# Nearly the whole reference screen: a house ad is shown full screen.
HOUSE_AD_PANEL = (1760, 900)
CAROUSEL = (1120, 630)  # 16:9, the pictures' shape
CAROUSEL_AT = (-280, -10)
COLUMN_X = 590
TRACK = [0.05, 0.1, 0.16, 1.0]
FILL = [0.35, 0.85, 0.95, 1.0]
OPAQUE = [0.06, 0.13, 0.19, 1.0]


def house_ad_window(w, fields, panel_children):
    """Replaces the base title and close button and puts an opaque backdrop under them (in panel_children),
    returns the panel's content, and fills the window's and the view's fields."""
    p = f"{w}/panel"
    v = f"{p}/crossPromoAdsView"
    c = f"{v}/carouselScrollList"
    fields.update({"_crossPromoAdsView": v, "_canCloseByEscapeButton": False})
    # The ad ends only through its own close: the base close button stays hidden.
    panel_children[1]["active"] = False
    panel_children[0] = label("title", "More games", 34, term="Window/CrossPromoAdsWindow",
                              placement=rect((0, 1), (1, 1), (0, -46), (-400, 70)))
    view_fields = {
        "_autoScrollCooldown": 3.0,
        "_gameNameText": f"{v}/gameNameText", "_timerText": f"{v}/timerText",
        "_closeButton": f"{v}/closeButton", "_installButton": f"{v}/installButton",
        "_progressBar": f"{v}/progressBar", "_carouselScrollList": c,
        "_images": [f"{c}/viewport/panel0"],
    }
    panel0 = node("panel0", [full(), image(WHITE, raycast=False)])
    panel0["components"][1]["fields"]["_preserveAspect"] = True
    carousel = node("carouselScrollList", [
        rect((0.5, 0.5), (0.5, 0.5), CAROUSEL_AT, CAROUSEL), image(TRACK, raycast=False),
        {"type": "CarouselScrollList", "fields": {"_panels": [f"{c}/viewport/panel0"]}}], [
        node("viewport", [full(), {"type": "RectMask"}], [panel0]),
    ])
    bar_at = (CAROUSEL_AT[0], CAROUSEL_AT[1] - CAROUSEL[1] / 2 - 34)
    # The bar fills under the pictures as the countdown runs; its track stays as a thin line after it.
    track = node("progressTrack", [rect((0.5, 0.5), (0.5, 0.5), bar_at, (CAROUSEL[0], 20)), image(TRACK, raycast=False)])
    progress = node("progressBar", [rect((0.5, 0.5), (0.5, 0.5), bar_at, (CAROUSEL[0], 20)), {"type": "Image", "fields": {
        "_color": FILL, "_raycastTarget": False, "_type": 1, "_fillMethod": 0, "_fillOrigin": 0, "_fillAmount": 0.0}}])
    timer = node("timerText", [rect((0.5, 0.5), (0.5, 0.5), (COLUMN_X, 10), (300, 150)), {
        "type": "TextLabel", "fields": {"_text": "30", "_fontSize": 110, "_color": [1, 1, 1, 1]}}])
    install = localized(button("installButton", (0.5, 0.5), (COLUMN_X, -190), (420, 120), "HouseAd/Install",
                               "Button"), "HouseAd/Install")
    install["children"][0]["components"][1]["fields"]["_fontSize"] = 40
    close = localized(button("closeButton", (0.5, 0.5), (COLUMN_X, 10), (420, 120), "HouseAd/Close", "Button",
                             active=False), "HouseAd/Close")
    close["children"][0]["components"][1]["fields"]["_fontSize"] = 40
    badge = node("adBadge", [rect((0, 1), (0, 1), (90, -46), (110, 54)), image(BUTTON, raycast=False)],
                 [label("label", "Ad", 28, term="HouseAd/Ad")])
    view = node("crossPromoAdsView", [full(), {"type": "CrossPromoAdsView", "fields": view_fields}], [
        carousel,
        track,
        progress,
        label("gameNameText", "", 52, placement=rect((0.5, 0.5), (0.5, 0.5), (COLUMN_X, 200), (460, 170))),
        timer,
        install,
        close,
    ])
    # Opaque, unlike other panels: the windows under a full-screen ad stay out of sight.
    panel_children.insert(0, node("backdrop", [full(), image(OPAQUE, raycast=False)]))
    return [badge, view]
