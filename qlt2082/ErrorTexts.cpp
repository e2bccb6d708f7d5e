/*
 * Fills an error template: only the first "%s" and the first "%d" are replaced, and a missing
 * placeholder is skipped.
 */
#include "ErrorTexts.h"

namespace qlt2082 {

std::string FillText(const char* text, const std::string& path, int code) {
    std::string filled = text;
    if (const auto at = filled.find("%s"); at != std::string::npos)
        filled.replace(at, 2, path);
    if (const auto at = filled.find("%d"); at != std::string::npos)
        filled.replace(at, 2, std::to_string(code));
    return filled;
}

}  // namespace qlt2082
