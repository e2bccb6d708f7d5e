#include "platform/text/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace txt {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The first pause between two tries at a held lock, and the longest: a short save ends within the
// first pauses, a long wait costs no more than twenty tries a second.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{50};

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Whether a lock fails only because the file system keeps none.
bool NoLocksKept(int error) {
    return error == EOPNOTSUPP || error == ENOLCK || error == EINVAL;
}

// Takes the lock on `fd`, trying again until `deadline` while another open file holds it.
std::error_code LockUntil(int fd, Clock::time_point deadline) {
    std::chrono::milliseconds pause = kFirstPause;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (NoLocksKept(errno))
            return {};
        if (errno != EWOULDBLOCK)
            return LastError();
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return std::make_error_code(kUpdateLockBusy);
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
    }
    return {};
}

}  // namespace

bool TryLockFile(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool IsFileAt(int fd, const fs::path& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

FileUpdateLock::FileUpdateLock(const fs::path& file, std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    const fs::path whole = fs::absolute(file, error_);
    if (error_)
        return;
    const fs::path linked = fs::weakly_canonical(whole, error_);
    if (error_)
        return;
    fd_ = ::open(linked.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) {
        error_ = LockUntil(fd_, deadline);
        return;
    }
    if (errno != EACCES) {
        error_ = LastError();
        return;
    }
    // A folder the user may search and write but not read: the file itself carries the lock. A
    // save that held it replaced the file meanwhile, so the lock is taken again on the new one.
    constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    while (true) {
        fd_ = ::open(linked.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        createdFile_ = fd_ >= 0;
        lockedFile_ = linked;
        if (!createdFile_ && errno == EEXIST)
            fd_ = ::open(linked.c_str(), kFlags);
        if (fd_ < 0) {
            error_ = LastError();
            return;
        }
        if ((error_ = LockUntil(fd_, deadline)) || IsFileAt(fd_, linked))
            return;
        ::close(fd_);
        fd_ = -1;
        createdFile_ = false;
    }
}

FileUpdateLock::~FileUpdateLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

void FileUpdateLock::RemoveCreatedFile() {
    struct stat status {};
    if (createdFile_ && fd_ >= 0 && IsFileAt(fd_, lockedFile_) && ::fstat(fd_, &status) == 0 &&
        status.st_size == 0)
        ::unlink(lockedFile_.c_str());
    createdFile_ = false;
}

std::string SaveFailureText(const std::error_code& error) {
    if (error == kUpdateLockBusy)
        return "the settings file is in use by another program";
    return error.message();
}

}  // namespace txt
