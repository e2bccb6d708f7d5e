#pragma once
// The counts of the file operations that make a save cost (FileOperationCount.h counts them).

namespace test_support {

struct FileOperations {
    int flushes = 0;
    int locks = 0;
    int renames = 0;

    bool operator==(const FileOperations&) const = default;
};

}  // namespace test_support
