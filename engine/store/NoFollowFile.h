#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/DurableFile.h"

namespace eng {

// File operations for folders whose names come from outside (downloaded caches): none of them follows a
// symbolic link in the place of the file, and each says why it failed in `error` instead of logging, so the
// caller writes its own line. The caller checks the folders on the way.

// Replaces `path` atomically: a fresh temporary beside it (created exclusively, never through a link),
// synced, renamed over `path`, the folder synced.
bool WriteFileNoFollow(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The whole regular file, refused when it is a link or larger than maxBytes.
FileReadResult ReadFileNoFollow(const std::filesystem::path& path, std::size_t maxBytes);

// Removes the name (a link goes itself, its target stays); true when nothing is there afterwards.
bool DeleteFileNoFollow(const std::filesystem::path& path, std::string& error);

// Creates one folder level; true when a real folder (not a link) is there afterwards.
bool CreateFolderNoFollow(const std::filesystem::path& folder, std::string& error);

}  // namespace eng
