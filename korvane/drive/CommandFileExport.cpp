// ExportCommandFile: the drive's named parameters, variable words and command-buffer blocks
// written as a command file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "korvane/drive/CommandFiles.h"
#include "korvane/drive/CoreHost.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/WordNotation.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

// The header's ruler is a line of this many ';' characters, so readers skip it like any comment
// line.
constexpr int kRulerLength = 89;
constexpr int kFileNotWritable = 908;  // a number of its own in the transfer block

// One span of variable words, with the mode bit that selects it, its first and last address (both
// included, stepped by 2) and the message reporting a failed read.
struct WordRange {
    int modeBit;
    std::uint16_t first;
    std::uint16_t last;
    int failureMessage;
};
// Ranges are written in table order; each one whose bit is set in the mode is read in turn.
constexpr WordRange kWordRanges[] = {
    {kExportShortWords, 0x0B30, 0x0B3E, 933},
    {kExportWords, 0x0B30, 0x0DFE, 933},
    {kExportUpperWords, 0x0E00, 0x0E6E, 934},
};

// Maps an export mode to the text number of its progress caption; any mode not listed gets 13223.
int ModeCaption(int mode) {
    switch (mode) {
        case 15:
            return 13219;
        case 13:
        case 45:
            return 13220;
        case 1:
            return 13221;
        case 14:
            return 13222;
        default:
            return 13223;
    }
}

// F0 to F31, Y0, Y1, I, K, T with the message that reports a failed read of each.
std::vector<std::pair<std::string, int>> ParameterNames() {
    // The result has 37 entries in this order: F0 to F31, then Y0, Y1, I, K, T.
    std::vector<std::pair<std::string, int>> names;
    for (int i = 0; i < 32; ++i)
        names.emplace_back("F" + std::to_string(i), 928);
    names.emplace_back("Y0", 929);
    names.emplace_back("Y1", 929);
    names.emplace_back("I", 930);
    names.emplace_back("K", 931);
    names.emplace_back("T", 932);
    return names;
}

// The lines of the export, ended by the footer whether or not the drive failed on the way.
class ExportWriter {
  public:
    // The writer holds references only, so the drive, language, progress and texts must outlive
    // it.
    ExportWriter(TQLT& drive, TSprache& language, ProgressSink& progress,
                 const DescriptionTexts& texts)
        : drive_(drive), language_(language), progress_(progress), texts_(texts) {}

    // The whole file in order: the header, the sections read, then the footer. Nothing reaches the
    // disk until the export ends.
    std::vector<std::string> lines;

    // Each returns false after a failure, which it has reported.
    bool Parameters() {
        for (const auto& [name, failureMessage] : ParameterNames()) {
            progress_.SetText(name);
            int value = 0;
            // The first failed read stops the section, reporting that entry's message together
            // with the drive status.
            if (const int status = drive_.QueryValue(name.c_str(), &value); status != 0)
                return Fail(failureMessage, status);
            // Each parameter takes three lines: the name, a TAB and its description; the value in
            // word notation; and ';' as a separator.
            lines.push_back(name + "\t" + texts_.NameText(name));
            lines.push_back(NotationText(value));
            lines.push_back(";");
        }
        return true;
    }

    bool Words(const WordRange& range) {
        // The address is unsigned, and words sit at even addresses, so 0x0B30 to 0x0B3E gives 8
        // reads.
        for (unsigned address = range.first; address <= range.last; address += 2) {
            char hex[8];
            // Gives four lower-case hex digits, so 0x0B30 becomes "0b30". The buffer of 8 has room
            // for these and the terminator.
            std::snprintf(hex, sizeof hex, "%04x", address);
            progress_.SetText("[" + std::string(hex) + "]");
            int value = 0;
            const auto word = static_cast<std::uint16_t>(address);
            if (const int status = drive_.ReadWord(word, &value); status != 0)
                return Fail(range.failureMessage, status);
            const std::string* text = texts_.AddressText(word);
            // The "l[" line carries the address and a TAB, followed by the address's description,
            // or nothing when the texts have none. The "m" line carries the value.
            lines.push_back("l[" + std::string(hex) + "\t" + (text ? *text : std::string()));
            lines.push_back("m" + NotationText(value));
            lines.push_back(";");
        }
        return true;
    }

    bool Blocks() {
        const DriveResult count = drive_.SelectCommandBlock();
        // A negative result passes on its drive status; a count of zero is reported as
        // kUnparsable.
        if (count <= 0)
            return Fail(935, count < 0 ? count.Status() : status::kUnparsable);
        for (int block = 0; block < count.value; ++block) {
            progress_.SetText(language_.Format(13502, {block}));
            std::string listing;
            const DriveResult length = drive_.OpenCommandBlock(block, &listing);
            if (!length.Ok())
                return Fail(936, length.Status());
            // An empty block writes nothing, so the file lists only blocks that hold a program.
            if (length == 0)
                continue;
            lines.push_back(language_.Format(13854, {block}));
            // The ":n" line is what opens a block for a command-file reader; the heading before it
            // is text only.
            lines.push_back(":" + std::to_string(block));
            AddListing(listing);
        }
        return true;
    }

