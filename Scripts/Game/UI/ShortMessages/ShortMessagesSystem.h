/*
 * Pairs each fixed toast with a localization key and an inline call, and all these calls end in
 * ShowMessage. That method translates the key when called and passes the text to the widget. A new
 * toast therefore needs a key and a call here, plus a term of the same name in the localization
 * data.
 */
#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace game {

class Game;
class ShortMessagesWidget;

// Toasts that give feedback without a window. Each has its own operation and its own localization term, so
// callers never pass text.
class ShortMessagesSystem : public eng::Component {
    ENG_COMPONENT("ShortMessagesSystem")
    ShortMessagesWidget* _shortMessagesWidget = nullptr;

public:
    // These are lookup keys, not text for the player, so each must match its term in the
    // localization data character for character. They view string literals, which live as long as
    // the program, so they can be passed on freely.
    static constexpr std::string_view NotEnoughSpaceAtInventoryKey = "Messages/NotEnoughSpaceAtInventory";
    static constexpr std::string_view NoFlashlightAtInventoryKey = "Messages/NoFlashlightAtInventory";
    static constexpr std::string_view NoGliderAtInventoryKey = "Messages/NoGliderAtInventory";
    static constexpr std::string_view NoBatteryInInventoryKey = "Messages/NoBatteryInInventory";
    static constexpr std::string_view NoGliderBatteryInInventoryKey = "Messages/NoGliderBatteryInInventory";
    static constexpr std::string_view NotEnoughEnergyKey = "Messages/NotEnoughEnergy";
    static constexpr std::string_view NotEnoughKeysKey = "Messages/NotEnoughKeys";
    static constexpr std::string_view VideoAdIsNotReadyYetKey = "Messages/VideoAdIsNotReadyYet";
    // This key and the next two are written with spaces. Closing them up to match the others would
    // look for a different term.
    static constexpr std::string_view ObjectOutsideScannerRangeKey = "Messages/Object outside scanner range";
    static constexpr std::string_view NoDrillingRigInInventoryKey = "Messages/No drilling rig in inventory";
    static constexpr std::string_view NoBeaconInInventoryKey = "Messages/No beacon in inventory";
    static constexpr std::string_view CantDeployBeaconBecauseObstaclesKey =
        "Messages/CantDeployBeaconBecauseObstacles";

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Call before the first toast that should be heard: it passes the audio system on to the
    // widget.
    void Init(Game& game);

    // None of these calls limits or merges repeats: two in a row make two toasts.
    void ShowNotEnoughSpaceAtInventoryMessage() { ShowMessage(NotEnoughSpaceAtInventoryKey); }
    void ShowNoFlashlightAtInventoryMessage() { ShowMessage(NoFlashlightAtInventoryKey); }
    void ShowNoGliderAtInventoryMessage() { ShowMessage(NoGliderAtInventoryKey); }
    void ShowNoBatteryInInventory() { ShowMessage(NoBatteryInInventoryKey); }
    void ShowNoGliderBatteryInInventory() { ShowMessage(NoGliderBatteryInInventoryKey); }
    void ShowNotEnoughEnergy() { ShowMessage(NotEnoughEnergyKey); }
    void ShowNotEnoughKeys() { ShowMessage(NotEnoughKeysKey); }
    void ShowVideoAdIsNotReadyYet() { ShowMessage(VideoAdIsNotReadyYetKey); }
    void ShowObjectOutsideScannerRange() { ShowMessage(ObjectOutsideScannerRangeKey); }
    void ShowNoDrillingRigInInventory() { ShowMessage(NoDrillingRigInInventoryKey); }
    void ShowNoBeaconInInventory() { ShowMessage(NoBeaconInInventoryKey); }
    void ShowCantDeployBeaconBecauseObstacles() { ShowMessage(CantDeployBeaconBecauseObstaclesKey); }

    // The toast of a term in the current language; a term without a translation still shows, empty.
    void ShowMessage(std::string_view messageLocalizationKey);
};

}  // namespace game
