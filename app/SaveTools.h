#pragma once

#include <filesystem>

namespace eng {
class KeyValueStore;
}

namespace app {

// Puts the save document of a JSON file into the store as the game's save string, so a session can start
// from a known state; 0 when stored, 1 when the file does not read as a save document.
int ImportSave(eng::KeyValueStore& store, const std::filesystem::path& file);

}  // namespace app
