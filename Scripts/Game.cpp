/*
 * Drives the whole life of a running game, from the loading screen through the per-frame work to
 * saving and quitting. Start checks the system fields and runs StartingRoutine, which initialises
 * the systems over many frames, then prepares a new game or loads the stored one, then awaits
 * PostStartGame. PostStartGame raises _isPostStartGameCompleted, the flag that lets Update,
 * FixedUpdate, LateUpdate and the pause handler do their work. A cloud load lowers that flag, runs
 * PostStartGame again and so reuses the same path. Saving and loading both walk one table,
 * SaveSections, which ties a short key to a system or a flag.
 */
#include "Scripts/Game.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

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
#include "Scripts/Game/UI/Windows/MessageWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UnderWaterEffects/UnderWaterBreathEffectSystem.h"
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"
#include "Scripts/Game/Upgrade/UpgradeSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "Scripts/Game/Weapons/WeaponSystem.h"
#include "Scripts/GameSaveLoader.h"
#include "Scripts/Native/NativeSystem.h"
#include "Scripts/Prewarm/PrewarmSystem.h"
#include "engine/content/ContentFaults.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

namespace {
// Set by the first Game to be enabled and cleared when that same object is destroyed, so
// Instance() returns null outside that span.
Game* g_instance = nullptr;

// A full start-up makes six progress steps: four in StartingRoutine and two in PostStartGame. A
// cloud load passes only through the latter two. Keep the count in mind when adding or removing a
// call.
void IncrementLoadingProgress() {
    if (auto* loading = MainLoadingScreenSystem::Instance()) loading->IncrementProgressStep();
}
}  // namespace

Game* Game::Instance() {
    return g_instance;
}

Game::Game() : _saveLoader(std::make_unique<GameSaveLoader>()) {}

// Defined here, where the headers of the owned types are included, because unique_ptr needs a
// complete type to delete its object.
Game::~Game() = default;

// Expands the system list into one visitor call per field. The field's name in the code is also
// the name the visitor receives, so renaming a member changes the name its scene reference is
// looked up by.
void Game::VisitFields(eng::FieldVisitor& visitor) {
#define UNDERSEA_GAME_SYSTEM_VISIT(ns, Type, field, getter) visitor.Field(#field, field);
    UNDERSEA_GAME_SYSTEMS(UNDERSEA_GAME_SYSTEM_VISIT)
#undef UNDERSEA_GAME_SYSTEM_VISIT
}

// Builds a table of name and set-or-not from the same list that VisitFields uses, so a system
// added to the list is checked here without further work.
bool Game::HasEverySystem() const {
    struct Entry {
        const char* name;
        bool set;
    };
#define UNDERSEA_GAME_SYSTEM_ENTRY(ns, Type, field, getter) {#field, field != nullptr},
    const Entry entries[] = {UNDERSEA_GAME_SYSTEMS(UNDERSEA_GAME_SYSTEM_ENTRY)};
#undef UNDERSEA_GAME_SYSTEM_ENTRY
    // The loop goes on after the first gap, so one run logs every unset field rather than one at a
    // time.
    bool complete = true;
    for (const Entry& entry : entries) {
        if (entry.set) continue;
        eng::Log::Error(fmt::format("Game. The system field {} is not set in the scene", entry.name));
        complete = false;
    }
    return complete;
}

// Claims the single instance. The first object to get here stays and survives scene changes; a
// later one marks itself as a duplicate and asks the world to destroy it.
void Game::OnEnable() {
    // An object can be enabled more than once in its life, but the claim must be made a single
    // time.
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (g_instance && g_instance != this) {
        // The mark is needed besides the Destroy call: Start tests it, so a duplicate that still
        // gets its Start does not launch a second start-up on the side.
        _isDuplicate = true;
        GetWorld().Destroy(&Object());
        return;
    }
    g_instance = this;
    GetWorld().DontDestroyOnLoad(&Object());
}

void Game::OnDestroy() {
    // A duplicate being destroyed must leave the pointer to the surviving game alone.
    if (g_instance == this) g_instance = nullptr;
}

void Game::Start() {
    if (_isDuplicate) return;
    // Without every system the start-up would call into nothing; the scene has to be mended.
    if (!HasEverySystem()) return;
    // When Start returns before this line, the completion flag is never raised, so the per-frame
    // handlers stay idle instead of calling through unset fields.
    StartRoutine(StartingRoutine());
}

