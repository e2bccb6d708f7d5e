/*
 * Tests a registry kept in files: each root (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER) has its own
 * file in a folder chosen from the environment. In that file each key is a bracketed line and each
 * value is a name=int:… or name=str:… line, ending in CR LF. The fixture points SUITE_REGISTRY_DIR
 * at a fresh folder for each test and restores the variable afterwards, so every test starts with
 * no store at all. The tests cover case-insensitive names, read-only opens, escaping, whole-file
 * rewrites that keep other keys, and locking between processes. They also cover refusing malformed
 * files, FIFOs and full disks, with risky calls run in time-bounded child processes so that a hang
 * fails one test instead of stalling the run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/Registry.h"
#include "platform/text/FileLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProcessesAtOnce.h"
#include "tests/support/SmallDisk.h"

namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes so tests can compare exact contents, CR LF endings included.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so separate tests and concurrent
        // runs never share a store.
        dir_ = fs::temp_directory_path() /
               ("registry-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same name; the missing-key test depends
        // on the folder not existing when it starts.
        fs::remove_all(dir_);
        // Remembers the caller's value so TearDown can put it back; a variable that was unset
        // stays unset instead of becoming empty.
        if (const char* old = std::getenv("SUITE_REGISTRY_DIR"))
            saved_ = old;
        setenv("SUITE_REGISTRY_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            setenv("SUITE_REGISTRY_DIR", saved_->c_str(), 1);
        else
            unsetenv("SUITE_REGISTRY_DIR");
        fs::remove_all(dir_);
    }
    fs::path LocalMachineFile() const { return dir_ / "HKEY_LOCAL_MACHINE.ini"; }

    fs::path dir_;
    // Empty when SUITE_REGISTRY_DIR was unset before the test.
    std::optional<std::string> saved_;
};

// SUITE_REGISTRY_DIR takes precedence; once it is removed, the folder becomes XDG_CONFIG_HOME with
// a "valdrex" folder below it.
TEST_F(RegistryTest, TheFolderFollowsTheEnvironment) {
    EXPECT_EQ(os::RegistryFolder(), dir_);
    unsetenv("SUITE_REGISTRY_DIR");
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(os::RegistryFolder(), fs::path("/tmp/cfg/valdrex"));
    unsetenv("XDG_CONFIG_HOME");
}

// Values are written through one instance and read through a fresh one, so the check goes through
// the file. GetValueNames is expected in write order, not sorted.
TEST_F(RegistryTest, ValuesWrittenAreReadBackWithTheirKinds) {
    {
        os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Valdrex\\Flash\\", true));
        reg.WriteInteger("ComPort", 3);
        reg.WriteInteger("BaudRate", 19200);
        reg.WriteInteger("UnitId", -7);
        reg.WriteString("FileName", "TQ.BIN");
        reg.WriteString("Path", "H:\\TQ\\PLC\\WORK");
        reg.CloseKey();
    }
    os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Valdrex\\Flash\\", false));
    EXPECT_EQ(reg.ReadInteger("ComPort"), 3);
    EXPECT_EQ(reg.ReadInteger("UnitId"), -7);
    EXPECT_EQ(reg.ReadString("Path"), "H:\\TQ\\PLC\\WORK");
    EXPECT_EQ(reg.GetDataType("FileName"), os::RegistryDataType::String);
    EXPECT_EQ(reg.GetDataType("BaudRate"), os::RegistryDataType::Integer);
    EXPECT_EQ(reg.GetValueNames(),
              (std::vector<std::string>{"ComPort", "BaudRate", "UnitId", "FileName", "Path"}));
    // The roots are separate stores.
    os::TRegistry user(os::HKEY_CURRENT_USER);
    // Nothing was written under HKEY_CURRENT_USER, so opening there without creation fails.
    EXPECT_FALSE(user.OpenKey("\\Software\\Valdrex\\Flash", false));
}

TEST_F(RegistryTest, KeyAndValueNamesMatchWithoutRegardToCase) {
    {
        os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Valdrex\\Flash", true));
        reg.WriteInteger("UnitId", 7);
        reg.WriteInteger("BaudRate", 9600);
        reg.WriteString("\xC4nderung", "x");  // Windows-1252 letters fold too
    }
    os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
    // Segments in other letter case, with a trailing backslash, still find the key that was
    // created without one.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\valdrex\\FLASH\\", false));
    EXPECT_EQ(reg.ReadInteger("UnitID"), 7);
    EXPECT_EQ(reg.ReadInteger("Baudrate"), 9600);
    EXPECT_TRUE(reg.ValueExists("\xE4NDERUNG"));
    // A write under another spelling replaces the value and keeps the stored name.
    reg.WriteInteger("UNITID", 8);
    EXPECT_EQ(reg.GetValueNames().front(), "UnitId");
    EXPECT_EQ(reg.ReadInteger("unitid"), 8);
}

// Opening without creation, opening read-only and probing must not create the folder, which the
// first fs::exists check confirms.
TEST_F(RegistryTest, ReadingAMissingKeyOrValueWritesNothing) {
    os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.OpenKey("\\Software\\Valdrex\\Pultrix\\", false));
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\Valdrex\\Pultrix\\"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Valdrex\\Pultrix"));
    EXPECT_FALSE(reg.ValueExists("ComPort"));
    EXPECT_FALSE(fs::exists(dir_));

    // An existing key: reading missing values finds them absent, and the file stays as it was.
    {
        os::TRegistry writer(os::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(writer.OpenKey("\\Software\\Valdrex\\Pultrix", true));
        writer.WriteInteger("UnitId", 5);
    }
    // Content and modification time are taken after the writer has gone out of scope, so the reads
    // below can be checked to change neither.
    const std::string before = ReadFile(LocalMachineFile());
    const auto stamp = fs::last_write_time(LocalMachineFile());
    // Opening an existing key with creation allowed must not rewrite the file either.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Valdrex\\Pultrix\\", true));
    EXPECT_FALSE(reg.FindInteger("ComPort").has_value());
    EXPECT_FALSE(reg.FindString("Path").has_value());
    // An absent value reads as an empty string from ReadString, while ReadInteger throws; the Find
    // calls return an empty optional instead.
    EXPECT_EQ(reg.ReadString("Path"), "");
    EXPECT_EQ(reg.FindInteger("UnitId"), 5);
    EXPECT_THROW(reg.ReadInteger("ComPort"), os::ERegistryException);
    EXPECT_EQ(ReadFile(LocalMachineFile()), before);
    EXPECT_EQ(fs::last_write_time(LocalMachineFile()), stamp);
}

TEST_F(RegistryTest, OpeningWithCreationMakesAnEmptyKey) {
    os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Valdrex\\Flash\\", true));
    EXPECT_TRUE(reg.GetValueNames().empty());
    os::TRegistry other(os::HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(other.KeyExists("\\Software\\Valdrex\\Flash"));
    // Creating a nested key makes its parents too, and GetKeyNames lists only the direct children.
    EXPECT_TRUE(other.KeyExists("\\Software\\Valdrex"));  // parents exist with their children
    ASSERT_TRUE(other.OpenKey("\\Software", false));
    EXPECT_EQ(other.GetKeyNames(), (std::vector<std::string>{"Valdrex"}));
    // A relative path opens below the open key.
    ASSERT_TRUE(other.OpenKey("Valdrex\\Flash", false));
    EXPECT_EQ(other.CurrentPath(), "Software\\Valdrex\\Flash");
}

// The stored kind is checked on every read: an integer read of a string throws rather than
// converting "7" to 7, and the same holds for FindInteger.
TEST_F(RegistryTest, AValueOfTheOtherKindIsAnErrorNamingTheValue) {
    os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Valdrex\\Flash", true));
    reg.WriteString("UnitId", "7");
    reg.WriteInteger("Path", 1);
    try {
        reg.ReadInteger("UnitId");
        FAIL() << "no error";
    } catch (const os::ERegistryException& e) {
        EXPECT_NE(std::string(e.what()).find("'UnitId'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(reg.ReadString("Path"), os::ERegistryException);
    EXPECT_THROW(reg.FindInteger("UnitId"), os::ERegistryException);
}

TEST_F(RegistryTest, WritesNeedAKeyOpenForWriting) {
    os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
    // Before any OpenKey there is no key to write into.
    EXPECT_THROW(reg.WriteInteger("ComPort", 1), os::ERegistryException);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Valdrex\\Flash", true));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Valdrex\\Flash"));
    // After OpenKeyReadOnly the same key refuses writes, even though it was opened writable a
    // moment earlier.
    EXPECT_THROW(reg.WriteString("Path", "x"), os::ERegistryException);
}

// The name and text hold '=', brackets, '%', CR LF, a tab, a backslash and high bytes, all of
// which the line format must escape. The empty name and INT32_MIN probe the edges of names and of
// the integer range.
TEST_F(RegistryTest, AwkwardBytesSurviveTheFile) {
    const std::string name = "a=b[c]%";
    const std::string text = "line1\r\nline2\t=%41 \x80\xFF\\end";
    {
        os::TRegistry reg(os::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Software\\odd]key", true));
        reg.WriteString(name, text);
        reg.WriteString("", "default value");
        reg.WriteInteger("min", INT32_MIN);
    }
    os::TRegistry reg(os::HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\Software\\odd]key", false));
    EXPECT_EQ(reg.ReadString(name), text);
    EXPECT_EQ(reg.ReadString(""), "default value");
    EXPECT_EQ(reg.ReadInteger("min"), INT32_MIN);
}

// Both objects open keys in the same store file.
TEST_F(RegistryTest, WritesReplaceTheFileWholeAndKeepOtherKeys) {
    os::TRegistry flash(os::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(flash.OpenKey("\\Software\\Valdrex\\Flash", true));
    os::TRegistry pultrix(os::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(pultrix.OpenKey("\\Software\\Valdrex\\Pultrix", true));
    flash.WriteInteger("ComPort", 2);
    pultrix.WriteInteger("ComPort", 4);  // reads the file afresh: Flash's value stays
    EXPECT_EQ(flash.ReadInteger("ComPort"), 2);
    EXPECT_EQ(pultrix.ReadInteger("ComPort"), 4);
    // DeleteValue matches names without regard to case and reports whether anything was removed,
    // so the second call returns false.
    EXPECT_TRUE(flash.DeleteValue("comport"));
    EXPECT_FALSE(flash.DeleteValue("comport"));
    EXPECT_FALSE(flash.ValueExists("ComPort"));
    EXPECT_TRUE(pultrix.ValueExists("ComPort"));
    // No temporary file is left beside the store, and lines end with CR LF.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    // Pultrix's last write is found as its own line with a CR LF ending.
    EXPECT_NE(ReadFile(LocalMachineFile()).find("ComPort=int:4\r\n"), std::string::npos);
}

// Two processes each write 100 distinct names into one key at the same time. If saves were not
// locked, or did not reread the file first, one process's rewrite would drop the other's values
// and the count would fall below 200.
TEST_F(RegistryTest, TwoProgramsWritingOneKeyKeepEachOthersValues) {
    constexpr int kValues = 100;
    const std::vector<int> results = test_support::RunInProcessesAtOnce(2, [](int program) {
        os::TRegistry reg(os::HKEY_CURRENT_USER);
        if (!reg.OpenKey("\\Software\\Valdrex\\Shared", true))
            return 1;
        for (int v = 0; v < kValues; ++v)
            reg.WriteInteger(std::string(1, "AB"[program]) + std::to_string(v), v);
        return 0;
    });
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
    os::TRegistry reg(os::HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Valdrex\\Shared"));
    EXPECT_EQ(reg.GetValueNames().size(), 2u * kValues);
    EXPECT_EQ(reg.ReadInteger("B99"), 99);
}

// Several values are one save; while another program holds the store (stopped in the middle of
// its save), a write waits a bounded time and then is refused with the reason, and the file stays.
TEST_F(RegistryTest, SeveralValuesAreOneSaveThatAHeldStoreRefusesWithTheReason) {
    os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Valdrex\\Flash", true));
    reg.WriteInteger("comport", 1);
    // The three values are saved in one rewrite. "ComPort" matches the earlier "comport" and keeps
    // that spelling, as the expected bytes show. Integer items leave the text empty and string
    // items set the integer to 0.
    reg.WriteValues({{"ComPort", os::RegistryDataType::Integer, 3, {}},
                     {"Path", os::RegistryDataType::String, 0, "/data"},
                     {"UnitId", os::RegistryDataType::Integer, 7, {}}});
    const std::string written = ReadFile(LocalMachineFile());
    // The key line has no leading backslash, every line ends in CR LF, and a blank line closes the
    // key section.
    EXPECT_EQ(
        written,
        "[Software\\Valdrex\\Flash]\r\ncomport=int:3\r\nPath=str:/data\r\nUnitId=int:7\r\n\r\n");

    // Flushes stdio buffers before fork so the child cannot write pending output a second time.
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    // The child takes the store's update lock and stops itself while holding it, like a program
    // halted in the middle of a save.
    if (writer == 0) {
        const txt::FileUpdateLock lock(LocalMachineFile());
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    // WUNTRACED returns as soon as the child has stopped, so the lock is held before the write is
    // tried.
    ASSERT_EQ(::waitpid(writer, &status, WUNTRACED), writer);
    // The write runs in another child with a 30-second limit, so a wait without bound fails this
    // test instead of hanging it. The child reports an empty string only when the write is refused
    // with the in-use reason.
    const std::string said = test_support::RunInChildWithin(
        std::chrono::seconds(30), "the store that a stopped program holds", [&reg] {
            try {
                reg.WriteInteger("ComPort", 4);
            } catch (const os::ERegistryException& e) {
                const std::string error = e.what();
                if (error.find("the settings file is in use by another program") ==
                    std::string::npos)
                    return "the write was refused as \"" + error + "\"";
                return std::string();
            }
            return std::string("the write went through");
        });
    ::kill(writer, SIGKILL);
    // SIGKILL ends even a stopped process, which releases the lock; waitpid then reaps it.
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_EQ(said, "");
    // The refused write left the file exactly as it was before the fork.
    EXPECT_EQ(ReadFile(LocalMachineFile()), written);
}

TEST_F(RegistryTest, AMalformedFileIsReportedAndNeverOverwritten) {
    fs::create_directories(dir_);
    const std::string damaged = "[Software\\Valdrex\\Flash]\r\nComPort=int:12x\r\n";
    {
        std::ofstream out(LocalMachineFile(), std::ios::binary);
        out << damaged;
    }
    os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
    // With the file malformed, even opening with creation fails and LastError names the line. A
    // later write throws instead of replacing the damaged file with a new one.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Valdrex\\Flash", true));
    EXPECT_NE(reg.LastError().find("line 2"), std::string::npos) << reg.LastError();
    EXPECT_THROW(reg.WriteInteger("ComPort", 1), os::ERegistryException);
    EXPECT_EQ(ReadFile(LocalMachineFile()), damaged);
}

// A FIFO in the store's place, also one whose writer stays silent, is refused with the reason
// instead of being waited for, and a key is not made in it: it stays as it is.
TEST_F(RegistryTest, AFifoInTheStoresPlaceIsRefusedWithTheReasonWithoutWaitingForAWriter) {
    fs::create_directories(dir_);
    ASSERT_EQ(::mkfifo(LocalMachineFile().c_str(), 0600), 0);
    // Opening the FIFO read-write without blocking gives it a writer that never writes, so a plain
    // read of it would wait forever; the time-limited child catches that case.
    const int silentWriter = ::open(LocalMachineFile().c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(silentWriter, 0);
    const std::string said = test_support::RunInChildWithin(
        std::chrono::seconds(30), "a read and a write of a FIFO whose writer stays silent", [] {
            std::string wrong;
            os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
            if (reg.OpenKey("\\Software\\Valdrex\\Flash", true))
                wrong += "the key opened; ";
            if (reg.LastError().find("the file is a FIFO, not a regular file") == std::string::npos)
                wrong += "the error reads \"" + reg.LastError() + "\"; ";
            return wrong;
        });
    ::close(silentWriter);
    EXPECT_EQ(said, "");
    // The refused open must not have replaced the FIFO with a regular file.
    EXPECT_TRUE(fs::is_fifo(LocalMachineFile()));
}

// RunOnSmallDisk returns no result when no small disk can be mounted here, and the test is then
// skipped.
TEST_F(RegistryTest, AFullDiskIsNamedInTheErrorAndTheStoreStays) {
    fs::create_directories(dir_);
    const std::optional<std::string> result = test_support::RunOnSmallDisk(dir_, 64, [] {
        os::TRegistry reg(os::HKEY_LOCAL_MACHINE);
        if (!reg.OpenKey("\\Software\\Valdrex\\Flash", true))
            return std::string("the key cannot be opened");
        reg.WriteString("FileName", "TQ.BIN");
        std::string failed;
        try {
            // 256 KiB cannot fit on a 64 KiB disk, so the save must fail with the system's
            // no-space message. The earlier FileName must still read back, showing the old store
            // survived the failed save.
            reg.WriteString("Large", std::string(256 * 1024, 'x'));
            failed = "the write of 256 KiB succeeded on a disk of 64 KiB";
        } catch (const os::ERegistryException& error) {
            const std::string text = error.what();
            if (text.find("No space left on device") == std::string::npos)
                failed = "the error does not say \"No space left on device\": " + text;
        }
        if (reg.ReadString("FileName") != "TQ.BIN")
            failed += "; FileName reads \"" + reg.ReadString("FileName") + "\", not \"TQ.BIN\"";
        return failed;
    });
    if (!result)
        GTEST_SKIP() << "no disk of its own can be mounted here";
    EXPECT_EQ(*result, "");
}

// Parse takes file content and a name used in its messages; each content below must throw.
TEST(RegistryFileFormat, MalformedLinesAreRejected) {
    const char* bad[] = {
        "ComPort=int:1\n",                   // a value before any key
        "[Key]\nComPort\n",                  // no '='
        "[Key]\nComPort=dword:1\n",          // unknown kind
        "[Key]\nComPort=int:99999999999\n",  // beyond 32 bits
        "[Key]\nPath=str:%4\n",              // cut escape
        "[Key\n",                            // unclosed key line
    };
    for (const char* content : bad)
        EXPECT_THROW(os::RegistryFile::Parse(content, "test"), os::ERegistryException) << content;
    // LF-only lines, comments and blank lines are fine.
    const auto file = os::RegistryFile::Parse("; note\n\n[Key]\nA=int:-1\n", "test");
    ASSERT_NE(file.FindKey("key"), nullptr);
    EXPECT_EQ(file.FindKey("KEY")->values.at(0).integer, -1);
}

}  // namespace
