/*
 * Checks which button the widget shows for a target, which target the interact key or a click
 * reaches, and which sound goes with it. The fixture loads a canvas with the buttons, an audio
 * object and an input object, then joins them through Init. From there a test passes a target list
 * to SetInteractable, raises an input event or clicks, and reads the effect from the shared
 * interactions list, the buttons' active flags or the audio recorder.
 */
#include "Scripts/Game/UI/Controls/InteractableButtonsWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Interaction/IInteractable.h"
#include "engine/audio/Audio.h"
#include "tests/Scripts/Game/UI/Controls/ControlsTestScene.h"

namespace {

using game::InteractableUIType;

// An interactable that records its name instead of acting. The log is borrowed and has to outlive
// the target. SelfObject returns null, so the tests run with no scene object behind the target.
struct Target : game::IInteractable {
    InteractableUIType type;
    std::string name;
    std::vector<std::string>* log;
    Target(InteractableUIType type, std::string name, std::vector<std::string>* log)
        : type(type), name(std::move(name)), log(log) {}
    InteractableUIType UIType() const override { return type; }
    eng::SceneObject* SelfObject() const override { return nullptr; }
    void Interact() override { log->push_back(name); }
};

// Buttons are 80 units wide and set 100 apart: Use at x 100 covers 60 to 140 and Catch at 200
// covers 160 to 240, so a click at a button's centre reaches no neighbour. The _button path
// repeats the name, which ties the InteractableButton to the GameButton on the same object.
std::string Button(const char* name, float x) {
    return std::string(R"({"name": ")") + name + R"(", "components": [)" + ui_test::Rect(x, 100, 80, 80) +
           R"(, {"type": "Image"}, {"type": "GameButton"}, {"type": "InteractableButton", "fields": {"_button": "UI/Buttons/)" +
           name + R"("}}]})";
}

struct WidgetTest : ::testing::Test {
    controls_test::ControlsScene scene;
    game::InteractableButtonsWidget* widget = nullptr;
    game::GameInput* input = nullptr;
    std::vector<std::string> interactions;

    void SetUp() override {
        // GameInput is not among the types the scene's constructor registers, so it is added
        // before Load meets it in the JSON.
        scene.types.Register<game::GameInput>();
        // The substr call applies to the CanvasWith result alone: it drops that array's opening
        // bracket, so the canvas continues the list opened here and its closing bracket ends the
        // whole list. Audio and Input thus become siblings of the canvas.
        scene.Load(
            R"([)" + controls_test::ControlsScene::AudioObject() +
            R"(, {"name": "Input", "components": [{"type": "GameInput"}]}, )" +
            ui_test::CanvasWith(R"([{"name": "Buttons", "components": [{"type": "RectTransform", "fields": {
                   "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}},
                   {"type": "InteractableButtonsWidget", "fields": {"_defaultUseButton": "UI/Buttons/Use",
                   "_catchFishButton": "UI/Buttons/Catch", "_enterButton": "UI/Buttons/Enter",
                   "_scanButton": "UI/Buttons/Scan", "_notAvailableButton": "UI/Buttons/NotAvailable",
                   "_newAreasLockedWarning": "UI/Buttons/Locked", "_catchFishSound": "Audio/Catch"}}],
                   "children": [)" +
                                Button("Use", 100) + ", " + Button("Catch", 200) + ", " +
                                Button("Enter", 300) + ", " + Button("Scan", 400) + R"(,
                   {"name": "NotAvailable", "components": [{"type": "RectTransform"}, {"type": "GameButton"}]},
                   {"name": "Locked", "components": [{"type": "RectTransform"}]}]}])")
                .substr(1));
        widget = &scene.Get<game::InteractableButtonsWidget>("Buttons");
        input = scene.world.Find("Input")->GetComponent<game::GameInput>();
        widget->Init(scene.world.Find("Audio")->GetComponent<game::AudioSystem>(), input, nullptr, false);
        scene.Frames(1);
    }
    bool Shown(const char* name) { return scene.Object(std::string("Buttons/") + name).ActiveSelf(); }
    // Clip names of the voices recorded since the last Clear, in the recorder's order.
    std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        for (const auto& voice : scene.world.Service<eng::Audio>().Recorder().Voices())
            clips.push_back(voice.clip);
        return clips;
    }
};

