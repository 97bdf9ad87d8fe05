/*
 * Checks when the save loader permits saving, how it takes good and broken save strings, and what
 * it writes out. The fixture loads the scene and initialises a loader of its own, which refuses to
 * save until a new game starts or a load succeeds. A save travels as a compact JSON document,
 * wrapped in Base64, and is kept under one key of the local store unless a native service
 * overrides the storage. Most checks compare the complete log, so the log is cleared just before
 * the call under test.
 */
#include "Scripts/GameSaveLoader.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Base64.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SaveTexts.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;
using testing_support::GameFixture;

struct SaveLoaderFixture : GameFixture {
    game::GameSaveLoader loader;
    void SetUp() override {
        LoadScene();
        loader.Init(*game);
    }
    // Returns what CanSave says and also checks its log: exactly the given reason on refusal,
    // nothing at all on consent. The reason is ignored when saving is allowed, so callers may then
    // pass an empty one.
    bool CanSaveLogs(const std::string& reason) {
        log.Clear();
        const bool can = loader.CanSave();
        EXPECT_EQ(log.Texts(), can ? std::vector<std::string>{} : std::vector<std::string>{reason});
        return can;
    }
};

TEST_F(SaveLoaderFixture, CanSaveGivesOnlyTheFirstReason) {
    // Init alone leaves the loader in the failed state, so a game that was neither loaded nor
    // newly started cannot overwrite a save.
    EXPECT_FALSE(CanSaveLogs("Skip saving because loading is failed."));
    loader.OnNewGameStarted();
    EXPECT_TRUE(CanSaveLogs(""));
    loader.ForceDisableSaving();
    EXPECT_FALSE(CanSaveLogs("Skip saving because saving is disabled."));
    // A later successful load does not switch saving back on once it was disabled.
    game->SetPrivacyPolicyAccepted();
    // The load itself still succeeds; the disabled flag is separate from the load result and
    // outlasts it.
    EXPECT_TRUE(loader.LoadGameFromString(*game, eng::Base64Encode(R"({"PP":1})")));
    EXPECT_FALSE(CanSaveLogs("Skip saving because saving is disabled."));
}

