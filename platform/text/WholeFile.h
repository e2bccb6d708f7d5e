#pragma once
// Files written whole or not at all. The new content goes to a temporary file beside the target
// (in its folder, so the rename stays within one file system), which is renamed over the target
// only once it is complete: a failure at any step leaves the target as it was and removes the
// temporary file.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace txt {

// How a replacement ended: done, or the step that failed (with the system's reason for a failed
// rename).
struct FileReplacement {
    enum class Failure { None, Write, Rename };
    Failure failure = Failure::None;
    std::error_code error;

    explicit operator bool() const { return failure == Failure::None; }
};

// Replaces the file `target` whole: `write` is given the path of a fresh temporary file beside
// `target` and returns true once the complete content is there; the temporary file is then
// renamed over `target`. When `write` returns false or throws, or the rename fails, `target` is
// unchanged and the temporary file is removed.
FileReplacement ReplaceFile(
    const std::filesystem::path& target,
    const std::function<bool(const std::filesystem::path& temporary)>& write);

// The file at `path` (a path text) replaced whole by what `write` puts into the stream; false
// when the stream or the replacement failed.
bool WriteFileWhole(std::string_view path, const std::function<void(std::ostream& out)>& write);

// A copy of `from` as the file `to` (path texts): `to` is either as it was or the whole copy.
bool CopyFileWhole(std::string_view from, std::string_view to);

}  // namespace txt
