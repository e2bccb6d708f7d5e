/*
 * Keeps three tables of kAddresses 16-bit values (coils stored as 0 or 1), a flag per address
 * telling which are defined, and the writes refused by address or by address and value. Maps are
 * built by Define calls, by parsing a text with one table line per line, by loading such a file,
 * or from BuiltIn's fixed contents. WriteRefused answers, for a span being written, whether any
 * address is refused outright or would receive a refused value, taking each value from a callback.
 */
#include "RegisterMap.h"

#include <fstream>
#include <sstream>

namespace drivesim {

namespace {

// Reads decimal, or hexadecimal after "0x" or "0X", rejecting any other character and any value
// above `limit`; for example "0x1F" gives 31. A bare "0x" fails, since it is read as decimal and
// stops at 'x'.
bool ParseNumber(const std::string& word, std::uint32_t limit, std::uint32_t& value) {
    if (word.empty())
        return false;
    int base = 10;
    std::size_t start = 0;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        start = 2;
    }
    std::uint64_t result = 0;
    for (std::size_t i = start; i < word.size(); ++i) {
        const char c = word[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        result = result * base + digit;
        // Checking after each digit keeps result at most limit times the base plus a digit, so it
        // cannot overflow.
        if (result > limit)
            return false;
    }
    value = static_cast<std::uint32_t>(result);
    return true;
}

}  // namespace

RegisterMap::RegisterMap()
    : coils_(kAddresses),
      inputs_(kAddresses),
      holding_(kAddresses),
      coilDefined_(kAddresses),
      inputDefined_(kAddresses),
      holdingDefined_(kAddresses) {}

// Any table value other than coils and input registers falls to the holding table.
std::vector<bool>& RegisterMap::Defined(Table table) {
    switch (table) {
        case Table::Coils:
            return coilDefined_;
        case Table::InputRegisters:
            return inputDefined_;
        default:
            return holdingDefined_;
    }
}

const std::vector<bool>& RegisterMap::Defined(Table table) const {
    return const_cast<RegisterMap*>(this)->Defined(table);
}

void RegisterMap::Define(Table table, std::uint16_t address, std::uint16_t value) {
    Defined(table)[address] = true;
    Set(table, address, value);
}

void RegisterMap::DefineRange(Table table, std::uint16_t first, std::size_t count,
                              std::uint16_t value) {
    // Stops at the end of the table, so a range running past it defines only what fits.
    for (std::size_t i = 0; i < count && first + i < kAddresses; ++i)
        Define(table, static_cast<std::uint16_t>(first + i), value);
}

bool RegisterMap::IsDefined(Table table, std::uint16_t address) const {
    return Defined(table)[address];
}

bool RegisterMap::AllDefined(Table table, std::uint32_t first, std::uint32_t count) const {
    // An empty span, or one reaching past the table's end, counts as not defined.
    if (count == 0 || first + count > kAddresses)
        return false;
    const auto& defined = Defined(table);
    for (std::uint32_t a = first; a < first + count; ++a) {
        if (!defined[a])
            return false;
    }
    return true;
}

std::uint16_t RegisterMap::Value(Table table, std::uint16_t address) const {
    switch (table) {
        case Table::Coils:
            return coils_[address];
        case Table::InputRegisters:
            return inputs_[address];
        default:
            return holding_[address];
    }
}

void RegisterMap::Set(Table table, std::uint16_t address, std::uint16_t value) {
    switch (table) {
        case Table::Coils:
            coils_[address] = value ? 1 : 0;
            break;
        case Table::InputRegisters:
            inputs_[address] = value;
            break;
        default:
            holding_[address] = value;
            break;
    }
}

std::string RegisterMap::Parse(const std::string& text) {
    // Works on a copy: any error returns before the final assignment, so a failed parse leaves
    // this map as it was. Lines add to what the map already holds, and a later line overwrites an
    // earlier one.
    RegisterMap parsed = *this;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Everything from '#' on is a comment; lines left empty are skipped.
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind))
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const bool refuse = kind == "refuse";
        if (refuse && !(words >> kind))
            return where + "refuse names no table";
        Table table;
        if (kind == "coil")
            table = Table::Coils;
        else if (kind == "input")
            table = Table::InputRegisters;
        else if (kind == "holding")
            table = Table::HoldingRegisters;
        else
            return where + "unknown table \"" + kind + "\"";
        std::string word;
        std::uint32_t address = 0;
        if (!(words >> word) || !ParseNumber(word, 0xFFFF, address))
            return where + "bad address \"" + word + "\"";
        if (refuse) {
            std::uint32_t value = 0;
            // Without a value every write to the address is refused; with one, only writes of that
            // value are refused; a second value is an error. A refuse line defines nothing.
            if (!(words >> word))
                parsed.RefuseWrite(table, static_cast<std::uint16_t>(address));
            else if (ParseNumber(word, table == Table::Coils ? 1 : 0xFFFF, value) &&
                     !(words >> word))
                parsed.RefuseValue(table, static_cast<std::uint16_t>(address),
                                   static_cast<std::uint16_t>(value));
            else
                return where + "refuse takes one value at most, within the table's range";
            continue;
        }
        int values = 0;
        while (words >> word) {
            std::uint32_t value = 0;
            const std::uint32_t limit = table == Table::Coils ? 1 : 0xFFFF;
            if (!ParseNumber(word, limit, value))
                return where + "bad value \"" + word + "\"";
            // Values fill consecutive addresses, so "holding 10 5 6 7" defines 10, 11 and 12. The
            // check sits before Define so that a value past the last address is an error rather
            // than a wrap to address 0.
            if (address >= kAddresses)
                return where + "values run past address 65535";
            parsed.Define(table, static_cast<std::uint16_t>(address++),
                          static_cast<std::uint16_t>(value));
            ++values;
        }
        if (values == 0)
            return where + "no value";
    }
    *this = std::move(parsed);
    return {};
}

