// The motor model against values worked out separately from its formulas, the ratio search, the
// defaults in the settings file and the write into the simulated 207x drive.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "DriveChoice.h"
#include "DriveFixture.h"
#include "ModelComThread.h"
#include "RenewedRecord.h"
#include "korvane/drive/MotorDefaults.h"
#include "korvane/drive/MotorModel.h"
#include "korvane/drive/TQLT.h"

namespace {

using korvane::TMotorData;
namespace motor = korvane::motor;

// The motor data and the ratings of the drive the model is computed for.
struct Model : TMotorData {
    korvane::DriveSession drive;
};

int ComputeMotorModel(Model& m, bool forParameterFile) {
    return korvane::ComputeMotorModel(m, m.drive, forParameterFile);
}

// The shipped defaults with a drive of code 4, 6 A, scale 100, 400 V and a 500-line encoder.
Model Defaults() {
    Model m;
    m.drive.TakeDriveVoltage(400);
    m.drive.TakeRatedCurrentCode(4);
    m.drive.TakeRatedCurrent(6.0f);
    m.CurrentScale = 100;
    m.Geber_Striche = 500;
    m.EncoderReference = 65536;
    m.DriveWord7A = 1000;
    return m;
}

std::map<std::string, int> Results(const TMotorData& m) {
    std::map<std::string, int> r;
    for (int i = 0; i < 32; ++i)
        r["F" + std::to_string(i)] = m.ParamF[static_cast<std::size_t>(i)];
    r["I"] = m.ParamI;
    r["K"] = m.ParamK;
    r["T"] = m.ParamT;
    r["Y0"] = m.ParamY0;
    r["Y1"] = m.ParamY1;
    r["E60"] = m.WordE60;
    r["E62"] = m.WordE62;
    r["E64"] = m.WordE64;
    r["E66Encoder"] = m.WordE66Encoder;
    r["E66Current"] = m.WordE66Current;
    return r;
}

TEST(MotorModel, ResultsMatchTheFormulasInBothModes) {
    struct Case {
        const char* name;
        bool forFile;
        std::function<void(Model&)> change;
        std::map<std::string, int> expected;
    };
    const Case cases[] = {
        {"file, new motor",
         true,
         [](Model&) {},
         {{"F0", 80},   {"T", 29},    {"I", 34},     {"F6", 68},   {"K", 212},   {"F7", 212},
          {"F2", 2900}, {"F1", 2850}, {"F11", 2850}, {"F12", 285}, {"F5", 1425}, {"F22", 128},
          {"F10", 75},  {"F9", 618},  {"F23", 125},  {"F24", 2},   {"F31", 2},   {"E66Encoder", 12},
          {"F13", 100}, {"F21", 64},  {"F28", 1600}, {"F30", 1},   {"E60", 3},   {"E64", 0}}},
        {"file, old motor", true, [](Model& m) { m.Motor_Neu = 0; }, {{"T", 26}}},
        {"drive, defaults",
         false,
         [](Model&) {},
         {{"F0", 166},
          {"T", 70},
          {"Y0", 249},
          {"Y1", 249},
          {"F4", 233},
          {"F3", 31},
          {"E66Current", 66}}},
        {"drive, 1024 lines at the reference, application choices",
         false,
         [](Model& m) {
             m.Geber_Striche = 1024;
             m.Motor_CosPhi = 0.5f;
             m.Motor_Pnenn = 5.5f;
             m.Motor_Inenn = 12.3f;
             m.drive.TakeRatedCurrent(16.0f);
             m.CurrentScale = 120;
             m.Appli_tAcc = 100;
             m.Appli_tDec = 400;
             m.Motor_Nnenn = 1450;
             m.DriveWord7A = 800;
             m.Appli_BusAdr = 7;
             m.Appli_DialogModus = 5;
             m.Appli_Analog = 1;
             m.Appli_ExRefPunkt = 1;
         },
         {{"F0", 3994}, {"T", 132},          {"F22", 30559}, {"F10", 8743}, {"F24", 1},
          {"F23", 256}, {"E66Encoder", 25},  {"Y0", 616},    {"Y1", 154},   {"F4", 138},
          {"F3", 26},   {"K", 420},          {"I", 9},       {"F2", 1427},  {"F1", 1377},
          {"F9", 623},  {"E66Current", 615}, {"F25", 7},     {"E60", 5},    {"E62", 1},
          {"E64", 255}}},
        {"drive, time constant limited",
         false,
         [](Model& m) { m.Motor_Pnenn = 50.0f; },
         {{"T", 660}, {"K", 2200}, {"I", 8}}},
        // sin(0) / 1 makes the time constant's quotient infinite: the lower limit.
        {"drive, cos phi 1", false, [](Model& m) { m.Motor_CosPhi = 1.0f; }, {{"T", 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = Defaults();
        c.change(m);
        ASSERT_EQ(ComputeMotorModel(m, c.forFile), 0);
        const auto results = Results(m);
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(results.at(key), value) << key;
    }
}

// The nameplate values are taken as the decimals they were typed as: every value of three
// places in the range of its entry field gives the result its digits say ("0.7" kW gives K 228,
// not 227 from the float just below 0.7).
TEST(MotorModel, NameplateValuesMeetTheirGainsOnTheirDigits) {
    using Result = int (*)(const TMotorData&);
    using Expected = int (*)(std::int64_t k);
    const struct {
        const char* name;
        float TMotorData::*field;
        int last;  // the field's range in thousandths k: 0.001 to last / 1000
        bool forFile;
        // The results the thousandths k give, in whole-number arithmetic.
        std::vector<std::tuple<const char*, Result, Expected>> results;
    } sweeps[] = {
        {"rated current, file",
         &TMotorData::Motor_Inenn,
         100000,
         true,
         {// current / code 4 x 800
          {"F0", [](const TMotorData& m) { return m.ParamF[0]; },
           [](std::int64_t k) { return static_cast<int>(k * 800 / (1000 * 4)); }},
          // drive word 1000 x current / 6 A
          {"E66", [](const TMotorData& m) { return m.WordE66Current; },
           [](std::int64_t k) { return static_cast<int>(k / 6); }}}},
        {"rated power, drive",
         &TMotorData::Motor_Pnenn,
         200000,
         false,
         {{"K", [](const TMotorData& m) { return m.ParamK; },
           [](std::int64_t k) { return static_cast<int>(k * 40 / 1000 + 200); }},
          {"I", [](const TMotorData& m) { return m.ParamI; },
           [](std::int64_t k) { return static_cast<int>(8000 / k + 8); }}}},
    };
    for (const auto& sweep : sweeps) {
        SCOPED_TRACE(sweep.name);
        Model m = Defaults();
        for (std::int64_t k = 1; k <= sweep.last; ++k) {
            // As the entry field reads the text.
            char text[32];
            std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(k / 1000),
                          static_cast<long long>(k % 1000));
            m.*sweep.field = std::strtof(text, nullptr);
            ASSERT_EQ(ComputeMotorModel(m, sweep.forFile), 0) << text;
            for (const auto& [key, result, expected] : sweep.results)
                ASSERT_EQ(result(m), expected(k)) << key << " of " << text;
        }
    }
}

TEST(MotorModel, SpeedLimitKeepsTheSpeedBelowTheTopSpeed) {
    // 380 V motor on a 400 V drive: the speed at the drive's voltage is the rated speed.
    const struct {
        int speed, f2, f1;
    } cases[] = {{599, 604, 599}, {600, 650, 600}, {5990, 6000, 5990}, {6000, 6000, 5999}};
    for (const auto& c : cases) {
        Model m = Defaults();
        m.Motor_Unenn = 380;
        m.Motor_Nnenn = c.speed;
        ASSERT_EQ(ComputeMotorModel(m, true), 0);
        EXPECT_EQ(m.ParamF[2], c.f2) << c.speed;
        EXPECT_EQ(m.ParamF[1], c.f1) << c.speed;
        EXPECT_EQ(m.ParamF[11], c.f1) << c.speed;
    }
}

TEST(MotorModel, EveryFailedCheckGivesItsCode) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        bool forFile;
        std::function<void(Model&)> change;
        int code;
    } cases[] = {
        {"no current code", true, [](Model& m) { m.drive.TakeRatedCurrentCode(0); },
         motor::kNoRatedCurrentCode},
        {"drive current below 1 A", true, [](Model& m) { m.drive.TakeRatedCurrent(0.5f); },
         motor::kRatedCurrentTooLow},
        {"drive current not a number", true, [nan](Model& m) { m.drive.TakeRatedCurrent(nan); },
         motor::kRatedCurrentTooLow},
        {"cos phi above 1", true, [](Model& m) { m.Motor_CosPhi = -1.2f; }, motor::kCosPhiAboveOne},
        {"no encoder reference", false, [](Model& m) { m.EncoderReference = -1; },
         motor::kNoEncoderReference},
        {"ratio without denominator", true, [](Model& m) { m.RatioDenominator = 0; },
         motor::kRatioDenominatorZero},
        {"no acceleration time", false, [](Model& m) { m.Appli_tAcc = 0; }, motor::kNoAcceleration},
        {"no deceleration time", false, [](Model& m) { m.Appli_tDec = 0; }, motor::kNoDeceleration},
        {"odd poles", true, [](Model& m) { m.Motor_Pole = 3; }, motor::kOddPoles},
        {"no motor voltage", true, [](Model& m) { m.Motor_Unenn = 0; }, motor::kNoMotorVoltage},
        {"rated power 0", true, [](Model& m) { m.Motor_Pnenn = 0.0f; }, motor::kResultNotFinite},
        {"cos phi 1, file", true, [](Model& m) { m.Motor_CosPhi = 1.0f; }, motor::kResultNotFinite},
        {"cos phi not a number", true, [nan](Model& m) { m.Motor_CosPhi = nan; },
         motor::kResultNotFinite},
        {"speed beyond int", true,
         [](Model& m) {
             m.Motor_Unenn = 1;
             m.Motor_Nnenn = 2000000000;
         },
         motor::kResultNotFinite},
    };
    for (const auto& c : cases) {
        Model m = Defaults();
        c.change(m);
        EXPECT_EQ(ComputeMotorModel(m, c.forFile), c.code) << c.name;
    }
}

TEST(MotorModel, AFailedCheckKeepsEarlierResultsAndFileModeKeepsTheRamps) {
    Model m = Defaults();
    m.Motor_Pole = 3;
    m.ParamF[31] = 99;
    EXPECT_EQ(ComputeMotorModel(m, true), motor::kOddPoles);
    EXPECT_EQ(m.ParamF[0], 80);  // computed before the pole check
    EXPECT_EQ(m.ParamF[31], 99);

    Model file = Defaults();
    file.Appli_tAcc = 0;
    file.ParamY0 = 777;
    file.ParamF[3] = 55;
    EXPECT_EQ(ComputeMotorModel(file, true), 0);
    EXPECT_EQ(file.ParamY0, 777);
    EXPECT_EQ(file.ParamF[3], 55);
}

TEST(MotorModel, RatioIsReducedOrSearchedWithinSixteenBits) {
    const struct {
        int a, b, num, den;
    } cases[] = {
        {128000, 75000, 128, 75},
        {131072, 75000, 16384, 9375},
        {262144, 75000, 30559, 8743},
        {75000, 262144, 8743, 30559},
        {-6, 4, -3, 2},
        {0, 5, 0, 1},
    };
    for (const auto& c : cases) {
        int num = -1, den = -1;
        EXPECT_TRUE(korvane::ApproximateRatio(c.a, c.b, num, den));
        EXPECT_EQ(num, c.num) << c.a << "/" << c.b;
        EXPECT_EQ(den, c.den) << c.a << "/" << c.b;
    }
    int num = 11, den = 12;
    EXPECT_FALSE(korvane::ApproximateRatio(5, 0, num, den));
    EXPECT_EQ(num, 11);
    EXPECT_EQ(den, 12);

    const struct {
        int a, b, g;
    } divisors[] = {{12, 18, 6}, {-12, 18, 6}, {7, 0, 7}, {0, -5, 5}, {0, 0, 0}};
    for (const auto& d : divisors)
        EXPECT_EQ(korvane::GreatestCommonDivisor(d.a, d.b), d.g) << d.a << "," << d.b;
}

// What the drive word of each value the model sends may hold, from what the values are (not from
// the model's own table): every 207x parameter and word -32767 .. 32767; a speed, a ramp, a time
// or a current 0 or more.
struct WordHolds {
    int lowest;
    int highest;
};
WordHolds WordOf(const std::string& name) {
    static const std::set<std::string> kNeverNegative = {
        "F0",                               // the motor current
        "F1",    "F2", "F5", "F11", "F12",  // speeds
        "F3",    "F4", "F9", "Y0",  "Y1",   // ramps
        "T",                                // the time constant
        "0xe66",                            // the encoder's lines and the current scaling
    };
    return {kNeverNegative.count(name) ? 0 : -32767, 32767};
}

// Every input of the model at each end of what the dialog takes (its edits' limits, the drive's
// words as a read gives them, -1 for one not read), one at a time: every computed value is sent
// only where its drive word holds it; the first that no word holds is refused by its name, with
// the kind of refusal the oracle gives, and names the input among those it is computed from. A
// deceleration of 32000 ms, an encoder of one line or a rated speed of 1 make the ramps "F4" and
// "F3" of the deceleration negative; a drive voltage of 0 makes every speed negative.
TEST(MotorModel, EveryComputedValueAtTheLimitsOfItsInputsIsSentOrRefusedByName) {
    using Input = korvane::MotorInput;
    const auto limits = [](const char* key) {
        const korvane::MotorInputRange range = korvane::MotorInputRangeOf(key);
        return std::pair{range.low, range.high};
    };
    const auto field = [](auto TMotorData::*member) {
        return [member](Model& m, double value) {
            m.*member = static_cast<std::remove_reference_t<decltype(m.*member)>>(value);
        };
    };
    const struct {
        const char* what;
        Input input;
        std::function<void(Model&, double)> set;
        std::pair<double, double> ends;
    } inputs[] = {
        {"motor current", Input::MotorCurrent, field(&TMotorData::Motor_Inenn),
         limits("Motor_Inenn")},
        {"motor voltage", Input::MotorVoltage, field(&TMotorData::Motor_Unenn),
         limits("Motor_Unenn")},
        {"motor frequency", Input::MotorFrequency, field(&TMotorData::Motor_Fnenn),
         limits("Motor_Fnenn")},
        {"rated speed", Input::MotorSpeed, field(&TMotorData::Motor_Nnenn), limits("Motor_Nnenn")},
        {"rated power", Input::MotorPower, field(&TMotorData::Motor_Pnenn), limits("Motor_Pnenn")},
        {"cos phi", Input::CosPhi, field(&TMotorData::Motor_CosPhi), limits("Motor_CosPhi")},
        {"encoder lines", Input::EncoderLines, field(&TMotorData::Geber_Striche),
         limits("Geber_Striche")},
        {"acceleration", Input::Acceleration, field(&TMotorData::Appli_tAcc), limits("Appli_tAcc")},
        {"deceleration", Input::Deceleration, field(&TMotorData::Appli_tDec), limits("Appli_tDec")},
        {"bus address", Input::BusAddress, field(&TMotorData::Appli_BusAdr),
         limits("Appli_BusAdr")},
        {"drive voltage", Input::DriveVoltage,
         [](Model& m, double volts) { m.drive.TakeDriveVoltage(static_cast<int>(volts)); },
         limits("QLT_Unenn")},
        {"current scale", Input::DriveCurrentScale, field(&TMotorData::CurrentScale), {-1, 32767}},
        {"drive word 0x7a", Input::DriveWord7A, field(&TMotorData::DriveWord7A), {-1, 32767}},
    };
    int refusals = 0;
    for (const bool forFile : {false, true}) {
        for (const auto& input : inputs) {
            for (const double end : {input.ends.first, input.ends.second}) {
                SCOPED_TRACE(std::string(input.what) + " " + std::to_string(end) +
                             (forFile ? ", file" : ", drive"));
                Model m = Defaults();
                input.set(m, end);
                // The dialog's entry checks keep the poles with frequency and speed.
                m.Motor_Pole = m.Motor_Fnenn * 120 / m.Motor_Nnenn;
                if (ComputeMotorModel(m, forFile) != 0)
                    continue;  // refused by its code: nothing is sent
                const std::vector<korvane::MotorModelValue> values =
                    forFile ? korvane::ParameterFileValues(m) : korvane::MotorModelValues(m);
                const korvane::MotorModelValue* expected = nullptr;
                for (const korvane::MotorModelValue& value : values) {
                    const WordHolds holds = WordOf(value.name);
                    if (value.value < holds.lowest || value.value > holds.highest) {
                        expected = &value;
                        break;
                    }
                }
                const auto checked = korvane::CheckMotorModelValues(values);
                if (!expected) {
                    EXPECT_TRUE(checked) << checked.Why().reason;
                    continue;
                }
                ++refusals;
                ASSERT_FALSE(checked) << expected->name << " = " << expected->value;
                const bool noWord = expected->value < -32767 || expected->value > 32767;
                EXPECT_EQ(checked.Why(),
                          (txt::Refusal{expected->name, noWord ? txt::RefusalKind::BeyondTheField
                                                               : txt::RefusalKind::Plain}))
                    << expected->value;
                EXPECT_NE(std::find(expected->inputs.begin(), expected->inputs.end(), input.input),
                          expected->inputs.end())
                    << expected->name << " = " << expected->value;
            }
        }
    }
    EXPECT_GT(refusals, 0);
}

class MotorDefaultsTest : public DriveTest {};

TEST_F(MotorDefaultsTest, DefaultsRoundTripThroughTheSettingsFile) {
    korvane::TSystemSettings saved = settings;
    saved.MotorData.Motor_Inenn = 12.3456f;
    saved.MotorData.Motor_Fnenn = 60;
    saved.MotorData.Motor_Nnenn = 1800;
    saved.MotorData.Motor_Neu = 0;
    saved.Session.TakeDriveVoltage(230);
    saved.Session.TakeRatedCurrentCode(9);
    saved.MotorData.Appli_Analog = 1;
    ASSERT_TRUE(korvane::SaveMotorDefaults(saved));
    const std::string ini = Read("Korvane.ini");
    EXPECT_NE(ini.find("Motor_Inenn=12.346"), std::string::npos);
    EXPECT_NE(ini.find("QLT_Inenn=9"), std::string::npos);
    EXPECT_NE(ini.find("Motor_Neu=0"), std::string::npos);

    korvane::TSystemSettings read = settings;
    EXPECT_TRUE(korvane::ReadMotorDefaults(read).empty());
    EXPECT_FLOAT_EQ(read.MotorData.Motor_Inenn, 12.346f);
    EXPECT_EQ(read.MotorData.Motor_Pole, 4);  // 60 Hz x 120 / 1800
    EXPECT_EQ(read.MotorData.Motor_Neu, 0);
    EXPECT_EQ(read.Session.DriveVoltage, 230);
    EXPECT_EQ(read.Session.RatedVoltage, 0);  // the 208x rating is none of the motor data's
    EXPECT_EQ(read.Session.RatedCurrentCode, 9);
    EXPECT_EQ(read.MotorData.Appli_Analog, 1);

    // A damaged value keeps its field as it was, and is named.
    os::WriteProfileString(Path("Korvane.ini"), "Vorgaben", "Motor_CosPhi", "abc");
    os::WriteProfileString(Path("Korvane.ini"), "Vorgaben", "Appli_Analog", "2");
    korvane::TSystemSettings damaged = settings;
    damaged.MotorData.Motor_CosPhi = 0.75f;
    damaged.MotorData.Appli_Analog = 1;
    EXPECT_EQ(
        korvane::ReadMotorDefaults(damaged),
        (std::vector<txt::Refusal>{{"Motor_CosPhi=abc", txt::RefusalKind::Plain},
                                   {"Appli_Analog=2 (0, 1)", txt::RefusalKind::BeyondTheField}}));
    EXPECT_FLOAT_EQ(damaged.MotorData.Motor_CosPhi, 0.75f);
    EXPECT_EQ(damaged.MotorData.Appli_Analog, 1);

    saved.Profile.UseSettingsFile(Path("missing/Korvane.ini"));
    EXPECT_FALSE(korvane::SaveMotorDefaults(saved));
}

// A stored value is taken only as its input takes a typed one: at each limit it is taken, beyond
// it or as no number it is named and its field keeps the value it had. A save then open gives
// every value of the inputs' ranges back, the smallest rated power too.
TEST_F(MotorDefaultsTest, StoredValuesAreTakenWithinTheirInputsLimitsOnly) {
    using Settings = korvane::TSystemSettings;
    using Field = double (*)(const Settings&);
    const Field voltage = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Motor_Unenn);
    };
    const Field current = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Motor_Inenn);
    };
    const Field power = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Motor_Pnenn);
    };
    const Field cosPhi = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Motor_CosPhi);
    };
    const Field lines = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Geber_Striche);
    };
    const Field busAddress = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Appli_BusAdr);
    };
    const Field acceleration = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Appli_tAcc);
    };
    const Field mode = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Appli_DialogModus);
    };
    const Field newMotor = [](const Settings& s) {
        return static_cast<double>(s.MotorData.Motor_Neu);
    };
    const Field driveVoltage = [](const Settings& s) {
        return static_cast<double>(s.Session.DriveVoltage);
    };
    const Field code = [](const Settings& s) {
        return static_cast<double>(s.Session.RatedCurrentCode);
    };
    constexpr auto kNoNumber = txt::RefusalKind::Plain;
    constexpr auto kNotTaken = txt::RefusalKind::BeyondTheField;
    const struct {
        const char* key;
        const char* stored;
        Field field;
        double taken;         // the value read; unused when refused
        const char* refusal;  // the refusal's reason, or null when taken
        txt::RefusalKind kind = kNoNumber;
    } cases[] = {
        {"Motor_Unenn", "1", voltage, 1, nullptr},
        {"Motor_Unenn", "10000", voltage, 10000, nullptr},
        {"Motor_Unenn", "0", voltage, 0, "Motor_Unenn=0 (1 .. 10000)", kNotTaken},
        {"Motor_Unenn", "10001", voltage, 0, "Motor_Unenn=10001 (1 .. 10000)", kNotTaken},
        {"Motor_Unenn", "400V", voltage, 0, "Motor_Unenn=400V"},
        {"Motor_Inenn", "0.001", current, 0.001f, nullptr},
        {"Motor_Inenn", "100.000", current, 100, nullptr},
        {"Motor_Inenn", "0.0009", current, 0, "Motor_Inenn=0.0009 (0.001 .. 100)", kNotTaken},
        {"Motor_Inenn", "0,4", current, 0, "Motor_Inenn=0,4"},
        {"Motor_Inenn", "nan", current, 0, "Motor_Inenn=nan (0.001 .. 100)", kNotTaken},
        {"Motor_Inenn", "", current, 0, "Motor_Inenn="},
        {"Motor_Pnenn", "0.0001", power, 0.0001f, nullptr},
        {"Motor_Pnenn", "0.000", power, 0, "Motor_Pnenn=0.000 (0.0001 .. 200)", kNotTaken},
        {"Motor_CosPhi", "1", cosPhi, 1, nullptr},
        {"Motor_CosPhi", "1.001", cosPhi, 0, "Motor_CosPhi=1.001 (0.001 .. 1)", kNotTaken},
        {"Geber_Striche", "32000", lines, 32000, nullptr},
        {"Geber_Striche", "32001", lines, 0, "Geber_Striche=32001 (1 .. 32000)", kNotTaken},
        {"Appli_BusAdr", "0", busAddress, 0, nullptr},
        {"Appli_BusAdr", "99", busAddress, 99, nullptr},
        {"Appli_BusAdr", "-5", busAddress, 0, "Appli_BusAdr=-5 (0 .. 99)", kNotTaken},
        {"Appli_BusAdr", "100", busAddress, 0, "Appli_BusAdr=100 (0 .. 99)", kNotTaken},
        {"Appli_tAcc", "1", acceleration, 1, nullptr},
        {"Appli_tAcc", "0", acceleration, 0, "Appli_tAcc=0 (1 .. 32000)", kNotTaken},
        {"Appli_DialogModus", "5", mode, 5, nullptr},
        {"Appli_DialogModus", "7", mode, 0, "Appli_DialogModus=7 (2, 3, 5)", kNotTaken},
        {"Appli_DialogModus", "4", mode, 0, "Appli_DialogModus=4 (2, 3, 5)", kNotTaken},
        {"Appli_DialogModus", "abc", mode, 0, "Appli_DialogModus=abc"},
        {"Motor_Neu", "0", newMotor, 0, nullptr},
        {"Motor_Neu", "2", newMotor, 0, "Motor_Neu=2 (0, 1)", kNotTaken},
        {"QLT_Unenn", "0", driveVoltage, 0, nullptr},
        {"QLT_Unenn", "1000", driveVoltage, 1000, nullptr},
        {"QLT_Unenn", "1001", driveVoltage, 0, "QLT_Unenn=1001 (0 .. 1000)", kNotTaken},
        {"QLT_Unenn", "abc", driveVoltage, 0, "QLT_Unenn=abc"},
        {"QLT_Inenn", "9", code, 9, nullptr},
        {"QLT_Inenn", "99999999999", code, 0, "QLT_Inenn=99999999999", kNotTaken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        std::filesystem::remove(Path("Korvane.ini"));
        os::WriteProfileString(Path("Korvane.ini"), "Vorgaben", c.key, c.stored);
        Settings read = settings;
        Settings before = read;
        const std::vector<txt::Refusal> refused = korvane::ReadMotorDefaults(read);
        if (!c.refusal) {
            EXPECT_TRUE(refused.empty());
            EXPECT_EQ(c.field(read), c.taken);
            // Saved and read again, the value comes back.
            ASSERT_TRUE(korvane::SaveMotorDefaults(read));
            Settings reopened = settings;
            EXPECT_TRUE(korvane::ReadMotorDefaults(reopened).empty());
            EXPECT_EQ(c.field(reopened), c.taken);
            continue;
        }
        EXPECT_EQ(refused, (std::vector<txt::Refusal>{{c.refusal, c.kind}}));
        EXPECT_EQ(c.field(read), c.field(before));
    }
}

