#pragma once
// Texts of the language file that hold printf placeholders ("%d", "%s", "%02i", "%f") are never
// given to the C library's printf: FormatText fills them itself, checking each placeholder
// against the argument it takes. A placeholder without a fitting argument is written as it
// stands, so a wrong text can never read a wrong argument or crash the program.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvane {

using TextArg = std::variant<long long, double, std::string>;

// The kinds of the placeholders of `format` in order: 'i' integer (d i u x X o c), 'f' float
// (f e E g G), 's' text; "%%" takes none. Nothing when a placeholder is malformed or takes its
// width from an argument ('*').
std::optional<std::string> PlaceholderKinds(std::string_view format);

// `format` filled with `args`.
std::string FormatText(std::string_view format, const std::vector<TextArg>& args);
inline std::string FormatText(std::string_view format, std::initializer_list<TextArg> args) {
    return FormatText(format, std::vector<TextArg>(args));
}

// `text` with every line break (CR LF, CR or LF) shown as one pilcrow mark, for a message box
// that names a text holding one.
std::string WithVisibleLineBreaks(std::string_view text);

// `text` made safe as a format for arguments of `kinds`: every '%' of the text is doubled and
// one placeholder per expected kind is appended, separated by blanks.
std::string SafeFormat(std::string_view text, std::string_view kinds);

// `parts` in order with `separator` between them ("F5, F6"), for the lists a message names.
std::string JoinedList(const std::vector<std::string>& parts, std::string_view separator);

// The items of a list separated by ';' ("10;16;;25"), in order, empty ones left out.
std::vector<std::string> SeparatedItems(const std::string& list);

}  // namespace korvane
