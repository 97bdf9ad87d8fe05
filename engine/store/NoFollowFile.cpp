/*
 * Writes, reads and deletes single files and creates single folders through POSIX calls, without
 * following a symbolic link in the last component of the path. A write fills a ".part" file beside
 * the target, syncs and closes it, renames it over the target and then syncs the folder, in that
 * order. Failures come back as text in `error` or in the result.
 */
#include "engine/store/NoFollowFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

std::string ErrnoText(int code) {
    return std::strerror(code);
}

// A signal can interrupt open, so EINTR is retried. O_CLOEXEC keeps the descriptor out of programs
// this process executes.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// write may take only part of the bytes: if it takes 4 of 10, the next round offers the other 6.
// On false, errno still tells why.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes a changed folder entry durable, as best effort: a failure here is not reported and the
// callers still succeed. A bare file name has an empty parent path, hence the current folder.
void SyncFolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileNoFollow(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    struct stat info {};
    // lstat looks at the name itself, so a link to a folder is not refused here; the rename
    // replaces it.
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "a folder is in its place";
        return false;
    }
    const std::string temp = path.string() + ".part";
    // Whatever a crash left there, or a link someone put there, goes first; the open below never follows.
    ::unlink(temp.c_str());
    const int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = "creating " + temp + " failed (" + ErrnoText(errno) + ")";
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = "writing " + temp + " failed (" + ErrnoText(errno) + ")";
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = "syncing " + temp + " failed (" + ErrnoText(errno) + ")";
    }
    // Closes after a failed step too, but keeps the first error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "closing " + temp + " failed (" + ErrnoText(errno) + ")";
    }
    // rename replaces a link in the target's place rather than writing through it.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = "renaming " + temp + " failed (" + ErrnoText(errno) + ")";
    }
    // No failure up to here has changed the target, so only the temporary has to go.
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

FileReadResult ReadFileNoFollow(const std::filesystem::path& path, std::size_t maxBytes) {
    FileReadResult result;
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the regular-file check
    // then refuses it.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        result.status = code == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        result.error = code == ELOOP ? "it is a symbolic link" : ErrnoText(code);
        return result;
    }
    struct stat info {};
    // Checks the open descriptor, not the path, so the file examined is the one that gets read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "it is not a regular file";
        ::close(fd);
        return result;
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        result.error = "it is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return result;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            if (errno == EINTR) continue;
            result.error = ErrnoText(errno);
            ::close(fd);
            return result;
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        // The file may have grown since fstat, so the limit is applied again to what was really
        // read.
        if (bytes.size() > maxBytes) {
            result.error = "it is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.status = FileReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool DeleteFileNoFollow(const std::filesystem::path& path, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        error = ErrnoText(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "it is a folder";
        return false;
    }
    // ENOENT means the name vanished after the lstat, which is the wanted outcome.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = ErrnoText(errno);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool CreateFolderNoFollow(const std::filesystem::path& folder, std::string& error) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        error = S_ISLNK(info.st_mode) ? folder.string() + " is a symbolic link"
                                      : folder.string() + " is not a folder";
        return false;
    }
    // EEXIST is let through because the name may have appeared since the first lstat; the second
    // one decides whether it is a real folder.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "creating " + folder.string() + " failed (" + ErrnoText(errno) + ")";
        return false;
    }
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    SyncFolderOf(folder);
    return true;
}

}  // namespace eng
