"""The inventory window of the game scene, for tools/make_ui.py: the mode tabs, the main inventory grid with
its lockable cells, the equipment slots, the trash, chest and untaken-items grids, the keys count, the
description of the selected item and its action buttons. Paths follow make_ui.py's naming: an object is
named as the field that holds it. Cell sizes match the grid views' own fields, so the cells the scene draws
lie under the item views the grid views draw."""
from make_ui import BUTTON, PANEL, TEXT, WHITE, full, icon, image, label, node, rect

PANEL_SIZE = (1700, 780)
PANEL_OFFSET = (0, -40)
SELECTED = [1.0, 0.85, 0.3, 0.35]
CELL_COLOR = [1.0, 1.0, 1.0, 1.0]
LOCKED = [0.05, 0.08, 0.12, 0.85]
MAIN = (6, 5, 92)      # columns, rows, cell size of the main grid
TRASH = (6, 5, 72)
SPACING = 6
LOCKABLE = 12
EQUIPMENT_SLOTS = ["Fins", "OxygenTank", "Tool"]
GRID_TOP = -150        # where the grids start below the panel's top
LEFT = 50
MIDDLE = 690
RIGHT = 1250


def localized(name, term, size, placement):
    return label(name, "", size, term=term, placement=placement)


def grid_size(columns, rows, cell):
    return (columns * cell + (columns - 1) * SPACING, rows * cell + (rows - 1) * SPACING)


def cell_rect(index, columns, cell):
    column, row = index % columns, index // columns
    return rect((0, 1), (0, 1), (column * (cell + SPACING), -row * (cell + SPACING)), (cell, cell), pivot=(0, 1))


def plain_cell(name, index, columns, cell):
    return node(name, [cell_rect(index, columns, cell), image(CELL_COLOR, sprite="PanelInset", sliced=True)])


def slot_view(path, name, index, columns, cell, lockable):
    """A cell of a player grid; a lockable one also has its ready-to-unlock and locked looks."""
    fields = {"_normalStateRoot": f"{path}/normalStateRoot"}
    children = [node("normalStateRoot", [full(), image(CELL_COLOR, raycast=False, sprite="PanelInset", sliced=True)])]
    if lockable:
        ready = f"{path}/readyToUnlockRoot"
        fields.update({"_readyToUnlockRoot": ready, "_lockedRoot": f"{path}/lockedRoot",
                       "_unlockPrice": f"{ready}/unlockButton/unlockPrice", "_unlockButton": f"{ready}/unlockButton"})
        children += [
            node("readyToUnlockRoot", [full()], [
                node("unlockButton", [full(), image(WHITE, sprite="ButtonWarning", sliced=True), {"type": "Button"}], [
                    icon("keyIcon", "KeyIcon", rect((0.5, 0.5), (0.5, 0.5), (-16, 0), (40, 40))),
                    node("unlockPrice", [rect((0.5, 0.5), (0.5, 0.5), (20, 0), (40, 44)), {"type": "TextLabel", "fields": {
                        "_text": "1", "_fontSize": 30, "_color": TEXT}}]),
                ])], active=False),
            node("lockedRoot", [full(), image(LOCKED, raycast=False)], active=False),
        ]
    return node(name, [cell_rect(index, columns, cell), {"type": "InventorySlotView", "fields": fields}], children)


def grid_view(name, grid_name, placement, cells):
    columns, rows, cell = cells
    return [placement, image([0, 0, 0, 0.01]), {"type": "ItemGridView", "fields": {
        "_cellSize": [cell, cell], "_spacing": SPACING, "_gridName": grid_name}}]


def player_grid(w):
    path = f"{w}/playerInventoryGrid"
    columns, rows, cell = MAIN
    count = columns * rows
    cells = [slot_view(f"{path}/slot{i}", f"slot{i}", i, columns, cell, i >= count - LOCKABLE) for i in range(count)]
    size = grid_size(columns, rows, cell)
    components = grid_view("playerInventoryGrid", "Inventory",
                           rect((0, 1), (0, 1), (LEFT, GRID_TOP), size, pivot=(0, 1)), MAIN)
    components.append({"type": "PlayerInventoryGrid", "fields": {
        "_itemShapeGrid": path,
        "_slots": [f"{path}/slot{i}" for i in range(count - LOCKABLE)],
        "_lockingSlots": [f"{path}/slot{i}" for i in range(count - LOCKABLE, count)],
        "_unlockSound": "Game/AudioSystem/Clips/Congrats"}})
    return node("playerInventoryGrid", components, cells)


def other_grid(name, grid_name, cells, top=-60):
    columns, rows, cell = cells
    size = grid_size(columns, rows, cell)
    return node(name, grid_view(name, grid_name, rect((0.5, 1), (0.5, 1), (0, top), size, pivot=(0.5, 1)), cells),
                [plain_cell(f"cell{i}", i, columns, cell) for i in range(columns * rows)])


