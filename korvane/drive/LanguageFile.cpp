/*
 * Parses the text of a language file into LanguageData, one line at a time. Parser is a small
 * state machine: a section header calls Finish to close the current section and then Section to
 * pick the handler for the lines that follow. Menus are built through a stack of pointers to open
 * popups, and picture lines are gathered and turned into a bitmap only when their section ends.
 * Every error is thrown as ParseError and caught in ParseLanguageFile, which adds the line number
 * and returns it as text, so no exception leaves this file.
 */
#include "korvane/drive/LanguageFile.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "korvane/drive/FileKinds.h"
#include "platform/gfx/Color.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

struct ParseError {
    std::string message;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A '\r' is stripped only at the end, so lines read with CRLF endings lose their carriage
    // return.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int ToInt(std::string_view text, const char* what) {
    text = Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be one decimal int: "12 " passes, while "12a", "", "+5" or a
    // number too large for an int all throw.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw ParseError{std::string("not a number for ") + what + ": \"" + std::string(text) +
                         "\""};
    return value;
}

// Gives at most maxParts pieces, and the last piece keeps any further separators. With maxParts 2,
// "57,Open, file" gives "57" and "Open, file". Parts are not trimmed.
std::vector<std::string_view> Split(std::string_view text, char separator, std::size_t maxParts) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const auto at = text.find(separator);
        if (at == text.npos)
            break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is copied as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            // Unknown escapes keep both characters, so "\x" stays "\x".
            default:
                out += '\\';
                out += text[i];
        }
    }
    return out;
}

ui::TemplateControlKind ControlKind(std::string_view name) {
    using K = ui::TemplateControlKind;
    static const std::pair<const char*, K> kinds[] = {
        {"PushButton", K::PushButton},
        {"DefPushButton", K::DefPushButton},
        {"Edit", K::Edit},
        {"Static", K::Static},
        {"GroupBox", K::GroupBox},
        {"CheckBox", K::CheckBox},
        {"RadioButton", K::RadioButton},
        {"ListBox", K::ListBox},
        {"ComboBox", K::ComboBox},
        {"Icon", K::Icon},
        {"Gauge", K::Gauge},
        {"TrackBar", K::TrackBar},
        {"Memo", K::Memo},
        {"TabControl", K::TabControl},
    };
    // Names are matched exactly and case-sensitively; an unknown kind throws.
    for (const auto& [text, kind] : kinds)
        if (name == text)
            return kind;
    throw ParseError{"unknown control kind \"" + std::string(name) + "\""};
}

enum class SectionKind { None, Version, Strings, Menu, Accelerators, Dialog, Picture };

class Parser {
  public:
    LanguageData data;

    void Line(std::string_view line) {
        line = Trim(line);
        if (line.empty() || line.front() == ';')
            return;
        if (line.front() == '[') {
            // The previous section is checked and finished before the new header is read, so a
            // menu missing an End is reported at the next header.
            Finish();
            Section(line);
            return;
        }
        switch (kind_) {
            case SectionKind::None:
                throw ParseError{"text outside a section"};
            case SectionKind::Version:
                VersionLine(line);
                break;
            case SectionKind::Strings:
                StringLine(line);
                break;
            case SectionKind::Menu:
                MenuLine(line);
                break;
            case SectionKind::Accelerators:
                AcceleratorLine(line);
                break;
            case SectionKind::Dialog:
                DialogLine(line);
                break;
            case SectionKind::Picture:
                PictureLine(line);
                break;
        }
    }

    void Finish() {
        // Every Popup must be closed by End, leaving only the root on the stack.
        if (kind_ == SectionKind::Menu && menuStack_.size() != 1)
            throw ParseError{"menu " + std::to_string(id_) + " lacks an End"};
        // A picture is built only here, so its Color lines may come after its Row lines.
        if (kind_ == SectionKind::Picture)
            FinishPicture();
        kind_ = SectionKind::None;
    }

