#pragma once
// A number written by hand into a file, read by the strict rule every reader of the suite holds
// such a value to: the number alone, never its leading part.

#include <optional>
#include <string_view>

namespace fuzz {

struct Number {
    double value = 0;
    // Written without an exponent and with no digit other than 0 behind its point.
    bool whole = false;
};

// `text` as a number: blanks (white space) around it, an optional sign, decimal digits with at
// most one '.' among or behind them, and, where `exponent` allows, 'e' or 'E' with an optional
// sign and digits; nothing else. Nothing for any other text.
std::optional<Number> StrictNumber(std::string_view text, bool exponent);

}  // namespace fuzz
