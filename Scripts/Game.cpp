#include "Scripts/Game.h"

#include <fmt/format.h>

#include "Packages/zenk.game.core/Runtime/EngineLogger.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"
#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"
#include "Packages/zenk.game.user/Runtime/UserSystem.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/Ads/AdOffersSystem.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Attentions/AttentionSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Audio/UnderWaterAudioSystem.h"
#include "Scripts/Game/Beacons/BeaconSystem.h"
#include "Scripts/Game/BigShip/BigShipSystem.h"
#include "Scripts/Game/Biomes/BiomesSystem.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/DayNight/DayNightSystem.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"
#include "Scripts/Game/Flashlight/FlashlightSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Glider/GliderSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Lights/LightSystem.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/LocationPointers/LocationPointerSystem.h"
#include "Scripts/Game/Logics/LogicSystem.h"
#include "Scripts/Game/Mining/MiningSourcesSystem.h"
#include "Scripts/Game/Needs/NeedsSystem.h"
#include "Scripts/Game/NewGame/NewGamePreparer.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/Promotions/PreRegistrationPromotionSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/Radar/RadarSystem.h"
#include "Scripts/Game/RandomAdsSystem/RandomAdsSystem.h"
#include "Scripts/Game/RateUs/RateUsSystem.h"
#include "Scripts/Game/ResetProgress/ResetProgressSystem.h"
#include "Scripts/Game/Rooms/RoomsSystem.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/SingleFishes/SingleFishesSystem.h"
#include "Scripts/Game/Sky/SkySystem.h"
#include "Scripts/Game/Stamina/StaminaSystem.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UnderWaterEffects/UnderWaterBreathEffectSystem.h"
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"
#include "Scripts/Game/Upgrade/UpgradeSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "Scripts/Game/Weapons/WeaponSystem.h"
#include "Scripts/GameSaveLoader.h"
#include "Scripts/Native/NativeSystem.h"
#include "Scripts/Prewarm/PrewarmSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

namespace {
Game* g_instance = nullptr;

void IncrementLoadingProgress() {
    if (auto* loading = MainLoadingScreenSystem::Instance()) loading->IncrementProgressStep();
}
}  // namespace

Game* Game::Instance() {
    return g_instance;
}

Game::Game() : _saveLoader(std::make_unique<GameSaveLoader>()) {}

Game::~Game() = default;

void Game::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_adOffersSystem", _adOffersSystem);
    visitor.Field("_adsSystem", _adsSystem);
    visitor.Field("_analyticsSystem", _analyticsSystem);
    visitor.Field("_attentionSystem", _attentionSystem);
    visitor.Field("_audioSystem", _audioSystem);
    visitor.Field("_beaconSystem", _beaconSystem);
    visitor.Field("_bigShipSystem", _bigShipSystem);
    visitor.Field("_biomesSystem", _biomesSystem);
    visitor.Field("_boostersSystem", _boostersSystem);
    visitor.Field("_chestsSystem", _chestsSystem);
    visitor.Field("_craftSystem", _craftSystem);
    visitor.Field("_crossPromoAdsSystem", _crossPromoAdsSystem);
    visitor.Field("_cutsceneSystem", _cutsceneSystem);
    visitor.Field("_dayNightSystem", _dayNightSystem);
    visitor.Field("_deadLostItemsSystem", _deadLostItemsSystem);
    visitor.Field("_fishFlocksSystem", _fishFlocksSystem);
    visitor.Field("_flashlightSystem", _flashlightSystem);
    visitor.Field("_gameplaySwitchingSystem", _gameplaySwitchingSystem);
    visitor.Field("_gliderSystem", _gliderSystem);
    visitor.Field("_gameInput", _gameInput);
    visitor.Field("_interactableSystem", _interactableSystem);
    visitor.Field("_lightSystem", _lightSystem);
    visitor.Field("_localizationSystem", _localizationSystem);
    visitor.Field("_locationPointerSystem", _locationPointerSystem);
    visitor.Field("_logicSystem", _logicSystem);
    visitor.Field("_mainThreadDispatcher", _mainThreadDispatcher);
    visitor.Field("_miningSourcesSystem", _miningSourcesSystem);
    visitor.Field("_nativeSystem", _nativeSystem);
    visitor.Field("_newGamePreparer", _newGamePreparer);
    visitor.Field("_ourGamesManager", _ourGamesManager);
    visitor.Field("_player", _player);
    visitor.Field("_playerCharacterSystem", _playerCharacterSystem);
    visitor.Field("_playerLevelingSystem", _playerLevelingSystem);
    visitor.Field("_preRegistrationPromotionSystem", _preRegistrationPromotionSystem);
    visitor.Field("_qualitySystem", _qualitySystem);
    visitor.Field("_questsSystem", _questsSystem);
    visitor.Field("_radarSystem", _radarSystem);
    visitor.Field("_randomAdsSystem", _randomAdsSystem);
    visitor.Field("_remoteConfiguration", _remoteConfiguration);
    visitor.Field("_rateUsSystem", _rateUsSystem);
    visitor.Field("_resetProgressSystem", _resetProgressSystem);
    visitor.Field("_roomsSystem", _roomsSystem);
    visitor.Field("_scanSystem", _scanSystem);
    visitor.Field("_singleFishesSystem", _singleFishesSystem);
    visitor.Field("_skySystem", _skySystem);
    visitor.Field("_staminaSystem", _staminaSystem);
    visitor.Field("_stationsSystem", _stationsSystem);
    visitor.Field("_terrainSystem", _terrainSystem);
    visitor.Field("_uiSystem", _uiSystem);
    visitor.Field("_underWaterAudioSystem", _underWaterAudioSystem);
    visitor.Field("_underWaterBreathEffectSystem", _underWaterBreathEffectSystem);
    visitor.Field("_unTakenItemsSystem", _unTakenItemsSystem);
    visitor.Field("_upgradeSystem", _upgradeSystem);
    visitor.Field("_userSystem", _userSystem);
    visitor.Field("_waterSystem", _waterSystem);
    visitor.Field("_weaponSystem", _weaponSystem);
    visitor.Field("_needsSystem", _needsSystem);
    visitor.Field("_networkSystem", _networkSystem);
    visitor.Field("_prewarmSystem", _prewarmSystem);
}

