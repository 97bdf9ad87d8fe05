/*
 * Follows items and texts as they fly across the screen, first in a small test scene and then in
 * the shipped game scene. The flight tests launch through the animations system, step a counted
 * number of frames and compare positions with values worked out by hand. Items travel to a button
 * that pulses when they arrive, while texts keep their sideways position and leave the button
 * alone. Views come from a pool, so the idle counts are watched around a flight as well. The last
 * tests start from real game systems and look for the flights and toasts they cause.
 */
#include <gtest/gtest.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/ui/TextLabel.h"
#include "tests/Scripts/Game/UI/FeedbackTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

using eng::Vector2;

struct FlightsTest : feedback_test::FeedbackScene {
    eng::ItemDefinition fins{7, "Fins", nullptr};
    // A flight of 0.5 s is 32 frames.
    static constexpr int FlightFrames = 32;

    void SetUp() override {
        Build();
        fins.SetAttribute(eng::ItemAttribute::Icon("Icon", "Icons/Items/Fins"));
    }
};

TEST_F(FlightsTest, AnItemDipsThenRisesToTheButtonWhileGlidingAndArrivesAfterTheFlyingTime) {
    const Vector2 start{400.0f, 300.0f};
    animations->FlyClaimedItem(fins, start);
    ASSERT_EQ(Flights().size(), 1u);
    eng::SceneObject* icon = Flights()[0];
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(icon->GetComponent<game::UIFlyingItem>()->Icon(), "Icons/Items/Fins");
    EXPECT_EQ(PositionOf(icon), start);

    struct Case {
        int frames;
        Vector2 expected;
    };
    // Height: linear down 50 over the first half, then linear up to the button. Sideways: ease-in-out
    // quadratic over the whole flight (0.125 of the way at a quarter, 0.875 at three quarters).
    const float dx = ButtonPoint.x - start.x;
    // With 32 frames in all, frame 8 is a quarter: 2 * 0.25^2 = 0.125 of the way sideways, and
    // half of the 50 down. At frame 16 the dip is complete, 300 - 50 = 250. At frame 24 the item
    // is halfway up from 250 to the button.
    const Case cases[] = {
        {8, {start.x + 0.125f * dx, start.y - 25.0f}},
        {16, {start.x + 0.5f * dx, start.y - 50.0f}},
        {24, {start.x + 0.875f * dx, (start.y - 50.0f + ButtonPoint.y) / 2.0f}},
    };
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // The table holds frames since launch, so only the difference to the row before is run.
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(PositionOf(icon).x, c.expected.x, 1e-2f);
        EXPECT_NEAR(PositionOf(icon).y, c.expected.y, 1e-2f);
        EXPECT_FALSE(Pulse().IsPlaying());
    }
    // Runs 32 - 1 - 24 = 7 frames, up to the last one before arrival. With the item still there
    // and the button quiet, the single frame that follows is shown both to end the flight and to
    // start the pulse.
    Frames(FlightFrames - 1 - done);
    ASSERT_EQ(Flights().size(), 1u);
    EXPECT_FALSE(Pulse().IsPlaying());
    Frames(1);
    EXPECT_TRUE(Flights().empty());
    EXPECT_TRUE(Pulse().IsPlaying("Pulse"));
}

TEST_F(FlightsTest, WithoutAStartAnItemLeavesFromTheDefaultPoint) {
    EXPECT_EQ(animations->DefaultFlyingItemStartPosition(), DefaultStart);
    animations->FlyClaimedItem(fins);
    ASSERT_EQ(Flights().size(), 1u);
    EXPECT_EQ(PositionOf(Flights()[0]), DefaultStart);
}

TEST_F(FlightsTest, ItemsCollectedAtOnceFlyTogetherAndEachArrivalPulsesTheButton) {
    for (int i = 0; i < 3; ++i) animations->FlyClaimedItem(fins, {400.0f, 300.0f});
    ASSERT_EQ(Flights().size(), 3u);
    Frames(10);
    EXPECT_EQ(PositionOf(Flights()[0]), PositionOf(Flights()[1]));
    EXPECT_EQ(PositionOf(Flights()[1]), PositionOf(Flights()[2]));
    Frames(FlightFrames - 10);
    EXPECT_TRUE(Flights().empty());
    EXPECT_TRUE(Pulse().IsPlaying());

    // A later arrival starts the pulse again from its beginning.
    animations->FlyClaimedItem(fins, {400.0f, 300.0f});
    // The flights start 4 frames apart, so they land at frames 32 and 36. At frame 35 the pulse
    // has run for about three frames, hence more than 2 * Dt, and the landing at 36 must set its
    // time back and not let it run on.
    Frames(4);
    animations->FlyClaimedItem(fins, {400.0f, 300.0f});
    Frames(FlightFrames - 4);
    ASSERT_EQ(Flights().size(), 1u);
    Frames(3);
    const float before = Pulse().Time();
    Frames(1);
    EXPECT_TRUE(Flights().empty());
    EXPECT_GT(before, 2.0f * Dt);
    EXPECT_LT(Pulse().Time(), before);
}

