#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/ProfileFile.h"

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

TEST_F(ProfileFileTest, AKeyThatCannotReadBackIsRefusedAndNothingIsWritten) {
    const std::string original = "[Parameter]\r\nF1=Speed\r\n";
    // A line break would split the line, '=' would end the key early, a leading ';' makes the
    // line a comment and a leading '[' can make it a section.
    for (const char* key :
         {"F4\nF3", "F4\rF3", "F3\r", "F3=x", "=", ";F3", " ;F3", "[F3]", "\t[F3"}) {
        Store(original);
        EXPECT_FALSE(os::IsWritableProfileKey(key)) << key;
        EXPECT_FALSE(os::WriteProfileString(file_, "Parameter", key, "Speed;0x01a0")) << key;
        EXPECT_FALSE(os::WriteProfileString(file_, "Parameter", key, std::nullopt)) << key;
        EXPECT_EQ(Content(), original) << key;
    }
    // Those characters elsewhere in the key read back.
    for (const char* key : {"F3", "a;b", "x[1]", "F3]", "0B32"}) {
        Store(original);
        EXPECT_TRUE(os::IsWritableProfileKey(key)) << key;
        ASSERT_TRUE(os::WriteProfileString(file_, "Parameter", key, "v")) << key;
        EXPECT_EQ(os::ReadProfileString(file_, "Parameter", key, "<none>"), "v") << key;
        EXPECT_EQ(os::ReadProfileKeys(file_, "Parameter"), (std::vector<std::string>{"F1", key}));
        EXPECT_EQ(os::ReadProfileString(file_, "Parameter", "F1", ""), "Speed") << key;
    }
}

TEST_F(ProfileFileTest, FirstWriteCreatesTheFileAndAFailedWriteReportsIt) {
    ASSERT_TRUE(os::WriteProfileString(file_, "System", "Korvane.ini", "W/Korvane.ini"));
    EXPECT_EQ(Content(), "[System]\r\nKorvane.ini=W/Korvane.ini\r\n");
    EXPECT_FALSE(os::WriteProfileString((dir_ / "no" / "such.ini").string(), "S", "K", "v"));
}

}  // namespace
