#pragma once
// The drive object: the one link to the drive, with its communication thread. The application
// object holds it while on line; TermInstance closes and deletes it at the end. It reads and
// writes the settings record it is given.
//
// Every operation that talks to the drive returns a status (DriveStatus), or a count that is a
// status when negative (DriveResult); CommErrorText gives the text of a code. The drive object
// delegates to its text exchange, its command buffer and its logical access. All of them run
// on the window thread and wait on the clock given at construction, in fixed steps, while the
// drive answers.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "korvane/drive/CommandBufferBlocks.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/TComThread.h"
#include "korvane/drive/TextExchange.h"

namespace rt {
class EventLoop;
}

namespace korvane {

class CoreHost;
class ProgressSink;
class TSprache;
struct DriveSession;
struct TSystemSettings;

class TQLT {
  public:
    // Opens `comThread` on `settings`.Session.ComPortNumber; on success LinkBaudRate becomes the
    // thread's baud rate, else ComPortNumber and LinkBaudRate both become -1 and the object
    // stays (every later exchange fails with its own code). Waits sleep on `clock`; messages
    // and progress go to `host` (none shown without one), the object's own progress display in
    // `language`'s window.
    TQLT(TSystemSettings& settings, TSprache* language, std::unique_ptr<TComThread> comThread,
         rt::EventLoop& clock, CoreHost* host = nullptr);
    virtual ~TQLT();
    TQLT(const TQLT&) = delete;
    TQLT& operator=(const TQLT&) = delete;

    // The communication thread for `settings`.Session.DriveFamily: 208x for 0, 207x otherwise.
    static std::unique_ptr<TComThread> MakeComThread(const TSystemSettings& settings);

    // The settings record the drive object was given.
    TSystemSettings& Settings() const { return settings_; }
    // The language the drive object was given (null for stand-ins and without one): the texts
    // of the messages the transfers build from several language texts.
    TSprache* Language() const { return language_; }

    // Reads model, rated current and firmware of the drive into the settings: 0 or more on
    // success, a negative status code on failure (-34: no rated current for the drive's code in
    // the data file, -38: the code is not known for the model).
    virtual DriveResult ReadDriveIdentity();
    // Ends the communication thread and closes the port.
    virtual void Close();

    // 207x text protocol (TextExchange).
    DriveResult SendRaw(const char* bytes, int length) { return exchange_.SendRaw(bytes, length); }
    // Copies at most `size` characters of the receive text into `buffer` (size + 1 characters),
    // then empties it. Returns the length of the whole receive text.
    DriveResult FetchReceived(char* buffer, int size) {
        return exchange_.FetchReceived(buffer, size);
    }
    void SetDriveBaud(int baudRate) { exchange_.SetDriveBaud(baudRate); }
    DriveStatus QueryValue(const char* name, int* value) {
        return exchange_.QueryValue(name, value);
    }
    DriveStatus ReadWord(std::uint16_t address, int* value) {
        return exchange_.ReadWord(address, value);
    }
    DriveStatus ReadLong(std::uint16_t address, int* value) {
        return exchange_.ReadLong(address, value);
    }
    bool QueryAfterEquals(const char* text, int* value) {
        return exchange_.QueryAfterEquals(text, value);
    }
    bool QueryNumber(const char* text, int* value) { return exchange_.QueryNumber(text, value); }
    DriveStatus SendModeCommand(const char* command) { return exchange_.SendModeCommand(command); }
    DriveStatus StoreVariables() { return exchange_.StoreVariables(); }
    DriveStatus SendValue(const char* name, int value, bool verify, bool* sent = nullptr) {
        return exchange_.SendValue(name, value, verify, sent);
    }
    DriveStatus WriteMemoryWord(std::uint16_t address, int value, bool verify,
                                bool* sent = nullptr) {
        return exchange_.WriteMemoryWord(address, value, verify, sent);
    }
    bool ProbeLink() { return exchange_.ProbeLink(); }
    bool TestLink() { return exchange_.TestLink(); }
    bool ReadErrorState() { return exchange_.ReadErrorState(); }
    bool CheckMemoryWritable() { return exchange_.CheckMemoryWritable(); }
    // Sleeps on the drive object's clock (a fixed wait of a drive operation).
    void Wait(int ms) { exchange_.Sleep(ms); }
    // Link test, digital mode, control off; each failure shown (messages 901 to 903).
    DriveStatus PrepareTransfer(ProgressSink* progress);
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

