/*
 * Checks the txt text file layer. TextFileReader reads lines ending in CR LF or LF, cuts lines
 * longer than its limit and reports which lines it cut. FileLineStream gives each raw line and
 * says whether an LF followed it. WriteTextLines writes CR LF lines by replacing the target, and
 * leaves no other file in the folder whether the write succeeds or fails. Each test uses its own
 * folder under the suite's build folder; SetUp empties it, and it is not removed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/TextFile.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constinit const txt::FileKind kTestFiles{"test file", txt::kMiB};

class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(SUITE_BINARY_DIR) / "text_file_test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Binary mode, so no line ends are changed on the way to the disk.
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Reads to the end with the line limit `limit`; the first test passes 0 and expects every line
    // whole. When `cut` is given, it receives the reader's CutLines after the last line.
    Lines ReadAll(const std::string& path, std::size_t limit,
                  std::vector<std::size_t>* cut = nullptr) {
        txt::TextFileReader reader(kTestFiles, limit);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A failed open
        // then gives no lines, since ReadLine fails after a failed open.
        EXPECT_TRUE(reader.Open(path));
        Lines lines;
        std::string line;
        while (reader.ReadLine(line))
            lines.push_back(line);
        if (cut)
            *cut = reader.CutLines();
        return lines;
    }
    fs::path dir_;
};

TEST_F(TextFileTest, ReadsCrLfAndLfAlike) {
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a;b\r\nc\r\n", {"a;b", "c"}},
        {"a;b\nc\n", {"a;b", "c"}},
        {"a;b\r\nc", {"a;b", "c"}},        // no line break at the end
        {"a\r\n\r\nb\n", {"a", "", "b"}},  // an empty line stays a line
        {"a\rb\n", {"a\rb"}},              // a lone CR is no line end
        {"", {}},
        {"\xE4\x00x\n"s, {"\xE4\x00x"s}},  // bytes pass unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(Write("f.csv", c.bytes), 0), c.lines) << c.bytes;
}

// With a limit of 10, the 10-byte first line stays whole, the 25-byte line keeps its first 10
// bytes, and the 11-byte line loses its "z". CutLines counts from 1, so it lists 2 and 3. The line
// after a cut one is still read whole.
TEST_F(TextFileTest, LongLinesAreCutAndTheRestOfTheFileIsRead) {
    const std::string exact(10, 'x');
    const std::string path = Write(
        "long.csv", exact + "\r\n" + std::string(25, 'y') + "\r\n" + exact + "z\n" + "last;line\n");
    std::vector<std::size_t> cut;
    EXPECT_EQ(ReadAll(path, 10, &cut), (Lines{exact, std::string(10, 'y'), exact, "last;line"}));
    EXPECT_EQ(cut, (std::vector<std::size_t>{2, 3}));
}

// FileLineStream splits only at LF and keeps a CR before it in the text, so "a\r\nb" gives "a\r".
// ended is false only for a last line with no LF. In the last case the LF is byte 65535, the last
// byte of the first 64 KiB piece.
TEST_F(TextFileTest, LineStreamGivesEachLineAsItStandsAcrossPieces) {
    // Lines longer than the stream's piece of 64 KiB, and line ends on both sides of its edges.
    const std::string longLine(70000, 'x');
    const struct {
        std::string bytes;
        std::vector<txt::FileLine> lines;
    } cases[] = {
        {"a\r\nb\nc", {{"a\r", true}, {"b", true}, {"c", false}}},
        {"a\r\r\n\n", {{"a\r\r", true}, {"", true}}},
        {"last\r", {{"last\r", false}}},
        {"", {}},
        {longLine + "\r\n" + longLine + "\n" + longLine,
         {{longLine + "\r", true}, {longLine, true}, {longLine, false}}},
        {std::string(65535, 'y') + "\n" + "z\n", {{std::string(65535, 'y'), true}, {"z", true}}},
    };
    for (const auto& c : cases) {
        txt::ReadableFile file(Write("f.csv", c.bytes), kTestFiles);
        ASSERT_TRUE(file);
        txt::FileLineStream stream(file);
        std::vector<txt::FileLine> lines;
        for (txt::FileLine line; stream.Next(line);)
            lines.push_back(line);
        EXPECT_FALSE(file.Error());
        ASSERT_EQ(lines.size(), c.lines.size()) << c.bytes.size();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i].text) << i;
            EXPECT_EQ(lines[i].ended, c.lines[i].ended) << i;
        }
    }
}

// One reader is used for both opens: the second failed Open replaces the first error, and ReadLine
// then returns false.
TEST_F(TextFileTest, MissingFileOrFolderDoesNotOpen) {
    txt::TextFileReader reader(kTestFiles);
    EXPECT_FALSE(reader.Open((dir_ / "missing.csv").string()));
    EXPECT_EQ(reader.Error(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(reader.Open(dir_.string()));
    EXPECT_EQ(reader.Error(), std::errc::is_a_directory);
    std::string line;
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_FALSE(txt::CanOpenForReading((dir_ / "missing.csv").string()));
}

TEST_F(TextFileTest, WriterWritesCrLfAndReplacesTheOldFile) {
    // The old content is longer than the new content, so a leftover tail would show if the file
    // were written over in place instead of replaced.
    const std::string path = Write("settings.set", "old content that is longer\r\n");
    ASSERT_TRUE(txt::WriteTextLines(path, {"a;1", "", "b\xE4"}));
    EXPECT_EQ(Bytes(path), "a;1\r\n\r\nb\xE4\r\n");
    Lines back;
    // ReadTextLines returns an error, and it is empty when the read succeeds.
    ASSERT_FALSE(txt::ReadTextLines(path, kTestFiles, back));
    EXPECT_EQ(back, (Lines{"a;1", "", "b\xE4"}));
    // Only the target is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(TextFileTest, FailedWriteLeavesNothingBehind) {
    EXPECT_FALSE(txt::WriteTextLines((dir_ / "no_such_folder" / "x.csv").string(), {"a"}));
    // A folder in the way of the rename: the write fails and the temporary file is removed.
    fs::create_directory(dir_ / "occupied");
    fs::create_directory(dir_ / "occupied" / "inner");
    // The target "occupied" is a folder that holds an entry, so the rename onto it fails.
    // Afterwards the test folder must hold only that folder.
    EXPECT_FALSE(txt::WriteTextLines((dir_ / "occupied").string(), {"a"}));
    EXPECT_TRUE(fs::is_directory(dir_ / "occupied" / "inner"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
