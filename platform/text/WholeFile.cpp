#include "platform/text/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "platform/text/FileLock.h"
#include "platform/text/Paths.h"

namespace txt {

namespace {

namespace fs = std::filesystem;

// Writes the complete content into the temporary file at the path given; false when it could
// not, with the system's reason in `reason` where there is one.
using ContentWriter = std::function<bool(const fs::path& temporary, std::error_code& reason)>;

// As many links in a chain as the system itself follows.
constexpr int kMaxLinks = 40;
// Tries at a free temporary name before the folder counts as unwritable.
constexpr int kNameAttempts = 100;
// Tries at the temporary name of a target that another save renames away meanwhile.
constexpr int kTakeOverAttempts = 3;

constexpr char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kNameLength = 10;

std::error_code ErrorOf(int number) {
    return {number, std::generic_category()};
}

std::error_code LastError() {
    return ErrorOf(errno);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    // Closes it now: the reason when the close failed (a write the system kept back).
    std::error_code Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code() : LastError();
    }

  private:
    int fd_;
};

// The file that `path` names: symbolic links followed to the end of their chain, also when the
// last one points to nothing yet. Nothing for a chain that does not end.
std::optional<fs::path> FollowLinks(fs::path path, std::error_code& error) {
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

// Ten letters or digits that no other temporary name is likely to have.
std::string RandomName() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kNameCharacters - 2);
    std::string name(kNameLength, ' ');
    for (char& c : name)
        c = kNameCharacters[pick(random)];
    return name;
}

// Ten letters or digits that follow from `key` alone (a 64-bit FNV-1a hash of it), so that every
// save of one file uses the same temporary name first.
std::string NameOf(std::string_view key) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    std::string name(kNameLength, ' ');
    for (char& c : name) {
        c = kNameCharacters[hash % (sizeof kNameCharacters - 1)];
        hash /= sizeof kNameCharacters - 1;
    }
    return name;
}

fs::path TemporaryPath(const fs::path& folder, const std::string& name) {
    return folder / (".~" + name + ".tmp");
}

// What the umask takes from a new file's permission bits.
mode_t CreationMask() {
    constexpr std::uintmax_t kLargestStatus = kMiB;
    static constinit const FileKind kStatusFiles{"process status", kLargestStatus};
    std::string content;
    ReadFileBytes("/proc/self/status", kStatusFiles, content);
    std::istringstream status(content);
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    }
    // Only setting the mask tells it where the system does not.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The permissions and owner a temporary file has while it is written and once it is complete.
// While it is written its owner may always read and write it; nobody else gets more than the
// complete file gives.
struct Shape {
    mode_t writing = S_IRUSR | S_IWUSR;
    mode_t complete = S_IRUSR | S_IWUSR;
    bool owned = false;  // `owner` and `group` are given
    uid_t owner = 0;
    gid_t group = 0;

    // The shape of the existing file `old`: private as that file from the start.
    static Shape Of(const struct stat& old) {
        return {(old.st_mode & 0777) | S_IRUSR | S_IWUSR, old.st_mode & 07777, true, old.st_uid,
                old.st_gid};
    }
    // A new file: private while it is written, then what creating a file gives.
    static Shape New() {
        Shape shape;
        shape.complete = 0666 & ~CreationMask();
        return shape;
    }
    // A new file with the permission bits `mode` of its source.
    static Shape Like(mode_t mode) {
        Shape shape;
        shape.writing = (mode & 0777) | S_IRUSR | S_IWUSR;
        shape.complete = mode & 07777;
        return shape;
    }

    // Gives the open file `fd` the owner, group and the permission bits it is written with; the
    // owner and group only where the user may set them.
    std::error_code Start(int fd) const {
        if (owned && (owner != ::geteuid() || group != ::getegid())) {
            // A user who may not give a file away may still keep its group; where neither is
            // allowed, the user's own owner and group stay.
            [[maybe_unused]] const bool kept =
                ::fchown(fd, owner, group) == 0 || ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
        }
        return ::fchmod(fd, writing & 0777) == 0 ? std::error_code() : LastError();
    }
};

