// The command-buffer primitives, the command-file reader, and export, run and load of command
// files against the simulated 207x drive in the same process, on the virtual clock.
#include <algorithm>
#include <memory>

#include "CommandFileFixture.h"
#include "korvane/drive/CommandBufferState.h"
#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/LineFaults.h"
#include "korvane/drive/TArrayString.h"

namespace {

using korvane::RunCommandFile;
using korvane::RunFailure;
using namespace korvane::status;

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// `before`, a NUL and `after`.
std::string WithNul(const char* before, const char* after) {
    return std::string(before) + '\0' + after;
}

// The record of the buffer changes only through its steps: the total follows the fills, the
// block count and every block number stay within the arrays.
TEST(CommandBufferState, StepsKeepTheTotalWithTheFillsAndStayWithinTheArrays) {
    korvane::CommandBufferState buffer;
    buffer.SetSize(200, 8192);
    EXPECT_EQ(buffer.BlockCount, korvane::kMaxBlocks);
    EXPECT_EQ(buffer.BufferCapacity, 8192);

    buffer.TakeFills({10, 0, 120});
    EXPECT_EQ(buffer.BlockCount, 3);
    EXPECT_EQ(buffer.TotalFill, 130);
    EXPECT_EQ(buffer.BlockFillValid, 1);
    buffer.SetFill(2, 20);
    EXPECT_EQ(buffer.BlockFill[2], 20);
    EXPECT_EQ(buffer.TotalFill, 30);
    for (int outside : {-1, korvane::kMaxBlocks}) {
        buffer.SetFill(outside, 99);
        buffer.Select(outside);
        buffer.Release(outside);
    }
    EXPECT_EQ(buffer.TotalFill, 30);

    buffer.Select(1);
    EXPECT_EQ(buffer.BlockSelection[1], 1);
    buffer.Invalidate();
    EXPECT_EQ(buffer.BlockFillValid, 0);
    EXPECT_EQ(buffer.BlockFill[0], 10);  // the fills stay until they are read again
    buffer.Release(1);
    EXPECT_EQ(buffer.BlockSelection[1], 0);
    buffer.Select(5);
    buffer.Reset();
    EXPECT_EQ(buffer.BlockSelection.Get(), (std::array<std::uint8_t, korvane::kMaxBlocks>{}));
    EXPECT_EQ(buffer.BlockFill.Get(), (std::array<std::int32_t, korvane::kMaxBlocks>{}));
    EXPECT_EQ(buffer.TotalFill, 0);
    EXPECT_EQ(buffer.BlockCount, 3);  // the size stays
}

TEST_F(CommandFileTest, PrimitivesCountOpenWriteClearAndStoreBlocks) {
    EXPECT_EQ(qlt_->SelectCommandBlock(), 32);
    drive_.SetBlockCount(64);
    EXPECT_EQ(qlt_->SelectCommandBlock(), 64);

    std::string listing = "untouched";
    EXPECT_EQ(qlt_->OpenCommandBlock(5, &listing), 0);  // the length of an empty block
    EXPECT_EQ(listing, "");
    const std::string full(255, 'X');
    EXPECT_EQ(qlt_->WriteBlockLine(5, full + "\r"), kOk);  // 256 characters: the limit
    EXPECT_EQ(qlt_->OpenCommandBlock(5, &listing), 256);
    EXPECT_EQ(listing, full + "\r");
    EXPECT_EQ(qlt_->WriteBlockLine(5, full + "X\r"), kTextTooLongOrNoLink);
    EXPECT_EQ(qlt_->WriteBlockLine(5, "X1"), kLineWithoutCr);
    EXPECT_EQ(qlt_->WriteBlockLine(5, ""), kLineWithoutCr);
    EXPECT_EQ(drive_.Block(5), full + "\r");  // refused before the block was opened

    EXPECT_EQ(qlt_->StoreCommandBuffer(), kOk);
    EXPECT_EQ(drive_.StoredBlock(5), full + "\r");
    EXPECT_EQ(qlt_->ClearCommandBlock(5), kOk);
    EXPECT_EQ(drive_.Block(5), "");
    EXPECT_EQ(drive_.StoredBlock(5), full + "\r");
}

TEST_F(CommandFileTest, PrimitivesReportADriveThatDoesNotAnswerRight) {
    const struct {
        sim207x::Fault fault;
        int select;
        int open;
    } cases[] = {
        {sim207x::Fault::Silent, kNoReply, kNoReply},
        {sim207x::Fault::Garbage, kUnparsable, kBlockNotEchoed},
        {sim207x::Fault::NoEndCharacter, 32, 0},  // a count of blocks, an empty block
    };
    for (const auto& c : cases) {
        drive_.SetFault(c.fault);
        EXPECT_EQ(qlt_->SelectCommandBlock(), c.select);
        EXPECT_EQ(qlt_->OpenCommandBlock(1, nullptr), c.open);
    }
    drive_.SetFault(sim207x::Fault::Silent);
    EXPECT_EQ(qlt_->WriteBlockLine(1, "X1\r"), kNoReply);
    EXPECT_EQ(qlt_->StoreCommandBuffer(), kNotConfirmed);
}

TEST(CommandFileReader, ReadsVariablePartAndBlocks) {
    const std::string text =
        ";;;; header\r"
        "p=\r"
        "f3\tParameter text\r"
        "12n\r"
        ";\r"
        "l[0b32 Word text\r"
        "m12n\r"
        "=P\r"
        ":7\r"
        "; a comment line\r"
        "A(1; 2) comment\r"
        "X1\tcomment\r"
        ":03\r"
        "B0\r";
    korvane::TArrayString lines;
    std::vector<std::string> programs;
    EXPECT_EQ(korvane::ReadCommandSection(text, lines, programs, 64, true), 7);
    std::vector<std::string> read;
    lines.Rewind();
    while (auto line = lines.Get(true))
        read.push_back(*line);
    // Only the first variable line is turned to upper case.
    EXPECT_EQ(read, (std::vector<std::string>{"F3", "12n", "l[0b32", "m12n"}));
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0],
              "\x87"
              "A(1, 2)\rX1\r");
    EXPECT_EQ(programs[1],
              "\x83"
              "B0\r");
}

