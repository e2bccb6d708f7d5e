#include "pultrix/recorder/RecordingLoad.h"

#include "pultrix/recorder/RecordingSave.h"
#include "pultrix/recorder/RecordingText.h"

namespace pultrix {

namespace {

constexpr int kHeadingLines = kUnitCount;

}  // namespace

RecordingIdentity RecordingIdentityOf(std::string_view text) {
    RecordingIdentity identity;
    LineWalk walk(text);
    // A file that ends early reads as empty lines, as the header's missing fields do.
    std::string_view line = walk.NextOrEmpty();
    identity.date = line;
    for (RecordingUnit& unit : identity.units) {
        line = walk.NextOrEmpty();
        unit = {RecordField(line, 2), RecordField(line, 3), RecordField(line, 4),
                RecordField(line, 5)};
    }
    line = walk.NextOrEmpty();
    identity.modules = RecordFieldView(line, 1) == "PEBB1";
    int headingsLeft = kHeadingLines;
    if (identity.modules) {
        for (int k = 0; k < kPowerModuleCount; ++k) {
            if (k > 0)
                line = walk.NextOrEmpty();
            identity.moduleTexts[static_cast<std::size_t>(k)] = {RecordField(line, 2),
                                                                 RecordField(line, 3)};
        }
    } else {
        --headingsLeft;  // line 6 was the first heading line
    }
    for (int i = 0; i < headingsLeft; ++i)
        walk.NextOrEmpty();

    bool first = true;
    std::string_view lastTime;
    bool dataEnded = false;
    while (walk.Next(line)) {
        if (!line.empty() && line[0] == '[') {
            dataEnded = true;
            break;
        }
        const std::string_view time = RecordFieldView(line, 1);
        if (first)
            identity.startTime = RecordField(line, 1);
        first = false;
        if (time.find_first_not_of(' ') != std::string_view::npos)
            lastTime = time;
    }
    identity.endTime = lastTime;
    // The data end at the first line that begins with '['; the comment is every line after the
    // comment section's own line, which Save puts after all lines it copies, whatever they hold.
    bool comment = dataEnded && line == kCommentSection;
    while (dataEnded && !comment && walk.Next(line))
        comment = line == kCommentSection;
    while (comment && walk.Next(line))
        identity.comment.emplace_back(line);
    return identity;
}

std::optional<RecordingIdentity> ReadRecordingIdentity(const std::string& path) {
    FileBytes bytes;
    if (bytes.Read(path) != FileBytes::Status::Read)
        return std::nullopt;
    return RecordingIdentityOf(bytes.Text());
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
