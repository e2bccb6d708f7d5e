#include "korvane/drive/MotorDefaults.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <variant>

#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/SystemSettings.h"

namespace korvane {

namespace {

constexpr const char* kMotorSection = "Vorgaben";

// A whole number of the session's ratings: how the save reads it and the step that takes it
// from the file.
struct SessionRating {
    std::int32_t (*read)(const DriveSession&);
    void (DriveSession::*take)(int);
};

constexpr double kAnyWhole = std::numeric_limits<double>::infinity();
constexpr int kDialogModes[] = {2, 3, 5};
constexpr int kOffOrOn[] = {0, 1};

// One key of [Vorgaben] and the field it belongs to: a whole number, a decimal (written with
// three places) or a flag (1 or 0) of the motor data, or a whole number of the session's ratings.
// A number is taken within low ... high (single-precision limits for a decimal, as its edit
// reads them) or, where choices are given, as one of them.
struct DefaultKey {
    const char* key;
    std::variant<std::int32_t TMotorData::*, float TMotorData::*, std::uint8_t TMotorData::*,
                 SessionRating>
        field;
    // The default as the file would hold it.
    const char* fallback;
    double low = -kAnyWhole;
    double high = kAnyWhole;
    std::span<const int> choices = {};
};

const DefaultKey kDefaultKeys[] = {
    {"Motor_Unenn", &TMotorData::Motor_Unenn, "400", 1, 10000},
    {"Motor_Inenn", &TMotorData::Motor_Inenn, "0.400", 0.001f, 100.0f},
    {"Motor_Nnenn", &TMotorData::Motor_Nnenn, "3000", 1, 30000},
    {"Motor_Pnenn", &TMotorData::Motor_Pnenn, "0.300", 0.0001f, 200.0f},
    {"Motor_Mnenn", &TMotorData::Motor_Mnenn, "300", 1, 10000},
    {"Motor_Fnenn", &TMotorData::Motor_Fnenn, "50", 1, 10000},
    {"Motor_CosPhi", &TMotorData::Motor_CosPhi, "0.866", 0.001f, 1.0f},
    {"Geber_Striche", &TMotorData::Geber_Striche, "1024", 1, 32000},
    // Shown only: frequency and speed give the poles whenever the speed is not 0.
    {"Motor_Pole", &TMotorData::Motor_Pole, "2"},
    {"Motor_Neu", &TMotorData::Motor_Neu, "1", -kAnyWhole, kAnyWhole, kOffOrOn},
    {"QLT_Unenn",
     SessionRating{[](const DriveSession& drive) { return drive.DriveVoltage.Get(); },
                   &DriveSession::TakeDriveVoltage},
     "400", 0, 1000},
    // A code the data file has no entry for leaves the drive's rated current unknown.
    {"QLT_Inenn",
     SessionRating{[](const DriveSession& drive) { return drive.RatedCurrentCode.Get(); },
                   &DriveSession::TakeRatedCurrentCode},
     "4"},
    {"Appli_BusAdr", &TMotorData::Appli_BusAdr, "0", 0, 99},
    {"Appli_tAcc", &TMotorData::Appli_tAcc, "250", 1, 32000},
    {"Appli_tDec", &TMotorData::Appli_tDec, "250", 1, 32000},
    {"Appli_DialogModus", &TMotorData::Appli_DialogModus, "3", -kAnyWhole, kAnyWhole, kDialogModes},
    {"Appli_Analog", &TMotorData::Appli_Analog, "0", -kAnyWhole, kAnyWhole, kOffOrOn},
    {"Appli_ExRefPunkt", &TMotorData::Appli_ExRefPunkt, "0", -kAnyWhole, kAnyWhole, kOffOrOn},
};

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// What the key's input takes, as the refusal names it: " (2, 3, 5)", " (0 .. 99)"; nothing for
// any whole number.
std::string Takes(const DefaultKey& input) {
    std::string text;
    for (const int choice : input.choices)
        text += (text.empty() ? " (" : ", ") + std::to_string(choice);
    if (!text.empty())
        return text + ")";
    if (input.low == -kAnyWhole && input.high == kAnyWhole)
        return {};
    return " (" + Number(input.low) + " .. " + Number(input.high) + ")";
}

bool Takes(const DefaultKey& input, double value) {
    if (input.choices.empty())
        return value >= input.low && value <= input.high;
    for (const int choice : input.choices)
        if (value == choice)
            return true;
    return false;
}

// The stored text of `input` read into its field, or why not: the field is then as it was.
txt::Refusable<void> Load(const DefaultKey& input, const std::string& text,
                          TSystemSettings& settings) {
    const bool decimal = std::holds_alternative<float TMotorData::*>(input.field);
    int whole = 0;
    float real = 0.0f;
    const Reading reading = decimal ? FileFloat(text, real) : FileInt(text, whole);
    const std::string named = std::string(input.key) + "=" + text;
    if (reading == Reading::None)
        return txt::Refusal{named, txt::RefusalKind::Plain};
    if (reading == Reading::Beyond ||
        !Takes(input, decimal ? static_cast<double>(real) : static_cast<double>(whole)))
        return txt::Refusal{named + Takes(input), txt::RefusalKind::BeyondTheField};
    std::visit(
        Overloaded{[&](std::int32_t TMotorData::*field) { settings.MotorData.*field = whole; },
                   [&](const SessionRating& rating) { (settings.Session.*rating.take)(whole); },
                   [&](std::uint8_t TMotorData::*field) {
                       settings.MotorData.*field = static_cast<std::uint8_t>(whole);
                   },
                   [&](float TMotorData::*field) { settings.MotorData.*field = real; }},
        input.field);
    return {};
}

// A decimal with three places; a value other than 0 that three places would write as 0 (a rated
// power of 0.1 W, which its edit takes) gets the places that give it back.
std::string DecimalText(float value) {
    char text[64];
    for (int places = 3;; ++places) {
        std::snprintf(text, sizeof text, "%.*f", places, static_cast<double>(value));
        float read = 0.0f;
        if (value == 0.0f || places == 9 || (FileFloat(text, read) == Reading::Taken && read != 0))
            return text;
    }
}

std::string Saved(const DefaultKey& input, const TSystemSettings& settings) {
    return std::visit(Overloaded{[&](std::int32_t TMotorData::*field) {
                                     return std::to_string(settings.MotorData.*field);
                                 },
                                 [&](const SessionRating& rating) {
                                     return std::to_string(rating.read(settings.Session));
                                 },
                                 [&](std::uint8_t TMotorData::*field) {
                                     return std::string(settings.MotorData.*field ? "1" : "0");
                                 },
                                 [&](float TMotorData::*field) {
                                     return DecimalText(settings.MotorData.*field);
                                 }},
                      input.field);
}

}  // namespace

MotorInputRange MotorInputRangeOf(std::string_view key) {
    for (const DefaultKey& input : kDefaultKeys)
        if (key == input.key)
            return {input.low, input.high};
    return {};
}

std::vector<txt::Refusal> ReadMotorDefaults(TSystemSettings& settings) {
    const os::ProfileIndex file(settings.Profile.IniPath);
    std::vector<txt::Refusal> refused;
    for (const DefaultKey& input : kDefaultKeys) {
        const std::string* stored = file.Find(kMotorSection, input.key);
        const txt::Refusable<void> loaded =
            Load(input, stored ? *stored : std::string(input.fallback), settings);
        if (!loaded)
            refused.push_back(loaded.Why());
    }
    TMotorData& m = settings.MotorData;
    if (m.Motor_Nnenn != 0)
        m.Motor_Pole =
            static_cast<int>(static_cast<long long>(m.Motor_Fnenn) * 120 / m.Motor_Nnenn);
    return refused;
}

os::ProfileSave SaveMotorDefaults(const TSystemSettings& settings) {
    std::vector<os::ProfileChange> changes;
    changes.reserve(std::size(kDefaultKeys));
    for (const DefaultKey& input : kDefaultKeys)
        changes.push_back({kMotorSection, input.key, Saved(input, settings)});
    return os::WriteProfileStrings(settings.Profile.IniPath, changes);
}

}  // namespace korvane
