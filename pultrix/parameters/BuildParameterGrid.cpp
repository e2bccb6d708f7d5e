#include "pultrix/parameters/BuildParameterGrid.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/text/ExactDecimal.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/BitsText.h"
#include "pultrix/description/DataText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/RowFormOf.h"

namespace pultrix {

namespace {

namespace field = parameter_field;

constexpr int kPhysicalDefaultOfSetA = 9;
constexpr int kPhysicalOneValueForAllSets = 26;
constexpr int kRatedValueField = 27;
// The most registers one read request carries.
constexpr std::int32_t kMaxRegisters = 125;

bool IsEmptyOrBlank(const std::string& text) {
    return text.empty() || text == " ";
}

std::string ZeroValues(int registers) {
    std::string text = "0";
    for (int k = 1; k < registers; ++k)
        text += ":0";
    return text;
}

// |NumberFromText(text)|, 0 for a text that is no number. The list positions made of it are
// counted in 64 bits: a description's value near the ends of 32 bits makes no field of a line.
std::int64_t Magnitude(const std::string& text) {
    try {
        return std::llabs(std::int64_t{NumberFromText(text)});
    } catch (const txt::EConvertError&) {
        return 0;
    }
}

std::int32_t NumberOrZero(const std::string& text) {
    try {
        return NumberFromText(text);
    } catch (const txt::EConvertError&) {
        return 0;
    }
}

class GridBuilder {
  public:
    GridBuilder(ParameterSourceData& data, ParameterSource source, bool build,
                const GridBuildInputs& in)
        : data_(data),
          table_(data.table),
          connected_(source == ParameterSource::Connected),
          build_(build),
          in_(in) {}

    std::vector<std::string> Run() {
        if (build_) {
            const ParameterTable old = table_;
            table_ = ParameterTable();
            for (int c = 0; c < ParameterTable::kColumnCount; ++c)
                if (!old.Cell(c, 0).empty())
                    table_.SetCell(c, 0, old.Cell(c, 0));
            table_.SetRowCount(2);
        }
        const auto& lines = data_.descriptions.lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.starts_with('*')) {
                TextLine(line);
            } else {
                singleSet_ = CsvField(line, kPhysicalOneValueForAllSets) == "Y";
                if (line.starts_with('[')) {
                    blockWide_.reset();
                } else {
                    // The rows of a read block follow its first line.
                    if (const std::optional<bool> mark = BlockWideMark(line))
                        blockWide_ = *mark;
                    ParameterLine(line);
                }
            }
        }
        if (build_)
            table_.SetRowCount(table_.RowCount() - 1);
        return std::move(refusals_);
    }

  private:
    std::string L(const std::string& line, int n) const { return CsvField(line, n, true); }
    const std::string& Cell(int c) const { return table_.Cell(c, r_); }
    void Set(int c, std::string text) { table_.SetCell(c, r_, std::move(text)); }

    void ParameterLine(const std::string& line) {
        dataLine_ = line;
        defaultFlag_ = false;
        positionDefault_ = 0;
        positions_ = {};
        const std::string menu = L(line, field::kMenu);
        Set(0, menu.starts_with('+') ? menu : " " + menu);
        Set(2, L(line, field::kUnitText));
        bool shown = L(line, field::kLevel) == "1";
        defaultFlag_ = L(line, field::kWriteOrder) != "0";
        if (shown && L(line, field::kFactory) == "Y" && in_.standardLevel)
            shown = false;
        table_.SetRowShown(r_, shown);

        kind_ = L(line, field::kKind);
        special_ = L(line, field::kSpecialValue) == "Y";
        format_ = L(line, field::kFormat);
        type_ = L(line, field::kTypeName);
        // A count from the file sizes no text beyond what one request can carry.
        registers_ = std::clamp(txt::TryStrToInt(L(line, field::kRegisterCount)).value_or(1),
                                std::int32_t{1}, kMaxRegisters);
        trip_ = L(line, field::kTripWord) == "Y";
        if (type_ == "VSD_Status_Src")
            statusNames_ = txt::TryStrToInt(kind_).value_or(0);

        numberForm_.reset();
        if (kind_ == "0")
            NumberValues(line);
        if ((kind_ != "0" && kind_ != "M") || special_)
            ListValues(line);
        const std::int16_t sourceCode = connected_ ? 1 : 0;
        if (type_ == "VSD_Status" && TextFollowsRegister(8)) {
            StatusTextLists lists;
            lists.connectedUnit = connected_ ? &data_.statusTexts.entries : in_.otherStatusTexts;
            lists.file = connected_ ? in_.otherStatusTexts : &data_.statusTexts.entries;
            Set(4,
                StatusText(static_cast<std::uint16_t>(NumberOrZero(Cell(8))), sourceCode, lists));
        }
        if (type_ == "V" && !connected_ && build_)
            Set(4, in_.fileSoftwareVersion);
        if (trip_ && !Cell(8).empty() && TextFollowsRegister(8)) {
            TripTextLists lists{};
            lists[static_cast<std::size_t>(sourceCode)] = in_.tripTexts;
            Set(4, TripText(static_cast<std::uint16_t>(NumberOrZero(Cell(8))), sourceCode, lists));
        }
        BitValues(line);
    }

