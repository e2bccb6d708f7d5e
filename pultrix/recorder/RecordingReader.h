#pragma once
// Reads a recording for the sample store in steps of a bounded amount of work, so that a window
// can show how far it is between two steps, keep its event loop running and give up.
//
// The header comes first (RecordingHeaderCheck): a file that is no recording is refused by its
// first lines, before memory for its size is taken or the rest of it is read. Then the whole
// file is read into one block of its size and each data line is found; then the start of every
// data line is noted for its source. So a recording takes the memory of its bytes and of one
// number per sample and source, and what a reader holds at once never goes beyond that.

#include <cstdint>
#include <string>
#include <system_error>

#include "platform/os/LargeMemory.h"
#include "platform/text/ReadableFile.h"
#include "pultrix/recorder/RecordingHeaderCheck.h"
#include "pultrix/recorder/SampleStore.h"

namespace pultrix {

class RecordingReader {
  public:
    using Status = RecordedSamples::Status;

    // The work of one step: bytes of the file read, or bytes of its data lines walked.
    static constexpr std::uint64_t kStepBytes = 4 * txt::kMiB;

    // Opens the recording at `path`; `freeMemory` tells the memory a load may take (none: any).
    explicit RecordingReader(const std::string& path, FreeMemoryProbe freeMemory = {});

    // Does the next step; the status after it. Reading until the recording is read or refused.
    Status Step();
    // Steps until the recording is read or refused.
    Status ReadAll();
    Status State() const { return status_; }
    // How far the reading is, 0 to 100.
    int PercentDone() const;

    // CannotOpen: why the file could not be opened or read.
    std::error_code Error() const { return error_; }
    // NoRecording: where and why the file is no recording ("line 3 is not the unit line of
    // channel 2"), the line counted from 1.
    int FaultLine() const { return header_.FaultLine(); }
    const std::string& Fault() const { return header_.Fault(); }

    // The most memory the reading held at once: the bytes it read the file into and the room for
    // the line starts it noted, as asked for.
    std::uint64_t PeakHeldBytes() const { return peakHeld_; }

    // The recording read (Read), which the reader no longer holds.
    RecordedSamples Take();

  private:
    enum class Phase { Header, Body, Index, Done };

    // The bytes read and walked so far.
    std::uint64_t WorkDone() const;
    Status ReadHeaderPiece();
    Status ReadBodyPiece(std::uint64_t budget);
    Status IndexPiece(std::uint64_t budget);
    // The bytes read so far, in the header's buffer or the block of the file's size.
    char* Bytes();
    // Gives the lines that ended in the bytes read so far (and at the end of the file the last
    // one) to TakeLine; false when the file is no recording.
    bool TakeLines(bool atEnd);
    bool TakeLine(std::string_view line, std::size_t next);
    // Moves what the header phase read into a block of the file's size.
    Status StartBody();
    Status StartIndex();
    Status Fail(Status status);
    void NoteHeld();

    txt::ReadableFile file_;
    FreeMemoryProbe freeMemory_;
    Status status_ = Status::Reading;
    Phase phase_ = Phase::Header;
    std::error_code error_;
    RecordingHeaderCheck header_;
    std::uint64_t size_ = 0;
    std::string head_;
    os::LargeBuffer block_;
    std::size_t filled_ = 0;     // bytes read
    std::size_t lineStart_ = 0;  // where the line being read starts
    std::size_t searched_ = 0;   // how far line ends have been looked for
    std::size_t dataStart_ = 0;
    std::size_t dataEnd_ = 0;  // the end of the data lines: a line with '[' or the end of the file
    bool dataEnded_ = false;
    std::size_t dataLines_ = 0;
    std::size_t indexAt_ = 0;    // the next data line to note
    std::size_t perSource_ = 0;  // the room asked for the line starts of each source
    std::uint64_t peakHeld_ = 0;
    RecordedSamples samples_;
};

}  // namespace pultrix
