#include "platform/text/WholeFile.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/text/Paths.h"

namespace txt {

namespace {

// Removes the file at `path`; a folder of that name is no file of ours and stays.
void RemoveUnlessFolder(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored)))
        std::filesystem::remove(path, ignored);
}

// Removes the temporary file when the replacement does not end with its rename.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {
        // A file of that name left by an earlier run would be taken as part of the new content.
        RemoveUnlessFolder(path_);
    }
    ~TemporaryFile() {
        if (!renamed_)
            RemoveUnlessFolder(path_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::error_code RenameOver(const std::filesystem::path& target) {
        std::error_code error;
        std::filesystem::rename(path_, target, error);
        renamed_ = !error;
        return error;
    }

  private:
    std::filesystem::path path_;
    bool renamed_ = false;
};

}  // namespace

FileReplacement ReplaceFile(
    const std::filesystem::path& target,
    const std::function<bool(const std::filesystem::path& temporary)>& write) {
    auto name = target;
    name += ".tmp" + std::to_string(::getpid());
    TemporaryFile temporary(std::move(name));
    if (!write(temporary.Path()))
        return {FileReplacement::Failure::Write, {}};
    if (const std::error_code error = temporary.RenameOver(target))
        return {FileReplacement::Failure::Rename, error};
    return {};
}

bool WriteFileWhole(std::string_view path, const std::function<void(std::ostream& out)>& write) {
    return static_cast<bool>(
        ReplaceFile(FileSystemPath(path), [&write](const std::filesystem::path& temporary) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (!out)
                return false;
            write(out);
            out.close();
            return !out.fail();
        }));
}

bool CopyFileWhole(std::string_view from, std::string_view to) {
    const std::filesystem::path source = FileSystemPath(from);
    return static_cast<bool>(
        ReplaceFile(FileSystemPath(to), [&source](const std::filesystem::path& temporary) {
            std::error_code error;
            std::filesystem::copy_file(source, temporary,
                                       std::filesystem::copy_options::overwrite_existing, error);
            return !error;
        }));
}

}  // namespace txt
