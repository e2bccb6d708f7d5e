#pragma once
// A line of a command file or of a 207x parameter-set file that a reader does not take: where it
// stands, the line as the file holds it and why, and the text that tells the user.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/Refusal.h"

namespace korvane {

class TSprache;

// The signature some editors put before UTF-8 text. Korvane reads these files as ANSI text, byte
// for byte, as they are sent to the drive: a line behind the mark does not begin with what it
// shows, so a file that hides a line the reader takes behind it is refused, never read past.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct LineFault {
    std::size_t number = 0;  // from 1
    std::string line;        // as the file holds it
    int why = 0;             // the language text that says why
};

// Why a line is not taken: texts of the language file.
namespace line_fault {
inline constexpr int kByteOrderMark = 13271;
inline constexpr int kLeadingBlank = 13272;
inline constexpr int kNoCommand = 13273;
inline constexpr int kEmpty = 13274;
inline constexpr int kAddressBeyond = 13275;
inline constexpr int kNoValueLine = 13276;
inline constexpr int kNoClosingCommand = 13277;
inline constexpr int kNotClosed = 13278;
inline constexpr int kClosedBeforeOpened = 13279;
inline constexpr int kNothingToSend = 13283;
inline constexpr int kNotTheNotation = 13284;
inline constexpr int kBeyondAWord = 13285;
inline constexpr int kLineBreakInside = 13290;
inline constexpr int kSecondVariablePart = 13291;
inline constexpr int kHoldsNul = 13298;
}  // namespace line_fault

// "Line n (the line) why" in `language`; a long line is shown by its start.
std::string LineFaultText(TSprache& language, const LineFault& fault);

// The same without a language: empty.
std::string LineFaultText(TSprache* language, const LineFault& fault);

// A file refused at a line: of the kind `FileFault`, its reason the line's text (LineFaultText).
txt::Refusal LineRefusal(TSprache* language, const LineFault& fault);

}  // namespace korvane
