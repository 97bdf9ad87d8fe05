#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class IScannableObject;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class ScanSystem : public eng::Component {
    ENG_COMPONENT("ScanSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PostStartGame();
    void PerFrameProcess(float deltaTime) {}
    // Nothing can be scanned yet, so no scan button shows and the databank has nothing new.
    bool CanShowScanButton(const IScannableObject* scannable) const { return false; }
    bool HasScannerInInventory() const { return false; }
    bool IsAllRecordsWatched() const { return true; }
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
};

}  // namespace game
