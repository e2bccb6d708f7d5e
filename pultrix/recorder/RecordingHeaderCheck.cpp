#include "pultrix/recorder/RecordingHeaderCheck.h"

#include <algorithm>

#include "pultrix/description/RecordTables.h"
#include "pultrix/recorder/RecordingFile.h"

namespace pultrix {

namespace {

constexpr int kFirstModuleLine = 2 + kUnitCount;
constexpr int kLastModuleLine = kFirstModuleLine + kPowerModuleCount - 1;

bool IsBlank(std::string_view field) {
    // " " is what RecordField gives for an empty or missing field.
    return field.empty() || field == " ";
}

std::string LineText(int n) {
    return "line " + std::to_string(n);
}

std::string HeadingStart(int unit) {
    return "Time ;Unit " + std::to_string(unit) + ";";
}

bool IsHeading(std::string_view line, int unit) {
    return RecordFieldView(line, 1) == "Time " &&
           RecordFieldView(line, 2) == "Unit " + std::to_string(unit);
}

// The length of a line of which `partial` has been read: a CR at its end may be its line end.
std::size_t TextLength(std::string_view partial) {
    return partial.size() - (partial.ends_with('\r') ? 1 : 0);
}

std::string TooLong(int n, const char* kind, std::size_t longest = kLongestHeaderLine) {
    return LineText(n) + " is longer than " + std::to_string(longest) +
           " bytes, more than a recording's " + kind + " holds";
}

// The fields of a line: those that end with ';' and the text after the last one.
int FieldCount(std::string_view line) {
    // "Time ;Unit 1;a ;b ;" holds 4 fields, "a;b" holds 2 and "" holds 0.
    const auto separators = static_cast<int>(std::count(line.begin(), line.end(), ';'));
    return separators + (line.empty() || line.ends_with(';') ? 0 : 1);
}

std::string NeitherModuleNorHeading(int n) {
    return LineText(n) + " is neither the line of power module 1 nor the heading line of unit 1";
}

std::string NotHeading(int n, int unit) {
    return LineText(n) + " is not the heading line of unit " + std::to_string(unit);
}

}  // namespace

int RecordingHeaderCheck::HeaderLines() const {
    // 1 + 4 + 15 + 4 = 24 lines with modules, 1 + 4 + 4 = 9 without.
    return 1 + kUnitCount + (modules_ ? kPowerModuleCount : 0) + kUnitCount;
}

bool RecordingHeaderCheck::InShortLines() const {
    if (faultLine_ != 0 || Complete())
        return false;
    const int n = taken_ + 1;
    return n <= kFirstModuleLine || (modules_ && n <= kLastModuleLine);
}

int RecordingHeaderCheck::HeadingUnit(int n) const {
    return n - (modules_ ? kLastModuleLine : kFirstModuleLine - 1);
}

bool RecordingHeaderCheck::Refuse(int n, std::string why) {
    faultLine_ = n;
    fault_ = std::move(why);
    return false;
}

bool RecordingHeaderCheck::Take(std::string_view line) {
    if (faultLine_ != 0)
        return false;
    if (Complete())
        return true;
    // taken_ grows before the check, so a refused line is counted as taken.
    const int n = ++taken_;
    return CheckLine(n, line);
}

bool RecordingHeaderCheck::CheckLine(int n, std::string_view line) {
    const std::string_view first = RecordFieldView(line, 1);
    const bool longer = line.size() > kLongestHeaderLine;
    if (n == 1) {
        if (longer)
            return Refuse(n, TooLong(n, "date line"));
        identity_.date = line;
        return true;
    }
    if (n <= 1 + kUnitCount) {
        if (longer)
            return Refuse(n, TooLong(n, "unit line"));
        if (first != std::to_string(n - 1))
            return Refuse(
                n, LineText(n) + " is not the unit line of channel " + std::to_string(n - 1));
        // Only units whose device name is not blank count as sources.
        sources_ += IsBlank(RecordFieldView(line, 2)) ? 0 : 1;
        identity_.units[static_cast<std::size_t>(n - 2)] = {
            RecordField(line, 2), RecordField(line, 3), RecordField(line, 4), RecordField(line, 5)};
        return true;
    }
    if (n == kFirstModuleLine) {
        modules_ = identity_.modules = first == "PEBB1";
        if (!modules_ && !IsHeading(line, 1))
            return Refuse(n, NeitherModuleNorHeading(n));
    }
    if (modules_ && n <= kLastModuleLine) {
        const int module = n - kFirstModuleLine + 1;
        if (longer)
            return Refuse(n, TooLong(n, "module line"));
        if (first != "PEBB" + std::to_string(module))
            return Refuse(
                n, LineText(n) + " is not the line of power module " + std::to_string(module));
        sources_ += IsBlank(RecordFieldView(line, 2)) ? 0 : 1;
        identity_.moduleTexts[static_cast<std::size_t>(module - 1)] = {RecordField(line, 2),
                                                                       RecordField(line, 3)};
        return true;
    }
    const int unit = HeadingUnit(n);
    if (line.size() > kLongestHeadingLine)
        return Refuse(n, TooLong(n, "heading line", kLongestHeadingLine));
    if (!IsHeading(line, unit))
        return Refuse(n, NotHeading(n, unit));
    // Fields 1 and 2 are "Time " and "Unit k": "Time ;Unit 2;a ;b ;" names 2 rows.
    headingRows_[static_cast<std::size_t>(unit - 1)] = std::max(FieldCount(line) - 2, 0);
    return true;
}

bool RecordingHeaderCheck::MayGrow(std::string_view partial) {
    if (faultLine_ != 0)
        return false;
    // A CR at the end is not counted, since it may be the line end. Only a line longer than every
    // short line is looked at further.
    if (Complete() || TextLength(partial) <= kLongestHeaderLine)
        return true;
    // Too long for any line but a heading line that has begun as the one it must be.
    const int n = taken_ + 1;
    if (n == 1)
        return Refuse(n, TooLong(n, "date line"));
    if (n <= 1 + kUnitCount)
        return Refuse(n, TooLong(n, "unit line"));
    if (n == kFirstModuleLine && partial.starts_with("PEBB1;"))
        return Refuse(n, TooLong(n, "module line"));
    if (n != kFirstModuleLine && modules_ && n <= kLastModuleLine)
        return Refuse(n, TooLong(n, "module line"));
    // Every line left here can only be a heading line. partial is already longer than
    // kLongestHeaderLine, so its beginning is complete.
    const int unit = n == kFirstModuleLine ? 1 : HeadingUnit(n);
    if (!partial.starts_with(HeadingStart(unit)))
        return Refuse(n, n == kFirstModuleLine ? NeitherModuleNorHeading(n) : NotHeading(n, unit));
    // A heading line may grow up to kLongestHeadingLine.
    return TextLength(partial) <= kLongestHeadingLine ||
           Refuse(n, TooLong(n, "heading line", kLongestHeadingLine));
}

bool RecordingHeaderCheck::End() {
    if (faultLine_ != 0)
        return false;
    if (Complete())
        return true;
    return Refuse(taken_ + 1, "it ends before " + LineText(taken_ + 1) + ", within its header");
}

}  // namespace pultrix
