#pragma once
// Advisory locks between running programs on the files they save (flock). A lock belongs to the
// open file or folder it was taken on and ends when that is closed, also when the program ends by
// a crash or a kill, so a lock is never left behind. Where the file system keeps no locks, none is
// taken and the save goes on as it would without one.

#include <filesystem>

namespace txt {

// Takes the lock on the open file `fd` if no other open file holds it; false otherwise (also
// where the file system keeps no locks).
bool TryLockFile(int fd);

// Whether the open file `fd` is the file that `path` names now.
bool IsFileAt(int fd, const std::filesystem::path& path);

// Held around a read, change and replace of a file that two programs may update at once (a
// settings file), from construction to destruction: it holds the lock of the folder the file is
// in (links followed), waiting first for another program's update in that folder to end. The
// folder, unlike the file, is not replaced by the save, so whoever waits gets the lock in turn.
// One program holds one such lock at a time: a second one on the same folder would wait for the
// first.
class FileUpdateLock {
  public:
    explicit FileUpdateLock(const std::filesystem::path& file);
    ~FileUpdateLock();
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace txt
