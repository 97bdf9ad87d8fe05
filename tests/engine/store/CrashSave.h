/*
 * Builds and checks save strings that describe themselves. MakeCrashSave writes a head, a payload
 * fixed by its seed and a hash. CheckCrashSave parses the head, compares the announced length with
 * the real one and only then hashes, so its error names the first check that failed.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

// The save strings the crash writer stores: "gen <n> size <s>\n", s pseudo-random bytes, then
// "\nsum <hash of everything before>". A torn or mixed-up save cannot pass CheckCrashSave.
namespace eng::test {

// Loops over unsigned chars so that bytes from 0x80 up are not sign-extended before the xor.
inline std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001B3ull;
    return hash;
}

inline std::string MakeCrashSave(std::uint64_t generation, std::size_t size, std::uint64_t seed) {
    std::string save = fmt::format("gen {} size {}\n", generation, size);
    save.reserve(save.size() + size + 32);
    std::uint64_t state = seed;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the top byte, because the low bits of such a generator repeat after short periods.
        save.push_back(static_cast<char>(state >> 56));
    }
    // The hash is computed before the append, so it covers head and payload but not the tail.
    save += fmt::format("\nsum {:016x}", Fnv1a(save));
    return save;
}

struct CrashSaveCheck {
    // Filled as soon as its number parses, so it can be set even when error is too.
    std::uint64_t generation = 0;
    std::string error;  // empty when the save is whole
};

inline CrashSaveCheck CheckCrashSave(std::string_view save) {
    CrashSaveCheck check;
    std::uint64_t size = 0;
    auto number = [&](std::string_view prefix, std::uint64_t& value) {
        if (save.substr(0, prefix.size()) != prefix) return false;
        save.remove_prefix(prefix.size());
        auto [end, ec] = std::from_chars(save.data(), save.data() + save.size(), value);
        if (ec != std::errc()) return false;
        save.remove_prefix(static_cast<std::size_t>(end - save.data()));
        return true;
    };
    const std::string_view whole = save;
    if (!number("gen ", check.generation) || !number(" size ", size) || save.substr(0, 1) != "\n") {
        check.error = "bad head";
        return check;
    }
    constexpr std::size_t TailSize = 21;  // "\nsum " and 16 hex digits
    // Here save starts at the newline after the size: for size 10, 1 + 10 + 21 = 32 bytes must be
    // left.
    if (save.size() != 1 + size + TailSize) {
        check.error = fmt::format("{} bytes where {} were announced", save.size(), 1 + size + TailSize);
        return check;
    }
    std::string_view body = whole.substr(0, whole.size() - TailSize);
    if (whole.substr(body.size()) != fmt::format("\nsum {:016x}", Fnv1a(body)))
        check.error = "checksum mismatch";
    return check;
}

}  // namespace eng::test