    // Command buffer (207x, CommandBufferBlocks). The number of blocks (32 or 64), or a status.
    DriveResult SelectCommandBlock() { return commandBuffer_.SelectCommandBlock(); }
    // The length of block `block`'s listing (0: empty), or a status; `listing` (may be null)
    // receives it.
    DriveResult OpenCommandBlock(int block, std::string* listing) {
        return commandBuffer_.OpenCommandBlock(block, listing);
    }
    // Writes `program` (lines ended by CR, at most 256 characters) into block `block`.
    DriveStatus WriteBlockLine(int block, const std::string& program) {
        return commandBuffer_.WriteBlockLine(block, program);
    }
    DriveStatus ClearCommandBlock(int block) { return commandBuffer_.ClearCommandBlock(block); }
    DriveStatus StoreCommandBuffer() { return commandBuffer_.StoreCommandBuffer(); }
    // The drive's answer to a line sent: TextExchange::AwaitAnswer.
    std::optional<std::string> AwaitAnswer(const std::string& sent, int polls, int pollMs,
                                           int size) {
        return exchange_.AwaitAnswer(sent, polls, pollMs, size);
    }

    // Address and logical variable access (LogicalVariableAccess).
    DriveResult ReadAddress(std::uint16_t address, int* value, bool is32Bit) {
        return access_.ReadAddress(address, value, is32Bit);
    }
    DriveStatus WorkerWrite(std::uint16_t address, int value, bool is32Bit) {
        return access_.WorkerWrite(address, value, is32Bit);
    }
    DriveStatus AccessValue(int id, int dataSet, int type, void* value, bool read) {
        return access_.AccessValue(id, dataSet, type, value, read);
    }
    DriveStatus ReadLogicalBool(int id, int dataSet, std::uint8_t* value) {
        return access_.ReadLogicalBool(id, dataSet, value);
    }
    DriveStatus ReadLogicalInt(int id, int dataSet, int* value) {
        return access_.ReadLogicalInt(id, dataSet, value);
    }
    DriveStatus ReadLogicalFloat(int id, int dataSet, float* value) {
        return access_.ReadLogicalFloat(id, dataSet, value);
    }
    // 16 characters.
    DriveStatus ReadLogicalText(int id, int dataSet, char* text) {
        return access_.ReadLogicalText(id, dataSet, text);
    }
    DriveStatus WriteLogicalBool(int id, int dataSet, std::uint8_t value) {
        return access_.WriteLogicalBool(id, dataSet, value);
    }
    DriveStatus WriteLogicalInt(int id, int dataSet, int value) {
        return access_.WriteLogicalInt(id, dataSet, value);
    }
    DriveStatus WriteLogicalFloat(int id, int dataSet, float value) {
        return access_.WriteLogicalFloat(id, dataSet, value);
    }
    DriveStatus WriteLogicalText(int id, int dataSet, const char* text) {
        return access_.WriteLogicalText(id, dataSet, text);
    }
    // What a write would be refused with before any word moves (kOk: nothing so far), on the
    // drive rated as `drive` (its session, or as it will be rated when the value reaches it).
    static DriveStatus CheckLogicalWrite(int id, int dataSet, int type, const void* value,
                                         const DriveSession& drive) {
        return LogicalVariableAccess::CheckWrite(id, dataSet, type, value, drive);
    }
    // Whether the drive's variant takes the rated voltage step `value` (LogicalVariableAccess::
    // CheckRatedVoltage): it reads the config word, writes nothing.
    DriveStatus CheckRatedVoltage(int value) { return access_.CheckRatedVoltage(value); }
    // 2 with the value on success, 0 on failure.
    DriveResult ReadVariable(VariableDesignator& designator, int* value) {
        return access_.ReadVariable(designator, value);
    }
    void ReadSpecialValues() { access_.ReadSpecialValues(specialValues_); }
    // The five values ReadSpecialValues read (1 where a read failed).
    const std::array<std::int32_t, 5>& SpecialValues() const { return specialValues_; }

    static std::uint16_t DataSetAddress(std::uint16_t base, int dataSet) {
        return LogicalVariableAccess::DataSetAddress(base, dataSet);
    }

    // The communication thread (null for stand-ins); the drive object's parts were given the
    // same one at construction.
    TComThread* ComThread() const { return thread_.get(); }
    // The object's own progress display (made by the host; null without one), shown by the
    // command-buffer load.
    ProgressSink* ProgressDialog() const { return ownProgress_.get(); }
    // Where the object's messages and progress displays go; null shows nothing.
    CoreHost* Host() const { return host_; }

  protected:
    // For stand-ins of the drive object: no thread, no clock, no language.
    explicit TQLT(TSystemSettings& settings);

  private:
    TSystemSettings& settings_;
    TSprache* language_ = nullptr;
    std::unique_ptr<TComThread> thread_;
    rt::EventLoop* clock_ = nullptr;
    CoreHost* host_ = nullptr;
    std::unique_ptr<ProgressSink> ownProgress_;
    std::array<std::int32_t, 5> specialValues_ = {};
    // The low byte of the config word once the logical access has read it; -1 until then.
    int ConfigCode = -1;
    // The three parts the drive object's operations are delegated to.
    TextExchange exchange_;
    CommandBufferBlocks commandBuffer_;
    LogicalVariableAccess access_;
};

}  // namespace korvane
