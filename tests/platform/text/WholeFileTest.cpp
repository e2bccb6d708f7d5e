// Files written whole or not at all: the old file stays whole whatever step fails and nothing is
// left beside it; the temporary file is private from its first byte, on the disk before the
// rename, and taken over by the next save when a save was killed; a full disk is reported as
// such; a replaced file keeps its permissions, a link stays a link and its target gets the
// content, a write-protected file is refused to a user without root rights, a file in a folder
// that forbids the temporary file and a FIFO are written in place, and every name that can be
// opened can be replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/text/TextFile.h"
#include "platform/text/WholeFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OddFiles.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WithoutRootRights.h"

namespace {

// Called with each descriptor this test program flushes, before it is flushed.
std::function<void(int fd)> flushWatch;

}  // namespace

// Every flush of the test program passes here, so that a test can see what was on the disk when.
extern "C" int fsync(int fd) {
    if (flushWatch)
        flushWatch(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

// The kind of file the copies read.
constinit const txt::FileKind kFiles{"command file", txt::kMiB};

class WholeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Under the system's temporary folder, which every user may reach, so that a part of a
        // test can run as a user without root rights.
        dir_ = fs::temp_directory_path() /
               ("whole-file-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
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
    // The temporary files in the test's folder.
    std::vector<fs::path> Temporaries() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".~") && name.ends_with(".tmp"))
                found.push_back(entry.path());
        }
        return found;
    }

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
    // The writer is given an empty file of its own, which it may append to.
    EXPECT_TRUE(txt::ReplaceFile(target, [](const fs::path& temporary) {
        return fs::file_size(temporary) == 0 && Append(temporary, "new\r\n");
    }));
    EXPECT_EQ(Bytes(target), "new\r\n");
    EXPECT_TRUE(txt::WriteFileWhole(target.string(), [](std::ostream& out) { out << "whole"; }));
    EXPECT_EQ(Bytes(target), "whole");
    EXPECT_EQ(Entries(), 1);
}

TEST_F(WholeFileTest, ACopyIsWholeOrTheTargetStaysAsItWas) {
    const std::string bytes("first\r\n\0\xE4\xFF last", 15);
    const fs::path source = Write("source.kom", bytes);
    const fs::path target = Write("target.kom", "old");
    EXPECT_TRUE(txt::CopyFileWhole(source.string(), target.string(), kFiles));
    EXPECT_EQ(Bytes(target), bytes);
    const fs::path empty = Write("empty.kom", "");
    EXPECT_TRUE(txt::CopyFileWhole(empty.string(), target.string(), kFiles));
    EXPECT_EQ(Bytes(target), "");

    Write("target.kom", "old");
    EXPECT_FALSE(txt::CopyFileWhole((dir_ / "missing.kom").string(), target.string(), kFiles));
    EXPECT_FALSE(txt::CopyFileWhole(dir_.string(), target.string(), kFiles));
    EXPECT_EQ(Bytes(target), "old");
    EXPECT_EQ(Entries(), 3);
}

// A copy's source that is a FIFO is refused before it is opened: a FIFO whose writer would hand a
// reader its bytes at once is neither opened nor copied, and nothing is written.
TEST_F(WholeFileTest, ACopyOfAFifoIsRefusedBeforeTheFifoIsOpened) {
    const fs::path target = Write("target.kom", "old");
    const std::pair<const char*, std::function<bool(const std::string& from)>> copies[] = {
        {"CopyFileWhole",
         [&](const std::string& from) {
             return txt::CopyFileWhole(from, target.string(), kFiles);
         }},
        {"CopyToBackup",
         [&](const std::string& from) { return txt::CopyToBackup(from, target.string(), kFiles); }},
    };
    for (const auto& [what, copy] : copies) {
        SCOPED_TRACE(what);
        const test_support::FifoWithWaitingWriter fifo(dir_ / "source.kom", "new\r\n");
        ASSERT_TRUE(fifo.Made());
        EXPECT_FALSE(copy((dir_ / "source.kom").string()));
        EXPECT_FALSE(fifo.Opened());
        EXPECT_EQ(Bytes(target), "old");
    }
    EXPECT_EQ(Entries(), 1);
}

