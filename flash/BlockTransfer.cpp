// The block transfer to the drive's boot loader: fast frames with address (blocks of 0xFF left
// out) or slow frames in order, each waiting for its acknowledgement, inside one tick of Timer1.
#include "flash/BlockFrames.h"
#include "flash/StatusTexts.h"
#include "flash/Unit1.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace flash {

namespace {

// Fast frames of an image that is not a DSP image, and of a DSP image at 115200 baud, wait this
// long for their acknowledgement; any block that times out is sent again on the next pass of the
// outer loop, because BlockOffset only moves on after an acknowledgement or a skip.
constexpr rt::Millis kAckTimeoutMs = 2000;
constexpr rt::Millis kSlowDspAckTimeoutMs = 500;
constexpr rt::Millis kSectorAckTimeoutMs = 10000;
constexpr rt::Millis kAfterSkipRepeatMs = 500;
constexpr std::int32_t kSectorBytes = 16384;
// The blocks in the last 512 bytes of the image are sent even when BuildFastFrame asks for a skip.
constexpr std::int32_t kAlwaysSentTail = 512;
constexpr std::int32_t kTimeoutsBeforeQuestion = 10;
// The first block after skipped blocks is sent again every 0.5 s; this many repetitions count
// as one time-out, so a drive that stays silent there meets the question too.
constexpr std::int32_t kAfterSkipRepeatsPerTimeout = 20;
constexpr const char* kQuestion =
    "Warning!\nFlash problems due to communication timeout.\nDo You wish to Continue?";

}  // namespace

// Called before each write, so that bytes left from an earlier frame cannot be read as this
// frame's acknowledgement.
void TForm1::PurgeInput() {
    Port.ClearReceive();
    Port.DiscardInput();
}

// The question comes on the 11th counted time-out, and the count then starts again from zero
// whatever the answer. Only "No" ends the transfer, through FlashError.
void TForm1::CountFastTimeout() {
    FlashSequencer& s = Sequencer;
    if (++s.TimeoutCount <= kTimeoutsBeforeQuestion)
        return;
    if (dialogs_.MessageBox(kQuestion, "Warning", rt::MB_YESNO) == rt::IDNO)
        s.SequencerState = state::FlashError;
    s.TimeoutCount = 0;
}

