/*
 * Simulates Modbus units behind one RTU line or TCP listener, served from a background thread
 * between Start and Stop. Each request is cut into a frame, checked, and answered by libmodbus
 * against that unit's RegisterMap, but libmodbus writes into a local socket pair rather than the
 * line; the captured reply is then altered by the current Fault and sent. Maps, hooks, changing
 * values and the fault are shared with other threads under mutex_, and two eventfds wake the
 * serving thread for a stop or a fault change.
 */
#include "DriveServer.h"

#include "WriteLog.h"

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "FrameRules.h"
#include "RefusedWrites.h"
#include "RtuFrameReader.h"

namespace drivesim {

namespace {

// Reads a big-endian 16-bit field, the byte order Modbus uses: the bytes 0x01 0x2C give 300.
int Get16(const std::uint8_t* at) {
    return at[0] << 8 | at[1];
}

// Writes the low 16 bits of `value` big-endian; the masks drop any carry, so 0xFFFF plus 1 is
// stored as 0.
void Put16(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

// A Modbus TCP frame: transaction, protocol and length fields, then the unit and the PDU.
constexpr std::size_t kTcpLengthEnd = 6;
constexpr std::size_t kTcpHeader = 7;
constexpr std::size_t kTcpMaxFrame = 260;
// Pseudo-terminals and USB adapters hand bytes on in bursts: a shorter gap would end frames
// in their middle.
constexpr int kGapFloorMs = 20;

void CloseFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

}  // namespace

DriveServer::DriveServer(RegisterMap map, std::uint8_t unit) : firstUnit_(unit) {
    units_.emplace(unit, std::move(map));
    // Both eventfds are non-blocking counters: a write makes them readable until they are read,
    // and that is how poll in the serving thread is woken.
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    faultChangedFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The reply capture pair: libmodbus is pointed at end 0 to write a reply, and Captured reads
    // it back from end 1.
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, captureFds_);
}

DriveServer::~DriveServer() {
    // The serving thread is joined before any descriptor it polls is closed.
    Stop();
    for (int& client : clients_)
        CloseFd(client);
    if (ctx_) {
        // Only a device opened by ListenRtuOnDevice is closed here; a descriptor given to
        // ListenRtuOnDescriptor stays with the caller.
        if (ownsDevice_)
            modbus_close(ctx_);
        modbus_free(ctx_);
    }
    if (tcp_)
        CloseFd(fd_);
    CloseFd(stopFd_);
    CloseFd(faultChangedFd_);
    CloseFd(captureFds_[0]);
    CloseFd(captureFds_[1]);
}

void DriveServer::AddUnit(std::uint8_t unit, RegisterMap map) {
    std::lock_guard lock(mutex_);
    units_.insert_or_assign(unit, std::move(map));
}

bool DriveServer::ListenRtuOnDescriptor(int fd) {
    // The context is never connected: it only builds replies, the caller's descriptor is read and
    // written directly, and the gap is timed as for 9600 baud.
    ctx_ = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    if (!ctx_)
        return false;
    fd_ = fd;
    gapMs_ = InterFrameGapMs(9600, kGapFloorMs);
    return true;
}

bool DriveServer::ListenRtuOnDevice(const std::string& path, int baudRate, char parity,
                                    int dataBits, int stopBits) {
    ctx_ = modbus_new_rtu(path.c_str(), baudRate, parity, dataBits, stopBits);
    if (!ctx_) {
        lastError_ = "bad line settings";
        return false;
    }
    if (modbus_connect(ctx_) != 0) {
        lastError_ = std::string("cannot open ") + path + ": " + modbus_strerror(errno);
        return false;
    }
    ownsDevice_ = true;
    fd_ = modbus_get_socket(ctx_);
    gapMs_ = InterFrameGapMs(baudRate, kGapFloorMs);
    return true;
}

int DriveServer::ListenTcp(const std::string& address, int port) {
    ctx_ = modbus_new_tcp(address.c_str(), port);
    if (!ctx_)
        return -1;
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
    // The bound port, which differs from `port` when 0 asked the system to pick one.
    return ntohs(local.sin_port);
}

void DriveServer::Start() {
    thread_ = std::thread([this] { Serve(); });
}

void DriveServer::RequestStop() {
    const std::uint64_t one = 1;
    // Once written, the counter stays non-zero, so every later poll in the serving thread,
    // including those in PauseFor and WaitWhileHeld, sees the stop.
    [[maybe_unused]] const ssize_t n = write(stopFd_, &one, sizeof one);
}

void DriveServer::Stop() {
    RequestStop();
    if (thread_.joinable())
        thread_.join();
}

void DriveServer::SetFault(Fault fault) {
    {
        std::lock_guard lock(mutex_);
        fault_ = fault;
    }
    const std::uint64_t one = 1;
    // Wakes WaitWhileHeld, so that a reply held back is released as soon as the fault is no longer
    // Hold.
    [[maybe_unused]] const ssize_t n = write(faultChangedFd_, &one, sizeof one);
}

void DriveServer::WithMap(const std::function<void(RegisterMap&)>& edit) {
    WithMap(firstUnit_, edit);
}

void DriveServer::WithMap(std::uint8_t unit, const std::function<void(RegisterMap&)>& edit) {
    std::lock_guard lock(mutex_);
    const auto found = units_.find(unit);
    if (found != units_.end())
        edit(found->second);
}

void DriveServer::SetBeforeReply(std::function<void(RegisterMap&)> hook) {
    std::lock_guard lock(mutex_);
    beforeReply_ = std::move(hook);
}

void DriveServer::SetChangingValues(std::uint8_t unit, ChangingValues values) {
    std::lock_guard lock(mutex_);
    changing_[unit] = std::move(values);
}

void DriveServer::SetWriteLog(std::function<void(const std::string& line)> log) {
    std::lock_guard lock(mutex_);
    writeLog_ = std::move(log);
}

void DriveServer::LogWrites(std::uint8_t unit, const std::uint8_t* pdu, std::size_t size) {
    if (writeLog_)
        for (const std::string& line : WriteLogLines(unit, pdu, size))
            writeLog_(line);
}

void DriveServer::Serve() {
    // Without a successful Listen call there is nothing to serve, and the thread ends at once.
    if (!ctx_ || fd_ < 0)
        return;
    if (tcp_)
        ServeTcp();
    else
        ServeRtu();
}

bool DriveServer::PauseFor(int ms) {
    pollfd stop{stopFd_, POLLIN, 0};
    // True only when the whole pause passed with no stop request; a stop or a poll error gives
    // false.
    return poll(&stop, 1, ms) == 0;
}

bool DriveServer::WaitWhileHeld() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (fault_.kind != Fault::Kind::Hold)
                return true;
        }
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {faultChangedFd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return false;
        if (fds[0].revents)
            return false;
        std::uint64_t changes = 0;
        // Draining the counter makes the next poll block until another SetFault or a stop.
        [[maybe_unused]] const ssize_t n = read(faultChangedFd_, &changes, sizeof changes);
    }
}