  private:
    void Section(std::string_view line) {
        if (line.back() != ']')
            throw ParseError{"section header without ']'"};
        const std::string_view name = Trim(line.substr(1, line.size() - 2));
        const auto blank = name.find(' ');
        const std::string_view word = name.substr(0, blank);
        // Only Version and Strings stand without an id. "[Version 3]" reaches the id branch and
        // then fails as an unknown section.
        if (blank == name.npos) {
            if (word == "Version") {
                kind_ = SectionKind::Version;
                // emplace replaces any earlier map, so a second [Version] section drops the
                // strings of the first.
                data.version.emplace();
            } else if (word == "Strings") {
                kind_ = SectionKind::Strings;
            } else {
                throw ParseError{"unknown section [" + std::string(name) + "]"};
            }
            return;
        }
        id_ = ToInt(name.substr(blank + 1), "a section id");
        if (word == "Menu") {
            kind_ = SectionKind::Menu;
            if (data.menus.count(id_))
                throw ParseError{"menu " + std::to_string(id_) + " given twice"};
            // The root points into a std::map, and map elements keep their address when later
            // menus are inserted.
            menuStack_ = {&data.menus[id_]};
        } else if (word == "Accelerators") {
            kind_ = SectionKind::Accelerators;
            // Repeated [Accelerators] sections with the same id add to one list instead of being
            // refused.
            data.accelerators[id_];
        } else if (word == "Dialog") {
            kind_ = SectionKind::Dialog;
            if (data.dialogs.count(id_))
                throw ParseError{"dialog " + std::to_string(id_) + " given twice"};
            data.dialogs[id_].id = id_;
        } else if (word == "Picture") {
            kind_ = SectionKind::Picture;
            if (data.pictures.count(id_))
                throw ParseError{"picture " + std::to_string(id_) + " given twice"};
            // Colours and rows belong to one picture, so a picture cannot use colours defined in
            // another.
            colors_.clear();
            rows_.clear();
        } else {
            throw ParseError{"unknown section [" + std::string(name) + "]"};
        }
    }

    static std::pair<std::string_view, std::string_view> KeyValue(std::string_view line) {
        const auto equals = line.find('=');
        if (equals == line.npos)
            throw ParseError{"line without '='"};
        // Only the key is trimmed. "Caption= Hi" keeps its leading blank, and a blank after '=' in
        // a Color line makes that line fail its length check.
        return {Trim(line.substr(0, equals)), line.substr(equals + 1)};
    }

    void VersionLine(std::string_view line) {
        const auto [key, value] = KeyValue(line);
        (*data.version)[std::string(key)] = Unescape(value);
    }

    void StringLine(std::string_view line) {
        const auto [key, value] = KeyValue(line);
        const int id = ToInt(key, "a text id");
        if (!data.strings.emplace(id, Unescape(value)).second)
            throw ParseError{"text " + std::to_string(id) + " given twice"};
    }

    void MenuLine(std::string_view line) {
        // current is the innermost open popup. Only its items vector grows while it is open, so
        // the pointers to outer popups held on the stack keep pointing at live elements.
        ui::MenuTemplate& current = *menuStack_.back();
        if (line == "End") {
            if (menuStack_.size() == 1)
                throw ParseError{"End without Popup"};
            menuStack_.pop_back();
            return;
        }
        if (line == "Separator") {
            ui::MenuTemplate separator;
            separator.separator = true;
            current.items.push_back(separator);
            return;
        }
        const auto [key, value] = KeyValue(line);
        ui::MenuTemplate entry;
        if (key == "Popup") {
            entry.caption = Unescape(value);
            current.items.push_back(entry);
            // The pointer to the item just added makes the following lines nest inside it until
            // its End.
            menuStack_.push_back(&current.items.back());
        } else if (key == "Item") {
            // Limiting the split to two parts lets the caption keep commas: "57,Open, file" gives
            // command 57 with the caption "Open, file".
            const auto parts = Split(value, ',', 2);
            if (parts.size() != 2)
                throw ParseError{"menu item without caption"};
            entry.command = ToInt(parts[0], "a command id");
            entry.caption = Unescape(parts[1]);
            current.items.push_back(entry);
        } else {
            throw ParseError{"unknown menu line \"" + std::string(key) + "\""};
        }
    }

    void AcceleratorLine(std::string_view line) {
        const auto [key, value] = KeyValue(line);
        // The key is the command id and the trimmed value is the key text, so "10057=Ctrl+O" adds
        // Ctrl+O for command 10057.
        data.accelerators[id_].push_back(
            ui::AcceleratorEntry{std::string(Trim(value)), ToInt(key, "a command id")});
    }

    void DialogLine(std::string_view line) {
        // The dialog already exists from its header, which set its id; a repeated Caption, Size or
        // Font overwrites the earlier one.
        ui::DialogTemplate& dialog = data.dialogs[id_];
        const auto [key, value] = KeyValue(line);
        if (key == "Caption") {
            dialog.caption = Unescape(value);
        } else if (key == "Size") {
            const auto parts = Split(value, ',', 2);
            if (parts.size() != 2)
                throw ParseError{"Size needs a width and a height"};
            dialog.width = ToInt(parts[0], "a width");
            dialog.height = ToInt(parts[1], "a height");
        } else if (key == "Font") {
            const auto parts = Split(value, ',', 2);
            if (parts.size() != 2)
                throw ParseError{"Font needs a name and a size"};
            dialog.fontName = std::string(Trim(parts[0]));
            dialog.fontSize = ToInt(parts[1], "a font size");
        } else if (key == "Control") {
            // With the text as the seventh and last part, a control's text may contain commas.
            const auto parts = Split(value, ',', 7);
            if (parts.size() != 7)
                throw ParseError{"Control needs kind, id, x, y, width, height and text"};
            ui::TemplateControl control;
            control.kind = ControlKind(Trim(parts[0]));
            control.id = ToInt(parts[1], "a control id");
            control.x = ToInt(parts[2], "x");
            control.y = ToInt(parts[3], "y");
            control.width = ToInt(parts[4], "a width");
            control.height = ToInt(parts[5], "a height");
            control.text = Unescape(parts[6]);
            dialog.controls.push_back(control);
        } else {
            throw ParseError{"unknown dialog line \"" + std::string(key) + "\""};
        }
    }