TEST_F(WidgetTest, EachTargetKindShowsItsButtonAndInitStartsWithNothingShown) {
    for (const char* name : {"Use", "Catch", "Enter", "Scan", "NotAvailable", "Locked"})
        EXPECT_FALSE(Shown(name));
    struct Case {
        InteractableUIType type;
        const char* shown;  // nullptr: nothing
    };
    // The cases share one widget, so a step also checks that the button of the step before is
    // hidden again. Mining, Use and DrillingRig fall on the same button, and 42 matches none of
    // the kinds listed before it.
    const Case cases[] = {
        {InteractableUIType::Mining, "Use"},
        {InteractableUIType::Use, "Use"},
        {InteractableUIType::DrillingRig, "Use"},
        {InteractableUIType::Catch, "Catch"},
        {InteractableUIType::Enter, "Enter"},
        {InteractableUIType::NotAvailable, "NotAvailable"},
        {InteractableUIType::LockedArea, "Locked"},
        // No scan system can scan it yet: no scan button.
        {InteractableUIType::Scan, nullptr},
        {InteractableUIType::NotSet, nullptr},
        {static_cast<InteractableUIType>(42), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Target target(c.type, "t", &interactions);
        std::vector<game::IInteractable*> targets{&target};
        widget->SetInteractable(&targets);
        // Going through all six names catches a second button left on. The null test comes first
        // because a std::string must not be built from a null pointer.
        for (const char* name : {"Use", "Catch", "Enter", "Scan", "NotAvailable", "Locked"})
            EXPECT_EQ(Shown(name), c.shown && std::string(c.shown) == name) << name;
    }
    // The capture spans the whole loop, so this proves that the message was logged, not which kind
    // caused it.
    EXPECT_TRUE(scene.log.Contains("Interactable UI is not set."));
}

TEST_F(WidgetTest, InteractKeyTakesUseBeforeCatchBeforeEnterAndDoesNothingWithoutTargets) {
    // No list has been set yet, so the key must find nothing to act on.
    input->InteractableFiredEvent.Raise();
    EXPECT_TRUE(interactions.empty());

    Target enter(InteractableUIType::Enter, "enter", &interactions);
    Target fish(InteractableUIType::Catch, "fish", &interactions);
    Target use(InteractableUIType::Use, "use", &interactions);
    // The list runs opposite to the expected priority: taking the first entry would give enter,
    // while the widget has to pick use. Leaving out the winner each time then brings out fish and,
    // last, enter.
    std::vector<game::IInteractable*> targets{&enter, &fish, &use};
    widget->SetInteractable(&targets);
    input->InteractableFiredEvent.Raise();
    targets = {&enter, &fish};
    widget->SetInteractable(&targets);
    input->InteractableFiredEvent.Raise();
    targets = {&enter};
    widget->SetInteractable(&targets);
    input->InteractableFiredEvent.Raise();
    EXPECT_EQ(interactions, (std::vector<std::string>{"use", "fish", "enter"}));

    // A null list forgets the targets, and so does hiding the widget.
    widget->SetInteractable(nullptr);
    input->InteractableFiredEvent.Raise();
    // The list still holds enter here, so a widget that kept its targets after being hidden would
    // add a fourth entry to interactions.
    widget->SetInteractable(&targets);
    widget->SetWidgetVisibility(false);
    input->InteractableFiredEvent.Raise();
    input->ScanFiredEvent.Raise();
    EXPECT_EQ(interactions.size(), 3u);
}

// Use and Mining both map to the Use button, so the two targets compete for it. The later list
// entry wins, and (100, 100) is the centre of that button.
TEST_F(WidgetTest, TheLastTargetOfAKindIsTheOneItsButtonReaches) {
    Target first(InteractableUIType::Use, "first", &interactions);
    Target second(InteractableUIType::Mining, "second", &interactions);
    std::vector<game::IInteractable*> targets{&first, &second};
    widget->SetInteractable(&targets);
    scene.Click(eng::Vector2(100, 100));
    EXPECT_EQ(interactions, (std::vector<std::string>{"second"}));
}

TEST_F(WidgetTest, TheSoundFollowsTheTargetKindNotTheButton) {
    struct Case {
        InteractableUIType type;
        const char* sound;  // nullptr: none
    };
    // Mining and DrillingRig make the difference visible: the first test shows both on the Use
    // button, yet one plays Catch and the other Click.
    const Case cases[] = {
        {InteractableUIType::Use, "Click"},
        {InteractableUIType::Enter, "Click"},
        {InteractableUIType::DrillingRig, "Click"},
        // A med-kit station is a mining target behind the use button: the catch sound.
        {InteractableUIType::Mining, "Catch"},
        {InteractableUIType::Catch, "Catch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Voices of the previous case would otherwise stay in the list and break the comparison
        // with exactly one clip.
        scene.world.Service<eng::Audio>().Recorder().Clear();
        Target target(c.type, "t", &interactions);
        std::vector<game::IInteractable*> targets{&target};
        widget->SetInteractable(&targets);
        input->InteractableFiredEvent.Raise();
        scene.Frames(1);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{c.sound}));
    }
}

}  // namespace
