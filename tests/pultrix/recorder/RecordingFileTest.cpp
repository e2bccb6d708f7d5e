// The recording file's field helpers and the header a new recording starts with.

#include <gtest/gtest.h>

#include "pultrix/recorder/RecordingFile.h"

namespace {

// Fields are counted from 1 and split at ';'. An empty field (the fourth here) or one past the
// last (the ninth) reads as a single space, and a line without ';' is its own first field.
TEST(RecordingFileTest, RecordFieldReadsBlankForEmptyAndMissingFields) {
    const std::string line = "12:00:05,5;1;1,25;;7;";
    EXPECT_EQ(pultrix::RecordField(line, 1), "12:00:05,5");
    EXPECT_EQ(pultrix::RecordField(line, 3), "1,25");
    EXPECT_EQ(pultrix::RecordField(line, 4), " ");
    EXPECT_EQ(pultrix::RecordField(line, 9), " ");
    EXPECT_EQ(pultrix::RecordField("whole", 1), "whole");
    EXPECT_EQ(pultrix::RecordField("a;b", 5), " ");
}

// Both '\' and '/' count as separators; a bare name without either gives an empty result, not the
// name itself.
TEST(RecordingFileTest, FileNamePartIsTheNameAfterTheLastSeparator) {
    EXPECT_EQ(pultrix::FileNamePart("C:\\Drives\\QTRV4.10.csv"), "QTRV4.10.csv");
    EXPECT_EQ(pultrix::FileNamePart("/opt/drives/QTRV4.10.csv"), "QTRV4.10.csv");
    EXPECT_EQ(pultrix::FileNamePart("QTRV4.10.csv"), "");
    EXPECT_EQ(pultrix::FileNamePart(""), "");
}

// Without modules the header is the date, four unit lines and four heading lines, nine in all.
// With modules, fifteen PEBB lines go between the unit and heading lines, giving 24: index 5 is
// PEBB1 and index 20 is the first heading.
TEST(RecordingFileTest, HeaderOfChannelOneWithAndWithoutModules) {
    std::array<pultrix::RecordingUnit, pultrix::kUnitCount> units;
    // The unit line carries only the file name part of this path.
    units[0] = {"QTR", "QTR-0022", "V4.10", "/opt/drives/QTRV4.10.csv"};
    std::array<pultrix::RecordValueTable, pultrix::kUnitCount> values;
    values[0].SetRowCount(3);
    values[0].SetCell(pultrix::kRecDescription, 1, "Speed");
    values[0].SetCell(pultrix::kRecDescription, 2, "Current");
    pultrix::PebbTable pebb;
    pebb.modules[0].typeText = "M1";
    pebb.modules[0].buildText = "B7";

    const auto plain = pultrix::RecordingHeader("14.12.2026", units, false, pebb, values);
    const std::vector<std::string> expected = {
        "14.12.2026",   "1;QTR;QTR-0022;V4.10;QTRV4.10.csv;", "2;;;;;",        "3;;;;;",
        "4;;;;;",       "Time ;Unit 1;Speed ;Current ;",      "Time ;Unit 2;", "Time ;Unit 3;",
        "Time ;Unit 4;"};
    EXPECT_EQ(plain, expected);

    const auto withModules = pultrix::RecordingHeader("14.12.2026", units, true, pebb, values);
    ASSERT_EQ(withModules.size(), 24u);
    EXPECT_EQ(withModules[5], "PEBB1;M1;B7;");
    EXPECT_EQ(withModules[6], "PEBB2;;;");
    EXPECT_EQ(withModules[19], "PEBB15;;;");
    EXPECT_EQ(withModules[20], "Time ;Unit 1;Speed ;Current ;");
}

}  // namespace
