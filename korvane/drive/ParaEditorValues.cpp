#include "korvane/drive/ParaEditorValues.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "korvane/drive/VariableWords.h"

namespace korvane {

namespace {

// A 207x entry's raw value must fit the range that a write can send.
constexpr std::int64_t kLowestSent = -32767;
constexpr std::int64_t kHighestSent = 32767;
// A limit typed in the description editor lies strictly between these.
constexpr std::int64_t kLimitBound = 32767;

bool Inverse(const CfgEntry& entry) {
    return (entry.flags & cfg::kInverse) != 0;
}

}  // namespace

std::string ListLine207x(const CfgEntry& entry) {
    return entry.key + "\t" + entry.text + "\t" + EntryValueText(entry) + "\t" + entry.unit;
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
    char address[16];
    std::snprintf(address, sizeof address, "%04x", static_cast<unsigned>(entry.address));
    details.address = address;
    const EntryScaling scaling = EntryScaling::Of(entry);
    const std::optional<txt::ExactDecimal> factor = FactorDecimal(entry);
    const std::optional<std::string> factorText =
        factor ? txt::FixedText(*factor, 3, '.') : std::nullopt;
    details.factor = factorText ? *factorText : FixedPlacesText(entry.factor, 3);
    // The limits are raw values (whole numbers): shown as the words they are. A limit no int
    // holds (an image limit divided by a tiny factor or by 0) is shown as the floats give it.
    const auto limit = [&scaling, &entry](const TypedNumber& raw) {
        if (const std::optional<int> word = WholeLimit(raw.AsFloat()))
            return scaling.Text(*word);
        const double value = raw.AsFloat();
        const double physical =
            (entry.flags & cfg::kInverse) ? entry.factor / value : value * entry.factor;
        return FixedPlacesText(physical, entry.type == 'f' ? 3 : 0);
    };
    details.range = limit(entry.min) + " .. " + limit(entry.max);
    details.value = EntryValueText(entry);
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
            break;
        case 'g':
            if (known)
                details.range = std::to_string(static_cast<long long>(low)) + " .. " +
                                std::to_string(static_cast<long long>(high));
            break;
        default:
            if (known)
                details.range = FixedPlacesText(low, 3) + " .. " + FixedPlacesText(high, 3);
            break;
    }
    details.value =
        TypedValueText(entry.value, entry.type == 'b' || entry.type == 'g' ? entry.type : 'f');
    return details;
}