void RegisterMap::RefuseWrite(Table table, std::uint16_t address) {
    refused_.insert({table, address});
}

void RegisterMap::RefuseValue(Table table, std::uint16_t address, std::uint16_t value) {
    refusedValues_.insert({table, address, value});
}

bool RegisterMap::WriteRefused(Table table, std::uint32_t first, std::uint32_t count,
                               const WrittenValue& written) const {
    const auto within = [&](std::uint32_t address) {
        // Subtracting instead of adding first + count avoids overflow; for example, first 10 and
        // count 3 cover addresses 10 to 12.
        return address >= first && address - first < count;
    };
    for (const auto& [refusedTable, address] : refused_)
        if (refusedTable == table && within(address))
            return true;
    for (const auto& [refusedTable, address, value] : refusedValues_)
        if (refusedTable == table && within(address) && written(address) == value)
            return true;
    return false;
}

std::string RegisterMap::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "cannot read " + path;
    std::ostringstream content;
    content << file.rdbuf();
    const std::string error = Parse(content.str());
    // An empty error means success and is returned as is; otherwise the path is put in front.
    return error.empty() ? error : path + ", " + error;
}

RegisterMap RegisterMap::BuiltIn() {
    RegisterMap map;
    // Run commands and status bits.
    map.DefineRange(Table::Coils, 0, 32, 0);
    // Identity: device code, software version, size and rated current; then actual values.
    const std::uint16_t identity[] = {2001, 103, 4, 150};
    for (std::uint16_t i = 0; i < 4; ++i)
        map.Define(Table::InputRegisters, i, identity[i]);
    // Actual values read back their own address, so input register 57 holds 57.
    for (std::uint16_t i = 4; i < 200; ++i)
        map.Define(Table::InputRegisters, i, i);
    // Parameters: four sets of 250 registers.
    for (std::uint16_t i = 0; i < 1000; ++i)
        map.Define(Table::HoldingRegisters, i, static_cast<std::uint16_t>(1000 + i));
    // Holding register n thus holds 1000 + n, from 1000 at address 0 to 1999 at address 999; coils
    // 0 to 31 start at 0.
    return map;
}

}  // namespace drivesim
