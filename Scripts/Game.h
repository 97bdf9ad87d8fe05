#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class MainThreadDispatcher;
}  // namespace eng
namespace zenk::game::core {
class IGameLogger;
}  // namespace zenk::game::core
namespace zenk::game::network {
class ITextDownloader;
}  // namespace zenk::game::network
namespace zenk::game::cross_promo_ads {
class CrossPromoAdsSystem;
}  // namespace zenk::game::cross_promo_ads
namespace eng {
class MainThreadDispatcher;
}  // namespace eng
namespace zenk::game::our_games {
class OurGamesManager;
}  // namespace zenk::game::our_games
namespace zenk::game::remote_configuration {
class RemoteConfiguration;
}  // namespace zenk::game::remote_configuration
namespace zenk::game::user {
class UserSystem;
}  // namespace zenk::game::user
namespace zenk::game::network {
class NetworkSystem;
}  // namespace zenk::game::network
namespace game {
class AdOffersSystem;
class AdsSystem;
class AnalyticsSystem;
class AttentionSystem;
class AudioSystem;
class BeaconSystem;
class BigShipSystem;
class BiomesSystem;
class BoostersSystem;
class ChestsSystem;
class CraftSystem;
class CutsceneSystem;
class DayNightSystem;
class DeadLostItemsSystem;
class FishFlocksSystem;
class FlashlightSystem;
class GameInput;
class GameplaySwitchingSystem;
class GliderSystem;
class InteractableSystem;
class LightSystem;
class LocalizationSystem;
class LocationPointerSystem;
class LogicSystem;
class MiningSourcesSystem;
class NativeSystem;
class NeedsSystem;
class NewGamePreparer;
class Player;
class PlayerCharacterSystem;
class PlayerLevelingSystem;
class PreRegistrationPromotionSystem;
class PrewarmSystem;
class QualitySystem;
class QuestsSystem;
class RadarSystem;
class RandomAdsSystem;
class RateUsSystem;
class ResetProgressSystem;
class RoomsSystem;
class ScanSystem;
class SingleFishesSystem;
class SkySystem;
class StaminaSystem;
class StationsSystem;
class TerrainSystem;
class UISystem;
class UnTakenItemsSystem;
class UnderWaterAudioSystem;
class UnderWaterBreathEffectSystem;
class UpgradeSystem;
class WaterSystem;
class WeaponSystem;
}  // namespace game

namespace game {

class GameSaveLoader;

// The composition root: holds every system, runs the start-up over frames, drives the loops, owns the
// gameplay pause, the start gates and the save document. One per process.
class Game : public eng::Component {
    ENG_COMPONENT("Game")
    AdOffersSystem* _adOffersSystem = nullptr;
    AdsSystem* _adsSystem = nullptr;
    AnalyticsSystem* _analyticsSystem = nullptr;
    AttentionSystem* _attentionSystem = nullptr;
    AudioSystem* _audioSystem = nullptr;
    BeaconSystem* _beaconSystem = nullptr;
    BigShipSystem* _bigShipSystem = nullptr;
    BiomesSystem* _biomesSystem = nullptr;
    BoostersSystem* _boostersSystem = nullptr;
    ChestsSystem* _chestsSystem = nullptr;
    CraftSystem* _craftSystem = nullptr;
    zenk::game::cross_promo_ads::CrossPromoAdsSystem* _crossPromoAdsSystem = nullptr;
    CutsceneSystem* _cutsceneSystem = nullptr;
    DayNightSystem* _dayNightSystem = nullptr;
    DeadLostItemsSystem* _deadLostItemsSystem = nullptr;
    FishFlocksSystem* _fishFlocksSystem = nullptr;
    FlashlightSystem* _flashlightSystem = nullptr;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    GliderSystem* _gliderSystem = nullptr;
    GameInput* _gameInput = nullptr;
    InteractableSystem* _interactableSystem = nullptr;
    LightSystem* _lightSystem = nullptr;
    LocalizationSystem* _localizationSystem = nullptr;
    LocationPointerSystem* _locationPointerSystem = nullptr;
    LogicSystem* _logicSystem = nullptr;
    eng::MainThreadDispatcher* _mainThreadDispatcher = nullptr;
    MiningSourcesSystem* _miningSourcesSystem = nullptr;
    NativeSystem* _nativeSystem = nullptr;
    NewGamePreparer* _newGamePreparer = nullptr;
    zenk::game::our_games::OurGamesManager* _ourGamesManager = nullptr;
    Player* _player = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    PreRegistrationPromotionSystem* _preRegistrationPromotionSystem = nullptr;
    QualitySystem* _qualitySystem = nullptr;
    QuestsSystem* _questsSystem = nullptr;
    RadarSystem* _radarSystem = nullptr;
    RandomAdsSystem* _randomAdsSystem = nullptr;
    zenk::game::remote_configuration::RemoteConfiguration* _remoteConfiguration = nullptr;
    RateUsSystem* _rateUsSystem = nullptr;
    ResetProgressSystem* _resetProgressSystem = nullptr;
    RoomsSystem* _roomsSystem = nullptr;
    ScanSystem* _scanSystem = nullptr;
    SingleFishesSystem* _singleFishesSystem = nullptr;
    SkySystem* _skySystem = nullptr;
    StaminaSystem* _staminaSystem = nullptr;
    StationsSystem* _stationsSystem = nullptr;
    TerrainSystem* _terrainSystem = nullptr;
    UISystem* _uiSystem = nullptr;
    UnderWaterAudioSystem* _underWaterAudioSystem = nullptr;
    UnderWaterBreathEffectSystem* _underWaterBreathEffectSystem = nullptr;
    UnTakenItemsSystem* _unTakenItemsSystem = nullptr;
    UpgradeSystem* _upgradeSystem = nullptr;
    zenk::game::user::UserSystem* _userSystem = nullptr;
    WaterSystem* _waterSystem = nullptr;
    WeaponSystem* _weaponSystem = nullptr;
    NeedsSystem* _needsSystem = nullptr;
    zenk::game::network::NetworkSystem* _networkSystem = nullptr;
    PrewarmSystem* _prewarmSystem = nullptr;

