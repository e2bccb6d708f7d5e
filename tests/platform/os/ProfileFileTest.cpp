#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/os/ProfileFile.h"
#include "platform/text/FileLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileOperationCount.h"
#include "tests/support/ProcessesAtOnce.h"
#include "tests/support/WithoutRootRights.h"

namespace {

namespace fs = std::filesystem;

class ProfileFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("profile-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "Korvane.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Store(const std::string& content) {
        std::ofstream out(file_, std::ios::binary);
        out << content;
    }
    std::string Content() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Two programs at once each write `keys` keys of their own, one by one: the result of each.
    std::vector<int> WriteKeysAtOnce(int keys) const {
        return test_support::RunInProcessesAtOnce(2, [this, keys](int program) {
            int failed = 0;
            for (int k = 0; k < keys; ++k) {
                const std::string key = std::string(1, "AB"[program]) + std::to_string(k);
                failed += os::WriteProfileString(file_, "Keys", key, std::to_string(k)) ? 0 : 1;
            }
            return failed == 0 ? 0 : 1;
        });
    }

    fs::path dir_;
    std::string file_;
};

TEST_F(ProfileFileTest, ReadsByCaseFreeNamesWithDefaultsForWhatIsMissing) {
    Store(
        "; settings\r\n"
        "[System]\r\n"
        "Cnf-Datei = D:\\Daten\\Lift_e.cnf \r\n"
        "ComPort=2\r\n"
        "Umrichter=-2085x\r\n"
        "Leer=\r\n"
        "Zitat=\"  quoted  \"\r\n"
        "Text=abc\r\n"
        "[Other]\n"
        "ComPort=7\n");
    struct Case {
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {
        {"System", "CNF-Datei", "D:\\Daten\\Lift_e.cnf"},
        {"SYSTEM", "comport", "2"},
        {"system", "Leer", ""},
        {"System", "Zitat", "  quoted  "},
        {"Other", "ComPort", "7"},
        {"System", "Missing", "<default>"},
        {"Missing", "ComPort", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::ReadProfileString(file_, c.section, c.key, "<default>"), c.text)
            << c.section << "/" << c.key;

    struct IntCase {
        const char* key;
        int value;
    } ints[] = {{"ComPort", 2}, {"Umrichter", -2085}, {"Text", 0}, {"Leer", 0}, {"Missing", -1}};
    for (const IntCase& c : ints)
        EXPECT_EQ(os::ReadProfileInt(file_, "System", c.key, -1), c.value) << c.key;
}

TEST_F(ProfileFileTest, MissingFileReadsAsDefaultsAndHasNoKeys) {
    EXPECT_EQ(os::ReadProfileString(file_, "System", "SprachDll", "x"), "x");
    EXPECT_EQ(os::ReadProfileInt(file_, "System", "ComPort", 5), 5);
    EXPECT_TRUE(os::ReadProfileKeys(file_, "System").empty());
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(ProfileFileTest, WritesKeepOtherKeysOrderSpellingAndComments) {
    Store(
        "; first line\r\n"
        "[System]\r\n"
        "Cnf-Datei=old\r\n"
        "ComPort=1\r\n"
        "\r\n"
        "[Vorgaben]\r\n"
        "QLT_Unenn=400\r\n");
    struct Step {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } steps[] = {
        {"SYSTEM", "CNF-DATEI", "new"},           // replaced in place, stored spelling kept
        {"System", "SprachDll", "d.lang"},        // appended to its section, before the blank line
        {"vorgaben", "QLT_Unenn", std::nullopt},  // deleted
        {"Vorgaben", "Missing", std::nullopt},    // deleting a missing key changes nothing
        {"SpezialInfo", "Init", "42"},            // new section at the end
    };
    for (const Step& s : steps)
        ASSERT_TRUE(os::WriteProfileString(file_, s.section, s.key, s.value)) << s.key;

    EXPECT_EQ(Content(),
              "; first line\r\n"
              "[System]\r\n"
              "Cnf-Datei=new\r\n"
              "ComPort=1\r\n"
              "SprachDll=d.lang\r\n"
              "\r\n"
              "[Vorgaben]\r\n"
              "\r\n"
              "[SpezialInfo]\r\n"
              "Init=42\r\n");
    EXPECT_EQ(os::ReadProfileKeys(file_, "system"),
              (std::vector<std::string>{"Cnf-Datei", "ComPort", "SprachDll"}));
    EXPECT_TRUE(os::ReadProfileKeys(file_, "Vorgaben").empty());
}

TEST_F(ProfileFileTest, ANameOrValueThatCannotReadBackIsRefusedAndNothingIsWritten) {
    const std::string original = "[Parameter]\r\nF1=Speed\r\n\r\n[Other]\r\nA=1\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;  // null: a delete
    } cases[] = {
        // A line break in the value would write lines of its own, here another section's key.
        {"Parameter", "F3", "1\r\n[Other]\r\nA=2"},
        {"Parameter", "F1", "1\nA=2"},
        {"Parameter", "F1", "Speed\r"},
        // A key line break, '=' ending the key early, a comment or section line.
        {"Parameter", "F4\nF3", "v"},
        {"Parameter", "F4\rF3", "v"},
        {"Parameter", "F3=x", "v"},
        {"Parameter", "=", "v"},
        {"Parameter", ";F3", "v"},
        {"Parameter", "[F3]", "v"},
        {"Parameter", "[F3]", nullptr},
        // Blanks or tabs around a key are dropped when it is read.
        {"Parameter", " F1", "v"},
        {"Parameter", "F1\t", "v"},
        {"Parameter", " F1", nullptr},
        {"Parameter", " ;F3", "v"},
        // A ']' ends the section name early, a line break splits its line, blanks are dropped.
        {"S]x", "A", "v"},
        {"Other]x", "A", "v"},
        {"Other]x", "A", nullptr},
        {"Oth\r\ner", "A", "v"},
        {" Other", "A", "v"},
        {"Other\t", "A", nullptr},
    };
    for (const Case& c : cases) {
        Store(original);
        const std::optional<std::string> value =
            c.value ? std::optional<std::string>(c.value) : std::nullopt;
        EXPECT_FALSE(os::WriteProfileString(file_, c.section, c.key, value))
            << c.section << "/" << c.key;
        EXPECT_EQ(Content(), original) << c.section << "/" << c.key;
    }
    for (const char* key : {"F4\nF3", "F3=x", ";F3", "[F3]", " F1", "F1\t"})
        EXPECT_FALSE(os::IsWritableProfileKey(key)) << key;
    for (const char* section : {"S]x", "S\n", " S", "S "})
        EXPECT_FALSE(os::IsWritableProfileSection(section)) << section;
    EXPECT_FALSE(os::IsWritableProfileValue("a\nb"));
    EXPECT_FALSE(os::IsWritableProfileValue("a\r"));

    // The same characters elsewhere in the name read back.
    for (const char* key : {"F3", "a;b", "x[1]", "F3]", "0B32", "a b"}) {
        Store(original);
        EXPECT_TRUE(os::IsWritableProfileKey(key)) << key;
        ASSERT_TRUE(os::WriteProfileString(file_, "Parameter", key, "v")) << key;
        EXPECT_EQ(os::ReadProfileString(file_, "Parameter", key, "<none>"), "v") << key;
        EXPECT_EQ(os::ReadProfileKeys(file_, "Parameter"), (std::vector<std::string>{"F1", key}));
        EXPECT_EQ(os::ReadProfileString(file_, "Parameter", "F1", ""), "Speed") << key;
    }
    for (const char* section : {"S[x", "a b", "Vorgaben;1", ""}) {
        Store(original);
        ASSERT_TRUE(os::WriteProfileString(file_, section, "K", "v")) << section;
        ASSERT_TRUE(os::WriteProfileString(file_, section, "K", "w")) << section;
        EXPECT_EQ(os::ReadProfileString(file_, section, "K", "<none>"), "w") << section;
        EXPECT_EQ(os::ReadProfileKeys(file_, section), std::vector<std::string>{"K"}) << section;
        ASSERT_TRUE(os::WriteProfileString(file_, section, "K", std::nullopt)) << section;
        EXPECT_TRUE(os::ReadProfileKeys(file_, section).empty()) << section;
    }
}

TEST_F(ProfileFileTest, EveryValueWithoutALineBreakReadsBackAsWritten) {
    Store("[System]\r\nComPort=1\r\n");
    for (const char* value : {" COM1", "COM1 ", "\tD:\\Daten\\ ", "\"quoted\"", "\"", "\"\"",
                              "a \"b\" c", "=;[x]", "", " "}) {
        ASSERT_TRUE(os::WriteProfileString(file_, "System", "Port", value)) << value;
        EXPECT_EQ(os::ReadProfileString(file_, "System", "Port", "<none>"), value) << value;
        ASSERT_TRUE(os::WriteProfileString(file_, "System", "ComPort", value)) << value;
        EXPECT_EQ(os::ReadProfileString(file_, "System", "ComPort", "<none>"), value) << value;
    }
    // A value that needs no quotes is written as it is.
    ASSERT_TRUE(os::WriteProfileString(file_, "System", "ComPort", "COM1"));
    EXPECT_EQ(Content(), "[System]\r\nComPort=COM1\r\nPort=\" \"\r\n");
}

TEST_F(ProfileFileTest, FirstWriteCreatesTheFileAndAFailedWriteReportsIt) {
    ASSERT_TRUE(os::WriteProfileString(file_, "System", "Korvane.ini", "W/Korvane.ini"));
    EXPECT_EQ(Content(), "[System]\r\nKorvane.ini=W/Korvane.ini\r\n");
    EXPECT_FALSE(os::WriteProfileString((dir_ / "no" / "such.ini").string(), "S", "K", "v"));
}

TEST_F(ProfileFileTest, HandEditedFilesReadAndWriteAsTheyLook) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string content;
        const char* key;
        std::optional<std::string> value;  // nothing: a delete
        std::string written;
        const char* read;  // the key's value afterwards
    } cases[] = {
        // A byte order mark is no part of the first section's name and stays in front of it.
        {"mark, new key", bom + "[S]\r\nA=1\r\n", "B", "2", bom + "[S]\r\nA=1\r\nB=2\r\n", "2"},
        {"mark, changed key", bom + "[S]\r\nA=1\r\n", "a", "3", bom + "[S]\r\nA=3\r\n", "3"},
        {"mark, deleted key", bom + "[S]\r\nA=1\r\nB=2\r\n", "A", std::nullopt,
         bom + "[S]\r\nB=2\r\n", "<none>"},
        // Every line of a key written twice is deleted: the second does not come to light.
        {"key twice", "[S]\r\nA=1\r\nB=x\r\na=2\r\n[T]\r\nA=t\r\n", "A", std::nullopt,
         "[S]\r\nB=x\r\n[T]\r\nA=t\r\n", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.content);
        EXPECT_EQ(os::ReadProfileString(file_, "s", "a", "<none>"),
                  c.content.find("A=1") != std::string::npos ? "1" : "<none>");
        ASSERT_TRUE(os::WriteProfileString(file_, "S", c.key, c.value));
        EXPECT_EQ(Content(), c.written);
        EXPECT_EQ(os::ReadProfileString(file_, "S", c.key, "<none>"), c.read);
    }
}

TEST_F(ProfileFileTest, TheIndexReadsWhatTheSingleReadsRead) {
    Store(
        "\xEF\xBB\xBF[System]\r\n"
        "ComPort=2\r\n"
        "Leer=\r\n"
        "comport=9\r\n"
        "Gr\xF6\xDF"
        "e = \"  12 mm \"\r\n"
        "; ComPort=comment\r\n"
        "[Other]\n"
        "Zahl=-17x\n"
        "[SYSTEM]\r\n"
        "ComPort=shadowed\r\n"
        "Later=only in the second\r\n");
    const os::ProfileIndex index(file_);
    const std::pair<const char*, const char*> probes[] = {
        {"System", "ComPort"},
        {"system", "COMPORT"},
        {"System", "Leer"},
        {"System",
         "GR\xD6\xDF"
         "E"},
        {"System", "Later"},
        {"Other", "Zahl"},
        {"OTHER", "zahl"},
        {"Missing", "ComPort"},
        {"System", "Missing"},
    };
    for (const auto& [section, key] : probes) {
        EXPECT_EQ(index.String(section, key, "<d>"),
                  os::ReadProfileString(file_, section, key, "<d>"))
            << section << "/" << key;
        EXPECT_EQ(index.Int(section, key, -1), os::ReadProfileInt(file_, section, key, -1))
            << section << "/" << key;
        EXPECT_EQ(index.Keys(section), os::ReadProfileKeys(file_, section)) << section;
    }
    EXPECT_EQ(index.String("System", "ComPort", ""), "2");
    EXPECT_EQ(index.Keys("system"), (std::vector<std::string>{"ComPort", "Leer", "comport",
                                                              "Gr\xF6\xDF"
                                                              "e"}));
    EXPECT_EQ(index.Int("Other", "Zahl", 0), -17);
    EXPECT_EQ(index.Find("System", "Later"), nullptr);
    EXPECT_TRUE(os::ProfileIndex((dir_ / "missing.ini").string()).Keys("System").empty());
}

TEST_F(ProfileFileTest, TwoProgramsWritingOneFileKeepEachOthersKeys) {
    constexpr int kKeys = 200;
    const std::vector<int> results = WriteKeysAtOnce(kKeys);
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
    const os::ProfileIndex index(file_);
    EXPECT_EQ(index.Keys("Keys").size(), 2u * kKeys);
    for (int k = 0; k < kKeys; ++k)
        for (const char* program : {"A", "B"})
            EXPECT_EQ(index.String("Keys", program + std::to_string(k), "<lost>"),
                      std::to_string(k));
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename(), "Korvane.ini");
}

