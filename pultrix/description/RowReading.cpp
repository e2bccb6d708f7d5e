// Registers to texts, format values back to registers, and a list entry to the register the
// reading shows as it: the reading side of RowCodec.h.

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/text/NumberText.h"
#include "pultrix/description/DataText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/HexText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/RowTexts.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/description/VdxIntCodec.h"
#include "pultrix/description/WideWords.h"

namespace pultrix {

namespace {

constexpr std::int32_t kHighRangeMark = 32768;
constexpr const char* kAboveHighest = "+++";
constexpr const char* kBelowLowest = "---";

// A register value divided by the gain in the general number format (a whole number as its
// digits).
std::string Divided(std::int64_t number, std::int32_t gain) {
    if (gain == 1)
        return txt::IntToStr(number);
    return txt::FloatToStr(static_cast<double>(number) / gain);
}

// The register's text as the row converts it, before its decimals.
std::string ConvertedText(const RowForm& form, int index, std::uint16_t word) {
    switch (RuleAt(form, index)) {
        case FirstRegisterRule::HighRange:
            return word <= kHighRangeMark ? Divided(word, form.gain)
                                          : Divided((word - kHighRangeMark) * 100, form.gain);
        case FirstRegisterRule::SoftStarterHighRange:
            return word <= kHighRangeMark ? Divided(word, form.gain)
                                          : Divided(word - kHighRangeMark, form.gain);
        case FirstRegisterRule::Percent: {
            // A whole percentage of the reference maximum; none without a usable maximum.
            if (!form.referenceMaximum)
                return "";
            const std::optional<std::int64_t> percent = txt::TruncatedQuotient(
                txt::ExactDecimalOf(std::int64_t{word} * 100), *form.referenceMaximum);
            return percent ? txt::IntToStr(*percent) : "";
        }
        case FirstRegisterRule::None:
            break;
    }
    switch (ReadingAt(form, index)) {
        case RegisterReading::AsStored:
        case RegisterReading::Padded:
            return txt::IntToStr(word);
        case RegisterReading::Signed:
            return Divided(SignedRegisterWord(word), form.gain);
        case RegisterReading::Unsigned:
            return Divided(word, form.gain);
        case RegisterReading::Exponent:
            return ExponentWordToText(word);
        case RegisterReading::Hex:
            return HexRegisterText(word);
    }
    return txt::IntToStr(word);
}

// A register text as a whole number, truncated toward zero as NumberFromText reads a decimal
// text. An exponent word can stand for more than a 32-bit integer holds; such a text is cut to
// its whole number all the same.
std::int64_t WholeNumber(const std::string& text) {
    const std::optional<double> value = txt::TryStrToFloat(text);
    return value && std::fabs(*value) < 9e18 ? static_cast<std::int64_t>(std::trunc(*value)) : 0;
}

std::string ChoiceText(const RowForm& form, std::int64_t value) {
    if (value > form.highest)
        return kAboveHighest;
    if (value < form.lowest)
        return kBelowLowest;
    const std::int64_t column = value - form.lowest + 3;
    return column <= INT_MAX ? CsvField(form.choiceLine, static_cast<int>(column)) : " ";
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts)
        joined += text;
    return joined;
}

std::optional<std::uint16_t> WholeWord(const std::string& text, std::int32_t lowest) {
    const std::optional<std::int32_t> value = txt::TryStrToInt(text);
    if (!value || *value < lowest || *value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value & 0xFFFF);
}

std::optional<std::vector<std::uint16_t>> ElementRegisters(const RowForm& form,
                                                           const std::string& format) {
    // "9:7:": the elements' registers from the last to the first, each followed by ':'; each
    // element one item of a data text.
    const std::vector<std::string> items = ElementTexts(format);
    if (static_cast<int>(items.size()) != form.registers)
        return std::nullopt;
    std::vector<std::uint16_t> words;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const std::optional<std::vector<std::uint16_t>> word = ValueWords(*it);
        if (!word || word->size() != 1)
            return std::nullopt;
        words.push_back(word->front());
    }
    return words;
}

