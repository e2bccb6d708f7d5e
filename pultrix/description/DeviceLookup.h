#pragma once
// One value of a device description file.

#include <string>
#include <string_view>

#include "pultrix/description/LookupContext.h"
#include "pultrix/description/LookupResult.h"

namespace pultrix {

// The device file a lookup reads: 'C' the connected unit of channel 1, 'F' the loaded
// parameter file.
enum class ParameterSource : char { Connected = 'C', File = 'F' };

// Field `n` + 1 of the first row, after the line of the section of `digit` ('1' to '9'), whose
// field `keyField` is `key`; the search runs on past the end of the section. In [SIZES] ('7')
// with n = 1 the type text comes from field 5 under the brand "ZEMA" unless that field is empty.
// Every '.' of the result becomes ','. " " when the section or the key is not found.
//
// The file: while the handshake of channel 2, 3 or 4 runs (PendingCommand 23, 33, 43) that
// channel's device file (resolved to the nearest existing one and written back when its
// selection is automatic), else channel 1's device file for 'C' and the parameter file's first
// data file for 'F'; with a manual selection the first file the user chose. When that file
// cannot be opened: a message box, the channel is reset ('F': none), and the result is "".
LookupResult DeviceValue(LookupContext& context, ParameterSource source, char digit,
                         std::string_view key, int n, int keyField = 1);
// The same as text: the value, " " for none, "" when the file does not open.
std::string DeviceLookup(LookupContext& context, ParameterSource source, char digit,
                         std::string_view key, int n, int keyField = 1);

}  // namespace pultrix
