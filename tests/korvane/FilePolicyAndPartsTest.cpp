// The file policy of Korvane.dat, the split of a command file into its parts and their join,
// and the selection dialog.
#include <filesystem>
#include <memory>

#include "KorvaneFixture.h"
#include "korvane/core/TAuswahlDialog.h"
#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/ListControls.h"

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
    EXPECT_EQ(Settings().Profile.FilePolicyFlags, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));

    Settings().Profile.FilePolicyFlags = {0, 0, 0, 0};
    services.AnswerMessageBox(rt::IDRETRY);
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "/x/lift.kom", true), rt::IDRETRY);
    EXPECT_EQ(Settings().Profile.FilePolicyFlags, (std::array<std::uint8_t, 4>{0, 1, 0, 1}));
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Information - message no. 401");
    EXPECT_EQ(services.Shown()[0].text, "The file /x/lift.kom is write-protected. Use it anyway?");

    services.Clear();
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "plain.KOM", false),
              1);  // no question without ask
    EXPECT_EQ(Settings().Profile.FilePolicyFlags, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "auto.cnf", false), 1);
    EXPECT_EQ(Settings().Profile.FilePolicyFlags, (std::array<std::uint8_t, 4>{1, 1, 1, 0}));
    // Locked only by [SystemDateien]: the read-only sections do not name it.
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "sys.cfg", true), 1);
    EXPECT_EQ(Settings().Profile.FilePolicyFlags, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(korvane::ApplyFilePolicy(Settings(), app->Host(), "note.txt", true),
              1);  // sets nothing
    EXPECT_EQ(Settings().Profile.FilePolicyFlags, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_TRUE(services.Shown().empty());
}

TEST_F(CommandFileParts, SplitAndJoinKeepTheFileAndRenewTheMarker) {
    // Code page 850: 0x81 is u with diaeresis (0xFC in the Windows code page).
    const std::string original = ";header \x81\r\nP=\r\nF3\r\n5\r\nU1\r\n=P\r\n:1\r\nX1 ; go\r\n";
    Write("lift.kom", original);
    const auto parts = korvane::PartPathsFor(Path("lift.kom"));
    EXPECT_EQ(std::filesystem::path(parts.para).parent_path(), dir_);
    EXPECT_NE(parts.para, parts.prog);
    Write(std::filesystem::path(parts.para).filename().string(), "stale");
    ASSERT_TRUE(
        korvane::SplitCommandFile(app->Language(), Path("lift.kom"), parts.para, parts.prog));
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

    // Marked now: a second split converts nothing and adds no second marker.
    ASSERT_TRUE(
        korvane::SplitCommandFile(app->Language(), Path("lift.kom"), parts.para, parts.prog));
    ASSERT_TRUE(
        korvane::JoinCommandFile(app->Language(), Path("lift.kom"), parts.para, parts.prog));
    EXPECT_EQ(Read("lift.kom"), joined);
}

TEST_F(CommandFileParts, AFileWithoutParameterBlockGoesWholeToTheProgramPart) {
    Write("prog.kom", "P=\r\nF3\r\n=P\r\n:2\r\nB0\r\n");  // no "U1"
    const auto parts = korvane::PartPathsFor(Path("prog.kom"));
    ASSERT_TRUE(
        korvane::SplitCommandFile(app->Language(), Path("prog.kom"), parts.para, parts.prog));
    EXPECT_EQ(Read(std::filesystem::path(parts.para).filename().string()),
              "P=\r\n;\r\n;\r\nU1\r\n;\r\n=P\r\n;\r\n");
    EXPECT_EQ(Read(std::filesystem::path(parts.prog).filename().string()),
              "P=\r\nF3\r\n=P\r\n:2\r\nB0\r\n" + Marker() + "\r\n");
}

TEST_F(CommandFileParts, FailuresLeaveTheCommandFileAsItWas) {
    const auto parts = korvane::PartPathsFor(Path("x.kom"));
    EXPECT_FALSE(
        korvane::SplitCommandFile(app->Language(), Path("missing.kom"), parts.para, parts.prog));
    EXPECT_FALSE(std::filesystem::exists(parts.para));

    // A part path taken by a folder with content cannot be created: no part is left.
    Write("x.kom", ":1\r\nX1\r\n");
    std::filesystem::create_directory(parts.para);
    std::ofstream(std::filesystem::path(parts.para) / "inside") << "x";
    EXPECT_FALSE(korvane::SplitCommandFile(app->Language(), Path("x.kom"), parts.para, parts.prog));
    EXPECT_FALSE(std::filesystem::exists(parts.prog));
    std::filesystem::remove_all(parts.para);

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

TEST_F(CommandFileParts, SplitDoesNotFollowASymbolicLink) {
    Write("x.kom", ":1\r\nX1\r\n");
    Write("target.txt", "keep");
    const std::string link = Path("link.tmp");
    std::filesystem::create_symlink(Path("target.txt"), link);
    // A stale part file that is a link is removed, not written through.
    ASSERT_TRUE(korvane::SplitCommandFile(app->Language(), Path("x.kom"), link, Path("prog.tmp")));
    EXPECT_EQ(Read("target.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(link));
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
