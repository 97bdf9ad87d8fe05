/*
 * Follows short messages from the call to the vanished toast: the term each one shows, its sound,
 * the path it drifts along and the frame in which it goes. The scene and its helpers come from the
 * shared feedback fixture, and each test loads the translations it needs. Time moves through
 * Frames, at 64 frames to a second, so a toast lives for 128 frames and its position can be worked
 * out beforehand.
 */
#include <gtest/gtest.h>

#include "tests/Scripts/Game/UI/FeedbackTestScene.h"

namespace {

using game::ShortMessagesSystem;

struct ShortMessagesTest : feedback_test::FeedbackScene {
    void SetUp() override { Build(); }
    static std::string TextOf(eng::SceneObject* toast) {
        return toast->GetComponent<game::ShortMessageView>()->Content();
    }
};

TEST_F(ShortMessagesTest, EveryToastShowsItsOwnTermWithItsSound) {
    struct Case {
        // A captureless lambda converts to this plain function pointer, so one loop can drive
        // methods with different names.
        void (*show)(ShortMessagesSystem&);
        const char* term;
    };
    const Case cases[] = {
        {[](ShortMessagesSystem& s) { s.ShowNotEnoughSpaceAtInventoryMessage(); },
         "Messages/NotEnoughSpaceAtInventory"},
        {[](ShortMessagesSystem& s) { s.ShowNoFlashlightAtInventoryMessage(); },
         "Messages/NoFlashlightAtInventory"},
        {[](ShortMessagesSystem& s) { s.ShowNoGliderAtInventoryMessage(); }, "Messages/NoGliderAtInventory"},
        {[](ShortMessagesSystem& s) { s.ShowNoBatteryInInventory(); }, "Messages/NoBatteryInInventory"},
        {[](ShortMessagesSystem& s) { s.ShowNoGliderBatteryInInventory(); },
         "Messages/NoGliderBatteryInInventory"},
        {[](ShortMessagesSystem& s) { s.ShowNotEnoughEnergy(); }, "Messages/NotEnoughEnergy"},
        {[](ShortMessagesSystem& s) { s.ShowNotEnoughKeys(); }, "Messages/NotEnoughKeys"},
        {[](ShortMessagesSystem& s) { s.ShowVideoAdIsNotReadyYet(); }, "Messages/VideoAdIsNotReadyYet"},
        {[](ShortMessagesSystem& s) { s.ShowObjectOutsideScannerRange(); },
         "Messages/Object outside scanner range"},
        {[](ShortMessagesSystem& s) { s.ShowNoDrillingRigInInventory(); },
         "Messages/No drilling rig in inventory"},
        {[](ShortMessagesSystem& s) { s.ShowNoBeaconInInventory(); }, "Messages/No beacon in inventory"},
        {[](ShortMessagesSystem& s) { s.ShowCantDeployBeaconBecauseObstacles(); },
         "Messages/CantDeployBeaconBecauseObstacles"},
    };
    // Turns the table into JSON members whose text repeats the key, such as
    // "Messages/NotEnoughKeys": "text of Messages/NotEnoughKeys", so a message that used a
    // neighbour's term would show the wrong text. The separator is empty for the first entry,
    // which keeps a comma from leading the object.
    std::string terms;
    for (const Case& c : cases)
        terms += fmt::format("{}\"{}\": \"text of {}\"", terms.empty() ? "" : ", ", c.term, c.term);
    LoadTerms("{" + terms + "}");

    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        c.show(*messages);
        ++shown;
        // No frames pass in this loop, so earlier toasts stay up and the count grows by one per
        // call, with the newest last.
        ASSERT_EQ(Toasts().size(), static_cast<std::size_t>(shown));
        EXPECT_EQ(TextOf(Toasts().back()), fmt::format("text of {}", c.term));
        EXPECT_TRUE(Toasts().back()->ActiveSelf());
        EXPECT_EQ(ShortMessageSounds(), shown);
    }
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(ShortMessagesTest, AMissingTranslationLogsAndStillShowsAnEmptyToastWithItsSound) {
    LoadTerms(R"({"Messages/NotEnoughEnergy": "Not enough energy"})");
    messages->ShowNotEnoughKeys();
    EXPECT_TRUE(log.Contains("No localization for key: Messages/NotEnoughKeys"))
        << ::testing::PrintToString(log.Texts());
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(TextOf(Toasts()[0]), "");
    EXPECT_EQ(ShortMessageSounds(), 1);
    // It moves and goes like any other toast.
    Frames(64 * 2);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(ShortMessagesTest, AToastDriftsLinearlyFromTheRootToTheEndPointAndGoesWhenItArrives) {
    LoadTerms(R"({"Messages/NotEnoughEnergy": "Not enough energy"})");
    messages->ShowNotEnoughEnergy();
    ASSERT_EQ(Toasts().size(), 1u);
    eng::SceneObject* toast = Toasts()[0];
    // The template's own offset is not where a toast starts.
    EXPECT_EQ(PositionOf(toast), RootPoint);
    EXPECT_EQ(toast->GetTransform().LocalScale(), eng::Vector3(1.0f));

    Frames(32);  // a quarter of the 2 s
    // 32 of 128 frames is 0.25 of the height for linear motion; a quadratic ease-in-out would be
    // at 0.125 here.
    EXPECT_NEAR(PositionOf(toast).y, RootPoint.y + 0.25f * (EndPoint.y - RootPoint.y), 1e-3f);
    EXPECT_NEAR(PositionOf(toast).x, RootPoint.x, 1e-3f);
    Frames(95);
    // 32 + 95 = 127 frames have run, so the toast is still there, one 128th of the way short of
    // its end. The next frame removes it.
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_NEAR(PositionOf(toast).y, EndPoint.y - (EndPoint.y - RootPoint.y) / 128.0f, 1e-3f);
    Frames(1);
    EXPECT_TRUE(Toasts().empty());

    // The template is left as the scene has it.
    eng::SceneObject* toastTemplate = world.Find("Canvas/Toasts/Template");
    EXPECT_FALSE(toastTemplate->ActiveSelf());
    EXPECT_EQ(toastTemplate->GetComponentInChildren<eng::TextLabel>()->Text(), "template");
}

TEST_F(ShortMessagesTest, TwoToastsInOneFrameOverlapOnTheSamePathWithTwoSounds) {
    LoadTerms(
        R"({"Messages/NotEnoughEnergy": "Not enough energy", "Messages/No beacon in inventory": "No beacon"})");
    messages->ShowNotEnoughEnergy();
    messages->ShowNoBeaconInInventory();
    ASSERT_EQ(Toasts().size(), 2u);
    EXPECT_EQ(ShortMessageSounds(), 2);
    Frames(40);
    // Toasts are neither queued nor moved apart: both have run 40 frames, so they share a point
    // and differ only in text.
    EXPECT_EQ(PositionOf(Toasts()[0]), PositionOf(Toasts()[1]));
    EXPECT_EQ(TextOf(Toasts()[0]), "Not enough energy");
    EXPECT_EQ(TextOf(Toasts()[1]), "No beacon");

    // A later toast starts again from the root while the others move on.
    messages->ShowNotEnoughEnergy();
    ASSERT_EQ(Toasts().size(), 3u);
    EXPECT_EQ(PositionOf(Toasts()[2]), RootPoint);
    Frames(128 - 40);
    // The first two have reached 40 + 88 = 128 frames and are gone, while the third has run 88 and
    // needs the 40 that follow.
    EXPECT_EQ(Toasts().size(), 1u);
    Frames(40);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(ShortMessagesTest, WithoutItsWidgetAToastOnlyLogs) {
    LoadTerms(R"({"Messages/NotEnoughEnergy": "Not enough energy"})");
    // A system added in code has no widget wired to it. The call must end at the log message,
    // before a toast or a sound is made, even though the term is loaded.
    auto& bare = world.CreateObject("Bare").AddComponent<game::ShortMessagesSystem>();
    bare.ShowNotEnoughEnergy();
    EXPECT_TRUE(log.Contains("ShortMessagesSystem. ShowMessage. The short messages widget is not set"));
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(ShortMessageSounds(), 0);
}

}  // namespace
