#pragma once
// The message of a settings file ("settings.set" or one the user opens) that was not read: the
// settings readers read it as a settings file (txt::ReadSettingsLines), so a FIFO, a device, a
// folder or a file larger than any settings file in its place is refused with its reason.

#include <string>
#include <system_error>

namespace pultrix {

// What the user reads when the settings file `path` could not be read for `error`.
std::string SettingsNotReadText(const std::string& path, const std::error_code& error);

}  // namespace pultrix
