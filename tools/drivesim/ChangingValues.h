#pragma once
// Registers whose value moves on by itself, so that a recorder sees a live drive: a ramp counts
// up by 10 per reply to the unit and wraps at 10000; a sine swings between -1000 and 1000 (as
// signed 16-bit words) over 40 replies.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RegisterMap.h"

namespace drivesim {

class ChangingValues {
  public:
    enum class Shape { Ramp, Sine };

    // `reference` is a drive reference: input registers from 30001, holding registers from
    // 40001. False for a reference outside those ranges.
    bool Add(Shape shape, int reference);
    bool Empty() const { return registers_.empty(); }
    // Moves every register on by one step and writes its value into `map` (defining it).
    void Step(RegisterMap& map);
    // The value of `shape` after `step` steps.
    static std::uint16_t ValueAt(Shape shape, std::uint32_t step);

  private:
    struct Moving {
        Shape shape;
        Table table;
        std::uint16_t address;
    };
    std::vector<Moving> registers_;
    std::uint32_t step_ = 0;
};

// "ramp" or "sine".
std::optional<ChangingValues::Shape> ParseShape(const std::string& text);

}  // namespace drivesim
