#pragma once
// Reads a recording for the sample store in steps of a bounded amount of work, so that a window
// can show how far it is between two steps, keep its event loop running and give up. It is the
// one reader of a recording: it gives what the recording says about itself (RecordingIdentity),
// its samples and the sample count of the view.
//
// The header comes first (RecordingHeaderCheck): a file that is no recording is refused by its
// first lines, before memory for its size is taken or the rest of it is read. Then the data lines
// are read into one block of the file's size, but no more than the free memory, which the system
// backs as it is filled, each line checked as it is read (DataLineCheck); they end at the first
// line that begins with '[', or before the first damaged line: one that holds NUL bytes, is
// longer than a recording writes, or is the last one and was cut short. Data lines that go on
// when the block is full do not fit in the free memory; those of a damaged file larger than the
// free memory may end before (a few samples, then NUL bytes). What follows them is read in pieces
// for the comment (RecordingTail), which is all of it that is held, up to a damaged comment line
// (RecordingComment.h), after which nothing more is read. Then the start of every data line is
// noted for its source. So a reading holds the bytes of the header and of the data lines it takes,
// one number per sample and source and the comment, never the rest of a damaged file, and the
// samples and comment lines before a damaged line are shown with the line that was not taken named.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "platform/os/LargeMemory.h"
#include "platform/text/ReadableFile.h"
#include "platform/text/Refusal.h"
#include "pultrix/recorder/RecordingDataLines.h"
#include "pultrix/recorder/RecordingHeaderCheck.h"
#include "pultrix/recorder/RecordingTail.h"
#include "pultrix/recorder/SampleStore.h"

namespace pultrix {

class RecordingReader {
  public:
    // The work of one step: bytes of the file read, or bytes of its data lines walked.
    static constexpr std::uint64_t kStepBytes = 4 * txt::kMiB;

    // Opens the recording at `path`; `freeMemory` tells the memory a load may take (none: any).
    explicit RecordingReader(const std::string& path, FreeMemoryProbe freeMemory = {});

    // Does the next step: true while the reading goes on.
    bool Step();
    // Steps until the reading ends.
    void ReadAll();
    bool Reading() const { return outcome_ == Outcome::Reading; }
    // How far the reading is, 0 to 100.
    int PercentDone() const;

    // A file that is no recording: where and why ("line 3 is not the unit line of channel 2"),
    // the line counted from 1.
    int FaultLine() const { return header_.FaultLine(); }
    const std::string& Fault() const { return header_.Fault(); }

    // The most memory the reading held at once: the bytes it read into memory (the header, the
    // block as far as it was filled, the piece the rest is read in), the comment and the room for
    // the line starts it noted, as asked for.
    std::uint64_t PeakHeldBytes() const { return peakHeld_; }

    // Once the reading has ended: the recording read, which the reader no longer holds, or why it
    // was not, as the user reads it: the file cannot be opened ("The recording PATH cannot be
    // opened (why)."), is no recording ("The file PATH is no recording: line 3 is not ...") or
    // does not fit in the free memory.
    txt::Refusable<RecordedSamples> Take();

  private:
    enum class Phase { Header, Data, Tail, Index, Done };
    enum class Outcome { Reading, Read, Refused };

    // The bytes read and walked so far.
    std::uint64_t WorkDone() const;
    void ReadHeaderPiece();
    void ReadDataPiece(std::uint64_t budget);
    void ReadTailPiece(std::uint64_t budget);
    void IndexPiece(std::uint64_t budget);
    // The bytes read so far, in the header's buffer or the block.
    char* Bytes();
    // Gives the lines that ended in the bytes read so far (and at the end of the file the last
    // one) to TakeLine, until the data lines end; false when the file is no recording.
    bool TakeLines(bool atEnd);
    bool TakeLine(std::string_view line, std::size_t next);
    void TakeDataLine(std::string_view line, std::size_t next);
    // The data line being read, `partial` of it so far.
    void GrowDataLine(std::string_view partial, bool atEnd);
    // The data lines end at the line that starts at `at`: one that begins with '[', or a damaged
    // one, named by `damage`.
    void EndData(std::size_t at, const std::string& damage = {});
    bool DataOver() const { return tailFrom_.has_value(); }
    // Moves what the header phase read into a block of the file's size (at most the free
    // memory), or of the data lines when they have ended already.
    void StartData();
    void StartTail();
    void StartIndex();
    void Refuse(std::string reason);
    void RefuseUnread();
    void RefuseNoRecording();
    void RefuseTooLarge();
    void NoteHeld();

    std::string path_;
    txt::ReadableFile file_;
    FreeMemoryProbe freeMemory_;
    Outcome outcome_ = Outcome::Reading;
    std::string refusal_;
    Phase phase_ = Phase::Header;
    RecordingHeaderCheck header_;
    std::optional<DataLineCheck> lines_;
    std::uint64_t size_ = 0;
    std::string head_;
    os::LargeBuffer block_;
    std::uint64_t room_ = 0;     // the bytes the block takes
    std::size_t filled_ = 0;     // bytes read into the header's buffer or the block
    std::size_t lineStart_ = 0;  // where the line being read starts
    std::size_t searched_ = 0;   // how far line ends have been looked for
    int linesTaken_ = 0;         // the whole lines taken, of the header and the data
    std::size_t dataStart_ = 0;
    std::size_t dataEnd_ = 0;  // the end of the last data line taken
    std::size_t dataLines_ = 0;
    bool dataEnded_ = false;               // by a line that begins with '['
    std::optional<std::size_t> tailFrom_;  // where what follows the data lines starts
    std::size_t lastTimeAt_ = 0;           // the last time field that is not blank
    std::size_t lastTimeLength_ = 0;
    std::optional<RecordingTail> tail_;
    std::string piece_;  // what follows the data lines is read in it
    std::uint64_t tailRead_ = 0;
    std::size_t indexAt_ = 0;    // the next data line to note
    std::size_t perSource_ = 0;  // the room asked for the line starts of each source
    std::uint64_t peakHeld_ = 0;
    RecordedSamples samples_;
};

}  // namespace pultrix
