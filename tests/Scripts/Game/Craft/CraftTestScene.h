/*
 * Builds the scene the craft tests share: a fixed recipe text over the inventory scene's items, a
 * craft system with six research points, and a small audio scene. SetUp loads the recipes, ties
 * the points to them and connects handlers that write events into plain lists, so tests compare
 * strings. Helpers give items, scan points by index and turn saves, records and visible points
 * into short texts. The ids, amounts and order of points are built into the tests' expected
 * values, so changing one here means changing those too.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Craft/CraftRecipesCollection.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "tests/Scripts/Game/Inventory/InventoryTestScene.h"

namespace craft_test {

namespace dj = zenk::game::dictionary_json;

// Recipes over the inventory scene's items. Ids 0 to 5 with 3 retired; "Bandages" is researched in two
// stages, "Blocks" (a 2 x 2 item) in three.
inline constexpr std::string_view RecipesText = R"({"format": 1, "retiredIds": [3],
  "recipes": [
    {"id": 0, "name": "Rations", "output": {"item": "Ration", "amount": 2},
     "ingredients": [{"item": "Ore", "amount": 2}, {"item": "Pebble", "amount": 1}]},
    {"id": 1, "name": "Bandages", "output": {"item": "Bandage", "amount": 1},
     "ingredients": [{"item": "Ore", "amount": 1}], "researchable": true, "researchStages": 2},
    {"id": 2, "name": "Blocks", "output": {"item": "Block", "amount": 1},
     "ingredients": [{"item": "Ore", "amount": 3}], "researchable": true, "researchStages": 3},
    {"id": 4, "name": "FreeCandy", "output": {"item": "Candy", "amount": 1}},
    {"id": 5, "name": "Bottles", "output": {"item": "Bottle", "amount": 1},
     "ingredients": [{"item": "Ore", "amount": 3}, {"item": "Ore", "amount": 3}]}],
  "groups": [
    {"name": "Food", "icon": "Icons/Craft/Food", "recipes": ["Rations", "FreeCandy", "Bottles"]},
    {"name": "Medical", "icon": "Icons/Craft/Medical", "recipes": ["Bandages"]},
    {"name": "Building", "icon": "Icons/Craft/Building", "recipes": ["Blocks", "Rations"]}]})";

// The player's inventory, a craft system over the recipes above with six research points (two for the
// bandages, four for the blocks) and the shared sound source; analytics events are kept as "action=value".
struct CraftScene : testing_support::InventoryScene {
    eng::ComponentRegistry components;
    // Null until BuildAudio has loaded the audio objects and found the component.
    game::AudioSystem* audio = nullptr;
    eng::SceneObject& craftObject = world.CreateObject("Craft");
    game::CraftRecipesCollection& collection = craftObject.AddComponent<game::CraftRecipesCollection>();
    game::CraftSystem& craft = craftObject.AddComponent<game::CraftSystem>();
    // In order of creation: 0 and 1 research Bandages, 2 to 5 Blocks. Scan, Shown and the saved
    // list of scanned points all go by this index.
    std::vector<game::ResearchCraftInteractable*> points;
    std::vector<std::string> analytics;
    std::vector<std::string> crafted;
    std::vector<std::string> stageEvents;
    int watchedChanged = 0;

    void SetUp() override {
        InventoryScene::SetUp();
        // The order matters: the audio system is handed to Init further down, and the recipes must
        // be loaded before the points, which look theirs up by name.
        BuildAudio();
        ASSERT_TRUE(collection.LoadText(RecipesText, "recipes.json", registry))
            << ::testing::PrintToString(collection.Errors());
        for (const char* name : {"BandagesA", "BandagesB", "BlocksA", "BlocksB", "BlocksC", "BlocksD"}) {
            auto& point = world.CreateObject(name).AddComponent<game::ResearchCraftInteractable>();
            point.SetUIType(game::InteractableUIType::Scan);
            point.SetScannableRecipe(
                &Recipe(std::string_view(name).starts_with("Bandages") ? "Bandages" : "Blocks"));
            points.push_back(&point);
        }
        craft.SetRecipesCollection(&collection);
        craft.SetScannableInteractables(points);
        // This handler and those below hold a pointer to the scene, so the scene must stay in
        // place for as long as the craft system can call them.
        craft.Init(&inventory, audio, [this](std::string_view action, std::string_view value) {
            analytics.push_back(fmt::format("{}={}", action, value));
        });
        craft.ItemCraftedEvent.Add(
            [this](const eng::ItemDefinition& item) { crafted.push_back(item.Name()); });
        craft.IncreaseRecipeResearchStageEvent.Add([this](const game::CraftRecipe& recipe, int stages) {
            stageEvents.push_back(fmt::format("{} {}", recipe.Name(), stages));
        });
        craft.WatchedRecordResearchedRecipeChangedEvent.Add([this] { ++watchedChanged; });
    }

    void BuildAudio() {
        // The loader creates components from the type names in the text, so the types have to be
        // registered before it runs.
        components.Register<eng::AudioClip>();
        components.Register<eng::AudioSource>();
        components.Register<game::AudioSystem>();
        eng::SceneLoader loader(world, components);
        // The two fields name their targets by object path. The object names SoundSource and
        // RecipeResearched also appear in the sound requests that the tests compare, so renaming
        // either changes those texts.
        ASSERT_TRUE(loader.LoadText(R"({"format": 1, "objects": [{"name": "Audio", "components": [
            {"type": "AudioSystem", "fields": {"_soundSource": "Audio/SoundSource",
              "_recipeResearchedAudio": "Audio/RecipeResearched"}}],
          "children": [
            {"name": "SoundSource", "components": [{"type": "AudioSource"}]},
            {"name": "RecipeResearched", "components": [{"type": "AudioClip", "fields": {"_length": 1}}]}]}]})",
                                    "audio.json"))
            << ::testing::PrintToString(loader.Errors());
        audio = world.Find("Audio")->GetComponent<game::AudioSystem>();
        audio->Load();
    }

    const game::CraftRecipe& Recipe(std::string_view name) const {
        const game::CraftRecipe* recipe = collection.FindRecipe(name);
        // EXPECT is used because gtest's ASSERT returns without a value and cannot stand in a
        // function that returns a reference. Callers must pass a name that occurs in RecipesText.
        EXPECT_NE(recipe, nullptr) << name;
        return *recipe;
    }
    // The sounds asked of the audio backend since the last call.
    std::vector<std::string> TakeSounds() {
        auto& recorder = world.Service<eng::Audio>().Recorder();
        // Copied before the recorder is cleared, so the next call returns just the newer sounds.
        std::vector<std::string> sounds = recorder.Requests();
        recorder.Clear();
        return sounds;
    }
    void Give(const eng::ItemDefinition* item, int amount) {
        eng::ItemInfo info;
        info.item = item;
        info.amount = amount;
        // A failed ASSERT ends this helper but not the calling test, which runs on with the
        // failure noted.
        ASSERT_TRUE(inventory.TryAddItemToInventory(info, false)) << item->Name();
    }
    int Held(const eng::ItemDefinition* item) const { return inventory.GetItemAmount(*item); }
    // Goes straight to the end of a research, with no interaction before it. The index must lie
    // from 0 to 5.
    void Scan(int point) { craft.FinishResearching(points[static_cast<std::size_t>(point)]); }

    std::string Save() const {
        std::string json;
        dj::WriteJson(craft.SaveToDictionary(), json);
        return json;
    }
    void Load(std::string_view json) {
        // The map is read out of this value, which therefore has to live until the load is done.
        // Text that is not JSON, or does not hold a map at the top, fails here and leaves the
        // craft system untouched.
        const std::optional<dj::SaveValue> value = dj::ReadJson(json);
        ASSERT_TRUE(value && value->TryGet<dj::SaveMap>()) << json;
        craft.LoadFromDictionary(value->TryGet<dj::SaveMap>());
    }
    // One digit per point in index order, 1 for active: with points 0, 2 and 4 scanned the text is
    // 010101.
    std::string Shown() const {
        std::string text;
        for (const game::ResearchCraftInteractable* point : points)
            text += point->Object().ActiveSelf() ? '1' : '0';
        return text;
    }
    // Recipe id and stages for each record, in record order with a space between, as in "2:2 1:1".
    // Without records the text is empty.
    std::string Records() const {
        std::string text;
        for (const game::RecipeStagesDataRecord& record : craft.ResearchedStagesRecords())
            text += fmt::format("{}{}:{}", text.empty() ? "" : " ", record.RecipeId, record.Stages);
        return text;
    }
};

// A second scene inside one test, for tables of cases and round trips; SetUp is called by hand.
struct FreshScene : CraftScene {
    // gtest leaves TestBody pure virtual and TEST_F normally supplies it. The empty body lets a
    // test create the scene as a local variable.
    void TestBody() override {}
};

}  // namespace craft_test
