/*
 * Replaces text by building a new string piece by piece and taking it only when it fits the limit;
 * the caret conversion runs that replacement with no limit and then cuts the result to the
 * caller's length.
 */
#include "korvane/windows/TerminalText.h"

namespace korvane {

bool ReplaceText(std::string& text, std::size_t maxLength, const std::string& find,
                 const std::string& replacement) {
    // An empty pattern would be found at the same position again and again without advancing, so
    // it changes nothing and counts as success.
    if (find.empty())
        return true;
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, start)) {
        result.append(text, start, at - start);
        result += replacement;
        start = at + find.size();
    }
    result.append(text, start, std::string::npos);
    if (result.size() > maxLength)
        return false;
    text = std::move(result);
    return true;
}

void ConvertCaretNotation(std::string& text, std::size_t maxLength, bool toControl) {
    const std::string ack(1, '\x06');
    const std::string bel(1, '\x07');
    if (toControl) {
        ReplaceText(text, std::string::npos, "^F", ack);
        ReplaceText(text, std::string::npos, "^G", bel);
    } else {
        ReplaceText(text, std::string::npos, ack, "^F");
        ReplaceText(text, std::string::npos, bel, "^G");
    }
    // The cut happens after both replacements, so it can split a "^F" or "^G" that a conversion
    // just produced.
    if (text.size() > maxLength)
        text.resize(maxLength);
}

}  // namespace korvane
