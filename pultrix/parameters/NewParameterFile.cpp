/*
 * Reads what the new-parameter-file wizard offers from a device description file: the rated
 * current and power of each drive size, and the file type and software version taken from the
 * file's name. ListDriveSizes skips two lines, finds "[SIZES]", keeps the rows that Listed accepts
 * and turns their ratings into plain number texts with RatingToNumberText. It stops at the first
 * rating that is refused.
 */
#include "pultrix/parameters/NewParameterFile.h"

#include <array>
#include <string_view>

#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

constexpr std::string_view kSizes = "[SIZES]";
constexpr std::string_view kSizesEnd = "[SIZES]END";
constexpr std::array<std::string_view, 4> kSharedTypes = {"HWT", "LNP", "GXR", "TZV"};

// Under "ZEMA" every type passes. Otherwise a row passes when it matches the file's own type or
// one of the shared types.
bool Listed(const std::string& typeCode, const std::string& fileType, bool allTypes) {
    if (allTypes || typeCode == fileType)
        return true;
    for (std::string_view shared : kSharedTypes)
        if (typeCode == shared)
            return true;
    return false;
}

}  // namespace

txt::Refusable<std::string> RatingToNumberText(const std::string& rating) {
    // find_first_not_of returns npos for an empty text as well as an all-blank one, so both give
    // "0".
    if (rating.find_first_not_of(' ') == std::string::npos)
        return std::string("0");
    double multiplier = 1;
    std::string kept;
    // Trace of "1_5kW": '1' is kept, '_' becomes ',', '5' is kept, 'k' sets 1000 and 'W' is
    // dropped, which leaves "1,5" times 1000. Any other letter is kept and makes the parse fail.
    for (char c : rating) {
        if (c == 'M')
            multiplier = 1000000;
        else if (c == 'K' || c == 'k')
            multiplier = 1000;
        else if (c == '_' || c == '.')
            kept += ',';
        else if (c != 'W' && c != 'w' && c != 'A' && c != ' ')
            kept += c;
    }
    const std::optional<double> value = txt::TryStrToFloat(kept);
    if (!value)
        return txt::Refusal{"'" + rating + "' is not a valid floating point value"};
    return txt::FloatToStr(*value * multiplier);
}

std::string DescriptionFileType(const std::string& path) {
    return txt::BaseName(path).substr(0, 3);
}

bool IsGeneralDescription(const std::string& path) {
    return txt::BaseName(path) == kGeneralFileName;
}

// Trace of "ABC10P05.csv": size 12, end 8, and substr(3, 5) gives "10P05". For "ab.csv", end 2 is
// under 5, so the result is "ab"; a name under four characters gives "".
std::string VersionFromDescriptionPath(const std::string& path) {
    constexpr std::size_t kExtension = 4;  // ".csv"
    constexpr std::size_t kVersion = 5;
    const std::string name = txt::BaseName(path);
    if (name.size() < kExtension)
        return "";
    const std::size_t end = name.size() - kExtension;
    return end < kVersion ? name.substr(0, end) : name.substr(end - kVersion, kVersion);
}

DriveSizeList ListDriveSizes(const std::string& path, const std::string& brandKey) {
    txt::TextFileReader reader(kDescriptionFiles, kDeviceLineLimit);
    if (!reader.Open(path))
        return {};
    const bool allTypes = brandKey == "ZEMA";
    const int typeField = allTypes ? 5 : 2;
    const std::string fileType = DescriptionFileType(path);

    std::string line;
    for (int skipped = 0; skipped < 2 && reader.ReadLine(line); ++skipped) {
    }
    bool inSection = false;
    // If the file has no "[SIZES]" line, inSection stays false and the list comes back empty with
    // no refusal.
    while (!inSection && reader.ReadLine(line))
        inSection = CsvField(line, 1) == kSizes;
    DriveSizeList list;
    while (inSection && reader.ReadLine(line) && CsvField(line, 1) != kSizesEnd) {
        const std::string typeText = CsvField(line, typeField);
        // A row whose type field is a single blank is passed over. Only the first three characters
        // of the type are compared.
        if (typeText == " " || !Listed(typeText.substr(0, 3), fileType, allTypes))
            continue;
        const txt::Refusable<std::string> current = RatingToNumberText(CsvField(line, 3));
        const txt::Refusable<std::string> power = RatingToNumberText(CsvField(line, 4));
        if (!current || !power) {
            // If current was refused, its reason is named; only when current succeeded is power's
            // reason used. A refused current therefore wins over a refused power.
            list.refusal = (current ? power : current).Why().reason + " (size " + typeText + ")";
            break;
        }
        list.sizes.push_back(DriveSize{typeText, *current, *power});
    }
    return list;
}

}  // namespace pultrix
