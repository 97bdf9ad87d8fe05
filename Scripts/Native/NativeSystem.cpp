#include "Scripts/Native/NativeSystem.h"

#include <cstdlib>

#include "Packages/zenk.game.native-social/Runtime/LocalGamesService.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/GameSaveLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolderService.h"

namespace game {

namespace ns = zenk::game::native_social;

void NativeSystem::Awake() {
    // Candidates given through SetServices before Awake are kept; the defaults fill only an empty
    // list.
    if (_nativeServices.empty()) MakeDefaultServices();
}

void NativeSystem::MakeDefaultServices() {
    const auto* folder = GetWorld().FindService<eng::DataFolderService>();
    const ns::LocalGamesService::Settings settings =
        ns::LocalGamesService::SettingsFromEnvironment(folder ? folder->root : std::filesystem::path());
    // Without a data folder there is nowhere to keep local cloud data, so selection falls through
    // to the fallback. The setting below can only turn the service off, never on.
    bool useGamesService = !settings.folder.empty();
    if (const char* choice = std::getenv("UNDERSEA_NATIVE_SERVICE"); choice && *choice) {
        const std::string text = choice;
        if (text == "dummy") useGamesService = false;
        else if (text != "desktop")
            eng::Log::Warning("UNDERSEA_NATIVE_SERVICE takes desktop or dummy; desktop is used");
    }
    // Depends on the folder alone, so the manager gets its games service even when the setting
    // picks the fallback.
    auto games = settings.folder.empty() ? nullptr : std::make_shared<ns::LocalGamesService>(settings);
    // The order is the preference: the first available candidate wins, so the fallback, which is
    // always available, goes last.
    _nativeServices.push_back(std::make_unique<WebGLNativeService>());
    _nativeServices.push_back(std::make_unique<MobileNativeService>(
        std::make_unique<ns::NativeSocialManager>(ns::NativeSocialManager::Platform::Desktop, games),
        useGamesService));
    _nativeServices.push_back(std::make_unique<DummyNativeService>());
}

void NativeSystem::SetServices(std::vector<std::unique_ptr<NativeService>> services) {
    _nativeServices = std::move(services);
    // The old pointer led into the replaced list. The cloud save and leaderboard helpers receive
    // the new choice only when Init runs.
    _nativeService = nullptr;
    _isSelected = false;
}

void NativeSystem::SelectServiceIfNeeded() {
    if (_isSelected) return;
    // Set even if nothing is found, so the search and its error happen once per candidate list.
    _isSelected = true;
    for (auto& service : _nativeServices) {
        if (service->IsAvailable()) {
            _nativeService = service.get();
            break;
        }
    }
    if (!_nativeService) eng::Log::Error("DummyNativeService is not set");
}

void NativeSystem::Update(float deltaTime) {
    if (_nativeService) _nativeService->Advance(deltaTime);
}

void NativeSystem::Init(Game& game) {
    _game = &game;
    // Does nothing if SendLoadingStartedEvent has already made the choice.
    SelectServiceIfNeeded();
    // Looks the player up at each call, so it follows a player created after Init; without one it
    // gives 0.
    auto playTime = [this]() -> long long {
        Player* player = _game ? _game->GetPlayer() : nullptr;
        return player ? player->TotalTimeInGame() : 0;
    };
    // The helpers are wired before the null check below, so they get their hooks even without a
    // service.
    _cloudSave.SetService(_nativeService);
    _cloudSave.SetHooks({playTime, [](const std::string& text) { return GameSaveLoader::ReadsAsSaveDocument(text); },
                         [this](const std::string& text) {
                             if (_game) _game->LoadFromCloud(text);
                         }});
    _leaderboards.SetService(_nativeService);
    _leaderboards.SetLocalPlayTime(playTime);
    // An unset or empty variable leaves the leaderboard's own ID in place.
    if (const char* id = std::getenv("UNDERSEA_LEADERBOARD_ID"); id && *id) _leaderboards.MainLeaderboardID = id;
    if (!_nativeService) return;
    _nativeService->Init(game);
    eng::Log::Info("NativeSystem. Init. Active service: '" + _nativeService->Name() + "'");
}

void NativeSystem::PostInit() {
    if (!_nativeService) return;
    _nativeService->PostInit([this](const CloudLoadResult& result) { OnCloudDataFetched(result); });
}

void NativeSystem::PostStartGame() {
    if (!_nativeService) return;
    if (_nativeService->IsAuthorizationAtStartSupported()) {
        // An already signed-in player skips the sign-in; others get a silent attempt.
        if (_nativeService->IsAuthorized()) _nativeService->LoadCloudDataAtStart();
        else _nativeService->Authorize(true);
    }
    _nativeService->PostStartGame();
}

void NativeSystem::SendLoadingStartedEvent() {
    // Loading can begin before Init, so the service may have to be chosen here.
    SelectServiceIfNeeded();
    if (_nativeService) _nativeService->SendLoadingStartedEvent();
}

void NativeSystem::SendLoadingStoppedEvent() {
    if (_nativeService) _nativeService->SendLoadingStoppedEvent();
}

void NativeSystem::SendStartGameplayEvent() {
    // Starts and ends strictly alternate: start, start, end sends one start and one end.
    if (_isGameplayStarted) return;
    _isGameplayStarted = true;
    ++_standIn.gameplayStartedNotices;
    if (_nativeService) _nativeService->SendStartGameplayEvent();
}

void NativeSystem::SendEndGameplayEvent() {
    if (!_isGameplayStarted) return;
    _isGameplayStarted = false;
    ++_standIn.gameplayEndedNotices;
    if (_nativeService) _nativeService->SendEndGameplayEvent();
}

void NativeSystem::HappyTime() {
    ++_standIn.happyTimeNotices;
    if (_nativeService) _nativeService->HappyTime();
}

// Holds the result while the post-start sequence runs. There is one slot, so a newer result
// replaces an older one.
void NativeSystem::OnCloudDataFetched(const CloudLoadResult& result) {
    if (_game && !_game->IsPostStartGameCompleted()) {
        _pendingCloudLoad = result;
        return;
    }
    LoadCloudSavesIfNeed(result);
}

void NativeSystem::GameReady() {
    if (_nativeService) _nativeService->GameReady();
    if (!_pendingCloudLoad) return;
    const CloudLoadResult result = *_pendingCloudLoad;
    // Cleared before the check runs, so a second GameReady, even one raised during the load,
    // cannot apply the same result twice.
    _pendingCloudLoad.reset();
    LoadCloudSavesIfNeed(result);
}

void NativeSystem::Login() {
    if (!IsLoginSupported()) {
        eng::Log::Info("Login is not supported");
        return;
    }
    if (IsLoggedIn()) {
        eng::Log::Info("Already logged in");
        return;
    }
    // The service is non-null here, because IsLoginSupported is false without one.
    _nativeService->Authorize(false);
}

void NativeSystem::Share() {
    if (_nativeService) _nativeService->Share();
}

void NativeSystem::OverridedSaveProgressMethod(const std::string& saveString) {
    // The forced override keeps the string in memory, where OverridedLoadProgressMethod finds it
    // again; the service never sees it.
    if (_standIn.overridesSave) {
        _standIn.overriddenSaveString = saveString;
        return;
    }
    if (_nativeService) _nativeService->OverridedSaveProgressMethod(saveString);
}

std::string NativeSystem::OverridedLoadProgressMethod() const {
    if (_standIn.overridesSave) return _standIn.overriddenSaveString;
    return _nativeService ? _nativeService->OverridedLoadProgressMethod() : "";
}

void NativeSystem::SaveToCloud(const std::string& saveString, double totalTimeInGame,
                               const std::function<void()>& onFinished) {
    // Counts requests, including those the cloud step then skips.
    ++_standIn.cloudSaves;
    _cloudSave.SaveToCloud(saveString, totalTimeInGame, onFinished);
}

void NativeSystem::UpdateAllLeaderboardsScore() {
    ++_standIn.leaderboardUpdates;
    _leaderboards.UpdateMainLeaderboardScore();
}

void NativeSystem::OnApplicationPauseNotice(bool paused) {
    // The conditional yields the counter itself, not a copy, so exactly one of the two goes up.
    ++(paused ? _standIn.pauseNotices : _standIn.resumeNotices);
    if (_nativeService) _nativeService->ApplicationPaused(paused);
}

}  // namespace game
