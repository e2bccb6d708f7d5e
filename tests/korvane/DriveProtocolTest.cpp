// The drive object's 207x primitives against the simulated drive in the same process, on the
// virtual clock: the texts sent, the replies parsed, the waits taken and the failure codes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DriveChoice.h"
#include "ModelComThread.h"
#include "ScriptedComThread.h"
#include "korvane/drive/CommandBufferBlocks.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TextExchange.h"
#include "platform/runtime/ManualLoop.h"

namespace {

using korvane::TQLT;
using namespace korvane::status;
using sim207x::Fault;
using Texts = std::vector<std::string>;

// Each SetUp builds a fresh simulated drive, link and drive object on a clock that keeps running,
// so tests measure time as a difference from a start reading.
class DriveProtocol : public ::testing::Test {
  protected:
    void SetUp() override {
        ChooseDrive(settings_.Session, 1, 2075);
        drive_ = sim207x::Drive207x{};
        auto thread = std::make_unique<ModelComThread>(drive_, loop_);
        // Keeps a raw pointer to the link before ownership moves into the drive object, so a test
        // can read what was sent and change the link's pacing.
        link_ = thread.get();
        qlt_ = std::make_unique<TQLT>(settings_, nullptr, std::move(thread), loop_);
    }

    rt::ManualLoop loop_;
    korvane::TSystemSettings settings_;
    sim207x::Drive207x drive_;
    ModelComThread* link_ = nullptr;
    std::unique_ptr<TQLT> qlt_;
};

// One row of the primitive table: its setup, its call, the status and value it must give, the
// texts the link must have sent (one entry per exchange) and the virtual time it must take.
struct Case {
    const char* what;
    std::function<void(sim207x::Drive207x&)> setup;
    // Returns the status, or a flag as an int, and writes any value read into the int reference;
    // that reference starts at 0.
    std::function<int(TQLT&, int&)> run;  // the status, and a value where one is read
    int status;
    int value;
    Texts sent;
    rt::Millis waited;
};

const auto kNoSetup = [](sim207x::Drive207x&) {};
// Turns a fault into a setup step, so a row can name a fault instead of writing out a lambda.
const auto kFault = [](Fault fault) {
    return [fault](sim207x::Drive207x& d) { d.SetFault(fault); };
};

// A negative value goes out as its magnitude followed by "n" ("5n" for -5). An unverified write
// sends name and value in one text and waits only for its echo. A verified write queries first, as
// two exchanges, and skips the write when the value is already there (F3 starts at 12). Of the
// tested bounds, 32767 is sent, while 32768 and -32768 are refused before anything is sent. Each
// mode command takes 500 ms; a silent drive costs 1001 such waits.
TEST_F(DriveProtocol, PrimitivesSendTheirTextsWaitAndParseTheReplies) {
    const Case cases[] = {
        {"query",
         kNoSetup,
         [](TQLT& q, int& v) { return q.QueryValue("F3", &v); },
         kOk,
         12,
         {"F3\r"},
         0},
        {"query, negative value",
         kNoSetup,
         [](TQLT& q, int& v) { return q.QueryValue("F6", &v); },
         kOk,
         -30,
         {"F6\r"},
         0},
        {"query, silent drive",
         kFault(Fault::Silent),
         [](TQLT& q, int& v) { return q.QueryValue("F3", &v); },
         kNoReply,
         0,
         {"F3\r"},
         1000},
        {"query, reply without ?",
         kFault(Fault::Garbage),
         [](TQLT& q, int& v) { return q.QueryValue("F3", &v); },
         kNoQuestionMark,
         0,
         {"F3\r"},
         1000},
        {"query, unknown name",
         kNoSetup,
         [](TQLT& q, int& v) { return q.QueryValue("ZZ", &v); },
         kUnparsable,
         0,
         {"ZZ\r"},
         0},
        {"read word",
         kNoSetup,
         [](TQLT& q, int& v) { return q.ReadWord(0x8000, &v); },
         kOk,
         0x2B,
         {"l[8000\r"},
         0},
        {"read word, no =",
         kFault(Fault::Garbage),
         [](TQLT& q, int& v) { return q.ReadWord(0x8000, &v); },
         kNoEquals,
         0,
         {"l[8000\r"},
         1000},
        {"read long: low word first",
         kNoSetup,
         [](TQLT& q, int& v) { return q.ReadLong(0x0E30, &v); },
         kOk,
         static_cast<int>(0xFFD60C30u),
         {"l[e30\r", "l[e32\r"},
         0},
        {"write, no verify, negative",
         kNoSetup,
         [](TQLT& q, int&) { return q.SendValue("F3", -5, false); },
         kOk,
         0,
         {"F3\r5n\r"},
         0},
        {"write, verified",
         kNoSetup,
         [](TQLT& q, int&) { return q.SendValue("F3", 40, true); },
         kOk,
         0,
         {"F3\r", "40\r"},
         0},
        {"write, verified, value already there",
         kNoSetup,
         [](TQLT& q, int&) { return q.SendValue("F3", 12, true); },
         kOk,
         0,
         {"F3\r"},
         0},
        {"write 32767 goes out",
         kNoSetup,
         [](TQLT& q, int&) { return q.SendValue("F1", 32767, false); },
         kOk,
         0,
         {"F1\r32767\r"},
         0},
        {"write 32768 refused",
         kNoSetup,
         [](TQLT& q, int&) { return q.SendValue("F1", 32768, false); },
         kOutOfRange,
         0,
         {},
         0},
        {"write -32768 refused",
         kNoSetup,
         [](TQLT& q, int&) { return q.WriteMemoryWord(0x8E, -32768, true); },
         kOutOfRange,
         0,
         {},
         0},
        {"write, echo differs",
         kFault(Fault::NoEndCharacter),
         [](TQLT& q, int&) { return q.SendValue("F3", -5, false); },
         kConfirmationDiffers,
         0,
         {"F3\r5n\r"},
         1000},
        {"memory word, no verify",
         kNoSetup,
         [](TQLT& q, int&) { return q.WriteMemoryWord(0x8E, 255, false); },
         kOk,
         0,
         {"L[8e\rm[ff\r"},
         0},
        {"memory word, verified",
         kNoSetup,
         [](TQLT& q, int&) { return q.WriteMemoryWord(0x8E, 255, true); },
         kOk,
         0,
         {"l[8e\r", "m[ff\r"},
         0},
        {"mode B0",
         kNoSetup,
         [](TQLT& q, int&) { return q.SendModeCommand("B0"); },
         kOk,
         0,
         {"B0\r"},
         500},
        {"mode unknown",
         kNoSetup,
         [](TQLT& q, int&) { return q.SendModeCommand("B2"); },
         kCommandUnknown,
         0,
         {"B2\r"},
         500},
        {"mode never confirmed",
         kFault(Fault::Silent),
         [](TQLT& q, int&) { return q.SendModeCommand("A"); },
         kNotConfirmed,
         0,
         {"A\r"},
         1001 * 500},
        {"EEPROM store via BEL",
         kNoSetup,
         [](TQLT& q, int&) { return q.SendModeCommand("\a"); },
         kOk,
         0,
         {"\a\r"},
         500},
        {"store variables",
         kNoSetup,
         [](TQLT& q, int&) { return q.StoreVariables(); },
         kOk,
         0,
         {"U1\r"},
         200},
        {"store variables, too slow",
         [](auto& d) { d.SetEepromTime(1001); },
         [](TQLT& q, int&) { return q.StoreVariables(); },
         kStoreNotConfirmed,
         0,
         {"U1\r"},
         1000},
        {"store variables, silent",
         kFault(Fault::Silent),
         [](TQLT& q, int&) { return q.StoreVariables(); },
         kNoReply,
         0,
         {"U1\r"},
         1000},
        {"probe", kNoSetup, [](TQLT& q, int&) { return int{q.ProbeLink()}; }, true, 0, {"\r\r"}, 0},
        {"probe in the fault display's mode",
         [](auto& d) { d.Receive("B2\r"); },
         [](TQLT& q, int&) { return int{q.ProbeLink()}; },
         false,
         0,
         {"\r\r"},
         0},
        {"link test",
         kNoSetup,
         [](TQLT& q, int&) { return int{q.TestLink()}; },
         true,
         0,
         {";\rB3\r", "\r", ";;;TEST;;;\r"},
         0},
        {"link test, reply without its end",
         kFault(Fault::NoEndCharacter),
         [](TQLT& q, int&) { return int{q.TestLink()}; },
         false,
         0,
         {";\rB3\r", "\r"},
         2000},
        {"link test, answers after 150 ms",
         [](auto& d) { d.SetReplyDelay(150); },
         [](TQLT& q, int&) { return int{q.TestLink()}; },
         true,
         0,
         {";\rB3\r", "\r", ";;;TEST;;;\r"},
         450},
        {"fault display",
         kNoSetup,
         [](TQLT& q, int&) { return int{q.ReadErrorState()}; },
         true,
         0,
         {"\rB2\r", "\r"},
         0},
        {"fault display, already shown",
         [](auto& d) { d.Receive("B2\r"); },
         [](TQLT& q, int&) { return int{q.ReadErrorState()}; },
         true,
         0,
         {"\rB2\r", "\r"},
         0},
        {"fault display shows a fault",
         [](auto& d) { d.SetFaultCode(7); },
         [](TQLT& q, int&) { return int{q.ReadErrorState()}; },
         false,
         0,
         {"\rB2\r", "B2\r", "\r"},
         0},
        {"state word after =",
         kNoSetup,
         [](TQLT& q, int& v) { return int{q.QueryAfterEquals("l[F2", &v)}; },
         true,
         0,
         {"l[F2\r"},
         0},
        {"state word by fast read",
         [](auto& d) { d.SetWord(0xF2, 255); },
         [](TQLT& q, int& v) { return int{q.QueryNumber("l=00F2", &v)}; },
         true,
         255,
         {"l=00F2\r"},
         0},
        {"fast read of an address",
         kNoSetup,
         [](TQLT& q, int& v) { return q.ReadAddress(0x01CE, &v, false).value; },
         1,
         120,
         {"l=01ce\r"},
         0},
        {"fast read, silent",
         kFault(Fault::Silent),
         [](TQLT& q, int& v) { return q.ReadAddress(0x01CE, &v, false) > 0; },
         false,
         0,
         {"l=01ce\r"},
         1000},
        {"prepare transfer",
         kNoSetup,
         [](TQLT& q, int&) { return q.PrepareTransfer(nullptr); },
         kOk,
         0,
         {";\rB3\r", "\r", ";;;TEST;;;\r", "B0\r", "A\r"},
         1000},
        {"prepare transfer, link test fails",
         kFault(Fault::Garbage),
         [](TQLT& q, int&) { return q.PrepareTransfer(nullptr); },
         kLinkTestFailed,
         0,
         {";\rB3\r", ";\rB3\r", "\r"},
         3000},
    };
    // Calls SetUp again for every row, so no fault, delay or mode a row leaves behind reaches the
    // next one; the clock is read afresh for each.
    for (const Case& c : cases) {
        SetUp();
        c.setup(drive_);
        const rt::Millis start = loop_.Now();
        int value = 0;
        EXPECT_EQ(c.run(*qlt_, value), c.status) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(link_->Sent(), c.sent) << c.what;
        EXPECT_EQ(loop_.Now() - start, c.waited) << c.what;
    }
}

// A reply is read once it is whole, however late within the bound: at once from a quick drive,
// at 150 ms from a slow one, just before the bound, and at the bound itself: the receive text is
// looked at once more when the bound has passed, so a reply that came while the thread slept into
// the bound is taken. A reply whole only after the bound comes too late and the exchange fails as
// with a silent drive, at the bound. Each primitive knows its reply's end by its own form (lines,
// "(l:" value ")", the fault display, a block's EOT).
TEST_F(DriveProtocol, RepliesAreTakenOnceWholeWithinTheBound) {
    // A reply is taken when it is whole no later than this bound; the block listing row uses its
    // own bound of 1800 ms.
    constexpr rt::Millis kBound = korvane::TextExchange::kReplyBound;
    const struct {
        const char* what;
        std::function<int(TQLT&)> run;
        int taken;  // the result from a drive that answered in time
        rt::Millis exchanges;
        // When the drive is late, a status row gives its failure code, and a row that returns a
        // value gives 0 or -1.
        int late;  // the result from a drive whose replies are whole just after the bound
        // How long that takes: a bound per exchange, less where a late reply lands during the
        // next exchange and ends its wait (it is still not that exchange's reply).
        rt::Millis lateMs;
        rt::Millis bound;
    } primitives[] = {
        {"query",
         [](TQLT& q) {
             // Adds the value to the status so one int checks both: a status of 0 plus the 12 read
             // gives 12, and a late reply gives kNoReply plus the untouched 0.
             int v = 0;
             return q.QueryValue("F3", &v) + v;
         },
         12, 1, kNoReply, kBound, kBound},
        {"write, echoed", [](TQLT& q) { return q.SendValue("F3", -5, false); }, kOk, 1, kNoReply,
         kBound, kBound},
        {"write, confirmed", [](TQLT& q) { return q.SendValue("F3", 40, true); }, kOk, 2, kNoReply,
         kBound, kBound},
        {"store variables", [](TQLT& q) { return q.StoreVariables(); }, kOk, 1, kNoReply, kBound,
         kBound},
        {"fast read",
         [](TQLT& q) {
             int v = 0;
             // Multiplies the flag by the value read: 1 * 120 = 120 in time, and 0 when late.
             return q.ReadAddress(0x1CE, &v, false).value * v;
         },
         120, 1, 0, kBound, kBound},
        {"state word by fast read",
         [](TQLT& q) {
             int v = 0;
             // Gives the value read, or -1 when the reply was not taken.
             return q.QueryNumber("l=01CE", &v) ? v : -1;
         },
         120, 1, -1, kBound, kBound},
        {"fault display", [](TQLT& q) { return int{q.ReadErrorState()}; }, 1, 2, 0, 2 * kBound + 1,
         kBound},
        // The second time, the drive shows the display for the empty line before the echo.
        {"fault display twice",
         [](TQLT& q) { return int{q.ReadErrorState() && q.ReadErrorState()}; }, 1, 4, 0,
         2 * kBound + 1, kBound},
        {"block count", [](TQLT& q) { return q.SelectCommandBlock().value; }, 32, 2, kNoReply,
         kBound + 1, kBound},
        {"block listing", [](TQLT& q) { return q.OpenCommandBlock(1, nullptr).value; }, 0, 1,
         kNoReply, 1800, 1800},
    };
    for (const auto& p : primitives) {
        // Tries the delays 0 and 150, one below the bound, at the bound and one beyond it. Only
        // the last is late, because a reply at the bound itself still counts.
        for (const rt::Millis delay :
             {rt::Millis{0}, rt::Millis{150}, p.bound - 1, p.bound, p.bound + 1}) {
            SetUp();
            // Without EEPROM time, the store command's wait is only the reply delay, so every row
            // takes delay times its exchanges: a confirmed write at 150 ms takes 300 ms.
            drive_.SetEepromTime(0);
            drive_.SetReplyDelay(static_cast<int>(delay));
            const rt::Millis start = loop_.Now();
            const bool inTime = delay <= p.bound;
            EXPECT_EQ(p.run(*qlt_), inTime ? p.taken : p.late) << p.what << " at " << delay;
            EXPECT_EQ(loop_.Now() - start, inTime ? delay * p.exchanges : p.lateMs)
                << p.what << " at " << delay;
        }
        // A character a millisecond, as a serial line brings the reply: the echo comes first, and
        // the reply is read only once the drive's answer has come too.
        for (const rt::Millis delay : {rt::Millis{0}, rt::Millis{150}}) {
            SetUp();
            drive_.SetEepromTime(0);
            drive_.SetReplyDelay(static_cast<int>(delay));
            // Sends one character per millisecond, so a reply arrives spread out and the primitive
            // must not act on its echo alone.
            link_->SetCharacterTime(1);
            EXPECT_EQ(p.run(*qlt_), p.taken) << p.what << " paced, at " << delay;
        }
    }
}

// Checks the values in the simulated drive itself after each write, not only the status codes
// returned.
TEST_F(DriveProtocol, WritesReachTheDrive) {
    EXPECT_EQ(qlt_->SendValue("F3", -5, false), kOk);
    EXPECT_EQ(drive_.Parameter("F3"), -5);
    EXPECT_EQ(qlt_->SendValue("F2", 77, true), kOk);
    EXPECT_EQ(drive_.Parameter("F2"), 77);
    EXPECT_EQ(qlt_->WriteMemoryWord(0x8E, 255, false), kOk);
    EXPECT_EQ(drive_.Word(0x8E), 255);
}

// The drive type read from 0x8000 is 0x2B here. The test word 0x9FFF holds 0xA5, so the test
// writes its inverse 0x5A (0xA5 ^ 0xFF) and then 0xA5 again, which is two word writes.
TEST_F(DriveProtocol, MemoryWriteTestInvertsTheTestByteAndRestoresIt) {
    // Drive type 0x2B: the test word is 0x9FFF.
    EXPECT_TRUE(qlt_->CheckMemoryWritable());
    EXPECT_EQ(drive_.Word(0x9FFF), 0xA5);
    EXPECT_EQ(drive_.WordWrites(), 2);
    const Texts& sent = link_->Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "m[5a\r"), sent.end());
    EXPECT_EQ(sent.back(), "m[a5\r");

    // Another drive type tests 0x8FFE.
    SetUp();
    drive_.SetWord(0x8000, 0x11);
    EXPECT_TRUE(qlt_->CheckMemoryWritable());
    // The last text restores the word, so 0x55 is the value 0x8FFE held before the test.
    EXPECT_EQ(link_->Sent().back(), "m[55\r");
    EXPECT_EQ(drive_.WordWrites(), 2);

    // Replies that cannot be read fail the test and write nothing.
    SetUp();
    drive_.SetFault(Fault::Garbage);
    EXPECT_FALSE(qlt_->CheckMemoryWritable());
    // Garbled replies must fail the test before any word is written, so the drive is never left
    // holding the inverted byte.
    EXPECT_EQ(drive_.WordWrites(), 0);
}

