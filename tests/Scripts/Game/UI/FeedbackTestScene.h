/*
 * Builds a small scene for testing toasts and flying items: a message system and an animation
 * system, the widgets they refer to, and an audio system. A test calls Build first, with its own
 * times if it needs them; until then the component pointers are null. Frames then moves time on in
 * fixed steps, and the helpers report the live views, their positions, the message sounds and the
 * button's animation.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/ComponentTypes.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/UI/Animations/FlyingItemsWidget.h"
#include "Scripts/Game/UI/Animations/UIAnimationsSystem.h"
#include "Scripts/Game/UI/Animations/UIFlyingItem.h"
#include "Scripts/Game/UI/Animations/UIFlyingText.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessageView.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesWidget.h"
#include "engine/audio/Audio.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"
#include "tests/support/TestWorld.h"

namespace feedback_test {

// The toast and flight widgets on a 1920x1080 canvas (canvas units are pixels, y up, the centre at 960, 540),
// with the audio system's shared sound source. Frames of 1/64 s, so that the flight times below land on
// whole frames.
struct FeedbackScene : ::testing::Test, testing_support::TestWorld {
    // The value 1/64 is exact in binary, so adding it up over these short times brings no
    // rounding: the default flight of 0.5 s takes 32 frames and the message time of 2 s takes 128.
    static constexpr float Dt = 1.0f / 64.0f;
    // Toasts start at (960, 440) and drift to (960, 740); the inventory button sits at (1720, 940).
    static constexpr eng::Vector2 RootPoint{960.0f, 440.0f};
    // The End object in Build lies 200 above the canvas centre, and 540 + 200 = 740. These points
    // have to change together with the offsets in the JSON.
    static constexpr eng::Vector2 EndPoint{960.0f, 740.0f};
    static constexpr eng::Vector2 DefaultStart{960.0f, 540.0f};
    // The button is anchored to the top right corner of the canvas: 1920 - 200 = 1720 and 1080 -
    // 140 = 940.
    static constexpr eng::Vector2 ButtonPoint{1720.0f, 940.0f};

    eng::ComponentRegistry registry;
    eng::LogCapture log;
    // These pointers refer to components that live in the world; Build fills them in.
    game::AudioSystem* audio = nullptr;
    game::ShortMessagesSystem* messages = nullptr;
    game::ShortMessagesWidget* messagesWidget = nullptr;
    game::UIAnimationsSystem* animations = nullptr;
    game::FlyingItemsWidget* flyingWidget = nullptr;

    // messageTime and flyingTime as the content sets them.
    void Build(float messageTime = 2.0f, float flyingTime = 0.5f) {
        // The loader turns type names into components through this registry, so the types go in
        // before the text is loaded.
        game::RegisterComponents(registry);
        // Doubled braces come out of fmt as single ones, while {full}, {messageTime} and
        // {flyingTime} are filled in. The templates are inactive and lie beside the Root objects,
        // so the view helpers do not count them. Button serves both as the point the flights refer
        // to and as the animation, whose Pulse clip takes the scale from 1 to 1.2 in 0.25 s, or 16
        // frames.
        const std::string text = fmt::format(R"({{"format": 1, "objects": [
          {{"name": "Audio", "components": [{{"type": "AudioSystem", "fields": {{
              "_soundSource": "Audio/SoundSource", "_shortMessageAudio": "Audio/ShortMessage"}}}}],
            "children": [
              {{"name": "SoundSource", "components": [{{"type": "AudioSource"}}]}},
              {{"name": "ShortMessage", "components": [{{"type": "AudioClip", "fields": {{"_length": 0.5}}}}]}}]}},
          {{"name": "Messages", "components": [{{"type": "ShortMessagesSystem",
              "fields": {{"_shortMessagesWidget": "Canvas/Toasts"}}}}]}},
          {{"name": "Animations", "components": [{{"type": "UIAnimationsSystem",
              "fields": {{"_flyingItemsWidget": "Canvas/Flights"}}}}]}},
          {{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
            {{"name": "Toasts", "components": [{full},
                {{"type": "ShortMessagesWidget", "fields": {{"_messageViewTemplate": "Canvas/Toasts/Template",
                  "_messagesRoot": "Canvas/Toasts/Root", "_endPoint": "Canvas/Toasts/End",
                  "_messageTime": {messageTime}}}}}],
              "children": [
                {{"name": "Root", "components": [{{"type": "RectTransform",
                    "fields": {{"_anchoredPosition": [0, -100], "_sizeDelta": [0, 0]}}}}]}},
                {{"name": "End", "components": [{{"type": "RectTransform",
                    "fields": {{"_anchoredPosition": [0, 200], "_sizeDelta": [0, 0]}}}}]}},
                {{"name": "Template", "active": false, "components": [{{"type": "RectTransform",
                    "fields": {{"_anchoredPosition": [300, 300], "_sizeDelta": [900, 80]}}}},
                    {{"type": "ShortMessageView", "fields": {{"_messageLabel": "Canvas/Toasts/Template/Label"}}}}],
                  "children": [{{"name": "Label", "components": [{full}, {{"type": "TextLabel",
                    "fields": {{"_text": "template"}}}}]}}]}}]}},
            {{"name": "Flights", "components": [{full},
                {{"type": "FlyingItemsWidget", "fields": {{"_flyingTime": {flyingTime},
                  "_flyingItemTemplate": "Canvas/Flights/ItemTemplate",
                  "_flyingTextTemplate": "Canvas/Flights/TextTemplate",
                  "_flyingItemsRoot": "Canvas/Flights/Root",
                  "_defaultFlyingItemStartPoint": "Canvas/Flights/DefaultStart",
                  "_inventoryButtonPoint": "Canvas/Flights/Button",
                  "_inventoryButtonAnimation": "Canvas/Flights/Button"}}}}],
              "children": [
                {{"name": "Root", "components": [{full}]}},
                {{"name": "DefaultStart", "components": [{{"type": "RectTransform",
                    "fields": {{"_sizeDelta": [0, 0]}}}}]}},
                {{"name": "Button", "components": [{{"type": "RectTransform", "fields": {{
                    "_anchorMin": [1, 1], "_anchorMax": [1, 1], "_anchoredPosition": [-200, -140]}}}},
                  {{"type": "LegacyAnimation", "fields": {{"_clips": [{{"_name": "Pulse", "_length": 0.25,
                    "_curves": [{{"_property": "scale", "_keys": [{{"_time": 0, "_value": [1, 1, 1, 0]}},
                      {{"_time": 0.25, "_value": [1.2, 1.2, 1, 0]}}]}}]}}]}}}}]}},
                {{"name": "ItemTemplate", "active": false, "components": [{{"type": "RectTransform"}},
                    {{"type": "Image"}}, {{"type": "UIFlyingItem", "fields": {{"_icon": "Canvas/Flights/ItemTemplate"}}}}]}},
                {{"name": "TextTemplate", "active": false, "components": [{{"type": "RectTransform"}},
                    {{"type": "TextLabel"}}, {{"type": "UIFlyingText",
                      "fields": {{"_text": "Canvas/Flights/TextTemplate"}}}}]}}]}}]}}]}})",
                                             fmt::arg("full", Full), fmt::arg("messageTime", messageTime),
                                             fmt::arg("flyingTime", flyingTime));
        eng::SceneLoader loader(world, registry);
        // A failure prints the loader's messages and leaves Build before anything is looked up.
        ASSERT_TRUE(loader.LoadText(text, "feedback.json")) << ::testing::PrintToString(loader.Errors());
        audio = world.Find("Audio")->GetComponent<game::AudioSystem>();
        messages = world.Find("Messages")->GetComponent<game::ShortMessagesSystem>();
        messagesWidget = world.Find("Canvas/Toasts")->GetComponent<game::ShortMessagesWidget>();
        animations = world.Find("Animations")->GetComponent<game::UIAnimationsSystem>();
        flyingWidget = world.Find("Canvas/Flights")->GetComponent<game::FlyingItemsWidget>();
        // The JSON holds no link from the toast widget to the audio system, so it is set by hand
        // before the first frame.
        messagesWidget->SetAudioSystem(audio);
        Frames(1);
    }

    // Stretches an object over its parent: the anchors span 0 to 1 and no size is added. Braces
    // are single here because fmt inserts an argument as it is and does not parse it again.
    static constexpr std::string_view Full =
        R"({"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}})";

    // Fixes the step to Dt for the tests. The base has to be named in the call, because this
    // method hides the one with the same name there.
    void Frames(int count) { TestWorld::Frames(count, Dt); }
    // The argument is a complete JSON value that lands at the {} placeholder; the wrapper adds the
    // format number, and the table is loaded as "en".
    void LoadTerms(std::string_view termsJson) {
        ASSERT_TRUE(world.Service<eng::Localization>().LoadTableText(
            "en", fmt::format(R"({{"format": 1, "terms": {}}})", termsJson), "en.json"));
    }

    // The views under a root that are not going away.
    std::vector<eng::SceneObject*> Views(std::string_view rootPath) const {
        std::vector<eng::SceneObject*> views;
        // A view marked for destruction can still be among the children, so the mark is checked.
        // Fetch the list again after running frames, since views may be gone by then.
        for (eng::SceneObject* child : world.Find(rootPath)->Children())
            if (!child->IsDestroyRequested()) views.push_back(child);
        return views;
    }
    std::vector<eng::SceneObject*> Toasts() const { return Views("Canvas/Toasts/Root"); }
    std::vector<eng::SceneObject*> Flights() const { return Views("Canvas/Flights/Root"); }
    // Needs a RectTransform on the view. The result is meant for comparison with the points at the
    // top of the fixture.
    static eng::Vector2 PositionOf(eng::SceneObject* view) {
        return view->GetComponent<eng::RectTransform>()->Position();
    }
    int ShortMessageSounds() {
        // Counts start requests by their leading text, the source name and then the clip name, so
        // whatever follows in a request does not matter. Starts of differently named clips on the
        // same source are left out.
        int count = 0;
        for (const std::string& request : world.Service<eng::Audio>().Recorder().Requests())
            if (request.starts_with("Start SoundSource ShortMessage")) ++count;
        return count;
    }
    // Call it after Build, which creates the button object this looks up.
    eng::LegacyAnimation& Pulse() {
        return *world.Find("Canvas/Flights/Button")->GetComponent<eng::LegacyAnimation>();
    }
};

}  // namespace feedback_test
