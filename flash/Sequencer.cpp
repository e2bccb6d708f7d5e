// The flashing sequencer: identification, compatibility check, unlock write, baud-rate ladder
// and the version poll after the transfer, one state per tick of Timer1.
#include <algorithm>
#include <cmath>

#include "flash/StatusTexts.h"
#include "flash/Unit1.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace flash {

namespace {

constexpr const char* kMessage = "Message";
constexpr const char* kWarning = "Warning";
constexpr const char* kNoComport = "Could not open Comport!";
constexpr const char* kReload = "Please reload file!";
// Timed-out version polls allowed after the transfer before the run ends unverified.
constexpr std::int32_t kVersionPolls = 20;

}  // namespace

// Starts at Connect with byte order 0; CheckCompatibility and the unlock write run before the
// transfer.
void TForm1::MegaFlash1Click() {
    StartRun(0, MegaFlashCommandRegister, state::Connect);
}

// Byte order 1 makes ChooseBaudTick pick the slow transfer unless the always-fast tick is set.
void TForm1::FlashPLC1Click() {
    if (Image.EncryptedImage)
        return;
    StartRun(1, PlcFlashCommandRegister, state::Connect);
}

// Encrypted images are refused because this run never reaches the unlock reply, where they are
// decoded.
void TForm1::FlashProduction1Click() {
    if (Image.EncryptedImage)
        return;
    // The run starts at its transfer and polls the version afterwards: the master needs its
    // port and the drive's address before that poll.
    Master.SetSlaveAddress(static_cast<std::uint8_t>(Settings.UnitId & 0xFF));
    Master.Attach(&Port);
    // No identification, compatibility check or unlock write: the run goes straight to the baud
    // ladder with command register 0.
    StartRun(0, 0, state::ChooseBaud);
}

// Resets the per-run fields; the Flash menu stays disabled until the Idle state enables it again.
void TForm1::StartRun(std::uint8_t plcByteOrder, std::int32_t commandRegister,
                      std::int32_t firstState) {
    Sequencer.PlcByteOrder = plcByteOrder;
    Sequencer.CommandRegister = commandRegister;
    Sequencer.FlashLength = Image.ImageLength;
    Sequencer.RungsTried = 0;
    Sequencer.AckWaitEnd = 0;
    Sequencer.Outcome = RunOutcome::None;
    Sequencer.SequencerState = firstState;
    Flash1.SetEnabled(false);
    Timer1.SetInterval(10);
    Timer1.SetEnabled(true);
}

// For a DSP image every identification read goes to DspVersionRegister, whatever register was
// asked.
int TForm1::ReadReference(int plainRegister) const {
    return Image.DspImage ? DspVersionRegister : plainRegister;
}

// The timer is off while the modal box is shown so no tick runs under it; the next tick after the
// box finds Idle and cleans up.
void TForm1::StopRun(const std::string& message, RunOutcome outcome) {
    Timer1.SetEnabled(false);
    Sequencer.SequencerState = state::Idle;
    Sequencer.Outcome = outcome;
    if (!message.empty())
        dialogs_.MessageBox(message, kMessage, rt::MB_OK);
    Timer1.SetEnabled(true);
}