// Registers as a format value: their decimals joined by the row's register joiner, in the order
// a data text reads such a list (ItemOfRegister).
std::string RegisterList(const RowForm& form, const std::vector<std::uint16_t>& words) {
    const char joiner = RegisterJoiner(form);
    const int count = static_cast<int>(words.size());
    std::vector<std::string> items(words.size());
    for (int i = 0; i < count; ++i)
        items[static_cast<std::size_t>(ItemOfRegister(joiner == ':', count, i))] =
            txt::IntToStr(words[static_cast<std::size_t>(i)]);
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i ? std::string(1, joiner) : std::string()) + items[i];
    return list;
}

}  // namespace

std::uint16_t WordAt(std::span<const std::uint16_t> words, int i) {
    return i < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(i)] : 0;
}

std::string WithLeadingZero(const std::string& text) {
    return text.size() == 1 ? "0" + text : text;
}

std::vector<std::string> SplitAt(const std::string& text, const std::string& separator, int parts) {
    std::vector<std::string> items;
    if (separator.empty()) {
        if (parts < 1 || text.size() % static_cast<std::size_t>(parts) != 0)
            return items;
        const std::size_t length = text.size() / static_cast<std::size_t>(parts);
        for (int i = 0; i < parts; ++i)
            items.push_back(text.substr(static_cast<std::size_t>(i) * length, length));
        return items;
    }
    if (separator == " ") {
        std::size_t at = text.find_first_not_of(' ');
        while (at != std::string::npos) {
            const std::size_t end = text.find(' ', at);
            items.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? end : text.find_first_not_of(' ', end);
        }
        return items;
    }
    std::size_t at = 0;
    while (true) {
        // A separator that starts a part is its sign ("-1-34" with '-').
        const bool sign = text.compare(at, separator.size(), separator) == 0;
        const std::size_t end = text.find(separator, sign ? at + separator.size() : at);
        items.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            return items;
        at = end + separator.size();
    }
}

std::optional<std::vector<std::uint16_t>> ComposedRegisters(const RowForm& form,
                                                            const std::string& format) {
    switch (form.composition) {
        case Composition::Wide: {
            const std::optional<std::int32_t> value = txt::TryStrToInt(format);
            if (!value)
                return std::nullopt;
            const WideWords words = SplitWideValue(*value);
            return std::vector<std::uint16_t>{words.high, words.low};
        }
        case Composition::Time: {
            const std::vector<std::string> parts = SplitAt(format, ":", 3);
            if (parts.size() != 3)
                return std::nullopt;
            std::vector<std::uint16_t> words;
            for (const std::string& part : parts) {
                const std::optional<std::uint16_t> word = WholeWord(part, 0);
                if (!word)
                    return std::nullopt;
                words.push_back(*word);
            }
            return words;
        }
        case Composition::Separated: {
            const std::vector<std::string> parts = SplitAt(format, form.separator, form.registers);
            if (static_cast<int>(parts.size()) != form.registers)
                return std::nullopt;
            txt::Refusable<std::vector<std::uint16_t>> words = PartRegisters(form, parts);
            if (!words)
                return std::nullopt;
            // Hexadecimal digits that run together are read only as the row shows them: each
            // register its own text, two upper-case digits at least ("abc" is no value of three
            // registers).
            if (form.separator.empty() && Joined(PartTexts(form, *words)) != format)
                return std::nullopt;
            return std::move(*words);
        }
        case Composition::Single:
            break;
    }
    return std::nullopt;
}

std::int64_t ExponentWordNumber(std::uint16_t word) {
    return WholeNumber(ExponentWordToText(word));
}

char RegisterJoiner(const RowForm& form) {
    // The first of the data text's separators that the row's own separator does not hold: no
    // shown text of the row holds it, since its parts show digits, signs and ',' only.
    for (const char joiner : {':', '.', ' '})
        if (form.separator.find(joiner) == std::string::npos)
            return joiner;
    return ':';
}

