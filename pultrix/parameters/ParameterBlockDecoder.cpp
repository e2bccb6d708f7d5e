#include "pultrix/parameters/ParameterBlockDecoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/text/NumberText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/description/ValueCodecs.h"
#include "pultrix/parameters/HexValue.h"
#include "pultrix/parameters/WideValue.h"

namespace pultrix {
namespace {

constexpr int kRegisterTexts = 6;
constexpr const char* kSectionName = "[PARAMETER SETS]";
constexpr const char* kTimeTemplate = "0:00:00";
constexpr const char* kDottedTemplate = "0.0.0.0";
constexpr const char* kAboveHighest = "+++";
constexpr const char* kBelowLowest = "---";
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

std::int32_t Low16(std::int32_t value) {
    return value & 0xFFFF;
}
// A register read as signed: above 32768 it counts 65536 less; 32768 itself stays positive.
std::int32_t Signed(std::int32_t value) {
    const std::int32_t word = Low16(value);
    return word > 32768 ? word - 65536 : word;
}

std::string WithLeadingZero(const std::string& text) {
    return text.size() == 1 ? "0" + text : text;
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

// A positive reference maximum, or nothing when the device file gives no usable one.
std::optional<std::uint32_t> PositiveInteger(const std::string& text) {
    try {
        const std::int32_t value = NumberFromText(text);
        if (value > 0) {
            return static_cast<std::uint32_t>(value);
        }
    } catch (const txt::EConvertError&) {
    }
    return std::nullopt;
}

// A register text as a whole number, as NumberFromText reads it. An exponent word can stand for
// more than a 32-bit integer holds; such a text is cut to its whole number all the same.
std::int64_t WholeNumber(const std::string& text) {
    try {
        return NumberFromText(text);
    } catch (const txt::EConvertError&) {
        return static_cast<std::int64_t>(std::trunc(txt::StrToFloat(text)));
    }
}

std::int16_t DecimalsCount(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, 0, INT16_MAX));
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
          menu_(request.menu) {}

    void Run() {
        const std::vector<std::string>& lines = unit_.descriptions.lines;
        int firstRow = 0;
        const std::optional<std::size_t> found = FindBlockLine(lines, menu_, firstRow);
        if (!found) {
            return;  // the request list and the descriptions disagree: nothing to decode
        }
        const std::string& first = lines[*found];
        const std::int32_t count = NumberFromText(Field(first, 5));
        wide_ = Column(first, kWideMarkColumn) != " ";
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
            const std::int32_t width = std::max(NumberFromText(Field(data, 25)), 1);
            if (cursor + width > registers_.size()) {
                break;  // the reply does not hold this parameter's registers
            }
            DecodeRow(data, language, cursor, firstRow + static_cast<int>(t));
            cursor += width;
        }
    }

  private:
    std::int32_t Reg(std::size_t index) const { return registers_[index]; }

    void DecodeRow(const std::string& data, const std::string& language, std::size_t r, int row) {
        const std::int32_t u = NumberFromText(Field(data, 25));
        std::string separator = Field(data, 24);
        const std::string type = Field(data, 20);
        const std::string layout = Column(data, 9);
        const std::string special = Field(data, 19);
        const std::size_t available = std::min<std::size_t>(kRegisterTexts, registers_.size() - r);

        std::array<std::string, kRegisterTexts> texts;
        for (std::size_t i = 0; i < available; ++i) {
            texts[i] = txt::IntToStr(Reg(r + i));
        }

        // Which texts are hexadecimal: they are only shown, and the rules below read such a
        // register as its value.
        std::array<bool, kRegisterTexts> hex{};
        if (Field(data, 12) != " ") {
            ConvertTexts(data, type, special, r, available, texts, hex, separator);
        }

        std::string value = texts[0];
        if (u == 3 && layout == kTimeTemplate) {
            // A time shows its three registers unconverted, and the later rules read them so.
            for (std::size_t i = 0; i < 3; ++i) {
                texts[i] = txt::IntToStr(Reg(r + i));
                hex[i] = false;
            }
            value = texts[0] + ":" + WithLeadingZero(texts[1]) + ":" + WithLeadingZero(texts[2]);
        } else if (!wide_ && separator != " " && u > 1) {
            const std::size_t parts = std::min<std::size_t>(u, kRegisterTexts);
            value = texts[0];
            for (std::size_t i = 1; i < parts; ++i) {
                value +=
                    separator + (layout == kDottedTemplate ? texts[i] : WithLeadingZero(texts[i]));
            }
        } else if (wide_ && u == 2) {
            // The one number of the two registers, unscaled: the table shows it as the format
            // value holds it, and a commit takes it back as it stands. An exponent word pair
            // combines the numbers its words stand for.
            const bool exponent = Field(data, 12) != " " && type == "E";
            const std::int64_t high = exponent ? WholeNumber(texts[0]) : Low16(Reg(r));
            const std::int64_t low = exponent ? WholeNumber(texts[1]) : Low16(Reg(r + 1));
            value = txt::IntToStr(CombineWideWords(high, low));
        }

        const std::string number = hex[0] ? txt::IntToStr(Low16(Reg(r))) : texts[0];
        value = ApplySpecialNames(data, special, r, u, number, value);
        WriteRow(data, language, r, u, row, value, texts[0]);

        if (Field(data, 26) == "Y") {
            for (int set = 1; set < ParameterTable::kSetCount; ++set) {
                table_.SetCell(ParameterTable::kFirstValueColumn + set, row, "");
                table_.SetCell(ParameterTable::kFirstFormatColumn + set, row, "");
            }
        }
    }

