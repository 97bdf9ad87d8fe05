#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace zenk::game::our_games {

// One game of the our-games catalog. The picture is a runtime sprite, named once the loader has made it.
struct GameData {
    std::string GameName;
    std::string ImagePath;
    std::string AndroidUrl;
    std::string IosUrl;
    // Split at every "," with nothing trimmed, so " ios" never matches "ios".
    std::vector<std::string> RewardTaskAvailablePlatfors;
    std::map<std::string, std::string, std::less<>> RewardTaskLocalizations;
    std::string ImageSprite;

    // Every key read by the save-map value rules; missing ones keep their defaults.
    static GameData FromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    void CreateSprite(std::string spriteName) { ImageSprite = std::move(spriteName); }
    // The store link with this game's referrer: "?" starts the query when the link has none, and the name
    // is percent-encoded after its spaces became "_".
    std::string GetUrl(std::string_view fromGame) const;
};

// Every "," splits, empty parts included: "a,,b" gives "a", "", "b".
std::vector<std::string> SplitAtCommas(std::string_view text);

}  // namespace zenk::game::our_games
