#pragma once
// The one conversion of each logical variable of a 208x drive between the word it lies in and
// its value: what a read makes of the word, and what a write makes of a value. The logical access
// reads and writes the words through it, so the value a parameter-set transfer, the parameter
// editor or a parameter-set file holds is the value of the drive's word; the variables that are
// no single word (the rated voltage, the software type, the set point, the texts, frequencies
// and currents of the drive's state) keep their rules in the logical access.
//
// Scalings work on the decimals of the values: a write takes the value as the decimal its float
// stands for ("0.35" as typed or read, not the float just below it), multiplies exactly and rounds
// half up as the drive's scalings round (the truncation of x + 0.5); a read gives the float nearest
// to the exact word x scaling.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableTable.h"
#include "platform/text/ExactDecimal.h"

namespace korvane {

class TypedNumber;
struct CfgEntry;
struct DriveSession;

// The conversions of a typed voltage for a drive variant of 230 V (x 1.732050808) and of 440 V
// (x 10 / 11) before the x 10 of the word, to the digits the drive's scaling takes, and the
// conversions of a read (the inverses the drive's scaling gives: / 1.732050808, x 1.1).
inline constexpr txt::ExactDecimal kTimesRootThree{1732050808, 9};
inline constexpr txt::ExactDecimal kTimesTenElevenths{9090909090909091, 16};
inline constexpr txt::ExactDecimal kReadOverRootThree{5773502690459181, 16};
inline constexpr txt::ExactDecimal kReadTimesElevenTenths{11, 1};
inline constexpr txt::ExactDecimal kBrakeTimeSteps{15625, 2};  // 156.25 words a second
inline constexpr txt::ExactDecimal kBrakeTimeStep{64, 4};      // 0.0064 s a word

// value x factor rounded half up; nothing when the result lies outside 0 .. `limit` or the value
// is no finite number (nothing is then written).
std::optional<long> ScaledHalfUp(float value, const txt::ExactDecimal& factor, long limit);

// value x 255 / rated current rounded half up into a byte (0 .. 255), the rated current also
// as the decimal its float stands for; nothing as above.
std::optional<long> ByteOfRatedCurrent(float value, float ratedCurrent);

// Whether a write of a variable makes one word of its value and of that word as the drive holds
// it (EncodeValue): every writable variable but the rated voltage, the software type and the set
// point.
bool WritesOneWord(const LogicalVariable& variable);

// The value `word` gives a variable that is read from the one word at its address (for the motor
// voltage and current: while the motor turns), in the field of its value type, by the ratings of
// `drive` (its rated voltage and current).
DriveStatus DecodeWord(const LogicalVariable& variable, int word, const DriveSession& drive,
                       LogicalValue& out);

// What a write makes of the word it writes: the bits it keeps of the word the drive holds and the
// bits it sets. A change that keeps nothing is written without reading the word.
struct WordChange {
    std::uint16_t keep = 0;
    std::uint16_t bits = 0;
    int Applied(int held) const { return (held & keep) | bits; }
};

// The change a write of `in` makes, for a variable that WritesOneWord, read back by the one
// reading (DecodeWord) before anything is sent: the word's value must be `in` itself for a whole
// number or a switch, and lie within one step of the field (the value of its neighbouring word)
// of `in` for a real. kOutOfRange for a value the word cannot hold or does not read back so (a
// whole word's -1, which would read as 65535), kRatedCurrentUnknown for a scaling by a rated
// current that is not above 0. Nothing is read or written to find it.
DriveStatus EncodeValue(const LogicalVariable& variable, const LogicalValue& in,
                        const DriveSession& drive, WordChange& out);

// The value a drive rated as `drive` holds once a write gave a variable `in`: for a variable that
// WritesOneWord the value of the word the write makes, as a read gives it back (a typed 12.34 x
// 0.1 is held as 12.3); the rated voltage and the software type as their steps 0 .. 2 (what the
// drive's variant allows is its own to decide). kOutOfRange for a value the words cannot hold
// (also a step beyond 2) or do not read back as EncodeValue takes it, kRatedCurrentUnknown as
// EncodeValue, kReadOnly for a variable no write changes (the read-only ones and the set point).
// Nothing is read or written.
DriveStatus HeldValue(const LogicalVariable& variable, const LogicalValue& in,
                      const DriveSession& drive, LogicalValue& held);
// The same for a 208x entry of a description (its variable's id, its type 'b', 'g' or 'f') given
// `value` of its type: the value held, of its type. kUnknownVariable for an entry that names no
// variable, kWrongType for an entry of another type than its variable's.
DriveStatus HeldEntryValue(const CfgEntry& entry, const TypedNumber& value,
                           const DriveSession& drive, TypedNumber& held);

// Whether a 208x entry holds a voltage of the motor, which the drive converts by its rated
// voltage: its words stand for other volts once the drive is rated anew.
bool ConvertsByTheRatedVoltage(const CfgEntry& entry);

// The lowest and the highest value a write of a variable that WritesOneWord takes, in the field
// of its value type: the values of the lowest and highest word its rule makes; the steps 0 .. 2
// of the rated voltage and the software type. Nothing for a variable whose writes take any value
// of its type (the flags).
struct WrittenRange {
    LogicalValue lowest;
    LogicalValue highest;
};
std::optional<WrittenRange> WrittenRangeOf(const LogicalVariable& variable,
                                           const DriveSession& drive);
// The same range for a 208x entry (its variable's id), as the entry's values are shown: a real
// to three places, a whole number alone. Nothing where WrittenRangeOf gives nothing, or for an
// entry that names no variable.
std::optional<std::pair<std::string, std::string>> WrittenRangeTexts(const CfgEntry& entry,
                                                                     const DriveSession& drive);

}  // namespace korvane
