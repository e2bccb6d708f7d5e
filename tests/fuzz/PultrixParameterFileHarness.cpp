// Pultrix's parameter file (".dat"), read by ReadParameterFile from bytes in memory into the file
// source as "Open File" reads it, over a description of every row form (a block of twenty
// registers, values of several registers, status and trip texts):
// - a file refused is refused changing nothing, and a refusal or a value not taken names a line
//   the file has (its number, and the menu it holds);
// - a value of a plain row (9.01 to 9.20 of the description: one register, its number as it
//   stands) shows what its format value gives by the description's rule: a format value that is a
//   register's number shows that number, whatever text the file saved beside it;
// - a file opened and saved by this build (ComposeParameterFile) opens to the same table, the
//   same registers, the same identity and customer data;
// - what the export sends for each row's value (ExportDataText) is the registers the row holds,
//   each in an item of its own as the data text cuts it, or the value is refused by the row's
//   menu and its own text and sends no register: a value is never shifted onto the registers of
//   the values beside it. The registers sent are those the format value stands for by the
//   file's format, read by a reference written from the description's fields
//   (ParameterFileReference): a one-register value's number, or a value of several registers as
//   a list of them or as the decoder's text of each register joined by the row's separator;
// - a value of several registers saved as the decoder's text of its registers, beside the same
//   text as its format value, opens as a value: the file as this program writes it.
//
// The input: the file's bytes.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/DataText.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/ParameterDescriptions.h"
#include "pultrix/parameters/ParameterFile.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/parameters/TransferRequests.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/ParameterFileReference.h"
#include "tests/pultrix/parameters/FileSourceHost.h"

namespace {

using pultrix::ParameterTable;

// The program directory: the description of every row form under the name the files give it.
const std::string& ProgramDirectory() {
    static const std::string folder = [] {
        const std::filesystem::path directory = fuzz::ScratchFolder() / "program";
        std::filesystem::create_directories(directory);
        std::filesystem::copy_file(
            std::filesystem::path(SUITE_FIXTURES) / "forms-files/QTRV4.10.csv",
            directory / "QTRV4.10.csv", std::filesystem::copy_options::overwrite_existing);
        return directory.string();
    }();
    return folder;
}

// What an open leaves in the file source.
struct Opened {
    std::vector<std::vector<std::string>> cells;
    pultrix::FileIdentity identity;
    pultrix::CustomerData customer;
};

Opened OpenedOf(const pultrix::ParameterData& data, const pultrix::CustomerData& customer) {
    Opened opened{{}, data.fileIdentity, customer};
    const ParameterTable& table = data.file.table;
    for (int row = 0; row < table.RowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < ParameterTable::kColumnCount; ++column)
            cells.push_back(table.Cell(column, row));
        opened.cells.push_back(std::move(cells));
    }
    return opened;
}

// The data files as the files they name: a name without a folder lies in the program directory.
std::vector<std::string> NamedFiles(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names)
        files.push_back(txt::BaseName(name) == name ? txt::JoinPath(ProgramDirectory(), name)
                                                    : name);
    return files;
}

// The first field in which two identities differ, with both, or "" when they are the same.
std::string IdentityDifference(const pultrix::FileIdentity& a, const pultrix::FileIdentity& b) {
    using pultrix::FileIdentity;
    const std::pair<const char*, std::string FileIdentity::*> texts[] = {
        {"file name", &FileIdentity::fileName},
        {"device type", &FileIdentity::deviceType},
        {"software version", &FileIdentity::softwareVersion},
        {"rated current", &FileIdentity::ratedCurrent},
        {"rated power", &FileIdentity::ratedPower},
        {"print-set count", &FileIdentity::printSetCount},
        {"reference maximum", &FileIdentity::referenceMaximum},
    };
    for (const auto& [name, text] : texts)
        if (a.*text != b.*text)
            return std::string(name) + " \"" + a.*text + "\" and \"" + b.*text + "\"";
    if (NamedFiles(a.dataFiles) == NamedFiles(b.dataFiles))
        return "";
    const auto list = [](const std::vector<std::string>& names) {
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : ", ") + name;
        return joined;
    };
    return "data files \"" + list(a.dataFiles) + "\" and \"" + list(b.dataFiles) + "\"";
}

// The file source after an open of `bytes` named `name`, with what the open showed.
struct Open {
    pultrix::ParameterData data;
    pultrix::CustomerData customer;
    pultrix::ParameterFileOpen result = pultrix::ParameterFileOpen::NotRead;
    std::vector<std::string> messages;
};

