#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/UI/Windows/MessageWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/GameSaveLoader.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Base64.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFixture;
using testing_support::SourceDir;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The game's own content, copied into a folder of the test's and changed there by one edit.
struct BrokenContent {
    fs::path root;
    fs::path content;
    BrokenContent() {
        char pattern[] = "/tmp/undersea_content_XXXXXX";
        root = mkdtemp(pattern);
        content = root / "content";
        fs::copy(SourceDir() / "content", content, fs::copy_options::recursive);
    }
    ~BrokenContent() { fs::remove_all(root); }
    // Replaces the first `from` in the file; false when the file does not hold it.
    bool Edit(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = ReadFile(content / file);
        const auto at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
        WriteFile(content / file, text);
        return true;
    }
};

bool DuplicateItemId(const BrokenContent& broken) {
    return broken.Edit("items/Items.json", "\"id\": 2,", "\"id\": 1,");
}
bool CutUpgrades(const BrokenContent& broken) {
    WriteFile(broken.content / "craft/Upgrades.json", "{\"format\": 1, \"recipes\": [");
    return true;
}
bool CutRecipes(const BrokenContent& broken) {
    WriteFile(broken.content / "craft/Recipes.json", "{\"format\": 1, \"recipes\": [");
    return true;
}

struct ContentFaultCase {
    const char* name;
    bool (*breakIt)(const BrokenContent&);
    const char* files;  // as the log names them
};

void PrintTo(const ContentFaultCase& c, std::ostream* out) {
    *out << c.name;
}

// The second item takes the first one's id: the whole item file is refused, and the recipes and upgrades with it.
const ContentFaultCase kContentFaults[] = {
    {"DuplicateItemId", DuplicateItemId, "items/Items.json, craft/Recipes.json, craft/Upgrades.json"},
    {"UpgradesCutShort", CutUpgrades, "craft/Upgrades.json"},
    {"RecipesCutShort", CutRecipes, "craft/Recipes.json"},
};

struct ContentFaultFixture : GameFixture, ::testing::WithParamInterface<ContentFaultCase> {
    // The game scene, as GameFixture::LoadScene boots it, on another content folder.
    void LoadSceneFrom(const fs::path& content) {
        game::RegisterComponents(registry);
        tw.world.Service<eng::Localization>().SetContentRoot(content);
        auto& scenes = tw.world.Service<eng::SceneManager>();
        ASSERT_TRUE(scenes.ConfigureFromBuildFile(registry, content));
        ASSERT_TRUE(scenes.LoadScene(0));
        for (int i = 0; i < 20 && !game::Game::Instance(); ++i) tw.Frames(1, dt);
        game = game::Game::Instance();
        ASSERT_NE(game, nullptr);
    }
};

TEST_P(ContentFaultFixture, ContentThatDidNotLoadTurnsSavingOffAndSaysSo) {
    const ContentFaultCase& c = GetParam();
    BrokenContent broken;
    ASSERT_TRUE(c.breakIt(broken));
    const std::string stored = eng::Base64Encode(R"({"PP":1,"MT":1,"CS":{"FCS":1}})");
    tw.store.SetString("save", stored);
    LoadSceneFrom(broken.content);
    RunStartUp();
    Frames(4);
    EXPECT_TRUE(log.Contains(fmt::format(
        "Game. Content did not load ({}): saving is off for this session, the stored save stays as it is",
        c.files)));
    EXPECT_FALSE(game->SaveLoader().IsLoadSuccess());
    // The player reads it in the window, in the current language.
    auto* message = game->GetUI()->GetWindowsSystem()->GetMessageWindow();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->IsShowing());
    const std::string expected = game->GetLocalizationSystem()->Localize("Content load error");
    EXPECT_FALSE(expected.empty());
    auto* text = tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/MessageWindow/messageText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<eng::TextLabel>()->Text(), expected);
    // No road writes the store: quick, full, pause and resume, nor a cloud load that reads.
    game->QuickSave();
    game->SaveFull();
    game->LoadFromCloud(eng::Base64Encode(R"({"PP":1,"MT":1,"CS":{"FCS":1},"GA":{"ActiveType":1}})"));
    for (int i = 0; i < 200 && !game->IsPostStartGameCompleted(); ++i) Frames(1);
    EXPECT_TRUE(log.Contains("Finish load game from Cloud. Result: True"));
    tw.driver.SetApplicationPaused(true);
    tw.driver.SetApplicationPaused(false);
    EXPECT_EQ(tw.store.GetString("save"), stored);
    EXPECT_FALSE(log.Contains("Finish SaveGame to string"));
    EXPECT_EQ(game->GetNativeSystem()->GetStandIn().cloudSaves, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, ContentFaultFixture, ::testing::ValuesIn(kContentFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFixture, TheGameOwnContentLoadsWithoutAFault) {
    LoadScene();
    RunStartUp();
    EXPECT_FALSE(log.Contains("Game. Content did not load"));
    EXPECT_TRUE(game->SaveLoader().IsLoadSuccess());
    EXPECT_FALSE(game->GetUI()->GetWindowsSystem()->GetMessageWindow()->IsShowing());
}

int RunUndersea(const std::string& arguments, std::string& out) {
    const std::string command = std::string("'") + UNDERSEA_EXECUTABLE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The store's files; the analytics events, which every start appends to, are no part of it.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "analytics.jsonl")
            files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// A game that ran on good content left its save; two starts on content with a duplicate item id write
// nothing: every file of the store stays byte for byte as it was.
TEST(ContentFaultRestart, TwoStartsOnBrokenContentLeaveTheStoreFilesAsTheyWere) {
    BrokenContent broken;
    ASSERT_TRUE(DuplicateItemId(broken));
    const fs::path data = broken.root / "data";
    std::string out;
    ASSERT_EQ(RunUndersea(fmt::format("--headless --frames 200 --data-dir '{}'", data.string()), out), 0)
        << out;
    const auto before = FolderFiles(data);
    ASSERT_FALSE(before.empty());
    // The stored game holds the new game's starting items.
    out.clear();
    ASSERT_EQ(RunUndersea(fmt::format("--print-save --data-dir '{}'", data.string()), out), 0) << out;
    ASSERT_NE(out.find("\"0_0_ID\":1"), std::string::npos) << out;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        out.clear();
        EXPECT_EQ(RunUndersea(fmt::format("--headless --frames 200 --data-dir '{}' --content '{}'",
                                          data.string(), broken.content.string()),
                              out),
                  0);
        EXPECT_NE(out.find("duplicate id 1"), std::string::npos) << out;
        EXPECT_NE(out.find("Game. Content did not load (items/Items.json"), std::string::npos) << out;
        EXPECT_NE(out.find("Skip saving because loading is failed."), std::string::npos) << out;
        EXPECT_EQ(FolderFiles(data), before);
    }
}

}  // namespace
