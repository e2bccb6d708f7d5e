// The recorder cycle on the virtual clock: blocks read unit by unit, decoded into the channel
// and module rows, sample lines appended to the working file; failures, skipped blocks and a
// file that cannot be written.

#include "RecorderFixture.h"
#include "pultrix/description/CodedNumberMask.h"

namespace {

using pultrix::kRecDigital;
using pultrix::kRecDouble;
using pultrix::kRecGain;
using pultrix::kRecRaw;
using pultrix::kRecTrip;
using pultrix::kRecUnitPrefix;
using pultrix::kRecValue;
using pultrix::kRecValueFormat;

// Uses the shared recorder fixture without adding anything.
class RecorderCycleTest : public RecorderFixture {};

TEST(SampleTimeStampTest, MillisecondsHaveNoLeadingZeros) {
    // Fixing the time zone to UTC makes noon on day zero print as 12:00:00.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::int64_t noon = 12 * 3600 * 1000;
    // The milliseconds follow a comma without leading zeros: 5005 gives ",5", 5500 gives ",500",
    // and 5000 gives ",0".
    EXPECT_EQ(comm::SampleTimeStamp(noon + 5005, "%H:%M:%S"), "12:00:05,5");
    EXPECT_EQ(comm::SampleTimeStamp(noon + 5500, "%H:%M:%S"), "12:00:05,500");
    EXPECT_EQ(comm::SampleTimeStamp(noon + 5000, "%H:%M:%S"), "12:00:05,0");
}

TEST_F(RecorderCycleTest, EachUnitsValuesLandInItsOwnLineInSampleOrder) {
    // Unit 1 reads four input registers from 30001 in one block, and its second row has a gain of
    // 10.
    Identify(1, {{"30001", " "}, {"30002", "10"}, {"30003", " "}, {"30004", " "}}, "30001", "4");
    auto& unit1 = host.records.Values(1);
    unit1.SetCell(kRecUnitPrefix, 3, "k");
    unit1.SetCell(kRecTrip, 4, "Y");
    unit1.SetCell(kRecUnitPrefix, 4, "k");  // a trip row writes its raw value whatever its prefix
    Identify(2, {{"30001", " "}}, "30001", "1");
    drive.units[1].inputs = {{0, 5}, {1, 1234}, {2, 1500}, {3, 5}};
    drive.units[2].inputs = {{0, 65535}};

    StartRecording();
    RunSamples(2);
    StopRecording();
    Settle();

    ASSERT_EQ(host.plotClock.size(), 2u);
    const std::string t1 = comm::SampleTimeStamp(host.plotClock[0], "%H:%M:%S");
    const std::string t2 = comm::SampleTimeStamp(host.plotClock[1], "%H:%M:%S");
    // Each tick writes one line per unit, unit 1 before unit 2, both with the same stamp. Row 2
    // shows 1234 / 10 as 123,4. The "k" row goes to the file as 1500 while its cell shows 1,5. The
    // trip row is written as F:5. Unit 2's word 65535 is written as -1.
    const std::vector<std::string> expected = {t1 + ";1;5;123,4;1500;F:5;", t1 + ";2;-1;",
                                               t2 + ";1;5;123,4;1500;F:5;", t2 + ";2;-1;"};
    EXPECT_EQ(FileLines(), expected);
    EXPECT_EQ(unit1.Cell(kRecValue, 3), "1,5");
    // One block per tick, each to its own unit; after "Stop" at most the tick that was armed.
    const std::vector<std::string> requests = {
        "unit 1 fc 4 address 0 count 4", "unit 2 fc 4 address 0 count 1",
        "unit 1 fc 4 address 0 count 4", "unit 2 fc 4 address 0 count 1"};
    // A tick that was already armed when "Stop" came may add one more request.
    ASSERT_GE(drive.requests.size(), 4u);
    EXPECT_LE(drive.requests.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(drive.requests.begin(), drive.requests.begin() + 4),
              requests);
}

TEST_F(RecorderCycleTest, UnitRowsDecodeSignGainPrefixAndWords) {
    struct Case {
        const char* gain;
        const char* prefix;
        const char* format;
        std::uint16_t word;
        const char* value;
    };
    const Case cases[] = {
        {" ", "", "", 32768, "32768"}, {" ", "", "", 32769, "-32767"},
        {" ", "", "", 65535, "-1"},    {" ", "", "", 0, "0"},
        {"10", "", "", 1234, "123,4"}, {"10", "", "", 65526, "-1"},
        {" ", "k", "", 1500, "1,5"},   {" ", "", "E", 0xE800 | 150, "0,150"},
    };
    Identify(1, {{"30001", " "}}, "30001", "1");
    auto& table = host.records.Values(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.word) + " gain " + c.gain + " prefix " + c.prefix);
        table.SetCell(kRecGain, 1, c.gain);
        table.SetCell(kRecUnitPrefix, 1, c.prefix);
        table.SetCell(kRecValueFormat, 1, c.format);
        comm::ResultValues values{};
        values[0] = c.word;
        // The arguments are the unit, the block's first address, its register count and the words
        // read. The raw cell keeps the word as it was read in every case.
        cycle.DecodeUnitBlock(1, 30001, 1, values);
        EXPECT_EQ(table.Cell(kRecValue, 1), c.value);
        EXPECT_EQ(table.Cell(kRecRaw, 1), std::to_string(c.word));
    }
}

