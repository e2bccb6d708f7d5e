#include "pultrix/recorder/RecordingLoad.h"

#include "platform/text/TextFile.h"
#include "pultrix/recorder/RecordingSave.h"

namespace pultrix {

namespace {

constexpr int kHeadingLines = kUnitCount;

}  // namespace

std::optional<RecordingIdentity> ReadRecordingIdentity(const std::string& path) {
    txt::TextFileReader reader;
    if (!reader.Open(path))
        return std::nullopt;
    RecordingIdentity identity;
    std::string line;
    // A file that ends early reads as empty lines, as the header's missing fields do.
    auto next = [&reader, &line] {
        if (!reader.ReadLine(line))
            line.clear();
    };
    next();
    identity.date = line;
    for (RecordingUnit& unit : identity.units) {
        next();
        unit = {RecordField(line, 2), RecordField(line, 3), RecordField(line, 4),
                RecordField(line, 5)};
    }
    next();
    identity.modules = RecordField(line, 1) == "PEBB1";
    int headingsLeft = kHeadingLines;
    if (identity.modules) {
        for (int k = 0; k < kPowerModuleCount; ++k) {
            if (k > 0)
                next();
            identity.moduleTexts[static_cast<std::size_t>(k)] = {RecordField(line, 2),
                                                                 RecordField(line, 3)};
        }
    } else {
        --headingsLeft;  // line 6 was the first heading line
    }
    for (int i = 0; i < headingsLeft; ++i)
        next();

    bool comment = false;
    bool first = true;
    while (reader.ReadLine(line)) {
        if (!line.empty() && line[0] == '[') {
            comment = line == kCommentSection;
            break;
        }
        const std::string time = RecordField(line, 1);
        if (first)
            identity.startTime = time;
        first = false;
        if (!IsBlankField(time))
            identity.endTime = time;
    }
    while (comment && reader.ReadLine(line))
        identity.comment.push_back(line);
    return identity;
}

std::string LoadedUnitCaption(const RecordingUnit& unit, const std::string& brandKey) {
    if (IsBlankField(unit.typeText))
        return {};
    if (brandKey == "ZEMA" ||
        (unit.typeText.size() >= 3 && unit.typeText.compare(0, 3, unit.deviceName) == 0))
        return unit.typeText;
    return unit.deviceName + unit.typeText;
}

}  // namespace pultrix