void DriveServer::ServeRtu() {
    RtuFrameReader reader;
    std::uint8_t chunk[512];
    while (true) {
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
        // While the reader reports pending bytes, a silence of gapMs_ ends the frame; otherwise
        // poll waits without a limit.
        const int ready = poll(fds, 2, reader.Pending() ? gapMs_ : -1);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        if (ready == 0) {
            // The line fell silent: what is left is one frame or nothing.
            while (const auto frame = reader.NextRequestAtGap())
                Answer(frame->data(), frame->size(), fd_);
        } else if (fds[1].revents & POLLIN) {
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                // A pseudo-terminal whose other side nobody holds open: wait for it to come back.
                if (!PauseFor(20))
                    return;
                continue;
            }
            if (n > 0)
                reader.Add(chunk, static_cast<std::size_t>(n));
            // Every request the reader can complete is answered before more bytes are read.
            while (const auto frame = reader.NextRequest())
                Answer(frame->data(), frame->size(), fd_);
        } else if (fds[1].revents) {
            // A pseudo-terminal whose other side nobody holds open: wait for it to come back.
            if (!PauseFor(20))
                return;
        }
    }
}

void DriveServer::ServeTcp() {
    std::map<int, std::vector<std::uint8_t>> pending;  // per client, bytes of a partial frame
    while (true) {
        // The poll set is rebuilt on each pass, so clients accepted or dropped on the last pass
        // are included; the entries from index 2 on are clients.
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
            // A client whose read failed or ended is closed, and its partial frame is discarded.
            if (!ServeTcpClient(client, pending[client])) {
                close(client);
                std::erase(clients_, client);
                pending.erase(client);
            }
        }
    }
}

