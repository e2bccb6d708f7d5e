#pragma once
// What the row codec's own files share (RowReading.cpp, the gate in ValueGate.cpp, the rule of a
// saved text in SavedValue.cpp): the text a number's registers show, its parts, a part read as a
// number, and the registers of a format value of several registers. Not for use outside the
// description library: RowCodec.h is the codec's interface.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ExactDecimal.h"
#include "pultrix/description/RowForm.h"

namespace pultrix {

// The decoder shows at most six registers of one value.
inline constexpr int kMostShownRegisters = 6;

// The register `i` (from 0) of `words`, 0 beyond them.
std::uint16_t WordAt(std::span<const std::uint16_t> words, int i);

// A one-character text with a leading "0".
std::string WithLeadingZero(const std::string& text);

// The texts of `text` between `separator`s (one that starts a text is its sign); runs of blanks
// separate when it is a blank, equal lengths for `parts` parts when it is empty.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator, int parts);

// The text a number's registers make, by the row's composition (the value ReadRow shows for a
// number); for another row the text ReadRow shows.
std::string NumberText(const RowForm& form, std::span<const std::uint16_t> words);

// The whole number one register of a wide row read as exponent words stands for: its text cut to
// a whole number. The reading combines two of them; the gate looks for the words that make a value.
std::int64_t ExponentWordNumber(std::uint16_t word);

// True when a value of several registers is made of parts the editor takes one by one (a time,
// a separated value).
bool MadeOfParts(const RowForm& form);

// True when part `index` of a value shows hexadecimal digits.
bool ShowsHexPart(const RowForm& form, int index);

// The parts of a value's text as the row shows them: a time's hours, minutes and seconds, a
// separated value's texts between its separators, and hexadecimal digits that run together cut
// where the texts of `words` end (as many as the text shows). Nothing where the text is not cut
// so.
std::optional<std::vector<std::string>> ShownParts(const RowForm& form, const std::string& text,
                                                   std::span<const std::uint16_t> words);

// A text of part `index` as a number: hexadecimal digits' value where the part shows them (blanks
// around them aside), else the decimal number by the strict rule. Nothing for another text.
std::optional<txt::ExactDecimal> PartNumber(const RowForm& form, int index, std::string_view text);

// True when `text` reads as the same number as `registerText`, the text register `index` shows:
// the same hexadecimal digits in either case, or the same decimal value however it is written
// (a sign, blanks around it, zeros before or after its digits, ",5" for "0,5").
bool SameNumber(const RowForm& form, int index, const std::string& text,
                const std::string& registerText);

// The registers of a format value written as the row shows its parts (a wide number's digits, a
// time, a separated value). Nothing for another text or row.
std::optional<std::vector<std::uint16_t>> ComposedRegisters(const RowForm& form,
                                                            const std::string& format);

// True when `format` holds the registers of a number of several registers as register words,
// joined by the row's register joiner.
bool HoldsRegisterWords(const RowForm& form, const std::string& format);

// The rule of a saved text (SavedValue.cpp): true when a number's `shown` text, saved beside
// registers `words`, reads as the value they show: the registers the text is sent as (typed into
// the editor, through the gate) show what `words` show.
bool ShowsTheSameValue(const RowForm& form, const std::string& shown,
                       std::span<const std::uint16_t> words);

// True when `shown`, the text of `held`, is a ':' list whose register words, in either order,
// are other registers that show the same value: saved as the format value, no reading could tell
// which registers it stands for.
bool ShowsOtherWordsToo(const RowForm& form, const std::string& shown,
                        const std::vector<std::uint16_t>& held);

}  // namespace pultrix
