#pragma once
// Starting a desktop program where no window system can be reached. Qt ends such a start with an
// abort and advice that does not apply ("Reinstalling the application may fix this problem");
// the programs say instead that no display was found and how to run them, and end with a
// status of failure.

#include <memory>
#include <string>

class QApplication;

namespace qtp {

// The text a program shows when no display was found: that none was, why (the DISPLAY it
// tried), and how to run `command` on a virtual display or without one.
std::string NoDisplayText(const std::string& title, const std::string& command);

// Creates the application object. When Qt cannot open a display (or any platform it was asked
// for), writes NoDisplayText to the standard error and ends the process with `failureStatus`.
std::unique_ptr<QApplication> CreateApplicationOrExit(int& argc, char** argv,
                                                      const std::string& title, int failureStatus);

}  // namespace qtp
