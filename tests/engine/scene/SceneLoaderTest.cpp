/*
 * Checks that the scene loader turns JSON text into live objects, and that a faulty text leaves
 * nothing behind but a precise message. The components declared here list their fields through
 * VisitFields, which the loader uses to match JSON keys to members. The fixture ties world,
 * registry and loader together and captures the log. Tests that load several texts share one
 * loader and world, so they clear the log and remove what loaded before the next text.
 */
#include "engine/content/SceneLoader.h"

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace {

class Target : public eng::Component {
    ENG_COMPONENT("Target")
public:
    int awakeSeenCount = -1;
};

struct Entry {
    std::string id;
    // The default of 1 is what an entry keeps when its text gives no amount.
    int amount = 1;
    void VisitFields(eng::FieldVisitor& v) {
        v.Field("id", id);
        v.Field("amount", amount);
    }
};

class Holder : public eng::Component {
    ENG_COMPONENT("Holder")
public:
    // Defaults differ from the values in the test text, so a field that was filled can be told
    // from one left alone: count is 7 here and 3 there.
    int count = 7;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "default";
    eng::Vector3 offset{1, 2, 3};
    Target* target = nullptr;
    eng::SceneObject* root = nullptr;
    std::vector<Target*> targets;
    std::vector<Entry> entries;
    int countAtAwake = -1;

    // The names passed here are the JSON keys and also appear in error paths such as
    // fields.entries[0].amnt. A key that matches none of them is refused as an unknown field.
    void VisitFields(eng::FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("flag", flag);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("target", target);
        v.Field("root", root);
        v.Field("targets", targets);
        v.Field("entries", entries);
    }

protected:
    void Awake() override { countAtAwake = count; }
};

enum class Mode { Off = 0, Slow = 1, Fast = 2 };

}  // namespace

// Gives the bounds that loading checks, here 0 to 2, which the error message repeats along with
// the enum's name. The unnamed namespace is closed around it so that the macro expands at global
// scope.
ENG_ENUM_RANGE(Mode, Off, Fast);

namespace {

class Switch : public eng::Component {
    ENG_COMPONENT("Switch")
public:
    Mode mode = Mode::Slow;
    void VisitFields(eng::FieldVisitor& v) override { v.Field("mode", mode); }
};

struct LoaderFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::ComponentRegistry registry;
    // Built from tw.world and registry, so both must stay declared above it. The types are
    // registered later, in the constructor body, which is early enough because loading starts in
    // the tests.
    eng::SceneLoader loader{tw.world, registry};
    eng::LogCapture log;

    LoaderFixture() {
        registry.Register<Target>();
        registry.Register<Holder>();
        registry.Register<Switch>();
    }
    Holder* LoadedHolder() {
        auto* object = tw.world.Find("Systems/Holder");
        // Gives null when the path or the component is missing, so a test can assert on it before
        // reading fields.
        return object ? object->GetComponent<Holder>() : nullptr;
    }
};

TEST_F(LoaderFixture, FillsFieldsResolvesReferencesAndKeepsDefaults) {
    // Holder refers to Targets, which comes later in the text, so references can't be resolved
    // until the objects they name exist. Targets is also inactive, which must not hide it from the
    // path lookup.
    const char* text = R"({"format": 1, "objects": [
      {"name": "Systems", "children": [
        {"name": "Holder", "position": [1, 2, 3], "components": [{"type": "Holder", "fields": {
           "count": 3, "flag": true, "target": "Targets/T1", "root": "Targets",
           "targets": ["Targets/T1", "Targets/T2", null],
           "entries": [{"id": "Stone", "amount": 4}, {"id": "Sand"}]}}]}]},
      {"name": "Targets", "active": false, "children": [
        {"name": "T1", "components": [{"type": "Target"}]},
        {"name": "T2", "components": [{"type": "Target"}]}]}]})";
    ASSERT_TRUE(loader.LoadText(text, "test.json")) << ::testing::PrintToString(loader.Errors());
    Holder* holder = LoadedHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->count, 3);
    EXPECT_EQ(holder->countAtAwake, 3);  // fields are in place before the first hook
    EXPECT_FLOAT_EQ(holder->speed, 1.5f);
    EXPECT_TRUE(holder->flag);
    EXPECT_EQ(holder->label, "default");
    EXPECT_EQ(holder->offset, eng::Vector3(1, 2, 3));
    EXPECT_EQ(holder->target, tw.world.Find("Targets/T1")->GetComponent<Target>());
    EXPECT_EQ(holder->root, tw.world.Find("Targets"));
    ASSERT_EQ(holder->targets.size(), 3u);
    // A null in a list keeps its slot: three entries in the text give three elements.
    EXPECT_EQ(holder->targets[2], nullptr);
    ASSERT_EQ(holder->entries.size(), 2u);
    EXPECT_EQ(holder->entries[0].amount, 4);
    EXPECT_EQ(holder->entries[1].id, "Sand");
    EXPECT_EQ(holder->entries[1].amount, 1);
    // This is the world position. It equals the local one because the parent, Systems, has no
    // position of its own in the text.
    EXPECT_EQ(holder->Object().GetTransform().Position(), eng::Vector3(1, 2, 3));
    EXPECT_FALSE(tw.world.Find("Targets/T1")->ActiveInHierarchy());
}