    // A row that shows the bits of its register shows those of the register its format value
    // holds, in every set, as the import shows them.
    void BitValues(const std::string& line) {
        const std::string mask = L(line, field::kBitTexts);
        if (!numberForm_ || mask == "N" || IsEmptyOrBlank(mask))
            return;
        for (int set = 0; set < ParameterTable::kSetCount; ++set) {
            const int column = ParameterTable::kFirstFormatColumn + set;
            if (Cell(column).empty() || !TextFollowsRegister(column))
                continue;
            try {
                if (const std::optional<std::string> bits =
                        RegisterBitsText(*numberForm_, ValueWords(Cell(column))->front(), mask))
                    Set(ParameterTable::kFirstValueColumn + set, *bits);
            } catch (const txt::EConvertError&) {
                // A mask that is no number shows no bits; the import shows none either.
            }
        }
    }

    // True when the text of format column `column` is to follow from it: always in a new table;
    // in a refresh only when the cell holds the one register word the text is made of. A value of
    // several registers keeps its shown text as its format value, and a hand-written one may
    // hold no register at all: such a row keeps the text it shows (a file's saved text), never
    // the text of a number read out of it.
    bool TextFollowsRegister(int column) const {
        if (build_)
            return true;
        const std::optional<std::vector<std::uint16_t>> words = ValueWords(Cell(column));
        return words && words->size() == 1;
    }

    // The form of the row of `line`; nothing, with the reason noted, for a description no
    // number can be read from.
    std::optional<RowForm> FormOf(const std::string& line) {
        try {
            const FormContext context{in_.panelType, in_.referenceMaximum};
            return blockWide_ ? RowFormOfLines(line, "", *blockWide_, context)
                              : RowFormOfLine(line, "", context);
        } catch (const txt::EConvertError& error) {
            if (build_)
                refusals_.push_back(error.what());
            return std::nullopt;
        }
    }

    // What the registers of a default read as: the default held like a typed number (one
    // register, or one number of two), through the gate; nothing, with the reason noted, when
    // they cannot hold it.
    std::optional<RowReading> NumberDefault(const RowForm& form, const std::string& text) {
        const txt::Refusable<RowReading> reading = txt::CatchRefusal([&] {
            const std::optional<txt::ExactDecimal> value = txt::ParseExactDecimal(text);
            if (!value || !txt::TryStrToFloat(text))
                throw txt::Refusal{"The default \"" + text + "\" of " + form.menu +
                                   " is no number"};
            // A hexadecimal row's default is written in decimal; its register shows it exactly.
            if (EntersHex(form))
                return ReadRow(form, HeldRegisters(form, StepValue(form, *value, 1).Value(), text,
                                                   0, "default")
                                         .Value());
            // Else as a typed value, through the gate: the registers that show the default.
            return ReadRow(form, TypedRegisters(form, text, {}, "default").Value());
        });
        if (reading)
            return *reading;
        if (build_)
            refusals_.push_back(reading.Why().reason);
        return std::nullopt;
    }

    // The format value of registers that are all 0: "0:0", unless the row reads that text as
    // typed parts that are other registers (exponent words of a row separated by ':'); then the
    // format value the registers read as.
    static std::string ZeroFormat(const RowForm& form) {
        const std::string zeros = ZeroValues(form.registers);
        const std::vector<std::uint16_t> words(static_cast<std::size_t>(form.registers), 0);
        return FormatRegisters(form, zeros) == words ? zeros : ReadRow(form, words).format;
    }

