#pragma once

#include <string>
#include <vector>

#include "engine/inventory/ItemDatabaseLoader.h"
#include "engine/scene/Component.h"

namespace game {

// Brings the item database files (under the content folder) into the world's item registry when the
// scene wakes, before any system asks for an item.
class ItemDatabase : public eng::Component {
    ENG_COMPONENT("ItemDatabase")
    std::vector<std::string> _databaseFiles{"items/Items.json"};

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // False when a file did not load; its faults are logged and nothing of it is kept.
    bool Load();

    // The enums item attributes hold, by the names the database files give them.
    static std::vector<eng::ItemDatabaseLoader::EnumType> ItemEnumTypes();

protected:
    void Awake() override;
};

}  // namespace game
