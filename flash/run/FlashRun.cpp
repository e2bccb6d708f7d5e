// The flashing sequencer: identification, compatibility check, unlock write, baud-rate ladder
// and the version poll after the transfer, one state per tick of the run's timer.
#include <algorithm>
#include <cmath>

#include "flash/run/FlashRun.h"
#include "flash/run/StatusTexts.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace flash {

namespace {

// Captions and texts of the boxes shown through the host; kNoComport serves both the connect step
// and the reopen after the transfer.
constexpr const char* kMessage = "Message";
constexpr const char* kWarning = "Warning";
constexpr const char* kNoComport = "Could not open Comport!";
constexpr const char* kReload = "Please reload file!";
// The poll after the transfer ends as unverified at the twentieth master time-out in a row;
// ReopenTick zeroes TimeoutCount before it.
constexpr std::int32_t kVersionPolls = 20;

}  // namespace

FlashRun::FlashRun(rt::EventLoop& loop, rt::TTimer& timer, FlashRunHost& host,
                   const FlashSettings& settings, FirmwareImage& image)
    : loop_(loop), timer_(timer), host_(host), settings_(settings), image_(image), master_(loop) {}

void FlashRun::StartMegaFlash() {
    StartRun(0, MegaFlashCommandRegister, state::Connect);
}

void FlashRun::StartPlcFlash() {
    if (image_.EncryptedImage)
        return;
    StartRun(1, PlcFlashCommandRegister, state::Connect);
}

void FlashRun::StartProductionFlash() {
    if (image_.EncryptedImage)
        return;
    // The run starts at its transfer and polls the version afterwards: the master needs its
    // port and the drive's address before that poll.
    master_.SetSlaveAddress(static_cast<std::uint8_t>(settings_.UnitId & 0xFF));
    master_.Attach(&port_);
    // Identification and unlock are skipped, so fastCapable_ from the last identified drive picks
    // fast or slow frames, and no unlock write goes out.
    StartRun(0, 0, state::ChooseBaud);
}

void FlashRun::StartRun(std::uint8_t plcByteOrder, std::int32_t commandRegister,
                        std::int32_t firstState) {
    sequencer_.PlcByteOrder = plcByteOrder;
    sequencer_.CommandRegister = commandRegister;
    // Blocks of 128 bytes go until BlockOffset reaches this length: a length of 200 sends the
    // blocks at 0 and 128, the second ending in the 0xFF fill.
    sequencer_.FlashLength = image_.ImageLength;
    sequencer_.RungsTried = 0;
    sequencer_.AckWaitEnd = 0;
    sequencer_.Outcome = RunOutcome::None;
    sequencer_.SequencerState = firstState;
    host_.EnableFlashMenu(false);
    // Identification steps tick every 10 ms; UnlockTick raises the interval to 1000 ms and
    // ChooseBaudTick lowers it to 1 ms.
    timer_.SetInterval(10);
    timer_.SetEnabled(true);
}

int FlashRun::ReadReference(int plainRegister) const {
    // For a 256 KB image, both identification reads and the version poll go to DspVersionRegister,
    // whatever plain register is asked for.
    return image_.DspImage ? DspVersionRegister : plainRegister;
}

std::string FlashRun::PortName() const {
    return "com" + std::to_string(settings_.ComPort);
}

// The timer is off while the box is open, since the box lets the loop run. The state is already
// Idle, so the next tick runs IdleTick, which closes the port and enables the menu.
void FlashRun::StopRun(const std::string& message, RunOutcome outcome) {
    timer_.SetEnabled(false);
    sequencer_.SequencerState = state::Idle;
    sequencer_.Outcome = outcome;
    if (!message.empty())
        host_.ShowMessage(message, kMessage, rt::MB_OK);
    timer_.SetEnabled(true);
}

