#include "DriveServer.h"

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pultrix/comm/ModbusCrc.h"

namespace drivesim {

namespace {

int Get16(const std::uint8_t* at) {
    return at[0] << 8 | at[1];
}

void Put16(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

void CloseFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

}  // namespace

DriveServer::DriveServer(RegisterMap map, std::uint8_t slaveAddress)
    : map_(std::move(map)), slave_(slaveAddress) {
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, captureFds_);
}

DriveServer::~DriveServer() {
    Stop();
    for (int& client : clients_)
        CloseFd(client);
    if (ctx_) {
        if (ownsDevice_)
            modbus_close(ctx_);
        modbus_free(ctx_);
    }
    if (tcp_)
        CloseFd(fd_);
    CloseFd(stopFd_);
    CloseFd(captureFds_[0]);
    CloseFd(captureFds_[1]);
}

bool DriveServer::ListenRtuOnDescriptor(int fd) {
    ctx_ = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    if (!ctx_)
        return false;
    modbus_set_slave(ctx_, slave_);
    modbus_set_socket(ctx_, fd);
    fd_ = fd;
    return true;
}

bool DriveServer::ListenRtuOnDevice(const std::string& path, int baudRate, char parity,
                                    int dataBits, int stopBits) {
    ctx_ = modbus_new_rtu(path.c_str(), baudRate, parity, dataBits, stopBits);
    if (!ctx_) {
        lastError_ = "bad line settings";
        return false;
    }
    modbus_set_slave(ctx_, slave_);
    if (modbus_connect(ctx_) != 0) {
        lastError_ = std::string("cannot open ") + path + ": " + modbus_strerror(errno);
        return false;
    }
    ownsDevice_ = true;
    fd_ = modbus_get_socket(ctx_);
    return true;
}

int DriveServer::ListenTcp(const std::string& address, int port) {
    ctx_ = modbus_new_tcp(address.c_str(), port);
    if (!ctx_)
        return -1;
    modbus_set_slave(ctx_, slave_);
    tcp_ = true;
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(fd_, 4) != 0) {
        lastError_ = "cannot listen on " + address + ":" + std::to_string(port);
        return -1;
    }
    socklen_t length = sizeof local;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
}

void DriveServer::Start() {
    thread_ = std::thread([this] { Serve(); });
}

void DriveServer::RequestStop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(stopFd_, &one, sizeof one);
}

void DriveServer::Stop() {
    RequestStop();
    if (thread_.joinable())
        thread_.join();
}

void DriveServer::SetFault(Fault fault) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
}

void DriveServer::WithMap(const std::function<void(RegisterMap&)>& edit) {
    std::lock_guard lock(mutex_);
    edit(map_);
}

void DriveServer::SetBeforeReply(std::function<void(RegisterMap&)> hook) {
    std::lock_guard lock(mutex_);
    beforeReply_ = std::move(hook);
}

void DriveServer::Serve() {
    if (!ctx_ || fd_ < 0)
        return;
    if (tcp_)
        ServeTcp();
    else
        ServeRtu();
}

bool DriveServer::PauseFor(int ms) {
    pollfd stop{stopFd_, POLLIN, 0};
    return poll(&stop, 1, ms) == 0;
}

void DriveServer::ServeRtu() {
    std::uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (true) {
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLIN) {
            const int length = modbus_receive(ctx_, query);
            if (length > 0)
                Answer(query, length, fd_);
        } else if (fds[1].revents) {
            // A pseudo-terminal whose other side nobody holds open: wait for it to come back.
            if (!PauseFor(20))
                return;
        }
    }
}

