#pragma once
// How each of the 100 logical drive variables lies in the 208x device memory: access, value
// type, rule of conversion and addresses. Ids are those of VariableNameTable.
#include <array>
#include <cstdint>

#include "korvane/drive/VariableNames.h"

namespace korvane {

enum class VariableRule {
    Config,             // low byte of the config word, kept as ConfigCode
    RatedCurrent,       // from ConfigCode
    PeakCurrent,        // rated current x 1.5 (x 1.25 for 43 A)
    CopperMotor,        // bit 4 of ConfigCode, 0 on model 2082
    Firmware,           // ten characters from five words
    Word,               // the word (0 to 65535)
    StatusBit,          // a bit of the status word
    StatusField,        // (status word >> 18) & 3
    ActiveSetWord,      // 4 - ((word >> 10) & 3), read only
    Frequency,          // 32-bit, DecodeFrequency
    Direction,          // DecodeDirection
    LinkVoltage,        // (word & 0xFF00) / 65.28
    MotorVoltage,       // 0 at standstill, else high byte x low byte / 84.0275
    MotorCurrent,       // 0 at standstill, else high byte x rated current / 255
    Temperature,        // low byte x 0.4313 - 25
    Tenth,              // x 0.1; `second` also receives a write when not 0
    RatedVoltageTenth,  // x 0.1 with the voltage conversion; `second` as for Tenth
    ActiveSet,          // bits 10-11 as 4 - value
    SetSwitch,          // bit 15, written into the word reduced to bits 10-11
    DigitalSetPoint,    // 0x008A x 0.1, negated by bit 9 of 0x0066
    BusAddress,         // word >> 11
    RatedVoltage,       // nennspg
    FaultText,          // fehler
    OptionBit,          // read-modify-write of bit `bit`
    ControlBit,         // bit `bit` read at the address, written into the word at 0x0066
    ControlBits,        // bits 0-1 read at the address, written into the word at 0x0066
    SoftwareType,       // swtyp
    ByteField,          // one byte, scaled by `scale` (0: by the rated current)
    BrakeTime,          // word x 0.0064, written x 156.25 at `second`
    PulseFrequency,     // 2 - (word >> 8)
    StartVoltage,       // startv steps
    Rounding,           // verrund steps
};

struct LogicalVariable {
    bool readOnly;
    int type;  // kTypeByte ... kTypeText
    VariableRule rule;
    std::uint16_t address = 0;
    bool perDataSet = false;
    int bit = 0;               // StatusBit, OptionBit, ControlBit; ByteField: 1 high, 0 low
    int scale = 0;             // ByteField: 10, 100, or 0 for the rated current
    std::uint16_t second = 0;  // second write address, or the write address
    bool dataSetOneOnly = false;
};

// A value of the logical access on its way to or from the caller.
struct LogicalValue {
    std::uint8_t byte = 0;
    int integer = 0;
    float real = 0.0f;
    char text[16] = {};
};

extern const std::array<LogicalVariable, kVariableCount> LogicalVariables;

// Words with a fixed role in the rules of several variables.
inline constexpr std::uint16_t kConfigWord = 0xFE00;
inline constexpr std::uint16_t kControlWord = 0x0066;
// The bit of the config word that marks the rated-voltage variant.
inline constexpr int kVariantBit = 0x40;

// Whether the rated-voltage variables of `modelNumber` convert by the drive's rated voltage.
inline bool ConvertsVoltage(int modelNumber) {
    return modelNumber == 2082 || modelNumber == 2083;
}

}  // namespace korvane