// Each tick runs one step of the current state; a state that waits for the master simply returns
// until the master is done or timed out.
void TForm1::Timer1Timer() {
    FlashSequencer& s = Sequencer;
    ++s.TickCount;
    switch (s.SequencerState) {
        // Idle turns the timer off, so a run ends at the first tick after any state sets it.
        case state::Idle:
            Flash1.SetEnabled(true);
            Timer1.SetEnabled(false);
            Port.Close();
            s.BaudAttempt = 0;
            s.FlashBaud = 115200;
            break;
        case state::Connect:
            ConnectTick();
            break;
        case state::ReadProductId:
            // -1 marks a value the drive has not yet given.
            s.DriveProductId = -1;
            s.FailedReplies = 0;
            Master.ReadInputRegisters(ReadReference(ProductIdRegister), 1);
            s.SequencerState = state::ProductIdReply;
            break;
        case state::ProductIdReply:
            IdentificationReply(state::ReadVersion, ReadReference(ProductIdRegister));
            break;
        case state::ReadVersion:
            Label4.SetCaption(status::Communicating);
            Label8.SetCaption(ModeTextOf(Settings.BaudRate));
            s.DriveVersion = -1;
            s.FailedReplies = 0;
            Master.ReadInputRegisters(ReadReference(SoftwareVersionRegister), 1);
            s.SequencerState = state::VersionReply;
            break;
        case state::VersionReply:
            IdentificationReply(state::ReadOverride, ReadReference(SoftwareVersionRegister));
            break;
        case state::ReadOverride:
            s.DowngradeOverride = -1;
            Master.ReadHoldingRegisters(DowngradeOverrideRegister, 1);
            s.SequencerState = state::OverrideReply;
            break;
        case state::OverrideReply:
            // The unlock write waits for the master: it must not start a request over one
            // still in flight.
            if (Master.TimedOut()) {
                // A drive that does not answer this read is not refused: the override stays -1 and
                // only the downgrade check depends on it.
                s.SequencerState = state::Unlock;
            } else if (Master.Done()) {
                if (Master.Ok())
                    s.DowngradeOverride = Master.ResultValues[0];
                s.SequencerState = state::Unlock;
            }
            break;
        case state::NoConnection:
            Label4.SetCaption(status::NoConnection);
            Label8.SetCaption("");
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
            Port.Close();
            Label4.SetCaption(status::FlashError);
            Label8.SetCaption("");
            // A Refused outcome set before this state is kept; only a run with no outcome yet is
            // counted as a flash error.
            if (s.Outcome == RunOutcome::None)
                s.Outcome = RunOutcome::FlashError;
            s.SequencerState = state::Idle;
            break;
        case state::Reopen:
            ReopenTick();
            break;
        case state::PollVersion:
            // An acknowledgement of the transfer that came now would be read as the drive's
            // answer: the first poll waits until none can come and drops what came before.
            if (s.AckWaitEnd != 0) {
                // Now is compared in the event loop's milliseconds; until AckWaitEnd passes, the
                // tick does nothing.
                if (rt::Application().Now() <= s.AckWaitEnd)
                    break;
                s.AckWaitEnd = 0;
                PurgeInput();
            }
            s.DriveVersion = -1;
            // Two registers: the version text is built from both words.
            Master.ReadInputRegisters(ReadReference(SoftwareVersionRegister), 2);
            s.SequencerState = state::VersionPollReply;
            break;
        case state::VersionPollReply:
            VersionPollTick();
            break;
        case state::FlashedOk:
            Label4.SetCaption(status::FlashedOk);
            Label8.SetCaption(s.VersionText);
            s.Outcome = RunOutcome::Flashed;
            s.SequencerState = state::Idle;
            break;
        default:
            break;
    }
}

// Connects at the user's baud rate, with the master's timeout and poll interval reset for
// identification; a port that cannot be opened ends the run as refused.
void TForm1::ConnectTick() {
    FlashSequencer& s = Sequencer;
    s.BaudAttempt = 0;
    s.FlashBaud = 115200;
    Master.TimeOut = 300;
    Master.PollInterval = 10;
    Master.SetSlaveAddress(static_cast<std::uint8_t>(Settings.UnitId & 0xFF));
    Master.Attach(&Port);
    Port.Close();
    const std::string userMode = ModeTextOf(Settings.BaudRate);
    Label4.SetCaption(status::Connecting);
    Label8.SetCaption(userMode);
    if (Port.Open("com" + std::to_string(Settings.ComPort), userMode)) {
        s.SequencerState = state::ReadProductId;
        return;
    }
    Port.Close();
    StopRun(kNoComport, RunOutcome::Refused);
}

// A timeout means no connection. A reply that fails its check is asked again until
// kMaxFailedReplies failures. A good word goes to the product id or the version, chosen by the
// next state.
void TForm1::IdentificationReply(std::int32_t next, std::int32_t reference) {
    FlashSequencer& s = Sequencer;
    if (Master.TimedOut()) {
        s.SequencerState = state::NoConnection;
        return;
    }
    if (!Master.Done())
        return;
    if (!Master.Ok()) {
        // A drive whose replies keep failing the check is no connection either.
        if (++s.FailedReplies >= kMaxFailedReplies)
            s.SequencerState = state::NoConnection;
        else
            Master.ReadInputRegisters(reference, 1);
        return;
    }
    const auto word = static_cast<std::uint16_t>(Master.ResultValues[0]);
    if (next == state::ReadVersion) {
        s.DriveProductId = word;
    } else {
        s.DriveVersion = DriveVersionOf(word);
        // Drive version 300 or more makes the fast transfer the default in ChooseBaudTick.
        FastCapable = s.DriveVersion >= 300;
    }
    s.SequencerState = next;
}

