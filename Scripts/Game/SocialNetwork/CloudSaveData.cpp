/*
 * Packs a save string and its score into Base64 text and unpacks it again. Saving goes from fields
 * to dictionary to JSON to Base64, and loading walks the same steps backwards, checking each one.
 * The fields are written only in the last step of loading, so text that fails or holds no data
 * leaves the object as it was.
 */
#include "Scripts/Game/SocialNetwork/CloudSaveData.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

// An empty result means either that there was nothing to save or that writing failed; only the log
// tells them apart. LoadFromString takes an empty string as no data.
std::string CloudSaveData::SaveToString() const {
    eng::Log::Info("CloudSaveData. SaveToString");
    const dj::SaveMap map = SaveToDictionary();
    if (map.IsEmpty()) {
        eng::Log::Info("Save data is null or empty");
        return {};
    }
    std::string json;
    std::string error;
    if (!dj::WriteJson(map, json, &error)) {
        eng::Log::Error("Save exception: " + error + ". Stacktrace: CloudSaveData.SaveToString");
        return {};
    }
    if (json.empty()) {
        eng::Log::Error("Json is empty");
        return {};
    }
    std::string text = eng::Base64Encode(json);
    eng::Log::Info("CloudSaveData. SaveToString. Finished");
    return text;
}

void CloudSaveData::LoadFromString(std::string_view text) {
    if (text.empty()) {
        eng::Log::Info("CloudData. stringData is empty");
        return;
    }
    auto fail = [](std::string_view message) {
        eng::Log::Error("Load exception: " + std::string(message) +
                        ". Stacktrace: CloudSaveData.LoadFromString");
        eng::Log::Info("Loading is failed. Saving will be skip. All next progress will be lost.");
    };
    std::optional<std::string> bytes = eng::Base64Decode(text);
    if (!bytes) return fail("The input is not a valid Base-64 string");
    if (bytes->empty()) {
        eng::Log::Info("bytesData is null");
        return;
    }
    // Bytes that are not UTF-8 read as replacement characters, as a UTF-8 decoder does.
    const std::string json = eng::IsValidUtf8(*bytes) ? std::move(*bytes) : eng::SanitizeUtf8(*bytes);
    if (json.empty()) {
        eng::Log::Info("saveJson is empty");
        return;
    }
    std::string error;
    // The test below depends on the reader's wording: a message containing "escape" is logged as
    // an error, while other failures end in the plain "data is null" line. Rewording the reader's
    // messages would move failures from one path to the other.
    std::optional<dj::SaveValue> value = dj::ReadJson(json, &error);
    // A broken escape is a reader failure; any other text that is not an object is simply no data.
    if (!value && error.find("escape") != std::string::npos) return fail(error);
    const dj::SaveMap* map = value ? value->TryGet<dj::SaveMap>() : nullptr;
    if (!map || map->IsEmpty()) {
        eng::Log::Info("data is null");
        return;
    }
    LoadFromDictionary(map);
    eng::Log::Info("CloudSaveData. LoadFromString. Finished");
}

dj::SaveMap CloudSaveData::SaveToDictionary() const {
    dj::SaveMap map;
    DE::SetString(map, "S", SaveString, "", true);
    DE::SetDouble(map, "TS", TotalScore, 0.0, true);
    return map;
}

// A null map changes nothing, but a given map overwrites both fields, with an empty string and 0
// as the defaults for its keys.
void CloudSaveData::LoadFromDictionary(const dj::SaveMap* map) {
    if (!map) return;
    SaveString = DE::GetString(map, "S", "");
    TotalScore = DE::GetDouble(map, "TS", 0.0);
}

}  // namespace game
