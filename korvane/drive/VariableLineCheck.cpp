#include "korvane/drive/VariableLineCheck.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "korvane/drive/VariablePartLines.h"
#include "korvane/drive/WordNotation.h"

namespace korvane {

namespace {

constexpr std::int64_t kLargestSent = 32767;
constexpr std::size_t kLargestDecimalDigits = 5;
constexpr std::size_t kLargestHexDigits = 4;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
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

}  // namespace

txt::Refusable<void> CheckVariableLines(TSprache* language, const std::vector<std::string>& lines,
                                        const std::vector<SourceLine>& sources) {
    // The parameter whose value the drive waits for, and whether it took the address of a word,
    // which each "m" line behind it writes.
    ValueLineWait parameter;
    bool wordSelected = false;
    for (std::size_t i = 0; i < lines.size() && i < sources.size(); ++i) {
        const std::string& line = lines[i];
        const auto fault = [&](int why) {
            return LineRefusal(language, {sources[i].number, sources[i].text, why});
        };
        if (line.empty())
            return fault(line_fault::kNothingToSend);
        if (HoldsNul(line))
            return fault(line_fault::kHoldsNul);
        const bool valueAwaited = parameter.Waiting();
        if (const std::optional<LineFault> noValue = parameter.Next(line))
            return LineRefusal(language, *noValue);
        if (!WrittenAsAValue(line)) {
            wordSelected = SelectsAWord(line);
            if (NamesAParameter(line))
                parameter.Await(sources[i].number, sources[i].text);
            continue;
        }
        // A parameter's value stands alone: an "m" line would write the word of an earlier
        // address, "[" is no value the drive takes for a parameter. A word's value stands only
        // behind a lower-case 'm', as the drive takes it; a value where nothing waits for one has
        // no place to go.
        const int why = valueAwaited   ? DecimalFault(line)
                        : wordSelected ? (line[0] == 'm' ? WordValueFault(line.substr(1))
                                                         : line_fault::kNotTheNotation)
                                       : line_fault::kNotTheNotation;
        if (why != 0)
            return fault(why);
    }
    if (const std::optional<LineFault> noValue = parameter.End())
        return LineRefusal(language, *noValue);
    return {};
}

}  // namespace korvane
