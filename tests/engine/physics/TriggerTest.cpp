#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Trace = std::vector<std::string>;

class Recorder : public eng::Component, public eng::TriggerListener {
    ENG_COMPONENT("Recorder")
public:
    explicit Recorder(Trace& trace) : _trace(trace) {}
    void OnTriggerEnter(eng::Collider& other) override {
        _trace.push_back(Object().Name() + " enter " + other.Object().Name());
    }
    void OnTriggerExit(eng::Collider& other) override {
        _trace.push_back(Object().Name() + " exit " + other.Object().Name());
    }

private:
    Trace& _trace;
};

// A trigger zone at the origin and a diver (a moving body) outside it; one fixed step per frame.
struct DiverScene : PhysicsScene {
    Trace trace;
    eng::BoxCollider* zone = nullptr;
    eng::SphereCollider* diver = nullptr;

    DiverScene() {
        zone = &Box("Zone", {0, 0, 0}, {4, 4, 4});
        zone->SetIsTrigger(true);
        zone->Object().AddComponent<Recorder>(trace);
        diver = &Sphere("Diver", {-10, 0, 0}, 0.5f);
        diver->Object().AddComponent<eng::KinematicBody>();
        diver->Object().AddComponent<Recorder>(trace);
    }
    // Objects still report exits as they go, so they go while the trace exists.
    ~DiverScene() {
        for (eng::SceneObject* root : tw.world.Roots()) tw.world.DestroyImmediate(root);
    }
    void Step() { tw.Frames(1, 0.02f); }
    void MoveDiver(float x) { diver->Object().GetTransform().SetPosition({x, 0, 0}); }
    Trace Take() {
        Trace taken;
        taken.swap(trace);
        return taken;
    }
};

struct TriggerContactTest : ::testing::Test, DiverScene {};

TEST_F(TriggerContactTest, EntersOnceStaysSilentAndExitsOnLeaving) {
    Step();
    EXPECT_EQ(Take(), Trace{});
    MoveDiver(-2.4f);  // the sphere reaches the zone's face
    Step();
    EXPECT_EQ(Take(), (Trace{"Zone enter Diver", "Diver enter Zone"}));
    MoveDiver(0.0f);
    Step();
    Step();
    EXPECT_EQ(Take(), Trace{});
    MoveDiver(2.6f);
    Step();
    EXPECT_EQ(Take(), (Trace{"Zone exit Diver", "Diver exit Zone"}));
    // Through and out between two steps: nothing was ever in contact at a step.
    MoveDiver(10.0f);
    Step();
    EXPECT_EQ(Take(), Trace{});
}

TEST_F(TriggerContactTest, ExitsAtOnceWhenEitherSideIsSwitchedOffOrDestroyed) {
    MoveDiver(0.0f);
    Step();
    Take();

    diver->SetEnabled(false);
    EXPECT_EQ(Take(), (Trace{"Zone exit Diver", "Diver exit Zone"}));
    diver->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Trace{"Zone enter Diver", "Diver enter Zone"}));

    // The deactivated side's own listeners are asleep and hear nothing.
    zone->Object().SetActive(false);
    EXPECT_EQ(Take(), (Trace{"Diver exit Zone"}));
    zone->Object().SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Trace{"Zone enter Diver", "Diver enter Zone"}));

    tw.world.Destroy(&diver->Object());
    EXPECT_EQ(Take(), Trace{});  // destruction waits for the end of the frame
    Step();
    EXPECT_EQ(Take(), (Trace{"Zone exit Diver", "Diver exit Zone"}));
    Step();
    EXPECT_EQ(Take(), Trace{});
}

