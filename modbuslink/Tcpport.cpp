/*
 * Wires the socket's events to the link's handlers and moves bytes between the socket and the
 * fixed buffers, each transfer cut to the buffer size.
 */
#include "Tcpport.h"

#include <algorithm>
#include <cstring>

namespace modbuslink {

// The lambdas keep this; with copying deleted and no move declared, the link never changes address
// under them.
TcpLink::TcpLink(rt::EventLoop& loop) : socket_(loop) {
    socket_.OnConnecting = [this] { OnConnecting(); };
    socket_.OnConnect = [this] { OnConnect(); };
    socket_.OnRead = [this](const std::uint8_t* bytes, std::size_t size) { OnRead(bytes, size); };
    socket_.OnError = [this](int code) { OnError(code); };
}

bool TcpLink::Connect(const std::string& address) {
    socket_.Open(address, Port);
    return true;
}

void TcpLink::Close() {
    socket_.Close();
}

void TcpLink::Send(int n) {
    // Cleared before the activity check, so an earlier reply is never taken for the answer to this
    // send.
    ReceiveCount = 0;
    if (!IsActive() || n <= 0)
        return;
    socket_.Send(SendBuffer.data(),
                 std::min<std::uint32_t>(static_cast<std::uint32_t>(n), kBufferSize));
}

void TcpLink::OnRead(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t kept = std::min<std::size_t>(size, kBufferSize);
    std::memcpy(ReceiveBuffer.data(), bytes, kept);
    ReceiveCount = static_cast<std::uint32_t>(kept);
}

void TcpLink::OnError(int& errorCode) {
    // No message: the failure shows up in the master as a time-out.
    errorCode = 0;
}

}  // namespace modbuslink