// The master is cancelled before the port closes, so no request is left in flight. The outcome
// Stopped is what Stopped() checks, and it makes every wait of a transfer return false.
void FlashRun::Stop() {
    if (master_.Busy())
        master_.Cancel();
    port_.Close();
    if (Idle())
        return;
    FlashSequencer& s = sequencer_;
    timer_.SetEnabled(false);
    s.SequencerState = state::Idle;
    s.Outcome = RunOutcome::Stopped;
    s.BaudAttempt = 0;
    s.FlashBaud = 115200;
    host_.EnableFlashMenu(true);
}

void FlashRun::Tick() {
    FlashSequencer& s = sequencer_;
    ++s.TickCount;
    switch (s.SequencerState) {
        case state::Idle:
            IdleTick();
            break;
        case state::Connect:
            ConnectTick();
            break;
        case state::ReadProductId:
            ReadIdentification(s.DriveProductId, ProductIdRegister, state::ProductIdReply);
            break;
        case state::ProductIdReply:
            IdentificationReply(state::ReadVersion, ReadReference(ProductIdRegister));
            break;
        case state::ReadVersion:
            host_.ShowStatus(status::Communicating, ModeTextOf(settings_.BaudRate));
            ReadIdentification(s.DriveVersion, SoftwareVersionRegister, state::VersionReply);
            break;
        case state::VersionReply:
            IdentificationReply(state::ReadOverride, ReadReference(SoftwareVersionRegister));
            break;
        case state::ReadOverride:
            ReadOverrideTick();
            break;
        case state::OverrideReply:
            OverrideReplyTick();
            break;
        case state::NoConnection:
            host_.ShowStatus(status::NoConnection, "");
            StopRun("Could not establish communication!", RunOutcome::Refused);
            break;
        case state::Unlock:
            UnlockTick();
            break;
        case state::UnlockReply:
            UnlockReplyTick();
            break;
        case state::ChooseBaud:
            ChooseBaudTick();
            break;
        case state::FastTransfer:
            FastTransfer();
            break;
        case state::SlowTransfer:
            SlowTransfer();
            break;
        case state::FlashError:
            FlashErrorTick();
            break;
        case state::Reopen:
            ReopenTick();
            break;
        case state::PollVersion:
            PollVersionTick();
            break;
        case state::VersionPollReply:
            VersionPollTick();
            break;
        case state::FlashedOk:
            host_.ShowStatus(status::FlashedOk, s.VersionText);
            s.Outcome = RunOutcome::Flashed;
            s.SequencerState = state::Idle;
            break;
        default:
            break;
    }
}

// Runs once after a run ends. It switches the timer off, so the sequencer stays here until a Start
// method switches it on again, and it restores the first ladder attempt and 115200.
void FlashRun::IdleTick() {
    FlashSequencer& s = sequencer_;
    host_.EnableFlashMenu(true);
    timer_.SetEnabled(false);
    port_.Close();
    s.BaudAttempt = 0;
    s.FlashBaud = 115200;
}

void FlashRun::ConnectTick() {
    FlashSequencer& s = sequencer_;
    s.BaudAttempt = 0;
    s.FlashBaud = 115200;
    master_.SetTimeOut<kTimeOutMs>();
    master_.SetPollInterval<kPollIntervalMs>();
    master_.SetSlaveAddress(static_cast<std::uint8_t>(settings_.UnitId & 0xFF));
    master_.Attach(&port_);
    // Closing first lets a port left open by an earlier run be opened again in the user's mode.
    port_.Close();
    const std::string userMode = ModeTextOf(settings_.BaudRate);
    host_.ShowStatus(status::Connecting, userMode);
    if (port_.Open(PortName(), userMode)) {
        s.SequencerState = state::ReadProductId;
        return;
    }
    port_.Close();
    StopRun(kNoComport, RunOutcome::Refused);
}

void FlashRun::ReadIdentification(std::int32_t& value, int plainRegister, std::int32_t reply) {
    FlashSequencer& s = sequencer_;
    // -1 stays in the record when the read ends without a valid reply; each read starts with no
    // failed replies counted.
    value = -1;
    s.FailedReplies = 0;
    master_.ReadInputRegisters(ReadReference(plainRegister), 1);
    s.SequencerState = reply;
}

