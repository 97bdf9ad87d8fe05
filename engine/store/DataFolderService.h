#pragma once

#include <filesystem>

namespace eng {

class World;

// The world's data folder, for components that keep files of their own beside the store (the local games
// service, the per-install user id). Empty in worlds that have none, such as most tests.
struct DataFolderService {
    explicit DataFolderService(World&) {}
    std::filesystem::path root;
};

}  // namespace eng
