// The one rule of a saved text: a value saved in a parameter file (its shown text beside its
// format value) is taken where the text reads as the value the registers show, and a ':' list of
// an earlier version is read the way whose registers show the saved text. See SavedValue in
// RowCodec.h.

#include <algorithm>
#include <utility>

#include "platform/text/ConvertError.h"
#include "pultrix/description/DataText.h"
#include "pultrix/description/FixedDecimalText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/RowTexts.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

// A number's text saved beside its registers is taken when it reads as the value those registers
// show: its items (the parts the row shows) are each the same number however they are written,
// or the text, typed into the editor, is sent through the gate as registers that show the same.

// A number's shown text as the number editor takes a typed one: cut to the row's decimals,
// hexadecimal digits as they stand. Nothing for a text that is no number.
std::optional<std::string> EntryText(const RowForm& form, const std::string& shown) {
    if (EntersHex(form))
        return shown;
    try {
        return FixedDecimalText(shown, EntryDecimals(form));
    } catch (const txt::EConvertError&) {
        return std::nullopt;
    }
}

// The registers a number's saved text is sent as, typed into the number editor. Nothing for a
// text that is no number by the strict rule ("5,7." is none) or that the gate refuses.
std::optional<std::vector<std::uint16_t>> NumberSentAs(const RowForm& form,
                                                       const std::string& text) {
    if (!EntersHex(form) && !txt::ParseExactDecimal(text))
        return std::nullopt;
    const std::optional<std::string> entry = EntryText(form, text);
    if (!entry)
        return std::nullopt;
    txt::Refusable<std::vector<std::uint16_t>> sent = TypedRegisters(form, *entry);
    if (!sent)
        return std::nullopt;
    return std::move(*sent);
}

// The registers a value of parts saved as `text` beside `words` is sent as, typed into the part
// editor: a part that is the same number as its register's text keeps that register, the others
// are typed ("1:1,1" for "1,0:1,1", "1234:5:42" for "1234:05:42").
std::optional<std::vector<std::uint16_t>> PartsSentAs(const RowForm& form, const std::string& text,
                                                      std::span<const std::uint16_t> words) {
    const std::optional<std::vector<std::string>> parts = ShownParts(form, text, words);
    const std::optional<std::vector<std::string>> registerParts =
        ShownParts(form, NumberText(form, words), words);
    if (!parts || !registerParts || parts->size() != registerParts->size())
        return std::nullopt;
    std::vector<std::optional<std::uint16_t>> kept(parts->size());
    std::vector<std::string> typed;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        if (SameNumber(form, static_cast<int>(i), (*parts)[i], (*registerParts)[i]))
            kept[i] = WordAt(words, static_cast<int>(i));
        typed.emplace_back(WithoutBlanksAround((*parts)[i]));
    }
    txt::Refusable<std::vector<std::uint16_t>> sent = TypedPartRegisters(form, typed, kept);
    if (!sent)
        return std::nullopt;
    return std::move(*sent);
}

// The registers a ':' list can stand for on a number of several registers whose own separator is
// ':': as register words, as earlier versions joined them (each item one register; 6 or 12 of
// them last first, as the data text reads them), as register words in the order the items stand
// (a list written by hand first register first), and as typed parts. Nothing of a reading that
// gives no value of the row.
struct ListReadings {
    std::optional<std::vector<std::uint16_t>> asWords;
    std::optional<std::vector<std::uint16_t>> asWordsInOrder;
    std::optional<std::vector<std::uint16_t>> asParts;
};

// True when `text` is such a list: it may be read in more than one way.
bool ReadsTwoWays(const RowForm& form, const std::string& text) {
    return form.kind == RowKind::Number && form.registers > 1 && RegisterJoiner(form) != ':' &&
           text.find(':') != std::string::npos && !HoldsRegisterWords(form, text);
}

std::optional<std::vector<std::uint16_t>> AsRegisterWords(const RowForm& form,
                                                          const std::string& text) {
    std::optional<std::vector<std::uint16_t>> words = ValueWords(text);
    if (words && static_cast<int>(words->size()) != form.registers)
        words.reset();
    return words;
}

ListReadings ReadingsOf(const RowForm& form, const std::string& text) {
    ListReadings readings{AsRegisterWords(form, text), std::nullopt, ComposedRegisters(form, text)};
    if (readings.asWords) {
        // Item i of the list holds the register ItemOfRegister names.
        const int count = static_cast<int>(readings.asWords->size());
        std::vector<std::uint16_t> inOrder(readings.asWords->size());
        for (int i = 0; i < count; ++i)
            inOrder[static_cast<std::size_t>(ItemOfRegister(true, count, i))] =
                (*readings.asWords)[static_cast<std::size_t>(i)];
        readings.asWordsInOrder = std::move(inOrder);
    }
    return readings;
}

}  // namespace

bool ShowsTheSameValue(const RowForm& form, const std::string& shown,
                       std::span<const std::uint16_t> words) {
    const std::string text(WithoutBlanksAround(shown));
    const std::string registersText = NumberText(form, words);
    if (text == registersText)
        return true;
    if (!MadeOfParts(form) && SameNumber(form, 0, text, registersText))
        return true;
    const std::optional<std::vector<std::uint16_t>> sent =
        MadeOfParts(form) ? PartsSentAs(form, text, words) : NumberSentAs(form, text);
    return sent && NumberText(form, *sent) == registersText;
}

