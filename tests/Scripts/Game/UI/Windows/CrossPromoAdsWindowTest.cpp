/*
 * Plays a rewarded house ad through the real game, from the request to the return to play. A
 * loopback server offers a small ad catalog, and an environment variable points the game to it
 * while the scene loads. The tests ask the ads system for a video, step the countdown in frames
 * and read the window's widgets. One ad ends by the end card's close button and pays a reward, the
 * other by a forced close that pays none. Both must leave the game unpaused, unmuted and with no
 * ad counted as open.
 */
#include "Scripts/Game/UI/Windows/CrossPromoAdsWindow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsView.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/SettingsWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/DataFolderService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RuntimeSprites.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace cross_promo_ads_window_test {
namespace {

namespace cpa = zenk::game::cross_promo_ads;

// Binary mode keeps picture bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real game with its house-ad catalog on a loopback server: the committed fixture of two games.
struct HouseAdWindowFixture : testing_support::GameFixture {
    testing_support::LoopbackServer server;
    testing_support::TempFolder temp;
    cpa::CrossPromoAdsSystem* house = nullptr;
    game::CrossPromoAdsWindow* window = nullptr;
    cpa::CrossPromoAdsView* view = nullptr;

    // Brings the game to the point where an ad can be shown. The server's files, the data folder
    // and the address must be in place before the scene loads. The variable is removed straight
    // after, so later tests in the same process do not see it.
    void Boot() {
        const std::filesystem::path fixture = testing_support::SourceDir() / "tests/fixtures/house_ads";
        // A file keeps its path below the fixture folder: house_ads/x/y is published as ads/x/y,
        // with forward slashes on any platform.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture))
            if (entry.is_regular_file())
                server.SetFile("ads/" + std::filesystem::relative(entry.path(), fixture).generic_string(),
                               ReadFile(entry.path()));
        tw.world.Service<eng::DataFolderService>().root = temp / "data";
        setenv("UNDERSEA_HOUSE_ADS_URL", server.Url("/files/ads").c_str(), 1);
        LoadGameSceneOnly();
        unsetenv("UNDERSEA_HOUSE_ADS_URL");
        ASSERT_NE(game, nullptr);
        RunStartUp();
        PassStartGates();
        house = game->GetCrossPromoAdsSystem();
        // The download takes real time while the game advances by frames, so each turn runs one
        // frame and then sleeps for a millisecond. The limit on turns makes a failed load end in
        // the assertion below, with the log, and not in a hang.
        for (int i = 0; i < 4000 && !house->Loader().IsReady(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(house->Loader().IsReady()) << ::testing::PrintToString(log.Texts());
        window = game->GetUI()->GetWindowsSystem()->GetCrossPromoAdsWindow();
        ASSERT_NE(window, nullptr);
        view = window->CrossPromoAdsView();
        ASSERT_NE(view, nullptr);
        Frames(2);
    }
    eng::SceneObject* Find(const std::string& path) const {
        return tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/CrossPromoAdsWindow/" + path);
    }
    template <class T>
    T* Widget(const std::string& path) const {
        eng::SceneObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Rounds to the nearest whole frame; without the 0.5 a quotient such as 639.99 would be cut to
    // 639.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / dt + 0.5f)); }
    void PressEscape() {
        // The release gets a frame of its own, so a second PressEscape starts from a key that is
        // up and counts as a new press.
        tw.world.Service<eng::Input>().KeyDown(eng::Key::Escape);
        Frames(1);
        tw.world.Service<eng::Input>().KeyUp(eng::Key::Escape);
        Frames(1);
    }
    bool Paused() const { return game->IsGameplayPaused(); }
    bool Muted() const { return game->GetAudioSystem()->IsMuted(); }
};

TEST_F(HouseAdWindowFixture, TheRewardedHouseAdShowsItsPicturesAndCountdownAndClosesByItsEndCard) {
    Boot();
    int rewards = 0;
    // Under it, a window Escape could close on its own.
    game::BaseWindow* below = game->GetUI()->GetWindowsSystem()->GetSettingsWindow();
    ASSERT_NE(below, nullptr);
    below->Show();
    Frames(1);
    game->GetAdsSystem()->ShowRewardedVideo("Add Key Ads", [&] { ++rewards; });
    Frames(1);
    EXPECT_TRUE(log.Contains("ShowCrossPromoRewardedVideo"));
    ASSERT_TRUE(window->IsShowing());
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Muted());

    const std::string v = "panel/crossPromoAdsView/";
    auto* name = Widget<eng::TextLabel>(v + "gameNameText");
    auto* timer = Widget<eng::TextLabel>(v + "timerText");
    auto* close = Widget<eng::Button>(v + "closeButton");
    ASSERT_TRUE(name && timer && close);
    EXPECT_TRUE(name->Text() == "Reef Racer" || name->Text() == "Coral Keeper") << name->Text();
    EXPECT_EQ(timer->Text(), "29") << "one frame into the 30 s, the whole seconds left";
    EXPECT_FALSE(close->Object().ActiveSelf());
    const auto& sprites = view->Game()->ImageSprites();
    ASSERT_EQ(view->Images().size(), sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        EXPECT_EQ(view->Images()[i]->Sprite(), sprites[i]);
        // A matching sprite name would not prove that a picture was loaded, so each one is also
        // looked up and its width checked.
        const auto picture = eng::RuntimeSprites::Find(sprites[i]);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 960);
    }

    // Nothing but the end card ends it: Escape, the base close button, the area around.
    PressEscape();
    window->CloseButtonClicked();
    if (auto* missClick = Widget<game::GameButton>("missClickButton")) missClick->onDown.Raise();
    EXPECT_TRUE(window->IsShowing());
    EXPECT_TRUE(house->IsAdShowing());
    EXPECT_TRUE(below->IsShowing()) << "nor does Escape close the window under the ad";

    Seconds(10.0f);
    // The first frame, the two of PressEscape and these 10 s leave just under 20 of the 30 s, and
    // only whole seconds are shown.
    EXPECT_EQ(timer->Text(), "19");
    // 10 + 21 s goes past the 30 s, so the end card is up. The reward count is still 0 there: the
    // reward comes with the close click, not with the end of the countdown.
    Seconds(21.0f);
    EXPECT_EQ(view->State(), cpa::CrossPromoAdsViewState::EndCard);
    EXPECT_TRUE(close->Object().ActiveSelf());
    EXPECT_FALSE(timer->Object().ActiveSelf());
    EXPECT_EQ(rewards, 0);
    close->ClickEvent.Raise();
    Frames(1);
    EXPECT_FALSE(window->IsShowing());
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Muted());
    EXPECT_EQ(game->GetAdsSystem()->OpenAds(), 0);
    PressEscape();
    EXPECT_FALSE(below->IsShowing()) << "once the ad is gone, Escape works again";
}

TEST_F(HouseAdWindowFixture, AForcedCloseEndsTheAdWithoutARewardBeforeTheCountdownIsOver) {
    Boot();
    int rewards = 0;
    game->GetAdsSystem()->ShowRewardedVideo("Add Key Ads", [&] { ++rewards; });
    Frames(1);
    ASSERT_TRUE(window->IsShowing());
    Seconds(5.0f);
    // With only 5 of the 30 s run, a forced close gets through where Escape and the close button
    // are refused. The ad still has to report its end, or the pause, the mute and the open-ad
    // count would stay behind.
    game->GetUI()->ForceCloseAllWindows();
    Frames(1);
    EXPECT_FALSE(window->IsShowing());
    EXPECT_FALSE(house->IsAdShowing());
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(Paused()) << "the closed event came, so the game is not left paused";
    EXPECT_FALSE(Muted());
    EXPECT_EQ(game->GetAdsSystem()->OpenAds(), 0);
}

}  // namespace
}  // namespace cross_promo_ads_window_test
