// The write rules of the logical variables: how a value becomes the words each variable is
// written into, and what a write keeps of the words it changes.
#include <iterator>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/VariableWords.h"

namespace korvane {

namespace {

using namespace status;

constexpr std::uint16_t kSoftwareTypeWord = 0x006A;
constexpr int kSoftwareTypeTwoCode = 0x5AA5;
constexpr int kSoftwareTypeSettle = 30;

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
    switch (variable.rule) {
        // Writes that depend on what the drive holds.
        case RatedVoltage:
            return WriteRatedVoltage(address, in.integer);
        case SoftwareType:
            return WriteSoftwareType(address, in.integer);
        default:
            break;
    }
    // The set point has no write: nothing is written.
    if (!WritesOneWord(variable))
        return kReadOnly;
    // The word the value makes, refused before anything is read or written.
    WordChange change;
    if (const DriveStatus status = EncodeValue(variable, in, settings_.Session, change);
        status != kOk)
        return status;
    std::uint16_t target = address;
    if (variable.rule == ControlBit || variable.rule == ControlBits)
        target = kControlWord;
    else if (variable.rule == BrakeTime || (variable.rule == ByteField && variable.second != 0))
        target = variable.second;
    if (change.keep != 0)
        return ModifyWord(target, [change](int word) { return change.Applied(word); });
    if (const DriveStatus status = WorkerWrite(target, change.bits, false);
        status != kOk || variable.rule == BrakeTime || variable.second == 0)
        return status;
    // A frequency and a voltage of the motor go to their second address as well.
    return WorkerWrite(DataSetAddress(variable.second, dataSet), change.bits, false);
}

DriveStatus LogicalVariableAccess::CheckRatedVoltage(int value) {
    // No step beyond the three voltages is written: refused, never passed over as written.
    if (value < 0 || value >= static_cast<int>(std::size(kRatedVoltages)))
        return kOutOfRange;
    int config = 0;
    if (const DriveStatus status = Word(kConfigWord, &config); status != kOk)
        return status;
    const bool variant = (config & kVariantBit) != 0;
    if (settings_.Session.ModelNumber == 2081)
        return value == (variant ? 0 : 1) ? kOk : kVariantRefused;
    if (!ConvertsVoltage(settings_.Session.ModelNumber))
        return kOk;
    return variant != (value != 1) ? kVariantRefused : kOk;
}

DriveStatus LogicalVariableAccess::WriteRatedVoltage(std::uint16_t address, int value) {
    if (const DriveStatus status = CheckRatedVoltage(value); status != kOk)
        return status;
    // Only a variant of 230 V and 440 V holds its rating in a word (400 V is no step of it).
    if (ConvertsVoltage(settings_.Session.ModelNumber) && value != 1)
        if (const DriveStatus status = WorkerWrite(address, value, false); status != kOk)
            return status;
    // The drive converts the voltages it gets from now on by its new rating: so are the values
    // written and read after this one.
    settings_.Session.TakeRatedVoltageWrite(value);
    return kOk;
}

DriveStatus LogicalVariableAccess::WriteSoftwareType(std::uint16_t address, int value) {
    if (value < 0 || value > 2)
        return kOutOfRange;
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
    } else if (const DriveStatus status =
                   WorkerWrite(kSoftwareTypeWord, kSoftwareTypeTwoCode, false);
               status != kOk) {
        return status;
    }
    Sleep(kSoftwareTypeSettle);
    return kOk;
}

}  // namespace korvane
