#include "DescribedDrive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace drivesim {

namespace {

// The simulator reads the description files with a small reader of its own, so that a fault in
// the program's parsers is not copied into the drive the program is tested against. The files
// are lines of ';'-separated fields; a section begins with a line "[NAME]".

// Field `n` (counted from 1) of `line`; "" when the line has fewer fields.
std::string Field(const std::string& line, int n) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        start = line.find(';', start);
        if (start == std::string::npos)
            return "";
        ++start;
    }
    return line.substr(start, line.find(';', start) - start);
}

// The mask of "C"-coded register addresses: 'C' and the decimal digits of address XOR mask.
constexpr std::int32_t kCodedAddressMask = 0x5A3C;

// A whole number with an optional sign and blanks around it (a decimal comma ends the whole
// part), or a "C"-coded address. Nothing for any other text or beyond the 32-bit range.
std::optional<std::int32_t> Number(const std::string& text) {
    if (!text.empty() && text[0] == 'C') {
        const auto coded = Number(text.substr(1));
        return coded ? std::optional(*coded ^ kCodedAddressMask) : std::nullopt;
    }
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    std::int64_t value = 0;
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
        if (value > 0x7FFFFFFF)
            return std::nullopt;
    }
    if (at == digits)
        return std::nullopt;
    if (at < text.size() && text[at] == ',') {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
    }
    if (text.find_first_not_of(' ', at) != std::string::npos)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -value : value);
}

// A number with ',' as the decimal separator, in extended precision; nothing for another text.
std::optional<long double> Decimal(const std::string& text) {
    long double value = 0;
    long double scale = 0;
    bool negative = false;
    bool digits = false;
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return std::nullopt;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            scale *= 10;
            digits = true;
        } else if (c == ',' && scale == 0) {
            scale = 1;
        } else {
            break;
        }
    }
    if (!digits || text.find_first_not_of(' ', at) != std::string::npos)
        return std::nullopt;
    if (scale > 0)
        value /= scale;
    return negative ? -value : value;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines after the line whose field 1 is `section`, up to the next section line.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> rows;
    bool inside = false;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') {
            if (inside)
                break;
            inside = Field(line, 1) == name;
            continue;
        }
        if (inside)
            rows.push_back(line);
    }
    return rows;
}

std::optional<std::string> Row(const std::vector<std::string>& rows, const std::string& key) {
    for (const std::string& row : rows)
        if (Field(row, 1) == key)
            return row;
    return std::nullopt;
}

// The table and first address of a drive reference: coils from 1, input registers from 30001,
// holding registers from 40001; nothing for a reference in no range.
std::optional<std::pair<Table, std::int32_t>> Locate(std::int32_t reference) {
    if (reference > 40000)
        return std::make_pair(Table::HoldingRegisters, reference - 40001);
    if (reference > 30000)
        return std::make_pair(Table::InputRegisters, reference - 30001);
    if (reference >= 1 && reference < 10000)
        return std::make_pair(Table::Coils, reference - 1);
    return std::nullopt;
}

// Defines `count` registers from a drive reference on; false for a reference in no range.
bool DefineReference(RegisterMap& map, std::int32_t reference, int count, std::uint16_t value) {
    const auto place = Locate(reference);
    if (!place)
        return false;
    const auto [table, address] = *place;
    if (table == Table::Coils)
        value = value ? 1 : 0;
    for (int i = 0; i < count; ++i)
        if (address + i < 65536)
            map.Define(table, static_cast<std::uint16_t>(address + i), value);
    return true;
}

std::optional<int> DeviceCodeOfName(const std::vector<std::string>& codes,
                                    const std::string& baseName) {
    std::optional<int> best;
    std::size_t bestLength = 0;
    for (const std::string& row : codes) {
        const std::string name = Field(row, 2);
        const auto code = Number(Field(row, 1));
        if (code && !name.empty() && name.size() > bestLength && baseName.rfind(name, 0) == 0) {
            best = code;
            bestLength = name.size();
        }
    }
    return best;
}

int Count(const std::string& text) {
    const auto count = Number(text);
    return count && *count > 0 && *count <= 125 ? *count : 1;
}

void DefineBlocks(const std::vector<std::string>& rows, RegisterMap& map, std::uint16_t value,
                  std::int32_t step, int modules) {
    bool blockNext = false;
    for (const std::string& row : rows) {
        if (!row.empty() && row[0] == '%') {
            blockNext = true;
            continue;
        }
        if (row.empty() || row[0] == '*' || row[0] == '/')
            continue;
        if (blockNext) {
            blockNext = false;
            const auto address = Number(Field(row, 2));
            if (!address)
                continue;
            for (int module = 0; module < modules; ++module)
                DefineReference(map, *address + module * step, Count(Field(row, 3)), value);
            continue;
        }
        if (const auto reference = Number(Field(row, 1)); reference && *reference > 1000)
            for (int module = 0; module < modules; ++module)
                DefineReference(map, *reference + module * step, 1, value);
    }
}

