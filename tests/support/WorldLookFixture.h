/*
 * Starts the game for each test and reads the values that make up its look into a snapshot that
 * can be compared with another. SetUp loads the scene, runs the start-up and then caches pointers
 * to the game's systems and the render services. Snapshot() reads through those pointers and looks
 * up materials and objects by their scene paths, so it works only after Grab() has run.
 */
#pragma once

#include "Scripts/Game/DayNight/DayNightSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Sky/SkySystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/Water/UnderWaterFog.h"
#include "Scripts/Game/Water/WaterSurfaceSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleField.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

// What the day/night cycle can change in the scene, read at one moment.
struct LookSnapshot {
    eng::Vector4 ambient{0.0f};
    eng::Vector4 fog{0.0f};
    float exposure = 0.0f;
    float sun = 0.0f;
    eng::Vector4 terrainLight{0.0f};
    float terrainMinLighting = 0.0f;
    eng::Vector4 fogStart{0.0f};
    float fogEnd = 0.0f;
    eng::Vector4 caustic{0.0f};
    eng::Vector4 godRays{0.0f};
    // Compares every field exactly, floats without a tolerance, and takes in new fields by itself.
    // Equal snapshots therefore mean that none of these values differs at all.
    bool operator==(const LookSnapshot&) const = default;
};

// The real game past its start gates, on the surface of a new game.
struct WorldLookFixture : GameFixture {
    // Borrowed pointers, null until Grab() fills them; the fixture deletes none of them.
    game::DayNightSystem* dayNight = nullptr;
    game::SkySystem* sky = nullptr;
    game::WaterSystem* water = nullptr;
    game::TerrainSystem* terrain = nullptr;
    eng::RenderSettings* render = nullptr;
    eng::ShaderGlobals* globals = nullptr;

    void SetUp() override {
        LoadScene();
        RunStartUp();
        Grab();
    }
    // Stores what the game and the world return at this moment. If a test replaces either, the
    // pointers stay as they were until this is called again.
    void Grab() {
        dayNight = game->GetDayNightSystem();
        sky = game->GetSkySystem();
        water = game->GetWaterSystem();
        terrain = game->GetTerrainSystem();
        render = &tw.world.Service<eng::RenderSettings>();
        globals = &tw.world.Service<eng::ShaderGlobals>();
    }
    eng::Material* SkyMaterial() const { return render->Skybox(); }
    // Gives null when no object has this path, so a caller unsure of the path must check the
    // result.
    eng::Material* Material(const char* path) {
        eng::SceneObject* object = tw.world.Find(path);
        return object ? object->GetComponent<eng::Material>() : nullptr;
    }
    // Puts the active body at a height, keeping its x and z.
    void PlaceActiveBody(eng::Vector3 position) {
        game::PlayerCharacterSystem* bodies = game->GetPlayerCharacterSystem();
        // All three coordinates come from the argument. The quaternion has w first, so this is the
        // identity rotation and not the body's current one.
        bodies->TeleportPlayer(bodies->GetActiveCharacter(), position, glm::quat(1, 0, 0, 0));
    }
    // Copies the values, so an earlier snapshot does not change as the game runs on. The skybox,
    // the sun and the objects named below must exist, as their pointers are used unchecked.
    LookSnapshot Snapshot() {
        LookSnapshot s;
        s.ambient = render->AmbientColor();
        s.fog = render->FogColor();
        s.exposure = SkyMaterial()->GetFloat("_Exposure");
        s.sun = render->Sun()->Intensity();
        s.terrainLight = globals->GetColor("_TerrainGIColor");
        s.terrainMinLighting = globals->GetFloat("_TerrainMinLighting");
        eng::Material* fogMaterial = Material("World/Look/Materials/UnderWaterFog");
        s.fogStart = fogMaterial->GetColor("_FogColorStart");
        s.fogEnd = fogMaterial->GetFloat("_FogDistanceEnd");
        s.caustic = Material("World/Look/Materials/Caustic")->GetColor("_Color");
        // This colour comes from a particle field component, not from a material like the fog and
        // caustic values.
        s.godRays = tw.world.Find("World/Look/GodRays")->GetComponent<eng::ParticleField>()->Color();
        return s;
    }
};

}  // namespace testing_support