TEST_F(MotorDefaultsTest, RatedCurrentEntryComesFromTheDataFile) {
    Write("Korvane.dat", "[QLT2075]\nStroeme=4;9\n4=6.5;120\n9=broken\n");
    ChooseDrive(settings.Session, 1, 2075);
    EXPECT_TRUE(korvane::ReadRatedCurrentEntry(settings, "4"));
    EXPECT_FLOAT_EQ(settings.Session.RatedCurrent, 6.5f);
    EXPECT_EQ(settings.MotorData.CurrentScale, 120);
    EXPECT_FALSE(korvane::ReadRatedCurrentEntry(settings, "9"));
    EXPECT_FALSE(korvane::ReadRatedCurrentEntry(settings, "12"));
    EXPECT_FLOAT_EQ(settings.Session.RatedCurrent, 6.5f);
}

// A 207x drive object on the simulated drive, with no language: nothing is shown.
class MotorWriteTest : public DriveTest {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        ChooseDrive(settings.Session, 1, 2075);
        auto thread = std::make_unique<ModelComThread>(simulated, loop);
        link = thread.get();
        drive = std::make_unique<korvane::TQLT>(settings, nullptr, std::move(thread), loop, &host);
        Renew(model, Defaults());
        ASSERT_EQ(ComputeMotorModel(model, false), 0);
    }
    void TearDown() override {
        drive.reset();
        DriveTest::TearDown();
    }
    // The input lines the drive took, from the first one of `from` on.
    std::vector<std::string> LinesFrom(const std::string& from) const {
        const auto& lines = simulated.Lines();
        auto at = std::find(lines.begin(), lines.end(), from);
        return {at, lines.end()};
    }

    sim207x::Drive207x simulated;
    ModelComThread* link = nullptr;
    std::unique_ptr<korvane::TQLT> drive;
    Model model;
};

