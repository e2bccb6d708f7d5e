#pragma once
// The texts of the last-error record, in Windows-1252 bytes, exactly as callers show them.
// "%s" is the device path that failed to open, "%d" the system's error code.

#include <string>

namespace qlt2082 {

constexpr const char* kTextPortNotSupported = "COM Port wird nicht unterst\xFCtzter";
constexpr const char* kTextCannotOpen =
    "Keinen Handle fuer Treiber erhalten: %s; Win32-Fehlercode: %d";
constexpr const char* kTextCannotConfigure =
    "Konfiguration Serial Port nicht m\xF6glich; Win32-Fehlercode: %d";
constexpr const char* kTextWriteFailed = "Schreibfehler";
constexpr const char* kTextVersionFailed = "Version ermitteln, Lesefehler";
constexpr const char* kTextBadReply = "Lesefehler";
constexpr const char* kTextNotOpen =
    "Schnittstelle zum QLT2082 nicht g\xF6"
    "ffnet";
constexpr const char* kTextLinkBroken = "Kommunikation mit QLT2082 abgebrochen";

// The text with its first "%s" replaced by `path` and its first "%d" by `code`.
std::string FillText(const char* text, const std::string& path, int code);
inline std::string FillText(const char* text, int code) {
    return FillText(text, "", code);
}

}  // namespace qlt2082
