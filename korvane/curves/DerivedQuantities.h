#pragma once
// The formula curves of the 2075 drive: quantities computed from up to five drive words and the
// scaling words read at the start of a pass; and the input/output status line.

#include <cstdint>
#include <functional>
#include <string>

#include "korvane/curves/CurveData.h"

namespace korvane {

// Reads the word at an address text; 2 with the value on success, as TQLT::ReadVariable.
using CurveReader = std::function<int(const std::string& address, std::int32_t* value)>;

// The scaling words in the order the drive object reads them: T (drive type), S30, S32, F0, F2.
struct ScalingWords {
    std::int32_t T = 1, S30 = 1, S32 = 1, F0 = 1, F2 = 1;
};

// The value of a formula curve: 1 when it was computed from successful reads, -1 otherwise
// (unknown formula, not a 207x drive of type 2075, a failed read, or a divisor of 0, which
// gives the value 0). Products keep their low 32 bits; no operation traps.
int ComputeDerivedQuantities(const Tini_struct& curve, bool series207x, const ScalingWords& scaling,
                             const CurveReader& read, std::int32_t* result);

// The two-line status text of the input word I, output word O and status word E: inputs shown
// inverted (a set bit shows "0"), outputs as they are.
std::string IoStatusText(std::int32_t e, std::int32_t i, std::int32_t o);

// Reads the three words and gives the status text; empty when a read failed.
std::string ReadIoStatus(const CurveReader& read);

}  // namespace korvane
