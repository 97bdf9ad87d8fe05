/*
 * Fills the world's item registry from the listed database files when the component wakes. Awake
 * calls Load only while the registry is empty; Load gives the loader the attribute enums, then
 * reads the files in list order.
 */
#include "Scripts/Game/Items/ItemDatabase.h"

#include <utility>

#include "Scripts/Game/Items/ItemPassiveEffectType.h"
#include "Scripts/Game/Items/PlayerLevelingParameterType.h"
#include "Scripts/Game/Player/ItemUsableType.h"

#include "engine/content/ContentFaults.h"
#include "engine/content/FieldVisitor.h"
#include "engine/inventory/ItemDatabaseLoader.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"

namespace game {

namespace {
// The bounds come from the enum's ENG_ENUM_RANGE line, so an enumerator added past the last one
// needs that line widened too. ItemPassiveEffectType, for example, gives None to
// IncreaseExperience.
template <class E>
eng::ItemDatabaseLoader::EnumType EnumTypeOf(std::string name) {
    return {std::move(name), eng::EnumRange<E>::First, eng::EnumRange<E>::Last};
}
}  // namespace

std::vector<eng::ItemDatabaseLoader::EnumType> ItemDatabase::ItemEnumTypes() {
    return {EnumTypeOf<ItemUsableType>("ItemUsableType"),
            EnumTypeOf<ItemPassiveEffectType>("ItemPassiveEffectType"),
            EnumTypeOf<PlayerLevelingParameterType>("PlayerLevelingParameterType")};
}

void ItemDatabase::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_databaseFiles", _databaseFiles);
}

// The test is on the item count alone: a load that left the registry empty is tried again by the
// next scene, a partly filled one is not.
void ItemDatabase::Awake() {
    // The registry lives as long as the world; a second game scene finds it filled already.
    if (GetWorld().Service<eng::ItemRegistry>().ItemCount() == 0) Load();
}

bool ItemDatabase::Load() {
    // The session names the content folder of the build on the localization service.
    const auto& root = GetWorld().Service<eng::Localization>().ContentRoot();
    eng::ItemDatabaseLoader loader(GetWorld().Service<eng::ItemRegistry>());
    // The enum types are set before the first file is read, since item attributes may hold them.
    loader.SetEnumTypes(ItemEnumTypes());
    bool loaded = true;
    for (const std::string& file : _databaseFiles) {
        // A failed file does not stop the loop; the remaining ones still load. Awake ignores the
        // result, so on that path the report to ContentFaults is what carries the failure on.
        if (!loader.LoadContentFile(root, file)) {
            loaded = false;
            GetWorld().Service<eng::ContentFaults>().Report(file);
        }
    }
    return loaded;
}

}  // namespace game
