#include "pultrix/shell/LevelPasswords.h"

#include <optional>
#include <stdexcept>

#include "platform/os/PasswordHash.h"
#include "platform/os/Registry.h"
#include "pultrix/shell/UnitMain.h"

namespace pultrix {

namespace {

// The stored forms of the default passwords "Pivlet" (Advanced) and "Kru" (Expert).
constexpr const char* kDefaultAdvanced =
    "pbkdf2-sha256$100000$a1d3c07e5b9f2846e0c4b7193d5a8f62$"
    "70fbd7bfd5489c666940a46f10e1058cc7144dbd4218be32eb436f32f01f4a05";
constexpr const char* kDefaultExpert =
    "pbkdf2-sha256$100000$5e27b9d4c1f08a3672e9d0b4c5a17f38$"
    "fd2066a815130dbdf45432c7dca46a1129ae7817567a44734305084adcbc8995";

// The stored form for `level`: the setting when there is one, else the default. A value of the
// wrong kind reads as "" and so opens nothing.
std::string StoredForm(int level) {
    os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
    std::optional<std::string> stored;
    if (registry.OpenKeyReadOnly(kRegistryKey)) {
        try {
            stored = registry.FindString(LevelPasswordValueName(level));
        } catch (const std::exception&) {
            stored = "";
        }
    }
    if (stored)
        return *stored;
    return level == 1 ? kDefaultAdvanced : kDefaultExpert;
}

}  // namespace

const char* LevelPasswordValueName(int level) {
    return level == 1 ? "PasswordAdvanced" : "PasswordExpert";
}

bool LevelPasswordMatches(int level, std::string_view typed) {
    if (level != 1 && level != 2)
        return false;
    return os::PasswordMatches(typed, StoredForm(level));
}

void SetLevelPassword(int level, std::string_view password) {
    if (level != 1 && level != 2)
        throw std::invalid_argument("No password belongs to this user level");
    os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kRegistryKey, true))
        throw os::ERegistryException(registry.LastError());
    registry.WriteString(LevelPasswordValueName(level), os::HashPassword(password));
}

}  // namespace pultrix
