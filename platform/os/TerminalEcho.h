#pragma once
// Turns off the echo of a terminal for a scope, so that a secret typed there is not shown.
// On a descriptor that is no terminal nothing changes.

namespace os {

class EchoOff {
  public:
    explicit EchoOff(int fd);
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    // True when the descriptor is a terminal whose echo was turned off.
    bool Active() const { return active_; }

  private:
    int fd_;
    bool active_ = false;
    unsigned previousLocalFlags_ = 0;
};

}  // namespace os
