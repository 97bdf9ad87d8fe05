#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/StoreFileFormat.h"
#include "fuzz/FuzzCheck.h"

namespace {

void PutAt(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

// Sets the payload size and the checksum to what the bytes hold, so that a mutation is not just a torn
// file: it reaches the record decoder behind them.
std::string Repaired(std::string_view input) {
    std::string bytes(input);
    if (bytes.size() < eng::StoreHeaderSize) return bytes;
    PutAt(bytes, 16, bytes.size() - eng::StoreHeaderSize, 8);
    const std::string_view view(bytes);
    const std::uint32_t crc = eng::Crc32(view.substr(eng::StoreHeaderSize), eng::Crc32(view.substr(0, 24)));
    PutAt(bytes, 24, crc, 4);
    return bytes;
}

}  // namespace

// A store file either decodes into entries that encode and decode back to the same, or is refused with a
// reason and leaves the entries as they were; a whole file of a later format is reported as newer, not read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = Repaired(std::string_view(reinterpret_cast<const char*>(data), size));

    eng::MemoryStore::Entries entries = {{"sentinel", 1}};
    const std::string error = eng::DecodeStoreFile(bytes, entries);
    const std::uint32_t newer = eng::NewerStoreFormatVersion(bytes);
    if (!error.empty()) {
        FUZZ_CHECK(entries == (eng::MemoryStore::Entries{{"sentinel", 1}}));
        if (newer) FUZZ_CHECK(error.find("is newer than this build reads") != std::string::npos);
        return 0;
    }
    FUZZ_CHECK(newer == 0);
    // Encoded entries always decode, and to entries that encode to the same bytes (floats compare by their
    // bits this way, NaN included).
    const std::string encoded = eng::EncodeStoreFile(entries);
    eng::MemoryStore::Entries again;
    FUZZ_CHECK(eng::DecodeStoreFile(encoded, again).empty());
    FUZZ_CHECK(again.size() == entries.size());
    FUZZ_CHECK(eng::EncodeStoreFile(again) == encoded);
    return 0;
}
