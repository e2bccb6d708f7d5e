/*
 * Simulates the 207x drive's text protocol. Receive splits input into CR-ended lines for TakeLine,
 * or into block text while a command buffer block is being written. Answers collect in out_
 * through Answer, which merges consecutive texts with equal delay into one Piece. At the end of
 * each input piece, a parameter prompt that no value followed is shown, then the fault and the
 * reply delay are applied. State kept across lines and pieces covers the pending parameter, the
 * selected word address, the open block and the fault display mode.
 */
#include "tools/sim207x/Drive207x.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace sim207x {

namespace {

constexpr char kSoh = '\x01';
constexpr char kEot = '\x04';
constexpr char kBel = '\a';
constexpr int kBlockCount = 32;

// A text shorter than the prefix compares unequal, so it gives false.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Accepts the whole text as hexadecimal up to 0xFFFF: "8FFE" passes, while "12G" and "10000" fail.
// `value` is set even when the call fails.
bool ParseHex(const std::string& text, unsigned& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = static_cast<unsigned>(std::strtoul(text.c_str(), &end, 16));
    return *end == '\0' && value <= 0xFFFF;
}

}  // namespace

Drive207x::Drive207x() : blocks_(kBlockCount), storedBlocks_(kBlockCount) {
    // The demo drive's memory: the drive type that selects the upper test word, the test words,
    // the state, guard and trigger words and the values read before a curve recording.
    const std::pair<std::uint16_t, int> words[] = {
        {0x8000, 0x002B}, {0x8FFE, 0x0055}, {0x9FFF, 0x00A5}, {0x00F2, 0},
        {0x008E, 0},      {0x0EAA, 0},      {0x01CE, 120},    {0x0E30, 3120},
        {0x0E32, -42},    {0x01D0, 500},    {0x01D2, 1},
    };
    // SetWord narrows to 16-bit signed, so -42 is stored as 0xFFD6 and reads back as -42.
    for (const auto& [address, value] : words)
        SetWord(address, value);
    // The ratings the motor data dialog reads: the drive is a 2075 of rated-current code 3
    // (25 A in the demo's Korvane.dat) with that entry's current scale 5, so that the motor
    // current "F0" comes out in the demo description's 0.1 A; word 0x7A 1000 gives the motor
    // current at 0xE66 in thousandths of the drive's rated current; the encoder reference (the
    // long word at 0x66, high word at 0x68) is 65536, 64 counts per line of a 1024-line encoder.
    const std::pair<std::uint16_t, int> ratings[] = {
        {0x0060, 5}, {0x007A, 1000}, {0x0066, 0}, {0x0068, 1}};
    for (const auto& [address, value] : ratings)
        SetWord(address, value);
    // The fault memory: five faults in the ring from 0x7000, the newest at 0x7008 (an
    // overcurrent while travelling, an overvoltage while accelerating, a speed deviation, a reset,
    // a travel time exceeded while decelerating).
    const int faults[] = {0x0221, 0x0312, 0x0007, 0x8000, 0x0A3C};
    // Entries are two addresses apart, so the loop fills 0x7000 to 0x7008 and leaves entry at
    // 0x700A.
    int entry = 0x7000;
    for (const int fault : faults) {
        SetWord(static_cast<std::uint16_t>(entry), fault);
        entry += 2;
    }
    // entry - 2 is 0x7008, the newest fault.
    SetWord(0x77FE, entry - 2);
    SetWord(0x77FC, static_cast<int>(std::size(faults)));
    // The parameter set a description can name (F0 to F31, I, K, T, Y0, Y1), all 0 but for the
    // demo values below.
    for (int i = 0; i <= 31; ++i)
        SetParameter("F" + std::to_string(i), 0);
    for (const char* name : {"I", "K", "T", "Y0", "Y1"})
        SetParameter(name, 0);
    const std::pair<const char*, int> parameters[] = {
        {"F1", 500}, {"F2", 50}, {"F3", 12},  {"F4", 100}, {"F5", 250},  {"F6", -30},
        {"A1", 15},  {"A2", 20}, {"V1", 400}, {"V2", 230}, {"M1", 1450}, {"M2", 8},
    };
    // These overwrite the zeros set above and add the names not yet present (A1, A2, V1, V2, M1,
    // M2).
    for (const auto& [name, value] : parameters)
        SetParameter(name, value);
    // The remaining parameters of a command file's variable part, at 0.
    for (int index = 0; index < 32; ++index)
        parameters_.emplace("F" + std::to_string(index), 0);
    for (const char* name : {"Y0", "Y1", "I", "K", "T"})
        parameters_.emplace(name, 0);
}