TEST_F(MotorWriteTest, EveryValueGoesOutTwiceInsideTheGuardWordThenTheStores) {
    bool commandFileRun = false;
    const txt::Refusable<korvane::MotorWriteOutcome> written =
        korvane::WriteMotorModel(*drive, model, nullptr, [&] {
            commandFileRun = true;
            EXPECT_EQ(simulated.Parameter("F0"), 0);  // the command file comes first
            return true;
        });
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->prepared);
    EXPECT_EQ(written->failures, 0);
    EXPECT_TRUE(written->notTaken.empty());
    EXPECT_TRUE(commandFileRun);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(simulated.Parameter("F" + std::to_string(i)),
                  model.ParamF[static_cast<std::size_t>(i)])
            << i;
    EXPECT_EQ(simulated.Parameter("T"), model.ParamT);
    EXPECT_EQ(simulated.Parameter("Y1"), model.ParamY1);
    EXPECT_EQ(simulated.Word(0xE60), model.WordE60);
    EXPECT_EQ(simulated.Word(0xE66), model.WordE66Current);  // the second value of the word
    EXPECT_EQ(simulated.Word(0x8E), 0);
    EXPECT_EQ(simulated.Word(0xEAA), 255);

    const std::vector<std::string> lines = LinesFrom("L[8e");
    ASSERT_FALSE(lines.empty());
    // The first pass sends each value; the second reads each back ("F0" asks for its value,
    // "l[e66" shows the word) before it sends the value again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "F0"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "L[e66"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "l[e66"), 2);
    // The guard word is set before the first value and cleared after the last; the stores follow.
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto lastAt = [&lines](const std::string& line) {
        return lines.rend() - std::find(lines.rbegin(), lines.rend(), line) - 1;
    };
    EXPECT_EQ(lines[1], "m[ff");
    EXPECT_LT(0, at("F0"));
    EXPECT_LT(lastAt("F0"), lastAt("l[8e"));
    EXPECT_LT(lastAt("l[8e"), at("\a"));
    EXPECT_LT(at("\a"), at("U1"));
    EXPECT_LT(at("U1"), static_cast<std::ptrdiff_t>(lines.size()));
}

