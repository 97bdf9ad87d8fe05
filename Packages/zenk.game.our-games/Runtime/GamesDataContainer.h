#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.our-games/Runtime/GameData.h"

namespace zenk::game::our_games {

// The catalog of the maker's other games, in catalog order; this game and games without a store link are
// left out.
class GamesDataContainer {
public:
    static constexpr const char* TAG = "GamesDataContainer";

    GamesDataContainer(std::string gameName, core::IGameLogger* logger)
        : _gameName(std::move(gameName)), _logger(logger) {}

    // Reads "GamesCount" and "Game" + i; false (logged) for an empty or malformed text, a text that is not an
    // object, or a missing game entry.
    bool TryLoadFromJson(std::string_view json);

    const std::string& GameName() const { return _gameName; }

    std::vector<GameData> Games;
    bool IsSuccessLoaded = false;

private:
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;

    std::string _gameName;
    core::IGameLogger* _logger = nullptr;
};

}  // namespace zenk::game::our_games
