// The block transfer to the drive's boot loader: fast frames with address (blocks of 0xFF left
// out) or slow frames in order, each waiting for its acknowledgement, inside one tick of the
// run's timer.
#include <algorithm>
#include <optional>

#include "flash/run/BlockFrames.h"
#include "flash/run/FlashRun.h"
#include "flash/run/StatusTexts.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace flash {

namespace {

constexpr rt::Millis kAckTimeoutMs = 2000;
constexpr rt::Millis kSlowDspAckTimeoutMs = 500;
constexpr rt::Millis kSectorAckTimeoutMs = 10000;
constexpr rt::Millis kAfterSkipRepeatMs = 500;
constexpr std::int32_t kSectorBytes = 16384;
constexpr std::int32_t kAlwaysSentTail = 512;
constexpr std::int32_t kTimeoutsBeforeQuestion = 10;
// The first block after skipped blocks is sent again every 0.5 s; this many repetitions count
// as one time-out, so a drive that stays silent there meets the question too.
constexpr std::int32_t kAfterSkipRepeatsPerTimeout = 20;
constexpr const char* kQuestion =
    "Warning!\nFlash problems due to communication timeout.\nDo You wish to Continue?";

// How long a read in the acknowledgement wait may wait for a first byte: the port's wait, but
// after skipped blocks no longer than until the wait is over (more than 0.5 s), so that the
// block goes again then and not at the next poll.
int ReadWaitMs(bool afterSkip, rt::Millis elapsed) {
    const int portWait = kFlashPortSettings.firstByteWaitMs;
    if (!afterSkip)
        return portWait;
    const rt::Millis untilOver = kAfterSkipRepeatMs + 1 - elapsed;
    return static_cast<int>(std::clamp<rt::Millis>(untilOver, 0, portWait));
}

}  // namespace

void FlashRun::PurgeInput() {
    port_.ClearReceive();
    port_.DiscardInput();
}

void FlashRun::CountFastTimeout() {
    FlashSequencer& s = sequencer_;
    if (++s.TimeoutCount <= kTimeoutsBeforeQuestion)
        return;
    const int answer = host_.ShowMessage(kQuestion, "Warning", rt::MB_YESNO);
    // The question's box lets the loop run: the program may have been closed meanwhile.
    if (Stopped())
        return;
    if (answer == rt::IDNO)
        s.SequencerState = state::FlashError;
    s.TimeoutCount = 0;
}

bool FlashRun::WaitAndGoOn(double seconds) {
    WaitSeconds(seconds);
    return !Stopped();
}

void FlashRun::FastTransfer() {
    FlashSequencer& s = sequencer_;
    timer_.SetEnabled(false);
    s.TimeoutCount = 0;
    FastPass pass;
    while (s.SequencerState == state::FastTransfer) {
        if (!WaitAndGoOn(0) || !SendFastBlock(pass))
            return;
    }
    timer_.SetEnabled(true);
}

bool FlashRun::SendFastBlock(FastPass& pass) {
    FlashSequencer& s = sequencer_;
    const std::int32_t offset = s.BlockOffset;
    const bool previousSkipped = pass.skip;
    pass.skip = BuildFastFrame(port_.TransmitArea.data(), image_.ImageBuffer.data() + offset,
                               static_cast<std::uint8_t>(settings_.UnitId & 0xFF), offset);
    host_.ShowStatus(status::Sending, FastProgressText(offset, s.ModeText, s.TimeoutCount));
    if (offset >= s.FlashLength - kAlwaysSentTail)
        pass.skip = false;
    const bool sent = !pass.skip;
    rt::Millis sentAt = 0;
    if (sent) {
        const std::optional<rt::Millis> at = SendFastFrame();
        if (!at)
            return false;
        sentAt = *at;
    }
    // The last block of a 256 KB image goes without waiting for its acknowledgement.
    if (image_.DspImage && offset >= s.FlashLength - kBlockBytes)
        pass.skip = true;
    if (!pass.skip && previousSkipped)
        pass.afterSkip = true;
    const rt::Millis ackTimeout = FastAckTimeout(offset);
    if (sent)
        s.AckWaitEnd = sentAt + ackTimeout;
    return AwaitFastAck(pass, offset, ackTimeout);
}

