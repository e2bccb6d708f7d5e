// The logical variables of a 208x drive: each id's addresses, width, data-set dependence and
// conversion, read and written through the address access.
#include <cctype>
#include <cmath>
#include <cstring>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/LogicalVariables.h"
#include "korvane/drive/SystemSettings.h"

namespace korvane {

namespace {

using namespace status;

constexpr std::uint16_t kControlWord = 0x0066;
constexpr std::uint16_t kSoftwareTypeWord = 0x006A;
constexpr std::uint16_t kConfigWord = 0xFE00;
constexpr std::uint16_t kActualDirectionWord = 0x0076;
// Written to kSoftwareTypeWord for software type 2; types 0 and 1 write 0 there instead.
constexpr int kSoftwareTypeTwoCode = 0x5AA5;
constexpr int kSoftwareTypeSettle = 30;
constexpr int kVariantBit = 0x40;

// Half up, as the drive's scalings round: the truncation of x + 0.5. Nothing when the result
// does not fit `limit`.
bool RoundToRange(double x, long limit, long* out) {
    // Half up by truncation: 123.4 gives 123 and 123.5 gives 124. A result below 0, above `limit`
    // or NaN fails the negated test and is refused.
    const double rounded = std::trunc(x + 0.5);
    if (!(rounded >= 0.0 && rounded <= static_cast<double>(limit)))
        return false;
    *out = static_cast<long>(rounded);
    return true;
}

bool ConvertsVoltage(const TSystemSettings& settings) {
    return settings.ModelNumber == 2082 || settings.ModelNumber == 2083;
}

// Word at or below `lowest` gives 0, at or above `highest` gives 2, and anything between gives 1.
// With 0x1010 and 0x5050, a word of 0x3030 reads as 1.
int StepOf(int word, int lowest, int highest) {
    return word <= lowest ? 0 : word >= highest ? 2 : 1;
}

}  // namespace

template <typename Change>
DriveStatus LogicalVariableAccess::ModifyWord(std::uint16_t address, Change change) {
    int word = 0;
    if (const DriveStatus status = LogicalVariableAccess::Word(address, &word); status != 0)
        return status;
    return WorkerWrite(address, change(word) & 0xFFFF, false);
}

DriveStatus LogicalVariableAccess::AccessValue(int id, int dataSet, int type, void* value,
                                               bool read) {
    LogicalValue given;
    // Only for writes is `given` filled from the caller's pointer, according to `type`; for reads
    // `value` is the destination.
    if (!read && value) {
        switch (type) {
            case kTypeByte:
                given.byte = *static_cast<std::uint8_t*>(value);
                break;
            case kTypeInt:
                given.integer = *static_cast<int*>(value);
                break;
            case kTypeFloat:
                given.real = *static_cast<float*>(value);
                break;
            default:
                break;
        }
    }
    if (id < 0 || id >= kVariableCount)
        return kUnknownVariable;
    const LogicalVariable& variable = LogicalVariables[static_cast<std::size_t>(id)];
    if (const DriveStatus status = CheckAccess(read, variable.readOnly, type == variable.type);
        status != 0)
        return status;
    // A dataSetOneOnly variable accepts only data set 1, for reads and writes alike.
    if (variable.dataSetOneOnly && dataSet != 1)
        return kDataSetOneOnly;
    if (!read)
        return WriteRule(variable, dataSet, given);
    LogicalValue result;
    if (const DriveStatus status = ReadRule(variable, dataSet, result); status != 0)
        return status;
    // The result is copied out according to the caller's type. Any other type copies the whole
    // text buffer, so `value` must point to at least sizeof result.text bytes.
    switch (type) {
        case kTypeByte:
            *static_cast<std::uint8_t*>(value) = result.byte;
            break;
        case kTypeInt:
            *static_cast<int*>(value) = result.integer;
            break;
        case kTypeFloat:
            *static_cast<float*>(value) = result.real;
            break;
        default:
            std::memcpy(value, result.text, sizeof result.text);
            break;
    }
    return kOk;
}

DriveStatus LogicalVariableAccess::ReadRule(const LogicalVariable& variable, int dataSet,
                                            LogicalValue& out) {
    using enum VariableRule;
    // A perDataSet variable has its address moved for the data set by DataSetAddress; other
    // variables ignore `dataSet`.
    const std::uint16_t address =
        variable.perDataSet ? DataSetAddress(variable.address, dataSet) : variable.address;
    const float ratedCurrent = settings_.MotorData.RatedCurrent;
    int word = 0;
    // Every readWord call overwrites the one `word` shared by all the cases below.
    const auto readWord = [&](std::uint16_t at) { return LogicalVariableAccess::Word(at, &word); };
    switch (variable.rule) {
        case RatedCurrent:
        case PeakCurrent:
        case CopperMotor: {
            // These three rules rely on configCode_, which a read under the Config rule sets
            // further down; until it is set they fail with kConfigNotRead.
            if (configCode_ < 0)
                return kConfigNotRead;
            if (variable.rule == CopperMotor) {
                // Model 2082 always gives 0; any other model gives bit 4 of the config code.
                out.byte = settings_.ModelNumber == 2082 ? 0 : (configCode_ >> 4) & 1;
                return kOk;
            }
            int amperes = 0;
            if (const DriveStatus status = DecodeRatedCurrent(configCode_, &amperes); status != 0)
                return status;
            out.integer = amperes;
            // Both forms are filled: `integer` holds the decoded amperes, and `real` holds that
            // value times 1.25 when it is 43, otherwise times 1.5 (43 gives 53.75, 10 gives 15).
            out.real = static_cast<float>(amperes) * (amperes == 43 ? 1.25f : 1.5f);
            return kOk;
        }
        case Firmware: {
            char characters[10];
            // Five words at consecutive even addresses give ten characters, high byte first.
            for (int i = 0; i < 5; ++i) {
                if (const DriveStatus status =
                        readWord(static_cast<std::uint16_t>(address + 2 * i)))
                    return status;
                characters[2 * i] = static_cast<char>(word >> 8);
                characters[2 * i + 1] = static_cast<char>(word & 0xFF);
            }
            // When the first character is not a letter or digit, only the four characters from
            // index 6 are kept.
            const bool full = std::isalnum(static_cast<unsigned char>(characters[0])) != 0;
            std::memcpy(out.text, full ? characters : characters + 6, full ? 10 : 4);
            return kOk;
        }
        case Frequency: {
            int value = 0;
            if (const DriveStatus status = Long(address, &value); status != kOk)
                return status;
            return DecodeFrequency(static_cast<std::uint32_t>(value), &out.real);
        }
        case MotorVoltage:
        case MotorCurrent: {
            int direction = 0;
            if (const DriveStatus status = readWord(kActualDirectionWord))
                return status;
            if (const DriveStatus status = DecodeDirection(word, &direction))
                return status;
            // With direction 0 the value is returned untouched as kOk; otherwise the case drops to
            // the shared single-word read below.
            if (direction == 0)
                return kOk;
            break;
        }
        case FaultText: {
            int pair = 0;
            if (const DriveStatus status = Long(address, &pair); status != kOk)
                return status;
            if (const DriveStatus status = readWord(static_cast<std::uint16_t>(address + 4)))
                return status;
            // k, the high byte of the word after the pair, rotates where the four bytes land. The
            // double modulo keeps the index within 0..3 even when 4 - k + j is negative: with k =
            // 6 and j = 0, -2 % 4 is -2, and that becomes 2.
            const int k = (word >> 8) & 0xFF;
            const auto bits = static_cast<std::uint32_t>(pair);
            // Each 16-bit half gives its high byte and then its low byte, lower half first.
            const char c[4] = {static_cast<char>(bits >> 8), static_cast<char>(bits),
                               static_cast<char>(bits >> 24), static_cast<char>(bits >> 16)};
            for (int j = 0; j < 4; ++j)
                out.text[((4 - k + j) % 4 + 4) % 4] = c[j];
            return kOk;
        }
        case RatedVoltage: {
            if (const DriveStatus status = readWord(kConfigWord))
                return status;
            // For 2081 the variant bit gives 0 and its absence gives 1. For 2082/2083 its absence
            // gives 1, and with the bit the stored word is returned if it is 0 or 2, otherwise -1.
            // Every other model gives -1.
            const bool variant = (word & kVariantBit) != 0;
            if (settings_.ModelNumber == 2081) {
                out.integer = variant ? 0 : 1;
            } else if (ConvertsVoltage(settings_)) {
                if (!variant) {
                    out.integer = 1;
                } else {
                    if (const DriveStatus status = readWord(address))
                        return status;
                    out.integer = word == 0 || word == 2 ? word : -1;
                }
            } else {
                out.integer = -1;
            }
            return kOk;
        }
        case SoftwareType: {
            if (const DriveStatus status = readWord(address))
                return status;
            const int v = word;
            if (const DriveStatus status = readWord(static_cast<std::uint16_t>(address + 2)))
                return status;
            // A nonzero second word means type 2. Otherwise bit 8 of the first word gives 0 when
            // set and 1 when clear.
            out.integer = word != 0 ? 2 : (v & 0x100) ? 0 : 1;
            return kOk;
        }
        case DigitalSetPoint: {
            if (const DriveStatus status = readWord(kControlWord))
                return status;
            // Bit 9 of the control word gives the sign, and the word counts tenths: 125 with the
            // bit set reads -12.5.
            const bool negative = (word & 0x200) != 0;
            if (const DriveStatus status = readWord(address))
                return status;
            out.real = static_cast<float>(word * 0.1) * (negative ? -1.0f : 1.0f);
            return kOk;
        }
        default:
            break;
    }
    // All remaining rules, including MotorVoltage and MotorCurrent with a nonzero direction,
    // decode this one word.
    if (const DriveStatus status = readWord(address))
        return status;
    const int high = (word >> 8) & 0xFF;
    const int low = word & 0xFF;
    switch (variable.rule) {
        case Config:
            // Reading a Config variable stores the low byte in configCode_, which the current
            // rules above depend on.
            configCode_ = low;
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
            // Bits 10 and 11 hold 4 minus the set: field 0 reads as set 4 and field 3 as set 1.
            // The ActiveSet write stores (4 - value) & 3 the same way.
            out.integer = 4 - ((word >> 10) & 3);
            break;
        case Direction:
            return DecodeDirection(word, &out.integer);
        case LinkVoltage:
            out.real = static_cast<float>((word & 0xFF00) / 65.28);
            break;
        case MotorVoltage:
            // Product of the two bytes, scaled: 200 and 100 give 20000 / 84.0275, about 238.0.
            out.real = static_cast<float>(high * low / 84.0275);
            break;
        case MotorCurrent:
            // The high byte is a share of the motor data's rated current in 255ths, so 255 gives
            // the full rated current.
            out.real = static_cast<float>(high * ratedCurrent / 255.0);
            break;
        case Temperature:
            // A low byte of 0 gives -25.0, and 200 gives 61.26.
            out.real = static_cast<float>(low * 0.4313 - 25.0);
            break;
        case Tenth:
            out.real = static_cast<float>(word * 0.1);
            break;
        case RatedVoltageTenth: {
            double volts = word * 0.1;
            // For 2082/2083 with 230, the value is multiplied by this factor and rounded to one
            // decimal: word 4000 gives 230.9. The write multiplies by the factors' inverses.
            if (ConvertsVoltage(settings_) && settings_.MotorData.RatedVoltage == 230)
                volts = std::trunc(volts * 0.5773502690459181 * 10.0 + 0.5) / 10.0;
            else if (ConvertsVoltage(settings_) && settings_.MotorData.RatedVoltage == 440)
                volts *= 1.1;
            out.real = static_cast<float>(volts);
            break;
        }
        case ActiveSet:
            out.integer = 4 - ((word & 0x0C00) >> 10);
            break;
        case SetSwitch:
            out.byte = (word >> 15) & 1;
            break;
        case BusAddress:
            // The value sits in the top five bits: 0x5800 reads as 11.
            out.integer = word >> 11;
            break;
        case OptionBit:
        case ControlBit:
            out.byte = (word >> variable.bit) & 1;
            break;
        case ControlBits:
            out.integer = word & 3;
            break;
        case ByteField: {
            // A nonzero `bit` selects the high byte. A scale of 0 means the byte is a share of the
            // rated current in 255ths.
            const int byte = variable.bit ? high : low;
            out.real = variable.scale
                           ? static_cast<float>(static_cast<double>(byte) / variable.scale)
                           : static_cast<float>(byte * ratedCurrent / 255.0);
            break;
        }
        case BrakeTime:
            // A word of 1000 reads as 6.4. The write multiplies by 156.25, the inverse, and writes
            // to variable.second rather than `address`.
            out.real = static_cast<float>(word * 0.0064);
            break;
        case PulseFrequency:
            // A high byte of 0, 1 or 2 reads as 2, 1 or 0; the write stores (2 - value) << 8.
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

DriveStatus LogicalVariableAccess::WriteRule(const LogicalVariable& variable, int dataSet,
                                             const LogicalValue& in) {
    using enum VariableRule;
    const std::uint16_t address =
        variable.perDataSet ? DataSetAddress(variable.address, dataSet) : variable.address;
    // Every rule gets in.integer here; float and byte rules use in.real or in.byte instead.
    const int value = in.integer;
    const auto write = [this](std::uint16_t at, long word) {
        return WorkerWrite(at, static_cast<int>(word), false);
    };
    // The change that setBit builds sets the bit when in.byte is exactly 1 and clears it for any
    // other byte.
    const auto setBit = [&](int bit) {
        return [bit, on = in.byte == 1](int word) {
            return on ? word | (1 << bit) : word & ~(1 << bit);
        };
    };
    long word = 0;
    switch (variable.rule) {
        case Word:
            // Signed and unsigned 16-bit forms are both accepted: -1 is written as 0xFFFF, the
            // same as 65535.
            if (value < -32768 || value > 65535)
                return kOutOfRange;
            return write(address, value & 0xFFFF);
        case Tenth:
        case RatedVoltageTenth: {
            double volts = in.real;
            if (variable.rule == RatedVoltageTenth && ConvertsVoltage(settings_)) {
                if (settings_.MotorData.RatedVoltage == 230)
                    volts *= 1.732050808;
                else if (settings_.MotorData.RatedVoltage == 440)
                    volts *= 0.9090909090909091;
            }
            // Written in tenths rounded half up: 12.34 becomes 123. A variable with `second` also
            // gets the same word at that data-set address, but only after the first write
            // succeeds.
            if (!RoundToRange(volts * 10.0, 0xFFFF, &word))
                return kOutOfRange;
            if (const DriveStatus status = write(address, word);
                status != 0 || variable.second == 0)
                return status;
            return write(DataSetAddress(variable.second, dataSet), word);
        }
        case ActiveSet:
            if (value < 1 || value > 4)
                return kOutOfRange;
            // Only bits 10 and 11 change: value 1 stores 3 and value 4 stores 0.
            return ModifyWord(address,
                              [value](int w) { return (w & ~0x0C00) | (((4 - value) & 3) << 10); });
        case SetSwitch:
            // Of the old word only bits 10 and 11 are kept, and bit 15 is set when on; every other
            // bit becomes 0.
            return ModifyWord(
                address, [on = in.byte == 1](int w) { return (w & 0x0C00) | (on ? 0x8000 : 0); });
        case DigitalSetPoint:
            return kReadOnly;  // no write of the set point is defined: nothing is written
        case BusAddress:
            if (value < 0 || value > 31)
                return kOutOfRange;
            // The word is written whole, so bits below 11 become 0.
            return write(address, value << 11);
        case RatedVoltage: {
            int config = 0;
            if (const DriveStatus status = LogicalVariableAccess::Word(kConfigWord, &config);
                status != 0)
                return status;
            const bool variant = (config & kVariantBit) != 0;
            // For 2081 the value is only checked against the variant bit, and nothing is written.
            // Other models outside 2082/2083, or values outside 0..2, are accepted without a
            // write.
            if (settings_.ModelNumber == 2081)
                return value == (variant ? 0 : 1) ? kOk : kVariantRefused;
            if (!ConvertsVoltage(settings_) || value < 0 || value > 2)
                return kOk;
            // Value 1 requires the variant bit to be clear, and 0 or 2 require it to be set; only
            // 0 or 2 is then written.
            if (variant != (value != 1))
                return kVariantRefused;
            return value == 1 ? kOk : write(address, value);
        }
        case OptionBit:
            return ModifyWord(address, setBit(variable.bit));
        case ControlBit:
            return ModifyWord(kControlWord, setBit(variable.bit));
        case ControlBits:
            if (value < 0 || value > 3)
                return kOutOfRange;
            return ModifyWord(kControlWord, [value](int w) { return (w & ~3) | value; });
        case SoftwareType: {
            int v = 0;
            if (const DriveStatus status = LogicalVariableAccess::Word(address, &v); status != 0)
                return status;
            // Bits 0 to 7 and bit 9 of the word at `address` are kept.
            v &= 0x02FF;
            // Types 0 and 1 clear kSoftwareTypeWord and write the kept bits to kControlWord, with
            // bit 8 set for type 0. Type 2 writes only kSoftwareTypeTwoCode. Any other value
            // returns kOk with no write and no wait.
            if (value == 0 || value == 1) {
                if (const DriveStatus status = write(kSoftwareTypeWord, 0); status != 0)
                    return status;
                if (const DriveStatus status = write(kControlWord, value == 0 ? v | 0x100 : v);
                    status != 0)
                    return status;
            } else if (value == 2) {
                if (const DriveStatus status = write(kSoftwareTypeWord, kSoftwareTypeTwoCode);
                    status != 0)
                    return status;
            } else {
                return kOk;
            }
            Sleep(kSoftwareTypeSettle);
            return kOk;
        }
        case ByteField: {
            const float ratedCurrent = settings_.MotorData.RatedCurrent;
            // Without a scale the value is in units of the rated current, so a rated current that
            // is not above 0 is refused before the division.
            if (variable.scale == 0 && !(ratedCurrent > 0.0f))
                return kRatedCurrentUnknown;
            // With scale 0, rated current 4.0 and value 2.0: 2 * 255 / 4 = 127.5, which rounds to
            // 128.
            const double raw = variable.scale ? static_cast<double>(in.real) * variable.scale
                                              : in.real * 255.0 / ratedCurrent;
            long byte = 0;
            if (!RoundToRange(raw, 0xFF, &byte))
                return kOutOfRange;
            // When `second` is set, that word receives the byte instead of `address`.
            const std::uint16_t target = variable.second ? variable.second : address;
            const bool high = variable.bit != 0;
            return ModifyWord(target, [high, byte](int w) {
                return high ? (w & 0x00FF) | (static_cast<int>(byte) << 8)
                            : (w & 0xFF00) | static_cast<int>(byte);
            });
        }
        case BrakeTime:
            if (!RoundToRange(in.real * 156.25, 0xFFFF, &word))
                return kOutOfRange;
            return write(variable.second, word);
        case PulseFrequency:
            if (value < 0 || value > 2)
                return kOutOfRange;
            return write(address, (2 - value) << 8);
        case StartVoltage:
        case Rounding: {
            // Each step writes its whole word; the read maps it back through StepOf, so 0x3030 and
            // 0x0202 both read as 1.
            static constexpr int kStart[] = {0x1010, 0x3030, 0x5050};
            static constexpr int kRound[] = {0x0101, 0x0202, 0x0303};
            if (value < 0 || value > 2)
                return kOutOfRange;
            return write(address, variable.rule == StartVoltage ? kStart[value] : kRound[value]);
        }
        // Rules without a write case, such as those that are only read, return kReadOnly.
        default:
            return kReadOnly;
    }
}

}  // namespace korvane
