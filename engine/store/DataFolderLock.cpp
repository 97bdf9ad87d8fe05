/*
 * Takes and drops an exclusive flock on a file in the data folder, with the open descriptor as the
 * only state: -1 means nothing is held. Acquire makes the folder, opens the lock file, checks what
 * it opened and only then asks for the lock. Moves hand the descriptor over, and the destructor
 * releases it.
 */
#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/store/DurableFile.h"

namespace eng {

namespace {
std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}
}  // namespace

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

// The lock file stays on disk: were it removed, a second process could lock a new file of that
// name while the old one was still locked.
void DataFolderLock::Release() {
    if (_fd < 0) return;
    ::close(_fd);  // closing drops the flock
    _fd = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder, std::string* error) {
    // flock belongs to the open file, not the process, so a second Acquire on the same folder
    // would otherwise be refused by this holder's own lock.
    Release();
    auto fail = [&](Result result, std::string text) {
        if (error) *error = std::move(text);
        return result;
    };
    std::string reason;
    if (!CreateFolderDurably(folder, &reason))
        return fail(Result::Failed,
                    fmt::format("cannot create data folder {} ({})", folder.string(), reason));

    const std::filesystem::path path = folder / FileName;
    // O_NONBLOCK so that a FIFO planted in its place cannot hold the start; the file's bytes are never used.
    int fd;
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process ended.
    do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(Result::Failed, fmt::format("cannot open {} ({})", path.string(), ErrnoText(errno)));

    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(Result::Failed, fmt::format("cannot lock {}: it is {}, not a regular file", path.string(),
                                                FileKindName(info.st_mode)));
    }
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, since close may change errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return fail(Result::InUse,
                        fmt::format("data folder {} is in use by another running game", folder.string()));
        return fail(Result::Failed, fmt::format("cannot lock {} ({})", path.string(), ErrnoText(code)));
    }
    _fd = fd;
    return Result::Held;
}

}  // namespace eng
