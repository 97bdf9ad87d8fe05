/*
 * Turns the game's state into a save string and back: map to JSON to Base64 when saving, the
 * reverse when loading. The string is kept in the key-value store, or by the native system when
 * that takes over saving. The in-progress flag turns away loads that start during other work, and
 * the success flag records whether the last load left a state fit to be saved. CanSave reads both,
 * but the save methods do not ask it, so callers must do so first.
 */
#include "Scripts/GameSaveLoader.h"

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace dj = zenk::game::dictionary_json;

namespace {

// Base64 text to the text of its bytes read as UTF-8; nothing when it is not Base64. White space inside is
// skipped, as platform Base64 decoders do, so a copy wrapped into lines still reads.
std::optional<std::string> DecodeText(std::string_view saveString) {
    std::optional<std::string> bytes;
    // Text without white space is decoded directly, without a copy. Otherwise "e3 0=" becomes
    // "e30=", which decodes to {}.
    if (saveString.find_first_of(" \t\r\n") == std::string_view::npos) {
        bytes = eng::Base64Decode(saveString);
    } else {
        std::string compact;
        compact.reserve(saveString.size());
        for (char c : saveString)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
        bytes = eng::Base64Decode(compact);
    }
    if (!bytes) return std::nullopt;
    // Bytes that are not UTF-8 read as replacement characters, as a UTF-8 decoder does.
    if (!eng::IsValidUtf8(*bytes)) return eng::SanitizeUtf8(*bytes);
    return bytes;
}

// Only a JSON object counts as a save. Valid JSON of another kind, such as [1, 2], gives nothing,
// just as broken text does.
std::optional<dj::SaveMap> ParseDocument(std::string_view json) {
    std::optional<dj::SaveValue> value = dj::ReadJson(json);
    if (!value) return std::nullopt;
    dj::SaveMap* map = value->TryGet<dj::SaveMap>();
    if (!map) return std::nullopt;
    return std::move(*map);
}

// Clears the in-progress flag on every way out.
struct InProgressScope {
    // A reference, so the loader's own flag changes. The end of a scope sets it to false and does
    // not restore an earlier value, so scopes must not be nested.
    bool& flag;
    explicit InProgressScope(bool& f) : flag(f) { flag = true; }
    ~InProgressScope() { flag = false; }
};

}  // namespace

void GameSaveLoader::Init(Game& game) {
    _nativeSystem = game.GetNativeSystem();
    _store = &game.GetWorld().Store();
}

bool GameSaveLoader::CanSave() const {
    if (_isSaveLoadInProgress) {
        eng::Log::Info("Skip saving because save in progress.");
        return false;
    }
    // After a failed load the game does not hold the player's progress, and saving then would
    // overwrite the stored copy with something else.
    if (!IsLoadSuccess()) {
        eng::Log::Info("Skip saving because loading is failed.");
        return false;
    }
    if (_isSaveDisabled) {
        eng::Log::Info("Skip saving because saving is disabled.");
        return false;
    }
    return true;
}

std::string GameSaveLoader::SaveGameToString(Game& game) {
    eng::Log::Info("Start SaveGame to string");
    // Set before the game is asked for its data, so a load attempted from within that call is
    // refused.
    InProgressScope scope(_isSaveLoadInProgress);
    const dj::SaveMap map = game.SaveToDictionary();
    if (map.IsEmpty()) {
        eng::Log::Info("Save data is null or empty");
        return {};
    }
    std::string json;
    if (!dj::WriteJson(map, json) || json.empty()) {
        eng::Log::Error("Json is empty");
        return {};
    }
    std::string saveString = eng::Base64Encode(json);
    eng::Log::Info("Finish SaveGame to string");
    return saveString;
}

