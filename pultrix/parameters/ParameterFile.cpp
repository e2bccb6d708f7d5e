#include "pultrix/parameters/ParameterFile.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

#include "platform/text/ConvertError.h"
#include "platform/text/Paths.h"
#include "platform/text/ReadableFile.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

constexpr const char* kPad = ";;;;;;;;;";
constexpr const char* kHeading =
    "Menu nr;Parameter;Value 1;Value 2;Value 3;Value 4;Format Value 1;Format Value 2;"
    "Format Value 3;Format Value 4";
constexpr std::string_view kDeviceType = "[DEVICE TYPE]";
constexpr std::string_view kDataFile = "[DATA FILE]";
constexpr std::string_view kSoftwareVersion = "[SOFTWARE VERSION]";
constexpr std::string_view kParameterSets = "[PARAMETER SETS]";
constexpr std::string_view kCustomerData = "[CUSTOMER DATA]";
constexpr std::string_view kPrintSets = "[PRINT SETS]";

std::string SectionLine(std::string_view name) {
    return std::string(name) + kPad;
}

// The fields of a line exactly as written: an empty field stays empty.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(';', start);
        fields.emplace_back(line.substr(start, end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

std::string FirstField(std::string_view line) {
    return Fields(line).front();
}

// The file's line for table row `row`: menu, name, the four shown values and the four format
// values. An opened group is saved as the closed group heading it is built as.
std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// A text as one field of a line: without the ';' and line breaks that would end it and shift the
// fields after it (a build text made of a drive's bytes, a folder name holding ';').
std::string FieldText(std::string text) {
    std::erase(text, ';');
    return WithoutLineBreaks(std::move(text));
}

std::string TableLine(const ParameterTable& table, int row) {
    std::string menu = table.Cell(0, row);
    if (menu.starts_with('-'))
        menu.front() = '+';
    std::string line = FieldText(menu) + ";" + FieldText(table.Cell(1, row));
    for (int column = ParameterTable::kFirstValueColumn; column < ParameterTable::kColumnCount;
         ++column)
        line += ";" + FieldText(table.Cell(column, row));
    return line;
}

// The data-file names of a "[DATA FILE]" line: the count in field 1, bounded by the names the
// line holds. A count that is not a number raises txt::EConvertError.
std::vector<std::string> DataFileNames(std::string_view line) {
    std::vector<std::string> fields = Fields(line);
    const std::int32_t count = NumberFromText(fields.front());
    const std::size_t available = fields.size() - 1;
    const std::size_t n = count < 0 ? 0 : std::min<std::size_t>(available, count);
    return {fields.begin() + 1, fields.begin() + 1 + static_cast<std::ptrdiff_t>(n)};
}

bool NamesAFile(const std::string& baseName) {
    const bool blank = baseName.find_first_not_of(' ') == std::string::npos;
    return !blank && baseName != "." && baseName != "..";
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The entry of `names` that is `wanted`, else one that differs only in case.
std::optional<std::string> FindName(const std::vector<std::string>& names,
                                    const std::string& wanted) {
    if (std::ranges::find(names, wanted) != names.end())
        return wanted;
    const auto match = std::ranges::find_if(
        names, [&](const std::string& n) { return SameIgnoringCase(n, wanted); });
    if (match == names.end())
        return std::nullopt;
    return *match;
}

// The lines behind a section line that its section takes, whatever they begin with: the value
// line of a value's section, the ten texts of the customer data.
std::size_t LinesTaken(std::string_view section) {
    if (section == kDeviceType || section == kDataFile || section == kSoftwareVersion ||
        section == kPrintSets)
        return 1;
    return section == kCustomerData ? kCustomerTextCount : 0;
}

// Why the file cannot be opened as a parameter file, or "" when it can. The sections are met as
// the reader meets them: a line a section takes is never a section of its own.
std::string Refusal(const std::string& path, const std::vector<std::string>& lines,
                    const std::vector<std::size_t>& longLines, txt::ReadWork* work) {
    if (!longLines.empty())
        return "Line " + std::to_string(longLines.front()) + " of " + path + " is longer than " +
               std::to_string(kParameterFileLineLimit) + " characters. The file was not opened.";
    bool hasVersion = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        txt::CountWork(work);
        if (!lines[i].starts_with('['))
            continue;
        const std::string section = FirstField(lines[i]);
        // The description is loaded from the data files at the software version, and the
        // ratings looked up by the device type then: given later, either would no longer be
        // the one the table was built from, and a save would name another.
        if (hasVersion && (section == kDeviceType || section == kDataFile))
            return "Line " + std::to_string(i + 1) + " of " + path + " gives the " + section +
                   " behind the software version. The file was not opened.";
        hasVersion = hasVersion || section == kSoftwareVersion;
        if (section == kDataFile && i + 1 < lines.size()) {
            std::vector<std::string> names;
            try {
                names = DataFileNames(lines[i + 1]);
            } catch (const txt::EConvertError&) {
                return "The data file count of " + path +
                       " is not a number. The file was not opened.";
            }
            for (const std::string& name : names)
                if (!NamesAFile(txt::BaseName(name)))
                    return "The data file name \"" + name + "\" in " + path +
                           " names no file. The file was not opened.";
        }
        i += std::min(LinesTaken(section), lines.size() - 1 - i);
    }
    if (!hasVersion)
        return path + " is not a parameter file. The file was not opened.";
    return "";
}

// Empties the cells of every row from `firstColumn` on.
void EmptyCells(ParameterTable& table, int firstColumn) {
    for (int row = 1; row < table.RowCount(); ++row)
        for (int column = firstColumn; column < ParameterTable::kColumnCount; ++column)
            table.SetCell(column, row, "");
}

void EmptyValues(ParameterTable& table) {
    EmptyCells(table, 0);
}

// Takes the values of `row` as the row codec takes a saved value (SavedValue): a format value an
// earlier version wrote in another notation is put into this program's, and the shown text is
// held to the registers the format value stands for. A value whose saved text shows other
// registers than its format value holds, or whose ':' list no reading of gives back its saved
// text, is not taken: its set's cells stay empty, and the result names it.
std::vector<std::string> SettleSavedValues(const ParameterSourceData& source, int row,
                                           const FormContext& context, ParameterTable& table) {
    std::vector<std::string> refusals;
    std::optional<RowForm> form;
    for (int set = 0; set < ParameterTable::kSetCount; ++set) {
        const int shownColumn = ParameterTable::kFirstValueColumn + set;
        const int formatColumn = ParameterTable::kFirstFormatColumn + set;
        const std::string& format = table.Cell(formatColumn, row);
        if (format.empty())
            continue;
        if (!form) {
            try {
                form = RowFormOf(source.descriptions, 2 * row - 1, context);
            } catch (const txt::EConvertError&) {
                return refusals;  // the export names a row no number can be read from
            }
        }
        const txt::Refusable<RowReading> saved =
            SavedValue(*form, format, table.Cell(shownColumn, row));
        if (saved) {
            table.SetCell(shownColumn, row, saved->shown);
            table.SetCell(formatColumn, row, saved->format);
            continue;
        }
        refusals.push_back(saved.Why().reason + " (parameter set " + static_cast<char>('A' + set) +
                           ")");
        table.SetCell(shownColumn, row, "");
        table.SetCell(formatColumn, row, "");
    }
    return refusals;
}

// True when a line holds nothing but ';' and blanks: no parameter's line.
bool HoldsNoValue(std::string_view line) {
    return line.find_first_not_of("; ") == std::string_view::npos;
}

// Gives each parameter line's values to the first row its menu names, as the export finds a
// parameter's row (ParameterTable::MenuKey: blanks around the menu do not count); from `next` up
// to the next section line. The rows are looked up by their menu cell once, so a file of many
// rows opens in time proportional to its rows. The result names the values not taken and the
// lines that find no row.
std::vector<std::string> ReadParameterLines(const std::vector<std::string>& lines,
                                            std::size_t& next, ParameterSourceData& source,
                                            const FormContext& context, txt::ReadWork* work) {
    ParameterTable& table = source.table;
    std::vector<std::string> refusals;
    std::unordered_map<std::string, int> rowOfMenu;
    for (int row = table.RowCount() - 1; row >= 1; --row) {
        txt::CountWork(work);
        // A row of a table not built yet has no menu.
        if (const std::string& cell = table.Cell(0, row); !cell.empty())
            rowOfMenu[std::string(ParameterTable::MenuKey(cell))] = row;
    }
    for (; next < lines.size() && !lines[next].starts_with('['); ++next) {
        txt::CountWork(work);
        if (HoldsNoValue(lines[next]))
            continue;
        const std::vector<std::string> fields = Fields(lines[next]);
        txt::CountWork(work);
        const auto found = rowOfMenu.find(std::string(ParameterTable::MenuKey(fields.front())));
        if (found == rowOfMenu.end()) {
            refusals.push_back("Line " + std::to_string(next + 1) + " (menu \"" + fields.front() +
                               "\") finds no parameter of the description");
            continue;
        }
        for (int column = ParameterTable::kFirstValueColumn; column < ParameterTable::kColumnCount;
             ++column) {
            const std::size_t field = static_cast<std::size_t>(column - 2);
            table.SetCell(column, found->second, field < fields.size() ? fields[field] : "");
        }
        for (std::string& refusal : SettleSavedValues(source, found->second, context, table))
            refusals.push_back(std::move(refusal));
    }
    return refusals;
}

}  // namespace

std::string DataFileLine(const std::vector<std::string>& names, bool automatic) {
    if (automatic)
        return "1;" + (names.empty() ? std::string() : FieldText(names.front())) + kPad;
    std::string line = std::to_string(names.size()) + ";";
    for (const std::string& name : names)
        line += FieldText(name) + ";";
    return line + kPad;
}

txt::Refusable<std::vector<std::string>> ComposeParameterFile(
    const std::optional<ParameterFileSource>& source, const CustomerData& customer) {
    std::vector<std::string> lines;
    if (source) {
        lines = {SectionLine(kDeviceType),
                 FieldText(source->deviceType) + kPad,
                 kPad,
                 SectionLine(kDataFile),
                 DataFileLine(source->dataFiles, source->automaticDataFile),
                 kPad,
                 SectionLine(kSoftwareVersion),
                 FieldText(source->softwareVersion) + kPad,
                 kPad,
                 kHeading,
                 SectionLine(kParameterSets)};
        if (source->table)
            for (int row = 1; row < source->table->RowCount(); ++row)
                lines.push_back(TableLine(*source->table, row));
    }
    lines.push_back(SectionLine(kCustomerData));
    for (const std::string& text : customer.texts)
        lines.push_back(WithoutLineBreaks(text));
    if (source) {
        lines.push_back(SectionLine(kPrintSets));
        lines.push_back(FieldText(source->printSetCount));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > kParameterFileLineLimit) {
            return txt::Refusal{"Line " + std::to_string(i + 1) + " of the parameter file (\"" +
                                lines[i].substr(0, 40) + "...\") is longer than " +
                                std::to_string(kParameterFileLineLimit) +
                                " characters. Nothing was saved."};
        }
    }
    return lines;
}

