#pragma once
// [Vorgaben] of the settings file: the motor data dialog's inputs, kept for its next opening. One
// table holds each key with its field, its default and the values its page takes (the limits
// of its edit, or its choices); the dialog's entry checks and the load both take the limits
// from it, so a stored value is held to the rule a typed one is.
#include <string_view>
#include <vector>

#include "platform/os/ProfileFile.h"
#include "platform/text/Refusal.h"

namespace korvane {

struct TSystemSettings;

// The values an input of the motor data dialog takes, as its edit limits them.
struct MotorInputRange {
    double low = 0;
    double high = 0;
};
// The range of the [Vorgaben] key `key`, one of the inputs the dialog's edits hold (its motor
// and application pages, and "QLT_Unenn", the drive voltage of its drive page).
MotorInputRange MotorInputRangeOf(std::string_view key);

// Reads [Vorgaben] of the settings file into the motor data and, for "QLT_Unenn" and "QLT_Inenn",
// the session's ratings; the poles then follow frequency and speed when the speed is not 0.
// A missing key gives its default. A stored value is read by one strict rule (the number alone,
// as the save writes it) and taken only when its input takes it: a value that is no number,
// or that lies outside its edit's limits or its choices, leaves its field as it was and is
// refused. Each refusal's reason is the key, the stored text and what the input takes, as in
// "Appli_BusAdr=-5 (0 .. 99)", "Appli_DialogModus=7 (2, 3, 5)" or "Motor_Inenn=0,4"; its kind is
// Plain for a text that is no number and BeyondTheField for a number the input does not take.
std::vector<txt::Refusal> ReadMotorDefaults(TSystemSettings& settings);

// Writes the 18 [Vorgaben] keys as one save (os::WriteProfileStrings); the result says why they
// were not written.
os::ProfileSave SaveMotorDefaults(const TSystemSettings& settings);

}  // namespace korvane