TEST(CommandFileReader, RefusesWhatCannotBeSentWhole) {
    const std::string longLine(256, 'X');  // with its CR: 257 characters
    const struct {
        const char* what;
        std::string text;
        int maxPrograms;
        int result;
    } cases[] = {
        {"no block", "P=\rF1\r=P\r", 64, -1},
        {"negative limit", ":1\rX\r", -1, kNegativeBlockLimit},
        {"more blocks than the limit", ":1\rX\r:2\rY\r", 1, kTooManyBlocks},
        {"program over 256 characters", ":1\r" + longLine + "\r", 64, kProgramTooLong},
        {"program of 256 characters", ":1\r" + longLine.substr(1) + "\r", 64, 1},
        {"block number 64", ":64\rX\r", 64, kBadBlockNumber},
        {"block number 200", ":200\rX\r", 64, kBadBlockNumber},
        {"block without number", ":\rX\r", 64, kBadBlockNumber},
    };
    for (const auto& c : cases) {
        korvane::TArrayString lines;
        std::vector<std::string> programs;
        EXPECT_EQ(korvane::ReadCommandSection(c.text, lines, programs, c.maxPrograms, true),
                  c.result)
            << c.what;
    }
    korvane::TArrayString lines;
    std::vector<std::string> programs;
    EXPECT_EQ(korvane::ReadCommandSection("/nonexistent/x.kom", lines, programs, 64, false),
              kCommandFileNotOpened);
}

TEST(CommandFileText, CaretNotationAndNumberTexts) {
    std::string text = "A^fB^GC^x";
    EXPECT_EQ(korvane::ConvertCaretNotation(text, 20, true), 7);
    EXPECT_EQ(text,
              "A\x06"
              "B\x07"
              "C^x");
    EXPECT_EQ(korvane::ConvertCaretNotation(text, 20, false), 9);
    EXPECT_EQ(text, "A^FB^GC^x");
    std::string control = "\x06\x06";
    EXPECT_EQ(korvane::ConvertCaretNotation(control, 3, false), -1);  // would grow to 4
    EXPECT_EQ(control, "\x06\x06");
    EXPECT_EQ(korvane::ConvertCaretNotation(text, 8, true), -1);  // already too long
    std::string number = " 1,5 \t";
    EXPECT_EQ(korvane::NormaliseNumberText(number), 3);
    EXPECT_EQ(number, "1.5");
}

TEST_F(CommandFileTest, RunWritesVariablesAndBlocksAndStoresThem) {
    drive_.SetBlock(9, "OLD\r");
    drive_.SetBlock(2, "KEEP\r");
    Write("run.kom", Lines({";;;", "P=", "F3\tText", "12n", ";", "l[0b32\tWord", "m7n", ";", "U1",
                            ";", "=P", ":1", "X1 first", "Y(2; 3)", ":4", "B0"}));
    services.AnswerMessageBox(rt::IDNO);  // no trigger write
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 9, Path("run.kom"), false, nullptr, files_),
              RunFailure::NotFailed);
    EXPECT_EQ(drive_.Parameter("F3"), -12);
    EXPECT_EQ(drive_.Word(0x0B32), -7);
    EXPECT_EQ(drive_.Word(0x008E), 0);
    EXPECT_EQ(drive_.Block(1), "X1\rY(2, 3)\r");
    EXPECT_EQ(drive_.StoredBlock(4), "B0\r");
    EXPECT_EQ(drive_.Block(2), "KEEP\r");  // without clearing, blocks not named stay
    EXPECT_EQ(drive_.Word(0x0EAA), 0);
    // The last variable line "U1" is left to the mode command: sent once.
    int u1 = 0;
    for (const std::string& line : drive_.Lines())
        u1 += line == "U1";
    EXPECT_EQ(u1, 1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Question - message no. 952",
                                                    "Information - message no. 953"}));

    services.Clear();
    services.AnswerMessageBox(rt::IDYES);
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 25, Path("run.kom"), false, nullptr, files_),
              RunFailure::NotFailed);
    EXPECT_EQ(drive_.Block(2), "");  // cleared with mode bit 16
    EXPECT_EQ(drive_.Block(9), "");
    EXPECT_EQ(drive_.Word(0x0EAA), 255);  // the trigger write after a run
}