void Read(const std::string& name, const std::string& bytes, Open& open) {
    pultrix::testing::FakeLookupContext context;
    context.programDirectory = ProgramDirectory();
    pultrix::testing::FileSourceHost host(context, open.data);
    open.result = pultrix::ReadParameterFile(name, bytes, open.data, open.customer, host);
    open.messages = host.messages;
}

// Checks the values of the plain rows of the description, 9.01 to 9.20: one register shown as its
// number, unscaled. A format value that is such a register's number (digits alone, 0 to 65535)
// shows that number, never another text the file saved beside it.
void CheckPlainRows(const ParameterTable& table) {
    for (int row = 1; row < table.RowCount(); ++row) {
        std::string menu = table.Cell(0, row);
        std::erase(menu, ' ');
        if (menu.size() != 4 || !menu.starts_with("9.") || menu < "9.01" || menu > "9.20")
            continue;
        for (int set = 0; set < ParameterTable::kSetCount; ++set) {
            const std::string& format = table.Cell(ParameterTable::kFirstFormatColumn + set, row);
            if (format.empty() || format.size() > 5 ||
                format.find_first_not_of("0123456789") != std::string::npos ||
                std::stol(format) > 65535)
                continue;
            const std::string& shown = table.Cell(ParameterTable::kFirstValueColumn + set, row);
            FUZZ_CHECK(shown == std::to_string(std::stol(format)),
                       "the value of " + menu + " whose register is " + format + " shows \"" +
                           shown + "\"");
        }
    }
}

// Checks that every line a message of the open names is the file's line of that number: a line
// over the limit, a parameter line whose menu finds no row, or a section of the identity given
// behind the software version. A message names a line at the start of one of its lines.
void CheckNamedLines(const std::vector<std::string>& messages,
                     const std::vector<std::string>& lines) {
    for (const std::string& message : messages) {
        for (const std::string& said : fuzz::Lines(message)) {
            if (!said.starts_with("Line "))
                continue;
            std::size_t number = 0;
            std::size_t at = 5;
            while (at < said.size() && said[at] >= '0' && said[at] <= '9' && at < 15)
                number = number * 10 + static_cast<std::size_t>(said[at++] - '0');
            FUZZ_CHECK(at > 5 && number >= 1 && number <= lines.size(),
                       "a message names no line of the file: " + said);
            // The reader takes a line without the carriage returns inside it.
            std::string line = lines[number - 1];
            const bool tooLong = line.size() > pultrix::kParameterFileLineLimit;
            std::erase(line, '\r');
            const std::string rest = said.substr(at);
            const std::string first = line.substr(0, line.find(';'));
            if (rest.starts_with(" (menu \""))
                FUZZ_CHECK(rest.starts_with(" (menu \"" + first + "\")"),
                           "a line named by another menu than it holds: " + said);
            else if (rest.ends_with(" behind the software version. The file was not opened."))
                FUZZ_CHECK(rest.find(" gives the " + first + " behind") != std::string::npos,
                           "a line named as another section than it holds: " + said);
            else
                FUZZ_CHECK(rest.starts_with(" of ") && tooLong,
                           "a line named as too long is not: " + said);
        }
    }
}

// Checks that the export refuses `value` of `row` followed by a character no notation holds, by
// the row's menu: a value is never read as its leading number.
void CheckTrailingCharacterRefused(pultrix::ParameterSourceData& source, int row, int set,
                                   const pultrix::TransferRequest& request, const std::string& menu,
                                   const pultrix::FormContext& context) {
    const int column = ParameterTable::kFirstFormatColumn + set;
    const std::string value = source.table.Cell(column, row);
    const std::string extended = value + "#";
    source.table.SetCell(column, row, extended);
    const pultrix::ExportData data =
        pultrix::ExportDataText(source, request, static_cast<char>('A' + set), 0, context);
    source.table.SetCell(column, row, value);
    FUZZ_CHECK(!data.complete || (!data.refused.empty() && data.refused.front().menu == menu &&
                                  data.refused.front().value == extended &&
                                  data.text.find_first_not_of("-;") == std::string::npos),
               "the value \"" + extended + "\" of " + request.menu +
                   " is sent as its leading part: " + data.text);
}

// The data line that starts the read block of the data line at `position`: the nearest from it
// back whose read count is a number above 0.
const std::string& BlockLine(const pultrix::ParameterDescriptions& descriptions, int position) {
    namespace field = pultrix::parameter_field;
    for (int at = position; at >= 1; at -= 2) {
        const std::string& line = descriptions.lines[static_cast<std::size_t>(at)];
        const std::optional<std::int32_t> count =
            txt::TryStrToInt(pultrix::CsvField(line, field::kReadCount, true));
        if (count && *count > 0)
            return line;
    }
    return descriptions.lines[static_cast<std::size_t>(position)];
}

