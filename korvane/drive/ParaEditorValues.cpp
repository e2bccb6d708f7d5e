#include "korvane/drive/ParaEditorValues.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "korvane/drive/EntryScaling.h"

namespace korvane {

namespace {

std::string Printed(const char* format, double value) {
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string PrintedInt(const char* format, long long value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The leading number of `text` as a float; nothing when the text does not start with one or the
// number is not finite.
std::optional<float> LeadingFloat(const std::string& text) {
    float value = 0.0f;
    if (std::sscanf(text.c_str(), "%f", &value) != 1 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The leading decimal integer of `text`; nothing when there is none or it is outside int.
std::optional<int> LeadingInt(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string ListLine207x(const CfgEntry& entry) {
    return entry.key + "\t" + entry.text + "\t" +
           Printed(entry.type == 'f' ? "%.3f" : "%.0f", entry.value.AsFloat()) + "\t" + entry.unit;
}

bool ListLine208x(const CfgEntry& entry, std::string& line) {
    const int set = DataSetIndex(entry.flags);
    const char setChar = set == 0 ? 'G' : static_cast<char>('0' + set);
    std::string valueText;
    const bool formed = FormatEntryValue(entry, true, &valueText, -1) == 0;
    line = entry.key + "\t(" + setChar + ")\t" + entry.text + "\t" + (formed ? valueText : "");
    return formed;
}

EntryDetails DescribeEntry207x(const CfgEntry& entry) {
    EntryDetails details;
    details.address = PrintedInt("%04llx", entry.address);
    details.factor = Printed("%.3f", entry.factor);
    const double low = PhysicalOfRaw(entry, entry.min.AsFloat());
    const double high = PhysicalOfRaw(entry, entry.max.AsFloat());
    const bool real = entry.type == 'f';
    details.range = real ? Printed("%.3f", low) + " .. " + Printed("%.3f", high)
                         : Printed("%.0f", low) + " .. " + Printed("%.0f", high);
    details.value = Printed(real ? "%.3f" : "%.0f", entry.value.AsFloat());
    return details;
}

EntryDetails DescribeEntry208x(const TCfgInfo& set, int index) {
    const CfgEntry& entry = set.entries.at(static_cast<std::size_t>(index));
    EntryDetails details;
    details.address = entry.key;
    double low = 0.0;
    double high = 0.0;
    const bool known = set.GetLimits(index, low, high);
    switch (entry.type) {
        case 'b':
            details.range = "false .. true";
            details.value = PrintedInt("%lld", entry.value.AsByte());
            break;
        case 'g':
            if (known)
                details.range = PrintedInt("%lld", static_cast<long long>(low)) + " .. " +
                                PrintedInt("%lld", static_cast<long long>(high));
            details.value = PrintedInt("%lld", entry.value.AsInt());
            break;
        default:
            if (known)
                details.range = Printed("%.3f", low) + " .. " + Printed("%.3f", high);
            details.value = Printed("%.3f", entry.value.AsFloat());
            break;
    }
    return details;
}

namespace {

// What a typed value makes of an entry: its raw (207x) or typed value (208x) and the text the
// value edit shows.
struct Taken {
    std::uint16_t raw = 0;
    TypedNumber value;
    std::string shown;

    bool operator==(const Taken&) const = default;
};

// A 207x entry's raw value must fit the range that a write can send.
constexpr std::int64_t kLowestSent = -32767;
constexpr std::int64_t kHighestSent = 32767;

std::optional<Taken> Take207x(const CfgEntry& entry, txt::ExactDecimal v) {
    std::int64_t raw = 0;
    if (entry.type == 'b') {
        raw = v.digits != 0 ? 255 : 0;
        v = txt::ExactDecimalOf(raw);
    } else if (entry.type == 'g' || entry.type == 'f') {
        if (entry.type == 'g') {
            const std::optional<std::int64_t> whole = txt::WholePart(v);
            if (!whole)
                return std::nullopt;
            v = txt::ExactDecimalOf(*whole);
        }
        const std::optional<std::int64_t> quotient = RawOfPhysical(entry, v);
        if (!quotient)
            return std::nullopt;
        raw = *quotient;
        const double min = entry.min.AsFloat();
        const double max = entry.max.AsFloat();
        const auto value = static_cast<double>(raw);
        const bool inside = (entry.flags & cfg::kInverse) ? (max <= value && value <= min)
                                                          : (min <= value && value <= max);
        if (!inside || raw < kLowestSent || raw > kHighestSent)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    Taken taken;
    taken.raw = static_cast<std::uint16_t>(raw);
    taken.shown = Printed(entry.type == 'f' ? "%.3f" : "%.0f", txt::NearestDouble(v));
    taken.value = TypedNumber::Float(LeadingFloat(taken.shown).value_or(0.0f));
    return taken;
}

std::optional<Taken> TakeReal208x(const TCfgInfo& set, int index, const txt::ExactDecimal& v) {
    // The typed decimal against the limits as the description writes them.
    TCfgInfo::TypedLimit lowest;
    TCfgInfo::TypedLimit highest;
    if (!set.TypedLimits(index, lowest, highest))
        return std::nullopt;
    const std::optional<txt::ExactDecimal> bottom = TypedDecimal(lowest.number, lowest.type);
    const std::optional<txt::ExactDecimal> top = TypedDecimal(highest.number, highest.type);
    if (!bottom || !top || txt::Compare(v, *bottom) < 0 || txt::Compare(v, *top) > 0)
        return std::nullopt;
    const float stored = txt::NearestFloat(v);
    Taken taken;
    taken.value = TypedNumber::Float(stored);
    taken.shown = Printed("%.3f", stored);
    return taken;
}

// What `take` makes of a typed text: the text's own outcome when the digits beyond the 18th
// cannot change it (it is the same at both bounds of the text's value); else nothing, with
// `digitsDecide` set.
template <typename Take>
std::optional<Taken> TakeTyped(const std::string& text, bool* digitsDecide, Take take) {
    const std::optional<txt::DecimalReading> reading = LeadingDecimalReading(text);
    if (!reading)
        return std::nullopt;
    std::optional<Taken> taken = take(reading->value);
    if (reading->beyond && take(*reading->beyond) != taken) {
        if (digitsDecide)
            *digitsDecide = true;
        return std::nullopt;
    }
    return taken;
}

}  // namespace

std::optional<std::string> CommitEntry207x(CfgEntry& entry, const std::string& text,
                                           bool* digitsDecide) {
    const std::optional<Taken> taken = TakeTyped(
        text, digitsDecide, [&entry](const txt::ExactDecimal& v) { return Take207x(entry, v); });
    if (!taken)
        return std::nullopt;
    entry.raw = taken->raw;
    entry.value = taken->value;
    return taken->shown;
}

std::optional<std::string> CommitEntry208x(TCfgInfo& set, int index, const std::string& text,
                                           bool* digitsDecide) {
    CfgEntry& entry = set.entries.at(static_cast<std::size_t>(index));
    double low = 0.0;
    double high = 0.0;
    switch (entry.type) {
        case 'b': {
            const std::optional<int> n = LeadingInt(text);
            if (!n)
                return std::nullopt;
            const std::uint8_t flag = *n != 0 ? 1 : 0;
            entry.value = TypedNumber::Byte(flag);
            return std::to_string(flag);
        }
        case 'g': {
            const std::optional<int> n = LeadingInt(text);
            if (!n || !set.GetLimits(index, low, high) || *n < low || *n > high)
                return std::nullopt;
            entry.value = TypedNumber::Int(*n);
            return std::to_string(*n);
        }
        case 'f': {
            const std::optional<Taken> taken = TakeTyped(
                text, digitsDecide,
                [&set, index](const txt::ExactDecimal& v) { return TakeReal208x(set, index, v); });
            if (!taken)
                return std::nullopt;
            entry.value = taken->value;
            return taken->shown;
        }
        default:
            return std::nullopt;
    }
}

std::optional<int> MotorValueFor(const std::string& key, const TMotorData& motor) {
    char letter = 0;
    int number = -1;
    const int read = std::sscanf(key.c_str(), "%c%d", &letter, &number);
    if (read >= 1 && letter == 'T')
        return motor.ParamT;
    if (read == 2 && letter == 'F' && (number == 0 || number == 1 || number == 2 || number == 31))
        return motor.ParamF[static_cast<std::size_t>(number)];
    return std::nullopt;
}

bool TakeRawValue(CfgEntry& entry, int raw) {
    const auto word = static_cast<std::uint16_t>(raw);
    if (entry.raw == word || raw < kLowestSent || raw > kHighestSent)
        return false;
    entry.raw = word;
    entry.flags |= cfg::kChanged;
    if (!(entry.flags & cfg::kInverse) || (raw != 0 && entry.value.AsFloat() != 0.0f))
        entry.value = TypedNumber::Float(PhysicalValueOfRaw(entry, raw));
    return true;
}

}  // namespace korvane