// The skip tick bypasses every check. The product id is not compared for DSP images, and the
// version range is inclusive. Override value 3 lifts only the downgrade rule: a drive at 405 given
// an image of 4.03 (403) is refused unless it reports 3.
bool TForm1::CheckCompatibility() {
    const FlashSequencer& s = Sequencer;
    if (SkipFlashFileCheck1.Checked())
        return true;
    if (Image.ImageProductId != s.DriveProductId && !Image.DspImage) {
        dialogs_.MessageBox("The file is not intended for this product.", kWarning, rt::MB_OK);
        return false;
    }
    if (s.DriveVersion < Image.ImageMinVersion || s.DriveVersion > Image.ImageMaxVersion) {
        dialogs_.MessageBox("The file is not compatible with the current software.", kWarning,
                            rt::MB_OK);
        return false;
    }
    if (s.DowngradeOverride == 3)
        return true;
    if (s.DriveVersion >= 404 && Image.ImageSoftwareVersion <= 403) {
        dialogs_.MessageBox(
            "This software can not be downgraded. Please use V4.04 or later versions.", kWarning,
            rt::MB_OK);
        return false;
    }
    return true;
}

// The timer is stopped while the checks may show a box. A refusal goes through FlashError, which
// keeps the Refused outcome. The one-second interval paces the wait for the write's reply.
void TForm1::UnlockTick() {
    FlashSequencer& s = Sequencer;
    s.SequencerState = state::UnlockReply;
    Timer1.SetEnabled(false);
    if (!CheckCompatibility()) {
        s.Outcome = RunOutcome::Refused;
        s.SequencerState = state::FlashError;
    } else {
        // An image that is still encrypted is sent to EncryptedFlashCommandRegister; after a full
        // decode it uses the run's own register.
        const int reg = Image.EncryptedImage ? EncryptedFlashCommandRegister : s.CommandRegister;
        Master.WriteSingleRegister(reg, UnlockValue(s.DriveVersion));
        Timer1.SetInterval(1000);
    }
    Timer1.SetEnabled(true);
}

// Decodes FlashLength bytes from the container in the buffer and copies them over its start, then
// wipes the decode buffer. full selects DecodeFull, otherwise CheckAndDecode; ImageDecoded keeps a
// second decode from running on bytes already plain.
bool TForm1::DecodeForSending(bool full) {
    if (!Image.Cipher)
        return false;
    const auto length = static_cast<std::uint32_t>(Sequencer.FlashLength);
    const std::span<const std::uint8_t> container(Image.ImageBuffer.data(), kContainerBytes);
    const bool ok = full ? Image.Cipher->DecodeFull(container, Image.DecodeBuffer, length)
                         : Image.Cipher->CheckAndDecode(container, Image.DecodeBuffer, length);
    if (!ok)
        return false;
    std::copy_n(Image.DecodeBuffer.begin(), length, Image.ImageBuffer.begin());
    std::fill_n(Image.DecodeBuffer.begin(), length, 0);
    Image.ImageDecoded = true;
    return true;
}

// An accepted write leads to the baud ladder. Exception code 2 means the drive is running. Any
// other refusal of an encrypted image decodes it fully and repeats the unlock as a plain image;
// otherwise the file must be reloaded.
void TForm1::UnlockReplyTick() {
    FlashSequencer& s = Sequencer;
    const bool timedOut = Master.TimedOut();
    if (timedOut) {
        s.SequencerState = state::NoConnection;
    } else if (!Master.Done()) {
        return;
    } else if (Master.Ok()) {
        Timer1.SetEnabled(false);
        s.SequencerState = state::ChooseBaud;
        if (Image.EncryptedImage && !Image.ImageDecoded && !DecodeForSending(false))
            StopRun(kReload, RunOutcome::Refused);
        Timer1.SetEnabled(true);
    } else {
        const modbuslink::MasterError error = Master.LastError();
        if (error.fault == modbuslink::MasterFault::Exception && error.exceptionCode == 2) {
            Label4.SetCaption(status::StopInverter);
            Label8.SetCaption("");
            StopRun("Can not Flash drive when running!", RunOutcome::Refused);
        } else if (Image.EncryptedImage && !Image.ImageDecoded) {
            if (DecodeForSending(true)) {
                Image.EncryptedImage = false;
                s.SequencerState = state::Unlock;
            } else {
                StopRun(kReload, RunOutcome::Refused);
            }
        } else {
            Label4.SetCaption(status::ReloadFile);
            Label8.SetCaption("");
            StopRun(kReload, RunOutcome::Refused);
        }
    }
    // A drive older than 1.99 may restart into its boot loader without answering the write:
    // only then is the transfer started anyway. A refusal it did answer ends the run.
    if (timedOut && s.DriveVersion < 199)
        s.SequencerState = state::ChooseBaud;
    // Every path restarts the baud ladder from its first attempt.
    s.BaudAttempt = 0;
}

