/*
 * Reads one counted text list from a device-file line.
 */
#include "pultrix/description/CountedTexts.h"

#include <algorithm>

#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

std::vector<std::string> CountedTexts(std::string_view line) {
    constexpr std::int32_t kMaxTexts = static_cast<std::int32_t>(kDeviceLineLimit) + 1;
    // The count in field 2 is held to 0 through 1000, the line limit plus one; a count of 3 reads
    // fields 3, 4 and 5.
    const std::int32_t count = std::clamp(NumberFromText(CsvField(line, 2)), 0, kMaxTexts);
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i)
        texts.push_back(CsvField(line, i + 2));
    return texts;
}

}  // namespace pultrix
