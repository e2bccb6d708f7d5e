#pragma once
// Finds the nearest existing device description file for a drive whose exact file is missing.

#include <string>
#include <string_view>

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
// than five digits are not stepped down.
std::string ResolveDeviceFile(std::string_view path, std::string_view programDirectory);

}  // namespace pultrix
