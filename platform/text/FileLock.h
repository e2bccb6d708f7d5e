#pragma once
// Advisory locks between running programs on the files they save. A lock belongs to the open
// file it was taken on and ends when that is closed, also when the program ends by a crash or a
// kill, so a lock is never left behind.
//
// Two kinds exist, each on a byte range of its own far beyond any content, so that holding one
// never waits for the other: a save holds the replacement lock on its temporary file while it
// writes it, and a program that reads, changes and replaces a file (a settings file) holds the
// update lock on that file around the three steps.

#include <filesystem>
#include <string_view>

namespace txt {

enum class FileLockKind { Update, Replacement };

// Takes the lock of `kind` on the open file `fd` (open for writing): waits for it with `wait`,
// else gives up at once when another open file holds it. False when it is not taken.
bool LockFile(int fd, FileLockKind kind, bool wait);

// Whether the open file `fd` is the file that `path` names now.
bool IsFileAt(int fd, const std::filesystem::path& path);

// Holds the update lock on the file at `path` (a path text, links followed) from construction
// to destruction, waiting for another program's read, change and replace of it to end first.
// The lock needs the file: a file not there yet is created empty for it, and removed again
// when it is still empty and no save came in between. Where the file cannot be opened for
// writing (a file the user may not write, a folder without it), or is not a regular file, no
// lock is taken: the write then fails or writes in place, as it would without one.
class FileUpdateLock {
  public:
    explicit FileUpdateLock(std::string_view path);
    ~FileUpdateLock();
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

    bool Held() const { return fd_ >= 0; }

  private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool created_ = false;
};

}  // namespace txt
