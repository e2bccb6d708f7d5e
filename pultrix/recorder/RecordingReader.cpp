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
// What follows the data lines is read in pieces of this size.
constexpr std::size_t kTailPiece = 1024 * 1024;

std::optional<std::uint64_t> FreeBytes(const FreeMemoryProbe& freeMemory) {
    return freeMemory ? freeMemory() : std::nullopt;
}

bool Fits(const FreeMemoryProbe& freeMemory, std::uint64_t bytes) {
    const std::optional<std::uint64_t> free = FreeBytes(freeMemory);
    return !free || bytes <= *free;
}

// The line from `start` to `end` (a line end or the end of the text), without its line end.
std::string_view LineOf(const char* bytes, std::size_t start, std::size_t end) {
    std::size_t length = end - start;
    if (length > 0 && bytes[start + length - 1] == '\r')
        --length;
    return {bytes + start, length};
}

bool IsBlank(std::string_view time) {
    return time.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

RecordingReader::RecordingReader(const std::string& path, FreeMemoryProbe freeMemory)
    : path_(path),
      file_(txt::FileSystemPath(path), kRecordingFiles),
      freeMemory_(std::move(freeMemory)) {
    if (!file_) {
        Refuse("The recording " + path_ + " cannot be opened" + txt::ReasonNote(file_.Error()) +
               ".");
        return;
    }
    size_ = file_.Size();
}

bool RecordingReader::Step() {
    // Each pass does work or moves to the next phase, so a small recording is read in one step.
    for (std::uint64_t budget = kStepBytes; Reading() && budget > 0;) {
        const std::uint64_t before = WorkDone();
        switch (phase_) {
            case Phase::Header:
                ReadHeaderPiece();
                break;
            case Phase::Data:
                ReadDataPiece(budget);
                break;
            case Phase::Tail:
                ReadTailPiece(budget);
                break;
            case Phase::Index:
                IndexPiece(budget);
                break;
            case Phase::Done:
                return false;
        }
        budget -= std::min(budget, std::max<std::uint64_t>(WorkDone() - before, 1));
    }
    return Reading();
}

std::uint64_t RecordingReader::WorkDone() const {
    return filled_ + tailRead_ + (phase_ == Phase::Index ? indexAt_ - dataStart_ : 0);
}

void RecordingReader::ReadAll() {
    while (Step()) {
    }
}

int RecordingReader::PercentDone() const {
    if (size_ == 0 || phase_ == Phase::Done)
        return Reading() ? 0 : 100;
    // Reading the bytes is the first half of the work, noting the data lines the second.
    if (phase_ != Phase::Index)
        return static_cast<int>(50 * (filled_ + tailRead_) / size_);
    const std::size_t data = std::max<std::size_t>(dataEnd_ - dataStart_, 1);
    return 50 + static_cast<int>(50 * (indexAt_ - dataStart_) / data);
}

txt::Refusable<RecordedSamples> RecordingReader::Take() {
    if (outcome_ == Outcome::Refused)
        return txt::Refusal{refusal_, txt::RefusalKind::FileFault};
    return std::move(samples_);
}

char* RecordingReader::Bytes() {
    return phase_ == Phase::Header ? head_.data() : block_.Data();
}

void RecordingReader::Refuse(std::string reason) {
    outcome_ = Outcome::Refused;
    refusal_ = std::move(reason);
    head_ = {};
    block_ = {};
    piece_ = {};
    tail_.reset();
    samples_ = {};
}

void RecordingReader::RefuseUnread() {
    Refuse("The recording " + path_ + " cannot be read" + txt::ReasonNote(file_.Error()) + ".");
}

void RecordingReader::RefuseNoRecording() {
    Refuse("The file " + path_ + " is no recording: " + header_.Fault() + ".");
}

void RecordingReader::RefuseTooLarge() {
    Refuse("The recording " + path_ + " does not fit in the free memory and was not loaded.");
}

void RecordingReader::NoteHeld() {
    std::uint64_t held = head_.capacity() + (phase_ == Phase::Header ? 0 : filled_) +
                         piece_.capacity() + (tail_ ? tail_->HeldBytes() : 0);
    for (const auto& starts : samples_.lineStarts_)
        held += starts.capacity() * sizeof(std::uint64_t);
    peakHeld_ = std::max(peakHeld_, held);
}

void RecordingReader::ReadHeaderPiece() {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kHeaderPiece, size_ - filled_));
    head_.resize(filled_ + wanted);
    NoteHeld();
    const std::size_t got = wanted == 0 ? 0 : file_.Read(head_.data() + filled_, wanted);
    filled_ += got;
    head_.resize(filled_);
    if (file_.Error())
        return RefuseUnread();
    const bool atEnd = got == 0;
    if (!TakeLines(atEnd))
        return RefuseNoRecording();
    // The rest is read into a block of the file's size once the short lines are checked, or
    // the line being read is longer than they are: a heading line, which the check let grow.
    if (atEnd || DataOver() || !header_.InShortLines() || filled_ - lineStart_ > kLongestHeaderLine)
        StartData();
}

