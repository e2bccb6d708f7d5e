/*
 * Classifies single lines of a variable part and tracks at most one name line still owed a value.
 * NamesAParameter builds on WrittenAsAValue and StoreOf. ValueLineWait is driven in order: Await
 * after a name line, Next for each following non-comment line, and End once the part ends.
 */
#include "korvane/drive/VariablePartLines.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace korvane {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The drive's mode commands, which take no value.
constexpr std::string_view kModeCommands[] = {"B0", "B1", "B2", "B3", "A", "a", "e", "v"};
// The commands that carry their value in their own line.
constexpr std::string_view kValueInLine[] = {"o=", "b["};

}  // namespace

// Only one leading 'm' or 'M' is dropped: "m5" and "-3" are values, "m" and "mm5" are not.
bool WrittenAsAValue(std::string_view line) {
    if (!line.empty() && (line[0] == 'm' || line[0] == 'M'))
        line.remove_prefix(1);
    return !line.empty() &&
           (IsDigit(line[0]) || std::string_view("[-+.").find(line[0]) != std::string_view::npos);
}

bool HoldsNul(std::string_view line) {
    return line.find('\0') != std::string_view::npos;
}

// Only exact matches count, so "U1 " with a trailing space makes no store.
std::optional<EepromStore> StoreOf(std::string_view line) {
    if (line == "U1")
        return EepromStore::Variables;
    if (line == "U4")
        return EepromStore::CommandBuffer;
    if (line == "\a")
        return EepromStore::Parameters;
    return std::nullopt;
}

bool NamesAParameter(std::string_view line) {
    if (line.empty() || WrittenAsAValue(line) || StoreOf(line))
        return false;
    if (line.size() >= 2 && (line[0] == 'l' || line[0] == 'L') && line[1] == '[')
        return false;
    // Mode commands must match the whole line, so "B4" still names a parameter; the value-in-line
    // prefixes below match line starts, so "o=50" does not.
    if (std::find(std::begin(kModeCommands), std::end(kModeCommands), line) !=
        std::end(kModeCommands))
        return false;
    return std::none_of(std::begin(kValueInLine), std::end(kValueInLine),
                        [&](std::string_view start) { return line.starts_with(start); });
}

// A new wait replaces any earlier one without reporting it.
void ValueLineWait::Await(std::size_t number, std::string text) {
    waiting_ = LineFault{number, std::move(text), line_fault::kNoValueLine};
}

std::optional<LineFault> ValueLineWait::Next(std::string_view line) {
    // Clearing first ends the wait whether or not the line is a value.
    std::optional<LineFault> waited = std::exchange(waiting_, std::nullopt);
    if (!waited || WrittenAsAValue(line))
        return std::nullopt;
    return waited;
}

std::optional<LineFault> ValueLineWait::End() {
    return std::exchange(waiting_, std::nullopt);
}

}  // namespace korvane