std::optional<rt::Millis> FlashRun::SendFastFrame() {
    const double lineWait = 115.2 / sequencer_.FlashBaud;
    if (!WaitAndGoOn(lineWait))
        return std::nullopt;
    PurgeInput();
    const rt::Millis sentAt = loop_.Now();
    port_.Write(kFastFrameBytes);
    if (!WaitAndGoOn(lineWait))
        return std::nullopt;
    return sentAt;
}

rt::Millis FlashRun::FastAckTimeout(std::int32_t offset) const {
    if (image_.DspImage && offset > 0 && offset % kSectorBytes == 0)
        return kSectorAckTimeoutMs;  // the first block of a sector
    if (image_.DspImage && sequencer_.FlashBaud != 115200)
        return kSlowDspAckTimeoutMs;
    return kAckTimeoutMs;
}

bool FlashRun::AwaitFastAck(FastPass& pass, std::int32_t offset, rt::Millis ackTimeout) {
    FlashSequencer& s = sequencer_;
    const rt::Millis begin = loop_.Now();
    bool ended = false;
    while (!ended) {
        if (!WaitAndGoOn(0))
            return false;
        const rt::Millis elapsed = loop_.Now() - begin;
        if (pass.afterSkip && elapsed > kAfterSkipRepeatMs) {
            ended = true;
            if (++pass.afterSkipRepeats % kAfterSkipRepeatsPerTimeout == 0)
                CountFastTimeout();
        }
        if (elapsed > ackTimeout) {
            ended = true;
            if (offset == 0)
                s.SequencerState = state::ChooseBaud;
            else
                CountFastTimeout();
        }
        if (Stopped())
            return false;
        if (pass.skip) {
            ended = true;
            s.BlockOffset += kBlockBytes;
        } else if (port_.ReadAppend(ReadWaitMs(pass.afterSkip, elapsed)) == kFastAckBytes) {
            ended = true;
            pass.afterSkip = false;
            pass.afterSkipRepeats = 0;
            s.RungsTried = 0;
            s.BlockOffset += kBlockBytes;
        }
        if (s.BlockOffset >= s.FlashLength)
            s.SequencerState = state::Reopen;
    }
    return true;
}

void FlashRun::SlowTransfer() {
    FlashSequencer& s = sequencer_;
    rt::EventLoop& loop = loop_;
    timer_.SetEnabled(false);
    s.TimeoutCount = 0;
    std::uint8_t* frame = port_.TransmitArea.data();
    while (s.SequencerState == state::SlowTransfer) {
        if (!WaitAndGoOn(0))
            return;
        BuildSlowFrame(frame, image_.ImageBuffer.data() + s.BlockOffset, s.PlcByteOrder == 1);
        PurgeInput();
        s.AckWaitEnd = loop.Now() + kAckTimeoutMs;
        port_.Write(kSlowFrameBytes);
        host_.ShowStatus(status::Sending, std::to_string(s.BlockOffset));
        const rt::Millis begin = loop.Now();
        bool ended = false;
        while (!ended) {
            if (loop.Now() - begin > kAckTimeoutMs) {
                ended = true;
                if (++s.TimeoutCount > kTimeoutsBeforeQuestion)
                    s.SequencerState = state::FlashError;
            }
            if (!WaitAndGoOn(0.01))
                return;
            if (port_.ReadAppend() == kSlowAckBytes) {
                ended = true;
                s.BlockOffset += kBlockBytes;
                if (s.BlockOffset >= s.FlashLength)
                    s.SequencerState = state::Reopen;
            }
        }
    }
    timer_.SetEnabled(true);
}

}  // namespace flash
