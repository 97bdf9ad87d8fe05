#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Every file the game writes goes through here, so no caller can leave a half-written file behind.

enum class FileReadStatus { Ok, Missing, Failed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes;
    std::string error;  // why the read failed, for the caller's log line
};

// Opens regular files only: anything else in the file's place (a FIFO, a folder, a device) fails at once
// with its kind in `error`, so a read never blocks.
FileReadResult ReadWholeFile(const std::filesystem::path& path);

// "a FIFO", "a folder", ... for a stat mode that is not a regular file's.
std::string_view FileKindName(unsigned mode);

// Replaces `path` with `bytes` so that a kill or power loss at any instant leaves the old or the new content:
// writes `path`.tmp in the same folder, syncs it, renames it over `path` and syncs the folder. With
// `keepPreviousAs`, the file being replaced is first renamed there, so the generation before stays on disk.
// Logs an error and returns false on an I/O failure; the last good content then stays on disk.
bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& keepPreviousAs = {});

// Creates the folder and any missing parents, syncing each parent that gained an entry.
bool CreateFolderDurably(const std::filesystem::path& folder, std::string* error = nullptr);

// Makes the folder's entries (new names, renames) durable.
bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);

std::filesystem::path TempPathFor(const std::filesystem::path& path);

}  // namespace eng
