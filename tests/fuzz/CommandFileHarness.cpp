// Korvane's command files (".kom"): split into the parameter part and the program part for the
// editors and joined again untouched, a command file keeps its lines: those of a file the program
// marked as its own come back as they were, the marker line renewed where it stands, those of an
// unmarked file converted from code page 850 once and marked; and the split and the check for a
// whole parameter block read the block's lines alike.
//
// Read for a run (ReadForSending, from the file and from its text with CR between the lines),
// every variable line sent is one the checks took: a line of the file cut at its first tab or
// blank, with no line end inside (the drive would take it as two lines) and no NUL, a line written
// as a value is a word in the 207x notation alone, within what a write sends, and a line naming
// one of the drive's parameters is followed by its value line. A refused line is named by its
// real number and its text. The variable part the run sends ends where the split's parameter part
// ends.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/CommandSteps.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LineFaults.h"
#include "korvane/drive/TSprache.h"
#include "platform/text/TextFile.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/KorvaneLanguage.h"

namespace {

// The ANSI characters the program shows for the code-page-850 characters 0x80 to 0xFF: characters
// without an ANSI twin (box drawing and others) become 0x85, degree sign and masculine ordinal are
// exchanged.
constexpr std::uint8_t kAnsiOfCp850[128] = {
    0xc7, 0xfc, 0xe9, 0xe2, 0xe4, 0xe0, 0xe5, 0xe7, 0xea, 0xeb, 0xe8, 0xef, 0xee, 0xec, 0xc4, 0xc5,
    0xc9, 0xe6, 0xc6, 0xf4, 0xf6, 0xf2, 0xfb, 0xf9, 0xff, 0xd6, 0xdc, 0xf8, 0xa3, 0xd8, 0xd7, 0x83,
    0xe1, 0xed, 0xf3, 0xfa, 0xf1, 0xd1, 0xaa, 0xb0, 0xbf, 0xae, 0xac, 0xbd, 0xbc, 0xa1, 0xab, 0xbb,
    0x85, 0x85, 0x85, 0xa6, 0x85, 0xc1, 0xc2, 0xc0, 0xa9, 0x85, 0x85, 0x85, 0x85, 0xa2, 0xa5, 0x85,
    0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0xe3, 0xc3, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0xa4,
    0x85, 0x85, 0xca, 0xcb, 0xc8, 0x85, 0xcd, 0xce, 0xcf, 0x85, 0x85, 0x85, 0x85, 0xa6, 0xcc, 0x85,
    0xd3, 0xdf, 0xd4, 0xd2, 0xf5, 0xd5, 0xb5, 0xfe, 0xde, 0xda, 0xdb, 0xd9, 0x85, 0x85, 0xaf, 0x92,
    0xad, 0xb1, 0x85, 0xbe, 0xb6, 0xa7, 0xf7, 0xb8, 0xba, 0xa8, 0xb7, 0xb9, 0xb3, 0xb2, 0x85, 0x85,
};

// A line written in code page 850 as the program shows it: characters below 0x80 as they are.
std::string FromCodePage850(std::string line) {
    for (char& c : line)
        if (const auto code = static_cast<std::uint8_t>(c); code >= 0x80)
            c = static_cast<char>(kAnsiOfCp850[code - 0x80]);
    return line;
}

bool StartsWithNoCase(const std::string& line, std::string_view prefix) {
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    return true;
}

// The word a variable line sent to the drive writes, read from the notation: an optional 'm' or
// 'M', then '[' and one to four hexadecimal digits, or decimal digits with an 'n' or 'N' for a
// negative value, within -32767..32767; then nothing but blanks up to the end or a ';' comment.
// Nothing when the line is not such a word.
std::optional<int> SentWord(std::string_view line) {
    if (!line.empty() && (line[0] == 'm' || line[0] == 'M'))
        line.remove_prefix(1);
    const std::size_t comment = line.find(';');
    line = line.substr(0, comment);
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    if (line.empty())
        return std::nullopt;
    const bool hex = line[0] == '[';
    if (hex)
        line.remove_prefix(1);
    bool negative = false;
    if (!hex && !line.empty() && (line.back() == 'n' || line.back() == 'N')) {
        negative = true;
        line.remove_suffix(1);
    }
    // Leading zeros may stand before the digits.
    while (line.size() > 1 && line[0] == '0')
        line.remove_prefix(1);
    if (line.empty() || line.size() > (hex ? 4u : 5u))
        return std::nullopt;
    int value = 0;
    for (const char c : line) {
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
    }
    if (hex)
        return static_cast<std::int16_t>(value);
    if (value > 32767)
        return std::nullopt;
    return negative ? -value : value;
}

// Whether a line sent is written as a value: what it begins with (behind the 'm' of a word's line)
// is a digit, '[' or what a number in another notation begins with.
bool WrittenAsAValue(std::string_view line) {
    if (!line.empty() && (line[0] == 'm' || line[0] == 'M'))
        line.remove_prefix(1);
    return !line.empty() && ((line[0] >= '0' && line[0] <= '9') ||
                             std::string_view("[-+.").find(line[0]) != std::string_view::npos);
}

// Whether a line sent names one of the drive's parameters as an export writes them ("F0" to "F31",
// "Y0", "Y1", "I", "K", "T"): the drive then waits for its value.
bool NamesADriveParameter(const std::string& line) {
    if (line == "I" || line == "K" || line == "T")
        return true;
    return line.size() >= 2 && line.size() <= 3 && (line[0] == 'F' || line[0] == 'Y') &&
           std::all_of(line.begin() + 1, line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The checks of the lines a run sends, on the file's lines and on what the run read from them.
// What a run read: the content, or the status and the text of its refusal.
struct Sending {
    korvane::CommandFileContent content;
    int refused = 0;
    std::string detail;
};

Sending CheckSending(korvane::TSprache& language, const std::vector<std::string>& lines,
                     const std::string& source, bool fromText, std::size_t paraLines) {
    Sending sending;
    korvane::CommandFileContent& content = sending.content;
    try {
        content = korvane::ReadForSending(&language, source, fromText, true);
    } catch (const korvane::StepFailure& failure) {
        FUZZ_CHECK(failure.message == 943, "a read refused with another message");
        sending.refused = failure.code;
        sending.detail = failure.detail;
        if (failure.code != korvane::status::kLineNotSendable)
            return sending;
        // The line named is the file's line of that number, shown as the file holds it, and the
        // cut the run would send from it is no line the drive takes.
        std::size_t number = 0;
        std::sscanf(failure.detail.c_str(), "Line %zu", &number);
        FUZZ_CHECK(number >= 1 && number <= lines.size(),
                   "a refusal names no line of the file: " + failure.detail);
        const std::string& named = lines[number - 1];
        namespace why = korvane::line_fault;
        bool matches = false;
        for (const int reason :
             {why::kByteOrderMark, why::kNothingToSend, why::kNotTheNotation, why::kBeyondAWord,
              why::kLineBreakInside, why::kSecondVariablePart, why::kNoValueLine, why::kHoldsNul})
            matches = matches || failure.detail == fuzz::LineFaultReference(number, named, reason);
        FUZZ_CHECK(matches, "a refusal names line " + std::to_string(number) +
                                " by another text: " + failure.detail);
        return sending;
    }
    FUZZ_CHECK(content.lines.size() == content.sources.size(),
               "a variable line without the line it stands in");
    for (std::size_t i = 0; i < content.lines.size(); ++i) {
        const std::string& sent = content.lines[i];
        const korvane::SourceLine& where = content.sources[i];
        FUZZ_CHECK(where.number >= 1 && where.number <= lines.size() &&
                       lines[where.number - 1] == where.text,
                   "a variable line names a line the file does not have there: " + where.text);
        // The line cut at its first tab, or without one at its first blank or line end; the
        // first line of the part in upper case.
        const std::size_t tab = where.text.find('\t');
        const std::size_t cut = tab != std::string::npos ? tab : where.text.find_first_of(" \r\n");
        std::string upper = where.text.substr(0, cut);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        FUZZ_CHECK(sent == where.text.substr(0, cut) || sent == upper,
                   "a variable line sent is no cut of its line: " + sent);
        FUZZ_CHECK(sent.find_first_of("\r\n") == std::string::npos,
                   "a variable line sent holds a line end: the drive takes it as two lines");
        FUZZ_CHECK(!sent.empty(), "an empty variable line is sent");
        FUZZ_CHECK(sent.find('\0') == std::string::npos,
                   "a variable line sent holds a NUL: " + where.text);
        // A parameter's value line follows its name line: without it the drive keeps its own
        // value while the run stores it.
        if (NamesADriveParameter(sent))
            FUZZ_CHECK(i + 1 < content.lines.size() && WrittenAsAValue(content.lines[i + 1]),
                       "a parameter's name line is sent without its value line: " + where.text);
        if (WrittenAsAValue(sent))
            FUZZ_CHECK(SentWord(sent).has_value(),
                       "a variable line sent is no word in the notation: " + sent);
        // The variable part the run sends ends where the split's parameter part ends.
        if (paraLines > 0)
            FUZZ_CHECK(where.number <= paraLines,
                       "a line sent as a variable line stands in the program part: " + sent);
    }
    return sending;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::TSprache& language = fuzz::KorvaneLanguage();
    const std::string path =
        fuzz::WriteScratchFile("commands.kom", fuzz::Text(data, size)).string();
    std::vector<std::string> lines;
    FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kCommandFiles, lines),
               "the command file was not read");

    const korvane::CommandSplit split = korvane::SplitCommandFile(&language, path);
    FUZZ_CHECK(static_cast<bool>(split),
               "the command file was not split: " + split.error.message());
    std::vector<std::string> para;
    FUZZ_CHECK(!txt::ReadTextLines(split.parts.para, korvane::kCommandFiles, para),
               "the parameter part was not read");
    const std::string marker = language.Text(13050);
    bool marked = false;
    bool start = false, end = false, store = false;
    for (const std::string& line : lines) {
        marked = marked || (!marker.empty() && line.starts_with(marker));
        start = start || StartsWithNoCase(line, "P=");
        // The block's end: a line "=P" behind its opening line.
        end = end || (start && StartsWithNoCase(line, "=P"));
        store = store || StartsWithNoCase(line, "U1");
    }
    // A whole block: the parameter part ends at the line that closes it.
    if (start && end && store)
        FUZZ_CHECK(!para.empty() && StartsWithNoCase(para.back(), "=P") &&
                       (!marked || std::equal(para.begin(), para.end(), lines.begin())),
                   "the parameter part does not end at the block's end line");

    // Read for a run before the join changes the file: from the file, and from its text with
    // CR between the lines where no line holds a line end of its own.
    const bool oneBlock = start && end && store;
    const Sending fromFile = CheckSending(language, lines, path, false, oneBlock ? para.size() : 0);
    if (std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find_first_of("\r\n") != std::string::npos;
        })) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r";
        const Sending fromText =
            CheckSending(language, lines, text, true, oneBlock ? para.size() : 0);
        FUZZ_CHECK(fromText.refused == fromFile.refused && fromText.detail == fromFile.detail &&
                       fromText.content.lines == fromFile.content.lines &&
                       fromText.content.programs == fromFile.content.programs &&
                       fromText.content.highest == fromFile.content.highest,
                   "the file and its text are read for a run otherwise");
    }

    FUZZ_CHECK(korvane::JoinCommandFile(&language, path, split.parts.para, split.parts.prog),
               "the command file was not joined");
    std::vector<std::string> joined;
    FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kCommandFiles, joined),
               "the joined command file was not read");
    if (!(start && end && store))
        return 0;
    if (!marked) {
        // Converted once from code page 850, and marked at its end.
        std::vector<std::string> expected = lines;
        for (std::string& line : expected)
            line = FromCodePage850(line);
        expected.push_back(language.Text(13051));
        FUZZ_CHECK(joined == expected, "the unmarked command file joined untouched lost lines");
        return 0;
    }
    // The program part's first marker line is renewed, or where only the parameter part holds
    // one, its first: the file keeps its lines.
    std::vector<std::string> expected = lines;
    const auto programPart = expected.begin() + static_cast<std::ptrdiff_t>(para.size());
    const auto isMarker = [&](const std::string& line) { return line.starts_with(marker); };
    auto renewed = std::find_if(programPart, expected.end(), isMarker);
    if (renewed == expected.end())
        renewed = std::find_if(expected.begin(), programPart, isMarker);
    *renewed = language.Text(13051);
    FUZZ_CHECK(joined.size() == expected.size() &&
                   std::equal(joined.begin(), joined.end(), expected.begin(),
                              [&](const std::string& a, const std::string& b) {
                                  return a == b || (a.starts_with(marker) && b.starts_with(marker));
                              }),
               "the command file joined untouched lost or changed lines");
    return 0;
}