// The diver holds still, so its contacts are found again only around what changed near it: each way the
// other side can change still makes the contact start or end.
TEST(TriggerContactCacheTest, AStillDiverHearsEveryChangeAroundIt) {
    struct Case {
        const char* name;
        std::function<void(DiverScene&)> change;
        Trace expected;
    };
    const auto zoneTo = [](float x) {
        return [x](DiverScene& t) { t.zone->Object().GetTransform().SetPosition({x, 0, 0}); };
    };
    const Case cases[] = {
        {"zone moved onto the diver", zoneTo(-10.0f), {"Zone enter Diver", "Diver enter Zone"}},
        {"zone set where it was", zoneTo(0.0f), {}},
        {"zone's parent moved onto the diver",
         [](DiverScene& t) {
             auto& carrier = t.Place("Carrier", {0, 0, 0});
             t.zone->Object().SetParent(&carrier);
             t.Step();
             carrier.GetTransform().SetPosition({-10, 0, 0});
         },
         {"Zone enter Diver", "Diver enter Zone"}},
        {"zone grown over the diver", [](DiverScene& t) { t.zone->SetSize({24, 4, 4}); },
         {"Zone enter Diver", "Diver enter Zone"}},
        {"a new trigger made on the diver",
         [](DiverScene& t) {
             auto& patch = t.Box("Patch", {-10, 0, 0}, {2, 2, 2});
             patch.SetIsTrigger(true);
             patch.Object().AddComponent<Recorder>(t.trace);
         },
         {"Patch enter Diver", "Diver enter Patch"}},
        {"a solid box on the diver turned into a trigger",
         [](DiverScene& t) {
             auto& patch = t.Box("Patch", {-10, 0, 0}, {2, 2, 2});
             patch.Object().AddComponent<Recorder>(t.trace);
             t.Step();
             patch.SetIsTrigger(true);
         },
         {"Patch enter Diver", "Diver enter Patch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiverScene t;
        t.Step();
        t.Step();
        c.change(t);
        t.Step();
        EXPECT_EQ(t.Take(), c.expected);
        t.Step();
        EXPECT_EQ(t.Take(), Trace{}) << "a contact heard twice";
    }
}

TEST(TriggerContactCacheTest, AStillDiverHearsTheExitWhenTheOtherSideChanges) {
    struct Case {
        const char* name;
        std::function<void(DiverScene&)> change;
    };
    const Case cases[] = {
        {"zone moved away", [](DiverScene& t) { t.zone->Object().GetTransform().SetPosition({30, 0, 0}); }},
        {"zone shrunk away from the diver", [](DiverScene& t) { t.zone->SetCenter({20, 0, 0}); }},
        {"zone no longer a trigger", [](DiverScene& t) { t.zone->SetIsTrigger(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiverScene t;
        t.MoveDiver(0.0f);
        t.Step();
        t.Step();
        EXPECT_EQ(t.Take(), (Trace{"Zone enter Diver", "Diver enter Zone"}));
        c.change(t);
        t.Step();
        EXPECT_EQ(t.Take(), (Trace{"Zone exit Diver", "Diver exit Zone"}));
        t.Step();
        EXPECT_EQ(t.Take(), Trace{});
    }
}

TEST_F(TriggerContactTest, OnlyPairsWithAMovingBodyAndATriggerMakeContact) {
    // A static box inside the zone: no body, so no contact.
    Box("Rock", {0, 0, 0}, {1, 1, 1}).Object().AddComponent<Recorder>(trace);
    // Two solid colliders of moving bodies: no trigger, so no contact.
    auto& other = Sphere("OtherDiver", {-10, 0, 0.5f}, 0.5f);
    other.Object().AddComponent<eng::KinematicBody>();
    other.Object().AddComponent<Recorder>(trace);
    Step();
    EXPECT_EQ(Take(), Trace{});

    // A disabled body does not move as far as contacts go.
    diver->Object().GetComponent<eng::KinematicBody>()->SetEnabled(false);
    MoveDiver(0.0f);
    Step();
    EXPECT_EQ(Take(), Trace{});
    diver->Object().GetComponent<eng::KinematicBody>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Trace{"Zone enter Diver", "Diver enter Zone"}));

    // A walker's controller is a moving body of its own, and a child's collider moves with its body.
    auto& walker = Place("Walker", {10, 0, 0});
    walker.AddComponent<eng::CharacterController>();
    auto& hand = Place("Hand", {10, 0, 0});
    hand.SetParent(&walker);
    hand.AddComponent<eng::SphereCollider>().SetIsTrigger(true);
    hand.AddComponent<Recorder>(trace);
    walker.GetTransform().SetPosition({0, 0, 0.8f});
    Step();
    // In the order the colliders joined; the trigger's side hears first.
    EXPECT_EQ(Take(), (Trace{"Zone enter Walker", "Zone enter Hand", "Hand enter Zone", "Hand enter Diver",
                             "Diver enter Hand", "Hand enter Rock", "Rock enter Hand"}));
}

// Listens and, on hearing the diver, switches the diver off at once.
class Bouncer : public eng::Component, public eng::TriggerListener {
    ENG_COMPONENT("Bouncer")
public:
    Bouncer(Trace& trace) : _trace(trace) {}
    void OnTriggerEnter(eng::Collider& other) override {
        _trace.push_back("bounce " + other.Object().Name());
        other.Object().SetActive(false);
    }

private:
    Trace& _trace;
};

TEST_F(TriggerContactTest, ListenersMaySwitchCollidersOffWhileTheyHear) {
    zone->Object().AddComponent<Bouncer>(trace);
    MoveDiver(0.0f);
    Step();
    EXPECT_EQ(Take(), (Trace{"Zone enter Diver", "bounce Diver", "Zone exit Diver"}));
    diver->Object().SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Trace{"Zone enter Diver", "bounce Diver", "Zone exit Diver"}));
}

TEST_F(TriggerContactTest, MovingTriggersMeetStaticColliders) {
    // A flock's trigger moved by code: it meets the still diver, whose collider is solid.
    auto& flock = Sphere("Flock", {20, 0, 0}, 2.0f, eng::Layers::Fish);
    flock.SetIsTrigger(true);
    flock.Object().AddComponent<eng::KinematicBody>();
    flock.Object().AddComponent<Recorder>(trace);
    diver->Object().GetComponent<eng::KinematicBody>()->SetEnabled(false);
    diver->SetTag("Player");
    Step();
    EXPECT_EQ(Take(), Trace{});
    flock.Object().GetTransform().SetPosition({-11, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Trace{"Flock enter Diver", "Diver enter Flock"}));
    EXPECT_TRUE(diver->CompareTag("Player"));
}

}  // namespace
}  // namespace physics_test
