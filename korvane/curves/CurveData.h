#pragma once
// The curve recorder's data: the quantity definitions, the curves of the diagrams, the time base
// and the samples. Text fields keep the widths of the old records: a text longer than its field
// is cut to the field's width less one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

inline constexpr int kMaxDiagrams = 5;
inline constexpr int kMaxCurves = 6;

// One quantity definition (and one curve's definition): the eleven texts.
struct Tini_struct {
    std::string Designator;     // 20
    std::string Address;        // 10
    std::string DisplayFactor;  // 10
    std::string Input2;         // 10
    std::string Input3;         // 10
    std::string Input4;         // 10
    std::string Input5;         // 10
    std::string Formula;        // 20
    std::string Unit;           // 20
    std::string MinText;        // 20
    std::string MaxText;        // 20
    bool operator==(const Tini_struct&) const = default;
};

// Cuts every field to its width.
void FitFields(Tini_struct& definition);
// `text` cut to a field of `width` characters (width - 1 characters and the terminator).
std::string FitField(std::string text, std::size_t width);
// Whether a text of a quantity or curve reads back from the files it is saved in: it holds no
// '|' (the field separator of curve files), no ';' (that of the curve settings) and no line
// break.
bool FitsCurveFields(const std::string& text);

// Re-formats a limit text for the quantity at `address`.
using LimitFilter = std::string (*)(const std::string& text, const std::string& address);
// A definition from its fields in the stored order: designator, address, unit, lower and upper
// limit, formula, display factor, inputs 2 to 5; missing fields stay empty. `limit`, when given,
// re-formats both limits before the fields are cut to their widths.
Tini_struct DefinitionFromFields(const std::vector<std::string>& fields,
                                 LimitFilter limit = nullptr);

// A curve of a diagram: its definition and what is computed before drawing.
struct CurveSlot : Tini_struct {
    double CurveScale = 0.0;
    int CurveMid = 0;
    int CurveColour = 1;
};

struct DiagramCurves {
    int CurveCount = 0;
    std::array<CurveSlot, kMaxCurves> Slots{};
};

// One sample: seconds since the start of the pass and the six values in curve order (a signed
// integer on 207x, the bit pattern of a float on 208x).
struct nPktStruct {
    float Time = 0.0f;
    std::array<std::int32_t, kMaxCurves> Value{};
};

float ValueAsFloat(std::int32_t bits);
std::int32_t FloatBits(float value);

// Everything the settings section and a curve file describe.
struct CurveSetup {
    // The definitions; the last entry is always the empty one.
    std::vector<Tini_struct> QuantityList{Tini_struct{}};
    std::vector<DiagramCurves> Diagrams;  // at most kMaxDiagrams
    float Messdauer = 2.5f;               // seconds
    std::uint32_t Messintervall = 10;     // ms

    int DiagramCount() const { return static_cast<int>(Diagrams.size()); }
    // Curves over all diagrams.
    int CurveCount() const;
    // Curve `global` (0 to 5) over all diagrams in order, or null.
    const CurveSlot* Curve(int global) const;
    CurveSlot* Curve(int global);
    // Adds a curve to diagram `d` unless the diagram or the six-curve total is full: false then.
    bool AddCurve(int d, const Tini_struct& definition);
    // Inserts a definition in front of the empty end entry.
    void AddQuantity(const Tini_struct& definition);
    int FindQuantity(const std::string& designator) const;
};

// The scale of a curve for a plot of `height` pixels: height / (max - min) with the limits read
// as numbers; 0 when they are equal or not numbers, so the curve lies on the middle line.
double ComputeCurveScale(const Tini_struct& curve, int height);
// The integer part of (min + max) / 2 of the limits, clamped to the int range.
int ComputeCurveMid(const Tini_struct& curve);
// The leading number of a limit text as "%f" reads it; 0 without one.
double LimitValue(const std::string& text);
// The integer part of a text's leading integer times the display factor (1 unless above 0).
int LimitLabel(const std::string& limit, const std::string& displayFactor);
// The integer part of a double, clamped to the int range (0 for NaN).
int ClampToInt(double value);

}  // namespace korvane
