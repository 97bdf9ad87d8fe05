#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace testing_support {

// The "Inventory" entry of section "P" for the game scene's empty inventory: the 6 x 5 main grid with three
// equipment slots, two 6 x 4 additional grids and the 6 x 5 trash. Empty cells are not anchors, so each
// writes its "_IA" as 0.
inline std::string EmptyGridJson(int cells) {
    std::string json = fmt::format(R"({{"Length":{})", cells);
    for (int i = 0; i < cells; ++i) json += fmt::format(R"(,"{}_IA":0)", i);
    return json + "}";
}

inline std::string EmptyPlayerInventoryJson() {
    return fmt::format(
        R"("Inventory":{{"UnlockedSlotsCounts":[0,0],"Inventory":{{"Rows":2,"1_L":3}},"InventoryShape":{},)"
        R"("Trash":{{"Rows":1}},"TrashShape":{},"Inventory_0":{{"Rows":1}},"InventoryShape_0":{},)"
        R"("Inventory_1":{{"Rows":1}},"InventoryShape_1":{}}})",
        EmptyGridJson(30), EmptyGridJson(30), EmptyGridJson(24), EmptyGridJson(24));
}

// Before the start-up the inventory has built nothing yet.
inline constexpr std::string_view UnbuiltPlayerInventoryJson = R"("Inventory":{"UnlockedSlotsCounts":[]})";

// The document with `inventory` as the last entry of its "P" section (which ends with "Stamina" there).
inline std::string WithPlayerInventory(std::string document, std::string_view inventory) {
    const std::string_view last = R"("Stamina":"100")";
    const std::size_t at = document.find(last);
    if (at != std::string::npos) document.insert(at + last.size(), std::string(",") + std::string(inventory));
    return document;
}

// The document as the game writes it back with an empty storage chest (6 x 5) and an empty holding
// inventory: their sections come in the document's order, before "CR" and before "P" (the sections
// between them being absent in these documents).
inline std::string WithEmptyChestAndHolding(std::string document) {
    const std::string chest =
        fmt::format(R"("CH":{{"MainChest":{{"Inventory":{{"Rows":1}},"InventoryShape":{}}}}},)", EmptyGridJson(30));
    if (const std::size_t at = document.find(R"("CR":)"); at != std::string::npos) document.insert(at, chest);
    if (const std::size_t at = document.find(R"("P":{)"); at != std::string::npos)
        document.insert(at, R"("UN":{"Inv":{"Rows":1}},)");
    return document;
}

}  // namespace testing_support
