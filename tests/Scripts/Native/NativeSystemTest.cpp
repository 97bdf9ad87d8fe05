#include "Scripts/Native/NativeSystem.h"

#include <gtest/gtest.h>

#include "Packages/zenk.game.native-social/Runtime/LocalGamesService.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

namespace ns = zenk::game::native_social;

// Builds the games service over the given folder with a chosen sign-in result. The available flag
// is the setting that lets a test make NativeSystem pass this service over, as the second row of
// the first test does.
std::unique_ptr<game::MobileNativeService> Mobile(const std::filesystem::path& folder, bool available,
                                                  ns::LocalGamesService::SignInOutcome signIn =
                                                      ns::LocalGamesService::SignInOutcome::Success) {
    ns::LocalGamesService::Settings settings;
    settings.folder = folder;
    settings.signIn = signIn;
    auto games = std::make_shared<ns::LocalGamesService>(settings);
    return std::make_unique<game::MobileNativeService>(
        std::make_unique<ns::NativeSocialManager>(ns::NativeSocialManager::Platform::Desktop, games), available);
}

TEST(NativeSystemTest, TheFirstAvailableServiceIsChosenAndAnswers) {
    testing_support::TempFolder folder;
    struct Case {
        const char* name;
        bool mobileAvailable;
        bool withFallback;
        const char* active;  // "" for none
        bool adsAtBase;
        const char* platformName;
        bool holdToRotate;
        bool externalLinks;
    };
    const Case cases[] = {
        {"games service", true, true, "MobileNativeService", false, "android", true, true},
        {"the setting picks the fallback", false, true, "DummyNativeService", true, "Dummy", true, true},
        {"nothing available", false, false, "", true, "None", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        game::NativeSystem native;
        std::vector<std::unique_ptr<game::NativeService>> services;
        // This service comes first in the list but no row expects it, so it has to decline here
        // for the later ones to be reached at all.
        services.push_back(std::make_unique<game::WebGLNativeService>());
        services.push_back(Mobile(folder.Path(), c.mobileAvailable));
        if (c.withFallback) services.push_back(std::make_unique<game::DummyNativeService>());
        native.SetServices(std::move(services));
        native.SendLoadingStartedEvent();
        // There may be no active service at all. The row then expects an empty name, and the
        // questions below must still get an answer from NativeSystem itself.
        EXPECT_EQ(native.ActiveService() ? native.ActiveService()->Name() : "", c.active);
        // The log line is expected exactly in the row that ends up without a service.
        EXPECT_EQ(log.Contains("DummyNativeService is not set"), std::string(c.active).empty());
        EXPECT_EQ(native.IsShowingAdsAtEnterLeavingBase(), c.adsAtBase);
        EXPECT_EQ(native.OurGamesPlatformName(), c.platformName);
        EXPECT_EQ(native.DefaultHoldToRotateMode(), c.holdToRotate);
        EXPECT_EQ(native.IsExternalLinksAllowed(), c.externalLinks);
        EXPECT_FALSE(native.NeedShowPrerollAd());
        EXPECT_FALSE(native.IsOverloadSaveMethod());
        // Notices reach the platform once per start, an end only after a start.
        native.SendEndGameplayEvent();
        native.SendStartGameplayEvent();
        native.SendStartGameplayEvent();
        EXPECT_EQ(native.GetStandIn().gameplayStartedNotices, 1);
        EXPECT_EQ(native.GetStandIn().gameplayEndedNotices, 0);
        // This end follows a real start, so it makes room for the next one. The sequence end,
        // start, start counts one start and no end, and the end and start that follow bring the
        // starts to 2.
        native.SendEndGameplayEvent();
        native.SendStartGameplayEvent();
        EXPECT_EQ(native.GetStandIn().gameplayStartedNotices, 2);
    }
}

// Every row logs in twice, because the second call shows the state the first one left behind. A
// success is remembered, a failure can be tried again with the same result, and a pending attempt
// blocks the next one.
TEST(NativeSystemTest, Login) {
    testing_support::TempFolder folder;
    struct Case {
        const char* name;
        bool mobile;
        ns::LocalGamesService::SignInOutcome signIn;
        // In the pending row the first call logs nothing and the second logs one line, which is
        // why two calls give a list of one.
        std::vector<std::string> lines;  // from two Login calls
        bool loggedIn;
    };
    const Case cases[] = {
        {"not supported", false, ns::LocalGamesService::SignInOutcome::Success,
         {"Login is not supported", "Login is not supported"}, false},
        {"signs in, then is signed in", true, ns::LocalGamesService::SignInOutcome::Success,
         {"OnSignedIn. Result: True", "AndroidCloudService. RequestCloudData", "Already logged in"}, true},
        {"failing", true, ns::LocalGamesService::SignInOutcome::Failure,
         {"OnSignedIn. Result: False", "OnSignedIn. Result: False"}, false},
        {"pending", true, ns::LocalGamesService::SignInOutcome::Pending, {"SignIn already in progress"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::NativeSystem native;
        std::vector<std::unique_ptr<game::NativeService>> services;
        if (c.mobile) services.push_back(Mobile(folder.Path(), true, c.signIn));
        // Comes last as the fallback, so every row has an active service and the pointer used at
        // the end of the loop is never null.
        services.push_back(std::make_unique<game::DummyNativeService>());
        native.SetServices(std::move(services));
        native.SendLoadingStartedEvent();
        native.PostInit();
        // Starts capturing only after the start-up calls, so their lines can't mix with those of
        // the two logins.
        eng::LogCapture log;
        native.Login();
        native.Login();
        std::vector<std::string> lines;
        // Drops the detail lines of the cloud load that follows a sign-in, so the list holds just
        // the steps of the login. The RequestCloudData line passes the filter and is expected in
        // the row that signs in.
        for (const auto& text : log.Texts())
            if (!text.starts_with("CloudManager") && !text.starts_with("AndroidCloudService. LoadFromCloud") &&
                !text.starts_with("AndroidCloudService. SaveToCloud") && !text.starts_with("AndroidCloudService. Read") &&
                !text.starts_with("CloudData") && !text.starts_with("LoadCloudSavesIfNeed"))
                lines.push_back(text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(native.IsLoggedIn(), c.loggedIn);
        // Cloud saving has to become available together with the login and stay off in every other
        // row.
        EXPECT_EQ(native.ActiveService()->IsCloudSavingAvailable(), c.loggedIn);
    }
}

}  // namespace