bool DriveServer::ServeTcpClient(int client, std::vector<std::uint8_t>& pending) {
    std::uint8_t chunk[4096];
    const ssize_t n = recv(client, chunk, sizeof chunk, 0);
    if (n <= 0)
        return n < 0 && (errno == EINTR || errno == EAGAIN);
    pending.insert(pending.end(), chunk, chunk + n);
    // A frame is the 6 bytes up to its length field and as many as that counts; one longer
    // than the protocol allows is read whole and answered, so the connection stays in step.
    while (pending.size() >= kTcpLengthEnd) {
        // A length field of 6 makes a 12-byte frame: the unit, then a five-byte read request of
        // function code, address and quantity.
        const std::size_t whole = kTcpLengthEnd + static_cast<std::size_t>(Get16(&pending[4]));
        if (pending.size() < whole)
            break;
        const std::vector<std::uint8_t> frame(pending.begin(),
                                              pending.begin() + static_cast<std::ptrdiff_t>(whole));
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(whole));
        Answer(frame.data(), frame.size(), client);
    }
    return true;
}

void DriveServer::Answer(const std::uint8_t* query, std::size_t length, int replyFd) {
    const std::size_t header = tcp_ ? kTcpHeader : 1;  // up to and with the unit
    const std::size_t trailer = tcp_ ? 0 : 2;          // the CRC
    // Too short to hold a function code after the header and, in RTU, the CRC: dropped without a
    // reply.
    if (length < header + 1 + trailer)
        return;  // no function code
    if (tcp_ && Get16(query + 2) != 0)
        return;  // another protocol than Modbus
    const std::uint8_t unit = query[header - 1];
    const std::uint8_t* pdu = query + header;
    const std::size_t pduSize = length - header - trailer;
    // Unit 0 is a broadcast only on the RTU line; over TCP it is an ordinary unit identifier.
    const bool broadcast = !tcp_ && unit == 0;

    std::optional<std::uint8_t> exception;
    // The exception is chosen in this order: oversized TCP frame, unserved function, then bad
    // quantities.
    if (tcp_ && length > kTcpMaxFrame)
        exception = kIllegalDataValue;
    else if (!IsServedFunction(pdu[0]))
        exception = kIllegalFunction;
    else
        exception = QuantityException(pdu, pduSize);

    std::vector<std::uint8_t> reply;
    {
        std::lock_guard lock(mutex_);
        if (broadcast) {
            // Every unit carries out a broadcast write; none answers.
            if (!exception) {
                // Each map is written through CaptureReply, and the captured bytes are dropped.
                for (auto& [served, map] : units_) {
                    CaptureReply(query, length, map);
                    LogWrites(served, pdu, pduSize);
                }
            }
            return;
        }
        const auto found = units_.find(unit);
        if (found == units_.end())
            return;  // another unit's request
        modbus_set_slave(ctx_, unit);
        // The unit's changing registers move one step for every request addressed to it, before
        // the reply reads them, even when the request ends in an exception.
        if (const auto moving = changing_.find(unit); moving != changing_.end())
            moving->second.Step(found->second);
        // A write that RefusesWrite rejects for this map is answered with a server-device-failure
        // exception and is not carried out.
        if (!exception && RefusesWrite(pdu, found->second))
            exception = kServerDeviceFailure;
        reply = exception ? CaptureException(query, *exception)
                          : CaptureReply(query, length, found->second);
        // Only a write the unit carried out: its reply is no exception.
        if (reply.size() > header && (reply[header] & 0x80) == 0)
            LogWrites(unit, pdu, pduSize);
    }
    if (reply.empty())
        return;
    // Both counters move even when the fault drops the reply; the mutex is already released, so a
    // Hold or Delay does not block SetFault or WithMap.
    ++requestsSeen_;
    ApplyFaultAndSend(std::move(reply), replyFd);
    ++repliesFinished_;
}

std::vector<std::uint8_t> DriveServer::Captured() {
    std::vector<std::uint8_t> reply;
    std::uint8_t chunk[512];
    while (true) {
        // Non-blocking reads drain whatever libmodbus has just written into the pair; an empty
        // socket ends the loop.
        const ssize_t n = recv(captureFds_[1], chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0)
            break;
        reply.insert(reply.end(), chunk, chunk + n);
    }
    return reply;
}

