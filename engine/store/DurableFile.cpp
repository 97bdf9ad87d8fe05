/*
 * Reads whole files, and replaces them so that finished content appears under the target name in
 * one step. A write goes to a temp file beside the target, is synced and renamed into place, and
 * then the folder is synced, because a rename is sure to last through a power loss only once the
 * folder is on disk. Opens, reads, writes and syncs are repeated when a signal interrupts them.
 * Helpers hand back the reason for a failure, and WriteFileDurably alone turns it into log lines.
 */
#include "engine/store/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int FsyncRetrying(int fd) {
    int result;
    do result = ::fsync(fd);
    while (result < 0 && errno == EINTR);
    return result;
}

// write may take only part of the bytes: of 10 it may accept 6, and the next round then offers the
// remaining 4. On false, errno still holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes and syncs the whole temp file; on failure fills `error` and leaves no temp file behind.
bool WriteTemp(const std::filesystem::path& temp, std::string_view bytes, std::string& error) {
    auto fail = [&](std::string_view step, int code) {
        error = fmt::format("{} {} failed ({})", step, temp.string(), ErrnoText(code));
        return false;
    };
    // O_NONBLOCK: a FIFO left in the temp file's place fails the open instead of blocking it.
    int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0644);
    if (fd < 0) return fail("creating", errno);

    bool ok = true;
    if (!WriteAll(fd, bytes))
        ok = fail("writing", errno);
    else if (FsyncRetrying(fd) != 0)
        ok = fail("syncing", errno);
    // Closed whether or not a step failed, but a close error is reported only when nothing failed
    // before it, so `error` keeps the first cause.
    if (::close(fd) != 0 && ok) ok = fail("closing", errno);
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare name such as "save" has an empty parent, which cannot be opened for syncing; "."
    // names the same folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::string_view FileKindName(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "of an unknown kind";
}

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    // Appended rather than put in place of an extension, so "save" and "save.1" get different temp
    // names. Staying in the same folder keeps the rename within one file system, where it is
    // atomic.
    temp += ".tmp";
    return temp;
}

FileReadResult ReadWholeFile(const std::filesystem::path& path) {
    FileReadResult result;
    // Without O_NONBLOCK a FIFO in the file's place would hold the open until a writer came, for ever.
    int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        int error = errno;
        // Only ENOENT counts as missing. DurableFileStore takes two missing files for a first run,
        // so a permission error must not look like one.
        result.status = error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        result.error = ErrnoText(error);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = ErrnoText(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = fmt::format("it is {}, not a regular file", FileKindName(info.st_mode));
        ::close(fd);
        return result;
    }
    if (info.st_size > 0) result.bytes.reserve(static_cast<std::size_t>(info.st_size));

    // Read to the end rather than trusting the size, which may change under us.
    char chunk[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = ErrnoText(errno);
            // A partial read must not pass for content.
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        result.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    result.status = FileReadStatus::Ok;
    return result;
}

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
    int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        if (error) *error = ErrnoText(errno);
        return false;
    }
    bool ok = FsyncRetrying(fd) == 0;
    if (!ok && error) *error = ErrnoText(errno);
    ::close(fd);
    return ok;
}

bool CreateFolderDurably(const std::filesystem::path& folder, std::string* error) {
    std::error_code code;
    if (std::filesystem::is_directory(folder, code)) return true;

    std::vector<std::filesystem::path> created;
    std::filesystem::path at;
    for (const auto& part : folder) {
        // Missing levels are noted before they are created, as afterwards they look like the rest.
        // With only /data present, /data/game/saves notes /data/game and /data/game/saves, and the
        // loop below syncs /data and then /data/game.
        at /= part;
        if (!std::filesystem::exists(at, code)) created.push_back(at);
    }
    std::filesystem::create_directories(folder, code);
    if (code) {
        if (error) *error = code.message();
        return false;
    }
    for (const auto& made : created)
        if (!SyncFolder(FolderOf(made), error)) return false;
    return true;
}

bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& keepPreviousAs) {
    const std::filesystem::path temp = TempPathFor(path);
    const std::string target = path.string();
    std::string error;
    if (!WriteTemp(temp, bytes, error)) {
        Log::Error(fmt::format("Cannot write {}: {}; {} is unchanged", target, error, target));
        return false;
    }

    bool keptPrevious = false;
    if (!keepPreviousAs.empty()) {
        // From here until the second rename nothing has the name `path`; a crash in between leaves
        // the old content under keepPreviousAs, where DurableFileStore::Load looks next.
        if (::rename(path.c_str(), keepPreviousAs.c_str()) == 0) {
            keptPrevious = true;
        } else if (int code = errno; code != ENOENT) {  // nothing there yet: no previous to keep
            Log::Error(fmt::format("Cannot write {}: renaming it to {} failed ({}); {} is unchanged", target,
                                   keepPreviousAs.string(), ErrnoText(code), target));
            ::unlink(temp.c_str());
            return false;
        }
    }

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string reason = ErrnoText(errno);
        ::unlink(temp.c_str());
        // Puts the old file back under its name. If that fails as well, the good content is only
        // under keepPreviousAs, and the log line says so.
        if (keptPrevious && ::rename(keepPreviousAs.c_str(), path.c_str()) != 0) {
            Log::Error(
                fmt::format("Cannot write {}: renaming {} over it failed ({}); {} keeps the last good state",
                            target, temp.string(), reason, keepPreviousAs.string()));
            return false;
        }
        Log::Error(fmt::format("Cannot write {}: renaming {} over it failed ({}); {} is unchanged", target,
                               temp.string(), reason, target));
        return false;
    }

    const std::filesystem::path folder = FolderOf(path);
    // The new content is already in place here; false tells the caller that it may not last, so
    // DurableFileStore stays dirty and tries again at its next Flush.
    if (!SyncFolder(folder, &error)) {
        Log::Error(fmt::format("Cannot write {}: syncing folder {} failed ({}); a power loss may undo it",
                               target, folder.string(), error));
        return false;
    }
    return true;
}

}  // namespace eng
