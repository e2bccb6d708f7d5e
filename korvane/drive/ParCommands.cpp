// The 207x parameter-set file: a command file whose parameter block ("P=" to "=P") holds one
// command line and one value line per entry. A rewrite keeps the text around the block and every
// line of the block, changing only the value lines of changed entries.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "korvane/drive/CodePage850.h"
#include "korvane/drive/CoreHost.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LineFaults.h"
#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/VariablePartLines.h"
#include "korvane/drive/WordNotation.h"
#include "platform/text/TextFile.h"
#include "platform/text/WholeFile.h"

namespace korvane {

namespace {

constexpr int kCp850Marker = 13050;
constexpr int kAnsiEndLine = 13051;
constexpr int kBlockOpening = 13855;
constexpr int kBlockClosing = 13856;
constexpr int kBlockEnd = 13857;
constexpr std::size_t kMarkerWindowStart = 100;
constexpr std::size_t kMarkerWindow = 90;
// Why a file holds no parameter set to read.
constexpr int kNoBlock = 13280;
constexpr int kUnreadableFile = 13281;

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string AddressKey(int address) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address) & 0xFFFF);
    return text;
}

bool StartsWithDigit(const std::string& text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

// The entries of the description by the upper-case spelling of their keys, the first of each:
// a command line whose first word is an entry's key names that entry (a key of its own that a
// binary description gives, such as "A1", reads back as itself, not as the command its first
// letter makes).
class BlockKeys {
  public:
    BlockKeys(const std::vector<CfgEntry>& entries, txt::ReadWork* work) : work_(work) {
        txt::CountWork(work_, entries.size());
        for (const CfgEntry& entry : entries)
            byUpperKey_.try_emplace(Upper(entry.key), entry.key);
    }
    // The key whose upper-case spelling is `word`; null when no entry has it.
    const std::string* Find(const std::string& word) const {
        txt::CountWork(work_);
        const auto found = byUpperKey_.find(word);
        return found == byUpperKey_.end() ? nullptr : &found->second;
    }

  private:
    std::unordered_map<std::string, std::string> byUpperKey_;
    txt::ReadWork* work_;
};

// The first word of a block line in upper case: up to a blank, a tab or the ';' of a comment.
std::string FirstWord(const std::string& line) {
    return Upper(line.substr(0, line.find_first_of(" \t;")));
}

// The key a command line of the block selects, with the address it leaves current; for a line
// that selects no key, why (the text of the line fault), also for an address outside the 16 bits
// of the drive's addresses (it would select another one). Letters are taken in either case.
struct Command {
    std::string key;  // empty: no command
    // I, K or T followed by '[': the value in the same line, as a value line holds it.
    std::optional<txt::Refusable<int>> valueInLine;
    int fault = 0;
};

Command SelectAddress(long target, int& address) {
    if (target < 0 || target > 0xFFFF)
        return {.fault = line_fault::kAddressBeyond};
    address = static_cast<int>(target);
    return {AddressKey(address)};
}

Command ReadCommand(const std::string& line, int& address, const BlockKeys& keys) {
    if (line.empty())
        return {.fault = line_fault::kEmpty};
    if (line[0] == ' ' || line[0] == '\t')
        return {.fault = line_fault::kLeadingBlank};
    if (const std::string* key = keys.Find(FirstWord(line)))
        return {*key};
    const Command none{.fault = line_fault::kNoCommand};
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    const char* rest = line.c_str() + 1;
    char* end = nullptr;
    switch (letter) {
        case 'L': {
            const bool hex = *rest == '[';
            errno = 0;
            const long parsed = std::strtol(hex ? rest + 1 : rest, &end, hex ? 16 : 10);
            if (end == (hex ? rest + 1 : rest))
                return none;
            if (errno == ERANGE)
                return {.fault = line_fault::kAddressBeyond};
            return SelectAddress(parsed, address);
        }
        case 'J':
            return SelectAddress(address + 2L, address);
        case '%':
            return SelectAddress(address - 2L, address);
        case 'F':
        case 'Y': {
            const long n = std::strtol(rest, &end, 10);
            if (end == rest || !std::isdigit(static_cast<unsigned char>(*rest)))
                return none;
            return {std::string(1, letter) + std::to_string(n)};
        }
        case 'I':
        case 'K':
        case 'T': {
            Command command{std::string(1, letter)};
            // '[' behind the letter: the value in the notation of a value line, read to the end
            // of the line (a NUL in it ends no value).
            if (*rest == '[')
                command.valueInLine = ReadNotation(std::string_view(line).substr(1));
            return command;
        }
        default:
            return none;
    }
}

// The letter of a command line that selects an address: 'L' for one of its own, 'J' or '%' for
// one counted from the current address; '\0' for any other line.
char AddressCommand(const std::string& line, const BlockKeys& keys) {
    if (line.empty() || keys.Find(FirstWord(line)))
        return '\0';
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return letter == 'L' || letter == 'J' || letter == '%' ? letter : '\0';
}

// The end of the value that starts at `at` of a value line: '[' and hexadecimal digits, or
// decimal digits with the 'n' of a negative value; for a text in neither form, the end of its
// first word.
std::size_t ValueEnd(const std::string& line, std::size_t at) {
    std::size_t end = at;
    if (end < line.size() && line[end] == '[') {
        for (++end; end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]));)
            ++end;
    } else {
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
            ++end;
        if (end < line.size() && (line[end] == 'n' || line[end] == 'N'))
            ++end;
    }
    return end > at ? end : line.find_first_of(" \t;", at);
}

