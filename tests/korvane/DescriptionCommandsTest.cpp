// Command 10043: a configuration file goes to the editor under its own name; a binary
// description is converted beside it, the old configuration kept as the backup.
#include "CnfWriter.h"
#include "WindowFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/windows/DescriptionCommands.h"
#include "platform/os/ProfileFile.h"

namespace {

using korvane::CsApplication;
using korvane::DescriptionCommands;

class DescriptionCommandsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        language.reset();  // the application loads its own
        app = std::make_unique<CsApplication>(loop, services);
        ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
        commands = std::make_unique<DescriptionCommands>(*app, korvane::FileOperations::Default());
        commands->OpenEditor = [this](const std::string& path) { opened.push_back(path); };
        Write("lift.cnf", CnfImage({{.key = "F3",
                                     .address = "1a0",
                                     .text = "Acceleration",
                                     .unit = "s",
                                     .min = 0,
                                     .max = 100,
                                     .factor = 0.5},
                                    {.key = "0B32", .address = "b32", .text = "Floor count"}}));
        Write("lift.cfg", "old");
        Write("lift.bak", "older");
    }
    void TearDown() override {
        commands.reset();
        app->TermInstance(0);
        app.reset();
        WindowTest::TearDown();
    }

    std::unique_ptr<CsApplication> app;
    std::unique_ptr<DescriptionCommands> commands;
    std::vector<std::string> opened;
};

TEST_F(DescriptionCommandsTest, ABinaryDescriptionIsConvertedAndTheOldFileBecomesTheBackup) {
    services.AnswerFileDialog(Path("lift.cnf"));
    services.AnswerMessageBox(rt::IDYES);
    services.AnswerMessageBox(rt::IDOK);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    EXPECT_EQ(Read("lift.bak"), "old");
    EXPECT_EQ(os::ReadProfileString(Path("lift.cfg"), "Parameter", "F3", ""),
              "Acceleration;0x01a0;s;0;200;0.500000;0x00210000;f");
    EXPECT_NE(os::ReadProfileString(Path("lift.cfg"), "Variable", "0B32", ""), "");
    EXPECT_EQ(opened, (std::vector<std::string>{Path("lift.cfg")}));
    EXPECT_FALSE(std::filesystem::exists(Path("lift.cfg.new")));
}

TEST_F(DescriptionCommandsTest, DecliningChangesNoFile) {
    services.AnswerFileDialog(Path("lift.cnf"));
    services.AnswerMessageBox(rt::IDNO);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    services.AnswerFileDialog(Path("lift.cnf"));
    services.AnswerMessageBox(rt::IDYES);
    services.AnswerMessageBox(rt::IDCANCEL);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    EXPECT_EQ(Read("lift.cfg"), "old");
    EXPECT_EQ(Read("lift.bak"), "older");
    EXPECT_TRUE(opened.empty());
}

TEST_F(DescriptionCommandsTest, AnUpperCaseConfigurationOpensUnderItsOwnName) {
    Write("Lift.CFG", "[Parameter]\n");
    services.AnswerFileDialog(Path("Lift.CFG"));
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    EXPECT_EQ(opened, (std::vector<std::string>{Path("Lift.CFG")}));
    EXPECT_EQ(Read("lift.cfg"), "old");
}

}  // namespace
