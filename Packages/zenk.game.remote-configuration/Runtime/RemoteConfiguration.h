#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Packages/zenk.game.network/Runtime/ITextDownloader.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class KeyValueStore;
}

namespace zenk::game::remote_configuration {

// Values the maker's server sets for this game, downloaded once per run and cached in the key-value store.
// The base address is the setting UNDERSEA_REMOTE_CONFIG_URL (an https address); without one nothing is
// downloaded and the cached values serve.
class RemoteConfiguration : public eng::Component {
    ENG_COMPONENT("RemoteConfiguration")

public:
    static constexpr const char* TAG = "RemoteConfiguration";
    static constexpr const char* SAVE_KEY = "remote_config";

    enum class PlatformType { Android = 0, iOS = 1, WSA = 2 };
    struct PlatformData {
        PlatformType platformType;
        bool isAvailable;
        std::string suffix;
    };

    ~RemoteConfiguration() override;
    static RemoteConfiguration* Instance() { return _instance; }

    void Init(core::IGameLogger* logger, network::ITextDownloader* downloader, core::INetworkChecker* networkChecker);
    void PostStartGame();

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    double GetDouble(std::string_view key, double defaultValue) const;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;

    eng::Event<> OnConfigDownloaded;

    // Settings; tests set them directly, the game from the environment at Awake.
    bool isActive = true;
    std::string remoteUrl;
    std::string overridenRemoteUrl;
    std::vector<PlatformData> platformsData{{PlatformType::Android, true, "_android"},
                                            {PlatformType::iOS, true, "_ios"},
                                            {PlatformType::WSA, true, "_wsa"}};
    static PlatformType GetPlatformType() { return PlatformType::Android; }

    // For tests without a scene: the store the configuration is cached in.
    void SetStore(eng::KeyValueStore* store) { _store = store; }
    const zenk::game::dictionary_json::SaveMap* Data() const { return _data ? &*_data : nullptr; }

protected:
    void Awake() override;

private:
    void OnJsonDownloaded(const std::string& text);
    void Log(const std::string& message) const;
    eng::KeyValueStore* Store() const;

    static inline RemoteConfiguration* _instance = nullptr;
    core::IGameLogger* _logger = nullptr;
    network::ITextDownloader* _downloader = nullptr;
    core::INetworkChecker* _networkChecker = nullptr;
    eng::KeyValueStore* _store = nullptr;
    std::optional<zenk::game::dictionary_json::SaveMap> _data;
    bool _downloadTried = false;
};

}  // namespace zenk::game::remote_configuration