    // The gain, type, high-range and percentage conversions, then the fixed decimals.
    void ConvertTexts(const std::string& data, const std::string& type, const std::string& special,
                      std::size_t r, std::size_t available,
                      std::array<std::string, kRegisterTexts>& texts,
                      std::array<bool, kRegisterTexts>& hex, std::string& separator) {
        const std::int32_t gain = NumberFromText(Field(data, 12));
        const std::int16_t decimals = DecimalsCount(NumberFromText(Field(data, 21)));
        // A gain of 0 would divide by zero; the register then shows unscaled.
        const double divisor = gain == 0 ? 1.0 : gain;
        auto divided = [divisor](double number) { return txt::FloatToStr(number / divisor); };

        if (type == "H") {
            for (std::size_t i = 0; i < available; ++i) {
                texts[i] = HexRegisterText(Reg(r + i));
                hex[i] = true;
            }
            separator.clear();
        } else if (type == "E") {
            for (std::size_t i = 0; i < available; ++i) {
                texts[i] = ExponentWordToText(Reg(r + i));
            }
        } else if (type == "S_Int") {
            for (std::size_t i = 0; i < std::min<std::size_t>(available, 4); ++i) {
                texts[i] = divided(Signed(Reg(r + i)));
            }
        } else if (type == "U_Int") {
            for (std::size_t i = 0; i < available; ++i) {
                texts[i] = divided(Low16(Reg(r + i)));
            }
        } else if (type == "N" || IsBlankField(type)) {
            // A row with a gain and no type is read as "N" is: the file side and the commit
            // treat its register as the value times the gain, so the table shows it divided.
            texts[0] = divided(Signed(Reg(r)));
        }

        if (Field(data, 17) == "Y") {
            const std::int32_t word = Low16(Reg(r));
            if (word <= 32768) {
                texts[0] = divided(word);
            } else {
                const double above = word - 32768;
                texts[0] = divided(unit_.panelType == "SLQ" ? above : above * 100);
            }
            hex[0] = false;
        }

        if (special == "Ref%") {
            // Without a usable reference maximum no percentage exists: the value shows empty
            // and the format value keeps the register.
            const std::optional<std::uint32_t> maximum = PositiveInteger(unit_.referenceMaximum);
            texts[0] =
                maximum ? txt::IntToStr(static_cast<std::uint32_t>(Low16(Reg(r))) * 100u / *maximum)
                        : "";
            hex[0] = false;
        }

        if (type != "H") {
            for (std::size_t i = 0; i < available; ++i) {
                texts[i] = FixedDecimalText(texts[i], decimals);
            }
        }
    }

