/*
 * Ties the whole game together in one class that other code reaches systems through. One macro
 * list is expanded several times, with a different X each time, into class declarations, pointer
 * fields and getters, so the three cannot drift apart. Beside the systems, the class keeps
 * start-up, pause and tutorial state. Start-up and saving are public calls, while the per-frame
 * hooks are protected overrides. Saving goes through a table that pairs a key with one function
 * for writing and one for reading.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

// Every system Game holds, once: (namespace, type, field, getter). The forward declarations, the fields and
// their getters, the scene binding and the check that the scene set them all are derived from this list, so a
// new system is one line here (plus its calls in the start-up and the loops).
#define UNDERSEA_GAME_SYSTEMS(X)                                                                           \
    X(game, AdOffersSystem, _adOffersSystem, GetAdOffersSystem)                                            \
    X(game, AdsSystem, _adsSystem, GetAdsSystem)                                                           \
    X(game, AnalyticsSystem, _analyticsSystem, GetAnalyticsSystem)                                         \
    X(game, AttentionSystem, _attentionSystem, GetAttentionSystem)                                         \
    X(game, AudioSystem, _audioSystem, GetAudioSystem)                                                     \
    X(game, BeaconSystem, _beaconSystem, GetBeaconSystem)                                                  \
    X(game, BigShipSystem, _bigShipSystem, GetBigShipSystem)                                               \
    X(game, BiomesSystem, _biomesSystem, GetBiomesSystem)                                                  \
    X(game, BoostersSystem, _boostersSystem, GetBoostersSystem)                                            \
    X(game, ChestsSystem, _chestsSystem, GetChestsSystem)                                                  \
    X(game, CraftSystem, _craftSystem, GetCraftSystem)                                                     \
    X(zenk::game::cross_promo_ads, CrossPromoAdsSystem, _crossPromoAdsSystem, GetCrossPromoAdsSystem)      \
    X(game, CutsceneSystem, _cutsceneSystem, GetCutsceneSystem)                                            \
    X(game, DayNightSystem, _dayNightSystem, GetDayNightSystem)                                            \
    X(game, DeadLostItemsSystem, _deadLostItemsSystem, GetDeadLostItemsSystem)                             \
    X(game, FishFlocksSystem, _fishFlocksSystem, GetFishFlocksSystem)                                      \
    X(game, FlashlightSystem, _flashlightSystem, GetFlashlightSystem)                                      \
    X(game, GameplaySwitchingSystem, _gameplaySwitchingSystem, GetGameplaySwitchingSystem)                 \
    X(game, GliderSystem, _gliderSystem, GetGliderSystem)                                                  \
    X(game, GameInput, _gameInput, GetInput)                                                               \
    X(game, InteractableSystem, _interactableSystem, GetInteractableSystem)                                \
    X(game, LightSystem, _lightSystem, GetLightSystem)                                                     \
    X(game, LocalizationSystem, _localizationSystem, GetLocalizationSystem)                                \
    X(game, LocationPointerSystem, _locationPointerSystem, GetLocationPointerSystem)                       \
    X(game, LogicSystem, _logicSystem, GetLogicSystem)                                                     \
    X(eng, MainThreadDispatcher, _mainThreadDispatcher, GetMainThreadDispatcher)                           \
    X(game, MiningSourcesSystem, _miningSourcesSystem, GetMiningSourcesSystem)                             \
    X(game, NativeSystem, _nativeSystem, GetNativeSystem)                                                  \
    X(game, NewGamePreparer, _newGamePreparer, GetNewGamePreparer)                                         \
    X(zenk::game::our_games, OurGamesManager, _ourGamesManager, GetOurGamesManager)                        \
    X(game, Player, _player, GetPlayer)                                                                    \
    X(game, PlayerCharacterSystem, _playerCharacterSystem, GetPlayerCharacterSystem)                       \
    X(game, PlayerLevelingSystem, _playerLevelingSystem, GetPlayerLevelingSystem)                          \
    X(game, PreRegistrationPromotionSystem, _preRegistrationPromotionSystem,                               \
      GetPreRegistrationPromotionSystem)                                                                   \
    X(game, QualitySystem, _qualitySystem, GetQualitySystem)                                               \
    X(game, QuestsSystem, _questsSystem, GetQuestsSystem)                                                  \
    X(game, RadarSystem, _radarSystem, GetRadarSystem)                                                     \
    X(game, RandomAdsSystem, _randomAdsSystem, GetRandomAdsSystem)                                         \
    X(zenk::game::remote_configuration, RemoteConfiguration, _remoteConfiguration, GetRemoteConfiguration) \
    X(game, RateUsSystem, _rateUsSystem, GetRateUsSystem)                                                  \
    X(game, ResetProgressSystem, _resetProgressSystem, GetResetProgressSystem)                             \
    X(game, RoomsSystem, _roomsSystem, GetRoomsSystem)                                                     \
    X(game, ScanSystem, _scanSystem, GetScanSystem)                                                        \
    X(game, SingleFishesSystem, _singleFishesSystem, GetSingleFishesSystem)                                \
    X(game, SkySystem, _skySystem, GetSkySystem)                                                           \
    X(game, StaminaSystem, _staminaSystem, GetStaminaSystem)                                               \
    X(game, StationsSystem, _stationsSystem, GetStationsSystem)                                            \
    X(game, TerrainSystem, _terrainSystem, GetTerrainSystem)                                               \
    X(game, UISystem, _uiSystem, GetUI)                                                                    \
    X(game, UnderWaterAudioSystem, _underWaterAudioSystem, GetUnderWaterAudioSystem)                       \
    X(game, UnderWaterBreathEffectSystem, _underWaterBreathEffectSystem, GetUnderWaterBreathEffectSystem)  \
    X(game, UnTakenItemsSystem, _unTakenItemsSystem, GetUnTakenItemsSystem)                                \
    X(game, UpgradeSystem, _upgradeSystem, GetUpgradeSystem)                                               \
    X(zenk::game::user, UserSystem, _userSystem, GetUserSystem)                                            \
    X(game, WaterSystem, _waterSystem, GetWaterSystem)                                                     \
    X(game, WeaponSystem, _weaponSystem, GetWeaponSystem)                                                  \
    X(game, NeedsSystem, _needsSystem, GetNeedsSystem)                                                     \
    X(zenk::game::network, NetworkSystem, _networkSystem, GetNetworkSystem)                                \
    X(game, PrewarmSystem, _prewarmSystem, GetPrewarmSystem)

// Reopens the row's namespace and declares the class in it, so the row for MainThreadDispatcher
// gives namespace eng { class MainThreadDispatcher; }. A nested name such as zenk::game::user
// works because C++17 allows it in one namespace line. The macro ignores field and getter but must
// accept them, since each row passes four arguments. Pointers need no more than a declaration,
// which keeps the systems' own headers out of this one.
#define UNDERSEA_GAME_SYSTEM_DECLARE(ns, Type, field, getter) \
    namespace ns {                                            \
    class Type;                                               \
    }
// Has to be expanded at global scope: inside namespace game the same rows would declare game::game
// types, and the ::ns::Type names used for the fields would not find them.
UNDERSEA_GAME_SYSTEMS(UNDERSEA_GAME_SYSTEM_DECLARE)
#undef UNDERSEA_GAME_SYSTEM_DECLARE
namespace eng {
// Used here just as a reference parameter, so a declaration is enough.
class ContentFaults;
}  // namespace eng
namespace zenk::game::core {
// Held through a unique_ptr, which accepts an incomplete type as a member but needs the full class
// where the pointee is deleted.
class IGameLogger;
}  // namespace zenk::game::core
namespace zenk::game::network {
class ITextDownloader;
}  // namespace zenk::game::network

namespace game {

class GameSaveLoader;

// The composition root: holds every system, runs the start-up over frames, drives the loops, owns the
// gameplay pause, the start gates and the save document. One per process.
class Game : public eng::Component {
    ENG_COMPONENT("Game")
#define UNDERSEA_GAME_SYSTEM_FIELD(ns, Type, field, getter) ::ns::Type* field = nullptr;
    UNDERSEA_GAME_SYSTEMS(UNDERSEA_GAME_SYSTEM_FIELD)
#undef UNDERSEA_GAME_SYSTEM_FIELD

    std::unique_ptr<GameSaveLoader> _saveLoader;
    // The unique_ptr members own their objects, unlike the raw system pointers above, which free
    // nothing when Game is destroyed. Members go in reverse order of declaration: the downloader
    // first, then the logger, then the save loader.
    std::unique_ptr<zenk::game::core::IGameLogger> _logger;
    std::unique_ptr<zenk::game::network::ITextDownloader> _remoteConfigurationDownloader;
    bool _isPrivacyPolicyAccepted = false;
    // A plain bool member, like its neighbours, because FlagSection takes a pointer to a bool
    // member of Game; changing the type would make the flag unusable there.
    bool _isMiniTutorFinished = false;
    bool _isHoldToRotateMode = false;
    bool _isPostStartGameCompleted = false;
    float _perSecTimer = 0.0f;
    // The pause state lives in two members, this flag and the counter below. They start as false
    // and 0, so a new Game is not paused by either.
    bool _isGameplayPaused = false;
    int _gamePauseCounter = 0;
    int _autoSaveTimer = 0;
    bool _isPrerollWindowShown = false;
    // Set as each system with a quit hook is initialised: a quit during the start-up reaches only those.
    bool _isLightSystemStarted = false;
    bool _isSkySystemStarted = false;
    bool _isTerrainSystemStarted = false;
    bool _isWaterSystemStarted = false;

public:
    static constexpr int AutoSaveDelta = 30;

    Game();
    // Declared here and defined in a source file that sees the full owned classes. A default
    // written in this header would have to delete forward-declared types wherever it was
    // instantiated. The constructor is kept out of line for the same reason, as it must be able to
    // destroy members if it throws.
    ~Game() override;

    static Game* Instance();

    void VisitFields(eng::FieldVisitor& visitor) override;

// The row for GameInput becomes ::game::GameInput* GetInput() const { return _gameInput; }. The
// leading :: starts the lookup at global scope, so the enclosing game namespace cannot change
// which type is meant.
#define UNDERSEA_GAME_SYSTEM_GETTER(ns, Type, field, getter) \
    ::ns::Type* getter() const { return field; }
    // The getters hand out the stored pointer unchecked, so a caller gets null for a system that
    // has not been set. They are const, yet the system they return can be modified.
    UNDERSEA_GAME_SYSTEMS(UNDERSEA_GAME_SYSTEM_GETTER)
#undef UNDERSEA_GAME_SYSTEM_GETTER
    bool IsPrivacyPolicyAccepted() const { return _isPrivacyPolicyAccepted; }
    bool IsHoldToRotateMode() const { return _isHoldToRotateMode; }
    bool IsMiniTutorFinished() const { return _isMiniTutorFinished; }
    bool IsPostStartGameCompleted() const { return _isPostStartGameCompleted; }
    // Dereferences without a check, so the loader must exist before the first call. Ownership
    // stays with Game: a kept reference dangles once the loader is replaced or Game is destroyed.
    GameSaveLoader& SaveLoader() { return *_saveLoader; }

    // Start-up.
    void PreInit();
    // Returns a routine rather than void, so the work can be spread over frames. A caller must not
    // take the return of this call as the end of the initialisation.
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
    // Raises the flag and does nothing else, so a second call changes nothing. Code that depends
    // on the tutorial has to read IsMiniTutorFinished, as no one is notified from here.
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
    // Builds a separate document and returns it by value. It is const to match the save functions
    // in SaveSection, which receive a const Game: writing a save must not alter the game.
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
    void ForceDisableSaving();

    // Called with "System.Hook" for each start-up and quit call, and with the name of each loop list as it
    // runs; tests and tools follow the start-up through it. Unset, the loops do no extra work.
    void SetTrace(std::function<void(std::string_view)> trace) { _trace = std::move(trace); }

protected:
    // These overrides are protected, so code holding a Game pointer cannot run a loop step or a
    // quit by hand. Update and LateUpdate are given the frame time, while FixedUpdate gets none.
    void OnEnable() override;
    void Start() override;
    void Update(float deltaTime) override;
    void FixedUpdate() override;
    void LateUpdate(float deltaTime) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // One entry of the save document: its key and how it is written into and read from the document.
    struct SaveSection {
        // A view owns no characters, so the key must refer to text that outlives the table, such
        // as a string literal.
        std::string_view key;
        // A plain function pointer can be part of a constexpr entry but carries no state of its
        // own. That is why the game, the document and the key all arrive as arguments.
        void (*save)(const Game& game, zenk::game::dictionary_json::SaveMap& document, std::string_view key);
        // Mirror of save with the const sides swapped: here the game changes and the document
        // stays as it was read.
        void (*load)(Game& game, const zenk::game::dictionary_json::SaveMap& document, std::string_view key);
    };
    // The auto parameter lets the type of the constant differ from one system to the next, where
    // FlagSection fixes it to a bool member. As a constexpr template it is implicitly inline, so
    // its body has to be visible in the source file that uses it.
    template <auto System>
    static constexpr SaveSection SystemSection(std::string_view key);
    // The member is a template argument because a plain function pointer could not remember which
    // flag it serves. With &Game::_isMiniTutorFinished, for instance, the compiler makes a save
    // and load pair for that flag alone.
    template <bool Game::*Flag>
    static constexpr SaveSection FlagSection(std::string_view key);
    // The save document's entries in document order: saving and loading both walk this one list.
    static const SaveSection SaveSections[];

    eng::Routine StartingRoutine();
    void StopSavingForMissingContent(const eng::ContentFaults& faults);
    eng::Routine LoadFromCloudRoutine();
    bool HasEverySystem() const;
    // The argument is built before the test inside, so pass literals: a formatted name would cost
    // its formatting even with no trace set.
    void Trace(std::string_view what) const {
        // Calling an empty std::function throws std::bad_function_call, so an unset trace has to
        // be skipped here.
        if (_trace) _trace(what);
    }
    // A start-up call under its name in the trace: the name and the call stay together.
    template <class Call>
    void TracedCall(std::string_view what, Call&& call) {
        // The name goes out before the call, so if the call throws or hangs, the trace still shows
        // where. Names traced inside the call follow the outer one.
        Trace(what);
        // Runs once, before TracedCall returns, so a temporary lambda that captures locals by
        // reference is fine here.
        call();
    }

    // Game keeps its own copy of the callable, so whatever it captures by reference must outlive
    // Game or the next SetTrace. The views it receives may end with the call, so a trace that
    // collects names should copy them.
    std::function<void(std::string_view)> _trace;
    bool _enabledOnce = false;
    bool _isDuplicate = false;
};

}  // namespace game