// One save of many keys costs what a save of one key costs: one lock of the file's folder, one
// temporary file (locked while it is written), two flushes and one rename; and it gives the file
// that writing the keys one by one gives, in the same order.
TEST_F(ProfileFileTest, ASaveOfManyKeysIsOneLockedReadChangeReplace) {
    std::string content = "; settings\r\n[Keys]\r\n";
    for (int k = 0; k < 1000; ++k)
        content += "Key" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
    content += "\r\n[Other]\r\nX=9\r\n";
    for (const int count : {1, 18, 300}) {
        SCOPED_TRACE(count);
        // Changed, new and deleted keys in three sections, one of them new.
        std::vector<os::ProfileChange> changes;
        for (int k = 0; k < count; ++k) {
            const std::string number = std::to_string(k * 3);
            switch (k % 4) {
                case 0:
                    changes.push_back({"Keys", "KEY" + number, "new " + number});
                    break;
                case 1:
                    changes.push_back({"Keys", "Key" + number, std::nullopt});
                    break;
                case 2:
                    changes.push_back({"Other", "Y" + number, " spaced "});
                    break;
                default:
                    changes.push_back({"Fresh", "Z" + number, number});
                    break;
            }
        }
        const std::string oneByOne = (dir_ / "one-by-one.ini").string();
        std::ofstream(oneByOne, std::ios::binary) << content;
        for (const os::ProfileChange& change : changes)
            ASSERT_TRUE(os::WriteProfileString(oneByOne, change.section, change.key, change.value));
        Store(content);
        test_support::FileOperations cost;
        {
            const test_support::FileOperationCount count;
            ASSERT_TRUE(os::WriteProfileStrings(file_, changes));
            cost = count.Counted();
        }
        EXPECT_EQ(cost, (test_support::FileOperations{2, 2, 1}));
        std::ifstream in(oneByOne, std::ios::binary);
        EXPECT_EQ(Content(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
}

TEST_F(ProfileFileTest, ASaveLeavesOutOnlyTheChangesTheFileCannotHoldAndNamesThem) {
    Store("[S]\r\nA=1\r\n");
    const os::ProfileSave save = os::WriteProfileStrings(
        file_, {{"S", "A", "2"}, {"S", "B", "two\nlines"}, {"S", "=C", "3"}, {"S", "D", "4"}});
    EXPECT_FALSE(save);
    EXPECT_FALSE(save.error);
    ASSERT_EQ(save.refused.size(), 2u);
    EXPECT_EQ(save.refused[0].key, "B");
    EXPECT_EQ(save.refused[1].key, "=C");
    EXPECT_EQ(Content(), "[S]\r\nA=2\r\nD=4\r\n");
}

// A file the user may write but not read: the save is refused and the file stays byte for byte,
// rather than being replaced by the one key written.
TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNotWritten) {
    const std::string original = "[Race]\r\nA=1\r\nB=2\r\n[Other]\r\nX=9\r\n";
    Store(original);
    ASSERT_EQ(::chmod(file_.c_str(), S_IWUSR), 0);
    const std::optional<int> result = test_support::RunWithoutRootRights(dir_, [this] {
        const os::ProfileSave save = os::WriteProfileStrings(file_, {{"Race", "C", "3"}});
        int failed = save ? 1 : 0;
        failed |= save.error == std::errc::permission_denied ? 0 : 2;
        failed |= os::WriteProfileString(file_, "Race", "C", "3") ? 4 : 0;
        return failed;
    });
    if (!result)
        GTEST_SKIP() << "no user without root rights to run as (user \"nobody\" missing)";
    EXPECT_EQ(*result, 0);
    ASSERT_EQ(::chmod(file_.c_str(), S_IRUSR | S_IWUSR), 0);
    EXPECT_EQ(Content(), original);
}

// In a folder the user may write but not read, the lock is taken on the file itself: two programs
// writing one file there keep each other's keys.
TEST_F(ProfileFileTest, TwoProgramsInAFolderTheyCannotReadKeepEachOthersKeys) {
    constexpr int kKeys = 200;
    const std::optional<int> result = test_support::RunWithoutRootRights(dir_, [this] {
        if (::chmod(dir_.c_str(), 0333) != 0)
            return 100;
        // The file made only to carry the lock is not left behind by a save that wrote nothing.
        if (!os::WriteProfileString(file_, "Keys", "None", std::nullopt) || fs::exists(file_))
            return 8;
        const std::vector<int> results = WriteKeysAtOnce(kKeys);
        const int lost = os::ProfileIndex(file_).Keys("Keys").size() == 2u * kKeys ? 0 : 4;
        ::chmod(dir_.c_str(), 0755);
        return (results == std::vector<int>{0, 0} ? 0 : 2) | lost;
    });
    if (!result)
        GTEST_SKIP() << "no user without root rights to run as (user \"nobody\" missing)";
    EXPECT_EQ(*result, 0);
    ::chmod(dir_.c_str(), 0755);
    const os::ProfileIndex index(file_);
    for (int k = 0; k < kKeys; ++k)
        for (const char* program : {"A", "B"})
            EXPECT_EQ(index.String("Keys", program + std::to_string(k), "<lost>"),
                      std::to_string(k));
}

// Another program that stopped in the middle of its save (or holds the lock on purpose) keeps
// the folder's lock: a save waits a bounded time, then is refused with the reason the user reads,
// and the file stays as it was. Once that program is killed, its lock is gone.
TEST_F(ProfileFileTest, ASaveWaitsABoundedTimeForAStoppedWriterThenIsRefusedWithTheReason) {
    Store("[S]\r\nA=1\r\n");
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const txt::FileUpdateLock lock(dir_ / "Korvane.ini");
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, WUNTRACED), writer);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::string said = test_support::RunInChildWithin(
        std::chrono::seconds(30), "the lock that a stopped program holds", [this] {
            std::string wrong;
            const txt::FileUpdateLock waited(dir_ / "Korvane.ini", std::chrono::milliseconds(50));
            if (waited || waited.Error() != txt::kUpdateLockBusy)
                wrong += "the lock was not refused as busy; ";
            const os::ProfileSave save = os::WriteProfileStrings(file_, {{"S", "B", "2"}});
            if (save.error != txt::kUpdateLockBusy)
                wrong += "the save was not refused as busy; ";
            if (save.Reason() != "the settings file is in use by another program")
                wrong += "the save's reason reads \"" + save.Reason() + "\"; ";
            return wrong;
        });
    EXPECT_EQ(said, "");
    EXPECT_EQ(Content(), "[S]\r\nA=1\r\n");
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(os::WriteProfileStrings(file_, {{"S", "B", "2"}}));
    EXPECT_EQ(Content(), "[S]\r\nA=1\r\nB=2\r\n");
}

