#pragma once
// A counting layer over the file operations that make a save cost: every flush (fsync), lock
// (flock) and rename of the test program passes here and is counted while a FileOperationCount
// lives, so a test can say what one save costs in operations rather than in time. Include it in
// one source file of a test program only: it defines the operations for the whole program.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/FileOperations.h"

namespace test_support {

inline FileOperations* countedOperations = nullptr;

// Counts the operations of the test program from construction to destruction.
class FileOperationCount {
  public:
    FileOperationCount() { countedOperations = &counted_; }
    ~FileOperationCount() { countedOperations = nullptr; }
    FileOperationCount(const FileOperationCount&) = delete;
    FileOperationCount& operator=(const FileOperationCount&) = delete;

    const FileOperations& Counted() const { return counted_; }

  private:
    FileOperations counted_;
};

}  // namespace test_support

extern "C" int fsync(int fd) {
    if (test_support::countedOperations)
        ++test_support::countedOperations->flushes;
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int flock(int fd, int operation) noexcept {
    if (test_support::countedOperations)
        ++test_support::countedOperations->locks;
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (test_support::countedOperations)
        ++test_support::countedOperations->renames;
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}
