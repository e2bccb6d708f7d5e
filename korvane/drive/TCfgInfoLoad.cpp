// Loading a description: the binary image, the 207x configuration file, the entry searches.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "korvane/drive/CodePage850.h"
#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LeadingNumbers.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"

namespace korvane {

namespace {

// Each 75-byte record holds: byte 0 shown, 1 key length, 2 key, 8 address length, 9 address, 15
// text length, 16 text, 42 unit length, 43 unit, three 6-byte reals at 55, 61 and 67 (min, max,
// factor), 73 trigger, and 74 inverse.
constexpr std::size_t kRecordSize = 75;
constexpr int kKeyWidth = 6;
constexpr int kAddressWidth = 6;
constexpr int kTextWidth = 26;
constexpr int kUnitWidth = 8;
// A 207x configuration text is cut to this many characters.
constexpr std::size_t kMaxText = 39;

// Always returns at least one field. "" gives {""} and "a;;b" gives {"a", "", "b"}, so a trailing
// ';' adds an empty field.
std::vector<std::string> SplitFields(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

// The field `index`, or "" when the value has fewer fields.
std::string Field(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

template <typename T>
T Scan(const std::string& text, const char* format) {
    // The value starts at zero and stays so when sscanf reads nothing, so an empty or non-numeric
    // field gives 0.
    T value{};
    std::sscanf(text.c_str(), format, &value);
    return value;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsDescriptionImage(const std::string& path) {
    // ".cnf" anywhere in the lower-cased path counts, not only as the extension.
    return Lower(path).find(".cnf") != std::string::npos;
}

std::string HexKey(unsigned address) {
    char text[8];
    // Four upper-case digits of the low 16 bits, for example 0x0B30 gives "0B30", the key form of
    // the [Variable] section.
    std::snprintf(text, sizeof text, "%04X", address & 0xFFFF);
    return text;
}

// A text as one field of a configuration value: the field separator ';' and the line breaks CR
// and LF become blanks, so that the text can neither split the value nor the line, and so does a
// NUL (a description image's text may hold one), which would end the value written there.
std::string FieldText(std::string text) {
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return c == ';' || c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return text;
}

}  // namespace

const std::vector<std::string>& ParameterKeys207x() {
    // Built once on the first call: 32 F keys plus five letter keys, 37 in all.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (int i = 0; i <= 31; ++i)
            names.push_back("F" + std::to_string(i));
        for (const char* key : {"I", "K", "T", "Y0", "Y1"})
            names.push_back(key);
        return names;
    }();
    return keys;
}

const txt::FileKind& DescriptionFileKind(const std::string& path) {
    return IsDescriptionImage(path) ? kDescriptionImages : txt::kSettingsFiles;
}

int TCfgInfo::LoadCnf(const std::string& path, bool takeAll) {
    if (IsDescriptionImage(path))
        return ReadCnfImage(path, takeAll) ? 0 : 1;
    // A drive family of 0 selects the 208x form, where `path` is the configuration file read
    // beside the data file.
    if (settings_->Session.DriveFamily == 0)
        return ReadCnfSection(path);
    const auto parse = [&](const char* section, const std::string& key) {
        const std::string value = os::ReadProfileString(path, section, key, "");
        if (!value.empty())
            ParseCnfFields(value, key, takeAll);
    };
    for (const std::string& key : ParameterKeys207x())
        parse("Parameter", key);
    // Every even address from 0x0B30 to 0x0EFE: 488 keys, which with the 37 parameter keys makes
    // the 525 possible entries.
    for (unsigned address = 0x0B30; address <= 0x0EFE; address += 2)
        parse("Variable", HexKey(address));
    return entries.empty() ? 2 : 0;
}

// Missing fields read as empty and so as 0. The limits are scanned with %i, so "0x10" reads 16 and
// "010" reads 8. An empty type field leaves the type as '\0'.
void TCfgInfo::ParseCnfFields(const std::string& valueText, const std::string& key, bool takeAll) {
    const std::vector<std::string> fields = SplitFields(valueText, ';');
    CfgEntry entry;
    entry.text = Field(fields, 0).substr(0, kMaxText);
    entry.address = Scan<unsigned short>(Field(fields, 1), "%hx");
    entry.unit = Field(fields, 2).substr(0, kUnitWidth);
    entry.min = TypedNumber::Float(static_cast<float>(Scan<int>(Field(fields, 3), "%i")));
    entry.max = TypedNumber::Float(static_cast<float>(Scan<int>(Field(fields, 4), "%i")));
    entry.factor = Scan<float>(Field(fields, 5), "%f");
    // The factor is kept both as a float and as the exact decimal written in the field.
    // ResolveFactorDecimal works with both before the entry is kept.
    entry.factorDecimal = LeadingDecimal(Field(fields, 5));
    ResolveFactorDecimal(entry);
    entry.flags = static_cast<std::uint32_t>(Scan<unsigned long>(Field(fields, 6), "%lx"));
    const std::string type = Field(fields, 7);
    entry.type = type.empty() ? '\0' : type[0];
    entry.key = key;
    // Entries not marked shown are dropped unless `takeAll` asks for them.
    if ((entry.flags & cfg::kShown) || takeAll)
        Add(entry);
}

std::optional<std::string> FormatCnfFields(const CfgEntry& entry) {
    // WholeLimit decides whether each limit can be written as an int. When either cannot, nothing
    // is written, since ParseCnfFields reads limits only as integers.
    const std::optional<int> min = WholeLimit(entry.min.AsFloat());
    const std::optional<int> max = WholeLimit(entry.max.AsFloat());
    if (!min || !max)
        return std::nullopt;
    const std::string text = FieldText(entry.text);
    const std::string unit = FieldText(entry.unit);
    // Room for both texts plus 96 characters for the fixed fields. snprintf cuts a longer result
    // rather than writing past the buffer.
    std::vector<char> value(text.size() + unit.size() + 96);
    std::snprintf(value.data(), value.size(), "%s;0x%04hx;%s;%i;%i;%f;0x%08lx;%c", text.c_str(),
                  entry.address, unit.c_str(), *min, *max, static_cast<double>(entry.factor),
                  static_cast<unsigned long>(entry.flags), entry.type);
    return value.data();
}

bool TCfgInfo::ReadCnfImage(const std::string& path, bool takeAll) {
    std::string image;
    // The image is refused when ReadFileBytes reports a failure or the file is shorter than the
    // header record.
    if (txt::ReadFileBytes(txt::FileSystemPath(path), kDescriptionImages, image) ||
        image.size() < kRecordSize)
        return false;
    // The first record is a header; a record cut short by the end of the file is not read.
    for (std::size_t at = kRecordSize; image.size() - at >= kRecordSize; at += kRecordSize) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(image.data() + at);
        if (record[0] == 0 && !takeAll)
            continue;
        const auto* chars = reinterpret_cast<const char*>(record);
        CfgEntry entry;
        entry.flags = (record[0] ? cfg::kShown : 0) | (record[73] ? cfg::kTrigger : 0) |
                      (record[74] ? cfg::kInverse : 0);
        entry.key = CopyCountedText(chars + 2, record[1], kKeyWidth);
        const float min = RealToFloat(record + 55);
        const float max = RealToFloat(record + 61);
        entry.factor = RealToFloat(record + 67);
        entry.factorDecimal = RealToDecimal(record + 67);
        ResolveFactorDecimal(entry);
        entry.address =
            Scan<unsigned short>(CopyCountedText(chars + 9, record[8], kAddressWidth), "%hx");
        // The type is guessed: limits 0 and 255 give 'b', otherwise a factor of exactly 1 gives
        // 'g', else 'f'.
        entry.type = min == 0.0f && max == 255.0f ? 'b' : entry.factor == 1.0f ? 'g' : 'f';
        // A key of "0" marks an entry addressed by number, which takes its hexadecimal address as
        // key. Any other key is looked up by name (kByName).
        if (entry.key == "0")
            entry.key = HexKey(entry.address);
        else
            entry.flags |= cfg::kByName;
        entry.text = CopyCountedText(chars + 16, record[15], kTextWidth);
        entry.unit = CopyCountedText(chars + 43, record[42], kUnitWidth);
        // The limits in raw units, from the decimals of the reals; a factor or limit that has
        // none (or a factor of 0) is divided as the floats are kept.
        const auto toRaw = [&](float limit, const std::uint8_t* real) {
            if ((entry.flags & cfg::kInverse) && limit == 0.0f)
                return limit;
            const std::optional<txt::ExactDecimal> decimal = RealToDecimal(real);
            if (decimal)
                if (const std::optional<std::int64_t> raw =
                        EntryScaling::Of(entry).Word(*decimal).value)
                    return static_cast<float>(*raw);
            if (entry.flags & cfg::kInverse)
                return std::trunc(entry.factor / limit);
            return std::trunc(limit / entry.factor);
        };
        entry.min = TypedNumber::Float(toRaw(min, record + 55));
        entry.max = TypedNumber::Float(toRaw(max, record + 61));
        Add(entry);
    }
    return true;
}

// Scans in list order and counts one unit of work per entry compared. The first match wins, so an
// earlier entry hides later ones with the same address.
int TCfgInfo::FindEntryByAddress(std::string* textOut, std::uint16_t address) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        txt::CountWork(readWork_);
        if (entries[i].address == address) {
            if (textOut)
                *textOut = entries[i].text;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TCfgInfo::FindEntryByName(std::string* textOut, const std::string& key) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        txt::CountWork(readWork_);
        if (entries[i].key == key) {
            if (textOut)
                *textOut = entries[i].text;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A plain limit is returned with the entry's own type. A limit naming a variable holds an entry
// index after resolution, and that entry's current value and type are returned, so the limit
// follows that entry's value as it changes.
bool TCfgInfo::TypedLimits(int index, TypedLimit& low, TypedLimit& high) const {
    if (index < 0 || index >= Count())
        return false;
    const CfgEntry& entry = entries[static_cast<std::size_t>(index)];
    const auto limit = [&](const TypedNumber& number, std::uint32_t namesVariable, bool resolved,
                           TypedLimit& out) {
        if (!(entry.flags & namesVariable)) {
            out = {number, entry.type};
            return true;
        }
        const int target = number.AsInt();
        // An unresolved reference still holds a variable id rather than an index, so it is never
        // used as an index.
        if (!resolved || target < 0 || target >= Count())
            return false;
        const CfgEntry& referenced = entries[static_cast<std::size_t>(target)];
        out = {referenced.value, referenced.type};
        return true;
    };
    return limit(entry.min, cfg::kMinNamesVariable, entry.minResolved, low) &&
           limit(entry.max, cfg::kMaxNamesVariable, entry.maxResolved, high);
}

bool TCfgInfo::GetLimits(int index, double& low, double& high) const {
    TypedLimit typedLow;
    TypedLimit typedHigh;
    if (!TypedLimits(index, typedLow, typedHigh))
        return false;
    // Both limits are read in the type they carry, which may differ from the entry's own type for
    // a referenced limit.
    low = typedLow.number.Read(typedLow.type);
    high = typedHigh.number.Read(typedHigh.type);
    return true;
}

}  // namespace korvane