// Runs the start-up in a fixed order: PreInit, Init, PostInit, then the save, then PostStartGame.
// Each awaited routine finishes before the next stage begins, so a later stage may count on the
// earlier ones.
eng::Routine Game::StartingRoutine() {
    // Every step takes a frame: a wait of three is a step's frame and those of the two empty steps after it.
    Trace("Step 0");
    if (auto* loading = MainLoadingScreenSystem::Instance()) {
        loading->ShowLoadingScreen();
        loading->IncrementProgressStep();
    }
    PreInit();
    co_await eng::WaitFrames{3};  // and steps 1 and 2
    Trace("Step 3");
    TracedCall("NativeSystem.SendLoadingStartedEvent", [&] { _nativeSystem->SendLoadingStartedEvent(); });
    co_await eng::WaitFrames{3};  // and steps 4 and 5
    Trace("Step 6");
    co_await Init();
    Trace("Step 7");
    IncrementLoadingProgress();
    co_await eng::WaitFrames{3};  // and steps 8 and 9
    Trace("Step 10");
    co_await PostInit();
    Trace("Step 11");
    IncrementLoadingProgress();
    co_await eng::WaitFrames{3};  // and steps 12 and 13
    Trace("Step 14");
    // The save is read only after Init and PostInit, because loading writes straight into the
    // systems. An empty string means there is no stored game and selects the new-game path.
    const std::string saveString = _saveLoader->LoadProgressFromLocalStore();
    const bool isNewGame = saveString.empty();
    if (isNewGame) {
        StartNewGame();
    } else {
        LoadGameFromLocalStore(saveString);
    }
    // Looked up after the save has been loaded, so faults recorded up to that point count as well.
    // The service itself may be absent, which is treated as no faults.
    const eng::ContentFaults* contentFaults = GetWorld().FindService<eng::ContentFaults>();
    const bool isContentMissing = contentFaults && contentFaults->Any();
    // Has to come before PostStartGame, which starts the auto-save countdown and opens the way for
    // the pause and quit saves.
    if (isContentMissing) StopSavingForMissingContent(*contentFaults);
    co_await eng::WaitFrames{3};  // and steps 15 and 16
    Trace("Step 17");
    IncrementLoadingProgress();
    co_await eng::WaitFrames{3};  // and steps 18 and 19
    Trace("Step 20");
    // The completion flag goes up inside this call, so Update is already at work during the empty
    // frames that follow.
    co_await PostStartGame(isNewGame);
    co_await eng::WaitFrames{3};  // steps 21 to 23, all empty
    Trace("Step 24");
    _nativeSystem->SendLoadingStoppedEvent();
    // The flag may have come from the loaded save. Without acceptance the loading screen is not
    // hidden here.
    if (_isPrivacyPolicyAccepted) {
        if (auto* loading = MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
    }
    // Held back until the end of the start-up, long after the UI and localization systems the
    // message needs were initialised.
    if (isContentMissing) {
        if (MessageWindow* message = _uiSystem->GetWindowsSystem()->GetMessageWindow())
            message->Show(_localizationSystem->Localize("Content load error"));
    }
}

// Logs the files that failed and tells the save loader. QuickSave and SaveFull both ask the
// loader's CanSave before writing anything.
void Game::StopSavingForMissingContent(const eng::ContentFaults& faults) {
    eng::Log::Error(fmt::format(
        "Game. Content did not load ({}): saving is off for this session, the stored save stays as it is",
        fmt::join(faults.Files(), ", ")));
    _saveLoader->OnContentLoadFailed();
}

// Runs within the first start-up step, before any system has had its Init, so only work that does
// not need an initialised game belongs here.
void Game::PreInit() {
    // SafeSetActive accepts a null root and leaves an already hidden one untouched.
    TracedCall("BiomesRoot.Hide", [&] { SafeSetActive(_biomesSystem->BiomesRoot(), false); });
    TracedCall("CutsceneSystem.PreInit", [&] { _cutsceneSystem->PreInit(); });
    TracedCall("PlayerCharacterSystem.PreInit", [&] { _playerCharacterSystem->PreInit(); });
    TracedCall("TerrainSystem.PreInit", [&] { _terrainSystem->PreInit(); });
    TracedCall("WaterSystem.PreInit", [&] { _waterSystem->PreInit(); });
}

// Initialises the systems in five batches with a frame between them, so the loading screen can be
// redrawn. Many systems receive the whole Game, and at that moment those further down the list are
// not initialised yet; check the order before letting one Init use another system.
eng::Routine Game::Init() {
    // The logger comes first because the downloader, the cross-promo ads, the games manager and
    // the remote configuration below all take a raw pointer to it. Game keeps ownership, so it
    // must not be replaced while they are in use.
    TracedCall("EngineLogger.Create", [&] { _logger = std::make_unique<zenk::game::core::EngineLogger>(); });
    // Created here but used much later, when RemoteConfiguration.Init receives it as a raw
    // pointer; Game owns it in between and afterwards.
    TracedCall("NetworkSystem.CreateTextDownloader",
               [&] { _remoteConfigurationDownloader = _networkSystem->CreateTextDownloader(_logger.get()); });
    TracedCall("GameSaveLoader.Init", [&] { _saveLoader->Init(*this); });
    TracedCall("AdOffersSystem.Init", [&] { _adOffersSystem->Init(*this); });
    TracedCall("AdsSystem.Init", [&] { _adsSystem->Init(*this); });
    TracedCall("AudioSystem.Load", [&] { _audioSystem->Load(); });
    TracedCall("AttentionSystem.Init", [&] { _attentionSystem->Init(*this); });
    TracedCall("BeaconSystem.Init", [&] { _beaconSystem->Init(*this); });
    TracedCall("BigShipSystem.Init", [&] { _bigShipSystem->Init(*this); });
    TracedCall("BiomesSystem.Init", [&] { _biomesSystem->Init(*this); });
    TracedCall("ChestsSystem.Init", [&] { _chestsSystem->Init(*this); });
    TracedCall("CraftSystem.Init", [&] { _craftSystem->Init(*this); });
    Trace("CrossPromoAdsSystem.Init");
    // Copied to a local so that the two callbacks hold the UI system's pointer and not this Game.
    // They are handed over before UISystem.Init has run in the last batch.
    UISystem* ui = _uiSystem;
    _crossPromoAdsSystem->Init(
        _logger.get(), _networkSystem, [ui] { return ui->ShowHouseAdWindow(); }, [ui] { ui->CloseHouseAdWindow(); });
    TracedCall("CutsceneSystem.Init", [&] { _cutsceneSystem->Init(*this); });
    co_await eng::NextFrame();

    TracedCall("DayNightSystem.Init", [&] { _dayNightSystem->Init(*this); });
    TracedCall("DeadLostItemsSystem.Init", [&] { _deadLostItemsSystem->Init(*this); });
    TracedCall("FishFlocksSystem.Init", [&] { _fishFlocksSystem->Init(*this); });
    TracedCall("FlashlightSystem.Init", [&] { _flashlightSystem->Init(*this); });
    TracedCall("GliderSystem.Init", [&] { _gliderSystem->Init(*this); });
    TracedCall("PlayerCharacterSystem.Init", [&] { _playerCharacterSystem->Init(*this); });
    TracedCall("GameplaySwitchingSystem.Init", [&] { _gameplaySwitchingSystem->Init(*this); });
    TracedCall("GameInput.Init", [&] { _gameInput->Init(*this); });
    TracedCall("InteractableSystem.Init", [&] { _interactableSystem->Init(*this); });
    TracedCall("LightSystem.Init", [&] { _lightSystem->Init(); });
    // Tells OnApplicationQuit that this system may now be called. The sky, terrain and water flags
    // below work the same way, and each must stay behind its own Init.
    _isLightSystemStarted = true;
    co_await eng::NextFrame();

    TracedCall("LocalizationSystem.Init", [&] { _localizationSystem->Init(); });
    TracedCall("LocationPointerSystem.Init", [&] { _locationPointerSystem->Init(*this); });
    TracedCall("LogicSystem.Init", [&] { _logicSystem->Init(*this); });
    TracedCall("MiningSourcesSystem.Init", [&] { _miningSourcesSystem->Init(*this); });
    TracedCall("NeedsSystem.Init", [&] { _needsSystem->Init(*this); });
    TracedCall("NativeSystem.Init", [&] { _nativeSystem->Init(*this); });
    TracedCall("NewGamePreparer.Init", [&] { _newGamePreparer->Init(*this); });
    TracedCall("OurGamesManager.Init", [&] { _ourGamesManager->Init(_logger.get(), true, _userSystem); });
    TracedCall("Player.Init", [&] { _player->Init(*this); });
    TracedCall("PlayerLevelingSystem.Init", [&] { _playerLevelingSystem->Init(*this); });
    TracedCall("PreRegistrationPromotionSystem.Init", [&] { _preRegistrationPromotionSystem->Init(*this); });
    TracedCall("RadarSystem.Init", [&] { _radarSystem->Init(*this); });
    TracedCall("RandomAdsSystem.Init", [&] { _randomAdsSystem->Init(*this); });
    TracedCall("RateUsSystem.Init", [&] { _rateUsSystem->Init(*this); });
    // Needs the logger and the downloader made at the top of this routine, so it cannot move above
    // them.
    TracedCall("RemoteConfiguration.Init", [&] {
        _remoteConfiguration->Init(_logger.get(), _remoteConfigurationDownloader.get(), _networkSystem);
    });
    TracedCall("ResetProgressSystem.Init", [&] { _resetProgressSystem->Init(*this); });
    co_await eng::NextFrame();

    TracedCall("QuestsSystem.Init", [&] { _questsSystem->Init(*this); });
    TracedCall("RoomsSystem.Init", [&] { _roomsSystem->Init(*this); });
    TracedCall("ScanSystem.Init", [&] { _scanSystem->Init(*this); });
    TracedCall("SingleFishesSystem.Init", [&] { _singleFishesSystem->Init(*this); });
    TracedCall("SkySystem.Init", [&] { _skySystem->Init(*this); });
    _isSkySystemStarted = true;
    TracedCall("StaminaSystem.Init", [&] { _staminaSystem->Init(*this); });
    TracedCall("StationsSystem.Init", [&] { _stationsSystem->Init(*this); });
    TracedCall("TerrainSystem.Init", [&] { _terrainSystem->Init(*this); });
    _isTerrainSystemStarted = true;
    co_await eng::NextFrame();

    TracedCall("UISystem.Init", [&] { _uiSystem->Init(*this); });
    // These two calls form a chain: the underwater audio builds on the audio system loaded in the
    // first batch, and the breath effect takes the underwater audio just initialised.
    TracedCall("UnderWaterAudioSystem.Init", [&] { _underWaterAudioSystem->Init(_audioSystem); });
    TracedCall("UnderWaterBreathEffectSystem.Init",
               [&] { _underWaterBreathEffectSystem->Init(_underWaterAudioSystem, _playerCharacterSystem); });
    TracedCall("UnTakenItemsSystem.Init", [&] { _unTakenItemsSystem->Init(*this); });
    TracedCall("UpgradeSystem.Init", [&] { _upgradeSystem->Init(*this); });
    TracedCall("WaterSystem.Init", [&] { _waterSystem->Init(*this); });
    _isWaterSystemStarted = true;
    TracedCall("WeaponSystem.Init", [&] { _weaponSystem->Init(*this); });
}

// A second pass for systems that have to wait until every Init is done. It is spread over three
// frames and, unlike PostStartGame, runs before any save is read.
eng::Routine Game::PostInit() {
    TracedCall("AnalyticsSystem.PostInit", [&] { _analyticsSystem->PostInit(); });
    TracedCall("QualitySystem.PostInit", [&] { _qualitySystem->PostInit(); });
    co_await eng::NextFrame();
    TracedCall("FishFlocksSystem.PostInit", [&] { _fishFlocksSystem->PostInit(); });
    co_await eng::NextFrame();
    TracedCall("GameplaySwitchingSystem.PostInit", [&] { _gameplaySwitchingSystem->PostInit(); });
    TracedCall("NativeSystem.PostInit", [&] { _nativeSystem->PostInit(); });
    TracedCall("TerrainSystem.PostInit", [&] { _terrainSystem->PostInit(); });
}

// Brings the systems into play once their state is in place, whether from a new game, the local
// save or the cloud. It can therefore run more than once in a session, so a system's PostStartGame
// has to cope with being called again. isNewGame is only passed on to ActivateGameplay.
eng::Routine Game::PostStartGame(bool isNewGame) {
    eng::Log::Info("Start PostStartGame");
    TracedCall("ResetProgressSystem.PostStartGame", [&] { _resetProgressSystem->PostStartGame(); });
    TracedCall("AttentionSystem.PostStartGame", [&] { _attentionSystem->PostStartGame(); });
    TracedCall("AudioSystem.PostStartGame", [&] { _audioSystem->PostStartGame(); });
    TracedCall("BeaconSystem.PostStartGame", [&] { _beaconSystem->PostStartGame(); });
    TracedCall("BiomesSystem.PostStartGame", [&] { _biomesSystem->PostStartGame(); });
    TracedCall("CraftSystem.PostStartGame", [&] { _craftSystem->PostStartGame(); });
    TracedCall("CrossPromoAdsSystem.PostStartGame", [&] { _crossPromoAdsSystem->PostStartGame(); });
    co_await eng::NextFrame();

    Trace("FishFlocksSystem.PostStartGame");
    // This is itself a routine and may take many frames; nothing below starts until it has
    // finished.
    co_await _fishFlocksSystem->PostStartGame();

    Trace("PostStartGame.Step 2");
    IncrementLoadingProgress();
    co_await eng::NextFrame();

    TracedCall("GameInput.PostStartGame", [&] { _gameInput->PostStartGame(); });
    TracedCall("LocationPointerSystem.PostStartGame", [&] { _locationPointerSystem->PostStartGame(); });
    TracedCall("MiningSourcesSystem.PostStartGame", [&] { _miningSourcesSystem->PostStartGame(); });
    TracedCall("NativeSystem.PostStartGame", [&] { _nativeSystem->PostStartGame(); });
    TracedCall("NeedsSystem.PostStartGame", [&] { _needsSystem->PostStartGame(); });
    TracedCall("Player.PostStartGame", [&] { _player->PostStartGame(); });
    TracedCall("PlayerCharacterSystem.PostStartGame", [&] { _playerCharacterSystem->PostStartGame(); });
    TracedCall("PlayerLevelingSystem.PostStartGame", [&] { _playerLevelingSystem->PostStartGame(); });
    co_await eng::NextFrame();

    TracedCall("BigShipSystem.PostStartGame", [&] { _bigShipSystem->PostStartGame(); });
    TracedCall("PrewarmSystem.PostStartGame", [&] { _prewarmSystem->PostStartGame(); });
    TracedCall("RadarSystem.PostStartGame", [&] { _radarSystem->PostStartGame(); });
    TracedCall("RandomAdsSystem.PostStartGame", [&] { _randomAdsSystem->PostStartGame(); });
    TracedCall("RemoteConfiguration.PostStartGame", [&] { _remoteConfiguration->PostStartGame(); });
    TracedCall("RoomsSystem.PostStartGame", [&] { _roomsSystem->PostStartGame(); });
    TracedCall("QualitySystem.PostStartGame", [&] { _qualitySystem->PostStartGame(); });
    co_await eng::NextFrame();

    TracedCall("QuestsSystem.PostStartGame", [&] { _questsSystem->PostStartGame(); });
    TracedCall("ScanSystem.PostStartGame", [&] { _scanSystem->PostStartGame(); });
    TracedCall("StaminaSystem.PostStartGame", [&] { _staminaSystem->PostStartGame(); });
    TracedCall("StationsSystem.PostStartGame", [&] { _stationsSystem->PostStartGame(); });
    TracedCall("TerrainSystem.PostStartGame", [&] { _terrainSystem->PostStartGame(); });
    TracedCall("UnTakenItemsSystem.PostStartGame", [&] { _unTakenItemsSystem->PostStartGame(); });
    co_await eng::NextFrame();

    TracedCall("SkySystem.PostStartGame", [&] { _skySystem->PostStartGame(); });
    TracedCall("WaterSystem.PostStartGame", [&] { _waterSystem->PostStartGame(); });
    TracedCall("DayNightSystem.PostStartGame", [&] { _dayNightSystem->PostStartGame(); });
    // The reward server hears this device's user id only after the privacy policy is accepted.
    if (_isPrivacyPolicyAccepted) _ourGamesManager->AllowRewardTaskStatusQuery();
    // Follows the permission check above, so the manager already knows whether it may query when
    // it starts.
    TracedCall("OurGamesManager.PostStartGame", [&] { _ourGamesManager->PostStartGame(); });
    co_await eng::NextFrame();

    Trace("PostStartGame.Step 7");
    eng::Log::Info(fmt::format("Time: {}", eng::LocalDateTimeText()));
    co_await eng::NextFrame();

    Trace("PostStartGame.Step 8");
    IncrementLoadingProgress();
    co_await eng::NextFrame();

    Trace("PostStartGame.Step 9");
    // Waits for half of the prewarm time: if PrewarmTime() gives 4, the pause is 2 seconds.
    co_await eng::WaitSeconds{_prewarmSystem->PrewarmTime() * 0.5};

    Trace("PostStartGame.Step 10");
    // Restarts the countdown, so the first auto-save comes a full interval after play begins, also
    // after a cloud load.
    _autoSaveTimer = AutoSaveDelta;
    // Opens the gate for the update handlers. It is raised before ActivateGameplay because that
    // call may only open a window and return, and the UI needs its per-frame calls from then on.
    _isPostStartGameCompleted = true;
    ActivateGameplay(isNewGame);
    TracedCall("NativeSystem.GameReady", [&] { _nativeSystem->GameReady(); });
}

// Prepares the world, tells the save loader that a new game has begun, and takes the platform's
// defaults for language and controls.
void Game::StartNewGame() {
    TracedCall("NewGamePreparer.PrepareNewGame", [&] { _newGamePreparer->PrepareNewGame(); });
    _saveLoader->OnNewGameStarted();
    if (_nativeSystem->NeedOverrideDefaultLanguage()) {
        const std::string code = _nativeSystem->DefaultLanguageCode();
        // An empty code means the platform has no language to offer, and the current one is kept.
        if (!code.empty()) _localizationSystem->SetCurrentLanguage(code);
    }
    // The mode is part of the save under the key HTR, so the platform default only seeds a new
    // game and does not override a loaded choice.
    _isHoldToRotateMode = _nativeSystem->DefaultHoldToRotateMode();
}

void Game::LoadGameFromLocalStore(const std::string& saveString) {
    TracedCall("GameSaveLoader.LoadGameFromLocalStore",
               [&] { _saveLoader->LoadGameFromLocalStore(*this, saveString); });
}

// Gives the lowest and highest height allowed at a position, keeping minDistance from the terrain
// and from the surface. With terrain at 10, water at 20 and a distance of 3, the range is 13 to
// 17.
void Game::GetHeightLimits(eng::Vector3 targetPosition, float minDistance, float& terrainHeight,
                           float& waterSurfaceHeight) const {
    terrainHeight = _terrainSystem->GetTerrainHeight(targetPosition) + minDistance;
    waterSurfaceHeight = _waterSystem->WaterSurfaceHeight() - minDistance;
    // In shallow water the two margins cross. With terrain at 10, water at 12 and a distance of 3
    // the limits would be 13 and 9, so both become 11, one unit under the surface. The caller thus
    // never gets a lower limit above the upper one.
    if (waterSurfaceHeight < terrainHeight) {
        terrainHeight = _waterSystem->WaterSurfaceHeight() - 1.0f;
        waterSurfaceHeight = terrainHeight;
    }
}

// Walks a row of gates: preroll ad, privacy policy, mini tutorial, character creation, first
// cutscene, death. The first one still open shows its window or scene and returns, and play begins
// only when a call passes them all. A further call tests the gates again from the top, so their
// order is the order the player sees.
void Game::ActivateGameplay(bool isNewGame) {
    Trace("Game.ActivateGameplay");
    if (!_isPrerollWindowShown && _nativeSystem->NeedShowPrerollAd()) {
        // Set before the window opens, so a further call gets past this gate. The flag is not
        // among the saved ones, so it lasts only as long as this object.
        _isPrerollWindowShown = true;
        TracedCall("UISystem.ShowPrerollWindow", [&] { _uiSystem->ShowPrerollWindow(isNewGame); });
        return;
    }
    if (!_isPrivacyPolicyAccepted) {
        TracedCall("UISystem.ShowPrivacyPolicyWindow", [&] { _uiSystem->ShowPrivacyPolicyWindow(); });
        return;
    }
    TracedCall("NativeSystem.SendStartGameplayEvent", [&] { _nativeSystem->SendStartGameplayEvent(); });
    if (!_isMiniTutorFinished) {
        TracedCall("UISystem.ShowMiniTutorialWindow", [&] { _uiSystem->ShowMiniTutorialWindow(isNewGame); });
        return;
    }
    if (!_playerLevelingSystem->IsCharacterCreated()) {
        TracedCall("UISystem.ShowCharacterCreationWindow",
                   [&] { _uiSystem->ShowCharacterCreationWindow(isNewGame); });
        return;
    }
    if (!_cutsceneSystem->IsFirstCutsceneShown()) {
        TracedCall("CutsceneSystem.ShowNewGameCutscene",
                   [&] { _cutsceneSystem->ShowNewGameCutscene(isNewGame); });
        return;
    }
    // Catches a save made while the player was dead. After a death, the player must be revived
    // before this method is called, or the window opens again.
    if (_player->IsDead()) {
        TracedCall("UISystem.OpenYouDiedWindow", [&] { _uiSystem->OpenYouDiedWindow(); });
        return;
    }
    // Also taken after a death, since both methods that continue from there pass true; that is
    // what puts the player back at a prepared position.
    if (isNewGame) {
        TracedCall("GameplaySwitchingSystem.SwitchFromNewGame",
                   [&] { _gameplaySwitchingSystem->SwitchFromNewGame(); });
        TracedCall("NewGamePreparer.PreparePlayerPosition",
                   [&] { _newGamePreparer->PreparePlayerPosition(); });
        TracedCall("NewGamePreparer.PlayPewGameSoundsRoutine",
                   [&] { StartRoutine(_newGamePreparer->PlayPewGameSoundsRoutine()); });
    } else {
        TracedCall("GameplaySwitchingSystem.SwitchFromContinueGame",
                   [&] { _gameplaySwitchingSystem->SwitchFromContinueGame(); });
    }
    // The inventory and its trash may each be missing. If items were left in the trash, the window
    // is opened at once so that the player sees them.
    const PlayerInventory* inventory = _player->Inventory();
    if (inventory && inventory->Trash() && inventory->Trash()->HasItemsInTrash()) {
        TracedCall("UISystem.OpenInventoryWindow", [&] { _uiSystem->OpenInventoryWindow(); });
    }
    _nativeSystem->SendStartGameplayEvent();
}

// Lifts the pause that IsGameplayPaused reports until acceptance, grants the query permission that
// PostStartGame otherwise gives from a loaded flag, and saves at once so that the answer is kept.
// It does not call ActivateGameplay itself.
void Game::SetPrivacyPolicyAccepted() {
    _isPrivacyPolicyAccepted = true;
    _ourGamesManager->AllowRewardTaskStatusQuery();
    SaveFull();
}

void Game::ShowDeadState() {
    _uiSystem->OpenYouDiedWindow();
}

// The preparer runs first, because ActivateGameplay would otherwise find the player dead and
// return to the death window.
void Game::ContinueGameAfterDeath() {
    _newGamePreparer->ContinueGameAfterDeath();
    ActivateGameplay(true);
}

void Game::LostItemsAndStartGameAfterDeath() {
    _newGamePreparer->LostItemsAndStartGameAfterDeath();
    ActivateGameplay(true);
}

// Pauses nest. The first call sets the flag and the further ones are counted, so two calls leave
// the flag set and the counter at 1.
void Game::PauseGameplay() {
    if (!_isGameplayPaused) {
        _isGameplayPaused = true;
        _playerCharacterSystem->StopMovement();
    } else {
        ++_gamePauseCounter;
    }
}

// Undoes one PauseGameplay. After two pauses the first call takes the counter from 1 to 0 and the
// second clears the flag. A call without a pause is ignored, so the counter cannot fall below
// zero.
void Game::UnPauseGameplay() {
    if (!_isGameplayPaused) return;
    if (_gamePauseCounter <= 0) {
        _isGameplayPaused = false;
    } else {
        --_gamePauseCounter;
    }
}

// The flag is one of four reasons to stand still. Death, a missing policy acceptance or a playing
// cutscene also hold the game, even when every PauseGameplay has been undone.
bool Game::IsGameplayPaused() const {
    return _isGameplayPaused || _player->IsDead() || !_isPrivacyPolicyAccepted ||
           _cutsceneSystem->IsPlaying();
}

// Has two rhythms, each with a part that stops during a pause and a part that goes on: every
// frame, and once a second below the timer. Put a system's call in the part that matches how it
// should behave while paused.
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
    // Input, ads, cutscenes and windows must run during a pause too, since they are what can end
    // it.
    _gameInput->PerFrameProcess();
    _crossPromoAdsSystem->PerFrameProcess(deltaTime);
    _cutsceneSystem->PerFrameProcess(deltaTime);
    _uiSystem->PerFrameProcess(deltaTime);

    _perSecTimer -= deltaTime;
    // Everything below this line belongs to the one-second tick.
    if (_perSecTimer > 0.0f) return;
    // The overshoot is dropped: a long frame gives one tick, the next comes a second later.
    _perSecTimer = 1.0f;
    // Asked again and not kept from above, because the calls in between can pause the game, for
    // instance by starting a cutscene or killing the player.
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
        // Counts ticks of unpaused play, so time spent in a pause does not bring the next save
        // closer. An AutoSaveDelta of 60 would mean about a minute of play.
        --_autoSaveTimer;
        if (_autoSaveTimer <= 0) {
            _autoSaveTimer = AutoSaveDelta;
            SaveFull();
        }
    }
    Trace("AlwaysPerSecond");
    // There may be no active ad service, in which case the tick goes on without one.
    if (auto* service = _adsSystem->GetActiveService()) service->PerSecProcess();
    _prewarmSystem->PerSecondProcess();
    _attentionSystem->PerSecondProcess();
    _uiSystem->PerSecondProcess();
}