// The module 1 to 15 of a menu number "P<hex digit><suffix>", or 0.
int ModuleOfMenu(const std::string& menu, char suffix) {
    if (menu.size() != 3 || menu[0] != 'P' || menu[2] != suffix)
        return 0;
    const auto digit = static_cast<unsigned char>(menu[1]);
    if (digit >= '1' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return 0;
}

// The power modules of the parameter lines: the "Build_Info" parameter of a module holds
// kModuleBuildText, and both it and the "S" parameter (the size code) of a module beyond the count
// that the "PEBB_Nr" parameter holds are 0, as a drive reports a module it does not have.
void ServePowerModules(const std::vector<std::string>& lines, RegisterMap& map) {
    std::optional<std::uint16_t> count;
    for (const std::string& line : lines) {
        if (Field(line, 19) != "PEBB_Nr")
            continue;
        const auto reference = Number(Field(line, 1));
        if (!reference)
            continue;
        if (const auto place = Locate(*reference); place && place->second < 65536)
            count = map.Value(place->first, static_cast<std::uint16_t>(place->second));
    }
    const auto absent = [&](const std::string& line, char suffix) {
        return count && ModuleOfMenu(Field(line, 2), suffix) > static_cast<int>(*count);
    };
    for (const std::string& line : lines) {
        const auto reference = Number(Field(line, 1));
        const std::string special = Field(line, 19);
        if (!reference)
            continue;
        if (special == "Build_Info") {
            const int registers = Count(Field(line, 25));
            std::string text = kModuleBuildText;
            text.resize(static_cast<std::size_t>(2 * registers), ' ');
            const bool present = !absent(line, 'D');
            for (int i = 0; i < registers; ++i) {
                const auto low = static_cast<unsigned char>(text[static_cast<std::size_t>(2 * i)]);
                const auto high =
                    static_cast<unsigned char>(text[static_cast<std::size_t>(2 * i + 1)]);
                DefineReference(map, *reference + i, 1,
                                present ? static_cast<std::uint16_t>(high << 8 | low) : 0);
            }
        } else if (special == "S" && absent(line, 'E')) {
            DefineReference(map, *reference, 1, 0);
        }
    }
}

}  // namespace

std::uint16_t ParameterRegisterValue(const std::string& line, std::int32_t reference, int set,
                                     int index) {
    const std::string kind = Field(line, 4);
    const auto listSize = Number(kind);
    if (Field(line, 20) == "T" && Count(Field(line, 25)) == 3 && index < 3) {
        // A time of three registers: hours, minutes and seconds (1234:05:42 in set A).
        constexpr std::uint16_t kTime[] = {1234, 5, 42};
        return static_cast<std::uint16_t>(kTime[index] + set);
    }
    if (kind == "0") {
        // Sets without a default of their own take set A's.
        auto value = Decimal(Field(line, 9 + set));
        if (!value)
            value = Decimal(Field(line, 9));
        const auto gain = Decimal(Field(line, 13));
        if (value && gain) {
            const long double product = *value * *gain;
            if (product >= 1 && product <= 60000 && product == static_cast<long long>(product))
                return static_cast<std::uint16_t>(product + set + index);
        }
    } else if (listSize && *listSize > 0) {
        // The entries from 1 up, so that no register holds 0.
        const std::int32_t minimum = Number(Field(line, 7)).value_or(0);
        const std::int32_t first = std::max(minimum, 1);
        const std::int32_t entries = minimum + *listSize - first;
        if (entries > 0 && first + entries <= 65536)
            return static_cast<std::uint16_t>(first + (set + index) % entries);
    }
    return static_cast<std::uint16_t>(100 + (reference % 400) * 4 + set + 7 * index);
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> VersionWords(const std::string& text) {
    static const std::string kReleases = "VPBA";
    std::size_t at = 0;
    auto number = [&](int& value) {
        const std::size_t start = at;
        value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3)
            value = value * 10 + (text[at++] - '0');
        return at > start;
    };
    if (text.empty() || kReleases.find(text[0]) == std::string::npos)
        return std::nullopt;
    const auto release = static_cast<std::uint16_t>(kReleases.find(text[at++]));
    int major = 0, minor = 0, sub1 = 0, sub2 = 0;
    if (!number(major) || at >= text.size() || text[at++] != '.' || !number(minor))
        return std::nullopt;
    if (at < text.size()) {
        if (text[at++] != '-' || !number(sub1) || at >= text.size() || text[at++] != '.' ||
            !number(sub2) || at != text.size())
            return std::nullopt;
    }
    if (major > 63 || minor > 255 || sub1 > 63 || sub2 > 255)
        return std::nullopt;
    return std::make_pair(static_cast<std::uint16_t>(release << 14 | major << 8 | minor),
                          static_cast<std::uint16_t>(sub1 << 8 | sub2));
}

