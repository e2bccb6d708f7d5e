/*
 * Tests the register map's text format, its refuse rules and the names of the faults the simulated
 * drive can play. Parse returns an empty string on success, or a reason that names the failing
 * line, and it then leaves the map as it was; Load reports a file it cannot read the same way.
 * ParseFault gives an empty result for any text it does not accept. RefusesWrite judges a request
 * PDU against the refuse lines held in the map.
 */
#include <gtest/gtest.h>

#include "tools/drivesim/Fault.h"
#include "tools/drivesim/RefusedWrites.h"
#include "tools/drivesim/RegisterMap.h"

namespace {

using drivesim::RegisterMap;
using drivesim::Table;

// Each line gives a table, a start address and values for consecutive addresses, so holding 0 to 2
// get 10, 11 and 255. Numbers may be hex, '#' starts a comment, and blank lines are skipped.
TEST(RegisterMap, ReadsAMapTextWithConsecutiveValues) {
    RegisterMap map;
    ASSERT_EQ(map.Parse("# a small drive\n"
                        "holding 0 10 11 0x00FF   # three parameters\n"
                        "\n"
                        "input 0x10 65535\n"
                        "coil 3 1 0 1\n"),
              "");
    EXPECT_TRUE(map.AllDefined(Table::HoldingRegisters, 0, 3));
    EXPECT_FALSE(map.AllDefined(Table::HoldingRegisters, 0, 4));
    EXPECT_EQ(map.Value(Table::HoldingRegisters, 2), 255);
    EXPECT_EQ(map.Value(Table::InputRegisters, 16), 65535);
    EXPECT_TRUE(map.AllDefined(Table::Coils, 3, 3));
    EXPECT_EQ(map.Value(Table::Coils, 4), 0);
    EXPECT_EQ(map.Value(Table::Coils, 5), 1);
    EXPECT_FALSE(map.IsDefined(Table::Coils, 2));
    // A count of zero is expected to give false, not a vacuous true.
    EXPECT_FALSE(map.AllDefined(Table::Coils, 3, 0));
}

TEST(RegisterMap, NamesTheLineOfABadTextAndKeepsTheOldMap) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // 65535 is the last address, so a second value after it would fall on 65536. Coils take only 0
    // or 1.
    const Case cases[] = {
        {"holding 0 1\nregister 1 2\n", "line 2: unknown table \"register\""},
        {"holding 65536 1\n", "line 1: bad address \"65536\""},
        {"holding 1 65536\n", "line 1: bad value \"65536\""},
        {"coil 1 2\n", "line 1: bad value \"2\""},
        {"input 5\n", "line 1: no value"},
        {"holding 65535 1 2\n", "line 1: values run past address 65535"},
        {"input x 1\n", "line 1: bad address \"x\""},
    };
    for (const Case& c : cases) {
        RegisterMap map;
        map.Define(Table::InputRegisters, 7, 70);
        EXPECT_EQ(map.Parse(c.text), c.reason) << c.text;
        // The first case's valid first line must not stick: a failed Parse keeps none of the text,
        // and the value defined before the call survives.
        EXPECT_FALSE(map.IsDefined(Table::HoldingRegisters, 0)) << c.text;
        EXPECT_EQ(map.Value(Table::InputRegisters, 7), 70) << c.text;
    }
    RegisterMap map;
    EXPECT_NE(map.Load("/no/such/map").find("cannot read"), std::string::npos);
}

TEST(Fault, ReadsTheFaultNames) {
    using Kind = drivesim::Fault::Kind;
    EXPECT_EQ(drivesim::ParseFault("silence")->kind, Kind::Silence);
    EXPECT_EQ(drivesim::ParseFault("split:40")->ms, 40);
    EXPECT_EQ(drivesim::ParseFault("delay:0")->kind, Kind::Delay);
    EXPECT_EQ(drivesim::ParseFault("wrong-length")->kind, Kind::WrongLength);
    // A name with a time needs a colon and a whole number of at least 0, so "delay:0" passes but
    // "delay:" and "split:-1" fail.
    for (const char* bad : {"", "delay", "delay:", "delay:x", "split:-1", "loud"})
        EXPECT_FALSE(drivesim::ParseFault(bad)) << bad;
}

}  // namespace

// "refuse table address" refuses any write there, and a trailing value narrows it to that value
// only. A refuse line leaves the stored value alone, so holding 11 still reads 2.
TEST(RegisterMap, RefusedWritesComeFromTheMapTextAndNameTheirRequests) {
    RegisterMap map;
    ASSERT_EQ(map.Parse("holding 10 1 2 3\nrefuse holding 11\nrefuse coil 4\n"
                        "refuse holding 20 0\nrefuse coil 6 1\n"),
              "");
    EXPECT_EQ(map.Value(drivesim::Table::HoldingRegisters, 11), 2);
    struct Case {
        std::vector<std::uint8_t> pdu;
        bool refused;
    };
    // Block writes are refused when their span covers a refused address: 0x10 from 9 with count 3
    // covers 9 to 11. Coil writes from 0 count 4 end at 3, while count 5 reaches the refused coil
    // 4.
    const Case cases[] = {
        {{0x06, 0, 11, 0, 5}, true},                                   // the refused register
        {{0x06, 0, 12, 0, 5}, false},                                  // its neighbour
        {{0x10, 0, 9, 0, 3, 6, 0, 1, 0, 2, 0, 3}, true},               // a block over it
        {{0x10, 0, 12, 0, 2, 4, 0, 1, 0, 2}, false},                   // a block after it
        {{0x17, 0, 11, 0, 1, 0, 9, 0, 3, 6, 0, 1, 0, 2, 0, 3}, true},  // a read/write over it
        {{0x17, 0, 11, 0, 1, 0, 12, 0, 1, 2, 0, 1}, false},            // reading it is allowed
        {{0x05, 0, 4, 0xFF, 0}, true},                                 // the refused coil
        {{0x0F, 0, 0, 0, 4, 1, 0x0F}, false},                          // coils 0 to 3
        {{0x0F, 0, 0, 0, 5, 1, 0x0F}, true},                           // coils 0 to 4
        {{0x03, 0, 11, 0, 1}, false},                                  // reads are never refused
        // Register 20 refuses the value 0 only, coil 6 the value 1 only, in every request kind.
        {{0x06, 0, 20, 0, 0}, true},
        {{0x06, 0, 20, 0x01, 0}, false},
        {{0x10, 0, 19, 0, 2, 4, 0, 7, 0, 0}, true},
        {{0x10, 0, 19, 0, 2, 4, 0, 0, 0, 7}, false},
        {{0x17, 0, 0, 0, 1, 0, 20, 0, 1, 2, 0, 0}, true},
        {{0x05, 0, 6, 0xFF, 0}, true},
        {{0x05, 0, 6, 0, 0}, false},
        {{0x0F, 0, 5, 0, 2, 1, 0x02}, true},
        {{0x0F, 0, 5, 0, 2, 1, 0x01}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pdu));
        EXPECT_EQ(drivesim::RefusesWrite(c.pdu.data(), map), c.refused);
    }
    // Each text has a missing table and address, an extra value, a coil value other than 0 or 1,
    // or a value that is not a number.
    for (const char* bad :
         {"refuse\n", "refuse holding 20 1 2\n", "refuse coil 6 2\n", "refuse holding 20 x\n"})
        EXPECT_NE(map.Parse(bad), "") << bad;
}
