#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/GameSaveLoader.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"

// A save string from the store or the cloud: whatever decodes as a save document encodes to a string that
// decodes again, and the string settles.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto json = game::GameSaveLoader::DecodeSaveDocumentText(input);
    FUZZ_CHECK(json.has_value() == game::GameSaveLoader::ReadsAsSaveDocument(input));
    if (!json) return 0;
    auto value = zenk::game::dictionary_json::ReadJson(*json);
    FUZZ_CHECK(value.has_value());
    const auto* map = value->TryGet<zenk::game::dictionary_json::SaveMap>();
    FUZZ_CHECK(map != nullptr);
    if (map->IsEmpty()) return 0;
    // Writing what was read settles after one round (a real written as -0 reads back as the integer 0).
    std::string text = game::GameSaveLoader::EncodeSaveDocument(*map);
    FUZZ_CHECK(!text.empty());
    std::string previous;
    for (int round = 0; round < 2; ++round) {
        const auto json = game::GameSaveLoader::DecodeSaveDocumentText(text);
        FUZZ_CHECK(json.has_value());
        auto reread = zenk::game::dictionary_json::ReadJson(*json);
        FUZZ_CHECK(reread.has_value());
        const auto* document = reread->TryGet<zenk::game::dictionary_json::SaveMap>();
        FUZZ_CHECK(document != nullptr);
        previous = text;
        text = game::GameSaveLoader::EncodeSaveDocument(*document);
    }
    FUZZ_CHECK(text == previous);
    return 0;
}