// An empty string is what SaveGameToString returns on failure, so skipping it keeps the previous
// save in place.
void GameSaveLoader::SaveGameToLocalStore(const std::string& saveString) {
    if (saveString.empty()) {
        eng::Log::Info("Skip saving because data is empty.");
        return;
    }
    // The native system replaces the store: when it takes the string, the store is not written.
    if (_nativeSystem && _nativeSystem->IsOverloadSaveMethod()) {
        _nativeSystem->OverridedSaveProgressMethod(saveString);
        return;
    }
    if (!_store) return;
    _store->SetString(ProgressSaveKey, saveString);
    _store->Flush();
}

// An empty result can mean that no save exists or that a save or load is under way.
std::string GameSaveLoader::LoadProgressFromLocalStore() {
    if (_isSaveLoadInProgress) {
        eng::Log::Info("Skip LoadGameFromLocalStore because save in progress.");
        return {};
    }
    if (_nativeSystem && _nativeSystem->IsOverloadSaveMethod())
        return _nativeSystem->OverridedLoadProgressMethod();
    return _store ? _store->GetString(ProgressSaveKey, "") : std::string();
}

void GameSaveLoader::LoadGameFromLocalStore(Game& game, const std::string& saveString) {
    if (_isSaveLoadInProgress) {
        eng::Log::Info("Skip LoadGameFromLocalStore because save in progress.");
        return;
    }
    // Nothing stored means a new player. The game keeps its present state, and the load counts as
    // successful so that saving can begin.
    if (saveString.empty()) {
        _isLoadSuccess = true;
        return;
    }
    LoadGameFromString(game, saveString);
}

bool GameSaveLoader::LoadGameFromCloud(Game& game, const std::string& saveString) {
    if (_isSaveLoadInProgress) {
        eng::Log::Info("Skip LoadGameFromCloud because save in progress.");
        return false;
    }
    // Success here only permits saving; the result is still false, because the game received no
    // data.
    if (saveString.empty()) {
        _isLoadSuccess = true;
        return false;
    }
    return LoadGameFromString(game, saveString);
}

bool GameSaveLoader::LoadGameFromString(Game& game, const std::string& saveString) {
    // Cleared first, so each early return below leaves the load marked as failed.
    _isLoadSuccess = false;
    InProgressScope scope(_isSaveLoadInProgress);
    eng::Log::Info("Start LoadGame");
    // Unlike the two callers above, which accept an empty string, this method treats it as a
    // failure.
    if (saveString.empty()) {
        eng::Log::Info("Save data is empty");
        return false;
    }
    const std::optional<std::string> json = DecodeText(saveString);
    if (json && json->empty()) {
        eng::Log::Info("saveJson is empty");
        return false;
    }
    // Text that is not Base64 fails as text that is not a JSON object does.
    std::optional<dj::SaveMap> map = json ? ParseDocument(*json) : std::nullopt;
    if (!map) {
        eng::Log::Info("data is null");
        return false;
    }
    game.LoadFromDictionary(&*map);
    // Set only once the game has taken the data. If that call throws, the flag stays false and the
    // scope still ends the in-progress state.
    _isLoadSuccess = true;
    eng::Log::Info("Finish LoadGame");
    return true;
}

// Decodes and parses like a load but touches neither the game nor the flags. The parsed map is
// dropped, as it only proves that the text is a JSON object.
std::optional<std::string> GameSaveLoader::DecodeSaveDocumentText(std::string_view saveString) {
    std::optional<std::string> json = DecodeText(saveString);
    if (!json || !ParseDocument(*json)) return std::nullopt;
    return json;
}

bool GameSaveLoader::ReadsAsSaveDocument(std::string_view saveString) {
    return DecodeSaveDocumentText(saveString).has_value();
}

// Makes the same format as SaveGameToString from a given document, without using the flags. An
// empty document or a failed write gives an empty string.
std::string GameSaveLoader::EncodeSaveDocument(const dj::SaveMap& document) {
    std::string json;
    if (document.IsEmpty() || !dj::WriteJson(document, json) || json.empty()) return {};
    return eng::Base64Encode(json);
}

}  // namespace game
