#pragma once
// Files written whole or not at all. The new content goes to a temporary file beside the target
// (in its folder, so the rename stays within one file system), which is renamed over the target
// only once it is complete: a failure at any step leaves the target as it was and removes the
// temporary file.
//
// A replacement keeps what a plain write into the file would keep:
// - a symbolic link is followed to the end of its chain: the file it points to is replaced (or
//   created, when the link points to nothing yet) and the link stays a link;
// - an existing file keeps its permission bits, and its owner and group where the user may set
//   them; a new file gets what creating a file gives (0666 less the umask);
// - a file the user may not write (write-protected, or on a read-only file system) is refused and
//   stays as it was, although its folder would allow the rename;
// - the temporary file has a short name of its own (".~", ten letters or digits, ".tmp"), so any
//   file whose name can be opened can be replaced.
// A file with several hard links is replaced under the name given (or the name its link points
// to): that name gets the new content, the other names keep the old content as it was.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace txt {

// How a replacement ended: done, or the step that failed (with the system's reason where there
// is one).
struct FileReplacement {
    enum class Failure { None, Protected, Write, Rename };
    Failure failure = Failure::None;
    std::error_code error;

    explicit operator bool() const { return failure == Failure::None; }
};

// Replaces the file `target` whole: `write` is given the path of a fresh, empty temporary file
// beside the file `target` names and returns true once the complete content is there; the
// temporary file is then renamed over that file. When the file may not be written, `write`
// returns false or throws, or the rename fails, the file is unchanged and the temporary file is
// removed.
FileReplacement ReplaceFile(
    const std::filesystem::path& target,
    const std::function<bool(const std::filesystem::path& temporary)>& write);

// Whether ReplaceFile would take the file at `path` (a path text, links followed): it does not
// exist yet, or it is a file the user may write.
bool MayWriteFile(std::string_view path);

// The file at `path` (a path text) replaced whole by what `write` puts into the stream; false
// when the stream or the replacement failed.
bool WriteFileWhole(std::string_view path, const std::function<void(std::ostream& out)>& write);

// A copy of `from` as the file `to` (path texts): `to` is either as it was or the whole copy.
bool CopyFileWhole(std::string_view from, std::string_view to);

// A copy of `from` as the backup file `backup` (path texts), with the permissions of `from`. An
// earlier backup is replaced whatever it is (a write-protected file, or a link, which is replaced
// and not followed); false when the copy fails, and the earlier backup then stays.
bool CopyToBackup(std::string_view from, std::string_view backup);

}  // namespace txt
