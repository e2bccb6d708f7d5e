// What the read-back of an on-line write asks the program where the drive keeps other registers
// than those written: the row's one reading decides whether they show the value written.

#include "ShellFixture.h"
#include "tests/pultrix/parameters/DescriptionLine.h"

namespace {

using pultrix::testing::DescriptionLine;

class OnlineReadBackTest : public shelltest::ShellFixture {};

// A special value's text is confirmed by another word of that text; a number is not confirmed by
// its register times the gain, which reads as another value.
TEST_F(OnlineReadBackTest, OtherRegistersShowTheValueWrittenOnlyByTheRowsReading) {
    pultrix::PultrixProgram& p = Start();
    p.Parameters.connected.descriptions.lines = {
        "[PARAMETER SETS]",
        DescriptionLine({{1, "40901"}, {2, "9.02"}, {3, "2"}, {4, "1"}, {15, "Y"}, {16, "Y"}}),
        "*English;Start limit;Off;Auto",
        DescriptionLine({{1, "40920"}, {2, "9.20"}, {3, "0"}, {4, "1"}, {12, "10"}, {21, "1"}}),
        "*English;Rated current"};
    comm::OnlineWriteRequest request;
    request.registers = 1;
    request.row = 1;
    request.value = "0";
    EXPECT_TRUE(p.Editing.ReadsAsWritten(request, {65535}));   // -0,1: "Off" as 0 is
    EXPECT_FALSE(p.Editing.ReadsAsWritten(request, {34815}));  // "Auto"
    request.row = 2;
    request.value = "125";
    EXPECT_TRUE(p.Editing.ReadsAsWritten(request, {125}));
    EXPECT_FALSE(p.Editing.ReadsAsWritten(request, {1250}));
    EXPECT_FALSE(p.Editing.ReadsAsWritten(request, {125, 0}));
}

}  // namespace