void FlashRun::ReadOverrideTick() {
    FlashSequencer& s = sequencer_;
    // The override stays -1 when the read times out or fails; only the value 3 lifts the downgrade
    // check.
    s.DowngradeOverride = -1;
    master_.ReadHoldingRegisters(DowngradeOverrideRegister, 1);
    s.SequencerState = state::OverrideReply;
}

void FlashRun::OverrideReplyTick() {
    FlashSequencer& s = sequencer_;
    // The unlock write waits for the master: it must not start a request over one still in
    // flight.
    if (master_.TimedOut()) {
        // A drive that does not answer this read is still unlocked, with its override unknown.
        s.SequencerState = state::Unlock;
    } else if (master_.Done()) {
        if (master_.Ok())
            s.DowngradeOverride = master_.ResultValues()[0];
        s.SequencerState = state::Unlock;
    }
}

void FlashRun::FlashErrorTick() {
    FlashSequencer& s = sequencer_;
    port_.Close();
    host_.ShowStatus(status::FlashError, "");
    // An outcome set earlier, such as Refused from UnlockTick, is kept.
    if (s.Outcome == RunOutcome::None)
        s.Outcome = RunOutcome::FlashError;
    s.SequencerState = state::Idle;
}

void FlashRun::PollVersionTick() {
    FlashSequencer& s = sequencer_;
    // An acknowledgement of the transfer that came now would be read as the drive's answer: the
    // first poll waits until none can come and drops what came before.
    if (s.AckWaitEnd != 0) {
        if (loop_.Now() <= s.AckWaitEnd)
            return;
        s.AckWaitEnd = 0;
        PurgeInput();
    }
    s.DriveVersion = -1;
    // Two registers: their first and second values make the version text of the reply.
    master_.ReadInputRegisters(ReadReference(SoftwareVersionRegister), 2);
    s.SequencerState = state::VersionPollReply;
}

void FlashRun::IdentificationReply(std::int32_t next, std::int32_t reference) {
    FlashSequencer& s = sequencer_;
    // A master time-out means no connection; a reply that came but failed its check is asked for
    // again below.
    if (master_.TimedOut()) {
        s.SequencerState = state::NoConnection;
        return;
    }
    if (!master_.Done())
        return;
    if (!master_.Ok()) {
        // A drive whose replies keep failing the check is no connection either.
        if (++s.FailedReplies >= kMaxFailedReplies)
            s.SequencerState = state::NoConnection;
        else
            master_.ReadInputRegisters(reference, 1);
        return;
    }
    const auto word = static_cast<std::uint16_t>(master_.ResultValues()[0]);
    // The reply after the product id read (next is ReadVersion) stores the 16-bit word as it is;
    // the version reply stores it through DriveVersionOf.
    if (next == state::ReadVersion) {
        s.DriveProductId = word;
    } else {
        s.DriveVersion = DriveVersionOf(word);
        // Drives from 3.00 on take fast frames; the flag outlives the run and serves a later
        // production run.
        fastCapable_ = s.DriveVersion >= 300;
    }
    s.SequencerState = next;
}

bool FlashRun::CheckCompatibility() {
    const FlashSequencer& s = sequencer_;
    // The expert option lets any image through, the downgrade check included.
    if (host_.Options().skipFileCheck)
        return true;
    // A 256 KB image is not held to the product id.
    if (image_.ImageProductId != s.DriveProductId && !image_.DspImage) {
        host_.ShowMessage("The file is not intended for this product.", kWarning, rt::MB_OK);
        return false;
    }
    // An image without an information block has both bounds 0, so only a drive version of 0
    // passes; a drive at 403 passes bounds of 300 and 410.
    if (s.DriveVersion < image_.ImageMinVersion || s.DriveVersion > image_.ImageMaxVersion) {
        host_.ShowMessage("The file is not compatible with the current software.", kWarning,
                          rt::MB_OK);
        return false;
    }
    if (s.DowngradeOverride == 3)
        return true;
    // For example, a drive at 404 refuses an image at 403, unless the override read 3.
    if (s.DriveVersion >= 404 && image_.ImageSoftwareVersion <= 403) {
        host_.ShowMessage(
            "This software can not be downgraded. Please use V4.04 or later versions.", kWarning,
            rt::MB_OK);
        return false;
    }
    return true;
}

