#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Text.h"
#include "fuzz/FuzzCheck.h"

namespace {

using zenk::game::dictionary_json::SaveList;
using zenk::game::dictionary_json::SaveMap;
using zenk::game::dictionary_json::SaveValue;

// What the reader makes of a value once written: a real written without '.' or exponent (an integral
// real) comes back as a 64-bit integer; everything else as it was.
SaveValue AsReadBack(const SaveValue& value) {
    if (const auto* real = value.TryGet<double>()) {
        const auto text = eng::DoubleToRoundTripText(*real);
        if (text.View().find_first_of(".eE") == std::string_view::npos) return *eng::ParseInt64(text.View());
        return value;
    }
    if (const auto* list = value.TryGet<SaveList>()) {
        SaveList copy;
        for (const auto& element : *list) copy.push_back(AsReadBack(element));
        return copy;
    }
    if (const auto* map = value.TryGet<SaveMap>()) {
        SaveMap copy;
        for (const auto& entry : *map) copy.Set(entry.key, AsReadBack(entry.value));
        return copy;
    }
    return value;
}

}  // namespace

// Whatever the reader accepts, the writer writes, and the reader reads that back to an equal value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto value = zenk::game::dictionary_json::ReadJson(text, &error);
    if (!value) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::string written;
    FUZZ_CHECK(zenk::game::dictionary_json::WriteJson(*value, written));
    for (const char c : written) FUZZ_CHECK(c >= 0x20 && c <= 0x7E);
    const auto again = zenk::game::dictionary_json::ReadJson(written, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == AsReadBack(*value));
    // A real written as "-0" comes back as the integer 0, so the text is stable from the second writing on.
    std::string rewritten;
    FUZZ_CHECK(zenk::game::dictionary_json::WriteJson(*again, rewritten));
    const auto third = zenk::game::dictionary_json::ReadJson(rewritten);
    FUZZ_CHECK(third.has_value() && *third == *again);
    std::string stable;
    FUZZ_CHECK(zenk::game::dictionary_json::WriteJson(*third, stable));
    FUZZ_CHECK(stable == rewritten);
    return 0;
}
