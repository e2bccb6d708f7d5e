#include <gtest/gtest.h>

#include "platform/text/Paths.h"

namespace {

TEST(Paths, SplitAtEitherSeparator) {
    const struct {
        const char* path;
        const char* base;
        const char* folder;
    } cases[] = {
        {"C:\\drives\\QTRV2.23.csv", "QTRV2.23.csv", "C:\\drives"},
        {"/opt/drives/QTRV2.23.csv", "QTRV2.23.csv", "/opt/drives"},
        {"mixed/dir\\name.csv", "name.csv", "mixed/dir"},
        {"name.csv", "name.csv", ""},
        {"folder/", "", "folder"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txt::BaseName(c.path), c.base) << c.path;
        EXPECT_EQ(txt::FolderOf(c.path), c.folder) << c.path;
    }
}

TEST(Paths, JoinWritesOneSlash) {
    EXPECT_EQ(txt::JoinPath("/opt/drives", "general.csv"), "/opt/drives/general.csv");
    EXPECT_EQ(txt::JoinPath("/opt/drives/", "general.csv"), "/opt/drives/general.csv");
    EXPECT_EQ(txt::JoinPath("C:\\drives\\", "general.csv"), "C:\\drives\\general.csv");
    EXPECT_EQ(txt::JoinPath("", "general.csv"), "general.csv");
}

TEST(Paths, FileSystemPathIsUtf8WithSlashes) {
    const std::u8string utf8 = txt::FileSystemPath(
                                   "dir\\Gr\xF6\xDF"
                                   "e.csv")
                                   .u8string();
    EXPECT_EQ(std::string(utf8.begin(), utf8.end()),
              "dir/Gr\xC3\xB6\xC3\x9F"
              "e.csv");
}

}  // namespace
