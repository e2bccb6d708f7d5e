#pragma once
// Address access for both drive series (the 208x through the worker of the communication
// thread, the 207x by its fast read), the curve recorder's single-value read, and the logical
// variables of a 208x drive read and written through it with their decoders.
#include <array>
#include <cstdint>
#include <string>

#include "korvane/drive/DriveStatus.h"

namespace rt {
class EventLoop;
}

namespace korvane {

class TComThread;
class TextExchange;
struct DriveSession;
struct TSystemSettings;
struct LogicalValue;
struct LogicalVariable;

// A variable designator of the curve recorder: a variable name (208x) or an address text such
// as "0x1ce" (207x). A 208x name is looked up once; the id is then kept and the name cleared.
struct VariableDesignator {
    std::string text;
    int id = -1;
};

// Value types of the logical access.
enum LogicalType : int { kTypeByte = 0, kTypeInt = 1, kTypeFloat = 2, kTypeText = 3 };
inline constexpr int kLogicalTextSize = 16;

// The parts are kept in one file per concern: the entry of the logical access with its typed
// forms (LogicalVariableAccess.cpp), the table of the variables (LogicalVariableTable.cpp), their
// read rules (LogicalReadRules.cpp) and write rules (LogicalWriteRules.cpp), the decoders of
// drive codes (LogicalDecoders.cpp), the address access of both series (AddressAccess.cpp) and
// the curve recorder's read (CurveVariableRead.cpp).
class LogicalVariableAccess {
  public:
    // Works through `thread` and `exchange`, waits on `clock` (thread and clock may be null:
    // then every access fails with its status). The config word's low byte, once read, is
    // kept in `configCode` (-1 until then). The values are converted by the ratings of
    // `settings`' drive session, whose rated voltage a write of "nennspg" changes.
    LogicalVariableAccess(TSystemSettings& settings, TComThread* thread, rt::EventLoop* clock,
                          TextExchange& exchange, int& configCode);

    // Address access. 208x: kOk or kRequestFailed. 207x: the number of fields read (1 with the
    // value).
    DriveResult ReadAddress(std::uint16_t address, int* value, bool is32Bit);
    DriveStatus WorkerWrite(std::uint16_t address, int value, bool is32Bit);

    // The logical variables.
    DriveStatus AccessValue(int id, int dataSet, int type, void* value, bool read);
    DriveStatus ReadLogicalBool(int id, int dataSet, std::uint8_t* value);
    DriveStatus ReadLogicalInt(int id, int dataSet, int* value);
    DriveStatus ReadLogicalFloat(int id, int dataSet, float* value);
    DriveStatus ReadLogicalText(int id, int dataSet, char* text);  // 16 characters
    DriveStatus WriteLogicalBool(int id, int dataSet, std::uint8_t value);
    DriveStatus WriteLogicalInt(int id, int dataSet, int value);
    DriveStatus WriteLogicalFloat(int id, int dataSet, float value);
    DriveStatus WriteLogicalText(int id, int dataSet, const char* text);
    static DriveStatus CheckAccess(bool read, bool readOnly, bool typeMatches);
    // What a write of `value` (of value type `type`) to variable `id` in `dataSet` of a drive
    // rated as `drive` would be refused with before any word is read or written (kOk when
    // nothing refuses it so far): an unknown variable, a read-only one, another value type, a
    // data set other than 1, a value its words cannot hold (HeldValue), a scaling by a rated
    // current that is not above 0. A read-only variable and the set point give kReadOnly.
    static DriveStatus CheckWrite(int id, int dataSet, int type, const void* value,
                                  const DriveSession& drive);
    // Whether the drive's variant takes the rated voltage step `value` ("nennspg" 0, 1, 2): kOk,
    // kVariantRefused, kOutOfRange for another step, or the status of the read of the config
    // word, which decides it. Nothing is written.
    DriveStatus CheckRatedVoltage(int value);

    // The curve recorder's read: 2 with the value on success, 0 on failure.
    DriveResult ReadVariable(VariableDesignator& designator, int* value);
    // The five values the curve recorder scales by; each stays 1 where its read fails.
    void ReadSpecialValues(std::array<std::int32_t, 5>& values);

    // Decoders of drive codes.
    DriveStatus DecodeRatedCurrent(int configCode, int* amperes) const;
    static std::uint16_t DataSetAddress(std::uint16_t base, int dataSet);
    DriveStatus DecodeFrequency(std::uint32_t value, float* frequency) const;
    static DriveStatus DecodeDirection(int word, int* direction);

  private:
    // The value a write of `type` takes from the caller (nothing given: all 0).
    static LogicalValue Given(int type, const void* value);
    // The variable of `id` when an access of `type` (a read or a write) may be made to it in
    // `dataSet`; else the status that refuses it.
    static DriveStatus Admit(int id, int dataSet, int type, bool read,
                             const LogicalVariable*& variable);

    // Address access.
    bool Is208x() const;
    void Sleep(int ms);
    DriveStatus RunWorker();
    // One 16-bit word: kOk on success, else the device status.
    DriveStatus Word(std::uint16_t address, int* value);
    // Two words as one 32-bit value, the same way.
    DriveStatus Long(std::uint16_t address, int* value);

    // Read rules: the variable's words read and converted into `value`.
    DriveStatus ReadRule(const LogicalVariable& variable, int dataSet, LogicalValue& value);
    DriveStatus ReadFromConfigCode(const LogicalVariable& variable, LogicalValue& value) const;
    DriveStatus ReadFirmware(std::uint16_t address, LogicalValue& value);
    DriveStatus ReadFrequency(std::uint16_t address, LogicalValue& value);
    DriveStatus ReadFaultText(std::uint16_t address, LogicalValue& value);
    DriveStatus ReadRatedVoltage(std::uint16_t address, LogicalValue& value);
    DriveStatus ReadSoftwareType(std::uint16_t address, LogicalValue& value);
    DriveStatus ReadDigitalSetPoint(std::uint16_t address, LogicalValue& value);
    // Whether the motor turns, by the actual direction word.
    DriveStatus ReadTurning(bool* turning);

    // Write rules: `value` converted and written into the variable's words.
    DriveStatus WriteRule(const LogicalVariable& variable, int dataSet, const LogicalValue& value);
    // The drive's rated voltage: a value its variant takes changes the session's rated voltage,
    // by which the values written and read after it are converted.
    DriveStatus WriteRatedVoltage(std::uint16_t address, int value);
    DriveStatus WriteSoftwareType(std::uint16_t address, int value);
    // Reads the word at `address`, hands it to `change` and writes the result back.
    template <typename Change>
    DriveStatus ModifyWord(std::uint16_t address, Change change);

    // The 207x fast read of an address text such as "0x1ce" or "0x1ceL" (32 bits).
    bool ReadVariable207x(VariableDesignator& designator, int* value);

    TSystemSettings& settings_;
    TComThread* thread_;
    rt::EventLoop* clock_;
    TextExchange& exchange_;
    int& configCode_;
};

}  // namespace korvane