    std::unique_ptr<GameSaveLoader> _saveLoader;
    std::unique_ptr<zenk::game::core::IGameLogger> _logger;
    std::unique_ptr<zenk::game::network::ITextDownloader> _remoteConfigurationDownloader;
    bool _isPrivacyPolicyAccepted = false;
    bool _isMiniTutorFinished = false;
    bool _isHoldToRotateMode = false;
    bool _isPostStartGameCompleted = false;
    float _perSecTimer = 0.0f;
    bool _isGameplayPaused = false;
    int _gamePauseCounter = 0;
    int _autoSaveTimer = 0;
    bool _isPrerollWindowShown = false;

public:
    static constexpr int AutoSaveDelta = 30;

    Game();
    ~Game() override;

    static Game* Instance();

    void VisitFields(eng::FieldVisitor& visitor) override;

    AdOffersSystem* GetAdOffersSystem() const { return _adOffersSystem; }
    AdsSystem* GetAdsSystem() const { return _adsSystem; }
    AnalyticsSystem* GetAnalyticsSystem() const { return _analyticsSystem; }
    AttentionSystem* GetAttentionSystem() const { return _attentionSystem; }
    AudioSystem* GetAudioSystem() const { return _audioSystem; }
    BeaconSystem* GetBeaconSystem() const { return _beaconSystem; }
    BigShipSystem* GetBigShipSystem() const { return _bigShipSystem; }
    BiomesSystem* GetBiomesSystem() const { return _biomesSystem; }
    BoostersSystem* GetBoostersSystem() const { return _boostersSystem; }
    ChestsSystem* GetChestsSystem() const { return _chestsSystem; }
    CraftSystem* GetCraftSystem() const { return _craftSystem; }
    zenk::game::cross_promo_ads::CrossPromoAdsSystem* GetCrossPromoAdsSystem() const {
        return _crossPromoAdsSystem;
    }
    CutsceneSystem* GetCutsceneSystem() const { return _cutsceneSystem; }
    DayNightSystem* GetDayNightSystem() const { return _dayNightSystem; }
    DeadLostItemsSystem* GetDeadLostItemsSystem() const { return _deadLostItemsSystem; }
    FishFlocksSystem* GetFishFlocksSystem() const { return _fishFlocksSystem; }
    FlashlightSystem* GetFlashlightSystem() const { return _flashlightSystem; }
    GameplaySwitchingSystem* GetGameplaySwitchingSystem() const { return _gameplaySwitchingSystem; }
    GliderSystem* GetGliderSystem() const { return _gliderSystem; }
    GameInput* GetInput() const { return _gameInput; }
    InteractableSystem* GetInteractableSystem() const { return _interactableSystem; }
    LightSystem* GetLightSystem() const { return _lightSystem; }
    LocalizationSystem* GetLocalizationSystem() const { return _localizationSystem; }
    LocationPointerSystem* GetLocationPointerSystem() const { return _locationPointerSystem; }
    LogicSystem* GetLogicSystem() const { return _logicSystem; }
    eng::MainThreadDispatcher* GetMainThreadDispatcher() const { return _mainThreadDispatcher; }
    MiningSourcesSystem* GetMiningSourcesSystem() const { return _miningSourcesSystem; }
    NativeSystem* GetNativeSystem() const { return _nativeSystem; }
    NewGamePreparer* GetNewGamePreparer() const { return _newGamePreparer; }
    zenk::game::our_games::OurGamesManager* GetOurGamesManager() const { return _ourGamesManager; }
    Player* GetPlayer() const { return _player; }
    PlayerCharacterSystem* GetPlayerCharacterSystem() const { return _playerCharacterSystem; }
    PlayerLevelingSystem* GetPlayerLevelingSystem() const { return _playerLevelingSystem; }
    PreRegistrationPromotionSystem* GetPreRegistrationPromotionSystem() const {
        return _preRegistrationPromotionSystem;
    }
    QualitySystem* GetQualitySystem() const { return _qualitySystem; }
    QuestsSystem* GetQuestsSystem() const { return _questsSystem; }
    RadarSystem* GetRadarSystem() const { return _radarSystem; }
    RandomAdsSystem* GetRandomAdsSystem() const { return _randomAdsSystem; }
    zenk::game::remote_configuration::RemoteConfiguration* GetRemoteConfiguration() const {
        return _remoteConfiguration;
    }
    RateUsSystem* GetRateUsSystem() const { return _rateUsSystem; }
    ResetProgressSystem* GetResetProgressSystem() const { return _resetProgressSystem; }
    RoomsSystem* GetRoomsSystem() const { return _roomsSystem; }
    ScanSystem* GetScanSystem() const { return _scanSystem; }
    SingleFishesSystem* GetSingleFishesSystem() const { return _singleFishesSystem; }
    SkySystem* GetSkySystem() const { return _skySystem; }
    StaminaSystem* GetStaminaSystem() const { return _staminaSystem; }
    StationsSystem* GetStationsSystem() const { return _stationsSystem; }
    TerrainSystem* GetTerrainSystem() const { return _terrainSystem; }
    UISystem* GetUI() const { return _uiSystem; }
    UnderWaterAudioSystem* GetUnderWaterAudioSystem() const { return _underWaterAudioSystem; }
    UnderWaterBreathEffectSystem* GetUnderWaterBreathEffectSystem() const {
        return _underWaterBreathEffectSystem;
    }
    UnTakenItemsSystem* GetUnTakenItemsSystem() const { return _unTakenItemsSystem; }
    UpgradeSystem* GetUpgradeSystem() const { return _upgradeSystem; }
    zenk::game::user::UserSystem* GetUserSystem() const { return _userSystem; }
    WaterSystem* GetWaterSystem() const { return _waterSystem; }
    WeaponSystem* GetWeaponSystem() const { return _weaponSystem; }
    bool IsPrivacyPolicyAccepted() const { return _isPrivacyPolicyAccepted; }
    bool IsHoldToRotateMode() const { return _isHoldToRotateMode; }
    bool IsMiniTutorFinished() const { return _isMiniTutorFinished; }
    bool IsPostStartGameCompleted() const { return _isPostStartGameCompleted; }
    GameSaveLoader& SaveLoader() { return *_saveLoader; }