bool Game::HasEverySystem() const {
    struct Entry {
        const char* name;
        bool set;
    };
    const Entry entries[] = {
        {"_adOffersSystem", _adOffersSystem != nullptr},
        {"_adsSystem", _adsSystem != nullptr},
        {"_analyticsSystem", _analyticsSystem != nullptr},
        {"_attentionSystem", _attentionSystem != nullptr},
        {"_audioSystem", _audioSystem != nullptr},
        {"_beaconSystem", _beaconSystem != nullptr},
        {"_bigShipSystem", _bigShipSystem != nullptr},
        {"_biomesSystem", _biomesSystem != nullptr},
        {"_boostersSystem", _boostersSystem != nullptr},
        {"_chestsSystem", _chestsSystem != nullptr},
        {"_craftSystem", _craftSystem != nullptr},
        {"_crossPromoAdsSystem", _crossPromoAdsSystem != nullptr},
        {"_cutsceneSystem", _cutsceneSystem != nullptr},
        {"_dayNightSystem", _dayNightSystem != nullptr},
        {"_deadLostItemsSystem", _deadLostItemsSystem != nullptr},
        {"_fishFlocksSystem", _fishFlocksSystem != nullptr},
        {"_flashlightSystem", _flashlightSystem != nullptr},
        {"_gameplaySwitchingSystem", _gameplaySwitchingSystem != nullptr},
        {"_gliderSystem", _gliderSystem != nullptr},
        {"_gameInput", _gameInput != nullptr},
        {"_interactableSystem", _interactableSystem != nullptr},
        {"_lightSystem", _lightSystem != nullptr},
        {"_localizationSystem", _localizationSystem != nullptr},
        {"_locationPointerSystem", _locationPointerSystem != nullptr},
        {"_logicSystem", _logicSystem != nullptr},
        {"_mainThreadDispatcher", _mainThreadDispatcher != nullptr},
        {"_miningSourcesSystem", _miningSourcesSystem != nullptr},
        {"_nativeSystem", _nativeSystem != nullptr},
        {"_newGamePreparer", _newGamePreparer != nullptr},
        {"_ourGamesManager", _ourGamesManager != nullptr},
        {"_player", _player != nullptr},
        {"_playerCharacterSystem", _playerCharacterSystem != nullptr},
        {"_playerLevelingSystem", _playerLevelingSystem != nullptr},
        {"_preRegistrationPromotionSystem", _preRegistrationPromotionSystem != nullptr},
        {"_qualitySystem", _qualitySystem != nullptr},
        {"_questsSystem", _questsSystem != nullptr},
        {"_radarSystem", _radarSystem != nullptr},
        {"_randomAdsSystem", _randomAdsSystem != nullptr},
        {"_remoteConfiguration", _remoteConfiguration != nullptr},
        {"_rateUsSystem", _rateUsSystem != nullptr},
        {"_resetProgressSystem", _resetProgressSystem != nullptr},
        {"_roomsSystem", _roomsSystem != nullptr},
        {"_scanSystem", _scanSystem != nullptr},
        {"_singleFishesSystem", _singleFishesSystem != nullptr},
        {"_skySystem", _skySystem != nullptr},
        {"_staminaSystem", _staminaSystem != nullptr},
        {"_stationsSystem", _stationsSystem != nullptr},
        {"_terrainSystem", _terrainSystem != nullptr},
        {"_uiSystem", _uiSystem != nullptr},
        {"_underWaterAudioSystem", _underWaterAudioSystem != nullptr},
        {"_underWaterBreathEffectSystem", _underWaterBreathEffectSystem != nullptr},
        {"_unTakenItemsSystem", _unTakenItemsSystem != nullptr},
        {"_upgradeSystem", _upgradeSystem != nullptr},
        {"_userSystem", _userSystem != nullptr},
        {"_waterSystem", _waterSystem != nullptr},
        {"_weaponSystem", _weaponSystem != nullptr},
        {"_needsSystem", _needsSystem != nullptr},
        {"_networkSystem", _networkSystem != nullptr},
        {"_prewarmSystem", _prewarmSystem != nullptr},
    };
    bool complete = true;
    for (const Entry& entry : entries) {
        if (entry.set) continue;
        eng::Log::Error(fmt::format("Game. The system field {} is not set in the scene", entry.name));
        complete = false;
    }
    return complete;
}