// The temporary file of one save, open and locked while the save lasts, and removed unless it was
// renamed over the target.
class TemporaryFile {
  public:
    // The temporary file for the target `key` (its name) in `folder`: the one its name gives,
    // created or taken over from a save that never ended, else, while another save writes that
    // one, a new one under a name of its own.
    TemporaryFile(const fs::path& folder, std::string_view key, const Shape& shape) {
        if (TakeNamed(TemporaryPath(folder, NameOf(key)), shape) || error_)
            return;
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            fs::path path = TemporaryPath(folder, RandomName());
            Descriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 shape.writing));
            if (!fd.Open()) {
                error_ = LastError();
                if (errno == EEXIST)
                    continue;
                return;
            }
            error_ = Hold(std::move(fd), std::move(path), shape);
            return;
        }
    }
    ~TemporaryFile() {
        if (!path_.empty() && !renamed_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Created() const { return !path_.empty(); }
    std::error_code CreationError() const { return error_; }
    const fs::path& Path() const { return path_; }

    // The written content, flushed to the disk with the permission bits `complete` (without
    // them: as the writer left it); open for reading.
    std::error_code Complete(const std::optional<mode_t>& complete, Descriptor& content) const {
        // Opened anew: a writer may have replaced the file under the temporary name.
        content = Descriptor(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!content.Open())
            return LastError();
        if (complete && ::fchmod(content.Get(), *complete) != 0)
            return LastError();
        return ::fsync(content.Get()) == 0 ? std::error_code() : LastError();
    }

    std::error_code RenameOver(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return LastError();
        renamed_ = true;
        return {};
    }

  private:
    // Creates the temporary file at `path`, or takes over the one a save that never ended left
    // there. False (with no error) while another save holds it, or when it is left where it is.
    bool TakeNamed(const fs::path& path, const Shape& shape) {
        for (int attempt = 0; attempt < kTakeOverAttempts; ++attempt) {
            Descriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 shape.writing));
            if (fd.Open()) {
                // Made just now, so this save's own whatever owner the file system reports (a
                // fixed owner on a stick or a share): kept, and never left behind. On a file
                // system without locks the name cannot be shared.
                if (!TryLockFile(fd.Get())) {
                    if (errno != EWOULDBLOCK)
                        ::unlink(path.c_str());
                    return false;
                }
                if (!IsFileAt(fd.Get(), path))
                    continue;
                return !Hold(std::move(fd), path, shape);
            }
            if (errno != EEXIST) {
                // The folder refuses a new file.
                error_ = LastError();
                return false;
            }
            const TakeOver left = RemoveLeftOver(path);
            if (left == TakeOver::Kept)
                return false;
        }
        return false;
    }

    enum class TakeOver { Removed, Kept };

    // Removes the temporary file a save that never ended left at `path`, whoever made it, when no
    // save holds it and this user may remove it; a file that another save holds, that is no
    // regular file, or that this user may not remove is kept (a name of its own is taken).
    static TakeOver RemoveLeftOver(const fs::path& path) {
        // Opened only to be locked: no reading, no waiting for a writer of a FIFO.
        const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.Open())
            return errno == ENOENT ? TakeOver::Removed : TakeOver::Kept;
        struct stat status {};
        if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) || !TryLockFile(fd.Get()))
            return TakeOver::Kept;
        // Renamed over its target by a save in the meantime: the name is free.
        if (!IsFileAt(fd.Get(), path))
            return TakeOver::Removed;
        // Removed rather than reused: another user's file, or one with another name, may be
        // open to someone else. The lock keeps any other save from taking it meanwhile.
        return ::unlink(path.c_str()) == 0 ? TakeOver::Removed : TakeOver::Kept;
    }

    // Keeps `fd` as the temporary file at `path` once it has the shape it is written with;
    // removes it and gives the reason when it cannot have it.
    std::error_code Hold(Descriptor fd, fs::path path, const Shape& shape) {
        if (const std::error_code shapeError = shape.Start(fd.Get())) {
            ::unlink(path.c_str());
            return shapeError;
        }
        fd_ = std::move(fd);
        path_ = std::move(path);
        error_.clear();
        return {};
    }

    Descriptor fd_;  // holds the lock
    fs::path path_;
    std::error_code error_;
    bool renamed_ = false;
};