    // Start-up.
    void PreInit();
    eng::Routine Init();
    eng::Routine PostInit();
    eng::Routine PostStartGame(bool isNewGame);
    void StartNewGame();
    void LoadGameFromLocalStore(const std::string& saveString);

    void SetIsHoldToRotateMode(bool isHoldToRotateMode) { _isHoldToRotateMode = isHoldToRotateMode; }
    // Keeps a point between the sea floor (plus a margin) and the water surface (minus a margin).
    void GetHeightLimits(eng::Vector3 targetPosition, float minDistance, float& terrainHeight,
                         float& waterSurfaceHeight) const;
    bool IsBigShipDisabled() const { return false; }

    // Start gates and death.
    void ActivateGameplay(bool isNewGame);
    void SetPrivacyPolicyAccepted();
    void FinishMiniTutor() { _isMiniTutorFinished = true; }
    void ShowDeadState();
    void ContinueGameAfterDeath();
    void LostItemsAndStartGameAfterDeath();

    // Gameplay pause: a flag plus a nesting counter.
    void PauseGameplay();
    void UnPauseGameplay();
    bool IsGameplayPaused() const;

    // Saving.
    void QuickSave();
    void SaveFull();
    void LoadFromCloud(const std::string& saveString);
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
    void ForceDisableSaving();

    // Called with "System.Hook" for each start-up call, and with the name of each loop list as it runs; tests
    // and tools follow the start-up through it. Unset it to keep the loops free of any extra work.
    void SetTrace(std::function<void(std::string_view)> trace) { _trace = std::move(trace); }

protected:
    void OnEnable() override;
    void Start() override;
    void Update(float deltaTime) override;
    void FixedUpdate() override;
    void LateUpdate(float deltaTime) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    eng::Routine StartingRoutine();
    eng::Routine LoadFromCloudRoutine();
    bool HasEverySystem() const;
    void Trace(std::string_view what) const {
        if (_trace) _trace(what);
    }

    std::function<void(std::string_view)> _trace;
    bool _enabledOnce = false;
    bool _isDuplicate = false;
};

}  // namespace game
