#include "platform/text/FileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/text/Paths.h"

namespace txt {

namespace {

// The locks lie far beyond the end of any file the suite writes, one byte each.
constexpr off_t kLockOffset = off_t{1} << 62;

// Tries at locking a file that another program replaces at the same moment.
constexpr int kLockAttempts = 100;

}  // namespace

bool LockFile(int fd, FileLockKind kind, bool wait) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = kLockOffset + static_cast<off_t>(kind);
    range.l_len = 1;
    // Locks of the open file, not of the process: closing another descriptor of the same file
    // keeps them, and two open files in one program exclude each other as two programs do.
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool IsFileAt(int fd, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

FileUpdateLock::FileUpdateLock(std::string_view path) : file_(FileSystemPath(path)) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        int fd = ::open(file_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        bool created = false;
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
            created = fd >= 0;
        }
        if (fd < 0)
            return;
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
            !LockFile(fd, FileLockKind::Update, true)) {
            ::close(fd);
            return;
        }
        // The file may have been replaced while this program waited: the lock then holds the
        // old one, and the new one is locked afresh.
        if (IsFileAt(fd, file_)) {
            fd_ = fd;
            created_ = created;
            return;
        }
        ::close(fd);
    }
}

FileUpdateLock::~FileUpdateLock() {
    if (fd_ < 0)
        return;
    struct stat status {};
    if (created_ && ::fstat(fd_, &status) == 0 && status.st_size == 0 && IsFileAt(fd_, file_))
        ::unlink(file_.c_str());
    ::close(fd_);
}

}  // namespace txt