// A variable part closed by "=p" ends there, as it opens with "p=" and as the split for editing
// ends it: the blocks behind it are written as blocks, never sent as variable lines.
TEST_F(CommandFileTest, AVariablePartClosedInLowerCaseEndsThere) {
    Write("lower.kom", Lines({"p=", "F3", "12n", "U1", "=p", ":1", "X1"}));
    services.AnswerMessageBox(rt::IDNO);
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 9, Path("lower.kom"), false, nullptr, files_),
              RunFailure::NotFailed);
    EXPECT_EQ(drive_.Parameter("F3"), -12);
    EXPECT_EQ(drive_.StoredBlock(1), "X1\r");
    for (const std::string& line : drive_.Lines()) {
        EXPECT_NE(line, "=p");
        EXPECT_NE(line, ":1");
    }
}

TEST_F(CommandFileTest, RunStopsBeforeChangesTheDriveCannotTake) {
    drive_.SetBlock(3, "KEEP\r");
    Write("block40.kom", Lines({":3", "X1", ":40", "X2"}));
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 25, Path("block40.kom"), false, nullptr, files_),
              RunFailure::Failed);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 944"}));
    EXPECT_EQ(drive_.Block(3), "KEEP\r");  // nothing cleared

    services.Clear();
    Write("bad.kom", Lines({":70", "X1"}));
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 17, Path("bad.kom"), false, nullptr, files_),
              RunFailure::Failed);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 943"}));
    EXPECT_NE(services.Shown()[0].text.find("outside 0 to 63"), std::string::npos);
}

TEST_F(CommandFileTest, RunWithoutVariablePartLeavesTheGuardAlone) {
    Write("blocks.kom", Lines({":1", "X1"}));
    const int writesBefore = drive_.WordWrites();
    services.AnswerMessageBox(rt::IDNO);
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 8, Path("blocks.kom"), false, nullptr, files_),
              RunFailure::NotFailed);
    for (const std::string& line : drive_.Lines()) {
        EXPECT_NE(line, "U1");
        EXPECT_NE(line, "\a");
        EXPECT_NE(line, "L[8e");
    }
    // Only the memory test wrote (its two restoring writes).
    EXPECT_EQ(drive_.WordWrites() - writesBefore, 2);
    EXPECT_EQ(drive_.Block(1), "");
}

TEST_F(CommandFileTest, AVariableLineNotEchoedEndsTheRunAndReleasesTheGuard) {
    Write("syntax.kom", Lines({"P=", "F3", "5", "=P"}));
    // A drive that stops answering at the first variable line, after the guard was set.
    thread_->OnSend = [&](const std::string& text) {
        if (text == "F3\r")
            drive_.SetFault(sim207x::Fault::Silent);
    };
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 8, Path("syntax.kom"), false, nullptr, files_),
              RunFailure::Failed);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. -10"}));
    EXPECT_NE(services.Shown()[0].text.find("Confirmation differs"), std::string::npos);
    EXPECT_EQ(drive_.Word(0x008E), 0);
}

