// Typed values, typed parts and list entries to registers: the entry side of RowCodec.h. The
// checks throw their txt::Refusal from any depth; each public function returns it (CatchRefusal).

#include <climits>
#include <stdexcept>

#include "platform/text/NumberText.h"
#include "pultrix/description/HexText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/VdxIntCodec.h"
#include "pultrix/description/WideWords.h"

namespace pultrix {

namespace {

constexpr std::int64_t kRegisterTop = 65535;
// The high range: a register above 32768 counts (register - 32768) x 100, so values above 32768
// lie on steps of 100, the highest at register 65535; a value between two steps is truncated.
constexpr std::int64_t kHighRangeMark = 32768;
constexpr std::int64_t kHighRangeStep = 100;
constexpr std::int64_t kHighRangeTop = (kRegisterTop - kHighRangeMark + 1) * kHighRangeStep - 1;

// The values (on the step) register `index` holds, and the registers that show the ends.
struct HeldRange {
    std::int64_t lowest = 0;
    std::int64_t highest = kRegisterTop;
    std::uint16_t lowestRegister = 0;
    std::uint16_t highestRegister = 0xFFFF;
};

HeldRange RangeAt(const RowForm& form, int index) {
    switch (RuleAt(form, index)) {
        case FirstRegisterRule::HighRange:
            return {0, kHighRangeTop, 0, 0xFFFF};
        case FirstRegisterRule::SoftStarterHighRange:
            // The register reads as itself up to 32768 and as register - 32768 above it: no
            // register reads below 0 or above 32768.
            return {0, kHighRangeMark, 0, static_cast<std::uint16_t>(kHighRangeMark)};
        case FirstRegisterRule::Percent:
        case FirstRegisterRule::None:
            break;
    }
    if (ReadingAt(form, index) == RegisterReading::Signed)
        // A signed register reads a word above 32768 as negative and 32768 itself as positive.
        return {-32767, kHighRangeMark, 32769, 32768};
    return {};
}

// The whole percentage register `word` reads as (the reading's register x 100 / maximum).
std::int64_t PercentOf(const RowForm& form, std::int64_t word) {
    return txt::TruncatedQuotient(txt::ExactDecimalOf(word * 100), *form.referenceMaximum)
        .value_or(0);
}

[[noreturn]] void RefuseRange(const RowForm& form, int index, const std::string& noun,
                              const std::string& entry) {
    const HeldRange range = RangeAt(form, index);
    throw txt::Refusal{"The " + noun + " " + entry + " of " + form.menu +
                       " does not fit its register, which holds " +
                       RegisterText(form, index, range.lowestRegister) + " to " +
                       RegisterText(form, index, range.highestRegister)};
}

std::uint16_t RegisterOf(const RowForm& form, const SteppedValue& stepped, const std::string& noun,
                         const std::string& entry, int index) {
    const HeldRange range = RangeAt(form, index);
    const std::int64_t value = stepped.onStep;
    switch (RuleAt(form, index)) {
        case FirstRegisterRule::HighRange:
            if (value < range.lowest || value > range.highest)
                RefuseRange(form, index, noun, entry);
            // Values up to 32768 are held as they are, so none loses its last digits; only
            // above 32768 does the register take value / 100 + 32768. Holding every value in
            // that offset form, as the commit once did, would make the import read a value of
            // 1 to 32768 as a multiple of 100.
            if (stepped.onGainStep > kHighRangeMark)
                return static_cast<std::uint16_t>(stepped.onGainStep / kHighRangeStep +
                                                  kHighRangeMark);
            return static_cast<std::uint16_t>(value);
        case FirstRegisterRule::SoftStarterHighRange:
            if (value < range.lowest || value > range.highest)
                RefuseRange(form, index, noun, entry);
            // On a soft starter the register carries the offset of 32768 where it reads back
            // so: 1 to 32767; 0 and 32768 are held as they are.
            if (value >= 1 && value < kHighRangeMark)
                return static_cast<std::uint16_t>(value + kHighRangeMark);
            return static_cast<std::uint16_t>(value);
        case FirstRegisterRule::Percent: {
            if (!form.referenceMaximum)
                throw txt::Refusal{"The reference maximum of " + form.menu + " is not known yet"};
            // The percentage of the maximum, the inverse of the reading's register x 100 /
            // maximum: maximum x (value / gain) x 0,01. Truncating maximum x value first and then
            // its whole-number division by 100 x gain gives the same as truncating the exact
            // quotient once.
            const std::optional<std::int64_t> product =
                txt::TruncatedProduct(*form.referenceMaximum, txt::ExactDecimalOf(value));
            if (!product)
                RefuseRange(form, index, noun, entry);
            std::int64_t raw = *product / (std::int64_t{100} * form.gain);
            if (raw < 0 || raw > kRegisterTop)
                RefuseRange(form, index, noun, entry);
            // The reading shows the whole percentage; where the maximum is no multiple of 100 the
            // truncated share can read one percent lower (4095 x 50 % is 2047, which reads 49).
            // The smallest register that reads as the typed whole percentage is taken then, a
            // change of at most one step; where no register reads as it, the truncated share.
            const std::int64_t percent = value / form.gain;
            std::int64_t held = raw;
            while (held < kRegisterTop && PercentOf(form, held) < percent)
                ++held;
            if (PercentOf(form, held) == percent)
                raw = held;
            return static_cast<std::uint16_t>(raw);
        }
        case FirstRegisterRule::None:
            break;
    }
    if (ReadingAt(form, index) == RegisterReading::Exponent) {
        try {
            // Numbers that need no scaling come back above 65535: the register takes the low
            // 16 bits.
            return static_cast<std::uint16_t>(SignedExponentWord(stepped.number) & 0xFFFF);
        } catch (const std::out_of_range&) {
            throw txt::Refusal{"The " + noun + " " + entry + " of " + form.menu +
                               " has no exponent form"};
        }
    }
    if (value < range.lowest || value > range.highest)
        RefuseRange(form, index, noun, entry);
    return static_cast<std::uint16_t>(value < 0 ? value + 65536 : value);
}

// The gain of a scaled reading; 1 where the register is shown unscaled.
std::int32_t ScaleAt(const RowForm& form, int index) {
    if (form.composition == Composition::Wide)
        return 1;
    if (RuleAt(form, index) != FirstRegisterRule::None)
        return form.gain;
    const RegisterReading reading = ReadingAt(form, index);
    return reading == RegisterReading::Signed || reading == RegisterReading::Unsigned ? form.gain
                                                                                      : 1;
}

// A part shown as the register stands: a whole number from 0 to 65535.
std::uint16_t WholePart(const std::string& part) {
    const std::optional<std::int32_t> number = txt::TryStrToInt(part);
    if (!number || *number < 0 || *number > kRegisterTop)
        throw txt::Refusal{"\"" + part + "\" is no whole number from 0 to 65535"};
    return static_cast<std::uint16_t>(*number);
}

SteppedValue Step(const RowForm& form, const txt::ExactDecimal& value, std::int64_t divisor,
                  int index) {
    SteppedValue stepped;
    stepped.scale = ScaleAt(form, index);
    // A value on the step gives exactly that step; only what lies between two steps is truncated
    // toward zero.
    const std::optional<txt::ExactDecimal> scaled =
        txt::ExactProduct(value, txt::ExactDecimalOf(stepped.scale));
    const std::optional<std::int64_t> onStep =
        scaled ? txt::TruncatedQuotient(*scaled, txt::ExactDecimalOf(divisor)) : std::nullopt;
    if (!onStep)
        throw txt::Refusal{"The value of " + form.menu + " is out of range"};
    stepped.onGainStep = *onStep;
    stepped.onStep = *onStep;
    if (RuleAt(form, index) == FirstRegisterRule::HighRange && *onStep > kHighRangeMark)
        stepped.onStep = *onStep - *onStep % kHighRangeStep;
    stepped.number = ReadingAt(form, index) == RegisterReading::Exponent &&
                             RuleAt(form, index) == FirstRegisterRule::None
                         ? txt::NearestDouble(value) / static_cast<double>(divisor)
                         : static_cast<double>(stepped.onStep) / stepped.scale;
    return stepped;
}

std::vector<std::uint16_t> Held(const RowForm& form, const SteppedValue& stepped,
                                const std::string& entry, int index, const std::string& noun) {
    if (form.composition == Composition::Wide && index == 0) {
        if (stepped.onStep < INT32_MIN || stepped.onStep > INT32_MAX)
            throw txt::Refusal{"The " + noun + " " + entry + " of " + form.menu +
                               " does not fit its registers, which hold -2147483648 to 2147483647"};
        const WideWords words = SplitWideValue(stepped.onStep);
        return {words.high, words.low};
    }
    return {RegisterOf(form, stepped, noun, entry, index)};
}

txt::ExactDecimal Entry(const RowForm& form, const std::string& text, int index) {
    if (ReadsHexAt(form, index)) {
        const std::optional<std::int32_t> value = HexRegisterValue(text);
        if (!value)
            throw txt::Refusal{"\"" + text + "\" is no hexadecimal register value"};
        return txt::ExactDecimalOf(*value);
    }
    if (!txt::TryStrToFloat(text))
        throw txt::Refusal{"\"" + text + "\" is no number"};
    const std::optional<txt::ExactDecimal> value = txt::ParseExactDecimal(text);
    if (!value)
        throw txt::Refusal{"\"" + text + "\" has more digits than a value can hold"};
    return *value;
}

// A typed part on its register's step. A whole number on an unscaled register is its own step
// (the short way of Step, which a value of many registers takes for each of its parts).
SteppedValue PartStep(const RowForm& form, const std::string& part, int index) {
    const RegisterReading reading = ReadingAt(form, index);
    if (ScaleAt(form, index) == 1 && RuleAt(form, index) == FirstRegisterRule::None &&
        reading != RegisterReading::Exponent && reading != RegisterReading::Hex) {
        if (const std::optional<std::int32_t> whole = txt::TryStrToInt(part)) {
            SteppedValue stepped;
            stepped.onStep = stepped.onGainStep = *whole;
            stepped.number = *whole;
            return stepped;
        }
    }
    return Step(form, Entry(form, part, index), 1, index);
}

std::vector<std::uint16_t> Parts(const RowForm& form, const std::vector<std::string>& parts,
                                 const std::vector<std::optional<std::uint16_t>>& kept) {
    std::vector<std::uint16_t> words;
    const bool time = form.composition == Composition::Time;
    if (!time && form.composition != Composition::Separated)
        throw txt::Refusal{"The value of " + form.menu + " is not made of parts"};
    if (static_cast<int>(parts.size()) != form.registers)
        throw txt::Refusal{"The value of " + form.menu + " has " + std::to_string(form.registers) +
                           " parts, not " + std::to_string(parts.size())};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string& part = parts[i];
        if (i < kept.size() && kept[i]) {
            words.push_back(*kept[i]);
            continue;
        }
        if (time || ReadingAt(form, index) == RegisterReading::AsStored) {
            words.push_back(WholePart(part));
            continue;
        }
        words.push_back(RegisterOf(form, PartStep(form, part, index), "value", part, index));
    }
    return words;
}

}  // namespace