// Shrinking drops the last blocks and their stored copies; growing adds empty ones.
void Drive207x::SetBlockCount(int count) {
    blocks_.resize(static_cast<std::size_t>(count));
    storedBlocks_.resize(static_cast<std::size_t>(count));
}

int Drive207x::Word(std::uint16_t address) const {
    const auto found = memory_.find(address);
    return found == memory_.end() ? 0 : found->second;
}

int Drive207x::Parameter(const std::string& name) const {
    const auto found = parameters_.find(name);
    return found == parameters_.end() ? 0 : found->second;
}

std::vector<Piece> Drive207x::Receive(std::string_view input) {
    // Each call returns only the answers to this input.
    out_.clear();
    for (const char c : input) {
        // While a block is being written, every character goes to the block, CR included.
        if (writingBlock_) {
            TakeBlockCharacter(c);
        } else if (c == '\r') {
            const std::string line = line_;
            line_.clear();
            TakeLine(line);
        } else if (c == ':' && line_.empty() && openBlock_ >= 0) {
            writingBlock_ = true;
            blockText_.clear();
        } else {
            line_ += c;
        }
    }
    // TakeLine clears pendingPrompt_ when the value arrives in the same piece, so the prompt shows
    // only when the piece ends without one. "F1\r" answers the echo and ">F1 ?500\r"; "F1\r5\r"
    // answers only the two echoes.
    if (!pendingPrompt_.empty()) {
        Answer(pendingPrompt_);
        pendingPrompt_.clear();
    }
    std::vector<Piece> answer = std::move(out_);
    out_.clear();
    // A silent drive has still taken the input, so its state and write log have changed; only the
    // answer is dropped.
    if (fault_ == Fault::Silent)
        return {};
    for (Piece& piece : answer) {
        // The reply delay is added to every piece, including the EEPROM completion.
        piece.delayMs += replyDelayMs_;
        if (fault_ == Fault::Garbage) {
            // The noise keeps each piece's length and repeats every four bytes.
            for (std::size_t i = 0; i < piece.bytes.size(); ++i)
                piece.bytes[i] = "#%&~"[i % 4];
        }
    }
    // Only the final CR of the last piece is dropped: ">Syntax ?\r" becomes ">Syntax ?", and an
    // answer without a CR, such as "(l:+00000)", is unchanged.
    if (fault_ == Fault::NoEndCharacter && !answer.empty() && !answer.back().bytes.empty() &&
        answer.back().bytes.back() == '\r')
        answer.back().bytes.pop_back();
    return answer;
}

// Texts with the same delay join one piece, so an echo and its ">addr =value" go out together,
// while ">EEPROM fertig" at the store time (200 ms by default) forms a piece of its own.
void Drive207x::Answer(const std::string& text, int delayMs) {
    if (!out_.empty() && out_.back().delayMs == delayMs)
        out_.back().bytes += text;
    else
        out_.push_back({delayMs, text});
}

void Drive207x::Echo(const std::string& line) {
    Answer(line + "\r");
}