// A settings file that is no regular file reads as an empty one and is never written: a link to
// a device is not read without end, and a FIFO whose writer stays silent keeps neither the read
// nor the save (which holds the folder's lock) waiting. The save says why.
TEST_F(ProfileFileTest, ASettingsFileThatIsNoRegularFileReadsAsDefaultsAndIsNotWritten) {
    const std::string fifo = (dir_ / "silent.ini").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int silentWriter = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(silentWriter, 0);
    ASSERT_EQ(::symlink("/dev/zero", file_.c_str()), 0);
    const std::string said = test_support::RunInChildWithin(
        std::chrono::seconds(30), "reads and saves of a FIFO and of a link to /dev/zero", [&] {
            std::string wrong;
            for (const auto& [file, reason] :
                 {std::pair{file_, "the file is a device, not a regular file"},
                  std::pair{fifo, "the file is a FIFO, not a regular file"}}) {
                if (os::ReadProfileString(file, "S", "A", "none") != "none")
                    wrong += file + " reads a value; ";
                const os::ProfileSave save = os::WriteProfileStrings(file, {{"S", "A", "1"}});
                if (save.Reason() != reason)
                    wrong += file + " is refused as \"" + save.Reason() + "\"; ";
            }
            return wrong;
        });
    ::close(silentWriter);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
