#pragma once
// What the status line (Label4) of the main window says during and after a flashing run, when
// the file named on the command line is missing, and when a file cannot be read. The long texts are
// shown with an empty detail line (Label8), so they may run on below it; the short ones have the
// mode, the progress, the new version, the file's name or why the file cannot be read beside them.

#include <array>

namespace flash::status {

inline constexpr const char* Connecting = "Connecting at:";
inline constexpr const char* Communicating = "Communicating: ";
inline constexpr const char* NoConnection = "No connection established";
inline constexpr const char* StopInverter = "Stop inverter before flashing";
inline constexpr const char* ReloadFile = "Please reload file";
inline constexpr const char* Sending = "Sending byte:";
inline constexpr const char* FlashError = "Flash error.";
inline constexpr const char* WaitingForRestart = "Waiting for inverter to restart.";
inline constexpr const char* FlashedOk = "Flashed OK";
inline constexpr const char* Unverified = "Flashed ok.";
inline constexpr const char* FileNotFound = "File not found:";
inline constexpr const char* CannotRead = "Can't read file:";

// Every text the status line can show.
inline constexpr std::array kAll = {Connecting, Communicating, NoConnection, StopInverter,
                                    ReloadFile, Sending,       FlashError,   WaitingForRestart,
                                    FlashedOk,  Unverified,    FileNotFound, CannotRead};

}  // namespace flash::status
