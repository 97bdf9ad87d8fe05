#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"
#include "fuzz/FuzzCheck.h"

namespace {

using eng::content::JsonValue;

// The content reader's tree against nlohmann's reading of the same text (a repeated name: the last wins).
bool Same(const nlohmann::json& expected, const JsonValue& actual, int depth) {
    if (depth > 200) return true;  // deep enough; the comparison itself recurses
    if (expected.is_object()) {
        if (!actual.IsObject()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const JsonValue* member = actual.Find(it.key());
            if (!member || !Same(*it, *member, depth + 1)) return false;
        }
        for (const JsonValue& member : actual)
            if (!expected.contains(std::string(member.Key()))) return false;
        return true;
    }
    if (expected.is_array()) {
        if (!actual.IsArray() || actual.Size() != expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!Same(expected[i], actual[i], depth + 1)) return false;
        return true;
    }
    if (expected.is_string()) return actual.IsString() && actual.String() == expected.get<std::string>();
    if (expected.is_boolean()) return actual.IsBool() && actual.Bool() == expected.get<bool>();
    if (expected.is_null()) return actual.IsNull();
    if (expected.is_number_unsigned())
        return actual.GetKind() == JsonValue::Kind::Unsigned && actual.UInt64() == expected.get<std::uint64_t>();
    if (expected.is_number_integer())
        return actual.GetKind() == JsonValue::Kind::Integer && actual.Int64() == expected.get<std::int64_t>();
    return actual.GetKind() == JsonValue::Kind::Real && actual.Double() == expected.get<double>();
}

}  // namespace

// The content reader accepts exactly what nlohmann accepts and reads the same values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::content::JsonDocument document;
    const bool ours = document.Parse(text);
    // No JSON text holds a NUL byte, where nlohmann takes the input to end and may accept what comes before.
    if (text.find('\0') != std::string_view::npos) {
        FUZZ_CHECK(!ours && !document.Error().empty());
        return 0;
    }
    const nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
    FUZZ_CHECK(ours == !theirs.is_discarded());
    FUZZ_CHECK(ours || !document.Error().empty());
    if (ours) FUZZ_CHECK(Same(theirs, document.Root(), 0));
    return 0;
}