TEST_F(LoaderFixture, RejectsFaultsNamingFileAndField) {
    struct Case {
        const char* fields;
        const char* error;
    };
    // Values are not converted to fit: the string "3" and the number 1.5 are both refused for an
    // int. A reference can fail in two ways, by naming no object or by naming one without a
    // component of the field's type, and each has its own message.
    const Case cases[] = {
        {R"({"count": "3"})",
         "bad.json: objects[0].children[0].components[0].fields.count: expected a 32-bit integer"},
        {R"({"count": 1.5})",
         "bad.json: objects[0].children[0].components[0].fields.count: expected a 32-bit integer"},
        {R"({"speeed": 2})", "bad.json: objects[0].children[0].components[0].fields.speeed: unknown field"},
        {R"({"target": "Nowhere/T"})",
         "bad.json: objects[0].children[0].components[0].fields.target: no scene object 'Nowhere/T'"},
        {R"({"target": "Systems"})",
         "bad.json: objects[0].children[0].components[0].fields.target: scene object 'Systems' has no "
         "component of "
         "the field's type"},
        {R"({"offset": [1, 2]})",
         "bad.json: objects[0].children[0].components[0].fields.offset: expected an array of 3 numbers"},
        {R"({"entries": [{"id": "Stone", "amnt": 2}]})",
         "bad.json: objects[0].children[0].components[0].fields.entries[0].amnt: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The tail closes, from the inside out, the component, its list, Holder, the children,
        // Systems, the objects and the file.
        const std::string text = std::string(R"({"format": 1, "objects": [{"name": "Systems", "children": [
            {"name": "Holder", "components": [{"type": "Holder", "fields": )") +
                                 c.fields + "}]}]}]}";
        log.Clear();
        EXPECT_FALSE(loader.LoadText(text, "bad.json"));
        // Exactly one error, although the loader has already refused earlier cases, so the list
        // starts afresh with each load.
        ASSERT_EQ(loader.Errors().size(), 1u) << ::testing::PrintToString(loader.Errors());
        EXPECT_EQ(loader.Errors()[0], c.error);
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_EQ(tw.world.ObjectCount(), 0u);  // nothing of a rejected file stays
    }
}

TEST_F(LoaderFixture, RejectsUnknownTypesAndBrokenText) {
    EXPECT_FALSE(loader.LoadText(
        R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "types.json"));
    EXPECT_EQ(loader.Errors().at(0),
              "types.json: objects[0].components[0].type: unknown component type 'Nope'");
    EXPECT_FALSE(loader.LoadText(R"({"format": 1, "objects": [)", "cut.json"));
    ASSERT_EQ(loader.Errors().size(), 1u);
    // Faults in the text itself have no object path; the message has "text: " in its place,
    // followed by the parser's own wording.
    EXPECT_NE(loader.Errors()[0].find("cut.json: text: "), std::string::npos);
    EXPECT_NE(loader.Errors()[0].find("parse error"), std::string::npos);
    EXPECT_EQ(tw.world.ObjectCount(), 0u);
}

// Each object at `depth` levels holds one child, down to `levels`.
std::string NestedScene(std::size_t levels) {
    // For two levels this gives [{"name": "N", "children": [{"name": "N", "children": []}]}] as
    // the objects. The innermost list is empty, so the number of objects equals `levels`.
    std::string text = R"({"format": 1, "objects": )";
    for (std::size_t i = 0; i < levels; ++i) text += R"([{"name": "N", "children": )";
    text += "[]";
    for (std::size_t i = 0; i < levels; ++i) text += "}]";
    return text + "}";
}

TEST_F(LoaderFixture, LimitsHowDeepObjectsNest) {
    struct Case {
        std::size_t levels;
        bool loads;
    };
    // The first two cases sit on either side of the limit. The third is far beyond it and must end
    // in the same error, not in exhausted stack space.
    for (const Case& c : {Case{eng::SceneLoader::MaxDepth, true}, Case{eng::SceneLoader::MaxDepth + 1, false},
                          Case{100000, false}}) {
        SCOPED_TRACE(c.levels);
        log.Clear();
        EXPECT_EQ(loader.LoadText(NestedScene(c.levels), "deep.json"), c.loads);
        if (c.loads) {
            EXPECT_EQ(tw.world.ObjectCount(), c.levels);
            // The deepest object's world position walks every parent.
            std::string path = "N";
            // The path starts with one name, so it needs levels - 1 more to reach the deepest
            // object.
            for (std::size_t i = 1; i < c.levels; ++i) path += "/N";
            ASSERT_NE(tw.world.Find(path), nullptr);
            EXPECT_EQ(tw.world.Find(path)->GetTransform().Position(), eng::Vector3(0.0f));
            // Destroying the root takes the whole chain with it, which the next cases need in
            // order to find a count of 0.
            for (eng::SceneObject* root : {tw.world.Find("N")}) tw.world.DestroyImmediate(root);
            continue;
        }
        ASSERT_EQ(loader.Errors().size(), 1u);
        std::string where = "objects[0]";
        // The error names the child list of the deepest object allowed. With a limit of 256 that
        // is objects[0] followed by 255 times .children[0], then .children. The expected text
        // spells out 256, so changing MaxDepth means changing it as well.
        for (std::size_t i = 1; i < eng::SceneLoader::MaxDepth; ++i) where += ".children[0]";
        EXPECT_EQ(loader.Errors()[0],
                  "deep.json: " + where + ".children: objects nested deeper than 256 levels");
        EXPECT_TRUE(log.Contains(loader.Errors()[0]));
        EXPECT_EQ(tw.world.ObjectCount(), 0u);
    }
}

TEST_F(LoaderFixture, EnumFieldsTakeOnlyTheirEnumsValues) {
    struct Case {
        const char* value;
        bool loads;
        // Read just for cases that load; in the refused rows it is a filler.
        Mode mode;
    };
    // 0 and 2 are the ends of the range and 3 and -1 the nearest values outside it. 1.0 is refused
    // although it equals a valid value, because it is written as a real, and names such as "Fast"
    // are not accepted in place of numbers.
    const Case cases[] = {
        {"0", true, Mode::Off},          {"2", true, Mode::Fast},   {"3", false, Mode::Slow},
        {"999", false, Mode::Slow},      {"-1", false, Mode::Slow}, {"1.0", false, Mode::Slow},
        {"\"Fast\"", false, Mode::Slow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        log.Clear();
        const std::string text = std::string(R"({"format": 1, "objects": [{"name": "S", "components": [
            {"type": "Switch", "fields": {"mode": )") +
                                 c.value + "}}]}]}";
        EXPECT_EQ(loader.LoadText(text, "switch.json"), c.loads);
        if (c.loads) {
            ASSERT_NE(tw.world.Find("S"), nullptr);
            EXPECT_EQ(tw.world.Find("S")->GetComponent<Switch>()->mode, c.mode);
            // Without this, the next Find("S") could return the old object, and a refused case
            // would not count 0 objects.
            tw.world.DestroyImmediate(tw.world.Find("S"));
        } else {
            // Comparing the whole list also proves there is no second error.
            EXPECT_EQ(loader.Errors(),
                      std::vector<std::string>{"switch.json: objects[0].components[0].fields.mode: expected "
                                               "a value of Mode from 0 to 2"});
            EXPECT_EQ(tw.world.ObjectCount(), 0u);
        }
    }
}

}  // namespace