txt::Refusable<void> SaveParameterFile(const std::string& path,
                                       const std::optional<ParameterFileSource>& source,
                                       const CustomerData& customer) {
    const txt::Refusable<std::vector<std::string>> lines = ComposeParameterFile(source, customer);
    if (!lines)
        return lines.Why();
    if (!txt::WriteTextLines(path, *lines))
        return txt::Refusal{"Could not write " + path + ". The file was not saved."};
    return {};
}

std::optional<std::string> DataFileInProgramDirectory(const std::string& name,
                                                      const std::string& programDirectory) {
    std::string base = txt::BaseName(name);
    if (!NamesAFile(base))
        return std::nullopt;
    const std::vector<std::string> names = txt::NamesInFolder(programDirectory);
    if (const auto found = FindName(names, base))
        return txt::JoinPath(programDirectory, *found);
    // "ABC1P05.csv": the 'P' that stands for the version's '.'.
    constexpr std::size_t kAfterSeparator = 6;
    if (base.size() > kAfterSeparator && base[base.size() - kAfterSeparator - 1] == 'P') {
        base[base.size() - kAfterSeparator - 1] = '.';
        if (const auto found = FindName(names, base))
            return txt::JoinPath(programDirectory, *found);
    }
    return txt::JoinPath(programDirectory, base);
}