// `line` with the value that starts at `at` replaced by `word` in the value's own notation:
// hexadecimal digits behind a '[' (or where `hex` says the digits are hexadecimal), decimal
// digits with 'n' for a negative word otherwise. The rest of the line stays: a shorter value is
// filled up with blanks so that a comment behind it keeps its place, a longer one moves it on. A
// line whose rest would not read back as the value (no value stood there) becomes the value
// alone, behind the prefix before `at`.
std::string WithWord(const std::string& line, std::size_t at, bool hex, int word) {
    const bool bracket = !hex && at < line.size() && line[at] == '[';
    const std::string value = hex       ? NotationHexText(word)
                              : bracket ? "[" + NotationHexText(word)
                                        : NotationText(word);
    std::size_t end = hex ? at : ValueEnd(line, at);
    if (hex)
        while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end])))
            ++end;
    if (end == std::string::npos)
        end = line.size();
    std::string replaced = line.substr(0, at) + value;
    if (end < line.size()) {
        if (value.size() < end - at)
            replaced.append(end - at - value.size(), ' ');
        replaced += line.substr(end);
    }
    const txt::Refusable<int> back =
        ReadNotation(std::string_view(replaced).substr(at - (hex ? 1 : 0)));
    if (!back || *back != static_cast<std::int16_t>(word))
        return line.substr(0, at) + value;
    return replaced;
}

