#pragma once
// The drive object: the one link to the drive, with its communication thread. The application
// object holds it while on line; TermInstance closes and deletes it at the end. It reads and
// writes the settings record it is given.
//
// Every operation that talks to the drive returns a status: 0 (or a positive count) for
// success, a negative code for failure; CommErrorText gives the text of a code. All of them run
// on the window thread and wait on the clock given at construction, in fixed steps, while the
// drive answers.
#include <cstdint>
#include <memory>
#include <string>

#include "korvane/core/TComThread.h"

namespace rt {
class EventLoop;
}

namespace korvane {

class CoreHost;
class ProgressSink;
class TSprache;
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

class TQLT {
  public:
    // Opens `comThread` on `settings`.ComPortNumber; on success LinkBaudRate becomes the
    // thread's baud rate, else ComPortNumber and LinkBaudRate both become -1 and the object
    // stays (every later exchange fails with its own code). Waits sleep on `clock`; messages
    // and progress go to `host` (none shown without one), the object's own progress display in
    // `language`'s window.
    TQLT(TSystemSettings& settings, TSprache* language, std::unique_ptr<TComThread> comThread,
         rt::EventLoop& clock, CoreHost* host = nullptr);
    virtual ~TQLT();
    TQLT(const TQLT&) = delete;
    TQLT& operator=(const TQLT&) = delete;

    // The communication thread for `settings`.DriveFamily: 208x for 0, 207x otherwise.
    static std::unique_ptr<TComThread> MakeComThread(const TSystemSettings& settings);

    // The settings record the drive object was given.
    TSystemSettings& Settings() const { return settings_; }

    // Reads model, rated current and firmware of the drive into the settings: 0 or more on
    // success, a negative status code on failure (-34: no rated current for the drive's code in
    // the data file, -38: the code is not known for the model).
    virtual int ReadDriveIdentity();
    // Ends the communication thread and closes the port.
    virtual void Close();

    // 207x text protocol.
    int SendRaw(const char* bytes, int length);
    // Copies at most `size` characters of the receive text into `buffer` (size + 1 characters),
    // then empties it. Returns the length of the whole receive text.
    int FetchReceived(char* buffer, int size);
    void SetDriveBaud(int baudRate);
    int QueryValue(const char* name, int* value);
    int ReadWord(std::uint16_t address, int* value);
    int ReadLong(std::uint16_t address, int* value);
    bool QueryAfterEquals(const char* text, int* value);
    bool QueryNumber(const char* text, int* value);
    int SendModeCommand(const char* command);
    int StoreVariables();
    int SendValue(const char* name, int value, bool verify);
    int WriteMemoryWord(std::uint16_t address, int value, bool verify);
    bool ProbeLink();
    bool TestLink();
    bool ReadErrorState();
    bool CheckMemoryWritable();
    // Sleeps on the drive object's clock (a fixed wait of a drive operation).
    void Wait(int ms) { Sleep(ms); }
    // Link test, digital mode, control off; each failure shown (messages 901 to 903).
    int PrepareTransfer(ProgressSink* progress);
    // The step of a transfer's preparation that failed, named by its message number.
    enum class PrepareFailure : int {
        None = 0,
        LinkTest = 901,
        DigitalMode = 902,
        ControlOff = 903
    };
    // The same steps for the command-buffer load, on the drive's own progress display with
    // `showProgress`; nothing is shown on failure, the failed step is returned.
    PrepareFailure PrepareBlockTransfer(bool showProgress);

    // Command buffer (207x). The number of blocks (32 or 64), or a status.
    int SelectCommandBlock();
    // The length of block `block`'s listing (0: empty), or a status; `listing` (may be null)
    // receives it.
    int OpenCommandBlock(int block, std::string* listing);
    // Writes `program` (lines ended by CR, at most 256 characters) into block `block`.
    int WriteBlockLine(int block, const std::string& program);
    int ClearCommandBlock(int block);
    int StoreCommandBuffer();
    // Polls every `pollMs`, up to `polls` times, for `expected` within the first `size`
    // characters of the reply: 0, else -3.
    int AwaitText(const std::string& expected, int polls, int pollMs, int size);

    // Address and logical variable access.
    int ReadAddress(std::uint16_t address, int* value, bool is32Bit);
    int WorkerWrite(std::uint16_t address, int value, bool is32Bit);
    int AccessValue(int id, int dataSet, int type, void* value, bool read);
    int ReadLogicalBool(int id, int dataSet, std::uint8_t* value);
    int ReadLogicalInt(int id, int dataSet, int* value);
    int ReadLogicalFloat(int id, int dataSet, float* value);
    int ReadLogicalText(int id, int dataSet, char* text);  // 16 characters
    int WriteLogicalBool(int id, int dataSet, std::uint8_t value);
    int WriteLogicalInt(int id, int dataSet, int value);
    int WriteLogicalFloat(int id, int dataSet, float value);
    int WriteLogicalText(int id, int dataSet, const char* text);
    // 2 with the value on success, 0 on failure.
    int ReadVariable(VariableDesignator& designator, int* value);
    void ReadSpecialValues();

    int DecodeRatedCurrent(int configCode, int* amperes) const;
    static std::uint16_t DataSetAddress(std::uint16_t base, int dataSet);
    static int CheckAccess(bool read, bool readOnly, bool typeMatches);
    int DecodeFrequency(std::uint32_t value, float* frequency) const;
    static int DecodeDirection(int word, int* direction);

    TComThread* ComThread = nullptr;
    // The object's own progress display (made by the host), shown by the command-buffer load;
    // a caller may point it at another one.
    ProgressSink* ProgressDialog = nullptr;
    // Where the object's messages and progress displays go; null shows nothing.
    CoreHost* Host() const { return host_; }
    char WorkText[300] = {};
    std::int32_t SpecialValues[5] = {};
    // The low byte of the config word once it has been read; -1 until then.
    int ConfigCode = -1;

  protected:
    // For stand-ins of the drive object: no thread, no clock, no language.
    explicit TQLT(TSystemSettings& settings);

  private:
    void Sleep(int ms);
    // Sends `text`, sleeps `waitMs` and reads at most `size` characters of the reply.
    std::string Exchange(const std::string& text, int waitMs, int size);
    // Sends a command and reads the number after `marker` in the drive's reply.
    int AskNumber(const std::string& command, char marker, int noMarkerStatus, int* value);
    int SendEchoed(const std::string& text);
    int SendConfirmed(const std::string& text, int value);
    std::string Reply(int size);
    // One 16-bit word for the logical access: 0 on success, else the device status.
    int Word(std::uint16_t address, int* value);
    int ReadRule(const LogicalVariable& variable, int dataSet, LogicalValue& value);
    int WriteRule(const LogicalVariable& variable, int dataSet, const LogicalValue& value);
    // Reads the word at `address`, hands it to `change` and writes the result back.
    template <typename Change>
    int ModifyWord(std::uint16_t address, Change change);
    int RunWorker();
    int ReadVariable207x(VariableDesignator& designator, int* value);

    TSystemSettings& settings_;
    std::unique_ptr<TComThread> thread_;
    rt::EventLoop* clock_ = nullptr;
    CoreHost* host_ = nullptr;
    std::unique_ptr<ProgressSink> ownProgress_;
};

}  // namespace korvane
