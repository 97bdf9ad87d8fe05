#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Base64.h"
#include "fuzz/FuzzCheck.h"

// Whatever decodes must encode back to the very same text, and encoded bytes must always decode.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = eng::Base64Decode(text)) {
        FUZZ_CHECK(eng::Base64Encode(*bytes) == text);
    }
    const std::string encoded = eng::Base64Encode(text);
    const auto decoded = eng::Base64Decode(encoded);
    FUZZ_CHECK(decoded.has_value() && *decoded == text);
    return 0;
}
