// The one gate of every path that sends a value (an editor's commit, a file's export): the
// registers are read back by the row's reading first, and sent only where the reading shows the
// value given, within the step its form holds and inside its range. A writer's registers that do
// not (a number truncated onto a gain's step where another register shows it exactly, an
// exponent word rounded up beyond the range, a wide number split plainly where the reading
// combines the numbers two exponent words stand for) give way to registers that do, or the value
// is refused with what the drive would show.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "platform/text/NumberText.h"
#include "pultrix/description/ExponentWordSearch.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/description/RowTexts.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/description/WideWords.h"

namespace pultrix {

namespace {

using txt::ExactDecimal;

bool Equal(const ExactDecimal& a, const ExactDecimal& b) {
    return txt::Compare(a, b) == 0;
}

// The range a number must show within; an end whose text is empty or no number is open.
struct Bounds {
    std::optional<ExactDecimal> lowest;
    std::optional<ExactDecimal> highest;

    bool Hold(const ExactDecimal& number) const {
        return (!lowest || txt::Compare(number, *lowest) >= 0) &&
               (!highest || txt::Compare(number, *highest) <= 0);
    }
};

Bounds BoundsOf(const ValueRange& range) {
    return {txt::ParseExactDecimal(range.lowest), txt::ParseExactDecimal(range.highest)};
}

// The number register `index` shows for `word`, read alone as the row reads it: a time's part as
// it stands, hexadecimal digits as their value, else its text. Nothing where the text is no
// number (a percentage whose maximum is not known). A special value's text is not looked at.
std::optional<ExactDecimal> RegisterNumber(const RowForm& form, int index, std::uint16_t word) {
    if (form.composition == Composition::Time)
        return txt::ExactDecimalOf(word);
    return PartNumber(form, index, RegisterText(form, index, word));
}

// The text a special value's register names in place of its number.
std::optional<std::string> NamedText(const RowForm& form, int index, std::uint16_t word) {
    if (form.kind != RowKind::SpecialValue || index != 0)
        return std::nullopt;
    return SpecialValueText(form, word);
}

bool ReadsExponentWords(const RowForm& form, int index) {
    return ReadingAt(form, index) == RegisterReading::Exponent &&
           RuleAt(form, index) == FirstRegisterRule::None;
}

// The registers of part `index` that may show `value` exactly beside the writer's `proposed`: its
// neighbours (a gain's step cut to the row's decimals can show the value one register up or down)
// and an exponent reading's words that hold it.
std::vector<std::uint16_t> ExactCandidates(const RowForm& form, int index, std::uint16_t proposed,
                                           const ExactDecimal& value) {
    std::vector<std::uint16_t> words = {proposed, static_cast<std::uint16_t>(proposed + 1),
                                        static_cast<std::uint16_t>(proposed - 1)};
    if (ReadsExponentWords(form, index)) {
        const std::vector<std::uint16_t> exact = ExponentWordsOf(value);
        words.insert(words.end(), exact.begin(), exact.end());
    }
    return words;
}

// The registers of part `index` whose readings lie next to `value`: its neighbours, the top of the
// low range where a high range follows it, and an exponent reading's words around the value.
std::vector<std::uint16_t> NearCandidates(const RowForm& form, int index, std::uint16_t proposed,
                                          const ExactDecimal& value) {
    std::vector<std::uint16_t> words = {proposed, static_cast<std::uint16_t>(proposed + 1),
                                        static_cast<std::uint16_t>(proposed - 1)};
    const FirstRegisterRule rule = RuleAt(form, index);
    if (rule == FirstRegisterRule::HighRange || rule == FirstRegisterRule::SoftStarterHighRange)
        words.push_back(32768);
    if (ReadsExponentWords(form, index)) {
        const std::vector<std::uint16_t> near = ExponentWordsNear(value);
        words.insert(words.end(), near.begin(), near.end());
    }
    return words;
}

// What the gate found for one part.
struct PartChoice {
    std::optional<std::uint16_t> word;
    std::optional<std::string> namedText;  // the value reads as a special value's text
};

// A register of part `index` with the number it shows, and whether the row shows a text in its
// place.
struct Candidate {
    std::uint16_t word;
    ExactDecimal number;
    bool named;
};

std::vector<Candidate> Read(const RowForm& form, int index,
                            const std::vector<std::uint16_t>& words) {
    std::vector<Candidate> read;
    for (const std::uint16_t word : words)
        if (const std::optional<ExactDecimal> number = RegisterNumber(form, index, word))
            read.push_back({word, *number, NamedText(form, index, word).has_value()});
    return read;
}

// The register of part `index` among `words` that shows `value` exactly inside `bounds`; or the
// text of a special value the value reads as (no number can be sent for it).
PartChoice ExactWord(const RowForm& form, int index, const std::vector<std::uint16_t>& words,
                     const ExactDecimal& value, const Bounds& bounds) {
    for (const Candidate& c : Read(form, index, words))
        if (Equal(c.number, value)) {
            if (c.named)
                return {std::nullopt, NamedText(form, index, c.word)};
            if (bounds.Hold(c.number))
                return {c.word, std::nullopt};
        }
    return {};
}

// The register of part `index` that shows `value`: one that shows it exactly (`proposed` first);
// else one whose reading lies next to it (no register reads between the two): `proposed` where it
// is one of them, else the one on the side of zero, else the other; always inside `bounds`.
// Nothing where none does so.
PartChoice ChoosePart(const RowForm& form, int index, std::uint16_t proposed,
                      const ExactDecimal& value, const Bounds& bounds) {
    const PartChoice exact =
        ExactWord(form, index, ExactCandidates(form, index, proposed, value), value, bounds);
    if (exact.word || exact.namedText)
        return exact;
    const std::vector<Candidate> near =
        Read(form, index, NearCandidates(form, index, proposed, value));
    std::optional<ExactDecimal> below;
    std::optional<ExactDecimal> above;
    for (const Candidate& c : near) {
        const int side = txt::Compare(c.number, value);
        if (side < 0 && (!below || txt::Compare(c.number, *below) > 0))
            below = c.number;
        if (side > 0 && (!above || txt::Compare(c.number, *above) < 0))
            above = c.number;
    }
    const auto next = [&](const Candidate& c) {
        return (below && Equal(c.number, *below)) || (above && Equal(c.number, *above));
    };
    if (!near.empty() && near.front().word == proposed && !near.front().named &&
        next(near.front()) && bounds.Hold(near.front().number))
        return {proposed, std::nullopt};
    const bool negative = value.digits < 0;
    for (const std::optional<ExactDecimal>& side :
         negative ? std::array{above, below} : std::array{below, above}) {
        if (!side || !bounds.Hold(*side))
            continue;
        for (const Candidate& c : near)
            if (!c.named && Equal(c.number, *side))
                return {c.word, std::nullopt};
    }
    return {};
}

// The value given as one text, for a refusal: its parts joined as the row joins them.
std::string GivenText(const RowForm& form, const std::vector<std::string>& parts) {
    const std::string joiner = form.composition == Composition::Time ? ":" : form.separator;
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? joiner : std::string()) + std::string(WithoutBlanksAround(parts[i]));
    return text;
}

txt::Refusal WouldShow(const RowForm& form, const std::string& given, const std::string& shown,
                       const std::string& why = "") {
    return txt::Refusal{"The value " + given + " of " + form.menu + " would show " + shown + why};
}

txt::Refusal ReadsAsText(const RowForm& form, const std::string& given, const std::string& text) {
    return txt::Refusal{"The value " + given + " of " + form.menu + " reads as its text \"" + text +
                        "\": choose the text from the list"};
}

std::string RangeText(const ValueRange& range) {
    return range.lowest + " to " + range.highest;
}

// True when the registers `words` show the value given, part by part the same number (or the same
// text: a list's entry, a special value's text), inside `bounds`.
bool ShowsGiven(const RowForm& form, std::span<const std::uint16_t> words,
                const std::vector<std::string>& parts, const Bounds& bounds) {
    const std::string shown = NumberText(form, words);
    const std::string given = GivenText(form, parts);
    bool same = given == shown;
    if (!same && form.kind != RowKind::Choice) {
        const std::optional<std::vector<std::string>> shownParts =
            parts.size() == 1 ? std::optional(std::vector<std::string>{shown})
                              : ShownParts(form, shown, words);
        same = shownParts && shownParts->size() == parts.size();
        for (std::size_t i = 0; same && i < parts.size(); ++i)
            same = SameNumber(form, static_cast<int>(i), parts[i], (*shownParts)[i]);
    }
    if (!same || MadeOfParts(form))
        return same;
    const std::optional<ExactDecimal> number = PartNumber(form, 0, shown);
    return !number || bounds.Hold(*number);
}

// The gate's choice for a number of one register.
txt::Refusable<std::vector<std::uint16_t>> ChooseSingle(const RowForm& form,
                                                        std::vector<std::uint16_t> words,
                                                        const GivenValue& given,
                                                        const Bounds& bounds) {
    const std::string text = GivenText(form, given.parts);
    const std::string shown = NumberText(form, words);
    if (const std::optional<std::string> named = NamedText(form, 0, words.front()))
        return ReadsAsText(form, text, *named);
    const std::optional<ExactDecimal> value = PartNumber(form, 0, text);
    if (!value)
        return WouldShow(form, text, shown);
    const PartChoice choice = ChoosePart(form, 0, words.front(), *value, bounds);
    if (choice.namedText)
        return ReadsAsText(form, text, *choice.namedText);
    if (choice.word) {
        words.front() = *choice.word;
        return words;
    }
    const std::optional<ExactDecimal> number = RegisterNumber(form, 0, words.front());
    if (number && !bounds.Hold(*number))
        return WouldShow(form, text, shown, ", outside its range " + RangeText(given.range));
    return WouldShow(form, text, shown, ": no register of it shows that value within its step");
}

// The gate's choice for a wide number: its two plain words, or the exponent words the reading
// combines into it.
txt::Refusable<std::vector<std::uint16_t>> ChooseWide(const RowForm& form,
                                                      const std::vector<std::uint16_t>& words,
                                                      const GivenValue& given,
                                                      const Bounds& bounds) {
    const std::string text = GivenText(form, given.parts);
    const std::string shown = NumberText(form, words);
    const std::optional<ExactDecimal> value = PartNumber(form, 0, text);
    const std::optional<std::int64_t> whole = value ? txt::WholePart(*value) : std::nullopt;
    if (!whole || !Equal(txt::ExactDecimalOf(*whole), *value))
        return WouldShow(form, text, shown);
    if (!bounds.Hold(*value))
        return WouldShow(form, text, shown, ", outside its range " + RangeText(given.range));
    if (ReadingAt(form, 0) == RegisterReading::Exponent) {
        if (const std::optional<WideWords> pair = WordsOfWideNumber(*whole)) {
            const std::vector<std::uint16_t> held = {pair->high, pair->low};
            // The reading decides.
            if (SameNumber(form, 0, text, NumberText(form, held)))
                return held;
        }
        const auto [below, above] = NearestWideNumbers(
            *whole, [&](std::int64_t n) { return bounds.Hold(txt::ExactDecimalOf(n)); });
        std::string nearest;
        if (below && above)
            nearest = " (the nearest they show are " + txt::IntToStr(*below) + " and " +
                      txt::IntToStr(*above) + ")";
        else if (below || above)
            nearest = " (the nearest they show is " + txt::IntToStr(below ? *below : *above) + ")";
        return WouldShow(form, text, shown, ": no two registers of it show that value" + nearest);
    }
    if (*whole < INT32_MIN || *whole > INT32_MAX)
        return WouldShow(form, text, shown);
    const WideWords plain = SplitWideValue(*whole);
    return std::vector<std::uint16_t>{plain.high, plain.low};
}

// The gate's choice for a value of parts, part by part; a part that shows its text keeps its
// register.
txt::Refusable<std::vector<std::uint16_t>> ChooseParts(const RowForm& form,
                                                       std::vector<std::uint16_t> words,
                                                       const GivenValue& given) {
    const std::string text = GivenText(form, given.parts);
    const std::string shown = NumberText(form, words);
    if (given.parts.size() > words.size())
        return WouldShow(form, text, shown);
    for (std::size_t i = 0; i < given.parts.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::optional<ExactDecimal> value = PartNumber(form, index, given.parts[i]);
        if (!value)
            return WouldShow(form, text, shown);
        const std::optional<ExactDecimal> number = RegisterNumber(form, index, words[i]);
        if (number && Equal(*number, *value))
            continue;
        const PartChoice choice = ChoosePart(form, index, words[i], *value, {});
        if (!choice.word)
            return WouldShow(form, text, shown,
                             ": no register of it shows the part " +
                                 std::string(WithoutBlanksAround(given.parts[i])) +
                                 " within its step");
        words[i] = *choice.word;
    }
    return words;
}

}  // namespace

