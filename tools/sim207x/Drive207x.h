#pragma once
// A simulated 207x lift drive on its text protocol: one model of the drive that is reached
// in-process (tests hand it the bytes a send carries) or over a pseudo-terminal (PtyServer).
//
// How the drive answers:
// - Input is taken in lines ended by CR. A line is echoed, with its CR, when its CR arrives;
//   the answer lines follow, each beginning with ">" and ending with CR. An input the drive
//   cannot interpret is answered ">Syntax ?".
// - The echo rule has two exceptions, and they are the only ones: the fast read "l=" is not
//   echoed (its answer "(l:" sign, digits, ")" stands alone, without CR), and an empty line in
//   fault display mode ("B2") answers the fault display "(E00)" alone.
// - A parameter name alone shows ">name ?value" and waits for a new value; the next line
//   ("5" or "5n" for -5) is taken and confirmed with ">name =value". When the value follows
//   the name within the same piece of input, the drive takes it without showing the prompt or
//   the confirmation: only the echo comes back. A parameter set to refuse values keeps its own
//   and confirms that one; a word set to keep its value does the same. "L[" sets the address
//   quietly in the same way:
//   the "m[" writes that follow it are echoed only, while "l[" shows ">addr =value" and makes
//   the following "m[" writes confirm their value. "m" with a decimal value ("12n" for -12)
//   writes the same way. Words are shown as signed decimals.
// - Storing to EEPROM ("U1", BEL, "U4") confirms the start at once and ">EEPROM fertig" after
//   the store time.
// - The terminal's commands: "e" switches the control on (">Regelung ein"), "a" like "A" off
//   (">Regelung aus"); "v" sets the set point to 0 and "o=" with a sign (a blank or '-') and five
//   digits to that value, each confirmed with ">Sollwert" and the value.
// - The demo drive's fault memory holds five faults: the ring from 0x7000, the newest entry's
//   address at 0x77FE and the count at 0x77FC.
// - The demo drive's ratings for the motor data: current scale 5 at 0x60, 1000 at 0x7A and the
//   encoder reference 65536 as the long word at 0x66.
// - Its write log (SetWriteLog) gets one line for each value it takes, as it holds it then:
//   "parameter NAME VALUE" (a parameter's new value), "word ADDRESS VALUE" (a word written, the
//   address in four upper-case hexadecimal digits, the value signed), "block N TEXT" (a block of
//   the command buffer written, each CR of its text shown as "\r"), and "eeprom variables",
//   "eeprom parameters", "eeprom command buffer" for the stores "U1", BEL and "U4". A value the
//   drive keeps (a parameter that refuses values, a word that keeps its own) is not logged.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sim207x {

// Bytes the drive sends `delayMs` after the input that caused them.
struct Piece {
    int delayMs = 0;
    std::string bytes;
};

enum class Fault {
    None,
    Silent,          // takes everything, answers nothing
    Garbage,         // every answer replaced by noise of the same length
    NoEndCharacter,  // the last CR of every answer is lost
};

class Drive207x {
  public:
    // The demo drive: its memory map and parameters.
    Drive207x();

    // Takes one piece of input from the PC; returns the drive's answer, in order.
    std::vector<Piece> Receive(std::string_view input);

    void SetWord(std::uint16_t address, int value) {
        memory_[address] = static_cast<std::int16_t>(value);
    }
    int Word(std::uint16_t address) const;
    void SetParameter(const std::string& name, int value) { parameters_[name] = value; }
    int Parameter(const std::string& name) const;
    // The parameter keeps its value whatever is sent to it, and confirms the value it keeps.
    void RefuseValues(const std::string& name) { refused_.insert(name); }
    // The word keeps its value whatever is written to it, and shows the value it keeps.
    void KeepWord(std::uint16_t address) { keptWords_.insert(address); }
    void SetFaultCode(int code) { faultCode_ = code; }
    const std::string& Block(int number) const {
        return blocks_.at(static_cast<std::size_t>(number));
    }
    // The command buffer: 32 blocks, or 64; "U4" stores it, and StoredBlock shows that copy.
    void SetBlockCount(int count);
    int BlockCount() const { return static_cast<int>(blocks_.size()); }
    void SetBlock(int number, const std::string& program) {
        blocks_.at(static_cast<std::size_t>(number)) = program;
    }
    const std::string& StoredBlock(int number) const {
        return storedBlocks_.at(static_cast<std::size_t>(number));
    }

    void SetFault(Fault fault) { fault_ = fault; }
    // Every answer goes out this much later.
    void SetReplyDelay(int ms) { replyDelayMs_ = ms; }
    void SetEepromTime(int ms) { eepromMs_ = ms; }

    // Complete input lines in the order taken (without their CR), and the words written.
    const std::vector<std::string>& Lines() const { return lines_; }
    int WordWrites() const { return wordWrites_; }
    // Called with one line for each value the drive takes (above); none by default.
    void SetWriteLog(std::function<void(const std::string& line)> log) {
        writeLog_ = std::move(log);
    }

  private:
    void TakeLine(const std::string& line);
    void Answer(const std::string& text, int delayMs = 0);
    void Echo(const std::string& line);
    bool TakeValue(const std::string& line, int& value) const;
    bool TakeSetPoint(const std::string& line, int& value) const;
    void TakeBlockCharacter(char c);
    // A write of `value` to the selected word: taken unless the word keeps its value; shown
    // unless the address was set quietly.
    void WriteSelectedWord(int value);
    std::string ShowWord(std::uint16_t address) const;
    void Log(const std::string& line) const;

    std::map<std::uint16_t, std::int16_t> memory_;
    std::map<std::string, int> parameters_;
    std::set<std::string> refused_;
    std::set<std::uint16_t> keptWords_;
    std::vector<std::string> blocks_;
    std::vector<std::string> storedBlocks_;
    std::vector<Piece> out_;
    std::string line_;
    std::string pendingName_;    // the parameter whose prompt is showing
    std::string pendingPrompt_;  // shown when no value follows in the same piece
    std::uint16_t address_ = 0;
    bool quietAddress_ = false;
    bool faultDisplay_ = false;
    bool writingBlock_ = false;
    bool blockClosed_ = false;
    int openBlock_ = -1;
    std::string blockText_;
    int faultCode_ = 0;
    Fault fault_ = Fault::None;
    int replyDelayMs_ = 0;
    int eepromMs_ = 200;
    std::vector<std::string> lines_;
    int wordWrites_ = 0;
    std::function<void(const std::string&)> writeLog_;
};

}  // namespace sim207x