void RecordingReader::StartData() {
    // Data lines that have ended already need no more room than theirs. Others may end anywhere
    // before the end of the file: the room is the file's size, but no more than the free memory,
    // since the data lines of a damaged recording may end long before its end (a few samples,
    // then NUL bytes or a damaged comment to the end). A reading whose data lines go on when the
    // room is full does not fit.
    std::uint64_t room = DataOver() ? *tailFrom_ : size_;
    if (const std::optional<std::uint64_t> free = FreeBytes(freeMemory_); free && room > *free) {
        if (DataOver() || filled_ > *free)
            return RefuseTooLarge();
        room = *free;
    }
    room_ = room;
    try {
        block_ = os::LargeBuffer(static_cast<std::size_t>(std::max<std::uint64_t>(room, 1)));
    } catch (const std::bad_alloc&) {
        return RefuseTooLarge();
    }
    const std::size_t moved = std::min<std::size_t>(filled_, room);
    std::memcpy(block_.Data(), head_.data(), moved);
    phase_ = Phase::Data;
    if (DataOver()) {
        // What the header's buffer holds beyond the data lines goes to the tail from there.
        tail_.emplace(dataEnded_, linesTaken_ + 1);
        tail_->Feed({head_.data() + moved, filled_ - moved});
        tailRead_ = filled_ - moved;
        filled_ = moved;
        head_ = {};
        NoteHeld();
        phase_ = Phase::Tail;
        return;
    }
    head_ = {};
    NoteHeld();
    if (filled_ == size_)
        ReadDataPiece(0);
}

void RecordingReader::ReadDataPiece(std::uint64_t budget) {
    bool atEnd = filled_ >= size_;
    for (std::uint64_t read = 0; !atEnd && read < budget && filled_ < room_;) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(budget - read, room_ - filled_));
        const std::size_t got = file_.Read(block_.Data() + filled_, wanted);
        filled_ += got;
        read += got;
        // A file that shrank while it is read is taken as far as it was read.
        atEnd = got == 0 || filled_ >= size_;
    }
    NoteHeld();
    if (file_.Error())
        return RefuseUnread();
    if (!TakeLines(atEnd))
        return RefuseNoRecording();
    if (DataOver())
        StartTail();
    else if (atEnd)
        StartIndex();
    else if (filled_ >= room_)
        RefuseTooLarge();
}

bool RecordingReader::TakeLines(bool atEnd) {
    const char* bytes = Bytes();
    while (!DataOver() && searched_ < filled_) {
        const void* end = std::memchr(bytes + searched_, '\n', filled_ - searched_);
        if (!end) {
            searched_ = filled_;
            break;
        }
        const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(end) - bytes);
        if (!TakeLine(LineOf(bytes, lineStart_, lineEnd), lineEnd + 1))
            return false;
        if (!DataOver())
            lineStart_ = searched_ = lineEnd + 1;
    }
    if (!DataOver() && lineStart_ < filled_) {
        const std::string_view partial(bytes + lineStart_, filled_ - lineStart_);
        if (header_.Complete()) {
            GrowDataLine(partial, atEnd);
        } else if (atEnd) {
            if (!TakeLine(LineOf(bytes, lineStart_, filled_), filled_))
                return false;
            lineStart_ = filled_;
        } else if (!header_.MayGrow(partial)) {
            return false;
        }
    }
    return !atEnd || header_.End();
}

bool RecordingReader::TakeLine(std::string_view line, std::size_t next) {
    if (header_.Complete()) {
        TakeDataLine(line, next);
        return true;
    }
    if (!header_.Take(line))
        return false;
    ++linesTaken_;
    if (header_.Complete()) {
        dataStart_ = dataEnd_ = next;
        std::array<int, kUnitCount> rows{};
        for (int unit = 1; unit <= kUnitCount; ++unit)
            rows[static_cast<std::size_t>(unit - 1)] = header_.HeadingRows(unit);
        lines_.emplace(rows);
        lines_->Begin();
    }
    return true;
}

