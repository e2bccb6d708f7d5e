// The base of the device object: the last-error record, the retry wrappers and the reply check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SimulatedPort.h"
#include "qlt2082/Qlt2082Com.h"

namespace {

using qlttest::PendingError;
using qlttest::TakeError;

// A device object whose single exchanges answer from a script of statuses and values.
class ScriptedCom : public CQlt2082Com {
  public:
    // One scripted answer to a single exchange: a nonzero status is recorded as the pending
    // failure, and `value` reaches the caller only when the status is 0.
    struct Attempt {
        int status;
        int value;
    };
    // Consumed in order by Next; `at` throws once more attempts are made than were scripted, so an
    // extra retry fails the test instead of reading past the end.
    std::vector<Attempt> script;
    // Counts single exchanges, reads and writes alike; it also numbers the failure text, so the
    // first attempt reads "attempt 1".
    int attempts = 0;
    std::vector<int> pauses;

    ScriptedCom() {
        // Pauses are recorded, not slept, so the retry cases run at once and can check each pause
        // length.
        SetRetryPause([this](int ms) { pauses.push_back(ms); });
    }
    int Open(const char*, int) override { return 0; }
    int Close() override { return 0; }
    int WriteValueOnce(int, int) override { return Next().status; }
    // A failed attempt leaves `*value` as the caller set it, which the retry cases check with
    // their -1.
    int ReadValueOnce(int, int* value) override {
        const Attempt attempt = Next();
        if (attempt.status == 0)
            *value = attempt.value;
        return attempt.status;
    }
    void Fail(int code, const std::string& text) { SetLastErrorText(code, text); }
    using CQlt2082Com::CheckReply;