// The command line and the value line of an entry: "l[" with the address key and "m" before
// the value for an address key, the key alone otherwise; `separator` goes between key and text.
void AppendEntryLines(std::vector<std::string>& lines, const CfgEntry& entry, const char* separator,
                      int value) {
    const bool addressKey = StartsWithDigit(entry.key);
    // The text is a comment of the command line: a line break in it would begin another line.
    std::string comment = entry.text;
    std::replace_if(
        comment.begin(), comment.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::vector<char> text(entry.key.size() + comment.size() + 16);
    std::snprintf(text.data(), text.size(), addressKey ? "l[%-6s%s%s" : "%-8s%s%s",
                  entry.key.c_str(), separator, comment.c_str());
    lines.push_back(text.data());
    lines.push_back((addressKey ? "m" : "") + NotationText(value));
}

bool Holds(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

// The refusal of line `number` of `file` for the line fault `why`.
txt::Refusal LineFaultAt(TSprache* language, const LineSource& file, std::size_t number, int why) {
    return LineRefusal(language, {number, file.lines[number - 1], why});
}

// Reads `file` up to the block's opening line ("P=", in either case); the refusal of a file
// without one, or whose block is closed before it is opened or hidden behind a mark.
txt::Refusable<void> SeekBlockOpening(TSprache* language, LineSource& file) {
    std::string line;
    while (true) {
        if (!file.Read(line))
            return FileFault(language, kNoBlock, {});
        line = Upper(line);
        // A mark before the block's opening or closing line hides it from the reader.
        if (line.starts_with(kByteOrderMark)) {
            const std::string behind = line.substr(kByteOrderMark.size());
            if (behind.starts_with("P=") || behind.starts_with("="))
                return LineFaultAt(language, file, file.next, line_fault::kByteOrderMark);
        }
        if (line.rfind("P=", 0) == 0)
            return {};
        if (!line.empty() && line[0] == '=')
            return LineFaultAt(language, file, file.next, line_fault::kClosedBeforeOpened);
    }
}

// The value of the entry that `command` (in line `number`) selects: in the command line itself,
// or in the value line after it (comment lines may stand between). Refused by the line fault
// when no value line follows (the end of the block, or a line not written as a value: another
// command, the closing command U) or the value line holds a NUL, or naming the entry's key when
// its value is none.
txt::Refusable<int> EntryValue(TSprache* language, LineSource& file, const Command& command,
                               std::size_t number) {
    std::optional<txt::Refusable<int>> value = command.valueInLine;
    if (!value) {
        // The value line is read as the run's check reads it: the next line that is no comment,
        // written as a value.
        ValueLineWait wait;
        wait.Await(number, file.lines[number - 1]);
        std::string valueLine;
        do {
            if (!file.Read(valueLine))
                return LineRefusal(language, *wait.End());
        } while (!valueLine.empty() && valueLine[0] == ';');
        if (const std::optional<LineFault> noValue = wait.Next(valueLine))
            return LineRefusal(language, *noValue);
        if (HoldsNul(valueLine))
            return LineFaultAt(language, file, file.next, line_fault::kHoldsNul);
        valueLine = Upper(valueLine);
        value = ParseRawValueLine(file, valueLine);
    }
    if (!*value)
        return txt::Refusal{command.key, value->Why().kind == txt::RefusalKind::BeyondTheField
                                             ? txt::RefusalKind::BeyondTheField
                                             : txt::RefusalKind::Plain};
    return **value;
}

// Whether the old file of a save as a command file ends with the marker line of a save in code
// page 850, whose lines the rewrite converts.
bool MarkedAsCp850(const std::string& old, const std::string& marker) {
    const std::size_t start = old.size() > kMarkerWindowStart ? old.size() - kMarkerWindowStart : 0;
    return Holds(old.substr(start, kMarkerWindow), marker);
}

// The old file's lines as the reader reads them, converted from code page 850 where it was saved
// so. Behind the block's end line, the marker line of an earlier save and what follows it are
// dropped (a save as a command file ends with a marker line of its own); before it, every line
// is kept.
class OldFileLines {
  public:
    OldFileLines(const std::string& old, const std::string& marker, bool convert)
        : source_{txt::SplitTextLines(old)}, marker_(marker), convert_(convert) {}
    // The next line, up to the marker line behind the block; false at either end.
    bool Next(std::string& line) {
        if (!source_.Read(line) || (behindTheBlock_ && Holds(line, marker_))) {
            source_.next = source_.lines.size();
            return false;
        }
        if (convert_)
            ConvertCp850ToAnsi(line);
        return true;
    }
    // The block's end line was read: a marker line ends the lines from now on.
    void PassTheBlock() { behindTheBlock_ = true; }

  private:
    LineSource source_;
    std::string marker_;
    bool convert_;
    bool behindTheBlock_ = false;
};

// How the rewrite of a block's lines ended: the end line, when the block has one, and where the
// changed entries the block does not name go among the lines written.
struct BlockRewrite {
    std::optional<std::string> endLine;
    // The place of the block's closing command U among the lines written, and whether a line
    // behind it selects an address from the current one (J, %) before any line selects one of
    // its own.
    std::optional<std::size_t> closingAt;
    bool relativeBehindClosing = false;

    // Before U, where no line behind it reads the address an entry's address line leaves; else
    // before the end line.
    std::size_t InsertAt(std::size_t written) const {
        return closingAt && !relativeBehindClosing ? *closingAt : written;
    }
};

// Copies the block's lines behind its opening line from `source` to `lines` up to the line
// beginning with '=', as the reader reads them, each value line of a changed entry with its
// value now.
BlockRewrite RewriteBlockLines(TCfgInfo& set, OldFileLines& source,
                               std::vector<std::string>& lines) {
    const BlockKeys keys(set.entries, nullptr);
    BlockRewrite block;
    bool absoluteBehindClosing = false;
    int address = 0;
    std::string key;
    bool awaitingValue = false;
    std::string line;
    while (source.Next(line)) {
        const char first = line.empty() ? '\0' : line[0];
        if (first == '=') {
            block.endLine = line;
            break;
        }
        if (std::toupper(static_cast<unsigned char>(first)) == 'U') {
            if (!block.closingAt)
                block.closingAt = lines.size();
            awaitingValue = false;
        } else if (awaitingValue && first != ';') {
            set.ReplaceValueInLine(key, line);
            awaitingValue = false;
        } else if (!awaitingValue) {
            if (const Command command = ReadCommand(line, address, keys); !command.key.empty()) {
                key = command.key;
                if (block.closingAt) {
                    const char selects = AddressCommand(line, keys);
                    absoluteBehindClosing = absoluteBehindClosing || selects == 'L';
                    block.relativeBehindClosing =
                        block.relativeBehindClosing ||
                        (selects != 'L' && selects != '\0' && !absoluteBehindClosing);
                }
                // I, K or T with its value in the same line has no value line.
                if (command.valueInLine)
                    set.ReplaceValueInCommandLine(key, line);
                else
                    awaitingValue = true;
            }
        }
        lines.push_back(line);
    }
    return block;
}

// The lines of the changed entries the block does not name; every entry's change is written
// then, also where the block gives its key more than once (the reader takes the last one).
std::vector<std::string> UnnamedChangedEntries(TCfgInfo& set) {
    std::vector<std::string> appended;
    for (CfgEntry& entry : set.entries) {
        if (entry.flags & cfg::kFound) {
            entry.flags &= ~cfg::kChanged;
            continue;
        }
        if (!(entry.flags & cfg::kChanged))
            continue;
        AppendEntryLines(appended, entry, "; ", static_cast<int>(EntryWord(entry)));
        appended.push_back(";");
        entry.flags &= ~cfg::kChanged;
    }
    return appended;
}

// The old file `old` with the set's changes into `lines`: the text around the block and every
// line of the block kept, the value lines of changed entries with their values, the changed
// entries the block does not name added before its closing command U; a file without a block
// gets one behind its lines.
void RewriteOldFile(TCfgInfo& set, const std::string& old, const std::string& marker, bool convert,
                    std::vector<std::string>& lines) {
    OldFileLines source(old, marker, convert);
    std::string line;
    bool inBlock = false;
    // The block the reader reads: its opening line is found in either case.
    while (!inBlock && source.Next(line)) {
        lines.push_back(line);
        inBlock = Upper(line).rfind("P=", 0) == 0;
    }
    if (!inBlock) {
        set.WriteKomLines(lines);
        return;
    }
    const BlockRewrite block = RewriteBlockLines(set, source, lines);
    const std::vector<std::string> appended = UnnamedChangedEntries(set);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(block.InsertAt(lines.size())),
                 appended.begin(), appended.end());
    if (block.endLine) {
        lines.push_back(*block.endLine);
        source.PassTheBlock();
        while (source.Next(line))
            lines.push_back(line);
    }
}

}  // namespace