namespace {

// The text a number's registers make, by the row's composition.
std::string ValueText(const RowForm& form, std::span<const std::uint16_t> words) {
    auto word = [&](int i) { return WordAt(words, i); };
    const int registers = std::max(form.registers, 1);
    std::string value;
    switch (form.composition) {
        case Composition::Time:
            // A time shows its three registers unconverted.
            value = txt::IntToStr(word(0)) + ":" + WithLeadingZero(txt::IntToStr(word(1))) + ":" +
                    WithLeadingZero(txt::IntToStr(word(2)));
            break;
        case Composition::Separated:
            value = RegisterText(form, 0, word(0));
            for (int i = 1; i < std::min(registers, kMostShownRegisters); ++i) {
                const std::string text = RegisterText(form, i, word(i));
                value += form.separator + (form.leadingZeros ? WithLeadingZero(text) : text);
            }
            break;
        case Composition::Wide: {
            // The one number of the two registers, unscaled. An exponent word pair combines the
            // numbers its words stand for.
            // (The row's decimals, which the text of each word gets, leave its whole part as it
            // is.)
            const bool exponent = ReadingAt(form, 0) == RegisterReading::Exponent;
            const std::int64_t high = exponent ? ExponentWordNumber(word(0)) : word(0);
            const std::int64_t low = exponent ? ExponentWordNumber(word(1)) : word(1);
            value = txt::IntToStr(CombineWideWords(high, low));
            break;
        }
        case Composition::Single:
            value = RegisterText(form, 0, word(0));
            break;
    }
    return value;
}

// The register of an exponent word that the encoder gave in its unscaled form, 65536 and the
// whole number (20,47 to 2047), as the old program kept such a value as its format value and
// wrote its low 16 bits: the format value "65636" of an exponent row is the register 100. Nothing
// for any other text or row.
std::optional<std::vector<std::uint16_t>> UnscaledExponentWord(const RowForm& form,
                                                               const std::string& format) {
    constexpr std::int32_t kUnscaled = 65536;
    constexpr std::int32_t kLargestWhole = 2047;
    if (ReadingAt(form, 0) != RegisterReading::Exponent ||
        RuleAt(form, 0) != FirstRegisterRule::None || DataTextItems(format).size() != 1)
        return std::nullopt;
    const std::optional<std::int32_t> value = txt::TryStrToInt(format);
    if (!value || *value <= kUnscaled || *value > kUnscaled + kLargestWhole)
        return std::nullopt;
    return std::vector<std::uint16_t>{static_cast<std::uint16_t>(*value - kUnscaled)};
}

}  // namespace

// True when `format` holds the registers of a number of several registers as register words,
// joined by the row's register joiner: the one test of the export, the on-line write, the part
// editor and a parameter file alike. A time is never kept so: its text gives its registers back,
// and it is read by its own rule, which refuses a time of more parts than its registers.
bool HoldsRegisterWords(const RowForm& form, const std::string& format) {
    return form.kind == RowKind::Number && form.registers > 1 &&
           form.composition != Composition::Time &&
           format.find(RegisterJoiner(form)) != std::string::npos;
}

std::string NumberText(const RowForm& form, std::span<const std::uint16_t> words) {
    return form.kind == RowKind::Number ? ValueText(form, words) : ReadRow(form, words).shown;
}

bool MadeOfParts(const RowForm& form) {
    return form.composition == Composition::Time || form.composition == Composition::Separated;
}

bool ShowsHexPart(const RowForm& form, int index) {
    return form.composition != Composition::Time && ReadsHexAt(form, index);
}

std::optional<std::vector<std::string>> ShownParts(const RowForm& form, const std::string& text,
                                                   std::span<const std::uint16_t> words) {
    if (form.composition == Composition::Time)
        return SplitAt(text, ":", 3);
    if (!form.separator.empty())
        return SplitAt(text, form.separator, form.registers);
    std::vector<std::string> parts;
    std::size_t at = 0;
    const std::vector<std::string> texts = PartTexts(form, words);
    for (std::size_t i = 0; i < texts.size() && i < static_cast<std::size_t>(kMostShownRegisters);
         ++i) {
        parts.push_back(text.substr(std::min(at, text.size()), texts[i].size()));
        at += texts[i].size();
    }
    if (at != text.size())
        return std::nullopt;
    return parts;
}

std::optional<txt::ExactDecimal> PartNumber(const RowForm& form, int index, std::string_view text) {
    if (ShowsHexPart(form, index)) {
        const std::optional<std::int32_t> value =
            HexRegisterValue(std::string(WithoutBlanksAround(text)));
        return value ? std::optional(txt::ExactDecimalOf(*value)) : std::nullopt;
    }
    return txt::ParseExactDecimal(text);
}

