/*
 * Turns store entries into one block of bytes and back. The block is a header of magic, version,
 * record count, payload size, checksum and a zero word, followed by one record per entry.
 * EncodeStoreFile fills in the checksum last, once the rest is in place. DecodeStoreFile checks
 * magic, size, checksum and version before it reads any record. Problems come back as text, and an
 * empty string means success.
 */
#include "engine/store/StoreFileFormat.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

namespace eng {

namespace {

constexpr std::string_view Magic = "UNDSTORE";
// Magic, version, count and payload size come first: 8 + 4 + 4 + 8 = 24. The checksum covers these
// bytes and the payload, but neither itself nor the word after it.
constexpr std::size_t ChecksumOffset = 24;

// These numbers are stored in the file, so changing one would make existing files decode wrongly
// or not at all.
enum RecordType : std::uint8_t { IntRecord = 1, FloatRecord = 2, StringRecord = 3 };

using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// tables[0] holds the CRC step for one byte; tables[t] holds the same byte followed by t zero
// bytes. That lets Crc32 combine eight lookups per round.
constexpr CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
        tables[0][i] = crc;
    }
    for (std::size_t t = 1; t < 8; ++t)
        for (std::size_t i = 0; i < 256; ++i)
            tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFFu];
    return tables;
}

constexpr CrcTables Tables = MakeCrcTables();

// Shifts put the lowest byte first whatever the machine's byte order: a 32-bit 258 becomes 02 01
// 00 00.
template <typename T>
void Put(std::string& out, T value) {
    static_assert(std::is_unsigned_v<T>);
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// Reverses Put without a bounds check, so the caller must know that sizeof(T) bytes exist at `at`.
// The cast to unsigned char stops bytes from 0x80 up being sign-extended.
template <typename T>
T Take(std::string_view bytes, std::size_t at) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// Reads records front to back; every read checks the bytes left first, so a lying size cannot overrun.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : _bytes(bytes) {}

    bool AtEnd() const { return _at == _bytes.size(); }

    template <typename T>
    bool Read(T& value) {
        // _at never passes the end, so the subtraction cannot wrap, whereas adding a size taken
        // from the file to _at could.
        if (_bytes.size() - _at < sizeof(T)) return false;
        value = Take<T>(_bytes, _at);
        _at += sizeof(T);
        return true;
    }

    // The view points into the input, so whoever keeps the data must copy it.
    bool ReadBytes(std::uint64_t size, std::string_view& value) {
        if (_bytes.size() - _at < size) return false;
        value = _bytes.substr(_at, static_cast<std::size_t>(size));
        _at += static_cast<std::size_t>(size);
        return true;
    }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

// Fills `entries` as it goes, so after an error it holds the records before the bad one.
// DecodeStoreFile passes a scratch map for that reason.
std::string DecodeRecords(std::string_view payload, std::uint32_t count, MemoryStore::Entries& entries) {
    RecordReader reader(payload);
    for (std::uint32_t index = 0; index < count; ++index) {
        std::uint8_t type = 0;
        std::uint32_t keySize = 0;
        std::string_view key;
        if (!reader.Read(type) || !reader.Read(keySize) || !reader.ReadBytes(keySize, key))
            return fmt::format("record {} is cut short", index);
        MemoryStore::Value value;
        if (type == IntRecord || type == FloatRecord) {
            std::uint32_t bits = 0;
            if (!reader.Read(bits)) return fmt::format("record {} is cut short", index);
            if (type == IntRecord)
                value = static_cast<int>(bits);
            else
                value = std::bit_cast<float>(bits);
        } else if (type == StringRecord) {
            std::uint64_t size = 0;
            std::string_view text;
            if (!reader.Read(size) || !reader.ReadBytes(size, text))
                return fmt::format("record {} is cut short", index);
            value = std::string(text);
        } else {
            return fmt::format("record {} has unknown type {}", index, type);
        }
        if (!entries.emplace(std::string(key), std::move(value)).second)
            return fmt::format("record {} repeats a key", index);
    }
    // Catches a count that is too low for the payload.
    if (!reader.AtEnd()) return "bytes after the last record";
    return {};
}

// Every version keeps the header's layout, so these hold for any file that is whole.
std::string CheckSizeAndChecksum(std::string_view bytes) {
    // Needs at least a whole header in `bytes`, which both callers check first. With a 32-byte
    // header, a 40-byte file that declares 10 payload bytes has only 8 and is reported as 40 of
    // 42.
    auto payloadSize = Take<std::uint64_t>(bytes, 16);
    std::uint64_t actual = bytes.size() - StoreHeaderSize;
    if (actual < payloadSize)
        return fmt::format("truncated: {} of {} bytes", bytes.size(), StoreHeaderSize + payloadSize);
    if (actual > payloadSize) return fmt::format("{} bytes after the end", actual - payloadSize);
    std::uint32_t crc = Crc32(bytes.substr(0, ChecksumOffset));
    crc = Crc32(bytes.substr(StoreHeaderSize), crc);
    if (crc != Take<std::uint32_t>(bytes, ChecksumOffset)) return "checksum mismatch";
    return {};
}

}  // namespace