void DriveServer::ServeTcp() {
    std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    while (true) {
        std::vector<pollfd> fds = {{stopFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
        for (int client : clients_)
            fds.push_back({client, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLIN) {
            const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                clients_.push_back(client);
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            const int client = fds[i].fd;
            modbus_set_socket(ctx_, client);
            const int length = modbus_receive(ctx_, query);
            if (length > 0) {
                Answer(query, length, client);
            } else if (length < 0) {
                // The client left or sent something that is not Modbus TCP.
                close(client);
                std::erase(clients_, client);
            }
        }
    }
}

std::vector<std::uint8_t> DriveServer::CaptureReply(const std::uint8_t* query, int length) {
    const int header = modbus_get_header_length(ctx_);
    const std::uint8_t* pdu = query + header;
    const int function = pdu[0];
    // Which table and addresses the request touches; libmodbus answers everything else itself.
    struct Touch {
        Table table;
        int address;
        int count;
    };
    std::vector<Touch> touches;
    switch (function) {
        case 0x01:
        case 0x0F:
            touches.push_back({Table::Coils, Get16(pdu + 1), Get16(pdu + 3)});
            break;
        case 0x05:
            touches.push_back({Table::Coils, Get16(pdu + 1), 1});
            break;
        case 0x03:
        case 0x10:
            touches.push_back({Table::HoldingRegisters, Get16(pdu + 1), Get16(pdu + 3)});
            break;
        case 0x06:
            touches.push_back({Table::HoldingRegisters, Get16(pdu + 1), 1});
            break;
        case 0x04:
            touches.push_back({Table::InputRegisters, Get16(pdu + 1), Get16(pdu + 3)});
            break;
        case 0x17:
            touches.push_back({Table::HoldingRegisters, Get16(pdu + 1), Get16(pdu + 3)});
            touches.push_back({Table::HoldingRegisters, Get16(pdu + 5), Get16(pdu + 7)});
            break;
        default:
            break;
    }

    modbus_mapping_t mapping{};
    mapping.nb_bits = RegisterMap::kAddresses;
    mapping.tab_bits = map_.CoilData();
    mapping.nb_input_registers = RegisterMap::kAddresses;
    mapping.tab_input_registers = map_.InputData();
    mapping.nb_registers = RegisterMap::kAddresses;
    mapping.tab_registers = map_.HoldingData();
    std::uint8_t noInputBits = 0;
    mapping.tab_input_bits = &noInputBits;

    bool mapped = true;
    for (const Touch& t : touches) {
        // A count of 0 or beyond the protocol's limits is libmodbus's to refuse.
        if (t.count > 0 && !map_.AllDefined(t.table, t.address, t.count))
            mapped = false;
    }
    const int sendFd = modbus_get_socket(ctx_);
    modbus_set_socket(ctx_, captureFds_[0]);
    if (mapped) {
        if (beforeReply_)
            beforeReply_(map_);
        modbus_reply(ctx_, query, length, &mapping);
    } else {
        modbus_reply_exception(ctx_, query, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
    }
    modbus_set_socket(ctx_, sendFd);

    std::vector<std::uint8_t> reply;
    std::uint8_t chunk[512];
    while (true) {
        const ssize_t n = recv(captureFds_[1], chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0)
            break;
        reply.insert(reply.end(), chunk, chunk + n);
    }
    return reply;
}

void DriveServer::Answer(const std::uint8_t* query, int length, int replyFd) {
    std::vector<std::uint8_t> reply;
    {
        std::lock_guard lock(mutex_);
        reply = CaptureReply(query, length);
    }
    if (reply.empty())
        return;  // a broadcast: no reply
    ++requestsSeen_;
    ApplyFaultAndSend(std::move(reply), replyFd);
}

void DriveServer::ApplyFaultAndSend(std::vector<std::uint8_t> reply, int replyFd) {
    Fault fault;
    {
        std::lock_guard lock(mutex_);
        fault = fault_;
    }
    const std::size_t header = tcp_ ? 6 : 0;  // bytes before the address (unit identifier)
    auto resealRtu = [&] {
        if (tcp_ || reply.size() < 4)
            return;
        const std::uint16_t crc = comm::Crc16Modbus(reply.data(), reply.size() - 2);
        reply[reply.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
        reply[reply.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
    };
    auto adjustTcpLength = [&](int change) {
        if (tcp_)
            Put16(reply.data() + 4, Get16(reply.data() + 4) + change);
    };
    switch (fault.kind) {
        case Fault::Kind::None:
        case Fault::Kind::Delay:
        case Fault::Kind::Split:
            break;
        case Fault::Kind::Silence:
            return;
        case Fault::Kind::BadCrc:
            if (!tcp_)
                reply.back() ^= 0xFF;
            break;
        case Fault::Kind::WrongSlave:
            reply[header] = static_cast<std::uint8_t>(reply[header] + 1);
            resealRtu();
            break;
        case Fault::Kind::WrongFunction:
            reply[header + 1] = static_cast<std::uint8_t>(reply[header + 1] ^ 0x07);
            resealRtu();
            break;
        case Fault::Kind::ExtraByte:
            reply.push_back(0x00);
            adjustTcpLength(+1);
            break;
        case Fault::Kind::MissingByte:
            reply.pop_back();
            adjustTcpLength(-1);
            break;
        case Fault::Kind::WrongTransaction:
            if (tcp_)
                Put16(reply.data(), Get16(reply.data()) + 0x100);
            break;
        case Fault::Kind::WrongProtocol:
            if (tcp_)
                Put16(reply.data() + 2, 1);
            break;
        case Fault::Kind::WrongLength:
            adjustTcpLength(+1);
            break;
    }
    if (fault.kind == Fault::Kind::Delay && !PauseFor(fault.ms))
        return;
    if (fault.kind == Fault::Kind::Split) {
        const std::size_t half = reply.size() / 2;
        if (!SendAll(replyFd, reply.data(), half) || !PauseFor(fault.ms))
            return;
        SendAll(replyFd, reply.data() + half, reply.size() - half);
        return;
    }
    SendAll(replyFd, reply.data(), reply.size());
}

bool DriveServer::SendAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = tcp_ ? send(fd, bytes + done, size - done, MSG_NOSIGNAL)
                               : write(fd, bytes + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace drivesim