// A line the drive cannot take as it stands is refused before the run sends anything, named by
// its line and why (message 943): a value line whose cut at its first blank leaves nothing, a
// byte-order mark that hides the variable part or a block (the file is read byte for byte, not
// past the mark), a value that is not what the line before it makes the drive wait for in the
// form Korvane sends it (a parameter's decimal value, "m" and a word's decimal or hexadecimal
// value behind a word's address) or one a write does not send, a carriage return inside a line
// (the drive ends a line there: a file whose lines end at CR alone is one line to Korvane), a
// second variable part. The drive gets no text at all and takes no value. The command-buffer load
// refuses the same lines in the same way.
TEST_F(CommandFileTest, ALineTheDriveCannotTakeIsRefusedBeforeTheFirstSend) {
    namespace why = korvane::line_fault;
    const std::string zeros = std::string(300, '0') + "5";
    const struct {
        std::string file;
        std::size_t line;
        std::string text;
        int why;
    } cases[] = {
        {Lines({"P=", "F3", " 5", "=P"}), 3, " 5", why::kNothingToSend},
        {Lines({"P=", "F3", "5", "\tF4", "7", "=P"}), 4, "\tF4", why::kNothingToSend},
        {"\xEF\xBB\xBF" + Lines({"P=", "F3", "5", "=P"}), 1, "\xEF\xBB\xBFP=", why::kByteOrderMark},
        {"\xEF\xBB\xBF" + Lines({":1", "X1"}), 1, "\xEF\xBB\xBF:1", why::kByteOrderMark},
        {Lines({"P=", "F3", "0x10", "=P"}), 3, "0x10", why::kNotTheNotation},
        {Lines({"P=", "F3", "1e3", "=P"}), 3, "1e3", why::kNotTheNotation},
        {Lines({"P=", "F3", "5.0", "=P"}), 3, "5.0", why::kNotTheNotation},
        {Lines({"P=", "F3", "12abc ; comment", "=P"}), 3, "12abc ; comment", why::kNotTheNotation},
        {Lines({"P=", "F3", "-5", "=P"}), 3, "-5", why::kNotTheNotation},
        {Lines({"P=", "l[0b32", "m1e3", "=P"}), 3, "m1e3", why::kNotTheNotation},
        // Forms of the parameter-set files that the drive does not take where they stand: an
        // upper-case N, a hexadecimal value or an 'm' for a parameter, a comment behind the value
        // (the line is cut at a blank or a tab only), leading zeros, an upper-case M.
        {Lines({"P=", "F3", "5N", "=P"}), 3, "5N", why::kNotTheNotation},
        {Lines({"P=", "F3", "[5", "=P"}), 3, "[5", why::kNotTheNotation},
        {Lines({"P=", "F3", "m5", "=P"}), 3, "m5", why::kNotTheNotation},
        {Lines({"P=", "F3", "5;c", "=P"}), 3, "5;c", why::kNotTheNotation},
        {Lines({"P=", "F3", zeros, "=P"}), 3, zeros, why::kNotTheNotation},
        {Lines({"P=", "F3", "05", "=P"}), 3, "05", why::kNotTheNotation},
        {Lines({"P=", "F3", "0n", "=P"}), 3, "0n", why::kNotTheNotation},
        {Lines({"P=", "l[0b32", "M5", "=P"}), 3, "M5", why::kNotTheNotation},
        {Lines({"P=", "l[0b32", "5", "=P"}), 3, "5", why::kNotTheNotation},
        {Lines({"P=", "l[0b32", "m007", "=P"}), 3, "m007", why::kNotTheNotation},
        {Lines({"P=", "l[0b32", "m[0000F", "=P"}), 3, "m[0000F", why::kNotTheNotation},
        {Lines({"P=", "l[0b32", "m[5;c", "=P"}), 3, "m[5;c", why::kNotTheNotation},
        // A value where nothing waits for one: the drive would write it where an earlier
        // exchange left its address, or answer that it cannot take it.
        {Lines({"P=", "m5", "=P"}), 2, "m5", why::kNotTheNotation},
        {Lines({"P=", "F3", "5", "6", "=P"}), 4, "6", why::kNotTheNotation},
        // Address lines of the parameter-set files that the drive's protocol does not give, and
        // an address of more than four digits.
        {Lines({"P=", "l[0b32", "m5", "J", "m6", "=P"}), 5, "m6", why::kNotTheNotation},
        {Lines({"P=", "%", "m6", "=P"}), 3, "m6", why::kNotTheNotation},
        {Lines({"P=", "L2866", "m6", "=P"}), 3, "m6", why::kNotTheNotation},
        {Lines({"P=", "l[00b32", "m6", "=P"}), 3, "m6", why::kNotTheNotation},
        {Lines({"P=", "F3", "32768n", "=P"}), 3, "32768n", why::kBeyondAWord},
        {Lines({"P=", "l[0b32", "m40000", "=P"}), 3, "m40000", why::kBeyondAWord},
        {Lines({"P=", "l[0b32", "m[10000", "=P"}), 3, "m[10000", why::kBeyondAWord},
        // A line end before the tab the line is cut at: the drive would take "7.5" unchecked.
        {Lines({"P=", "F3\r7.5\tramp", "=P"}), 2, "F3\r7.5\tramp", why::kLineBreakInside},
        // Lines ended by CR alone: one line to Korvane, many to the drive.
        {"P=\rF3\r5\rU1\r=P\r", 1, "P=\rF3\r5\rU1\r=P", why::kLineBreakInside},
        {";;; header\rP=\rF3\r5\r=P\r:1\rX1\r", 1, ";;; header\rP=\rF3\r5\r=P\r:1\rX1",
         why::kLineBreakInside},
        // Behind the tab of a variable line, or in a block's line, it hides a line the drive
        // takes.
        {Lines({"P=", "F3\tramp\r=P", ":1", "X1"}), 2, "F3\tramp\r=P", why::kLineBreakInside},
        {Lines({":1", "X1 first\rX2"}), 2, "X1 first\rX2", why::kLineBreakInside},
        // A second variable part, whose values the parameter editor does not show.
        {Lines({"P=", "F3", "5", "=P", "p=", "F3", "7", "=P"}), 5, "p=", why::kSecondVariablePart},
        // A parameter's name line that no value line follows: another name, a store, the end of
        // the part (also where the value stands behind a blank, which cuts it off as a comment).
        // The drive would keep its own value while the run stored it.
        {Lines({"P=", "F1", "7", "F0", "U1", "=P"}), 4, "F0", why::kNoValueLine},
        {Lines({"P=", "F1", "7", "F0 5", "U1", "=P"}), 4, "F0 5", why::kNoValueLine},
        {Lines({"P=", "F1", "F0", "5", "=P"}), 2, "F1", why::kNoValueLine},
        {Lines({"P=", "F1", ";", "l[0b32", "m5", "=P"}), 2, "F1", why::kNoValueLine},
        {Lines({"P=", "F1", "7", "F0", "=P"}), 4, "F0", why::kNoValueLine},
        // A NUL in a name line or in a value line: neither is the line the drive would get.
        {Lines({"P=", WithNul("F", "3"), "5", "=P"}), 2, WithNul("F", "3"), why::kHoldsNul},
        {Lines({"P=", "F3", WithNul("5", ""), "=P"}), 3, WithNul("5", ""), why::kHoldsNul},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("refused.kom", c.file);
        const std::string named = language_->CommErrorText(kLineNotSendable) + std::string("\n") +
                                  korvane::LineFaultText(*language_, {c.line, c.text, c.why});
        for (const bool load : {false, true}) {
            services.Clear();
            const std::size_t sent = thread_->Sent().size();
            if (load) {
                korvane::LoadCommandBuffer(*qlt_, language_, nullptr, Path("refused.kom"));
            } else {
                EXPECT_EQ(
                    RunCommandFile(*qlt_, nullptr, 25, Path("refused.kom"), false, nullptr, files_),
                    RunFailure::Failed);
            }
            ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 943"})) << load;
            EXPECT_EQ(services.Shown()[0].text, named);
            EXPECT_EQ(thread_->Sent().size(), sent) << load;  // nothing sent at all
            EXPECT_TRUE(writes_.empty()) << load;
        }
    }
    // A blocks-only run does not send the variable part: a line there refuses nothing.
    Write("blocks.kom", Lines({"P=", "F3", " 5", "=P", ":1", "X1"}));
    services.Clear();
    services.AnswerMessageBox(rt::IDNO);
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 1, Path("blocks.kom"), false, nullptr, files_),
              RunFailure::NotFailed);
    EXPECT_EQ(drive_.StoredBlock(1), "X1\r");
}

