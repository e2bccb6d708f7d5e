#include "korvane/drive/VariableWords.h"

#include <cmath>

#include "korvane/drive/CfgEntry.h"
#include "korvane/drive/DriveSession.h"
#include "korvane/drive/LogicalVariableAccess.h"

namespace korvane {

namespace {

using namespace status;

constexpr txt::ExactDecimal kByteSteps{255, 0};
constexpr txt::ExactDecimal kTenth{1, 1};
constexpr txt::ExactDecimal kTimesTen{1, -1};

std::optional<long> InRange(std::optional<std::int64_t> rounded, long limit) {
    if (!rounded || *rounded < 0 || *rounded > limit)
        return std::nullopt;
    return static_cast<long>(*rounded);
}

int StepOf(int word, int lowest, int highest) {
    return word <= lowest ? 0 : word >= highest ? 2 : 1;
}

// The conversion of a rated-voltage variable's volts on the drive's variant: the factor of a read
// and the factor of a write (both nothing where the volts are the word's own).
struct VoltageConversion {
    std::optional<txt::ExactDecimal> read;
    std::optional<txt::ExactDecimal> write;
};

VoltageConversion VoltageConversionOf(const DriveSession& drive) {
    if (!ConvertsVoltage(drive.ModelNumber))
        return {};
    if (drive.RatedVoltage == 230)
        return {kReadOverRootThree, kTimesRootThree};
    if (drive.RatedVoltage == 440)
        return {kReadTimesElevenTenths, kTimesTenElevenths};
    return {};
}

// The float nearest to the word's whole number x factor.
float WordTimes(int word, const txt::ExactDecimal& factor) {
    return txt::NearestFloatOfProduct(txt::ExactDecimalOf(word), factor);
}

// The bits of `mask` set from `value`, the word's other bits kept.
WordChange Field(std::uint16_t mask, int value) {
    return {static_cast<std::uint16_t>(~mask), static_cast<std::uint16_t>(value & mask)};
}

// A word made from the value alone.
WordChange Whole(long word) {
    return {0, static_cast<std::uint16_t>(word)};
}

}  // namespace

std::optional<long> ScaledHalfUp(float value, const txt::ExactDecimal& factor, long limit) {
    const std::optional<txt::ExactDecimal> decimal = txt::ShortestDecimalOf(value);
    if (!decimal)
        return std::nullopt;
    return InRange(txt::RoundedHalfUpProduct(*decimal, factor), limit);
}

std::optional<long> ByteOfRatedCurrent(float value, float ratedCurrent) {
    const std::optional<txt::ExactDecimal> decimal = txt::ShortestDecimalOf(value);
    const std::optional<txt::ExactDecimal> current = txt::ShortestDecimalOf(ratedCurrent);
    const std::optional<txt::ExactDecimal> steps =
        decimal ? txt::ExactProduct(*decimal, kByteSteps) : std::nullopt;
    if (!steps || !current)
        return std::nullopt;
    return InRange(txt::RoundedHalfUpQuotient(*steps, *current), 0xFF);
}

bool WritesOneWord(const LogicalVariable& variable) {
    using enum VariableRule;
    if (variable.readOnly)
        return false;
    switch (variable.rule) {
        case RatedVoltage:
        case SoftwareType:
        case DigitalSetPoint:
            return false;
        default:
            return true;
    }
}

namespace {

// The volts of a rated-voltage variable's word as the drive's variant converts them, kept whole:
// rounded to a tenth (as a read once gave them) they would bring back another word.
float RatedVoltageVolts(int word, const DriveSession& drive) {
    const std::optional<txt::ExactDecimal> conversion = VoltageConversionOf(drive).read;
    // x 0.1: the conversion one place down.
    return WordTimes(
        word, conversion ? txt::ExactDecimal{conversion->digits, conversion->scale + 1} : kTenth);
}

// The factor of a rated-voltage variable's write: x 10, the conversion of the drive's variant one
// place up.
txt::ExactDecimal RatedVoltageWriteFactor(const DriveSession& drive) {
    const std::optional<txt::ExactDecimal> conversion = VoltageConversionOf(drive).write;
    return conversion ? txt::ExactDecimal{conversion->digits, conversion->scale - 1} : kTimesTen;
}

// The value of a byte field's `byte`: byte / scale, or without a scale byte x rated current / 255,
// the rated current as the decimal its float stands for.
float ByteFieldValue(const LogicalVariable& variable, int byte, float ratedCurrent) {
    if (variable.scale)
        return txt::NearestFloatOfQuotient(txt::ExactDecimalOf(byte),
                                           txt::ExactDecimalOf(variable.scale));
    const std::optional<txt::ExactDecimal> current = txt::ShortestDecimalOf(ratedCurrent);
    const std::optional<txt::ExactDecimal> product =
        current ? txt::ExactProduct(txt::ExactDecimalOf(byte), *current) : std::nullopt;
    return product ? txt::NearestFloatOfQuotient(*product, kByteSteps)
                   : static_cast<float>(byte * ratedCurrent / 255.0);
}

// A whole word of `value` x `factor`, rounded half up.
DriveStatus EncodeScaled(float value, const txt::ExactDecimal& factor, WordChange& out) {
    const std::optional<long> scaled = ScaledHalfUp(value, factor, 0xFFFF);
    if (!scaled)
        return kOutOfRange;
    out = Whole(*scaled);
    return kOk;
}

// A byte field's byte of `value`: value x scale, or without a scale its share of the rated
// current in 255 steps; the word's other byte kept.
DriveStatus EncodeByteField(const LogicalVariable& variable, float value, float ratedCurrent,
                            WordChange& out) {
    if (variable.scale == 0 && !(ratedCurrent > 0.0f))
        return kRatedCurrentUnknown;
    const std::optional<long> byte =
        variable.scale ? ScaledHalfUp(value, txt::ExactDecimalOf(variable.scale), 0xFF)
                       : ByteOfRatedCurrent(value, ratedCurrent);
    if (!byte)
        return kOutOfRange;
    out = variable.bit ? Field(0xFF00, static_cast<int>(*byte) << 8)
                       : Field(0x00FF, static_cast<int>(*byte));
    return kOk;
}

}  // namespace

DriveStatus DecodeWord(const LogicalVariable& variable, int word, const DriveSession& drive,
                       LogicalValue& out) {
    using enum VariableRule;
    const int high = (word >> 8) & 0xFF;
    const int low = word & 0xFF;
    const float ratedCurrent = drive.RatedCurrent;
    switch (variable.rule) {
        case Config:
            out.integer = low;
            break;
        case Word:
            out.integer = word;
            break;
        case StatusBit:
            out.byte = (word >> variable.bit) & 1;
            break;
        case StatusField:
            out.integer = (word >> 18) & 3;
            break;
        case ActiveSetWord:
            out.integer = 4 - ((word >> 10) & 3);
            break;
        case Direction:
            return LogicalVariableAccess::DecodeDirection(word, &out.integer);
        case LinkVoltage:
            out.real = static_cast<float>((word & 0xFF00) / 65.28);
            break;
        case MotorVoltage:
            out.real = static_cast<float>(high * low / 84.0275);
            break;
        case MotorCurrent:
            out.real = static_cast<float>(high * ratedCurrent / 255.0);
            break;
        case Temperature:
            out.real = static_cast<float>(low * 0.4313 - 25.0);
            break;
        case Tenth:
            out.real = WordTimes(word, kTenth);
            break;
        case RatedVoltageTenth:
            out.real = RatedVoltageVolts(word, drive);
            break;
        case ActiveSet:
            out.integer = 4 - ((word & 0x0C00) >> 10);
            break;
        case SetSwitch:
            out.byte = (word >> 15) & 1;
            break;
        case BusAddress:
            out.integer = word >> 11;
            break;
        case OptionBit:
        case ControlBit:
            out.byte = (word >> variable.bit) & 1;
            break;
        case ControlBits:
            out.integer = word & 3;
            break;
        case ByteField:
            out.real = ByteFieldValue(variable, variable.bit ? high : low, ratedCurrent);
            break;
        case BrakeTime:
            out.real = WordTimes(word, kBrakeTimeStep);
            break;
        case PulseFrequency:
            out.integer = 2 - (word >> 8);
            break;
        case StartVoltage:
            out.integer = StepOf(word, 0x1010, 0x5050);
            break;
        case Rounding:
            out.integer = StepOf(word, 0x0101, 0x0303);
            break;
        default:
            break;
    }
    return kOk;
}

namespace {

// The change a variable's rule makes of `in`, before it is read back.
DriveStatus RuleChange(const LogicalVariable& variable, const LogicalValue& in,
                       const DriveSession& drive, WordChange& out) {
    using enum VariableRule;
    const int value = in.integer;
    const bool on = in.byte == 1;
    switch (variable.rule) {
        case Word:
            // The word as a read gives it: 0 .. 65535.
            if (value < 0 || value > 65535)
                return kOutOfRange;
            out = Whole(value & 0xFFFF);
            return kOk;
        case Tenth:
            return EncodeScaled(in.real, kTimesTen, out);
        case RatedVoltageTenth:
            return EncodeScaled(in.real, RatedVoltageWriteFactor(drive), out);
        case BusAddress:
            if (value < 0 || value > 31)
                return kOutOfRange;
            out = Whole(value << 11);
            return kOk;
        case BrakeTime:
            return EncodeScaled(in.real, kBrakeTimeSteps, out);
        case PulseFrequency:
            // Every value a read gives, 2 - the high byte (2 down to -253), goes back to that
            // high byte; what a user types is held to the description's limits before.
            if (value < 2 - 0xFF || value > 2)
                return kOutOfRange;
            out = Whole((2 - value) << 8);
            return kOk;
        case StartVoltage:
        case Rounding: {
            static constexpr int kStart[] = {0x1010, 0x3030, 0x5050};
            static constexpr int kRound[] = {0x0101, 0x0202, 0x0303};
            if (value < 0 || value > 2)
                return kOutOfRange;
            out = Whole(variable.rule == StartVoltage ? kStart[value] : kRound[value]);
            return kOk;
        }
        // Fields of a word whose other bits are kept (or, for the set switch, cleared).
        case ActiveSet:
            if (value < 1 || value > 4)
                return kOutOfRange;
            out = Field(0x0C00, ((4 - value) & 3) << 10);
            return kOk;
        case SetSwitch:
            out = {0x0C00, static_cast<std::uint16_t>(on ? 0x8000 : 0)};
            return kOk;
        case OptionBit:
        case ControlBit:
            out = Field(static_cast<std::uint16_t>(1 << variable.bit), on ? 1 << variable.bit : 0);
            return kOk;
        case ControlBits:
            if (value < 0 || value > 3)
                return kOutOfRange;
            out = Field(0x0003, value);
            return kOk;
        case ByteField:
            return EncodeByteField(variable, in.real, drive.RatedCurrent, out);
        default:
            return kReadOnly;
    }
}

// Whether the word of `change` reads back as `in` (`held`, its value with the field's other bits
// 0): the very value for a whole number or a switch, within the field's step for a real (closer
// to the value held than the value of either neighbouring word of the field).
bool ReadsBackAs(const LogicalVariable& variable, const LogicalValue& in, const WordChange& change,
                 const DriveSession& drive, const LogicalValue& held) {
    if (variable.type == kTypeByte)
        return held.byte == in.byte;
    if (variable.type == kTypeInt)
        return held.integer == in.integer;
    const double apart = std::fabs(static_cast<double>(held.real) - in.real);
    const int field = static_cast<std::uint16_t>(~change.keep);
    const int unit = field & -field;
    for (const int next : {change.bits - unit, change.bits + unit}) {
        LogicalValue neighbour;
        if (next < 0 || (next & ~field) != 0 || DecodeWord(variable, next, drive, neighbour) != kOk)
            continue;
        if (apart >= std::fabs(static_cast<double>(neighbour.real) - held.real))
            return false;
    }
    return true;
}

}  // namespace

DriveStatus EncodeValue(const LogicalVariable& variable, const LogicalValue& in,
                        const DriveSession& drive, WordChange& out) {
    WordChange change;
    if (const DriveStatus status = RuleChange(variable, in, drive, change); status != kOk)
        return status;
    LogicalValue held;
    if (const DriveStatus status = DecodeWord(variable, change.Applied(0), drive, held);
        status != kOk)
        return status;
    if (!ReadsBackAs(variable, in, change, drive, held))
        return kOutOfRange;
    out = change;
    return kOk;
}

DriveStatus HeldValue(const LogicalVariable& variable, const LogicalValue& in,
                      const DriveSession& drive, LogicalValue& held) {
    using enum VariableRule;
    if (variable.readOnly || variable.rule == DigitalSetPoint)
        return kReadOnly;
    if (variable.rule == RatedVoltage || variable.rule == SoftwareType) {
        if (in.integer < 0 || in.integer > 2)
            return kOutOfRange;
        held = in;
        return kOk;
    }
    WordChange change;
    if (const DriveStatus status = EncodeValue(variable, in, drive, change); status != kOk)
        return status;
    // The word's other bits are the drive's own: they do not change the value of the field.
    held = LogicalValue{};
    return DecodeWord(variable, change.Applied(0), drive, held);
}

bool ConvertsByTheRatedVoltage(const CfgEntry& entry) {
    return entry.address < kVariableCount && entry.type == 'f' &&
           LogicalVariables[entry.address].rule == VariableRule::RatedVoltageTenth;
}

DriveStatus HeldEntryValue(const CfgEntry& entry, const TypedNumber& value,
                           const DriveSession& drive, TypedNumber& held) {
    if (entry.address >= kVariableCount)
        return kUnknownVariable;
    const LogicalVariable& variable = LogicalVariables[entry.address];
    const int type = entry.type == 'b'   ? kTypeByte
                     : entry.type == 'g' ? kTypeInt
                     : entry.type == 'f' ? kTypeFloat
                                         : -1;
    if (type != variable.type)
        return kWrongType;
    LogicalValue in;
    in.byte = value.AsByte();
    in.integer = value.AsInt();
    in.real = value.AsFloat();
    LogicalValue out;
    if (const DriveStatus status = HeldValue(variable, in, drive, out); status != kOk)
        return status;
    held = type == kTypeByte  ? TypedNumber::Byte(out.byte)
           : type == kTypeInt ? TypedNumber::Int(out.integer)
                              : TypedNumber::Float(out.real);
    return kOk;
}

std::optional<WrittenRange> WrittenRangeOf(const LogicalVariable& variable,
                                           const DriveSession& drive) {
    using enum VariableRule;
    const auto whole = [](int lowest, int highest) {
        WrittenRange range;
        range.lowest.integer = lowest;
        range.highest.integer = highest;
        return range;
    };
    // The values of the lowest and the highest word, as a read gives them.
    const auto decoded = [&](int highestWord) {
        WrittenRange range;
        DecodeWord(variable, 0, drive, range.lowest);
        DecodeWord(variable, highestWord, drive, range.highest);
        return range;
    };
    switch (variable.rule) {
        case Word:
            return whole(0, 65535);
        case BusAddress:
            return whole(0, 31);
        case PulseFrequency:
            return whole(2 - 0xFF, 2);
        case StartVoltage:
        case Rounding:
        case RatedVoltage:
        case SoftwareType:
            return whole(0, 2);
        case ActiveSet:
            return whole(1, 4);
        case ControlBits:
            return whole(0, 3);
        case Tenth:
        case RatedVoltageTenth:
        case BrakeTime:
            return decoded(0xFFFF);
        case ByteField:
            return decoded(variable.bit ? 0xFF00 : 0x00FF);
        default:
            return std::nullopt;
    }
}

}  // namespace korvane

namespace korvane {

std::optional<std::pair<std::string, std::string>> WrittenRangeTexts(const CfgEntry& entry,
                                                                     const DriveSession& drive) {
    if (entry.address >= kVariableCount)
        return std::nullopt;
    const std::optional<WrittenRange> range =
        WrittenRangeOf(LogicalVariables[entry.address], drive);
    if (!range)
        return std::nullopt;
    const char type = entry.type == 'f' ? 'f' : 'g';
    const auto shown = [type](const LogicalValue& value) {
        return TypedValueText(
            type == 'f' ? TypedNumber::Float(value.real) : TypedNumber::Int(value.integer), type);
    };
    return std::pair{shown(range->lowest), shown(range->highest)};
}

}  // namespace korvane
