#pragma once
// The registers a simulated drive serves: coils, input registers and holding registers, each
// addressed by its 0-based protocol address. Only defined addresses are served; a request that
// touches an undefined one is answered with the exception "illegal data address".
//
// The tables are full-size arrays so the Modbus server can read and write them in place.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace drivesim {

enum class Table { Coils, InputRegisters, HoldingRegisters };

class RegisterMap {
  public:
    static constexpr std::size_t kAddresses = 65536;

    RegisterMap();

    // Defines `address` in `table` with a value (coils: 0 or 1).
    void Define(Table table, std::uint16_t address, std::uint16_t value);
    // Defines `count` consecutive addresses, all with `value`.
    void DefineRange(Table table, std::uint16_t first, std::size_t count, std::uint16_t value);
    bool IsDefined(Table table, std::uint16_t address) const;
    // True when every address of [first, first + count) is defined (and count is at least 1).
    bool AllDefined(Table table, std::uint32_t first, std::uint32_t count) const;

    std::uint16_t Value(Table table, std::uint16_t address) const;

    // A write that touches a refused address, or that would put a refused value at an address,
    // is answered with an exception and changes nothing.
    void RefuseWrite(Table table, std::uint16_t address);
    void RefuseValue(Table table, std::uint16_t address, std::uint16_t value);
    // What a write request puts at an address of its range.
    using WrittenValue = std::function<std::uint16_t(std::uint32_t address)>;
    bool WriteRefused(Table table, std::uint32_t first, std::uint32_t count,
                      const WrittenValue& written) const;
    // Changes the value of an address (defined or not).
    void Set(Table table, std::uint16_t address, std::uint16_t value);

    // The storage the server reads and writes in place: one byte per coil, one word per
    // register.
    std::uint8_t* CoilData() { return coils_.data(); }
    std::uint16_t* InputData() { return inputs_.data(); }
    std::uint16_t* HoldingData() { return holding_.data(); }

    // Reads a map text: one definition per line, "<table> <address> <value> [<value> ...]" with
    // table "coil", "input" or "holding", the values for consecutive addresses; numbers in
    // decimal or with "0x"; '#' starts a comment. A later line overrides an earlier value.
    // "refuse <table> <address>" refuses writes to that address, "refuse <table> <address>
    // <value>" only writes of that value there. Returns an empty text on success, otherwise the
    // reason with its line number (the map is then left as it was).
    std::string Parse(const std::string& text);
    std::string Load(const std::string& path);

    // The map the simulator serves when no map file is given.
    static RegisterMap BuiltIn();

  private:
    std::vector<bool>& Defined(Table table);
    const std::vector<bool>& Defined(Table table) const;

    std::vector<std::uint8_t> coils_;
    std::vector<std::uint16_t> inputs_;
    std::vector<std::uint16_t> holding_;
    std::vector<bool> coilDefined_;
    std::vector<bool> inputDefined_;
    std::vector<bool> holdingDefined_;
    std::set<std::pair<Table, std::uint16_t>> refused_;
    std::set<std::tuple<Table, std::uint16_t, std::uint16_t>> refusedValues_;
};

}  // namespace drivesim