// A value a drive word cannot carry, or one below 0 where no value below 0 means anything (a
// speed from a drive voltage below 20 V, a ramp of the deceleration from a drive voltage of 20 V,
// the longest deceleration or an encoder of one line, a current from a drive word not read),
// stops the write before the drive gets anything, not even the preparation or the command file,
// and names the value and the inputs it is computed from. Short of that the write goes through.
TEST_F(MotorWriteTest, AValueNoDriveWordCarriesIsRefusedBeforeAnythingGoesOut) {
    using Input = korvane::MotorInput;
    constexpr auto kNoWord = txt::RefusalKind::BeyondTheField;
    constexpr auto kBelowZero = txt::RefusalKind::Plain;
    const struct {
        const char* what;
        std::function<void(Model&)> change;
        const char* name;  // the first value sent that no write carries; null: none
        int value;
        txt::RefusalKind kind;
        Input input;  // the input it is computed from that the case changed
    } cases[] = {
        {"acceleration 1 ms", [](Model& m) { m.Appli_tAcc = 1; }, "Y0", 62259, kNoWord,
         Input::Acceleration},
        // F4 = Y1 - 16 goes out before Y1.
        {"deceleration 1 ms", [](Model& m) { m.Appli_tDec = 1; }, "F4", 62243, kNoWord,
         Input::Deceleration},
        {"rated power 0.1 W", [](Model& m) { m.Motor_Pnenn = 0.0001f; }, "F6", 160016, kNoWord,
         Input::MotorPower},
        {"motor voltage 4 V", [](Model& m) { m.Motor_Unenn = 4; }, "F1", 285000, kNoWord,
         Input::MotorSpeed},
        // The current scaling, the second value of the word 0xE66 and the last one sent.
        {"drive word 0x7a 30000 at 100 A",
         [](Model& m) {
             m.DriveWord7A = 30000;
             m.Motor_Inenn = 100.0f;
             m.CurrentScale = 1;
         },
         "0xe66", 500000, kNoWord, Input::MotorCurrent},
        // The speed at the drive's voltage is (voltage - 20) x 3000 / 400.
        {"drive voltage 19 V", [](Model& m) { m.drive.TakeDriveVoltage(19); }, "F1", -7, kBelowZero,
         Input::DriveVoltage},
        {"drive voltage 0 V", [](Model& m) { m.drive.TakeDriveVoltage(0); }, "F1", -150, kBelowZero,
         Input::DriveVoltage},
        // At 20 V the speed is 0, and so is the deceleration ramp "Y1": "F4" = "Y1" - 16.
        {"drive voltage 20 V", [](Model& m) { m.drive.TakeDriveVoltage(20); }, "F4", -16,
         kBelowZero, Input::DriveVoltage},
        // The longest deceleration: "Y1" = 12.8 x 128 / 75 x 2850 / 32000 = 1.
        {"deceleration 32000 ms", [](Model& m) { m.Appli_tDec = 32000; }, "F4", -15, kBelowZero,
         Input::Deceleration},
        {"encoder of one line", [](Model& m) { m.Geber_Striche = 1; }, "F4", -16, kBelowZero,
         Input::EncoderLines},
        // "Y1" = 20 gives "F4" = 4: sent.
        {"deceleration 3000 ms", [](Model& m) { m.Appli_tDec = 3000; }, nullptr, 0, kBelowZero,
         Input::Deceleration},
        // A drive word that could not be read when the dialog opened is -1.
        {"current scale not read", [](Model& m) { m.CurrentScale = -1; }, "F0", -1, kBelowZero,
         Input::DriveCurrentScale},
        {"drive word 0x7a not read at 12 A",
         [](Model& m) {
             m.DriveWord7A = -1;
             m.Motor_Inenn = 12.0f;
         },
         "0xe66", -2, kBelowZero, Input::DriveWord7A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Renew(model, Defaults());
        c.change(model);
        ASSERT_EQ(ComputeMotorModel(model, false), 0);
        bool commandFileRun = false;
        const std::size_t linesBefore = simulated.Lines().size();
        const txt::Refusable<korvane::MotorWriteOutcome> written =
            korvane::WriteMotorModel(*drive, model, nullptr, [&] {
                commandFileRun = true;
                return true;
            });
        if (!c.name) {
            ASSERT_TRUE(written);
            EXPECT_EQ(written->failures, 0);
            EXPECT_EQ(simulated.Parameter("F1"), model.ParamF[1]);
            continue;
        }
        ASSERT_FALSE(written);
        EXPECT_EQ(written.Why(), (txt::Refusal{c.name, c.kind}));
        const std::vector<korvane::MotorModelValue> values = korvane::MotorModelValues(model);
        const korvane::MotorModelValue* refused = korvane::RefusedMotorValue(values, written.Why());
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->value, c.value);
        EXPECT_NE(std::find(refused->inputs.begin(), refused->inputs.end(), c.input),
                  refused->inputs.end());
        if (c.kind == kNoWord) {
            EXPECT_EQ(refused->inputs.front(), c.input);
        }
        EXPECT_FALSE(commandFileRun);
        EXPECT_EQ(simulated.Lines().size(), linesBefore);
    }
}

