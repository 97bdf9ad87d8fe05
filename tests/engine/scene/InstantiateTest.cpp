/*
 * Checks that eng::Instantiate copies a scene object with its transform, active and enabled
 * states, children and component fields. The fixture registers two component types, loads a small
 * scene from JSON text and keeps a pointer to the object to copy. References in that scene come in
 * pairs, one to a part inside the copied object and one to an object outside it: the first must
 * move to the copy's own part, the second must stay as it was. A component records when it woke
 * and what it held by then.
 */
#include "engine/content/Instantiate.h"

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace {

class Mark : public eng::Component {
    ENG_COMPONENT("Mark")
};

// Carries a reference inside a list element, so the copy has to remap pointers that lie below a
// component's own fields and not just those at its top level.
struct Step {
    std::string name;
    std::vector<float> times;
    Mark* mark = nullptr;
    void VisitFields(eng::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("times", times);
        v.Field("mark", mark);
    }
};

class View : public eng::Component {
    ENG_COMPONENT("View")
public:
    int count = 0;
    double weight = 0.0;
    std::string label;
    eng::Vector4 color{0.0f};
    std::vector<std::string> tags;
    Mark* inner = nullptr;
    Mark* outer = nullptr;
    eng::SceneObject* innerObject = nullptr;
    eng::SceneObject* outerObject = nullptr;
    std::vector<Mark*> marks;
    std::vector<Step> steps;
    // Starts at -1, which the scene's count of 4 can't be confused with, so a hook that never ran
    // shows up.
    int countAtAwake = -1;
    int awakes = 0;

    // These names are the keys the scene text in SetUp uses under "fields"; the two must change
    // together.
    void VisitFields(eng::FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("weight", weight);
        v.Field("label", label);
        v.Field("color", color);
        v.Field("tags", tags);
        v.Field("inner", inner);
        v.Field("outer", outer);
        v.Field("innerObject", innerObject);
        v.Field("outerObject", outerObject);
        v.Field("marks", marks);
        v.Field("steps", steps);
    }

protected:
    void Awake() override {
        countAtAwake = count;
        ++awakes;
    }
};

class Unlisted : public eng::Component {
    ENG_COMPONENT("Unlisted")
};

struct InstantiateTest : ::testing::Test {
    testing_support::TestWorld tw;
    eng::ComponentRegistry types;
    eng::LogCapture log;
    eng::SceneObject* original = nullptr;

    void SetUp() override {
        // Registration comes before the load, because the loader finds a component's "type"
        // through this registry. Unlisted is left out on purpose for the last test.
        types.Register<Mark>();
        types.Register<View>();
        eng::SceneLoader loader(tw.world, types);
        ASSERT_TRUE(loader.LoadText(R"({"format": 1, "objects": [
            {"name": "Outside", "components": [{"type": "Mark"}]},
            {"name": "Holder", "children": [
              {"name": "Template", "active": false, "position": [1, 2, 3], "scale": [2, 2, 2], "components": [
                {"type": "View", "fields": {"count": 4, "weight": 0.25, "label": "toast", "color": [1, 0, 0, 1],
                  "tags": ["a", "b"], "inner": "Holder/Template/Child", "outer": "Outside",
                  "innerObject": "Holder/Template/Child", "outerObject": "Outside",
                  "marks": ["Holder/Template/Child", "Outside"],
                  "steps": [{"name": "s1", "times": [0.5, 1], "mark": "Holder/Template/Child"},
                            {"name": "s2", "mark": "Outside"}]}},
                {"type": "Mark", "enabled": false}],
                "children": [{"name": "Child", "components": [{"type": "Mark"}]}]}]}]})",
                                    "test.json"));
        original = tw.world.Find("Holder/Template");
    }
};

TEST_F(InstantiateTest, TheCopyHasTheFieldsAndPointsInsideReferencesAtItsOwnParts) {
    eng::SceneObject* parent = tw.world.Find("Holder");
    eng::SceneObject& copy = eng::Instantiate(*original, parent, types);
    EXPECT_EQ(copy.Parent(), parent);
    EXPECT_EQ(copy.Name(), "Template");
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), eng::Vector3(1, 2, 3));
    EXPECT_EQ(copy.GetTransform().LocalScale(), eng::Vector3(2, 2, 2));
    ASSERT_EQ(copy.Children().size(), 1u);
    eng::SceneObject* child = copy.Children()[0];
    Mark* childMark = child->GetComponent<Mark>();
    Mark* outside = tw.world.Find("Outside")->GetComponent<Mark>();

    View* view = copy.GetComponent<View>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->count, 4);
    EXPECT_EQ(view->weight, 0.25);
    EXPECT_EQ(view->label, "toast");
    EXPECT_EQ(view->color, eng::Vector4(1, 0, 0, 1));
    EXPECT_EQ(view->tags, (std::vector<std::string>{"a", "b"}));
    // childMark belongs to the new Child, so equality here proves the pointer was moved to the
    // copy. Outside lies beyond the copied tree, so original and copy share it.
    EXPECT_EQ(view->inner, childMark);
    EXPECT_EQ(view->outer, outside);
    EXPECT_EQ(view->innerObject, child);
    EXPECT_EQ(view->outerObject, tw.world.Find("Outside"));
    // A list may mix both kinds: the first element is remapped, the second kept, and their order
    // holds.
    EXPECT_EQ(view->marks, (std::vector<Mark*>{childMark, outside}));
    ASSERT_EQ(view->steps.size(), 2u);
    EXPECT_EQ(view->steps[0].name, "s1");
    EXPECT_EQ(view->steps[0].times, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(view->steps[0].mark, childMark);
    EXPECT_EQ(view->steps[1].mark, outside);
    // The second component keeps its switched-off state.
    ASSERT_EQ(copy.Components().size(), 2u);
    EXPECT_FALSE(copy.Components()[1]->Enabled());

    // The original is untouched and still points at its own parts.
    View* source = original->GetComponent<View>();
    EXPECT_EQ(source->inner, original->Children()[0]->GetComponent<Mark>());
    // Holder began with Template alone, so the copy makes two.
    EXPECT_EQ(parent->Children().size(), 2u);
}

TEST_F(InstantiateTest, TheCopyWakesWithItsFieldsFilledWhenSwitchedOn) {
    // A null parent makes the copy a root. It inherits Template's inactive state, which is why no
    // hook has run yet.
    eng::SceneObject& copy = eng::Instantiate(*original, nullptr, types);
    View* view = copy.GetComponent<View>();
    EXPECT_EQ(view->awakes, 0);
    copy.SetActive(true);
    EXPECT_EQ(view->awakes, 1);
    // Reading 4 and not the member's default 0 shows the fields were filled before Awake ran.
    EXPECT_EQ(view->countAtAwake, 4);
    EXPECT_EQ(copy.Parent(), nullptr);
}

TEST_F(InstantiateTest, AComponentTypeTheRegistryLacksIsLeftOutWithAnErrorLine) {
    // Adding the component in code works without a registry entry, so the gap is met when
    // Instantiate looks the type up.
    original->AddComponent<Unlisted>();
    eng::SceneObject& copy = eng::Instantiate(*original, nullptr, types);
    EXPECT_EQ(copy.GetComponent<Unlisted>(), nullptr);
    // One type that can't be made doesn't stop the copy: the object and its known components still
    // arrive.
    EXPECT_NE(copy.GetComponent<View>(), nullptr);
    EXPECT_TRUE(log.Contains("Instantiate. Holder/Template: unknown component type 'Unlisted' is left out"))
        << ::testing::PrintToString(log.Texts());
}

}  // namespace
