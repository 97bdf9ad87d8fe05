#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;
class LocationPointer;
class PlayerCharacterSystem;

// The screen-edge pointers of the world: the home pointer, always shown, and one per deployed beacon, each a
// copy of the home pointer with its own icon. Placed after every frame of play.
class LocationPointerSystem : public eng::Component {
    ENG_COMPONENT("LocationPointerSystem")
    float _borderSize = 80.0f;
    LocationPointer* _mainHomePointer = nullptr;
    eng::SceneObject* _mainHomeTransform = nullptr;
    std::vector<LocationPointer*> _pointers;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PostStartGame();
    void LateUpdateProcess();

    LocationPointer* AddLocationPointer(eng::SceneObject* target, const std::string& icon);
    void RemoveLocationPointer(const eng::SceneObject* target);
    void ChangePointerIcon(const eng::SceneObject* target, const std::string& icon);

    float BorderSize() const { return _borderSize; }
    LocationPointer* MainHomePointer() const { return _mainHomePointer; }
    const std::vector<LocationPointer*>& Pointers() const { return _pointers; }

private:
    LocationPointer* FindPointer(const eng::SceneObject* target) const;
};

}  // namespace game