fs::perms Mode(const fs::path& path) {
    return fs::status(path).permissions();
}

bool Replace(const fs::path& target, const std::string& bytes) {
    return static_cast<bool>(txt::ReplaceFile(
        target, [&bytes](const fs::path& temporary) { return Append(temporary, bytes); }));
}

TEST_F(WholeFileTest, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsualOnes) {
    using fs::perms;
    for (const perms mode : {perms::owner_read | perms::owner_write,
                             perms::owner_read | perms::owner_write | perms::group_read,
                             perms::owner_all | perms::group_read | perms::group_exec |
                                 perms::others_read | perms::others_exec}) {
        const fs::path target = Write("private.kom", "old\r\n");
        fs::permissions(target, mode);
        ASSERT_TRUE(Replace(target, "new\r\n"));
        EXPECT_EQ(Bytes(target), "new\r\n");
        EXPECT_EQ(Mode(target), mode) << static_cast<int>(mode);
        EXPECT_TRUE(txt::CopyFileWhole(target.string(), target.string() + ".copy", kFiles));
        EXPECT_EQ(Mode(target.string() + ".copy"), mode);
        fs::remove(target.string() + ".copy");
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const fs::path fresh = dir_ / "fresh.kom";
    ASSERT_TRUE(Replace(fresh, "new\r\n"));
    EXPECT_EQ(static_cast<mode_t>(Mode(fresh)), 0666 & ~mask);
    EXPECT_EQ(Entries(), 2);
}

TEST_F(WholeFileTest, ASaveThroughALinkWritesTheFileItPointsTo) {
    fs::create_directories(dir_ / "data");
    const fs::path file = Write("data/lift.kom", "old\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(file, dir_ / "absolute.kom");
    fs::create_symlink("data/lift.kom", dir_ / "relative.kom");
    fs::create_symlink("relative.kom", dir_ / "chain.kom");
    fs::create_symlink("data/later.kom", dir_ / "dangling.kom");
    for (const char* link : {"absolute.kom", "relative.kom", "chain.kom"}) {
        const std::string bytes = std::string("through ") + link;
        ASSERT_TRUE(Replace(dir_ / link, bytes)) << link;
        EXPECT_TRUE(fs::is_symlink(dir_ / link)) << link;
        EXPECT_EQ(Bytes(file), bytes) << link;
        EXPECT_EQ(Mode(file), fs::perms::owner_read | fs::perms::owner_write) << link;
    }
    // A link to a file not there yet creates the file, as a plain write would.
    ASSERT_TRUE(txt::WriteFileWhole((dir_ / "dangling.kom").string(),
                                    [](std::ostream& out) { out << "created"; }));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.kom"));
    EXPECT_EQ(Bytes(dir_ / "data" / "later.kom"), "created");
    // A chain of links that never ends names no file.
    fs::create_symlink("loop2.kom", dir_ / "loop1.kom");
    fs::create_symlink("loop1.kom", dir_ / "loop2.kom");
    EXPECT_FALSE(Replace(dir_ / "loop1.kom", "new"));
    EXPECT_FALSE(txt::MayWriteFile((dir_ / "loop1.kom").string()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), {}), 2);
    EXPECT_EQ(Entries(), 7);
}

TEST_F(WholeFileTest, AWriteProtectedFileIsRefusedToAUserWithoutRootRights) {
    const fs::path target = Write("protected.kom", "old\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Write("open.kom", "old\r\n");
    const std::optional<int> result = test_support::RunWithoutRootRights(dir_, [&] {
        int failed = 0;
        if (txt::MayWriteFile(target.string()))
            failed |= 1;
        const txt::FileReplacement refused =
            txt::ReplaceFile(target, [](const fs::path&) { return true; });
        if (refused.failure != txt::FileReplacement::Failure::Protected || !refused.error)
            failed |= 2;
        if (txt::WriteFileWhole(target.string(), [](std::ostream& out) { out << "new"; }) ||
            txt::CopyFileWhole((dir_ / "open.kom").string(), target.string(), kFiles))
            failed |= 4;
        // The user's own files are written, and so is a backup over a protected one.
        if (!txt::MayWriteFile((dir_ / "open.kom").string()) || !Replace(dir_ / "open.kom", "new"))
            failed |= 8;
        if (!txt::CopyToBackup((dir_ / "open.kom").string(), target.string(), kFiles))
            failed |= 16;
        return failed;
    });
    if (!result)
        GTEST_SKIP() << "no user without root rights to run as (user \"nobody\" missing)";
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(Bytes(dir_ / "open.kom"), "new");
    EXPECT_EQ(Entries(), 2);
}

TEST_F(WholeFileTest, EveryNameThatCanBeOpenedCanBeReplaced) {
    // 124 accented letters of two bytes each and ".k": 250 bytes, near the limit of a name.
    std::string name;
    for (int i = 0; i < 124; ++i)
        name += "\xC3\xA9";
    name += ".k";
    ASSERT_EQ(name.size(), 250u);
    const fs::path target = Write(name, "old\r\n");
    ASSERT_EQ(Bytes(target), "old\r\n");
    EXPECT_TRUE(Replace(target, "new\r\n"));
    EXPECT_EQ(Bytes(target), "new\r\n");
    EXPECT_EQ(Entries(), 1);
}

TEST_F(WholeFileTest, AFileWithSeveralLinksIsReplacedUnderTheNameGiven) {
    const fs::path target = Write("lift.kom", "old\r\n");
    fs::create_hard_link(target, dir_ / "other.kom");
    EXPECT_TRUE(Replace(target, "new\r\n"));
    EXPECT_EQ(Bytes(target), "new\r\n");
    EXPECT_EQ(Bytes(dir_ / "other.kom"), "old\r\n");
}

TEST_F(WholeFileTest, ABackupReplacesWhateverBackupWasThere) {
    const fs::path source = Write("lift.kom", "current\r\n");
    const fs::path elsewhere = Write("elsewhere.txt", "not a backup\r\n");
    const fs::path protectedBackup = Write("protected.bak", "older\r\n");
    fs::permissions(protectedBackup, fs::perms::owner_read);
    fs::create_symlink(elsewhere, dir_ / "linked.bak");
    for (const char* backup : {"protected.bak", "linked.bak", "new.bak"}) {
        EXPECT_TRUE(txt::CopyToBackup(source.string(), (dir_ / backup).string(), kFiles)) << backup;
        EXPECT_FALSE(fs::is_symlink(dir_ / backup)) << backup;
        EXPECT_EQ(Bytes(dir_ / backup), "current\r\n") << backup;
    }
    EXPECT_EQ(Bytes(elsewhere), "not a backup\r\n");
    EXPECT_FALSE(
        txt::CopyToBackup((dir_ / "missing.kom").string(), (dir_ / "new.bak").string(), kFiles));
    EXPECT_EQ(Entries(), 5);
}

TEST_F(WholeFileTest, ASaveIsPrivateFromItsFirstByteAndAKilledOneIsTakenOverByTheNextSave) {
    const fs::path target = Write("private.ini", "old\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    std::fflush(nullptr);
    // A second program saves the file and stops half way, where it is killed.
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        txt::ReplaceFile(target, [](const fs::path& temporary) {
            Append(temporary, "new, half");
            ::raise(SIGSTOP);
            return Append(temporary, " and the rest");
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, WUNTRACED), saver);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::vector<fs::path> during = Temporaries();
    ::kill(saver, SIGKILL);
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(Bytes(during[0]), "new, half");
    EXPECT_EQ(Mode(during[0]), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Bytes(target), "old\r\n");

    // Root's killed save of another user's file leaves a temporary file that user owns: root's
    // next save, which may remove it, takes it over whoever made it (only root can make one here).
    if (const passwd* nobody = ::getpwnam("nobody"); ::geteuid() == 0 && nobody) {
        ASSERT_EQ(::chown(during[0].c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_TRUE(Replace(target, "over\r\n"));
        EXPECT_EQ(Bytes(target), "over\r\n");
        EXPECT_TRUE(Temporaries().empty());
        // A temporary file that the saver may not remove (root's, in a folder with the sticky
        // bit) is left as it is: the save takes a name of its own.
        std::ofstream(during[0], std::ios::binary) << "root's";
        ASSERT_EQ(::chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        fs::permissions(dir_, fs::perms::all | fs::perms::sticky_bit);
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        const std::optional<int> kept = test_support::RunInChild(
            [uid, gid] {
                return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
            },
            [&] { return Replace(target, "beside\r\n") ? 0 : 1; });
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        ASSERT_EQ(kept, 0);
        EXPECT_EQ(Bytes(target), "beside\r\n");
        EXPECT_EQ(Bytes(during[0]), "root's");
        ASSERT_TRUE(fs::remove(during[0]));
        ASSERT_EQ(::chown(target.c_str(), 0, 0), 0);
    }

    // A save of the same file while another one writes it takes a name of its own.
    ASSERT_TRUE(txt::ReplaceFile(target, [&](const fs::path& temporary) {
        EXPECT_TRUE(Replace(target, "inner\r\n"));
        return Append(temporary, "outer\r\n");
    }));
    EXPECT_EQ(Bytes(target), "outer\r\n");
    EXPECT_EQ(Mode(target), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_EQ(Entries(), 1);
}

TEST_F(WholeFileTest, TheContentIsOnTheDiskBeforeTheRenameAndTheNameAfterIt) {
    const fs::path target = Write("lift.kom", "old\r\n");
    struct Flush {
        std::string path;
        std::string content;  // of a file; empty for the folder
        std::string target;   // what the target held at the flush
    };
    std::vector<Flush> flushes;
    flushWatch = [&](int fd) {
        const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
        flushes.push_back(
            {path.string(), fs::is_regular_file(path) ? Bytes(path) : "", Bytes(target)});
    };
    const bool written = static_cast<bool>(
        txt::WriteFileWhole(target.string(), [](std::ostream& out) { out << "new\r\n"; }));
    flushWatch = nullptr;
    ASSERT_TRUE(written);
    ASSERT_EQ(flushes.size(), 2u);
    EXPECT_EQ(fs::path(flushes[0].path).parent_path(), dir_);
    EXPECT_TRUE(fs::path(flushes[0].path).filename().string().starts_with(".~"));
    EXPECT_EQ(flushes[0].content, "new\r\n");
    EXPECT_EQ(flushes[0].target, "old\r\n");
    EXPECT_EQ(flushes[1].path, dir_.string());
    EXPECT_EQ(flushes[1].target, "new\r\n");
}

// Every writer of a whole file meets a full disk: it reports the write as failed with the
// system's reason, ENOSPC, and the old file stays. A failure names the writer and the reason it
// gave instead.
TEST_F(WholeFileTest, AFullDiskIsReportedAsSuchByEveryWriterAndTheOldFileStays) {
    const std::optional<std::string> result = test_support::RunOnSmallDisk(dir_, 64, [&] {
        const fs::path target = Write("lift.kom", "old\r\n");
        const std::string large(256 * 1024, 'x');
        const std::vector<std::pair<std::string, std::function<txt::FileReplacement()>>> writers = {
            {"ReplaceFile with a stream",
             [&] {
                 return txt::ReplaceFile(target, [&large](const fs::path& temporary) {
                     std::ofstream out(temporary, std::ios::binary);
                     out << large;
                     out.close();
                     return static_cast<bool>(out);
                 });
             }},
            {"WriteFileBytes", [&] { return txt::WriteFileBytes(target, large); }},
            {"WriteFileWhole",
             [&] {
                 return txt::WriteFileWhole(target.string(),
                                            [&large](std::ostream& out) { out << large; });
             }},
            {"WriteTextLines",
             [&] {
                 txt::FileReplacement written;
                 if (!txt::WriteTextLines(target.string(), {large}, &written.error))
                     written.failure = txt::FileReplacement::Failure::Write;
                 return written;
             }},
        };
        std::string failed;
        for (const auto& [name, write] : writers) {
            const txt::FileReplacement written = write();
            if (written.failure != txt::FileReplacement::Failure::Write ||
                written.error != std::errc::no_space_on_device)
                failed += name + ": " +
                          (written ? std::string("succeeded")
                                   : "failed at step " +
                                         std::to_string(static_cast<int>(written.failure))) +
                          " with " + ::testing::PrintToString(written.error) + ", not " +
                          ::testing::PrintToString(std::errc::no_space_on_device) + "\n";
            if (Bytes(target) != "old\r\n" || Entries() != 1)
                failed += name + ": the old file did not stay alone in its folder\n";
        }
        return failed;
    });
    if (!result)
        GTEST_SKIP() << "no disk of its own can be mounted here";
    EXPECT_EQ(*result, "");
}

TEST_F(WholeFileTest, AFileInAFolderThatForbidsATemporaryIsWrittenInPlace) {
    // A folder the user may not write, and root's file that everyone may write in a folder with
    // the sticky bit (only root can set that one up).
    const fs::path own = dir_ / "own";
    fs::create_directories(own);
    const fs::path kept = own / "kept.ini";
    std::ofstream(kept, std::ios::binary) << "old content\r\n";
    const fs::path sticky = dir_ / "shared";
    fs::create_directories(sticky);
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    const fs::path shared = sticky / "shared.ini";
    std::ofstream(shared, std::ios::binary) << "old content\r\n";
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read |
                                fs::perms::others_write);
    const bool asRoot = ::geteuid() == 0;
    const std::optional<int> result = test_support::RunWithoutRootRights(own, [&] {
        int failed = 0;
        fs::permissions(own, fs::perms::owner_read | fs::perms::owner_exec);
        if (!txt::MayWriteFile(kept.string()) || !Replace(kept, "new\r\n") ||
            Bytes(kept) != "new\r\n")
            failed |= 1;
        if (asRoot && (!Replace(shared, "new\r\n") || Bytes(shared) != "new\r\n"))
            failed |= 2;
        fs::permissions(own, fs::perms::owner_all);
        return failed;
    });
    if (!result)
        GTEST_SKIP() << "no user without root rights to run as (user \"nobody\" missing)";
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(own), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(sticky), {}), 1);
    if (asRoot) {
        struct stat status {};
        ASSERT_EQ(::stat(shared.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 0u);  // still root's own file
        EXPECT_EQ(status.st_mode & 07777, 0666u);
    }
}

TEST_F(WholeFileTest, AFifoIsWrittenInPlaceAndStaysAFifoAndWithoutAReaderIsRefused) {
    const fs::path fifo = dir_ / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No reader: the save is refused at once with the reason, instead of waiting for one.
    const std::string unread = test_support::RunInChildWithin(
        std::chrono::seconds(30), "a save to a FIFO without a reader", [&fifo] {
            const txt::FileReplacement saved = txt::WriteFileWhole(
                fifo.string(), [](std::ostream& out) { out << "to nobody\r\n"; });
            if (saved.failure != txt::FileReplacement::Failure::Write ||
                saved.error != std::errc::no_such_device_or_address)
                return "refused as " + std::to_string(static_cast<int>(saved.failure)) + " (" +
                       saved.error.message() + "), not as a write without a reader";
            return std::string();
        });
    EXPECT_EQ(unread, "");

    // A reader is there: it gets the content.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const bool written = static_cast<bool>(
        txt::WriteFileWhole(fifo.string(), [](std::ostream& out) { out << "to the reader\r\n"; }));
    std::string received(64, '\0');
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    EXPECT_TRUE(written);
    received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(received, "to the reader\r\n");
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(txt::MayWriteFile(fifo.string()));
    EXPECT_EQ(Entries(), 1);
}

// A settings file is read only when it is a regular file no larger than any settings file: a
// FIFO (also one whose writer stays silent), a device, a folder and a larger file are refused with
// their reasons before anything is read or waited for, and a locked update of them changes
// nothing and never holds the lock while it waits.
TEST_F(WholeFileTest, ASettingsFileThatIsNoRegularFileOrLargerThanAnyIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path& file)> make;
        std::error_code refusal;
    };
    int silentWriter = -1;
    const std::vector<Case> cases = {
        {"a FIFO without a writer",
         [](const fs::path& file) { return ::mkfifo(file.c_str(), 0600) == 0; },
         txt::kSettingsFiles.Refused(txt::FileRefusal::Fifo)},
        {"a FIFO whose writer stays silent",
         [&silentWriter](const fs::path& file) {
             return ::mkfifo(file.c_str(), 0600) == 0 &&
                    (silentWriter = ::open(file.c_str(), O_RDWR | O_NONBLOCK)) >= 0;
         },
         txt::kSettingsFiles.Refused(txt::FileRefusal::Fifo)},
        {"a link to /dev/zero",
         [](const fs::path& file) { return ::symlink("/dev/zero", file.c_str()) == 0; },
         txt::kSettingsFiles.Refused(txt::FileRefusal::Device)},
        {"a folder", [](const fs::path& file) { return fs::create_directory(file); },
         std::make_error_code(std::errc::is_a_directory)},
        {"a file one byte larger than any settings file",
         [](const fs::path& file) {
             std::ofstream(file, std::ios::binary) << "[S]\r\n";
             fs::resize_file(file, txt::kLargestSettingsFile + 1);
             return true;
         },
         txt::kSettingsFiles.Refused(txt::FileRefusal::TooLarge)},
        {"a file as large as the largest settings file",
         [](const fs::path& file) {
             std::ofstream(file, std::ios::binary) << "[S]\r\n";
             fs::resize_file(file, txt::kLargestSettingsFile);
             return true;
         },
         {}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& each = cases[c];
        SCOPED_TRACE(each.what);
        const fs::path file = dir_ / ("settings" + std::to_string(c) + ".ini");
        ASSERT_TRUE(each.make(file));
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const std::string said = test_support::RunInChildWithin(
            std::chrono::seconds(30), std::string("a read and an update of ") + each.what,
            [&file, &each] {
                std::string wrong;
                std::string bytes;
                const std::error_code read = txt::ReadSettingsBytes(file, bytes);
                if (read != each.refusal)
                    wrong += "the read gave \"" + read.message() + "\"; ";
                if (!each.refusal) {
                    if (bytes.size() != txt::kLargestSettingsFile)
                        wrong += "the read gave " + std::to_string(bytes.size()) + " bytes; ";
                    return wrong;
                }
                bool changed = false;
                const txt::FileReplacement saved =
                    txt::UpdateFile(file, [&changed](const std::optional<std::string>&) {
                        changed = true;
                        return std::optional<std::string>("[S]\r\nA=1\r\n");
                    });
                if (changed)
                    wrong += "the update made its change; ";
                if (saved.failure != txt::FileReplacement::Failure::Read ||
                    saved.error != each.refusal)
                    wrong += "the update gave \"" + saved.error.message() + "\"; ";
                return wrong;
            });
        EXPECT_EQ(said, "");
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    ::close(silentWriter);
    EXPECT_EQ(txt::SaveFailureText(txt::kSettingsFiles.Refused(txt::FileRefusal::Device)),
              "the file is a device, not a regular file");
    EXPECT_EQ(txt::SaveFailureText(txt::kSettingsFiles.Refused(txt::FileRefusal::TooLarge)),
              "the file is larger than 16 MiB, more than any settings file holds");
}

}  // namespace