// A drive that answers a value but keeps its own (as the first pass cannot tell) is found out by
// the second pass: the value is named and neither the EEPROM stores nor the trigger follow.
TEST_F(MotorWriteTest, AValueTheDriveKeptItsOwnForIsNamedAndNothingIsStored) {
    const struct {
        const char* what;
        std::function<void(sim207x::Drive207x&)> keep;
        const char* name;
    } cases[] = {
        {"parameter Y0", [](sim207x::Drive207x& d) { d.RefuseValues("Y0"); }, "Y0"},
        {"parameter F0", [](sim207x::Drive207x& d) { d.RefuseValues("F0"); }, "F0"},
        {"word 0xe60", [](sim207x::Drive207x& d) { d.KeepWord(0xE60); }, "0xe60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulated = sim207x::Drive207x();
        c.keep(simulated);
        const std::size_t linesBefore = simulated.Lines().size();
        const txt::Refusable<korvane::MotorWriteOutcome> written =
            korvane::WriteMotorModel(*drive, model, nullptr, {});
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->prepared);
        EXPECT_EQ(written->failures, 1);
        EXPECT_EQ(written->notTaken, std::vector<std::string>{c.name});
        EXPECT_EQ(simulated.Word(0x8E), 0);
        const std::vector<std::string> lines(
            simulated.Lines().begin() + static_cast<std::ptrdiff_t>(linesBefore),
            simulated.Lines().end());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "\a"), 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "U1"), 0);
        EXPECT_NE(simulated.Word(0xEAA), 255);
    }
}

