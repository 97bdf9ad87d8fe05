#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/MemoryStore.h"

namespace eng {

// The bytes of one store file:
//   header (32 bytes, little endian): magic "UNDSTORE", u32 format version, u32 record count,
//   u64 payload size, u32 CRC-32 of the header's first 24 bytes and the payload, u32 zero;
//   payload: per record u8 type (1 int, 2 float, 3 string), u32 key size, key bytes, then the value:
//   4 bytes for an int or a float's bit pattern, u64 size and bytes for a string.
// Sizes are explicit, so keys and values may hold any bytes; the size and checksum catch a torn file.
// A later format version keeps the header as it is (the checksum still covering the header's first 24
// bytes and all that follows), so that this build can tell a whole file it cannot read from a damaged one.
inline constexpr int StoreFormatVersion = 1;
inline constexpr std::size_t StoreHeaderSize = 32;

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

std::string EncodeStoreFile(const MemoryStore::Entries& entries);

// Empty on success; otherwise why the bytes are not a store file ("checksum mismatch", ...).
// `entries` is only touched on success.
std::string DecodeStoreFile(std::string_view bytes, MemoryStore::Entries& entries);

// The format version of a whole, undamaged file written by a later build; 0 for anything else.
std::uint32_t NewerStoreFormatVersion(std::string_view bytes);

}  // namespace eng