// A value the drive did not take ends the run as failed before its EEPROM stores: the drive
// answers that it cannot interpret the line (a command it does not know) or confirms another
// value than the one sent (a parameter that keeps its own). The message names the line and the
// drive's answer, and says that nothing was stored ("U1", BEL); the guard word is released.
// Where the drive confirms nothing (a quiet address), the echo is its answer.
TEST_F(CommandFileTest, AValueTheDriveDidNotTakeEndsTheRunWithoutTheStore) {
    const struct {
        const char* what;
        std::string file;
        std::size_t line;
        const char* text;
        const char* answer;
    } cases[] = {
        {"an unknown command", Lines({"P=", "F4", "7", "Q9", "1", "=P"}), 4, "Q9", ">Syntax ?"},
        {"a parameter that keeps its value", Lines({"P=", "F4", "7", "F3", "5", "=P"}), 5, "5",
         ">F3 =12"},
        // The first line of the part is read in upper case, so its address confirms nothing:
        // the word is read back once the lines are sent.
        {"a word at a quiet address that keeps its value",
         Lines({"P=", "l[0e50", "m1", ";", "F4", "7", "=P"}), 3, "m1", "l[0e50 = 0"},
    };
    drive_.RefuseValues("F3");
    drive_.KeepWord(0x0E50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("run.kom", c.file);
        services.Clear();
        const std::size_t before = drive_.Lines().size();
        EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 8, Path("run.kom"), false, nullptr, files_),
                  RunFailure::Failed);
        ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. -10"}));
        EXPECT_EQ(services.Shown()[0].text,
                  language_->CommErrorText(kConfirmationDiffers) + std::string("\n") +
                      language_->Format(13286, {static_cast<long long>(c.line), c.text, c.answer}) +
                      " " + language_->Text(13292));
        const std::vector<std::string> lines(
            drive_.Lines().begin() + static_cast<std::ptrdiff_t>(before), drive_.Lines().end());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "U1"), 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "\a"), 0);
        EXPECT_EQ(drive_.Word(0x008E), 0);
        EXPECT_EQ(drive_.Parameter("F3"), 12);
    }
    // A quiet address confirms nothing: its echo is the answer, and the run goes on.
    Write("quiet.kom", Lines({"P=", "L[0b32", "m7n", "=P"}));
    services.Clear();
    services.AnswerMessageBox(rt::IDNO);
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 8, Path("quiet.kom"), false, nullptr, files_),
              RunFailure::NotFailed);
    EXPECT_EQ(drive_.Word(0x0B32), -7);
}

