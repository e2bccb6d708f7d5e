#include "pultrix/parameters/RowFormOf.h"

#include <algorithm>
#include <climits>

#include "platform/text/NumberText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

namespace pf = parameter_field;

constexpr const char* kTimeTemplate = "0:00:00";
constexpr const char* kDottedTemplate = "0.0.0.0";
// The physical column of the display template (logical field 8, the default's column).
constexpr int kTemplateColumn = 9;

std::string Field(const std::string& line, int n) {
    return CsvField(line, n, true);
}

// A whole number, also one written with a decimal part of zeros ("1,0" is 1, as the table build
// reads a gain); nothing for any other text ("0,5", "x") and beyond 32 bits.
std::optional<std::int32_t> ExactWholeNumber(const std::string& text) {
    const std::optional<txt::ExactDecimal> value = txt::ParseExactDecimal(text);
    if (!value || value->scale > 0)
        return std::nullopt;
    const std::optional<std::int64_t> whole = txt::WholePart(*value);
    if (!whole || *whole < INT32_MIN || *whole > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*whole);
}

// A gain or a count of decimals: a whole number, or the conversion error naming the row.
std::int32_t WholeNumberField(const std::string& line, int n, const char* what) {
    const std::string text = Field(line, n);
    const std::optional<std::int32_t> value = ExactWholeNumber(text);
    if (!value)
        throw txt::EConvertError(std::string("The ") + what + " \"" + text + "\" of " +
                                 Field(line, pf::kMenu) + " is no whole number");
    return *value;
}

// A reference maximum above 0, or nothing.
std::optional<txt::ExactDecimal> PositiveMaximum(const std::string& text) {
    std::optional<txt::ExactDecimal> value = txt::ParseExactDecimal(text);
    if (!value || value->digits <= 0)
        return std::nullopt;
    return value;
}

bool CarriesWideMark(const std::string& line) {
    return !IsBlankField(Field(line, pf::kUnitText));
}

// The special names and marks whose text the decoder shows in place of the row's number.
bool ShowsText(const std::string& line) {
    const std::string name = Field(line, pf::kTypeName);
    const std::string mask = Field(line, pf::kBitTexts);
    return name == "Build_Info" || name == "VSD_Status" || name == "S" || name == "V" ||
           Field(line, pf::kTripWord) == "Y" || (mask != "N" && !IsBlankField(mask));
}

}  // namespace

RowForm RowFormOfLines(const std::string& line, const std::string& textLine, bool wideBlock,
                       const FormContext& context) {
    RowForm form;
    form.menu = Field(line, pf::kMenu);
    const std::string kind = Field(line, pf::kKind);
    const bool special = Field(line, pf::kSpecialValue) == "Y";
    // A blank kind counts as a number, as the editors take it.
    form.kind = kind == "0" || IsBlankField(kind) ? RowKind::Number
                : kind == "M"                     ? RowKind::Group
                : special                         ? RowKind::SpecialValue
                                                  : RowKind::Choice;
    const std::string count = Field(line, pf::kRegisterCount);
    form.registers = std::max<std::int32_t>(NumberFromText(count), 1);
    form.registersGiven = !IsBlankField(count);
    form.type = Field(line, pf::kFormat);

    // Only a row with a gain converts its registers.
    form.converted = !IsBlankField(Field(line, pf::kGain));
    // The decimals a typed value is cut to; the registers show them only with a gain.
    const std::string decimals = Field(line, pf::kDecimals);
    if (!IsBlankField(decimals)) {
        const std::optional<std::int32_t> count = ExactWholeNumber(decimals);
        if (!count && form.converted)
            WholeNumberField(line, pf::kDecimals, "number of decimals");
        form.decimals = static_cast<std::int16_t>(
            std::clamp(count.value_or(0), 0, static_cast<std::int32_t>(INT16_MAX)));
    }
    if (form.converted) {
        form.gain = WholeNumberField(line, pf::kGain, "gain");
        if (form.gain == 0)
            form.gain = 1;  // a gain of 0 would divide by zero: the register shows unscaled
        if (Field(line, pf::kTypeName) == "Ref%") {
            form.first = FirstRegisterRule::Percent;
            form.referenceMaximum = PositiveMaximum(context.referenceMaximum);
        } else if (Field(line, pf::kOffset) == "Y") {
            form.first = context.panelType == "SLQ" ? FirstRegisterRule::SoftStarterHighRange
                                                    : FirstRegisterRule::HighRange;
        }
    }

    SetReadings(form);

    const std::string layout = CsvField(line, kTemplateColumn);
    if (form.registers == 3 && layout == kTimeTemplate) {
        form.composition = Composition::Time;
    } else if (form.registers == 2 && wideBlock && form.kind == RowKind::Number) {
        form.composition = Composition::Wide;
    } else if (form.registers > 1) {
        form.composition = Composition::Separated;
        // Hexadecimal digits run together; a blank separates like any other text.
        form.separator = form.converted && form.type == "H" ? "" : Field(line, pf::kSeparator);
        form.leadingZeros = layout != kDottedTemplate;
    }

    if (form.kind == RowKind::Choice || form.kind == RowKind::SpecialValue) {
        form.highest = form.kind == RowKind::Choice ? NumberFromText(kind) : 0;
        form.lowest = NumberFromText(Field(line, pf::kMinimum));
        form.choiceLine = textLine;
        form.firstTextAtZero = Field(line, pf::kListShift) == "Y";
        // The mark of a list that starts one text earlier goes with a special value only.
        if (form.kind == RowKind::SpecialValue && Field(line, pf::kListShift) != "Y")
            form.firstEntryField = 4;
    }
    form.showsText = ShowsText(line);
    return form;
}

std::optional<bool> BlockWideMark(const std::string& dataLine) {
    const std::optional<std::int32_t> count = txt::TryStrToInt(Field(dataLine, pf::kReadCount));
    if (!count || *count <= 0)
        return std::nullopt;
    return CarriesWideMark(dataLine);
}

RowForm RowFormOf(const ParameterDescriptions& descriptions, int position,
                  const FormContext& context) {
    const auto& lines = descriptions.lines;
    auto lineAt = [&](int at) -> const std::string& {
        static const std::string kNone;
        return at >= 0 && at < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(at)]
                                                              : kNone;
    };
    const std::string& line = lineAt(position);
    bool wideBlock = CarriesWideMark(line);
    for (int at = position; at >= 1; at -= 2) {
        const std::string& candidate = lineAt(at);
        if (candidate.starts_with('*') || candidate.starts_with('['))
            break;
        if (const std::optional<bool> mark = BlockWideMark(candidate)) {
            wideBlock = *mark;
            break;
        }
    }
    return RowFormOfLines(line, lineAt(position + 1), wideBlock, context);
}

RowForm RowFormOfLine(const std::string& dataLine, const std::string& textLine,
                      const FormContext& context) {
    return RowFormOfLines(dataLine, textLine, CarriesWideMark(dataLine), context);
}

}  // namespace pultrix
