#include "pultrix/parameters/TransferRequests.h"

#include <algorithm>

#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/CodedNumberMask.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/CellEditors.h"

namespace pultrix {

namespace {

namespace field = parameter_field;

int SetIndex(char setLetter) {
    return setLetter >= 'A' && setLetter <= 'D' ? setLetter - 'A' : 0;
}

// A register number as a description line may write it: in decimal or "C"-coded.
bool NamesRegister(const std::string& addressField, std::int32_t number) {
    const std::string plain = std::to_string(number);
    const std::string coded =
        "C" + std::to_string(static_cast<std::uint32_t>(number) ^ CodedNumberMask());
    return addressField == plain || addressField == coded;
}

// The data lines of a description, from index 1 on (language lines begin with '*'), with their
// positions.
template <typename Visit>
void ForEachDataLine(const ParameterDescriptions& descriptions, Visit visit) {
    const auto& lines = descriptions.lines;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.front() == '*' || line.front() == '[')
            continue;
        if (!visit(line, static_cast<int>(i)))
            return;
    }
}

// Why a value whose text the wire reads is not written all the same; empty when it is. A text
// the row shows in place of a number of several registers stands for no registers, whatever
// numbers it holds ("1:23" of a build text); a value of fewer registers than its row (a special
// value, whose format value keeps its first register only) would leave the row's other
// registers to be looked up as rows of their own; one of more registers than its row's given
// count would write over the registers of the rows after it.
std::string UnwrittenValue(const RowForm& form, const std::string& value, const WireValue& wire) {
    const std::string registers = std::to_string(form.registers) + " registers";
    const std::string named = "The value \"" + value + "\" of " + form.menu;
    if (form.kind == RowKind::Number && form.registers > 1 && form.showsText)
        return named + " is the text its " + registers + " show, not their values";
    if (wire.registers < form.registers)
        return named + " holds " + std::to_string(wire.registers) + " of its " + registers;
    if (form.registersGiven && wire.registers > form.registers)
        return named + " holds " + std::to_string(wire.registers) + " registers, its row " +
               std::to_string(form.registers);
    return "";
}

}  // namespace

std::int32_t SetOffset(char setLetter, std::int32_t increment) {
    return SetIndex(setLetter) * increment;
}

std::optional<TransferRequest> NextRequest(char direction, const std::vector<std::string>& list,
                                           TransferCursor& cursor, std::int32_t increment) {
    const bool write = direction == 'W';
    const int base = write ? 6 : 1;
    const int rows = static_cast<int>(list.size());
    auto rowText = [&]() -> const std::string& {
        return list[static_cast<std::size_t>(cursor.row - 1)];
    };
    if (cursor.row < 1 || cursor.row > rows)
        return std::nullopt;
    // The walk over unwritten rows stops at the list's end.
    while (write && CsvField(rowText(), 9) == "0") {
        ++cursor.row;
        if (cursor.row > rows)
            return std::nullopt;
    }
    const std::string& row = rowText();
    TransferRequest request;
    request.reference = NumberFromText(CsvField(row, base));
    request.registers = NumberFromText(CsvField(row, write ? 10 : 4));
    request.menu = CsvField(row, base + 1);
    if (cursor.setLetter == 0 && CsvField(row, base + 2) == (write ? "P" : "N"))
        cursor.setLetter = 'A';
    request.reference += SetOffset(cursor.setLetter, increment);
    return request;
}

void AdvanceSet(TransferCursor& cursor) {
    switch (cursor.setLetter) {
        case 'A':
        case 'B':
        case 'C':
            ++cursor.setLetter;
            return;
        default:
            cursor.setLetter = 0;
            ++cursor.row;
    }
}

int ImportEndRow(const RequestList& requests) {
    const int rows = static_cast<int>(ImportEntryCount(requests));
    return rows < 1 ? 1 : rows;
}