// A variable line "U1" (or BEL) inside the variable part has the drive store its variables (or
// its parameters) in its EEPROM when it is sent: a failure after it names that line as what was
// stored, and the drive's write log shows the store. A failure after the stores that close the
// lines says that the whole variable part is stored.
TEST_F(CommandFileTest, AFailureAfterAStoreSaysWhatTheEepromHolds) {
    drive_.RefuseValues("F3");
    const std::string rest = " " + language_->Text(13297);
    const struct {
        const char* what;
        std::string file;
        std::uint16_t mode;
        std::string message;
        std::vector<std::string> log;  // from the guard word set on
    } cases[] = {
        {"a U1 line, then a value not taken",
         Lines({"P=", "l[0b32", "m7", "U1", "F3", "5", "=P"}),
         8,
         language_->CommErrorText(kConfirmationDiffers) + std::string("\n") +
             language_->Format(13286, {6LL, "5", ">F3 =12"}) + " " +
             language_->Format(13293, {4LL, "U1"}) + rest,
         {"word 008E 255", "word 008E 255", "word 0B32 7", "eeprom variables", "word 008E 0"}},
        {"a BEL line, then a value not taken",
         Lines({"P=", "F4", "7", "\a", "F3", "5", "=P"}),
         8,
         language_->CommErrorText(kConfirmationDiffers) + std::string("\n") +
             language_->Format(13286, {6LL, "5", ">F3 =12"}) + " " +
             language_->Format(13294, {4LL}) + rest,
         {"word 008E 255", "word 008E 255", "parameter F4 7", "eeprom parameters", "word 008E 0"}},
        {"the closing stores, then a block not written",
         Lines({"P=", "F4", "8", "=P", ":1", "X1"}),
         9,
         language_->CommErrorText(kNoReply) + std::string("\n") + language_->Text(13295) + " " +
             language_->Text(13296) + rest,
         {"word 008E 255", "word 008E 255", "parameter F4 8", "parameter F4 8", "word 008E 0",
          "eeprom variables", "eeprom parameters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("run.kom", c.file);
        services.Clear();
        drive_.SetFault(sim207x::Fault::None);
        // The drive stops answering at the first block written after the stores.
        bool stored = false;
        thread_->OnSend = [&](const std::string& text) {
            stored = stored || text == "\a\r";
            if (stored && text.starts_with("\x01"))
                drive_.SetFault(sim207x::Fault::Silent);
        };
        writes_.clear();
        EXPECT_EQ(RunCommandFile(*qlt_, nullptr, c.mode, Path("run.kom"), false, nullptr, files_),
                  RunFailure::Failed);
        ASSERT_EQ(services.Shown().size(), 1u);
        EXPECT_EQ(services.Shown()[0].text, c.message);
        EXPECT_EQ(WritesFromTheGuard(), c.log);
    }
}

// Command-file runs of each shape of variable line against the drive, with what the drive's write
// log shows from the guard word on and what the run says: it says done (messages 952 and 953)
// only when the drive took every line, a line refused before the first send leaves the log
// empty, and a failure after a change names every store the run had the drive make, each by its
// line ("U1" its variables, "U4" its command buffer, BEL its parameters) or as the stores that
// close the lines. A word written twice behind a quiet address holds the later value.
TEST_F(CommandFileTest, ARunSaysDoneOnlyWhenTheDriveTookEveryLineAndNamesEveryStore) {
    namespace why = korvane::line_fault;
    drive_.RefuseValues("F3");
    const std::string notSendable = language_->CommErrorText(kLineNotSendable) + std::string("\n");
    const std::string notTaken = language_->CommErrorText(kConfirmationDiffers) + std::string("\n");
    const auto refused = [&](std::size_t line, const std::string& text, int reason) {
        return notSendable + korvane::LineFaultText(*language_, {line, text, reason});
    };
    const auto lineNotTaken = [&](long long line, const char* text, const char* answer) {
        return notTaken + language_->Format(13286, {line, text, answer});
    };
    const std::string rest = " " + language_->Text(13297);
    const std::vector<std::string> guarded = {"word 008E 255", "word 008E 255"};
    const auto log = [&](std::initializer_list<std::string> lines) {
        std::vector<std::string> all = guarded;
        all.insert(all.end(), lines);
        return all;
    };
    const std::string done = "done";
    const struct {
        const char* what;
        std::string file;
        std::string said;  // "done", or the message of the failure
        std::vector<std::string> log;
    } cases[] = {
        {"parameters and words, closed by U1",
         Lines({"P=", "F4", "12n", "l[0b32", "m7n", "U1", "=P"}), done,
         log({"parameter F4 -12", "word 0B32 -7", "parameter F4 -12", "word 0B32 -7", "word 008E 0",
              "eeprom variables", "eeprom parameters"})},
        {"a word written twice behind a quiet address", Lines({"P=", "l[0b32", "m5", "m6", "=P"}),
         done,
         log({"word 0B32 5", "word 0B32 6", "word 0B32 5", "word 0B32 6", "word 008E 0",
              "eeprom variables", "eeprom parameters"})},
        {"a name line followed by another name",
         Lines({"P=", "F4", "F5", "7", "=P"}),
         refused(2, "F4", why::kNoValueLine),
         {}},
        {"a name line followed by U1",
         Lines({"P=", "F1", "7", "F0", "U1", "=P"}),
         refused(4, "F0", why::kNoValueLine),
         {}},
        {"a value cut off as a comment",
         Lines({"P=", "F0 5", "U1", "=P"}),
         refused(2, "F0 5", why::kNoValueLine),
         {}},
        {"a NUL in a name line",
         Lines({"P=", WithNul("F", "4"), "7", "=P"}),
         refused(2, WithNul("F", "4"), why::kHoldsNul),
         {}},
        {"a value the drive does not take, nothing stored",
         Lines({"P=", "F4", "7", "F3", "5", "=P"}),
         lineNotTaken(5, "5", ">F3 =12") + " " + language_->Text(13292),
         log({"parameter F4 7", "word 008E 0"})},
        {"a value not taken after U4", Lines({"P=", "F4", "7", "U4", "F3", "5", "=P"}),
         lineNotTaken(6, "5", ">F3 =12") + " " + language_->Format(13299, {4LL, "U4"}) + rest,
         log({"parameter F4 7", "eeprom command buffer", "word 008E 0"})},
        {"a value not taken after U1, BEL and U4", Lines({"P=", "U1", "\a", "U4", "F3", "5", "=P"}),
         lineNotTaken(6, "5", ">F3 =12") + " " + language_->Format(13293, {2LL, "U1"}) + " " +
             language_->Format(13294, {3LL}) + " " + language_->Format(13299, {4LL, "U4"}) + rest,
         log({"eeprom variables", "eeprom parameters", "eeprom command buffer", "word 008E 0"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("run.kom", c.file);
        services.Clear();
        services.AnswerMessageBox(rt::IDNO);  // no trigger write after a run that is done
        writes_.clear();
        const std::size_t sent = thread_->Sent().size();
        const RunFailure result =
            RunCommandFile(*qlt_, nullptr, 8, Path("run.kom"), false, nullptr, files_);
        if (c.said == done) {
            EXPECT_EQ(result, RunFailure::NotFailed);
            EXPECT_EQ(Captions(), (std::vector<std::string>{"Question - message no. 952",
                                                            "Information - message no. 953"}));
        } else {
            EXPECT_EQ(result, RunFailure::Failed);
            ASSERT_EQ(services.Shown().size(), 1u);
            EXPECT_EQ(services.Shown()[0].text, c.said);
        }
        EXPECT_EQ(WritesFromTheGuard(), c.log);
        if (c.log.empty()) {
            EXPECT_TRUE(writes_.empty());
            EXPECT_EQ(thread_->Sent().size(), sent);  // nothing sent at all
        }
        EXPECT_EQ(drive_.Word(0x008E), 0);
    }
    EXPECT_EQ(drive_.Word(0x0B32), 6);
    EXPECT_EQ(drive_.Parameter("F0"), 0);
}

TEST_F(CommandFileTest, MemoryTestRefusalAsksAndNoStops) {
    Write("blocks.kom", Lines({":1", "X1"}));
    drive_.SetFault(sim207x::Fault::Silent);
    services.AnswerMessageBox(rt::IDNO);
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 25, Path("blocks.kom"), false, nullptr, files_),
              RunFailure::NotFailed);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Warning - message no. 940"}));
}

TEST_F(CommandFileTest, RunWithTheCallersDialogAsksNothing) {
    Write("motor.kom", Lines({"P=", "F3", "4", "=P", ":0", "X1"}));
    RecordedProgress progress(*language_, true);
    progress.SetCaption("own caption");
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 9, Path("motor.kom"), false, &progress, files_),
              RunFailure::NotFailed);
    EXPECT_TRUE(services.Shown().empty());
    EXPECT_EQ(progress.Caption(), "own caption");
    EXPECT_EQ(drive_.Parameter("F3"), 4);
    EXPECT_EQ(drive_.StoredBlock(0), "X1\r");
}

TEST_F(CommandFileTest, LoadWritesListedBlocksAndOffersTheTrigger) {
    drive_.SetBlock(2, "KEEP\r");
    Write("load.kom", Lines({"P=", "F3", "4", "U1", "=P", ":5", "X1", ":6", "Y1"}));
    services.AnswerMessageBox(rt::IDYES);
    korvane::LoadCommandBuffer(*qlt_, language_, nullptr, Path("load.kom"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Question - message no. 952",
                                                    "Information - message no. 953"}));
    EXPECT_EQ(drive_.StoredBlock(5), "X1\r");
    EXPECT_EQ(drive_.StoredBlock(6), "Y1\r");
    EXPECT_EQ(drive_.Block(2), "KEEP\r");
    EXPECT_EQ(drive_.Word(0x0EAA), 300);
    EXPECT_EQ(drive_.Word(0x008E), 0);
    int u1 = 0;
    for (const std::string& line : drive_.Lines())
        u1 += line == "U1";
    EXPECT_EQ(u1, 3);  // the last variable line, twice, and the mode command
    EXPECT_FALSE(progress_->Visible());
}