TEST_F(RecorderCycleTest, ThirtyTwoBitValuesNeedTheirLowWordInTheBlock) {
    for (int unit : {1, 2}) {
        Identify(unit, {{"30001", " "}, {"30003", " "}}, "30001", "3");
        host.records.Values(unit).SetCell(kRecDouble, 1, "Y");
        host.records.Values(unit).SetCell(kRecDouble, 2, "Y");
    }
    comm::ResultValues values{};
    // Row 1 (30001) takes the high word 1 and the low word 0 from 30002, giving 65536. Its raw
    // cell shows only the high word.
    values = {1, 0, 65535};
    cycle.DecodeUnitBlock(1, 30001, 3, values);
    EXPECT_EQ(host.records.Values(1).Cell(kRecValue, 1), "65536");
    EXPECT_EQ(host.records.Values(1).Cell(kRecRaw, 1), "1");
    // The row at the block's last register has no low word: not decoded, and said once.
    EXPECT_EQ(host.records.Values(1).Cell(kRecValue, 2), "");
    EXPECT_TRUE(LogHas("Unit 1, address 30003: the low word of the 32-bit value is outside"));
    // Two words of 65535 make the 32-bit value -1.
    values = {65535, 65535, 0};
    cycle.DecodeUnitBlock(1, 30001, 3, values);
    EXPECT_EQ(host.records.Values(1).Cell(kRecValue, 1), "-1");
    // Units 2 to 4 read the first register alone.
    values = {1, 0, 0};
    cycle.DecodeUnitBlock(2, 30001, 3, values);
    EXPECT_EQ(host.records.Values(2).Cell(kRecValue, 1), "1");
}

TEST_F(RecorderCycleTest, GainThatIsNoDivisorLeavesTheValueAndIsLoggedOnce) {
    // A gain of "0" and a gain of "-" both cannot divide a value.
    Identify(1, {{"30001", "0"}, {"30002", "-"}}, "30001", "2");
    auto& table = host.records.Values(1);
    table.SetCell(kRecValue, 1, "7");
    comm::ResultValues values{};
    values = {100, 200};
    cycle.DecodeUnitBlock(1, 30001, 2, values);
    // The block is decoded twice, but each bad gain is logged only once, so the log holds two
    // lines.
    cycle.DecodeUnitBlock(1, 30001, 2, values);
    // Row 1 keeps its earlier 7 and row 2 stays empty, because neither value was divided.
    EXPECT_EQ(table.Cell(kRecValue, 1), "7");
    EXPECT_EQ(table.Cell(kRecValue, 2), "");
    EXPECT_EQ(sequencer.Log().Lines().size(), 2u);
    EXPECT_TRUE(LogHas("Unit 1, address 30001: the gain \"0\" is no divisor"));
}

TEST_F(RecorderCycleTest, TripAndBitRowsShowTheirTexts) {
    Identify(3, {{"30001", " "}, {"30002", " "}}, "30001", "2");
    auto& table = host.records.Values(3);
    table.SetCell(kRecTrip, 1, "Y");
    table.SetCell(kRecDigital, 2, "15");
    // The word 5 picks entry 5 of the unit's trip texts, counting from zero.
    host.records.trips.Unit(3) = {"", "", "", "", "", "Overcurrent"};
    comm::ResultValues values{};
    values = {5, 5};
    cycle.DecodeUnitBlock(3, 30001, 2, values);
    EXPECT_EQ(table.Cell(kRecValue, 1), "Overcurrent");
    // The digit mask 15 covers bits 0 to 3. The word 5 shows them from bit 0 upwards as H, L, H,
    // L; the other positions show '-'.
    EXPECT_EQ(table.Cell(kRecValue, 2), "HLHL----------------");
    const auto lines = cycle.SampleLines("t");
    ASSERT_EQ(lines.size(), 1u);
    // In the sample line the trip row is written as F:5, and the bit row keeps its text.
    EXPECT_EQ(lines[0], "t;3;F:5;HLHL----------------;");
}

