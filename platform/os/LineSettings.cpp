/*
 * Parses a serial line definition by splitting it at commas into trimmed fields, then checking an
 * optional leading baud rate followed by parity, data bits and stop bits; any field out of range
 * yields nothing.
 */
#include "LineSettings.h"

#include <cctype>
#include <vector>

namespace os {

namespace {

std::string Trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// Always yields at least one field: an empty text gives one empty field, and "a,,b" gives three,
// the middle one empty.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(Trimmed(text.substr(start, comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

// A field of decimal digits only, without sign or blanks inside; at most nine digits.
std::optional<std::uint32_t> DecimalField(const std::string& field) {
    // Nine digits keep the value at most 999999999, so value * 10 never wraps a 32-bit unsigned.
    if (field.empty() || field.size() > 9)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

}  // namespace

std::optional<LineSettings> ParseLineDefinition(const std::string& text) {
    std::vector<std::string> fields = SplitFields(text);
    LineSettings settings;
    // Four fields means the baud rate leads; dropping it leaves the same three fields a shorter
    // text has, e.g. "9600,n,8,1" becomes "n", "8", "1".
    if (fields.size() == 4) {
        const auto baud = DecimalField(fields[0]);
        if (!baud || *baud < 50 || *baud > 4000000)
            return std::nullopt;
        settings.baudRate = *baud;
        fields.erase(fields.begin());
    }
    if (fields.size() != 3)
        return std::nullopt;

    if (fields[0].size() != 1)
        return std::nullopt;
    // Stored upper case, so "n,8,1" reads back with parity 'N'.
    const char parity = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[0][0])));
    if (parity != 'N' && parity != 'E' && parity != 'O')
        return std::nullopt;
    settings.parity = parity;

    const auto data = DecimalField(fields[1]);
    if (!data || *data < 5 || *data > 8)
        return std::nullopt;
    settings.dataBits = static_cast<int>(*data);

    const auto stop = DecimalField(fields[2]);
    if (!stop || (*stop != 1 && *stop != 2))
        return std::nullopt;
    settings.stopBits = static_cast<int>(*stop);
    return settings;
}

}  // namespace os
