#pragma once
// The text lists of the device files' message sections: a line whose field 1 is the language key,
// field 2 the number N of texts and fields 3 to N + 2 the texts ("*English;3;A;B;C").

#include <string>
#include <string_view>
#include <vector>

namespace pultrix {

// The N texts of `line`, in order; a text beyond the end of the line reads as " ". A count below
// 0 gives no texts. No line the readers accept holds more than 1000 fields, so a larger count is
// taken as 1000 rather than filling memory with blanks. A count that is no number raises
// txt::EConvertError.
std::vector<std::string> CountedTexts(std::string_view line);

}  // namespace pultrix