TEST_F(SaveLoaderFixture, FailedLoadsChangeNothingAndKeepSavingOff) {
    struct Case {
        const char* name;
        std::string saveString;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"empty text", eng::Base64Encode(""), {"Start LoadGame", "Save data is empty"}},
        {"empty json", eng::Base64Encode(" "), {"Start LoadGame", "data is null"}},
        {"array", eng::Base64Encode("[1,2]"), {"Start LoadGame", "data is null"}},
        {"number", eng::Base64Encode("12"), {"Start LoadGame", "data is null"}},
        {"malformed", eng::Base64Encode(R"({"PP":1)"), {"Start LoadGame", "data is null"}},
        {"not base64", "@@not base64@@", {"Start LoadGame", "data is null"}},
        {"trailing garbage", eng::Base64Encode(R"({"PP":1}x)"), {"Start LoadGame", "data is null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the loader into the state where saving is allowed, so the refusal at the end of the
        // row can only come from this failed load.
        loader.OnNewGameStarted();
        log.Clear();
        EXPECT_FALSE(loader.LoadGameFromString(*game, c.saveString));
        EXPECT_EQ(log.Texts(), c.log);
        // Several rows carry a readable PP of 1 inside broken text; none of it may reach the game.
        EXPECT_FALSE(game->IsPrivacyPolicyAccepted());
        EXPECT_FALSE(CanSaveLogs("Skip saving because loading is failed."));
    }
}

TEST_F(SaveLoaderFixture, StringThatDecodesToNothingLogsSaveJsonIsEmpty) {
    // White space around Base64 is skipped, so a string of it decodes to no bytes at all.
    loader.OnNewGameStarted();
    log.Clear();
    // Differs from the encoded single space in the table above: that one, "IA==", decodes to one
    // byte and fails as JSON, while this decodes to no bytes and gets a message of its own.
    EXPECT_FALSE(loader.LoadGameFromString(*game, " \r\n "));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Start LoadGame", "saveJson is empty"}));
    EXPECT_FALSE(CanSaveLogs("Skip saving because loading is failed."));
    // Base64 broken across lines still loads.
    const std::string text = eng::Base64Encode(R"({"MT":1})");
    // The break falls after the first four characters, which is one whole Base64 group.
    EXPECT_TRUE(loader.LoadGameFromString(*game, text.substr(0, 4) + "\n" + text.substr(4)));
    EXPECT_TRUE(game->IsMiniTutorFinished());
}

TEST_F(SaveLoaderFixture, LocalStoreRoundTripAndEmptyStrings) {
    EXPECT_EQ(loader.LoadProgressFromLocalStore(), "");
    log.Clear();
    loader.SaveGameToLocalStore("");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Skip saving because data is empty."}));
    // An empty string must not even create the key, or it would replace an existing save with
    // nothing.
    EXPECT_FALSE(tw.store.HasKey("save"));
    loader.SaveGameToLocalStore("abc=");
    EXPECT_EQ(tw.store.GetString("save"), "abc=");
    EXPECT_EQ(loader.LoadProgressFromLocalStore(), "abc=");
    // An empty stored string counts as nothing to load: saving becomes possible.
    loader.LoadGameFromLocalStore(*game, "");
    EXPECT_TRUE(loader.IsLoadSuccess());
}

TEST_F(SaveLoaderFixture, OverridingServiceKeepsTheStoreUntouched) {
    auto& standIn = game->GetNativeSystem()->GetStandIn();
    standIn.overridesSave = true;
    loader.SaveGameToLocalStore("c2F2ZQ==");
    EXPECT_FALSE(tw.store.HasKey("save"));
    EXPECT_EQ(standIn.overriddenSaveString, "c2F2ZQ==");
    // The store now holds a different string, so the next load shows which side wins: the
    // service's copy is returned and the store's is not consulted as a fallback.
    tw.store.SetString("save", "other");
    EXPECT_EQ(loader.LoadProgressFromLocalStore(), "c2F2ZQ==");
}

TEST_F(SaveLoaderFixture, SaveStringIsBase64OfTheCompactDocument) {
    // Without this the loader would still count as failed. The exact text below also fixes the
    // order of the sections.
    loader.OnNewGameStarted();
    // A fresh game already has its player to save, and the leveling and quest sections as the scene made them.
    EXPECT_EQ(
        eng::Base64Decode(loader.SaveGameToString(*game)),
        std::optional<std::string>(testing_support::WithPlayerInventory(
            R"({"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"PL":{"AttPoints":15,"SkPoints":20,"Attributes":[],"Skills":[]},"QU":{"Index":-1},"SS":{"Scanned":[],"Watched":[]},"ST":{"DRig_0":{"Workshop":[]},"DRig_1":{"Workshop":[]},"DRig_2":{"Workshop":[]}},"P":{"Keys":4,"Level":1,"Health":"100","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"}})",
            testing_support::UnbuiltPlayerInventoryJson)));
    EXPECT_FALSE(log.Contains("Save data is null or empty"));
    // Both flags are left out of the document while unset, as the fresh save shows; once set, PP
    // opens it and HTR closes it.
    game->SetPrivacyPolicyAccepted();
    game->SetIsHoldToRotateMode(true);
    log.Clear();
    const std::string saveString = loader.SaveGameToString(*game);
    EXPECT_EQ(
        eng::Base64Decode(saveString),
        std::optional<std::string>(testing_support::WithPlayerInventory(
            R"({"PP":1,"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"PL":{"AttPoints":15,"SkPoints":20,"Attributes":[],"Skills":[]},"QU":{"Index":-1},"SS":{"Scanned":[],"Watched":[]},"ST":{"DRig_0":{"Workshop":[]},"DRig_1":{"Workshop":[]},"DRig_2":{"Workshop":[]}},"P":{"Keys":4,"Level":1,"Health":"100","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"},"HTR":1})",
            testing_support::UnbuiltPlayerInventoryJson)));
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Start SaveGame to string", "Finish SaveGame to string"}));
    EXPECT_TRUE(loader.CanSave());
}

}  // namespace