// Unlike Update, nothing here goes on during a pause, not even the UI's share.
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

// Does nothing during the start-up or a cloud load, when the state is incomplete and must not be
// saved.
void Game::OnApplicationPause(bool paused) {
    if (!_isPostStartGameCompleted) return;
    // Before the resume save, so that a promotion reward granted now is in it.
    _preRegistrationPromotionSystem->ProcessApplicationPause(paused);
    if (paused) {
        // Leaving the app writes only the local store, which is the short way out; the return does
        // the full save with the cloud part.
        QuickSave();
    } else {
        SaveFull();
    }
    _nativeSystem->OnApplicationPauseNotice(paused);
}

void Game::OnApplicationQuit() {
    // As the start guards its calls, the quit calls only what the start-up has reached: a quit on the loading
    // screen, or in a scene without every system, must not call a system that was never initialised.
    if (_isLightSystemStarted)
        TracedCall("LightSystem.ProcessApplicationQuit", [&] { _lightSystem->ProcessApplicationQuit(); });
    if (_isSkySystemStarted)
        TracedCall("SkySystem.ProcessApplicationQuit", [&] { _skySystem->ProcessApplicationQuit(); });
    if (_isTerrainSystemStarted)
        TracedCall("TerrainSystem.ProcessApplicationQuit", [&] { _terrainSystem->ProcessApplicationQuit(); });
    if (_isWaterSystemStarted)
        TracedCall("WaterSystem.ProcessApplicationQuit", [&] { _waterSystem->ProcessApplicationQuit(); });
    // Before completion the systems may hold no state or a half-loaded one, and saving that would
    // overwrite a good stored game.
    if (_isPostStartGameCompleted) QuickSave();
}

