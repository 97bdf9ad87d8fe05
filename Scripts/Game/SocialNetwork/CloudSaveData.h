#pragma once

#include <string>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Packages/zenk.game.native-social/Runtime/ICloudData.h"

namespace game {

// The save string with the play time it belongs to, so two copies compare without decoding them.
class CloudSaveData final : public zenk::game::native_social::ICloudData {
public:
    std::string SaveString;
    // Whole seconds of unpaused play at the full save.
    double TotalScore = 0.0;

    CloudSaveData() = default;
    CloudSaveData(std::string saveString, double totalScore)
        : SaveString(std::move(saveString)), TotalScore(totalScore) {}

    std::string SaveToString() const override;
    void LoadFromString(std::string_view text) override;

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
};

}  // namespace game