// RungsTried counts ladder steps since StartRun; one past kLadderRungs ends the run as a flash
// error.
void TForm1::ChooseBaudTick() {
    FlashSequencer& s = Sequencer;
    // Nothing of the master may still read from the port the transfer takes over.
    if (Master.Busy())
        Master.Cancel();
    Port.Close();
    if (++s.RungsTried > kLadderRungs) {
        s.SequencerState = state::FlashError;
        return;
    }
    s.FlashBaud = NextLadderBaud(s.BaudAttempt);
    s.ModeText = ModeTextOf(s.FlashBaud);
    if (!Port.Open("com" + std::to_string(Settings.ComPort), s.ModeText)) {
        Timer1.SetEnabled(false);
        Port.Close();
        StopRun("Could not set baudrate to" + s.ModeText, RunOutcome::Refused);
        return;
    }
    s.BlockOffset = 0;
    s.TimeoutCount = 0;
    // One-millisecond ticks for the transfer states.
    Timer1.SetInterval(1);
    s.SequencerState =
        FastCapable && s.PlcByteOrder != 1 ? state::FastTransfer : state::SlowTransfer;
    if (AlwaysFlashSlow1.Checked())
        s.SequencerState = state::SlowTransfer;
    // Fast is tested last, so if both ticks are set (the command line can set both) the fast
    // transfer is used.
    if (AlwaysFlashFast1.Checked())
        s.SequencerState = state::FastTransfer;
}

// The transfer ends at a different baud rate; the version poll needs the user's rate again. A port
// that cannot be reopened ends as a flash error.
void TForm1::ReopenTick() {
    FlashSequencer& s = Sequencer;
    Port.Close();
    if (Port.Open("com" + std::to_string(Settings.ComPort), ModeTextOf(Settings.BaudRate))) {
        Label4.SetCaption(status::WaitingForRestart);
        Label8.SetCaption("");
        s.TimeoutCount = 0;
        s.SequencerState = state::PollVersion;
        return;
    }
    Timer1.SetEnabled(false);
    dialogs_.MessageBox(kNoComport, kMessage, rt::MB_OK);
    Port.Close();
    s.SequencerState = state::FlashError;
    Timer1.SetEnabled(true);
}

// Each timeout repeats the poll; the 20th timeout, or any reply that fails its check, ends the run
// unverified with the port closed.
void TForm1::VersionPollTick() {
    FlashSequencer& s = Sequencer;
    auto unverified = [&] {
        Port.Close();
        Label4.SetCaption(status::Unverified);
        Label8.SetCaption("");
        s.Outcome = RunOutcome::Unverified;
        s.SequencerState = state::Idle;
    };
    if (Master.TimedOut()) {
        if (++s.TimeoutCount < kVersionPolls)
            s.SequencerState = state::PollVersion;
        else
            unverified();
        return;
    }
    if (!Master.Done())
        return;
    if (!Master.Ok()) {
        unverified();
        return;
    }
    Port.Close();
    s.VersionText = VersionTextOf(static_cast<std::uint16_t>(Master.ResultValues[0]),
                                  static_cast<std::uint16_t>(Master.ResultValues[1]));
    s.SequencerState = state::FlashedOk;
}

// Rounds to milliseconds (0.25 s gives 250), handles pending messages once, then pumps the time
// still left; the predicate never ends the pump early, and nothing is pumped if the first pass
// used the whole span.
void TForm1::WaitSeconds(double seconds) {
    rt::EventLoop& loop = rt::Application();
    const rt::Millis span = std::llround(seconds * 1000.0);
    const rt::Millis start = loop.Now();
    loop.ProcessMessages();
    const rt::Millis left = span - (loop.Now() - start);
    if (left > 0)
        loop.PumpUntil([] { return false; }, left);
}

}  // namespace flash
