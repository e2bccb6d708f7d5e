/*
 * Splits text into items counted from 1 at separator characters: CsvField splits at ';' and can
 * remap logical columns to physical ones, and ValueField splits at ';', ':', '.' or ' '. An empty
 * or missing item reads as one blank.
 */
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

constexpr const char* kMissing = " ";

// Item `n` of `text` between separators, or " " when it is empty or missing.
template <typename IsSeparator>
std::string Item(std::string_view text, int n, IsSeparator isSeparator) {
    if (text.empty() || n < 1)
        return kMissing;
    std::size_t pos = 0;
    // Skips n-1 separators; running out of text before item n starts means it is missing, e.g.
    // "a;b" with n=3.
    for (int passed = 0; passed < n - 1; ++passed) {
        while (pos < text.size() && !isSeparator(text[pos]))
            ++pos;
        if (pos == text.size())
            return kMissing;
        ++pos;  // past the separator
    }
    std::size_t end = pos;
    while (end < text.size() && !isSeparator(text[end]))
        ++end;
    // Two adjacent separators, or one at the end, give an empty item, which reads as missing.
    if (end == pos)
        return kMissing;
    return std::string(text.substr(pos, end - pos));
}

}  // namespace

int PhysicalColumn(int n) {
    // Logical 3 to 17 shift up one and 18 wraps to physical 3, e.g. 5 gives 6 and 18 gives 3.
    if (n >= 3 && n <= 17)
        return n + 1;
    if (n == 18)
        return 3;
    return n;
}

std::string CsvField(std::string_view line, int n, bool remap) {
    const int column = remap ? PhysicalColumn(n) : n;
    return Item(line, column, [](char c) { return c == ';'; });
}

std::string ValueField(std::string_view text, int n) {
    return Item(text, n, [](char c) { return c == ';' || c == ':' || c == '.' || c == ' '; });
}

bool IsBlankField(const std::string& field) {
    return field.find_first_not_of(' ') == std::string::npos;
}

std::string_view WithoutBlanksAround(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // The length runs from the first to the last non-blank character inclusive.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace pultrix
