#include "pultrix/comm/TestPanelValues.h"

#include <vector>

namespace comm {

namespace {

constexpr std::string_view kSeparators = ";:.";

std::optional<std::uint16_t> StrictValue(const std::string& item) {
    if (item.empty() || item.size() > 5)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : item) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool IsSeparator(char c) {
    return kSeparators.find(c) != std::string_view::npos;
}

// The items of `text` (blanks around it taken off): a run of blanks separates once, and so does
// one of ';', ':', '.' with the blanks around it. Two of those with nothing but blanks between
// them, or one that starts the text, stand around an empty item; one that ends the text closes
// the last item.
std::vector<std::string> SplitValues(std::string_view text) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && !IsSeparator(text[end]))
            ++end;
        items.emplace_back(text.substr(at, end - at));
        // The separator: blanks, at most one of ';', ':', '.', blanks.
        at = end;
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at < text.size() && IsSeparator(text[at])) {
            ++at;
            while (at < text.size() && text[at] == ' ')
                ++at;
        }
    }
    return items;
}

}  // namespace

txt::Refusable<WriteValueArray> ParseInputValues(std::string_view text, int count,
                                                 WriteValueArray values) {
    const auto first = text.find_first_not_of(' ');
    text = first == std::string_view::npos
               ? std::string_view{}
               : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    const std::vector<std::string> items = SplitValues(text);
    for (std::size_t n = 0; n < items.size(); ++n) {
        if (items[n].empty())
            return txt::Refusal{"Value " + std::to_string(n + 1) +
                                " is empty: two separators stand together"};
    }
    if (static_cast<int>(items.size()) < count)
        return txt::Refusal{std::to_string(count) +
                            " value(s) needed, separated by ';', ':', '.' or blanks"};
    if (static_cast<int>(items.size()) > count)
        return txt::Refusal{"More than " + std::to_string(count) + " value(s) given"};
    for (int n = 0; n < count; ++n) {
        const std::string& item = items[static_cast<std::size_t>(n)];
        const auto value = StrictValue(item);
        if (!value)
            return txt::Refusal{"'" + item + "' is not a whole number from 0 to 65535"};
        values[static_cast<std::size_t>(n)] = *value;
    }
    return values;
}

std::array<std::uint8_t, 4> PackCoilStates(const WriteValueArray& values, int count) {
    std::uint32_t bits = 0;
    for (int i = 0; i < count && i < 32; ++i) {
        if (values[static_cast<std::size_t>(i)] != 0)
            bits |= std::uint32_t{1} << i;
    }
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

}  // namespace comm
