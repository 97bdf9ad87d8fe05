#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Math.h"

namespace eng {
class SceneObject;
}

namespace game {

class BeaconView;
class Game;
class WindowsSystem;

// One deployed beacon: its icon and the scene view that stands where it was dropped. Owned by the beacon
// system's list; the view is destroyed with it.
class Beacon {
    int _iconIndex = 0;
    BeaconView* _beaconView = nullptr;
    WindowsSystem* _windowsSystem = nullptr;

public:
    int IconIndex() const { return _iconIndex; }
    void SetIconIndex(int iconIndex) { _iconIndex = iconIndex; }
    BeaconView* GetBeaconView() const { return _beaconView; }
    // The view's object: what the pointer follows. Null before CreateView and after DestroyView.
    eng::SceneObject* ViewObject() const;
    eng::Vector3 Position() const;

    void Init(Game& game);
    void CreateView(const BeaconView& viewTemplate, eng::SceneObject* parent);
    void SetPosition(eng::Vector3 position);
    void DestroyView();
    // The window with the pick-up button.
    void Interact();

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveValue& element);
};

}  // namespace game