def chest_grid(path, cells, top=-60):
    """The chest's cells: each has its open look and its locked look, and the chest's level shows one of them."""
    columns, rows, cell = cells
    size = grid_size(columns, rows, cell)

    def chest_cell(i):
        return node(f"cell{i}", [cell_rect(i, columns, cell)], [
            node("slot", [full(), image(CELL_COLOR, raycast=False, sprite="PanelInset", sliced=True)]),
            node("lockedSlot", [full(), image(LOCKED, raycast=False, sprite="PanelInset", sliced=True)], [
                icon("lock", "IconLock", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (cell * 0.45, cell * 0.45)),
                     color=[0.55, 0.68, 0.78, 0.55])], active=False),
        ])

    count = columns * rows
    return (node("chestGrid", grid_view("chestGrid", "Chest", rect((0.5, 1), (0.5, 1), (0, top), size, pivot=(0.5, 1)),
                                        cells), [chest_cell(i) for i in range(count)]),
            [f"{path}/chestGrid/cell{i}/slot" for i in range(count)],
            [f"{path}/chestGrid/cell{i}/lockedSlot" for i in range(count)])


def caption(name, term, y=-20):
    return localized(name, term, 28, rect((0, 1), (1, 1), (0, y), (0, 40), pivot=(0.5, 1)))


def text_button(name, term, placement, kind="Button", active=True):
    return node(name, [placement, image(BUTTON), {"type": kind}], [localized("label", term, 28, full())], active=active)


