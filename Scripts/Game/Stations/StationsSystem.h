#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

class DrillingRig;
class Game;
class MedKitStation;
class StationsSystem;

// The home room's console that opens production over every working rig.
class DrillingRigsControlStation : public eng::Component {
    ENG_COMPONENT("DrillingRigsControlStation")
    StationsSystem* _stationsSystem = nullptr;
    // Opens the production window over all rigs; shows the message window with a text.
    std::function<void()> _openAllFactories;
    std::function<void(const std::string&)> _showMessage;
    std::function<std::string(std::string_view)> _localize;

public:
    static constexpr std::string_view NoActiveDrillingRigsKey = "Messages/NoActiveDrillingRigs";

    void Init(Game& game);
    void Interact();

    // For tools and tests: what Init would take from the game.
    void Configure(StationsSystem* stations, std::function<void()> openAllFactories,
                   std::function<void(const std::string&)> showMessage,
                   std::function<std::string(std::string_view)> localize) {
        _stationsSystem = stations;
        _openAllFactories = std::move(openAllFactories);
        _showMessage = std::move(showMessage);
        _localize = std::move(localize);
    }
};

// The med-kit station, the rigs' control station and every drilling rig of the scene, numbered by their
// place in the list (their save key); ticks them once a gameplay second and keeps them in section "ST".
class StationsSystem : public eng::Component {
    ENG_COMPONENT("StationsSystem")
    MedKitStation* _medKitStation = nullptr;
    DrillingRigsControlStation* _drillingRigsControlStation = nullptr;
    std::vector<DrillingRig*> _drillingRigs;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PostStartGame();
    void PerSecondProcess();
    bool HasActiveDrillingRig() const;
    void ResetProgress();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    MedKitStation* GetMedKitStation() const { return _medKitStation; }
    DrillingRigsControlStation* GetDrillingRigsControlStation() const { return _drillingRigsControlStation; }
    const std::vector<DrillingRig*>& DrillingRigs() const { return _drillingRigs; }

    // For tools and tests: what the scene would set.
    void SetParts(MedKitStation* medKit, DrillingRigsControlStation* control, std::vector<DrillingRig*> rigs) {
        _medKitStation = medKit;
        _drillingRigsControlStation = control;
        _drillingRigs = std::move(rigs);
    }
};

}  // namespace game
