/*
 * Converts between a 207x entry's signed 16-bit word and its physical value with exact decimal
 * arithmetic, taking the factor as its description wrote it. FactorDecimal and
 * ResolveFactorDecimal fix that decimal, cached on the entry together with the float it was worked
 * out for; EntryScaling::Of takes it, and Value, Text and Word convert by it, falling back to
 * float arithmetic only where there is no decimal. WordShowing finds a word from its shown value
 * by binary search, and the free functions at the end read and set an entry's word.
 */
#include "korvane/drive/EntryScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace korvane {

namespace {

// Compares bit patterns, not values, so 0.0 and -0.0 differ.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The decimal a factor float stands for: the written one when the float holds it (rounded or
// cut to its 24 bits), else the float's shortest decimal.
std::optional<txt::ExactDecimal> DecimalOfFactor(float factor,
                                                 const std::optional<txt::ExactDecimal>& written) {
    if (!std::isfinite(factor))
        return std::nullopt;
    if (written) {
        const float nearest = txt::NearestFloat(*written);
        // The written decimal stays when the factor is its nearest float or the next float toward
        // the factor, so a decimal cut rather than rounded to 24 bits still counts.
        if (nearest == factor || std::nextafter(nearest, factor) == factor)
            return written;
    }
    return txt::ShortestDecimalOf(factor);
}

}  // namespace

std::optional<txt::ExactDecimal> FactorDecimal(const CfgEntry& entry) {
    // A factor that is no finite number has no decimal, whatever the description wrote.
    if (!std::isfinite(entry.factor))
        return std::nullopt;
    // The cached decimal counts only while the factor is bit for bit the one it was resolved for;
    // a factor changed since is worked out again.
    if (entry.factorDecimal && SameFloat(entry.factorDecimalOf, entry.factor))
        return entry.factorDecimal;
    return DecimalOfFactor(entry.factor, entry.factorDecimal);
}

void ResolveFactorDecimal(CfgEntry& entry) {
    entry.factorDecimal = DecimalOfFactor(entry.factor, entry.factorDecimal);
    entry.factorDecimalOf = entry.factor;
}

std::optional<txt::ExactDecimal> TypedDecimal(const TypedNumber& number, char type) {
    if (type == 'b')
        return txt::ExactDecimalOf(number.AsByte());
    if (type == 'g')
        return txt::ExactDecimalOf(number.AsInt());
    return txt::ShortestDecimalOf(number.AsFloat());
}

EntryScaling::EntryScaling(char type, float factor, std::optional<txt::ExactDecimal> factorDecimal,
                           bool inverse)
    : type_(type), factor_(factor), factorDecimal_(factorDecimal), inverse_(inverse) {}

EntryScaling EntryScaling::Of(const CfgEntry& entry) {
    return EntryScaling(entry.type, entry.factor, FactorDecimal(entry),
                        (entry.flags & cfg::kInverse) != 0);
}

int EntryScaling::Places() const {
    return type_ == 'f' ? 3 : 0;
}

float EntryScaling::Value(std::int64_t word) const {
    // Word 0 with inverse scaling would divide by zero; its value is 0 by rule.
    if (inverse_ && word == 0)
        return 0.0f;
    if (!factorDecimal_)
        return inverse_ ? factor_ / static_cast<float>(word) : static_cast<float>(word) * factor_;
    const txt::ExactDecimal whole = txt::ExactDecimalOf(word);
    return inverse_ ? txt::NearestFloatOfQuotient(*factorDecimal_, whole)
                    : txt::NearestFloatOfProduct(*factorDecimal_, whole);
}

std::optional<txt::ExactDecimal> EntryScaling::ShownDecimal(std::int64_t word) const {
    if (inverse_ && word == 0)
        return txt::ExactDecimal{};
    if (!factorDecimal_)
        return std::nullopt;
    const txt::ExactDecimal whole = txt::ExactDecimalOf(word);
    return inverse_ ? txt::RoundedQuotientToPlaces(*factorDecimal_, whole, Places())
                    : txt::RoundedProductToPlaces(whole, *factorDecimal_, Places());
}

std::string EntryScaling::Text(std::int64_t word) const {
    if (const std::optional<txt::ExactDecimal> shown = ShownDecimal(word))
        return Text(*shown);
    // No decimal holds it: the value as the float arithmetic gives it.
    const double value = inverse_ ? static_cast<double>(factor_) / static_cast<double>(word)
                                  : static_cast<double>(word) * static_cast<double>(factor_);
    return FixedPlacesText(value, Places());
}

std::string EntryScaling::Text(const txt::ExactDecimal& value) const {
    if (const std::optional<std::string> text = txt::FixedText(value, Places(), '.'))
        return *text;
    return FixedPlacesText(txt::NearestDouble(value), Places());
}