std::string DescribeDrive(const std::string& generalPath, const std::string& devicePath,
                          const DriveIdentity& identity, RegisterMap& map) {
    const auto general = ReadLines(generalPath);
    const auto device = ReadLines(devicePath);
    if (general.empty())
        return "cannot read " + generalPath;
    if (device.empty())
        return "cannot read " + devicePath;

    std::string baseName = std::filesystem::path(devicePath).filename().string();
    if (baseName.size() > 4 && baseName.substr(baseName.size() - 4) == ".csv")
        baseName.resize(baseName.size() - 4);
    const auto codes = Section(general, "[DEVICE CODE]");
    const auto code = identity.deviceCode ? identity.deviceCode : DeviceCodeOfName(codes, baseName);
    if (!code)
        return "general.csv names no device for " + baseName;
    const std::string codeKey = std::to_string(*code);
    const std::string name = Row(codes, codeKey) ? Field(*Row(codes, codeKey), 2) : "";

    std::uint16_t w1 = identity.version1.value_or(0), w2 = identity.version2.value_or(0);
    if (!identity.version1) {
        const auto words = VersionWords(baseName.substr(name.size()));
        if (!words)
            return "no version in the name " + baseName;
        w1 = words->first;
        w2 = identity.version2.value_or(words->second);
    }

    const auto codeAddress = Row(Section(general, "[DEVICE ADDRESS]"), "1");
    if (!codeAddress || !DefineReference(map, Number(Field(*codeAddress, 2)).value_or(0), 1,
                                         static_cast<std::uint16_t>(*code)))
        return "general.csv names no device-code register";
    const auto versionRow = Row(Section(general, "[VERSION ADDRESS]"), codeKey);
    const auto versionAddress = versionRow ? Number(Field(*versionRow, 2)) : std::nullopt;
    if (!versionAddress)
        return "general.csv names no version register for device code " + codeKey;
    // The service program reads two version registers on its first channel whatever the file
    // says, so the second is always there.
    DefineReference(map, *versionAddress, 1, w1);
    DefineReference(map, *versionAddress + 1, 1, w2);

    if (const auto size = Row(Section(device, "[SIZE ADDRESS]"), "1")) {
        if (const auto sizeRegister = Number(Field(*size, 2)))
            DefineReference(map, *sizeRegister, 1, identity.sizeCode);
        if (const auto currentRegister = Number(Field(*size, 3)))
            DefineReference(map, *currentRegister, 1, identity.ratedCurrentTenths);
    }

    const auto incrementRow = Row(Section(general, "[PSET INCREMENT ADDRESS]"), codeKey);
    const std::int32_t increment = incrementRow ? Number(Field(*incrementRow, 2)).value_or(0) : 0;
    for (const std::string& line : Section(device, "[PARAMETER SETS]")) {
        if (line.empty() || line[0] == '*' || line[0] == ';' || line[0] == '/')
            continue;
        const auto reference = Number(Field(line, 1));
        if (!reference)
            continue;
        // The register counts of a parameter line: fields 6 and 25.
        const int count = std::max(Count(Field(line, 6)), Count(Field(line, 25)));
        const bool sets = Field(line, 26) == "N";
        for (int set = 0; set < (sets ? 4 : 1); ++set)
            for (int i = 0; i < count; ++i)
                DefineReference(
                    map, *reference + set * increment + i, 1,
                    identity.fillValue.value_or(ParameterRegisterValue(line, *reference, set, i)));
    }

    if (!identity.fillValue)
        ServePowerModules(Section(device, "[PARAMETER SETS]"), map);

    const std::uint16_t recorderValue = identity.fillValue.value_or(0);
    DefineBlocks(Section(device, "[RECORD VALUES]"), map, recorderValue, 0, 1);
    const auto pebb = Section(device, "[RECORD PEBB]");
    const std::int32_t step = pebb.empty() ? 0 : Number(Field(pebb.front(), 1)).value_or(0);
    DefineBlocks(pebb, map, recorderValue, step, step > 0 ? 15 : 1);
    return "";
}

}  // namespace drivesim
