/*
 * Reads term tables from JSON into one map per language and answers term lookups from them, first
 * in the current language, then in the fallback. LoadTables turns each code into a path and hands
 * the file's text to LoadTableText, which checks it and stores the finished table. Lookups hand
 * out pointers and views into those maps, so clearing the tables ends their validity. Language
 * changes and reloads raise LanguageChangedEvent only once the new state is in place, so handlers
 * can translate at once.
 */
#include "engine/localization/Localization.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "engine/content/ContentJson.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using Json = content::JsonValue;

void Fault(std::string_view source, std::string_view field, std::string_view what) {
    Log::Error(fmt::format("{}: {}: {}", source, field, what));
}

}  // namespace

bool Localization::LoadTables(std::string_view folder, const std::vector<std::string>& codes) {
    // Forgetting the reported terms along with the tables lets a term that is still missing after
    // a reload be logged again. The current language code stays as it is, even if its table does
    // not come back.
    _tables.clear();
    _reportedMissing.clear();
    bool allRead = true;
    if (_contentRoot.empty()) {
        Log::Error("Localization: no content folder is set, so no term tables are loaded");
        allRead = false;
    } else {
        for (const std::string& code : codes) {
            std::string why;
            const std::optional<std::filesystem::path> confined =
                content::ContentPath(_contentRoot, fmt::format("{}/{}.json", folder, code), why);
            if (!confined) {
                Log::Error(fmt::format("Localization: the term table of '{}' is not loaded: {}", code, why));
                allRead = false;
                continue;
            }
            const std::filesystem::path& path = *confined;
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                Log::Error(fmt::format("{}: cannot open the file", path.string()));
                allRead = false;
                continue;
            }
            std::ostringstream text;
            text << in.rdbuf();
            if (!LoadTableText(code, text.str(), path.string())) allRead = false;
        }
    }
    // Raised even when nothing was read: the old tables are gone, so shown texts may resolve
    // differently.
    LanguageChangedEvent.Raise();
    return allRead;
}

// False does not always mean the table was left out. A bad term or an unknown key is logged and
// the rest is still stored; unparsable text, a wrong format or missing terms return early and keep
// an earlier table of that code. Raises no event itself.
bool Localization::LoadTableText(std::string code, std::string_view text, std::string_view sourceName) {
    content::JsonDocument document;
    if (!document.Parse(text)) {
        Fault(sourceName, "text", document.Error());
        return false;
    }
    const Json& root = document.Root();
    if (!root.IsObject()) {
        Fault(sourceName, "text", "expected an object");
        return false;
    }
    bool clean = true;
    std::vector<std::string_view> unknown;
    for (const Json& member : root)
        if (member.Key() != "format" && member.Key() != "terms") unknown.push_back(member.Key());
    // unique drops only neighbouring repeats, so sorting first makes a repeated key give one
    // error.
    std::sort(unknown.begin(), unknown.end());
    unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
    for (std::string_view key : unknown) {
        Fault(sourceName, key, "unknown key");
        clean = false;
    }
    const Json* format = root.Find("format");
    if (!format || content::WholeNumber(*format) != 1) {
        Fault(sourceName, "format", "expected 1");
        return false;
    }
    const Json* terms = root.Find("terms");
    if (!terms || !terms->IsObject()) {
        Fault(sourceName, "terms", "expected an object of texts by term");
        return false;
    }
    // A term the text repeats keeps its last text; the faults come in the terms' order of names.
    std::vector<const Json*> sorted;
    sorted.reserve(terms->Size());
    for (const Json& term : *terms) sorted.push_back(&term);
    // Members lie side by side in the text's order, so their addresses break the ties.
    std::sort(sorted.begin(), sorted.end(), [](const Json* a, const Json* b) {
        return a->Key() != b->Key() ? a->Key() < b->Key() : a < b;
    });
    Table table;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Json& term = *sorted[i];
        // Skips all but the last of equal names. With A:x, B:y, A:z in the text, the order here is
        // A:x, A:z, B:y, so A gets z. A skipped entry is not checked, and it does not step in when
        // the last one is faulty.
        if (i + 1 < sorted.size() && sorted[i + 1]->Key() == term.Key()) continue;
        if (!term.IsString()) {
            Fault(sourceName, fmt::format("terms.{}", term.Key()), "expected a text");
            clean = false;
        } else if (term.String().empty()) {
            // An empty text would show an empty label; leaving it out lets the fallback answer.
            Fault(sourceName, fmt::format("terms.{}", term.Key()), "empty text");
            clean = false;
        } else {
            // Names arrive in ascending order without repeats, so the end is the right hint and no
            // search is needed.
            table.emplace_hint(table.end(), term.Key(), term.String());
        }
    }
    _tables[std::move(code)] = std::move(table);
    return clean;
}

const Localization::Table* Localization::FindTable(std::string_view code) const {
    auto it = _tables.find(code);
    return it == _tables.end() ? nullptr : &it->second;
}

bool Localization::SetCurrentLanguageCode(std::string_view code) {
    // Checked before the comparison below, so even the current code is refused while it has no
    // table.
    if (!HasLanguage(code)) {
        Log::Error(fmt::format("Localization: no term table for the language '{}'", code));
        return false;
    }
    if (code == _currentLanguageCode) return true;
    _currentLanguageCode = std::string(code);
    LanguageChangedEvent.Raise();
    return true;
}

std::string Localization::Translate(std::string_view term) {
    return std::string(TranslateView(term));
}

// With "de" current and a term only "en" has, the first lookup warns about "de" and the second
// returns the English text. If both lack it, each is reported and the result is empty.
std::string_view Localization::TranslateView(std::string_view term) {
    if (term.empty()) return {};
    if (const std::string* text = Lookup(_currentLanguageCode, term)) return *text;
    if (_currentLanguageCode != FallbackLanguageCode) {
        if (const std::string* text = Lookup(FallbackLanguageCode, term)) return *text;
    }
    return {};
}

const std::string* Localization::Lookup(std::string_view code, std::string_view term) {
    auto table = _tables.find(code);
    // A language without a table was reported when its table failed to load.
    if (table == _tables.end()) return nullptr;
    auto it = table->second.find(term);
    if (it != table->second.end()) return &it->second;
    // The insertion succeeds only the first time for a pair of language and term, which keeps a
    // label that refreshes often from flooding the log.
    if (_reportedMissing.emplace(std::string(code), std::string(term)).second)
        Log::Warning(fmt::format("Localization: the term '{}' is missing in '{}'", term, code));
    return nullptr;
}

}  // namespace eng
