#include "pultrix/description/DataText.h"

#include <algorithm>

#include "platform/text/NumberText.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

int ItemOfRegister(bool colonJoined, int registers, int index) {
    const bool lastFirst = colonJoined && (registers == 6 || registers == 12);
    return lastFirst ? registers - 1 - index : index;
}

std::string DataTextItem(std::string_view data, int registers, int index) {
    const bool colonJoined = data.find(':') != std::string_view::npos;
    return ValueField(data, ItemOfRegister(colonJoined, registers, index) + 1);
}

std::optional<std::vector<std::uint16_t>> DataTextWords(std::string_view data, int registers) {
    // The items in one pass (as ValueField cuts them: an empty or missing item reads " ").
    const int count = std::max(registers, 0);
    std::vector<std::string_view> items;
    items.reserve(static_cast<std::size_t>(count));
    std::size_t at = 0;
    for (int n = 0; n < count; ++n) {
        const std::size_t end =
            at < data.size() ? std::min(data.find_first_of(";:. ", at), data.size()) : at;
        items.push_back(data.substr(std::min(at, data.size()), end - std::min(at, data.size())));
        at = end + 1;
    }
    const bool colonJoined = data.find(':') != std::string_view::npos;
    std::vector<std::uint16_t> words;
    words.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        const std::string_view item =
            items[static_cast<std::size_t>(ItemOfRegister(colonJoined, count, j))];
        const std::optional<std::int32_t> number =
            txt::TryStrToInt(item.empty() ? std::string_view(" ") : item);
        if (!number || *number < -32768 || *number > 65535)
            return std::nullopt;
        words.push_back(static_cast<std::uint16_t>(*number & 0xFFFF));
    }
    return words;
}

}  // namespace pultrix
