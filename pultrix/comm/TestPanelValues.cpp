#include "pultrix/comm/TestPanelValues.h"

#include "pultrix/description/TextFields.h"

namespace comm {

namespace {

constexpr std::string_view kMissing = " ";  // what ValueField gives for an empty or missing item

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

}  // namespace

txt::Refusable<WriteValueArray> ParseInputValues(std::string_view text, int count,
                                                 WriteValueArray values) {
    const auto first = text.find_first_not_of(' ');
    text = first == std::string_view::npos
               ? std::string_view{}
               : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    for (int n = 1; n <= count; ++n) {
        const std::string item = pultrix::ValueField(text, n);
        if (item == kMissing)
            return txt::Refusal{std::to_string(count) +
                                " value(s) needed, separated by ';', ':', '.' or blanks"};
        const auto value = StrictValue(item);
        if (!value)
            return txt::Refusal{"'" + item + "' is not a whole number from 0 to 65535"};
        values[static_cast<std::size_t>(n - 1)] = *value;
    }
    if (pultrix::ValueField(text, count + 1) != kMissing)
        return txt::Refusal{"More than " + std::to_string(count) + " value(s) given"};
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