// Saves to the local store only. The request is logged even when saving is switched off and
// nothing is written.
void Game::QuickSave() {
    eng::Log::Info("Quick save");
    if (!_saveLoader->CanSave()) return;
    _saveLoader->SaveGameToLocalStore(_saveLoader->GetSaveString(*this));
}

// Writes the same text to the local store and then to the cloud, together with the total play
// time, so both copies hold the same state.
void Game::SaveFull() {
    eng::Log::Info("Full save");
    if (!_saveLoader->CanSave()) return;
    const std::string saveString = _saveLoader->GetSaveString(*this);
    _saveLoader->SaveGameToLocalStore(saveString);
    // The callback takes this copy of the pointer and so does not depend on the Game object
    // itself.
    NativeSystem* native = _nativeSystem;
    native->SaveToCloud(saveString, static_cast<double>(_player->TotalTimeInGame()),
                        [native] { native->UpdateAllLeaderboardsScore(); });
}

// Makes the table row for a system. The member pointer is a template argument, so the lambdas
// capture nothing and get the game and key as parameters. The system must offer SaveToDictionary
// and LoadFromDictionary.
template <auto System>
constexpr Game::SaveSection Game::SystemSection(std::string_view key) {
    return {key,
            [](const Game& game, dj::SaveMap& document, std::string_view key) {
                DE::SetDictionary(document, key, (game.*System)->SaveToDictionary());
            },
            [](Game& game, const dj::SaveMap& document, std::string_view key) {
                (game.*System)->LoadFromDictionary(DE::GetDictionary(&document, key));
            }};
}

