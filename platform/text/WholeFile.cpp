#include "platform/text/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "platform/text/Paths.h"

namespace txt {

namespace {

namespace fs = std::filesystem;

// As many links in a chain as the system itself follows.
constexpr int kMaxLinks = 40;
// Tries at a free temporary name before the folder counts as unwritable.
constexpr int kNameAttempts = 100;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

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
std::string UniqueSuffix() {
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kCharacters - 2);
    std::string suffix(10, ' ');
    for (char& c : suffix)
        c = kCharacters[pick(random)];
    return suffix;
}

// The temporary file of one replacement: created empty under a name nobody else uses, removed
// unless it was renamed over the target.
class TemporaryFile {
  public:
    explicit TemporaryFile(const fs::path& folder) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            fs::path path = folder / (".~" + UniqueSuffix() + ".tmp");
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                path_ = std::move(path);
                return;
            }
            error_ = LastError();
            if (errno != EEXIST)
                return;
        }
    }
    ~TemporaryFile() {
        if (!path_.empty() && !renamed_) {
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Created() const { return !path_.empty(); }
    std::error_code CreationError() const { return error_; }
    const fs::path& Path() const { return path_; }

    // Gives the file the owner, group and permission bits of `old`; the owner and group only
    // where the user may set them.
    std::error_code TakeOwnerAndMode(const struct stat& old) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // A user who may not give a file away may still keep its group; where neither is
            // allowed, the user's own owner and group stay.
            [[maybe_unused]] const bool kept =
                ::chown(path_.c_str(), old.st_uid, old.st_gid) == 0 ||
                ::chown(path_.c_str(), static_cast<uid_t>(-1), old.st_gid) == 0;
        }
        if (::chmod(path_.c_str(), old.st_mode & 07777) != 0)
            return LastError();
        return {};
    }

    std::error_code RenameOver(const fs::path& target) {
        std::error_code error;
        fs::rename(path_, target, error);
        renamed_ = !error;
        return error;
    }

  private:
    fs::path path_;
    std::error_code error_;
    bool renamed_ = false;
};

bool MayWrite(const fs::path& file) {
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

// Writes a temporary file beside `file` and renames it over `file`; the temporary file takes
// the owner and mode of `old` when there is one.
FileReplacement ReplaceAt(const fs::path& file,
                          const std::function<bool(const fs::path& temporary)>& write,
                          const struct stat* old) {
    const fs::path folder = file.parent_path();
    TemporaryFile temporary(folder.empty() ? fs::path(".") : folder);
    if (!temporary.Created())
        return {FileReplacement::Failure::Write, temporary.CreationError()};
    if (!write(temporary.Path()))
        return {FileReplacement::Failure::Write, {}};
    if (old) {
        if (const std::error_code modeError = temporary.TakeOwnerAndMode(*old))
            return {FileReplacement::Failure::Write, modeError};
    }
    if (const std::error_code renameError = temporary.RenameOver(file))
        return {FileReplacement::Failure::Rename, renameError};
    return {};
}

// A writer that copies `source` into the temporary file, permissions included.
std::function<bool(const fs::path&)> CopyOf(fs::path source) {
    return [source = std::move(source)](const fs::path& temporary) {
        std::error_code error;
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
        return !error;
    };
}

}  // namespace

FileReplacement ReplaceFile(const fs::path& target,
                            const std::function<bool(const fs::path& temporary)>& write) {
    std::error_code error;
    const std::optional<fs::path> file = FollowLinks(target, error);
    if (!file)
        return {FileReplacement::Failure::Write, error};
    struct stat old {};
    const bool existing = ::stat(file->c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (existing && !MayWrite(*file))
        return {FileReplacement::Failure::Protected, LastError()};
    return ReplaceAt(*file, write, existing ? &old : nullptr);
}

bool MayWriteFile(std::string_view path) {
    std::error_code error;
    const std::optional<fs::path> file = FollowLinks(FileSystemPath(path), error);
    if (!file)
        return false;
    struct stat status {};
    if (::stat(file->c_str(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && MayWrite(*file);
}

bool WriteFileWhole(std::string_view path, const std::function<void(std::ostream& out)>& write) {
    return static_cast<bool>(ReplaceFile(FileSystemPath(path), [&write](const fs::path& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        write(out);
        out.close();
        return !out.fail();
    }));
}

bool CopyFileWhole(std::string_view from, std::string_view to) {
    return static_cast<bool>(ReplaceFile(FileSystemPath(to), CopyOf(FileSystemPath(from))));
}

bool CopyToBackup(std::string_view from, std::string_view backup) {
    // Renamed over the backup's own name: a link there is replaced, not followed.
    return static_cast<bool>(
        ReplaceAt(FileSystemPath(backup), CopyOf(FileSystemPath(from)), nullptr));
}

}  // namespace txt
