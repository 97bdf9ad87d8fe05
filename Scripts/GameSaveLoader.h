#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace eng {
class KeyValueStore;
}

namespace game {

class Game;
class NativeSystem;

// Turns the save document into the save string (Base64 of the UTF-8 JSON text) and back, keeps it in the
// key-value store, and refuses to save while a save or load runs, after a failed load, or once disabled.
class GameSaveLoader {
public:
    static constexpr std::string_view ProgressSaveKey = "save";

    void Init(Game& game);

    bool CanSave() const;
    std::string GetSaveString(Game& game) { return SaveGameToString(game); }
    std::string SaveGameToString(Game& game);
    void SaveGameToLocalStore(const std::string& saveString);
    std::string LoadProgressFromLocalStore();
    void LoadGameFromLocalStore(Game& game, const std::string& saveString);
    bool LoadGameFromCloud(Game& game, const std::string& saveString);
    bool LoadGameFromString(Game& game, const std::string& saveString);
    void OnNewGameStarted() { _isLoadSuccess = true; }
    void ForceDisableSaving() { _isSaveDisabled = true; }
    // Content that did not load leaves the session as a failed load does, for the rest of the process: what
    // it saved would lack everything that content describes (a save's stacks of unknown items are dropped).
    void OnContentLoadFailed() { _isContentLoadFailed = true; }

    bool IsLoadSuccess() const { return _isLoadSuccess && !_isContentLoadFailed; }

    // The save string's JSON text, when the string is Base64 of a JSON object; nothing otherwise. No log.
    static std::optional<std::string> DecodeSaveDocumentText(std::string_view saveString);
    // Whether the string reads as a save document, without applying it or touching any state.
    static bool ReadsAsSaveDocument(std::string_view saveString);
    // The save string of a document; "" for an empty one.
    static std::string EncodeSaveDocument(const zenk::game::dictionary_json::SaveMap& document);

private:
    NativeSystem* _nativeSystem = nullptr;
    eng::KeyValueStore* _store = nullptr;
    bool _isLoadSuccess = false;
    bool _isSaveLoadInProgress = false;
    bool _isSaveDisabled = false;
    bool _isContentLoadFailed = false;
};

}  // namespace game