bool ShowsOtherWordsToo(const RowForm& form, const std::string& shown,
                        const std::vector<std::uint16_t>& held) {
    if (!ReadsTwoWays(form, shown))
        return false;
    const ListReadings readings = ReadingsOf(form, shown);
    for (const auto& words : {readings.asWords, readings.asWordsInOrder})
        if (words && *words != held && ShowsTheSameValue(form, shown, *words))
            return true;
    return false;
}

namespace {

// One way of reading a saved ':' list: the registers it gives and how the message names it.
struct ListReading {
    std::vector<std::uint16_t> words;
    std::string how;
};

// The readings of a ':' list that give registers, each registers once.
std::vector<ListReading> DistinctReadings(const ListReadings& readings) {
    const bool twoOrders = readings.asWordsInOrder != readings.asWords;
    std::vector<ListReading> distinct;
    auto add = [&](const std::optional<std::vector<std::uint16_t>>& words, const char* how) {
        if (!words)
            return;
        for (ListReading& reading : distinct)
            if (reading.words == *words) {
                reading.how += std::string(" and ") + how;
                return;
            }
        distinct.push_back({*words, how});
    };
    add(readings.asWords, twoOrders ? "as register words last first" : "as register words");
    if (twoOrders)
        add(readings.asWordsInOrder, "as register words in order");
    add(readings.asParts, "as parts");
    return distinct;
}

std::string Listed(const std::vector<std::string>& items) {
    std::string listed;
    for (std::size_t i = 0; i < items.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return listed;
}

// A saved ':' list in this program's notation: the reading whose registers show `shown` by the
// one rule of a saved text.
txt::Refusable<std::string> SettledFormat(const RowForm& form, const std::string& format,
                                          const std::string& shown) {
    // Only a number of several registers whose own separator is ':' reads a ':' list in more
    // than one way; a text a row shows in place of its number stands for no registers.
    if (form.showsText || !ReadsTwoWays(form, format))
        return format;
    const ListReadings readings = ReadingsOf(form, format);
    const std::vector<ListReading> distinct = DistinctReadings(readings);
    // No value of the row (the export names it), or one whichever way it is read.
    if (distinct.empty() || (distinct.size() == 1 && readings.asWords && readings.asParts))
        return format;
    // Else the reading whose registers show the text saved beside it, when it is the only one.
    std::vector<const ListReading*> showing;
    for (const ListReading& reading : distinct)
        if (ShowsTheSameValue(form, shown, reading.words))
            showing.push_back(&reading);
    if (showing.size() == 1)
        return ReadRow(form, showing.front()->words).format;
    const std::string value = "The value \"" + format + "\" of " + form.menu;
    std::vector<std::string> hows;
    if (!showing.empty()) {
        for (const ListReading* reading : showing)
            hows.push_back(reading->how);
        return txt::Refusal{value + " shows its saved text \"" + shown + "\" " + Listed(hows) +
                            ", which are other registers"};
    }
    for (const ListReading& reading : distinct)
        hows.push_back("\"" + NumberText(form, reading.words) + "\" " + reading.how);
    return txt::Refusal{value + " shows " + Listed(hows) + ", not its saved text \"" + shown +
                        "\""};
}

// The text earlier builds' import showed, and saved beside the register, for a special value
// whose register this build reads as a number: on a shifted list the first text for a word whose
// low 12 bits are 0. (A word with a negative mantissa, which they read as the text at its
// magnitude, names a text by this build's rule too, and a saved text beside it is replaced.)
std::optional<std::string> EarlierSpecialValueText(const RowForm& form, std::uint16_t word) {
    if (form.firstTextAtZero && (word & 0xFFF) == 0)
        return CsvField(form.choiceLine, 3);
    return std::nullopt;
}

// True when a saved `shown` text beside registers `words` is one this program or an earlier
// build wrote for them, or reads as the value they show.
bool ShownTextOf(const RowForm& form, const std::string& shown,
                 const std::vector<std::uint16_t>& words, const RowReading& reading) {
    if (shown == reading.shown || IsBlankField(shown))
        return true;
    if (form.kind == RowKind::SpecialValue &&
        EarlierSpecialValueText(form, words.front()) == WithoutBlanksAround(shown))
        return true;
    return ShowsTheSameValue(form, shown, words);
}

}  // namespace

txt::Refusable<RowReading> SavedValue(const RowForm& form, const std::string& format,
                                      const std::string& shown) {
    const txt::Refusable<std::string> settled = SettledFormat(form, format, shown);
    if (!settled)
        return settled.Why();
    std::optional<std::vector<std::uint16_t>> words = FormatRegisters(form, *settled);
    const auto registers = static_cast<std::size_t>(std::max(form.registers, 1));
    // A value of other registers than its row's given count is the export's to name.
    if (!words || words->size() < registers ||
        (form.registersGiven && words->size() != registers) || form.kind == RowKind::Group ||
        form.showsText)
        return RowReading{shown, *settled};
    // The row's own registers: a row without a count fills the registers after it as well.
    words->resize(registers);
    const RowReading reading = ReadRow(form, *words);
    const bool number = form.kind == RowKind::Number || (form.kind == RowKind::SpecialValue &&
                                                         !SpecialValueText(form, words->front()));
    if (!number || ShownTextOf(form, shown, *words, reading))
        return RowReading{reading.shown, *settled};
    return txt::Refusal{"The value \"" + format + "\" of " + form.menu + " shows \"" +
                        reading.shown + "\", not its saved text \"" + shown + "\""};
}

}  // namespace pultrix
