/*
 * Handles the "--set-password" command-line option before the program starts. Any other first
 * argument returns no value. Otherwise the level name is checked, and one line is read from `in`
 * with echo switched off on inputFd. A trailing CR is dropped, and the line is converted from
 * UTF-8 and stored for level 1 or 2; each outcome is reported on `err` and returned as the exit
 * status.
 */
#include "pultrix/shell/PasswordOption.h"

#include <exception>
#include <istream>
#include <ostream>
#include <string>

#include "platform/os/TerminalEcho.h"
#include "platform/text/Windows1252.h"
#include "pultrix/shell/LevelPasswords.h"

namespace pultrix {

namespace {

constexpr const char* kOption = "--set-password";
constexpr const char* kUsage =
    "Usage: pultrix --set-password advanced|expert\n"
    "The new password is read from standard input.\n";

}  // namespace

std::optional<int> RunPasswordOption(int argc, char** argv, std::istream& in, std::ostream& err,
                                     int inputFd) {
    if (argc < 2 || std::string(argv[1]) != kOption)
        return std::nullopt;
    // Exactly three arguments are needed. Any other count gives an empty name, which maps to level
    // 0 and the usage text with status 2.
    const std::string levelName = argc == 3 ? argv[2] : "";
    const int level = levelName == "advanced" ? 1 : levelName == "expert" ? 2 : 0;
    if (level == 0) {
        err << kUsage;
        return 2;
    }
    std::string line;
    {
        // The guard is scoped so that echo is restored before any result message is written. The
        // prompt and the closing newline appear only while the guard reports itself active.
        os::EchoOff echoOff(inputFd);
        if (echoOff.Active())
            err << "New " << levelName << " password: " << std::flush;
        std::getline(in, line);
        if (echoOff.Active())
            err << "\n";
    }
    // A line ended by CR LF keeps its CR after getline: "abc\r" is stored as "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty()) {
        err << "No password given: the " << levelName << " password is unchanged.\n";
        return 1;
    }
    // A failed conversion or store ends with status 1 and the exception's text.
    try {
        SetLevelPassword(level, txt::Utf8ToAnsi(line));
    } catch (const std::exception& error) {
        err << "The " << levelName << " password could not be stored: " << error.what() << "\n";
        return 1;
    }
    err << "The " << levelName << " password is set.\n";
    return 0;
}

}  // namespace pultrix
