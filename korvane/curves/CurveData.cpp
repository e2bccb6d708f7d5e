/*
 * Cuts definition texts to their record widths and builds definitions from stored field lists. It
 * also converts sample values between int bits and float, keeps the curves of the diagrams and the
 * quantity list, and derives each curve's drawing values from its limit texts. CurveSetup numbers
 * curves across all diagrams in order and caps them at six in total. AddCurve and AddQuantity cut
 * the texts before storing them, and AddQuantity keeps the empty entry last. LimitValue and
 * ClampToInt turn limit texts that are not numbers or are out of range into 0 or a clamped int
 * before any scale, middle or label is formed.
 */
#include "korvane/curves/CurveData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace korvane {

std::string FitField(std::string text, std::size_t width) {
    // Width 0 leaves the text as it is; width 20 keeps 19 characters, so a 25-character designator
    // becomes 19.
    if (width > 0 && text.size() > width - 1)
        text.resize(width - 1);
    return text;
}

bool FitsCurveFields(const std::string& text) {
    return text.find_first_of("|;\r\n") == std::string::npos;
}

void FitFields(Tini_struct& d) {
    d.Designator = FitField(d.Designator, 20);
    d.Address = FitField(d.Address, 10);
    d.DisplayFactor = FitField(d.DisplayFactor, 10);
    d.Input2 = FitField(d.Input2, 10);
    d.Input3 = FitField(d.Input3, 10);
    d.Input4 = FitField(d.Input4, 10);
    d.Input5 = FitField(d.Input5, 10);
    d.Formula = FitField(d.Formula, 20);
    d.Unit = FitField(d.Unit, 20);
    d.MinText = FitField(d.MinText, 20);
    d.MaxText = FitField(d.MaxText, 20);
}

Tini_struct DefinitionFromFields(const std::vector<std::string>& fields, LimitFilter limit) {
    // Fields beyond the list read as empty: with five fields, formula, display factor and inputs 2
    // to 5 stay empty.
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    Tini_struct d;
    d.Designator = field(0);
    d.Address = field(1);
    d.Unit = field(2);
    // The filter sees the address already read, and its result is still cut to 20 by FitFields
    // below.
    d.MinText = limit ? limit(field(3), d.Address) : field(3);
    d.MaxText = limit ? limit(field(4), d.Address) : field(4);
    d.Formula = field(5);
    d.DisplayFactor = field(6);
    d.Input2 = field(7);
    d.Input3 = field(8);
    d.Input4 = field(9);
    d.Input5 = field(10);
    FitFields(d);
    return d;
}

float ValueAsFloat(std::int32_t bits) {
    float value;
    // Copies the bit pattern unchanged, so FloatBits(ValueAsFloat(b)) gives back b.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t FloatBits(float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

int CurveSetup::CurveCount() const {
    int count = 0;
    for (const DiagramCurves& d : Diagrams)
        count += d.CurveCount;
    return count;
}

const CurveSlot* CurveSetup::Curve(int global) const {
    for (const DiagramCurves& d : Diagrams) {
        // Diagrams of 2 and 3 curves with global 3: after the first, global is 1, giving Slots[1]
        // of the second; a negative index ends at the first diagram with null.
        if (global < d.CurveCount)
            return global >= 0 ? &d.Slots[static_cast<std::size_t>(global)] : nullptr;
        global -= d.CurveCount;
    }
    // An index at or past the total reaches here.
    return nullptr;
}

CurveSlot* CurveSetup::Curve(int global) {
    return const_cast<CurveSlot*>(static_cast<const CurveSetup*>(this)->Curve(global));
}

bool CurveSetup::AddCurve(int d, const Tini_struct& definition) {
    // The cap counts all diagrams: with 4 curves in one and 2 in another, every further AddCurve
    // fails.
    if (d < 0 || d >= DiagramCount() || CurveCount() >= kMaxCurves)
        return false;
    DiagramCurves& diagram = Diagrams[static_cast<std::size_t>(d)];
    if (diagram.CurveCount >= kMaxCurves)
        return false;
    CurveSlot slot;
    // Copies only the definition, so CurveScale, CurveMid and CurveColour keep 0, 0 and 1.
    static_cast<Tini_struct&>(slot) = definition;
    FitFields(slot);
    diagram.Slots[static_cast<std::size_t>(diagram.CurveCount++)] = slot;
    return true;
}

void CurveSetup::AddQuantity(const Tini_struct& definition) {
    // Brings back the empty end entry if the list was emptied, so end() - 1 below stays valid.
    if (QuantityList.empty())
        QuantityList.push_back({});
    Tini_struct fitted = definition;
    FitFields(fitted);
    // [A, empty] becomes [A, B, empty].
    QuantityList.insert(QuantityList.end() - 1, fitted);
}

int CurveSetup::FindQuantity(const std::string& designator) const {
    // The first match wins, so with duplicate designators the earliest index comes back.
    for (std::size_t i = 0; i < QuantityList.size(); ++i)
        if (QuantityList[i].Designator == designator)
            return static_cast<int>(i);
    return -1;
}

double LimitValue(const std::string& text) {
    double value = 0.0;
    // Reads a leading number: "12.5 bar" gives 12.5, "abc" gives 0, and an infinite or NaN reading
    // gives 0.
    if (std::sscanf(text.c_str(), "%lf", &value) != 1 || !std::isfinite(value))
        return 0.0;
    return value;
}

int ClampToInt(double value) {
    if (std::isnan(value))
        return 0;
    // INT_MAX and INT_MIN are exact doubles, so these bounds are exact; values between them
    // truncate toward zero, so -3.7 becomes -3.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double ComputeCurveScale(const Tini_struct& curve, int height) {
    const double span = LimitValue(curve.MaxText) - LimitValue(curve.MinText);
    // Limits "0" and "100" with height 200 give scale 2.0; equal limits give 0.
    if (span == 0.0 || !std::isfinite(span))
        return 0.0;
    const double scale = height / span;
    // A tiny span can overflow the quotient to infinity; 0 then.
    return std::isfinite(scale) ? scale : 0.0;
}

int ComputeCurveMid(const Tini_struct& curve) {
    // Limits -10 and 5 give -2.5, which becomes -2.
    return ClampToInt((LimitValue(curve.MinText) + LimitValue(curve.MaxText)) * 0.5);
}

int LimitLabel(const std::string& limit, const std::string& displayFactor) {
    double factor = LimitValue(displayFactor);
    // A factor that is 0, negative, not a number or NaN counts as 1.
    if (!(factor > 0.0))
        factor = 1.0;
    // Only the integer part counts: limit "12.9" with factor 0.5 gives 12 * 0.5 = 6.
    const long integer = std::strtol(limit.c_str(), nullptr, 10);
    return ClampToInt(static_cast<double>(integer) * factor);
}

}  // namespace korvane
