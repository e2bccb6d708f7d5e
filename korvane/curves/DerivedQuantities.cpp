/*
 * Turns one formula curve of the 2075 drive into a value. The formula text decides which of up to
 * five address words are read through the CurveReader and how they combine with the scaling words.
 * Every step uses the wrapping 32-bit helpers of one Arithmetic object, whose divisions set a
 * shared flag on a zero divisor. That flag is checked only once the value is complete, so a zero
 * divisor at any step voids the result. The status text builds a fixed-width two-line field from
 * three words read in turn.
 */
#include "korvane/curves/DerivedQuantities.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace korvane {

namespace {

// 32-bit arithmetic as the drive's words are combined: wrapping products, divisions that
// report a zero divisor instead of trapping.
class Arithmetic {
  public:
    // Keeps the low 32 bits: 0x100000005 becomes 5, 0xFFFFFFFF becomes -1.
    static std::int32_t Wrap(std::int64_t value) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    static std::int32_t Mul(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) *
                                         static_cast<std::uint32_t>(b));
    }
    // Negation is done unsigned, so INT32_MIN comes back unchanged instead of overflowing.
    static std::int32_t Abs(std::int32_t a) {
        return a < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)) : a;
    }
    std::int32_t Div(std::int32_t a, std::int32_t b) {
        if (b == 0) {
            divisorZero = true;
            return 0;
        }
        // Dividing in 64 bits makes INT32_MIN / -1 give 2^31, which Wrap turns back into
        // INT32_MIN.
        return Wrap(static_cast<std::int64_t>(a) / b);
    }
    std::int32_t UDiv(std::int32_t a, std::int32_t b) {
        if (b == 0) {
            divisorZero = true;
            return 0;
        }
        // Both operands are taken as unsigned: a = -2, b = 2 gives 0x7FFFFFFF, not -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) /
                                         static_cast<std::uint32_t>(b));
    }
    bool divisorZero = false;
};

constexpr std::int32_t kInvalidInput = 0xFF00;

// The drive shows its words as signed decimals, so the invalid mark may come as -256.
bool IsInvalid(std::int32_t a) {
    return a == kInvalidInput || a == static_cast<std::int16_t>(kInvalidInput);
}

}  // namespace

