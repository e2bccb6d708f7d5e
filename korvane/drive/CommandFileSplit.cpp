#include "korvane/drive/CommandFileSplit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "korvane/drive/CodePage850.h"
#include "korvane/drive/CoreHost.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"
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

// Numbered names tried after the process's own, before names with letters.
constexpr int kNumberedNames = 20;
// Names with letters tried before the folder counts as unable to hold the parts.
constexpr int kLetteredNames = 100;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Six letters that no other part file is likely to have.
std::string RandomLetters() {
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string letters(6, ' ');
    for (char& c : letters)
        c = static_cast<char>(letter(random));
    return letters;
}

// The name part that tells the `attempt`th pair of part files of this process apart.
std::string Instance(int attempt) {
    const std::string process = std::to_string(::getpid());
    if (attempt == 0)
        return process;
    if (attempt < kNumberedNames)
        return process + "-" + std::to_string(attempt + 1);
    return process + "-" + RandomLetters();
}

// A part file this call made: removed again unless it is kept.
class MadePart {
  public:
    MadePart() = default;
    MadePart(const MadePart&) = delete;
    MadePart& operator=(const MadePart&) = delete;
    ~MadePart() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty() && !kept_)
            ::unlink(txt::FileSystemPath(path_).c_str());
    }

    // Creates `path` new (never through a symbolic link or over an existing file), readable by the
    // user alone: it holds a copy of a command file that may be private.
    bool Create(const std::string& path) {
        fd_ = ::open(txt::FileSystemPath(path).c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
        path_ = path;
        return true;
    }

    // Writes `lines`, each ended by CR LF, and closes the file; the reason when that fails.
    std::error_code Write(const std::vector<std::string>& lines) {
        const std::string text = txt::JoinTextLines(lines);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? LastError() : std::make_error_code(std::errc::io_error);
            written += static_cast<std::size_t>(n);
        }
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code() : LastError();
    }

    void Keep() { kept_ = true; }

  private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

// Makes the two part files in `folder` under names no file has and writes them.
CommandSplit MakeParts(const std::string& folder, const std::vector<std::string>& para,
                       const std::vector<std::string>& prog) {
    CommandSplit split;
    for (int attempt = 0; attempt < kNumberedNames + kLetteredNames; ++attempt) {
        const std::string instance = Instance(attempt);
        const CommandPartPaths paths{txt::JoinPath(folder, "tmp~para." + instance + ".tmp"),
                                     txt::JoinPath(folder, "tmp~prog." + instance + ".tmp")};
        MadePart paraPart;
        MadePart progPart;
        if (!paraPart.Create(paths.para) || !progPart.Create(paths.prog)) {
            // A name that a file has already is left to that file; any other failure is the
            // folder's.
            if (errno == EEXIST)
                continue;
            split.error = LastError();
            break;
        }
        if ((split.error = paraPart.Write(para)) || (split.error = progPart.Write(prog)))
            break;
        paraPart.Keep();
        progPart.Keep();
        split.parts = paths;
        return split;
    }
    if (!split.error)
        split.error = std::make_error_code(std::errc::file_exists);
    split.folder = folder;
    return split;
}

}  // namespace

CommandSplit SplitCommandFile(TSprache* language, const std::string& commandPath) {
    std::vector<std::string> lines;
    if (const std::error_code error =
            txt::ReadTextLines(commandPath, CommandFormKind(commandPath), lines)) {
        CommandSplit split;
        split.error = error;
        return split;
    }
    const std::string marker = MarkerText(language);
    bool marked = false;
    bool hasStore = false;
    // The block: its first "P=" line and the first "=P" line after it (both in either case); its
    // end line is the last line of the parameter part.
    std::optional<std::size_t> opening;
    std::optional<std::size_t> end;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (IsMarker(line, marker)) {
            marked = true;
            continue;
        }
        if (!opening && StartsWithNoCase(line, "P="))
            opening = at;
        else if (opening && !end && StartsWithNoCase(line, "=P"))
            end = at;
        hasStore = hasStore || StartsWithNoCase(line, "U1");
    }
    if (!marked) {
        for (std::string& line : lines)
            ConvertCp850ToAnsi(line);
    }
    std::vector<std::string> para;
    std::vector<std::string> prog;
    if (!end || !hasStore) {
        const auto text = [language](int id) { return LanguageText(language, id); };
        para = {text(13855), ";", ";", text(13856), ";", text(13857), ";"};
        prog = lines;
    } else {
        const auto behind = lines.begin() + static_cast<std::ptrdiff_t>(*end + 1);
        para.assign(lines.begin(), behind);
        prog.assign(behind, lines.end());
    }
    if (!marked)
        prog.push_back(MarkerLine(language));
    return MakeParts(txt::FolderOf(commandPath), para, prog);
}

void ReportFailedSplit(TSprache& language, const std::string& commandPath,
                       const CommandSplit& split) {
    // A 207x parameter set is a command file by its form, and is named by its kind.
    const bool parameterSet = IsParameterSetPath(commandPath);
    // No folder: the command file itself could not be read.
    const std::string text =
        split.folder.empty()
            ? language.Format(parameterSet ? 13020 : 13018, {commandPath, split.error.message()})
            : language.Format(parameterSet ? 13021 : 13017,
                              {commandPath, split.folder, split.error.message()});
    language.NumberedMessageBox(kErrorCaptionText, 2426, text, rt::MB_OK | rt::MB_ICONSTOP);
}

bool JoinCommandFile(TSprache* language, const std::string& commandPath,
                     const std::string& paraPath, const std::string& progPath) {
    std::vector<std::string> para;
    std::vector<std::string> prog;
    if (txt::ReadTextLines(paraPath, kCommandFiles, para) ||
        txt::ReadTextLines(progPath, kCommandFiles, prog))
        return false;
    // The program part's first marker line is renewed; a file whose only marker lines stand
    // before the block's end line (in the parameter part) has its first one renewed where it
    // stands, so a split and a join add no line. Without any, the marker line is appended.
    const std::string marker = MarkerText(language);
    const auto firstMarker = [&](std::vector<std::string>& part) {
        return std::find_if(part.begin(), part.end(),
                            [&](const std::string& line) { return IsMarker(line, marker); });
    };
    if (const auto inProgram = firstMarker(prog); inProgram != prog.end())
        *inProgram = MarkerLine(language);
    else if (const auto inPara = firstMarker(para); inPara != para.end())
        *inPara = MarkerLine(language);
    else
        prog.push_back(MarkerLine(language));
    std::vector<std::string> lines = para;
    lines.insert(lines.end(), prog.begin(), prog.end());
    if (!txt::MayWriteFile(commandPath))
        return false;
    if (txt::CanOpenForReading(commandPath) &&
        !txt::CopyToBackup(commandPath, BackupPath(commandPath), kCommandFiles))
        return false;
    if (!txt::WriteTextLines(commandPath, lines))
        return false;
    for (const std::string& part : {paraPath, progPath})
        RemoveFile(part);
    return true;
}

}  // namespace korvane
