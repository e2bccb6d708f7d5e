#pragma once
// The motor model: from the nameplate of an asynchronous motor, the drive's ratings and the
// application choices in TMotorData it computes the 207x parameters "F0" to "F31", "I", "K",
// "T", "Y0", "Y1" and five direct drive words (its inputs are kept in [Vorgaben] of the settings
// file, SettingsProfile.h); and the whole model is written into a connected 207x drive.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"

namespace korvane {

class TQLT;
class ProgressSink;

// Failures of ComputeMotorModel, in the status-code space of the drive object.
namespace motor {
inline constexpr int kNoRatedCurrentCode = -45;
inline constexpr int kRatedCurrentTooLow = -46;
inline constexpr int kCosPhiAboveOne = -47;
inline constexpr int kNoEncoderReference = -48;
inline constexpr int kRatioDenominatorZero = -49;
inline constexpr int kNoAcceleration = -50;
inline constexpr int kNoDeceleration = -51;
inline constexpr int kOddPoles = -52;
// A result is not a finite number within the int range: a rated power of 0 or a cos phi of 1
// would make "I" or "T" infinite, a damaged input may make any result too large.
inline constexpr int kResultNotFinite = -53;
inline constexpr int kNoMotorVoltage = -54;
}  // namespace motor

// Euclid on |a| and |b|: gcd(a, 0) = |a|, gcd(0, 0) = 0.
int GreatestCommonDivisor(int a, int b);

// A fraction equal or close to a / b with both terms within -32767 .. 32767: the reduced
// fraction when it fits, else the best one found by a search over the denominators 32767 down
// to 2 (ties go to the smaller one). False, with the outputs untouched, when b is 0.
bool ApproximateRatio(int a, int b, int& numerator, int& denominator);

// Computes the model into `m` from its inputs and the ratings of `drive`: 0, or one of the
// codes of `motor`; a failing check returns at once and leaves the results of the earlier steps
// in place. In parameter-file mode "Y0", "Y1", "F3" and "F4" keep their values and the
// acceleration times are not checked.
int ComputeMotorModel(TMotorData& m, const DriveSession& drive, bool forParameterFile);

// The data file's entry "<current>;<scale>" of `codeKey` in [QLT<model>] of the session's model
// into the session's RatedCurrent and the motor data's CurrentScale; false (both untouched)
// when the entry is missing or does not parse.
bool ReadRatedCurrentEntry(TSystemSettings& settings, const std::string& codeKey);
// The same for the session's RatedCurrentCode when the model is known (above 0), as the motor
// data dialog starts: an entry that is missing or gives -1 makes the code, the current and the
// scale unknown (-1).
void LookUpRatedCurrent(TSystemSettings& settings);

// The inputs of the motor data dialog a computed value is made from.
enum class MotorInput {
    MotorCurrent,
    MotorVoltage,
    MotorFrequency,
    MotorSpeed,
    MotorPower,
    CosPhi,
    EncoderLines,
    Acceleration,
    Deceleration,
    BusAddress,
    DriveVoltage,
};

// One value the write of the model sends: a parameter by its name, or a drive word.
struct MotorModelValue {
    std::string name;        // the parameter ("F0", "Y0") or the word ("0xe60") as shown
    std::uint16_t word = 0;  // the word's address; 0 for a parameter
    int value = 0;
    // The inputs it is computed from, the one that changes it most directly first; none for a
    // fixed value or a choice.
    std::vector<MotorInput> inputs;
};

// The values of one pass of the write, in the order they are sent (the word 0xE66 twice: the
// encoder's value, then the current scaling).
std::vector<MotorModelValue> MotorModelValues(const TMotorData& m);

// A value of the model that no write to the drive can carry, and why.
struct MotorValueRefusal {
    MotorModelValue value;
    DriveStatus status = status::kOk;
};
// The first value of MotorModelValues that a write would refuse (outside the range of a drive
// word), or nothing when the drive can be given every one.
std::optional<MotorValueRefusal> CheckMotorModelValues(const TMotorData& m);

// How a write of the model went.
struct MotorWriteOutcome {
    // A value no write carries: nothing was sent, the command file was not run.
    std::optional<MotorValueRefusal> refused;
    // False when the preparation failed (it reports its failure itself): nothing was sent.
    bool prepared = false;
    // The transfers that failed, and the values among them, each named once in the order sent.
    // Values not taken leave the EEPROM unwritten: the parameters and variables are stored only
    // when the link test passed and the drive took every value.
    int failures = 0;
    std::vector<std::string> notTaken;
};

// Writes the computed model into a 207x drive: every value checked first, then the
// preparation, the motor command file (`runCommandFile`), link test, the guard word 0x8E set,
// two passes of every parameter and direct word, the guard word cleared, and, when the drive
// took every value, parameters and variables to EEPROM and the trigger word. `progress` (may be
// null) shows each step. A value no drive word holds, or a failed preparation, sends nothing; a
// failed link test ends the run at once, with the guard word cleared; a value the drive did not
// take leaves the EEPROM as it was, so the drive's stored set stays whole.
MotorWriteOutcome WriteMotorModel(TQLT& drive, const TMotorData& m, ProgressSink* progress,
                                  const std::function<void()>& runCommandFile);

}  // namespace korvane