ExportData ExportDataText(const ParameterSourceData& source, const TransferRequest& request,
                          char setLetter, std::int32_t setOffset, const FormContext& context,
                          const SourceRatings& ratings) {
    ExportData data;
    const int column = ParameterTable::kFirstFormatColumn + SetIndex(setLetter);
    std::int32_t h = 0;
    while (h < request.registers) {
        const std::int32_t number = request.reference + h - setOffset;
        std::string menu;
        int position = 0;
        bool factory = false;
        ForEachDataLine(source.descriptions, [&](const std::string& line, int at) {
            if (!NamesRegister(CsvField(line, field::kAddress, true), number))
                return true;
            menu = CsvField(line, field::kMenu, true);
            factory = CsvField(line, field::kFactory, true) == "Y";
            position = at;
            return false;
        });
        const int row = position ? source.table.RowOfMenu(menu) : 0;
        if (row == 0) {
            data.missingRegister = number;
            data.text.clear();
            return data;
        }
        const std::string& value = source.table.Cell(column, row);
        const std::string& shown =
            source.table.Cell(ParameterTable::kFirstValueColumn + SetIndex(setLetter), row);
        data.statusText = source.table.Cell(0, row) + " " + source.table.Cell(1, row);
        // The registers the value stands for, as the row's form reads them. A row whose
        // description field no number can be read from is refused alone.
        std::optional<RowForm> form;
        std::string reason;
        try {
            form = RowFormOf(source.descriptions, position, context);
        } catch (const txt::EConvertError& error) {
            reason = error.what();
        }
        const std::string& line = source.descriptions.lines[static_cast<std::size_t>(position)];
        std::int32_t items =
            form
                ? form->registers
                : std::max(
                      txt::TryStrToInt(CsvField(line, field::kRegisterCount, true)).value_or(1), 1);
        // The registers pass the one gate: they go out only where they show the value the
        // table shows beside them, inside the range the number editor shows for the row on this
        // table (its chains resolved against this source's values and ratings).
        std::optional<WireValue> wire;
        if (form) {
            const RangeInputs range{
                .data = &source,
                .line = line,
                .position = position,
                .setColumn = ParameterTable::kFirstValueColumn + SetIndex(setLetter),
                .ratedCurrent = ratings.ratedCurrent,
                .ratedPower = ratings.ratedPower};
            const txt::Refusable<WireValue> sent =
                WireText(*form, value, shown, SentValueRange(*form, range));
            if (sent) {
                reason = UnwrittenValue(*form, value, *sent);
                if (reason.empty())
                    wire = *sent;
            } else {
                reason = sent.Why().reason;
            }
        }
        if (wire) {
            data.text += wire->text == value ? value + ";" : wire->text;
            items = wire->registers;
        } else {
            data.refused.push_back({h, items, menu, value, reason});
            for (std::int32_t i = 0; i < items; ++i)
                data.text += "-;";
        }
        h += items;
        data.factory.insert(data.factory.end(), static_cast<std::size_t>(items), factory);
    }
    data.factory.resize(static_cast<std::size_t>(std::max(request.registers, 0)));
    data.complete = true;
    return data;
}

SingleWriteTexts SingleWriteFailureTexts(const ParameterSourceData& source,
                                         std::int32_t registerNumber, char setLetter,
                                         std::uint16_t sentValue) {
    SingleWriteTexts texts;
    ForEachDataLine(source.descriptions, [&](const std::string& line, int) {
        if (NamesRegister(CsvField(line, field::kAddress, true), registerNumber))
            texts.menu = CsvField(line, field::kMenu, true);
        return true;
    });
    const ParameterTable& table = source.table;
    for (int row = table.RowCount() - 1; row >= 1; --row) {
        if (table.Cell(0, row) != " " + texts.menu)
            continue;
        texts.value = table.Cell(3 + SetIndex(setLetter) + 1, row);
        texts.unit = table.Cell(2, row);
        break;
    }
    if (texts.value.empty())
        texts.value = std::to_string(sentValue);
    return texts;
}

}  // namespace pultrix
