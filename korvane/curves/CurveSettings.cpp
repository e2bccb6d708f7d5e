/*
 * Reads and writes the curve recorder's settings section, whose values are ';'-separated
 * definitions cut to 255 characters. LoadCurveSettings fills the quantity list from the numbered
 * "Groesse" keys and builds one diagram per consecutive non-empty "Diagramm" key. Each of those
 * keys lists the "Kurve" key numbers of its curves. SaveCurveSettings numbers each curve by its
 * quantity's position and hands all keys to os::WriteProfileStrings together with DropSection, so
 * the old section goes in the same update. RemoveIniSection applies DropSection alone.
 */
#include "korvane/curves/CurveSettings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/os/ProfileFile.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

constexpr std::size_t kValueLimit = 255;

std::string Key(const char* name, int number) {
    return name + std::to_string(number);
}

// Empty fields are dropped, so "a;;b;" gives two fields and a later field moves up when an earlier
// one is empty.
std::vector<std::string> SplitFields(const std::string& value) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : value) {
        if (c == ';') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

// Each byte is converted to unsigned char before std::tolower, since a negative char is outside
// its allowed range.
bool StartsWithNoCase(const std::string& line, const std::string& prefix) {
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Removes the first section whose header begins with "[section]" (without regard to case) up to
// the next line beginning with "["; whether there was one.
bool DropSection(std::vector<std::string>& lines, const std::string& section) {
    const std::string header = "[" + section + "]";
    std::vector<std::string> kept;
    bool dropping = false;
    bool found = false;
    for (std::string& line : lines) {
        // Only the first matching header is dropped, because found stays set. The closing bracket
        // is part of the prefix, so dropping "IKurve" leaves "[IKurve82]" alone.
        if (!found && StartsWithNoCase(line, header)) {
            dropping = found = true;
            continue;
        }
        // The next line beginning with '[' ends the dropped part and is itself kept.
        if (dropping && !line.empty() && line[0] == '[')
            dropping = false;
        if (!dropping)
            kept.push_back(std::move(line));
    }
    lines = std::move(kept);
    return found;
}

}  // namespace

std::string CurveSection(bool series207x) {
    return series207x ? "IKurve" : "IKurve82";
}

Tini_struct ParseDefinition(const std::string& value) {
    return DefinitionFromFields(SplitFields(value.substr(0, kValueLimit)), NormaliseLimitText);
}

std::string DefinitionValue(const Tini_struct& d, bool series207x) {
    // On 208x the designator fills the address field. The six formula fields are written only on
    // 207x, so they are not written for a formula quantity saved on 208x.
    std::string value = d.Designator + ";" + (series207x ? d.Address : d.Designator) + ";" +
                        d.Unit + ";" + d.MinText + ";" + d.MaxText;
    if (series207x && !d.Formula.empty())
        value += ";" + d.Formula + ";" + d.DisplayFactor + ";" + d.Input2 + ";" + d.Input3 + ";" +
                 d.Input4 + ";" + d.Input5;
    return value;
}

std::string NormaliseLimitText(const std::string& text, const std::string& address) {
    // strtoll reads only the leading integer. "70000.5" on an address not ending in 'l' becomes
    // 70000 - 65536 = 4464; "40000" becomes -25536.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    const bool is32Bit = !address.empty() && (address.back() == 'l' || address.back() == 'L');
    if (is32Bit)
        return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    return std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
}

void LoadCurveSettings(CurveSetup& setup, const std::string& section, const std::string& iniPath,
                       const std::string& dataPath) {
    // The ini is used only when its section has a non-empty AnzGroessen; otherwise every key comes
    // from the data file, never a mix.
    const std::string& source =
        os::ReadProfileString(iniPath, section, "AnzGroessen", "").empty() ? dataPath : iniPath;
    auto read = [&](const std::string& key) {
        return os::ReadProfileString(source, section, key, "").substr(0, kValueLimit);
    };
    const long count = std::strtol(read("AnzGroessen").c_str(), nullptr, 10);
    setup.QuantityList.clear();
    // The count is capped at 10000, and an empty definition is appended after the list;
    // SaveCurveSettings subtracts that entry.
    for (long i = 1; i <= count && i <= 10000; ++i)
        setup.QuantityList.push_back(ParseDefinition(read(Key("Groesse", static_cast<int>(i)))));
    setup.QuantityList.push_back({});

    setup.Diagrams.clear();
    // Diagrams are counted by consecutive non-empty keys from Diagramm1, up to kMaxDiagrams; the
    // first empty one ends the list.
    while (setup.DiagramCount() < kMaxDiagrams &&
           !read(Key("Diagramm", setup.DiagramCount() + 1)).empty())
        setup.Diagrams.emplace_back();
    for (int d = 0; d < setup.DiagramCount(); ++d) {
        const std::string list = read(Key("Diagramm", d + 1));
        const char* at = list.c_str();
        while (*at) {
            char* end = nullptr;
            // Base 0 reads "0x10" as 16 and a leading 0 as octal. One separator after each number
            // is skipped, so "1,2" and "1, 2" both give 1 and 2; a non-number ends the list.
            const long number = std::strtol(at, &end, 0);
            if (end == at)
                break;
            if (number > 0 && number <= 100000)
                setup.AddCurve(d, ParseDefinition(read(Key("Kurve", static_cast<int>(number)))));
            at = *end ? end + 1 : end;
        }
    }
    float duration = 0.0f;
    // A missing or non-numeric value keeps the previous time base; "3.5 s" reads 3.5, since %f
    // stops at the unit.
    if (std::sscanf(read("Messdauer").c_str(), "%f", &duration) == 1)
        setup.Messdauer = duration;
    unsigned long interval = 0;
    if (std::sscanf(read("Messintervall").c_str(), "%lu", &interval) == 1)
        setup.Messintervall = static_cast<std::uint32_t>(interval);
}

os::ProfileSave SaveCurveSettings(const CurveSetup& setup, const std::string& section,
                                  const std::string& iniPath, bool series207x) {
    std::vector<os::ProfileChange> changes;
    auto write = [&](const std::string& key, const std::string& value) {
        changes.push_back({section, key, value});
    };
    const int quantities = static_cast<int>(setup.QuantityList.size()) - 1;
    write("AnzGroessen", std::to_string(quantities > 0 ? quantities : 0));
    for (int i = 1; i <= quantities; ++i)
        write(Key("Groesse", i),
              DefinitionValue(setup.QuantityList[static_cast<std::size_t>(i - 1)], series207x));
    // A curve whose quantity the list lacks gets a key number after the list's.
    int spare = quantities;
    for (int d = 0; d < setup.DiagramCount(); ++d) {
        const DiagramCurves& diagram = setup.Diagrams[static_cast<std::size_t>(d)];
        std::string numbers;
        for (int c = 0; c < diagram.CurveCount; ++c) {
            const CurveSlot& curve = diagram.Slots[static_cast<std::size_t>(c)];
            const int found = setup.FindQuantity(curve.Designator);
            // A curve not matched in the written list gets the next spare number: with 4
            // quantities, the first such curve is saved as Kurve5, the next as Kurve6.
            const int number = found >= 0 && found < quantities ? found + 1 : ++spare;
            write(Key("Kurve", number), DefinitionValue(curve, series207x));
            numbers += (numbers.empty() ? "" : ",") + std::to_string(number);
        }
        write(Key("Diagramm", d + 1), numbers);
    }
    char text[64];
    // The values carry their units, which the %f and %lu reads in LoadCurveSettings stop before.
    std::snprintf(text, sizeof text, "%f s", static_cast<double>(setup.Messdauer));
    write("Messdauer", text);
    std::snprintf(text, sizeof text, "%lu ms", static_cast<unsigned long>(setup.Messintervall));
    write("Messintervall", text);
    // The old section goes and the new one is written in one locked update of the file.
    return os::WriteProfileStrings(iniPath, changes, [&section](std::vector<std::string>& lines) {
        return DropSection(lines, section);
    });
}

bool RemoveIniSection(const std::string& iniPath, const std::string& section) {
    // Another program may write a key of the file meanwhile: it waits until the section is gone.
    return static_cast<bool>(txt::UpdateTextLines(
        iniPath,
        [&section](std::vector<std::string>& lines) { return DropSection(lines, section); }));
}

}  // namespace korvane
