/*
 * Measures the time and the allocations of inventory operations on grids that are already full.
 * Two fixtures build such a grid, one on the bare engine collection and one behind the game's
 * inventory component. Each benchmark builds its own fixture, asks Ready() whether the layout is
 * the expected one, notes the allocation count and only then enters the timed loop. A loop that
 * changes the stock puts back the amount it took or takes out what it added, so the iterations do
 * equal work.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "engine/core/Random.h"
#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ShapeGrid.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/AllocationCounter.h"

namespace {

using game::ItemUsableType;

// The player's 6 x 5 grid, every cell taken: one-, two- and four-cell items, with listeners as the game
// keeps them.
struct FullGrid {
    // The world is built from the random source and the store, so both stand before it: members
    // are constructed in this order and destroyed in reverse. The registry reference can only be
    // bound once the world exists.
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::ItemRegistry& registry = world.Service<eng::ItemRegistry>();
    eng::ItemCollection collection{"Main"};
    eng::ShapeGrid grid{6, 5};
    const eng::ItemDefinition* ore = nullptr;
    const eng::ItemDefinition* flashlight = nullptr;
    const eng::ItemDefinition* block = nullptr;
    int changes = 0;

    FullGrid() {
        const eng::ItemCategory* resources = registry.AddCategory("Resources");
        const eng::ItemCategory* tools = registry.AddCategory("Tools");
        eng::ItemDefinition* oreItem = registry.AddItem(1, "Ore", resources, 10);
        eng::ItemDefinition* light = registry.AddItem(2, "Flashlight", tools);
        eng::ItemDefinition* rig = registry.AddItem(3, "Rig", tools);
        light->SetAttribute(eng::ItemAttribute::Shape("Shape", eng::ItemShape::Rectangle(1, 2)));
        rig->SetAttribute(eng::ItemAttribute::Shape("Shape", eng::ItemShape::Rectangle(2, 2)));
        // A realistic number of attributes in front of and behind the one looked up.
        for (const char* name : {"Icon", "LocalizationKey", "EnergyUsingValue", "MoveSpeed", "OxygenAmount",
                                 "PassiveEffectType", "PassiveEffectValue", "Level", "ConsumableValue"})
            light->SetAttribute(eng::ItemAttribute::Int(name, 1));
        // Set after the shape and the nine integers, which gives the flashlight eleven attributes
        // in all.
        light->SetAttribute(eng::ItemAttribute::Enum("ItemUsableType", int(ItemUsableType::Flashlight)));
        ore = oreItem;
        flashlight = light;
        block = rig;

        // Bound before the first add, so the 30 cells limit the stock from the start. The handlers
        // below capture this, so a FullGrid has to stay at the address where it was built.
        grid.Bind(&collection);
        collection.ItemAddedEvent.Add([this](const eng::ItemInfo&) { ++changes; });
        collection.ItemRemovedEvent.Add([this](const eng::ItemInfo&) { ++changes; });
        collection.CollectionChangedEvent.Add([this] { ++changes; });
        // The larger shapes go in first, while there is open space; the one-cell ore then fits
        // whatever cells are left. 115 ore at 10 a stack makes 11 full stacks and one of 5, and 8
        // + 10 + 12 cells add up to 30.
        collection.Add(*block, 2);       // 8 cells
        collection.Add(*flashlight, 5);  // 10 cells
        collection.Add(*ore, 115);       // 12 cells, the last stack half full
    }

    // Every cell taken, one ore stack with room for 5.
    bool Ready() const { return collection.CanAdd(*ore, 6) == 5 && collection.CanAdd(*flashlight, 1) == 0; }
};

// Expects a count read after the fixture was built, so that set-up stays out of the result, and a
// call after the loop has ended. The total is shown beside the average because a rare allocation
// vanishes in the latter: one in a million iterations reads 1 in total but 0.000001 per operation.
void ReportAllocations(benchmark::State& state, std::int64_t before) {
    const std::int64_t made = testing_support::AllocationCount() - before;
    state.counters["allocations"] = static_cast<double>(made);
    state.counters["allocations/op"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

// The 12 ore stacks hold 115 of 120, so 3 more go in without a new stack. The total runs 115, 118,
// 115, which leaves the same room of 5 for the next iteration.
void BM_AddAndRemoveOnAnOpenStackOfAFullGrid(benchmark::State& state) {
    FullGrid full;
    // Leaves before the loop starts, so a changed stack size or shape shows up as an error instead
    // of as timings of some other layout.
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.collection.Add(*full.ore, 3));
        benchmark::DoNotOptimize(full.collection.Remove(*full.ore, 3));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_AddAndRemoveOnAnOpenStackOfAFullGrid);

// A whole multi-cell stack leaves and comes back: the stack object is reused and first fit finds its cells.
void BM_RemoveAndAddBackAWholeStackOfAFullGrid(benchmark::State& state) {
    FullGrid full;
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        // Looked up again in each iteration, since the stack found last time has been taken out of
        // the collection since. The add below has to succeed each time: the fixture holds two
        // blocks, and without it the search would soon have none to find.
        const eng::ItemStack* stack = full.collection.FindStack(*full.block);
        benchmark::DoNotOptimize(full.collection.RemoveFromStack(eng::ItemInfo::FromStack(*stack)));
        benchmark::DoNotOptimize(full.collection.Add(*full.block, 1));
    }
    // Room for exactly 5 means that no cell was left free: with an empty cell, a new stack would
    // take the sixth ore as well.
    if (full.collection.CanAdd(*full.ore, 6) != 5) state.SkipWithError("the grid lost its layout");
    ReportAllocations(state, before);
}
BENCHMARK(BM_RemoveAndAddBackAWholeStackOfAFullGrid);

// "How much would this take" for an item that needs a new place: the whole grid is searched.
void BM_HowMuchANewStackTakesInAFullGrid(benchmark::State& state) {
    FullGrid full;
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    const std::int64_t before = testing_support::AllocationCount();
    // Ready() has shown that not even a 1 x 2 item fits, so the 2 x 2 block cannot either. The
    // query changes nothing, so there is nothing to undo between iterations.
    for (auto _ : state) benchmark::DoNotOptimize(full.collection.CanAdd(*full.block, 1));
    ReportAllocations(state, before);
}
BENCHMARK(BM_HowMuchANewStackTakesInAFullGrid);

void BM_UsableTypeAttributeLookup(benchmark::State& state) {
    FullGrid full;
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        // Reset in each iteration, so the value kept alive below comes from this lookup and not
        // from the one before.
        ItemUsableType type = ItemUsableType::NotSet;
        benchmark::DoNotOptimize(full.flashlight->TryGetEnum("ItemUsableType", type));
        benchmark::DoNotOptimize(type);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_UsableTypeAttributeLookup);

// The search the game runs on every inventory change: walk the stacks for an item of a usable type.
void BM_UsableTypeSearchOverTheFullGrid(benchmark::State& state) {
    FullGrid full;
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        // No item in the fixture is a Scanner, so the break is not reached and the walk covers all
        // 19 stacks: 2 blocks, 5 flashlights and 12 ore. Ore and blocks lack the attribute;
        // flashlights have it with another value.
        const eng::ItemStack* found = nullptr;
        for (const eng::ItemStack* stack : full.collection.Stacks()) {
            ItemUsableType type = ItemUsableType::NotSet;
            if (stack->Item()->TryGetEnum("ItemUsableType", type) && type == ItemUsableType::Scanner) {
                found = stack;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_UsableTypeSearchOverTheFullGrid);

void BM_ItemInfosIntoAKeptBuffer(benchmark::State& state) {
    FullGrid full;
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    std::vector<eng::ItemInfo> buffer;
    // Reserved before the count is taken, and clear() keeps the capacity, so the buffer's own
    // memory stays out of the result. The 19 stacks are well below 64.
    buffer.reserve(64);
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        buffer.clear();
        full.collection.GetItemInfos(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ItemInfosIntoAKeptBuffer);

// The player's own 6 x 5 grid with every slot bought, full, behind the game's inventory rules.
struct FullPlayerInventory {
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::ItemRegistry& registry = world.Service<eng::ItemRegistry>();
    game::PlayerInventory* inventory = nullptr;
    const eng::ItemDefinition* ore = nullptr;
    const eng::ItemDefinition* battery = nullptr;
    int changes = 0;

    FullPlayerInventory() {
        const eng::ItemCategory* resources = registry.AddCategory("Resources");
        const eng::ItemCategory* tools = registry.AddCategory("Tools");
        eng::ItemDefinition* oreItem = registry.AddItem(1, "Ore", resources, 10);
        eng::ItemDefinition* light = registry.AddItem(2, "Flashlight", tools);
        eng::ItemDefinition* cell = registry.AddItem(3, "Battery", tools, 5);
        light->SetAttribute(eng::ItemAttribute::Shape("Shape", eng::ItemShape::Rectangle(1, 2)));
        light->SetAttribute(eng::ItemAttribute::Enum("ItemUsableType", int(ItemUsableType::Flashlight)));
        cell->SetAttribute(eng::ItemAttribute::Enum("ItemUsableType", int(ItemUsableType::Battery)));
        ore = oreItem;
        battery = cell;
        eng::SceneObject& object = world.CreateObject("Player");
        // The trash component is added first because Configure() below takes its address.
        auto& trash = object.AddComponent<game::PlayerInventoryTrash>();
        inventory = &object.AddComponent<game::PlayerInventory>();
        inventory->Configure({6, 5}, {{6, 4}}, {{"Tool", "Tools"}}, &trash);
        inventory->InitStandalone();
        inventory->SetUnlockedSlotsCount(12);
        inventory->PostStartGame();
        inventory->InventoryItemsChangedEvent.Add([this] { ++changes; });
        // 185 ore makes 18 full stacks and one of 5, so the cells add up as 10 + 19 + 1 = 30.
        inventory->TryAddItemToInventory({light, 5}, false);      // 10 cells
        inventory->TryAddItemToInventory({oreItem, 185}, false);  // 19 cells, the last stack half full
        inventory->TryAddItemToInventory({cell, 1}, false);       // the last cell
    }

    // The answer covers the whole amount, not a part of it: 5 ore fit on the open stack, 6 do not.
    // The one battery leaves room for 4 on its stack of 5, so asking for 5 would need another
    // cell.
    bool Ready() const {
        return !inventory->CanAddItemToInventory({ore, 6}) && inventory->CanAddItemToInventory({ore, 5}) &&
               !inventory->CanAddItemToInventory({battery, 5});
    }
};

void BM_PlayerInventoryAddAndRemoveInAFullGrid(benchmark::State& state) {
    FullPlayerInventory full;
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        // Ore goes from 185 to 188 and back, within the open stack's room of 5.
        benchmark::DoNotOptimize(full.inventory->TryAddItemToInventory({full.ore, 3}, false));
        benchmark::DoNotOptimize(full.inventory->RemoveItemFromInventory(*full.ore, 3));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PlayerInventoryAddAndRemoveInAFullGrid);

// A refused add in a full grid: the check walks every carried collection.
void BM_PlayerInventoryRefusedAddInAFullGrid(benchmark::State& state) {
    FullPlayerInventory full;
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    const std::int64_t before = testing_support::AllocationCount();
    // 50 ore against room for 5, so the answer stays no and the inventory is left as it was.
    for (auto _ : state) benchmark::DoNotOptimize(full.inventory->CanAddItemToInventory({full.ore, 50}));
    ReportAllocations(state, before);
}
BENCHMARK(BM_PlayerInventoryRefusedAddInAFullGrid);

void BM_PlayerInventoryUsableTypeSearch(benchmark::State& state) {
    FullPlayerInventory full;
    if (!full.Ready()) return state.SkipWithError("the grid is not full as expected");
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        // One search that finds nothing, as the fixture has no Scanner, and one that finds the
        // single battery, which was added last.
        benchmark::DoNotOptimize(full.inventory->HasItemUsableTypeInInventory(ItemUsableType::Scanner));
        benchmark::DoNotOptimize(full.inventory->GetUsableItemInInventory(ItemUsableType::Battery));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PlayerInventoryUsableTypeSearch);

}  // namespace

// Defines main(), which runs the benchmarks registered above, so it stands outside the unnamed
// namespace and the file links as a program of its own.
BENCHMARK_MAIN();