TEST_F(DriveProtocol, BlockTransferPreparationReturnsTheMessageNumber) {
    drive_.SetFault(Fault::Silent);
    // A silent drive fails preparation with 901, the number the message test shows as "Link test
    // failed".
    EXPECT_EQ(static_cast<int>(qlt_->PrepareBlockTransfer(false)), 901);
    drive_.SetFault(Fault::None);
    EXPECT_EQ(qlt_->PrepareBlockTransfer(false), korvane::TQLT::PrepareFailure::None);
}

TEST_F(DriveProtocol, CurveReadsTakeTheSignedFastReply) {
    const struct {
        const char* designator;
        int result;
        int value;
        const char* sent;
    } cases[] = {
        {"0x1ce", 2, 120, "l=01ce\r"},
        {"0xe32", 2, -42, "l=0e32\r"},
        {"0xe30L", 2, static_cast<int>(0xFFD60C30u), "l=0e30L\r"},
    };
    for (const auto& c : cases) {
        // A designator ending in "L" is read as a 32-bit value, sent as "l=0e30L". It gives
        // 0xFFD60C30, which is -2749392 as a signed int.
        korvane::VariableDesignator designator{c.designator};
        int value = 0;
        EXPECT_EQ(qlt_->ReadVariable(designator, &value), c.result) << c.designator;
        EXPECT_EQ(value, c.value) << c.designator;
        EXPECT_EQ(link_->Sent().back(), c.sent);
    }
    // Garbage instead of "(l:" and five digits fails, after the pause of a failure; ten
    // characters end the wait for the reply at its first look.
    drive_.SetFault(Fault::Garbage);
    korvane::VariableDesignator designator{"0x1ce"};
    int value = 7;
    const rt::Millis start = loop_.Now();
    EXPECT_EQ(qlt_->ReadVariable(designator, &value), 0);
    // A failed read leaves the caller's value as it was.
    EXPECT_EQ(value, 7);
    EXPECT_EQ(loop_.Now() - start, 16 + 10);

    drive_.SetFault(Fault::None);
    // Reads the fixed set of special values, then checks all five in order against the simulated
    // drive's contents.
    qlt_->ReadSpecialValues();
    EXPECT_EQ(std::vector<int>(qlt_->SpecialValues().begin(), qlt_->SpecialValues().end()),
              (std::vector<int>{120, 3120, -42, 500, 1}));
}