TEST_F(CommandFileTest, LoadRefusesOversizedAndForeignBlocksBeforeAnyChange) {
    const std::string line254(254, 'X');
    const struct {
        const char* what;
        std::string file;
        const char* caption;
        const char* text;
    } cases[] = {
        {"block of 256 characters", ":1\r\n" + line254 + "Y\r\n", "",
         "Text too long or no link: Block 1"},
        {"6893 characters in all",
         [&] {
             std::string file;
             for (int b = 0; b < 27; ++b)
                 file += ":" + std::to_string(b) + "\r\n" + line254 + "\r\n";
             return file + ":27\r\n" + std::string(7, 'Z') + "\r\n";  // 27 * 255 + 8
         }(),
         "", "The blocks exceed the command buffer (6893)"},
        {"block beyond the drive's 32", ":40\r\nX1\r\n", "Error - message no. 944", nullptr},
    };
    for (const auto& c : cases) {
        services.Clear();
        drive_.SetBlock(1, "KEEP\r");
        Write("refused.kom", c.file);
        const std::size_t linesBefore = drive_.Lines().size();
        korvane::LoadCommandBuffer(*qlt_, language_, nullptr, Path("refused.kom"));
        ASSERT_EQ(Captions(), (std::vector<std::string>{c.caption})) << c.what;
        if (c.text) {
            EXPECT_EQ(services.Shown()[0].text, c.text) << c.what;
            EXPECT_EQ(drive_.Lines().size(), linesBefore) << c.what;  // no traffic at all
        }
        EXPECT_EQ(drive_.Block(1), "KEEP\r") << c.what;
    }
    // A drive whose memory test fails: the load stops without asking.
    services.Clear();
    drive_.SetFault(sim207x::Fault::Silent);
    Write("refused.kom", ":1\r\nX1\r\n");
    korvane::LoadCommandBuffer(*qlt_, language_, nullptr, Path("refused.kom"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Warning - message no. 940"}));
    EXPECT_EQ(drive_.Block(1), "KEEP\r");
}

TEST_F(CommandFileTest, The208xSeriesFallsBackToParameterSets) {
    settings.Session.SelectFamilyOf(2082);
    std::vector<std::string> calls;
    files_.writeParFileToDrive = [&](ui::TForm*, const std::string& path) {
        calls.push_back("write " + path);
        return path == "bad.par";  // true after a failure
    };
    files_.saveDriveParameters = [&](ui::TForm*, const std::string& path) {
        calls.push_back("save " + path);
        return true;
    };
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 25, "good.par", false, nullptr, files_),
              RunFailure::NotFailed);
    EXPECT_EQ(RunCommandFile(*qlt_, nullptr, 25, "bad.par", false, nullptr, files_),
              RunFailure::Failed);
    EXPECT_TRUE(korvane::ExportCommandFile(*qlt_, nullptr, 15, "out.par", files_));
    EXPECT_EQ(calls, (std::vector<std::string>{"write good.par", "write bad.par", "save out.par"}));
    EXPECT_TRUE(thread_->Sent().empty());  // nothing of the 207x protocol
    EXPECT_TRUE(descriptionLoads_.empty());
}

}  // namespace
