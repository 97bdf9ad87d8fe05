/*
 * Drives the settings window of a booted game scene and checks what each control changes in the
 * audio, quality, localization and key-value store. The fixture's helpers turn short paths below
 * the window's panel into nodes, components, visibility and taps, and the tests are built from
 * them. Boot has to run first, and the choice between a signed-in platform service and the
 * fallback has to be made before it. Most tests then show the window, set a control or tap it, and
 * compare the systems behind it or the controls after the window is opened again.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Quality/WaterSurfaceQuality.h"
#include "Scripts/Game/UI/Settings/GeneralSettingsTab.h"
#include "Scripts/Game/UI/Settings/GraphicsSettingsTab.h"
#include "Scripts/Game/UI/Settings/OtherSettingsTab.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/ConformationWindow.h"
#include "Scripts/Game/UI/Windows/SettingsWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Native/NativeService.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace {

// Ends in a slash, so the paths given to the helpers start at the child of the panel without one.
constexpr const char* Window = "Game/UISystem/RootCanvas/WindowsSystem/SettingsWindow/panel/";

// A platform whose player is signed in and may open its leaderboard, as the games service is once its
// sign-in at start succeeded.
struct SignedInService : game::NativeService {
    // Points at the fixture's flag, so a test can sign the player out after the service has been
    // handed over to the native system. The flag must outlive the service's use.
    bool* signedIn = nullptr;
    explicit SignedInService(bool* signedIn) : signedIn(signedIn) {}
    std::string Name() const override { return "SignedInService"; }
    bool IsAvailable() const override { return true; }
    // Follows the same flag as IsAuthorized: signed out, the service offers no sign-in either.
    // That leaves the Other tab without a line to show, which one of the tests relies on.
    bool IsAuthorizationSupported() const override { return *signedIn; }
    bool IsAuthorized() const override { return *signedIn; }
    bool IsShowLeaderboardSupported() const override { return true; }
};

// The game scene's settings window, reached through the pointer where a player would use it.
struct SettingsWindowFixture : testing_support::GameFixture {
    game::SettingsWindow* settings = nullptr;
    // Without it the tests run on the neutral fallback (no data folder, so no games service).
    bool signedIn = true;
    // What the service answers; a test may sign the player out later.
    bool serviceSignedIn = true;

    // The services are replaced between loading the scene, which creates the native system, and
    // the start-up, which works with them. Changing signedIn after this call has no effect,
    // whereas serviceSignedIn is read anew each time the service is asked.
    void Boot() {
        LoadScene();
        if (signedIn) {
            std::vector<std::unique_ptr<game::NativeService>> services;
            services.push_back(std::make_unique<SignedInService>(&serviceSignedIn));
            game->GetNativeSystem()->SetServices(std::move(services));
        }
        RunStartUp();
        PassStartGates();
        settings = game->GetUI()->GetWindowsSystem()->GetSettingsWindow();
        ASSERT_NE(settings, nullptr);
    }
    // A missing node is recorded as a failure but the test goes on, so the helpers built on this
    // one have to cope with null.
    eng::SceneObject* Node(const std::string& path) {
        eng::SceneObject* node = tw.world.Find(Window + path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    template <class T>
    T* Get(const std::string& path) {
        // Null means either a missing node, already reported by Node, or a node without this
        // component, which is not reported. Assert the result where the difference would matter.
        eng::SceneObject* node = Node(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    // A mistyped path can't make EXPECT_FALSE(Shown(...)) pass unnoticed, since Node records a
    // failure for it. Visibility includes the parents, so a line on a tab that isn't open counts
    // as not shown.
    bool Shown(const std::string& path) {
        eng::SceneObject* node = Node(path);
        return node && node->ActiveInHierarchy();
    }
    void Tap(const std::string& path) {
        eng::SceneObject* node = Node(path);
        if (!node) return;
        eng::Vector2 point{0.0f};
        // A control that is covered or hidden has no point to press, and the test fails here
        // instead of reaching it in a way no player could.
        ASSERT_TRUE(tw.world.Service<eng::UiTree>().FindPressPoint(*node, point)) << path << " is out of reach";
        tw.world.Service<eng::Input>().PointerDown(0, point);
        Frames(1);
        tw.world.Service<eng::Input>().PointerUp(0, point);
        Frames(1);
    }
    std::string Caption(const std::string& dropdown) {
        auto* label = Get<eng::TextLabel>(dropdown + "/caption");
        return label ? label->Text() : "";
    }
    // Counts the recorded starts since the scene began, not since the last call, so callers
    // subtract a base. rfind with position 0 matches at the start of the text alone.
    int TestSounds() {
        const auto& requests = tw.world.Service<eng::Audio>().Recorder().Requests();
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
            return request.rfind("Start SoundSource Test ", 0) == 0;
        }));
    }
};

// These are plain character pointers, and two of them can't be joined with +, which is why the
// tests wrap the first one in std::string.
constexpr const char* GeneralTab = "generalSettingsTab/";
constexpr const char* GraphicsTab = "graphicsSettingsTab/";
constexpr const char* OtherTab = "otherSettingsTab/";

// Several changes inside one cooldown lead to one later sound, not to one each, and the volume
// itself doesn't wait for it.
TEST_F(SettingsWindowFixture, TheSoundSliderPlaysTheTestSoundAtOnceThenAtMostOncePerCooldown) {
    Boot();
    settings->Show();
    auto* slider = Get<eng::Slider>(std::string(GeneralTab) + "audioLine/audioSlider");
    ASSERT_NE(slider, nullptr);
    // dt is 1/64 s: the 0.66 s cooldown lasts 43 frames.
    struct Step {
        const char* what;
        // Frames run before a change come on top of the one frame that follows it, so a step of 10
        // takes 11 frames.
        int framesBefore;  // frames run before the change (-1: no change, only the frames)
        int soundsAfter;   // test sounds heard after the change and one frame
    };
    // Frames add up over the steps: 1, 12 and 23 after the three changes, all inside the 43 of the
    // cooldown (0.66 × 64 = 42.24, rounded up). The next 45 lead to 68, past its end, so the
    // waiting sound is heard. The last 45 lead to 113, past the cooldown that this second sound
    // started, and show that nothing was left waiting.
    const std::vector<Step> steps = {
        {"the first change sounds at once", 0, 1},
        {"a change inside the cooldown waits", 10, 1},
        {"another one inside it merges with the waiting one", 10, 1},
        {"the waiting one sounds when the cooldown ends", -1, 2},
        {"nothing more without a change", -1, 2},
    };
    // Taken after Show, so sounds from opening the window don't count.
    const int base = TestSounds();
    float value = 0.9f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.framesBefore >= 0) {
            Frames(step.framesBefore);
            // Each change is a new value, 0.8, 0.7 and 0.6 in turn, since setting the old one
            // again would be no change.
            slider->SetValue(value -= 0.1f);
            Frames(1);
        } else {
            Frames(45);
        }
        EXPECT_EQ(TestSounds() - base, step.soundsAfter);
    }
    // The volume is that of the third change, about 0.6, though two sounds were played for three
    // changes.
    EXPECT_FLOAT_EQ(game->GetAudioSystem()->GetAudioVolume(), value);
}

// Closing hides the window without resetting its tabs, so the second Show must bring back the
// graphics tab and not the first one.
TEST_F(SettingsWindowFixture, TheTabChosenLastStaysChosenWhenTheWindowOpensAgain) {
    Boot();
    settings->Show();
    EXPECT_TRUE(Shown("generalSettingsTab"));
    EXPECT_FALSE(Shown("graphicsSettingsTab"));
    Tap("tabs/graphicsToggle");
    EXPECT_TRUE(Shown("graphicsSettingsTab"));
    EXPECT_FALSE(Shown("generalSettingsTab"));
    // Closes the way the window's own button does, not by force.
    settings->CloseButtonClicked();
    settings->Show();
    EXPECT_TRUE(Shown("graphicsSettingsTab"));
    EXPECT_FALSE(Shown("generalSettingsTab"));
    EXPECT_FALSE(Shown("otherSettingsTab"));
}

// The games service signs in at start: its leaderboard line shows, and with it the Other tab.
TEST_F(SettingsWindowFixture, TheOtherTabShowsWithTheGamesServiceAndHoldsTheResetButton) {
    Boot();
    settings->Show();
    EXPECT_TRUE(Shown("tabs/othersToggle"));
    // The tab has to be open before its lines are checked: on a closed tab each of them would
    // count as hidden, and the checks below would prove nothing.
    Tap("tabs/othersToggle");
    // Touch controls are always in use: hold-to-rotate is never offered, nor the other platform's line.
    EXPECT_FALSE(Shown(std::string(OtherTab) + "holdToRotateModeLine"));
    EXPECT_FALSE(Shown(std::string(OtherTab) + "secondLoginLineRoot"));
    EXPECT_TRUE(Shown(std::string(OtherTab) + "resetLine/resetProgressButton"));
    // The price on the button is also the limit between the two cases of the reset test, 9 keys
    // and 14 keys.
    EXPECT_EQ(Get<eng::TextLabel>(std::string(OtherTab) + "resetLine/resetProgressButton/resetProgressPriceText")
                  ->Text(),
              "10");
}

// Remembering the last tab has an exception: if its toggle is gone when the window opens, keeping
// it would show a tab the player can't choose, or none.
TEST_F(SettingsWindowFixture, AKeptOtherTabWhoseToggleIsGoneGivesWayToTheFirstTab) {
    Boot();
    settings->Show();
    Tap("tabs/othersToggle");
    settings->CloseButtonClicked();
    serviceSignedIn = false;  // no sign-in any more: nothing left on the Other tab's lines
    // Show asks the service again, so the change takes effect without a restart.
    settings->Show();
    EXPECT_FALSE(Shown("tabs/othersToggle"));
    EXPECT_FALSE(Shown("otherSettingsTab"));
    EXPECT_TRUE(Shown("generalSettingsTab"));
}

TEST_F(SettingsWindowFixture, WithNoPlatformServiceAndTouchControlsTheOtherTabIsHidden) {
    // Has to come before Boot, which reads it to decide whether to install the service.
    signedIn = false;
    Boot();
    settings->Show();
    EXPECT_FALSE(Shown("tabs/othersToggle"));
    // The reset button goes away with its tab, although resetting itself needs no platform
    // service.
    EXPECT_FALSE(Shown(std::string(OtherTab) + "resetLine/resetProgressButton"));
    // Nor the links, which the fallback does not allow.
    EXPECT_FALSE(Shown(std::string(GeneralTab) + "externalButtonsRoot"));
}

TEST_F(SettingsWindowFixture, ALanguageChangeRelabelsTheDropdownsAndKeepsTheirValues) {
    Boot();
    // Set before Show, so the dropdown starts on a value other than the first and a reset to 0 by
    // the relabelling would be noticed.
    game->GetQualitySystem()->ChangeQuality(game::GeneralGraphicsQualityType::High);
    settings->Show();
    const std::string quality = std::string(GraphicsTab) + "generalQualityLine/generalQualityDropDown";
    const std::string counter = std::string(GraphicsTab) + "showFpsCounterLine/showFpsCounterDropDown";
    EXPECT_EQ(Caption(quality), "High");
    EXPECT_EQ(Caption(counter), game->GetLocalizationSystem()->Localize("Labels/NotShowOption"));

    auto* language = Get<eng::Dropdown>(std::string(GeneralTab) + "languageLine/languageDropdown");
    // Notifies the tab at once: the language code and the dropdown captions are checked without a
    // frame in between.
    language->SetValue(1);  // Deutsch
    EXPECT_EQ(game->GetLocalizationSystem()->CurrentLanguageCode(), "de");
    // High is position 2. New option texts must not move the selection or write another quality.
    EXPECT_EQ(Get<eng::Dropdown>(quality)->Value(), 2);
    EXPECT_EQ(Caption(quality), game->GetLocalizationSystem()->Localize("Labels/High"));
    // Guards the line above it: if Localize still gave the English word, both sides would be equal
    // without any translation.
    EXPECT_NE(Caption(quality), "High");
    // The list itself is translated as well, not just the caption of the selected entry.
    EXPECT_EQ(Get<eng::Dropdown>(quality)->Options().front(), game->GetLocalizationSystem()->Localize("Labels/Low"));
    // The tab's own captions follow too.
    Frames(1);
    EXPECT_EQ(Get<eng::TextLabel>("tabs/graphicsToggle/label")->Text(),
              game->GetLocalizationSystem()->Localize("Graphics"));
}

// Calls the handler directly, so the bad positions reach it whatever the dropdown would do with
// them. The language stays as it was, and each refusal is logged.
TEST_F(SettingsWindowFixture, TheLanguageListRefusesBadPositions) {
    Boot();
    auto* tab = settings->GetGeneralSettingsTab();
    for (int bad : {-1, 12}) {
        tab->OnLanguageChanged(bad);
        EXPECT_TRUE(log.Contains("Wrong language index '" + std::to_string(bad) + "'"));
    }
    EXPECT_EQ(game->GetLocalizationSystem()->CurrentLanguageCode(), "en");
}

// The option's text is the setting: it is parsed as a number, so the options can be changed
// without a second table of limits.
TEST_F(SettingsWindowFixture, TheFrameRateOptionIsTheLimitAndAnUnparsableOneChangesNothing) {
    Boot();
    settings->Show();
    auto* fps = Get<eng::Dropdown>(std::string(GraphicsTab) + "fpsLimitLine/fpsLimitDropDown");
    ASSERT_NE(fps, nullptr);
    // Read by position, because Value() is an index into the options and not the limit.
    EXPECT_EQ(fps->Options()[static_cast<std::size_t>(fps->Value())], "60");  // the default limit is selected
    struct Case {
        const char* what;
        std::vector<std::string> options;
        int choose;
        // The limit expected afterwards. The cases build on each other: the second one leaves 30,
        // and the three bad ones must keep exactly that.
        int limit;
        const char* line;
    };
    // The whole text has to be a number, so "45fps" is refused and not read as 45. "0" does parse
    // and gets as far as the quality system, which refuses it as a limit; hence the different log
    // line.
    const std::vector<Case> cases = {
        {"a number", {"30", "60", "90", "120"}, 3, 120, nullptr},
        {"another number", {"30", "60", "90", "120"}, 0, 30, nullptr},
        {"text", {"30", "fast"}, 1, 30, "Can't parse 'fast'"},
        {"a number and more", {"30", "45fps"}, 1, 30, "Can't parse '45fps'"},
        {"out of range", {"30", "0"}, 1, 30, "QualitySystem: 0 is not a frame-rate limit; keeping 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fps->SetOptions(c.options);
        // Moves the selection elsewhere first, silently, so that SetValue is a real change:
        // choosing 3 starts from 0, and choosing 0 starts from 1.
        fps->SetValueWithoutNotify(c.choose == 0 ? 1 : 0);
        fps->SetValue(c.choose);
        EXPECT_EQ(game->GetQualitySystem()->FpsLimit(), c.limit);
        // Null marks the cases in which no message is looked for.
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        }
    }
    // On show, the last option equal to the limit; with none the selection stays.
    fps->SetOptions({"30", "60", "30"});
    // Silent, so the limit stays at 30 although "60" is selected. Refresh then has to find 30,
    // which stands at 0 and 2, and takes 2.
    fps->SetValueWithoutNotify(1);
    settings->GetGraphicsSettingsTab()->Refresh();
    EXPECT_EQ(fps->Value(), 2);
    // Neither option equals the limit of 30, so the silent choice of 1 survives the refresh.
    fps->SetOptions({"90", "120"});
    fps->SetValueWithoutNotify(1);
    settings->GetGraphicsSettingsTab()->Refresh();
    EXPECT_EQ(fps->Value(), 1);
}

// Each option is stored under its key by the window's control and applied at the next start.
TEST_F(SettingsWindowFixture, EverySettingIsStoredUnderItsKeyAndAppliedAtTheNextStart) {
    Boot();
    settings->Show();
    // SetValue notifies, unlike SetValueWithoutNotify, and so takes the path a player's change
    // would take down to the store.
    Get<eng::Dropdown>(std::string(GeneralTab) + "languageLine/languageDropdown")->SetValue(7);  // Русский
    Get<eng::Slider>(std::string(GeneralTab) + "musicLine/musicSlider")->SetValue(0.25f);
    Get<eng::Slider>(std::string(GeneralTab) + "audioLine/audioSlider")->SetValue(0.5f);
    Get<eng::Slider>(std::string(GeneralTab) + "sensitivityLine/sensitivitySlider")->SetValue(2.0f);
    Get<eng::Dropdown>(std::string(GraphicsTab) + "generalQualityLine/generalQualityDropDown")->SetValue(3);
    Get<eng::Dropdown>(std::string(GraphicsTab) + "waterSurfaceLine/waterSurfaceDropDown")->SetValue(1);
    Get<eng::Dropdown>(std::string(GraphicsTab) + "fpsLimitLine/fpsLimitDropDown")->SetValue(3);  // 120
    Get<eng::Dropdown>(std::string(GraphicsTab) + "showFpsCounterLine/showFpsCounterDropDown")->SetValue(1);

    // The language is stored by its code and not by its position 7, so the order of the list can
    // change without breaking saved settings.
    EXPECT_EQ(tw.store.GetString("Lang"), "ru");
    // One float serves for both kinds of setting; the whole numbers used here are exact in it, so
    // the cast back loses nothing.
    struct Stored {
        const char* key;
        float value;
    };
    for (const Stored& s : {Stored{"Music", 0.25f}, Stored{"Sound", 0.5f}, Stored{"Sense", 2.0f}}) {
        SCOPED_TRACE(s.key);
        // The fallback of -1 is none of the expected values, so a key that was not written fails
        // the check.
        EXPECT_FLOAT_EQ(tw.store.GetFloat(s.key, -1.0f), s.value);
    }
    // The two quality settings are stored as the chosen position, but the frame limit as the
    // number itself: position 3 becomes 120.
    for (const Stored& s : {Stored{"General Quality", 3}, Stored{"Water Quality", 1}, Stored{"FPS Limit", 120},
                            Stored{"FPS Counter", 1}}) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(tw.store.GetInt(s.key, -1), static_cast<int>(s.value));
    }

    // Shown again, the controls read the values back.
    settings->CloseButtonClicked();
    // Showing the window fills the controls again, so these values come from the systems behind
    // it.
    settings->Show();
    EXPECT_FLOAT_EQ(Get<eng::Slider>(std::string(GeneralTab) + "musicLine/musicSlider")->Value(), 0.25f);
    EXPECT_FLOAT_EQ(Get<eng::Slider>(std::string(GeneralTab) + "sensitivityLine/sensitivitySlider")->Value(), 2.0f);
    EXPECT_EQ(Get<eng::Dropdown>(std::string(GeneralTab) + "languageLine/languageDropdown")->Value(), 7);
    // The way back from the stored limit: 120 is searched among the options and found at position
    // 3.
    EXPECT_EQ(Get<eng::Dropdown>(std::string(GraphicsTab) + "fpsLimitLine/fpsLimitDropDown")->Value(), 3);
}

// One button with two outcomes, decided by the price of 10 keys: 9 keys open the window that sells
// keys, 14 the one that asks for confirmation.
TEST_F(SettingsWindowFixture, TheResetButtonAsksForKeysOrForConfirmation) {
    Boot();
    auto* windows = game->GetUI()->GetWindowsSystem();
    struct Case {
        const char* what;
        int keys;
        bool keysWindow;
        bool confirmation;
    };
    for (const Case& c : {Case{"too few keys", 9, true, false}, Case{"enough keys", 14, false, true}}) {
        SCOPED_TRACE(c.what);
        // Clears what the first case left open; otherwise its keys window could still be showing
        // in the second case or cover the button.
        game->GetUI()->ForceCloseAllWindows();
        // Adds the difference to reach an exact number, and the difference is negative when the
        // player holds more than the case wants.
        game->GetPlayer()->AddKeys(c.keys - game->GetPlayer()->Keys());
        settings->Show();
        Tap("tabs/othersToggle");
        Tap(std::string(OtherTab) + "resetLine/resetProgressButton");
        EXPECT_EQ(windows->GetBuyKeysWindow()->IsShowing(), c.keysWindow);
        EXPECT_EQ(windows->GetConformationWindow()->IsShowing(), c.confirmation);
        // Pressing the button costs nothing yet: with 14 keys the player still has 14 while the
        // confirmation is open.
        EXPECT_EQ(game->GetPlayer()->Keys(), c.keys);
    }
}

}  // namespace
