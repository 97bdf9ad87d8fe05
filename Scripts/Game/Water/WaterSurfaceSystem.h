/*
 * Holds the water object, its material and what is needed to switch that material between its two
 * looks. The scene fills only the object and the material; the quality, the keyword handles and
 * the height come from Init, so the Apply methods and the position sync belong after it.
 */
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class PlayerCharacter;
class QualitySystem;
class WaterSurfaceQuality;

// The one large water plane: it follows the player horizontally at its own height, and its material's
// keywords, tiling and queue are set by the state (seen from above or below) and the water quality.
class WaterSurfaceSystem : public eng::Component {
    ENG_COMPONENT("WaterSurfaceSystem")
    eng::SceneObject* _waterTransform = nullptr;
    eng::Material* _waterMaterial = nullptr;
    QualitySystem* _qualitySystem = nullptr;
    // Null when Init got no quality system, which the Apply methods allow for.
    WaterSurfaceQuality* _waterSurfaceQuality = nullptr;
    // These handles come from the material's own keyword lookup in Init. A different material
    // would need a new lookup.
    eng::LocalKeyword _environmentReflectionsOffKeyword;
    eng::LocalKeyword _foamKeyword;
    eng::LocalKeyword _normalMapKeyword;
    eng::LocalKeyword _translucencyKeyword;
    eng::LocalKeyword _wavesKeyword;
    // The object's y as it was at Init. Each sync writes it back, so a vertical move made
    // elsewhere lasts only until the next sync.
    float _waterSurfaceHeight = 0.0f;

public:
    static constexpr const char* NormalTilingName = "_NormalTiling";
    static constexpr const char* NormalSpeedName = "_NormalSpeed";
    static constexpr const char* FoamSubTilingName = "_FoamSubTiling";
    // This one works in reverse of the other keywords: setting it removes the effect.
    static constexpr const char* EnvironmentReflectionsOffKeyword = "_ENVIRONMENTREFLECTIONS_OFF";
    static constexpr const char* FoamKeyword = "_FOAM";
    static constexpr const char* NormalMapKeyword = "_NORMALMAP";
    static constexpr const char* TranslucencyKeyword = "_TRANSLUCENCY";
    static constexpr const char* WavesKeyword = "_WAVES";
    // Both states share one material, so each Apply method has to set its own queue.
    static constexpr int OverWaterRenderQueue = 3000;
    static constexpr int UnderWaterRenderQueue = 2500;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void PreInit();
    void Init(QualitySystem* qualitySystem);
    void PostStartGame();

    void ApplyOverWaterState();
    void ApplyUnderWaterState();
    void SetEnableEnvironmentReflection(bool isEnabled);
    void SetEnableFoam(bool isEnabled);
    void SetEnableNormalMap(bool isEnabled);
    void SetEnableTranslucency(bool isEnabled);
    void SetEnableWaves(bool isEnabled);
    void SyncWaterSurfacePosition(const PlayerCharacter* playerCharacter);

    float Height() const { return _waterSurfaceHeight; }
    eng::Material* WaterMaterial() const { return _waterMaterial; }
    eng::SceneObject* WaterTransform() const { return _waterTransform; }
};

}  // namespace game
