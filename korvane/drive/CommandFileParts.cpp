#include "korvane/drive/CommandFileParts.h"

#include <algorithm>
#include <cctype>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/TArrayString.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

using namespace status;

constexpr char kCr = '\r';
constexpr char kAck = '\x06';
constexpr char kBel = '\x07';

bool StartsWithUpper(const std::string& line, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= line.size() || std::toupper(static_cast<unsigned char>(line[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

std::string ToUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One program line of a block: outside a parameter list a blank or TAB ends it (the rest is a
// comment); inside, blanks stay, ';' becomes ',' and a TAB ends it. The line gets its CR.
std::string ProgramLine(const std::string& line) {
    std::string out;
    bool inList = false;
    for (const char c : line) {
        if (c == '\n' || c == kCr || c == '\t' || (!inList && c == ' '))
            break;
        if (!inList && c == '(')
            inList = true;
        else if (inList && c == ')')
            inList = false;
        out += inList && c == ';' ? ',' : c;
    }
    return out + kCr;
}

// The block number after the ':' of `line`: decimal digits only, 0..63; -1 otherwise.
int BlockNumber(const std::string& line) {
    std::size_t at = 1;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    int number = 0;
    std::size_t digits = 0;
    for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])); ++at, ++digits) {
        number = number * 10 + (line[at] - '0');
        if (number > kHighestBlockNumber)
            return -1;
    }
    return digits == 0 ? -1 : number;
}

}  // namespace

bool CommandLines::ReadFile(const std::string& path) {
    return !txt::ReadTextLines(path, CommandFormKind(path), lines_);
}

void CommandLines::ReadText(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(kCr, start);
        if (end == std::string::npos)
            end = text.size();
        lines_.push_back(text.substr(start, end - start));
        start = end + 1;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
}

std::optional<SourceLine> CommandLines::LineWithALineEnd() const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].find_first_of("\r\n") != std::string::npos)
            return SourceLine{i + 1, lines_[i]};
    return std::nullopt;
}

bool CommandLines::Next(std::string& line) {
    if (next_ >= lines_.size())
        return false;
    line = lines_[next_++];
    return true;
}

void ReadBlockLines(CommandLines& lines, TArrayString& paramLines,
                    std::vector<SourceLine>* sources) {
    std::string line;
    bool first = true;
    while (lines.Next(line)) {
        // The part ends where the split for editing ends it: "=P" in either case, as "P=" opens
        // it. Lines behind it are never sent as variable lines.
        if (StartsWithUpper(line, "=P"))
            return;
        const std::string text = line;
        if (first)
            line = ToUpper(line);
        first = false;
        if (!line.empty() && line[0] == ';')
            continue;
        std::size_t cut = line.find('\t');
        if (cut == std::string::npos)
            cut = line.find_first_of(" \r\n");
        paramLines.Add(line.substr(0, cut));
        if (sources)
            sources->push_back({lines.Number(), text});
    }
}

int ParseProgramBlock(CommandLines* lines, const std::string& line, std::string& textOut) {
    const int number = BlockNumber(line);
    if (number < 0)
        return kBadBlockNumber;
    std::string program;
    std::string next;
    while (lines && lines->Next(next)) {
        if (!next.empty() && next[0] == ':') {
            lines->Unread();
            break;
        }
        if (!next.empty() && next[0] == ';')
            continue;
        program += ProgramLine(next);
        if (program.size() > kMaxProgramText)
            return kProgramTooLong;
    }
    textOut = std::string(1, static_cast<char>(0x80 | number)) + program;
    return number;
}

int ReadCommandSection(const std::string& source, TArrayString& paramLines,
                       std::vector<std::string>& programs, int maxPrograms, bool fromText,
                       std::vector<SourceLine>* sources, LineFault* fault) {
    if (maxPrograms < 0)
        return kNegativeBlockLimit;
    CommandLines lines;
    if (fromText)
        lines.ReadText(source);
    else if (!lines.ReadFile(source))
        return kCommandFileNotOpened;
    int highest = -1;
    bool variablePart = false;
    std::string line;
    // A line end inside a line: the file's lines end at CR LF or LF (its text's at CR), the
    // drive's at CR. What stands behind it would be read as part of its line, and a line it hides
    // (the opening or end of the variable part, a block, a value) would never be checked.
    if (const std::optional<SourceLine> broken = lines.LineWithALineEnd()) {
        if (fault)
            *fault = {broken->number, broken->text, line_fault::kLineBreakInside};
        return kLineNotSendable;
    }
    while (lines.Next(line)) {
        // A mark before the opening of the variable part or of a block hides it from the reader.
        if (lines.Number() == 1 && line.starts_with(kByteOrderMark)) {
            const std::string behind = line.substr(kByteOrderMark.size());
            if (StartsWithUpper(behind, "P=") || behind.starts_with(":")) {
                if (fault)
                    *fault = {1, line, line_fault::kByteOrderMark};
                return kLineNotSendable;
            }
        }
        if (StartsWithUpper(line, "P=")) {
            // The parameter editor shows the first variable part, which the split for editing
            // puts into the parameter part: the values of a second one would reach the drive
            // unseen, over the ones shown.
            if (variablePart) {
                if (fault)
                    *fault = {lines.Number(), line, line_fault::kSecondVariablePart};
                return kLineNotSendable;
            }
            variablePart = true;
            ReadBlockLines(lines, paramLines, sources);
        } else if (!line.empty() && line[0] == ':') {
            if (static_cast<int>(programs.size()) >= maxPrograms)
                return kTooManyBlocks;
            std::string text;
            const int number = ParseProgramBlock(&lines, line, text);
            if (number < 0)
                return number;
            programs.push_back(std::move(text));
            highest = std::max(highest, number);
        }
    }
    return highest;
}

bool IsCaretLetter(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == 'F' || upper == 'G';
}

int ConvertCaretNotation(std::string& text, std::size_t maxLength, bool toControl) {
    if (text.size() > maxLength)
        return -1;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (toControl && c == '^' && i + 1 < text.size() && IsCaretLetter(text[i + 1])) {
            out += static_cast<char>(text[++i] & 0x1F);
        } else if (!toControl && (c == kAck || c == kBel)) {
            out += '^';
            out += static_cast<char>(c + 0x40);
        } else {
            out += c;
        }
    }
    if (out.size() > maxLength)
        return -1;
    text = std::move(out);
    return static_cast<int>(text.size());
}

int NormaliseNumberText(std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\t')
            out += c == ',' ? '.' : c;
    }
    text = std::move(out);
    return static_cast<int>(text.size());
}

}  // namespace korvane