bool MayWrite(const fs::path& file) {
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether a failure to create or rename a file comes from a folder that forbids it.
bool FolderForbids(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// Writes all of `bytes` to `fd`; the reason when it could not.
std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Reads what is left of `in`, giving each piece read to `take`; the reason when reading or `take`
// fails.
template <typename Take>
std::error_code ReadPieces(int in, Take&& take) {
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        if (n == 0)
            return {};
        if (const std::error_code error =
                take(std::string_view(buffer, static_cast<std::size_t>(n))))
            return error;
    }
}

// Copies what is left to read of `in` to `out`; the number of bytes in `copied`.
std::error_code CopyAll(int in, int out, off_t& copied) {
    copied = 0;
    return ReadPieces(in, [out, &copied](std::string_view piece) {
        copied += static_cast<off_t>(piece.size());
        return WriteAll(out, piece);
    });
}

// Opens `file` with `flags` without waiting for the other end of a FIFO: a FIFO with no reader
// refuses a writer (no_such_device_or_address), a reader finds no content. Once open, reads and
// writes wait as usual.
Descriptor OpenWithoutWaiting(const fs::path& file, int flags, std::error_code& error) {
    Descriptor fd(::open(file.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const int mode = fd.Open() ? ::fcntl(fd.Get(), F_GETFL) : -1;
    if (mode < 0 || ::fcntl(fd.Get(), F_SETFL, mode & ~O_NONBLOCK) != 0) {
        error = LastError();
        return Descriptor();
    }
    return fd;
}

// Writes the complete content `content` over the bytes of `file` itself.
FileReplacement WriteInPlace(const Descriptor& content, const fs::path& file, bool regular) {
    // A FIFO with no reader is refused instead of keeping the save waiting for one.
    std::error_code opening;
    Descriptor out = OpenWithoutWaiting(file, O_WRONLY, opening);
    if (!out.Open())
        return {FileReplacement::Failure::Write, opening};
    off_t size = 0;
    std::error_code error = CopyAll(content.Get(), out.Get(), size);
    // A regular file ends where the new content ends and is on the disk; a FIFO or a device takes
    // what it is given.
    if (!error && regular && ::ftruncate(out.Get(), size) != 0)
        error = LastError();
    if (!error && regular && ::fsync(out.Get()) != 0)
        error = LastError();
    const std::error_code closeError = out.Close();
    if (!error && regular)
        error = closeError;
    if (error)
        return {FileReplacement::Failure::Write, error};
    return {};
}

// Flushes the folder's entries, so that a rename in it outlasts a power loss. A folder that cannot
// be flushed leaves the save as it is: the file is complete under its name.
void SyncFolder(const fs::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Open())
        ::fsync(fd.Get());
}

fs::path FolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Writes the content to a temporary file and puts it in the place of `file`: a rename over it,
// or where that cannot be (`inPlace`, or a folder that forbids the temporary file or the rename)
// a write over the file's own bytes.
FileReplacement Replace(const fs::path& file, const ContentWriter& write, const Shape& shape,
                        bool inPlace, bool regular) {
    const fs::path folder = FolderOf(file);
    std::optional<TemporaryFile> temporary;
    if (!inPlace) {
        temporary.emplace(folder, file.filename().native(), shape);
        if (!temporary->Created()) {
            if (!regular || !FolderForbids(temporary->CreationError()))
                return {FileReplacement::Failure::Write, temporary->CreationError()};
            inPlace = true;
            temporary.reset();
        }
    }
    if (inPlace) {
        // Keyed by the whole path: the system's temporary folder holds the files of every folder.
        std::error_code error;
        const fs::path system = fs::temp_directory_path(error);
        const fs::path key = error ? fs::path() : fs::absolute(file, error);
        if (error)
            return {FileReplacement::Failure::Write, error};
        temporary.emplace(system, key.native(), Shape());
        if (!temporary->Created())
            return {FileReplacement::Failure::Write, temporary->CreationError()};
    }
    if (std::error_code reason; !write(temporary->Path(), reason))
        return {FileReplacement::Failure::Write, reason};
    Descriptor content;
    if (const std::error_code error =
            temporary->Complete(inPlace ? std::nullopt : std::optional(shape.complete), content))
        return {FileReplacement::Failure::Write, error};
    if (inPlace)
        return WriteInPlace(content, file, regular);
    if (const std::error_code error = temporary->RenameOver(file)) {
        if (regular && FolderForbids(error))
            return WriteInPlace(content, file, regular);
        return {FileReplacement::Failure::Rename, error};
    }
    SyncFolder(folder);
    return {};
}

// Replaces the file `target` names, links followed, with the content `write` gives; a new file
// gets the shape `newShape`.
FileReplacement ReplaceFollowing(const fs::path& target, const ContentWriter& write,
                                 const Shape& newShape) {
    std::error_code error;
    const std::optional<fs::path> file = FollowLinks(target, error);
    if (!file)
        return {FileReplacement::Failure::Write, error};
    struct stat old {};
    if (::stat(file->c_str(), &old) != 0)
        return Replace(*file, write, newShape, false, false);
    const bool regular = S_ISREG(old.st_mode);
    // A folder is left to the rename, which refuses it.
    const bool special = !regular && !S_ISDIR(old.st_mode);
    if ((regular || special) && !MayWrite(*file))
        return {FileReplacement::Failure::Protected, LastError()};
    return Replace(*file, write, regular ? Shape::Of(old) : newShape, special, regular);
}

// A writer that opens the temporary file and puts into it what `fill` writes to the descriptor.
ContentWriter DescriptorWriter(std::function<std::error_code(int out)> fill) {
    return [fill = std::move(fill)](const fs::path& temporary, std::error_code& reason) {
        Descriptor out(::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
        reason = out.Open() ? fill(out.Get()) : LastError();
        if (!reason)
            reason = out.Close();
        return !reason;
    };
}

// A writer that puts `bytes` into the temporary file.
ContentWriter BytesWriter(std::string_view bytes) {
    return DescriptorWriter([bytes](int out) { return WriteAll(out, bytes); });
}

// A writer that copies what is left to read of `source` into the temporary file.
ContentWriter CopyWriter(ReadableFile& source) {
    return DescriptorWriter([&source](int out) {
        char piece[65536];
        while (const std::size_t n = source.Read(piece, sizeof piece))
            if (const std::error_code error = WriteAll(out, std::string_view(piece, n)))
                return error;
        return source.Error();
    });
}

}  // namespace

FileReplacement ReplaceFile(const fs::path& target,
                            const std::function<bool(const fs::path& temporary)>& write) {
    const ContentWriter content = [&write](const fs::path& temporary, std::error_code& reason) {
        errno = 0;
        if (write(temporary))
            return true;
        if (errno != 0)
            reason = LastError();
        return false;
    };
    return ReplaceFollowing(target, content, Shape::New());
}

std::error_code ReadSettingsBytes(const fs::path& file, std::string& bytes) {
    return ReadFileBytes(file, kSettingsFiles, bytes);
}

FileReplacement UpdateFile(const fs::path& file, const ContentChange& change,
                           std::chrono::milliseconds wait) {
    FileUpdateLock lock(file, wait);
    if (!lock) {
        const bool busy = lock.Error() == kUpdateLockBusy;
        return {busy ? FileReplacement::Failure::Busy : FileReplacement::Failure::Write,
                lock.Error()};
    }
    std::optional<std::string> old(std::in_place);
    if (const std::error_code error = ReadSettingsBytes(file, *old)) {
        if (error != std::errc::no_such_file_or_directory)
            return {FileReplacement::Failure::Read, error};
        old.reset();
    }
    // A file the lock made only to be locked was not there.
    if (lock.CreatedFile())
        old.reset();
    const std::optional<std::string> content = change(old);
    const FileReplacement written = content ? WriteFileBytes(file, *content) : FileReplacement();
    // A file the lock made only to be locked is not left behind when nothing was written.
    if (!content || !written)
        lock.RemoveCreatedFile();
    return written;
}

bool MayWriteFile(std::string_view path) {
    std::error_code error;
    const std::optional<fs::path> file = FollowLinks(FileSystemPath(path), error);
    if (!file)
        return false;
    struct stat status {};
    if (::stat(file->c_str(), &status) != 0)
        return errno == ENOENT;
    return !S_ISDIR(status.st_mode) && MayWrite(*file);
}

FileReplacement WriteFileBytes(const fs::path& file, std::string_view bytes) {
    return ReplaceFollowing(file, BytesWriter(bytes), Shape::New());
}

FileReplacement WriteFileWhole(std::string_view path,
                               const std::function<void(std::ostream& out)>& write) {
    std::ostringstream content;
    write(content);
    if (!content)
        return {FileReplacement::Failure::Write, {}};
    return WriteFileBytes(FileSystemPath(path), content.view());
}

bool CopyFileWhole(std::string_view from, std::string_view to, const FileKind& kind) {
    ReadableFile source(FileSystemPath(from), kind);
    if (!source)
        return false;
    return static_cast<bool>(
        ReplaceFollowing(FileSystemPath(to), CopyWriter(source), Shape::Like(source.Mode())));
}

bool CopyToBackup(std::string_view from, std::string_view backup, const FileKind& kind) {
    ReadableFile source(FileSystemPath(from), kind);
    if (!source)
        return false;
    // Renamed over the backup's own name: a link there is replaced, not followed.
    const fs::path file = FileSystemPath(backup);
    return static_cast<bool>(
        Replace(file, CopyWriter(source), Shape::Like(source.Mode()), false, false));
}

}  // namespace txt
