#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class Localization;
}

namespace game {

// The game's layer over the localization package: the languages it ships, the player's chosen language
// (restored at start-up, changed and remembered) and the translation of a term.
// The package finds the tables under its content root (eng::Localization::SetContentRoot), in _tablesFolder.
class LocalizationSystem : public eng::Component {
    ENG_COMPONENT("LocalizationSystem")
    std::string _tablesFolder = "localization";

public:
    static constexpr std::string_view LangSaveKey = "Lang";

    LocalizationSystem();

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Loads the tables of every offered language and applies the stored language, if any.
    void Init();

    // The offered languages; the language drop-downs list them by index in this order.
    const std::vector<std::string>& LanguageCodes() const { return _languageCodes; }
    const std::string& CurrentLanguageCode() const;
    void SetCurrentLanguage(const std::string& languageCode);
    // The current language's place in LanguageCodes, or -1 when it is not offered.
    int CurrentLanguageIndex() const;
    // A language drop-down's choice; false, with an error line, for an index or code that names none.
    bool SetCurrentLanguageByIndex(int index);
    // Empty only when no table has the term.
    std::string Localize(std::string_view localizationKey) const;

private:
    eng::Localization& Package() const;
    bool ApplyLanguage(const std::string& languageCode);

    std::vector<std::string> _languageCodes;
};

}  // namespace game