// Sends blocks until the state leaves FastTransfer: Reopen when the offset passes FlashLength,
// ChooseBaud when the first block goes unanswered, and FlashError on a "No". Timer1 stays off
// meanwhile, and WaitSeconds(0) keeps the loop serving events.
void TForm1::FastTransfer() {
    FlashSequencer& s = Sequencer;
    rt::EventLoop& loop = rt::Application();
    Timer1.SetEnabled(false);
    s.TimeoutCount = 0;
    bool skip = false;
    bool previousSkipped = false;
    bool afterSkip = false;
    std::int32_t afterSkipRepeats = 0;
    std::uint8_t* frame = Port.TransmitArea.data();
    while (s.SequencerState == state::FastTransfer) {
        WaitSeconds(0);
        const std::int32_t offset = s.BlockOffset;
        previousSkipped = skip;
        skip = BuildFastFrame(frame, Image.ImageBuffer.data() + offset,
                              static_cast<std::uint8_t>(Settings.UnitId & 0xFF), offset);
        Label4.SetCaption(status::Sending);
        Label8.SetCaption(FastProgressText(offset, s.ModeText, s.TimeoutCount));
        if (offset >= s.FlashLength - kAlwaysSentTail)
            skip = false;
        const bool sent = !skip;
        rt::Millis sentAt = 0;
        if (sent) {
            // The pause before and after the write grows as the baud rate falls: 115.2 / 115200
            // gives 1 ms, and 115.2 / 9600 gives 12 ms.
            const double lineWait = 115.2 / s.FlashBaud;
            WaitSeconds(lineWait);
            PurgeInput();
            sentAt = loop.Now();
            Port.Write(kFastFrameBytes);
            WaitSeconds(lineWait);
        }
        // The last block of a 256 KB image goes without waiting for its acknowledgement.
        if (Image.DspImage && offset >= s.FlashLength - kBlockBytes)
            skip = true;
        // A sent block that follows skipped blocks is resent every 0.5 s until it is acknowledged,
        // instead of waiting out the whole time-out.
        if (!skip && previousSkipped)
            afterSkip = true;
        const bool sectorStart = Image.DspImage && offset > 0 && offset % kSectorBytes == 0;
        rt::Millis ackTimeout = kAckTimeoutMs;
        if (Image.DspImage && s.FlashBaud != 115200)
            ackTimeout = kSlowDspAckTimeoutMs;
        // The first block of each 16384-byte sector of a DSP image waits 10 s, which overrides the
        // 500 ms set for a DSP image at a slower baud rate.
        if (sectorStart)
            ackTimeout = kSectorAckTimeoutMs;
        if (sent)
            s.AckWaitEnd = sentAt + ackTimeout;

        const rt::Millis begin = loop.Now();
        bool ended = false;
        while (!ended) {
            WaitSeconds(0);
            const rt::Millis elapsed = loop.Now() - begin;
            if (afterSkip && elapsed > kAfterSkipRepeatMs) {
                ended = true;
                if (++afterSkipRepeats % kAfterSkipRepeatsPerTimeout == 0)
                    CountFastTimeout();
            }
            // A time-out on offset 0 does not count toward the question; it sends the sequencer
            // back to choosing the baud rate.
            if (elapsed > ackTimeout) {
                ended = true;
                if (offset == 0)
                    s.SequencerState = state::ChooseBaud;
                else
                    CountFastTimeout();
            }
            // A skipped block is never read for: the offset moves on within the same pass.
            if (skip) {
                ended = true;
                s.BlockOffset += kBlockBytes;
            } else if (Port.ReadAppend() == kFastAckBytes) {
                ended = true;
                afterSkip = false;
                afterSkipRepeats = 0;
                s.RungsTried = 0;
                s.BlockOffset += kBlockBytes;
            }
            if (s.BlockOffset >= s.FlashLength)
                s.SequencerState = state::Reopen;
        }
    }
    Timer1.SetEnabled(true);
}

// Sends every block in order, with no skipping. The byte order of each frame follows PlcByteOrder,
// and the port is polled every 10 ms for the acknowledgement.
void TForm1::SlowTransfer() {
    FlashSequencer& s = Sequencer;
    rt::EventLoop& loop = rt::Application();
    Timer1.SetEnabled(false);
    s.TimeoutCount = 0;
    std::uint8_t* frame = Port.TransmitArea.data();
    while (s.SequencerState == state::SlowTransfer) {
        loop.ProcessMessages();
        BuildSlowFrame(frame, Image.ImageBuffer.data() + s.BlockOffset, s.PlcByteOrder == 1);
        PurgeInput();
        s.AckWaitEnd = loop.Now() + kAckTimeoutMs;
        Port.Write(kSlowFrameBytes);
        Label4.SetCaption(status::Sending);
        Label8.SetCaption(std::to_string(s.BlockOffset));
        const rt::Millis begin = loop.Now();
        bool ended = false;
        while (!ended) {
            if (loop.Now() - begin > kAckTimeoutMs) {
                ended = true;
                // Unlike the fast transfer, the 11th time-out ends the transfer without asking the
                // user.
                if (++s.TimeoutCount > kTimeoutsBeforeQuestion)
                    s.SequencerState = state::FlashError;
            }
            WaitSeconds(0.01);
            if (Port.ReadAppend() == kSlowAckBytes) {
                ended = true;
                s.BlockOffset += kBlockBytes;
                if (s.BlockOffset >= s.FlashLength)
                    s.SequencerState = state::Reopen;
            }
        }
    }
    Timer1.SetEnabled(true);
}

}  // namespace flash
