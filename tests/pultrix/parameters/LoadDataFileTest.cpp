/*
 * Tests LoadDataFile, which fills the connected unit's or the parameter file's descriptions,
 * requests and block writes in a ParameterData, the trip texts in a TripTable, and the language
 * fallbacks in a LanguageFallback. The fixture starts every test with channel 1 on automatic
 * selection of QTRV4.10.csv from the records fixtures. Tests then change the selection, the files,
 * the program directory or the language, and call Load one or more times. A failing load is seen
 * through context.messages and context.resetChannels, and by comparing the data with what an
 * earlier successful load left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "tests/pultrix/description/FakeLookupContext.h"
#include "tests/pultrix/description/ScratchFolder.h"

namespace pultrix {
namespace {

using Rows = std::vector<std::string>;
using testing::FakeLookupContext;

class LoadDataFileTest : public ::testing::Test {
  protected:
    // Channel 1 is the only channel set up; the tests read trips.Unit(1) and expect resetChannels
    // to name "1".
    void SetUp() override {
        context.programDirectory = SUITE_FIXTURES "/records";
        context.selection[1] = DeviceFileSelection::Automatic;
        context.deviceFile[1] = context.Fixture("QTRV4.10.csv");
    }

    // The same data, trips and fallback are kept across calls within one test, so a later failing
    // Load can be checked against what the first one filled in.
    bool Load(ParameterSource source) {
        return LoadDataFile(source, context, data, trips, &fallback);
    }

    FakeLookupContext context;
    ParameterData data;
    TripTable trips;
    LanguageFallback fallback;
};

TEST_F(LoadDataFileTest, ConnectedUnitGetsDescriptionsListsAndTripTexts) {
    // 13 lines are the section line plus a data line and a language line for each of the 6
    // parameters.
    ASSERT_TRUE(Load(ParameterSource::Connected));
    const auto& unit = data.connected;
    EXPECT_EQ(unit.descriptions.lines.size(), 13u);
    EXPECT_EQ(unit.descriptions.lines[0], "[PARAMETER SETS]");
    EXPECT_EQ(unit.descriptions.ParameterCount(), 6);
    EXPECT_EQ(unit.descriptions.TextLine(3), "*English;Control source;Remote;Keyboard;Com");
    // The request and block write entries are compared as whole lines, in the order the file gives
    // them.
    EXPECT_EQ(unit.requests.entries,
              (Rows{"40101;1.01;N;2;1;40101;1.01;P;1;1;", "C50843;1.03;N;1;1;40102;1.02;P;1;1;",
                    "40110;1.04;N;2;2;C50843;1.03;P;2;1;", "30050;1.05;Y;1;1;40110;1.04;P;2;2;"}));
    EXPECT_EQ(unit.blockWrites.entries,
              (Rows{"0;0;0;0;0;40101;1.01;P;1;3", "0;0;0;0;0;40110;1.04;P;2;2"}));
    EXPECT_EQ(trips.Unit(1), (TripTexts{"No trip", "Overcurrent", "Overvoltage"}));
    // An exact match of name and version leaves the chosen device file as it was, and the file
    // source's descriptions stay empty.
    EXPECT_EQ(context.deviceFile[1], context.Fixture("QTRV4.10.csv"));
    EXPECT_TRUE(context.messages.empty());
    EXPECT_TRUE(data.file.descriptions.lines.empty());
}

TEST_F(LoadDataFileTest, TextsFollowTheAppliedLanguageWithEnglishAsFallbackPerFile) {
    context.listLanguage = "German";
    ASSERT_TRUE(Load(ParameterSource::Connected));
    EXPECT_EQ(data.connected.descriptions.TextLine(1), "*German;Motordaten");
    // The literal is split after the hexadecimal escape because 'b' is a hexadecimal digit and
    // would otherwise become part of that escape.
    EXPECT_EQ(trips.Unit(1)[1],
              "\xDC"
              "berstrom");

    // Two files by hand: the first has German texts, the second only English ones; its trip
    // section has no German line, and the trip texts come from the last file with the section.
    context.selection[1] = DeviceFileSelection::Manual;
    // The two files are loaded in this order; the section's lines of both end up in one
    // description list.
    context.manualFiles[1] = {context.Fixture("QTRV4.10.csv"), context.Fixture("QTRV4.11.csv")};
    ASSERT_TRUE(Load(ParameterSource::Connected));
    const auto& d = data.connected.descriptions;
    EXPECT_EQ(d.lines.size(), 25u);  // one section line, then 12 parameters
    EXPECT_EQ(d.TextLine(1), "*German;Motordaten");
    EXPECT_EQ(d.TextLine(7), "*English;Motor data");
    EXPECT_TRUE(trips.Unit(1).empty());
    // The requests of both files are kept together: the first file alone gave the four seen in the
    // connected-unit test.
    EXPECT_EQ(data.connected.requests.entries.size(), 8u);
}

TEST_F(LoadDataFileTest, MissingDeviceFileResetsChannelOneAndKeepsTheLoadedData) {
    ASSERT_TRUE(Load(ParameterSource::Connected));
    // A copy is taken here because the failing load below must leave these lines and entries
    // exactly as they are.
    const ParameterSourceData before = data.connected;

    context.deviceFile[1] = context.Fixture("ZZZV1.00.csv");
    EXPECT_FALSE(Load(ParameterSource::Connected));
    EXPECT_EQ(context.messages, Rows{"File not found  "});  // no nearest file: an empty name
    EXPECT_EQ(context.resetChannels, "1");
    // The channel's device file is emptied along with the reset, although the loaded data stays.
    EXPECT_EQ(context.deviceFile[1], "");
    EXPECT_EQ(data.connected.descriptions.lines, before.descriptions.lines);
    EXPECT_EQ(data.connected.requests.entries, before.requests.entries);
}

TEST_F(LoadDataFileTest, NearestVersionIsTakenAndWrittenBack) {
    context.deviceFile[1] = context.Fixture("QTRV4.19.csv");
    ASSERT_TRUE(Load(ParameterSource::Connected));
    // The asked-for version has no file, so the load takes QTRV4.11.csv and stores that path back
    // into the channel's device file.
    EXPECT_EQ(context.deviceFile[1], context.Fixture("QTRV4.11.csv"));
    EXPECT_EQ(data.connected.blockWrites.entries.size(), 2u);
}

TEST_F(LoadDataFileTest, ParameterFileNamesItsDeviceFileFromTypeAndVersion) {
    data.fileIdentity.deviceType = "QTR123";
    data.fileIdentity.softwareVersion = "V4.10";
    // A trip text is set for unit 1 beforehand to show that loading a parameter file fills
    // trips.file and leaves the unit's texts alone.
    trips.Unit(1) = {"kept"};
    ASSERT_TRUE(Load(ParameterSource::File));
    // With no data file named, the name QTRV4.10.csv is built from the file's device type and
    // software version and recorded.
    EXPECT_EQ(data.fileIdentity.dataFiles, Rows{"QTRV4.10.csv"});
    EXPECT_EQ(data.file.descriptions.ParameterCount(), 6);
    EXPECT_EQ(trips.file.size(), 3u);
    EXPECT_EQ(trips.Unit(1), TripTexts{"kept"});

    // A data file named in the identity is used as given; its absence is reported by that name
    // and, unlike a device file, resets no channel.
    data.fileIdentity.dataFiles = {"NOPE.csv"};
    EXPECT_FALSE(Load(ParameterSource::File));
    EXPECT_EQ(context.messages, Rows{"File not found  NOPE.csv"});
    EXPECT_EQ(context.resetChannels, "");
}

TEST_F(LoadDataFileTest, MalformedLinesAreReportedAndChangeNothing) {
    ASSERT_TRUE(Load(ParameterSource::Connected));
    const auto folder = testing::MakeScratchFolder("parameters");
    // Field 5 of the data line is "one", which is not an integer, so the whole file is refused.
    testing::WriteBytes(folder / "QTRV9.00.csv",
                        "[PARAMETER SETS]\r\n"
                        "40101;1.01;1;0;one;1;;;;;;;1;;;;;;;;;;;;1;N\r\n"
                        "*English;Broken\r\n"
                        "[PARAMETER SETS]END\r\n");
    context.programDirectory = folder.string();
    context.deviceFile[1] = context.Fixture("QTRV9.00.csv");
    const auto before = data.connected.descriptions.lines;
    EXPECT_FALSE(Load(ParameterSource::Connected));
    ASSERT_EQ(context.messages.size(), 1u);
    // The message carries both the conversion reason and the menu of the offending line, checked
    // as substrings.
    EXPECT_NE(context.messages[0].find("'one' is not a valid integer value"), std::string::npos);
    EXPECT_NE(context.messages[0].find("menu 1.01"), std::string::npos);
    EXPECT_EQ(data.connected.descriptions.lines, before);
    EXPECT_EQ(context.resetChannels, "");
}

TEST_F(LoadDataFileTest, EmptyLinesAreSkippedAndALastTripLineWithoutEndIsRead) {
    const auto folder = testing::MakeScratchFolder("parameters");
    // The file uses bare LF endings, puts a trip section before the parameter section, holds an
    // empty line inside the section and ends without a newline on a trip section that has no END
    // line.
    testing::WriteBytes(folder / "QTRV9.00.csv",
                        "[TRIP MESSAGES]\n"
                        "/ trip texts first\n"
                        "*English;2;None;Hot\n"
                        "[TRIP MESSAGES]END\n"
                        "[PARAMETER SETS];;\n"
                        "40101;1.01;1;0;1;1;;;;;;;1;;;;;;;;;;;;1;N\n"
                        "\n"
                        "*English;Speed\n"
                        "[PARAMETER SETS]END\n"
                        "[TRIP MESSAGES]\n"
                        "*English;1;Only");
    context.programDirectory = folder.string();
    context.deviceFile[1] = context.Fixture("QTRV9.00.csv");
    ASSERT_TRUE(Load(ParameterSource::Connected));
    // The empty line is dropped, and the section line keeps its trailing semicolons as written.
    EXPECT_EQ(data.connected.descriptions.lines,
              (Rows{"[PARAMETER SETS];;", "40101;1.01;1;0;1;1;;;;;;;1;;;;;;;;;;;;1;N",
                    "*English;Speed"}));
    // Only the later trip section's text is kept; the numeric field before the texts is not one of
    // them.
    EXPECT_EQ(trips.Unit(1), TripTexts{"Only"});
}

TEST_F(LoadDataFileTest, AParameterWithoutALineOfTheLanguageKeepsTheLaterNamesInPlace) {
    const auto folder = testing::MakeScratchFolder("parameters");
    // 1.01 has both languages, 1.02 only English, 1.03 no language line at all and 1.04 only
    // German.
    testing::WriteBytes(folder / "QTRV9.00.csv",
                        "[PARAMETER SETS]\n"
                        "40101;1.01;1;0;1;1;;;;;;;1;;;;;;;;;;;;1;N\n"
                        "*English;Speed\n"
                        "*German;Drehzahl\n"
                        "40102;1.02;1;0;1;1;;;;;;;1;;;;;;;;;;;;1;N\n"
                        "*English;Ramp\n"
                        "40103;1.03;1;0;1;1;;;;;;;1;;;;;;;;;;;;1;N\n"
                        "40104;1.04;1;0;1;1;;;;;;;1;;;;;;;;;;;;1;N\n"
                        "*German;Strom\n"
                        "[PARAMETER SETS]END\n");
    context.programDirectory = folder.string();
    context.deviceFile[1] = context.Fixture("QTRV9.00.csv");
    context.listLanguage = "German";
    ASSERT_TRUE(Load(ParameterSource::Connected));
    const ParameterDescriptions& d = data.connected.descriptions;
    ASSERT_EQ(d.ParameterCount(), 4);
    EXPECT_EQ(d.TextLine(1), "*German;Drehzahl");
    EXPECT_EQ(d.TextLine(2), "*English;Ramp");
    // A parameter with no language line still gets a line of its own, empty after the language
    // tag, so 1.04's text stays at index 4.
    EXPECT_EQ(d.TextLine(3), "*English;");
    EXPECT_EQ(d.TextLine(4), "*German;Strom");
    EXPECT_EQ(CsvField(d.DataLine(4), 2), "1.04");
    // The two fallbacks are reported once, with the first of them.
    EXPECT_EQ(fallback.count, 2);
    EXPECT_EQ(fallback.firstMenu, "1.02");
    EXPECT_EQ(LanguageFallbackLogLine(fallback),
              "2 parameter(s) without a text in the chosen language show their English text "
              "(first: 1.02)");
    // An empty fallback record gives an empty log line, so nothing is logged when every text was
    // found.
    EXPECT_EQ(LanguageFallbackLogLine({}), "");
}

TEST_F(LoadDataFileTest, ManualChoiceWithoutFilesIsAMissingFile) {
    // Manual selection with an empty file list behaves like a missing device file: the message has
    // an empty name and channel 1 is reset.
    context.selection[1] = DeviceFileSelection::Manual;
    EXPECT_FALSE(Load(ParameterSource::Connected));
    EXPECT_EQ(context.messages, Rows{"File not found  "});
    EXPECT_EQ(context.resetChannels, "1");
}

}  // namespace
}  // namespace pultrix
