#include "pultrix/parameters/ParameterBlockDecoder.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/description/ValueCodecs.h"
#include "pultrix/parameters/RowFormOf.h"

namespace pultrix {
namespace {

constexpr const char* kSectionName = "[PARAMETER SETS]";
constexpr std::int16_t kConnectedUnitSource = 1;

// Field `n` of a description data line in the program's logical numbering.
std::string Field(const std::string& line, int n) {
    return CsvField(line, n, true);
}
// Column `n` as it stands in the file.
std::string Column(const std::string& line, int n) {
    return CsvField(line, n, false);
}

int SetNumber(char letter) {
    return letter >= 'A' && letter <= 'D' ? letter - 'A' + 1 : 1;
}

// The module number 1 to 15 of a menu text "P<hex digit><suffix>", or 0.
int ModuleNumber(const std::string& menu, char suffix) {
    if (menu.size() != 3 || menu[0] != 'P' || menu[2] != suffix) {
        return 0;
    }
    const char digit = menu[1];
    if (digit >= '1' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return 0;
}

std::optional<std::size_t> FindBlockLine(const std::vector<std::string>& lines,
                                         const std::string& menu, int& tableRow) {
    tableRow = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (Column(line, 1) == kSectionName) {
            tableRow = 0;
        }
        if (Field(line, 2) == menu) {
            return i;
        }
        if (line.empty() || line.front() != '*') {
            ++tableRow;
        }
    }
    return std::nullopt;
}

class BlockDecoder {
  public:
    BlockDecoder(std::span<const std::int32_t> registers, const ParameterBlockRequest& request,
                 const ConnectedUnitData& unit, ParameterTable& table, ParameterBlockHost& host)
        : registers_(registers),
          unit_(unit),
          table_(table),
          host_(host),
          valueColumn_(SetNumber(request.setLetter) + 3),
          formatColumn_(SetNumber(request.setLetter) + 7),
          menu_(request.menu),
          context_{unit.panelType, unit.referenceMaximum} {}

    void Run() {
        const std::vector<std::string>& lines = unit_.descriptions.lines;
        int firstRow = 0;
        const std::optional<std::size_t> found = FindBlockLine(lines, menu_, firstRow);
        if (!found) {
            return;  // the request list and the descriptions disagree: nothing to decode
        }
        const std::string& first = lines[*found];
        const std::int32_t count = NumberFromText(Field(first, 5));
        // The block's first data line decides whether its numbers of two registers are wide.
        wide_ = !IsBlankField(Field(first, parameter_field::kUnitText));
        const std::string name = *found + 1 < lines.size() ? lines[*found + 1] : std::string();
        host_.ShowStatusText(Field(first, 2) + " " + Field(name, 2));

        std::size_t cursor = 0;
        for (std::size_t t = 0; cursor < static_cast<std::size_t>(std::max(count, 0)); ++t) {
            const std::size_t index = *found + 2 * t;
            if (index >= lines.size()) {
                break;
            }
            const std::string& data = lines[index];
            const std::string language = index + 1 < lines.size() ? lines[index + 1] : "";
            if (!data.empty() && data.front() == ';') {
                continue;
            }
            const int row = firstRow + static_cast<int>(t);
            std::optional<RowForm> form;
            try {
                form = RowFormOfLines(data, language, wide_, context_);
            } catch (const txt::EConvertError& error) {
                // A description field no number can be read from refuses this row alone: it
                // shows nothing of this set, and the rows after it are read on.
                refusals_.push_back(error.what());
                table_.SetCell(valueColumn_, row, "");
                table_.SetCell(formatColumn_, row, "");
                cursor += static_cast<std::size_t>(
                    std::max<std::int32_t>(txt::TryStrToInt(Field(data, 25)).value_or(1), 1));
                continue;
            }
            const auto width = static_cast<std::size_t>(form->registers);
            if (cursor + width > registers_.size()) {
                break;  // the reply does not hold this parameter's registers
            }
            DecodeRow(data, *form, cursor, row);
            cursor += width;
        }
    }

    std::vector<std::string> TakeRefusals() { return std::move(refusals_); }

  private:
    std::int32_t Reg(std::size_t index) const { return registers_[index]; }

