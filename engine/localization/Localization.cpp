#include "engine/localization/Localization.h"

#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using Json = nlohmann::json;

void Fault(std::string_view source, std::string_view field, std::string_view what) {
    Log::Error(fmt::format("{}: {}: {}", source, field, what));
}

}  // namespace

bool Localization::LoadTables(std::string_view folder, const std::vector<std::string>& codes) {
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
    LanguageChangedEvent.Raise();
    return allRead;
}

bool Localization::LoadTableText(std::string code, std::string_view text, std::string_view sourceName) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        // Parse again with exceptions for the position of the fault.
        std::string what = "not JSON";
        try {
            [[maybe_unused]] Json ignored = Json::parse(text);
        } catch (const Json::parse_error& e) {
            what = e.what();
        }
        Fault(sourceName, "text", what);
        return false;
    }
    if (!root.is_object()) {
        Fault(sourceName, "text", "expected an object");
        return false;
    }
    bool clean = true;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "format" && it.key() != "terms") {
            Fault(sourceName, it.key(), "unknown key");
            clean = false;
        }
    }
    auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer() || format->get<int>() != 1) {
        Fault(sourceName, "format", "expected 1");
        return false;
    }
    auto terms = root.find("terms");
    if (terms == root.end() || !terms->is_object()) {
        Fault(sourceName, "terms", "expected an object of texts by term");
        return false;
    }
    Table table;
    for (auto it = terms->begin(); it != terms->end(); ++it) {
        const std::string field = fmt::format("terms.{}", it.key());
        if (!it->is_string()) {
            Fault(sourceName, field, "expected a text");
            clean = false;
        } else if (it->get_ref<const std::string&>().empty()) {
            // An empty text would show an empty label; leaving it out lets the fallback answer.
            Fault(sourceName, field, "empty text");
            clean = false;
        } else {
            table.emplace(it.key(), it->get<std::string>());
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
    if (_reportedMissing.emplace(std::string(code), std::string(term)).second)
        Log::Warning(fmt::format("Localization: the term '{}' is missing in '{}'", term, code));
    return nullptr;
}

}  // namespace eng
