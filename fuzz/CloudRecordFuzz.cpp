#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Scripts/Game/SocialNetwork/CloudSaveData.h"
#include "fuzz/FuzzCheck.h"

// A cloud text from the platform: reading never fails loudly, and what the record writes it reads back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    game::CloudSaveData record;
    record.LoadFromString(input);
    const std::string text = record.SaveToString();
    if (record.SaveString.empty() && record.TotalScore == 0.0) {
        FUZZ_CHECK(text.empty());
        return 0;
    }
    game::CloudSaveData back;
    back.LoadFromString(text);
    FUZZ_CHECK(back.SaveString == record.SaveString);
    // The total travels as 15-digit text, so only integral totals come back exactly.
    const double total = record.TotalScore;
    if (std::isfinite(total) && std::abs(total) < 1e15 && total == std::trunc(total))
        FUZZ_CHECK(back.TotalScore == total);
    return 0;
}
