/*
 * Turns a catalog text into the list of games that may be advertised, and picks one of them by
 * weight. Loading works on local values and publishes them together at the end, so a text that
 * fails halfway leaves the previous catalog in use. The pick reads only the published list and
 * takes its randomness from the caller.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/GamesAdsDataContainer.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Random.h"

namespace zenk::game::cross_promo_ads {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

GamesAdsDataContainer::GamesAdsDataContainer(std::string gameName, core::IGameLogger* logger)
    : _gameName(std::move(gameName)), _logger(logger) {}

void GamesAdsDataContainer::Log(const std::string& message) const {
    if (_logger) _logger->Log("[" + _tag + "]. " + message);
}

void GamesAdsDataContainer::LogError(const std::string& message) const {
    if (_logger) _logger->LogError("[" + _tag + "]. " + message);
}

bool GamesAdsDataContainer::TryLoadFromJson(std::string_view json) {
    if (json.empty()) {
        LogError("saveJson is empty");
        return false;
    }
    std::string error;
    const std::optional<dj::SaveValue> parsed = dj::ReadJson(json, &error);
    if (!parsed) {
        // No stack to show: the reader reports where the text broke instead.
        LogError("Load exception: " + error + ". Stacktrace: (none)");
        return false;
    }
    const dj::SaveMap* data = parsed->TryGet<dj::SaveMap>();
    if (!data) {
        LogError("data is null");
        return false;
    }
    const bool isAvailable = DE::GetInt(data, "IsAvailable", 0) == 1;
    const int onlineChance = DE::GetInt(data, "OnlineChancePercent", 0);
    const int count = DE::GetInt(data, "GamesCount", 0);
    std::vector<std::shared_ptr<GameAdsData>> games;
    for (int i = 0; i < count; ++i) {
        const std::string key = "Game" + std::to_string(i);
        // Entries are looked up as Game0, Game1 and so on up to GamesCount - 1. One absent key
        // fails the whole load, while a GamesCount of zero loads an empty catalog.
        const dj::SaveValue* value = data->Find(key);
        if (!value) {
            LogError("Load exception: The given key '" + key +
                     "' was not present in the dictionary. Stacktrace: (none)");
            return false;
        }
        const dj::SaveMap* entry = value->TryGet<dj::SaveMap>();
        auto game = std::make_shared<GameAdsData>();
        // An entry that is not a map keeps the default values; its store address is then empty and
        // the check below drops it.
        if (entry) {
            game->GameName = DE::GetString(entry, "GameName", "");
            game->PercentChance = DE::GetInt(entry, "PercentChance", 0);
            game->ImagesCount = DE::GetInt(entry, "ImagesCount", 0);
            game->ImagesRootPath = DE::GetString(entry, "ImagesRootPath", "");
            game->ImagesExtension = DE::GetString(entry, "ImagesExtension", "");
            game->AndroidUrl = DE::GetString(entry, "AndroidUrl", "");
            game->IosUrl = DE::GetString(entry, "IosUrl", "");
        }
        // A game does not advertise itself, and one without an Android address has no link to
        // open. Skipped entries are not errors, so Games can end up shorter than GamesCount.
        if (game->GameName == _gameName || game->AndroidUrl.empty()) continue;
        if (game->ImagesCount > MaxImagesCount) {
            LogError("Game '" + game->GameName + "' has " + std::to_string(game->ImagesCount) +
                     " images, more than " + std::to_string(MaxImagesCount) + "; it is left out");
            continue;
        }
        games.push_back(std::move(game));
    }
    // Nothing can fail from here on. Replacing Games lets go of the old entries, except one that
    // an ad on screen still shares.
    IsAvailable = isAvailable;
    OnlineChancePercent = onlineChance;
    Games = std::move(games);
    Log("Loading is finished");
    IsSuccessLoaded = true;
    return true;
}

std::shared_ptr<GameAdsData> GamesAdsDataContainer::GetGameAdsByChances(eng::Random& random) const {
    Log("GetGameAdsByChances");
    if (Games.empty()) {
        Log("Games.Count is zero");
        return nullptr;
    }
    std::vector<const std::shared_ptr<GameAdsData>*> available;
    // Games is public and can be filled without TryLoadFromJson, so the address is checked again
    // here.
    for (const auto& game : Games)
        if (!game->AndroidUrl.empty()) available.push_back(&game);
    if (available.empty()) {
        Log("availableGames.Count is zero");
        return nullptr;
    }
    // Summed wide: a catalog's weights are outside input.
    long long total = 0;
    for (const auto* game : available) total += (*game)->PercentChance;
    if (total == 0) {
        Log("totalWeight is zero");
        return nullptr;
    }
    // The draw starts at 1, so with no negative weights an entry of weight 0 is not picked. With
    // weights 30 and 70 the total is 100: a draw of 20 stops at the first game, as 20 <= 30, and a
    // draw of 45 passes it and stops at the second, as 45 <= 100.
    const float r = random.Range(1.0f, static_cast<float>(total));
    long long sum = 0;
    for (const auto* game : available) {
        sum += (*game)->PercentChance;
        if (r <= static_cast<float>(sum)) {
            Log("Ads found. Game: " + (*game)->GameName);
            return *game;
        }
    }
    Log("No ads found");
    return nullptr;
}

}  // namespace zenk::game::cross_promo_ads
