/*
 * Parses the catalog JSON into the list of games. The new list is built aside and moved in only
 * after every entry has been read, so a failed load leaves the earlier games, their sprites and
 * IsSuccessLoaded as they were.
 */
#include "Packages/zenk.game.our-games/Runtime/GamesDataContainer.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/RuntimeSprites.h"

namespace zenk::game::our_games {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

void GamesDataContainer::Log(const std::string& message) const {
    if (_logger) _logger->Log(std::string("[") + TAG + "]. " + message);
}

void GamesDataContainer::LogError(const std::string& message) const {
    if (_logger) _logger->LogError(std::string("[") + TAG + "]. " + message);
}

bool GamesDataContainer::TryLoadFromJson(std::string_view json) {
    if (json.empty()) {
        LogError("saveJson is empty");
        return false;
    }
    std::string error;
    const std::optional<dj::SaveValue> value = dj::ReadJson(json, &error);
    if (!value) {
        LogError("Load exception: " + eng::net::CutForLog(error, 200));
        return false;
    }
    const dj::SaveMap* data = value->TryGet<dj::SaveMap>();
    if (!data) {
        LogError("data is null");
        return false;
    }
    // An object without GamesCount loads successfully as an empty catalog.
    const int count = DE::GetInt(data, "GamesCount", 0);
    std::vector<GameData> games;
    for (int i = 0; i < count; ++i) {
        // A count of 3 asks for Game0, Game1 and Game2; one gap fails the whole load.
        const std::string key = "Game" + std::to_string(i);
        const dj::SaveValue* entry = data->Find(key);
        if (!entry) {
            LogError("Load exception: the key '" + key + "' is not in the catalog");
            return false;
        }
        GameData game = GameData::FromDictionary(entry->TryGet<dj::SaveMap>());
        // Skipped entries shift the positions: when Game0 is this game, Game1 becomes Games[0], so
        // an index into Games is not the number in the key.
        if (game.GameName == _gameName || game.AndroidUrl.empty()) continue;
        games.push_back(std::move(game));
    }
    // The pictures of the games it replaces are no longer shown.
    for (const GameData& old : Games)
        if (eng::RuntimeSprites::IsRuntimeName(old.ImageSprite)) eng::RuntimeSprites::Remove(old.ImageSprite);
    Games = std::move(games);
    Log("Loading is finished");
    // Not reset by a later failed load, because the catalog loaded before is still in place.
    IsSuccessLoaded = true;
    return true;
}

}  // namespace zenk::game::our_games