  private:
    Attempt Next() {
        // The index is the count before the increment, and the text uses the count after it, so
        // script[0] fails as "attempt 1".
        const Attempt attempt = script.at(static_cast<std::size_t>(attempts++));
        if (attempt.status != 0)
            Fail(attempt.status, "attempt " + std::to_string(attempts));
        return attempt;
    }
};

// An empty record returns 0 and leaves the buffer alone; a second failure replaces the first, and
// reading the record empties it.
TEST(LastErrorRecord, HandsOutThePendingFailureOnceAndClearsIt) {
    ScriptedCom com;
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(com.GetLastErrorText(buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], 'x') << "no pending failure leaves the buffer untouched";

    com.Fail(5, "first");
    com.Fail(6, "last wins");
    EXPECT_EQ(TakeError(com), (PendingError{6, "last wins"}));
    EXPECT_EQ(TakeError(com), (PendingError{0, ""}));
}

// At most size-2 characters plus a terminator are written: size 5 gives "Les", size 12 holds all
// ten of "Lesefehler", sizes 1 and 2 give only the terminator, and size 0 writes nothing.
TEST(LastErrorRecord, CopiesAtMostSizeMinusTwoCharactersAndNeverWritesBeyondTheBuffer) {
    struct Case {
        int size;
        const char* expected;  // nullptr: the buffer stays untouched
    };
    const Case cases[] = {{0, nullptr}, {1, ""}, {2, ""}, {5, "Les"}, {12, "Lesefehler"}};
    for (const Case& c : cases) {
        ScriptedCom com;
        com.Fail(5, "Lesefehler");
        // The four extra 'x' bytes past `size` catch any write beyond the size that was passed.
        std::vector<char> buffer(static_cast<std::size_t>(c.size) + 4, 'x');
        EXPECT_EQ(com.GetLastErrorText(buffer.data(), c.size), 5) << c.size;
        if (c.expected)
            EXPECT_STREQ(buffer.data(), c.expected) << c.size;
        else
            EXPECT_EQ(buffer[0], 'x') << c.size;
        for (std::size_t i = static_cast<std::size_t>(c.size); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 'x') << "size " << c.size << " wrote byte " << i;
        // The first call cleared the record whatever its size, even size 0, and a null buffer with
        // size 0 is accepted.
        EXPECT_EQ(com.GetLastErrorText(nullptr, 0), 0) << "the record was cleared";
    }
}

TEST(LastErrorRecord, KeepsAtMost1024Characters) {
    ScriptedCom com;
    com.Fail(6, std::string(2000, 'a'));
    // TakeError's buffer holds far more than 1024 characters, so the limit seen here is the
    // record's own.
    EXPECT_EQ(TakeError(com).text.size(), 1024u);
}

// One attempt plus up to five repeats: the 6,5,0 script stops after three attempts with two
// pauses, but "attempt 2" stays pending after the success. 0xFFFF reads back as 65535, not
// sign-extended. Six failures return the last status, 5.
TEST(RetryWrappers, RepeatFiveTimesWithPausesAndReturnTheLastStatus) {
    struct Case {
        std::vector<ScriptedCom::Attempt> script;
        int status;
        int value;
        int attempts;
        PendingError pending;
    };
    const Case cases[] = {
        {{{0, 42}}, 0, 42, 1, {0, ""}},
        {{{6, 0}, {5, 0}, {0, 0xFFFF}}, 0, 65535, 3, {5, "attempt 2"}},
        {{{6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {5, 0}}, 5, -1, 6, {5, "attempt 6"}},
    };
    for (const Case& c : cases) {
        for (const bool read : {true, false}) {
            ScriptedCom com;
            com.script = c.script;
            int value = -1;
            const int status = read ? com.ReadValue(0xB610, &value) : com.WriteValue(0xB610, 1);
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(com.attempts, c.attempts);
            // A 100 ms pause comes between consecutive attempts and none after the last, so there
            // are attempts-1 pauses.
            EXPECT_EQ(com.pauses, std::vector<int>(static_cast<std::size_t>(c.attempts - 1), 100));
            if (read) {
                EXPECT_EQ(value, c.value);
            }
            EXPECT_EQ(TakeError(com), c.pending);
        }
    }
}

TEST(ReplyCheck, AcceptsCleanTriplesThatEchoTheAddress) {
    using Frame = std::vector<unsigned char>;
    // Six fields with the address and value split high byte first; each field is repeated three
    // times, giving 18 bytes.
    auto frame = [](int address, int value) {
        const unsigned char fields[] = {0x02,
                                        static_cast<unsigned char>(address >> 8),
                                        static_cast<unsigned char>(address),
                                        static_cast<unsigned char>(value >> 8),
                                        static_cast<unsigned char>(value),
                                        0x03};
        Frame bytes;
        for (unsigned char field : fields)
            bytes.insert(bytes.end(), 3, field);
        return bytes;
    };
    auto changed = [&](int byte, unsigned char to) {
        Frame bytes = frame(0xB610, 0x1234);
        bytes[static_cast<std::size_t>(byte)] = to;
        return bytes;
    };
    struct Case {
        const char* what;
        Frame reply;
        int status;
        int value;
    };
    // Byte 1 is the second copy of the first field, byte 8 the third copy of the address low byte,
    // byte 10 the second copy of the value high byte, and byte 17 the last copy of the last field.
    // Any copy that differs, or an address other than 0xB610, gives status 5.
    const Case cases[] = {
        {"clean", frame(0xB610, 0x1234), 0, 0x1234},
        {"all ones", frame(0xB610, 0xFFFF), 0, 65535},
        {"first field copy differs", changed(1, 0x7F), 5, -7},
        {"address low copy differs", changed(8, 0x11), 5, -7},
        {"value copy differs", changed(10, 0x13), 5, -7},
        {"last field copy differs", changed(17, 0x00), 5, -7},
        {"another address", frame(0xB611, 0x1234), 5, -7},
    };
    for (const Case& c : cases) {
        ScriptedCom com;
        // -7 shows that CheckReply writes `value` only when it accepts the reply.
        int value = -7;
        EXPECT_EQ(com.CheckReply(0xB610, c.reply.data(), &value), c.status) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(TakeError(com).text, c.status ? qlttest::kBadReply : "") << c.what;
    }
}

}  // namespace
