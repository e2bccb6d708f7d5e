/*
 * Tests the helpers that turn a description list and a parameter table into register transfers.
 * NextRequest reads the row a TransferCursor points at and yields the next read or write request
 * with the set's offset added. AdvanceSet moves the cursor through the sets and rows, and
 * ImportEndRow finds the last read row. ExportDataText joins the table's format values for a
 * request's registers and reports completeness, factory registers, the first missing register and
 * every refused value. SingleWriteFailureTexts describes a failed single write.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text/ConvertError.h"
#include "pultrix/description/CodedNumberMask.h"
#include "pultrix/parameters/TransferRequests.h"
#include "tests/pultrix/parameters/DescriptionLine.h"

namespace pultrix {
namespace {

using Rows = std::vector<std::string>;

// Read rows give the reference, the menu and Y (one set) or N (one per set); write rows give the
// same after five leading fields, with S or P, an order and the register count. The last argument
// is the distance between sets: set C adds 2 times 250, so 40010 becomes 40510, and set D turns
// 40020 into 40770.
TEST(NextRequestTest, ReadsEitherPartWithTheSetOffset) {
    // A coded reference is C followed by the address XORed with CodedNumberMask; in set B it reads
    // 40010 plus 250, which is 40260.
    const std::string coded = "C" + std::to_string(40010 ^ CodedNumberMask());
    struct Case {
        const char* name;
        char direction;
        Rows list;
        TransferCursor cursor;
        int reference, registers;
        const char* menu;
        // A per-set row reached with letter 0 starts at A, and a write walk stops on the first row
        // whose order is not 0.
        TransferCursor after;
    };
    const Case cases[] = {
        {"read, one set", 'R', {"40010;1.01;Y;1;1;"}, {1, 0}, 40010, 1, "1.01", {1, 0}},
        {"read, per set starts at A",
         'R',
         {"40010;1.01;N;2;2;"},
         {1, 0},
         40010,
         2,
         "1.01",
         {1, 'A'}},
        {"read, set C", 'R', {"40010;1.01;N;1;1;"}, {1, 'C'}, 40510, 1, "1.01", {1, 'C'}},
        {"read, coded reference",
         'R',
         {coded + ";1.01;N;1;1;"},
         {1, 'B'},
         40260,
         1,
         "1.01",
         {1, 'B'}},
        {"write, one value", 'W', {"0;0;0;0;0;40020;2.01;S;1;3"}, {1, 0}, 40020, 3, "2.01", {1, 0}},
        {"write, per set at D",
         'W',
         {"0;0;0;0;0;40020;2.01;P;1;1"},
         {1, 'D'},
         40770,
         1,
         "2.01",
         {1, 'D'}},
        {"write, rows of order 0 passed",
         'W',
         {"0;0;0;0;0;40001;9.01;P;0;1", "0;0;0;0;0;40001;9.02;P;0;1", "0;0;0;0;0;40030;3.01;S;2;1"},
         {1, 0},
         40030,
         1,
         "3.01",
         {3, 0}},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy, since NextRequest moves the cursor it is given.
        TransferCursor cursor = c.cursor;
        const auto request = NextRequest(c.direction, c.list, cursor, 250);
        ASSERT_TRUE(request) << c.name;
        EXPECT_EQ(request->reference, c.reference) << c.name;
        EXPECT_EQ(request->registers, c.registers) << c.name;
        EXPECT_EQ(request->menu, c.menu) << c.name;
        EXPECT_EQ(cursor.row, c.after.row) << c.name;
        EXPECT_EQ(cursor.setLetter, c.after.setLetter) << c.name;
    }
}

TEST(NextRequestTest, StopsAtTheListEnd) {
    // Rows count from 1, so row 2 lies past this one-row list.
    TransferCursor cursor{2, 0};
    EXPECT_FALSE(NextRequest('R', {"40010;1.01;Y;1;1;"}, cursor, 250));
    // The walk over unwritten rows ends at the last row.
    cursor = {1, 0};
    EXPECT_FALSE(NextRequest('W', {"0;0;0;0;0;40001;9.01;P;0;1"}, cursor, 250));
    EXPECT_EQ(cursor.row, 2);
    // Row 0 comes before the first row and gives no request either.
    cursor = {0, 0};
    EXPECT_FALSE(NextRequest('R', {"40010;1.01;Y;1;1;"}, cursor, 250));
    cursor = {1, 0};
    // A reference that does not convert raises EConvertError instead of yielding no request.
    EXPECT_THROW(NextRequest('R', {"4,5x;1.01;Y;1;1;"}, cursor, 250), txt::EConvertError);
}

// Five steps from row 1 at A: B, C and D on row 1, then row 2 with letter 0 (shown as '-'), then
// straight on to row 3, because a letter of 0 moves the row at once.
TEST(NextRequestTest, SetsAdvanceAToDThenTheRow) {
    TransferCursor cursor{1, 'A'};
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        seen += cursor.setLetter ? cursor.setLetter : '-';
        AdvanceSet(cursor);
    }
    EXPECT_EQ(seen, "ABCD-");
    EXPECT_EQ(cursor.row, 3);
}

// The result is the 1-based number of the last read row, the one before the first row that begins
// with "0". A one-row list and an empty list both give 1.
TEST(ImportEndRowTest, EveryReadRowIsReadAndOneRowIsNoDivisor) {
    EXPECT_EQ(ImportEndRow({{"40001;1;Y;1;1;", "40002;2;Y;1;1;", "0;0;0;0;0;40001;1;S;1;1"}}), 2);
    // No row begins with "0": the last row is read too.
    EXPECT_EQ(ImportEndRow({{"40001;1;Y;1;1;", "40002;2;Y;1;1;", "40003;3;Y;1;1;"}}), 3);
    EXPECT_EQ(ImportEndRow({{"40001;1;Y;1;1;"}}), 1);
    EXPECT_EQ(ImportEndRow({}), 1);
}

// A description of three parameters and its table: 1.01 at 40010, the coded 1.02 at 40011, the
// three-register 1.03 at 40012 (a factory parameter).
ParameterSourceData Source() {
    // Builds 26 fields, each followed by ';', with only the address, the menu and the factory flag
    // filled in.
    auto line = [](const std::string& address, const std::string& menu,
                   const std::string& factory) {
        std::vector<std::string> fields(26, "");
        fields[0] = address;
        fields[1] = menu;
        fields[14] = factory;  // logical 14 is physical 15
        std::string text;
        for (const auto& f : fields)
            text += f + ";";
        return text;
    };
    // Each data line is followed by its name line. 1.02's address is coded, so it only lands at
    // 40011 if the reader decodes it.
    ParameterSourceData source;
    source.descriptions.lines = {
        "[PARAMETER SETS]", line("40010", "1.01", "N"),
        "*English;Speed",   line("C" + std::to_string(40011 ^ CodedNumberMask()), "1.02", "N"),
        "*English;Ramp",    line("40012", "1.03", "Y"),
        "*English;Clock",
    };
    ParameterTable& table = source.table;
    table.SetRowCount(4);
    const Rows menus = {" 1.01", " 1.02", " 1.03"};
    const Rows names = {"Speed", "Ramp", "Clock"};
    // Rows 1 to 3 hold the menu, name and unit in columns 0 to 2 and the set A and B format values
    // in columns 8 and 9. "12:30:5" fills 1.03's three registers.
    const Rows formatA = {"1500", "-20", "12:30:5"};
    const Rows formatB = {"1400", "30", "1:2:3"};
    for (int r = 1; r <= 3; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        table.SetCell(0, r, menus[i]);
        table.SetCell(1, r, names[i]);
        table.SetCell(2, r, "rpm");
        table.SetCell(8, r, formatA[i]);
        table.SetCell(9, r, formatB[i]);
    }
    return source;
}

// Five registers from 40010 cover 1.01, 1.02 and the three of 1.03, read from column 8 when no set
// is given. 40260 in set B with offset 250 is 40010 again, read from column 9. 40013 starts inside
// 1.03, and six registers run one past 1.03, so both of these give empty text. The status names
// the last parameter reached.
TEST(ExportDataTest, JoinsTheFormatValuesOfTheRequestsRegisters) {
    const ParameterSourceData source = Source();
    struct Case {
        TransferRequest request;
        char set;
        std::int32_t offset;
        bool complete;
        const char* text;
        const char* status;
    };
    const Case cases[] = {
        {{40010, 5, "1.01"}, 0, 0, true, "1500;-20;12:30:5;", " 1.03 Clock"},
        {{40260, 2, "1.01"}, 'B', 250, true, "1400;30;", " 1.02 Ramp"},
        {{40012, 3, "1.03"}, 'A', 0, true, "12:30:5;", " 1.03 Clock"},
        {{40013, 1, "1.04"}, 0, 0, false, "", ""},
        {{40010, 6, "1.01"}, 0, 0, false, "", " 1.03 Clock"},
    };
    for (const Case& c : cases) {
        const ExportData data = ExportDataText(source, c.request, c.set, c.offset);
        EXPECT_EQ(data.complete, c.complete) << c.request.reference;
        EXPECT_EQ(data.text, c.text) << c.request.reference;
        if (c.complete) {
            EXPECT_EQ(data.statusText, c.status);
        }
    }
    // The first register no parameter covers: 40010 plus the five registers of 1.01 to 1.03 is
    // 40015.
    EXPECT_EQ(ExportDataText(source, {40010, 6, "1.01"}, 0, 0).missingRegister, 40015);
}

TEST(ExportDataTest, FactoryRegistersAndSingleWriteTexts) {
    // Register by register: the three of the factory parameter 1.03 behind 1.01 and 1.02.
    const ParameterSourceData source = Source();
    // Each register of the request gets one flag: 1.01 and 1.02 are not factory parameters, while
    // every register of 1.03 is.
    EXPECT_EQ(ExportDataText(source, {40010, 5, "1.01"}, 0, 0).factory,
              (std::vector<bool>{false, false, true, true, true}));
    // Two registers from 40011 reach the coded 1.02 and then the first register of 1.03.
    EXPECT_EQ(ExportDataText(source, {40011, 2, "1.02"}, 0, 0).factory,
              (std::vector<bool>{false, true}));

    ParameterSourceData shown = Source();
    shown.table.SetCell(5, 2, "3,0");
    // The failed write is described by set B's shown column 5, the unit from column 2 and the menu
    // without its leading blank, not by the sent value 30.
    const SingleWriteTexts coded = SingleWriteFailureTexts(shown, 40011, 'B', 30);
    EXPECT_EQ(coded.menu, "1.02");
    EXPECT_EQ(coded.value, "3,0");
    EXPECT_EQ(coded.unit, "rpm");
    // No shown value: the register value that was sent, unsigned.
    EXPECT_EQ(SingleWriteFailureTexts(shown, 40010, 'A', 65516).value, "65516");
}

// A value of several registers shown with a separator of its own ("192.168.0.1") fills as many
// registers as it has values, so the parameters after it keep their registers.
TEST(ExportDataTest, AValueStepsOverTheSeparatorItIsShownWith) {
    auto line = [](const char* address, const char* menu, const char* separator,
                   const char* registers) {
        // A data line in the order of the columns of a device file.
        return std::string(address) + ";" + menu + ";1;0;1;" + registers + ";;;;;;;1;;;;;;;;0;;N;" +
               separator + ";" + registers + ";N";
    };
    ParameterSourceData source;
    source.descriptions.lines = {"[PARAMETER SETS]", line("40213", "3.11", ".", "4"),
                                 "*English;IP address", line("40217", "3.12", " ", "1"),
                                 "*English;Port"};
    ParameterTable& table = source.table;
    table.SetRowCount(3);
    table.SetCell(0, 1, " 3.11");
    table.SetCell(8, 1, "192.168.0.1");
    table.SetCell(0, 2, " 3.12");
    table.SetCell(8, 2, "502");
    // 3.11's four dotted parts take 40213 to 40216 and 3.12 takes 40217, so five registers hold
    // both values.
    const ExportData data = ExportDataText(source, {40213, 5, "3.11"}, 0, 0);
    EXPECT_TRUE(data.complete) << data.missingRegister;
    EXPECT_EQ(data.text, "192.168.0.1;502;");
    EXPECT_EQ(data.factory.size(), 5u);
}

// A value of more registers than its row's given count writes none of them and leaves the rows
// after it their registers; a row without a count fills the registers its value holds. A time
// of more parts than its three registers is no time of the row.
TEST(ExportDataTest, AValueOfMoreRegistersThanItsGivenCountIsRefusedAlone) {
    // 1.01 is given one register, 1.02 none, 1.04 is a time of three and 1.07 has one. The gap
    // from 40002 to 40004 leaves 1.02 the two registers that "8:9" fills.
    ParameterSourceData source;
    source.descriptions.lines = {
        "[PARAMETER SETS]",  "40001;1.01;1;0;1;7;0;65535;0;;;;1;;;;;;;N;0;;N;;1;N",
        "*English;Given",    "40002;1.02;1;0;1;x;0;65535;0;;;;1;;;;;;;N;0;;N;;;N",
        "*English;Blank",    "40004;1.04;1;0;1;x;0;65535;0:00:00;;;;1;;;;;;;T;0;;N;;3;N",
        "*English;Run time", "40007;1.07;1;0;1;x;0;65535;0;;;;1;;;;;;;N;0;;N;;1;N",
        "*English;After",
    };
    const Rows menus = {" 1.01", " 1.02", " 1.04", " 1.07"};
    const Rows values = {"5:7", "8:9", "1:02:03:04", "4"};
    ParameterTable& table = source.table;
    table.SetRowCount(5);
    for (std::size_t i = 0; i < menus.size(); ++i) {
        table.SetCell(0, static_cast<int>(i) + 1, menus[i]);
        table.SetCell(8, static_cast<int>(i) + 1, values[i]);
    }
    // Seven registers from 40001: "5:7" needs two of 1.01's one, and "1:02:03:04" needs four of
    // 1.04's three. Each of those registers goes out as "-", while 1.02's two go out as the single
    // item "8:9". firstRegister counts from the request's start: 40004 minus 40001 is 3.
    const ExportData data = ExportDataText(source, {40001, 7, "1.01"}, 0, 0);
    EXPECT_TRUE(data.complete) << data.missingRegister;
    EXPECT_EQ(data.text, "-;8:9;-;-;-;4;");
    ASSERT_EQ(data.refused.size(), 2u);
    EXPECT_EQ(data.refused[0].menu, "1.01");
    EXPECT_EQ(data.refused[0].registers, 1);
    EXPECT_EQ(data.refused[0].reason, "The value \"5:7\" of 1.01 holds 2 registers, its row 1");
    EXPECT_EQ(data.refused[1].menu, "1.04");
    EXPECT_EQ(data.refused[1].firstRegister, 3);
    EXPECT_EQ(data.refused[1].registers, 3);
}

// A value's items are counted as the data text cuts them, at ';', ':', '.' and blanks: a value of
// one register written with a point, a blank or a separator at its end, or a value of more
// register words than its row, is refused by name, and the values beside it in the request keep
// their own registers.
TEST(ExportDataTest, AValueIsCountedAsTheDataTextCutsIt) {
    // The separator field is empty for the 9.0x rows and ':' for the 8.0x rows, and the register
    // count appears twice.
    auto line = [](const char* address, const char* menu, const char* separator,
                   const char* registers) {
        return std::string(address) + ";" + menu + ";1;0;1;" + registers +
               ";0;65535;0;;;;100;;;;;;;U_Int;1;;N;" + separator + ";" + registers + ";N";
    };
    ParameterSourceData source;
    source.descriptions.lines = {"[PARAMETER SETS]",   line("40001", "9.04", "", "1"),
                                 "*English;Before",    line("40002", "9.05", "", "1"),
                                 "*English;Value",     line("40003", "9.06", "", "1"),
                                 "*English;After",     line("40011", "8.01", ":", "2"),
                                 "*English;Two words", line("40013", "8.02", ":", "6"),
                                 "*English;Six words"};
    ParameterTable& table = source.table;
    table.SetRowCount(6);
    const Rows menus = {" 9.04", " 9.05", " 9.06", " 8.01", " 8.02"};
    for (std::size_t i = 0; i < menus.size(); ++i)
        table.SetCell(0, static_cast<int>(i) + 1, menus[i]);
    // The values 4 and 6 sit either side of the case's row 2, so refusing 9.05 shows as the middle
    // "-" of "4;-;6;".
    table.SetCell(8, 1, "4");
    table.SetCell(8, 3, "6");
    struct Case {
        int row;
        TransferRequest request;
        const char* value;
        const char* text;
        const char* reason;  // "" for a value that holds no register value
    };
    // In a one-register row, a point or blank inside the value makes two items and is refused by
    // name. A trailing ';' or ':' or a leading blank is refused with an empty reason. 8.01's "5.7"
    // fills its two registers as one item, but "6.4:3.4" cuts into four, and six pointed values
    // cut into twelve.
    const Case cases[] = {
        {2,
         {40001, 3, "9.04"},
         "5.7",
         "4;-;6;",
         "The value \"5.7\" of 9.05 holds 2 registers, its row 1"},
        {2,
         {40001, 3, "9.04"},
         "5 7",
         "4;-;6;",
         "The value \"5 7\" of 9.05 holds 2 registers, its row 1"},
        {2,
         {40001, 3, "9.04"},
         "12.5",
         "4;-;6;",
         "The value \"12.5\" of 9.05 holds 2 registers, its row 1"},
        {2, {40001, 3, "9.04"}, "5;", "4;-;6;", ""},
        {2, {40001, 3, "9.04"}, "5:", "4;-;6;", ""},
        {2, {40001, 3, "9.04"}, " 5", "4;-;6;", ""},
        {2, {40001, 3, "9.04"}, "5", "4;5;6;", nullptr},
        {4,
         {40011, 2, "8.01"},
         "5.7.9",
         "-;-;",
         "The value \"5.7.9\" of 8.01 holds 3 registers, its row 2"},
        {4,
         {40011, 2, "8.01"},
         "6.4:3.4",
         "-;-;",
         "The value \"6.4:3.4\" of 8.01 holds 4 registers, its row 2"},
        {4, {40011, 2, "8.01"}, "5.7", "5.7;", nullptr},
        {5,
         {40013, 6, "8.02"},
         "0.572:0.948:0.953:0.507:0.227:0.200",
         "-;-;-;-;-;-;",
         "The value \"0.572:0.948:0.953:0.507:0.227:0.200\" of 8.02 holds 12 registers, its row 6"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so one case's value never reaches the next.
        ParameterSourceData written = source;
        written.table.SetCell(8, c.row, c.value);
        const ExportData data = ExportDataText(written, c.request, 0, 0);
        EXPECT_TRUE(data.complete) << c.value;
        EXPECT_EQ(data.text, c.text) << c.value;
        // A null reason marks a value that goes out unrefused; an empty reason still expects one
        // refusal.
        if (!c.reason) {
            EXPECT_TRUE(data.refused.empty()) << c.value;
            continue;
        }
        ASSERT_EQ(data.refused.size(), 1u) << c.value;
        EXPECT_EQ(data.refused[0].reason, c.reason) << c.value;
        EXPECT_EQ(data.refused[0].value, c.value);
    }
}

// A value beyond the limit its row's chain gives on the exported table (the member before it in
// the same set, the source's rated current) is refused by its value and that range, and the other
// values of the request go out; a chain that gives no limit (no rating known) keeps the
// description's.
TEST(ExportDataTest, AValueBeyondTheLimitItsChainGivesIsRefusedAlone) {
    // Field 27 names the chain, 28 gives the position in it and 29 the factor; fields 6 and 7 give
    // the description's range of 0 to 1000.
    const auto line = [](const char* address, const char* menu, const char* chain,
                         const char* position, const char* factor) {
        return testing::DescriptionLine({{1, address},
                                         {2, menu},
                                         {3, "0"},
                                         {4, "1"},
                                         {6, "0"},
                                         {7, "1000"},
                                         {12, "1"},
                                         {20, "U_Int"},
                                         {21, "0"},
                                         {25, "1"},
                                         {27, chain},
                                         {28, position},
                                         {29, factor}});
    };
    ParameterSourceData source;
    // 1.02 is the second member of chain Lim, at 0,5 of its head 1.01. 1.03 hangs on Inom, the
    // rated current, with factor 2.
    source.descriptions.lines = {"[PARAMETER SETS]",      line("40101", "1.01", "Lim", "1", ""),
                                 "*English;Head",         line("40102", "1.02", "Lim", "2", "0,5"),
                                 "*English;Member",       line("40103", "1.03", "Inom", "1", "2"),
                                 "*English;Current limit"};
    source.table.SetRowCount(4);
    const Rows menus = {" 1.01", " 1.02", " 1.03"};
    for (std::size_t i = 0; i < menus.size(); ++i)
        source.table.SetCell(0, static_cast<int>(i) + 1, menus[i]);
    // Set A's head 40, set B's 60.
    for (const auto& [column, head] : {std::pair{4, "40"}, std::pair{5, "60"}}) {
        source.table.SetCell(column, 1, head);
        source.table.SetCell(column + 4, 1, head);
    }
    struct Case {
        char set;
        const char* member;
        const char* current;
        const char* ratedCurrent;
        const char* text;
        const char* refusal;  // nullptr: nothing refused
    };
    // Set A's head 40 times 0,5 limits 1.02 to 20, and set B's head 60 limits it to 30. A rated
    // current of 5,6 times 2 gives 1.03 the limit 11. With no rated current ("-"), 1.03 keeps the
    // limit of 1000.
    const Case cases[] = {
        {'A', "20", "11", "5,6", "40;20;11;", nullptr},
        {'A', "21", "11", "5,6", "40;-;11;",
         "The value 21 of 1.02 would show 21, outside its range 0 to 20"},
        {'B', "30", "11", "5,6", "60;30;11;", nullptr},
        {'B', "31", "11", "5,6", "60;-;11;",
         "The value 31 of 1.02 would show 31, outside its range 0 to 30"},
        {'A', "20", "12", "5,6", "40;20;-;",
         "The value 12 of 1.03 would show 12, outside its range 0 to 11"},
        {'A', "20", "1000", "-", "40;20;1000;", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.set) + " " + c.member + " " + c.current);
        ParameterSourceData sent = source;
        // Sets A to D use shown columns 4 to 7, and each format column is four further on.
        const int column = 4 + (c.set - 'A');
        for (const auto& [row, value] : {std::pair{2, c.member}, std::pair{3, c.current}}) {
            sent.table.SetCell(column, row, value);
            sent.table.SetCell(column + 4, row, value);
        }
        SourceRatings ratings;
        ratings.ratedCurrent = c.ratedCurrent;
        // Three registers from 40101 cover 1.01 to 1.03 in the case's set.
        const ExportData data = ExportDataText(sent, {40101, 3, "1.01"}, c.set, 0, {}, ratings);
        ASSERT_TRUE(data.complete);
        EXPECT_EQ(data.text, c.text);
        if (!c.refusal) {
            EXPECT_TRUE(data.refused.empty());
            continue;
        }
        ASSERT_EQ(data.refused.size(), 1u);
        EXPECT_EQ(data.refused[0].reason, c.refusal);
    }
}

}  // namespace
}  // namespace pultrix
