/*
 * Checks the txt path helpers on texts that mix Windows and Unix separators. It covers splitting
 * at the last backslash or slash into base name and folder, joining with exactly one separator,
 * turning a Windows-1252 name into a UTF-8 path with slashes, and listing a folder's entries back
 * in Windows-1252.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/Paths.h"

namespace {

// A trailing separator gives an empty base name and the folder without that separator; a name with
// no separator gives an empty folder.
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
    // A folder that ends in a backslash gets no extra separator, and its backslash stays as it is.
    EXPECT_EQ(txt::JoinPath("C:\\drives\\", "general.csv"), "C:\\drives\\general.csv");
    EXPECT_EQ(txt::JoinPath("", "general.csv"), "general.csv");
}

TEST(Paths, FileSystemPathIsUtf8WithSlashes) {
    // The bytes F6 and DF are two Windows-1252 letters outside ASCII; each must become two UTF-8
    // bytes, and the backslash must become a slash.
    const std::u8string utf8 = txt::FileSystemPath(
                                   "dir\\Gr\xF6\xDF"
                                   "e.csv")
                                   .u8string();
    EXPECT_EQ(std::string(utf8.begin(), utf8.end()),
              "dir/Gr\xC3\xB6\xC3\x9F"
              "e.csv");
}

TEST(Paths, NamesInFolderAreWindows1252) {
    const std::filesystem::path folder =
        std::filesystem::path(SUITE_BINARY_DIR) / "paths" / "names_in_folder";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub");
    // The file gets a UTF-8 name, so NamesInFolder must convert it back to one byte per letter.
    // The subfolder is listed too, and a missing folder gives an empty list.
    std::ofstream(folder / u8"Gr\u00f6\u00dfe.csv") << "x";
    std::ofstream(folder / "plain.csv") << "x";

    std::vector<std::string> names = txt::NamesInFolder(folder.string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Gr\xF6\xDF"
                                               "e.csv",
                                               "plain.csv", "sub"}));
    EXPECT_TRUE(txt::NamesInFolder((folder / "missing").string()).empty());
}

}  // namespace