TEST_F(MotorWriteTest, AValueTheDriveDidNotTakeKeepsTheEepromAsItWas) {
    // The drive stops answering while a pass sends "F5" and answers again at "F20".
    link->OnSend = [this](const std::string& text) {
        if (text.rfind("F5\r", 0) == 0)
            simulated.SetFault(sim207x::Fault::Silent);
        if (text.rfind("F20\r", 0) == 0)
            simulated.SetFault(sim207x::Fault::None);
    };
    const txt::Refusable<korvane::MotorWriteOutcome> written =
        korvane::WriteMotorModel(*drive, model, nullptr, {});
    ASSERT_TRUE(written);
    EXPECT_EQ(written->failures, 15);  // the second pass, which decides
    std::vector<std::string> silenced;
    for (int i = 5; i < 20; ++i)
        silenced.push_back("F" + std::to_string(i));
    EXPECT_EQ(written->notTaken, silenced);
    EXPECT_EQ(simulated.Word(0x8E), 0);
    // Neither store nor the trigger: the drive's stored set stays the one it had.
    const std::vector<std::string> lines = LinesFrom("L[8e");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\a"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "U1"), 0);
    EXPECT_NE(simulated.Word(0xEAA), 255);
}

// A value the first pass could not give the drive is given by the second, which knows the drive
// holds it: the write is whole and the stores follow.
TEST_F(MotorWriteTest, TheSecondPassGivesWhatTheFirstCouldNot) {
    int sends = 0;
    link->OnSend = [&](const std::string& text) {
        if (text.rfind("F5\r", 0) == 0 && ++sends == 1)
            simulated.SetFault(sim207x::Fault::Silent);
        if (text.rfind("F6\r", 0) == 0)
            simulated.SetFault(sim207x::Fault::None);
    };
    const txt::Refusable<korvane::MotorWriteOutcome> written =
        korvane::WriteMotorModel(*drive, model, nullptr, {});
    ASSERT_TRUE(written);
    EXPECT_EQ(written->failures, 0);
    EXPECT_TRUE(written->notTaken.empty());
    EXPECT_EQ(simulated.Parameter("F5"), model.ParamF[5]);
    EXPECT_EQ(simulated.Word(0xEAA), 255);
}

