#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace {

using Trace = std::vector<std::string>;

class Traced : public eng::Component {
    ENG_COMPONENT("Traced")
public:
    Traced(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

protected:
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update(float) override { Add("Update"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void LateUpdate(float) override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Add("Quit"); }

private:
    void Add(const char* hook) { _trace.push_back(_name + "." + hook); }
    Trace& _trace;
    std::string _name;
};

TEST(WorldTest, HooksRunInEngineOrder) {
    Trace trace;  // outlives the world, whose teardown still runs hooks
    testing_support::TestWorld tw;
    tw.world.GetClock().SetFixedDeltaTime(0.02f);
    tw.world.CreateObject("A").AddComponent<Traced>(trace, "a");
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable"}));
    trace.clear();
    tw.driver.Frame(0.02f);
    EXPECT_EQ(trace, (Trace{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    trace.clear();
    tw.driver.SetApplicationPaused(true);
    tw.driver.SetApplicationPaused(true);  // no second notice
    tw.driver.SetApplicationPaused(false);
    tw.driver.Quit();
    tw.driver.Quit();
    EXPECT_EQ(trace, (Trace{"a.Pause", "a.Resume", "a.Quit"}));
    EXPECT_TRUE(tw.driver.QuitRequested());
}

TEST(WorldTest, InactiveObjectsSleepUntilActivated) {
    Trace trace;  // outlives the world, whose teardown still runs hooks
    testing_support::TestWorld tw;
    auto& parent = tw.world.CreateObject("Parent");
    parent.SetActive(false);
    auto& child = tw.world.CreateObject("Child", &parent);
    child.AddComponent<Traced>(trace, "c");
    tw.Frames(1);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    tw.Frames(1);
    parent.SetActive(false);
    // The second frame completes the first 20 ms fixed step.
    EXPECT_EQ(trace, (Trace{"c.Awake", "c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate",
                            "c.OnDisable"}));
}

// Only Update is its own; the other frame hooks are the empty defaults, which the passes may skip.
class UpdatesOnly : public eng::Component {
    ENG_COMPONENT("UpdatesOnly")
public:
    UpdatesOnly(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

protected:
    void Start() override { _trace.push_back(_name + ".Start"); }
    void Update(float) override { _trace.push_back(_name + ".Update"); }

private:
    Trace& _trace;
    std::string _name;
};

TEST(WorldTest, PassesKeepTheOrderOfAddingWhateverOrderObjectsWakeIn) {
    Trace trace;  // outlives the world, whose teardown still runs hooks
    testing_support::TestWorld tw;
    tw.world.GetClock().SetFixedDeltaTime(0.02f);
    auto& asleep = tw.world.CreateObject("Asleep");
    asleep.SetActive(false);
    auto& first = tw.world.CreateObject("First", &asleep);
    first.AddComponent<UpdatesOnly>(trace, "first");
    auto& second = tw.world.CreateObject("Second");
    second.AddComponent<Traced>(trace, "second");
    auto& third = tw.world.CreateObject("Third");
    third.AddComponent<UpdatesOnly>(trace, "third");
    tw.driver.Frame(0.02f);
    tw.driver.Frame(0.02f);
    // Active in the hierarchy follows a new parent down the subtree.
    auto& moved = tw.world.CreateObject("Moved", &third);
    third.SetActive(false);
    EXPECT_FALSE(moved.ActiveInHierarchy());
    moved.SetParent(&second);
    EXPECT_TRUE(moved.ActiveInHierarchy());
    trace.clear();
    // The first object wakes last, yet starts and updates before the others, as it was added first.
    asleep.SetActive(true);
    third.SetActive(true);
    tw.driver.Frame(0.02f);
    EXPECT_EQ(trace, (Trace{"first.Start", "second.FixedUpdate", "first.Update",
                            "second.Update", "third.Update", "second.LateUpdate"}));
    trace.clear();
    // Disabled and enabled again, a component is started no second time.
    first.Components().front()->SetEnabled(false);
    tw.driver.Frame(0.02f);
    first.Components().front()->SetEnabled(true);
    tw.driver.Frame(0.02f);
    EXPECT_EQ(trace, (Trace{"second.FixedUpdate", "second.Update", "third.Update", "second.LateUpdate",
                            "second.FixedUpdate", "first.Update", "second.Update", "third.Update",
                            "second.LateUpdate"}));
}

// Its Update runs a given action, for hooks that wake or put to sleep other components in the middle of a pass.
class Acting : public eng::Component {
    ENG_COMPONENT("Acting")
public:
    Acting(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
    std::function<void()> action;

protected:
    void Update(float) override {
        _trace.push_back(_name + ".Update");
        if (action) action();
    }

private:
    Trace& _trace;
    std::string _name;
};

TEST(WorldTest, AHookThatWakesOrStopsOthersMidPassKeepsTheirTurnsInOrder) {
    Trace trace;  // outlives the world, whose teardown still runs hooks
    testing_support::TestWorld tw;
    auto& early = tw.world.CreateObject("Early");
    early.AddComponent<UpdatesOnly>(trace, "early");
    auto& actor = tw.world.CreateObject("Actor").AddComponent<Acting>(trace, "actor");
    auto& late = tw.world.CreateObject("Late");
    late.AddComponent<UpdatesOnly>(trace, "late");
    auto& stopped = tw.world.CreateObject("Stopped");
    stopped.AddComponent<UpdatesOnly>(trace, "stopped");
    tw.Frames(1);
    early.SetActive(false);
    late.SetActive(false);
    tw.Frames(1);
    trace.clear();
    // Woken by a hook before it in the order: this frame still. Woken after it had its place: next frame.
    // Put to sleep before its turn: skipped.
    actor.action = [&] {
        early.SetActive(true);
        late.SetActive(true);
        stopped.SetActive(false);
        actor.action = nullptr;
    };
    tw.Frames(1);
    EXPECT_EQ(trace, (Trace{"actor.Update", "late.Update"}));
    trace.clear();
    tw.Frames(1);
    EXPECT_EQ(trace, (Trace{"early.Update", "actor.Update", "late.Update"}));
}

TEST(WorldTest, DestroyWaitsForTheEndOfTheFrame) {
    Trace trace;  // outlives the world, whose teardown still runs hooks
    testing_support::TestWorld tw;
    auto& root = tw.world.CreateObject("Root");
    tw.world.CreateObject("Leaf", &root).AddComponent<Traced>(trace, "leaf");
    tw.Frames(1);
    trace.clear();
    tw.world.Destroy(&root);
    EXPECT_EQ(tw.world.ObjectCount(), 2u);
    tw.Frames(1);
    EXPECT_EQ(tw.world.Find("Root/Leaf"), nullptr);
    EXPECT_EQ(tw.world.ObjectCount(), 0u);
    // Marked objects take no further part in the frame.
    EXPECT_EQ(trace, (Trace{"leaf.OnDisable", "leaf.OnDestroy"}));
}

TEST(WorldTest, PersistentObjectsSurviveANewScene) {
    testing_support::TestWorld tw;
    auto& keep = tw.world.CreateObject("Keep");
    tw.world.CreateObject("KeepChild", &keep);
    tw.world.CreateObject("Drop");
    tw.world.DontDestroyOnLoad(&keep);
    tw.world.BeginScene("Next");
    EXPECT_NE(tw.world.Find("Keep/KeepChild"), nullptr);
    EXPECT_EQ(tw.world.Find("Drop"), nullptr);
    EXPECT_TRUE(tw.world.Find("Keep/KeepChild")->IsPersistent());
}

TEST(WorldTest, TransformFollowsTheParentAndKeepsWorldPoseOnReparent) {
    testing_support::TestWorld tw;
    auto& parent = tw.world.CreateObject("P");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    auto& child = tw.world.CreateObject("C");
    child.GetTransform().SetPosition({10, 0, 5});
    child.SetParent(&parent);
    const eng::Vector3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    // +Z forward turned 90 degrees about Y points to +X.
    const eng::Vector3 forward = parent.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    const eng::Vector3 euler = eng::Transform::ToEuler(eng::Transform::FromEuler({30, 40, 50}));
    EXPECT_NEAR(euler.x, 30.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 40.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 50.0f, 1e-3f);
}

}  // namespace