namespace {

// What a typed value makes of an entry: its raw (207x) or typed value (208x) and the text the
// value edit shows.
struct Taken {
    std::uint16_t raw = 0;
    TypedNumber value;
    std::string shown;
};

// The refusal of a typed value: the edit takes the text back without a word, or, where the
// digits beyond the 18th decide, the editor says so.
const txt::Refusal kRefused{};
const txt::Refusal kDigitsDecide{"", txt::RefusalKind::FurtherDigitsDecide};

// The word a reading gives, or its refusal.
txt::Refusable<std::int64_t> WordOf(const txt::ReadingResult& reading) {
    if (reading.value)
        return *reading.value;
    return reading.digitsDecide ? kDigitsDecide : kRefused;
}

// Whether a 207x entry takes `raw`: inside its raw limits (a flag takes both of its words) and
// one a write can send. With inverse scaling the word 0 stands for 0 by rule, as no factor / word
// does: it is the word of no typed value (a value beyond the factor is cut toward zero to it).
bool TakesWord(const CfgEntry& entry, std::int64_t raw) {
    if (entry.type == 'b')
        return true;
    if (Inverse(entry) && raw == 0)
        return false;
    const double min = entry.min.AsFloat();
    const double max = entry.max.AsFloat();
    const auto value = static_cast<double>(raw);
    const bool inside =
        Inverse(entry) ? (max <= value && value <= min) : (min <= value && value <= max);
    return inside && raw >= kLowestSent && raw <= kHighestSent;
}

// The lowest and the highest word a 207x entry takes (TakesWord), as whole numbers.
std::pair<std::int64_t, std::int64_t> TakenWords(const CfgEntry& entry) {
    const double min = entry.min.AsFloat();
    const double max = entry.max.AsFloat();
    const double low = Inverse(entry) ? max : min;
    const double high = Inverse(entry) ? min : max;
    // NaN limits take no word.
    if (!(low <= high))
        return {1, 0};
    return {low <= kLowestSent ? kLowestSent : static_cast<std::int64_t>(std::ceil(low)),
            high >= kHighestSent ? kHighestSent : static_cast<std::int64_t>(std::floor(high))};
}

// The word a typed value gives an entry, shown as the value of that word: the value the drive
// holds once it is sent, read back as the list shows it. A word the entry takes whose reading
// shows the typed value exactly is the one sent (the one nearest to the typed value's step, where
// several show it: 0.333 typed with a factor of 0.333333 is the word 1, not the word 0 that the
// step below it gives); a value that no word shows is cut toward zero to its step, within one step
// of it, and shown as the value of that word.
txt::Refusable<Taken> Take207x(const CfgEntry& entry, const txt::DecimalReading& typed) {
    if (entry.type != 'b' && entry.type != 'g' && entry.type != 'f')
        return kRefused;
    // A factor that scales no word takes no typed value (it would send the word 0).
    if (!ScalesByItsFactor(entry))
        return kRefused;
    const EntryScaling scaling = EntryScaling::Of(entry);
    txt::Refusable<std::int64_t> word = WordOf(scaling.ChosenWord(typed));
    if (!word)
        return word.Why();
    const auto showsTheValue = [&](std::int64_t w) {
        const std::optional<txt::ExactDecimal> shown = scaling.ShownDecimal(w);
        return shown && txt::Compare(*shown, typed.value) == 0;
    };
    if (entry.type != 'b' && !typed.beyond && !(TakesWord(entry, *word) && showsTheValue(*word))) {
        const auto [lowest, highest] = TakenWords(entry);
        if (const std::optional<std::int64_t> shown =
                scaling.WordShowing(typed.value, *word, lowest, highest))
            word = *shown;
    }
    if (!TakesWord(entry, *word))
        return kRefused;
    Taken taken;
    taken.raw = static_cast<std::uint16_t>(*word);
    taken.value = TypedNumber::Float(scaling.Value(*word));
    taken.shown = scaling.Text(*word);
    return taken;
}

txt::Refusable<Taken> TakeReal208x(const TCfgInfo& set, int index,
                                   const txt::DecimalReading& typed) {
    // The typed decimal against the limits as the description writes them.
    TCfgInfo::TypedLimit lowest;
    TCfgInfo::TypedLimit highest;
    if (!set.TypedLimits(index, lowest, highest))
        return kRefused;
    const std::optional<txt::ExactDecimal> bottom = TypedDecimal(lowest.number, lowest.type);
    const std::optional<txt::ExactDecimal> top = TypedDecimal(highest.number, highest.type);
    if (!bottom || !top)
        return kRefused;
    // A long text stands for every value strictly between its bounds.
    const txt::ExactDecimal far = typed.beyond.value_or(typed.value);
    const bool negative = typed.value.digits < 0;
    const txt::ExactDecimal& low = negative ? far : typed.value;
    const txt::ExactDecimal& high = negative ? typed.value : far;
    const bool inside = txt::Compare(low, *bottom) >= 0 && txt::Compare(high, *top) <= 0;
    if (!inside) {
        const bool outside =
            !typed.beyond || txt::Compare(high, *bottom) <= 0 || txt::Compare(low, *top) >= 0;
        return outside ? kRefused : kDigitsDecide;
    }
    const float stored = txt::NearestFloat(typed.value);
    if (typed.beyond && txt::NearestFloat(far) != stored)
        return kDigitsDecide;
    Taken taken;
    taken.value = TypedNumber::Float(stored);
    return taken;
}

// The value the drive holds once entry `index` of `set` is written with `value`, on the drive as
// the set's values meet it; refused for a value no word of its variable holds. A value of which
// the variable's rules tell nothing more (an entry that names no variable or is of another type,
// no rated current known) is kept as it is: the write says what becomes of it.
txt::Refusable<TypedNumber> HeldBySet(const TCfgInfo& set, int index, const TypedNumber& value) {
    TypedNumber held;
    const DriveStatus status = HeldEntryValue(set.entries.at(static_cast<std::size_t>(index)),
                                              value, set.SessionOfSet(), held);
    if (status == status::kOutOfRange)
        return txt::Unworded(txt::RefusalKind::BeyondTheField);
    return status == status::kOk ? held : value;
}

// The set's rated voltage was given anew: each voltage value of the set becomes the value the
// drive, so rated, holds once it is written (a value typed at the old rating is held on the new
// one's steps). One that no word holds at the new rating is kept: the write refuses it by name.
void HoldVoltagesAtTheSetsRating(TCfgInfo& set) {
    const DriveSession meeting = set.SessionOfSet();
    for (CfgEntry& entry : set.entries) {
        if (TypedNumber held; ConvertsByTheRatedVoltage(entry) &&
                              HeldEntryValue(entry, entry.value, meeting, held) == status::kOk)
            entry.value = held;
    }
}

}  // namespace

txt::Refusable<std::string> CommitEntry207x(CfgEntry& entry, const std::string& text) {
    const std::optional<txt::DecimalReading> reading = LeadingDecimalReading(text);
    if (!reading)
        return kRefused;
    const txt::Refusable<Taken> taken = Take207x(entry, *reading);
    if (!taken)
        return taken.Why();
    entry.raw = taken->raw;
    entry.value = taken->value;
    return taken->shown;
}