namespace {

// Reads a parameter file's sections into the file source, in the order the file holds them.
class SectionReader {
  public:
    SectionReader(const std::string& name, const std::vector<std::string>& lines,
                  ParameterData& data, CustomerData& customer, ParameterFileHost& host,
                  txt::ReadWork* work)
        : name_(name),
          lines_(lines),
          data_(data),
          identity_(data.fileIdentity),
          customer_(customer),
          host_(host),
          work_(work) {}

    ParameterFileOpen Run() {
        identity_.fileName = name_;
        identity_.printSetCount = "4";
        EmptyValues(data_.file.table);
        while (next_ < lines_.size()) {
            txt::CountWork(work_);
            const std::string& line = lines_[next_++];
            if (!line.starts_with('['))
                continue;
            const std::string section = FirstField(line);
            if (section == kDeviceType) {
                identity_.deviceType = NextFirstField();
            } else if (section == kDataFile) {
                ReadDataFiles();
            } else if (section == kSoftwareVersion) {
                identity_.softwareVersion = NextFirstField();
                if (!LoadDescription())
                    return ParameterFileOpen::DescriptionMissing;
            } else if (section == kParameterSets) {
                ReadValues();
            } else if (section == kCustomerData) {
                ReadCustomerData();
            } else if (section == kPrintSets) {
                if (const std::string count = NextFirstField(); !count.empty())
                    identity_.printSetCount = count;
            }
        }
        return ParameterFileOpen::Opened;
    }