TEST_F(FlightsTest, ATextGoesDownThenUpToTheEndHeightButStaysAtItsStartSideways) {
    const Vector2 start{500.0f, 600.0f};
    const Vector2 end{1500.0f, 900.0f};
    animations->FlyText("+25 XP", start, end);
    ASSERT_EQ(Flights().size(), 1u);
    eng::SceneObject* text = Flights()[0];
    EXPECT_EQ(text->GetComponent<game::UIFlyingText>()->Text(), "+25 XP");

    struct Case {
        int frames;
        float y;
    };
    // Down three times the vertical range over the flying time, then up over as long again.
    const Case cases[] = {{16, 600.0f - 75.0f}, {32, 450.0f}, {48, 675.0f}, {63, 900.0f - 450.0f / 32.0f}};
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(PositionOf(text).y, c.y, 1e-2f);
        // The end point's x of 1500 has no effect, so x is compared exactly, without a tolerance.
        EXPECT_EQ(PositionOf(text).x, start.x);
    }
    ASSERT_EQ(Flights().size(), 1u);
    EXPECT_EQ(text->GetComponent<eng::RectTransform>()->Position().y, 900.0f - 450.0f / 32.0f);
    Frames(1);
    EXPECT_TRUE(Flights().empty());
    EXPECT_FALSE(Pulse().IsPlaying());
}

// Views are made while the game loads and parked after their flight: a reward's texts reuse them, placed and
// written anew, and a burst larger than what was made adds views that stay for the next one.
TEST_F(FlightsTest, AFlightTakesAViewMadeBeforeAndParksItForTheNext) {
    constexpr std::size_t prepared = game::FlyingItemsWidget::PreparedViews;
    ASSERT_EQ(flyingWidget->IdleTexts(), prepared);
    ASSERT_EQ(flyingWidget->IdleItems(), prepared);
    animations->FlyText("+25 XP", {500.0f, 600.0f}, {1500.0f, 900.0f});
    ASSERT_EQ(Flights().size(), 1u);
    eng::SceneObject* view = Flights()[0];
    EXPECT_EQ(flyingWidget->IdleTexts(), prepared - 1);
    Frames(2 * FlightFrames);
    EXPECT_TRUE(Flights().empty());
    EXPECT_FALSE(view->ActiveSelf());
    // Parked means switched off but not destroyed, so the pointer in view stays valid for the
    // comparison after the next launch.
    EXPECT_FALSE(view->IsDestroyRequested());
    EXPECT_EQ(flyingWidget->IdleTexts(), prepared);

    const Vector2 start{300.0f, 200.0f};
    animations->FlyText("Luck", start, {0.0f, 900.0f});
    ASSERT_EQ(Flights().size(), 1u);
    EXPECT_EQ(Flights()[0], view);
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(view->GetComponent<game::UIFlyingText>()->Text(), "Luck");
    EXPECT_EQ(PositionOf(view), start);
    // Only the new flight moves it: what was left of the last one went with its parking.
    Frames(FlightFrames / 2);
    // Half the flying time takes the text down by 75 again, although its end is now 700 above the
    // start and not 300. A movement left over from the last flight would pull it off this height.
    EXPECT_NEAR(PositionOf(view).y, start.y - 75.0f, 1e-2f);
    Frames(2 * FlightFrames);
    EXPECT_TRUE(Flights().empty());

    // Two texts more than were prepared empty the text pool and call for two new views, while
    // three items leave prepared - 3 in a pool of their own. In the air that makes prepared + 2 +
    // 3 = prepared + 5.
    for (std::size_t i = 0; i < prepared + 2; ++i) animations->FlyText("+1", start, start);
    for (int i = 0; i < 3; ++i) animations->FlyClaimedItem(fins, start);
    EXPECT_EQ(Flights().size(), prepared + 5);
    EXPECT_EQ(flyingWidget->IdleTexts(), 0u);
    EXPECT_EQ(flyingWidget->IdleItems(), prepared - 3);
    Frames(2 * FlightFrames);
    EXPECT_TRUE(Flights().empty());
    EXPECT_EQ(flyingWidget->IdleTexts(), prepared + 2);
    EXPECT_EQ(flyingWidget->IdleItems(), prepared);
}

