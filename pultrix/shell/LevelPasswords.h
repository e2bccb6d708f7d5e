#pragma once
// The passwords of the Advanced and Expert user levels. Each is a setting of the program in the
// registry key of Pultrix ("PasswordAdvanced", "PasswordExpert"), held only as a salted hash
// (os::PasswordHash); without a stored value the defaults apply ("Pivlet" for Advanced, "Kru"
// for Expert), kept in the code as hashes too. A stored value that is not a well-formed hash
// opens nothing, so a damaged setting never lets a level open without its password.

#include <string>
#include <string_view>

namespace pultrix {

// The registry value that holds the password of `level` (1 Advanced, 2 Expert).
const char* LevelPasswordValueName(int level);
// True when `typed` is the password of `level` (1 or 2); any other level matches nothing.
bool LevelPasswordMatches(int level, std::string_view typed);
// Stores a fresh salted hash of `password` for `level` (1 or 2). Throws std::runtime_error
// (os::ERegistryException) when the setting cannot be written.
void SetLevelPassword(int level, std::string_view password);

}  // namespace pultrix