int ComputeDerivedQuantities(const Tini_struct& curve, bool series207x, const ScalingWords& s,
                             const CurveReader& read, std::int32_t* result) {
    if (!series207x || s.T != 2075)
        return -1;
    const std::string* const addresses[] = {&curve.Address, &curve.Input2, &curve.Input3,
                                            &curve.Input4, &curve.Input5};
    std::int32_t in[5] = {};
    bool ok = true;
    // Each read is called before ok is tested, so a failed read does not skip the later ones; ok
    // ends false if any of them failed.
    auto readInputs = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            ok = read(*addresses[k], &in[k]) == 2 && ok;
    };
    Arithmetic x;
    using A = Arithmetic;
    const std::int32_t &a = in[0], &b = in[1], &c = in[2], &d = in[3], &e = in[4];
    auto current = [&](std::int32_t word) {
        // With S32 = S30 = 1, a word of 2317 gives 2317 * 100 / 1 / 2317 = 100.
        return x.Div(x.Div(A::Mul(A::Mul(s.S32, word), 100), s.S30), 2317);
    };
    auto speed = [&] { return x.Div(x.Div(A::Mul(A::Mul(s.F0, a), 120), s.F2), b); };
    auto power = [&](std::int32_t u1, std::int32_t u2, std::int32_t i) {
        const std::int32_t m = x.UDiv(A::Mul(u1, u2), 327680);
        const std::int32_t p = x.Div(A::Mul(m, current(i)), 1000);
        return A::Abs(x.Div(A::Mul(p, 13856), 10000));
    };
    const std::string& f = curve.Formula;
    std::int32_t value = 0;
    if (f == "funcn") {
        readInputs(0, 2);
        value = speed();
    } else if (f == "funcUM" || f == "funcIM" || f == "funcid") {
        readInputs(0, 1);
        // An invalid first word leaves the value 0 and skips the other reads; the result is then 1
        // when that one read succeeded.
        if (!IsInvalid(a)) {
            // funcid reads only b; funcUM and funcIM read b and c.
            readInputs(1, f == "funcid" ? 2 : 3);
            if (f == "funcUM") {
                value = x.UDiv(A::Mul(b, c), 327680);
            } else if (f == "funcIM") {
                const double magnitude =
                    std::sqrt(static_cast<double>(b) * b + static_cast<double>(c) * c);
                // The magnitude is truncated toward zero, then only its low 32 bits are kept.
                const auto m = static_cast<std::int32_t>(
                    static_cast<std::uint32_t>(static_cast<std::int64_t>(magnitude)));
                value = x.UDiv(x.UDiv(A::Mul(A::Mul(m, s.S32), 1000), s.S30), 2317);
            } else {
                value = A::Mul(x.UDiv(x.UDiv(A::Mul(A::Mul(s.S32, b), 100), s.S30), 2317), 10);
            }
        }
    } else if (f == "funcUDC") {
        readInputs(0, 1);
        // Example: a = 16382 gives 16382000 / 32764 = 500.
        value = x.UDiv(A::Mul(a, 1000), 32764);
    } else if (f == "funciq") {
        readInputs(0, 1);
        value = A::Mul(current(a), 10);
    } else if (f == "funcfr" || f == "funcfs") {
        readInputs(0, 1);
        value = x.Div(A::Mul(A::Mul(s.F0, a), 10), s.F2);
    } else if (f == "funcPW") {
        readInputs(0, 3);
        value = power(a, b, c);
    } else if (f == "funcML") {
        readInputs(0, 5);
        const std::int32_t n = A::Abs(speed());
        const std::int32_t p = power(c, d, e);
        // A zero speed gives 0 here without dividing, so this step sets no flag; speed() itself
        // can still set it through F2 or b.
        value = n == 0 ? 0 : A::Mul(x.Div(A::Mul(p, 955), n), 100);
    } else {
        // An unknown formula leaves *result untouched.
        return -1;
    }
    if (x.divisorZero) {
        *result = 0;
        return -1;
    }
    *result = value;
    // After a failed read the computed value is still stored, but -1 is returned.
    return ok ? 1 : -1;
}

std::string IoStatusText(std::int32_t e, std::int32_t i, std::int32_t o) {
    std::string text = " ISP E012345678   BB  A012345679 \n" + std::string(39, ' ');
    auto bit = [](std::int32_t word, int n) { return (word >> n & 1) != 0; };
    std::string inputs(15, ' ');
    // Status bit 2 of E is shown with the inputs; bits 7 and 5 of E are shown with the outputs.
    inputs[2] = bit(e, 2) ? '0' : '1';
    inputs[14] = bit(i, 1) ? '0' : '1';
    std::string outputs(15, ' ');
    outputs[2] = bit(e, 7) ? '1' : '0';
    outputs[14] = bit(e, 5) ? '1' : '0';
    for (int n = 0; n < 8; ++n) {
        inputs[static_cast<std::size_t>(6 + n)] = bit(i, n) ? '0' : '1';
        outputs[static_cast<std::size_t>(6 + n)] = bit(o, n) ? '1' : '0';
    }
    // Index 37 is column 3 of the second line, so inputs[k] lands in column 3 + k and outputs[k]
    // in column 23 + k.
    text.replace(37, inputs.size(), inputs);
    text.replace(57, outputs.size(), outputs);
    return text.substr(0, 73);
}

std::string ReadIoStatus(const CurveReader& read) {
    std::int32_t e = 0, i = 0, o = 0;
    // The || stops at the first failed read, so words after a failed one are not read.
    if (read("0xE004", &e) != 2 || read("0xE30A", &i) != 2 || read("0x19c", &o) != 2)
        return {};
    return IoStatusText(e, i, o);
}

}  // namespace korvane
