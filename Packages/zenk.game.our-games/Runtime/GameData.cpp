/*
 * Reads one catalog entry into a GameData and builds its store link. Text keys fall back to an
 * empty string, so an incomplete entry still produces a struct, and the caller decides whether to
 * keep it.
 */
#include "Packages/zenk.game.our-games/Runtime/GameData.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "engine/net/HttpClient.h"

namespace zenk::game::our_games {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

// Gives at least one part: "" gives a single empty string, and "a," gives "a" and "".
std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

GameData GameData::FromDictionary(const dj::SaveMap* map) {
    GameData game;
    game.GameName = DE::GetString(map, "GameName", "");
    game.ImagePath = DE::GetString(map, "ImagePath", "");
    game.AndroidUrl = DE::GetString(map, "AndroidUrl", "");
    game.IosUrl = DE::GetString(map, "IosUrl", "");
    // Without this check a missing key would give a list with one empty platform name instead of
    // an empty list.
    if (map && map->Contains("RewardTaskAvailable"))
        game.RewardTaskAvailablePlatfors = SplitAtCommas(DE::GetString(map, "RewardTaskAvailable", ""));
    if (const dj::SaveMap* texts = DE::GetDictionary(map, "RewardTaskLocalizations"))
        for (const auto& entry : *texts) game.RewardTaskLocalizations[entry.key] = entry.value.TextForm();
    return game;
}

std::string GameData::GetUrl(std::string_view fromGame) const {
    std::string tag(fromGame);
    for (char& c : tag)
        if (c == ' ') c = '_';
    const char* start = AndroidUrl.find('?') == std::string::npos ? "?" : "&";
    // The inner "=" and "&" are written as %3D and %26 so that the whole utm text stays the single
    // value of referrer.
    return AndroidUrl + start + "referrer=utm_source%3Dmy_games%26utm_medium%3D" +
           eng::net::PercentEncode(tag);
}

}  // namespace zenk::game::our_games
