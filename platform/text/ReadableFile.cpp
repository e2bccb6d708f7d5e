/*
 * Decides whether a path may be read as a file of a given kind, and reads it under that check.
 * RefusalOf turns a stat result into the refusal that a FileKind words, or into none. The
 * ReadableFile constructor applies that test twice: once by name before opening, and again on the
 * open descriptor. Read then applies the kind's bound to the bytes it has counted. Refusals carry
 * their FileKind as category, and default_error_condition maps each one into FileRefusalCategory
 * under the same number, so a caller can compare any kind's refusal with a FileRefusal value.
 * CheckReadable is the check alone, and ReadFileBytes is the whole read.
 */
#include "platform/text/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace txt {

namespace {

namespace fs = std::filesystem;

// Wraps errno in the generic category, so that a missing file compares equal to
// std::errc::no_such_file_or_directory; it must be called right after the failing system call,
// before errno changes.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// The bound as the user reads it: whole mebibytes or kibibytes where it has them.
std::string SizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kKiB = 1024;
    // For example, 3145728 gives "3 MiB", 1572864 falls through to "1536 KiB", and 1536 ends as
    // "1536 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0)
        return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// Why a file with the status `status` is not read as a file of `kind`: no regular file, or one
// larger than the kind allows.
std::error_code RefusalOf(const struct stat& status, const FileKind& kind) {
    if (S_ISREG(status.st_mode)) {
        // A size equal to Largest() is still taken, and only a larger one is refused; under
        // kNoSizeBound no size is refused.
        if (static_cast<std::uintmax_t>(status.st_size) > kind.Largest())
            return kind.Refused(FileRefusal::TooLarge);
        return {};
    }
    if (S_ISDIR(status.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (S_ISFIFO(status.st_mode))
        return kind.Refused(FileRefusal::Fifo);
    if (S_ISSOCK(status.st_mode))
        return kind.Refused(FileRefusal::Socket);
    // Character and block devices, and any other type not tested above, end here.
    return kind.Refused(FileRefusal::Device);
}

}  // namespace

const std::error_category& FileRefusalCategory() {
    class Category : public std::error_category {
      public:
        const char* name() const noexcept override { return "file refusal"; }
        std::string message(int value) const override {
            switch (static_cast<FileRefusal>(value)) {
                case FileRefusal::Fifo:
                    return "a FIFO";
                case FileRefusal::Device:
                    return "a device";
                case FileRefusal::Socket:
                    return "a socket";
                case FileRefusal::TooLarge:
                    return "too large";
            }
            return "refused";
        }
    };
    // Built once on first use; every condition refers to this one object, and comparisons of
    // categories go by object identity.
    static const Category category;
    return category;
}

std::error_condition make_error_condition(FileRefusal refusal) {
    return {static_cast<int>(refusal), FileRefusalCategory()};
}

std::string FileKind::message(int refusal) const {
    switch (static_cast<FileRefusal>(refusal)) {
        case FileRefusal::Fifo:
            return "the file is a FIFO, not a regular file";
        case FileRefusal::Device:
            return "the file is a device, not a regular file";
        case FileRefusal::Socket:
            return "the file is a socket, not a regular file";
        case FileRefusal::TooLarge:
            return "the file is larger than " + SizeText(largest_) + ", more than any " + noun_ +
                   " holds";
    }
    return std::string("the file is no ") + noun_;
}

// A refusal of any kind maps to the condition of the same number, so that a TooLarge of every
// FileKind equals FileRefusal::TooLarge.
std::error_condition FileKind::default_error_condition(int refusal) const noexcept {
    return {refusal, FileRefusalCategory()};
}

ReadableFile::ReadableFile(const fs::path& file, const FileKind& kind) : kind_(&kind) {
    // Asked before the file is opened: opening a device can act on it.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        error_ = LastError();
        return;
    }
    // The refusal is kept in error_; when there is none, error_ stays empty and construction goes
    // on.
    if ((error_ = RefusalOf(status, kind)))
        return;
    // Opened without waiting, and asked again: the name may have been given to another file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = LastError();
        return;
    }
    // fstat describes the file that the descriptor actually holds, so a name switched between stat
    // and open is judged again here; a refused descriptor is closed, so a refused object holds
    // nothing open.
    if (::fstat(fd, &status) != 0)
        error_ = LastError();
    else
        error_ = RefusalOf(status, kind);
    if (error_) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    // The size comes from the second status, the one that belongs to the open file.
    size_ = static_cast<std::uintmax_t>(status.st_size);
    mode_ = status.st_mode & 07777;
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The source keeps fd_ -1, so its destructor closes nothing.
ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      kind_(other.kind_),
      size_(other.size_),
      mode_(other.mode_),
      read_(other.read_),
      error_(other.error_) {}

// The swap hands this object's old descriptor to `other`, whose destructor then closes it.
ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    std::swap(kind_, other.kind_);
    std::swap(size_, other.size_);
    std::swap(mode_, other.mode_);
    std::swap(read_, other.read_);
    std::swap(error_, other.error_);
    return *this;
}

std::size_t ReadableFile::Read(char* into, std::size_t size) {
    // Once an error is set, every later Read returns 0 and the error stays.
    if (fd_ < 0 || error_)
        return 0;
    ssize_t n = 0;
    // A read interrupted by a signal is retried, not reported.
    do {
        n = ::read(fd_, into, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        error_ = LastError();
        return 0;
    }
    // read_ counts the bytes of all calls, and the piece that crosses the bound is not returned:
    // with a 1 KiB bound, reads of 600 and 600 bytes give 600, then 0 with TooLarge.
    read_ += static_cast<std::uintmax_t>(n);
    // A file that grows while it is read is read no further than its bound.
    if (read_ > kind_->Largest()) {
        error_ = kind_->Refused(FileRefusal::TooLarge);
        return 0;
    }
    return static_cast<std::size_t>(n);
}

// This is the constructor's first test without opening, so a file that passes may still fail on
// open or on the second check.
std::error_code CheckReadable(const fs::path& file, const FileKind& kind) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return LastError();
    return RefusalOf(status, kind);
}

std::error_code ReadFileBytes(const fs::path& file, const FileKind& kind, std::string& bytes) {
    bytes.clear();
    ReadableFile in(file, kind);
    if (!in)
        return in.Error();
    // The stat size only sizes the reservation; the loop still reads until Read returns 0.
    bytes.reserve(static_cast<std::size_t>(in.Size()));
    char piece[65536];
    while (const std::size_t n = in.Read(piece, sizeof piece))
        bytes.append(piece, n);
    // Bytes read before a failure are dropped, so the caller never gets a partial file.
    if (in.Error())
        bytes.clear();
    return in.Error();
}

std::string ReasonNote(const std::error_code& error) {
    // Through the generic category, ENOENT from stat compares equal to no_such_file_or_directory,
    // so a missing file gets no note.
    if (!error || error == std::errc::no_such_file_or_directory)
        return {};
    return " (" + error.message() + ")";
}

}  // namespace txt
