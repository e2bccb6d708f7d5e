#pragma once
// The administrator's way to set a user-level password:
//
//     pultrix --set-password advanced|expert
//
// reads the new password as one line from standard input (not echoed on a terminal; Windows-1252
// text is what the dialog compares, so the UTF-8 input is converted) and stores its salted hash
// in the settings. The password never appears on the command line, in a message or in a file.

#include <iosfwd>
#include <optional>

namespace pultrix {

// Without the option: no value, the program starts as usual. With it: the exit status (0 the
// password is stored, 1 it could not be, 2 a wrong use of the option), after a message on `err`.
std::optional<int> RunPasswordOption(int argc, char** argv, std::istream& in, std::ostream& err,
                                     int inputFd);

}  // namespace pultrix
