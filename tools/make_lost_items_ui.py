"""The lost-items window of the game scene and its heads-up display button, for tools/make_ui.py: the deaths
whose items wait (number and date, the chosen one marked), the items of the chosen death as icons with their
names in a scrolling area, and the button that gives them back; on the display, the button with its
attention mark and animation, shown while any death's items wait. Paths follow make_ui.py's naming: an
object is named as the field that holds it. Canvas units are those of a 1920x1080 reference screen."""
from make_ui import BUTTON, PANEL, TEXT, WHITE, full, icon, image, label, node, rect

PANEL_SIZE = (1500, 760)
PANEL_OFFSET = (0, -40)
SLOT_VIEWS = 3          # as many as the lost-items system has slots
SLOT_SIZE = (470, 140)
LIST_LEFT = 50
LIST_TOP = -120
ITEMS_LEFT = 570
ITEMS_SIZE = (880, 440)
ITEM_COLUMNS = 5
ITEM_ROWS = 2           # the views laid out in the scene; more stacks add copies of the first
ITEM_SPACING = 12
ITEMS_MARGIN = 8
ITEM_SIZE = ((ITEMS_SIZE[0] - 2 * ITEMS_MARGIN - (ITEM_COLUMNS - 1) * ITEM_SPACING) // ITEM_COLUMNS,
             (ITEMS_SIZE[1] - 2 * ITEMS_MARGIN - (ITEM_ROWS - 1) * ITEM_SPACING) // ITEM_ROWS)


def localized(name, term, size, placement):
    return label(name, "", size, term=term, placement=placement)


def slot_view(path, index):
    view = f"{path}/slotView{index}"
    placement = rect((0, 1), (0, 1), (LIST_LEFT, LIST_TOP - 56 - index * (SLOT_SIZE[1] + 16)), SLOT_SIZE,
                     pivot=(0, 1))
    return node(f"slotView{index}", [placement, image(WHITE, sprite="PanelInset", sliced=True), {"type": "Button"},
                                     {"type": "DeadLostItemsSlotView", "fields": {
                                         "_button": view, "_selectedObject": f"{view}/selectedObject",
                                         "_numberText": f"{view}/numberBadge/numberText",
                                         "_dateText": f"{view}/dateText"}}], [
        # The chosen death lights up as a hovered button does.
        node("selectedObject", [full(), image(WHITE, raycast=False, sprite="ButtonHover", sliced=True)],
             active=False),
        node("numberBadge", [rect((0, 0.5), (0, 0.5), (60, 0), (76, 76)), image(WHITE, raycast=False, sprite="Badge")],
             [node("numberText", [full(), {"type": "TextLabel", "fields": {
                 "_text": str(index + 1), "_fontSize": 34, "_color": TEXT}}])]),
        label("dateText", "", 26, placement=rect((0, 0), (1, 1), (60, 0), (-150, -20))),
    ], active=False)


def item_view(path, index):
    column, row = index % ITEM_COLUMNS, index // ITEM_COLUMNS
    view = f"{path}/itemView{index}"
    x = ITEMS_MARGIN + column * (ITEM_SIZE[0] + ITEM_SPACING)
    y = -ITEMS_MARGIN - row * (ITEM_SIZE[1] + ITEM_SPACING)
    return node(f"itemView{index}", [rect((0, 1), (0, 1), (x, y), ITEM_SIZE, pivot=(0, 1)),
                                     image(WHITE, raycast=False, sprite="PanelInset", sliced=True),
                                     {"type": "SimpleItemView", "fields": {
                                         "_icon": f"{view}/icon", "_nameText": f"{view}/nameText"}}], [
        node("icon", [rect((0.5, 1), (0.5, 1), (0, -70), (110, 110)), image(WHITE, raycast=False)]),
        label("nameText", "", 24, placement=rect((0, 0), (1, 0), (0, 40), (-16, 64))),
    ], active=False)


def lost_items_window(w, fields):
    """The panel's children after the title and close button, and the window's own fields."""
    p = f"{w}/panel"
    area = f"{p}/itemsArea"
    content = f"{area}/viewport/content"
    fields.update({
        "_slotViews": [f"{p}/slotView{i}" for i in range(SLOT_VIEWS)],
        "_itemViews": [f"{content}/itemView{i}" for i in range(ITEM_COLUMNS * ITEM_ROWS)],
        "_restoreButton": f"{p}/restoreButton", "_itemsContent": content,
        "_itemsColumns": ITEM_COLUMNS, "_itemsSpacing": ITEM_SPACING,
    })
    list_caption = localized("deathsCaption", "LostItems/Deaths", 28,
                             rect((0, 1), (0, 1), (LIST_LEFT, LIST_TOP), (SLOT_SIZE[0], 44), pivot=(0, 1)))
    items_caption = localized("itemsCaption", "LostItems/Items", 28,
                              rect((0, 1), (0, 1), (ITEMS_LEFT, LIST_TOP), (ITEMS_SIZE[0], 44), pivot=(0, 1)))
    items = node("itemsArea", [rect((0, 1), (0, 1), (ITEMS_LEFT, LIST_TOP - 56), ITEMS_SIZE, pivot=(0, 1)),
                               image(PANEL, raycast=True),
                               {"type": "ScrollView", "fields": {"_content": content, "_viewport": f"{area}/viewport"}}], [
        node("viewport", [full(), {"type": "RectMask"}], [
            node("content", [rect((0, 1), (1, 1), (0, 0), (0, ITEMS_SIZE[1]), pivot=(0.5, 1))],
                 [item_view(content, i) for i in range(ITEM_COLUMNS * ITEM_ROWS)]),
        ]),
    ])
    restore = node("restoreButton", [rect((1, 0), (1, 0), (-250, 72), (400, 96)), image(BUTTON),
                                     {"type": "Button", "fields": {
                                         "_pressedSprite": "ButtonPressed", "_disabledSprite": "ButtonDisabled"}}], [
        localized("label", "LostItems/Restore", 30, rect((0, 0), (1, 1), (0, 0), (-24, 0))),
    ])
    hint = localized("hint", "LostItems/Hint", 24,
                     rect((0, 0), (0, 0), (ITEMS_LEFT, 72), (ITEMS_SIZE[0] - 440, 90), pivot=(0, 0.5)))
    return [list_caption] + [slot_view(p, i) for i in range(SLOT_VIEWS)] + [items_caption, items, hint, restore]


def pulse():
    """The attention animation: the glyph swells twice and settles."""
    keys = [(0.0, 1.0), (0.15, 1.25), (0.3, 1.0), (0.45, 1.25), (0.6, 1.0)]
    return {"_name": "Attention", "_length": 0.6, "_wrap": 0, "_curves": [
        {"_target": "icon", "_property": "scale", "_keys": [
            {"_time": t, "_value": [v, v, 1.0, 0.0]} for t, v in keys]}]}


def lost_items_button(s, top_button, badge, hint):
    """The heads-up display's button beside the character button, hidden until a death leaves items."""
    path = f"{s}/showDeadLostItemsButtonWidget"
    mark = badge("exclamationPoint", True)
    mark["children"] = [label("label", "!", 24, placement=full())]
    result = top_button("showDeadLostItemsButtonWidget", (1, 1), (-610, -90), "", "IconLostItems",
                        children=[mark, hint("Z")], active=False)
    result["children"][0]["components"].append({"type": "LocalizedLabel", "fields": {"_term": "LostItems/Button"}})
    result["components"] += [
        {"type": "LegacyAnimation", "fields": {"_clips": [pulse()]}},
        {"type": "ShowDeadLostItemsButtonWidget", "fields": {
            "_button": path, "_exclamationPoint": f"{path}/exclamationPoint", "_animationInterval": 15,
            "_animation": path}},
    ]
    return result, {"_showDeadLostItemsButtonWidget": path}, f"{path}/shortcutHint"
