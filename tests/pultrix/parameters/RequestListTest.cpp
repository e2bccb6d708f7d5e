/*
 * Tests three request-list functions. BuildRequestList turns description data lines into entries
 * that pair a read group (address; menu; N or Y; read count; register count) with a write group
 * (address; menu; P or S; write order; register count). ImportEntryCount counts the entries an
 * import uses. BuildBlockWriteList merges the write groups of a request list into block writes.
 * The failure test expects a txt::EConvertError whose message names the line's menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/ConvertError.h"
#include "pultrix/parameters/RequestList.h"

namespace pultrix {
namespace {

using Rows = std::vector<std::string>;

// A data line with the fields the request lists read: physical 1 address, 2 menu, 5 write
// order, 6 read count, 25 register count, 26 one value for all sets.
std::string DataLine(const std::string& address, const std::string& menu,
                     const std::string& writeOrder, const std::string& readCount,
                     const std::string& registers = "1", const std::string& oneValue = "N") {
    // Physical field n sits at index n-1. Fields that are not given stay empty.
    std::vector<std::string> fields(26);
    fields[0] = address;
    fields[1] = menu;
    fields[4] = writeOrder;
    fields[5] = readCount;
    fields[24] = registers;
    fields[25] = oneValue;
    std::string line;
    for (const auto& f : fields)
        line += f + ";";
    // This drops the final ';', so the line has 25 separators and no trailing empty field.
    line.pop_back();
    return line;
}

ParameterDescriptions Describe(const Rows& dataLines) {
    ParameterDescriptions d{{"[PARAMETER SETS]"}};
    for (const auto& line : dataLines) {
        d.lines.push_back(line);
        // The text line is named after the address, the text before the first ';'. An empty
        // address gives "name of ".
        d.lines.push_back("*English;name of " + line.substr(0, line.find(';')));
    }
    return d;
}

// A request list entry that carries only a write group.
std::string WriteOnly(const std::string& address, const std::string& letter,
                      const std::string& order, const std::string& count) {
    // Five "0" fields stand for an empty read group. The menu is "m" plus the address, so each
    // block's first entry can be told apart.
    return "0;0;0;0;0;" + address + ";m" + address + ";" + letter + ";" + order + ";" + count + ";";
}

// Reads keep data-line order, and writes are sorted by write order and paired with reads by
// position. In the first case, reads 100 (count 1) and 300 (count 2) fill entries one and two,
// because 200 reads "x". The writes 200 (order 1) and 100 (order 2) join them in that order. An
// empty address or read count shows as a single space.
TEST(RequestList, DescriptionLinesGiveReadAndWriteGroups) {
    const struct {
        const char* name;
        Rows lines;
        Rows entries;
    } cases[] = {
        {"read and write groups of different parameters share an entry",
         {DataLine("100", "A", "2", "1"), DataLine("200", "B", "1", "x"),
          DataLine("300", "C", "", "2")},
         {"100;A;N;1;1;200;B;P;1;1;", "300;C;N;2;1;100;A;P;2;1;"}},
        {"more write groups than reads append write-only entries",
         {DataLine("100", "A", "1", "1"), DataLine("101", "B", "1", "1"),
          DataLine("102", "C", "2", "x"), DataLine("103", "D", "3", "x")},
         {"100;A;N;1;1;100;A;P;1;1;", "101;B;N;1;1;101;B;P;1;1;", "0;0;0;0;0;102;C;P;2;1;",
          "0;0;0;0;0;103;D;P;3;1;"}},
        {"order 0 and orders above 9 are never written, 'x' never read",
         {DataLine("100", "A", "0", "1"), DataLine("101", "B", "10", "1"),
          DataLine("102", "C", "9", "x")},
         {"100;A;N;1;1;102;C;P;9;1;", "101;B;N;1;1;"}},
        {"one value for all sets writes set letter S; addresses stay as written",
         {DataLine("C50843", "A", "1", "2", "2", "Y"), DataLine("", "B", "", "")},
         {"C50843;A;Y;2;2;C50843;A;S;1;2;", " ;B;N; ;1;"}},
        {"group headings and empty rows", {DataLine("40100", "+1", "", "x")}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildRequestList(Describe(c.lines)).entries, c.entries) << c.name;
    }
}

// Only the entries before the first one with a zero read group count. The entry after it is not
// counted, even though it has a read group.
TEST(RequestList, ImportStopsBeforeTheFirstWriteOnlyEntry) {
    EXPECT_EQ(ImportEntryCount(RequestList{{"1;A;N;1;1;", "0;0;0;0;0;5;B;P;1;1;", "2;C;N;1;1;"}}),
              1u);
    EXPECT_EQ(ImportEntryCount(RequestList{{"1;A;N;1;1;", "2;C;N;1;1;"}}), 2u);
    EXPECT_EQ(ImportEntryCount(RequestList{}), 0u);
}

// Both a malformed write order ("1a") and a malformed register count ("two") of a written line
// must throw. ADD_FAILURE reports a line that does not.
TEST(RequestList, MalformedWriteOrderOrCountOfAWrittenLineNamesTheMenu) {
    for (const auto& line :
         {DataLine("100", "7.11", "1a", "1"), DataLine("100", "7.11", "1", "1", "two")}) {
        try {
            BuildRequestList(Describe({line}));
            ADD_FAILURE() << "no error for " << line;
        } catch (const txt::EConvertError& error) {
            EXPECT_NE(std::string(error.what()).find("menu 7.11"), std::string::npos)
                << error.what();
        }
    }
    // The register count of a line that is never written is not read.
    EXPECT_NO_THROW(BuildRequestList(Describe({DataLine("100", "7.11", "", "1", "two")})));
}

// A block keeps the first entry's write group and replaces its count with the summed register
// count, with no trailing ';'. Twenty-one single registers from 500 give a block of 20, then one
// at 520. A two-register entry at 101 stands alone, while 103 and 104 merge into a count of 2.
// "C50843" and 40104 merge as consecutive, and the block keeps the text "C50843".
TEST(BlockWriteList, SingleRegistersAtConsecutiveAddressesMerge) {
    Rows twentyOne;
    for (int i = 0; i < 21; ++i)
        twentyOne.push_back(WriteOnly(std::to_string(500 + i), "P", "1", "1"));

    const struct {
        const char* name;
        Rows requests;
        Rows blocks;
    } cases[] = {
        {"a change of set letter starts a block",
         {WriteOnly("100", "P", "1", "1"), WriteOnly("101", "P", "1", "1"),
          WriteOnly("102", "P", "2", "1"), WriteOnly("103", "S", "2", "1")},
         {"0;0;0;0;0;100;m100;P;1;3", "0;0;0;0;0;103;m103;S;2;1"}},
        {"at most twenty registers in a block",
         twentyOne,
         {"0;0;0;0;0;500;m500;P;1;20", "0;0;0;0;0;520;m520;P;1;1"}},
        {"a multi-register entry is a block of its own",
         {WriteOnly("100", "P", "1", "1"), WriteOnly("101", "P", "1", "2"),
          WriteOnly("103", "P", "1", "1"), WriteOnly("104", "P", "1", "1")},
         {"0;0;0;0;0;100;m100;P;1;1", "0;0;0;0;0;101;m101;P;1;2", "0;0;0;0;0;103;m103;P;1;2"}},
        {"a gap in the addresses starts a block",
         {WriteOnly("100", "P", "1", "1"), WriteOnly("102", "P", "1", "1")},
         {"0;0;0;0;0;100;m100;P;1;1", "0;0;0;0;0;102;m102;P;1;1"}},
        {"the walk ends at the first entry without a write group",
         {"1;A;N;1;1;100;A;P;1;1;", "2;B;N;1;1;", WriteOnly("101", "P", "1", "1")},
         {"0;0;0;0;0;100;A;P;1;1"}},
        {"a write address 0 ends the walk",
         {WriteOnly("100", "P", "1", "1"), WriteOnly("0", "P", "1", "1"),
          WriteOnly("101", "P", "1", "1")},
         {"0;0;0;0;0;100;m100;P;1;1"}},
        {"coded addresses merge by their value and keep the first text",
         {WriteOnly("C50843", "P", "1", "1"), WriteOnly("40104", "P", "1", "1")},
         {"0;0;0;0;0;C50843;mC50843;P;1;2"}},
        {"no entries", {}, {}},
    };
    // The whole list is compared, so any extra, missing or reordered block fails the named case.
    for (const auto& c : cases) {
        EXPECT_EQ(BuildBlockWriteList(RequestList{c.requests}).entries, c.blocks) << c.name;
    }
}

}  // namespace
}  // namespace pultrix
