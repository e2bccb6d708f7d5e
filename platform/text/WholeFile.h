#pragma once
// Files written whole or not at all. The new content goes to a temporary file beside the target
// (in its folder, so the rename stays within one file system), which is flushed to the disk and
// renamed over the target only once it is complete, and the folder is flushed after the rename:
// a failure at any step, a crash or a power loss leaves the target as it was or the whole new
// file, and the temporary file is removed.
//
// The temporary file is private from its first byte: it is created with the permission bits of
// the file it replaces (0600 for a new file) and its owner and group before anything is written.
// Its name follows from the target's name (".~", ten letters or digits, ".tmp"), so a save that
// never ended (a crash, a kill) leaves at most one such file per target, which the next save of
// that file by the same user takes over. While one save writes it (or when another user's file
// has that name), a save takes a name of its own.
//
// A replacement keeps what a plain write into the file would keep:
// - a symbolic link is followed to the end of its chain: the file it points to is replaced (or
//   created, when the link points to nothing yet) and the link stays a link;
// - an existing file keeps its permission bits, and its owner and group where the user may set
//   them; a new file gets what creating a file gives (0666 less the umask);
// - a file the user may not write (write-protected, or on a read-only file system) is refused and
//   stays as it was, although its folder would allow the rename;
// - the temporary file's name is short, so any file whose name can be opened can be replaced;
// - a target that is not a regular file (a FIFO, a device) is written in place and stays what it
//   is;
// - a file the user may write in a folder that forbids the temporary file or the rename (a folder
//   the user may not write; another user's file in a folder with the sticky bit) is written in
//   place.
// A file with several hard links is replaced under the name given (or the name its link points
// to): that name gets the new content, the other names keep the old content as it was.
//
// Writing in place gives up what the rename guarantees. The content is first written whole to a
// private temporary file in the system's temporary folder, so a writer that fails still leaves
// the target as it was; but then it is copied over the target's own bytes: a failure of that
// copy (a full disk) or a crash during it leaves the file part new and part old, a program that
// reads the file meanwhile can see a part of the new content, and every hard link of the file
// gets the new content.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/text/FileLock.h"
#include "platform/text/ReadableFile.h"

namespace txt {

// How a replacement ended: done, or the step that failed, with the system's reason where there
// is one (a full disk is std::errc::no_space_on_device).
struct FileReplacement {
    // Busy: the update lock was not given within its wait (the error is kUpdateLockBusy,
    // FileLock.h); Read: the old content could not be read.
    enum class Failure { None, Protected, Write, Rename, Busy, Read };
    Failure failure = Failure::None;
    std::error_code error;

    explicit operator bool() const { return failure == Failure::None; }
};

// Replaces the file `target` whole: `write` is given the path of a fresh, empty temporary file
// and returns true once the complete content is there; the temporary file then replaces the file
// that `target` names. When the file may not be written, `write` returns false or throws, or the
// replacement fails, the file is unchanged and the temporary file is removed. When `write`
// returns false, the reason is what it left in errno (none when it left none).
FileReplacement ReplaceFile(
    const std::filesystem::path& target,
    const std::function<bool(const std::filesystem::path& temporary)>& write);

// Whether ReplaceFile would take the file at `path` (a path text, links followed): it does not
// exist yet, or it is a file (not a folder) the user may write.
bool MayWriteFile(std::string_view path);

// The file `file` replaced whole by `bytes`.
FileReplacement WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

// What a locked update makes of a file's content: `old` is nothing when there is no such file;
// nothing back leaves the file as it is.
using ContentChange =
    std::function<std::optional<std::string>(const std::optional<std::string>& old)>;

// One locked read, change and replace of a file that two programs may update at once (a settings
// file): holds the update lock of `file` (FileUpdateLock, waiting at most `wait`), reads the file,
// gives its content to `change` and replaces the file with what `change` makes of it. Refused,
// with the file unchanged, when the lock is not had (Failure::Busy or Write, with the reason) or
// the file cannot be read for any reason but that it does not exist (Failure::Read; it is read
// as a settings file: ReadSettingsBytes).
FileReplacement UpdateFile(const std::filesystem::path& file, const ContentChange& change,
                           std::chrono::milliseconds wait = kUpdateLockWait);

// The largest settings file that is read. Settings files (the programs' settings, the registry
// store, a parameter set kept as a profile file) hold kilobytes; a file beyond this bound is
// damaged or no settings file, and reading it would only cost the memory and time of its size.
inline constexpr std::uintmax_t kLargestSettingsFile = 16 * kMiB;
inline constinit const FileKind kSettingsFiles{"settings file", kLargestSettingsFile};

// The whole content of the settings file `file` into `bytes`, read as a file of kSettingsFiles
// (ReadFileBytes, ReadableFile.h): only a regular file (links followed) of at most
// kLargestSettingsFile bytes; a FIFO, a device or a socket is refused without being read or
// waited for (a device not even opened), and so is a larger file, each with its reason.
std::error_code ReadSettingsBytes(const std::filesystem::path& file, std::string& bytes);

// The file at `path` (a path text) replaced whole by what `write` puts into the stream.
FileReplacement WriteFileWhole(std::string_view path,
                               const std::function<void(std::ostream& out)>& write);

// A copy of `from` as the file `to` (path texts): `to` is either as it was or the whole copy. A
// new file `to` gets the permission bits of `from`. `from` is read as a file of `kind`
// (ReadableFile.h): a FIFO, a device, a folder or a file larger than the kind allows is refused
// before it is read or waited for, and nothing is written.
bool CopyFileWhole(std::string_view from, std::string_view to, const FileKind& kind);

// A copy of `from` as the backup file `backup` (path texts), with the permissions of `from`. An
// earlier backup is replaced whatever it is (a write-protected file, or a link, which is replaced
// and not followed); false when the copy fails, and the earlier backup then stays. `from` is read
// as a file of `kind`, as CopyFileWhole reads it.
bool CopyToBackup(std::string_view from, std::string_view backup, const FileKind& kind);

}  // namespace txt
