/*
 * Checks which wake and sleep hooks run, and in what order, when activation is suspended, the
 * world is changed and activation is resumed. Each case builds a fresh world with one sleeping and
 * one awake object, adds a new object while activation is held, and touches an older one.
 * Components write their hooks to a shared trace, which must stay empty until the resume and then
 * match the case's list.
 */
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

// Waking after held activation looks only at the objects made meanwhile, unless an older one was touched:
// every way of touching one must still wake it.
namespace {

using Trace = std::vector<std::string>;

// The trace is held by reference and shared by all the components of a case, so one list shows
// their relative order. It must outlive them.
class Wakes : public eng::Component {
    ENG_COMPONENT("Wakes")
public:
    Wakes(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

protected:
    void Awake() override { _trace.push_back(_name + ".Awake"); }
    void OnEnable() override { _trace.push_back(_name + ".OnEnable"); }
    void OnDisable() override { _trace.push_back(_name + ".OnDisable"); }

private:
    Trace& _trace;
    std::string _name;
};

TEST(SuspendedActivationTest, OlderObjectsTouchedWhileHeldWakeInCreationOrder) {
    struct Case {
        const char* name;
        // The cases pass generic lambdas, where the object types are deduced; that is why their
        // AddComponent and GetComponent calls need the template keyword.
        std::function<void(eng::World&, eng::SceneObject& sleeping, eng::SceneObject& awake, Trace&)> touch;
        Trace expected;
    };
    // Older objects come before the new one in each list. Moving the awake object under a sleeping
    // parent makes it inactive in the hierarchy, so it gets the same OnDisable as a component
    // switched off.
    const Case cases[] = {
        {"nothing older touched", [](auto&, auto&, auto&, Trace&) {}, {"new.Awake", "new.OnEnable"}},
        {"an older object switched on",
         [](auto&, auto& sleeping, auto&, Trace&) { sleeping.SetActive(true); },
         {"old.Awake", "old.OnEnable", "new.Awake", "new.OnEnable"}},
        {"an older object given a component",
         [](auto&, auto&, auto& awake, Trace& trace) { awake.template AddComponent<Wakes>(trace, "added"); },
         {"added.Awake", "added.OnEnable", "new.Awake", "new.OnEnable"}},
        {"an older component switched off",
         [](auto&, auto&, auto& awake, Trace&) { awake.template GetComponent<Wakes>()->SetEnabled(false); },
         {"kept.OnDisable", "new.Awake", "new.OnEnable"}},
        {"an older object moved under a sleeping one",
         [](auto&, auto& sleeping, auto& awake, Trace&) { awake.SetParent(&sleeping); },
         {"kept.OnDisable", "new.Awake", "new.OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so it is still alive when the world's teardown runs
        // OnDisable.
        Trace trace;
        testing_support::TestWorld tw;
        auto& sleeping = tw.world.CreateObject("Sleeping");
        // Put to sleep before it gets its component, so that "old" has not woken yet and its Awake
        // can appear only through the touch.
        sleeping.SetActive(false);
        sleeping.AddComponent<Wakes>(trace, "old");
        auto& awake = tw.world.CreateObject("Awake");
        awake.AddComponent<Wakes>(trace, "kept");
        // Drops the Awake and OnEnable that "kept" logged during the setup.
        trace.clear();
        tw.world.SuspendActivation();
        tw.world.CreateObject("New").AddComponent<Wakes>(trace, "new");
        c.touch(tw.world, sleeping, awake, trace);
        // Holding covers OnDisable as well as waking: switching "kept" off logs nothing until the
        // resume.
        EXPECT_EQ(trace, Trace{});
        tw.world.ResumeActivation();
        EXPECT_EQ(trace, c.expected);
        trace.clear();
        // An empty hold must find nothing left over from the first one.
        tw.world.SuspendActivation();
        tw.world.ResumeActivation();
        EXPECT_EQ(trace, Trace{}) << "woken twice";
    }
}

}  // namespace
