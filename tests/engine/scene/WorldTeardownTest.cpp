#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ObjectHandle.h"
#include "tests/support/TestWorld.h"

// Destroyed objects are unlinked at once and freed in one sweep when the destruction (or the pass it ran
// in) ends; what the hooks and the handles see must stay as if each were freed on the spot.
namespace {

using Trace = std::vector<std::string>;

class Goes : public eng::Component {
    ENG_COMPONENT("Goes")
public:
    Goes(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

protected:
    void OnDisable() override { _trace.push_back(_name + ".OnDisable"); }
    void OnDestroy() override {
        _trace.push_back(_name + ".OnDestroy objects=" + std::to_string(GetWorld().ObjectCount()));
    }

private:
    Trace& _trace;
    std::string _name;
};

TEST(WorldTeardownTest, TheWorldGoesRootByRootChildrenFirst) {
    Trace trace;
    {
        testing_support::TestWorld tw;
        auto& a = tw.world.CreateObject("A");
        a.AddComponent<Goes>(trace, "a");
        auto& a1 = tw.world.CreateObject("A1", &a);
        a1.AddComponent<Goes>(trace, "a1");
        tw.world.CreateObject("A2", &a).AddComponent<Goes>(trace, "a2");
        tw.world.CreateObject("B").AddComponent<Goes>(trace, "b");
        // A child made before its parent's root is still reached through the root.
        auto& early = tw.world.CreateObject("Early");
        early.AddComponent<Goes>(trace, "early");
        early.SetParent(&tw.world.CreateObject("Late"));
        tw.Frames(1);
    }
    EXPECT_EQ(trace, (Trace{"a2.OnDisable", "a2.OnDestroy objects=6", "a1.OnDisable", "a1.OnDestroy objects=5",
                            "a.OnDisable", "a.OnDestroy objects=4", "b.OnDisable", "b.OnDestroy objects=3",
                            "early.OnDisable", "early.OnDestroy objects=2"}));
}

// Destroys another object at once from its Update, and reads it back through a handle.
class Destroyer : public eng::Component {
    ENG_COMPONENT("Destroyer")
public:
    Destroyer(Trace& trace, eng::SceneObject& victim) : _trace(trace), _victim(&victim) {}

protected:
    void Update(float) override {
        if (!_victim.Get()) return;
        GetWorld().DestroyImmediate(_victim.Get());
        _trace.push_back(std::string("after: handle ") + (_victim.Get() ? "set" : "empty") + ", found " +
                         (GetWorld().Find("Victim") ? "yes" : "no") +
                         ", objects=" + std::to_string(GetWorld().ObjectCount()));
    }

private:
    Trace& _trace;
    eng::ObjectHandle _victim;
};

class Counts : public eng::Component {
    ENG_COMPONENT("Counts")
public:
    explicit Counts(Trace& trace) : _trace(trace) {}

protected:
    void Update(float) override { _trace.push_back("victim.Update"); }
    void OnDestroy() override { _trace.push_back("victim.OnDestroy"); }

private:
    Trace& _trace;
};

TEST(WorldTeardownTest, AnObjectDestroyedMidPassTakesNoFurtherTurnAndReadsAsGone) {
    Trace trace;
    testing_support::TestWorld tw;
    auto& victim = tw.world.CreateObject("Victim");
    tw.world.CreateObject("Killer").AddComponent<Destroyer>(trace, victim);
    // Added after the destroyer, so its turn in the pass comes later.
    victim.AddComponent<Counts>(trace);
    tw.world.CreateObject("VictimChild", &victim).AddComponent<Counts>(trace);
    tw.Frames(1);
    EXPECT_EQ(trace, (Trace{"victim.OnDestroy", "victim.OnDestroy", "after: handle empty, found no, objects=1"}));
    trace.clear();
    tw.Frames(2);
    EXPECT_EQ(trace, Trace{});
    EXPECT_EQ(tw.world.ObjectCount(), 1u);
    EXPECT_EQ(tw.world.Roots().size(), 1u);
}

TEST(WorldTeardownTest, ANewSceneFreesTheOldOneAndKeepsThePersistentOnes) {
    testing_support::TestWorld tw;
    for (int i = 0; i < 50; ++i) {
        auto& root = tw.world.CreateObject("R" + std::to_string(i));
        for (int j = 0; j < 20; ++j) tw.world.CreateObject("C" + std::to_string(j), &root);
    }
    auto& keep = tw.world.CreateObject("Keep");
    tw.world.DontDestroyOnLoad(&keep);
    tw.world.BeginScene("Next");
    EXPECT_EQ(tw.world.ObjectCount(), 1u);
    EXPECT_EQ(tw.world.Find("R3/C4"), nullptr);
    EXPECT_EQ(tw.world.Find("Keep"), &keep);
}

struct First {
    explicit First(eng::World&) {}
};
struct Second {
    explicit Second(eng::World& world) : world(world) {}
    // Gone before the service made before it.
    ~Second() { sawFirst = world.FindService<First>() != nullptr; }
    eng::World& world;
    static inline bool sawFirst = false;
};
struct Third {
    explicit Third(eng::World& world) : world(world) { world.Service<Second>(); }
    ~Third() { sawSecond = world.FindService<Second>() != nullptr; }
    eng::World& world;
    static inline bool sawSecond = false;
};

TEST(WorldTeardownTest, ServicesGoInTheReverseOfTheOrderTheyWereMade) {
    {
        testing_support::TestWorld tw;
        tw.world.Service<First>();
        tw.world.Service<Third>();  // makes Second on the way
        EXPECT_NE(tw.world.FindService<Second>(), nullptr);
    }
    EXPECT_TRUE(Third::sawSecond);
    EXPECT_TRUE(Second::sawFirst);
}

}  // namespace
