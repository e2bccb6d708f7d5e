/*
 * Tests LoadRecordDefinitions, which reads the record sections of a unit's device file into
 * RecordTables: per-unit value tables, the block grid, power-module rows, trip and HCB texts, with
 * saved columns merged from a settings file. Types 1 to 4 load a channel's file; 11 to 14 load the
 * file RecordDefinitionsFile names for a recorded unit. All loads in a test share one context,
 * host and tables, so later loads see earlier results, and the tests check that a failed load
 * shows one message and leaves the tables as they were.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeLookupContext.h"
#include "ScratchFolder.h"
#include "pultrix/description/RecordDefinitions.h"
#include "tests/support/ChildProcess.h"

namespace pultrix {
namespace {

using Rows = std::vector<std::string>;
using testing::FakeLookupContext;

// The host side of a load: recorded units indexed 1 to 4, the settings path to merge, and a count
// of marker repaints.
struct FakeRecorderHost : RecordDefinitionsHost {
    std::array<RecordedUnitFiles, 5> recorded{};  // index 1 to 4
    std::string openedSettingsPath;
    // A successful channel load paints once; the failed loads of the missing-file test add no
    // paint.
    int markerPaints = 0;

    RecordedUnitFiles RecordedUnit(int unit) const override { return recorded.at(unit); }
    std::string OpenedSettingsPath() const override { return openedSettingsPath; }
    void PaintChannelMarkers() override { ++markerPaints; }
};

// The cells of one row, columns 0 to 16.
Rows RowCells(const TextGrid<kRecColumnCount>& grid, int row) {
    // Collects a whole row so a test compares it in one expectation.
    Rows cells;
    for (int column = 0; column < kRecColumnCount; ++column)
        cells.push_back(grid.Cell(column, row));
    return cells;
}

class RecordDefinitionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context.programDirectory = SUITE_FIXTURES "/records";
        for (int channel = 1; channel <= 4; ++channel) {
            context.selection[channel] = DeviceFileSelection::Automatic;
            context.deviceFile[channel] = context.Fixture("QTRV4.10.csv");
        }
        // The default settings path; the saved-columns test swaps it for settings.set in the
        // program folder.
        host.openedSettingsPath = context.Fixture("no-settings.set");
    }

    // Tables persist between calls, so a later Load adds to or replaces what an earlier one left.
    bool Load(int type) { return LoadRecordDefinitions(type, context, host, tables); }

    // A device file written for one test into a fresh folder, which becomes the program folder.
    std::string WriteDeviceFile(const std::string& name, const std::string& text) {
        // Moving programDirectory makes Fixture() name files in this scratch folder from here on,
        // which later steps of a test rely on.
        const auto folder = testing::MakeScratchFolder("records");
        testing::WriteBytes(folder / name, text);
        context.programDirectory = folder.string();
        return context.Fixture(name);
    }

    FakeLookupContext context;
    FakeRecorderHost host;
    RecordTables tables;
};

TEST_F(RecordDefinitionsTest, ChannelRowsFollowTheRecordLines) {
    ASSERT_TRUE(Load(1));
    const RecordValueTable& unit = tables.Values(1);
    ASSERT_EQ(unit.RowCount(), 7);
    // Address, Description, Value, Prefix, Unit, Color, Gain, Digital, Time, Double, Trip, Min,
    // Max, Raw, Old, VI, Draw.
    EXPECT_EQ(RowCells(unit, 1), (Rows{"30101", "Output current", "0", "", "A", "", "0,1", "N", "N",
                                       " ", "N", "0", "100", "0", "0", " ", ""}));
    EXPECT_EQ(unit.Cell(kRecValueFormat, 2), "E");
    EXPECT_EQ(unit.Cell(kRecValue, 3), "0");             // a trip row
    EXPECT_EQ(unit.Cell(kRecValue, 4), "------------");  // digital, no trip row
    EXPECT_EQ(unit.Cell(kRecMin, 5), "");                // a time row
    EXPECT_EQ(unit.Cell(kRecMax, 5), "");
    EXPECT_TRUE(unit.RowShown(5));
    EXPECT_FALSE(unit.RowShown(6));  // the high word of a two-register value
    EXPECT_EQ(unit.Cell(kRecDescription, 6), "Energy high word");
    EXPECT_EQ(host.markerPaints, 1);
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(RecordDefinitionsTest, BlocksOfEachUnitFillTheirColumns) {
    ASSERT_TRUE(Load(1));
    ASSERT_TRUE(Load(3));
    const auto& grid = tables.blocks.Grid();
    // Unit u writes its address to column 2u-1 and its count beside it: columns 1 and 2 for unit
    // 1, 5 and 6 for unit 3, so unit 2's column 3 stays empty.
    EXPECT_EQ(grid.Cell(0, 2), "2");
    for (int column : {1, 5}) {
        EXPECT_EQ(grid.Cell(column, 1), "30101");
        EXPECT_EQ(grid.Cell(column + 1, 1), "4");
        EXPECT_EQ(grid.Cell(column, 2), "30105");
        EXPECT_EQ(grid.Cell(column + 1, 2), "2");
    }
    EXPECT_EQ(grid.Cell(3, 1), "");
    EXPECT_EQ(tables.blocks.BlockCount(3), 2);
    // Two blocks from each of the two loaded units make four.
    EXPECT_EQ(tables.blocks.BlocksTotal(), 4);
    EXPECT_EQ(tables.Values(3).Cell(kRecMin, 1), "1");  // units 2 to 4 start their range at 1
    // Trip texts: unit 3's from the file; unit 1's are the parameter loader's.
    EXPECT_EQ(tables.trips.Unit(3), (TripTexts{"No trip", "Overcurrent", "Overvoltage"}));
    // A channel load of unit 1 leaves its trip texts empty; the recorded-unit test shows that a
    // recorded unit 1 does fill them.
    EXPECT_TRUE(tables.trips.Unit(1).empty());
    EXPECT_EQ(tables.hcb, (HcbTable{"Ready", "Charging", "Fault"}));
}

TEST_F(RecordDefinitionsTest, PowerModulesOfUnitOneShareTheirRows) {
    ASSERT_TRUE(Load(1));
    const PebbTable& pebb = tables.pebb;
    EXPECT_EQ(pebb.registerStep, "25");
    for (const PebbModule& module : pebb.modules) {
        ASSERT_EQ(module.rows.RowCount(), 3);
        // The literal below is split so the hex escape cannot take the following C as one more hex
        // digit.
        EXPECT_EQ(RowCells(module.rows, 1),
                  (Rows{"30400", "", "0", "",
                        "\xB0"
                        "C",
                        "", "1", "N", "N", " ", "N", "0", "100", "0", "0", "U", ""}));
        EXPECT_EQ(module.rows.Cell(kRecTrip, 2), "H");
    }
    EXPECT_EQ(pebb.rowCaptions, (Rows{"Heat sink temperature", "State"}));
    const auto& grid = tables.blocks.Grid();
    const struct {
        int module;
        const char* address;
    } cases[] = {{1, "30400"}, {2, "30425"}, {15, "30750"}};
    // Module m starts at 30400 plus registerStep 25 times m-1: module 2 at 30425, module 15 at
    // 30400 + 350 = 30750, each with count 12 in column 10 beside its address in column 9.
    for (const auto& c : cases) {
        EXPECT_EQ(grid.Cell(9, c.module), c.address);
        EXPECT_EQ(grid.Cell(10, c.module), "12");
    }

    // Another unit's load leaves the modules alone.
    tables.pebb.modules[0].rows.SetRowCount(1);
    ASSERT_TRUE(Load(2));
    EXPECT_EQ(tables.pebb.modules[0].rows.RowCount(), 1);
}

TEST_F(RecordDefinitionsTest, EnglishLinesServeWhenTheAppliedLanguageHasNone) {
    // The German lines of QTRV4.10.csv are used where they exist.
    context.listLanguage = "German";
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(tables.Values(1).Cell(kRecDescription, 1), "Ausgangsstrom");
    EXPECT_EQ(tables.hcb[2], "St\xF6rung");

    for (int channel = 1; channel <= 4; ++channel)
        context.deviceFile[channel] = context.Fixture("QTRV4.11.csv");
    // Preset texts show that a file without German trip lines leaves them as they were.
    tables.trips.Unit(2) = {"kept"};
    for (int type = 1; type <= 4; ++type) {
        ASSERT_TRUE(Load(type));
        EXPECT_EQ(tables.Values(type).Cell(kRecDescription, 1), "Output current") << type;
    }
    EXPECT_EQ(tables.pebb.rowCaptions[0], "Heat sink temperature");
    // The message sections have no English fallback: without a German line nothing changes.
    EXPECT_EQ(tables.trips.Unit(2), TripTexts{"kept"});
    EXPECT_EQ(tables.hcb[2], "St\xF6rung");
}

TEST_F(RecordDefinitionsTest, ReloadWithFewerBlocksLeavesNoStaleBlocks) {
    ASSERT_TRUE(Load(1));
    tables.Values(1).SetCell(kRecColor, 3, "255");  // the user's colour of row 3
    context.deviceFile[1] = context.Fixture("QTRV4.11.csv");
    // QTRV4.11.csv gives unit 1 fewer blocks, so the reload must empty the block rows the first
    // load wrote.
    ASSERT_TRUE(Load(1));
    const auto& grid = tables.blocks.Grid();
    EXPECT_EQ(grid.Cell(1, 1), "30101");
    EXPECT_EQ(grid.Cell(1, 2), "");  // the recorder stops at the first empty address
    EXPECT_EQ(grid.Cell(2, 2), "");
    EXPECT_EQ(tables.blocks.BlockCount(1), 1);
    EXPECT_EQ(tables.Values(1).Cell(kRecColor, 3), "255");  // belongs to the row position

    // Blocks far below the rows a channel reset clears are gone too.
    tables.blocks.SetUnitBlock(2, 40, "40", "31000", "2");
    tables.blocks.ClearUnit(2);
    EXPECT_EQ(tables.blocks.Grid().Cell(3, 40), "");
    EXPECT_EQ(tables.blocks.BlockCount(2), 0);
}

TEST_F(RecordDefinitionsTest, SavedColumnsComeBackByRowPosition) {
    host.openedSettingsPath = "";  // settings.set in the program folder
    ASSERT_TRUE(Load(1));
    const RecordValueTable& unit = tables.Values(1);
    const Rows draw = {"ON", " ", "ON", " ", "ON", ""};  // an empty field reads as a blank
    const Rows color = {"255", "0", "65280", "0", "16711680", ""};
    const Rows min = {"-10", "0", "0", "0", "P"};
    // Row 5's saved minimum P is kept as text, not checked as a number.
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(unit.Cell(kRecDraw, row), draw[row - 1]) << row;
        EXPECT_EQ(unit.Cell(kRecColor, row), color[row - 1]) << row;
        EXPECT_EQ(unit.Cell(kRecMin, row), min[row - 1]) << row;
    }
    EXPECT_EQ(unit.Cell(kRecMax, 1), "50");
    EXPECT_EQ(unit.Cell(kRecMin, 6), "0");  // saved for 5 rows only

    // More rows saved than the table has: only the table's rows take values.
    const std::string settings = WriteDeviceFile("saved.set",
                                                 "[Oscilloscope2];5;\r\n"
                                                 "Draw;ON;ON;ON;ON;ON;\r\n"
                                                 "Color;1;2;3;4;5;\r\n"
                                                 "Min;0;0;0;0;0;\r\n"
                                                 "Max;9;9;9;9;9;\r\n");
    // Three record lines give RowCount 4, so the fourth saved colour has no row to go to.
    testing::WriteBytes(context.programDirectory + "/three.csv",
                        "[RECORD VALUES]\n1\n30101;1;1;A;;;N;N;N; ; \n30102;1;1;A;;;N;N;N; ; \n"
                        "30103;1;1;A;;;N;N;N; ; \n%\n1;30101;3\n[RECORD VALUES]END\n");
    host.openedSettingsPath = settings;
    // Channel 2 reads three.csv while the host's settings path points at saved.set written above.
    context.deviceFile[2] = context.Fixture("three.csv");
    ASSERT_TRUE(Load(2));
    EXPECT_EQ(tables.Values(2).RowCount(), 4);
    EXPECT_EQ(tables.Values(2).Cell(kRecColor, 3), "3");
    EXPECT_EQ(tables.Values(2).Cell(kRecColor, 4), "");
}

TEST_F(RecordDefinitionsTest, RecordedUnitsNameTheirFileInTheProgramFolder) {
    // The name is built from the unit name and version with commas turned to points unless the
    // stored path is non-blank, when only its file name is kept; either way the file sits in the
    // program folder.
    const struct {
        RecordedUnitFiles recorded;
        const char* file;
    } cases[] = {
        {{"ABC", "V4.10", ""}, "ABCV4.10.csv"},
        {{"ABC", "V4,10", " "}, "ABCV4.10.csv"},
        {{"ABC", "V4.10", "C:\\old\\QTRV4.10.csv"}, "QTRV4.10.csv"},
        {{"ABC", "V4.10", "../QTRV4.11.csv"}, "QTRV4.11.csv"},
    };
    for (const auto& c : cases) {
        for (int unit = 1; unit <= 4; ++unit) {
            host.recorded[unit] = c.recorded;
            // Types 11 to 14 name recorded units 1 to 4.
            EXPECT_EQ(RecordDefinitionsFile(10 + unit, context, host), context.Fixture(c.file));
        }
    }
    // Type 5 names no file.
    EXPECT_EQ(RecordDefinitionsFile(5, context, host), "");

    host.recorded[1] = {"QTR", "V4,10", ""};
    ASSERT_TRUE(Load(11));
    EXPECT_EQ(tables.trips.Unit(1).size(), 3u);  // a recorded unit 1 brings its trip texts
    // Module 15's three rows show the power-module table is filled as on a channel load of unit 1.
    EXPECT_EQ(tables.pebb.modules[14].rows.RowCount(), 3);
}

TEST_F(RecordDefinitionsTest, MissingFileResetsTheChannelAndKeepsTheTables) {
    ASSERT_TRUE(Load(2));
    const Rows before = RowCells(tables.Values(2), 1);
    // Nothing is found for QTRV0.01.csv, so the load fails and the message names the full path.
    context.deviceFile[2] = context.Fixture("QTRV0.01.csv");
    EXPECT_FALSE(Load(2));
    EXPECT_EQ(context.messages, Rows{"File not found  " + context.Fixture("QTRV0.01.csv")});
    EXPECT_EQ(context.resetChannels, "2");
    EXPECT_EQ(RowCells(tables.Values(2), 1), before);

    host.recorded[3] = {"QTR", "V0.01", ""};
    EXPECT_FALSE(Load(13));
    EXPECT_EQ(context.resetChannels, "2");  // a recording resets no channel
    // Neither failed load repaints the markers.
    EXPECT_EQ(host.markerPaints, 1);
}

TEST_F(RecordDefinitionsTest, MalformedNumbersAreReportedAndChangeNothing) {
    ASSERT_TRUE(Load(1));
    const Rows before = RowCells(tables.Values(1), 2);
    // The block count 1-2 is no integer, so the conversion error text goes into the one message
    // and the tables keep the first load's rows and two blocks.
    context.deviceFile[1] = WriteDeviceFile(
        "bad.csv", "[RECORD VALUES]\n1-2\n30101;1;1;A;;;N;N;N; ; \n[RECORD VALUES]END\n");
    EXPECT_FALSE(Load(1));
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_NE(context.messages[0].find("'1-2' is not a valid integer value"), std::string::npos);
    EXPECT_EQ(tables.Values(1).RowCount(), 7);
    EXPECT_EQ(RowCells(tables.Values(1), 2), before);
    EXPECT_EQ(tables.blocks.BlockCount(1), 2);
}

TEST_F(RecordDefinitionsTest, CountsStayWithinTheirRangeAndSectionsStayClosed) {
    context.deviceFile[1] = WriteDeviceFile("edge.csv",
                                            "[RECORD VALUES]\n"
                                            "150\n"
                                            "[RECORD VALUES]END\n"
                                            "[TRIP MESSAGES]\n"
                                            "*English;-3;A\n"
                                            "[TRIP MESSAGES]END\n"
                                            "[HCB MESSAGES]\n"
                                            "*English;3;A;B\n"
                                            "[HCB MESSAGES]END\n");
    context.deviceFile[2] = context.Fixture("edge.csv");
    ASSERT_TRUE(Load(1));
    ASSERT_TRUE(Load(2));
    // A count of 150 is cut to 100, and the cap holds across units: the total stays 100, so unit
    // 2's load of the same file adds no block.
    EXPECT_EQ(tables.blocks.BlockCount(1), 100);
    EXPECT_EQ(tables.blocks.BlocksTotal(), 100);
    // A negative trip count gives no texts.
    EXPECT_TRUE(tables.trips.Unit(2).empty());
    EXPECT_EQ(tables.hcb, (HcbTable{"A", "B", " "}));  // a missing text reads as a blank

    // A section whose end comes before its head line does not swallow the sections after it.
    context.deviceFile[3] = WriteDeviceFile("empty.csv",
                                            "[RECORD VALUES]\n"
                                            "[RECORD VALUES]END\n"
                                            "[TRIP MESSAGES]\n"
                                            "*English;1;Hot\n"
                                            "[TRIP MESSAGES]END\n");
    ASSERT_TRUE(Load(3));
    // With the section end right after its head only one row stays, and the trip section after it
    // is still read.
    EXPECT_EQ(tables.Values(3).RowCount(), 1);
    EXPECT_EQ(tables.trips.Unit(3), TripTexts{"Hot"});
}

// A settings file that is no regular file is not waited for nor read without end: the load takes
// the device file's rows without saved columns and says why.
TEST_F(RecordDefinitionsTest, ASettingsFileThatIsNoRegularFileIsReportedAndNotWaitedFor) {
    const auto folder = testing::MakeScratchFolder("records-settings");
    const std::string fifo = (folder / "silent.set").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading and writing without blocking, so the FIFO has a writer that never writes:
    // a loader that read it would wait forever instead of seeing end of file.
    const int silentWriter = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(silentWriter, 0);
    const std::string device = (folder / "zero.set").string();
    // A link to /dev/zero gives an endless stream, so a read to end of file would never finish.
    ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
    // The loads run through RunInChildWithin with a 30-second limit; each wrong outcome is
    // appended to the returned text, which must come back empty.
    const std::string said = test_support::RunInChildWithin(
        std::chrono::seconds(30), "the record loads over a FIFO and a link to /dev/zero", [&] {
            std::string wrong;
            for (const auto& [path, reason] :
                 {std::pair{fifo, "the file is a FIFO, not a regular file"},
                  std::pair{device, "the file is a device, not a regular file"}}) {
                context.messages.clear();
                host.openedSettingsPath = path;
                if (!Load(1) || tables.Values(1).RowCount() != 7)
                    wrong += path + " stopped the load; ";
                const Rows told = {"Settings not read: cannot read " + path + " (" + reason + ")"};
                if (context.messages != told)
                    wrong += path + " showed " + ::testing::PrintToString(context.messages) + "; ";
            }
            return wrong;
        });
    ::close(silentWriter);
    EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace pultrix