  private:
    // Reports through the drive's host and returns false, so a failing step can end with `return
    // Fail(...)`.
    bool Fail(int message, int status) {
        Report(drive_.Host(), CoreMessage::Status(message, status));
        return false;
    }
    // The listing's lines, each ended by CR in the drive.
    void AddListing(const std::string& listing) {
        // Splits at CR: "A\rB\r" gives "A" and "B" with no empty last line, while "A\r\rB" keeps
        // an empty line between them.
        std::size_t start = 0;
        while (start < listing.size()) {
            std::size_t end = listing.find('\r', start);
            if (end == std::string::npos)
                end = listing.size();
            lines.push_back(listing.substr(start, end - start));
            start = end + 1;
        }
    }

    TQLT& drive_;
    TSprache& language_;
    ProgressSink& progress_;
    const DescriptionTexts& texts_;
};

void WriteHeader(std::vector<std::string>& lines, TSprache& language,
                 const TSystemSettings& settings, const std::string& path) {
    const std::string ruler(kRulerLength, ';');
    // Either version text may be null, and both are then written as empty.
    const char* internalName = language.VersionText(13904);
    const std::string name = internalName ? internalName : "";
    const char* fileVersion = language.VersionText(13903);
    lines.push_back(ruler);
    lines.push_back(language.Format(13849, {settings.Session.ModelNumber}));
    lines.push_back(language.Format(13850, {settings.Profile.CnfPath}));
    lines.push_back(language.Format(13851, {path}));
    lines.push_back(language.Format(13852, {name, std::string(fileVersion ? fileVersion : "")}));
    lines.push_back(ruler);
}

// The file opens for writing without losing what it holds (it is replaced only at the end); a
// file the probe creates is removed again, so the file does not exist until it is complete.
bool CanWrite(const std::string& path) {
    const std::filesystem::path file = txt::FileSystemPath(path);
    std::error_code error;
    const bool existed = std::filesystem::exists(file, error);
    // Opening in append mode leaves an existing file's contents untouched. `existed` decides
    // whether the probe made the file and must remove it.
    const bool opened = std::ofstream(file, std::ios::binary | std::ios::app).is_open();
    if (opened && !existed) {
        // The file created, also where a link named it: the link stays.
        const std::filesystem::path created = std::filesystem::canonical(file, error);
        if (!error)
            std::filesystem::remove(created, error);
    }
    return opened;
}

}  // namespace

bool ExportCommandFile(TQLT& drive, ui::TForm* parent, int mode, const std::string& path,
                       const CommandFileServices& services) {
    // Drive family 0 is handed whole to the parameter-saving service; without that service the
    // export fails.
    if (drive.Settings().Session.DriveFamily == 0)
        return services.saveDriveParameters && services.saveDriveParameters(parent, path);
    TSprache* language = drive.Language();
    if (!language || !services.loadDescription)
        return false;
    const std::optional<DescriptionTexts> texts =
        services.loadDescription(drive.Settings().Profile.CnfPath);
    if (!texts)
        return false;
    // Mode 0 only checks that the description loads, touching neither the drive nor the file.
    if (mode == 0)
        return true;
    CoreHost* host = drive.Host();
    const std::unique_ptr<ProgressSink> shown = host ? host->OpenProgress(parent, true) : nullptr;
    if (!shown)
        return false;
    ProgressSink& progress = *shown;
    progress.SetCaption(13218);
    progress.SetCaption(ModeCaption(mode));
    progress.SetText(13203);
    // A failed preparation is reported with message 927, and no file is written.
    if (const int status = drive.PrepareTransfer(&progress); status != 0) {
        Report(host, CoreMessage::Status(927, status));
        return true;
    }
    // Checked before any drive reads, so a path that cannot be written fails before the long
    // transfer.
    if (!CanWrite(path)) {
        Report(host, CoreMessage::Status(kFileNotWritable, status::kCommandFileNotOpened));
        return false;
    }
    ExportWriter writer(drive, *language, progress, *texts);
    WriteHeader(writer.lines, *language, drive.Settings(), path);
    bool ok = true;
    // The variable part opens only when one of these three bits is set.
    if (mode & (kExportWords | kExportUpperWords | kExportParameters)) {
        writer.lines.push_back("P=");
        if (mode & kExportParameters)
            ok = writer.Parameters();
        for (const WordRange& range : kWordRanges) {
            if (ok && (mode & range.modeBit))
                ok = writer.Words(range);
        }
        // The closing lines are added only when every read succeeded; after a failure, the part
        // has no "=P".
        if (ok) {
            for (const char* line : {"U1", ";", "=P"})
                writer.lines.push_back(line);
        }
    }
    // Blocks are read only when the variable part succeeded.
    if (ok && (mode & kExportBlocks))
        ok = writer.Blocks();
    // The footer is added even after a failed read, so the file holds whatever was read before the
    // failure.
    writer.lines.push_back(language->Text(13051));
    if (TComThread* thread = drive.ComThread())
        thread->ClearReceive();
    // The lines are written in one step here. After a failed read this still returns true, but
    // without the completion message.
    if (!txt::WriteTextLines(path, writer.lines)) {
        Report(host, CoreMessage::Status(kFileNotWritable, status::kCommandFileNotOpened));
        return false;
    }
    // Said once the file is written and closed, not before.
    if (ok)
        Report(host, CoreMessage::Text(13953, 937, 13215, rt::MB_OK | rt::MB_ICONINFORMATION));
    return true;
}

}  // namespace korvane
