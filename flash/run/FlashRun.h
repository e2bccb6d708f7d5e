#pragma once
// A flashing run: identification, compatibility check, unlock write, baud-rate ladder, block
// transfer and the version poll after it, one state per tick of the timer its owner gives. The
// run owns its state record, the serial port and the Modbus master; it runs on the event loop
// its owner gives, reaches no window and no process-wide loop or service, and reports status
// lines and messages through its host.

#include <cstdint>
#include <optional>
#include <string>

#include "flash/run/FirmwareImage.h"
#include "flash/run/FlashRunHost.h"
#include "flash/run/FlashSequencer.h"
#include "flash/run/FlashSettings.h"
#include "modbuslink/Comport.h"
#include "modbuslink/Modbusmaster.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/TTimer.h"

namespace flash {

// The port as the boot loader's protocol needs it: a read waits up to 250 ms for the first
// byte, and clearing the receive area keeps its first byte.
inline constexpr modbuslink::ReceiveSettings kFlashPortSettings{250, true};

class FlashRun {
  public:
    // The master's settings for the identification and unlock requests, set at connect.
    static constexpr std::int32_t kTimeOutMs = 300;
    static constexpr std::int32_t kPollIntervalMs = 10;

    // `timer` calls Tick; the run sets its interval and switches it on and off. `settings` and
    // `image` belong to the owner and must outlive the run, as must `loop` and `host`.
    FlashRun(rt::EventLoop& loop, rt::TTimer& timer, FlashRunHost& host,
             const FlashSettings& settings, FirmwareImage& image);
    FlashRun(const FlashRun&) = delete;
    FlashRun& operator=(const FlashRun&) = delete;

    // The three kinds of run; a PLC or production run of a container does not start.
    void StartMegaFlash();
    void StartPlcFlash();
    void StartProductionFlash();
    // One tick of the sequencer.
    void Tick();
    // Ends the run at once, as closing the program does: no further frame or request goes out,
    // the port is closed and the run is idle with the outcome Stopped. Between runs it only
    // closes the port.
    void Stop();
    // True when the loaded image may go into the identified drive; else its message was shown.
    bool CheckCompatibility();
    // Waits `seconds` by the monotonic clock while the event loop runs; at least one pump. A
    // loop that is asked to quit no longer waits, so the run stops then.
    void WaitSeconds(double seconds);

    const FlashSequencer& Sequencer() const { return sequencer_; }
    bool Idle() const { return sequencer_.SequencerState == state::Idle; }
    modbuslink::SerialPort& Port() { return port_; }
    modbuslink::ModbusMaster& Master() { return master_; }

  private:
    void StartRun(std::uint8_t plcByteOrder, std::int32_t commandRegister, std::int32_t firstState);
    // The run was stopped while one of its waits let the loop run.
    bool Stopped() const { return sequencer_.Outcome == RunOutcome::Stopped; }
    // The states' steps, one per tick.
    void IdleTick();
    void ConnectTick();
    // The identification reads: the product id or the software version (read into `value`,
    // unknown until `reply` has it), and the downgrade override.
    void ReadIdentification(std::int32_t& value, int plainRegister, std::int32_t reply);
    void ReadOverrideTick();
    void OverrideReplyTick();
    // Handles the reply of an identification read; `next` follows a valid reply.
    void IdentificationReply(std::int32_t next, std::int32_t reference);
    void UnlockTick();
    void UnlockReplyTick();
    void ChooseBaudTick();
    void FlashErrorTick();
    void ReopenTick();
    // The version poll after the transfer: its request, and its reply.
    void PollVersionTick();
    void VersionPollTick();
    // Ends the run at once with `outcome` after showing `message` (caption "Message").
    void StopRun(const std::string& message, RunOutcome outcome);
    // Replaces the start of ImageBuffer by the decoded container payload; false when the
    // container fails its check.
    bool DecodeForSending(bool full);
    // The transfers run inside one tick while the loop runs in their waits; a run stopped
    // meanwhile returns at once and leaves the timer off.
    void FastTransfer();
    void SlowTransfer();
    // What the fast transfer carries from block to block: whether the last block was skipped
    // (all 0xFF, not sent), whether the block now is the first one sent after skipped ones, and
    // how often that block went again.
    struct FastPass {
        bool skip = false;
        bool afterSkip = false;
        std::int32_t afterSkipRepeats = 0;
    };
    // One block of the fast transfer: built, sent (unless it is skipped) and acknowledged, or
    // given up after its wait; false when the run was stopped meanwhile.
    bool SendFastBlock(FastPass& pass);
    // Sends the fast frame in the transmit area between the waits of the line; the time it went,
    // nothing when the run was stopped meanwhile.
    std::optional<rt::Millis> SendFastFrame();
    // How long the block at `offset` waits for its acknowledgement.
    rt::Millis FastAckTimeout(std::int32_t offset) const;
    // Waits for the acknowledgement of the block at `offset` and moves on to the next block, or
    // ends the wait without it; false when the run was stopped meanwhile.
    bool AwaitFastAck(FastPass& pass, std::int32_t offset, rt::Millis ackTimeout);
    // WaitSeconds; false when the run was stopped meanwhile.
    bool WaitAndGoOn(double seconds);
    // Counts an acknowledgement time-out of the fast transfer and asks the question after the
    // tenth in a row.
    void CountFastTimeout();
    // Empties the receive area and drops what waits in the input queue before a frame goes.
    void PurgeInput();
    int ReadReference(int plainRegister) const;
    std::string PortName() const;

    rt::EventLoop& loop_;
    rt::TTimer& timer_;
    FlashRunHost& host_;
    const FlashSettings& settings_;
    FirmwareImage& image_;
    modbuslink::SerialPort port_{kFlashPortSettings};
    modbuslink::ModbusMaster master_;
    FlashSequencer sequencer_;
    // The last identified drive runs software 3.00 or later; kept between runs.
    bool fastCapable_ = false;
};

}  // namespace flash
