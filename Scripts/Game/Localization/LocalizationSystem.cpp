/*
 * Restricts the localization package to a fixed list of languages and remembers the player's
 * choice in the key-value store. Init loads the tables and then applies a stored code, so it
 * belongs before the first translation. Choices by index or by code end in the same check against
 * the list, and a choice is stored only after the package has accepted it.
 */
#include "Scripts/Game/Localization/LocalizationSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

// The position here is the index used by CurrentLanguageIndex and SetCurrentLanguageByIndex, so
// reordering the codes changes what an index means; the store holds the code and is not affected.
LocalizationSystem::LocalizationSystem()
    : _languageCodes{"en", "de", "fr", "es", "it", "pt", "id", "ru", "tr", "hi", "ja", "ko"} {}

void LocalizationSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_tablesFolder", _tablesFolder);
}

void LocalizationSystem::Init() {
    Package().LoadTables(_tablesFolder, _languageCodes);
    eng::KeyValueStore& store = GetWorld().Store();
    // Without a stored choice the package's own stands, and nothing is stored until the player picks one.
    if (!store.HasKey(LangSaveKey)) return;
    // ApplyLanguage is used rather than SetCurrentLanguage because the value came from the store
    // and need not be written back.
    ApplyLanguage(store.GetString(LangSaveKey));
}

const std::string& LocalizationSystem::CurrentLanguageCode() const {
    return Package().CurrentLanguageCode();
}

int LocalizationSystem::CurrentLanguageIndex() const {
    const auto found = std::find(_languageCodes.begin(), _languageCodes.end(), CurrentLanguageCode());
    // The distance from the start is the index: "fr" gives 2.
    return found == _languageCodes.end() ? -1 : static_cast<int>(found - _languageCodes.begin());
}

bool LocalizationSystem::SetCurrentLanguageByIndex(int index) {
    // The test for a negative index comes first, since the cast to an unsigned size below would
    // turn -1 into a huge position.
    if (index < 0 || index >= static_cast<int>(_languageCodes.size())) {
        eng::Log::Error(fmt::format("Wrong language index '{}'", index));
        return false;
    }
    const std::string& code = _languageCodes[static_cast<std::size_t>(index)];
    if (code.empty()) {
        eng::Log::Error("languageCode is empty");
        return false;
    }
    SetCurrentLanguage(code);
    return true;
}

void LocalizationSystem::SetCurrentLanguage(const std::string& languageCode) {
    eng::Log::Info("SetCurrentLanguage: " + languageCode);
    if (languageCode.empty()) return;
    // A refused code leaves the stored choice as it was, so the next start does not pick up a bad
    // one.
    if (!ApplyLanguage(languageCode)) return;
    GetWorld().Store().SetString(LangSaveKey, languageCode);
}

std::string LocalizationSystem::Localize(std::string_view localizationKey) const {
    return Package().Translate(localizationKey);
}

eng::Localization& LocalizationSystem::Package() const {
    // Looked up in the world on each call, so no reference to the service is kept here.
    return GetWorld().Service<eng::Localization>();
}

// Codes from the store or the platform are only keys into the offered languages: anything else is refused.
bool LocalizationSystem::ApplyLanguage(const std::string& languageCode) {
    if (std::find(_languageCodes.begin(), _languageCodes.end(), languageCode) == _languageCodes.end()) {
        eng::Log::Error(fmt::format("Language code '{}' is not one of the offered languages", languageCode));
        return false;
    }
    return Package().SetCurrentLanguageCode(languageCode);
}

}  // namespace game
