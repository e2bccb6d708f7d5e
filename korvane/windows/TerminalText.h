#pragma once
// Text helpers of the terminal: replacing every occurrence of a text within a length limit, and
// the caret notation of the two control characters the drive takes by hand.

#include <cstddef>
#include <string>

namespace korvane {

// Replaces every `find` in `text` by `replacement`; when the result would be longer than
// `maxLength`, `text` stays as it was and the answer is false.
bool ReplaceText(std::string& text, std::size_t maxLength, const std::string& find,
                 const std::string& replacement);

// toControl: "^F" becomes ACK (6) and "^G" BEL (7); otherwise the other way round. The result
// is cut to `maxLength` characters.
void ConvertCaretNotation(std::string& text, std::size_t maxLength, bool toControl);

}  // namespace korvane