    // `number` is the first value as a decimal text: what the bit mask and the size key read.
    std::string ApplySpecialNames(const std::string& data, const std::string& special,
                                  std::size_t r, std::int32_t u, const std::string& number,
                                  std::string value) {
        const std::string menu = Column(data, 2);
        if (special == "Build_Info") {
            value.clear();
            for (std::int32_t i = 0; i < u; ++i) {
                const std::int32_t word = Reg(r + i);
                value += static_cast<char>(word & 0xFF);
                value += static_cast<char>((word >> 8) & 0xFF);
            }
            // The text ends at its first NUL: a drive pads a short text with NULs and fills the
            // text of a module it does not have with them, and none of them belongs in a text.
            value.resize(std::min(value.size(), value.find('\0')));
            if (const int module = ModuleNumber(menu, 'D'); module != 0) {
                host_.SetModuleBuildText(module, value);
            }
        } else if (special == "VSD_Status") {
            value = StatusText(static_cast<std::uint16_t>(Reg(r)), kConnectedUnitSource,
                               StatusTextLists{nullptr, &unit_.statusTexts.entries});
        } else if (special == "PEBB_Nr") {
            host_.PresentPowerModules(Low16(Reg(r)));
        }

        if (Field(data, 22) == "Y") {
            TripTextLists lists{};
            lists[kConnectedUnitSource] = &unit_.tripTexts;
            value = TripText(static_cast<std::uint16_t>(Reg(r)), kConnectedUnitSource, lists);
        }
        // A blank mask field names no bits, like "N".
        const std::string mask = Field(data, 23);
        if (mask != "N" && mask != " " && !number.empty()) {
            const double whole = std::trunc(txt::StrToFloat(number));
            const auto bits = static_cast<std::int16_t>(
                static_cast<std::uint16_t>(static_cast<std::int64_t>(whole) & 0xFFFF));
            value = BitsText(bits, mask);
        }

        if (special == "S") {
            value.clear();
            if (number != "0") {
                value = host_.SizeTypeText(number);
            }
            if (const int module = ModuleNumber(menu, 'E'); module != 0) {
                host_.SetModuleTypeText(module, value);
            }
        } else if (special == "V") {
            value = unit_.versionText;
        }
        return value;
    }

    void WriteRow(const std::string& data, const std::string& language, std::size_t r,
                  std::int32_t u, int row, const std::string& value, const std::string& first) {
        const std::string kind = Field(data, 3);
        const std::string registerText = txt::IntToStr(Reg(r));
        if (kind == "0") {
            table_.SetCell(valueColumn_, row, value);
            table_.SetCell(formatColumn_, row, !value.empty() && u > 1 ? value : registerText);
            return;
        }
        if (kind == "M") {
            table_.SetCell(valueColumn_, row, value);
            table_.SetCell(formatColumn_, row, registerText);
            return;
        }
        if (Field(data, 15) == "Y") {
            const std::int32_t sign = MantissaSign(static_cast<std::uint16_t>(Reg(r)));
            std::string shown = sign != 0 ? Column(language, sign + 3) : first;
            if (Field(data, 16) == "Y" && (Reg(r) & 0xFFF) == 0) {
                shown = Column(language, 3);
            }
            table_.SetCell(valueColumn_, row, shown);
            table_.SetCell(formatColumn_, row, registerText);
            return;
        }
        WriteChoiceRow(data, language, r, u, row);
    }

    void WriteChoiceRow(const std::string& data, const std::string& language, std::size_t r,
                        std::int32_t u, int row) {
        const std::int64_t highest = NumberFromText(Field(data, 3));
        const std::int64_t lowest = NumberFromText(Field(data, 6));
        const std::int32_t count = std::max(u, 1);
        std::string shown;
        std::string format;
        for (std::int32_t j = 0; j < count; ++j) {
            const std::int64_t w = static_cast<std::int16_t>(Low16(Reg(r + j)));
            if (w > highest) {
                shown = kAboveHighest + shown;
            } else if (w < lowest) {
                shown = kBelowLowest + shown;
            } else {
                const std::int64_t column = w - lowest + 3;
                shown =
                    (column <= INT_MAX ? Column(language, static_cast<int>(column)) : " ") + shown;
            }
            if (count > 1) {
                format = txt::IntToStr(Reg(r + j)) + ":" + format;
            }
        }
        if (count == 1) {
            format = txt::IntToStr(Reg(r));
        }
        table_.SetCell(valueColumn_, row, shown);
        table_.SetCell(formatColumn_, row, format);
    }

    std::span<const std::int32_t> registers_;
    const ConnectedUnitData& unit_;
    ParameterTable& table_;
    ParameterBlockHost& host_;
    const int valueColumn_;
    const int formatColumn_;
    const std::string menu_;
    bool wide_ = false;
};

}  // namespace

void DecodeParameterBlock(std::span<const std::int32_t> registers,
                          const ParameterBlockRequest& request, const ConnectedUnitData& unit,
                          ParameterTable& table, ParameterBlockHost& host) {
    BlockDecoder(registers, request, unit, table, host).Run();
}

}  // namespace pultrix
