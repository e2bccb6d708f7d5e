// The nearest-version resolver of device files:
// - for a name of the standard form (a device name of three characters, the release letter, the
//   major version, '.' or 'P', two minor digits, and a sub-version "-HH.LL" or none), it finds
//   what a search written here from the order of the candidates finds: as named, then with the
//   release letter 'V', each with the sub-version stepped down to .00, and then with 'V' and no
//   sub-version, the minor version stepped down to 00; each candidate with '.' and then with 'P'
//   before the minor version; for a name whose version part is letters and the number it ends
//   with (no separator, no sub-version), that number of up to five digits stepped down to 0,
//   keeping its width;
// - the search in a folder read once, which steps a number down straight to the next one a file
//   name ends with, finds what the plain search finds that tries every lower number in turn;
// - what it finds is a file of the folder, and a name the folder holds is found as itself.
//
// The input: the device file name the handshake built, then the names of the folder's files, one
// a line.

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Paths.h"
#include "pultrix/description/ResolveDeviceFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The folder's names, each number stepped down through every lower value.
class EveryNumberFolder : public pultrix::DeviceFileFolder {
  public:
    EveryNumberFolder(const std::set<std::string>& names, std::string directory)
        : names_(names), directory_(std::move(directory)) {}

    std::string Open(const std::string& fileName) override {
        return names_.contains(fileName) ? txt::JoinPath(directory_, fileName) : "";
    }
    // Every number below `number` (one to five digits; none for another text), highest first,
    // written with at least `width` digits.
    std::vector<std::string> LowerNumbers(const std::string& number, std::size_t width) override {
        std::vector<std::string> numbers;
        if (number.size() > 5 || !IsDigits(number))
            return numbers;
        for (int value = std::stoi(number) - 1; value >= 0; --value) {
            const std::string digits = std::to_string(value);
            numbers.push_back(std::string(width - std::min(width, digits.size()), '0') + digits);
        }
        return numbers;
    }

  private:
    const std::set<std::string>& names_;
    std::string directory_;
};