// Decimal with an optional trailing 'n' for negative: "12" gives 12 and "12n" gives -12, while "n"
// and "12x" fail.
bool Drive207x::TakeValue(const std::string& line, int& value) const {
    if (line.empty())
        return false;
    char* end = nullptr;
    const long magnitude = std::strtol(line.c_str(), &end, 10);
    const bool negative = *end == 'n';
    if (end == line.c_str() || (negative ? end[1] != '\0' : *end != '\0'))
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool Drive207x::TakeSetPoint(const std::string& line, int& value) const {
    // "o=", the sign (a blank or '-') and five digits
    if (line.size() != 8 || !StartsWith(line, "o=") || (line[2] != ' ' && line[2] != '-'))
        return false;
    // "o=-00042" gives -42 and "o= 12345" gives 12345.
    int magnitude = 0;
    for (std::size_t i = 3; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        magnitude = magnitude * 10 + (line[i] - '0');
    }
    value = line[2] == '-' ? -magnitude : magnitude;
    return true;
}

void Drive207x::Log(const std::string& line) const {
    if (writeLog_)
        writeLog_(line);
}

// Address 0x0E32 with word -42 gives ">0E32 =-42\r".
std::string Drive207x::ShowWord(std::uint16_t address) const {
    char text[32];
    std::snprintf(text, sizeof text, ">%04X =%d\r", address, Word(address));
    return text;
}

// After EOT, every character up to CR is ignored. The CR stores the block text without the EOT,
// logs it and answers its text back with the confirmation. It also clears openBlock_, so the next
// block needs a new SOH.
void Drive207x::TakeBlockCharacter(char c) {
    if (blockClosed_) {
        if (c != '\r')
            return;
        blocks_[static_cast<std::size_t>(openBlock_)] = blockText_;
        std::string shown;
        for (const char b : blockText_)
            shown += b == '\r' ? std::string("\\r") : std::string(1, b);
        Log("block " + std::to_string(openBlock_) + " " + shown);
        Answer(":" + blockText_ + kEot + "\r>Kommando-Buffer-Block zu\r");
        writingBlock_ = false;
        blockClosed_ = false;
        openBlock_ = -1;
        return;
    }
    if (c == kEot)
        blockClosed_ = true;
    else
        blockText_ += c;
}

void Drive207x::WriteSelectedWord(int value) {
    // A kept word is neither changed nor counted nor logged, but it is still shown below with the
    // value it keeps.
    if (!keptWords_.count(address_)) {
        SetWord(address_, value);
        ++wordWrites_;
        char line[32];
        // The value is logged as stored: "m[FFFF]" narrows to 16 bits and logs as -1.
        std::snprintf(line, sizeof line, "word %04X %d", address_, Word(address_));
        Log(line);
    }
    if (!quietAddress_)
        Answer(ShowWord(address_));
}

void Drive207x::TakeLine(const std::string& line) {
    // Every complete line is recorded here, including values, empty lines and fast reads.
    lines_.push_back(line);
    // A pending parameter first tries the line as its value. A line that is not a value drops the
    // pending name and prompt and is then handled as a command.
    if (!pendingName_.empty()) {
        const std::string name = pendingName_;
        // The prompt is still pending only when the name came in this same input piece, and then
        // the confirmation is left out.
        const bool quiet = !pendingPrompt_.empty();
        pendingName_.clear();
        pendingPrompt_.clear();
        int value = 0;
        if (TakeValue(line, value)) {
            Echo(line);
            // A refused parameter is echoed and confirmed with its old value and is not logged.
            if (!refused_.count(name)) {
                parameters_[name] = value;
                Log("parameter " + name + " " + std::to_string(value));
            }
            if (!quiet)
                Answer(">" + name + " =" + std::to_string(parameters_[name]) + "\r");
            return;
        }
    }
    // An empty line in fault display mode shows only the two-digit display, with no echo: fault
    // code 123 shows "(E23)". Outside that mode an empty line is echoed and answered ">Syntax ?".
    if (line.empty() && faultDisplay_) {
        char display[8];
        std::snprintf(display, sizeof display, "(E%02d)", faultCode_ % 100);
        Answer(display);
        return;
    }
    // The fast read is never echoed. "l=0E30" answers "(l:+03120)", and "l=0066L" reads the long
    // word of high word 1 and low word 0, answering "(l:+0000065536)".
    if (StartsWith(line, "l=")) {
        const bool wide = line.size() == 7 && (line[6] == 'L');
        unsigned address = 0;
        // substr takes the four address digits, and the size check rejects anything else: "l=12"
        // parses but has four characters, so it is a syntax error.
        if (!ParseHex(line.substr(2, 4), address) || (line.size() != 6 && !wide)) {
            Answer(">Syntax ?\r");
            return;
        }
        const auto at = static_cast<std::uint16_t>(address);
        long long value = Word(at);
        if (wide)
            value = static_cast<std::int32_t>((static_cast<std::uint32_t>(Word(at + 2)) << 16) |
                                              (static_cast<std::uint32_t>(value) & 0xFFFF));
        char text[24];
        std::snprintf(text, sizeof text, wide ? "(l:%c%010lld)" : "(l:%c%05lld)",
                      value < 0 ? '-' : '+', value < 0 ? -value : value);
        Answer(text);
        return;
    }
    // Every line from here on is echoed before its answer.
    Echo(line);
    unsigned hex = 0;
    if (parameters_.count(line)) {
        // The prompt waits until the end of Receive, so a value in the same piece can suppress it.
        pendingName_ = line;
        pendingPrompt_ = ">" + line + " ?" + std::to_string(parameters_[line]) + "\r";
    } else if ((StartsWith(line, "l[") || StartsWith(line, "L[")) &&
               ParseHex(line.substr(2), hex)) {
        address_ = static_cast<std::uint16_t>(hex);
        // "L[" selects the address silently, so later writes answer only their echo.
        quietAddress_ = line[0] == 'L';
        if (!quietAddress_)
            Answer(ShowWord(address_));
    } else if (StartsWith(line, "m[") && ParseHex(line.substr(2), hex)) {
        // Hex values up to FFFF are narrowed to 16-bit signed: "m[FFFF]" stores -1.
        WriteSelectedWord(static_cast<int>(hex));
    } else if (int decimal = 0; line.size() > 1 && line[0] == 'm' && line[1] != '[' &&
                                TakeValue(line.substr(1), decimal)) {
        // "m" with a decimal value ("12n" for -12), as a command file's variable part writes it
        WriteSelectedWord(decimal);
    } else if (StartsWith(line, "b[") && ParseHex(line.substr(2), hex)) {
        // the new baud rate takes effect on the drive's side; a pseudo-terminal has none
    } else if (line == "B0") {
        // B0, B1, B3 and any line that is not understood leave fault display mode; B2 enters it
        // and shows the display at once.
        faultDisplay_ = false;
        Answer(">0: digital\r");
    } else if (line == "B2") {
        faultDisplay_ = true;
        char display[8];
        std::snprintf(display, sizeof display, "(E%02d)", faultCode_ % 100);
        Answer(display);
    } else if (line == "B1" || line == "B3") {
        faultDisplay_ = false;
        Answer(line == "B1" ? ">1: analog\r" : ">3: Terminal\r");
    } else if (line == "A" || line == "a") {
        Answer(">Regelung aus\r");
    } else if (line == "e") {
        Answer(">Regelung ein\r");
    } else if (line == "v") {
        Answer(">Sollwert 0\r");
    } else if (int setPoint = 0; TakeSetPoint(line, setPoint)) {
        Answer(">Sollwert " + std::to_string(setPoint) + "\r");
    } else if (line == "U1" || line == std::string(1, kBel) || line == "U4") {
        Answer(line == "U1"   ? "> 1: Variablen ins EEPROM\r"
               : line == "U4" ? ">4:Kom.Buf->EEPROM\r"
                              : ">Par.RAM -> EEPROM\r");
        // Only U4 copies the command buffer to the stored blocks. U1 and BEL only log and confirm.
        if (line == "U4")
            storedBlocks_ = blocks_;
        Log(line == "U1"   ? "eeprom variables"
            : line == "U4" ? "eeprom command buffer"
                           : "eeprom parameters");
        // The completion goes out as a separate piece, at the store time plus any reply delay.
        Answer(">EEPROM fertig\r", eepromMs_);
    } else if (line == std::string(1, kSoh)) {
        // SOH alone asks for the block range: with 32 blocks, ">gib 0 bis 31\r".
        Answer(">gib 0 bis " + std::to_string(BlockCount() - 1) + "\r");
    } else if (line.size() > 1 && line[0] == kSoh) {
        // The block's current text goes out followed by EOT, and the block stays open for a ':'
        // line to write it.
        const int number = std::atoi(line.c_str() + 1);
        if (number < 0 || number >= BlockCount()) {
            Answer(">Syntax ?\r");
            return;
        }
        openBlock_ = number;
        Answer(blocks_[static_cast<std::size_t>(number)] + kEot);
    } else if (line == std::string(1, kEot)) {
        // EOT alone closes the open block without writing it.
        openBlock_ = -1;
    } else {
        faultDisplay_ = false;
        Answer(">Syntax ?\r");
    }
}

}  // namespace sim207x
