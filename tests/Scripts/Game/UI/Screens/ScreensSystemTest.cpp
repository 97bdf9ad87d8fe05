/*
 * Checks how the screens system switches between screens, using probe screens that write each
 * callback into a shared step list. A small scene loaded from JSON holds the system and two hidden
 * screens, and the tests compare the recorded steps with the exact order they expect. The fixture
 * sets the pointer to the list before the scene loads, and the updates are called by hand so that
 * ticks come at known points. A separate table checks which gameplay types use the main gameplay
 * screen.
 */
#include "Scripts/Game/UI/Screens/ScreensSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

// The scene loader creates the probes and cannot hand them a list, so they reach the running
// fixture's one through this pointer. Note uses it without a null test, so it has to be set before
// a probe gets its first callback.
std::vector<std::string>* g_steps = nullptr;

// A screen that writes down its steps as "<name> <step>".
class ProbeScreen : public game::GameScreen {
public:
    void Note(const char* step) { g_steps->push_back(Object().Name() + " " + step); }
    // The tests expect a plain "A activate", which holds only if OnActivate runs while the object
    // is still off. Showing it first would give "A activate (visible)".
    void OnActivate() override { Note(Object().ActiveSelf() ? "activate (visible)" : "activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void Subscribe() override { Note("subscribe"); }
    void Unsubscribe() override { Note("unsubscribe"); }
    void PerFrameProcess(float) override { Note("frame"); }
    void PerSecondProcess() override { Note("second"); }
    void FixedUpdateProcess() override { Note("fixed"); }
};
class ScreenA : public ProbeScreen {
    ENG_COMPONENT("ScreenA")
};
class ScreenB : public ProbeScreen {
    ENG_COMPONENT("ScreenB")
};
class ScreenC : public ProbeScreen {
    ENG_COMPONENT("ScreenC")
};

struct ScreensFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::ComponentRegistry types;
    eng::LogCapture log;
    std::vector<std::string> steps;
    game::ScreensSystem* screens = nullptr;
    ScreenA* a = nullptr;
    ScreenB* b = nullptr;

    void SetUp() override {
        g_steps = &steps;
        types.Register<game::ScreensSystem>();
        types.Register<ScreenA>();
        types.Register<ScreenB>();
        eng::SceneLoader loader(tw.world, types);
        ASSERT_TRUE(loader.LoadText(R"({"format": 1, "objects": [{"name": "Screens", "components": [
            {"type": "ScreensSystem", "fields": {"_screens": ["Screens/A", "Screens/B"]}}], "children": [
            {"name": "A", "active": false, "components": [{"type": "ScreenA"}]},
            {"name": "B", "active": false, "components": [{"type": "ScreenB"}]}]}]})",
                                    "screens.json"));
        // The screens are fetched through the system and not by path, so a non-null a and b also
        // show that the entries of _screens led to the loaded components.
        screens = tw.world.Find("Screens")->GetComponent<game::ScreensSystem>();
        a = screens->GetScreen<ScreenA>();
        b = screens->GetScreen<ScreenB>();
        ASSERT_TRUE(a && b);
    }
    void Tick() {
        screens->PerFrameProcess(0.1f);
        screens->PerSecondProcess();
        screens->FixUpdateProcess();
    }
};

TEST_F(ScreensFixture, ActivationOrderRefreshesBeforeListeningAndShowingAndSwapsScreensCleanly) {
    Tick();
    EXPECT_TRUE(steps.empty());  // no active screen: no ticks

    screens->ActivateScreen(a);
    EXPECT_EQ(steps, (std::vector<std::string>{"A activate", "A subscribe"}));
    EXPECT_TRUE(a->Object().ActiveSelf());
    steps.clear();
    Tick();
    EXPECT_EQ(steps, (std::vector<std::string>{"A frame", "A second", "A fixed"}));

    steps.clear();
    screens->ActivateScreen(b);
    // The old screen is left completely before the new one starts: A drops its subscriptions
    // before B takes any, so the two never listen at the same time.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"A deactivate", "A unsubscribe", "B activate", "B subscribe"}));
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_EQ(screens->ActiveScreen(), b);

    // Back and forth: each activation subscribes exactly once.
    steps.clear();
    screens->ActivateScreen(a);
    // After this call no screen is active, so the next activation of A must not add another "A
    // deactivate".
    screens->DeactivateScreen(a);
    screens->ActivateScreen(a);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"B deactivate", "B unsubscribe", "A activate", "A subscribe",
                                        "A deactivate", "A unsubscribe", "A activate", "A subscribe"}));

    // A forced hide switches the object off and leaves the screen active, ticking.
    steps.clear();
    a->ForceHide();
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_EQ(screens->ActiveScreen(), a);
    Tick();
    // The three steps are the frame, second and fixed notes. The list was cleared before the
    // forced hide, so a deactivate or unsubscribe caused by it would raise the count above 3.
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(ScreensFixture, WrongActivationsWarnAndChangeNothing) {
    struct Case {
        const char* name;
        bool activateA;  // else deactivate
        game::GameScreen* target;
        const char* warning;
    };
    screens->ActivateScreen(a);
    steps.clear();
    const Case cases[] = {
        {"a second activation", true, nullptr, "Screen 'A' is already active"},
        {"deactivating another screen", false, nullptr,
         "DeactivateScreen. Wrong screen. Screen to deactivate: 'B'. Active screen: 'A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls are refused, so A stays active for the next row and the list needs no
        // clearing between rows.
        if (c.activateA)
            screens->ActivateScreen(a);
        else
            screens->DeactivateScreen(b);
        EXPECT_TRUE(log.Contains(c.warning)) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(screens->ActiveScreen(), a);
        EXPECT_TRUE(steps.empty());
    }
    screens->DeactivateScreen(a);
    // The first call ends A properly; this one finds no active screen, which the warning spells as
    // 'None'.
    screens->DeactivateScreen(a);
    EXPECT_TRUE(
        log.Contains("DeactivateScreen. Wrong screen. Screen to deactivate: 'A'. Active screen: 'None'"));
    // A screen type that is not in the list: the collection's error and no screen.
    EXPECT_EQ(screens->GetScreen<ScreenC>(), nullptr);
    bool reported = false;
    // Matches only the tail of the message, so whatever stands before the type name, such as a
    // namespace, does not matter.
    for (const std::string& line : log.Texts())
        reported |= line.find("ScreenC' is not found") != std::string::npos;
    EXPECT_TRUE(reported) << ::testing::PrintToString(log.Texts());
}

TEST(ScreensSystemTest, OnlyTheThreeGameplayModesUseTheHeadsUpDisplay) {
    struct Case {
        int type;
        bool uses;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(game::ScreensSystem::IsUsingMainGameplayScreen(static_cast<game::GameplayType>(c.type)),
                  c.uses);
    }
}

}  // namespace
