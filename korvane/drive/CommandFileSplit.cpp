#include "korvane/drive/CommandFileSplit.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <vector>

#include "korvane/drive/CodePage850.h"
#include "korvane/drive/TSprache.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "platform/text/WholeFile.h"

namespace korvane {

namespace {

namespace fs = std::filesystem;

bool StartsWithNoCase(const std::string& line, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= line.size() || std::toupper(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    }
    return true;
}

std::string LanguageText(TSprache* language, int id) {
    return language ? language->Text(id) : std::string();
}

std::string MarkerText(TSprache* language) {
    return LanguageText(language, 13050);
}

std::string MarkerLine(TSprache* language) {
    return LanguageText(language, 13051);
}

bool IsMarker(const std::string& line, const std::string& marker) {
    return !marker.empty() && line.compare(0, marker.size(), marker) == 0;
}

// `path` with its extension replaced by ".bak".
std::string BackupPath(const std::string& path) {
    const std::string name = txt::BaseName(path);
    const auto dot = name.rfind('.');
    const std::string stem = path.substr(0, path.size() - name.size()) + name.substr(0, dot);
    return stem + ".bak";
}

void RemoveFile(const std::string& path) {
    std::error_code ignored;
    fs::remove(txt::FileSystemPath(path), ignored);
}

// Creates `path` new (never through a symbolic link or over an existing file) and writes
// `lines`, each ended by CR LF. Only the user may read it: it holds a copy of a command file
// that may be private.
bool CreateWithLines(const std::string& path, const std::vector<std::string>& lines) {
    const int fd = ::open(txt::FileSystemPath(path).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    return written == text.size() && closed;
}

}  // namespace

CommandPartPaths PartPathsFor(const std::string& commandPath) {
    // The process number tells running programs apart, the count the openings of one program.
    static std::atomic<unsigned> openings{0};
    const std::string folder = txt::FolderOf(commandPath);
    const std::string instance = std::to_string(::getpid()) + "-" + std::to_string(++openings);
    return {txt::JoinPath(folder, "tmp~para." + instance + ".tmp"),
            txt::JoinPath(folder, "tmp~prog." + instance + ".tmp")};
}

bool SplitCommandFile(TSprache* language, const std::string& commandPath,
                      const std::string& paraPath, const std::string& progPath) {
    std::vector<std::string> lines;
    if (!txt::ReadTextLines(commandPath, lines))
        return false;
    const std::string marker = MarkerText(language);
    bool marked = false;
    bool hasStart = false;
    bool hasEnd = false;
    bool hasStore = false;
    for (const std::string& line : lines) {
        if (IsMarker(line, marker)) {
            marked = true;
            continue;
        }
        hasStart = hasStart || StartsWithNoCase(line, "P=");
        hasEnd = hasEnd || StartsWithNoCase(line, "=P");
        hasStore = hasStore || StartsWithNoCase(line, "U1");
    }
    if (!marked) {
        for (std::string& line : lines)
            ConvertCp850ToAnsi(line);
    }
    std::vector<std::string> para;
    std::vector<std::string> prog;
    if (!hasStart || !hasEnd || !hasStore) {
        const auto text = [language](int id) { return LanguageText(language, id); };
        para = {text(13855), ";", ";", text(13856), ";", text(13857), ";"};
        prog = lines;
    } else {
        std::size_t at = 0;
        bool ended = false;
        for (; at < lines.size() && !ended; ++at) {
            ended = lines[at].compare(0, 2, "=P") == 0;
            para.push_back(lines[at]);
        }
        prog.assign(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end());
    }
    if (!marked)
        prog.push_back(MarkerLine(language));
    RemoveFile(paraPath);
    RemoveFile(progPath);
    if (CreateWithLines(paraPath, para) && CreateWithLines(progPath, prog))
        return true;
    RemoveFile(paraPath);
    RemoveFile(progPath);
    return false;
}

bool JoinCommandFile(TSprache* language, const std::string& commandPath,
                     const std::string& paraPath, const std::string& progPath) {
    std::vector<std::string> para;
    std::vector<std::string> prog;
    if (!txt::ReadTextLines(paraPath, para) || !txt::ReadTextLines(progPath, prog))
        return false;
    std::vector<std::string> lines = para;
    const std::string marker = MarkerText(language);
    bool renewed = false;
    for (std::string& line : prog) {
        if (!renewed && IsMarker(line, marker)) {
            line = MarkerLine(language);
            renewed = true;
        }
        lines.push_back(line);
    }
    if (!renewed)
        lines.push_back(MarkerLine(language));
    if (!txt::MayWriteFile(commandPath))
        return false;
    if (txt::CanOpenForReading(commandPath) &&
        !txt::CopyToBackup(commandPath, BackupPath(commandPath)))
        return false;
    if (!txt::WriteTextLines(commandPath, lines))
        return false;
    for (const std::string& part : {paraPath, progPath}) {
        RemoveFile(part);
        RemoveFile(BackupPath(part));
    }
    return true;
}

}  // namespace korvane
