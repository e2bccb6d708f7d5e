// The power modules an imported parameter block reports, through the program's own decoder link:
// the module table, the recorder's read plan, the PEBB viewer as the menu command opens it and the
// oscilloscope's "PEBB view" box; and what a channel reset leaves of them.

#include <string>
#include <vector>

#include "ChannelSetupFixture.h"
#include "pultrix/parameters/ParameterBlockDecoder.h"
#include "pultrix/shell/UserLevels.h"

namespace {

using pultrix::RecordBlockTable;

// A module block of the device file: the count, then module 1's build text (two registers) and
// type (one register); menu numbers "P1D" and "P1E" name module 1.
const std::vector<std::string> kModuleLines = {
    "[PARAMETER SETS];",
    "30800;2.01;1;0;;4;;;;;;;1;;;;;;PEBB_Nr;;;;;;1;Y",
    "*English;Number of power modules",
    "30801;P1D;1;0;;x;;;;;;; ;;;;;;Build_Info;;;;;;2;Y",
    "*English;Module 1 build",
    "30803;P1E;1;0;;x;;;;;;;1;;;;;;S;;;;;;1;Y",
    "*English;Module 1 type",
};

class PowerModulesTest : public shelltest::ChannelSetupFixture {
  protected:
    void SetUp() override {
        ChannelSetupFixture::SetUp();
        WriteFile("QTRV4.10.csv", shelltest::ReadConnectFixture("QTRV4.10.csv"));
        Start();
        NameDeviceFile();
        descriptions.lines = kModuleLines;
    }

    // Channel 1's device file, which answers the size lookup of the module types.
    void NameDeviceFile() { program->Host.SetDeviceFile(1, "QTRV4.10.csv"); }

    // The read plan as the device file fills it: one block for each of the 15 modules.
    void FillModuleBlocks() {
        for (int module = 1; module <= 15; ++module)
            program->Records.blocks.SetModuleBlock(module,
                                                   std::to_string(30400 + 25 * (module - 1)), "12");
    }

    // The reply to the module block's request: the count, "v1.2" and size code 1.
    void Import(std::int32_t count) {
        const pultrix::StatusTexts status = pultrix::StatusTexts::ConnectedUnitDefault();
        const std::vector<std::string> trips;
        const pultrix::ConnectedUnitData unit{descriptions, trips, status, "INV", "5000", "V4.10"};
        const std::vector<std::int32_t> registers = {count, 0x3176, 0x322E, 1};
        pultrix::DecodeParameterBlock(registers, {"2.01", 'A'}, unit,
                                      program->Parameters.connected.table, program->BlockLink);
    }

    pultrix::PebbModule& Module(int k) {
        return program->Records.pebb.modules[static_cast<std::size_t>(k - 1)];
    }

    pultrix::ParameterDescriptions descriptions;
};

TEST_F(PowerModulesTest, CountDecidesTheTableReadPlanViewerAndPebbView) {
    struct Case {
        std::int32_t count;
        int level;
        bool box;
        int lastPresent;
        int viewerHeight;
        bool secondCaptions;
    };
    const Case cases[] = {
        {0, 1, false, 0, 470, false}, {1, 1, true, 1, 470, false},  {8, 0, false, 8, 470, false},
        {9, 2, true, 9, 902, true},   {10, 1, true, 10, 902, true}, {15, 1, true, 15, 902, true},
        {40, 1, true, 15, 902, true},
    };
    pultrix::PultrixProgram& p = *program;
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", level " + std::to_string(c.level));
        pultrix::ApplyUserLevel(p, c.level);
        p.Host.ResetChannel('1');
        NameDeviceFile();
        FillModuleBlocks();

        Import(c.count);
        Main().PEBBanalyzer1.Click();

        EXPECT_EQ(p.Records.pebb.moduleCount, std::to_string(c.count));
        const auto& plan = p.Records.blocks.Grid();
        for (int k = 1; k <= 15; ++k) {
            const bool present = k <= c.lastPresent;
            EXPECT_EQ(Module(k).present, present) << k;
            EXPECT_EQ(p.FormPEB.Module(k).group.Visible(), present) << k;
            EXPECT_EQ(plan.Cell(RecordBlockTable::kModuleAddressColumn, k).empty(), !present) << k;
            EXPECT_EQ(plan.Cell(RecordBlockTable::kModuleLengthColumn, k).empty(), !present) << k;
        }
        EXPECT_EQ(p.FormPEB.Height(), c.viewerHeight);
        EXPECT_TRUE(p.FormPEB.Visible());
        EXPECT_EQ(p.FormPEB.StringGrid1.Visible(), c.lastPresent >= 1);
        EXPECT_EQ(p.FormPEB.StringGrid2.Visible(), c.secondCaptions);
        EXPECT_EQ(p.FormPEB.LabelNoModules.Visible(), c.lastPresent == 0);
        EXPECT_EQ(p.FormOsc.CheckBoxPEBB.Visible(), c.box);
        EXPECT_EQ(p.FormOsc.BTStartRec.Height(), c.box ? 17 : 25);
        EXPECT_EQ(p.FormOsc.BTStopRec.Height(), c.box ? 17 : 25);
    }
}

// Imported at Standard, the count still reaches the table: a later switch to Advanced offers
// "PEBB view".
TEST_F(PowerModulesTest, CountImportedAtStandardOffersPebbViewAtAdvanced) {
    pultrix::PultrixProgram& p = *program;
    Import(3);
    EXPECT_FALSE(p.FormOsc.CheckBoxPEBB.Visible());
    pultrix::ApplyUserLevel(p, 1);
    EXPECT_TRUE(p.FormOsc.CheckBoxPEBB.Visible());
    EXPECT_EQ(p.FormOsc.BTStartRec.Height(), 17);
}

// The type and build texts go into the module table, which the viewer and a recording's header
// show; a channel reset forgets them with the modules.
TEST_F(PowerModulesTest, TextsReachTheTableAndAResetForgetsThem) {
    pultrix::PultrixProgram& p = *program;
    Module(5).typeText = "from a loaded recording";
    Import(2);
    // Size 1's type text as the "ZEMA" brand of the program's general.csv names it.
    EXPECT_EQ(Module(1).buildText, "v1.2");
    EXPECT_EQ(Module(1).typeText, "ZM-0022");
    EXPECT_EQ(p.FormPEB.Module(1).build.Caption(), "v1.2");
    EXPECT_EQ(p.FormPEB.Module(1).type.Caption(), "ZM-0022");

    p.Host.ResetChannel('3');
    EXPECT_EQ(p.Records.pebb.moduleCount, "0");
    for (int k = 1; k <= 15; ++k) {
        EXPECT_FALSE(Module(k).present) << k;
        EXPECT_TRUE(Module(k).typeText.empty()) << k;
        EXPECT_TRUE(Module(k).buildText.empty()) << k;
        EXPECT_FALSE(p.FormPEB.Module(k).group.Visible()) << k;
    }
    EXPECT_TRUE(p.FormPEB.Module(1).type.Caption().empty());
    EXPECT_FALSE(p.FormPEB.StringGrid1.Visible());
    EXPECT_TRUE(p.FormPEB.LabelNoModules.Visible());
}

}  // namespace
