/*
 * Turns the lines and values of parameter-set files into words and typed numbers, keeps a backup
 * before a file is replaced, and words the refusals of a read. Refusals from ParseRawValueLine and
 * FileTypedValue carry a kind that ParFileFaultText maps to a text of the language, while the
 * FileFault kind that FileFault builds keeps its reason as it is.
 */
#include "korvane/drive/ParameterFiles.h"

#include <cctype>
#include <system_error>

#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TSprache.h"
#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"

namespace korvane {

namespace {

// The reasons a value of a parameter-set file is not taken.
constexpr int kNoWordText = 13240;
constexpr int kNotationText = 13241;
constexpr int kNotOnOrOffText = 13245;

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

txt::Refusable<int> ParseRawValueLine(LineSource& file, std::string& line) {
    // Only the lines read in place of a comment are upper-cased; the first line is taken as given,
    // which is why a lower-case 'm' is also skipped below.
    while (!line.empty() && line[0] == ';') {
        if (!file.Read(line))
            return txt::Unworded();
        line = Upper(line);
    }
    return ReadNotation(
        std::string_view(line).substr(!line.empty() && (line[0] == 'M' || line[0] == 'm') ? 1 : 0));
}

txt::Refusable<TypedNumber> FileTypedValue(const std::string& text, char type) {
    int whole = 0;
    float real = 0.0f;
    if (type == 'b') {
        if (FileInt(text, whole) != Reading::Taken || (whole != 0 && whole != 1))
            return txt::Unworded(txt::RefusalKind::NotOnOrOff);
        return TypedNumber::Byte(static_cast<std::uint8_t>(whole));
    }
    // Every type other than 'b' and 'g' is read as a real.
    const txt::Refusal noNumber = txt::Unworded(txt::RefusalKind::BeyondTheField);
    if (type == 'g')
        return FileInt(text, whole) == Reading::Taken ? TypedNumber::Int(whole)
                                                      : txt::Refusable<TypedNumber>(noNumber);
    return FileFloat(text, real) == Reading::Taken ? TypedNumber::Float(real)
                                                   : txt::Refusable<TypedNumber>(noNumber);
}

std::string BackupPath(const std::string& path) {
    // With no separator, npos + 1 wraps to 0. A dot before the name start is not an extension:
    // "dir.v1/set" gives "dir.v1/set.bak", while "a/set.par" gives "a/set.bak".
    const std::size_t nameStart = path.find_last_of("\\/") + 1;
    const std::size_t dot = path.rfind('.');
    const std::size_t stem = dot != std::string::npos && dot >= nameStart ? dot : path.size();
    return path.substr(0, stem) + ".bak";
}

bool BackUpOldFile(const std::string& path, std::string& old) {
    const std::error_code error =
        txt::ReadFileBytes(txt::FileSystemPath(path), kParameterSetFiles, old);
    // No file means nothing to lose, so the save goes on without a backup.
    if (error == std::errc::no_such_file_or_directory)
        return true;
    return !error && txt::CopyToBackup(path, BackupPath(path), kParameterSetFiles);
}

std::string ParFileFaultText(TSprache& language, const txt::Refusal& fault) {
    switch (fault.kind) {
        case txt::RefusalKind::FileFault:
            return fault.reason;
        case txt::RefusalKind::Plain:
            return language.Format(kNotationText, {fault.reason});
        case txt::RefusalKind::NotOnOrOff:
            return language.Format(kNotOnOrOffText, {fault.reason});
        case txt::RefusalKind::BeyondTheField:
        // These kinds, like any unlisted one, get the no-word text.
        case txt::RefusalKind::FurtherDigitsDecide:
            break;
    }
    return language.Format(kNoWordText, {fault.reason});
}

std::string FileText(TSprache* language, int id) {
    return language ? language->Text(id) : std::string();
}

txt::Refusal FileFault(TSprache* language, int id, std::initializer_list<TextArg> args) {
    return {language ? language->Format(id, args) : std::string(), txt::RefusalKind::FileFault};
}

}  // namespace korvane