TEST_F(FlightsTest, WithoutItsWidgetAFlightOnlyLogs) {
    auto& bare = world.CreateObject("Bare").AddComponent<game::UIAnimationsSystem>();
    bare.FlyClaimedItem(fins);
    bare.FlyText("+1", {0.0f, 0.0f}, {0.0f, 0.0f});
    EXPECT_EQ(log.Count("UIAnimationsSystem. The flying items widget is not set"), 2);
    EXPECT_TRUE(Flights().empty());
}

// The game scene as shipped: the systems are wired to the UI root and the inventory reaches them.
struct FeedbackInTheGame : testing_support::GameFixture {
    void SetUp() override {
        LoadScene();
        RunStartUp();
    }
    // Adds 1 for each child not yet marked for destruction. A switched-off child counts too, so
    // the 1 and 0 expected for flights also need parked views to be kept outside FlyingItemsRoot.
    std::size_t LiveChildren(std::string_view path) const {
        std::size_t count = 0;
        for (eng::SceneObject* child : tw.world.Find(path)->Children()) count += !child->IsDestroyRequested();
        return count;
    }
};

TEST_F(FeedbackInTheGame, ACollectedItemFliesAndAToastSpeaksTheCurrentLanguage) {
    game::UISystem* ui = game->GetUI();
    ASSERT_NE(ui->GetShortMessagesSystem(), nullptr);
    ASSERT_NE(ui->GetAnimationsSystem(), nullptr);
    const char* flights = "Game/UISystem/FeedbackCanvas/FlyingItemsWidget/FlyingItemsRoot";
    const char* toasts = "Game/UISystem/FeedbackCanvas/ShortMessagesWidget/MessagesRoot";

    const eng::ItemDefinition* ration = tw.world.Service<eng::ItemRegistry>().FindItem("RationBar");
    ASSERT_NE(ration, nullptr);
    ASSERT_TRUE(game->GetPlayer()->Inventory()->TryAddItemToInventory(eng::ItemInfo{ration, 1}, true));
    ASSERT_EQ(LiveChildren(flights), 1u);
    EXPECT_EQ(tw.world.Find(flights)->Children()[0]->GetComponent<game::UIFlyingItem>()->Icon(),
              "Icons/Items/RationBar");

    ui->GetShortMessagesSystem()->ShowNotEnoughSpaceAtInventoryMessage();
    ASSERT_EQ(LiveChildren(toasts), 1u);
    EXPECT_EQ(tw.world.Find(toasts)->Children()[0]->GetComponent<game::ShortMessageView>()->Content(),
              "Not enough space in the inventory");
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(eng::LogLevel::Error));

    Frames(64 * 3);
    EXPECT_EQ(LiveChildren(flights), 0u);
    EXPECT_EQ(LiveChildren(toasts), 0u);
}

// The toasts other systems raise: charging with no battery carried, a scan whose target left the view.
TEST_F(FeedbackInTheGame, ChargingWithoutABatteryAndAScanOutOfRangeSpeakAsToasts) {
    const char* toasts = "Game/UISystem/FeedbackCanvas/ShortMessagesWidget/MessagesRoot";
    // Reads the newest toast. back() needs at least one child, so each use comes after an ASSERT
    // on the count, which leaves the test if the toast is missing.
    auto lastToast = [&] {
        const auto& children = tw.world.Find(toasts)->Children();
        return children.back()->GetComponent<game::ShortMessageView>()->Content();
    };
    game->GetPlayer()->ChargeItemEnergy(game::ItemUsableType::Flashlight);
    ASSERT_EQ(LiveChildren(toasts), 1u);
    EXPECT_EQ(lastToast(), "No battery in the inventory");
    game->GetPlayer()->ChargeItemEnergy(game::ItemUsableType::Glider);
    ASSERT_EQ(LiveChildren(toasts), 2u);
    EXPECT_EQ(lastToast(), game->GetLocalizationSystem()->Localize("Messages/NoGliderBatteryInInventory"));
    // Raising the event takes the place of a real scan and checks the listener that turns it into
    // a toast. No frames have passed since the first toast, so all three are still up.
    game->GetScanSystem()->ObjectOutsideScannerRangeEvent.Raise();
    ASSERT_EQ(LiveChildren(toasts), 3u);
    EXPECT_EQ(lastToast(), "Object outside scanner range");
}

}  // namespace
