/*
 * Saves the terminal's local flags and clears ECHO; the destructor writes the saved flags back,
 * but only when the constructor's change took effect.
 */
#include "platform/os/TerminalEcho.h"

#include <termios.h>
#include <unistd.h>

namespace os {

EchoOff::EchoOff(int fd) : fd_(fd) {
    termios settings{};
    if (::isatty(fd_) != 1 || ::tcgetattr(fd_, &settings) != 0)
        return;
    previousLocalFlags_ = settings.c_lflag;
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also drops input typed but not yet read.
    active_ = ::tcsetattr(fd_, TCSAFLUSH, &settings) == 0;
}

EchoOff::~EchoOff() {
    if (!active_)
        return;
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0)
        return;
    settings.c_lflag = static_cast<tcflag_t>(previousLocalFlags_);
    ::tcsetattr(fd_, TCSAFLUSH, &settings);
}

}  // namespace os
