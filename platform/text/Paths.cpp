/*
 * Splits and joins path texts that may use either '\' or '/', and moves between them and
 * file-system paths by converting with AnsiToUtf8 on the way in and Utf8ToAnsi on the way out.
 */
#include "platform/text/Paths.h"

#include "platform/text/Windows1252.h"

namespace txt {

namespace {

std::size_t LastSeparator(std::string_view path) {
    return path.find_last_of("\\/");
}

}  // namespace

std::string BaseName(std::string_view path) {
    const std::size_t separator = LastSeparator(path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string FolderOf(std::string_view path) {
    const std::size_t separator = LastSeparator(path);
    // A path with no separator gives "", and so does "/x", whose separator sits at position 0.
    return separator == std::string_view::npos ? std::string()
                                               : std::string(path.substr(0, separator));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    std::string joined(folder);
    // A folder already ending in either separator gets none added: "dir\" and "x" give "dir\x".
    if (joined.back() != '/' && joined.back() != '\\')
        joined += '/';
    joined += name;
    return joined;
}

std::filesystem::path FileSystemPath(std::string_view path) {
    std::string utf8 = AnsiToUtf8(path);
    // In UTF-8 the byte of '\' never occurs inside a multibyte character, so this swaps only real
    // backslashes.
    for (char& c : utf8)
        if (c == '\\')
            c = '/';
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::vector<std::string> NamesInFolder(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entry(
        folder.empty() ? std::filesystem::path(".") : FileSystemPath(folder), error);
    // Any error, at opening or at a step, ends the loop, and the names read before it are still
    // returned.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::u8string utf8 = entry->path().filename().u8string();
        names.push_back(Utf8ToAnsi(std::string(utf8.begin(), utf8.end())));
    }
    return names;
}

}  // namespace txt