// Checks that the registers sent for format value `value` of the row at `position` (the data
// text's items, each read as an integer whose low 16 bits the register takes) are registers the
// value stands for by the file's format: a one-register value whose format value is a register's
// number is that register; a value of several registers is read by the reference.
void CheckSentRegisters(const pultrix::ParameterDescriptions& descriptions, int position,
                        const std::string& value, const std::vector<std::string_view>& items,
                        const std::string& menu) {
    std::vector<std::uint16_t> sent;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const std::optional<std::int32_t> number = txt::TryStrToInt(std::string(items[i]));
        if (!number)
            return;
        sent.push_back(static_cast<std::uint16_t>(*number & 0xFFFF));
    }
    const std::string& line = descriptions.lines[static_cast<std::size_t>(position)];
    if (sent.size() == 1) {
        if (!value.empty() && value.size() <= 5 &&
            value.find_first_not_of("0123456789") == std::string::npos && std::stol(value) <= 65535)
            FUZZ_CHECK(sent.front() == std::stol(value), "the value \"" + value + "\" of " + menu +
                                                             " is sent as the register " +
                                                             std::to_string(sent.front()));
        return;
    }
    const fuzz::ReferenceRegisters reference =
        fuzz::ReferenceRegistersOf(line, BlockLine(descriptions, position), value);
    if (!reference.decided)
        return;
    std::string words;
    for (const std::uint16_t word : sent)
        words += std::to_string(word) + " ";
    FUZZ_CHECK(reference.Allows(sent), "the value \"" + value + "\" of " + menu +
                                           " is sent as registers it does not stand for: " + words);
}

// Checks what the export sends for each row's value of each set.
void CheckExport(pultrix::ParameterSourceData& source, const pultrix::FormContext& context) {
    namespace field = pultrix::parameter_field;
    const ParameterTable& table = source.table;
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::size_t position = static_cast<std::size_t>(2 * row - 1);
        if (position >= source.descriptions.lines.size())
            break;
        const std::string& line = source.descriptions.lines[position];
        const std::optional<std::int32_t> address =
            txt::TryStrToInt(pultrix::CsvField(line, field::kAddress, true));
        std::optional<pultrix::RowForm> form;
        try {
            form = pultrix::RowFormOf(source.descriptions, static_cast<int>(position), context);
        } catch (const std::exception&) {
        }
        if (!address || !form || table.Cell(0, row).starts_with('+') ||
            table.Cell(0, row).starts_with('-'))
            continue;
        for (int set = 0; set < ParameterTable::kSetCount; ++set) {
            const std::string& value = table.Cell(ParameterTable::kFirstFormatColumn + set, row);
            const pultrix::TransferRequest request{*address, form->registers, form->menu};
            const pultrix::ExportData data =
                pultrix::ExportDataText(source, request, static_cast<char>('A' + set), 0, context);
            if (!data.complete)
                continue;
            if (!data.refused.empty()) {
                FUZZ_CHECK(
                    data.refused.front().menu == pultrix::CsvField(line, field::kMenu, true) &&
                        data.refused.front().value == value,
                    "a value refused by another name: \"" + value + "\" of " + form->menu);
                FUZZ_CHECK(data.text.find_first_not_of("-;") == std::string::npos,
                           "a refused value sends registers: " + data.text);
                continue;
            }
            const std::vector<std::string_view> items = pultrix::DataTextItems(data.text);
            FUZZ_CHECK(
                static_cast<int>(items.size()) == form->registers + 1 && items.back().empty(),
                "the value \"" + value + "\" of " + form->menu + " is sent as " +
                    std::to_string(items.size() - 1) + " items for " +
                    std::to_string(form->registers) + " registers: " + data.text);
            CheckSentRegisters(source.descriptions, static_cast<int>(position), value, items,
                               form->menu);
            CheckTrailingCharacterRefused(source, row, set, request,
                                          pultrix::CsvField(line, field::kMenu, true), context);
        }
    }
}

// The fields of a line cut at its ';', each without the blanks around it.
std::vector<std::string> FileFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(line.find(';', start), line.size());
        std::string field = line.substr(start, end - start);
        std::erase(field, '\r');
        const std::size_t first = field.find_first_not_of(' ');
        fields.push_back(first == std::string::npos
                             ? ""
                             : field.substr(first, field.find_last_not_of(' ') - first + 1));
        if (end == line.size())
            return fields;
        start = end + 1;
    }
}

