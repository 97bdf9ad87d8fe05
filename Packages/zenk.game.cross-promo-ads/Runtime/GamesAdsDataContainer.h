#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/GameAdsData.h"

namespace eng {
class Random;
}

namespace zenk::game::cross_promo_ads {

// The house-ad catalog: whether house ads are on, their chance online, and the advertised games.
class GamesAdsDataContainer {
public:
    static constexpr const char* TAG = "GamesAdsDataContainer";
    // More images than this for one game is a broken catalog entry, left out rather than fetched.
    static constexpr int MaxImagesCount = 64;

    bool IsAvailable = false;
    int OnlineChancePercent = 0;
    // Shared, so that an ad on screen keeps its game while a later run reloads the catalog.
    std::vector<std::shared_ptr<GameAdsData>> Games;
    bool IsSuccessLoaded = false;

    GamesAdsDataContainer(std::string gameName, core::IGameLogger* logger);

    // Reads a catalog text; false (logged) when it does not load, the games loaded before then stay.
    bool TryLoadFromJson(std::string_view json);
    // The weighted pick among the games with a store link; none when there is nothing to pick.
    std::shared_ptr<GameAdsData> GetGameAdsByChances(eng::Random& random) const;
    const std::string& GameName() const { return _gameName; }

private:
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;

    std::string _gameName;
    core::IGameLogger* _logger = nullptr;
    std::string _tag = TAG;
};

}  // namespace zenk::game::cross_promo_ads