txt::Refusable<std::vector<std::uint16_t>> GateRegisters(const RowForm& form,
                                                         std::vector<std::uint16_t> words,
                                                         const GivenValue& given, GateMode mode) {
    // A text shown in place of the number, a group's heading and a value given as no text (a
    // table that holds its format value alone) are the registers' own.
    const bool blank =
        given.parts.empty() || (given.parts.size() == 1 && IsBlankField(given.parts.front()));
    if (words.empty() || form.showsText || form.kind == RowKind::Group || blank)
        return words;
    const Bounds bounds = BoundsOf(given.range);
    // A value of parts given as the one text the row shows is read part by part.
    GivenValue value = given;
    if (MadeOfParts(form) && value.parts.size() == 1)
        if (std::optional<std::vector<std::string>> parts = ShownParts(form, value.parts[0], words))
            value.parts = std::move(*parts);
    if (ShowsGiven(form, words, value.parts, bounds))
        return words;
    const bool number = form.kind == RowKind::Number || form.kind == RowKind::SpecialValue;
    if (mode == GateMode::Check || !number) {
        const std::string shown = NumberText(form, words);
        const std::string text = GivenText(form, value.parts);
        const std::optional<ExactDecimal> read = PartNumber(form, 0, shown);
        if (!MadeOfParts(form) && read && !bounds.Hold(*read) && SameNumber(form, 0, text, shown))
            return WouldShow(form, text, shown, ", outside its range " + RangeText(given.range));
        return txt::Refusal{"The value \"" + text + "\" of " + form.menu + " would show \"" +
                            shown + "\""};
    }
    switch (form.composition) {
        case Composition::Wide:
            return ChooseWide(form, words, value, bounds);
        case Composition::Time:
        case Composition::Separated:
            return ChooseParts(form, std::move(words), value);
        case Composition::Single:
            break;
    }
    return ChooseSingle(form, std::move(words), value, bounds);
}

