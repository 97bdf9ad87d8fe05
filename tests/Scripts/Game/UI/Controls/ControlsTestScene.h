/*
 * Gives the control tests a UI scene whose type registry already knows the game's controls and the
 * audio types, so that a test can load them by name from JSON. A test calls Load with its own
 * objects and adds AudioObject where the code under test plays sounds. Log output is captured from
 * the scene's construction on.
 */
#pragma once

#include <string>
#include <string_view>

#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/Controls/InteractableButton.h"
#include "Scripts/Game/UI/Controls/InteractableButtonsWidget.h"
#include "Scripts/Game/UI/Controls/Lookpad.h"
#include "Scripts/Game/UI/Controls/MovementJoystick.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/engine/ui/UiTestScene.h"

namespace controls_test {

// The UI test world with the game's controls and a bare audio system whose sound source the tests read.
struct ControlsScene : ui_test::UiScene {
    eng::LogCapture log;

    ControlsScene() {
        types.Register<game::GameButton>();
        types.Register<game::ToggleButton>();
        types.Register<game::MovementJoystick>();
        types.Register<game::Lookpad>();
        types.Register<game::InteractableButton>();
        types.Register<game::InteractableButtonsWidget>();
        types.Register<game::AudioSystem>();
        types.Register<eng::AudioSource>();
        types.Register<eng::AudioClip>();
    }

    // Returns a single JSON object without an enclosing array, for splicing into a scene's
    // top-level list. The paths inside start at the scene root, so the object has to sit there
    // under the name Audio.
    static std::string AudioObject() {
        return R"({"name": "Audio", "components": [{"type": "AudioSystem", "fields": {
            "_soundSource": "Audio/SoundSource", "_clickAudio": "Audio/Click"}}],
          "children": [{"name": "SoundSource", "components": [{"type": "AudioSource"}]},
            {"name": "Click", "components": [{"type": "AudioClip", "fields": {"_length": 0.05}}]},
            {"name": "Catch", "components": [{"type": "AudioClip", "fields": {"_length": 0.05}}]}]})";
    }
};

}  // namespace controls_test
