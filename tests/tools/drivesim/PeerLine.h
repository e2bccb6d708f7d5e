#pragma once
// The master's end of a line to the simulated drive, for tests that send raw frames: the device
// side of a pseudo-terminal, or a loopback TCP connection. Reads wait for the bytes with a
// generous bound that only guards against a hang. With helpers for frames and register maps.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/drivesim/RegisterMap.h"
#include "tools/drivesim/RtuFrameReader.h"

namespace drivesimtest {

using Bytes = std::vector<std::uint8_t>;

// `bytes` with their Modbus CRC, low byte first.
inline Bytes Sealed(Bytes bytes) {
    const std::uint16_t crc = drivesim::Crc16(bytes.data(), bytes.size());
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

inline Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A Modbus TCP frame: transaction `id`, protocol 0, the length of unit and PDU, the unit, the PDU.
inline Bytes TcpFrame(std::uint8_t id, std::uint8_t unit, const Bytes& pdu) {
    const std::size_t length = pdu.size() + 1;
    Bytes frame = {0x00,
                   id,
                   0x00,
                   0x00,
                   static_cast<std::uint8_t>(length >> 8),
                   static_cast<std::uint8_t>(length & 0xFF),
                   unit};
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    return frame;
}

// A unit whose holding registers 0 to `count` - 1 hold `base` + address.
inline drivesim::RegisterMap UnitMap(std::uint16_t base, std::uint16_t count = 10) {
    drivesim::RegisterMap map;
    for (std::uint16_t i = 0; i < count; ++i)
        map.Define(drivesim::Table::HoldingRegisters, i, static_cast<std::uint16_t>(base + i));
    return map;
}

class PeerLine {
  public:
    static constexpr int kPatienceMs = 20'000;

    // The device side of a pseudo-terminal, in raw mode.
    static PeerLine OnDevice(const std::string& path) {
        PeerLine line(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        termios raw{};
        tcgetattr(line.fd_, &raw);
        cfmakeraw(&raw);
        tcsetattr(line.fd_, TCSANOW, &raw);
        return line;
    }
    static PeerLine ToTcpPort(int port) {
        PeerLine line(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<std::uint16_t>(port));
        peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(line.fd_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
            close(line.fd_);
            line.fd_ = -1;
        }
        return line;
    }
    PeerLine(PeerLine&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ~PeerLine() {
        if (fd_ >= 0)
            close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }

    bool Send(const Bytes& bytes) {
        return write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // The next `count` bytes; fewer only when the line stays silent past the patience.
    Bytes Receive(std::size_t count) {
        Bytes got;
        std::uint8_t chunk[512];
        while (got.size() < count) {
            pollfd in{fd_, POLLIN, 0};
            if (poll(&in, 1, kPatienceMs) != 1)
                break;
            const ssize_t n = read(fd_, chunk, std::min(sizeof chunk, count - got.size()));
            if (n <= 0)
                break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }

    // The next Modbus TCP frame, by the length in its header; empty when none comes.
    Bytes ReceiveTcpFrame() {
        Bytes frame = Receive(6);
        if (frame.size() < 6)
            return {};
        const Bytes rest = Receive(static_cast<std::size_t>(frame[4] << 8 | frame[5]));
        frame.insert(frame.end(), rest.begin(), rest.end());
        return frame;
    }

  private:
    explicit PeerLine(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace drivesimtest
