/*
 * Keeps the message texts in a fixed array that starts with English defaults; a language switch
 * overwrites entries through SetText, and an index outside the array is ignored by both accessors.
 */
#include "pultrix/shell/MessageTable.h"

namespace pultrix {

// A text's position is its index: entry 0 is the file-not-found text and entry 12 the error-count
// suffix.
MessageTable::MessageTable()
    : texts_{"File not found ",
             "Out of range, menu ",
             "No connection!",
             "List Full, Automatically cleared ",
             "Error read menu: ",
             "Number of registers:  ",
             "Parameter set: ",
             "Error write menu: ",
             "Data: ",
             "Error read oscilloscope, address:  ",
             "Import finished, ",
             "Export finished, ",
             " errors"} {}

std::string MessageTable::Text(int index) const {
    if (index < 0 || index >= kCount)
        return {};
    return texts_[static_cast<std::size_t>(index)];
}

void MessageTable::SetText(int index, std::string text) {
    if (index >= 0 && index < kCount)
        texts_[static_cast<std::size_t>(index)] = std::move(text);
}

}  // namespace pultrix