def inventory_window(w, fields):
    """The panel's children after the title and close button, and the window's own fields."""
    p = f"{w}/panel"
    middle_size = (540, 560)
    middle = rect((0, 1), (0, 1), (MIDDLE, GRID_TOP), middle_size, pivot=(0, 1))
    equipment = f"{p}/equipmentRoot"
    trash = f"{p}/moveToTrashRoot"
    chest = f"{p}/chestRoot"
    untaken = f"{p}/unTakenItemsRoot"
    description = f"{p}/itemDescriptionRoot"
    actions = f"{description}/inventoryItemActionsWidget"
    fields.update({
        "_togglesRoot": f"{p}/tabs", "_inventoryToggle": f"{p}/tabs/inventoryToggle",
        "_moveToTrashToggle": f"{p}/tabs/moveToTrashToggle", "_unTakenItemsToggle": f"{p}/tabs/unTakenItemsToggle",
        "_equipmentRoot": equipment, "_itemDescriptionRoot": description, "_moveToTrashRoot": trash,
        "_chestRoot": chest, "_unTakenItemsRoot": untaken, "_playerInventoryGrid": f"{p}/playerInventoryGrid",
        "_additionalInventoryGrids": [], "_additionalInventoryToggles": [],
        "_descriptionBinder": description, "_moveItemsToTrashWidget": trash, "_chestInventoryWidget": chest,
        "_inventoryItemActionsWidget": actions, "_unTakenItemsWidget": untaken,
        "_keysView": f"{p}/keys/keysView",
        "_equipmentSlotIcons": [f"{equipment}/slot{name}/icon" for name in EQUIPMENT_SLOTS],
        "_equipmentSlotButtons": [f"{equipment}/slot{name}" for name in EQUIPMENT_SLOTS],
    })

    def tab(name, term, x, is_on, active=True):
        path = f"{p}/tabs/{name}"
        return node(name, [rect((0, 1), (0, 1), (x, -55), (230, 76)), image(BUTTON),
                           {"type": "Toggle", "fields": {"_isOn": is_on, "_group": f"{p}/tabs",
                                                         "_checkmark": f"{path}/checkmark"}}],
                    [node("checkmark", [full(), image(SELECTED, raycast=False)], active=is_on),
                     localized("label", term, 28, full())], active=active)

    tabs = node("tabs", [full(), {"type": "ToggleGroup"}], [
        tab("inventoryToggle", "Inventory/BagTab", 165, True),
        tab("moveToTrashToggle", "Inventory/TrashTab", 405, False),
        tab("unTakenItemsToggle", "Inventory/UntakenTab", 645, False, active=False),
    ])
    keys = node("keys", [rect((1, 1), (1, 1), (-220, -55), (140, 70))], [
        icon("keyIcon", "KeyIcon", rect((0, 0.5), (0, 0.5), (30, 0), (52, 52))),
        node("keysView", [rect((0, 0), (1, 1), (30, 0), (-60, 0)), {"type": "TextLabel", "fields": {
            "_text": "0", "_fontSize": 34, "_color": TEXT}}]),
    ])

    def equipment_slot(index, name):
        return node(f"slot{name}", [rect((0.5, 1), (0.5, 1), (0, -120 - index * 140), (420, 124)),
                                    image(CELL_COLOR, sprite="PanelInset", sliced=True), {"type": "Button"}], [
            node("icon", [rect((0, 0.5), (0, 0.5), (70, 0), (110, 110)), image(WHITE, raycast=False)]),
            localized("name", f"Inventory/Slot{name}", 28, rect((0, 0), (1, 1), (70, 0), (-160, 0))),
        ])

    equipment_root = node("equipmentRoot", [middle, image(PANEL, raycast=False)],
                          [caption("caption", "Inventory/Equipment")] +
                          [equipment_slot(i, name) for i, name in enumerate(EQUIPMENT_SLOTS)])
    trash_root = node("moveToTrashRoot", [middle, image(PANEL, raycast=False), {"type": "MoveItemsToTrashWidget", "fields": {
        "_applyButton": f"{trash}/applyButton", "_itemShapeGrid": f"{trash}/trashGrid"}}], [
        caption("caption", "Inventory/Trash"),
        other_grid("trashGrid", "Trash", TRASH),
        text_button("applyButton", "Inventory/EmptyTrash", rect((0.5, 0), (0.5, 0), (0, 45), (320, 70))),
    ], active=False)
    chest_cells, chest_slots, chest_locked = chest_grid(chest, TRASH)
    chest_root = node("chestRoot", [middle, image(PANEL, raycast=False), {"type": "ChestInventoryWidget", "fields": {
        "_itemShapeGrid": f"{chest}/chestGrid", "_upgradeButton": f"{chest}/upgradeButton", "_slots": chest_slots,
        "_lockedSlots": chest_locked, "_openChestSound": "Game/AudioSystem/Clips/Click"}}], [
        caption("caption", "Inventory/Chest"),
        chest_cells,
        text_button("upgradeButton", "Inventory/UpgradeChest", rect((0.5, 0), (0.5, 0), (0, 45), (320, 70)), active=False),
    ], active=False)
    untaken_root = node("unTakenItemsRoot", [middle, image(PANEL, raycast=False),
                                             {"type": "UnTakenItemsWidget", "fields": {"_itemShapeGrid": f"{untaken}/unTakenGrid"}}], [
        caption("caption", "Inventory/Untaken"),
        other_grid("unTakenGrid", "Untaken", TRASH),
    ], active=False)

    desc = f"{description}/itemDescription"
    description_root = node("itemDescriptionRoot", [
        rect((0, 1), (0, 1), (RIGHT, GRID_TOP), (400, 560), pivot=(0, 1)), image(PANEL, raycast=False),
        {"type": "InventoryDescriptionBinder", "fields": {"_itemDescription": desc,
                                                          "_valueView": f"{desc}/valueView"}}], [
        node("itemDescription", [rect((0, 1), (1, 1), (0, 0), (0, 330), pivot=(0.5, 1)), {"type": "FullItemDescription", "fields": {
            "_nameText": f"{desc}/nameText", "_descriptionText": f"{desc}/descriptionText", "_icon": f"{desc}/icon",
            "_emptyContent": f"{desc}/emptyContent"}}], [
            # With nothing picked the panel says what it is for, instead of standing empty.
            node("emptyContent", [full()], [
                icon("icon", "IconUse", rect((0.5, 1), (0.5, 1), (0, -90), (96, 96)), color=[0.55, 0.68, 0.78, 0.8]),
                localized("label", "Inventory/SelectHint", 28, rect((0, 0), (1, 1), (0, -80), (-60, -170))),
            ], active=False),
            node("icon", [rect((0, 1), (0, 1), (75, -75), (110, 110)), image(WHITE, raycast=False)]),
            label("nameText", "", 30, placement=rect((0, 1), (1, 1), (75, -50), (-170, 70))),
            node("valueView", [rect((0, 1), (1, 1), (75, -105), (-170, 40)), {"type": "GameValueAttributeView", "fields": {
                "_valueText": f"{desc}/valueView/value/number", "_root": f"{desc}/valueView/value"}}], [
                node("value", [full()], [
                    localized("caption", "Inventory/Restores", 24, rect((0, 0), (0.65, 1), (0, 0), (0, 0), pivot=(0, 0.5))),
                    node("number", [rect((0.65, 0), (1, 1)), {"type": "TextLabel", "fields": {
                        "_fontSize": 28, "_color": [1.0, 0.85, 0.3, 1.0]}}]),
                ])]),
            label("descriptionText", "", 24, placement=rect((0, 0), (1, 1), (0, -70), (-40, -160))),
        ]),
        node("inventoryItemActionsWidget", [rect((0, 0), (1, 0), (0, 115), (0, 210)), {"type": "InventoryItemActionsWidget", "fields": {
            "_useItemButton": f"{actions}/useItemButton", "_chargeItemButton": f"{actions}/chargeItemButton",
            "_deployButton": f"{actions}/deployButton", "_equipButton": f"{actions}/equipButton",
            "_equipmentItemCategory": "Equipment", "_useSound": "Game/AudioSystem/Clips/Bubbles"}}], [
            text_button("useItemButton", "Inventory/Use", rect((0.5, 1), (0.5, 1), (-95, -50), (170, 76)), active=False),
            text_button("chargeItemButton", "Inventory/Charge", rect((0.5, 1), (0.5, 1), (95, -50), (170, 76)), active=False),
            text_button("deployButton", "Inventory/Deploy", rect((0.5, 1), (0.5, 1), (-95, -140), (170, 76)), active=False),
            text_button("equipButton", "Inventory/Equip", rect((0.5, 1), (0.5, 1), (95, -140), (170, 76)), active=False),
        ]),
    ])
    return [tabs, keys, player_grid(p), equipment_root, trash_root, chest_root, untaken_root, description_root]
