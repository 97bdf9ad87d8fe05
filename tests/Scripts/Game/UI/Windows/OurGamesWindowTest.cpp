/*
 * Runs the window that lists the studio's other games inside a booted game scene, from catalog
 * text to the reward paid for a finished task. OurGamesFixture feeds catalog and saved state
 * straight to the manager, while ServedFixture derives from it and lets the manager download both
 * from a local server into a temporary folder. A test boots the scene first, because the manager
 * and window pointers are null until then, then shows the window and reads its views or taps them
 * through the input service. Addresses and user id travel through environment variables that the
 * fixture constructors set before the scene is loaded.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"
#include "Packages/zenk.game.user/Runtime/UserSystem.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Widgets/OurGamesButtonWidget.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/OurGameView.h"
#include "Scripts/Game/UI/Windows/OurGamesWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/DataFolderService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RuntimeSprites.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using game::OurGamesWindow;
using game::OurGameView;
using zenk::game::our_games::GameData;
using zenk::game::our_games::OurGamesManager;

// Full path from the scene root; renaming or moving a node on the way makes the lookup return
// null, and the tests dereference the result.
constexpr const char* ButtonPath =
    "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/ourGamesButtonWidget";
constexpr const char* ViewPath =
    "Game/UISystem/RootCanvas/WindowsSystem/OurGamesWindow/panel/gameViewsArea/viewport/content/gameView";

// Builds the JSON by hand. CatalogOf(2) gives a GamesCount of 2 and the keys Game0 and Game1,
// whose display names are "Game 0" and "Game 1" with a space. Keep the two forms apart: saved
// sections and the collected list use the key, while CollectReward and the log use the display
// name. The platforms text is the same for each game and decides where its task is offered; the
// task text exists in English alone.
std::string CatalogOf(int count, const std::string& platforms = "android,ios") {
    std::string text = "{\"GamesCount\":" + std::to_string(count);
    for (int i = 0; i < count; ++i)
        text += ",\"Game" + std::to_string(i) + "\":{\"GameName\":\"Game " + std::to_string(i) +
                "\",\"ImagePath\":\"images/" + std::to_string(i) +
                ".png\",\"AndroidUrl\":\"https://store.example/" + std::to_string(i) +
                "\",\"RewardTaskAvailable\":\"" + platforms +
                "\",\"RewardTaskLocalizations\":{\"en\":\"Task " + std::to_string(i) + "\"}}";
    return text + "}";
}

// Binary mode keeps the PNG fixtures byte for byte; text mode could translate line ends on some
// platforms. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct OurGamesFixture : testing_support::GameFixture {
    // Both pointers are borrowed from the game and stay null until Boot has run, so Window() and
    // WithCatalog must not be called earlier.
    OurGamesManager* manager = nullptr;
    game::WindowsSystem* windows = nullptr;

    OurGamesFixture() {
        // The last argument of 1 replaces a value already in the environment, so the tests don't
        // depend on the shell they are started from.
        setenv("UNDERSEA_URL_LAUNCHER", "none", 1);
        setenv("UNDERSEA_USER_ID", "0f8fad5b-d9cb-469f-a165-70867728950e", 1);
    }
    // The order matters: the scene creates the game object, the start-up runs on it, and the
    // gates, the privacy policy among them, are passed last. A test that needs the state before
    // the gates calls these steps itself and must then set the pointers it uses.
    void Boot() {
        LoadScene();
        RunStartUp();
        PassStartGates();
        manager = game->GetOurGamesManager();
        windows = game->GetUI()->GetWindowsSystem();
    }
    // The catalog as if the loader had read it, with a reward server and this run's user id.
    void WithCatalog(const std::string& catalog, const std::string& section = "{}") {
        // The section is the manager's saved state, and the default "{}" means no task is ready or
        // collected. It is loaded after the catalog, so the games it names are already known. An
        // ASSERT that fails here leaves just this method, and the calling test runs on.
        manager->SetMainUrlPart("https://rewards.example/gametaskreward/");
        ASSERT_TRUE(manager->Container()->TryLoadFromJson(catalog));
        auto map = dj::DictionaryJsonSerializer::DictionaryToJson(std::string_view(section));
        ASSERT_TRUE(map.has_value());
        manager->LoadFromDictionary(&*map);
        std::string id;
        // The id is dropped; what counts is that the user system can supply one.
        ASSERT_TRUE(game->GetUserSystem()->TryGetUserId(id));
    }
    OurGamesWindow* Window() { return windows->GetOurGamesWindow(); }
    eng::SceneObject* Node(const std::string& path) { return tw.world.Find(path); }
    // Presses where a player could: the UI tree has to find a point at which this node takes the
    // press, so a node that is hidden or fully covered fails the test instead of being clicked
    // behind the scenes. Press and release get a frame each, so the game sees them one after the
    // other.
    void Tap(eng::SceneObject* node) {
        ASSERT_NE(node, nullptr);
        eng::Vector2 point{0.0f};
        ASSERT_TRUE(tw.world.Service<eng::UiTree>().FindPressPoint(*node, point))
            << node->Path() << " is out of reach";
        tw.world.Service<eng::Input>().PointerDown(0, point);
        Frames(1);
        tw.world.Service<eng::Input>().PointerUp(0, point);
        Frames(1);
    }
    // Keeps the order of GameViews, so index 0 is the first game of the catalog. A view under an
    // inactive parent is left out too, which makes the list empty while the window is hidden. The
    // views stay owned by the window.
    std::vector<OurGameView*> ShownViews() {
        std::vector<OurGameView*> shown;
        for (OurGameView* view : Window()->GameViews())
            if (view->Object().ActiveInHierarchy()) shown.push_back(view);
        return shown;
    }
    // The keys event, queued while analytics is not ready yet or written by its sink.
    bool KeyEventSent() {
        // The queue holds whole events, so all three texts are compared. The sink's list holds
        // bare names, but Send has already filtered them by "ourgames_task", so a keys event from
        // another source doesn't count in either place.
        for (const auto& event : game->GetAnalyticsSystem()->NotSentEvents())
            if (event == game::AdEventSave{"game_keys", "get_keys", "ourgames_task"}) return true;
        return std::find(sent.begin(), sent.end(), "game_keys") != sent.end();
    }
    struct RecordingSink : game::AnalyticsSink {
        // Points at the fixture's list and not at one of its own, because the sink is handed over
        // to the analytics system and the test could not reach it afterwards.
        std::vector<std::string>* names = nullptr;
        bool Send(std::string_view name, const std::vector<game::AnalyticsParameter>& parameters) override {
            // A parameter value is a variant; get_if gives null for one that holds no string, and
            // such a parameter is passed over. An event without the "ourgames_task" text leaves no
            // trace in the list.
            for (const auto& parameter : parameters)
                if (const auto* text = std::get_if<std::string>(&parameter.value);
                    text && *text == "ourgames_task")
                    names->emplace_back(name);
            // Reports the event as delivered, whether or not its name was recorded.
            return true;
        }
    };
    // Call it before the action under test: events that went out earlier are not in the list.
    // Ownership of the sink moves to the analytics system.
    void RecordAnalytics() {
        auto sink = std::make_unique<RecordingSink>();
        sink->names = &sent;
        game->GetAnalyticsSystem()->SetSink(std::move(sink));
    }
    std::vector<std::string> sent;
};

// Views are reused between openings. One view comes with the scene, three games make it three, and
// a later catalog of two games keeps three views with the last one switched off. Code that walks
// GameViews must therefore allow for hidden entries at the end.
TEST_F(OurGamesFixture, ViewsGrowFromTheFirstAndHideWhatIsLeftOver) {
    Boot();
    ASSERT_EQ(Window()->GameViews().size(), 1u);
    WithCatalog(CatalogOf(3));
    Window()->Show();
    Frames(1);
    ASSERT_EQ(Window()->GameViews().size(), 3u);
    EXPECT_EQ(ShownViews().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Window()->GameViews()[i]->GameName(), "Game " + std::to_string(i));
        // Each copy lies to the right of the one before and opens its own game.
        eng::Vector2 point{0.0f};
        // Being able to press each view shows that the copies don't lie on top of each other; a
        // copy left at the position of the first would cover it.
        EXPECT_TRUE(
            tw.world.Service<eng::UiTree>().FindPressPoint(Window()->GameViews()[i]->Object(), point));
    }
    Window()->Close();
    WithCatalog(CatalogOf(2));
    Window()->Show();
    Frames(1);
    // The surplus view is kept, so the total stays 3 while the shown ones drop to 2.
    EXPECT_EQ(Window()->GameViews().size(), 3u);
    EXPECT_EQ(ShownViews().size(), 2u);
    // ActiveSelf looks at the view's own switch, so the view itself was turned off and is not just
    // hidden by a parent.
    EXPECT_FALSE(Window()->GameViews()[2]->Object().ActiveSelf());
}

// The task is offered for "ios" alone, which is not the platform this world reports, so the task
// part is hidden while picture and link keep working.
TEST_F(OurGamesFixture, AGameWithoutATaskShowsOnlyItsPictureAndLink) {
    Boot();
    WithCatalog(CatalogOf(1, "ios"));
    // Nothing is downloaded in this fixture, so the sprite is set by hand, and before Show, which
    // hands it to the view.
    manager->Container()->Games[0].CreateSprite("OurGames/images/0.png");
    Window()->Show();
    Frames(1);
    OurGameView* view = Window()->GameViews()[0];
    EXPECT_EQ(view->Picture()->Sprite(), "OurGames/images/0.png");
    EXPECT_FALSE(view->TaskRoot()->ActiveSelf());
    Tap(&view->Object());
    // The campaign part is percent-encoded, so %3D stands for "=" and %26 for "&". Unencoded, the
    // "&" would end the referrer value after utm_source=my_games.
    EXPECT_TRUE(
        log.Contains("[OurGamesManager]. OpenOurGameLink: 'Game 0'. URL: "
                     "'https://store.example/0?referrer=utm_source%3Dmy_games%26utm_medium%3DUndersea'"))
        << ::testing::PrintToString(log.Texts());
}

// Needs no Boot, since GetTaskDescription is static and works on a game built here. The lookup
// goes from the asked language to "en" and then to an empty text with one logged error.
TEST_F(OurGamesFixture, TaskTextsFallBackToEnglish) {
    GameData game;
    game.GameName = "Game One";
    struct Case {
        std::map<std::string, std::string, std::less<>> texts;
        const char* language;
        const char* text;
        int errors;
    };
    // Asking for "de" with both texts gives the German one, and with English alone the English
    // one. With French alone neither "de" nor "en" is found, so the result is empty and one error
    // is logged. An empty map ends the same way.
    const std::vector<Case> cases = {
        {{{"en", "Reach level 5"}, {"de", "Erreiche Stufe 5"}}, "de", "Erreiche Stufe 5", 0},
        {{{"en", "Reach level 5"}}, "de", "Reach level 5", 0},
        {{{"fr", "Atteins le niveau 5"}}, "de", "", 1},
        {{}, "en", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The count covers the whole log, so without clearing it the last case would find two
        // errors instead of one.
        log.Clear();
        game.RewardTaskLocalizations = c.texts;
        EXPECT_EQ(OurGamesWindow::GetTaskDescription(game, c.language), c.text);
        EXPECT_EQ(log.Count("No task localized description for game 'Game One'"), c.errors);
    }
}

// Game0 starts as ready through the saved section and Game1 has no entry there, which puts one
// view in the ready state and the other in the not-started state.
TEST_F(OurGamesFixture, CollectingAReadyTaskPaysTwentyKeysOnce) {
    Boot();
    // Listed for the platform this world runs on.
    WithCatalog(CatalogOf(2, game->GetNativeSystem()->OurGamesPlatformName()),
                R"({"ReadyToCollect":"Game0"})");
    // Set before Show, since the views take their texts when the window fills them.
    game->GetLocalizationSystem()->SetCurrentLanguage("de");
    Window()->Show();
    Frames(1);
    OurGameView* ready = Window()->GameViews()[0];
    OurGameView* notStarted = Window()->GameViews()[1];
    EXPECT_TRUE(ready->ReadyToCollectRoot()->ActiveSelf());
    EXPECT_FALSE(ready->TaskNotStartedRoot()->ActiveSelf());
    EXPECT_EQ(ready->RewardValue()->Text(), "20");
    EXPECT_EQ(ready->TaskDescription()->Text(), "Task 0");  // no German text: the English one
    EXPECT_TRUE(notStarted->TaskNotStartedRoot()->ActiveSelf());
    EXPECT_FALSE(notStarted->ReadyToCollectRoot()->ActiveSelf());
    // Installed just before the tap, so that the list holds what the collecting itself sends.
    RecordAnalytics();
    // The player may already own keys, so the reward is checked as a difference.
    const int keys = game->GetPlayer()->Keys();
    Tap(&ready->CollectButton()->Object());
    EXPECT_EQ(game->GetPlayer()->Keys(), keys + 20);
    EXPECT_TRUE(ready->CollectedRoot()->ActiveSelf());
    EXPECT_FALSE(ready->ReadyToCollectRoot()->ActiveSelf());
    EXPECT_TRUE(windows->GetItemRewardWindow()->IsShowing());
    EXPECT_TRUE(windows->GetItemRewardWindow()->IsKeys());
    EXPECT_TRUE(KeyEventSent());
    // The list holds the key Game0, although the view shows "Game 0".
    EXPECT_EQ(manager->CollectedRewardGameNames(), std::vector<std::string>{"Game0"});
    // The collected task stays collected through a save.
    EXPECT_EQ(dj::DictionaryJsonSerializer::DictionaryToJson(manager->SaveToDictionary()),
              R"({"Collected":"Game0"})");
    // A second collect of the same game finds nothing to pay.
    Window()->CollectReward("Game 0");
    EXPECT_EQ(game->GetPlayer()->Keys(), keys + 20);
    EXPECT_TRUE(log.Contains("Can't collect reward for game 'Game 0'"));
}

// The game against a web server in the test binary that serves the catalog of tools/make_our_games_fixture.py
// and the reward server's answer "Game One".
struct ServedFixture : OurGamesFixture {
    // The server has to be up before the constructor body runs, because the addresses put into the
    // environment come from it.
    testing_support::LoopbackServer server;
    eng::test::TempFolder data;

    ServedFixture() {
        const std::filesystem::path tree = testing_support::SourceDir() / "tests" / "fixtures" / "our-games";
        // Files are registered by their path below the fixture folder, and the game asks for them
        // below /files/. Requests() counts by the registered path, without that prefix.
        for (const char* file :
             {"games-data/our-games/version.txt", "games-data/our-games/catalog.txt",
              "games-data/our-games/images/GameOne.png", "games-data/our-games/images/GameTwo.png",
              "gametaskreward/tasks_status.php"})
            server.SetFile(file, ReadFile(tree / file));
        // Set before Boot loads the scene. The catalog address has no slash at its end and the
        // reward address has one.
        setenv("UNDERSEA_OUR_GAMES_URL", server.Url("/files/games-data/our-games").c_str(), 1);
        setenv("UNDERSEA_REWARD_TASKS_URL", server.Url("/files/gametaskreward/").c_str(), 1);
        // Downloads land in the temporary folder, so a run neither finds files of an earlier one
        // nor leaves some in the player's data folder.
        tw.world.Service<eng::DataFolderService>().root = data.Path();
    }
    ~ServedFixture() override {
        // The environment belongs to the whole process. Left set, these addresses would reach the
        // later test that expects no catalog address at all.
        unsetenv("UNDERSEA_OUR_GAMES_URL");
        unsetenv("UNDERSEA_REWARD_TASKS_URL");
    }
    // Frames until the catalog is in and the reward server has answered (its answers come on worker threads).
    void UntilAnswered() {
        // Both conditions are needed, as the catalog and the status answer arrive separately.
        // Frames let the game take in what the workers delivered, and the sleep gives those
        // workers time. The limit is 2000 rounds of at least 5 ms, about 10 seconds, after which
        // the asserts print the log.
        for (int i = 0; i < 2000 && (!manager->IsReady() || manager->StatusAnswers() == 0); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(manager->IsReady()) << ::testing::PrintToString(log.Texts());
        ASSERT_EQ(manager->StatusAnswers(), 1) << ::testing::PrintToString(log.Texts());
    }
};

// Follows the whole download: list, pictures, status answer and the files kept on disk.
TEST_F(ServedFixture, TheManagerListsTwoGamesAndReportsAReadyTask) {
    Boot();
    UntilAnswered();
    ASSERT_EQ(manager->Games().size(), 2u);
    EXPECT_EQ(manager->Games()[0].GameName, "Game One");
    EXPECT_EQ(manager->Games()[1].GameName, "Game Two");
    EXPECT_TRUE(manager->Games()[0].ImageSprite.starts_with("runtime:OurGame"));
    // The sprite name is a key into the runtime sprites, so a name alone proves nothing; the entry
    // behind it has to exist and have the picture's width.
    ASSERT_NE(eng::RuntimeSprites::Find(manager->Games()[0].ImageSprite), nullptr);
    EXPECT_EQ(eng::RuntimeSprites::Find(manager->Games()[0].ImageSprite)->width, 480);
    // The server answers with the display name "Game One", and the manager keeps the catalog key
    // "GameOne".
    EXPECT_EQ(manager->ReadyToCollectRewardGameNames(), std::vector<std::string>{"GameOne"});
    zenk::game::our_games::RewardTaskStatus status{};
    const GameData* found = nullptr;
    // Fills both status and found, and takes the display name, not the key.
    manager->GetGameRewardTaskStatus("Game One", game->GetNativeSystem()->OurGamesPlatformName(), status,
                                     found);
    EXPECT_EQ(status, zenk::game::our_games::RewardTaskStatus::ReadyToCollect);
    EXPECT_TRUE(log.Contains("[OurGamesManager]. Is ready. Games: Game One, Game Two"));
    EXPECT_TRUE(log.Contains("[OurGamesManager]. GetStatusRoutine. isSuccess: True. Result data: Game One"));
    // Asked once, with this run's user id, only after the privacy policy was accepted.
    EXPECT_EQ(server.Requests("gametaskreward/tasks_status.php"), 1);
    // The folder below OurGames mirrors the layout on the server.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "OurGames" / "images" / "GameOne.png"));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "OurGames" / "catalog.txt"));
}

TEST_F(ServedFixture, TheWindowListsTwoGamesAndAFinishedTaskPaysTwentyKeys) {
    Boot();
    UntilAnswered();
    // At 1/64 s a frame, 70 frames are about 1.09 s, enough for one such step; fewer than 64 might
    // miss it.
    Frames(70);  // the display's once-a-second step shows the button
    game::OurGamesButtonWidget* widget = Node(ButtonPath)->GetComponent<game::OurGamesButtonWidget>();
    ASSERT_TRUE(widget->IsButtonOn());
    // On because a reward waits to be collected, and off again below as soon as the list has been
    // opened.
    EXPECT_TRUE(widget->IsNotificationOn());
    Tap(Node(ButtonPath));
    ASSERT_TRUE(Window()->IsShowing());
    EXPECT_FALSE(widget->IsNotificationOn());
    ASSERT_EQ(ShownViews().size(), 2u);
    OurGameView* one = ShownViews()[0];
    EXPECT_EQ(one->Picture()->Sprite(), manager->Games()[0].ImageSprite);
    EXPECT_EQ(one->TaskDescription()->Text(), "Reach level 5 in Game One");
    EXPECT_TRUE(one->ReadyToCollectRoot()->ActiveSelf());
    EXPECT_TRUE(ShownViews()[1]->TaskNotStartedRoot()->ActiveSelf());
    // From here on the same payment is checked as with the hand-made catalog, but with a status
    // that came from the server.
    const int keys = game->GetPlayer()->Keys();
    Tap(&one->CollectButton()->Object());
    EXPECT_EQ(game->GetPlayer()->Keys(), keys + 20);
    EXPECT_TRUE(one->CollectedRoot()->ActiveSelf());
    EXPECT_TRUE(windows->GetItemRewardWindow()->IsShowing());
    // G opens the list again once no window is open.
    game->GetUI()->ForceCloseAllWindows();
    // Goes through the keyboard, so the key binding is covered as well as the event behind it.
    auto& keyboard = tw.world.Service<eng::Input>();
    keyboard.KeyDown(eng::Key::G);
    Frames(1);
    keyboard.KeyUp(eng::Key::G);
    Frames(1);
    EXPECT_TRUE(Window()->IsShowing());
    // The views are filled anew on opening, so this shows that the collected state lives in the
    // manager and not just in the view.
    EXPECT_TRUE(ShownViews()[0]->CollectedRoot()->ActiveSelf());
    EXPECT_FALSE(ShownViews()[0]->ReadyToCollectRoot()->ActiveSelf());
}

// Boot is not used, because it would pass the gates at once. That leaves windows null, so Window()
// can't be used in this test.
TEST_F(ServedFixture, NoStatusQueryBeforeThePrivacyPolicyIsAccepted) {
    LoadScene();
    RunStartUp();
    manager = game->GetOurGamesManager();
    // Waits for the catalog alone; the status answer can't be part of the condition, as none may
    // come yet. At most 600 rounds of 5 ms or more, about 3 seconds.
    for (int i = 0; i < 600 && !manager->IsReady(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(manager->IsReady());
    // Some frames after the catalog is ready, so that a query sent too early would have its chance
    // to show up in the count.
    Frames(30);
    EXPECT_EQ(server.Requests("gametaskreward/tasks_status.php"), 0);
    EXPECT_TRUE(log.Contains("[OurGamesManager]. The reward task status waits for the privacy policy"));
    // Accepting the policy is what releases the waiting query; no restart or second download is
    // needed.
    PassStartGates();
    for (int i = 0; i < 600 && manager->StatusAnswers() == 0; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server.Requests("gametaskreward/tasks_status.php"), 1);
    EXPECT_EQ(manager->ReadyToCollectRewardGameNames(), std::vector<std::string>{"GameOne"});
}

TEST_F(OurGamesFixture, WithoutAnAddressTheButtonStaysHiddenAndGDoesNothing) {
    Boot();
    EXPECT_TRUE(log.Contains(
        "[OurGamesManager]. No catalog address is set (UNDERSEA_OUR_GAMES_URL): no games are listed"));
    // About two seconds at 1/64 s a frame, so the button's once-a-second step has run and still
    // left it hidden.
    Frames(130);
    game::OurGamesButtonWidget* widget = Node(ButtonPath)->GetComponent<game::OurGamesButtonWidget>();
    EXPECT_FALSE(widget->IsButtonOn());
    // Raises the event that the key would fire, so the refusal is tested at its listener, whatever
    // the keyboard does.
    game->GetInput()->OurGamesWindowFiredEvent.Raise();
    EXPECT_FALSE(Window()->IsShowing());
}

}  // namespace
