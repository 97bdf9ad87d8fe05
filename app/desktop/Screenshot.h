#pragma once

#include <filesystem>

namespace app {

// Writes what has been drawn into the back buffer so far as a PNG. False (with a log line) when it fails.
bool WriteBackBufferPng(const std::filesystem::path& path, int width, int height);

}  // namespace app
