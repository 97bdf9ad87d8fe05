/*
 * Bridges the platform services to the native social manager. PostInit stores the cloud callback,
 * starts the manager and subscribes to its loaded event; when that event fires, the record is read
 * and handed to the stored callback as a CloudLoadResult. Saves and scores pass straight through.
 */
#include "Scripts/Native/NativeService.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/core/Log.h"

namespace game {

void WebGLNativeService::PostInit(CloudLoadCallback callback) {
    NativeService::PostInit(std::move(callback));
    eng::Log::Info("WebGLNativeService. PostInit. Sub service: 'PortalBridgeSubService'");
}

void MobileNativeService::PostInit(CloudLoadCallback callback) {
    // Must store the callback before the event can fire, since OnCloudDataLoaded reads it from the
    // base.
    NativeService::PostInit(std::move(callback));
    _manager->Init(
        [this]() -> long long {
            // A set source wins over the player; with neither, the played time is 0.
            if (_playTime) return _playTime();
            Player* player = _game ? _game->GetPlayer() : nullptr;
            return player ? static_cast<long long>(player->TotalTimeInGame()) : 0;
        },
        true);
    _manager->CloudDataLoadedEvent.Add(this, &MobileNativeService::OnCloudDataLoaded);
}

void MobileNativeService::OnCloudDataLoaded() {
    eng::Log::Info("CloudManager. OnCloudDataLoaded");
    LoadCloudData(_loadCloudSavesIfNeedAction);
}

void MobileNativeService::LoadCloudData(CloudLoadCallback callback) {
    _manager->LoadCloudData<CloudSaveData>(
        [callback](const zenk::game::native_social::CloudLoadAnswer& answer, CloudSaveData& record) {
            if (!callback) return;
            CloudLoadResult result;
            result.success = answer.success;
            result.readFailed = answer.readFailed;
            // Copied whatever the flags say, so receivers check success and readFailed first.
            result.data = record;
            callback(result);
        });
}

void MobileNativeService::SaveToCloud(const CloudSaveData& data, std::function<void()> callback) {
    _manager->SaveToCloud(data, std::move(callback));
}

void MobileNativeService::SetLeaderboardScore(long long score, const std::string& leaderboardId,
                                              std::function<void(bool)> callback) {
    _manager->SetLeaderboardScore(leaderboardId, score, std::move(callback));
}

void MobileNativeService::Advance(double seconds) {
    // Games() may be null, as when no data folder was found.
    if (auto* games = _manager->Games()) games->Advance(seconds);
}

}  // namespace game
