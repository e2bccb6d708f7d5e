#include "pultrix/recorder/RecordingReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/text/Paths.h"
#include "pultrix/recorder/RecordingFile.h"

namespace pultrix {

namespace {

// The header is read in pieces of this size until its short lines have been checked.
constexpr std::size_t kHeaderPiece = 64 * 1024;

bool Fits(const FreeMemoryProbe& freeMemory, std::uint64_t bytes) {
    if (!freeMemory)
        return true;
    const std::optional<std::uint64_t> free = freeMemory();
    return !free || bytes <= *free;
}

// The line from `start` to `end` (a line end or the end of the text), without its line end.
std::string_view LineOf(const char* bytes, std::size_t start, std::size_t end) {
    std::size_t length = end - start;
    if (length > 0 && bytes[start + length - 1] == '\r')
        --length;
    return {bytes + start, length};
}

}  // namespace

RecordingReader::RecordingReader(const std::string& path, FreeMemoryProbe freeMemory)
    : file_(txt::FileSystemPath(path), kRecordingFiles), freeMemory_(std::move(freeMemory)) {
    if (!file_) {
        error_ = file_.Error();
        Fail(Status::CannotOpen);
        return;
    }
    size_ = file_.Size();
}

RecordingReader::Status RecordingReader::Step() {
    // Each pass does work or moves to the next phase, so a small recording is read in one step.
    for (std::uint64_t budget = kStepBytes; status_ == Status::Reading && budget > 0;) {
        const std::uint64_t before = WorkDone();
        switch (phase_) {
            case Phase::Header:
                ReadHeaderPiece();
                break;
            case Phase::Body:
                ReadBodyPiece(budget);
                break;
            case Phase::Index:
                IndexPiece(budget);
                break;
            case Phase::Done:
                return status_;
        }
        budget -= std::min(budget, std::max<std::uint64_t>(WorkDone() - before, 1));
    }
    return status_;
}

std::uint64_t RecordingReader::WorkDone() const {
    return filled_ + (phase_ == Phase::Index ? indexAt_ - dataStart_ : 0);
}

RecordingReader::Status RecordingReader::ReadAll() {
    while (Step() == Status::Reading) {
    }
    return status_;
}

int RecordingReader::PercentDone() const {
    if (size_ == 0 || phase_ == Phase::Done)
        return status_ == Status::Reading ? 0 : 100;
    // Reading the bytes is the first half of the work, noting the data lines the second.
    if (phase_ != Phase::Index)
        return static_cast<int>(50 * filled_ / size_);
    const std::size_t data = std::max<std::size_t>(dataEnd_ - dataStart_, 1);
    return 50 + static_cast<int>(50 * (indexAt_ - dataStart_) / data);
}

RecordedSamples RecordingReader::Take() {
    return std::move(samples_);
}

char* RecordingReader::Bytes() {
    return phase_ == Phase::Header ? head_.data() : block_.Data();
}

RecordingReader::Status RecordingReader::Fail(Status status) {
    status_ = status;
    head_ = {};
    block_ = {};
    samples_ = {};
    samples_.error_ = error_;
    samples_.faultLine_ = header_.FaultLine();
    samples_.fault_ = header_.Fault();
    return status_;
}

void RecordingReader::NoteHeld() {
    std::uint64_t held = head_.capacity() + block_.Size();
    for (const auto& starts : samples_.lineStarts_)
        held += starts.capacity() * sizeof(std::uint64_t);
    peakHeld_ = std::max(peakHeld_, held);
}

RecordingReader::Status RecordingReader::ReadHeaderPiece() {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kHeaderPiece, size_ - filled_));
    head_.resize(filled_ + wanted);
    NoteHeld();
    const std::size_t got = wanted == 0 ? 0 : file_.Read(head_.data() + filled_, wanted);
    filled_ += got;
    head_.resize(filled_);
    if ((error_ = file_.Error()))
        return Fail(Status::CannotOpen);
    const bool atEnd = got == 0;
    if (!TakeLines(atEnd))
        return Fail(Status::NoRecording);
    // The rest is read into a block of the file's size once the short lines are checked, or
    // the line being read is longer than they are: a heading line, which the check let grow.
    if (atEnd || !header_.InShortLines() || filled_ - lineStart_ > kLongestHeaderLine)
        return StartBody();
    return status_;
}

