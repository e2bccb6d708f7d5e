// Values of description entries: typed numbers, the raw drive value and its physical value, the
// data-set index and the text form of a value.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "korvane/drive/CfgEntry.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/TCfgInfo.h"

namespace korvane {

// A 'b' value is 1 for any non-zero number and 0 for zero; a 'g' value drops the fraction toward
// zero, so -2.7 gives -2. Every other type code stores a float.
TypedNumber TypedNumber::FromNumber(double number, char type) {
    if (type == 'b')
        return Byte(number != 0.0 ? 1 : 0);
    if (type == 'g')
        return Int(static_cast<std::int32_t>(std::trunc(number)));
    return Float(static_cast<float>(number));
}

// The type code must match the one the value was built with; any code other than 'b' or 'g' reads
// the float.
double TypedNumber::Read(char type) const {
    if (type == 'b')
        return AsByte();
    if (type == 'g')
        return AsInt();
    return AsFloat();
}

int DataSetIndex(std::uint32_t flags) {
    // Only the group bits decide. Any combination outside the five known groups gives -1, so
    // callers must check for a negative index.
    switch (flags & cfg::kGroupBits) {
        case cfg::kConstant:
            return 0;
        case cfg::kDataSet1:
            return 1;
        case cfg::kDataSet2:
            return 2;
        case cfg::kDataSet3:
            return 3;
        case cfg::kDataSet4:
            return 4;
        default:
            return -1;
    }
}

namespace {

// The items of a selection list "count;item;item...": the count says how many there are.
std::vector<std::string> ListItems(const std::string& list) {
    // A field is pushed before the end test, so fields always has at least one element and
    // fields[0] exists even for an empty list.
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = list.find(';', start);
        fields.push_back(list.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The count, not the number of fields, fixes the size. "3;a;b" gives "a", "b" and an empty
    // third item, "1;a;b" gives only "a", and a negative or non-numeric count gives no items.
    const long count = std::strtol(fields[0].c_str(), nullptr, 10);
    std::vector<std::string> items(fields.begin() + 1, fields.end());
    items.resize(static_cast<std::size_t>(std::max(0L, count)));
    return items;
}

}  // namespace

std::string FixedPlacesText(double value, int places) {
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
    // A failed conversion, such as a value too long for the 400-character buffer, yields an empty
    // string rather than partial text.
    if (written.ec != std::errc())
        return {};
    return std::string(text, written.ptr);
}

std::string TypedValueText(const TypedNumber& value, char type) {
    if (type == 'b')
        return std::to_string(value.AsByte());
    if (type == 'g')
        return std::to_string(value.AsInt());
    // Floats always show three decimals, so 2.5 becomes "2.500".
    return FixedPlacesText(value.AsFloat(), 3);
}

int FormatEntryValue(const CfgEntry& entry, bool withUnit, std::string* textOut, int index) {
    // For a list entry, index -1 selects the entry's current value read as an int. With a null
    // textOut the call returns the item count, and an index outside the items returns -1 and
    // leaves textOut untouched.
    if (entry.flags & cfg::kHasList) {
        const std::vector<std::string> items = ListItems(entry.list);
        if (index == -1)
            index = entry.value.AsInt();
        if (!textOut)
            return static_cast<int>(items.size());
        if (index < 0 || index >= static_cast<int>(items.size()))
            return -1;
        *textOut = items[static_cast<std::size_t>(index)];
        return 0;
    }
    std::string text = TypedValueText(entry.value, entry.type);
    // Byte values never get a unit; any other type gets a tab and its unit.
    if (withUnit && entry.type != 'b')
        text += "\t" + entry.unit;
    if (textOut)
        *textOut = text;
    return 0;
}

void TCfgInfo::SetEntryRaw(int index, int raw) {
    // at() throws std::out_of_range for an index outside the entries instead of writing past them.
    SetEntryWord(entries.at(static_cast<std::size_t>(index)), raw);
}

bool TCfgInfo::SetEntryRawByKey(const std::string& key, int raw) {
    // An empty key is refused before any lookup; a negative index from the lookup also returns
    // false without writing.
    if (key.empty())
        return false;
    const int index = FindEntryByName(nullptr, key);
    if (index < 0)
        return false;
    SetEntryRaw(index, raw);
    return true;
}

}  // namespace korvane
