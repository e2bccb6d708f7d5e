#include "pultrix/description/UnitPrefix.h"

#include "platform/text/NumberText.h"

namespace pultrix {
namespace {

// The power of ten by which a base-unit value is multiplied to give the value in the prefix's
// units; 0 for a prefix without meaning.
int PrefixPower(const std::string& prefix) {
    if (prefix == "\xB5") {
        return 6;
    }
    if (prefix == "m") {
        return 3;
    }
    if (prefix == "k") {
        return -3;
    }
    if (prefix == "M") {
        return -6;
    }
    return 0;
}

// Dividing by the exact power rather than multiplying by its inexact inverse keeps 1500 / 1000
// at exactly 1,5.
std::string ScaledText(const std::string& value, int power) {
    double number = txt::StrToFloat(value);
    if (power > 0) {
        number *= power == 6 ? 1e6 : 1e3;
    } else if (power < 0) {
        number /= power == -6 ? 1e6 : 1e3;
    }
    return txt::FloatToStr(number);
}

}  // namespace

std::string ScaleToUnitPrefix(const std::string& value, const std::string& prefix) {
    return ScaledText(value, PrefixPower(prefix));
}

std::string ScaleFromUnitPrefix(const std::string& value, const std::string& prefix) {
    return ScaledText(value, -PrefixPower(prefix));
}

}  // namespace pultrix
