#pragma once
// One entry of a drive description: what a parameter or variable is, how it is shown, its limits,
// its scaling and its value.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/text/ExactDecimal.h"

namespace korvane {

// Flag bits of CfgEntry::flags.
namespace cfg {
inline constexpr std::uint32_t kDataSet1 = 0x01;
inline constexpr std::uint32_t kDataSet2 = 0x02;
inline constexpr std::uint32_t kDataSet3 = 0x04;
inline constexpr std::uint32_t kDataSet4 = 0x08;
inline constexpr std::uint32_t kConstant = 0x10;  // constant or limit, no data set
inline constexpr std::uint32_t kGroupBits = 0x1F;
inline constexpr std::uint32_t kMinNamesVariable = 0x20;
inline constexpr std::uint32_t kMaxNamesVariable = 0x40;
inline constexpr std::uint32_t kReferenceResolved = 0x80;
inline constexpr std::uint32_t kHasList = 0x100;
inline constexpr std::uint32_t kShown = 0x10000;
inline constexpr std::uint32_t kTrigger = 0x20000;
inline constexpr std::uint32_t kInverse = 0x40000;
inline constexpr std::uint32_t kChanged = 0x80000;
inline constexpr std::uint32_t kByName = 0x200000;
inline constexpr std::uint32_t kFound = 0x400000;
}  // namespace cfg

// Four bytes read by an entry's type letter: 'b' a byte 0 or 1 in the first byte, 'g' an int,
// 'f' a float. Limits that name a variable hold its id, then its entry index, as an int.
class TypedNumber {
  public:
    static TypedNumber Float(float value) { return Of(value); }
    static TypedNumber Int(std::int32_t value) { return Of(value); }
    static TypedNumber Byte(std::uint8_t value) { return Of(value); }
    // A number of a description or a file stored by `type`: 'b' 1 when not 0, 'g' truncated
    // toward zero, anything else as a float.
    static TypedNumber FromNumber(double number, char type);

    float AsFloat() const { return As<float>(); }
    std::int32_t AsInt() const { return As<std::int32_t>(); }
    std::uint8_t AsByte() const { return bytes_[0]; }
    // The value read by `type` ('b', 'g', otherwise float).
    double Read(char type) const;

    bool operator==(const TypedNumber&) const = default;

  private:
    template <typename T>
    static TypedNumber Of(T value) {
        TypedNumber number;
        std::memcpy(number.bytes_.data(), &value, sizeof value);
        return number;
    }
    template <typename T>
    T As() const {
        T value;
        std::memcpy(&value, bytes_.data(), sizeof value);
        return value;
    }
    std::array<std::uint8_t, 4> bytes_{};
};

struct CfgEntry {
    std::uint32_t flags = 0;
    // 207x and binary image: the drive address; 208x: the logical variable id.
    std::uint16_t address = 0;
    std::string key;
    std::string text;
    std::string unit;  // "tab": the value is chosen from the selection list (208x)
    TypedNumber value;
    TypedNumber min;
    TypedNumber max;
    float factor = 0.0f;
    // The factor as the description writes it ("0.100000" is exactly 0.1, which the float only
    // comes near); unset where the description gave no decimal. Once the description is loaded it
    // holds the decimal the scaling works with for the float `factorDecimalOf` (EntryScaling's
    // ResolveFactorDecimal), so that a conversion need not work it out again.
    std::optional<txt::ExactDecimal> factorDecimal;
    float factorDecimalOf = std::numeric_limits<float>::quiet_NaN();
    // The selection list, "count;item;item...", for an entry with cfg::kHasList.
    std::string list;
    std::uint16_t raw = 0;
    char type = 0;  // 'b', 'g', 'f'
    // Which of the limits that name a variable were resolved to an entry index (the one flag
    // kReferenceResolved covers both).
    bool minResolved = false;
    bool maxResolved = false;
};

// The data-set index of an entry's group bits: 0x10 -> 0, 0x01 -> 1, 0x02 -> 2, 0x04 -> 3,
// 0x08 -> 4, any other combination -> -1.
int DataSetIndex(std::uint32_t flags);

// `value` with `places` decimal places as "%.*f" writes it, with '.' whatever the C locale.
std::string FixedPlacesText(double value, int places);
// The number of a 208x value as the list, the value field and the parameter-set file write it:
// "%d" of the byte ('b') or the int ('g'), "%.3f" of the float otherwise.
std::string TypedValueText(const TypedNumber& value, char type);

// The value of `entry` as text. With a selection list: `index` -1 means the entry's own value;
// without `textOut` the result is the list's item count; an index outside the list gives -1,
// otherwise the item is written and the result is 0. Other entries: "%d" ('b'), "%d\t%s" ('g')
// or "%.3f\t%s" ('f') with the unit when `withUnit`, else without it; result 0.
int FormatEntryValue(const CfgEntry& entry, bool withUnit, std::string* textOut, int index);

}  // namespace korvane