bool SameNumber(const RowForm& form, int index, const std::string& text,
                const std::string& registerText) {
    const std::optional<txt::ExactDecimal> value = PartNumber(form, index, text);
    return value && value == PartNumber(form, index, registerText);
}

std::vector<std::string> ElementTexts(const std::string& format) {
    std::vector<std::string> items;
    std::string item;
    for (char c : format) {
        if (c == ':' || c == ';') {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        items.push_back(item);
    return items;
}

std::string RegisterText(const RowForm& form, int index, std::uint16_t word) {
    std::string text = ConvertedText(form, index, word);
    // The row's decimals; a whole number keeps its digits without any.
    const bool whole = text.find_first_of(",E") == std::string::npos;
    if (form.converted && form.type != "H" && !(whole && form.decimals == 0))
        text = FixedDecimalText(text, form.decimals);
    return text;
}

std::vector<std::string> PartTexts(const RowForm& form, std::span<const std::uint16_t> words) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (form.composition == Composition::Time) {
            const std::string text = txt::IntToStr(words[i]);
            texts.push_back(i > 0 ? WithLeadingZero(text) : text);
            continue;
        }
        const std::string text = RegisterText(form, static_cast<int>(i), words[i]);
        texts.push_back(i > 0 && form.leadingZeros ? WithLeadingZero(text) : text);
    }
    return texts;
}

std::string FirstRegisterNumber(const RowForm& form, std::uint16_t word) {
    const bool unconverted =
        form.composition == Composition::Time ||
        (ReadingAt(form, 0) == RegisterReading::Hex && RuleAt(form, 0) == FirstRegisterRule::None);
    return unconverted ? txt::IntToStr(word) : RegisterText(form, 0, word);
}

std::optional<std::string> SpecialValueText(const RowForm& form, std::uint16_t word) {
    const std::optional<double> value = txt::TryStrToFloat(ExponentWordToText(word));
    if (!value || *value >= 0.1)
        return std::nullopt;
    const double field = std::abs(std::trunc(*value)) + 3;
    if (field > INT_MAX)
        return std::nullopt;
    return CsvField(form.choiceLine, static_cast<std::int32_t>(field));
}

namespace {

// The word a special value's text of field `field` is written as: 0 for field 3, the exponent
// word of -(field - 3) with exponent 0 after it, as far as its mantissa reaches (-1023).
std::optional<std::uint16_t> SpecialValueWord(std::int64_t field) {
    constexpr std::int64_t kFirstText = 3;
    constexpr std::int64_t kLargestNegative = 1023;
    constexpr std::int64_t kExponentWord = 0x8000;
    constexpr std::int64_t kMantissaSpan = 2048;
    const std::int64_t magnitude = field - kFirstText;
    if (magnitude == 0)
        return 0;
    if (magnitude < 1 || magnitude > kLargestNegative)
        return std::nullopt;
    return static_cast<std::uint16_t>(kExponentWord + kMantissaSpan - magnitude);
}

// The word written for `entry` of the row's list, and the text the reading shows for it; nothing
// where no word stands for the entry.
std::optional<std::pair<std::uint16_t, std::string>> EntryWordAndReading(const RowForm& form,
                                                                         std::int64_t entry) {
    if (form.kind == RowKind::SpecialValue) {
        const std::optional<std::uint16_t> word = SpecialValueWord(form.firstEntryField + entry);
        if (!word)
            return std::nullopt;
        return std::pair(*word, SpecialValueText(form, *word).value_or(""));
    }
    const std::int64_t value = form.lowest + entry;
    if (form.kind != RowKind::Choice || value < -32768 || value > 65535)
        return std::nullopt;
    const auto word = static_cast<std::uint16_t>(value & 0xFFFF);
    return std::pair(word, ChoiceText(form, static_cast<std::int16_t>(word)));
}

}  // namespace

txt::Refusable<std::uint16_t> EntryRegister(const RowForm& form, int entry) {
    const std::int64_t field = std::int64_t{form.firstEntryField} + entry;
    const std::string text =
        entry >= 0 && field <= INT_MAX ? CsvField(form.choiceLine, static_cast<int>(field)) : "";
    const auto written = entry >= 0 ? EntryWordAndReading(form, entry) : std::nullopt;
    if (!written || written->second != text)
        return txt::Refusal{"No register of " + form.menu + " reads as its entry \"" + text + "\""};
    return written->first;
}

