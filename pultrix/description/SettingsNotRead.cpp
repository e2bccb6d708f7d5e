/*
 * Builds the message naming an unread settings file's path and the error's reason.
 */
#include "pultrix/description/SettingsNotRead.h"

namespace pultrix {

std::string SettingsNotReadText(const std::string& path, const std::error_code& error) {
    return "Settings not read: cannot read " + path + " (" + error.message() + ")";
}

}  // namespace pultrix
