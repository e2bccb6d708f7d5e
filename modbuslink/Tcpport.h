#pragma once
// The Modbus TCP channel: one client connection with a fixed send buffer and a fixed receive
// buffer. The master builds a whole frame in the send buffer and sends it; every read event
// replaces the receive buffer with the bytes it brought.

#include <array>
#include <cstdint>
#include <string>

#include "ClientSocket.h"

namespace modbuslink {

class TcpLink {
  public:
    static constexpr std::uint32_t kBufferSize = 1024;
    static constexpr int kModbusPort = 502;

    // The link's socket delivers its events on `loop`.
    explicit TcpLink(rt::EventLoop& loop);
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    // Starts connecting to the IP address text on Port and returns true at once, also for an
    // address that cannot be reached: only IsActive tells when the connection exists.
    bool Connect(const std::string& address);
    void Close();
    bool IsActive() const { return socket_.Active(); }
    // Sends the first n bytes of the send buffer when active; empties the receive buffer always.
    void Send(int n);

    // The socket's events.
    void OnRead(const std::uint8_t* bytes, std::size_t size);
    void OnError(int& errorCode);
    void OnConnect() {}
    void OnConnecting() {}

    std::array<std::uint8_t, kBufferSize> SendBuffer{};
    std::array<std::uint8_t, kBufferSize> ReceiveBuffer{};
    std::uint32_t ReceiveCount = 0;
    // The TCP port Connect uses; other values serve tests against a simulated drive.
    int Port = kModbusPort;

  private:
    ClientSocket socket_;
};

}  // namespace modbuslink
