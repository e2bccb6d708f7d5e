#pragma once
// The main window's two frame fields, "Transmit message" and "Received message": the last valid
// exchange as hexadecimal text, and the link messages. Hidden until the parameter window's
// "Communication" button shows them; the button toggles both together.

#include <cstdint>
#include <string>

namespace comm {

struct FrameMonitor {
    std::string TransmitMessage;
    std::string ReceivedMessage;
    // True when the frame shown failed: the fields show in red.
    bool Failed = false;
    bool Visible = false;

    // The "Communication" button: the new state comes from the fields' current visibility.
    void Toggle() { Visible = !Visible; }
};

// Each byte as two upper-case hexadecimal digits, without separators.
std::string HexBytes(const std::uint8_t* bytes, std::size_t count);

}  // namespace comm
