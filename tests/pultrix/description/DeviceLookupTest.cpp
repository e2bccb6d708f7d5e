/*
 * Tests DeviceLookup, which returns one field of a row in a device description file chosen through
 * the lookup context: a channel's file for Connected, ParameterFileDeviceFile for File, or the
 * file of a pending command's channel. Each test fills a FakeLookupContext, makes the call and
 * checks the returned text plus the recorded messages, channel resets and timer stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLookupContext.h"
#include "pultrix/description/DeviceLookup.h"

namespace {

using pultrix::DeviceFileSelection;
using pultrix::DeviceLookup;
using pultrix::ParameterSource;
using pultrix::testing::FakeLookupContext;
using Messages = std::vector<std::string>;

class DeviceLookupTest : public ::testing::Test {
  protected:
    // Every test starts with channel 1 on QTRV2.23.csv.
    void SetUp() override { context.deviceFile[1] = context.Fixture("QTRV2.23.csv"); }
    FakeLookupContext context;
};

TEST_F(DeviceLookupTest, FindsRowsOfTheConnectedUnitsFile) {
    // digit picks the section, key is matched in field keyField and field n of that row comes
    // back; a missing key, an empty field or a missing section gives one blank, not an empty
    // string.
    const struct {
        char digit;
        const char* key;
        int n;
        int keyField;
        const char* value;
    } cases[] = {
        {'1', "1", 1, 1, "V2,23"},  // every '.' becomes ','
        {'6', "1", 1, 1, "30020"},
        {'6', "1", 2, 1, "30021"},
        {'6', "1", 3, 1, " "},
        {'7', "1", 2, 1, "5,6"},
        {'7', "3", 2, 1, "17,0"},
        {'7', "4", 2, 1, "24,"},  // a value ending in '.' ends in ','
        {'8', "PANEL_TYPE", 1, 1, "INV"},
        {'8', "PANEL_TYPE", 2, 1, " "},
        {'8', "REF_ADDRESS_MAXVALUE", 2, 1, "5000"},
        {'8', "NO_SUCH_KEY", 1, 1, " "},
        {'8', "40001", 0, 2, "FWD_ADDRESS_DATA"},  // the key in field 2
        {'9', "1", 1, 1, "2"},
        {'0', "1", 1, 1, " "},  // no such section
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            DeviceLookup(context, ParameterSource::Connected, c.digit, c.key, c.n, c.keyField),
            c.value)
            << c.digit << " " << c.key << " " << c.n;
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(DeviceLookupTest, TypeTextFollowsTheBrandColumnRule) {
    // Only the exact brand ZEMA gives the ZM- name in fields 1 and 4, and size 2 keeps QTR- even
    // then; fields 2 and 3 ignore the brand.
    const struct {
        const char* brand;
        const char* size;
        int n;
        const char* value;
    } cases[] = {
        {"VALDREX", "1", 1, "QTR-0022"}, {"TARVA", "1", 1, "QTR-0022"},
        {"ZEMA", "1", 1, "ZM-0022"},     {"OTHER", "1", 1, "QTR-0022"},
        {"zema", "1", 1, "QTR-0022"},    {"ZEMA", "2", 1, "QTR-0040"},
        {"ZEMA", "1", 2, "5,6"},         {"ZEMA", "1", 3, "2,2"},
        {"VALDREX", "1", 3, "2,2"},      {"ZEMA", "1", 4, "ZM-0022"},
    };
    for (const auto& c : cases) {
        context.brandKey = c.brand;
        EXPECT_EQ(DeviceLookup(context, ParameterSource::Connected, '7', c.size, c.n), c.value)
            << c.brand << " size " << c.size << " value " << c.n;
    }
}

TEST_F(DeviceLookupTest, KeyInALaterSectionIsStillFound) {
    // A File lookup reads ParameterFileDeviceFile instead of channel 1's file.
    context.parameterFileDeviceFile = context.Fixture("QTRV3P05.csv");
    EXPECT_EQ(DeviceLookup(context, ParameterSource::File, '8', "REF_ADDRESS_MAXVALUE", 2), "6000");
}

TEST_F(DeviceLookupTest, ANameWithoutAFolderIsOpenedInTheProgramDirectory) {
    // A parameter file names its device file bare; the program need not run in its own folder.
    context.parameterFileDeviceFile = "QTRV3P05.csv";
    EXPECT_EQ(DeviceLookup(context, ParameterSource::File, '8', "REF_ADDRESS_MAXVALUE", 2), "6000");
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(DeviceLookupTest, ManualSelectionReadsTheFirstChosenFile) {
    context.selection[1] = DeviceFileSelection::Manual;
    context.firstManualFile[1] = context.Fixture("WSKV1.00.csv");
    EXPECT_EQ(DeviceLookup(context, ParameterSource::Connected, '7', "1", 1), "WSK-0022");
}

TEST_F(DeviceLookupTest, MissingFileOfChannelOneResetsIt) {
    // MessageText(0) ends in a space and one more space precedes the path; without a pending
    // command the send timer keeps running.
    context.deviceFile[1] = context.Fixture("QTRV9.99.csv");
    EXPECT_EQ(DeviceLookup(context, ParameterSource::Connected, '6', "1", 1), "");
    EXPECT_EQ(context.messages, Messages{"File not found  " + context.Fixture("QTRV9.99.csv")});
    EXPECT_EQ(context.resetChannels, "1");
    EXPECT_EQ(context.timerStops, 0);
}

TEST_F(DeviceLookupTest, MissingParameterFileDeviceFileResetsNothing) {
    EXPECT_EQ(DeviceLookup(context, ParameterSource::File, '6', "1", 1), "");
    // No path is set and a File lookup belongs to no channel, so nothing is reset.
    EXPECT_EQ(context.messages, Messages{"File not found  "});
    EXPECT_EQ(context.resetChannels, "");
}

TEST_F(DeviceLookupTest, HandshakeOfAnotherChannelReadsItsResolvedFile) {
    // Command 23 sends even a File lookup to channel 2; the path's folder is dropped, sub-version
    // 01.05 steps down to the 01.03 fixture, and that path is stored back.
    context.pendingCommand = 23;
    context.deviceFile[2] = "C:\\drives\\QTRP2.23-01.05.csv";
    EXPECT_EQ(DeviceLookup(context, ParameterSource::File, '1', "1", 1), "P2,23-01,03");
    EXPECT_EQ(context.deviceFile[2], context.Fixture("QTRP2.23-01.03.csv"));
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(DeviceLookupTest, HandshakeWithoutAFileStopsTheTimerAndResetsTheChannel) {
    // No fixture resolves from QTRP7.01.csv, so channel 3's path is cleared, the message names no
    // path and the timer is stopped once.
    context.pendingCommand = 33;
    context.deviceFile[3] = context.Fixture("QTRP7.01.csv");
    EXPECT_EQ(DeviceLookup(context, ParameterSource::Connected, '6', "1", 1), "");
    EXPECT_EQ(context.deviceFile[3], "");
    EXPECT_EQ(context.messages, Messages{"File not found  "});
    EXPECT_EQ(context.resetChannels, "3");
    EXPECT_EQ(context.timerStops, 1);
}

TEST_F(DeviceLookupTest, HandshakeWithManualSelectionTakesTheChosenFile) {
    context.pendingCommand = 43;
    context.selection[4] = DeviceFileSelection::Manual;
    context.firstManualFile[4] = context.Fixture("WSKV1.00.csv");
    EXPECT_EQ(DeviceLookup(context, ParameterSource::Connected, '1', "1", 1), "V1,00");
    // Emptying the chosen file makes the next handshake lookup fail like a missing file.
    context.firstManualFile[4] = "";
    EXPECT_EQ(DeviceLookup(context, ParameterSource::Connected, '1', "1", 1), "");
    EXPECT_EQ(context.resetChannels, "4");
    EXPECT_EQ(context.timerStops, 1);
}

}  // namespace