    void PictureLine(std::string_view line) {
        const auto [key, value] = KeyValue(line);
        if (key == "Color") {
            // The value is exactly a character, a blank and six hex digits: "# ff8000" maps '#' to
            // Rgb(255, 128, 0). Defining a character again overwrites its colour.
            if (value.size() != 8 || value[1] != ' ')
                throw ParseError{"Color needs a character, a blank and RRGGBB"};
            unsigned rgb = 0;
            const auto [end, ec] = std::from_chars(value.data() + 2, value.data() + 8, rgb, 16);
            if (ec != std::errc() || end != value.data() + 8)
                throw ParseError{"Color needs RRGGBB in hexadecimal"};
            colors_[value[0]] = gfx::Rgb((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
        } else if (key == "Row") {
            // Every row must be as long as the first one.
            if (!rows_.empty() && value.size() != rows_.front().size())
                throw ParseError{"picture rows differ in length"};
            rows_.emplace_back(value);
        } else {
            throw ParseError{"unknown picture line \"" + std::string(key) + "\""};
        }
    }

    void FinishPicture() {
        if (rows_.empty())
            throw ParseError{"picture " + std::to_string(id_) + " has no rows"};
        // The width is the length of the first row and the height is the number of rows, so the
        // rows "ab" and "ba" make a 2×2 bitmap. Every character used in a row must have a Color.
        gfx::Bitmap picture(static_cast<int>(rows_.front().size()), static_cast<int>(rows_.size()));
        for (std::size_t y = 0; y < rows_.size(); ++y) {
            for (std::size_t x = 0; x < rows_[y].size(); ++x) {
                const auto color = colors_.find(rows_[y][x]);
                if (color == colors_.end())
                    throw ParseError{"picture " + std::to_string(id_) +
                                     " uses an undefined colour '" + rows_[y][x] + "'"};
                picture.SetPixel(static_cast<int>(x), static_cast<int>(y), color->second);
            }
        }
        data.pictures[id_] = std::move(picture);
    }

    SectionKind kind_ = SectionKind::None;
    // Holds the id from the current section header, which the line handlers and the error messages
    // use.
    int id_ = 0;
    std::vector<ui::MenuTemplate*> menuStack_;
    std::map<char, gfx::TColor> colors_;
    std::vector<std::string> rows_;
};

}  // namespace

LanguageLoad ParseLanguageFile(const std::vector<std::string>& lines) {
    LanguageLoad load;
    // The trimmed first line must equal the header exactly. Parsing starts at the second line,
    // index 1.
    if (lines.empty() || Trim(lines.front()) != kLanguageFileHeader) {
        load.error = "not a language file (the first line is not \"" +
                     std::string(kLanguageFileHeader) + "\")";
        return load;
    }
    Parser parser;
    std::size_t number = 1;
    try {
        for (; number < lines.size(); ++number)
            parser.Line(lines[number]);
        // An error here comes after the loop has ended, with number equal to the line count. The
        // std::min below then reports it at the last line.
        parser.Finish();
    } catch (const ParseError& error) {
        // What the end of the file leaves unfinished is told at its last line.
        load.error =
            "line " + std::to_string(std::min(number + 1, lines.size())) + ": " + error.message;
        return load;
    }
    // data is set only when parsing succeeds, and error stays empty in that case.
    load.data = std::move(parser.data);
    return load;
}

LanguageLoad ReadLanguageFile(const std::string& path) {
    std::vector<std::string> lines;
    // The read is bounded by the language-file size limit, and a read error returns before any
    // parsing.
    if (const std::error_code error = txt::ReadTextLines(path, kLanguageFiles, lines)) {
        LanguageLoad load;
        load.error = "cannot be opened" + txt::ReasonNote(error);
        return load;
    }
    return ParseLanguageFile(lines);
}

bool IsLanguageFile(const std::string& path) {
    // The first line whole, as the reading takes it: blanks after the header belong to it.
    txt::TextFileReader reader(kLanguageFiles);
    std::string first;
    // Only the first line is read, so a file whose header matches but whose body is broken still
    // counts as a language file.
    return reader.Open(path) && reader.ReadLine(first) && Trim(first) == kLanguageFileHeader;
}

}  // namespace korvane
