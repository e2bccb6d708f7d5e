#include "pultrix/description/DataText.h"

#include <algorithm>

#include "platform/text/NumberText.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

std::string DataTextItem(std::string_view data, int registers, int index) {
    const bool lastFirst =
        data.find(':') != std::string_view::npos && (registers == 6 || registers == 12);
    return ValueField(data, lastFirst ? registers - index : index + 1);
}

std::optional<std::vector<std::uint16_t>> DataTextWords(std::string_view data, int registers) {
    std::vector<std::uint16_t> words;
    words.reserve(static_cast<std::size_t>(std::max(registers, 0)));
    for (int j = 0; j < registers; ++j) {
        const std::optional<std::int32_t> number =
            txt::TryStrToInt(DataTextItem(data, registers, j));
        if (!number || *number < -32768 || *number > 65535)
            return std::nullopt;
        words.push_back(static_cast<std::uint16_t>(*number & 0xFFFF));
    }
    return words;
}

}  // namespace pultrix
