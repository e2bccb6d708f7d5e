#pragma once
// The motor model: from the nameplate of an asynchronous motor, the drive's ratings and the
// application choices in TMotorData it computes the 207x parameters "F0" to "F31", "I", "K",
// "T", "Y0", "Y1" and five direct drive words (its inputs are kept in [Vorgaben] of the settings
// file, MotorDefaults.h); and the whole model is written into a connected 207x drive.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "korvane/drive/SystemSettings.h"
#include "platform/text/Refusal.h"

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
    // Read from the drive when the dialog opens: its current scale (word 0x60, shown on the drive
    // page) and its word 0x7A.
    DriveCurrentScale,
    DriveWord7A,
};

// One value the write of the model sends: a parameter by its name, or a drive word.
struct MotorModelValue {
    std::string name;        // the parameter ("F0", "Y0") or the word ("0xe60") as shown
    std::uint16_t word = 0;  // the word's address; 0 for a parameter
    int value = 0;
    // The inputs it is computed from, the one that changes it most directly first; none for a
    // fixed value or a choice.
    std::vector<MotorInput> inputs;
    // A speed, a ramp, a time or a current: no value below 0 means anything to the drive.
    bool neverNegative = false;
};

// The values of one pass of the write, in the order they are sent (the word 0xE66 twice: the
// encoder's value, then the current scaling).
std::vector<MotorModelValue> MotorModelValues(const TMotorData& m);
// The values the parameter editor takes over from a computation in parameter-file mode: "F0",
// "F1", "F2", "F31" and "T", "F0" then made from the motor current and the drive's code alone.
std::vector<MotorModelValue> ParameterFileValues(const TMotorData& m);

// The value `value` gives its parameter or word, or why no write carries it. The refusal's
// reason is the value's name; its kind is BeyondTheField for a number no drive word holds
// (outside -32767 .. 32767) and Plain for a number below 0 where none means anything.
txt::Refusable<int> CheckMotorModelValue(const MotorModelValue& value);
// `values`, when every one of them can be carried; else the refusal of the first that cannot.
txt::Refusable<std::vector<MotorModelValue>> CheckMotorModelValues(
    std::vector<MotorModelValue> values);
// The value of `values` that `refusal` (of CheckMotorModelValues on them) names: the first of
// its name that the check refuses; null when there is none.
const MotorModelValue* RefusedMotorValue(const std::vector<MotorModelValue>& values,
                                         const txt::Refusal& refusal);

// How a write of the model went that sent its values (one refused before sends nothing).
struct MotorWriteOutcome {
    // False when the preparation failed (it reports its failure itself): nothing was sent.
    bool prepared = false;
    // True when the motor command file did not run through (the run reports its failure
    // itself): no computed value was sent and nothing stored.
    bool commandFileFailed = false;
    // The transfers that failed, and the values the drive is not known to hold, each named once
    // in the order sent. Only the second pass, which verifies every value, decides whether the
    // drive holds a value: a value the first pass could not give it is taken there or named here.
    // The parameters and variables are stored only when the link test passed and the drive holds
    // every value.
    int failures = 0;
    std::vector<std::string> notTaken;
};

// Writes the computed model into a 207x drive: every value checked first, then the
// preparation, the motor command file (`runCommandFile`, true when it ran through), link test, the
// guard word 0x8E set, two passes of every parameter and direct word, the guard word cleared, and,
// when the drive holds every value, parameters and variables to EEPROM and the trigger word. The
// first pass sends each value as it is; the second verifies each one as a parameter-set transfer
// does (it reads the drive's value, sends it again where it differs and takes the drive's
// confirmation), so a value the drive answered but kept its own for is known. `progress` (may be
// null) shows each step. A value no drive word holds is refused and nothing is sent; a failed
// preparation sends nothing; a command file that did not run through ends the run before any
// computed value (what the file leaves in the drive is what the model's values build on); a failed
// link test ends the run at once, with the guard word cleared; a value the drive does not hold
// leaves the EEPROM as it was, so the drive's stored set stays whole.
txt::Refusable<MotorWriteOutcome> WriteMotorModel(TQLT& drive, const TMotorData& m,
                                                  ProgressSink* progress,
                                                  const std::function<bool()>& runCommandFile);

}  // namespace korvane
