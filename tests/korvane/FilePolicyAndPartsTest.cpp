// The file policy of Korvane.dat, the split of a command file into its parts and their join,
// and the selection dialog.
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "KorvaneFixture.h"
#include "korvane/core/TAuswahlDialog.h"
#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/WholeFile.h"
#include "platform/ui/ListControls.h"
#include "tests/support/WithoutRootRights.h"

namespace {

class CommandFileParts : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language_ = app->SetLanguage(
            std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings()));
        services.Clear();
    }
    void TearDown() override { KorvaneTest::TearDown(); }
    std::string Marker() { return language_->Text(13051); }

    korvane::TSprache* language_ = nullptr;
};

TEST_F(CommandFileParts, PolicyTable) {
    Write("Korvane.dat",
          "[ReadOnlyKOM]\nLIFT=1 NO_AUTOPAR\nPLAIN=yes\n"
          "[ReadOnlyCFG]\nDRIVE=1\nAUTO=NO_AUTOPAR\n"
          "[ReadOnlyPAR]\nSET=1\n"
          "[SystemDateien]\nSYS.CFG=GESPERRT\nWARN.KOM=WARNUNG\nODD.KOM=warnung\n");
    const struct {
        const char* path;
        int check;
        const char* name;
    } cases[] = {
        {"/x/lift.kom", 1, "lift.kom"}, {"C:\\x\\LIFT.UPD", 1, "LIFT.UPD"},
        {"drive.Cfg", 2, "drive.Cfg"},  {"drive.cnf", 2, "drive.cnf"},
        {"drive.htm", 1, "drive.htm"},  {"set.par", 1, "set.par"},
        {"sys.cfg", 2, "sys.cfg"},      {"warn.kom", 1, "warn.kom"},
        {"odd.kom", 0, "odd.kom"},  // values are compared exactly
        {"other.kom", 0, "other.kom"},  {"lift", 0, "lift"},
    };
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(korvane::CheckFilePolicy(Settings().Profile.DataFilePath.Value(), c.path, &name),
                  c.check)
            << c.path;
        EXPECT_EQ(name, c.name);
    }
    EXPECT_EQ(Settings().Profile.FilePolicyFlags.Flags(),
              (std::array<std::uint8_t, 4>{1, 1, 1, 1}));

    Settings().Profile.FilePolicyFlags.TakePolicy(true, false, false);
    Settings().Profile.FilePolicyFlags.TakePolicy(false, false, false);
    services.AnswerMessageBox(rt::IDRETRY);
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "/x/lift.kom", true), rt::IDRETRY);
    EXPECT_EQ(Settings().Profile.FilePolicyFlags.Flags(),
              (std::array<std::uint8_t, 4>{0, 1, 0, 1}));
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Information - message no. 401");
    EXPECT_EQ(services.Shown()[0].text, "The file /x/lift.kom is write-protected. Use it anyway?");

    services.Clear();
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "plain.KOM", false),
              1);  // no question without ask
    EXPECT_EQ(Settings().Profile.FilePolicyFlags.Flags(),
              (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "auto.cnf", false), 1);
    EXPECT_EQ(Settings().Profile.FilePolicyFlags.Flags(),
              (std::array<std::uint8_t, 4>{1, 1, 1, 0}));
    // Locked only by [SystemDateien]: the read-only sections do not name it.
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "sys.cfg", true), 1);
    EXPECT_EQ(Settings().Profile.FilePolicyFlags.Flags(),
              (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "note.txt", true),
              1);  // sets nothing
    EXPECT_EQ(Settings().Profile.FilePolicyFlags.Flags(),
              (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_TRUE(services.Shown().empty());
}

TEST_F(CommandFileParts, SplitAndJoinKeepTheFileAndRenewTheMarker) {
    // Code page 850: 0x81 is u with diaeresis (0xFC in the Windows code page).
    const std::string original = ";header \x81\r\nP=\r\nF3\r\n5\r\nU1\r\n=P\r\n:1\r\nX1 ; go\r\n";
    Write("lift.kom", original);
    // Part files under this program's own first names, left by a run that ended: kept as they
    // are, and the split takes other names.
    const std::string own = std::to_string(::getpid());
    Write("tmp~para." + own + ".tmp", "left para");
    Write("tmp~prog." + own + ".tmp", "left prog");
    const korvane::CommandSplit split =
        korvane::SplitCommandFile(app->Language(), Path("lift.kom"));
    ASSERT_TRUE(split);
    const korvane::CommandPartPaths& parts = split.parts;
    EXPECT_EQ(parts.para, Path("tmp~para." + own + "-2.tmp"));
    EXPECT_EQ(parts.prog, Path("tmp~prog." + own + "-2.tmp"));
    EXPECT_EQ(Read("tmp~para." + own + ".tmp"), "left para");
    EXPECT_EQ(Read("tmp~prog." + own + ".tmp"), "left prog");
    EXPECT_EQ(Read(std::filesystem::path(parts.para).filename().string()),
              ";header \xFC\r\nP=\r\nF3\r\n5\r\nU1\r\n=P\r\n");
    EXPECT_EQ(Read(std::filesystem::path(parts.prog).filename().string()),
              ":1\r\nX1 ; go\r\n" + Marker() + "\r\n");
    // The parts copy a file that may be private: only the user reads them.
    for (const std::string& part : {parts.para, parts.prog})
        EXPECT_EQ(std::filesystem::status(part).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    ASSERT_TRUE(
        korvane::JoinCommandFile(app->Language(), Path("lift.kom"), parts.para, parts.prog));
    const std::string joined = Read("lift.kom");
    EXPECT_EQ(joined,
              ";header \xFC\r\nP=\r\nF3\r\n5\r\nU1\r\n=P\r\n:1\r\nX1 ; go\r\n" + Marker() + "\r\n");
    EXPECT_EQ(Read("lift.bak"), original);
    EXPECT_FALSE(std::filesystem::exists(parts.para));
    EXPECT_FALSE(std::filesystem::exists(parts.prog));
    EXPECT_EQ(Read("tmp~para." + own + ".tmp"), "left para");

    // Marked now: a second split converts nothing and adds no second marker.
    const korvane::CommandSplit again =
        korvane::SplitCommandFile(app->Language(), Path("lift.kom"));
    ASSERT_TRUE(again);
    ASSERT_TRUE(korvane::JoinCommandFile(app->Language(), Path("lift.kom"), again.parts.para,
                                         again.parts.prog));
    EXPECT_EQ(Read("lift.kom"), joined);
}

TEST_F(CommandFileParts, AFileWithoutParameterBlockGoesWholeToTheProgramPart) {
    Write("prog.kom", "P=\r\nF3\r\n=P\r\n:2\r\nB0\r\n");  // no "U1"
    const korvane::CommandSplit split =
        korvane::SplitCommandFile(app->Language(), Path("prog.kom"));
    ASSERT_TRUE(split);
    EXPECT_EQ(Read(std::filesystem::path(split.parts.para).filename().string()),
              "P=\r\n;\r\n;\r\nU1\r\n;\r\n=P\r\n;\r\n");
    EXPECT_EQ(Read(std::filesystem::path(split.parts.prog).filename().string()),
              "P=\r\nF3\r\n=P\r\n:2\r\nB0\r\n" + Marker() + "\r\n");
}

TEST_F(CommandFileParts, FailuresLeaveTheCommandFileAsItWas) {
    const korvane::CommandSplit missing =
        korvane::SplitCommandFile(app->Language(), Path("missing.kom"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(missing.folder.empty());
    // A device or a FIFO is no command file: refused with its reason, never read or waited for.
    EXPECT_EQ(korvane::SplitCommandFile(app->Language(), "/dev/zero").error,
              txt::FileRefusal::Device);
    ASSERT_EQ(::mkfifo(Path("fifo.kom").c_str(), 0600), 0);
    EXPECT_EQ(korvane::SplitCommandFile(app->Language(), Path("fifo.kom")).error,
              txt::FileRefusal::Fifo);

    // A folder the user may read but not write cannot hold the parts: the split names it.
    Write("x.kom", ":1\r\nX1\r\n");
    std::filesystem::create_directory(Path("shut"));
    Write("shut/x.kom", ":1\r\nX1\r\n");
    std::filesystem::permissions(
        Path("shut"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::optional<int> shut = test_support::RunWithoutRootRights(dir_, [&] {
        const korvane::CommandSplit split =
            korvane::SplitCommandFile(app->Language(), Path("shut/x.kom"));
        return !split && split.error == std::errc::permission_denied &&
                       split.folder == Path("shut") && split.parts.para.empty()
                   ? 0
                   : 1;
    });
    std::filesystem::permissions(Path("shut"), std::filesystem::perms::owner_all);
    if (shut) {
        EXPECT_EQ(*shut, 0);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("shut")), {}), 1);

    Write("p.tmp", "P=\r\n");
    EXPECT_FALSE(
        korvane::JoinCommandFile(app->Language(), Path("x.kom"), Path("p.tmp"), Path("none.tmp")));
    EXPECT_EQ(Read("x.kom"), ":1\r\nX1\r\n");
    EXPECT_FALSE(std::filesystem::exists(Path("x.bak")));
    EXPECT_TRUE(std::filesystem::exists(Path("p.tmp")));

    // The folder of the command file cannot take the new file: the old one stays.
    Write("q.tmp", ":1\r\n");
    EXPECT_FALSE(korvane::JoinCommandFile(app->Language(), Path("no/such/x.kom"), Path("p.tmp"),
                                          Path("q.tmp")));
    EXPECT_TRUE(std::filesystem::exists(Path("q.tmp")));
}

TEST_F(CommandFileParts, SplitNeitherFollowsNorRemovesALinkUnderAPartName) {
    Write("x.kom", ":1\r\nX1\r\n");
    Write("target.txt", "keep");
    const std::string link = Path("tmp~prog." + std::to_string(::getpid()) + ".tmp");
    std::filesystem::create_symlink(Path("target.txt"), link);
    const korvane::CommandSplit split = korvane::SplitCommandFile(app->Language(), Path("x.kom"));
    ASSERT_TRUE(split);
    EXPECT_NE(split.parts.prog, link);
    EXPECT_EQ(Read("target.txt"), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The parameter part tried under the first name was this split's own: it is not left.
    EXPECT_FALSE(std::filesystem::exists(Path("tmp~para." + std::to_string(::getpid()) + ".tmp")));
}

// Two programs that have the same process number (each in a process namespace of its own, as
// sandboxed desktop programs and containers run) split command files of one folder at once: each
// gets part files of its own with its own content, and the part files a third run with that
// number left are kept.
TEST_F(CommandFileParts, TwoProgramsWithTheSameProcessNumberNeverShareAPartFile) {
    Write("a.kom", ":1\r\nF3 11\r\n");
    Write("b.kom", ":1\r\nF3 99\r\n");
    Write("tmp~para.1.tmp", "left para");
    Write("tmp~prog.1.tmp", "left prog");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    std::vector<pid_t> programs;
    for (const char* name : {"a", "b"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child != 0) {
            programs.push_back(child);
            continue;
        }
        // The child makes a process namespace and runs the program as its first process.
        if (::unshare(CLONE_NEWPID) != 0)
            ::_exit(125);
        const pid_t program = ::fork();
        if (program == 0) {
            if (::getpid() != 1)
                ::_exit(124);
            char go = 0;
            if (::read(ready[0], &go, 1) != 1)
                ::_exit(123);
            const korvane::CommandSplit split =
                korvane::SplitCommandFile(app->Language(), Path(std::string(name) + ".kom"));
            ::_exit(split ? 0 : 1);
        }
        int status = 0;
        ::_exit(program > 0 && ::waitpid(program, &status, 0) == program && WIFEXITED(status)
                    ? WEXITSTATUS(status)
                    : 122);
    }
    ::close(ready[0]);
    // Both start their split at once.
    ASSERT_EQ(::write(ready[1], "go", 2), 2);
    ::close(ready[1]);
    std::vector<int> results;
    for (const pid_t child : programs) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        results.push_back(WEXITSTATUS(status));
    }
    if (results == std::vector<int>{125, 125})
        GTEST_SKIP() << "no process namespace can be made here";
    ASSERT_EQ(results, (std::vector<int>{0, 0}));
    EXPECT_EQ(Read("tmp~para.1.tmp"), "left para");
    EXPECT_EQ(Read("tmp~prog.1.tmp"), "left prog");
    // Each program part holds its own command file's line, under a name of its own.
    std::map<std::string, std::string> programParts;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("tmp~prog.1-"))
            programParts[name] = Read(name);
    }
    ASSERT_EQ(programParts.size(), 2u);
    std::set<std::string> contents;
    for (const auto& [name, content] : programParts)
        contents.insert(content.substr(0, content.find("\r\n", 4)));
    EXPECT_EQ(contents, (std::set<std::string>{":1\r\nF3 11", ":1\r\nF3 99"}));
}

TEST_F(CommandFileParts, SelectionDialogPicksNumbersOrIndices) {
    const struct {
        const char* list;
        int from, to, start;
        int preselected;
        int choose;
        int result;
    } cases[] = {
        {"5;10;16;20", -1, -1, 16, 2, 3, 20},  // numbers: the item 16, then the number 20
        {"5;10;16;20", -1, -1, 7, -1, -1, 7},  // no item 7: nothing chosen, *result kept
        {"Data set %d", 1, 4, 2, 2, 0, 0},     // a format: the index
        {"a;b;c", 0, 0, 1, 1, 2, 2},
    };
    for (const auto& c : cases) {
        int result = c.start;
        korvane::TAuswahlDialog dialog(*language_, "Choose", &result, c.list, c.from, c.to,
                                       nullptr);
        loop.Post([&] {
            auto* combo = dialog.ItemAs<ui::TComboBox>(korvane::TAuswahlDialog::kCombo);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->ItemIndex(), c.preselected) << c.list;
            if (c.choose >= 0)
                combo->UserSelect(c.choose);
            dialog.Command(1);
        });
        EXPECT_EQ(dialog.Execute(), rt::IDOK);
        EXPECT_EQ(dialog.Caption(), "Choose");
        EXPECT_EQ(result, c.result) << c.list;
    }
    int result = 0;
    korvane::TAuswahlDialog sets(*language_, "Sets", &result, "Data set %d", 1, 4, nullptr);
    loop.Post([&] {
        auto* combo = sets.ItemAs<ui::TComboBox>(korvane::TAuswahlDialog::kCombo);
        EXPECT_EQ(combo->Item(3), "Data set 4");
        combo->UserSelect(3);  // the box's own confirmation takes the choice
        sets.Command(2);
    });
    EXPECT_EQ(sets.Execute(), rt::IDCANCEL);
    EXPECT_EQ(result, 3);
}

}  // namespace