void RecordingReader::TakeDataLine(std::string_view line, std::size_t next) {
    // The data lines end at the first line that begins with '['.
    if (line.starts_with('[')) {
        dataEnded_ = true;
        return EndData(lineStart_);
    }
    if (!lines_->Grow(line))
        return EndData(lineStart_, lines_->Fault());
    const std::string_view time = RecordFieldView(line, 1);
    if (dataLines_ == 0)
        samples_.identity_.startTime = RecordField(line, 1);
    if (!IsBlank(time)) {
        lastTimeAt_ = static_cast<std::size_t>(time.data() - Bytes());
        lastTimeLength_ = time.size();
    }
    ++linesTaken_;
    ++dataLines_;
    dataEnd_ = next;
    lines_->Begin();
}

void RecordingReader::GrowDataLine(std::string_view partial, bool atEnd) {
    if (partial.starts_with('[')) {
        dataEnded_ = true;
        return EndData(lineStart_);
    }
    // A CR at the end may be the line's end.
    const bool endsWithCr = partial.ends_with('\r');
    const std::string_view text = partial.substr(0, partial.size() - (endsWithCr ? 1 : 0));
    if (!lines_->Grow(text))
        return EndData(lineStart_, lines_->Fault());
    if (!atEnd)
        return;
    // The last line: a line the recorder wrote ends with CR LF.
    if (!endsWithCr)
        return EndData(lineStart_, DataLineCheck::kCut);
    TakeDataLine(text, filled_);
    lineStart_ = searched_ = filled_;
}

void RecordingReader::EndData(std::size_t at, const std::string& damage) {
    tailFrom_ = at;
    if (!damage.empty()) {
        samples_.damagedLine_ = linesTaken_ + 1;
        samples_.damage_ = "line " + std::to_string(linesTaken_ + 1) + " " + damage;
    }
}

void RecordingReader::StartTail() {
    tail_.emplace(dataEnded_, linesTaken_ + 1);
    tail_->Feed({block_.Data() + *tailFrom_, filled_ - *tailFrom_});
    NoteHeld();
    phase_ = Phase::Tail;
}

void RecordingReader::ReadTailPiece(std::uint64_t budget) {
    piece_.resize(kTailPiece);
    NoteHeld();
    // A comment that has ended before a damaged line needs nothing more of the file.
    bool atEnd = filled_ + tailRead_ >= size_ || tail_->Over();
    for (std::uint64_t read = 0; !atEnd && read < budget;) {
        const std::size_t got = file_.Read(piece_.data(), piece_.size());
        tail_->Feed({piece_.data(), got});
        tailRead_ += got;
        read += got;
        atEnd = got == 0 || filled_ + tailRead_ >= size_ || tail_->Over();
    }
    NoteHeld();
    if (file_.Error())
        return RefuseUnread();
    if (atEnd) {
        tail_->Finish();
        StartIndex();
    }
}

void RecordingReader::StartIndex() {
    piece_ = {};
    RecordingIdentity& identity = samples_.identity_;
    const RecordingIdentity& header = header_.Identity();
    identity.date = header.date;
    identity.units = header.units;
    identity.modules = header.modules;
    identity.moduleTexts = header.moduleTexts;
    identity.endTime.assign(block_.Data() + lastTimeAt_, lastTimeLength_);
    if (tail_) {
        identity.comment = tail_->TakeComment();
        samples_.commentDamagedLine_ = tail_->DamagedLine();
        samples_.commentDamage_ = tail_->Damage();
    }
    tail_.reset();
    samples_.bytes_ = std::move(block_);
    samples_.size_ = dataEnd_;
    samples_.dataLines_ = dataLines_;
    samples_.dataEnded_ = dataEnded_;
    phase_ = Phase::Index;
    indexAt_ = dataStart_;
    // Each source present in the header gets one line per sample; room for them is asked for at
    // once.
    const auto sources = static_cast<std::size_t>(header_.SourcesPerSample());
    samples_.sources_ = static_cast<int>(sources);
    perSource_ = sources == 0 ? 0 : dataLines_ / sources + 1;
    if (!Fits(freeMemory_, std::uint64_t{perSource_} * sources * sizeof(std::uint64_t)))
        RefuseTooLarge();
}

void RecordingReader::IndexPiece(std::uint64_t budget) {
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
        return RefuseTooLarge();
    }
    if (indexAt_ < dataEnd_)
        return;
    NoteHeld();
    phase_ = Phase::Done;
    outcome_ = Outcome::Read;
}

}  // namespace pultrix
