/*
 * Tests the RTU frame reader. The reader takes bytes in chunks as they come off the line and hands
 * back whole requests. NextRequest returns the requests it can already mark out from their
 * function's length rule and CRC. NextRequestAtGap is called once the line has fallen silent; it
 * sorts out what is left and drops whatever is no request. Pending tells whether any bytes are
 * still held. Also tested is InterFrameGapMs, the length of that silence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PeerLine.h"
#include "tools/drivesim/RtuFrameReader.h"

namespace {

using drivesimtest::Bytes;
using drivesimtest::Joined;
using drivesimtest::Sealed;

// Sealed appends the CRC low byte first, so 0x84 comes before 0x0A.
TEST(RtuFrameReader, TheCrcOfAKnownFrame) {
    EXPECT_EQ(Sealed({0x01, 0x03, 0x00, 0x00, 0x00, 0x01}),
              (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}));
}

// Requests to units 7 and 9, a two-register reply, a one-register reply and an exception reply
// from unit 9, a counted 0x10 write, and a function code with no length rule.
const Bytes kRead7 = Sealed({0x07, 0x03, 0x00, 0x10, 0x00, 0x02});
const Bytes kRead9 = Sealed({0x09, 0x03, 0x00, 0x10, 0x00, 0x02});
const Bytes kReply9 = Sealed({0x09, 0x03, 0x04, 0x00, 0x01, 0x00, 0x02});
const Bytes kShortReply9 = Sealed({0x09, 0x03, 0x02, 0x00, 0x01});
const Bytes kException9 = Sealed({0x09, 0x83, 0x02});
const Bytes kWrite7 = Sealed({0x07, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0xAA, 0xBB, 0xCC, 0xDD});
const Bytes kUnknown7 = Sealed({0x07, 0x41, 0x12, 0x34});

struct Case {
    const char* what;
    std::vector<Bytes> chunks;  // as they come off the line, one read each
    std::vector<Bytes> requests;
    // True when the requests come out as soon as they are whole; false when the line's falling
    // silent may be needed to sort them out of the bytes around them.
    bool beforeGap;
};

// Requests to any unit come out, including unit 9's, while replies in the stream are skipped.
TEST(RtuFrameReader, TakesWholeRequestsAndLosesNoneToOtherTraffic) {
    Bytes badCrc = kRead9;
    // Flipping bits in the last byte spoils the CRC.
    badCrc.back() ^= 0x55;
    const Case cases[] = {
        {"a request to another unit, then one to ours",
         {Joined({kRead9, kRead7})},
         {kRead9, kRead7},
         true},
        {"a request in three pieces",
         {{0x07, 0x03}, {0x00, 0x10, 0x00}, {0x02, kRead7[6], kRead7[7]}},
         {kRead7},
         true},
        {"another unit's reply between two requests",
         {Joined({kRead9, kReply9, kRead7})},
         {kRead9, kRead7},
         true},
        {"a reply shorter than a request, then a request", {kShortReply9, kRead7}, {kRead7}, true},
        {"an exception reply, then a request", {Joined({kException9, kRead7})}, {kRead7}, true},
        {"a counted request", {kWrite7}, {kWrite7}, true},
        {"garbage and a request in one burst",
         {Joined({{0x00, 0xFF, 0x10}, kRead7})},
         {kRead7},
         false},
        {"a request with a bad CRC, then a good one", {badCrc, kRead7}, {kRead7}, false},
        {"a function without a length rule ends at the gap", {kUnknown7}, {kUnknown7}, false},
        {"a fragment is dropped at the gap", {{0x07, 0x03, 0x00}}, {}, false},
    };
    for (const Case& c : cases) {
        drivesim::RtuFrameReader reader;
        std::vector<Bytes> requests;
        // NextRequest is drained after each chunk, the way a server would call it after each read.
        for (const Bytes& chunk : c.chunks) {
            reader.Add(chunk.data(), chunk.size());
            while (auto frame = reader.NextRequest())
                requests.push_back(*frame);
        }
        // Cases that may need the gap are only checked after NextRequestAtGap.
        if (c.beforeGap) {
            EXPECT_EQ(requests, c.requests) << c.what;
        }
        while (auto frame = reader.NextRequestAtGap())
            requests.push_back(*frame);
        EXPECT_EQ(requests, c.requests) << c.what;
        EXPECT_FALSE(reader.Pending()) << c.what;

        // The line is in step again for the next request.
        reader.Add(kRead7.data(), kRead7.size());
        const auto next = reader.NextRequest();
        ASSERT_TRUE(next) << c.what;
        EXPECT_EQ(*next, kRead7) << c.what;
    }
}

TEST(RtuFrameReader, AFragmentThatSwallowsARequestGivesItBackAtTheGap) {
    // A byte count of 0xF0 asks for far more than follows: the request behind it waits for
    // the gap, then comes out whole.
    drivesim::RtuFrameReader reader;
    // 0x10 with a byte count of 0xF0 waits for 240 data bytes, so NextRequest cannot finish it; at
    // the gap the reader finds kRead7 inside the bytes it held.
    const Bytes fragment = {0x07, 0x10, 0x00, 0x01, 0x00, 0x78, 0xF0};
    const Bytes both = Joined({fragment, kRead7});
    reader.Add(both.data(), both.size());
    EXPECT_FALSE(reader.NextRequest());
    const auto frame = reader.NextRequestAtGap();
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, kRead7);
    EXPECT_FALSE(reader.NextRequestAtGap());
    EXPECT_FALSE(reader.Pending());
}

// The expected values fit eleven bits a character, rounded up. At 1200 baud that is 38.5 / 1200 s,
// or about 32.1 ms, so 33; at 9600 baud, 4.01 ms becomes 5. The second argument is a floor, so at
// 115200 baud the result is 20.
TEST(RtuFrameReader, TheGapIsThreeAndAHalfCharactersOrTheFloor) {
    EXPECT_EQ(drivesim::InterFrameGapMs(9600, 0), 5);
    EXPECT_EQ(drivesim::InterFrameGapMs(1200, 20), 33);
    EXPECT_EQ(drivesim::InterFrameGapMs(115200, 20), 20);
}

}  // namespace