// A number in a reply is read up to the character that ends its form (the CR of the drive's
// line, the ")" of a "(l:" reply); anything else behind its digits, or a reply cut before that
// end, makes the reply unreadable: never its leading digits taken as the value.
TEST_F(DriveProtocol, GarbledRepliesAreRefusedNeverReadAsTheirLeadingNumber) {
    // Each row scripts the raw replies, so a number with trailing junk, a cut line or an
    // out-of-range value can be fed to the parser directly.
    const struct {
        const char* what;
        Texts answers;
        std::function<int(TQLT&, int&)> run;
        int result;
        int value;
    } cases[] = {
        {"query",
         {"F3\r>F3 ?12\r"},
         [](TQLT& q, int& v) { return q.QueryValue("F3", &v); },
         kOk,
         12},
        {"query, letter behind the digits",
         {"F3\r>F3 ?12x\r"},
         [](TQLT& q, int& v) { return q.QueryValue("F3", &v); },
         kUnparsable,
         0},
        {"query, line not ended",
         {"F3\r>F3 ?12"},
         [](TQLT& q, int& v) { return q.QueryValue("F3", &v); },
         kUnparsable,
         0},
        {"word above 16 bits",
         {"l[f06\r>0F06 =70000\r"},
         [](TQLT& q, int& v) { return q.ReadWord(0x0F06, &v); },
         kUnparsable,
         0},
        {"word read unsigned",
         {"l[f06\r>0F06 =65535\r"},
         [](TQLT& q, int& v) { return q.ReadWord(0x0F06, &v); },
         kOk,
         -1},
        {"confirmation with a letter behind it",
         {"F3\r>F3 ?4\r", "5\r>F3 =5x\r"},
         [](TQLT& q, int&) { return q.SendValue("F3", 5, true); },
         kConfirmationDiffers,
         0},
        {"state word after =",
         {"l[F2\r>00F2 =17\r"},
         [](TQLT& q, int& v) { return q.QueryAfterEquals("l[F2", &v) ? 1 : 0; },
         1,
         17},
        {"state word, line not ended",
         {"l[F2\r>00F2 =17"},
         [](TQLT& q, int& v) { return q.QueryAfterEquals("l[F2", &v) ? 1 : 0; },
         0,
         0},
        {"state word, (l: reply",
         {"(l:+00017)"},
         [](TQLT& q, int& v) { return q.QueryNumber("l=00F2", &v) ? 1 : 0; },
         1,
         17},
        {"state word, (l: reply with leading zeros",
         {"(l:+0000000000017)"},
         [](TQLT& q, int& v) { return q.QueryNumber("l=00F2", &v) ? 1 : 0; },
         1,
         17},
        {"state word, (l: reply without its )",
         {"(l:+00017x"},
         [](TQLT& q, int& v) { return q.QueryNumber("l=00F2", &v) ? 1 : 0; },
         0,
         0},
        {"address read",
         {"(l:-00012)"},
         [](TQLT& q, int& v) { return q.ReadAddress(0x12, &v, false).value; },
         1,
         -12},
        {"address read cut",
         {"(l:12"},
         [](TQLT& q, int& v) { return q.ReadAddress(0x12, &v, false).value; },
         0,
         0},
        {"curve read, sign no sign",
         {"(l:x28676)"},
         [](TQLT& q, int& v) {
             korvane::VariableDesignator designator{"0x1ce"};
             return q.ReadVariable(designator, &v).value;
         },
         0,
         0},
        {"curve read without its )",
         {"(l:+28676"},
         [](TQLT& q, int& v) {
             korvane::VariableDesignator designator{"0x1ce"};
             return q.ReadVariable(designator, &v).value;
         },
         0,
         0},
        {"32-bit curve read beyond 32 bits",
         {"(l:-9999999999)"},
         [](TQLT& q, int& v) {
             korvane::VariableDesignator designator{"0x1cel"};
             return q.ReadVariable(designator, &v).value;
         },
         0,
         0},
        {"block count",
         {"\x01\r>gib 0 bis 31\r"},
         [](TQLT& q, int&) { return q.SelectCommandBlock().value; },
         32,
         0},
        {"block count, the last CR lost",
         {"\x01\r>gib 0 bis 63"},
         [](TQLT& q, int&) { return q.SelectCommandBlock().value; },
         64,
         0},
        {"block count with a digit more",
         {"\x01\r>gib 0 bis 310\r"},
         [](TQLT& q, int&) { return q.SelectCommandBlock().value; },
         kUnparsable,
         0},
    };
    for (const auto& c : cases) {
        auto link = std::make_unique<ScriptedComThread>();
        // Hands out the scripted replies one per exchange, then answers with nothing, as a silent
        // drive would.
        link->answer = [answers = c.answers, next = std::size_t{0}](const std::string&) mutable {
            return next < answers.size() ? answers[next++] : std::string();
        };
        // Builds a fresh drive object for each row on its own scripted link, sharing only the
        // settings and the clock.
        TQLT qlt(settings_, nullptr, std::move(link), loop_);
        int value = 0;
        // Among the rows: 65535 is taken as the signed 16-bit value -1, while 70000 is refused.
        // "gib 0 bis 31" gives 32 blocks, and 63 gives 64 even without the final CR, but "310" is
        // refused.
        EXPECT_EQ(c.run(qlt, value), c.result) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

TEST_F(DriveProtocol, DriveBaudRateIsSetOnBothSides) {
    // 19200 is 0x4B00, so the drive gets "b[4B00" and the local link is switched to the same rate.
    qlt_->SetDriveBaud(19200);
    EXPECT_EQ(link_->Sent(), Texts{"b[4B00\r"});
    EXPECT_EQ(link_->GetBaud(), 19200);
}

TEST_F(DriveProtocol, PrimitivesOfThe207xSeriesSendNothingTo208xDrives) {
    // After switching to a 208x family, none of these 207x primitives may put anything on the
    // link.
    settings_.Session.SelectFamilyOf(2082);
    EXPECT_FALSE(qlt_->ReadErrorState());
    qlt_->SetDriveBaud(19200);
    // No worker behind this link: a read fails and leaves the caller's value alone.
    int value = 77;
    EXPECT_EQ(qlt_->ReadAddress(0x10, &value, false), kRequestFailed);
    EXPECT_EQ(value, 77);
    // Both calls fail with kRequestFailed while the 208x family is selected; once the family is
    // back to 2075, the same write is refused with kTextTooLongOrNoLink, and still nothing is
    // sent.
    EXPECT_EQ(qlt_->WorkerWrite(0x10, 1, false), kRequestFailed);
    settings_.Session.SelectFamilyOf(2075);
    EXPECT_EQ(qlt_->WorkerWrite(0x10, 1, false), kTextTooLongOrNoLink);
    EXPECT_TRUE(link_->Sent().empty());
}

TEST_F(DriveProtocol, IdentityOfA207xDriveIsNotRead) {
    ChooseDrive(settings_.Session, 1, 2071);
    // For a 2071 the identity is not read: the call succeeds, sends nothing and leaves the rated
    // current at -1.
    EXPECT_EQ(qlt_->ReadDriveIdentity(), kOk);
    EXPECT_TRUE(link_->Sent().empty());
    EXPECT_EQ(settings_.Session.RatedCurrent, -1.0f);
}

TEST_F(DriveProtocol, PortThatDoesNotOpenLeavesNoLink) {
    auto thread = std::make_unique<ModelComThread>(drive_, loop_);
    // When the port cannot be opened, building the drive object sets the session's port and link
    // baud rate to -1.
    thread->SetOpenable(false);
    TQLT offline(settings_, nullptr, std::move(thread), loop_);
    EXPECT_EQ(settings_.Session.ComPortNumber, -1);
    EXPECT_EQ(settings_.Session.LinkBaudRate, -1);
}

TEST_F(DriveProtocol, CommandBufferOnATextExchangeOfItsOwnTellsCountsFromFailures) {
    // The command buffer needs nothing of the drive object but a text exchange on its link.
    korvane::TextExchange exchange(settings_, link_, &loop_, nullptr);
    korvane::CommandBufferBlocks blocks(exchange);
    const struct {
        Fault fault;
        korvane::DriveResult select;
        korvane::DriveStatus selectStatus;
        korvane::DriveResult open;
        korvane::DriveStatus openStatus;
    } cases[] = {
        {Fault::None, 32, kOk, 0, kOk},  // an empty block: a length of 0, no failure
        {Fault::Silent, kNoReply, kNoReply, kNoReply, kNoReply},
        {Fault::Garbage, kUnparsable, kUnparsable, kBlockNotEchoed, kBlockNotEchoed},
    };
    for (const auto& c : cases) {
        drive_.SetFault(c.fault);
        // The result compares equal to its value, and on failure that value is the status code
        // itself, so a silent drive gives kNoReply for both. The drive state carries over between
        // rows, since SetUp is not called again.
        const korvane::DriveResult select = blocks.SelectCommandBlock();
        EXPECT_EQ(select, c.select.value);
        EXPECT_EQ(select.Ok(), c.selectStatus == kOk);
        EXPECT_EQ(select.Status(), c.selectStatus);
        const korvane::DriveResult open = blocks.OpenCommandBlock(1, nullptr);
        EXPECT_EQ(open, c.open.value);
        EXPECT_EQ(open.Ok(), c.openStatus == kOk);
        EXPECT_EQ(open.Status(), c.openStatus);
    }
}

}  // namespace
