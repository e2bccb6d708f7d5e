#include "korvane/drive/EntryScaling.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace korvane {

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool Inverse(const CfgEntry& entry) {
    return (entry.flags & cfg::kInverse) != 0;
}

bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The decimal a factor float stands for: the written one when the float holds it (rounded or
// cut to its 24 bits), else the float's shortest decimal.
std::optional<txt::ExactDecimal> DecimalOfFactor(float factor,
                                                 const std::optional<txt::ExactDecimal>& written) {
    if (!std::isfinite(factor))
        return std::nullopt;
    if (written) {
        const float nearest = txt::NearestFloat(*written);
        if (nearest == factor || std::nextafter(nearest, factor) == factor)
            return written;
    }
    return txt::ShortestDecimalOf(factor);
}

}  // namespace

std::optional<txt::ExactDecimal> LeadingDecimal(std::string_view text) {
    const std::optional<txt::DecimalReading> reading = LeadingDecimalReading(text);
    if (!reading || reading->beyond)
        return std::nullopt;
    return reading->value;
}

std::optional<txt::DecimalReading> LeadingDecimalReading(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // The reader's hexadecimal form would give another number than its digits say.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return std::nullopt;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return txt::ReadDecimal(text.substr(start, i - start), '.');
}

std::optional<txt::ExactDecimal> FactorDecimal(const CfgEntry& entry) {
    if (entry.factorDecimal && SameFloat(entry.factorDecimalOf, entry.factor))
        return entry.factorDecimal;
    return DecimalOfFactor(entry.factor, entry.factorDecimal);
}

void ResolveFactorDecimal(CfgEntry& entry) {
    entry.factorDecimal = DecimalOfFactor(entry.factor, entry.factorDecimal);
    entry.factorDecimalOf = entry.factor;
}

std::optional<txt::ExactDecimal> TypedDecimal(const TypedNumber& number, char type) {
    if (type == 'b')
        return txt::ExactDecimalOf(number.AsByte());
    if (type == 'g')
        return txt::ExactDecimalOf(number.AsInt());
    return txt::ShortestDecimalOf(number.AsFloat());
}

std::optional<std::int64_t> ScaledToRaw(const txt::ExactDecimal& value,
                                        const txt::ExactDecimal& factor, bool inverse) {
    return inverse ? txt::TruncatedQuotient(factor, value) : txt::TruncatedQuotient(value, factor);
}

std::optional<std::int64_t> RawOfPhysical(const CfgEntry& entry, const txt::ExactDecimal& value) {
    const std::optional<txt::ExactDecimal> factor = FactorDecimal(entry);
    if (!factor)
        return std::nullopt;
    return ScaledToRaw(value, *factor, Inverse(entry));
}

double PhysicalOfRaw(const CfgEntry& entry, double raw) {
    if (Inverse(entry) && raw == 0.0)
        return 0.0;
    const std::optional<txt::ExactDecimal> factor = FactorDecimal(entry);
    // Raw values and raw limits are whole numbers; anything else is scaled as the float is kept.
    if (factor && raw == std::trunc(raw) && std::fabs(raw) < 9e18) {
        const txt::ExactDecimal whole{static_cast<std::int64_t>(raw), 0};
        return Inverse(entry) ? txt::NearestDoubleOfQuotient(*factor, whole)
                              : txt::NearestDoubleOfProduct(*factor, whole);
    }
    return Inverse(entry) ? entry.factor / raw : raw * entry.factor;
}

float PhysicalValueOfRaw(const CfgEntry& entry, std::int64_t raw) {
    if (Inverse(entry) && raw == 0)
        return 0.0f;
    const std::optional<txt::ExactDecimal> factor = FactorDecimal(entry);
    if (!factor)
        return Inverse(entry) ? entry.factor / static_cast<float>(raw)
                              : static_cast<float>(raw) * entry.factor;
    const txt::ExactDecimal whole{raw, 0};
    return Inverse(entry) ? txt::NearestFloatOfQuotient(*factor, whole)
                          : txt::NearestFloatOfProduct(*factor, whole);
}

}  // namespace korvane
