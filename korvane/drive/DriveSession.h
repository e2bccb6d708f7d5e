#pragma once
// The drive session: the drive Korvane works with. The start dialog's choice (port, model,
// series, off line), the link the drive object opened, and the identity and ratings read from
// the drive or from a parameter-set file's header. The fields keep their names and read as plain
// values; they are written only through the named steps below (ReadOnlyField.h), so that no
// file has a way of its own to change a field.

#include <cstdint>
#include <optional>
#include <string>

#include "korvane/drive/ReadOnlyField.h"

namespace korvane {

// The rated voltages of the drives, in the order of the index a 208x drive's "nennspg" holds.
inline constexpr int kRatedVoltages[] = {230, 400, 440};

struct DriveSession {
    template <class T>
    using Field = ReadOnlyField<T, DriveSession>;

    // The chosen COM port: 0 off line, 1 to 6 for COM1 to COM6; -1 after a failed open.
    Field<std::int32_t> ComPortNumber{0};
    // The baud rate of the open link; -1 when no link could be opened.
    Field<std::int32_t> LinkBaudRate{0};
    // 1: 207x series (serial text protocol); 0: 208x series (through the interface device).
    Field<std::uint8_t> DriveFamily{0};
    // 1 when the start dialog's port choice was the off-line entry.
    Field<std::uint8_t> OfflineFlag{0};
    // 2070 to 2079 or 2080 to 2089; -1 unknown.
    Field<std::int32_t> ModelNumber{-1};
    // The firmware text of a 208x drive (16 characters).
    Field<std::string> FirmwareText{std::string()};
    // The drive's ratings: its rated voltage (230, 400 or 440), its rated-current code (a key of
    // the data file's model section; -1 unknown) and its rated current in A (-1 unknown).
    Field<std::int32_t> RatedVoltage{0};
    // The voltage of a 207x drive that its motor model is computed for ([Vorgaben] "QLT_Unenn",
    // the motor data dialog's drive page), in V: the 208x rating above is no part of it.
    Field<std::int32_t> DriveVoltage{0};
    Field<std::int32_t> RatedCurrentCode{-1};
    Field<float> RatedCurrent{-1.0f};
    // The scale code of the 208x frequency values (2, 4 or 8, raised by half at 14400 baud);
    // -1 until the curve window read it.
    Field<std::int32_t> FrequencyScale{-1};

    // A drive is connected: the session is on line and its link is open. Its own identity and
    // ratings, read from it, hold then; a file's header does not change them.
    bool Connected() const { return OfflineFlag == 0 && LinkBaudRate > 0; }

    // The start dialog: the series that model `model` belongs to (a model outside both series
    // leaves it); no choice made yet; the choice confirmed with OK (port 0 is off line).
    void SelectFamilyOf(int model);
    void ClearChoice();
    void Choose(int port, int model);
    // The application runs off line without a start dialog.
    void RunOffLine();
    // The link is open at `baudRate` (the drive object's link; the terminal's change of it).
    void TakeLinkBaudRate(int baudRate);
    // No link could be opened.
    void LinkFailed();
    // The curve window read the drive's frequency setting `code` (logical variable 91): 0, 1
    // and 2 give 2, 4 and 8, raised by half at 14400 baud; any other value changes nothing.
    void TakeFrequencyCode(int code);
    // The ratings read from a 208x drive at connection, typed or chosen in the motor data
    // dialog.
    void TakeRatedVoltage(int volts);
    void TakeRatedCurrentCode(int code);
    // The 207x drive voltage of the motor model, read from [Vorgaben] or typed.
    void TakeDriveVoltage(int volts);
    // What a 208x drive's rated voltage is once it took a write of step `step` of "nennspg" (0, 1
    // and 2 for 230, 400 and 440 V): the step's voltage on a model whose voltage variables convert
    // by it (ConvertsVoltage), the voltage it had on any other (whose write changes no word) and
    // for a step no write sends. The logical access takes a write so, and the parameter editor and
    // a set's transfer foresee it so before they write.
    int RatedVoltageAfterWrite(int step) const;
    // This session as its drive is rated once it took such a write: the ratings by which a value
    // written after it is converted.
    DriveSession AfterRatedVoltageWrite(int step) const;
    // The drive took such a write.
    void TakeRatedVoltageWrite(int step);
    // The rated-current code chosen for a 208x parameter-set file without a header; the rated
    // current is taken as 1.5 A per unit of the code.
    void TakeChosenRatedCurrentCode(int code);
    // The 208x parameter-set file whose ratings were taken is closed.
    void ForgetRatedCurrentCode();
    // The rated current in A found for the drive's rated-current code.
    void TakeRatedCurrent(float amperes);
    // No rated current is known for the drive's code: code and current become unknown.
    void ForgetRatedCurrent();
    // The firmware text read from a 208x drive.
    void TakeFirmwareText(std::string text);
    // The header of a parameter-set file read while no drive is connected: model, rated voltage,
    // rated-current code and baud rate as the file holds them, its rated current where it holds
    // one, and its firmware text.
    void TakeParHeader(int model, int volts, int currentCode, int baudRate,
                       std::optional<float> current, std::string firmware);
};

}  // namespace korvane