  private:
    std::string NextFirstField() {
        return next_ < lines_.size() ? FirstField(lines_[next_++]) : std::string();
    }

    // "[DATA FILE]": the names of the next line, found in the program directory.
    void ReadDataFiles() {
        identity_.dataFiles.clear();
        if (next_ < lines_.size())
            for (const std::string& name : DataFileNames(lines_[next_++]))
                identity_.dataFiles.push_back(
                    *DataFileInProgramDirectory(name, host_.ProgramDirectory()));
    }

    // "[SOFTWARE VERSION]": the description of the data files and the new table it gives. False,
    // with the file source emptied, when the description cannot be loaded.
    bool LoadDescription() {
        if (!host_.LoadFileDescriptions()) {
            identity_.deviceType.clear();
            identity_.softwareVersion.clear();
            identity_.fileName.clear();
            identity_.dataFiles.clear();
            data_.file.table.SetRowCount(2);
            EmptyValues(data_.file.table);
            return false;
        }
        // The ratings and the reference maximum first: the new table's defaults take them.
        host_.LookUpFileRatings();
        host_.BuildFileTable(true);
        // The values are the file's alone: a row it gives no line keeps no value, so that the
        // export writes none of its registers rather than the description's defaults over what
        // the drive holds.
        EmptyCells(data_.file.table, ParameterTable::kFirstValueColumn);
        return true;
    }

    // "[PARAMETER SETS]": the values of the parameter lines; one message names what was not
    // taken.
    void ReadValues() {
        const std::vector<std::string> refusals =
            ReadParameterLines(lines_, next_, data_.file, host_.FileFormContext(), work_);
        host_.BuildFileTable(false);
        if (refusals.empty())
            return;
        std::string message = "These values of " + name_ + " were not taken:";
        for (const std::string& refusal : refusals)
            message += "\n" + refusal;
        host_.ShowMessage(message);
    }

    // "[CUSTOMER DATA]": the next ten lines, each whole.
    void ReadCustomerData() {
        CustomerData read;
        for (std::string& text : read.texts) {
            if (next_ >= lines_.size())
                break;
            const std::string& value = lines_[next_++];
            text = value == " " ? std::string() : value;
        }
        customer_ = read;
    }

    const std::string& name_;
    const std::vector<std::string>& lines_;
    ParameterData& data_;
    FileIdentity& identity_;
    CustomerData& customer_;
    ParameterFileHost& host_;
    txt::ReadWork* work_;
    std::size_t next_ = 0;
};

}  // namespace

ParameterFileOpen ReadParameterFile(const std::string& name, std::string_view bytes,
                                    ParameterData& data, CustomerData& customer,
                                    ParameterFileHost& host, txt::ReadWork* work) {
    std::vector<std::string> lines = txt::SplitTextLines(bytes);
    std::vector<std::size_t> longLines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        txt::CountWork(work);
        if (lines[i].size() > kParameterFileLineLimit)
            longLines.push_back(i + 1);
        // A carriage return inside a line is no character of a field or text: the save writes
        // none, so a text read with one would open as another after a save.
        std::erase(lines[i], '\r');
    }
    if (const std::string refusal = Refusal(name, lines, longLines, work); !refusal.empty()) {
        host.ShowMessage(refusal);
        return ParameterFileOpen::NotRead;
    }
    return SectionReader(name, lines, data, customer, host, work).Run();
}

ParameterFileOpen OpenParameterFile(const std::string& path, ParameterData& data,
                                    CustomerData& customer, ParameterFileHost& host,
                                    txt::ReadWork* work) {
    std::string bytes;
    if (const std::error_code error =
            txt::ReadFileBytes(txt::FileSystemPath(path), kParameterFiles, bytes)) {
        host.ShowMessage("Could not open " + path + txt::ReasonNote(error));
        return ParameterFileOpen::NotRead;
    }
    return ReadParameterFile(path, bytes, data, customer, host, work);
}

}  // namespace pultrix
