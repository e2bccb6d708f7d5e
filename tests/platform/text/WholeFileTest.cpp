// Files written whole or not at all: the old file stays whole whatever step fails, nothing is
// left beside it, and a stale temporary file is not taken into the new content.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/text/WholeFile.h"

namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(SUITE_BINARY_DIR) / "whole_file_test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The number of entries in the test's folder.
    long Entries() const { return std::distance(fs::directory_iterator(dir_), {}); }

    fs::path dir_;
};

// Writes `bytes` to `path`, appending as a writer that adds to what is there would.
bool Append(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
    return static_cast<bool>(out);
}

TEST_F(WholeFileTest, AFailedWriteLeavesTheOldFileWhole) {
    const fs::path target = Write("data.set", "old content\r\n");
    // The writer gives up half way.
    const txt::FileReplacement refused = txt::ReplaceFile(target, [](const fs::path& temporary) {
        Append(temporary, "new con");
        return false;
    });
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.failure, txt::FileReplacement::Failure::Write);
    // The writer fails with an exception, which goes on to the caller.
    EXPECT_THROW(txt::ReplaceFile(target,
                                  [](const fs::path& temporary) -> bool {
                                      Append(temporary, "new con");
                                      throw std::runtime_error("disk gone");
                                  }),
                 std::runtime_error);
    // A folder in the way of the rename.
    const fs::path occupied = dir_ / "occupied";
    fs::create_directories(occupied / "inner");
    const txt::FileReplacement blocked = txt::ReplaceFile(
        occupied, [](const fs::path& temporary) { return Append(temporary, "new content"); });
    EXPECT_EQ(blocked.failure, txt::FileReplacement::Failure::Rename);
    EXPECT_TRUE(blocked.error);

    EXPECT_EQ(Bytes(target), "old content\r\n");
    EXPECT_TRUE(fs::is_directory(occupied / "inner"));
    EXPECT_EQ(Entries(), 2);  // no temporary file is left
}

TEST_F(WholeFileTest, TheNewContentReplacesTheOldOneAndNothingElse) {
    const fs::path target = Write("data.set", "old content that is longer\r\n");
    // A temporary file left by an earlier run of this process id.
    Write("data.set.tmp" + std::to_string(::getpid()), "left over\r\n");
    EXPECT_TRUE(txt::ReplaceFile(
        target, [](const fs::path& temporary) { return Append(temporary, "new\r\n"); }));
    EXPECT_EQ(Bytes(target), "new\r\n");
    EXPECT_TRUE(txt::WriteFileWhole(target.string(), [](std::ostream& out) { out << "whole"; }));
    EXPECT_EQ(Bytes(target), "whole");
    EXPECT_EQ(Entries(), 1);
}

TEST_F(WholeFileTest, ACopyIsWholeOrTheTargetStaysAsItWas) {
    const std::string bytes("first\r\n\0\xE4\xFF last", 15);
    const fs::path source = Write("source.kom", bytes);
    const fs::path target = Write("target.kom", "old");
    EXPECT_TRUE(txt::CopyFileWhole(source.string(), target.string()));
    EXPECT_EQ(Bytes(target), bytes);
    const fs::path empty = Write("empty.kom", "");
    EXPECT_TRUE(txt::CopyFileWhole(empty.string(), target.string()));
    EXPECT_EQ(Bytes(target), "");

    Write("target.kom", "old");
    EXPECT_FALSE(txt::CopyFileWhole((dir_ / "missing.kom").string(), target.string()));
    EXPECT_FALSE(txt::CopyFileWhole(dir_.string(), target.string()));
    EXPECT_EQ(Bytes(target), "old");
    EXPECT_EQ(Entries(), 3);
}

}  // namespace