// Checks that a value of several registers that the file saves as the decoder's text of its
// registers, the same text as its shown value and its format value, opens as a value: the file as
// this program writes it is never refused. A menu the section gives once, of a row the table has.
void CheckDecodedTextsTaken(const std::vector<std::string>& lines,
                            const pultrix::ParameterSourceData& source) {
    namespace field = pultrix::parameter_field;
    std::vector<std::vector<std::string>> parameters;
    bool inSection = false;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = FileFields(line);
        if (fields.front().starts_with('[')) {
            inSection = fields.front() == "[PARAMETER SETS]";
            continue;
        }
        if (inSection && fields.size() >= 10)
            parameters.push_back(fields);
    }
    for (const std::vector<std::string>& fields : parameters) {
        const std::string& menu = fields.front();
        if (menu.empty() || std::count_if(parameters.begin(), parameters.end(),
                                          [&](const auto& p) { return p.front() == menu; }) != 1)
            continue;
        const int row = source.table.FindMenuRow(menu);
        const std::size_t position = static_cast<std::size_t>(2 * row - 1);
        if (row < 1 || position >= source.descriptions.lines.size())
            continue;
        const std::string& line = source.descriptions.lines[position];
        const int sets = pultrix::CsvField(line, field::kOneValueForAllSets, true) == "Y"
                             ? 1
                             : ParameterTable::kSetCount;
        for (int set = 0; set < sets; ++set) {
            const std::string& shown = fields[static_cast<std::size_t>(2 + set)];
            const std::string& format = fields[static_cast<std::size_t>(6 + set)];
            if (format.empty() || shown != format)
                continue;
            const fuzz::ReferenceRegisters reference = fuzz::ReferenceRegistersOf(
                line, BlockLine(source.descriptions, static_cast<int>(position)), format);
            if (!reference.asDecoded || !reference.lists.empty())
                continue;
            FUZZ_CHECK(!source.table.Cell(ParameterTable::kFirstFormatColumn + set, row).empty(),
                       "the value \"" + format + "\" of " + menu +
                           ", saved as the text its registers show, is not taken");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::Text(data, size));
    const std::vector<std::string> lines = txt::SplitTextLines(bytes);

    Open first;
    const Opened before = OpenedOf(first.data, first.customer);
    Read("hand.dat", bytes, first);
    CheckNamedLines(first.messages, lines);
    if (first.result == pultrix::ParameterFileOpen::NotRead) {
        const Opened after = OpenedOf(first.data, first.customer);
        FUZZ_CHECK(after.cells == before.cells &&
                       IdentityDifference(after.identity, before.identity).empty() &&
                       after.customer.texts == before.customer.texts,
                   "a file refused changed the file source");
        return 0;
    }
    if (first.result != pultrix::ParameterFileOpen::Opened)
        return 0;
    const pultrix::FormContext context{"INV", first.data.fileIdentity.referenceMaximum};
    CheckPlainRows(first.data.file.table);
    CheckDecodedTextsTaken(lines, first.data.file);
    CheckExport(first.data.file, context);

    // Saved by this build, the file opens to the same table, identity and customer data.
    const pultrix::FileIdentity& identity = first.data.fileIdentity;
    const pultrix::ParameterFileSource source{identity.deviceType,    identity.softwareVersion,
                                              identity.dataFiles,     false,
                                              &first.data.file.table, identity.printSetCount};
    const txt::Refusable<std::vector<std::string>> saved =
        pultrix::ComposeParameterFile(source, first.customer);
    if (!saved)
        return 0;  // a line of the table over the limit, which the save names

    Open second;
    Read("hand.dat", txt::JoinTextLines(*saved), second);
    FUZZ_CHECK(second.result == pultrix::ParameterFileOpen::Opened,
               "a file this build saved does not open");
    FUZZ_CHECK(second.messages.empty(), "a file this build saved opens with a message: " +
                                            (second.messages.empty() ? "" : second.messages[0]));
    const Opened reopened = OpenedOf(second.data, second.customer);
    const Opened opened = OpenedOf(first.data, first.customer);
    for (std::size_t row = 0; row < opened.cells.size() && row < reopened.cells.size(); ++row)
        for (std::size_t column = 0; column < opened.cells[row].size(); ++column)
            FUZZ_CHECK(reopened.cells[row][column] == opened.cells[row][column],
                       "a file this build saved opens with row " + std::to_string(row) +
                           " column " + std::to_string(column) + " \"" +
                           reopened.cells[row][column] + "\" where it was saved as \"" +
                           opened.cells[row][column] + "\"");
    FUZZ_CHECK(reopened.cells.size() == opened.cells.size(),
               "a file this build saved opens to another number of rows");
    const std::string difference = IdentityDifference(opened.identity, reopened.identity);
    FUZZ_CHECK(difference.empty(),
               "a file this build saved opens to another identity: its " + difference);
    FUZZ_CHECK(reopened.customer.texts == opened.customer.texts,
               "a file this build saved opens to other customer data");
    return 0;
}
