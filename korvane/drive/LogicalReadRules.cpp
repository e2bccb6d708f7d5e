// The read rules of the logical variables: which words each variable is read from and how they
// become its value.
#include <cctype>
#include <cstring>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/VariableWords.h"

namespace korvane {

namespace {

using namespace status;

// The direction code at this address decides whether the motor turns, and the table's istdreh
// variable reads the same word.
constexpr std::uint16_t kActualDirectionWord = 0x0076;

}  // namespace

// The address moves with the data set only for per-data-set variables. Special rules go to their
// own readers, and every other rule reads one word and decodes it with the session's ratings.
DriveStatus LogicalVariableAccess::ReadRule(const LogicalVariable& variable, int dataSet,
                                            LogicalValue& out) {
    using enum VariableRule;
    const std::uint16_t address =
        variable.perDataSet ? DataSetAddress(variable.address, dataSet) : variable.address;
    switch (variable.rule) {
        case RatedCurrent:
        case PeakCurrent:
        case CopperMotor:
            // These three rules read no word: they derive from the config code kept by an earlier
            // read of the config variable.
            return ReadFromConfigCode(variable, out);
        case Firmware:
            return ReadFirmware(address, out);
        case Frequency:
            return ReadFrequency(address, out);
        case FaultText:
            return ReadFaultText(address, out);
        case RatedVoltage:
            return ReadRatedVoltage(address, out);
        case SoftwareType:
            return ReadSoftwareType(address, out);
        case DigitalSetPoint:
            return ReadDigitalSetPoint(address, out);
        case MotorVoltage:
        case MotorCurrent: {
            // Both are 0 while the motor stands still.
            bool turning = false;
            // When the motor stands still, the status is kOk and `out` is returned as it stands,
            // with no word read. A failed read of the direction word returns that failure.
            if (const DriveStatus status = ReadTurning(&turning); status != kOk || !turning)
                return status;
            break;
        }
        default:
            break;
    }
    int word = 0;
    // The member, not the rule of that name.
    if (const DriveStatus status = LogicalVariableAccess::Word(address, &word); status != kOk)
        return status;
    // Reading the config variable stores its low byte, which later rated-current, peak-current and
    // copper reads depend on. The value is shared through the reference given to the constructor.
    if (variable.rule == Config)
        configCode_ = word & 0xFF;
    return DecodeWord(variable, word, settings_.Session, out);
}

DriveStatus LogicalVariableAccess::ReadFromConfigCode(const LogicalVariable& variable,
                                                      LogicalValue& out) const {
    // The code stays -1 until the config variable has been read, so these rules fail with
    // kConfigNotRead until then.
    if (configCode_ < 0)
        return kConfigNotRead;
    if (variable.rule == VariableRule::CopperMotor) {
        // A 2082 always reports 0, and other models take bit 4 of the code.
        out.byte = settings_.Session.ModelNumber == 2082 ? 0 : (configCode_ >> 4) & 1;
        return kOk;
    }
    int amperes = 0;
    if (const DriveStatus status = DecodeRatedCurrent(configCode_, &amperes); status != kOk)
        return status;
    out.integer = amperes;
    // The peak current is the rated current times 1.5, except times 1.25 for 43 A. Example: 10 A
    // gives 15.0 and 43 A gives 53.75.
    out.real = static_cast<float>(amperes) * (amperes == 43 ? 1.25f : 1.5f);
    return kOk;
}

// Reads five consecutive words, spaced by 2, into ten characters, each word's high byte first.
DriveStatus LogicalVariableAccess::ReadFirmware(std::uint16_t address, LogicalValue& out) {
    char characters[10];
    for (int i = 0; i < 5; ++i) {
        int word = 0;
        if (const DriveStatus status = Word(static_cast<std::uint16_t>(address + 2 * i), &word);
            status != kOk)
            return status;
        characters[2 * i] = static_cast<char>(word >> 8);
        characters[2 * i + 1] = static_cast<char>(word & 0xFF);
    }
    // When the first character is a letter or digit, all ten are copied; otherwise only the four
    // from index 6 on.
    const bool full = std::isalnum(static_cast<unsigned char>(characters[0])) != 0;
    std::memcpy(out.text, full ? characters : characters + 6, full ? 10 : 4);
    return kOk;
}

DriveStatus LogicalVariableAccess::ReadFrequency(std::uint16_t address, LogicalValue& out) {
    int value = 0;
    if (const DriveStatus status = Long(address, &value); status != kOk)
        return status;
    return DecodeFrequency(static_cast<std::uint32_t>(value), &out.real);
}

// Reads a 32-bit pair and the high byte of the word four bytes on. That byte rotates where the
// four characters land in `out.text`.
DriveStatus LogicalVariableAccess::ReadFaultText(std::uint16_t address, LogicalValue& out) {
    int pair = 0;
    if (const DriveStatus status = Long(address, &pair); status != kOk)
        return status;
    int word = 0;
    if (const DriveStatus status = Word(static_cast<std::uint16_t>(address + 4), &word);
        status != kOk)
        return status;
    const int k = (word >> 8) & 0xFF;
    const auto bits = static_cast<std::uint32_t>(pair);
    // Bytes are taken as bits 8-15, 0-7, 24-31 and 16-23, that is, each 16-bit half with its high
    // byte first.
    const char c[4] = {static_cast<char>(bits >> 8), static_cast<char>(bits),
                       static_cast<char>(bits >> 24), static_cast<char>(bits >> 16)};
    for (int j = 0; j < 4; ++j)
        out.text[((4 - k + j) % 4 + 4) % 4] = c[j];
    return kOk;
}

// A 2081 gives 0 when the config word's variant bit is set, else 1. A model for which
// ConvertsVoltage is false gives -1. Otherwise a clear variant bit gives 1, and a set one reads
// `address`, keeping 0 or 2 and turning any other word into -1.
DriveStatus LogicalVariableAccess::ReadRatedVoltage(std::uint16_t address, LogicalValue& out) {
    int config = 0;
    if (const DriveStatus status = Word(kConfigWord, &config); status != kOk)
        return status;
    const bool variant = (config & kVariantBit) != 0;
    if (settings_.Session.ModelNumber == 2081) {
        out.integer = variant ? 0 : 1;
    } else if (!ConvertsVoltage(settings_.Session.ModelNumber)) {
        out.integer = -1;
    } else if (!variant) {
        out.integer = 1;
    } else {
        int word = 0;
        if (const DriveStatus status = Word(address, &word); status != kOk)
            return status;
        out.integer = word == 0 || word == 2 ? word : -1;
    }
    return kOk;
}

DriveStatus LogicalVariableAccess::ReadSoftwareType(std::uint16_t address, LogicalValue& out) {
    int control = 0;
    if (const DriveStatus status = Word(address, &control); status != kOk)
        return status;
    int next = 0;
    if (const DriveStatus status = Word(static_cast<std::uint16_t>(address + 2), &next);
        status != kOk)
        return status;
    // A nonzero next word gives 2 whatever the control word holds. Otherwise bit 8 of the control
    // word gives 0 when set and 1 when clear.
    out.integer = next != 0 ? 2 : (control & 0x100) ? 0 : 1;
    return kOk;
}

DriveStatus LogicalVariableAccess::ReadDigitalSetPoint(std::uint16_t address, LogicalValue& out) {
    int control = 0;
    if (const DriveStatus status = Word(kControlWord, &control); status != kOk)
        return status;
    // The sign comes from bit 9 of the control word, while the set-point word holds only the
    // magnitude.
    const bool negative = (control & 0x200) != 0;
    int word = 0;
    if (const DriveStatus status = Word(address, &word); status != kOk)
        return status;
    // Example: word 500 with bit 9 set gives -50.0.
    out.real = static_cast<float>(word * 0.1) * (negative ? -1.0f : 1.0f);
    return kOk;
}

// An unknown direction code fails with that decoder's status, so motor voltage and current reads
// fail with it too.
DriveStatus LogicalVariableAccess::ReadTurning(bool* turning) {
    int word = 0;
    if (const DriveStatus status = Word(kActualDirectionWord, &word); status != kOk)
        return status;
    int direction = 0;
    if (const DriveStatus status = DecodeDirection(word, &direction); status != kOk)
        return status;
    *turning = direction != 0;
    return kOk;
}

}  // namespace korvane
