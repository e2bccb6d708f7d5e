#include "pultrix/description/ResolveDeviceFile.h"

#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "platform/text/ReadableFile.h"

namespace pultrix {

namespace {

constexpr std::string_view kSeparators = ".P";

// What the search takes for a file that opens: a regular file of any size.
constinit const txt::FileKind kAnyDescriptionFile{"description file", txt::kNoSizeBound};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A version part ("ABCP2.23" or the sub-version "-01.05") taken apart at its last '.' or 'P'.
struct VersionPart {
    std::string text;
    std::size_t separator = std::string::npos;
    std::string prefix;  // the characters that are neither digits nor '.' nor 'P'
    std::string major;   // the digits between the previous '.' or 'P' (or the start) and it
    std::string minor;   // the digits after it; without a separator the digits the part ends with

    bool HasSeparator() const { return separator != std::string::npos; }

    // The part with `minor` replaced by `lowered`.
    std::string Rebuilt(const std::string& lowered) const {
        if (HasSeparator())
            return prefix + major + "." + lowered;
        return text.substr(0, text.size() - minor.size()) + lowered;
    }
};

VersionPart Decompose(const std::string& text) {
    VersionPart part;
    part.text = text;
    part.separator = text.find_last_of(kSeparators);
    for (char c : text)
        if (!IsDigit(c) && kSeparators.find(c) == std::string_view::npos)
            part.prefix += c;
    if (part.HasSeparator()) {
        for (std::size_t i = part.separator + 1; i < text.size(); ++i)
            if (IsDigit(text[i]))
                part.minor += text[i];
        const std::size_t previous = part.separator == 0
                                         ? std::string::npos
                                         : text.find_last_of(kSeparators, part.separator - 1);
        const std::size_t start = previous == std::string::npos ? 0 : previous + 1;
        for (std::size_t i = start; i < part.separator; ++i)
            if (IsDigit(text[i]))
                part.major += text[i];
    } else {
        std::size_t start = text.size();
        while (start > 0 && IsDigit(text[start - 1]))
            --start;
        part.minor = text.substr(start);
    }
    return part;
}

}  // namespace

std::optional<int> VersionNumber(const std::string& number) {
    if (number.empty() || number.size() > 5)
        return std::nullopt;
    int value = 0;
    for (char c : number) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string PaddedNumber(int value, std::size_t width) {
    std::string text = txt::IntToStr(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

namespace {

// The width a lowered number is written with: two digits after a separator, else the width of
// the number it replaces.
std::size_t LoweredWidth(const VersionPart& part) {
    return part.HasSeparator() ? 2 : part.minor.size();
}

// Tries candidate names in search order against one folder.
class Search {
  public:
    explicit Search(DeviceFileFolder& folder) : folder_(folder) {}

    // Tries `version` + `sub` with '.' and then 'P' at `separator` of `version`.
    bool Try(std::string version, std::size_t separator, const std::string& sub) {
        if (separator == std::string::npos || separator >= version.size())
            return TryName(version + sub);
        version[separator] = '.';
        if (TryName(version + sub))
            return true;
        version[separator] = 'P';
        return TryName(version + sub);
    }

    // Passes 1 and 2: `version` with the sub-version `sub` as given, then stepped down.
    bool TrySubVersions(const std::string& version, std::size_t separator, const std::string& sub) {
        if (Try(version, separator, sub))
            return true;
        if (sub.empty())
            return false;
        const VersionPart subPart = Decompose(sub);
        for (const std::string& number : LowerNumbers(subPart.minor, LoweredWidth(subPart)))
            if (Try(version, separator, subPart.Rebuilt(number)))
                return true;
        return false;
    }

    std::vector<std::string> LowerNumbers(const std::string& number, std::size_t width) {
        if (!VersionNumber(number))
            return {};
        return folder_.LowerNumbers(number, width);
    }

    const std::string& Found() const { return found_; }

  private:
    bool TryName(const std::string& name) {
        found_ = folder_.Open(name + std::string(kDeviceFileExtension));
        return !found_.empty();
    }

    DeviceFileFolder& folder_;
    std::string found_;
};

// The folder read once: a name is tried only when the folder holds it, and a number is stepped
// down straight to the next one that some file name ends with.
class ListedFolder : public DeviceFileFolder {
  public:
    explicit ListedFolder(std::string_view directory) : directory_(directory) {
        for (std::string& name : txt::NamesInFolder(directory))
            names_.insert(std::move(name));
    }

    std::string Open(const std::string& fileName) override {
        if (!names_.contains(fileName))
            return "";
        const std::string path = txt::JoinPath(directory_, fileName);
        // Any size: a file larger than a description file holds is refused by its reader, which
        // names it.
        const txt::ReadableFile file(txt::FileSystemPath(path), kAnyDescriptionFile);
        if (file)
            return path;
        if (!firstRefused_)
            firstRefused_.emplace(path, file.Error());
        return "";
    }

    std::optional<std::pair<std::string, std::error_code>> FirstRefused() const override {
        return firstRefused_;
    }

    std::vector<std::string> LowerNumbers(const std::string& number, std::size_t width) override {
        const int start = VersionNumber(number).value_or(0);
        std::set<int, std::greater<>> values;
        for (const std::string& name : names_) {
            if (!name.ends_with(kDeviceFileExtension))
                continue;
            const std::size_t stem = name.size() - kDeviceFileExtension.size();
            std::size_t digits = stem;
            while (digits > 0 && IsDigit(name[digits - 1]))
                --digits;
            const std::string ending = name.substr(digits, stem - digits);
            const std::optional<int> value = VersionNumber(ending);
            if (value && *value < start && PaddedNumber(*value, width) == ending)
                values.insert(*value);
        }
        std::vector<std::string> numbers;
        for (int value : values)
            numbers.push_back(PaddedNumber(value, width));
        return numbers;
    }

  private:
    std::string directory_;
    std::set<std::string> names_;
    std::optional<std::pair<std::string, std::error_code>> firstRefused_;
};

}  // namespace

std::string ResolveDeviceFile(std::string_view path, std::string_view programDirectory) {
    return SearchDeviceFile(path, programDirectory).found;
}

DeviceFileSearch SearchDeviceFile(std::string_view path, std::string_view programDirectory) {
    ListedFolder folder(programDirectory);
    DeviceFileSearch search{ResolveDeviceFile(path, folder), {}, {}};
    if (search.found.empty())
        if (const auto refused = folder.FirstRefused())
            std::tie(search.refused, search.reason) = *refused;
    return search;
}

std::string ResolveDeviceFile(std::string_view path, DeviceFileFolder& folder) {
    std::string name = txt::BaseName(path);
    if (name.size() <= 4)
        return "";
    name.resize(name.size() - 4);  // the extension ".csv"

    // The version part before the first '-', the sub-version from it to a second '-'.
    const std::size_t dash = name.find('-');
    std::string version = name.substr(0, dash);
    std::string sub;
    if (dash != std::string::npos)
        sub = name.substr(dash, name.find('-', dash + 1) - dash);

    const VersionPart versionPart = Decompose(version);
    Search search(folder);

    // A name that holds more behind a second '-' is tried as it stands first: the passes below
    // leave that part out, and would pass over the file the drive names for another one.
    if (version + sub != name && search.Try(name, std::string::npos, ""))
        return search.Found();

    // Pass 1: as named. Pass 2: release letter 'V'.
    if (search.TrySubVersions(version, versionPart.separator, sub))
        return search.Found();
    if (version.size() >= 4 && version[3] != 'V') {
        version[3] = 'V';
        if (search.TrySubVersions(version, versionPart.separator, sub))
            return search.Found();
    }

    // Pass 3: release 'V' without the sub-version, the minor version stepped down.
    std::string prefix = versionPart.prefix;
    if (prefix.size() >= 4)
        prefix[3] = 'V';
    else
        prefix += 'V';
    VersionPart released = versionPart;
    released.text = version;
    released.prefix = prefix;
    if (search.Try(version, versionPart.separator, ""))
        return search.Found();
    for (const std::string& number :
         search.LowerNumbers(versionPart.minor, LoweredWidth(versionPart))) {
        const std::string candidate = released.Rebuilt(number);
        const std::size_t separator = versionPart.HasSeparator()
                                          ? released.prefix.size() + released.major.size()
                                          : std::string::npos;
        if (search.Try(candidate, separator, ""))
            return search.Found();
    }
    return "";
}

}  // namespace pultrix