TEST_F(RecorderCycleTest, ModuleRowsMatchTheirCodedAddressPlusTheModuleStep) {
    auto& pebb = host.records.pebb;
    auto& rows = pebb.modules[2].rows;  // module 3
    const auto coded = [](int address) {
        // Module rows hold their address XOR-coded and prefixed with "C".
        return "C" + std::to_string(address ^ pultrix::CodedNumberMask());
    };
    rows.SetRowCount(5);
    const std::vector<std::string> addresses = {coded(30100), coded(30101), coded(30102), "30153"};
    for (int r = 1; r <= 4; ++r) {
        rows.SetCell(pultrix::kRecAddress, r, addresses[static_cast<std::size_t>(r - 1)]);
        rows.SetCell(kRecGain, r, " ");
    }
    rows.SetCell(kRecValueFormat, 1, "U");
    rows.SetCell(kRecTrip, 3, "H");
    host.records.hcb = {"off", "ready", "run"};
    comm::ResultValues values{};
    // Here the block at 30150 meets the rows coded 30100 to 30102, which are 50 registers lower
    // for module 3. Row 1's "U" format shows 40000 as it is. Row 2 reads the same word as 40000 −
    // 65536 = -25536. Row 3's "H" mark turns 2 into the third state text.
    values = {40000, 40000, 2, 9};
    cycle.DecodeModuleBlock(3, 30150, 4, values);
    EXPECT_EQ(rows.Cell(kRecValue, 1), "40000");
    EXPECT_EQ(rows.Cell(kRecValue, 2), "-25536");
    EXPECT_EQ(rows.Cell(kRecValue, 3), "run");
    EXPECT_EQ(rows.Cell(kRecValue, 4), "");  // not "C"-coded: never matched
    // A word of 7 points past the three state texts, so the cell is left empty and the old cell
    // keeps "run".
    values = {0, 0, 7, 0};
    cycle.DecodeModuleBlock(3, 30150, 4, values);
    EXPECT_EQ(rows.Cell(kRecValue, 3), "");  // beyond the texts
    EXPECT_EQ(rows.Cell(pultrix::kRecOld, 3), "run");
}

TEST_F(RecorderCycleTest, CursorSkipsUnitsWithoutBlocksAndModulesWithoutPebbView) {
    Identify(1, {{"30001", " "}}, "30001", "1");
    host.records.blocks.SetUnitBlock(1, 2, "2", "30005", "1");
    Identify(3, {{"30001", " "}}, "30001", "1");
    host.records.blocks.SetModuleBlock(1, "30100", "2");
    for (const bool pebbView : {false, true}) {
        SCOPED_TRACE(pebbView);
        host.pebbView = pebbView;
        // The cursor is a column and row pair. The walk ends when the advance reports that the
        // cycle is complete.
        cycle.Cursor = {1, 1};
        std::vector<std::pair<int, int>> visited;
        bool complete = false;
        while (!complete) {
            complete = cycle.AdvanceRecorderCursor();
            visited.emplace_back(cycle.Cursor.column, cycle.Cursor.row);
        }
        // From (1,1) the walk goes to unit 1's second block on row 2, then to unit 3's block in
        // column 5, passing over the column of unit 2, which has no blocks. The module block in
        // column 9 is visited only with the PEBB view. Column 11 ends the walk.
        std::vector<std::pair<int, int>> expected = {{1, 2}, {5, 1}};
        if (pebbView)
            expected.emplace_back(9, 1);
        expected.emplace_back(11, 1);
        EXPECT_EQ(visited, expected);
    }
}

TEST_F(RecorderCycleTest, ModuleLinesFollowTheUnitLinesOnlyWithPebbView) {
    Identify(1, {{"30001", " "}}, "30001", "1");
    host.records.Values(1).SetCell(kRecValue, 1, "3");
    for (int m : {1, 2}) {
        auto& module = host.records.pebb.modules[static_cast<std::size_t>(m - 1)];
        module.present = true;
        module.rows.SetRowCount(3);
        module.rows.SetCell(kRecValue, 1, std::to_string(m));
        module.rows.SetCell(kRecValue, 2, "ready");
    }
    // Without the PEBB view only the unit lines are written.
    EXPECT_EQ(cycle.SampleLines("t"), std::vector<std::string>{"t;1;3;"});
    host.pebbView = true;
    // Each module line is marked PEBB with the module number and follows the unit lines.
    const std::vector<std::string> expected = {"t;1;3;", "t;PEBB1;1;ready;", "t;PEBB2;2;ready;"};
    EXPECT_EQ(cycle.SampleLines("t"), expected);
}