// `crc` is the result for the bytes before these: the inversions at the end of one call and the
// start of the next cancel, so Crc32(b, Crc32(a)) equals the CRC of a followed by b. The file
// checksum uses this to skip its own field.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    crc = ~crc;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    while (size >= 8) {
        // The running CRC is mixed into the first four bytes. p[0] has seven bytes after it in the
        // round and so uses Tables[7], down to p[7] with Tables[0].
        std::uint32_t low = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                   std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        crc = Tables[7][low & 0xFFu] ^ Tables[6][(low >> 8) & 0xFFu] ^ Tables[5][(low >> 16) & 0xFFu] ^
              Tables[4][low >> 24] ^ Tables[3][p[4]] ^ Tables[2][p[5]] ^ Tables[1][p[6]] ^ Tables[0][p[7]];
        p += 8;
        size -= 8;
    }
    while (size-- > 0) crc = (crc >> 8) ^ Tables[0][(crc ^ *p++) & 0xFFu];
    return ~crc;
}

std::string EncodeStoreFile(const MemoryStore::Entries& entries) {
    // This pass must count exactly what the second loop writes, since the total goes into the
    // header. Under key "hp" an int takes 1 + 4 + 2 + 4 = 11 bytes and the string "abc" takes 1 +
    // 4 + 2 + 8 + 3 = 18.
    std::size_t payloadSize = 0;
    for (const auto& [key, value] : entries) {
        payloadSize += 1 + 4 + key.size();
        if (const auto* text = std::get_if<std::string>(&value))
            payloadSize += 8 + text->size();
        else
            payloadSize += 4;
    }

    std::string out;
    out.reserve(StoreHeaderSize + payloadSize);
    out.append(Magic);
    Put<std::uint32_t>(out, StoreFormatVersion);
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
    Put<std::uint64_t>(out, payloadSize);
    Put<std::uint32_t>(out, 0);  // checksum, filled in below
    Put<std::uint32_t>(out, 0);

    for (const auto& [key, value] : entries) {
        if (const auto* number = std::get_if<int>(&value)) {
            Put<std::uint8_t>(out, IntRecord);
            Put<std::uint32_t>(out, static_cast<std::uint32_t>(key.size()));
            out.append(key);
            Put<std::uint32_t>(out, static_cast<std::uint32_t>(*number));
        } else if (const auto* real = std::get_if<float>(&value)) {
            Put<std::uint8_t>(out, FloatRecord);
            Put<std::uint32_t>(out, static_cast<std::uint32_t>(key.size()));
            out.append(key);
            Put<std::uint32_t>(out, std::bit_cast<std::uint32_t>(*real));
        } else {
            const auto& text = std::get<std::string>(value);
            Put<std::uint8_t>(out, StringRecord);
            Put<std::uint32_t>(out, static_cast<std::uint32_t>(key.size()));
            out.append(key);
            Put<std::uint64_t>(out, text.size());
            out.append(text);
        }
    }

    std::string_view all(out);
    std::uint32_t crc = Crc32(all.substr(0, ChecksumOffset));
    crc = Crc32(all.substr(StoreHeaderSize), crc);
    std::string checksum;
    Put<std::uint32_t>(checksum, crc);
    // Overwrites the four placeholder bytes with four others, so no offset moves.
    out.replace(ChecksumOffset, 4, checksum);
    return out;
}

// Returns 0 for short, foreign or damaged bytes as well as for versions up to the current one; a
// higher version counts only when size and checksum hold.
std::uint32_t NewerStoreFormatVersion(std::string_view bytes) {
    if (bytes.size() < StoreHeaderSize || bytes.substr(0, Magic.size()) != Magic) return 0;
    auto version = Take<std::uint32_t>(bytes, 8);
    if (version <= StoreFormatVersion || !CheckSizeAndChecksum(bytes).empty()) return 0;
    return version;
}

std::string DecodeStoreFile(std::string_view bytes, MemoryStore::Entries& entries) {
    if (bytes.empty()) return "empty file";
    // A file cut inside the magic, such as "UNDS", counts as truncated rather than foreign.
    if (bytes.size() < Magic.size() && Magic.substr(0, bytes.size()) == bytes)
        return fmt::format("truncated: {} of at least {} bytes", bytes.size(), StoreHeaderSize);
    if (bytes.size() < Magic.size() || bytes.substr(0, Magic.size()) != Magic) return "not a store file";
    if (bytes.size() < StoreHeaderSize)
        return fmt::format("truncated: {} of at least {} bytes", bytes.size(), StoreHeaderSize);

    // The size and checksum come before the version: a flipped bit in the version is damage, not a file
    // from another build.
    if (std::string error = CheckSizeAndChecksum(bytes); !error.empty()) return error;
    auto version = Take<std::uint32_t>(bytes, 8);
    if (version > StoreFormatVersion)
        return fmt::format("format version {} is newer than this build reads ({})", version,
                           StoreFormatVersion);
    if (version != StoreFormatVersion)
        return fmt::format("format version {} is not {}", version, StoreFormatVersion);
    // The checksum does not cover this word, so it needs its own test.
    if (Take<std::uint32_t>(bytes, 28) != 0) return "bad header";

    auto count = Take<std::uint32_t>(bytes, 12);
    MemoryStore::Entries decoded;
    std::string error = DecodeRecords(bytes.substr(StoreHeaderSize), count, decoded);
    if (!error.empty()) return error;
    // The caller's map changes only here, after every record has decoded; on any error it keeps
    // its old contents.
    entries = std::move(decoded);
    return {};
}

}  // namespace eng
