#pragma once
// The 207x word notation read from what it is, for the harnesses of the readers that take it (the
// notation alone, the parameter-set files' value lines): '[' and hexadecimal digits, which are the
// bits of the word (at most 16 bits of value), or decimal digits, followed by 'n' or 'N' when the
// word is negative, within -32768..32767; then only blanks (blank, tab, CR), and then the end or
// ';' (a comment).

#include <optional>
#include <string_view>

namespace fuzz {

// The word a text in the notation writes; nothing for any other text. `beyond` says whether a
// text of that form holds a number no word holds.
struct WrittenWord {
    std::optional<int> word;
    bool beyond = false;
};

WrittenWord ReadWrittenWord(std::string_view text);

}  // namespace fuzz