txt::Refusable<std::vector<std::uint16_t>> TypedRegisters(const RowForm& form,
                                                          const std::string& entry,
                                                          const ValueRange& range,
                                                          const std::string& noun) {
    const txt::Refusable<txt::ExactDecimal> value = EntryValue(form, entry);
    if (!value)
        return value.Why();
    const txt::Refusable<SteppedValue> stepped = StepValue(form, *value, 1);
    if (!stepped)
        return stepped.Why();
    txt::Refusable<std::vector<std::uint16_t>> held = HeldRegisters(form, *stepped, entry, 0, noun);
    if (!held) {
        // A value the writer makes no word of may be one a word shows all the same (an exponent
        // word beyond the encoder's significant digits).
        if (form.composition == Composition::Single && ReadsExponentWords(form, 0))
            if (const std::optional<std::uint16_t> word =
                    ExactWord(form, 0, ExponentWordsOf(*value), *value, BoundsOf(range)).word)
                return std::vector<std::uint16_t>{*word};
        return held.Why();
    }
    return GateRegisters(form, std::move(*held), GivenValue{{entry}, range}, GateMode::Choose);
}

txt::Refusable<std::vector<std::uint16_t>> TypedPartRegisters(
    const RowForm& form, const std::vector<std::string>& parts,
    const std::vector<std::optional<std::uint16_t>>& kept) {
    txt::Refusable<std::vector<std::uint16_t>> held = PartRegisters(form, parts, kept);
    std::vector<std::optional<std::uint16_t>> exact = kept;
    if (!held && form.composition == Composition::Separated) {
        // A part the writer makes no word of may be one a word shows all the same: that word is
        // the part's.
        exact.resize(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const int index = static_cast<int>(i);
            const std::optional<ExactDecimal> value = PartNumber(form, index, parts[i]);
            if (!exact[i] && value && ReadsExponentWords(form, index))
                exact[i] = ExactWord(form, index, ExponentWordsOf(*value), *value, {}).word;
        }
        held = PartRegisters(form, parts, exact);
    }
    if (!held)
        return held.Why();
    // A part kept as it opened is its register, whatever its text.
    std::vector<std::string> given = parts;
    const std::vector<std::string> texts = PartTexts(form, *held);
    for (std::size_t i = 0; i < given.size() && i < exact.size() && i < texts.size(); ++i)
        if (exact[i])
            given[i] = texts[i];
    return GateRegisters(form, std::move(*held), GivenValue{given, {}}, GateMode::Choose);
}

}  // namespace pultrix
