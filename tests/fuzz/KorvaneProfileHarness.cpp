// Korvane's settings file (Korvane.ini), against a reading of the file written from its format
// (ProfileReference, StrictNumber):
// - the [System] texts read at the start are the texts the file gives, whole (cut to the field);
//   saved as one save of their keys, they read back as they were;
// - a [Vorgaben] value is taken exactly when its text is a number by the strict rule (a whole
//   number for a whole field) within what its input in the settings dialog takes, and then as
//   that number; any other is refused by its key and the text the file holds for it, a number as
//   one beyond its input;
// - read and saved, [Vorgaben] opens to the same values without a refusal: saved again, its keys
//   hold the same texts.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "korvane/drive/MotorDefaults.h"
#include "korvane/drive/SettingsProfile.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/ProfileReference.h"
#include "tests/fuzz/StrictNumber.h"

namespace {

// The keys of [Vorgaben], each with the value a missing key gives, whether it holds a decimal
// (single precision), and what its input in the settings dialog takes: low ... high, or one of
// `choices` where they are given; a key without limits takes any 32-bit whole number.
constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
constexpr int kOffOrOn[] = {0, 1};
constexpr int kDialogModes[] = {2, 3, 5};
struct MotorKey {
    const char* key;
    const char* fallback;
    bool decimal = false;
    double low = kLowest;
    double high = kHighest;
    std::span<const int> choices = {};
};
constexpr MotorKey kMotorKeys[] = {
    {"Motor_Unenn", "400", false, 1, 10000},
    {"Motor_Inenn", "0.400", true, 0.001, 100.0},
    {"Motor_Nnenn", "3000", false, 1, 30000},
    {"Motor_Pnenn", "0.300", true, 0.0001, 200.0},
    {"Motor_Mnenn", "300", false, 1, 10000},
    {"Motor_Fnenn", "50", false, 1, 10000},
    {"Motor_CosPhi", "0.866", true, 0.001, 1.0},
    {"Geber_Striche", "1024", false, 1, 32000},
    {"Motor_Pole", "2"},
    {"Motor_Neu", "1", false, kLowest, kHighest, kOffOrOn},
    {"QLT_Unenn", "400", false, 0, 1000},
    {"QLT_Inenn", "4"},
    {"Appli_BusAdr", "0", false, 0, 99},
    {"Appli_tAcc", "250", false, 1, 32000},
    {"Appli_tDec", "250", false, 1, 32000},
    {"Appli_DialogModus", "3", false, kLowest, kHighest, kDialogModes},
    {"Appli_Analog", "0", false, kLowest, kHighest, kOffOrOn},
    {"Appli_ExRefPunkt", "0", false, kLowest, kHighest, kOffOrOn}};

// Whether the number `text` (a number by the strict rule) lies within what the key's input takes.
// A decimal field holds single precision: the text is that float, and so are its limits.
bool WithinInput(const MotorKey& motor, const std::string& text, double value) {
    if (motor.decimal) {
        const float real = std::strtof(text.c_str(), nullptr);
        return real >= static_cast<float>(motor.low) && real <= static_cast<float>(motor.high);
    }
    if (!motor.choices.empty())
        return std::find(motor.choices.begin(), motor.choices.end(), value) != motor.choices.end();
    return value >= motor.low && value <= motor.high;
}

fuzz::ProfileReference FileAsItIs(const std::string& ini) {
    return fuzz::ProfileReference(fuzz::ReadWholeFile(ini).value_or(""));
}

std::vector<const korvane::ProfileText*> StartTexts(const korvane::SettingsProfile& p) {
    return {&p.DataFilePath, &p.HelpPath, &p.HelpVarPath, &p.HtmlStartPage,
            &p.LstDir,       &p.TxtDir,   &p.KomDir,      &p.ParDir,
            &p.CnfDir,       &p.CfgDir,   &p.IwkDir,      &p.SystemDir};
}

std::vector<std::string> Values(const korvane::SettingsProfile& p) {
    std::vector<std::string> values;
    for (const korvane::ProfileText* text : StartTexts(p))
        values.push_back(text->Value());
    return values;
}

std::string MotorTexts(const std::string& ini) {
    const fuzz::ProfileReference file = FileAsItIs(ini);
    std::string texts;
    for (const MotorKey& motor : kMotorKeys)
        texts +=
            std::string(motor.key) + "=" + file.Value("Vorgaben", motor.key).value_or("-") + "\n";
    return texts;
}

// Checks a read of [Vorgaben] against the strict reading of the file's texts (`file`, read before
// the read) and the texts the save then wrote (`saved`): a text that is no number is refused, a
// number beyond what its key's input takes (or not whole for a whole field) is refused as beyond
// it, any other is taken as the number its text gives.
void CheckMotorDefaults(const fuzz::ProfileReference& file, const fuzz::ProfileReference& saved,
                        const std::vector<txt::Refusal>& refused) {
    std::size_t named = 0;
    for (const MotorKey& motor : kMotorKeys) {
        const std::string text = file.Value("Vorgaben", motor.key).value_or(motor.fallback);
        const std::string stored = std::string(motor.key) + "=" + text;
        const auto refusal =
            std::find_if(refused.begin(), refused.end(),
                         [&](const txt::Refusal& r) { return r.reason.starts_with(stored); });
        const std::optional<fuzz::Number> number = fuzz::StrictNumber(text, motor.decimal);
        // A whole field takes a whole number; another number is beyond it.
        const bool isNumber = number && (motor.decimal || number->whole);
        const bool takes = isNumber && WithinInput(motor, text, number->value);
        if (refusal != refused.end()) {
            FUZZ_CHECK(!takes, "the value " + stored + ", which its input takes, is refused");
            FUZZ_CHECK(!number || refusal->kind == txt::RefusalKind::BeyondTheField,
                       "the number " + stored + " is refused as no number");
            ++named;
            continue;
        }
        FUZZ_CHECK(isNumber, "the value " + stored + ", which is no " +
                                 (motor.decimal ? "number" : "whole number") + ", is taken");
        FUZZ_CHECK(takes, "the value " + stored + ", beyond what its input takes, is taken");
        if (std::string_view(motor.key) == "Motor_Pole")
            continue;  // frequency and speed give the poles
        const std::string written = saved.Value("Vorgaben", motor.key).value_or("");
        const double value = std::strtod(written.c_str(), nullptr);
        const double near = motor.decimal ? std::max(0.0006, std::fabs(number->value) * 1e-6) : 0.5;
        FUZZ_CHECK(std::fabs(value - number->value) < near,
                   "the value " + stored + " is taken as " + written);
    }
    FUZZ_CHECK(named == refused.size(), "a refusal names no stored value: " + refused[0].reason);
}

// Reads [Vorgaben] and saves it again; the texts the file then holds. Each refusal names one of
// the keys and the text the file holds for it; `refusals` counts them.
std::string ReadAndSaveMotorDefaults(const std::string& ini, std::size_t& refusals) {
    const fuzz::ProfileReference file = FileAsItIs(ini);
    korvane::TSystemSettings settings;
    settings.Profile.UseSettingsFile(ini);
    const std::vector<txt::Refusal> refused = korvane::ReadMotorDefaults(settings);
    refusals = refused.size();
    const os::ProfileSave saved = korvane::SaveMotorDefaults(settings);
    FUZZ_CHECK(static_cast<bool>(saved), "[Vorgaben] was not saved: " + saved.Reason());
    CheckMotorDefaults(file, FileAsItIs(ini), refused);
    return MotorTexts(ini);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string ini = fuzz::WriteScratchFile("Korvane.ini", fuzz::Text(data, size)).string();

    korvane::SettingsProfile read;
    read.Load(ini);
    const fuzz::ProfileReference given(fuzz::Text(data, size));
    for (const korvane::ProfileText* text : StartTexts(read))
        FUZZ_CHECK(
            text->Value() == given.Value("System", text->Key()).value_or("").substr(0, 259),
            std::string("[System] ") + text->Key() + " is read as another text: " + text->Value());
    std::vector<os::ProfileChange> changes;
    for (const korvane::ProfileText* text : StartTexts(read))
        changes.push_back(text->Change());
    const os::ProfileSave saved = os::WriteProfileStrings(ini, changes);
    // A text the file cannot hold (a CR inside it) is refused by its key, and only such a text.
    FUZZ_CHECK(!saved.error, "the [System] texts read were not saved: " + saved.Reason());
    std::vector<std::string> expected = Values(read);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const bool refused =
            std::any_of(saved.refused.begin(), saved.refused.end(),
                        [&](const os::ProfileChange& c) { return c.key == changes[i].key; });
        FUZZ_CHECK(refused == !os::IsWritableProfileValue(*changes[i].value),
                   "the save of " + changes[i].key + " was refused otherwise than its text says");
        if (refused)
            expected[i] =
                FileAsItIs(ini).Value("System", changes[i].key).value_or("").substr(0, 259);
    }
    korvane::SettingsProfile reread;
    reread.Load(ini);
    FUZZ_CHECK(Values(reread) == expected, "the [System] texts saved open as others");

    std::size_t refusals = 0;
    const std::string first = ReadAndSaveMotorDefaults(ini, refusals);
    const std::string second = ReadAndSaveMotorDefaults(ini, refusals);
    FUZZ_CHECK(refusals == 0, "[Vorgaben] as saved is refused");
    FUZZ_CHECK(second == first,
               "[Vorgaben] saved opens to other values:\n" + first + "saved again:\n" + second);
    return 0;
}
