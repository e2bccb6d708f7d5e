#pragma once
// Every file the programs read is taken by one check before it is read: a regular file (links
// followed) no larger than the largest file of its kind. A FIFO, a device or a socket is refused
// before it is opened or waited for (a device is not even opened: opening one can act on it, as
// on a serial port's lines), a folder as is_a_directory, and a file larger than its kind allows
// before a byte of it is read. The file is then opened without waiting (a FIFO put in its place
// meanwhile is not waited for) and asked again once it is open, and one that grows past the
// bound while it is read is read no further.
//
// The bound of a kind lies far above any real file of that kind, so only a damaged file or one
// that is no such file meets it; it keeps a reader from spending the memory and time of a file
// of any size. Recordings alone are bounded only by the memory the program can have
// (kNoSizeBound): their readers ask for that memory themselves.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace txt {

inline constexpr std::uintmax_t kMiB = 1024 * 1024;

// The bound of a kind of file that only the memory the program can have bounds.
inline constexpr std::uintmax_t kNoSizeBound = std::numeric_limits<std::uintmax_t>::max();

// Why a file was refused before it was read.
enum class FileRefusal { Fifo = 1, Device, Socket, TooLarge };

const std::error_category& FileRefusalCategory();
std::error_condition make_error_condition(FileRefusal refusal);

// A kind of file the programs read (settings files, description files, firmware files, ...),
// named as the user reads it ("description file"), with the largest file of that kind a reader
// takes. A reader's refusals are error codes of its kind: their message says what the file is
// ("the file is a FIFO, not a regular file") or names the bound ("the file is larger than
// 64 MiB, more than any description file holds"), and each compares equal to the FileRefusal of
// the same name, whatever the kind.
class FileKind final : public std::error_category {
  public:
    constexpr FileKind(const char* noun, std::uintmax_t largest) noexcept
        : noun_(noun), largest_(largest) {}

    const char* name() const noexcept override { return noun_; }
    std::string message(int refusal) const override;
    std::error_condition default_error_condition(int refusal) const noexcept override;

    std::uintmax_t Largest() const { return largest_; }
    std::error_code Refused(FileRefusal refusal) const {
        return {static_cast<int>(refusal), *this};
    }

  private:
    const char* noun_;
    std::uintmax_t largest_;
};

// A file opened for reading as a file of its kind (the check above), from construction to
// destruction.
class ReadableFile {
  public:
    ReadableFile(const std::filesystem::path& file, const FileKind& kind);
    ~ReadableFile();
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;

    // Whether it is open; Error() says why not (the system's reason or the kind's refusal).
    explicit operator bool() const { return fd_ >= 0; }
    std::error_code Error() const { return error_; }
    // The size the file had when it was opened.
    std::uintmax_t Size() const { return size_; }
    // The permission bits (with set-user-id, set-group-id and sticky) it had when it was opened.
    unsigned Mode() const { return mode_; }

    // Reads up to `size` bytes into `into`: the number read, 0 at the end of the file and after
    // a failure, which Error() then gives (the system's reason, or the refusal of a file that has
    // grown past its bound).
    std::size_t Read(char* into, std::size_t size);

  private:
    int fd_ = -1;
    const FileKind* kind_ = nullptr;
    std::uintmax_t size_ = 0;
    unsigned mode_ = 0;
    std::uintmax_t read_ = 0;
    std::error_code error_;
};

// Why a reader of `kind` refuses `file` before reading it (it does not exist, it is no regular
// file, it is larger than the kind allows); none when it would read it. Nothing is opened.
std::error_code CheckReadable(const std::filesystem::path& file, const FileKind& kind);

// The whole content of `file`, read as a file of `kind`, into `bytes`: the reason when it cannot
// be read (a missing file is no_such_file_or_directory), and then no bytes.
std::error_code ReadFileBytes(const std::filesystem::path& file, const FileKind& kind,
                              std::string& bytes);

// The reason a file was not read, to follow the message that names the file: " (" reason ")",
// or nothing when there is none or the file does not exist, which the message already says.
std::string ReasonNote(const std::error_code& error);

}  // namespace txt

template <>
struct std::is_error_condition_enum<txt::FileRefusal> : std::true_type {};
