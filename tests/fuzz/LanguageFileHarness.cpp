// Korvane's language files, read by ReadLanguageFile and checked by a reader written here from the
// file's grammar (LanguageFile.h): a file is taken exactly when the grammar allows every line, and
// a file refused is refused naming the first line the grammar does not allow (a section left
// unfinished is told at the line that begins the next one, or at the last line); whether it is a
// language file at all is decided alike by the quick look at its first line and by the reading.
// The texts of a file taken are those its [Strings] lines give, and written again with their
// escapes, they read back as they were.

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LanguageFile.h"
#include "platform/text/TextFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A whole number, blanks around it: an optional '-' and decimal digits within int.
std::optional<int> Number(std::string_view text) {
    text = Trimmed(text);
    const bool negative = text.starts_with('-');
    std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty())
        return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min(value * 10 + (c - '0'), 1LL << 40);
    }
    value = negative ? -value : value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// `text` cut at ',' into at most `most` parts, the last of which takes the rest.
std::vector<std::string_view> Parts(std::string_view text, std::size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most && text.find(',') != std::string_view::npos) {
        parts.push_back(text.substr(0, text.find(',')));
        text.remove_prefix(text.find(',') + 1);
    }
    parts.push_back(text);
    return parts;
}

std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const char escaped = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        if (text[i] == '\\' && (next == 't' || next == 'n' || next == 'r' || next == '\\')) {
            out += escaped;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The grammar of a language file, line by line.
class Grammar {
  public:
    std::map<int, std::string> strings;

    // Whether the (trimmed) line is allowed where it stands.
    bool Allows(std::string_view line) {
        if (line.empty() || line[0] == ';')
            return true;
        if (line[0] == '[')
            return Finished() && Section(line);
        const std::size_t equals = line.find('=');
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        if (section_ == "Menu" && (line == "End" || line == "Separator")) {
            depth_ -= line == "End";
            return depth_ >= 0;
        }
        if (equals == std::string_view::npos)
            return false;
        if (section_ == "Version")
            return true;
        if (section_ == "Strings") {
            const std::optional<int> id = Number(key);
            return id && strings.emplace(*id, Unescaped(value)).second;
        }
        if (section_ == "Menu")
            return key == "Popup"
                       ? (++depth_, true)
                       : key == "Item" && Parts(value, 2).size() == 2 && Number(Parts(value, 2)[0]);
        if (section_ == "Accelerators")
            return Number(key).has_value();
        if (section_ == "Dialog")
            return DialogLine(key, value);
        if (section_ == "Picture")
            return PictureLine(key, value);
        return false;  // text outside a section
    }

    // Whether the section before the line that ends it is whole: a menu's popups all ended, a
    // picture with rows, each of its colours defined.
    bool Finished() {
        const bool whole = section_ == "Menu" ? depth_ == 0
                           : section_ == "Picture"
                               ? rows_ > 0 && std::all_of(used_.begin(), used_.end(),
                                                          [&](char c) { return colors_.count(c); })
                               : true;
        section_.clear();
        return whole;
    }

  private:
    bool Section(std::string_view line) {
        if (line.back() != ']' || line.size() < 2)
            return false;
        const std::string_view name = Trimmed(line.substr(1, line.size() - 2));
        const std::size_t blank = name.find(' ');
        const std::string word(name.substr(0, blank));
        if (blank == std::string_view::npos) {
            section_ = word == "Version" || word == "Strings" ? word : "";
            return !section_.empty();
        }
        const std::optional<int> id = Number(name.substr(blank + 1));
        if (!id ||
            (word != "Menu" && word != "Accelerators" && word != "Dialog" && word != "Picture"))
            return false;
        // A menu, dialog or picture is given once.
        if (word != "Accelerators" && !given_.emplace(word, *id).second)
            return false;
        section_ = word;
        depth_ = 0;
        rows_ = 0;
        width_ = 0;
        colors_.clear();
        used_.clear();
        return true;
    }

    static bool DialogLine(std::string_view key, std::string_view value) {
        static const std::set<std::string_view> kinds = {
            "PushButton", "DefPushButton", "Edit", "Static", "GroupBox", "CheckBox", "RadioButton",
            "ListBox",    "ComboBox",      "Icon", "Gauge",  "TrackBar", "Memo",     "TabControl"};
        if (key == "Caption")
            return true;
        const std::vector<std::string_view> two = Parts(value, 2);
        if (key == "Size")
            return two.size() == 2 && Number(two[0]) && Number(two[1]);
        if (key == "Font")
            return two.size() == 2 && Number(two[1]);
        const std::vector<std::string_view> seven = Parts(value, 7);
        if (key != "Control" || seven.size() != 7 || !kinds.count(Trimmed(seven[0])))
            return false;
        return std::all_of(seven.begin() + 1, seven.begin() + 6,
                           [](std::string_view part) { return Number(part).has_value(); });
    }

    bool PictureLine(std::string_view key, std::string_view value) {
        if (key == "Color") {
            if (value.size() != 8 || value[1] != ' ' ||
                value.substr(2).find_first_not_of("0123456789abcdefABCDEF") !=
                    std::string_view::npos)
                return false;
            colors_.insert(value[0]);
            return true;
        }
        if (key != "Row" || (rows_ > 0 && value.size() != width_))
            return false;
        width_ = value.size();
        ++rows_;
        used_.insert(value.begin(), value.end());
        return true;
    }

    std::string section_;
    std::set<std::pair<std::string, int>> given_;
    int depth_ = 0;
    std::size_t rows_ = 0;
    std::size_t width_ = 0;
    std::set<char> colors_;
    std::set<char> used_;
};

// The first line of `lines` the grammar does not allow (numbered from 1), or 0 when it allows
// them all, and the texts they give.
struct Checked {
    std::size_t badLine = 0;
    std::map<int, std::string> strings;
};

Checked Check(const std::vector<std::string>& lines) {
    Grammar grammar;
    for (std::size_t n = 2; n <= lines.size(); ++n)
        if (!grammar.Allows(Trimmed(lines[n - 1])))
            return {n, {}};
    if (!grammar.Finished())
        return {lines.size(), {}};
    return {0, grammar.strings};
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::WriteScratchFile("language.txt", fuzz::Text(data, size)).string();
    std::vector<std::string> lines;
    FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kLanguageFiles, lines), "the file was not read");
    const korvane::LanguageLoad load = korvane::ReadLanguageFile(path);
    const bool notLanguage = load.error.starts_with("not a language file");
    FUZZ_CHECK(korvane::IsLanguageFile(path) == !notLanguage,
               "the look at the first line and the reading differ on: " + load.error);
    FUZZ_CHECK(load.data.has_value() == load.error.empty(), "taken and refused at once");
    const std::vector<std::string> fileLines = fuzz::Lines(fuzz::Text(data, size));
    const bool header = !fileLines.empty() && Trimmed(fileLines[0]) == korvane::kLanguageFileHeader;
    FUZZ_CHECK(notLanguage == !header, "a file with another first line is read as a language");
    if (notLanguage)
        return 0;
    const Checked expected = Check(fileLines);
    if (!load.data) {
        FUZZ_CHECK(load.error.starts_with("line "), "a refusal names no line: " + load.error);
        const long line = std::strtol(load.error.c_str() + 5, nullptr, 10);
        FUZZ_CHECK(expected.badLine != 0, "a file the grammar allows is refused: " + load.error);
        FUZZ_CHECK(line == static_cast<long>(expected.badLine),
                   "a refusal names another line than the first bad one, " +
                       std::to_string(expected.badLine) + ": " + load.error);
        return 0;
    }
    FUZZ_CHECK(expected.badLine == 0, "line " + std::to_string(expected.badLine) +
                                          ", which the grammar refuses, is taken");
    FUZZ_CHECK(load.data->strings == expected.strings,
               "the texts taken are others than the [Strings] lines give");
    std::vector<std::string> written{korvane::kLanguageFileHeader, "[Strings]"};
    for (const auto& [id, text] : load.data->strings)
        written.push_back(std::to_string(id) + "=" + Escaped(text));
    const korvane::LanguageLoad reread = korvane::ParseLanguageFile(written);
    FUZZ_CHECK(reread.data.has_value(), "the texts written again are refused: " + reread.error);
    FUZZ_CHECK(reread.data->strings == load.data->strings, "the texts read back otherwise");
    return 0;
}
