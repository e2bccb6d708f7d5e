#pragma once
// Advisory locks between running programs on the files they save (flock). A lock belongs to the
// open file or folder it was taken on and ends when that is closed, also when the program ends by
// a crash or a kill, so a lock is never left behind. Where the file system keeps no locks, none is
// taken and the save goes on as it would without one.

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace txt {

// Takes the lock on the open file `fd` if no other open file holds it; false otherwise (also
// where the file system keeps no locks).
bool TryLockFile(int fd);

// Whether the open file `fd` is the file that `path` names now.
bool IsFileAt(int fd, const std::filesystem::path& path);

// How long an update waits, from its start, for other programs' updates of the same file: each
// takes milliseconds, so a lock not given within the wait is held by a program that stopped or
// holds it on purpose.
inline constexpr std::chrono::milliseconds kUpdateLockWait{3000};

// The reason an update lock gives when it was not given within its wait.
inline constexpr std::errc kUpdateLockBusy = std::errc::device_or_resource_busy;

// Held around a read, change and replace of a file that two programs may update at once (a
// settings file), from construction to destruction. It holds the lock of the folder the file is
// in (links followed): the folder, unlike the file, is not replaced by the save, so whoever waits
// gets the lock in turn. In a folder the user may write but not read (which cannot be opened to
// be locked) it holds the lock of the file itself, opened for writing (created empty when it is
// missing: CreatedFile) and opened anew when a save replaced it meanwhile.
//
// Waiters take the lock in turn: each waits in the system's queue of the lock (a blocking wait,
// woken as soon as the holder lets go, never polling), so a program that saves again and again
// cannot keep another one out. The bound is the waiter's own: `wait` counts from the construction
// of the lock, however many holders take the lock before it. A waiter that is not given the lock
// within it is not held: the caller refuses its write (Error() is kUpdateLockBusy). So a waiter
// queued behind a holder that keeps the lock for most of the bound can run out while the waiters
// before it take their turns; that is a refusal of a lock not given in time, never a lost write.
// A lock that cannot be taken for another reason is not held either, with the system's reason.
// Two such locks on one folder exclude each other also within one program (each is an open file
// of its own): one thread holds one at a time, and a second one in the same thread would wait for
// the first.
//
// What a refused waiter leaves behind: its waiting thread, with the open folder (or file) it
// waits on, stays queued until the holder lets go; it then takes the lock and lets it go at once,
// closing that descriptor, and ends. Until then every refusal keeps one thread and one open
// descriptor, so refusals behind one holder that never lets go add up. The descriptor is closed
// on exec, but a child forked without exec meanwhile shares it: when the waiting thread then gets
// the lock, the lock belongs to that shared open file and stays held until the child closes its
// copy or ends.
class FileUpdateLock {
  public:
    explicit FileUpdateLock(const std::filesystem::path& file,
                            std::chrono::milliseconds wait = kUpdateLockWait);
    ~FileUpdateLock();
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

    // Whether the update may go on: the lock is held (or the file system keeps no locks).
    explicit operator bool() const { return !error_; }
    std::error_code Error() const { return error_; }
    // Whether the lock made the file (empty) to lock it: the file did not exist before.
    bool CreatedFile() const { return createdFile_; }
    // Removes the file the lock made, while it is still that empty file (an update that wrote
    // nothing leaves no file behind).
    void RemoveCreatedFile();

  private:
    int fd_ = -1;
    std::error_code error_;
    bool createdFile_ = false;
    std::filesystem::path lockedFile_;
};

// The reason a save failed as the user reads it: "the settings file is in use by another
// program" when the update lock was not had in time, otherwise the system's reason.
std::string SaveFailureText(const std::error_code& error);

}  // namespace txt