    // The default of a value of several registers shown as the row shows it ("0:00:00",
    // "0.0.0.0"); nothing when it is no value of the row.
    static std::optional<RowReading> PartsDefault(const RowForm& form, const std::string& text) {
        const std::optional<std::vector<std::uint16_t>> words = FormatRegisters(form, text);
        if (!words || static_cast<int>(words->size()) != form.registers)
            return std::nullopt;
        return ReadRow(form, *words);
    }

    void NumberValues(const std::string& line) {
        if (defaultFlag_) {
            const std::string value = L(line, field::kDefault);
            if (format_ != "T") {
                try {
                    Set(3, FixedDecimalText(value, static_cast<std::int16_t>(
                                                       NumberOrZero(L(line, field::kDecimals)))));
                } catch (const txt::EConvertError&) {
                    Set(3, value);
                }
            } else {
                Set(3, value);
            }
        }
        const std::string rated = L(line, kRatedValueField);
        if (rated == "Pnom")
            Set(3, in_.ratedPower);
        else if (rated == "Inom")
            Set(3, in_.ratedCurrent);
        if (L(line, field::kRegisterCount) != "1")
            Set(3, CsvField(line, kPhysicalDefaultOfSetA));

        // The default's registers, and what they read as: the table shows what the registers
        // hold, the default too. The values of a special-value row are its list's words.
        const std::optional<RowForm> form = special_ ? std::optional<RowForm>() : FormOf(line);
        numberForm_ = form;
        std::optional<RowReading> reading;
        bool refused = false;
        if (form && defaultFlag_ && !IsEmptyOrBlank(Cell(3))) {
            if ((form->composition == Composition::Single && registers_ == 1) ||
                form->composition == Composition::Wide) {
                reading = NumberDefault(*form, Cell(3));
                refused = !reading;
            } else if (registers_ != 1) {
                reading = PartsDefault(*form, Cell(3));
            }
        }
        if (reading)
            Set(3, reading->shown);
        if (!build_)
            return;
        Set(4, refused ? std::string() : Cell(3));
        if (reading) {
            Set(8, reading->format);
        } else if (registers_ != 1 && form && form->registers == registers_) {
            // Registers that are all 0; a number shows what they read as, as a file saved of
            // the table must show its value's registers.
            Set(8, ZeroFormat(*form));
            if (form->kind == RowKind::Number && !form->showsText)
                Set(4, ReadRow(*form, std::vector<std::uint16_t>(
                                          static_cast<std::size_t>(form->registers), 0))
                           .shown);
        } else if (registers_ != 1) {
            Set(8, ZeroValues(registers_));
        }
        if (!singleSet_) {
            for (int c = 5; c <= 7; ++c)
                Set(c, Cell(4));
            for (int c = 9; c <= 11; ++c)
                Set(c, Cell(8));
        }
        if (!connected_ && type_ == "S")
            Set(4, in_.fileDeviceType);
    }

    void ListValues(const std::string& line) {
        minimum_ = NumberOrZero(L(line, field::kMinimum));
        positionDefault_ = Magnitude(L(line, field::kDefault)) + 3;
        if (build_) {
            for (int set = 0; set < 4; ++set) {
                const std::string value = L(line, field::kDefault + set);
                positions_[static_cast<std::size_t>(set)] = Magnitude(value) + 3 - minimum_;
                Set(8 + set, value);
            }
            if (registers_ != 1)
                for (int c = 8; c <= 11; ++c)
                    Set(c, ZeroValues(registers_));
            if (type_ == "String")
                for (int c = 3; c <= 7; ++c)
                    Set(c, std::string(static_cast<std::size_t>(std::max(registers_, 0)), ' '));
            return;
        }
        if (IsEmptyOrBlank(Cell(8)))
            return;
        positions_[0] = Magnitude(Cell(8)) + 3;
        if (!singleSet_)
            for (int set = 1; set < 4; ++set)
                positions_[static_cast<std::size_t>(set)] = Magnitude(Cell(8 + set)) + 3;
    }

