/*
 * Splits a file into lines, cuts fields out of a line and reads numbers by the program's rules. A
 * harness gets lines from FileLines, picks a column with Field and may pass it to NumberOf.
 * NumberOf hands a text holding a ',' to Decimal and a plain or 'C'-marked one to StrictInteger. A
 * text the rule rejects throws Refused where the program raises its conversion error.
 */
#include "tests/fuzz/DescriptionReference.h"

#include <cmath>
#include <cstdlib>

#include "pultrix/description/CodedNumberMask.h"

namespace fuzz::description {

std::vector<std::string> FileLines(std::string_view text, std::size_t limit) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        // With no LF left, `end` is npos and the whole rest is dropped, ending the loop. A final
        // LF leaves no empty last line: "a\n" gives just "a".
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The cut comes after the CR is removed, so `limit` never counts the CR.
        if (limit != 0 && line.size() > limit)
            line.resize(limit);
        lines.push_back(line);
    }
    return lines;
}

std::string Field(const std::string& line, int k) {
    std::size_t start = 0;
    for (int i = 1; i < k; ++i) {
        const std::size_t semicolon = line.find(';', start);
        if (semicolon == std::string::npos)
            return " ";
        start = semicolon + 1;
    }
    // A missing ';' makes the length npos minus `start`, so substr takes the rest of the line. For
    // "a;;c" with k 2, `start` is 2 and the field is empty, giving " ".
    const std::string field = line.substr(start, line.find(';', start) - start);
    return field.empty() ? " " : field;
}

std::int32_t StrictInteger(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        throw Refused{};
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-')
        ++at;
    if (at == text.size())
        throw Refused{};
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            throw Refused{};
        value = value * 10 + (text[at] - '0');
        // Bounding each step keeps the int64 from overflowing. The final range check still
        // decides, so "-2147483648" passes.
        if (value > std::int64_t{1} << 32)
            throw Refused{};
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        throw Refused{};
    return static_cast<std::int32_t>(value);
}

double Decimal(std::string_view text) {
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && text[at] == ' ')
            ++at;
    };
    std::string number;
    const auto digits = [&] {
        std::size_t count = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++count)
            number += text[at];
        return count;
    };
    skipBlanks();
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        number += text[at++];
    std::size_t count = digits();
    // ',' is the only separator; a '.' stays unread and is refused below. Digits on either side
    // count, so ",5" and "5," pass but "," alone does not.
    if (at < text.size() && text[at] == ',') {
        number += '.';
        ++at;
        count += digits();
    }
    if (count == 0)
        throw Refused{};
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        number += text[at++];
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            number += text[at++];
        if (digits() == 0)
            throw Refused{};
    }
    skipBlanks();
    if (at != text.size())
        throw Refused{};
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value))
        throw Refused{};
    return value;
}

std::int32_t NumberOf(std::string_view text) {
    if (text.empty() || text == " ")
        return 0;
    const std::size_t stop = text.find_first_not_of("0123456789, -+");
    const bool plain = stop == std::string_view::npos;
    // Only the part before the first other character is searched for ','. So "2,7" gives 2, while
    // "1,5x" reaches Decimal whole and is refused.
    if (text.substr(0, stop).find(',') != std::string_view::npos) {
        const double value = std::trunc(Decimal(text));
        // Beyond what an integer text can be formed of.
        if (!(std::abs(value) < 9.0e18))
            throw Refused{};
        // Text with other characters gives 0 only after passing Decimal and the size check.
        if (!plain)
            return 0;
        if (value < INT32_MIN || value > INT32_MAX)
            throw Refused{};
        return static_cast<std::int32_t>(value);
    }
    if (plain)
        return StrictInteger(text);
    if (text[0] == 'C')
        return StrictInteger(text.substr(1)) ^
               static_cast<std::int32_t>(pultrix::kDefaultCodedNumberMask);
    return 0;
}

}  // namespace fuzz::description
