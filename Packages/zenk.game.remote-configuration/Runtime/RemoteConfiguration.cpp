/*
 * Keeps a set of remote values that come from the key-value store at Init and may be replaced by
 * one download per run. Init must run before PostStartGame, since it supplies the logger,
 * downloader and network checker the download relies on. PostStartGame picks the platform's
 * address and starts the request, and OnJsonDownloaded parses the answer, saves it and raises the
 * event. The typed getters read whatever set is held at that moment, so their answers can change
 * once the download arrives.
 */
#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"

#include <cstdlib>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace zenk::game::remote_configuration {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

RemoteConfiguration::~RemoteConfiguration() {
    if (_instance == this) _instance = nullptr;
}

// The first object to wake stays the shared instance. An unset or empty environment setting leaves
// remoteUrl as it was.
void RemoteConfiguration::Awake() {
    if (!_instance) _instance = this;
    if (const char* url = std::getenv("UNDERSEA_REMOTE_CONFIG_URL"); url && *url) remoteUrl = url;
}

eng::KeyValueStore* RemoteConfiguration::Store() const {
    if (_store) return _store;
    return &GetWorld().Store();
}

void RemoteConfiguration::Log(const std::string& message) const {
    if (_logger) _logger->Log(std::string("[") + TAG + "]. " + message);
}

// The three pointers are kept, not owned, and are used again after Init returns. An inactive
// component stores them but reads no cache.
void RemoteConfiguration::Init(core::IGameLogger* logger, network::ITextDownloader* downloader,
                               core::INetworkChecker* networkChecker) {
    _logger = logger;
    _downloader = downloader;
    _networkChecker = networkChecker;
    if (!isActive) return;
    const std::string cached = Store()->GetString(SAVE_KEY, "");
    if (!cached.empty()) _data = dj::DictionaryJsonSerializer::DictionaryToJson(std::string_view(cached));
}

void RemoteConfiguration::PostStartGame() {
    if (!isActive) return;
    // A cloud load runs the post-start sequence again; the run has had its one try.
    if (_downloadTried) return;
    // Set before the checks below, so a run that starts offline has also used up its one try.
    _downloadTried = true;
    const PlatformData* platform = nullptr;
    for (const PlatformData& entry : platformsData) {
        if (entry.platformType == GetPlatformType()) {
            platform = &entry;
            break;
        }
    }
    if (!platform || !platform->isAvailable) return;
    if (!_networkChecker || !_networkChecker->IsInternetAvailable()) return;
    const std::string base = !overridenRemoteUrl.empty() ? overridenRemoteUrl : remoteUrl;
    if (base.empty()) {
        Log("No address is set; the cached values serve");
        return;
    }
    // The suffix is joined without a separator: with the default table a base ending in "config"
    // becomes "config_android".
    const std::string url = base + platform->suffix;
    if (!eng::net::IsAllowedRequestUrl(url)) {
        Log("Refused address: only https is allowed: " + eng::net::CutForLog(url, 200));
        return;
    }
    if (!_downloader) return;
    _downloader->DownloadText(url, [this](const std::string& text) { OnJsonDownloaded(text); });
}

void RemoteConfiguration::OnJsonDownloaded(const std::string& text) {
    Log("Remote config: " + eng::net::CutForLog(text));
    // An empty answer keeps the values loaded from the cache.
    if (!text.empty()) _data = dj::DictionaryJsonSerializer::DictionaryToJson(std::string_view(text));
    if (_data && !_data->IsEmpty()) {
        const std::string json = dj::DictionaryJsonSerializer::DictionaryToJson(*_data);
        if (!json.empty()) {
            Store()->SetString(SAVE_KEY, json);
            Store()->Flush();
        }
    }
    // Raised after an empty answer too, so listeners learn that the attempt ended, not that the
    // values changed.
    OnConfigDownloaded.Raise();
}

// Like the other getters, this passes Data(), which is null while no set is held.
std::int32_t RemoteConfiguration::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return DE::GetInt(Data(), key, defaultValue);
}
float RemoteConfiguration::GetFloat(std::string_view key, float defaultValue) const {
    return DE::GetFloat(Data(), key, defaultValue);
}
double RemoteConfiguration::GetDouble(std::string_view key, double defaultValue) const {
    return DE::GetDouble(Data(), key, defaultValue);
}
std::int64_t RemoteConfiguration::GetLong(std::string_view key, std::int64_t defaultValue) const {
    return DE::GetLong(Data(), key, defaultValue);
}
std::string RemoteConfiguration::GetString(std::string_view key, std::string_view defaultValue) const {
    return DE::GetString(Data(), key, defaultValue);
}
bool RemoteConfiguration::GetBool(std::string_view key, bool defaultValue) const {
    return DE::GetBool(Data(), key, defaultValue);
}

}  // namespace zenk::game::remote_configuration