// The same for a plain bool member of Game, which is stored directly under its key without a
// dictionary of its own.
template <bool Game::*Flag>
constexpr Game::SaveSection Game::FlagSection(std::string_view key) {
    return {key,
            [](const Game& game, dj::SaveMap& document, std::string_view key) {
                DE::SetBool(document, key, game.*Flag, false, true);
            },
            [](Game& game, const dj::SaveMap& document, std::string_view key) {
                // False is passed as the fallback, so a flag added later starts as not set for
                // players with an older save.
                game.*Flag = DE::GetBool(&document, key, false);
            }};
}

// The layout of the save: one row both writes and reads a section, so the two directions cannot
// drift apart. The keys are stored in players' saves; changing one loses that section for existing
// games, and using one twice makes two rows share an entry. Sections load from top to bottom, with
// the player after the systems.
const Game::SaveSection Game::SaveSections[] = {
    FlagSection<&Game::_isPrivacyPolicyAccepted>("PP"),
    SystemSection<&Game::_beaconSystem>("BE"),
    SystemSection<&Game::_boostersSystem>("BO"),
    SystemSection<&Game::_chestsSystem>("CH"),
    SystemSection<&Game::_craftSystem>("CR"),
    SystemSection<&Game::_cutsceneSystem>("CS"),
    SystemSection<&Game::_dayNightSystem>("DA"),
    SystemSection<&Game::_deadLostItemsSystem>("DE"),
    SystemSection<&Game::_gameplaySwitchingSystem>("GA"),
    SystemSection<&Game::_miningSourcesSystem>("MI"),
    SystemSection<&Game::_ourGamesManager>("OU"),
    SystemSection<&Game::_playerCharacterSystem>("PC"),
    SystemSection<&Game::_playerLevelingSystem>("PL"),
    SystemSection<&Game::_preRegistrationPromotionSystem>("PR"),
    SystemSection<&Game::_randomAdsSystem>("RA"),
    SystemSection<&Game::_rateUsSystem>("RU"),
    SystemSection<&Game::_questsSystem>("QU"),
    SystemSection<&Game::_scanSystem>("SS"),
    SystemSection<&Game::_singleFishesSystem>("SI"),
    SystemSection<&Game::_stationsSystem>("ST"),
    SystemSection<&Game::_unTakenItemsSystem>("UN"),
    SystemSection<&Game::_upgradeSystem>("UP"),
    SystemSection<&Game::_player>("P"),
    FlagSection<&Game::_isMiniTutorFinished>("MT"),
    FlagSection<&Game::_isHoldToRotateMode>("HTR"),
};