std::vector<std::uint8_t> DriveServer::CaptureException(const std::uint8_t* query,
                                                        std::uint8_t exception) {
    // Points the context at the capture end, so the exception frame lands in the pair instead of
    // on the line.
    modbus_set_socket(ctx_, captureFds_[0]);
    modbus_reply_exception(ctx_, query, exception);
    return Captured();
}

std::vector<std::uint8_t> DriveServer::CaptureReply(const std::uint8_t* query, std::size_t length,
                                                    RegisterMap& map) {
    const std::size_t header = tcp_ ? kTcpHeader : 1;
    const std::uint8_t* pdu = query + header;
    // Which table and addresses the request touches; the quantities are checked already.
    struct Touch {
        std::optional<Table> table;  // none: discrete inputs, which the drive does not have
        int address;
        int count;
    };
    std::vector<Touch> touches;
    // For 0x17 the read range comes first in the PDU and the write range is at bytes 5 to 8; both
    // are holding registers.
    switch (pdu[0]) {
        case 0x01:
        case 0x0F:
            touches.push_back({Table::Coils, Get16(pdu + 1), Get16(pdu + 3)});
            break;
        case 0x02:
            touches.push_back({std::nullopt, Get16(pdu + 1), Get16(pdu + 3)});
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
    bool mapped = true;
    for (const Touch& t : touches) {
        // Any range with an undefined address, or any discrete-input read, fails the whole request
        // with an illegal-data-address exception.
        if (!t.table || !map.AllDefined(*t.table, t.address, t.count))
            mapped = false;
    }
    if (!mapped)
        return CaptureException(query, kIllegalDataAddress);

    modbus_mapping_t mapping{};
    // Every table is given the full address range, so libmodbus never range-checks it; AllDefined
    // above is the only address check.
    mapping.nb_bits = RegisterMap::kAddresses;
    mapping.tab_bits = map.CoilData();
    mapping.nb_input_registers = RegisterMap::kAddresses;
    mapping.tab_input_registers = map.InputData();
    mapping.nb_registers = RegisterMap::kAddresses;
    mapping.tab_registers = map.HoldingData();
    std::uint8_t noInputBits = 0;
    mapping.tab_input_bits = &noInputBits;
    // The hook runs after the address check and before libmodbus reads the map, so its edits show
    // in this reply.
    if (beforeReply_)
        beforeReply_(map);
    modbus_set_socket(ctx_, captureFds_[0]);
    modbus_reply(ctx_, query, static_cast<int>(length), &mapping);
    return Captured();
}

void DriveServer::ApplyFaultAndSend(std::vector<std::uint8_t> reply, int replyFd) {
    Fault fault;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock, so a SetFault during a Delay or Split pause does not change this
        // reply's fault.
        fault = fault_;
    }
    // The offset of the unit byte: in TCP it follows the six-byte transaction, protocol and length
    // fields, and the function code is one byte after it.
    const std::size_t header = tcp_ ? 6 : 0;  // bytes before the address (unit identifier)
    // Recomputes the RTU CRC, low byte first, so a wrong unit or function still arrives with a
    // valid checksum.
    auto resealRtu = [&] {
        if (tcp_ || reply.size() < 4)
            return;
        const std::uint16_t crc = Crc16(reply.data(), reply.size() - 2);
        reply[reply.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
        reply[reply.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
    };
    // Adds `change` to the TCP length field; an RTU reply has none.
    auto adjustTcpLength = [&](int change) {
        if (tcp_)
            Put16(reply.data() + 4, Get16(reply.data() + 4) + change);
    };
    switch (fault.kind) {
        case Fault::Kind::None:
        case Fault::Kind::Delay:
        case Fault::Kind::Split:
            break;
        case Fault::Kind::Hold:
            // The reply waits until the fault leaves Hold; a stop while waiting drops it.
            if (!WaitWhileHeld())
                return;
            break;
        case Fault::Kind::Silence:
            // The request counts as seen but gets no reply.
            return;
        case Fault::Kind::BadCrc:
            // Flips the CRC's high byte; a TCP reply has no CRC and is sent unchanged.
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
            // In RTU the extra byte follows the CRC; in TCP the length field grows with it, so the
            // frame stays consistent but its content is too long.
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
        // An 11-byte reply goes out as 5 bytes, then a pause of fault.ms, then 6 bytes.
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
        // TCP uses MSG_NOSIGNAL so a closed client gives an error rather than SIGPIPE; a full
        // buffer waits up to 100 ms for room and then retries.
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
