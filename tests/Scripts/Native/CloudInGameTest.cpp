// The whole game on a data folder with a local games service: whatever the cloud holds, a full save keeps
// the local save, and the cloud copy is replaced only by a newer local one.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "Scripts/Game/Player/Player.h"
#include "Scripts/GameSaveLoader.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Base64.h"
#include "engine/store/DataFolderService.h"
#include "engine/store/DurableFile.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"

namespace {

struct CloudGameFixture : testing_support::GameFixture {
    testing_support::TempFolder data;
    std::filesystem::path Current() const {
        return data.Path() / "games-service" / "saved-games" / "cloudSaveData" / "current.json";
    }
    void PutCloud(const std::string& fileText) {
        std::filesystem::create_directories(Current().parent_path());
        std::ofstream(Current()) << fileText;
    }
    std::string CloudText() const {
        eng::FileReadResult read = eng::ReadWholeFile(Current());
        return read.status == eng::FileReadStatus::Ok ? read.bytes : std::string();
    }
    static std::string Version(long long playedTime, const game::CloudSaveData& record) {
        return nlohmann::json{{"playedTime", playedTime}, {"description", "x"}, {"data", record.SaveToString()}}.dump();
    }
};

TEST_F(CloudGameFixture, NoLocalSaveIsLostWhateverTheCloudHolds) {
    const std::string aheadSave = eng::Base64Encode(R"({"PP":1,"MT":1,"P":{"Time":9000,"Keys":33}})");
    struct Case {
        const char* name;
        std::string cloud;  // the version file's text; "" for none
        bool cloudKeptAsItWas;
        int keysAfter;  // the player's keys after the full save
    };
    const Case cases[] = {
        {"none", "", false, 4},
        {"corrupt", "{\"playedTime\": 3, \"da", true, 4},
        {"ahead but not a save", Version(9000, game::CloudSaveData("bm90IGEgc2F2ZQ==", 9000)), false, 4},
        {"behind", Version(1, game::CloudSaveData(aheadSave, 1)), false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row a fresh install on its own folder.
        std::filesystem::remove_all(data.Path() / "games-service");
        if (!c.cloud.empty()) PutCloud(c.cloud);
        tw.world.Service<eng::DataFolderService>().root = data.Path();
        if (!game) {
            LoadScene();
            RunStartUp();
            PassStartGates();
        }
        ASSERT_EQ(game->GetNativeSystem()->ActiveService()->Name(), "MobileNativeService");
        game->GetPlayer()->SetTotalTimeInGame(120);
        tw.store.DeleteKey("save");
        game->SaveFull();
        Frames(2);
        EXPECT_EQ(game->GetPlayer()->Keys(), c.keysAfter);
        const std::string local = tw.store.GetString("save");
        ASSERT_FALSE(local.empty());
        EXPECT_TRUE(game::GameSaveLoader::ReadsAsSaveDocument(local));
        if (c.cloudKeptAsItWas) {
            EXPECT_EQ(CloudText(), c.cloud);
        } else {
            nlohmann::json written = nlohmann::json::parse(CloudText());
            EXPECT_EQ(written["playedTime"], 120);
            game::CloudSaveData record;
            record.LoadFromString(written["data"].get<std::string>());
            EXPECT_EQ(record.TotalScore, 120);
            EXPECT_TRUE(game::GameSaveLoader::ReadsAsSaveDocument(record.SaveString));
        }
    }
}

TEST_F(CloudGameFixture, ACloudCopyThatIsAheadIsLoadedAtTheFullSave) {
    tw.world.Service<eng::DataFolderService>().root = data.Path();
    LoadScene();
    RunStartUp();
    PassStartGates();
    game->GetPlayer()->SetTotalTimeInGame(120);
    // The same progress with more keys and more play, as another machine would have uploaded it.
    game->GetPlayer()->AddKeys(29);
    game->GetPlayer()->SetTotalTimeInGame(9000);
    const std::string otherMachine = game::GameSaveLoader::EncodeSaveDocument(game->SaveToDictionary());
    game->GetPlayer()->ConsumeKeys(29, "test");
    game->GetPlayer()->SetTotalTimeInGame(120);
    PutCloud(Version(9000, game::CloudSaveData(otherMachine, 9000)));
    game->SaveFull();
    for (int i = 0; i < 200 && !game->IsPostStartGameCompleted(); ++i) Frames(1);
    Frames(200);
    EXPECT_EQ(game->GetPlayer()->Keys(), 33);
    EXPECT_GE(game->GetPlayer()->TotalTimeInGame(), 9000);  // and play goes on from there
    EXPECT_TRUE(log.Contains("SaveToCloud. LoadFromCloud"));
}

}  // namespace
