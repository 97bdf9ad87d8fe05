/*
 * Tests the checksum, the encoder and the decoder of the store file. An encoded sample must decode
 * to equal entries, while every shortened or bit-flipped copy must yield an error text and leave
 * the output entries alone. Damage of that kind does not show whether single records are checked,
 * so Put, IntRecord and WithHeader build files by hand whose header and checksum are right and
 * whose records are wrong.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/store/StoreFileFormat.h"

namespace eng {
namespace {

using namespace std::string_literals;

// Covers int, float and string values, with NUL bytes in both a key and a value, which would be
// cut off if lengths were not stored.
MemoryStore::Entries Sample() {
    MemoryStore::Entries entries;
    entries.emplace("gen", 42);
    entries.emplace("Music", 0.5f);
    entries.emplace("save", "eyJQUCI6MX0="s);
    entries.emplace("nul\0key"s, "a\0b\nc"s);
    return entries;
}

template <typename T>
void Put(std::string& out, T value) {
    // Writes the lowest byte first whatever the machine's own byte order: 0x01020304 becomes 04 03
    // 02 01.
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// A file with a valid header and checksum around any payload, to reach the record checks.
std::string WithHeader(const std::string& payload, std::uint32_t count) {
    std::string file = "UNDSTORE";
    Put<std::uint32_t>(file, 1);
    Put<std::uint32_t>(file, count);
    Put<std::uint64_t>(file, payload.size());
    // The checksum covers the 24 header bytes written so far and then the payload, chained by
    // passing the first result on. Any field added before this line is covered as well.
    std::uint32_t crc = Crc32(payload, Crc32(file));
    Put<std::uint32_t>(file, crc);
    // This word lies outside the checksum and brings the header to 32 bytes.
    Put<std::uint32_t>(file, 0);
    return file + payload;
}

// Lays out a type byte, a 4-byte key length, the key and a 4-byte value, so the key "k" gives 10
// bytes.
std::string IntRecord(const std::string& key, std::uint32_t value) {
    std::string record;
    Put<std::uint8_t>(record, 1);
    Put<std::uint32_t>(record, static_cast<std::uint32_t>(key.size()));
    return record + key + [&] {
        std::string bits;
        Put<std::uint32_t>(bits, value);
        return bits;
    }();
}

TEST(StoreFileFormat, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);

    // The eight-bytes-at-a-time path must agree with the plain bitwise definition at every length and split.
    std::mt19937 random(5);
    std::string bytes(300, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    auto bitwise = [](std::string_view data) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : data) {
            crc ^= c;
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
        }
        return ~crc;
    };
    // Steps of 7 run through every remainder modulo 8, so each possible leftover after the
    // eight-byte blocks gets tested.
    for (std::size_t size = 0; size <= bytes.size(); size += 7) {
        std::string_view data(bytes.data(), size);
        EXPECT_EQ(Crc32(data), bitwise(data)) << size;
        // Continuing from the checksum of the first third must equal one pass over the whole. At
        // size 21 that is 7 bytes, then 14.
        EXPECT_EQ(Crc32(data.substr(size / 3), Crc32(data.substr(0, size / 3))), bitwise(data)) << size;
    }
}

TEST(StoreFileFormat, EveryTruncationAndEveryBitFlipIsRejected) {
    const std::string file = EncodeStoreFile(Sample());
    MemoryStore::Entries decoded;
    ASSERT_EQ(DecodeStoreFile(file, decoded), "");
    ASSERT_EQ(decoded, Sample());

    // A failed decode must not clear or partly fill the caller's entries; the sentinel would show
    // either.
    const MemoryStore::Entries untouched = {{"sentinel", 1}};
    for (std::size_t size = 0; size < file.size(); ++size) {
        MemoryStore::Entries entries = untouched;
        EXPECT_NE(DecodeStoreFile(std::string_view(file).substr(0, size), entries), "") << "size " << size;
        EXPECT_EQ(entries, untouched);
    }
    for (std::size_t at = 0; at < file.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = file;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            MemoryStore::Entries entries = untouched;
            EXPECT_NE(DecodeStoreFile(flipped, entries), "") << "byte " << at << " bit " << bit;
            EXPECT_EQ(entries, untouched);
        }
    }
}

TEST(StoreFileFormat, RejectsBadRecordsBehindAValidChecksum) {
    // Stops after the key, so that the case below can append an 8-byte string length of its own.
    std::string stringRecord;
    Put<std::uint8_t>(stringRecord, 3);
    Put<std::uint32_t>(stringRecord, 1);
    stringRecord += "s";

    struct Case {
        std::string name;
        std::string file;
        std::string error;
    };
    // The key length here is 0x7FFFFFFF with one byte present, and the string length is 2^63 with
    // three. "abc" is a separate literal because a, b and c are hex digits and would otherwise be
    // read as part of the \x80 escape.
    const std::vector<Case> cases = {
        {"unknown type", WithHeader("\x09"s + IntRecord("k", 1).substr(1), 1), "record 0 has unknown type 9"},
        {"key past the end", WithHeader("\x01\xFF\xFF\xFF\x7F"s + "k", 1), "record 0 is cut short"},
        {"string past the end", WithHeader(stringRecord + "\x00\x00\x00\x00\x00\x00\x00\x80"s + "abc", 1),
         "record 0 is cut short"},
        {"repeated key", WithHeader(IntRecord("k", 1) + IntRecord("k", 2), 2), "record 1 repeats a key"},
        {"fewer records than counted", WithHeader(IntRecord("k", 1), 2), "record 1 is cut short"},
        {"more records than counted", WithHeader(IntRecord("k", 1) + IntRecord("j", 2), 1),
         "bytes after the last record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore::Entries entries;
        EXPECT_EQ(DecodeStoreFile(c.file, entries), c.error);
        EXPECT_TRUE(entries.empty());
    }

    MemoryStore::Entries entries;
    // A well-formed file from the same helpers must decode, which shows that the cases above fail
    // for their records and not for the header. The bits 0xFFFFFFFF come back as -1.
    EXPECT_EQ(DecodeStoreFile(WithHeader(IntRecord("k", 0xFFFFFFFFu), 1), entries), "");
    EXPECT_EQ(entries, (MemoryStore::Entries{{"k", -1}}));
}

}  // namespace
}  // namespace eng
