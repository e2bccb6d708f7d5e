#include "korvane/drive/VariableLineCheck.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "korvane/drive/WordNotation.h"

namespace korvane {

namespace {

// What the lines sent so far leave the drive waiting for: nothing it would write a value to, a
// parameter's value, or the value of the word whose address it took.
enum class Waiting { Nothing, Parameter, Word };

constexpr std::int64_t kLargestSent = 32767;
constexpr std::size_t kLargestDecimalDigits = 5;
constexpr std::size_t kLargestHexDigits = 4;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether a variable line is written as a value: what it begins with (behind the 'm' of a word's
// value) is a digit, '[' or what a number in another notation begins with.
bool WrittenAsAValue(std::string_view line) {
    if (!line.empty() && (line[0] == 'm' || line[0] == 'M'))
        line.remove_prefix(1);
    return !line.empty() &&
           (IsDigit(line[0]) || std::string_view("[-+.").find(line[0]) != std::string_view::npos);
}

// Whether a line makes the drive take the address of a word, which the following value lines
// write: "l[" or "L[" and one to four hexadecimal digits, as the drive's protocol gives them. The
// parameter-set reader's other address lines ("L" with a decimal address, "J", "%") are no
// address the drive is known to take: a value behind one is refused with the others.
bool SelectsAWord(std::string_view line) {
    if (line.size() < 3 || (line[0] != 'L' && line[0] != 'l') || line[1] != '[')
        return false;
    const std::string_view digits = line.substr(2);
    return digits.size() <= kLargestHexDigits &&
           std::all_of(digits.begin(), digits.end(), IsHexDigit);
}

// Why a decimal value text is not one the drive takes as Korvane sends it (NotationText: the
// magnitude without a leading zero or a sign, 'n' behind it when negative, nothing after it); 0
// when it is.
int DecimalFault(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits]))
        ++digits;
    const bool negative = digits < text.size() && text[digits] == 'n';
    if (digits == 0 || digits + (negative ? 1 : 0) != text.size())
        return line_fault::kNotTheNotation;
    if (digits > kLargestDecimalDigits)
        return text[0] == '0' ? line_fault::kNotTheNotation : line_fault::kBeyondAWord;
    std::int64_t magnitude = 0;
    for (std::size_t i = 0; i < digits; ++i)
        magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kLargestSent)
        return text[0] == '0' ? line_fault::kNotTheNotation : line_fault::kBeyondAWord;
    return NotationText(negative ? -magnitude : magnitude) == text ? 0
                                                                   : line_fault::kNotTheNotation;
}

// Why a word's value text behind its 'm' is not one the drive takes: "[" with one to four
// hexadecimal digits, or a decimal value as DecimalFault takes it; 0 when it is.
int WordValueFault(std::string_view text) {
    if (text.empty() || text[0] != '[')
        return DecimalFault(text);
    text.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < text.size() && IsHexDigit(text[digits]))
        ++digits;
    if (digits == 0 || digits != text.size())
        return line_fault::kNotTheNotation;
    if (digits <= kLargestHexDigits)
        return 0;
    // More digits than a word has: a value beyond it, or leading zeros the drive is not sent.
    return text[0] == '0' ? line_fault::kNotTheNotation : line_fault::kBeyondAWord;
}

// Why the value line `line` is not taken where the drive stands; 0 when it is.
int ValueFault(std::string_view line, Waiting waiting) {
    switch (waiting) {
        case Waiting::Parameter:
            // A parameter's value stands alone: an "m" line would write the word of an earlier
            // address, "[" is no value the drive takes for a parameter.
            return DecimalFault(line);
        case Waiting::Word:
            // Only behind a lower-case 'm', as the drive takes a word's value.
            return line[0] == 'm' ? WordValueFault(line.substr(1)) : line_fault::kNotTheNotation;
        case Waiting::Nothing:
            break;
    }
    return line_fault::kNotTheNotation;
}

}  // namespace

txt::Refusable<void> CheckVariableLines(TSprache* language, const std::vector<std::string>& lines,
                                        const std::vector<SourceLine>& sources) {
    Waiting waiting = Waiting::Nothing;
    for (std::size_t i = 0; i < lines.size() && i < sources.size(); ++i) {
        const std::string& line = lines[i];
        const auto fault = [&](int why) {
            return LineRefusal(language, {sources[i].number, sources[i].text, why});
        };
        if (line.empty())
            return fault(line_fault::kNothingToSend);
        if (!WrittenAsAValue(line)) {
            // Any other line may name a parameter, whose value the drive then waits for; one it
            // does not take is answered so when it is sent.
            waiting = SelectsAWord(line) ? Waiting::Word : Waiting::Parameter;
            continue;
        }
        if (const int why = ValueFault(line, waiting); why != 0)
            return fault(why);
        // A parameter takes one value; a word is written by each "m" line behind its address.
        if (waiting == Waiting::Parameter)
            waiting = Waiting::Nothing;
    }
    return {};
}

}  // namespace korvane
