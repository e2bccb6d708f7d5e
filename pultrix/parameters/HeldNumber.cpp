#include "pultrix/parameters/HeldNumber.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/text/NumberText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/VdxIntCodec.h"
#include "pultrix/parameters/HexValue.h"
#include "pultrix/parameters/ParameterDescriptions.h"
#include "pultrix/parameters/RowDescription.h"
#include "pultrix/parameters/WideValue.h"

namespace pultrix {

namespace {

namespace pf = parameter_field;

constexpr std::int64_t kRegisterTop = 65535;
// The high range: a register above 32768 counts (register - 32768) x 100, so values above 32768
// lie on steps of 100, the highest at register 65535.
constexpr std::int64_t kHighRangeMark = 32768;
constexpr std::int64_t kHighRangeStep = 100;
constexpr std::int64_t kHighRangeTop = (kRegisterTop - kHighRangeMark + 1) * kHighRangeStep - 1;
// A signed register reads a word above 32768 as negative and 32768 itself as positive.
constexpr std::int64_t kSignedLowest = -32767;
constexpr std::int64_t kSignedHighest = 32768;

std::string Field(const std::string& line, int n) {
    return DescriptionField(line, n);
}

// What the import makes of the row's register, as far as the conversions below need it.
struct RowKind {
    std::int32_t gain = 1;
    std::int32_t decimals = 0;
    bool hex = false;
    bool wide = false;
    bool exponent = false;
    bool highRange = false;  // the register carries the offset of 32768
    bool softStarter = false;
    bool percent = false;
    // A negative value in two's complement: "S_Int", and "N" or a row without a type when it
    // has a gain.
    bool readSigned = false;
};

RowKind KindOf(const HeldNumberContext& context, const std::string& line) {
    RowKind kind;
    kind.gain = WholeNumberField(line, pf::kGain, 1, "gain");
    if (kind.gain == 0)
        kind.gain = 1;
    kind.decimals = ShownDecimals(line);
    kind.hex = ShowsHexValue(line);
    kind.wide = HoldsWideValue(line);
    const std::string type = Field(line, pf::kFormat);
    kind.exponent = type == "E";
    kind.highRange = Field(line, pf::kOffset) == "Y";
    kind.softStarter = context.panelType == "SLQ";
    kind.percent = Field(line, pf::kTypeName) == "Ref%";
    kind.readSigned = type == "S_Int" || ((type == "N" || IsBlankField(type)) &&
                                          !IsBlankField(Field(line, pf::kGain)));
    return kind;
}

std::int32_t ScaleOf(const RowKind& kind) {
    return kind.hex || kind.exponent || kind.wide ? 1 : kind.gain;
}

// The stepped values the row's register holds so that the import shows them again; nothing
// where the register itself is checked (the exponent form, a percentage).
struct HeldRange {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
};
std::optional<HeldRange> RangeOf(const RowKind& kind) {
    if (kind.exponent)
        return std::nullopt;
    if (kind.wide)
        return HeldRange{INT32_MIN, INT32_MAX};
    if (kind.hex)
        return HeldRange{0, kRegisterTop};
    // A percentage of the reference maximum: the register it gives is checked.
    if (kind.percent)
        return std::nullopt;
    if (kind.highRange) {
        // On a soft starter the register is the value plus 32768.
        if (kind.softStarter)
            return HeldRange{-kHighRangeMark, kRegisterTop - kHighRangeMark};
        return HeldRange{0, kHighRangeTop};
    }
    if (kind.readSigned)
        return HeldRange{kSignedLowest, kSignedHighest};
    return HeldRange{0, kRegisterTop};
}

// The highest value of the high range truncates to its step.
std::int64_t OnHighRangeStep(const RowKind& kind, std::int64_t onStep) {
    if (kind.highRange && !kind.softStarter && onStep > kHighRangeMark)
        return onStep - onStep % kHighRangeStep;
    return onStep;
}

std::string ShownText(const RowKind& kind, std::int64_t onStep) {
    if (kind.hex)
        return HexRegisterText(static_cast<std::int32_t>(onStep));
    if (kind.wide)
        return txt::IntToStr(onStep);
    return FixedDecimalText(txt::FloatToStr(static_cast<double>(onStep) / ScaleOf(kind)),
                            static_cast<std::int16_t>(kind.decimals));
}

// The register of a stepped value: each rule the inverse of how the import shows the register.
std::int64_t RegisterOf(const HeldNumberContext& context, const RowKind& kind,
                        const SteppedNumber& stepped) {
    std::int64_t raw = stepped.onStep;
    if (kind.readSigned && raw < 0)
        raw += 65536;
    if (kind.highRange) {
        // Values up to 32768 are held as they are, so none loses its last digits.
        if (kind.softStarter)
            raw += kHighRangeMark;
        else if (stepped.onGainStep > kHighRangeMark)
            raw = stepped.onGainStep / kHighRangeStep + kHighRangeMark;
    }
    if (kind.percent) {
        const std::optional<txt::ExactDecimal> maximum =
            txt::ParseExactDecimal(context.referenceMaximum);
        if (!maximum || maximum->digits == 0)
            throw CommitRefusal{"The reference maximum is not known yet"};
        // The percentage of the maximum, the inverse of the import's register x 100 / maximum:
        // maximum x (raw / gain) x 0,01. Truncating maximum x raw first and then its
        // whole-number division by 100 x gain gives the same as truncating the exact quotient
        // once.
        const std::optional<std::int64_t> product =
            txt::TruncatedProduct(*maximum, txt::ExactDecimalOf(stepped.onStep));
        if (!product)
            throw CommitRefusal{"The value is out of range"};
        raw = *product / (std::int64_t{100} * kind.gain);
    }
    if (kind.exponent) {
        try {
            // Numbers that need no scaling come back above 65535: the register takes the low
            // 16 bits.
            raw = FloatToRegister(stepped.number) & 0xFFFF;
        } catch (const std::out_of_range&) {
            throw CommitRefusal{"The value " + txt::FloatToStr(stepped.number) +
                                " has no exponent form"};
        }
    }
    return raw;
}

}  // namespace

std::int32_t WholeNumberField(const std::string& line, int n, std::int32_t blank,
                              const char* what) {
    const std::string text = Field(line, n);
    if (IsBlankField(text))
        return blank;
    const std::optional<std::int32_t> value = txt::TryStrToInt(text);
    if (!value)
        throw CommitRefusal{std::string("The ") + what + " \"" + text + "\" is no whole number"};
    return *value;
}

std::int32_t ShownDecimals(const std::string& line) {
    if (HoldsWideValue(line))
        return 0;
    return WholeNumberField(line, pf::kDecimals, 0, "number of decimals");
}

SteppedNumber StepNumber(const HeldNumberContext& context, const std::string& line,
                         const txt::ExactDecimal& value, std::int64_t divisor) {
    const RowKind kind = KindOf(context, line);
    SteppedNumber stepped;
    stepped.scale = ScaleOf(kind);
    // A value on the step gives exactly that step; only what lies between two steps is
    // truncated toward zero.
    const std::optional<txt::ExactDecimal> scaled =
        txt::ExactProduct(value, txt::ExactDecimalOf(stepped.scale));
    const std::optional<std::int64_t> onStep =
        scaled ? txt::TruncatedQuotient(*scaled, txt::ExactDecimalOf(divisor)) : std::nullopt;
    if (!onStep)
        throw CommitRefusal{"The value is out of range"};
    stepped.onGainStep = *onStep;
    stepped.onStep = OnHighRangeStep(kind, *onStep);
    stepped.number = kind.exponent ? txt::NearestDouble(value) / static_cast<double>(divisor)
                                   : static_cast<double>(stepped.onStep) / stepped.scale;
    return stepped;
}

HeldNumber HoldNumber(const HeldNumberContext& context, const std::string& line,
                      const SteppedNumber& stepped, const std::string& entry) {
    const RowKind kind = KindOf(context, line);
    const std::string menu = Field(line, pf::kMenu);
    if (const std::optional<HeldRange> range = RangeOf(kind);
        range && (stepped.onStep < range->lowest || stepped.onStep > range->highest)) {
        throw CommitRefusal{"The value " + entry + " of " + menu +
                            " does not fit its register, which holds " +
                            ShownText(kind, range->lowest) + " to " +
                            ShownText(kind, OnHighRangeStep(kind, range->highest))};
    }
    HeldNumber held;
    held.stepped = stepped;
    held.stored = stepped.onStep;
    if (kind.exponent) {
        // The exponent form's own check: its whole part must be a register value.
        const std::int64_t whole = static_cast<std::int64_t>(stepped.number);
        if (whole < -32768 || whole > kRegisterTop)
            throw CommitRefusal{"The register value " + txt::IntToStr(whole) + " of " + menu +
                                " does not fit a register"};
    }
    if (!kind.wide && !kind.hex) {
        held.stored = RegisterOf(context, kind, stepped);
        if (held.stored < 0 || held.stored > kRegisterTop)
            throw CommitRefusal{"The register value " + txt::IntToStr(held.stored) + " of " + menu +
                                " does not fit a register"};
    }
    held.shownText = kind.exponent ? FixedDecimalText(txt::FloatToStr(stepped.number),
                                                      static_cast<std::int16_t>(kind.decimals))
                                   : ShownText(kind, stepped.onStep);
    return held;
}

}  // namespace pultrix