ParFileReading TCfgInfo::ReadParCommands(const std::string& path) {
    std::vector<std::string> lines;
    if (const std::error_code error = txt::ReadTextLines(path, kParameterSetFiles, lines))
        return FileFault(Language(), kUnreadableFile, {error.message()});
    return ReadParCommandLines(lines);
}

ParFileReading TCfgInfo::ReadParCommandLines(const std::vector<std::string>& lines) {
    LineSource file{.lines = lines, .work = readWork_};
    const auto lineFault = [&](std::size_t number, int why) {
        return LineFaultAt(Language(), file, number, why);
    };
    if (const txt::Refusable<void> opened = SeekBlockOpening(Language(), file); !opened)
        return opened;
    const std::size_t opening = file.next;
    // The first entry of each key, looked up once per command line: a file of many entries is
    // read in time proportional to its entries.
    std::unordered_map<std::string, int> entryOfKey;
    txt::CountWork(readWork_, entries.size());
    for (int index = Count() - 1; index >= 0; --index)
        entryOfKey[entries[static_cast<std::size_t>(index)].key] = index;
    const BlockKeys keys(entries, readWork_);
    // The values go into a copy of the entries, which replaces them once the whole block is
    // taken: a file refused at any line or value leaves every entry as it was.
    std::vector<CfgEntry> taken = entries;
    for (CfgEntry& entry : taken)
        entry.flags &= ~cfg::kFound;
    int address = 0;
    bool closed = false;
    std::string line;
    while (file.Read(line)) {
        line = Upper(line);
        const std::size_t number = file.next;
        if (!line.empty() && line[0] == ';')
            continue;
        if (HoldsNul(line))
            return lineFault(number, line_fault::kHoldsNul);
        if (!line.empty() && line[0] == '=') {
            if (!closed)
                return lineFault(number, line_fault::kNoClosingCommand);
            entries = std::move(taken);
            return {};
        }
        if (!line.empty() && line[0] == 'U') {
            closed = true;
            continue;
        }
        const Command command = ReadCommand(line, address, keys);
        if (command.key.empty())
            return lineFault(number, command.fault);
        const txt::Refusable<int> value = EntryValue(Language(), file, command, number);
        if (!value)
            return value.Why();
        txt::CountWork(readWork_);
        if (const auto found = entryOfKey.find(command.key); found != entryOfKey.end()) {
            // The entry is named by the file.
            CfgEntry& entry = taken[static_cast<std::size_t>(found->second)];
            SetEntryWord(entry, *value);
            entry.flags |= cfg::kFound;
        }
    }
    return lineFault(opening, line_fault::kNotClosed);
}