RowReading ReadRow(const RowForm& form, std::span<const std::uint16_t> words) {
    auto word = [&](int i) { return WordAt(words, i); };
    const int registers = std::max(form.registers, 1);
    const std::string value = ValueText(form, words);
    RowReading reading;
    const std::string first = txt::IntToStr(word(0));
    switch (form.kind) {
        case RowKind::Number:
            reading.shown = value;
            reading.format = !value.empty() && registers > 1 ? value : first;
            if (registers > 1 && !value.empty()) {
                // A value whose text does not give its registers back (hexadecimal digits that
                // run together, a quotient cut to fewer places, exponent words combined, more
                // registers than are shown) keeps the registers themselves, so that an export
                // writes what was read.
                std::vector<std::uint16_t> held;
                held.reserve(static_cast<std::size_t>(registers));
                for (int i = 0; i < registers; ++i)
                    held.push_back(word(i));
                // So does one whose text also reads as other register words that show it.
                if (registers > kMostShownRegisters || FormatRegisters(form, value) != held ||
                    ShowsOtherWordsToo(form, value, held))
                    reading.format = RegisterList(form, held);
            }
            break;
        case RowKind::Group:
            reading.shown = value;
            reading.format = first;
            break;
        case RowKind::SpecialValue:
            // Else the first register as the value shows it (a time's unconverted).
            reading.shown = SpecialValueText(form, word(0))
                                .value_or(form.composition == Composition::Time
                                              ? txt::IntToStr(word(0))
                                              : RegisterText(form, 0, word(0)));
            reading.format = first;
            break;
        case RowKind::Choice: {
            // Several elements: their texts and registers from the last to the first.
            for (int j = 0; j < registers; ++j) {
                reading.shown =
                    ChoiceText(form, static_cast<std::int16_t>(word(j))) + reading.shown;
                if (registers > 1)
                    reading.format = txt::IntToStr(word(j)) + ":" + reading.format;
            }
            if (registers == 1)
                reading.format = first;
            break;
        }
    }
    return reading;
}

std::optional<std::vector<std::uint16_t>> FormatRegisters(const RowForm& form,
                                                          const std::string& format) {
    std::optional<std::vector<std::uint16_t>> words;
    // A list of several elements is its elements' numbers or no value.
    if (form.kind == RowKind::Choice && form.registers > 1)
        return ElementRegisters(form, format);
    if (form.kind == RowKind::Number && form.registers > 1) {
        // Registers kept as register words are read as such, never as typed parts.
        if (HoldsRegisterWords(form, format))
            return ValueWords(format);
        words = ComposedRegisters(form, format);
        // A time is its hours, minutes and seconds or no value.
        if (form.composition == Composition::Time)
            return words;
    }
    if (!words && form.kind == RowKind::Number && form.registers == 1)
        words = UnscaledExponentWord(form, format);
    // A new table's "0:0" and the values of other forms: the plain data text, each of its items
    // one register, as the data text an export sends reads them.
    return words ? words : ValueWords(format);
}

txt::Refusable<WireValue> WireText(const RowForm& form, const std::string& format,
                                   const std::string& shown, const ValueRange& range) {
    const std::optional<std::vector<std::uint16_t>> words = FormatRegisters(form, format);
    if (!words || words->empty())
        return txt::Unworded();
    const int registers = static_cast<int>(words->size());
    // The one gate: the registers go out only where they show the value the table shows, inside
    // the row's range. A value of another count of registers than the row's is the caller's to
    // name by its count.
    if (registers == std::max(form.registers, 1)) {
        const txt::Refusable<std::vector<std::uint16_t>> sent =
            GateRegisters(form, *words, GivenValue{{shown}, range}, GateMode::Check);
        if (!sent)
            return sent.Why();
    }
    // A text the wire reads as these registers, item for item, goes as it stands: registers kept
    // as register words always do.
    if (HoldsRegisterWords(form, format) || ValueWords(format) == words)
        return WireValue{format, registers};
    std::string text;
    for (const std::uint16_t w : *words)
        text += txt::IntToStr(w) + ";";
    return WireValue{text, registers};
}

}  // namespace pultrix
