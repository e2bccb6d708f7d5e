/*
 * Builds the transfer plans from the description lines. BuildRequestList lays the read groups of
 * the data lines into entries first, then adds the write groups in write-order passes.
 * BuildBlockWriteList parses fields 6 to 10 of those entries back out, so the field order in the
 * Group calls is what it relies on. ImportEntryCount uses the leading "0" of a write-only entry to
 * find where the import's reads end.
 */
#include "pultrix/parameters/RequestList.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/text/NumberText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

namespace field = parameter_field;

// Write orders are passed over from 1 to this value; a line whose order is outside that range is
// never placed in any entry.
constexpr int kWriteOrders = 9;
// Fills fields 1 to 5 of an entry that has no read group. Its leading '0' is the mark
// ImportEntryCount stops at.
constexpr const char* kNoReadGroup = "0;0;0;0;0;";

// Each field followed by ';'.
std::string Group(std::initializer_list<std::string_view> fields) {
    std::string group;
    for (std::string_view f : fields) {
        group += f;
        group += ';';
    }
    return group;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Runs `read` and names the parameter in the conversion error it raises.
template <typename Read>
auto ReadOfMenu(const std::string& line, Read read) {
    try {
        return read();
    } catch (const txt::EConvertError& error) {
        throw txt::EConvertError(std::string(error.what()) + " (menu " +
                                 CsvField(line, field::kMenu, true) + ")");
    }
}

// The write order of a data line, or nothing when it is never written.
std::optional<int> WriteOrder(const std::string& line) {
    // Language lines ('*') and '[' lines have no write order.
    if (!line.empty() && (line.front() == '*' || line.front() == '['))
        return std::nullopt;
    const std::string order = CsvField(line, field::kWriteOrder, true);
    // A blank order means the line is never written. Any other text that is not a whole number
    // raises the conversion error, renamed with the menu.
    if (IsBlank(order))
        return std::nullopt;
    return ReadOfMenu(line, [&] { return txt::StrToInt(order); });
}

struct WriteGroup {
    std::string addressText;
    std::int64_t address = 0;
    std::string menu;
    std::string letter;
    std::string order;
    std::int32_t count = 0;
};

std::optional<WriteGroup> WriteGroupOf(const std::string& entry) {
    WriteGroup group;
    group.addressText = CsvField(entry, 6);
    if (IsBlank(group.addressText))
        return std::nullopt;
    group.address = NumberFromText(group.addressText);
    if (group.address == 0)
        return std::nullopt;
    group.menu = CsvField(entry, 7);
    group.letter = CsvField(entry, 8);
    group.order = CsvField(entry, 9);
    group.count = txt::StrToInt(CsvField(entry, 10));
    return group;
}

}  // namespace

RequestList BuildRequestList(const ParameterDescriptions& descriptions) {
    const auto& lines = descriptions.lines;
    RequestList list;

    // Data lines sit at odd indexes from 1, with their language lines after them.
    for (std::size_t i = 1; i < lines.size(); i += 2) {
        const std::string& line = lines[i];
        if (CsvField(line, field::kReadCount, true) == "x")
            continue;
        list.entries.push_back(Group(
            {CsvField(line, field::kAddress, true), CsvField(line, field::kMenu, true),
             CsvField(line, field::kOneValueForAllSets), CsvField(line, field::kReadCount, true),
             CsvField(line, field::kRegisterCount, true)}));
    }

    // The n-th written line, taken by order and then by position, goes into entry n. Example: 3
    // read entries and 5 written lines fill entries 0 to 2 and push 2 write-only entries.
    std::size_t placed = 0;
    for (int order = 1; order <= kWriteOrders; ++order) {
        for (std::size_t i = 1; i < lines.size(); i += 2) {
            const std::string& line = lines[i];
            if (WriteOrder(line) != order)
                continue;
            const std::string count = CsvField(line, field::kRegisterCount, true);
            // The result is discarded; the call only raises the menu-named error when the count is
            // not a whole number.
            ReadOfMenu(line, [&] { return txt::StrToInt(count); });
            const bool oneValue = CsvField(line, field::kOneValueForAllSets) == "Y";
            const std::string group =
                Group({CsvField(line, field::kAddress, true), CsvField(line, field::kMenu, true),
                       oneValue ? "S" : "P", std::to_string(order), count});
            // Entries that already hold a read group get the write group appended; past them, new
            // entries start with the empty read group.
            if (list.entries.size() > placed)
                list.entries[placed] += group;
            else
                list.entries.push_back(kNoReadGroup + group);
            ++placed;
        }
    }
    return list;
}

BlockWriteList BuildBlockWriteList(const RequestList& requests) {
    const auto& entries = requests.entries;
    BlockWriteList blocks;
    std::size_t next = 0;
    while (next < entries.size()) {
        const std::optional<WriteGroup> first = WriteGroupOf(entries[next]);
        // A blank field 6 (as in a read-only entry) or an address that decodes to 0 ends the
        // merge. Write groups fill the entries from the first on, so none follow.
        if (!first)
            break;
        ++next;
        std::int32_t registers = first->count;
        // Only single-register groups merge. Example: P at 100, 101 and 102, each with count 1,
        // becomes one block with address text "100" and 3 registers. A group of another letter, a
        // gap in the addresses, or reaching 20 registers ends the block.
        if (first->count == 1) {
            std::int64_t lastAddress = first->address;
            while (next < entries.size() && registers < kMaxBlockRegisters) {
                const std::optional<WriteGroup> following = WriteGroupOf(entries[next]);
                if (!following || following->letter != first->letter ||
                    following->address != lastAddress + 1 || following->count != 1)
                    break;
                lastAddress = following->address;
                ++registers;
                ++next;
            }
        }
        // The block keeps the first entry's address text, menu and order, and has no closing ';'.
        blocks.entries.push_back(kNoReadGroup + first->addressText + ";" + first->menu + ";" +
                                 first->letter + ";" + first->order + ";" +
                                 std::to_string(registers));
    }
    return blocks;
}

std::size_t ImportEntryCount(const RequestList& requests) {
    std::size_t count = 0;
    // An entry beginning with '0' has no read group, so counting stops there.
    while (count < requests.entries.size() && !requests.entries[count].starts_with('0'))
        ++count;
    return count;
}

}  // namespace pultrix
