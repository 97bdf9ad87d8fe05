#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class PlayerCharacter;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class WaterSystem : public eng::Component {
    ENG_COMPONENT("WaterSystem")
    Game* _game = nullptr;
    float _waterSurfaceHeight = 0.0f;
    eng::Vector4 _overWaterSkyColor{0.62f, 0.80f, 0.92f, 1.0f};
    eng::Vector4 _overWaterFogColor{0.70f, 0.82f, 0.90f, 1.0f};
    float _overWaterFogDensity = 0.002f;
    eng::Vector4 _underWaterFogColor{0.04f, 0.22f, 0.33f, 1.0f};
    float _underWaterFogDensity = 0.08f;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PreInit();
    void PostStartGame();
    void ProcessApplicationQuit() {}

    float WaterSurfaceHeight() const { return _waterSurfaceHeight; }
    // Until the water surface and its fog are built, the two states set the scene's sky and fog colours.
    void ApplyOverWaterState();
    void ApplyUnderWaterState();
    void SyncUnderWaterGodRaysPosition(const PlayerCharacter* character) {}
    void SyncUnderWaterCausticPosition(const PlayerCharacter* character) {}
    void SyncWaterSurfacePosition(const PlayerCharacter* character) {}
};

}  // namespace game