txt::ReadingResult EntryScaling::Word(const txt::DecimalReading& typed) const {
    if (!factorDecimal_)
        return {};
    txt::DecimalReading value = typed;
    // A whole-number type drops the fraction before dividing, so 2.7 is taken as 2, and the
    // reading's bounds are dropped with it.
    if (type_ == 'g') {
        const txt::ReadingResult whole = txt::WholePart(typed);
        if (!whole.value)
            return whole;
        value = {txt::ExactDecimalOf(*whole.value), std::nullopt};
    }
    return inverse_ ? txt::TruncatedQuotient(*factorDecimal_, value)
                    : txt::TruncatedQuotient(value, *factorDecimal_);
}

txt::ReadingResult EntryScaling::Word(const txt::ExactDecimal& typed) const {
    return Word(txt::DecimalReading{typed, std::nullopt});
}

txt::ReadingResult EntryScaling::ChosenWord(const txt::DecimalReading& typed) const {
    if (type_ == 'b')
        return {typed.value.digits != 0 ? kFlagSet : 0};
    return Word(typed);
}

std::optional<std::int64_t> EntryScaling::WordShowing(const txt::ExactDecimal& value,
                                                      std::int64_t near, std::int64_t lowest,
                                                      std::int64_t highest) const {
    // A factor of 0 shows the same value for every word, so there is no order to search.
    if (!factorDecimal_ || factorDecimal_->digits == 0)
        return std::nullopt;
    // The shown values rise or fall with the word: over the whole range with a factor, on each
    // side of the word 0 with inverse scaling (factor / word falls on both).
    const int sign = factorDecimal_->digits > 0 ? 1 : -1;
    // With a negative factor the shown values fall as the words rise; flipping the sign keeps the
    // order non-decreasing in the word, as the binary search needs.
    const int rising = inverse_ ? -sign : sign;
    // Where the words of a monotonic run [first, last] stand to `value`, in the order of the
    // words: below (< 0), showing it (0) or above (> 0).
    bool unheld = false;
    const auto order = [&](std::int64_t word) {
        const std::optional<txt::ExactDecimal> shown = ShownDecimal(word);
        unheld = unheld || !shown;
        return shown ? rising * txt::Compare(*shown, value) : 0;
    };
    // The first word of [first, last] whose order is at least `least`; last + 1 where none is.
    const auto firstAtLeast = [&](std::int64_t first, std::int64_t last, int least) {
        while (first <= last) {
            const std::int64_t middle = first + (last - first) / 2;
            if (order(middle) >= least)
                last = middle - 1;
            else
                first = middle + 1;
        }
        return first;
    };
    std::optional<std::int64_t> best;
    const auto search = [&](std::int64_t first, std::int64_t last) {
        if (first > last)
            return;
        // From is the first word not below `value`, to the last word still showing it; both come
        // from the same non-decreasing order, so two binary searches bound the run.
        const std::int64_t from = firstAtLeast(first, last, 0);
        const std::int64_t to = firstAtLeast(from, last, 1) - 1;
        if (from > to)
            return;
        // Within the run the word nearest `near` wins: run 10 to 12 with near 20 gives 12.
        const std::int64_t nearest = std::clamp(near, from, to);
        if (!best || std::llabs(nearest - near) < std::llabs(*best - near))
            best = nearest;
    };
    if (inverse_) {
        // Factor / word is monotonic only on each side of 0, so each side is searched on its own
        // and word 0 is left out.
        search(lowest, std::min<std::int64_t>(highest, -1));
        search(std::max<std::int64_t>(lowest, 1), highest);
    } else {
        search(lowest, highest);
    }
    // A shown value no decimal holds leaves the order unknown.
    if (unheld)
        return std::nullopt;
    return best;
}

std::int64_t EntryWord(const CfgEntry& entry) {
    // The raw word is sign-extended: raw 0xFFFF gives -1.
    return static_cast<std::int16_t>(entry.raw);
}

void SetEntryWord(CfgEntry& entry, std::int64_t word) {
    // The value is worked out from the stored word, so a word beyond 16 bits, such as 65537,
    // stands for what the entry really holds, here 1.
    entry.raw = static_cast<std::uint16_t>(word);
    entry.value = TypedNumber::Float(EntryScaling::Of(entry).Value(EntryWord(entry)));
}

std::string EntryValueText(const CfgEntry& entry) {
    return EntryScaling::Of(entry).Text(EntryWord(entry));
}

std::optional<int> WholeLimit(float limit) {
    const double whole = std::trunc(static_cast<double>(limit));
    // The negated comparison also refuses NaN, for which every comparison is false; infinities
    // fall outside the range.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace korvane