TEST_F(RecorderCycleTest, SilentUnitIsLoggedAndReadAgainUntilItAnswers) {
    Identify(1, {{"30001", " "}}, "30001", "1");
    Identify(2, {{"30001", " "}}, "30001", "1");
    drive.units[1].inputs = {{0, 11}};
    drive.units[2].inputs = {{0, 22}};
    drive.silent = {2};
    int unit2Requests = 0;
    // Unit 2 starts answering on its fourth request.
    drive.onRequest = [&](int unit) {
        if (unit == 2 && ++unit2Requests == 4)
            drive.silent.clear();
    };
    StartRecording();
    RunSamples(1);
    StopRecording();
    Settle();
    // Unit 2's block was asked for until it answered: three silent reads, then the first answer
    // taken for the late answer of a failed read and dropped, then the answer decoded. No
    // sample was written before, and no value was given to the other unit.
    EXPECT_EQ(unit2Requests, 5);
    int failures = 0;
    for (const auto& l : sequencer.Log().Lines())
        failures += l.find("Error read oscilloscope, address:  30001") != std::string::npos;
    // The dropped late answer is logged as a fourth failure, after the three silent reads.
    EXPECT_EQ(failures, 4);
    const auto lines = FileLines();
    // One sample gives one line per unit, and each unit's own value is in its own line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(";1;11;"), std::string::npos);
    EXPECT_NE(lines[1].find(";2;22;"), std::string::npos);
}

TEST_F(RecorderCycleTest, WithoutContinuingTheRecordingGivesUpAfterTheRetries) {
    host.options.ContinueDespiteFault = false;
    host.options.NumberOfRetries = 3;
    Identify(1, {{"30001", " "}}, "30001", "1");
    drive.silent = {1};
    StartRecording();
    Settle();
    // One read plus three retries gives four requests, after which the recording is stopped and
    // the user is told once.
    EXPECT_EQ(drive.requests.size(), 4u);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.toggles, 1);
    EXPECT_EQ(host.messages, std::vector<std::string>{"No connection!"});
    EXPECT_EQ(host.resets, "1234");
    EXPECT_TRUE(FileLines().empty());
}

TEST_F(RecorderCycleTest, BlockOutsideTheRegisterRangesIsSkippedWithoutStaleValues) {
    Identify(1, {{"30001", " "}, {"20001", " "}}, "30001", "1");
    // Row 2's block at 20001 lies in no register range. Only row 1's block is ever requested.
    host.records.blocks.SetUnitBlock(1, 2, "2", "20001", "1");
    host.records.Values(1).SetCell(kRecValue, 2, "old");
    drive.units[1].inputs = {{0, 9}};
    StartRecording();
    RunSamples(2);
    StopRecording();
    Settle();
    for (const auto& request : drive.requests)
        EXPECT_EQ(request, "unit 1 fc 4 address 0 count 1");
    EXPECT_TRUE(LogHas("Recorder block skipped (the address is in no register range): row 2"));
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    // Nothing is read for row 2, so its cell "old" is written to the file unchanged.
    EXPECT_NE(lines[0].find(";1;9;old;"), std::string::npos);
}

TEST_F(RecorderCycleTest, NoIdentifiedUnitEndsTheRecordingWithAMessage) {
    StartRecording();
    Settle();
    // With no identified unit, no request is sent at all and the recording stops with one message.
    EXPECT_TRUE(drive.requests.empty());
    EXPECT_EQ(host.stops, 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("no identified unit"), std::string::npos);
}

TEST_F(RecorderCycleTest, SampleThatCannotBeWrittenStopsTheRecording) {
    Identify(1, {{"30001", " "}}, "30001", "1");
    drive.units[1].inputs = {{0, 1}};
    StartRecording();
    // The working file is moved into a folder that does not exist after the start, so the first
    // sample cannot be written.
    host.workingFile = (folder / "missing" / "inspelning.txt").string();
    Settle();
    EXPECT_EQ(host.stops, 1);
    // Only the first block is read before the failed write stops the recording.
    EXPECT_EQ(drive.requests.size(), 1u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("could not be written"), std::string::npos);
    EXPECT_TRUE(LogHas("could not be written"));
}

}  // namespace
