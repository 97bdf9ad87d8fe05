#pragma once

#include <glm/gtc/quaternion.hpp>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Camera;
class SceneObject;
}  // namespace eng

namespace game {

class Game;
class Player;
class PlayerCharacter;
class PlayerParameterData;
class RoomPlayerCharacter;
class UnderWaterPlayerCharacter;

// Activates the body of the current mode, gives it the player's swim speed, moves bodies between modes and
// tells the game where the player is and which camera looks at the world.
class PlayerCharacterSystem : public eng::Component {
    ENG_COMPONENT("PlayerCharacterSystem")
    PlayerCharacter* _overWaterCharacter = nullptr;
    UnderWaterPlayerCharacter* _underWaterCharacter = nullptr;
    RoomPlayerCharacter* _roomCharacter = nullptr;
    float _underWaterDistanceView = 250.0f;
    Player* _player = nullptr;
    PlayerCharacter* _activeCharacter = nullptr;
    bool _isSubscribed = false;
    int _stopMovementCalls = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void PreInit();
    void Init(Game& game);
    void PostStartGame();
    void PerFrameProcess(float deltaTime);
    void LateUpdateProcess(float deltaTime);

    PlayerCharacter* OverWaterCharacter() const { return _overWaterCharacter; }
    UnderWaterPlayerCharacter* UnderWaterCharacter() const { return _underWaterCharacter; }
    RoomPlayerCharacter* RoomCharacter() const { return _roomCharacter; }
    float UnderWaterDistanceView() const { return _underWaterDistanceView; }
    eng::Camera* PlayerCamera() const;
    eng::SceneObject* CameraTransform() const;
    eng::Vector3 PlayerPosition() const;
    eng::SceneObject* PlayerTransform() const;
    PlayerCharacter* GetActiveCharacter() const { return _activeCharacter; }

    void ActivateOverWaterCharacter();
    void ActivateUnderWaterCharacter();
    void ActivateRoomCharacter();
    void ActivateCharacter(PlayerCharacter* newCharacter);
    // The new body takes the old one's x and z at the absolute height offsetY, its rotation and camera
    // angles.
    void SyncCharacterCoordinates(PlayerCharacter* oldCharacter, PlayerCharacter* newCharacter,
                                  float offsetY);
    void TeleportPlayer(PlayerCharacter* character, eng::Vector3 position, glm::quat rotation,
                        float cameraRotationX = 0.0f, float cameraRotationY = 0.0f);
    void StopMovement();
    int StopMovementCalls() const { return _stopMovementCalls; }
    void SetupCharacterSpeed();
    // A change of the swim-speed parameter (a spent attribute point, equipment) reaches the active body.
    void OnParameterChanged(const PlayerParameterData& parameterData, bool isInitial);
    void OnSwimSpeedChanged() { SetupCharacterSpeed(); }

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
};

}  // namespace game
