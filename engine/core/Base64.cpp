/*
 * Converts bytes to padded Base64 text and back through lookup tables built at compile time. The
 * encoding and decoding functions size the result exactly, then hand a raw pointer to Encode or
 * Decode, which do not check the output's bounds, so the size formulas and the loops must agree.
 * Decoding is strict: a wrong length, a character outside the alphabet, misplaced padding or
 * nonzero leftover bits give no result at all.
 */
#include "engine/core/Base64.h"

#include <array>
#include <cstring>

namespace eng {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters per 12 input bits, so the hot loop does one lookup per pair.
constexpr std::array<std::array<char, 2>, 4096> Pairs = [] {
    std::array<std::array<char, 2>, 4096> table{};
    for (int i = 0; i < 4096; ++i) table[i] = {Alphabet[i >> 6], Alphabet[i & 63]};
    return table;
}();

// Lies above the 24 bits of a group, whose largest table value is 63 << 18 = 0xFC0000, so it
// survives OR-ing with valid sextets.
constexpr std::uint32_t Invalid = 0x01000000;

// One table per position in a group of four, each value already shifted; a bad character sets bit 24.
constexpr std::array<std::array<std::uint32_t, 256>, 4> Sextets = [] {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    // '=' stays invalid too, so the ordinary lookup refuses padding before the last group.
    for (auto& table : tables) table.fill(Invalid);
    for (std::uint32_t i = 0; i < 64; ++i) {
        const auto c = static_cast<unsigned char>(Alphabet[i]);
        tables[0][c] = i << 18;
        tables[1][c] = i << 12;
        tables[2][c] = i << 6;
        tables[3][c] = i;
    }
    return tables;
}();

void Encode(const unsigned char* in, std::size_t count, char* out) {
    std::size_t i = 0;
    // Eight bytes loaded, six encoded: the loop never reads past the input.
    for (; i + 8 <= count; i += 6, out += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, 8);
        // On a little-endian machine the swap puts the first byte on top; the shift then drops the
        // last two bytes, which the next round or the loops below load again.
        word = __builtin_bswap64(word) >> 16;
        std::memcpy(out, Pairs[(word >> 36) & 0xFFF].data(), 2);
        std::memcpy(out + 2, Pairs[(word >> 24) & 0xFFF].data(), 2);
        std::memcpy(out + 4, Pairs[(word >> 12) & 0xFFF].data(), 2);
        std::memcpy(out + 6, Pairs[word & 0xFFF].data(), 2);
    }
    // Takes up to seven bytes left by the wide loop: "Man" is 0x4D616E, split into 0x4D6 and
    // 0x16E, which give "TWFu".
    for (; i + 3 <= count; i += 3, out += 4) {
        const std::uint32_t group =
            (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        std::memcpy(out, Pairs[group >> 12].data(), 2);
        std::memcpy(out + 2, Pairs[group & 0xFFF].data(), 2);
    }
    const std::size_t rest = count - i;
    // The missing low bits are zero: "M" becomes 0x4D0000, sextets 19 and 16, hence "TQ==".
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{in[i]} << 16;
        out[0] = Alphabet[group >> 18];
        out[1] = Alphabet[(group >> 12) & 63];
        out[2] = out[3] = '=';
    } else if (rest == 2) {
        const std::uint32_t group = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8);
        out[0] = Alphabet[group >> 18];
        out[1] = Alphabet[(group >> 12) & 63];
        out[2] = Alphabet[(group >> 6) & 63];
        out[3] = '=';
    }
}

std::uint32_t Group(const unsigned char* in) {
    return Sextets[0][in[0]] | Sextets[1][in[1]] | Sextets[2][in[2]] | Sextets[3][in[3]];
}

// The length must be a multiple of four, so both callers test that first: "==" would take 2 from 0
// and wrap to a huge size. "TQ==" gives 3 - 2 = 1.
std::size_t DecodedSize(std::string_view text) {
    std::size_t size = text.size() / 4 * 3;
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    return size;
}

// out holds DecodedSize(text) bytes; false when the text is not canonical Base64.
bool Decode(std::string_view text, unsigned char* out) {
    if (text.size() % 4 != 0) return false;
    if (text.empty()) return true;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    // Holds back the last group for its padding; empty text has already returned, so the
    // subtraction cannot wrap.
    const std::size_t groups = text.size() / 4 - 1;
    std::uint32_t bad = 0;
    std::size_t g = 0;
    for (; g + 2 <= groups; g += 2, in += 8, out += 6) {
        const std::uint32_t first = Group(in);
        const std::uint32_t second = Group(in + 4);
        bad |= first | second;
        out[0] = static_cast<unsigned char>(first >> 16);
        out[1] = static_cast<unsigned char>(first >> 8);
        out[2] = static_cast<unsigned char>(first);
        out[3] = static_cast<unsigned char>(second >> 16);
        out[4] = static_cast<unsigned char>(second >> 8);
        out[5] = static_cast<unsigned char>(second);
    }
    for (; g < groups; ++g, in += 4, out += 3) {
        const std::uint32_t group = Group(in);
        bad |= group;
        out[0] = static_cast<unsigned char>(group >> 16);
        out[1] = static_cast<unsigned char>(group >> 8);
        out[2] = static_cast<unsigned char>(group);
    }
    // One test covers all the groups so far, after their bytes were written; the callers discard
    // the buffer on false.
    if (bad & Invalid) return false;

    // The last group may carry padding.
    if (in[3] != '=') {
        // "TQ=A" lands here and is refused before anything is written, which matters because
        // DecodedSize counted only two bytes for it.
        const std::uint32_t group = Group(in);
        if (group & Invalid) return false;
        out[0] = static_cast<unsigned char>(group >> 16);
        out[1] = static_cast<unsigned char>(group >> 8);
        out[2] = static_cast<unsigned char>(group);
        return true;
    }
    if (in[2] != '=') {
        const std::uint32_t group = Sextets[0][in[0]] | Sextets[1][in[1]] | Sextets[2][in[2]];
        // The third sextet has two bits to spare, which must be zero: "TWE=" gives 0x4D6100 and
        // passes, "TWF=" gives 0x4D6140 and is refused.
        if ((group & Invalid) || (group & 0xFF) != 0) return false;
        out[0] = static_cast<unsigned char>(group >> 16);
        out[1] = static_cast<unsigned char>(group >> 8);
        return true;
    }
    const std::uint32_t group = Sextets[0][in[0]] | Sextets[1][in[1]];
    // Here four bits are spare: "TQ==" gives 0x4D0000 and passes, "TR==" gives 0x4D1000 and is
    // refused.
    if ((group & Invalid) || (group & 0xFFFF) != 0) return false;
    out[0] = static_cast<unsigned char>(group >> 16);
    return true;
}

}  // namespace

std::size_t Base64EncodedSize(std::size_t byteCount) {
    // Rounds up to whole groups: 0 bytes need 0 characters, 1 to 3 need 4, and 4 need 8.
    return (byteCount + 2) / 3 * 4;
}

std::string Base64Encode(std::string_view bytes) {
    std::string text(Base64EncodedSize(bytes.size()), '\0');
    Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text.data());
    return text;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    return Base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Empty text decodes to an empty string, not to nullopt.
std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes(DecodedSize(text), '\0');
    if (!Decode(text, reinterpret_cast<unsigned char*>(bytes.data()))) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Base64DecodeBytes(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(DecodedSize(text));
    if (!Decode(text, bytes.data())) return std::nullopt;
    return bytes;
}

}  // namespace eng