void Game::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (g_instance && g_instance != this) {
        _isDuplicate = true;
        GetWorld().Destroy(&Object());
        return;
    }
    g_instance = this;
    GetWorld().DontDestroyOnLoad(&Object());
}

void Game::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

void Game::Start() {
    if (_isDuplicate) return;
    // Without every system the start-up would call into nothing; the scene has to be mended.
    if (!HasEverySystem()) return;
    StartRoutine(StartingRoutine());
}

eng::Routine Game::StartingRoutine() {
    // Step 0.
    Trace("Step 0");
    if (auto* loading = MainLoadingScreenSystem::Instance()) {
        loading->ShowLoadingScreen();
        loading->IncrementProgressStep();
    }
    PreInit();
    co_await eng::NextFrame();
    co_await eng::NextFrame();  // 1
    co_await eng::NextFrame();  // 2
    Trace("Step 3");
    Trace("NativeSystem.SendLoadingStartedEvent");
    _nativeSystem->SendLoadingStartedEvent();
    co_await eng::NextFrame();
    co_await eng::NextFrame();  // 4
    co_await eng::NextFrame();  // 5
    Trace("Step 6");
    co_await Init();
    Trace("Step 7");
    IncrementLoadingProgress();
    co_await eng::NextFrame();
    co_await eng::NextFrame();  // 8
    co_await eng::NextFrame();  // 9
    Trace("Step 10");
    co_await PostInit();
    Trace("Step 11");
    IncrementLoadingProgress();
    co_await eng::NextFrame();
    co_await eng::NextFrame();  // 12
    co_await eng::NextFrame();  // 13
    Trace("Step 14");
    const std::string saveString = _saveLoader->LoadProgressFromLocalStore();
    const bool isNewGame = saveString.empty();
    if (isNewGame) {
        StartNewGame();
    } else {
        LoadGameFromLocalStore(saveString);
    }
    co_await eng::NextFrame();
    co_await eng::NextFrame();  // 15
    co_await eng::NextFrame();  // 16
    Trace("Step 17");
    IncrementLoadingProgress();
    co_await eng::NextFrame();
    co_await eng::NextFrame();  // 18
    co_await eng::NextFrame();  // 19
    Trace("Step 20");
    co_await PostStartGame(isNewGame);
    co_await eng::NextFrame();  // 21
    co_await eng::NextFrame();  // 22
    co_await eng::NextFrame();  // 23
    Trace("Step 24");
    _nativeSystem->SendLoadingStoppedEvent();
    if (_isPrivacyPolicyAccepted) {
        if (auto* loading = MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
    }
}

void Game::PreInit() {
    Trace("BiomesRoot.Hide");
    SafeSetActive(_biomesSystem->BiomesRoot(), false);
    Trace("CutsceneSystem.PreInit");
    _cutsceneSystem->PreInit();
    Trace("PlayerCharacterSystem.PreInit");
    _playerCharacterSystem->PreInit();
    Trace("TerrainSystem.PreInit");
    _terrainSystem->PreInit();
    Trace("WaterSystem.PreInit");
    _waterSystem->PreInit();
}

eng::Routine Game::Init() {
    Trace("EngineLogger.Create");
    _logger = std::make_unique<zenk::game::core::EngineLogger>();
    Trace("NetworkSystem.CreateTextDownloader");
    _remoteConfigurationDownloader = _networkSystem->CreateTextDownloader(_logger.get());
    Trace("GameSaveLoader.Init");
    _saveLoader->Init(*this);
    Trace("AdOffersSystem.Init");
    _adOffersSystem->Init(*this);
    Trace("AdsSystem.Init");
    _adsSystem->Init(*this);
    Trace("AudioSystem.Load");
    _audioSystem->Load();
    Trace("AttentionSystem.Init");
    _attentionSystem->Init(*this);
    Trace("BeaconSystem.Init");
    _beaconSystem->Init(*this);
    Trace("BigShipSystem.Init");
    _bigShipSystem->Init(*this);
    Trace("BiomesSystem.Init");
    _biomesSystem->Init(*this);
    Trace("ChestsSystem.Init");
    _chestsSystem->Init(*this);
    Trace("CraftSystem.Init");
    _craftSystem->Init(*this);
    Trace("CrossPromoAdsSystem.Init");
    UISystem* ui = _uiSystem;
    _crossPromoAdsSystem->Init(
        _logger.get(), _networkSystem, [ui] { ui->ShowHouseAdWindow(); }, [ui] { ui->CloseHouseAdWindow(); });
    Trace("CutsceneSystem.Init");
    _cutsceneSystem->Init(*this);
    co_await eng::NextFrame();

    Trace("DayNightSystem.Init");
    _dayNightSystem->Init(*this);
    Trace("DeadLostItemsSystem.Init");
    _deadLostItemsSystem->Init(*this);
    Trace("FishFlocksSystem.Init");
    _fishFlocksSystem->Init(*this);
    Trace("FlashlightSystem.Init");
    _flashlightSystem->Init(*this);
    Trace("GliderSystem.Init");
    _gliderSystem->Init(*this);
    Trace("PlayerCharacterSystem.Init");
    _playerCharacterSystem->Init(*this);
    Trace("GameplaySwitchingSystem.Init");
    _gameplaySwitchingSystem->Init(*this);
    Trace("GameInput.Init");
    _gameInput->Init(*this);
    Trace("InteractableSystem.Init");
    _interactableSystem->Init(*this);
    Trace("LightSystem.Init");
    _lightSystem->Init();
    co_await eng::NextFrame();

    Trace("LocalizationSystem.Init");
    _localizationSystem->Init();
    Trace("LocationPointerSystem.Init");
    _locationPointerSystem->Init(*this);
    Trace("LogicSystem.Init");
    _logicSystem->Init(*this);
    Trace("MiningSourcesSystem.Init");
    _miningSourcesSystem->Init(*this);
    Trace("NeedsSystem.Init");
    _needsSystem->Init(*this);
    Trace("NativeSystem.Init");
    _nativeSystem->Init(*this);
    Trace("NewGamePreparer.Init");
    _newGamePreparer->Init(*this);
    Trace("OurGamesManager.Init");
    _ourGamesManager->Init(_logger.get(), true, _userSystem);
    Trace("Player.Init");
    _player->Init(*this);
    Trace("PlayerLevelingSystem.Init");
    _playerLevelingSystem->Init(*this);
    Trace("PreRegistrationPromotionSystem.Init");
    _preRegistrationPromotionSystem->Init(*this);
    Trace("RadarSystem.Init");
    _radarSystem->Init(*this);
    Trace("RandomAdsSystem.Init");
    _randomAdsSystem->Init(*this);
    Trace("RateUsSystem.Init");
    _rateUsSystem->Init(*this);
    Trace("RemoteConfiguration.Init");
    _remoteConfiguration->Init(_logger.get(), _remoteConfigurationDownloader.get(), _networkSystem);
    Trace("ResetProgressSystem.Init");
    _resetProgressSystem->Init(*this);
    co_await eng::NextFrame();

    Trace("QuestsSystem.Init");
    _questsSystem->Init(*this);
    Trace("RoomsSystem.Init");
    _roomsSystem->Init(*this);
    Trace("ScanSystem.Init");
    _scanSystem->Init(*this);
    Trace("SingleFishesSystem.Init");
    _singleFishesSystem->Init(*this);
    Trace("SkySystem.Init");
    _skySystem->Init(*this);
    Trace("StaminaSystem.Init");
    _staminaSystem->Init(*this);
    Trace("StationsSystem.Init");
    _stationsSystem->Init(*this);
    Trace("TerrainSystem.Init");
    _terrainSystem->Init(*this);
    co_await eng::NextFrame();

    Trace("UISystem.Init");
    _uiSystem->Init(*this);
    Trace("UnderWaterAudioSystem.Init");
    _underWaterAudioSystem->Init(_audioSystem);
    Trace("UnderWaterBreathEffectSystem.Init");
    _underWaterBreathEffectSystem->Init(_underWaterAudioSystem, _playerCharacterSystem);
    Trace("UnTakenItemsSystem.Init");
    _unTakenItemsSystem->Init(*this);
    Trace("UpgradeSystem.Init");
    _upgradeSystem->Init(*this);
    Trace("WaterSystem.Init");
    _waterSystem->Init(*this);
    Trace("WeaponSystem.Init");
    _weaponSystem->Init(*this);
}

eng::Routine Game::PostInit() {
    Trace("AnalyticsSystem.PostInit");
    _analyticsSystem->PostInit();
    Trace("QualitySystem.PostInit");
    _qualitySystem->PostInit();
    co_await eng::NextFrame();
    Trace("FishFlocksSystem.PostInit");
    _fishFlocksSystem->PostInit();
    co_await eng::NextFrame();
    Trace("GameplaySwitchingSystem.PostInit");
    _gameplaySwitchingSystem->PostInit();
    Trace("NativeSystem.PostInit");
    _nativeSystem->PostInit();
    Trace("TerrainSystem.PostInit");
    _terrainSystem->PostInit();
}

eng::Routine Game::PostStartGame(bool isNewGame) {
    eng::Log::Info("Start PostStartGame");
    Trace("ResetProgressSystem.PostStartGame");
    _resetProgressSystem->PostStartGame();
    Trace("AttentionSystem.PostStartGame");
    _attentionSystem->PostStartGame();
    Trace("AudioSystem.PostStartGame");
    _audioSystem->PostStartGame();
    Trace("BeaconSystem.PostStartGame");
    _beaconSystem->PostStartGame();
    Trace("BiomesSystem.PostStartGame");
    _biomesSystem->PostStartGame();
    Trace("CraftSystem.PostStartGame");
    _craftSystem->PostStartGame();
    Trace("CrossPromoAdsSystem.PostStartGame");
    _crossPromoAdsSystem->PostStartGame();
    co_await eng::NextFrame();

    Trace("FishFlocksSystem.PostStartGame");
    co_await _fishFlocksSystem->PostStartGame();

    Trace("PostStartGame.Step 2");
    IncrementLoadingProgress();
    co_await eng::NextFrame();

    Trace("GameInput.PostStartGame");
    _gameInput->PostStartGame();
    Trace("LocationPointerSystem.PostStartGame");
    _locationPointerSystem->PostStartGame();
    Trace("MiningSourcesSystem.PostStartGame");
    _miningSourcesSystem->PostStartGame();
    Trace("NativeSystem.PostStartGame");
    _nativeSystem->PostStartGame();
    Trace("NeedsSystem.PostStartGame");
    _needsSystem->PostStartGame();
    Trace("Player.PostStartGame");
    _player->PostStartGame();
    Trace("PlayerCharacterSystem.PostStartGame");
    _playerCharacterSystem->PostStartGame();
    Trace("PlayerLevelingSystem.PostStartGame");
    _playerLevelingSystem->PostStartGame();
    co_await eng::NextFrame();

    Trace("BigShipSystem.PostStartGame");
    _bigShipSystem->PostStartGame();
    Trace("PrewarmSystem.PostStartGame");
    _prewarmSystem->PostStartGame();
    Trace("RadarSystem.PostStartGame");
    _radarSystem->PostStartGame();
    Trace("RandomAdsSystem.PostStartGame");
    _randomAdsSystem->PostStartGame();
    Trace("RemoteConfiguration.PostStartGame");
    _remoteConfiguration->PostStartGame();
    Trace("RoomsSystem.PostStartGame");
    _roomsSystem->PostStartGame();
    Trace("QualitySystem.PostStartGame");
    _qualitySystem->PostStartGame();
    co_await eng::NextFrame();

    Trace("QuestsSystem.PostStartGame");
    _questsSystem->PostStartGame();
    Trace("ScanSystem.PostStartGame");
    _scanSystem->PostStartGame();
    Trace("StaminaSystem.PostStartGame");
    _staminaSystem->PostStartGame();
    Trace("StationsSystem.PostStartGame");
    _stationsSystem->PostStartGame();
    Trace("TerrainSystem.PostStartGame");
    _terrainSystem->PostStartGame();
    Trace("UnTakenItemsSystem.PostStartGame");
    _unTakenItemsSystem->PostStartGame();
    co_await eng::NextFrame();

    Trace("SkySystem.PostStartGame");
    _skySystem->PostStartGame();
    Trace("WaterSystem.PostStartGame");
    _waterSystem->PostStartGame();
    Trace("DayNightSystem.PostStartGame");
    _dayNightSystem->PostStartGame();
    Trace("OurGamesManager.PostStartGame");
    _ourGamesManager->PostStartGame();
    co_await eng::NextFrame();

    Trace("PostStartGame.Step 7");
    eng::Log::Info(fmt::format("Time: {}", eng::LocalDateTimeText()));
    co_await eng::NextFrame();

    Trace("PostStartGame.Step 8");
    IncrementLoadingProgress();
    co_await eng::NextFrame();

    Trace("PostStartGame.Step 9");
    co_await eng::WaitSeconds{_prewarmSystem->PrewarmTime() * 0.5};

    Trace("PostStartGame.Step 10");
    _autoSaveTimer = AutoSaveDelta;
    _isPostStartGameCompleted = true;
    ActivateGameplay(isNewGame);
    Trace("NativeSystem.GameReady");
    _nativeSystem->GameReady();
}

void Game::StartNewGame() {
    Trace("NewGamePreparer.PrepareNewGame");
    _newGamePreparer->PrepareNewGame();
    _saveLoader->OnNewGameStarted();
    if (_nativeSystem->NeedOverrideDefaultLanguage()) {
        const std::string code = _nativeSystem->DefaultLanguageCode();
        if (!code.empty()) _localizationSystem->SetCurrentLanguage(code);
    }
    _isHoldToRotateMode = _nativeSystem->DefaultHoldToRotateMode();
}

void Game::LoadGameFromLocalStore(const std::string& saveString) {
    Trace("GameSaveLoader.LoadGameFromLocalStore");
    _saveLoader->LoadGameFromLocalStore(*this, saveString);
}

void Game::GetHeightLimits(eng::Vector3 targetPosition, float minDistance, float& terrainHeight,
                           float& waterSurfaceHeight) const {
    terrainHeight = _terrainSystem->GetTerrainHeight(targetPosition) + minDistance;
    waterSurfaceHeight = _waterSystem->WaterSurfaceHeight() - minDistance;
    if (waterSurfaceHeight < terrainHeight) {
        terrainHeight = _waterSystem->WaterSurfaceHeight() - 1.0f;
        waterSurfaceHeight = terrainHeight;
    }
}

void Game::ActivateGameplay(bool isNewGame) {
    Trace("Game.ActivateGameplay");
    if (!_isPrerollWindowShown && _nativeSystem->NeedShowPrerollAd()) {
        _isPrerollWindowShown = true;
        Trace("UISystem.ShowPrerollWindow");
        _uiSystem->ShowPrerollWindow(isNewGame);
        return;
    }
    if (!_isPrivacyPolicyAccepted) {
        Trace("UISystem.ShowPrivacyPolicyWindow");
        _uiSystem->ShowPrivacyPolicyWindow();
        return;
    }
    Trace("NativeSystem.SendStartGameplayEvent");
    _nativeSystem->SendStartGameplayEvent();
    if (!_isMiniTutorFinished) {
        Trace("UISystem.ShowMiniTutorialWindow");
        _uiSystem->ShowMiniTutorialWindow(isNewGame);
        return;
    }
    if (!_playerLevelingSystem->IsCharacterCreated()) {
        Trace("UISystem.ShowCharacterCreationWindow");
        _uiSystem->ShowCharacterCreationWindow(isNewGame);
        return;
    }
    if (!_cutsceneSystem->IsFirstCutsceneShown()) {
        Trace("CutsceneSystem.ShowNewGameCutscene");
        _cutsceneSystem->ShowNewGameCutscene(isNewGame);
        return;
    }
    if (_player->IsDead()) {
        Trace("UISystem.OpenYouDiedWindow");
        _uiSystem->OpenYouDiedWindow();
        return;
    }
    if (isNewGame) {
        Trace("GameplaySwitchingSystem.SwitchFromNewGame");
        _gameplaySwitchingSystem->SwitchFromNewGame();
        Trace("NewGamePreparer.PreparePlayerPosition");
        _newGamePreparer->PreparePlayerPosition();
        Trace("NewGamePreparer.PlayPewGameSoundsRoutine");
        StartRoutine(_newGamePreparer->PlayPewGameSoundsRoutine());
    } else {
        Trace("GameplaySwitchingSystem.SwitchFromContinueGame");
        _gameplaySwitchingSystem->SwitchFromContinueGame();
    }
    const PlayerInventory* inventory = _player->Inventory();
    if (inventory && inventory->Trash() && inventory->Trash()->HasItemsInTrash()) {
        Trace("UISystem.OpenInventoryWindow");
        _uiSystem->OpenInventoryWindow();
    }
    _nativeSystem->SendStartGameplayEvent();
}

void Game::SetPrivacyPolicyAccepted() {
    _isPrivacyPolicyAccepted = true;
    SaveFull();
}

void Game::ShowDeadState() {
    _uiSystem->OpenYouDiedWindow();
}

void Game::ContinueGameAfterDeath() {
    _newGamePreparer->ContinueGameAfterDeath();
    ActivateGameplay(true);
}

void Game::LostItemsAndStartGameAfterDeath() {
    _newGamePreparer->LostItemsAndStartGameAfterDeath();
    ActivateGameplay(true);
}

void Game::PauseGameplay() {
    if (!_isGameplayPaused) {
        _isGameplayPaused = true;
        _playerCharacterSystem->StopMovement();
    } else {
        ++_gamePauseCounter;
    }
}

void Game::UnPauseGameplay() {
    if (!_isGameplayPaused) return;
    if (_gamePauseCounter <= 0) {
        _isGameplayPaused = false;
    } else {
        --_gamePauseCounter;
    }
}

bool Game::IsGameplayPaused() const {
    return _isGameplayPaused || _player->IsDead() || !_isPrivacyPolicyAccepted ||
           _cutsceneSystem->IsPlaying();
}

void Game::Update(float deltaTime) {
    if (!_isPostStartGameCompleted) return;
    const double time = GetWorld().GetClock().Time();
    if (!IsGameplayPaused()) {
        Trace("GameplayPerFrame");
        _adOffersSystem->PerFrameProcess(deltaTime);
        _dayNightSystem->PerFrameProcess(deltaTime);
        _fishFlocksSystem->PerFrameProcess(time, deltaTime);
        _logicSystem->PerFrameProcess(deltaTime);
        _playerCharacterSystem->PerFrameProcess(deltaTime);
        _questsSystem->PerFrameProcess();
        _scanSystem->PerFrameProcess(deltaTime);
        _singleFishesSystem->PerFrameProcess(deltaTime);
        _staminaSystem->PerFrameProcess(deltaTime);
    }
    Trace("AlwaysPerFrame");
    _gameInput->PerFrameProcess();
    _crossPromoAdsSystem->PerFrameProcess(deltaTime);
    _cutsceneSystem->PerFrameProcess(deltaTime);
    _uiSystem->PerFrameProcess(deltaTime);

    _perSecTimer -= deltaTime;
    if (_perSecTimer > 0.0f) return;
    // The overshoot is dropped: a long frame gives one tick, the next comes a second later.
    _perSecTimer = 1.0f;
    if (!IsGameplayPaused()) {
        Trace("GameplayPerSecond");
        _adOffersSystem->PerSecondProcess();
        _biomesSystem->PerSecondProcess();
        _boostersSystem->PerSecondProcess();
        _logicSystem->PerSecondProcess();
        _fishFlocksSystem->PerSecondProcess();
        _flashlightSystem->PerSecondProcess();
        _gliderSystem->PerSecondProcess();
        _needsSystem->PerSecondProcess();
        _player->PerSecondProcess();
        _playerLevelingSystem->PerSecondProcess();
        _questsSystem->PerSecondProcess();
        _randomAdsSystem->PerSecondProcess();
        _roomsSystem->PerSecondProcess();
        _singleFishesSystem->PerSecondProcess();
        _stationsSystem->PerSecondProcess();
        _underWaterBreathEffectSystem->PerSecondProcess();
        --_autoSaveTimer;
        if (_autoSaveTimer <= 0) {
            _autoSaveTimer = AutoSaveDelta;
            SaveFull();
        }
    }
    Trace("AlwaysPerSecond");
    if (auto* service = _adsSystem->GetActiveService()) service->PerSecProcess();
    _prewarmSystem->PerSecondProcess();
    _attentionSystem->PerSecondProcess();
    _uiSystem->PerSecondProcess();
}

void Game::FixedUpdate() {
    if (!_isPostStartGameCompleted || IsGameplayPaused()) return;
    Trace("Fixed");
    _logicSystem->FixUpdateProcess();
    _uiSystem->FixUpdateProcess();
}

void Game::LateUpdate(float deltaTime) {
    if (!_isPostStartGameCompleted || IsGameplayPaused()) return;
    Trace("Late");
    _playerCharacterSystem->LateUpdateProcess(deltaTime);
    _locationPointerSystem->LateUpdateProcess();
    _logicSystem->LateUpdateProcess();
    _questsSystem->LateUpdateProcess();
}

void Game::OnApplicationPause(bool paused) {
    if (!_isPostStartGameCompleted) return;
    if (paused) {
        QuickSave();
    } else {
        SaveFull();
    }
    _nativeSystem->OnApplicationPauseNotice(paused);
}

void Game::OnApplicationQuit() {
    _lightSystem->ProcessApplicationQuit();
    _skySystem->ProcessApplicationQuit();
    _terrainSystem->ProcessApplicationQuit();
    _waterSystem->ProcessApplicationQuit();
    if (_isPostStartGameCompleted) QuickSave();
}

void Game::QuickSave() {
    eng::Log::Info("Quick save");
    if (!_saveLoader->CanSave()) return;
    _saveLoader->SaveGameToLocalStore(_saveLoader->GetSaveString(*this));
}

void Game::SaveFull() {
    eng::Log::Info("Full save");
    if (!_saveLoader->CanSave()) return;
    const std::string saveString = _saveLoader->GetSaveString(*this);
    _saveLoader->SaveGameToLocalStore(saveString);
    NativeSystem* native = _nativeSystem;
    native->SaveToCloud(saveString, static_cast<double>(_player->TotalTimeInGame()),
                        [native] { native->UpdateAllLeaderboardsScore(); });
}

dj::SaveMap Game::SaveToDictionary() const {
    dj::SaveMap map;
    DE::SetBool(map, "PP", _isPrivacyPolicyAccepted, false, true);
    DE::SetDictionary(map, "BE", _beaconSystem->SaveToDictionary());
    DE::SetDictionary(map, "BO", _boostersSystem->SaveToDictionary());
    DE::SetDictionary(map, "CH", _chestsSystem->SaveToDictionary());
    DE::SetDictionary(map, "CR", _craftSystem->SaveToDictionary());
    DE::SetDictionary(map, "CS", _cutsceneSystem->SaveToDictionary());
    DE::SetDictionary(map, "DA", _dayNightSystem->SaveToDictionary());
    DE::SetDictionary(map, "DE", _deadLostItemsSystem->SaveToDictionary());
    DE::SetDictionary(map, "GA", _gameplaySwitchingSystem->SaveToDictionary());
    DE::SetDictionary(map, "MI", _miningSourcesSystem->SaveToDictionary());
    DE::SetDictionary(map, "OU", _ourGamesManager->SaveToDictionary());
    DE::SetDictionary(map, "PC", _playerCharacterSystem->SaveToDictionary());
    DE::SetDictionary(map, "PL", _playerLevelingSystem->SaveToDictionary());
    DE::SetDictionary(map, "PR", _preRegistrationPromotionSystem->SaveToDictionary());
    DE::SetDictionary(map, "RA", _randomAdsSystem->SaveToDictionary());
    DE::SetDictionary(map, "RU", _rateUsSystem->SaveToDictionary());
    DE::SetDictionary(map, "QU", _questsSystem->SaveToDictionary());
    DE::SetDictionary(map, "SS", _scanSystem->SaveToDictionary());
    DE::SetDictionary(map, "SI", _singleFishesSystem->SaveToDictionary());
    DE::SetDictionary(map, "ST", _stationsSystem->SaveToDictionary());
    DE::SetDictionary(map, "UN", _unTakenItemsSystem->SaveToDictionary());
    DE::SetDictionary(map, "UP", _upgradeSystem->SaveToDictionary());
    DE::SetDictionary(map, "P", _player->SaveToDictionary());
    DE::SetBool(map, "MT", _isMiniTutorFinished, false, true);
    DE::SetBool(map, "HTR", _isHoldToRotateMode, false, true);
    return map;
}

void Game::LoadFromDictionary(const dj::SaveMap* map) {
    if (!map) return;
    _isPrivacyPolicyAccepted = DE::GetBool(map, "PP", false);
    _beaconSystem->LoadFromDictionary(DE::GetDictionary(map, "BE"));
    _boostersSystem->LoadFromDictionary(DE::GetDictionary(map, "BO"));
    _chestsSystem->LoadFromDictionary(DE::GetDictionary(map, "CH"));
    _craftSystem->LoadFromDictionary(DE::GetDictionary(map, "CR"));
    _cutsceneSystem->LoadFromDictionary(DE::GetDictionary(map, "CS"));
    _dayNightSystem->LoadFromDictionary(DE::GetDictionary(map, "DA"));
    _deadLostItemsSystem->LoadFromDictionary(DE::GetDictionary(map, "DE"));
    _gameplaySwitchingSystem->LoadFromDictionary(DE::GetDictionary(map, "GA"));
    _miningSourcesSystem->LoadFromDictionary(DE::GetDictionary(map, "MI"));
    _ourGamesManager->LoadFromDictionary(DE::GetDictionary(map, "OU"));
    _playerCharacterSystem->LoadFromDictionary(DE::GetDictionary(map, "PC"));
    _playerLevelingSystem->LoadFromDictionary(DE::GetDictionary(map, "PL"));
    _preRegistrationPromotionSystem->LoadFromDictionary(DE::GetDictionary(map, "PR"));
    _randomAdsSystem->LoadFromDictionary(DE::GetDictionary(map, "RA"));
    _rateUsSystem->LoadFromDictionary(DE::GetDictionary(map, "RU"));
    _questsSystem->LoadFromDictionary(DE::GetDictionary(map, "QU"));
    _scanSystem->LoadFromDictionary(DE::GetDictionary(map, "SS"));
    _singleFishesSystem->LoadFromDictionary(DE::GetDictionary(map, "SI"));
    _stationsSystem->LoadFromDictionary(DE::GetDictionary(map, "ST"));
    _unTakenItemsSystem->LoadFromDictionary(DE::GetDictionary(map, "UN"));
    _upgradeSystem->LoadFromDictionary(DE::GetDictionary(map, "UP"));
    _player->LoadFromDictionary(DE::GetDictionary(map, "P"));
    _isMiniTutorFinished = DE::GetBool(map, "MT", false);
    _isHoldToRotateMode = DE::GetBool(map, "HTR", false);
}

void Game::LoadFromCloud(const std::string& saveString) {
    eng::Log::Info("Start load game from Cloud");
    if (saveString.empty()) {
        eng::Log::Info("Save data is empty");
        return;
    }
    // A string that does not read must not close anything or switch local saving off.
    if (!_saveLoader->ReadsAsSaveDocument(saveString)) {
        eng::Log::Error(
            "LoadFromCloud. The cloud save does not read as a save document; nothing was changed");
        eng::Log::Info("Finish load game from Cloud. Result: False");
        return;
    }
    auto* loading = MainLoadingScreenSystem::Instance();
    if (loading) loading->ShowLoadingScreen();
    _uiSystem->ForceCloseAllWindows();
    if (_cutsceneSystem->IsPlaying()) _cutsceneSystem->ForceCloseCutscene();
    const bool ok = _saveLoader->LoadGameFromCloud(*this, saveString);
    eng::Log::Info(fmt::format("Finish load game from Cloud. Result: {}", ok ? "True" : "False"));
    if (!ok) {
        if (loading) loading->HideLoadingScreen();
        return;
    }
    _isPostStartGameCompleted = false;
    StartRoutine(LoadFromCloudRoutine());
}

eng::Routine Game::LoadFromCloudRoutine() {
    co_await PostStartGame(false);
    QuickSave();
    if (auto* loading = MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
}

void Game::ForceDisableSaving() {
    _saveLoader->ForceDisableSaving();
}

}  // namespace game