void FlashRun::UnlockTick() {
    FlashSequencer& s = sequencer_;
    // The state moves to UnlockReply before the check, whose box lets the loop run; the timer is
    // off meanwhile, so no tick comes in between.
    s.SequencerState = state::UnlockReply;
    timer_.SetEnabled(false);
    if (!CheckCompatibility()) {
        s.Outcome = RunOutcome::Refused;
        s.SequencerState = state::FlashError;
    } else {
        // A container is unlocked through its own register, whatever command register the run was
        // started with.
        const int reg = image_.EncryptedImage ? EncryptedFlashCommandRegister : s.CommandRegister;
        master_.WriteSingleRegister(reg, UnlockValue(s.DriveVersion));
        timer_.SetInterval(1000);
    }
    timer_.SetEnabled(true);
}

// Decodes with the cipher of the last container load, either fully or after its check. It then
// copies FlashLength bytes to the start of ImageBuffer and zeroes them in DecodeBuffer;
// ImageDecoded keeps UnlockReplyTick from decoding again.
bool FlashRun::DecodeForSending(bool full) {
    if (!image_.Cipher)
        return false;
    const auto length = static_cast<std::uint32_t>(sequencer_.FlashLength);
    const std::span<const std::uint8_t> container(image_.ImageBuffer.data(), kContainerBytes);
    const bool ok = full ? image_.Cipher->DecodeFull(container, image_.DecodeBuffer, length)
                         : image_.Cipher->CheckAndDecode(container, image_.DecodeBuffer, length);
    if (!ok)
        return false;
    std::copy_n(image_.DecodeBuffer.begin(), length, image_.ImageBuffer.begin());
    std::fill_n(image_.DecodeBuffer.begin(), length, 0);
    image_.ImageDecoded = true;
    return true;
}

void FlashRun::UnlockReplyTick() {
    FlashSequencer& s = sequencer_;
    const bool timedOut = master_.TimedOut();
    if (timedOut) {
        s.SequencerState = state::NoConnection;
    } else if (!master_.Done()) {
        return;
    } else if (master_.Ok()) {
        timer_.SetEnabled(false);
        s.SequencerState = state::ChooseBaud;
        // An accepted unlock of a container not yet decoded decodes it now through its check; a
        // failed check ends the run asking for a reload.
        if (image_.EncryptedImage && !image_.ImageDecoded && !DecodeForSending(false))
            StopRun(kReload, RunOutcome::Refused);
        timer_.SetEnabled(true);
    } else {
        const modbuslink::MasterError error = master_.LastError();
        // A Modbus exception with code 2 is taken as a running drive and ends the run.
        if (error.fault == modbuslink::MasterFault::Exception && error.exceptionCode == 2) {
            host_.ShowStatus(status::StopInverter, "");
            StopRun("Can not Flash drive when running!", RunOutcome::Refused);
        } else if (image_.EncryptedImage && !image_.ImageDecoded) {
            // A refused unlock of an undecoded container is tried once more as a plain image. The
            // container is decoded fully and EncryptedImage is cleared, so the next Unlock writes
            // s.CommandRegister.
            if (DecodeForSending(true)) {
                image_.EncryptedImage = false;
                s.SequencerState = state::Unlock;
            } else {
                StopRun(kReload, RunOutcome::Refused);
            }
        } else {
            host_.ShowStatus(status::ReloadFile, "");
            StopRun(kReload, RunOutcome::Refused);
        }
    }
    // A drive older than 1.99 may restart into its boot loader without answering the write:
    // only then is the transfer started anyway. A refusal it did answer ends the run.
    if (timedOut && s.DriveVersion < 199)
        s.SequencerState = state::ChooseBaud;
    // Every end of the unlock wait starts the baud ladder from its first attempt.
    s.BaudAttempt = 0;
}

