#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class World;

// Term tables per language and the current language. The world service: world.Service<eng::Localization>().
// Tables are content: <content root>/<folder>/<code>.json = {"format": 1, "terms": {"Term": "Text", ...}}.
class Localization {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // The source language of every term; its table answers for a term another table lacks.
    static constexpr std::string_view FallbackLanguageCode = "en";

    Localization() = default;
    explicit Localization(World&) {}

    // The content folder of the build; the session sets it before the first scene loads.
    void SetContentRoot(std::filesystem::path root) { _contentRoot = std::move(root); }
    const std::filesystem::path& ContentRoot() const { return _contentRoot; }

    // Replaces the tables with <root>/<folder>/<code>.json for each code. False when any did not read (each
    // fault is logged); the ones that read stay usable. Bound labels are told, as for a language change.
    bool LoadTables(std::string_view folder, const std::vector<std::string>& codes);
    // Adds or replaces one table from text; sourceName names it in error lines.
    bool LoadTableText(std::string code, std::string_view text, std::string_view sourceName);

    bool HasLanguage(std::string_view code) const { return _tables.find(code) != _tables.end(); }
    const Table* FindTable(std::string_view code) const;

    // The package's own choice until something else is set: the fallback language.
    const std::string& CurrentLanguageCode() const { return _currentLanguageCode; }
    // A code is only a key into the loaded tables: one without a table logs an error and changes nothing.
    bool SetCurrentLanguageCode(std::string_view code);

    // The text of the term in the current language, else in the fallback language, else empty. A table
    // that lacks the term logs it once per term and language.
    std::string Translate(std::string_view term);
    // The same text without a copy; it stays valid until the tables are loaded again.
    std::string_view TranslateView(std::string_view term);

    // Raised when the current language changes and when the tables are loaded again: shown texts may differ.
    Event<> LanguageChangedEvent;

private:
    const std::string* Lookup(std::string_view code, std::string_view term);

    std::filesystem::path _contentRoot;
    std::map<std::string, Table, std::less<>> _tables;
    std::string _currentLanguageCode{FallbackLanguageCode};
    std::set<std::pair<std::string, std::string>> _reportedMissing;
};

}  // namespace eng
