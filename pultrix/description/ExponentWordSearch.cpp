// The exponent words that hold a number: see ExponentWordSearch.h.

#include "pultrix/description/ExponentWordSearch.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "pultrix/description/RowTexts.h"

namespace pultrix {

namespace {

using txt::ExactDecimal;

bool Equal(const ExactDecimal& a, const ExactDecimal& b) {
    return txt::Compare(a, b) == 0;
}

constexpr std::uint16_t kExponentFlag = 0x8000;
constexpr std::int64_t kLargestMantissa = 1024;
constexpr std::int64_t kMostNegativeMantissa = -1023;
constexpr std::int64_t kLargestPlainWord = 32767;

// The exponent word of `mantissa` (-1023 to 1024) in exponent field `field`.
std::uint16_t ExponentWord(int field, std::int64_t mantissa) {
    const std::int64_t bits = mantissa < 0 ? 2048 + mantissa : mantissa;
    return static_cast<std::uint16_t>(kExponentFlag | (field << 11) | bits);
}

// A power of ten as an exact decimal: 10^field for fields 0 to 7, 10^-(16 - field) for 8 to 15,
// the unit of an exponent word's mantissa.
ExactDecimal FieldUnit(int field) {
    std::int64_t power = 1;
    for (int i = 0; i < field && field <= 7; ++i)
        power *= 10;
    return field <= 7 ? txt::ExactDecimalOf(power) : ExactDecimal{1, 16 - field};
}

// The mantissa of `value` in exponent field `field`, truncated toward zero and held a step beyond
// the mantissa's ends.
std::int64_t MantissaOf(const ExactDecimal& value, int field) {
    const std::optional<std::int64_t> quotient = txt::TruncatedQuotient(value, FieldUnit(field));
    if (!quotient)
        return value.digits < 0 ? kMostNegativeMantissa - 1 : kLargestMantissa + 1;
    return std::clamp<std::int64_t>(*quotient, kMostNegativeMantissa - 1, kLargestMantissa + 1);
}

// The whole numbers one register of a wide exponent row reads as, each with the lowest word that
// reads so (a plain word before the exponent words of its number), by number. The numbers from
// -1023 to 32767 are a run without gaps (the plain words, and the negative mantissas of exponent
// 0); the others are the exponent words' multiples of powers of ten.
using WordNumbers = std::vector<std::pair<std::int64_t, std::uint16_t>>;

constexpr std::int64_t kRunLowest = -1023;
constexpr std::int64_t kRunHighest = 32767;

bool InRun(std::int64_t number) {
    return number >= kRunLowest && number <= kRunHighest;
}

const WordNumbers& ExponentWordNumbers() {
    static const WordNumbers numbers = [] {
        WordNumbers all;
        for (std::uint32_t word = 0; word <= 0xFFFF; ++word)
            all.emplace_back(ExponentWordNumber(static_cast<std::uint16_t>(word)),
                             static_cast<std::uint16_t>(word));
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  all.end());
        return all;
    }();
    return numbers;
}

// The numbers beyond the run.
const WordNumbers& OutsideTheRun() {
    static const WordNumbers outside = [] {
        WordNumbers beyond;
        for (const auto& entry : ExponentWordNumbers())
            if (!InRun(entry.first))
                beyond.push_back(entry);
        return beyond;
    }();
    return outside;
}

// The word that reads as `number`; nothing where none does.
std::optional<std::uint16_t> WordOfNumber(std::int64_t number) {
    const WordNumbers& numbers = ExponentWordNumbers();
    const auto at =
        std::lower_bound(numbers.begin(), numbers.end(), number,
                         [](const auto& entry, std::int64_t n) { return entry.first < n; });
    if (at == numbers.end() || at->first != number)
        return std::nullopt;
    return at->second;
}

constexpr std::int64_t kHighUnit = 65536;
constexpr std::int64_t kWrap = std::int64_t{1} << 32;

std::int64_t FloorMod(std::int64_t a, std::int64_t m) {
    const std::int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// The number of the run that is `residue` (0 to `modulus` - 1) less a multiple of `modulus`.
std::optional<std::int64_t> RunNumberOf(std::int64_t residue, std::int64_t modulus) {
    if (residue <= kRunHighest)
        return residue;
    if (residue - modulus >= kRunLowest)
        return residue - modulus;
    return std::nullopt;
}

}  // namespace

std::vector<std::uint16_t> ExponentWordsOf(const ExactDecimal& value) {
    std::vector<std::uint16_t> words;
    const std::optional<std::int64_t> whole = txt::WholePart(value);
    if (whole && Equal(txt::ExactDecimalOf(*whole), value) && *whole >= 0 &&
        *whole <= kLargestPlainWord)
        words.push_back(static_cast<std::uint16_t>(*whole));
    for (int field = 0; field < 16; ++field) {
        const std::int64_t mantissa = MantissaOf(value, field);
        const std::optional<ExactDecimal> product =
            txt::ExactProduct(txt::ExactDecimalOf(mantissa), FieldUnit(field));
        if (mantissa >= kMostNegativeMantissa && mantissa <= kLargestMantissa && product &&
            Equal(*product, value))
            words.push_back(ExponentWord(field, mantissa));
    }
    return words;
}

std::vector<std::uint16_t> ExponentWordsNear(const ExactDecimal& value) {
    std::vector<std::uint16_t> words;
    const std::optional<std::int64_t> whole = txt::WholePart(value);
    const std::int64_t plain = whole ? *whole : (value.digits < 0 ? 0 : kLargestPlainWord);
    for (const std::int64_t step : {-1, 0, 1})
        words.push_back(static_cast<std::uint16_t>(
            std::clamp<std::int64_t>(plain + step, 0, kLargestPlainWord)));
    for (int field = 0; field < 16; ++field)
        for (const std::int64_t step : {-1, 0, 1})
            words.push_back(
                ExponentWord(field, std::clamp(MantissaOf(value, field) + step,
                                               kMostNegativeMantissa, kLargestMantissa)));
    return words;
}

std::optional<WideWords> WordsOfWideNumber(std::int64_t value) {
    const auto pair = [](std::int64_t high, std::int64_t low) -> std::optional<WideWords> {
        const std::optional<std::uint16_t> highWord = WordOfNumber(high);
        const std::optional<std::uint16_t> lowWord = WordOfNumber(low);
        if (!highWord || !lowWord)
            return std::nullopt;
        return WideWords{*highWord, *lowWord};
    };
    // Both numbers in the run: the low one the value's low 16 bits, or those less 65536.
    for (const std::int64_t low :
         {FloorMod(value, kHighUnit), FloorMod(value, kHighUnit) - kHighUnit})
        if (InRun(low) && InRun((value - low) / kHighUnit))
            return pair((value - low) / kHighUnit, low);
    std::optional<std::pair<std::int64_t, std::int64_t>> best;
    std::pair<bool, std::int64_t> bestRank{true, 0};
    const auto consider = [&](std::int64_t high, std::int64_t low, std::int64_t beyond) {
        const std::pair<bool, std::int64_t> rank{high * kHighUnit + low != value, std::abs(beyond)};
        if (!best || rank < bestRank) {
            best = {high, low};
            bestRank = rank;
        }
    };
    const WordNumbers& outside = OutsideTheRun();
    // A high number beyond the run, the low one in it.
    for (const auto& entry : outside)
        if (const std::optional<std::int64_t> low =
                RunNumberOf(FloorMod(value - entry.first * kHighUnit, kWrap), kWrap))
            consider(entry.first, *low, entry.first);
    // A low number beyond the run, the high one in it (high x 65536 is value - low in 32 bits).
    for (const auto& entry : outside) {
        const std::int64_t rest = value - entry.first;
        if (FloorMod(rest, kHighUnit) != 0)
            continue;
        if (const std::optional<std::int64_t> high =
                RunNumberOf(FloorMod(rest / kHighUnit, kHighUnit), kHighUnit))
            consider(*high, entry.first, entry.first);
    }
    // Both beyond the run.
    if (!best)
        for (const auto& entry : outside) {
            const std::int64_t residue = FloorMod(value - entry.first * kHighUnit, kWrap);
            for (std::int64_t low = residue - 3 * kWrap; low <= outside.back().first; low += kWrap)
                if (!InRun(low) && WordOfNumber(low))
                    consider(entry.first, low, std::max(std::abs(entry.first), std::abs(low)));
        }
    if (!best)
        return std::nullopt;
    return pair(best->first, best->second);
}

std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> NearestWideNumbers(
    std::int64_t value, const std::function<bool(std::int64_t)>& held) {
    const WordNumbers& numbers = ExponentWordNumbers();
    std::optional<std::int64_t> below;
    std::optional<std::int64_t> above;
    const auto consider = [&](std::int64_t made) {
        if (made < INT32_MIN || made > INT32_MAX || !held(made))
            return;
        if (made < value && (!below || made > *below))
            below = made;
        if (made > value && (!above || made < *above))
            above = made;
    };
    for (const auto& [high, highWord] : numbers) {
        const std::int64_t low = value - high * kHighUnit;
        const auto at =
            std::lower_bound(numbers.begin(), numbers.end(), low,
                             [](const auto& entry, std::int64_t n) { return entry.first < n; });
        if (at != numbers.end())
            consider(value + (at->first - low));
        if (at != numbers.begin())
            consider(value - (low - std::prev(at)->first));
    }
    return {below, above};
}

}  // namespace pultrix