void FlashRun::ChooseBaudTick() {
    FlashSequencer& s = sequencer_;
    // Nothing of the master may still read from the port the transfer takes over.
    if (master_.Busy())
        master_.Cancel();
    port_.Close();
    // StartRun and each acknowledged fast block zero RungsTried; entering here more than
    // kLadderRungs times without an acknowledgement ends in FlashError.
    if (++s.RungsTried > kLadderRungs) {
        s.SequencerState = state::FlashError;
        return;
    }
    s.FlashBaud = NextLadderBaud(s.BaudAttempt);
    // FlashBaud also sets the fast transfer's line wait of 115.2 / FlashBaud seconds, which is 1
    // ms at 115200.
    s.ModeText = ModeTextOf(s.FlashBaud);
    if (!port_.Open(PortName(), s.ModeText)) {
        timer_.SetEnabled(false);
        port_.Close();
        StopRun("Could not set baudrate to" + s.ModeText, RunOutcome::Refused);
        return;
    }
    s.BlockOffset = 0;
    s.TimeoutCount = 0;
    // A 1 ms interval starts the transfer almost at once; the transfer switches the timer off
    // while it runs.
    timer_.SetInterval(1);
    // Fast frames need a drive from 3.00 and a byte order other than the PLC's. When both expert
    // options are set, alwaysFast wins because it is applied last.
    s.SequencerState =
        fastCapable_ && s.PlcByteOrder != 1 ? state::FastTransfer : state::SlowTransfer;
    const ExpertOptions options = host_.Options();
    if (options.alwaysSlow)
        s.SequencerState = state::SlowTransfer;
    if (options.alwaysFast)
        s.SequencerState = state::FastTransfer;
}

void FlashRun::ReopenTick() {
    FlashSequencer& s = sequencer_;
    port_.Close();
    // After the transfer the drive is polled in the user's mode again; TimeoutCount now counts the
    // poll's time-outs.
    if (port_.Open(PortName(), ModeTextOf(settings_.BaudRate))) {
        host_.ShowStatus(status::WaitingForRestart, "");
        s.TimeoutCount = 0;
        s.SequencerState = state::PollVersion;
        return;
    }
    // The timer is off while the box is open; FlashErrorTick then closes the port and sets
    // FlashError unless an outcome is already set.
    timer_.SetEnabled(false);
    host_.ShowMessage(kNoComport, kMessage, rt::MB_OK);
    port_.Close();
    s.SequencerState = state::FlashError;
    timer_.SetEnabled(true);
}

void FlashRun::VersionPollTick() {
    FlashSequencer& s = sequencer_;
    auto unverified = [&] {
        port_.Close();
        host_.ShowStatus(status::Unverified, "");
        s.Outcome = RunOutcome::Unverified;
        s.SequencerState = state::Idle;
    };
    if (master_.TimedOut()) {
        // A time-out sends the run back through PollVersion, up to kVersionPolls times in a row.
        if (++s.TimeoutCount < kVersionPolls)
            s.SequencerState = state::PollVersion;
        else
            unverified();
        return;
    }
    if (!master_.Done())
        return;
    // A reply that came but failed is not asked for again: the flashing is reported as unverified.
    if (!master_.Ok()) {
        unverified();
        return;
    }
    port_.Close();
    s.VersionText = VersionTextOf(static_cast<std::uint16_t>(master_.ResultValues()[0]),
                                  static_cast<std::uint16_t>(master_.ResultValues()[1]));
    s.SequencerState = state::FlashedOk;
}

void FlashRun::WaitSeconds(double seconds) {
    rt::EventLoop& loop = loop_;
    // For example, 0.01 s waits 10 ms and the line wait of 0.001 s waits 1 ms. Time spent in
    // ProcessMessages counts against the span, and 0 does only that one pass.
    const rt::Millis span = std::llround(seconds * 1000.0);
    const rt::Millis start = loop.Now();
    loop.ProcessMessages();
    const rt::Millis left = span - (loop.Now() - start);
    if (left > 0)
        loop.PumpUntil([] { return false; }, left);
    // A quitting loop returns from every wait at once: a transfer that went on would only spin.
    if (loop.QuitRequested())
        Stop();
}

}  // namespace flash