// The values build on what the motor command file sets: a file that did not run through ends
// the write before the link test, with nothing of the model sent and nothing stored.
TEST_F(MotorWriteTest, ACommandFileThatDidNotRunThroughEndsTheWriteBeforeTheModel) {
    const std::size_t linesBefore = simulated.Lines().size();
    const txt::Refusable<korvane::MotorWriteOutcome> written =
        korvane::WriteMotorModel(*drive, model, nullptr, [] { return false; });
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->prepared);
    EXPECT_TRUE(written->commandFileFailed);
    EXPECT_EQ(written->failures, 1);
    const std::vector<std::string> lines(
        simulated.Lines().begin() + static_cast<std::ptrdiff_t>(linesBefore),
        simulated.Lines().end());
    for (const char* sent : {"F0", "L[8e", "U1", "\a"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), sent), 0) << sent;
    EXPECT_EQ(simulated.Parameter("F0"), 0);
}

TEST_F(MotorWriteTest, NothingIsSentWhenThePreparationFails) {
    simulated.SetFault(sim207x::Fault::Silent);
    bool commandFileRun = false;
    const txt::Refusable<korvane::MotorWriteOutcome> written =
        korvane::WriteMotorModel(*drive, model, nullptr, [&] {
            commandFileRun = true;
            return true;
        });
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->prepared);
    EXPECT_FALSE(commandFileRun);
    EXPECT_TRUE(LinesFrom("L[8e").empty());
}

}  // namespace
