#pragma once
// The one conversion of a 207x entry: its word (the raw drive value, a signed 16-bit word as the
// wire and the parameter-set files carry it) and the physical value it stands for, word x factor
// or, with inverse scaling, factor / word. The list, the editors' fields and limits, the commit of
// a typed value, the parameter-set files and the transfers all convert through it.
//
// Both sides are the decimals they were written as (the factor as the description writes it,
// "0.100000" is exactly 0.1): a shown value is the exact value rounded to the places of the
// entry's type, and a typed value on a step of the factor gives exactly that step; what lies
// between two steps is truncated toward zero, and is then shown as the value of the word it gave,
// which is what the drive holds.
#include <cstdint>
#include <optional>
#include <string>

#include "korvane/drive/CfgEntry.h"
#include "platform/text/ExactDecimal.h"

namespace korvane {

// The factor of an entry as its description writes it; the float's shortest decimal when the
// description gave none that the float holds. Nothing for a factor that is no finite number.
std::optional<txt::ExactDecimal> FactorDecimal(const CfgEntry& entry);
// Works out the factor decimal of a loaded entry once, for its present factor; the conversions
// below then take it as it is.
void ResolveFactorDecimal(CfgEntry& entry);

// A typed number as a decimal: 'b' the byte, 'g' the int, otherwise the float's shortest decimal.
std::optional<txt::ExactDecimal> TypedDecimal(const TypedNumber& number, char type);

// A raw limit truncated toward zero, or nothing when it is not a number inside the int range (an
// image limit divided by a tiny factor, or by a factor of 0).
std::optional<int> WholeLimit(float limit);

// How the words of a 207x entry type convert: its type letter (a whole-number type takes whole
// typed values and shows no places, 'f' shows three), its factor as a decimal (nothing for a
// factor that is no finite number, whose values are those of the float arithmetic) and whether
// it scales inversely.
class EntryScaling {
  public:
    EntryScaling(char type, float factor, std::optional<txt::ExactDecimal> factorDecimal,
                 bool inverse);
    // The scaling of an entry, with the factor decimal worked out when it was loaded.
    static EntryScaling Of(const CfgEntry& entry);

    // The decimal places a value is shown with: 3 for type 'f', none for any other type.
    int Places() const;

    // The physical value of a word (a raw limit too) as an entry holds it: the float nearest to
    // the exact value; 0 for the word 0 with inverse scaling.
    float Value(std::int64_t word) const;
    // The same as it is shown: the exact value rounded to Places(), halves away from zero.
    std::string Text(std::int64_t word) const;
    // That shown value as a decimal; nothing where it cannot be held (a factor that is no finite
    // number, digits beyond 64 bits).
    std::optional<txt::ExactDecimal> ShownDecimal(std::int64_t word) const;
    // A decimal (a typed value) as it is shown: rounded to Places().
    std::string Text(const txt::ExactDecimal& value) const;

    // The word of a typed physical value: for a whole-number type its whole part first, then
    // value / factor, or factor / value with inverse scaling, truncated toward zero. For a long
    // text the word every value between its bounds gives (txt::ReadingResult). Nothing for a
    // factor of 0 or no finite factor, a value of 0 with inverse scaling, or a word beyond 64
    // bits.
    txt::ReadingResult Word(const txt::DecimalReading& typed) const;
    txt::ReadingResult Word(const txt::ExactDecimal& typed) const;
    // The word of a value chosen in the parameter editor: for a flag ('b') 255 for any value
    // other than 0 and 0 for 0, whatever its factor; for the other types Word().
    txt::ReadingResult ChosenWord(const txt::DecimalReading& typed) const;
    // The word from `lowest` to `highest` whose shown value (ShownDecimal) is `value` exactly,
    // the one nearest to `near` where several are; nothing where none is (no factor decimal, or
    // the value lies between the shown values of two words). The word 0 of inverse scaling, whose
    // value is 0 by rule, is none of them. It takes a number of steps that grows with the
    // logarithm of the words' range: a typed value is sent as a word whose reading shows it.
    std::optional<std::int64_t> WordShowing(const txt::ExactDecimal& value, std::int64_t near,
                                            std::int64_t lowest, std::int64_t highest) const;

    // The word a flag holds when it is set.
    static constexpr std::int64_t kFlagSet = 255;

  private:
    char type_;
    float factor_;
    std::optional<txt::ExactDecimal> factorDecimal_;
    bool inverse_;
};

// The word an entry holds, signed as the files and the wire carry it.
std::int64_t EntryWord(const CfgEntry& entry);
// Sets `word` into a 207x entry: its raw value and the physical value it stands for.
void SetEntryWord(CfgEntry& entry, std::int64_t word);
// The text of the value a 207x entry holds, as the list and the value field show it: its word's
// value, also right after a value was typed for it.
std::string EntryValueText(const CfgEntry& entry);

}  // namespace korvane
