#pragma once
// Flash's persistent settings and their place in the settings store: the key
// "\Software\Valdrex\Flash\" under the machine-wide root, with the integers "ComPort",
// "BaudRate" and "UnitId" and the strings "FileName" and "Path". Value names match without
// regard to case. The string "KeyFile" names the container key file; it is read, never written.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/Refusal.h"

namespace flash {

inline constexpr const char* kFlashRegistryKey = "\\Software\\Valdrex\\Flash\\";
// The salted hash of the expert menu's default access code.
inline constexpr const char* kDefaultExpertCode =
    "pbkdf2-sha256$20000$5f1c9a2e7b3d4068a1e2c3b4d5f60718$"
    "45afe3a199ae9463a7ce013c1ce7fdec0ef91f294c0610e5ac0de64f93d268eb";
// The key file that ships beside the program.
inline constexpr const char* kDefaultKeyFile = "container.key";

struct FlashSettings {
    std::int32_t UnitId = 1;
    std::int32_t ComPort = 1;
    std::int32_t BaudRate = 9600;
    std::string FileName = "TQ.BIN";
    std::string Path = "H:\\TQ\\PLC\\WORK";
    // The container key file; a name without a folder lies in the program's folder.
    std::string KeyFile = kDefaultKeyFile;
    // The access code of the expert menu as a salted hash (store value "ExpertCode"; read,
    // never written). The default is the hash of the code the drives' service staff know.
    std::string ExpertCode = kDefaultExpertCode;
};

// `id` where the drive can answer to it: 1 to 247 (0 is the broadcast address, which no drive
// answers); one outside is refused with the message that says so.
txt::Refusable<std::int32_t> CheckedUnitId(std::int32_t id);

// Sets the defaults and reads the stored values, creating the key when it is missing. A value
// that is missing keeps its default; so does one stored as the other kind, whose error text is
// added to `problems` for the caller to report. Nothing happens when the key cannot be opened.
FlashSettings LoadFlashSettings(std::vector<std::string>& problems);

// Writes the five values, in the order "ComPort", "BaudRate", "UnitId", "FileName", "Path";
// nothing when the key cannot be opened. A failed write throws the store's error.
void SaveFlashSettings(const FlashSettings& settings);

}  // namespace flash
