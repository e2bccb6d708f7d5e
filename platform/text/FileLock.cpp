#include "platform/text/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace txt {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::error_code ErrorOf(int number) {
    return {number, std::generic_category()};
}

std::error_code LastError() {
    return ErrorOf(errno);
}

// Whether a lock fails only because the file system keeps none.
bool NoLocksKept(int error) {
    return error == EOPNOTSUPP || error == ENOLCK || error == EINVAL;
}

// What a lock's outcome means to the update: a file system that keeps no locks lets it go on.
std::error_code LockOutcome(int error) {
    return error == 0 || NoLocksKept(error) ? std::error_code() : ErrorOf(error);
}

// One blocking wait for the lock of an open file, in a thread of its own. While it waits, the
// system keeps it in the queue of the lock's waiters and wakes it as soon as the holder lets go,
// so waiters take the lock in turn and none of them keeps polling. Only a signal could end such a
// wait early, so a waiter that gives up leaves the open file to the thread, which closes it (and
// with it the lock it may get by then) as soon as its wait ends.
class LockWait {
  public:
    // Waits for the lock on `fd` until `deadline`; once had, the lock is on `fd`. When it is not
    // had in time, `fd` belongs to the waiting thread from then on and is -1 here.
    static std::error_code Until(int& fd, Clock::time_point deadline) {
        const auto wait = std::make_shared<LockWait>(fd);
        try {
            std::thread([wait] { wait->Run(); }).detach();
        } catch (const std::system_error& error) {
            return error.code();
        }
        std::unique_lock<std::mutex> lock(wait->mutex_);
        if (!wait->ended_.wait_until(lock, deadline, [&wait] { return wait->done_; })) {
            wait->abandoned_ = true;
            fd = -1;
            return std::make_error_code(kUpdateLockBusy);
        }
        return LockOutcome(wait->error_);
    }

    explicit LockWait(int fd) : fd_(fd) {}

  private:
    void Run() {
        int result = 0;
        do {
            result = ::flock(fd_, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        const int error = result == 0 ? 0 : errno;
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        error_ = error;
        if (abandoned_)
            ::close(fd_);
        ended_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable ended_;
    const int fd_;
    bool done_ = false;
    bool abandoned_ = false;
    int error_ = 0;
};

// Takes the lock on `fd`: at once when it is free, otherwise in turn with the other waiters,
// waiting until `deadline` at most (then `fd` is -1, left to the wait that ends later).
std::error_code LockUntil(int& fd, Clock::time_point deadline) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno != EWOULDBLOCK)
        return LockOutcome(result == 0 ? 0 : errno);
    return LockWait::Until(fd, deadline);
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
