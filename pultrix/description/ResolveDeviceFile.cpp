#include "pultrix/description/ResolveDeviceFile.h"

#include <optional>

#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"

namespace pultrix {

namespace {

constexpr std::string_view kSeparators = ".P";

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

// `number` − 1 with at least `width` digits; nothing when it cannot be lowered (zero, empty,
// or too long to be a version number).
std::optional<std::string> Lowered(const std::string& number, std::size_t width) {
    if (number.empty() || number.size() > 5)
        return std::nullopt;
    int value = 0;
    for (char c : number) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value == 0)
        return std::nullopt;
    std::string text = txt::IntToStr(value - 1);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// The width a lowered number is written with: two digits after a separator, else the width of
// the number it replaces.
std::size_t LoweredWidth(const VersionPart& part) {
    return part.HasSeparator() ? 2 : part.minor.size();
}

class Search {
  public:
    explicit Search(std::string_view directory) : directory_(directory) {}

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
        std::string number = subPart.minor;
        while (const auto lowered = Lowered(number, LoweredWidth(subPart))) {
            number = *lowered;
            if (Try(version, separator, subPart.Rebuilt(number)))
                return true;
        }
        return false;
    }

    const std::string& Found() const { return found_; }

  private:
    bool TryName(const std::string& name) {
        const std::string candidate = txt::JoinPath(directory_, name + ".csv");
        if (!txt::CanOpenForReading(candidate))
            return false;
        found_ = candidate;
        return true;
    }

    std::string directory_;
    std::string found_;
};

}  // namespace

std::string ResolveDeviceFile(std::string_view path, std::string_view programDirectory) {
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
    Search search(programDirectory);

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
    std::string number = versionPart.minor;
    while (const auto lowered = Lowered(number, LoweredWidth(versionPart))) {
        number = *lowered;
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
