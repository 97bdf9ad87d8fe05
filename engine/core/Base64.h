#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Base64 of RFC 4648: the standard alphabet with '=' padding. Decoding is strict, so a text that decodes
// encodes back to itself: no white space, padding only at the end, unused bits zero.
namespace eng {

std::size_t Base64EncodedSize(std::size_t byteCount);

std::string Base64Encode(std::string_view bytes);
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Nothing when the text is not Base64.
std::optional<std::string> Base64Decode(std::string_view text);
std::optional<std::vector<std::uint8_t>> Base64DecodeBytes(std::string_view text);

}  // namespace eng