RecordingReader::Status RecordingReader::StartBody() {
    if (!Fits(freeMemory_, size_))
        return Fail(Status::OutOfMemory);
    try {
        block_ = os::LargeBuffer(static_cast<std::size_t>(std::max<std::uint64_t>(size_, 1)));
    } catch (const std::bad_alloc&) {
        return Fail(Status::OutOfMemory);
    }
    NoteHeld();
    std::memcpy(block_.Data(), head_.data(), filled_);
    head_ = {};
    phase_ = Phase::Body;
    return filled_ == size_ ? ReadBodyPiece(0) : status_;
}

RecordingReader::Status RecordingReader::ReadBodyPiece(std::uint64_t budget) {
    bool atEnd = filled_ >= size_;
    for (std::uint64_t read = 0; !atEnd && read < budget;) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(budget - read, size_ - filled_));
        const std::size_t got = file_.Read(block_.Data() + filled_, wanted);
        filled_ += got;
        read += got;
        // A file that shrank while it is read is taken as far as it was read.
        atEnd = got == 0 || filled_ >= size_;
    }
    if ((error_ = file_.Error()))
        return Fail(Status::CannotOpen);
    if (!TakeLines(atEnd))
        return Fail(Status::NoRecording);
    if (atEnd)
        return StartIndex();
    return status_;
}

bool RecordingReader::TakeLines(bool atEnd) {
    const char* bytes = Bytes();
    while (searched_ < filled_) {
        const void* end = std::memchr(bytes + searched_, '\n', filled_ - searched_);
        if (!end) {
            searched_ = filled_;
            break;
        }
        const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(end) - bytes);
        if (!TakeLine(LineOf(bytes, lineStart_, lineEnd), lineEnd + 1))
            return false;
        lineStart_ = searched_ = lineEnd + 1;
    }
    if (lineStart_ < filled_) {
        if (atEnd) {
            if (!TakeLine(LineOf(bytes, lineStart_, filled_), filled_))
                return false;
            lineStart_ = filled_;
        } else if (!header_.MayGrow({bytes + lineStart_, filled_ - lineStart_})) {
            return false;
        }
    }
    return !atEnd || header_.End();
}

bool RecordingReader::TakeLine(std::string_view line, std::size_t next) {
    if (!header_.Complete()) {
        if (!header_.Take(line))
            return false;
        dataStart_ = dataEnd_ = next;
        return true;
    }
    if (dataEnded_)
        return true;
    // The data lines end at the first line that begins with '['.
    if (!line.empty() && line.front() == '[') {
        dataEnded_ = true;
        return true;
    }
    ++dataLines_;
    dataEnd_ = next;
    return true;
}

RecordingReader::Status RecordingReader::StartIndex() {
    samples_.bytes_ = std::move(block_);
    samples_.size_ = filled_;
    phase_ = Phase::Index;
    indexAt_ = dataStart_;
    // Each source present in the header gets one line per sample; room for them is asked for at
    // once.
    const auto sources = static_cast<std::size_t>(header_.SourcesPerSample());
    perSource_ = sources == 0 ? 0 : dataLines_ / sources + 1;
    if (!Fits(freeMemory_, std::uint64_t{perSource_} * sources * sizeof(std::uint64_t)))
        return Fail(Status::OutOfMemory);
    return status_;
}

RecordingReader::Status RecordingReader::IndexPiece(std::uint64_t budget) {
    const std::string_view text = samples_.Text();
    try {
        for (const std::size_t until = indexAt_ + budget;
             indexAt_ < dataEnd_ && indexAt_ < until;) {
            const std::size_t start = indexAt_;
            LineWalk walk(text, start);
            std::string_view line;
            walk.Next(line);
            indexAt_ = walk.Offset();
            const int index = SampleStore::SourceIndex(RecordFieldView(line, 2));
            if (index < 0)
                continue;
            auto& starts = samples_.lineStarts_[static_cast<std::size_t>(index)];
            if (starts.capacity() == 0) {
                starts.reserve(perSource_);
                NoteHeld();
            }
            starts.push_back(start);
        }
    } catch (const std::bad_alloc&) {
        return Fail(Status::OutOfMemory);
    }
    if (indexAt_ < dataEnd_)
        return status_;
    NoteHeld();
    const int sources = header_.SourcesPerSample();
    samples_.loadedCount_ = sources == 0 ? 0 : static_cast<int>(dataLines_ / sources);
    phase_ = Phase::Done;
    status_ = Status::Read;
    return status_;
}

}  // namespace pultrix
