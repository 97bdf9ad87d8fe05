#include "Scripts/Native/NativeSystem.h"

#include "engine/core/Log.h"

namespace game {

void NativeSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("NativeSystem is a placeholder");
}

void NativeSystem::PostInit() {}

void NativeSystem::PostStartGame() {}

void NativeSystem::SendLoadingStartedEvent() {
    eng::Log::Info("DummyNativeService is not set");
}
void NativeSystem::SendLoadingStoppedEvent() {}
void NativeSystem::SendStartGameplayEvent() {
    if (_isGameplayStarted) return;
    _isGameplayStarted = true;
    ++_standIn.gameplayStartedNotices;
}
void NativeSystem::SendEndGameplayEvent() {
    if (!_isGameplayStarted) return;
    _isGameplayStarted = false;
    ++_standIn.gameplayEndedNotices;
}
void NativeSystem::GameReady() {}
void NativeSystem::SaveToCloud(const std::string& saveString, double totalTimeInGame,
                               const std::function<void()>& onFinished) {
    ++_standIn.cloudSaves;
    if (onFinished) onFinished();
}
void NativeSystem::UpdateAllLeaderboardsScore() {
    ++_standIn.leaderboardUpdates;
}
void NativeSystem::OnApplicationPauseNotice(bool paused) {
    ++(paused ? _standIn.pauseNotices : _standIn.resumeNotices);
}

}  // namespace game