txt::Refusable<SteppedValue> StepValue(const RowForm& form, const txt::ExactDecimal& value,
                                       std::int64_t divisor, int index) {
    return txt::CatchRefusal([&] { return Step(form, value, divisor, index); });
}

txt::Refusable<std::vector<std::uint16_t>> HeldRegisters(const RowForm& form,
                                                         const SteppedValue& stepped,
                                                         const std::string& entry, int index,
                                                         const std::string& noun) {
    return txt::CatchRefusal([&] { return Held(form, stepped, entry, index, noun); });
}

bool ReadsHexAt(const RowForm& form, int index) {
    // A number of two registers is typed as the one decimal number it shows.
    return form.composition != Composition::Wide &&
           ReadingAt(form, index) == RegisterReading::Hex &&
           RuleAt(form, index) == FirstRegisterRule::None;
}

bool EntersHex(const RowForm& form) {
    return ReadsHexAt(form, 0);
}

std::int16_t EntryDecimals(const RowForm& form) {
    return form.composition == Composition::Wide ? 0 : form.decimals;
}

txt::Refusable<txt::ExactDecimal> EntryValue(const RowForm& form, const std::string& text,
                                             int index) {
    return txt::CatchRefusal([&] { return Entry(form, text, index); });
}

txt::Refusable<std::vector<std::uint16_t>> PartRegisters(
    const RowForm& form, const std::vector<std::string>& parts,
    const std::vector<std::optional<std::uint16_t>>& kept) {
    return txt::CatchRefusal([&] { return Parts(form, parts, kept); });
}

}  // namespace pultrix