    void DecodeRow(const std::string& data, const RowForm& form, std::size_t r, int row) {
        std::vector<std::uint16_t> words;
        for (int i = 0; i < form.registers; ++i)
            words.push_back(static_cast<std::uint16_t>(Reg(r + static_cast<std::size_t>(i))));
        const RowReading reading = ReadRow(form, words);
        std::string shown = reading.shown;
        std::string format = reading.format;
        // The display texts of special names and marks replace a number's value; a value of
        // several registers keeps that text as its format value, else the format value is the
        // register.
        const std::optional<std::string> text = DisplayText(data, r, form);
        if (text && (form.kind == RowKind::Number || form.kind == RowKind::Group)) {
            shown = *text;
            const bool several = form.kind == RowKind::Number && form.registers > 1;
            format = several && !shown.empty() ? shown : txt::IntToStr(Reg(r));
        }
        table_.SetCell(valueColumn_, row, shown);
        table_.SetCell(formatColumn_, row, format);

        if (Field(data, 26) == "Y") {
            for (int set = 1; set < ParameterTable::kSetCount; ++set) {
                table_.SetCell(ParameterTable::kFirstValueColumn + set, row, "");
                table_.SetCell(ParameterTable::kFirstFormatColumn + set, row, "");
            }
        }
    }

    // The text a special name or a mark of the row shows in place of its value; the later rule
    // that applies wins. Nothing when none applies.
    std::optional<std::string> DisplayText(const std::string& data, std::size_t r,
                                           const RowForm& form) {
        const std::string special = Field(data, 19);
        const std::string menu = Column(data, 2);
        std::optional<std::string> value;
        if (special == "Build_Info") {
            std::string text;
            for (int i = 0; i < form.registers; ++i) {
                const std::int32_t word = Reg(r + static_cast<std::size_t>(i));
                text += static_cast<char>(word & 0xFF);
                text += static_cast<char>((word >> 8) & 0xFF);
            }
            // The text ends at its first NUL: a drive pads a short text with NULs and fills the
            // text of a module it does not have with them, and none of them belongs in a text.
            text.resize(std::min(text.size(), text.find('\0')));
            if (const int module = ModuleNumber(menu, 'D'); module != 0) {
                host_.SetModuleBuildText(module, text);
            }
            value = text;
        } else if (special == "VSD_Status") {
            value = StatusText(static_cast<std::uint16_t>(Reg(r)), kConnectedUnitSource,
                               StatusTextLists{nullptr, &unit_.statusTexts.entries});
        } else if (special == "PEBB_Nr") {
            host_.PresentPowerModules(Reg(r) & 0xFFFF);
        }

        if (Field(data, 22) == "Y") {
            TripTextLists lists{};
            lists[kConnectedUnitSource] = &unit_.tripTexts;
            value = TripText(static_cast<std::uint16_t>(Reg(r)), kConnectedUnitSource, lists);
        }
        // A blank mask field names no bits, like "N".
        const std::string mask = Field(data, 23);
        const std::string number = FirstRegisterNumber(form, static_cast<std::uint16_t>(Reg(r)));
        if (mask != "N" && mask != " ")
            if (std::optional<std::string> bits =
                    RegisterBitsText(form, static_cast<std::uint16_t>(Reg(r)), mask))
                value = std::move(bits);

        if (special == "S") {
            std::string text;
            if (number != "0") {
                text = host_.SizeTypeText(number);
            }
            if (const int module = ModuleNumber(menu, 'E'); module != 0) {
                host_.SetModuleTypeText(module, text);
            }
            value = text;
        } else if (special == "V") {
            value = unit_.versionText;
        }
        return value;
    }

    std::span<const std::int32_t> registers_;
    const ConnectedUnitData& unit_;
    ParameterTable& table_;
    ParameterBlockHost& host_;
    const int valueColumn_;
    const int formatColumn_;
    const std::string menu_;
    const FormContext context_;
    bool wide_ = false;
    std::vector<std::string> refusals_;
};

}  // namespace

std::vector<std::string> DecodeParameterBlock(std::span<const std::int32_t> registers,
                                              const ParameterBlockRequest& request,
                                              const ConnectedUnitData& unit, ParameterTable& table,
                                              ParameterBlockHost& host) {
    BlockDecoder decoder(registers, request, unit, table, host);
    decoder.Run();
    return decoder.TakeRefusals();
}

}  // namespace pultrix
