#pragma once
// The working texts a walk over the sample lists keeps per source: the current value texts,
// copied from the sample with ',' as decimal separator, and the previous value texts the next
// piece starts from. Both are numbered like a sample's 30 fields and start as "0".

#include <array>
#include <string>
#include <string_view>

#include "pultrix/plot/CurveSources.h"

namespace pultrix::plot {

inline constexpr int kSampleFields = 30;

// Field f of a sample; "" beyond its fields or beyond the 30 a sample holds.
std::string_view FieldOf(const SampleFields& sample, int field);

class SourceTexts {
  public:
    SourceTexts() {
        current_.fill("0");
        previous_.fill("0");
    }
    // Copies fields 2 to `last` of the sample into the current texts.
    void CopyFrom(const SampleFields& sample, int last);
    // "" beyond the 30 fields.
    const std::string& Current(int field) const { return At(current_, field); }
    const std::string& Previous(int field) const { return At(previous_, field); }
    void SetCurrent(int field, std::string text) { Put(current_, field, std::move(text)); }
    void SetPrevious(int field, std::string text) { Put(previous_, field, std::move(text)); }

  private:
    using Texts = std::array<std::string, kSampleFields>;
    static const std::string& At(const Texts& texts, int field);
    static void Put(Texts& texts, int field, std::string text);

    Texts current_;
    Texts previous_;
};

}  // namespace pultrix::plot
