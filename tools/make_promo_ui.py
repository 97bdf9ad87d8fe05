"""The rate-us and pre-registration windows of the game scene, for tools/make_ui.py: the stars, the review field
and the question of the rating, and the promotion's reward with its link button. Paths follow make_ui.py's
naming: an object is named as the field that holds it."""
from make_ui import WHITE, button, full, icon, image, label, localized, node, rect

STARS = 5
STAR_DARK = [0.35, 0.45, 0.55, 1.0]
STAR_LIT = [1.0, 0.82, 0.25, 1.0]
# The star is the CJK face's own glyph (U+2605), which the merged UI font carries on every platform.
STAR = "\u2605"
RATE_US_PANEL = (1000, 720)
# The longest review a player can type; the upload cuts at the same length.
REVIEW_LIMIT = 2000


def star_glyph(name, color, active=True):
    return node(name, [full(), {"type": "TextLabel", "fields": {"_text": STAR, "_fontSize": 96, "_color": color}}],
                active=active)


def star(path, index):
    p = f"{path}/star{index}"
    return node(f"star{index}", [rect((0.5, 0.5), (0.5, 0.5), ((index - (STARS - 1) / 2) * 120, 0), (110, 110)),
                                 image([0, 0, 0, 0]), {"type": "Button"},
                                 {"type": "RateUsStarView", "fields": {"_button": p, "_activeIcon": f"{p}/activeIcon"}}],
                [star_glyph("star", STAR_DARK), star_glyph("activeIcon", STAR_LIT, active=False)])


def rate_us_window(w, fields):
    """The panel's children after the title and close button, and the window's own fields."""
    p = f"{w}/panel"
    stars = f"{p}/starsView"
    review = f"{p}/reviewObject"
    fields.update({"_rateButton": f"{p}/rateButton", "_starsView": stars, "_reviewObject": review,
                   "_reviewInputField": f"{review}/reviewInputField", "_questionObject": f"{p}/questionObject",
                   "_questionText": f"{p}/questionObject/questionText"})
    field = node("reviewInputField", [rect((0.5, 0.5), (0.5, 0.5), (0, -20), (800, 110)),
                                      image(WHITE, sprite="DropdownList", sliced=True),
                                      {"type": "TextField", "fields": {
                                          "_characterLimit": REVIEW_LIMIT,
                                          "_textLabel": f"{review}/reviewInputField/text",
                                          "_placeholder": f"{review}/reviewInputField/placeholder"}}],
                 [label("text", "", 26, placement=full(size=(-30, -20))),
                  label("placeholder", "", 26, term="RateUs/ReviewPlaceholder", placement=full(size=(-30, -20)))])
    return [
        node("questionObject", [rect((0.5, 1), (0.5, 1), (0, -110), (880, 50))],
             [label("questionText", "", 28, placement=full())], active=False),
        label("message", "", 32, term="RateUs/Message", placement=rect((0.5, 1), (0.5, 1), (0, -180), (880, 60))),
        node("starsView", [rect((0.5, 0.5), (0.5, 0.5), (0, 70), (640, 110)), {"type": "RateUsStarsView", "fields": {
            "_starViews": [f"{stars}/star{i}" for i in range(STARS)]}}], [star(stars, i) for i in range(STARS)]),
        node("reviewObject", [rect((0.5, 0.5), (0.5, 0.5), (0, -90), (880, 170))], [
            label("caption", "", 26, term="RateUs/ReviewCaption", placement=rect((0.5, 1), (0.5, 1), (0, -20), (860, 40))),
            field], active=False),
        localized(button("rateButton", (0.5, 0), (0, 80), (320, 90), "RateUs/Rate", "Button"), "RateUs/Rate"),
    ]


def pre_registration_window(w, fields):
    p = f"{w}/panel"
    fields.update({"_rewardKeysAmount": f"{p}/reward/rewardKeysAmount", "_openUrlButton": f"{p}/openUrlButton"})
    amount = node("rewardKeysAmount", [rect((0.5, 0.5), (0.5, 0.5), (-30, 0), (140, 80)),
                                       {"type": "TextLabel", "fields": {"_text": "+5", "_fontSize": 48,
                                                                        "_color": [1, 1, 1, 1]}}])
    return [
        label("message", "", 32, term="PreRegistration/Message", placement=rect((0.5, 1), (0.5, 1), (0, -170), (880, 160))),
        node("reward", [rect((0.5, 0.5), (0.5, 0.5), (0, -10), (300, 90))],
             [amount, icon("keyIcon", "KeyIcon", rect((0.5, 0.5), (0.5, 0.5), (70, 0), (64, 64)))]),
        localized(button("openUrlButton", (0.5, 0), (0, 90), (420, 100), "PreRegistration/Open", "Button"),
                  "PreRegistration/Open"),
    ]
