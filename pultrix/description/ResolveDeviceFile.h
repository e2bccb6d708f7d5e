#pragma once
// Finds the nearest existing device description file for a drive whose exact file is missing.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace pultrix {

// `path` is an automatic device file name as the handshake builds it: the device name, the
// release letter, the major version, '.', the two-digit minor version, optionally '-' and a
// sub-version "01.05", then ".csv". Tries, in `programDirectory` only, each candidate first with
// '.' and then with 'P' as the separator before the minor version:
//  1. the name, then the sub-version stepped down to .00;
//  2. the same with 'V' as the release letter;
//  3. with release 'V' and no sub-version, the minor version stepped down to 00.
// Returns the full path of the first file that opens, or "" when none does. A version part
// without a separator steps down the number it ends with, keeping its width. Numbers of more
// than five digits are not stepped down. The folder is read once; a number is stepped down
// straight to the next lower one that a file name of the folder ends with.
std::string ResolveDeviceFile(std::string_view path, std::string_view programDirectory);

// What the search found: the full path of the file found; or, when no candidate opens, the first
// candidate the folder holds that a reader refuses (a FIFO, a device, a folder, a file the user
// may not read) with the reason, so that the user learns why no file was taken.
struct DeviceFileSearch {
    std::string found;
    std::string refused;
    std::error_code reason;
};
DeviceFileSearch SearchDeviceFile(std::string_view path, std::string_view programDirectory);

inline constexpr std::string_view kDeviceFileExtension = ".csv";

// The folder a search looks in.
class DeviceFileFolder {
  public:
    virtual ~DeviceFileFolder() = default;
    // The full path of `fileName` when the folder holds it and it opens for reading, else "".
    virtual std::string Open(const std::string& fileName) = 0;
    // The first file Open was asked for that the folder holds but that does not open, with why;
    // nothing when there was none.
    virtual std::optional<std::pair<std::string, std::error_code>> FirstRefused() const {
        return std::nullopt;
    }
    // The numbers below `number` (a version number, VersionNumber() gives its value) worth trying
    // in its place, highest first, each written by PaddedNumber(value, width). Trying every lower
    // number gives the same search result as trying only those that some file name ends with.
    virtual std::vector<std::string> LowerNumbers(const std::string& number, std::size_t width) = 0;
};

// The same search in `folder`.
std::string ResolveDeviceFile(std::string_view path, DeviceFileFolder& folder);

// The value of a version number of one to five digits; nothing for any other text.
std::optional<int> VersionNumber(const std::string& number);
// `value` written with at least `width` digits.
std::string PaddedNumber(int value, std::size_t width);

}  // namespace pultrix