    void TextLine(const std::string& line) {
        // A field beyond any a line can have reads as one a line does not have: a blank.
        auto text = [&](std::int64_t n) {
            return n >= INT_MIN && n <= INT_MAX ? CsvField(line, static_cast<int>(n))
                                                : std::string(" ");
        };
        Set(1, text(2));
        if (positions_[0] > 0 && !special_) {
            Set(3, defaultFlag_ ? text(positionDefault_ - minimum_) : "");
            if (registers_ == 1) {
                for (int c = 4; c <= 7; ++c) {
                    if (c > 4 && singleSet_)
                        break;
                    if (!Cell(c + 4).empty() && TextFollowsRegister(c + 4))
                        Set(c, text(std::int64_t{NumberOrZero(Cell(c + 4))} + 3 - minimum_));
                }
            }
            if (statusNames_ > 0) {
                data_.statusTexts.entries.clear();
                const int present = static_cast<int>(std::count(line.begin(), line.end(), ';')) - 1;
                for (int i = 0; i < std::min(statusNames_, present); ++i)
                    data_.statusTexts.entries.push_back(text(i + 3).substr(0, 3));
                statusNames_ = 0;
            }
        }
        if (special_)
            SpecialValues(line);
        if (!special_ && kind_ != "0" && kind_ != "M" && registers_ != 1)
            ShownAsRegistersRead(line);
        if (build_)
            table_.SetRowCount(table_.RowCount() + 1);
        ++r_;
    }

    // A list of several elements shows, in each set that holds a format value, the texts its
    // registers read as (the row codec's reading, in the description's language): in a new
    // table, after a file's values are read and in another language alike.
    void ShownAsRegistersRead(const std::string& textLine) {
        const std::optional<RowForm> form = FormWithTexts(textLine);
        if (!form)
            return;
        for (int set = 0; set < ParameterTable::kSetCount; ++set) {
            const std::optional<std::vector<std::uint16_t>> words =
                FormatRegisters(*form, Cell(ParameterTable::kFirstFormatColumn + set));
            if (words && static_cast<int>(words->size()) == form->registers)
                Set(ParameterTable::kFirstValueColumn + set, ReadRow(*form, *words).shown);
        }
    }

    // The form of the current row with its language line `textLine`; nothing for a description
    // no number is read from (the number row's own build names it).
    std::optional<RowForm> FormWithTexts(const std::string& textLine) const {
        try {
            const FormContext context{in_.panelType, in_.referenceMaximum};
            return blockWide_ ? RowFormOfLines(dataLine_, textLine, *blockWide_, context)
                              : RowFormOfLine(dataLine_, textLine, context);
        } catch (const txt::EConvertError&) {
            return std::nullopt;
        }
    }

    // A special value shows, in each set whose format value holds its one register, what the
    // row codec reads that register as: the text it names, or its number. A saved file's text
    // was held to the same reading when the file was opened, so a value never shows a text its
    // register does not write. The default shows what its register reads as alike, the register
    // a new table's format values take from it.
    void SpecialValues(const std::string& textLine) {
        const std::optional<RowForm> form = FormWithTexts(textLine);
        if (!form)
            return Set(3, "");
        const std::optional<std::vector<std::uint16_t>> words =
            ValueWords(L(dataLine_, field::kDefault));
        // A row of kind "0" is a number, whose default its number build has shown.
        if (form->kind == RowKind::SpecialValue)
            Set(3, defaultFlag_ && words && words->size() == 1 ? ReadRow(*form, *words).shown : "");
        for (int set = 0; set < 4; ++set) {
            if (set > 0 && !connected_ && singleSet_)
                break;
            const int column = ParameterTable::kFirstFormatColumn + set;
            if (Cell(column).empty() || !TextFollowsRegister(column))
                continue;
            if (const std::optional<std::vector<std::uint16_t>> words = ValueWords(Cell(column));
                words && words->size() == 1)
                Set(ParameterTable::kFirstValueColumn + set, ReadRow(*form, *words).shown);
        }
    }

    ParameterSourceData& data_;
    ParameterTable& table_;
    const bool connected_;
    const bool build_;
    const GridBuildInputs& in_;

    int r_ = 1;
    bool defaultFlag_ = false;
    bool singleSet_ = false;
    std::int64_t minimum_ = 0;
    std::int64_t positionDefault_ = 0;
    std::array<std::int64_t, 4> positions_{};
    int registers_ = 1;
    std::string kind_;
    bool special_ = false;
    std::string format_;
    std::string type_;
    bool trip_ = false;
    int statusNames_ = 0;
    std::vector<std::string> refusals_;
    // The data line of the current row.
    std::string dataLine_;
    // The form of the current row when it is a number whose form could be read.
    std::optional<RowForm> numberForm_;
    // The wide mark of the read block the rows belong to; nothing before the first block.
    std::optional<bool> blockWide_;
};

}  // namespace

std::vector<std::string> BuildParameterGrid(ParameterSourceData& data, ParameterSource source,
                                            bool build, const GridBuildInputs& inputs) {
    return GridBuilder(data, source, build, inputs).Run();
}

}  // namespace pultrix
