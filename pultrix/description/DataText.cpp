#include "pultrix/description/DataText.h"

#include <algorithm>

#include "platform/text/NumberText.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

constexpr std::string_view kItemEnds = ";:. ";

// An item as a register word: a whole number from -32768 to 65535; an empty item reads as " ",
// which is none.
std::optional<std::uint16_t> ItemWord(std::string_view item) {
    const std::optional<std::int32_t> number =
        txt::TryStrToInt(item.empty() ? std::string_view(" ") : item);
    if (!number || *number < -32768 || *number > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(*number & 0xFFFF);
}

// The words of `items` for `registers` registers, each register from its item by the last-first
// rule; nothing when one is no register word.
std::optional<std::vector<std::uint16_t>> WordsOfItems(const std::vector<std::string_view>& items,
                                                       bool colonJoined, int registers) {
    std::vector<std::uint16_t> words;
    words.reserve(static_cast<std::size_t>(registers));
    for (int j = 0; j < registers; ++j) {
        const std::optional<std::uint16_t> word =
            ItemWord(items[static_cast<std::size_t>(ItemOfRegister(colonJoined, registers, j))]);
        if (!word)
            return std::nullopt;
        words.push_back(*word);
    }
    return words;
}

}  // namespace

int ItemOfRegister(bool colonJoined, int registers, int index) {
    const bool lastFirst = colonJoined && (registers == 6 || registers == 12);
    return lastFirst ? registers - 1 - index : index;
}

std::string DataTextItem(std::string_view data, int registers, int index) {
    const bool colonJoined = data.find(':') != std::string_view::npos;
    return ValueField(data, ItemOfRegister(colonJoined, registers, index) + 1);
}

std::vector<std::string_view> DataTextItems(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find_first_of(kItemEnds, at);
        items.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos)
            return items;
        at = end + 1;
    }
}

std::optional<std::vector<std::uint16_t>> DataTextWords(std::string_view data, int registers) {
    // The first `registers` items; one the text does not hold reads as empty.
    const int count = std::max(registers, 0);
    std::vector<std::string_view> items = DataTextItems(data);
    items.resize(std::max(items.size(), static_cast<std::size_t>(count)));
    return WordsOfItems(items, data.find(':') != std::string_view::npos, count);
}

std::optional<std::vector<std::uint16_t>> ValueWords(std::string_view value) {
    const std::vector<std::string_view> items = DataTextItems(value);
    return WordsOfItems(items, value.find(':') != std::string_view::npos,
                        static_cast<int>(items.size()));
}

}  // namespace pultrix