// A number of two digits, less one.
std::string Lower(const std::string& digits) {
    const int value = (digits[0] - '0') * 10 + (digits[1] - '0') - 1;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// The file the search finds for a name of the standard form among `names`: "" when none of the
// candidates is there; nothing for a name of another form.
std::optional<std::string> NearestOfStandardName(const std::string& name,
                                                 const std::set<std::string>& names) {
    // Device name, release letter, major digits, separator, two minor digits, sub-version.
    static const std::string kNotInDeviceName = "0123456789P.-";
    const std::size_t dash = name.find('-');
    const std::string version = name.substr(0, std::min(dash, name.size() - 4));
    const std::string sub =
        dash == std::string::npos ? "" : name.substr(dash, name.size() - 4 - dash);
    if (!name.ends_with(".csv") || version.size() < 8 ||
        version.substr(0, 3).find_first_of(kNotInDeviceName) != std::string::npos ||
        std::string("VPBA").find(version[3]) == std::string::npos ||
        !IsDigits(version.substr(4, version.size() - 7)) ||
        (version[version.size() - 3] != '.' && version[version.size() - 3] != 'P') ||
        !IsDigits(version.substr(version.size() - 2)) ||
        (!sub.empty() && (sub.size() != 6 || !IsDigits(sub.substr(1, 2)) || sub[3] != '.' ||
                          !IsDigits(sub.substr(4)))))
        return std::nullopt;
    const std::string device = version.substr(0, 3);
    const std::string major = version.substr(4, version.size() - 7);
    const auto found = [&](char release, const std::string& minor, const std::string& subVersion) {
        for (const char separator : {'.', 'P'}) {
            const std::string candidate =
                device + release + major + separator + minor + subVersion + ".csv";
            if (names.contains(candidate))
                return candidate;
        }
        return std::string();
    };
    const std::string minor = version.substr(version.size() - 2);
    for (const char release : {version[3], 'V'}) {
        std::string subVersion = sub;
        std::string candidate = found(release, minor, subVersion);
        while (candidate.empty() && !subVersion.empty() && subVersion.substr(4) != "00") {
            subVersion = subVersion.substr(0, 4) + Lower(subVersion.substr(4));
            candidate = found(release, minor, subVersion);
        }
        if (!candidate.empty())
            return candidate;
    }
    for (std::string stepped = minor;; stepped = Lower(stepped)) {
        const std::string candidate = found('V', stepped, "");
        if (!candidate.empty() || stepped == "00")
            return candidate;
    }
}

// The file the search finds for a name whose version part has no separator: four or more letters
// (none of them 'P', which would separate) and the number it ends with, one or more digits,
// without a sub-version. The name, then with the release letter 'V', then with 'V' and the number
// stepped down to 0, written with the number's width (at least), where the number has at most
// five digits; "" when none of them is there; nothing for a name of another form.
std::optional<std::string> NearestOfNumberedName(const std::string& name,
                                                 const std::set<std::string>& names) {
    if (!name.ends_with(".csv"))
        return std::nullopt;
    const std::string version = name.substr(0, name.size() - 4);
    const std::size_t digits = version.find_first_of("0123456789");
    const std::string letters = version.substr(0, digits);
    if (digits == std::string::npos || letters.size() < 4 || !IsDigits(version.substr(digits)) ||
        !std::all_of(letters.begin(), letters.end(), [](char c) {
            return c != 'P' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        }))
        return std::nullopt;
    const std::string number = version.substr(digits);
    std::string released = letters;
    released[3] = 'V';
    std::vector<std::string> candidates = {version, released + number};
    if (number.size() <= 5)
        for (int value = std::stoi(number) - 1; value >= 0; --value) {
            const std::string lower = std::to_string(value);
            candidates.push_back(
                released + std::string(number.size() - std::min(number.size(), lower.size()), '0') +
                lower);
        }
    for (const std::string& candidate : candidates)
        if (names.contains(candidate + ".csv"))
            return candidate + ".csv";
    return std::string();
}

bool UsableName(std::string_view name) {
    return !name.empty() && name.size() < 200 && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0\r", 3)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::string wanted(input.Part('\n'));
    const std::filesystem::path folder = fuzz::ScratchFolder() / "devices";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::set<std::string> names;
    while (!input.Empty() && names.size() < 32) {
        const std::string_view name = input.Part('\n');
        if (UsableName(name) && names.insert(std::string(name)).second)
            // Named as the program names files: its Windows-1252 text in the file system's form.
            std::ofstream(txt::FileSystemPath((folder / std::string(name)).string()))
                << "[VERSION]\r\n";
    }
    const std::string directory = folder.string();
    const std::string path = txt::JoinPath(directory, wanted);

    const std::string found = pultrix::ResolveDeviceFile(path, directory);
    EveryNumberFolder everyNumber(names, directory);
    const std::string plain = pultrix::ResolveDeviceFile(path, everyNumber);
    FUZZ_CHECK(found == plain,
               "the folder read once finds '" + found + "', every number finds '" + plain + "'");
    if (!found.empty())
        FUZZ_CHECK(names.contains(txt::BaseName(found)), "found a file the folder lacks: " + found);
    const std::string base = txt::BaseName(path);
    std::optional<std::string> nearest = NearestOfStandardName(base, names);
    if (!nearest)
        nearest = NearestOfNumberedName(base, names);
    if (nearest)
        FUZZ_CHECK(
            found == (nearest->empty() ? "" : txt::JoinPath(directory, *nearest)),
            "'" + found + "' was found for " + base + ", the nearest file is '" + *nearest + "'");
    if (base.size() > 4 && base.ends_with(".csv") && names.contains(base))
        FUZZ_CHECK(found == path, "the named file is in the folder, but '" + found + "' was found");
    return 0;
}
