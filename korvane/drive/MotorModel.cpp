#include "korvane/drive/MotorModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "korvane/drive/CommandSteps.h"
#include "korvane/drive/CoreHost.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TextExchange.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/ExactDecimal.h"

namespace korvane {

namespace {

constexpr int kRatioLimit = 32767;
constexpr std::uint16_t kGuardWord = 0x8E;
constexpr std::uint16_t kTriggerWord = 0xEAA;
constexpr int kLowestTimeConstant = 60;
constexpr int kHighestTimeConstant = 660;
constexpr int kHighestSpeed = 6000;

// trunc of `value` toward zero, or nothing when it is not a finite number within the int range.
std::optional<int> Trunc(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}

// The drive's time constant from `quotient` (power x 20 / t) plus 60, limited to 60 ... 660. A
// quotient that is no finite number (t is 0 for a cos phi of 1) gives the lower limit, as the
// drive was always given for it.
int LimitedTimeConstant(double quotient) {
    if (!std::isfinite(quotient))
        return kLowestTimeConstant;
    const double value = std::trunc(quotient) + 60.0;
    return static_cast<int>(std::clamp(value, static_cast<double>(kLowestTimeConstant),
                                       static_cast<double>(kHighestTimeConstant)));
}

std::optional<int> Narrow(long long value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> Narrow(std::optional<std::int64_t> value) {
    return value ? Narrow(static_cast<long long>(*value)) : std::nullopt;
}

// A nameplate value as the decimal it was typed and stored as ("0.7", not the float just below
// it), so that a value on a step of a gain gives exactly that step.
std::optional<txt::ExactDecimal> Typed(float field) {
    return txt::ShortestDecimalOf(field);
}

// trunc(field x gain) and trunc(numerator / field) on the field's decimal; nothing when the field
// is no finite number, a divisor is 0 or the result leaves the int range.
std::optional<int> TruncTimes(float field, std::int64_t gain) {
    const std::optional<txt::ExactDecimal> value = Typed(field);
    return value ? Narrow(txt::TruncatedProduct(*value, txt::ExactDecimalOf(gain))) : std::nullopt;
}

std::optional<int> TruncOver(std::int64_t numerator, float field) {
    const std::optional<txt::ExactDecimal> value = Typed(field);
    return value ? Narrow(txt::TruncatedQuotient(txt::ExactDecimalOf(numerator), *value))
                 : std::nullopt;
}

// The data file's entry of rated-current code `codeKey` in the section of the session's model
// (at most 79 characters), `fallback` when there is none.
std::string RatedCurrentEntry(const TSystemSettings& settings, const std::string& codeKey,
                              const char* fallback) {
    const std::string section = "QLT" + std::to_string(settings.Session.ModelNumber);
    return os::ReadProfileString(settings.Profile.DataFilePath, section, codeKey, fallback)
        .substr(0, 79);
}

// "<current>;<scale>" into the session's RatedCurrent and the motor data's CurrentScale; false
// (both untouched) when the text does not parse.
bool TakeRatedCurrentEntry(TSystemSettings& settings, const std::string& entry) {
    float current = 0.0f;
    int scale = 0;
    if (std::sscanf(entry.c_str(), "%f;%d", &current, &scale) != 2)
        return false;
    settings.Session.TakeRatedCurrent(current);
    settings.MotorData.CurrentScale = scale;
    return true;
}

// Whether parameter F<number> is a speed (from the speed x at the drive's voltage; "F9" the top
// speed's ramp), a ramp of the deceleration ("F3", "F4", from "Y1") or the motor current ("F0"):
// no value below 0 means anything for it.
bool NeverNegativeF(int number) {
    switch (number) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 9:
        case 11:
        case 12:
            return true;
        default:
            return false;
    }
}

// What parameter F<number> is computed from: the speed x from the motor's rated speed and voltage
// at the drive's voltage, the ramp from its time, the encoder ratio from the lines; nothing for a
// fixed value.
std::vector<MotorInput> InputsOfF(int number) {
    using enum MotorInput;
    switch (number) {
        case 0:
            return {MotorCurrent, CosPhi, DriveCurrentScale};
        case 1:
        case 2:
        case 5:
        case 11:
        case 12:
            return {MotorSpeed, MotorVoltage, DriveVoltage};
        case 3:
        case 4:
            return {Deceleration, MotorSpeed, MotorVoltage, DriveVoltage, EncoderLines};
        case 6:
        case 7:
            return {MotorPower};
        case 9:
            return {EncoderLines, MotorSpeed, MotorVoltage, DriveVoltage};
        case 10:
        case 22:
        case 23:
        case 24:
            return {EncoderLines};
        case 25:
            return {BusAddress};
        case 31:
            return {MotorFrequency, MotorSpeed};
        default:
            return {};
    }
}

// The drive's ratings and the inputs every result depends on: 0, or the code of the first
// that is missing or out of range.
int CheckModelInputs(const TMotorData& m, const DriveSession& drive) {
    using namespace motor;
    if (drive.RatedCurrentCode < 1)
        return kNoRatedCurrentCode;
    if (!(drive.RatedCurrent >= 1.0f))
        return kRatedCurrentTooLow;
    if (std::fabs(m.Motor_CosPhi) > 1.0f)
        return kCosPhiAboveOne;
    if (m.EncoderReference < 1)
        return kNoEncoderReference;
    return 0;
}

// "F0" (the motor current) and "T" (the time constant) from the current, cos phi and power;
// false, both untouched, when one is no finite number within the int range.
bool SetCurrentAndTimeConstant(TMotorData& m, const DriveSession& drive, bool forParameterFile) {
    const double c = m.Motor_CosPhi;
    const double s = std::sqrt(1.0 - c * c);
    // Not tan phi: the sine is taken of sin phi as an angle in radians, as the drive expects.
    const double t = std::sin(s) / c;
    const double power = m.Motor_Pnenn;

    std::optional<int> f0;
    std::optional<int> timeConstant;
    if (forParameterFile) {
        // current / code x 800: the whole part of current x 800 divided by the code truncates
        // the same.
        f0 = TruncTimes(m.Motor_Inenn, 800);
        if (f0)
            f0 = *f0 / drive.RatedCurrentCode;
        timeConstant = Trunc(power * (m.Motor_Neu ? 17.0 : 12.0) / t);
        if (timeConstant)
            timeConstant = Narrow(static_cast<long long>(*timeConstant) + 20);
    } else {
        f0 = Trunc(50.0 * m.Motor_Inenn * m.CurrentScale * s / drive.RatedCurrent);
        timeConstant = LimitedTimeConstant(power * 20.0 / t);
    }
    if (!f0 || !timeConstant)
        return false;
    m.ParamF[0] = *f0;
    m.ParamT = *timeConstant;
    return true;
}

// The encoder's values from its lines: "F23" (lines per turn over the reference), the ratio
// "F22" / "F10", "F24" and the encoder word of 0xe66. 0, or the code of the first that fails.
int SetEncoderValues(TMotorData& m) {
    using namespace motor;
    const long long lines = m.Geber_Striche;
    const long long perTurn = lines * m.LinesPerTurnFactor;
    const std::optional<int> f23 = Narrow(perTurn * 256 / m.EncoderReference);
    const std::optional<int> ratioTop = Narrow(perTurn * 4);
    const std::optional<int> ratioBottom =
        Narrow(static_cast<long long>(m.RatioNumeratorFactor) * m.RatioDenominator);
    if (!f23 || !ratioTop || !ratioBottom)
        return kResultNotFinite;
    m.ParamF[23] = *f23;
    if (!ApproximateRatio(*ratioTop, *ratioBottom, m.ParamF[22], m.ParamF[10]) || m.ParamF[10] == 0)
        return kRatioDenominatorZero;
    m.ParamF[24] = perTurn == m.EncoderReference ? 1 : 2;

    const std::optional<int> encoderWord = Narrow((lines * 25) >> 10);
    if (!encoderWord)
        return kResultNotFinite;
    m.WordE66Encoder = *encoderWord;
    return 0;
}

// The parameters every model gives the same value, and the bus address "F25".
void SetFixedValues(TMotorData& m) {
    m.ParamF[8] = 0;
    m.ParamF[13] = 100;
    m.ParamF[14] = 10;
    m.ParamF[15] = 200;
    m.ParamF[16] = 5;
    m.ParamF[17] = 200;
    m.ParamF[18] = 10;
    m.ParamF[19] = 1000;
    m.ParamF[20] = 15;
    m.ParamF[21] = 64;
    m.ParamF[25] = m.Appli_BusAdr;
    m.ParamF[26] = 0;
    m.ParamF[27] = 0;
    m.ParamF[28] = 1600;
    m.ParamF[29] = 1;
    m.ParamF[30] = 1;
}

// The ramp times (not for a parameter file) and the motor's voltage the speeds are divided by:
// 0, or the code of the first that is 0.
int CheckTimesAndVoltage(const TMotorData& m, bool forParameterFile) {
    using namespace motor;
    if (!forParameterFile) {
        if (m.Appli_tAcc == 0)
            return kNoAcceleration;
        if (m.Appli_tDec == 0)
            return kNoDeceleration;
    }
    if (m.Motor_Unenn == 0)
        return kNoMotorVoltage;
    return 0;
}

// The motor's rated speed at the drive's voltage (less 20 V); nothing when it leaves the int
// range or leaves no room for the top speed's margin of 50.
std::optional<int> SpeedAtDriveVoltage(const TMotorData& m, const DriveSession& drive) {
    const std::optional<int> speed =
        Narrow((static_cast<long long>(drive.DriveVoltage) - 20) * m.Motor_Nnenn / m.Motor_Unenn);
    if (!speed || *speed > std::numeric_limits<int>::max() - 50)
        return std::nullopt;
    return speed;
}

// The ramps "Y0" and "Y1" from the acceleration and deceleration times, and "F4" and "F3" from
// "Y1"; false, all untouched, when one leaves the int range.
bool SetRamps(TMotorData& m, double r, int x) {
    const std::optional<int> y0 = Trunc(12.8 * r * x / m.Appli_tAcc);
    const std::optional<int> y1 = Trunc(12.8 * r * x / m.Appli_tDec);
    if (!y0 || !y1 || *y1 < std::numeric_limits<int>::min() + 16)
        return false;
    m.ParamY0 = *y0;
    m.ParamY1 = *y1;
    m.ParamF[4] = *y1 - 16;
    m.ParamF[3] = (*y1 - 16) / 20 + 20;
    return true;
}

// "K" and "I" from the motor's power, and "F7" and "F6" from them; false, all untouched, when
// one is no finite number within the int range.
bool SetPowerGains(TMotorData& m) {
    const std::optional<int> k = TruncTimes(m.Motor_Pnenn, 40);
    const std::optional<int> i = TruncOver(8, m.Motor_Pnenn);
    if (!k || !i || !Narrow(static_cast<long long>(*k) + 200) ||
        !Narrow((static_cast<long long>(*i) + 8) * 2))
        return false;
    m.ParamK = *k + 200;
    m.ParamF[7] = m.ParamK;
    m.ParamI = *i + 8;
    m.ParamF[6] = 2 * m.ParamI;
    return true;
}

// The speeds from `x`, the rated speed at the drive's voltage: the top speed "F2" (a margin
// above x, at most 6000), "F1" and "F11" (x, one below the top speed when they would meet it),
// "F12" and "F5". Returns the top speed's ramp "F9", not yet set, or nothing when it leaves the
// int range.
std::optional<int> SetSpeeds(TMotorData& m, double r, int x) {
    int top = x < 600 ? x + 5 : x + 50;
    if (top > kHighestSpeed)
        top = kHighestSpeed;
    if (x == top)
        x -= 1;
    m.ParamF[2] = top;
    m.ParamF[1] = x;
    m.ParamF[11] = x;
    m.ParamF[12] = x / 10;
    m.ParamF[5] = x >> 1;
    return Trunc(top * r * 0.125);
}

// The current scaling word of 0xe66: trunc(motor current x drive word 0x7a / rated current) on
// the typed decimals; nothing when it leaves the int range.
std::optional<int> CurrentScalingWord(const TMotorData& m, const DriveSession& drive) {
    const std::optional<txt::ExactDecimal> current = Typed(m.Motor_Inenn);
    const std::optional<txt::ExactDecimal> rated = Typed(drive.RatedCurrent);
    if (!current || !rated)
        return std::nullopt;
    const std::optional<txt::ExactDecimal> word =
        txt::ExactProduct(*current, txt::ExactDecimalOf(m.DriveWord7A));
    return word ? Narrow(txt::TruncatedQuotient(*word, *rated)) : std::nullopt;
}

}  // namespace

int GreatestCommonDivisor(int a, int b) {
    long long x = std::llabs(a);
    long long y = std::llabs(b);
    while (y > 0) {
        const long long rest = x % y;
        x = y;
        y = rest;
    }
    return static_cast<int>(x);
}

bool ApproximateRatio(int a, int b, int& numerator, int& denominator) {
    if (b == 0)
        return false;
    long long top = a;
    long long bottom = b;
    const long long g = GreatestCommonDivisor(a, b);
    if (g > 1) {
        top /= g;
        bottom /= g;
    }
    if (std::llabs(top) <= kRatioLimit && std::llabs(bottom) <= kRatioLimit) {
        numerator = static_cast<int>(top);
        denominator = static_cast<int>(bottom);
        return true;
    }
    // Search n / d close to q, a ratio of magnitude below 1.
    const bool topSmaller = std::llabs(top) < std::llabs(bottom);
    const double q = topSmaller ? static_cast<double>(top) / static_cast<double>(bottom)
                                : static_cast<double>(bottom) / static_cast<double>(top);
    int bestD = kRatioLimit;
    int bestN = static_cast<int>(std::trunc(q * kRatioLimit));
    double error = q - static_cast<double>(bestN) / bestD;
    for (int d = kRatioLimit; d >= 2; --d) {
        const int n = static_cast<int>(std::trunc(d * q));
        const double e = std::fabs(q - static_cast<double>(n) / d);
        if (e <= error) {
            bestD = d;
            bestN = n;
            error = e;
        }
    }
    numerator = topSmaller ? bestN : bestD;
    denominator = topSmaller ? bestD : bestN;
    return true;
}

int ComputeMotorModel(TMotorData& m, const DriveSession& drive, bool forParameterFile) {
    using namespace motor;
    if (const int refused = CheckModelInputs(m, drive); refused != 0)
        return refused;
    if (!SetCurrentAndTimeConstant(m, drive, forParameterFile))
        return kResultNotFinite;
    const int ratioStatus = SetEncoderValues(m);
    if (ratioStatus != 0)
        return ratioStatus;
    // The encoder ratio F22 / F10 the speeds and ramps are scaled by.
    const double r = static_cast<double>(m.ParamF[22]) / m.ParamF[10];
    SetFixedValues(m);

    if (m.Motor_Pole % 2 == 1)
        return kOddPoles;
    m.ParamF[31] = m.Motor_Pole;
    if (const int refused = CheckTimesAndVoltage(m, forParameterFile); refused != 0)
        return refused;

    const std::optional<int> speed = SpeedAtDriveVoltage(m, drive);
    if (!speed)
        return kResultNotFinite;
    if (!forParameterFile && !SetRamps(m, r, *speed))
        return kResultNotFinite;
    if (!SetPowerGains(m))
        return kResultNotFinite;
    const std::optional<int> f9 = SetSpeeds(m, r, *speed);
    const std::optional<int> currentWord = CurrentScalingWord(m, drive);
    if (!f9 || !currentWord)
        return kResultNotFinite;
    m.ParamF[9] = *f9;

    m.WordE60 = m.Appli_DialogModus;
    m.WordE62 = m.Appli_Analog ? 1 : 0;
    m.WordE64 = m.Appli_ExRefPunkt ? 255 : 0;
    m.WordE66Current = *currentWord;
    return 0;
}

bool ReadRatedCurrentEntry(TSystemSettings& settings, const std::string& codeKey) {
    return TakeRatedCurrentEntry(settings, RatedCurrentEntry(settings, codeKey, ""));
}

void LookUpRatedCurrent(TSystemSettings& settings) {
    DriveSession& drive = settings.Session;
    TMotorData& m = settings.MotorData;
    if (drive.ModelNumber <= 0)
        return;
    TakeRatedCurrentEntry(
        settings, RatedCurrentEntry(settings, std::to_string(drive.RatedCurrentCode), "-1;-1"));
    if (m.CurrentScale == -1 || drive.RatedCurrent == -1.0f) {
        drive.ForgetRatedCurrent();
        m.CurrentScale = -1;
    }
}

std::vector<MotorModelValue> MotorModelValues(const TMotorData& m) {
    using enum MotorInput;
    std::vector<MotorModelValue> values;
    for (int i = 0; i < 32; ++i)
        values.push_back({"F" + std::to_string(i), 0, m.ParamF[static_cast<std::size_t>(i)],
                          InputsOfF(i), NeverNegativeF(i)});
    // The ramps: 12.8 x the encoder ratio x the speed at the drive's voltage / the time.
    values.push_back({"Y0",
                      0,
                      m.ParamY0,
                      {Acceleration, MotorSpeed, MotorVoltage, DriveVoltage, EncoderLines},
                      true});
    values.push_back({"Y1",
                      0,
                      m.ParamY1,
                      {Deceleration, MotorSpeed, MotorVoltage, DriveVoltage, EncoderLines},
                      true});
    values.push_back({"I", 0, m.ParamI, {MotorPower}});
    values.push_back({"K", 0, m.ParamK, {MotorPower}});
    values.push_back({"T", 0, m.ParamT, {MotorPower, CosPhi}, true});
    values.push_back({"0xe60", 0xE60, m.WordE60, {}});
    values.push_back({"0xe62", 0xE62, m.WordE62, {}});
    values.push_back({"0xe64", 0xE64, m.WordE64, {}});
    values.push_back({"0xe66", 0xE66, m.WordE66Encoder, {EncoderLines}, true});
    // The same word again: the drive takes the current scaling as the second value.
    values.push_back({"0xe66", 0xE66, m.WordE66Current, {MotorCurrent, DriveWord7A}, true});
    return values;
}

std::vector<MotorModelValue> ParameterFileValues(const TMotorData& m) {
    std::vector<MotorModelValue> values;
    for (MotorModelValue& value : MotorModelValues(m))
        if (value.name == "F0" || value.name == "F1" || value.name == "F2" || value.name == "F31" ||
            value.name == "T")
            values.push_back(std::move(value));
    values.front().inputs = {MotorInput::MotorCurrent};
    return values;
}

txt::Refusable<int> CheckMotorModelValue(const MotorModelValue& value) {
    if (TextExchange::CheckSentValue(value.value) != status::kOk)
        return txt::Refusal{value.name, txt::RefusalKind::BeyondTheField};
    if (value.neverNegative && value.value < 0)
        return txt::Refusal{value.name, txt::RefusalKind::Plain};
    return value.value;
}

txt::Refusable<std::vector<MotorModelValue>> CheckMotorModelValues(
    std::vector<MotorModelValue> values) {
    for (const MotorModelValue& value : values)
        if (const txt::Refusable<int> sent = CheckMotorModelValue(value); !sent)
            return sent.Why();
    return values;
}

const MotorModelValue* RefusedMotorValue(const std::vector<MotorModelValue>& values,
                                         const txt::Refusal& refusal) {
    for (const MotorModelValue& value : values)
        if (value.name == refusal.reason && !CheckMotorModelValue(value))
            return &value;
    return nullptr;
}

namespace {

// Counts a transfer that failed by its `status` in `outcome`: whether it went through.
bool Counted(MotorWriteOutcome& outcome, int status) {
    if (status < 0)
        ++outcome.failures;
    return status >= 0;
}

void ClearGuard(TQLT& drive, ProgressSink* progress, MotorWriteOutcome& outcome) {
    ShowProgress(progress, "[0x8e]=0");
    drive.WriteMemoryWord(kGuardWord, 0, false);
    Counted(outcome, drive.WriteMemoryWord(kGuardWord, 0, true));
}

// Tests the link and sets the guard word; false, with the guard cleared again, when the test
// failed.
bool TestLinkAndSetGuard(TQLT& drive, ProgressSink* progress, MotorWriteOutcome& outcome) {
    ShowProgress(progress, 13205);
    if (!drive.TestLink()) {
        ++outcome.failures;
        ClearGuard(drive, progress, outcome);
        return false;
    }
    ShowProgress(progress, "[0x8e]=255");
    drive.WriteMemoryWord(kGuardWord, 255, false);
    Counted(outcome, drive.WriteMemoryWord(kGuardWord, 255, false));
    return true;
}

// The first pass gives the drive every value; a value it could not take then (one it limits by
// another parameter's old value) gets its place in the second, which verifies each one and
// names in `outcome` every value the drive is not known to hold.
void SendModelValues(TQLT& drive, const std::vector<MotorModelValue>& values,
                     ProgressSink* progress, MotorWriteOutcome& outcome) {
    for (const bool verify : {false, true}) {
        const std::string* shown = nullptr;
        for (const MotorModelValue& value : values) {
            if (!shown || *shown != value.name)
                ShowProgress(progress, value.name);
            shown = &value.name;
            const int status = value.word == 0
                                   ? drive.SendValue(value.name.c_str(), value.value, verify)
                                   : drive.WriteMemoryWord(value.word, value.value, verify);
            if (verify && !Counted(outcome, status) &&
                std::find(outcome.notTaken.begin(), outcome.notTaken.end(), value.name) ==
                    outcome.notTaken.end())
                outcome.notTaken.push_back(value.name);
        }
    }
}

// Has the drive store its parameters (BEL) and variables ("U1") in its EEPROM, then writes the
// trigger word.
void StoreModel(TQLT& drive, ProgressSink* progress, MotorWriteOutcome& outcome) {
    ShowProgress(progress, 13214);
    Counted(outcome, drive.SendModeCommand("\x07"));
    ShowProgress(progress, "U1");
    Counted(outcome, drive.StoreVariables());
    ShowProgress(progress, 13206);
    Counted(outcome, drive.WriteMemoryWord(kTriggerWord, 255, true));
}

}  // namespace

txt::Refusable<MotorWriteOutcome> WriteMotorModel(TQLT& drive, const TMotorData& m,
                                                  ProgressSink* progress,
                                                  const std::function<bool()>& runCommandFile) {
    // Every value is checked before anything goes out: one the drive cannot be given would leave
    // it with a model that is neither the old one nor the new one.
    const txt::Refusable<std::vector<MotorModelValue>> values =
        CheckMotorModelValues(MotorModelValues(m));
    if (!values)
        return values.Why();
    MotorWriteOutcome outcome;
    if (drive.PrepareTransfer(nullptr) < 0)
        return outcome;
    outcome.prepared = true;
    if (runCommandFile && !runCommandFile()) {
        outcome.commandFileFailed = true;
        ++outcome.failures;
        return outcome;
    }
    if (!TestLinkAndSetGuard(drive, progress, outcome))
        return outcome;
    SendModelValues(drive, *values, progress, outcome);
    ClearGuard(drive, progress, outcome);
    if (outcome.notTaken.empty())
        StoreModel(drive, progress, outcome);
    return outcome;
}

}  // namespace korvane