int TCfgInfo::FileValue(const CfgEntry& entry) const {
    const auto raw = static_cast<int>(EntryWord(entry));
    const float min = entry.min.AsFloat();
    const float max = entry.max.AsFloat();
    // A value given since the description was loaded (read from the drive for a save, typed,
    // taken from the motor data) is written as it stands, also outside the limits: a save
    // followed by a write of the file gives the drive back what it held.
    if (raw != 0 || (entry.flags & cfg::kChanged) || (min <= 0.0f && 0.0f <= max))
        return raw;
    // No value yet: the lower limit, which is a raw value already (with inverse scaling the
    // larger raw value, the smaller physical one), within what a write can send.
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(min)), -32767.0, 32767.0));
}

TSprache* TCfgInfo::Language() const {
    return host_ ? host_->Language() : nullptr;
}

void TCfgInfo::WriteKomLines(std::vector<std::string>& lines) {
    TSprache* language = Language();
    lines.push_back(FileText(language, kBlockOpening));
    lines.push_back(";");
    for (CfgEntry& entry : entries) {
        AppendEntryLines(lines, entry, ";", FileValue(entry));
        entry.flags &= ~(cfg::kChanged | cfg::kFound);
    }
    for (const std::string& line :
         {std::string(";"), FileText(language, kBlockClosing), std::string(";"),
          FileText(language, kBlockEnd), std::string(";")})
        lines.push_back(line);
}

bool TCfgInfo::ReplaceValue(const std::string& key, std::string& line, std::size_t at, bool hex) {
    const int index = FindEntryByName(nullptr, key);
    if (index < 0)
        return false;
    CfgEntry& entry = entries[static_cast<std::size_t>(index)];
    if (entry.flags & cfg::kChanged) {
        const auto raw = static_cast<int>(EntryWord(entry));
        SetEntryRaw(index, raw);
        line = WithWord(line, at, hex, raw);
    }
    entry.flags |= cfg::kFound;
    return true;
}

bool TCfgInfo::ReplaceValueInLine(const std::string& key, std::string& line) {
    // The value stands behind the 'M' of a word's value line.
    const bool word = !line.empty() && (line[0] == 'm' || line[0] == 'M');
    return ReplaceValue(key, line, word ? 1 : 0, false);
}

bool TCfgInfo::ReplaceValueInCommandLine(const std::string& key, std::string& line) {
    const std::size_t bracket = line.find('[');
    return bracket != std::string::npos && ReplaceValue(key, line, bracket + 1, true);
}

bool TCfgInfo::WriteParCommands(const std::string& path, bool keepAsCommandFile) {
    for (CfgEntry& entry : entries)
        entry.flags &= ~cfg::kFound;
    const std::string marker = FileText(Language(), kCp850Marker);
    std::string old;
    if (!BackUpOldFile(path, old))
        return false;
    std::vector<std::string> lines;
    if (old.empty())
        WriteKomLines(lines);
    else
        RewriteOldFile(*this, old, marker, keepAsCommandFile && MarkedAsCp850(old, marker), lines);
    if (keepAsCommandFile)
        lines.push_back(FileText(Language(), kAnsiEndLine) + "\r");
    return txt::WriteTextLines(path, lines);
}

}  // namespace korvane
