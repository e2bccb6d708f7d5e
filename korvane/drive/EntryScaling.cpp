#include "korvane/drive/EntryScaling.h"

#include <cctype>
#include <cmath>

namespace korvane {

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool Inverse(const CfgEntry& entry) {
    return (entry.flags & cfg::kInverse) != 0;
}

// raw x factor as an exact decimal; nothing without a factor decimal or beyond 64-bit digits.
std::optional<txt::ExactDecimal> ExactPhysical(const CfgEntry& entry, std::int64_t raw) {
    const std::optional<txt::ExactDecimal> factor = FactorDecimal(entry);
    if (!factor)
        return std::nullopt;
    return txt::ExactProduct(*factor, txt::ExactDecimalOf(raw));
}

}  // namespace

std::optional<txt::ExactDecimal> LeadingDecimal(std::string_view text) {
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
    return txt::ParseExactDecimal(text.substr(start, i - start), '.');
}

std::optional<txt::ExactDecimal> FactorDecimal(const CfgEntry& entry) {
    if (!std::isfinite(entry.factor))
        return std::nullopt;
    if (entry.factorDecimal) {
        // The float holds the written factor, rounded or cut to its 24 bits.
        const float written = txt::NearestFloat(*entry.factorDecimal);
        if (written == entry.factor || std::nextafter(written, entry.factor) == entry.factor)
            return entry.factorDecimal;
    }
    return txt::ShortestDecimalOf(entry.factor);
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
    if (factor && raw == std::trunc(raw) && std::fabs(raw) < 1e15) {
        if (Inverse(entry))
            return txt::NearestDouble(*factor) / raw;
        if (const std::optional<txt::ExactDecimal> product =
                ExactPhysical(entry, static_cast<std::int64_t>(raw)))
            return txt::NearestDouble(*product);
    }
    return Inverse(entry) ? entry.factor / raw : raw * entry.factor;
}

float PhysicalValueOfRaw(const CfgEntry& entry, std::int64_t raw) {
    if (Inverse(entry)) {
        if (raw == 0)
            return 0.0f;
        const std::optional<txt::ExactDecimal> factor = FactorDecimal(entry);
        return factor ? static_cast<float>(txt::NearestDouble(*factor) / static_cast<double>(raw))
                      : entry.factor / static_cast<float>(raw);
    }
    if (const std::optional<txt::ExactDecimal> product = ExactPhysical(entry, raw))
        return txt::NearestFloat(*product);
    return static_cast<float>(raw) * entry.factor;
}

}  // namespace korvane
