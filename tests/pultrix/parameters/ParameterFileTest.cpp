/*
 * Checks how parameter files are opened, saved and composed against the QTR description fixture,
 * which each test gets copied into its own scratch program folder. A test writes CR LF lines,
 * opens them through the fixture's host and reads the table, the file identity and the customer
 * texts back. Messages about values that were not taken, or files that were refused, collect in
 * the host's list; messages about a missing description collect in the context's. Save tests build
 * a source from the opened identity and table, write it, then open the result again so it can be
 * compared with what was opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/pultrix/parameters/ParameterFileFixture.h"

namespace pultrix {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing::CrLfText;
using testing::FileBytes;
using testing::WriteBytes;

// Nine ';' after a one-field line make ten fields, the same count as the heading's ten columns.
const std::string kPad = ";;;;;;;;;";
// Sits at index 9, between the version section and the parameter sets. A saved file repeats it
// byte for byte, as the layout test shows.
const std::string kHeading =
    "Menu nr;Parameter;Value 1;Value 2;Value 3;Value 4;Format Value 1;Format Value 2;"
    "Format Value 3;Format Value 4";

// The parameter and customer lines of the hand-written file: values that differ from the
// description's defaults in every kind of row, customer texts with ';' and an empty one.
const Lines kParameterLines = {
    "+1;Motor data;;;;;;;;",
    " 1.01;Motor rated current;3,0;3,5;2,5;2,5;30;35;25;25",
    " 1.02;Control source;Keyboard;Com;Remote;Remote;1;2;0;0",
    " 1.03;Rated speed;1450;1500;1500;1500;1450;1500;1500;1500",
    " 1.04;Operating time;65538;0;0;0;1:2;0:0;0:0;0:0",
    " 1.05;Software version;V4.10;;;;;;;",
};
// Ten texts. The ';' in the first is read back inside one text, so customer lines are taken whole
// and not split into fields.
const Lines kCustomerLines = {
    "Lift Ltd; Works 2", "Main Street 1", "",      "Sweden",    "+46 1",
    "A. Person",         "Tower",         "Hoist", "B. Person", "SN-4711"};

// Indices of the result: 0–2 device type, 3–5 data file, 6–8 software version, 9 heading, 10
// [PARAMETER SETS], 11–16 parameter lines, 17 [CUSTOMER DATA], 18–27 customer texts, 28–29 print
// sets. That makes 30 lines, and the tests below erase, insert and index by these positions.
Lines FileLines(const std::string& dataFileLine) {
    Lines lines = {"[DEVICE TYPE]" + kPad,
                   "QTR-0022" + kPad,
                   kPad,
                   "[DATA FILE]" + kPad,
                   dataFileLine,
                   kPad,
                   "[SOFTWARE VERSION]" + kPad,
                   "V4.10" + kPad,
                   kPad,
                   kHeading,
                   "[PARAMETER SETS]" + kPad};
    lines.insert(lines.end(), kParameterLines.begin(), kParameterLines.end());
    lines.push_back("[CUSTOMER DATA]" + kPad);
    lines.insert(lines.end(), kCustomerLines.begin(), kCustomerLines.end());
    lines.push_back("[PRINT SETS]" + kPad);
    // The print set count. Where no print sets are read, the count is "4", as the reorder and
    // short-file tests show.
    lines.push_back("2");
    return lines;
}

// The old program names its data file by a Windows path, in any case, with 'P' for the
// version's '.'.
const std::string kOldDataFileLine = "1;C:\\Drive\\qtrv4P10.csv;" + kPad;

// Members are initialized in declaration order, so host is built only after context and data,
// which it holds.
class ParameterFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Gives every test a fresh folder holding QTRV4.10.csv. Pointing programDirectory there is
        // what lets the data file name resolve to that copy.
        folder = testing::ProgramFolder("parameter_file");
        context.programDirectory = folder.string();
    }

    // Overwrites a file of the same name, so the refusal cases can all reuse refused.dat.
    fs::path Write(const std::string& name, const Lines& lines) {
        WriteBytes(folder / name, CrLfText(lines));
        return folder / name;
    }
    // Passes no work counter, unlike the growth test.
    ParameterFileOpen Open(const fs::path& path) {
        return OpenParameterFile(path.string(), data, customer, host);
    }
    // Each cell ends with '|', so a row of kColumnCount empty cells prints as twelve bars. Columns
    // are 0 menu, 1 name, 2 unit, 3 default, 4–7 values and 8–11 formats.
    std::string Row(int row) const {
        std::string text;
        for (int column = 0; column < ParameterTable::kColumnCount; ++column)
            text += data.file.table.Cell(column, row) + "|";
        return text;
    }
    // Built from the opened identity and table, so a save writes what the last open read plus any
    // cells a test has set since.
    ParameterFileSource FileSource() const {
        const FileIdentity& identity = data.fileIdentity;
        return {identity.deviceType, identity.softwareVersion, identity.dataFiles, false,
                &data.file.table,    identity.printSetCount};
    }

    fs::path folder;
    testing::FakeLookupContext context;
    ParameterData data;
    CustomerData customer;
    testing::FileSourceHost host{context, data};
};

// The file is opened with no messages at all.
TEST_F(ParameterFileTest, HandWrittenFileOpensWithEveryValueInPlace) {
    ASSERT_EQ(Open(Write("old.dat", FileLines(kOldDataFileLine))), ParameterFileOpen::Opened);
    EXPECT_TRUE(host.messages.empty());

    const FileIdentity& identity = data.fileIdentity;
    EXPECT_EQ(identity.fileName, (folder / "old.dat").string());
    EXPECT_EQ(identity.deviceType, "QTR-0022");
    EXPECT_EQ(identity.softwareVersion, "V4.10");
    EXPECT_EQ(identity.dataFiles, Lines{(folder / "QTRV4.10.csv").string()});
    // Neither the rated current nor the rated power appears in the written lines; both come from
    // the description.
    EXPECT_EQ(identity.ratedCurrent, "5,6");
    EXPECT_EQ(identity.ratedPower, "2,2");
    EXPECT_EQ(identity.printSetCount, "2");

    // Unit "A" and default "2,5" come from the description, while the four values and formats come
    // from the file line.
    EXPECT_EQ(Row(2), " 1.01|Motor rated current|A|2,5|3,0|3,5|2,5|2,5|30|35|25|25|");
    EXPECT_EQ(Row(3), " 1.02|Control source| |Remote|Keyboard|Com|Remote|Remote|1|2|0|0|");
    // "65538" and the format "1:2" are kept as written.
    EXPECT_EQ(Row(5), " 1.04|Operating time|h|0:00:00|65538|0|0|0|1:2|0:0|0:0|0:0|");
    EXPECT_EQ(data.file.table.RowCount(), 7);
    EXPECT_EQ(customer.texts[0], "Lift Ltd; Works 2");
    EXPECT_EQ(customer.texts[2], "");
    EXPECT_EQ(customer.texts[9], "SN-4711");
}

// Checks that opening and then saving changes only the data file line, which now holds the path
// the open resolved.
TEST_F(ParameterFileTest, SavedFileKeepsTheLayoutAndReadsBackToTheSameTable) {
    ASSERT_EQ(Open(Write("old.dat", FileLines(kOldDataFileLine))), ParameterFileOpen::Opened);
    const txt::Refusable<void> written =
        SaveParameterFile((folder / "saved.dat").string(), FileSource(), customer);
    ASSERT_TRUE(written) << written.Why().reason;
    // The old Windows name "qtrv4P10.csv" was resolved to the program folder's QTRV4.10.csv, and
    // that full path is what gets saved.
    const std::string dataFileLine = "1;" + (folder / "QTRV4.10.csv").string() + ";" + kPad;
    EXPECT_EQ(FileBytes(folder / "saved.dat"), CrLfText(FileLines(dataFileLine)));

    // Copies are taken before the reset, so the reopened table is compared with the opened one and
    // not with itself.
    const ParameterTable saved = data.file.table;
    const CustomerData savedCustomer = customer;
    data = ParameterData{};
    customer = CustomerData{};
    ASSERT_EQ(Open(folder / "saved.dat"), ParameterFileOpen::Opened);
    ASSERT_EQ(data.file.table.RowCount(), saved.RowCount());
    for (int row = 0; row < saved.RowCount(); ++row)
        for (int column = 0; column < ParameterTable::kColumnCount; ++column)
            EXPECT_EQ(data.file.table.Cell(column, row), saved.Cell(column, row))
                << "row " << row << " column " << column;
    EXPECT_EQ(customer.texts, savedCustomer.texts);
    EXPECT_EQ(data.fileIdentity.printSetCount, "2");
}

// Builds the parameter section and its six lines, then [EXTRA], then the first nine lines: the
// device, data file and version sections.
TEST_F(ParameterFileTest, SectionsAreReadInTheOrderTheFileHoldsThem) {
    // Parameter lines before the description is loaded match no row: the rows keep no value,
    // only their defaults (column 3). An unknown section is passed over; without customer data or
    // print sets those stay as they were and at "4".
    Lines lines = FileLines(kOldDataFileLine);
    const auto parameters = std::find(lines.begin(), lines.end(), "[PARAMETER SETS]" + kPad);
    Lines reordered(parameters, parameters + 1 + static_cast<long>(kParameterLines.size()));
    reordered.push_back("[EXTRA]" + kPad);
    reordered.insert(reordered.end(), lines.begin(), lines.begin() + 9);
    // A marker that shows the customer texts were left alone when the file has no customer
    // section.
    customer.texts[0] = "kept";

    ASSERT_EQ(Open(Write("reordered.dat", reordered)), ParameterFileOpen::Opened);
    EXPECT_EQ(Row(2), " 1.01|Motor rated current|A|2,5|||||||||");
    EXPECT_EQ(data.fileIdentity.printSetCount, "4");
    EXPECT_EQ(customer.texts[0], "kept");
    // The open names every line not taken.
    ASSERT_EQ(host.messages.size(), 1u);
    for (std::size_t line = 2; line <= 1 + kParameterLines.size(); ++line)
        EXPECT_NE(host.messages[0].find("Line " + std::to_string(line) + " (menu"),
                  std::string::npos)
            << host.messages[0];
    host.messages.clear();

    // With the description first, values after an unknown section are read.
    Lines extra = FileLines(kOldDataFileLine);
    // Index 9 is after the version section and before the heading, so the description is loaded
    // before the unknown section starts.
    extra.insert(extra.begin() + 9, "[EXTRA]" + kPad);
    ASSERT_EQ(Open(Write("extra.dat", extra)), ParameterFileOpen::Opened);
    EXPECT_EQ(data.file.table.Cell(4, 2), "3,0");
    EXPECT_EQ(data.fileIdentity.printSetCount, "2");
}

// A line's menu finds its row as the export finds it, whatever blanks surround it; a line whose
// menu finds no row is named in the open's message, and a row no line gives keeps no value.
TEST_F(ParameterFileTest, AMenuFindsItsRowWhateverBlanksSurroundIt) {
    // Blanks before or after a menu number are changed here. Row(4) then shows the file's values
    // in place of a match.
    Lines lines = FileLines(kOldDataFileLine);
    const auto first = std::find(lines.begin(), lines.end(), kParameterLines[1]);
    ASSERT_NE(first, lines.end());
    *(first - 1) = "+1 ;Motor data;;;;;;;;";
    *first = "1.01 ;Motor rated current;3,0;3,5;2,5;2,5;30;35;25;25";
    *(first + 1) = "  1.02  ;Control source;Keyboard;Com;Remote;Remote;1;2;0;0";
    *(first + 2) = "  1.03;Rated speed;1;1;1;1;1;1;1;1";
    *(first + 3) = "1.99;Unknown;5;5;5;5;5;5;5;5";  // in place of 1.04
    lines.insert(first + 4, {";;;;;;;;;", ";Nameless;5;5;5;5;5;5;5;5"});
    ASSERT_EQ(Open(Write("bare.dat", lines)), ParameterFileOpen::Opened);
    EXPECT_EQ(Row(1), "+1|Motor data| ||||||||||");
    EXPECT_EQ(Row(2), " 1.01|Motor rated current|A|2,5|3,0|3,5|2,5|2,5|30|35|25|25|");
    EXPECT_EQ(Row(3), " 1.02|Control source| |Remote|Keyboard|Com|Remote|Remote|1|2|0|0|");
    EXPECT_EQ(Row(4), " 1.03|Rated speed|rpm|1500|1|1|1|1|1|1|1|1|");
    // No line gives 1.04, so it keeps only its description default "0:00:00".
    EXPECT_EQ(Row(5), " 1.04|Operating time|h|0:00:00|||||||||");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "These values of " + (folder / "bare.dat").string() +
                  " were not taken:\nLine 16 (menu \"1.99\") finds no parameter of the "
                  "description\nLine 18 (menu \"\") finds no parameter of the description");
}

// A text that holds ';' or a line break (a build text made of a drive's bytes, a folder name) is
// saved without them: every other field and line of the file opens as it was saved.
TEST_F(ParameterFileTest, ATextThatHoldsASeparatorKeepsTheFieldsAfterIt) {
    // Set B's value of 1.01 gets a ';', CR LF and a section name. Once saved without the
    // separators it reopens as the single field "35[PRINT SETS]".
    ASSERT_EQ(Open(Write("old.dat", FileLines(kOldDataFileLine))), ParameterFileOpen::Opened);
    data.file.table.SetCell(5, 2, "3;5\r\n[PRINT SETS]");
    data.file.table.SetCell(4, 6, "V4;10\n");
    // A ';' inside a folder name of the data file path.
    data.fileIdentity.dataFiles = {(folder / "a;b" / "QTRV4.10.csv").string()};
    const txt::Refusable<void> written =
        SaveParameterFile((folder / "saved.dat").string(), FileSource(), customer);
    ASSERT_TRUE(written) << written.Why().reason;
    data = ParameterData{};
    ASSERT_EQ(Open(folder / "saved.dat"), ParameterFileOpen::Opened);
    // The number's text is one field; being no value of its registers, only its set is refused.
    EXPECT_EQ(host.messages,
              Lines{"These values of " + (folder / "saved.dat").string() +
                    " were not taken:\nThe value \"35\" of 1.01 shows \"3,5\", not its saved text "
                    "\"35[PRINT SETS]\" (parameter set B)"});
    // The refused set B leaves both its value in column 5 and its format in column 9 empty; every
    // other cell is as it was.
    EXPECT_EQ(Row(2), " 1.01|Motor rated current|A|2,5|3,0||2,5|2,5|30||25|25|");
    EXPECT_EQ(Row(3), " 1.02|Control source| |Remote|Keyboard|Com|Remote|Remote|1|2|0|0|");
    EXPECT_EQ(data.file.table.Cell(4, 6), "V410");
    // "2" shows that no line shifted into the print sets section.
    EXPECT_EQ(data.fileIdentity.printSetCount, "2");
}

// Each CR inside a line is dropped when the file is opened: "Main\rStreet 1\r" becomes "MainStreet
// 1". Saving that text and opening it again gives the same result.
TEST_F(ParameterFileTest, ACarriageReturnInsideALineIsNoCharacterOfItsText) {
    Lines lines = FileLines(kOldDataFileLine);
    const auto customerLine = std::find(lines.begin(), lines.end(), "Main Street 1");
    *customerLine = "Main\rStreet 1\r";
    lines[1] = "QTR-\r0022" + kPad;
    ASSERT_EQ(Open(Write("cr.dat", lines)), ParameterFileOpen::Opened);
    EXPECT_EQ(customer.texts[1], "MainStreet 1");
    EXPECT_EQ(data.fileIdentity.deviceType, "QTR-0022");
    const txt::Refusable<void> written =
        SaveParameterFile((folder / "saved.dat").string(), FileSource(), customer);
    ASSERT_TRUE(written) << written.Why().reason;
    const CustomerData opened = customer;
    customer = CustomerData{};
    ASSERT_EQ(Open(folder / "saved.dat"), ParameterFileOpen::Opened);
    EXPECT_EQ(customer.texts, opened.texts);
    EXPECT_EQ(data.fileIdentity.deviceType, "QTR-0022");
}

// "-1" in the menu column marks an opened group. Index 11 is the first line after [PARAMETER
// SETS].
TEST_F(ParameterFileTest, AnOpenedGroupIsSavedAsItsClosedHeading) {
    ASSERT_EQ(Open(Write("old.dat", FileLines(kOldDataFileLine))), ParameterFileOpen::Opened);
    data.file.table.SetCell(0, 1, "-1");
    const auto lines = ComposeParameterFile(FileSource(), customer);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[11], "+1;Motor data;;;;;;;;");
}

// The count of names comes first, then the names, then empty fields.
TEST_F(ParameterFileTest, DataFileLineForms) {
    EXPECT_EQ(DataFileLine({"a.csv", "b.csv"}, false), "2;a.csv;b.csv;;;;;;;;;;");
    EXPECT_EQ(DataFileLine({"/opt/QTRV4.10.csv"}, true), "1;/opt/QTRV4.10.csv;;;;;;;;;");
    EXPECT_EQ(DataFileLine({}, false), "0;;;;;;;;;;");
}

// With no source, the composed text is the customer heading plus the ten texts, eleven lines in
// all. CR and LF are removed from every text, so each text stays on its own line.
TEST_F(ParameterFileTest, WithoutASourceOnlyTheCustomerDataAreWritten) {
    customer.texts[1] = "Main\r\nStreet\n1";  // a pasted line break would shift the block
    const auto lines = ComposeParameterFile(std::nullopt, customer);
    ASSERT_TRUE(lines);
    Lines expected = {"[CUSTOMER DATA]" + kPad, "", "MainStreet1"};
    expected.resize(11);
    EXPECT_EQ(*lines, expected);
}

// A text one character over kParameterFileLineLimit is refused, and the reason names 499. The old
// file keeps its bytes, and a text exactly at the limit is saved.
TEST_F(ParameterFileTest, RefusedSaveKeepsTheOldFile) {
    const fs::path target = Write("kept.dat", {"old contents"});
    customer.texts[3] = std::string(kParameterFileLineLimit + 1, 'x');
    const txt::Refusable<void> tooLong = SaveParameterFile(target.string(), std::nullopt, customer);
    ASSERT_FALSE(tooLong);
    EXPECT_NE(tooLong.Why().reason.find("longer than 499"), std::string::npos)
        << tooLong.Why().reason;
    EXPECT_EQ(FileBytes(target), "old contents\r\n");

    customer.texts[3] = std::string(kParameterFileLineLimit, 'x');  // at the limit: saved
    EXPECT_TRUE(SaveParameterFile(target.string(), std::nullopt, customer));

    // A target whose folder does not exist is refused with a reason, and no file is made.
    const fs::path noFolder = folder / "missing" / "x.dat";
    const txt::Refusable<void> unwritten =
        SaveParameterFile(noFolder.string(), std::nullopt, customer);
    ASSERT_FALSE(unwritten);
    EXPECT_EQ(unwritten.Why().reason,
              "Could not write " + noFolder.string() + ". The file was not saved.");
    EXPECT_FALSE(fs::exists(noFolder));
}

// good.dat is opened first. Each refused case must leave its identity, the table value "3,0" and
// the customer texts unchanged, with exactly one message.
TEST_F(ParameterFileTest, RefusedFilesChangeNothing) {
    ASSERT_EQ(Open(Write("good.dat", FileLines(kOldDataFileLine))), ParameterFileOpen::Opened);
    const ParameterData before = data;
    const CustomerData customerBefore = customer;

    Lines longLine = FileLines(kOldDataFileLine);
    longLine[12] += std::string(kParameterFileLineLimit, '0');
    Lines noVersion = FileLines(kOldDataFileLine);
    // Removes the version section heading, the version and the padding line after it.
    noVersion.erase(noVersion.begin() + 6, noVersion.begin() + 9);
    Lines dataFileLate = FileLines(kOldDataFileLine);
    dataFileLate.insert(dataFileLate.begin() + 11,
                        {"[DATA FILE]" + kPad, "1;QTRV4.10.csv;" + kPad});
    Lines versionTaken = FileLines(kOldDataFileLine);
    // Removes the data file line and its padding, so the [DATA FILE] heading is followed by
    // [SOFTWARE VERSION].
    versionTaken.erase(versionTaken.begin() + 4, versionTaken.begin() + 6);
    struct Case {
        const char* name;
        Lines lines;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"long line", longLine, "Line 13 of"},
        {"dot-dot name", FileLines("1;C:\\Drive\\..;" + kPad), "names no file"},
        {"dot name", FileLines("1;.;" + kPad), "names no file"},
        {"empty name", FileLines("2;QTRV4.10.csv;;" + kPad), "names no file"},
        {"folder only", FileLines("1;C:\\Drive\\;" + kPad), "names no file"},
        {"malformed count", FileLines("1,5x;QTRV4.10.csv;" + kPad), "is not a number"},
        {"no version section", noVersion, "is not a parameter file"},
        // The data file section takes the next line, a section line too.
        {"version section taken as the data file line", versionTaken, "is not a parameter file"},
        {"data file section behind the version", dataFileLate, "Line 12 of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        EXPECT_EQ(Open(Write("refused.dat", c.lines)), ParameterFileOpen::NotRead);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(c.message), std::string::npos) << host.messages[0];
        EXPECT_EQ(data.fileIdentity.fileName, before.fileIdentity.fileName);
        EXPECT_EQ(data.fileIdentity.dataFiles, before.fileIdentity.dataFiles);
        EXPECT_EQ(data.file.table.Cell(4, 2), "3,0");
        EXPECT_EQ(customer.texts, customerBefore.texts);
    }

    host.messages.clear();
    // An absent file gets a message of its own and is not read.
    EXPECT_EQ(Open(folder / "absent.dat"), ParameterFileOpen::NotRead);
    EXPECT_EQ(host.messages, Lines{"Could not open " + (folder / "absent.dat").string()});
}

// A data file with no description in the program folder clears the identity and leaves a table of
// two empty rows. The customer texts are left as they were.
TEST_F(ParameterFileTest, MissingDescriptionEmptiesTheFileSource) {
    ASSERT_EQ(Open(Write("good.dat", FileLines(kOldDataFileLine))), ParameterFileOpen::Opened);
    customer.texts[0] = "kept";

    EXPECT_EQ(Open(Write("other.dat", FileLines("1;C:\\Drive\\ZZZV1P00.csv;" + kPad))),
              ParameterFileOpen::DescriptionMissing);
    // The 'P' rule turns ZZZV1P00 into the ZZZV1.00.csv that was searched for. The context reports
    // it, not the host.
    EXPECT_EQ(context.messages, Lines{"File not found  " + (folder / "ZZZV1.00.csv").string()});
    const FileIdentity& identity = data.fileIdentity;
    EXPECT_EQ(identity.fileName, "");
    EXPECT_EQ(identity.deviceType, "");
    EXPECT_EQ(identity.softwareVersion, "");
    EXPECT_TRUE(identity.dataFiles.empty());
    EXPECT_EQ(data.file.table.RowCount(), 2);
    EXPECT_EQ(Row(1), "||||||||||||");
    EXPECT_EQ(customer.texts[0], "kept");
}

TEST_F(ParameterFileTest, CountsAreBoundedByWhatTheFileHolds) {
    // Five data files announced, one named; a file cut short inside its customer data.
    Lines lines = FileLines("5;QTRV4.10.csv");
    // Leaves 19 lines, which end at the first customer text.
    lines.resize(lines.size() - 11);
    ASSERT_EQ(Open(Write("short.dat", lines)), ParameterFileOpen::Opened);
    EXPECT_EQ(data.fileIdentity.dataFiles, Lines{(folder / "QTRV4.10.csv").string()});
    EXPECT_EQ(customer.texts[0], "Lift Ltd; Works 2");
    EXPECT_EQ(customer.texts[1], "");
    EXPECT_EQ(data.fileIdentity.printSetCount, "4");
}

// Only the file name is kept, with either separator, and it is matched in the program folder
// whatever its case. 'P' stands for the version's '.'.
TEST_F(ParameterFileTest, DataFilesAreFoundInTheProgramDirectoryOnly) {
    WriteBytes(folder / "ABC1P05.csv", "");
    WriteBytes(folder / "XYZ2.07.csv", "");
    const std::string dir = folder.string();
    struct Case {
        const char* name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"C:\\Drive\\ABC1P05.csv", dir + "/ABC1P05.csv"},  // exists as written
        {"/elsewhere/abc1p05.CSV", dir + "/ABC1P05.csv"},  // any case
        {"C:\\Drive\\XYZ2P07.csv", dir + "/XYZ2.07.csv"},  // 'P' for the version's '.'
        {"D:\\NEW9P99.csv", dir + "/NEW9.99.csv"},         // neither exists: the '.' form
        {"..\\secret\\Pa.csv", dir + "/Pa.csv"},           // too short for the 'P' rule
        {"P.csv", dir + "/P.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataFileInProgramDirectory(c.name, dir), c.expected) << c.name;
    // Empty, dot, dot-dot, folder-only and blank names give no file.
    for (const char* name : {"", ".", "..", "C:\\Drive\\", "a/..", " "})
        EXPECT_EQ(DataFileInProgramDirectory(name, dir), std::nullopt) << '"' << name << '"';
}

}  // namespace
}  // namespace pultrix