dj::SaveMap Game::SaveToDictionary() const {
    dj::SaveMap map;
    for (const SaveSection& section : SaveSections) section.save(*this, map, section.key);
    return map;
}

// A null map leaves the game as it is. Otherwise every section is called, also those whose key is
// absent from the map, so each loader has to handle an older save.
void Game::LoadFromDictionary(const dj::SaveMap* map) {
    if (!map) return;
    for (const SaveSection& section : SaveSections) section.load(*this, *map, section.key);
    // Only now are all the grids loaded that a stack without a cell could go to.
    if (_unTakenItemsSystem) _unTakenItemsSystem->SettleCellLessStacks();
}

// Replaces the running game with a cloud save. The checks that change nothing come first; only
// then are windows and cutscene closed and the state overwritten, behind the loading screen.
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
    // Open windows and a playing cutscene still refer to the old state, so they go before the new
    // one is loaded.
    _uiSystem->ForceCloseAllWindows();
    if (_cutsceneSystem->IsPlaying()) _cutsceneSystem->ForceCloseCutscene();
    const bool ok = _saveLoader->LoadGameFromCloud(*this, saveString);
    eng::Log::Info(fmt::format("Finish load game from Cloud. Result: {}", ok ? "True" : "False"));
    if (!ok) {
        if (loading) loading->HideLoadingScreen();
        return;
    }
    // Stops the update handlers and the pause and quit saves while the systems are being started
    // anew; PostStartGame raises the flag again at its end.
    _isPostStartGameCompleted = false;
    StartRoutine(LoadFromCloudRoutine());
}

// Passes false, since a loaded game is continued and not new. The quick save then brings the local
// store in line with the cloud state; there is no need to send that state back.
eng::Routine Game::LoadFromCloudRoutine() {
    co_await PostStartGame(false);
    QuickSave();
    if (auto* loading = MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
}

void Game::ForceDisableSaving() {
    _saveLoader->ForceDisableSaving();
}

}  // namespace game
