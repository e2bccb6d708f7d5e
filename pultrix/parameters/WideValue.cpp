/*
 * Converts between one 32-bit number and the two 16-bit registers that hold it, high word first.
 * It also tells which data lines carry such a value and builds the export text "high;low;" from a
 * format value.
 */
#include "pultrix/parameters/WideValue.h"

#include "platform/text/NumberText.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/ParameterDescriptions.h"

namespace pultrix {

std::int32_t CombineWideWords(std::int64_t high, std::int64_t low) {
    // For example, high 1 and low 2 give 65538, and high 65535 with low 65535 gives 4294967295,
    // which the casts turn into -1.
    const std::int64_t combined = high * 65536 + low;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(combined));
}

WideWords SplitWideValue(std::int64_t value) {
    // The reverse of the combine: -1 becomes the bits 0xFFFFFFFF, so the high word is 65535 and
    // the low word is 65535.
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFF)};
}

bool HoldsWideValue(const std::string& dataLine) {
    return CsvField(dataLine, parameter_field::kKind, true) == "0" &&
           CsvField(dataLine, parameter_field::kRegisterCount, true) == "2" &&
           CsvField(dataLine, kWideMarkColumn, false) != " ";
}

std::optional<std::string> WideDataText(const std::string& formatValue) {
    const std::optional<std::int32_t> value = txt::TryStrToInt(formatValue);
    if (!value)
        return std::nullopt;
    const WideWords words = SplitWideValue(*value);
    // For example, a format value of "-1" gives "65535;65535;".
    return std::to_string(words.high) + ";" + std::to_string(words.low) + ";";
}

}  // namespace pultrix
