/*
 * Keeps per-source copies of sample fields for the stored-curve walk; out-of-range field numbers
 * read as kNoText and are ignored on write.
 */
#include "pultrix/plot/SourceTexts.h"

#include "pultrix/plot/DrawingRules.h"

namespace pultrix::plot {

namespace {
// Static, so At can return a reference to it for any out-of-range field.
const std::string kNoText;
}

std::string_view FieldOf(const SampleFields& sample, int field) {
    if (field < 0 || field >= kSampleFields)
        return {};
    return sample[static_cast<std::size_t>(field)];
}

void SourceTexts::CopyFrom(const SampleFields& sample, int last) {
    // Fields 0 and 1 are never copied, and fields above `last` keep the text of an earlier sample.
    for (int field = 2; field <= last && field < kSampleFields; ++field)
        current_[static_cast<std::size_t>(field)] =
            WithDecimalComma(std::string(FieldOf(sample, field)));
}

const std::string& SourceTexts::At(const Texts& texts, int field) {
    if (field < 0 || field >= kSampleFields)
        return kNoText;
    return texts[static_cast<std::size_t>(field)];
}

void SourceTexts::Put(Texts& texts, int field, std::string text) {
    if (field >= 0 && field < kSampleFields)
        texts[static_cast<std::size_t>(field)] = std::move(text);
}

}  // namespace pultrix::plot