txt::Refusable<std::string> CommitEntry208x(TCfgInfo& set, int index, const std::string& text) {
    CfgEntry& entry = set.entries.at(static_cast<std::size_t>(index));
    double low = 0.0;
    double high = 0.0;
    TypedNumber typed;
    switch (entry.type) {
        case 'b': {
            const txt::Refusable<int> n = LeadingInt(text);
            if (!n)
                return kRefused;
            typed = TypedNumber::Byte(*n != 0 ? 1 : 0);
            break;
        }
        case 'g': {
            const txt::Refusable<int> n = LeadingInt(text);
            if (!n || !set.GetLimits(index, low, high) || *n < low || *n > high)
                return kRefused;
            typed = TypedNumber::Int(*n);
            break;
        }
        case 'f': {
            const std::optional<txt::DecimalReading> reading = LeadingDecimalReading(text);
            if (!reading)
                return kRefused;
            const txt::Refusable<Taken> taken = TakeReal208x(set, index, *reading);
            if (!taken)
                return taken.Why();
            typed = taken->value;
            break;
        }
        default:
            return kRefused;
    }
    const txt::Refusable<TypedNumber> held = HeldBySet(set, index, typed);
    if (!held)
        return held.Why();
    entry.value = *held;
    if (index == set.RatedVoltageEntry())
        HoldVoltagesAtTheSetsRating(set);
    return TypedValueText(entry.value, entry.type);
}

txt::Refusable<int> ChooseEntry208x(TCfgInfo& set, int index, int item) {
    CfgEntry& entry = set.entries.at(static_cast<std::size_t>(index));
    const txt::Refusable<TypedNumber> held = HeldBySet(set, index, TypedNumber::Int(item));
    if (!held)
        return held.Why();
    entry.value = TypedNumber::Int(item);
    if (index == set.RatedVoltageEntry())
        HoldVoltagesAtTheSetsRating(set);
    return item;
}

bool WrittenByTheDrive208x(const CfgEntry& entry) {
    if (entry.address >= kVariableCount)
        return true;
    const LogicalVariable& variable = LogicalVariables[entry.address];
    return !variable.readOnly && variable.rule != VariableRule::DigitalSetPoint;
}

txt::Refusable<int> TypedLimit207x(const EntryScaling& scaling, char type, bool inverse,
                                   const std::string& text) {
    const std::optional<txt::DecimalReading> typed = LeadingDecimalReading(text);
    if (text.empty() || std::isalpha(static_cast<unsigned char>(text[0])) || !typed)
        return kRefused;
    // Read as the parameter editor reads a typed value, on the digits of the factor as the file
    // writes it: with factor 0.1, 50 gives 500. With inverse scaling a value of 0 gives 0.
    const txt::ReadingResult whole = txt::WholePart(*typed);
    const bool zero = type == 'g' ? whole.value == 0 : !typed->beyond && typed->value.digits == 0;
    const txt::Refusable<std::int64_t> raw =
        inverse && zero ? txt::Refusable<std::int64_t>(0) : WordOf(scaling.Word(*typed));
    if (!raw)
        return raw.Why();
    if (*raw <= -kLimitBound || *raw >= kLimitBound)
        return kRefused;
    return static_cast<int>(*raw);
}

bool ScalesByItsFactor(const CfgEntry& entry) {
    if (entry.type != 'g' && entry.type != 'f')
        return true;
    const std::optional<txt::ExactDecimal> factor = FactorDecimal(entry);
    if (!factor || factor->digits == 0)
        return false;
    // The largest values the words give (word x factor grows with the word, factor / word
    // shrinks), shown at the type's places, must be values the field shows exactly, and one of
    // them other than 0: a factor so large that they are not (1e30), or so small that every word
    // shows 0 (1e-30), leaves every typed value the word 0.
    const EntryScaling scaling = EntryScaling::Of(entry);
    bool showsOtherThanZero = false;
    for (const std::int64_t word : {std::int64_t{1}, kHighestSent}) {
        const std::optional<txt::ExactDecimal> shown = scaling.ShownDecimal(word);
        if (!shown)
            return false;
        showsOtherThanZero = showsOtherThanZero || shown->digits != 0;
    }
    return showsOtherThanZero;
}

std::string FactorText(const CfgEntry& entry) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(entry.factor));
    return text;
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
    if (entry.raw == static_cast<std::uint16_t>(raw) || raw < kLowestSent || raw > kHighestSent)
        return false;
    // The value shown follows the word, also with inverse scaling from or to the word 0: the list
    // shows what the drive will hold.
    SetEntryWord(entry, raw);
    entry.flags |= cfg::kChanged;
    return true;
}

}  // namespace korvane
