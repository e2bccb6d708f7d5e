// The simulated 207x drive's answers, byte for byte: the echo rule and its two exceptions, the
// quiet writes, the modes and the command-buffer prompts; and its write log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim207x/Drive207x.h"

namespace {

std::string Answer(sim207x::Drive207x& drive, const std::string& input) {
    std::string all;
    for (const sim207x::Piece& piece : drive.Receive(input))
        all += piece.bytes;
    return all;
}

TEST(Drive207x, AnswersEachInputAsTheProtocolExpects) {
    const struct {
        const char* input;
        const char* answer;
    } steps[] = {
        {"F3\r", "F3\r>F3 ?12\r"},
        {"40\r", "40\r>F3 =40\r"},
        {"F3\r5n\r", "F3\r5n\r"},  // the value in the same piece: echo only
        {"l[8000\r", "l[8000\r>8000 =43\r"},
        {"m[2c\r", "m[2c\r>8000 =44\r"},
        {"L[8e\rm[ff\r", "L[8e\rm[ff\r"},
        {"l=008e\r", "(l:+00255)"},
        {"l=0e30L\r", "(l:-0002749392)"},
        {"\r\r", "\r>Syntax ?\r\r>Syntax ?\r"},
        {";;;TEST;;;\r", ";;;TEST;;;\r>Syntax ?\r"},
        {"\rB2\r", "\r>Syntax ?\rB2\r(E00)"},
        {"\r", "(E00)"},
        {";\rB3\r", ";\r>Syntax ?\rB3\r>3: Terminal\r"},
        {"B0\r", "B0\r>0: digital\r"},
        {"A\r", "A\r>Regelung aus\r"},
        {"U1\r", "U1\r> 1: Variablen ins EEPROM\r>EEPROM fertig\r"},
        {"\a\r", "\a\r>Par.RAM -> EEPROM\r>EEPROM fertig\r"},
        {"\x01\r", "\x01\r>gib 0 bis 31\r"},
        {"\x01"
         "3\r",
         "\x01"
         "3\r\x04"},
        {":X1\rY2\r\x04\r", ":X1\rY2\r\x04\r>Kommando-Buffer-Block zu\r"},
        {"\x01"
         "3\r",
         "\x01"
         "3\rX1\rY2\r\x04"},
        {"U4\r", "U4\r>4:Kom.Buf->EEPROM\r>EEPROM fertig\r"},
    };
    sim207x::Drive207x drive;
    for (const auto& step : steps)
        EXPECT_EQ(Answer(drive, step.input), step.answer) << step.input;
    EXPECT_EQ(drive.Parameter("F3"), -5);
    EXPECT_EQ(drive.Word(0x8000), 0x2C);
    EXPECT_EQ(drive.Word(0x8E), 255);
}

// The write log holds one line for each value the drive takes, as it holds it, and nothing for
// a read, a value it keeps or an input it does not take.
TEST(Drive207x, ItsWriteLogShowsEachValueItTakes) {
    const struct {
        const char* input;
        std::vector<std::string> logged;
    } steps[] = {
        {"F3\r", {}},
        {"40\r", {"parameter F3 40"}},
        {"F3\r5n\r", {"parameter F3 -5"}},
        {"F4\r5N\r", {}},  // no value the drive takes: the prompt is left
        {"F6\r7\r", {}},   // a parameter that keeps its value
        {"l[0b32\rm[fff4\r", {"word 0B32 -12"}},
        {"L[0e30\rm12n\rm7\r", {"word 0E30 -12", "word 0E30 7"}},
        {"l[0e50\rm1\r", {}},  // a word that keeps its value
        {"l[8000\rl=8000\r", {}},
        {"\x01"
         "3\r:X1\rY2\r\x04\r",
         {"block 3 X1\\rY2\\r"}},
        {"U1\r\a\rU4\r", {"eeprom variables", "eeprom parameters", "eeprom command buffer"}},
        {"Q9\r", {}},
    };
    sim207x::Drive207x drive;
    drive.RefuseValues("F6");
    drive.KeepWord(0x0E50);
    std::vector<std::string> log;
    drive.SetWriteLog([&](const std::string& line) { log.push_back(line); });
    for (const auto& step : steps) {
        log.clear();
        Answer(drive, step.input);
        EXPECT_EQ(log, step.logged) << step.input;
    }
}

TEST(Drive207x, StoreConfirmationAndSlowRepliesComeLater) {
    sim207x::Drive207x drive;
    drive.SetEepromTime(300);
    drive.SetReplyDelay(50);
    const auto pieces = drive.Receive("U1\r");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].delayMs, 50);
    EXPECT_EQ(pieces[1].delayMs, 350);
    EXPECT_EQ(pieces[1].bytes, ">EEPROM fertig\r");
}

}  // namespace
