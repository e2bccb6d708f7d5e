// The write rules of the logical variables: how a value becomes the words each variable is
// written into, and what a write keeps of the words it changes.
#include <optional>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/WriteScaling.h"
#include "platform/text/ExactDecimal.h"

namespace korvane {

namespace {

using namespace status;

constexpr std::uint16_t kSoftwareTypeWord = 0x006A;
constexpr int kSoftwareTypeTwoCode = 0x5AA5;
constexpr int kSoftwareTypeSettle = 30;

constexpr txt::ExactDecimal kOne{1, 0};

// The change of bit `bit` of a word: set when the byte value is 1, cleared for any other.
auto SetBit(int bit, std::uint8_t value) {
    return [bit, on = value == 1](int word) { return on ? word | (1 << bit) : word & ~(1 << bit); };
}

}  // namespace

template <typename Change>
DriveStatus LogicalVariableAccess::ModifyWord(std::uint16_t address, Change change) {
    int word = 0;
    if (const DriveStatus status = Word(address, &word); status != kOk)
        return status;
    return WorkerWrite(address, change(word) & 0xFFFF, false);
}

DriveStatus LogicalVariableAccess::WriteRule(const LogicalVariable& variable, int dataSet,
                                             const LogicalValue& in) {
    using enum VariableRule;
    const std::uint16_t address =
        variable.perDataSet ? DataSetAddress(variable.address, dataSet) : variable.address;
    const int value = in.integer;
    const auto write = [this](std::uint16_t at, long word) {
        return WorkerWrite(at, static_cast<int>(word), false);
    };
    long word = 0;
    switch (variable.rule) {
        // A word made from the value alone.
        case Word:
            if (value < -32768 || value > 65535)
                return kOutOfRange;
            return write(address, value & 0xFFFF);
        case Tenth:
        case RatedVoltageTenth: {
            txt::ExactDecimal conversion = kOne;
            if (variable.rule == RatedVoltageTenth && ConvertsVoltage(settings_.ModelNumber)) {
                if (settings_.MotorData.RatedVoltage == 230)
                    conversion = kTimesRootThree;
                else if (settings_.MotorData.RatedVoltage == 440)
                    conversion = kTimesTenElevenths;
            }
            // x 10: the conversion one place up.
            const std::optional<long> scaled =
                ScaledHalfUp(in.real, {conversion.digits, conversion.scale - 1}, 0xFFFF);
            if (!scaled)
                return kOutOfRange;
            word = *scaled;
            if (const DriveStatus status = write(address, word);
                status != kOk || variable.second == 0)
                return status;
            return write(DataSetAddress(variable.second, dataSet), word);
        }
        case BusAddress:
            if (value < 0 || value > 31)
                return kOutOfRange;
            return write(address, value << 11);
        case BrakeTime: {
            const std::optional<long> scaled = ScaledHalfUp(in.real, kBrakeTimeSteps, 0xFFFF);
            if (!scaled)
                return kOutOfRange;
            return write(variable.second, *scaled);
        }
        case PulseFrequency:
            if (value < 0 || value > 2)
                return kOutOfRange;
            return write(address, (2 - value) << 8);
        case StartVoltage:
        case Rounding: {
            static constexpr int kStart[] = {0x1010, 0x3030, 0x5050};
            static constexpr int kRound[] = {0x0101, 0x0202, 0x0303};
            if (value < 0 || value > 2)
                return kOutOfRange;
            return write(address, variable.rule == StartVoltage ? kStart[value] : kRound[value]);
        }
        // Fields of a word whose other bits are kept (or, for the set switch, cleared).
        case ActiveSet:
            if (value < 1 || value > 4)
                return kOutOfRange;
            return ModifyWord(address,
                              [value](int w) { return (w & ~0x0C00) | (((4 - value) & 3) << 10); });
        case SetSwitch:
            return ModifyWord(
                address, [on = in.byte == 1](int w) { return (w & 0x0C00) | (on ? 0x8000 : 0); });
        case OptionBit:
            return ModifyWord(address, SetBit(variable.bit, in.byte));
        case ControlBit:
            return ModifyWord(kControlWord, SetBit(variable.bit, in.byte));
        case ControlBits:
            if (value < 0 || value > 3)
                return kOutOfRange;
            return ModifyWord(kControlWord, [value](int w) { return (w & ~3) | value; });
        case ByteField:
            return WriteByteField(variable, address, in.real);
        // Writes that depend on what the drive holds.
        case RatedVoltage:
            return WriteRatedVoltage(address, value);
        case SoftwareType:
            return WriteSoftwareType(address, value);
        case DigitalSetPoint:
            return kReadOnly;  // no write of the set point is defined: nothing is written
        default:
            return kReadOnly;
    }
}

DriveStatus LogicalVariableAccess::WriteByteField(const LogicalVariable& variable,
                                                  std::uint16_t address, float value) {
    const float ratedCurrent = settings_.MotorData.RatedCurrent;
    if (variable.scale == 0 && !(ratedCurrent > 0.0f))
        return kRatedCurrentUnknown;
    const std::optional<long> scaled =
        variable.scale ? ScaledHalfUp(value, txt::ExactDecimalOf(variable.scale), 0xFF)
                       : ByteOfRatedCurrent(value, ratedCurrent);
    if (!scaled)
        return kOutOfRange;
    const long byte = *scaled;
    const std::uint16_t target = variable.second ? variable.second : address;
    const bool high = variable.bit != 0;
    return ModifyWord(target, [high, byte](int w) {
        return high ? (w & 0x00FF) | (static_cast<int>(byte) << 8)
                    : (w & 0xFF00) | static_cast<int>(byte);
    });
}

DriveStatus LogicalVariableAccess::WriteRatedVoltage(std::uint16_t address, int value) {
    int config = 0;
    if (const DriveStatus status = Word(kConfigWord, &config); status != kOk)
        return status;
    const bool variant = (config & kVariantBit) != 0;
    if (settings_.ModelNumber == 2081)
        return value == (variant ? 0 : 1) ? kOk : kVariantRefused;
    if (!ConvertsVoltage(settings_.ModelNumber) || value < 0 || value > 2)
        return kOk;
    if (variant != (value != 1))
        return kVariantRefused;
    return value == 1 ? kOk : WorkerWrite(address, value, false);
}

DriveStatus LogicalVariableAccess::WriteSoftwareType(std::uint16_t address, int value) {
    int control = 0;
    if (const DriveStatus status = Word(address, &control); status != kOk)
        return status;
    control &= 0x02FF;
    if (value == 0 || value == 1) {
        if (const DriveStatus status = WorkerWrite(kSoftwareTypeWord, 0, false); status != kOk)
            return status;
        if (const DriveStatus status =
                WorkerWrite(kControlWord, value == 0 ? control | 0x100 : control, false);
            status != kOk)
            return status;
    } else if (value == 2) {
        if (const DriveStatus status = WorkerWrite(kSoftwareTypeWord, kSoftwareTypeTwoCode, false);
            status != kOk)
            return status;
    } else {
        return kOk;
    }
    Sleep(kSoftwareTypeSettle);
    return kOk;
}

}  // namespace korvane
