#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// One running game per data folder: two would write the same store and temp files under each other.
// Holds an exclusive flock on `folder`/undersea.lock for as long as it lives; the kernel drops the lock
// when the process ends, however it ends, so a crash never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr std::string_view FileName = "undersea.lock";

    enum class Result {
        Held,    // this holder has the folder
        InUse,   // another holder (another process) has it
        Failed,  // no lock could be taken (the folder cannot be made, the lock file not opened)
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Creates the folder when needed, then tries the lock once without waiting. `error` says why on
    // InUse or Failed.
    Result Acquire(const std::filesystem::path& folder, std::string* error = nullptr);
    bool Held() const { return _fd >= 0; }
    void Release();

private:
    int _fd = -1;
};

}  // namespace eng
