#pragma once
// Drives on the virtual clock behind an in-process serial line: each unit address answers coil,
// holding and input register reads from its own tables and takes coil and register writes, which
// it logs. A unit can be silenced.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FakeSerialDevice.h"
#include "modbuslink/ModbusCrc.h"

class VirtualModbusDrive {
  public:
    struct Unit {
        std::map<int, std::uint16_t> inputs;   // by protocol address
        std::map<int, std::uint16_t> holding;  // by protocol address
        std::map<int, bool> coils;             // by protocol address
    };
    std::map<int, Unit> units;
    std::set<int> silent;
    // "unit U fc F address A count N" for every request, in order.
    std::vector<std::string> requests;
    // "unit U coil A V" and "unit U holding A V" for every value written.
    std::vector<std::string> writes;
    // Called for every request before it is answered.
    std::function<void(int unit)> onRequest;

    void Attach(rt::EventLoop& loop, FakeSerialDevice::State& line) {
        line.onWrite = [this, &loop, &line](const std::vector<std::uint8_t>& frame) {
            if (frame.size() < 8)
                return;
            const int unit = frame[0];
            const int fc = frame[1];
            const int address = frame[2] << 8 | frame[3];
            const int count = frame[4] << 8 | frame[5];
            requests.push_back("unit " + std::to_string(unit) + " fc " + std::to_string(fc) +
                               " address " + std::to_string(address) + " count " +
                               std::to_string(count));
            if (onRequest)
                onRequest(unit);
            if (silent.count(unit) || !units.count(unit))
                return;
            Unit& u = units[unit];
            std::vector<std::uint8_t> reply = {frame[0], frame[1]};
            if (fc == 3 || fc == 4) {
                reply.push_back(static_cast<std::uint8_t>(2 * count));
                for (int i = 0; i < count; ++i) {
                    const auto& table = fc == 3 ? u.holding : u.inputs;
                    const auto it = table.find(address + i);
                    const std::uint16_t value = it == table.end() ? 0 : it->second;
                    reply.push_back(static_cast<std::uint8_t>(value >> 8));
                    reply.push_back(static_cast<std::uint8_t>(value & 0xFF));
                }
            } else if (fc == 1) {
                reply.push_back(static_cast<std::uint8_t>((count + 7) / 8));
                for (int byte = 0; byte < (count + 7) / 8; ++byte) {
                    std::uint8_t bits = 0;
                    for (int b = 0; b < 8 && 8 * byte + b < count; ++b)
                        bits |= u.coils[address + 8 * byte + b] ? (1 << b) : 0;
                    reply.push_back(bits);
                }
            } else if (fc == 15) {
                for (int i = 0; i < count; ++i) {
                    const bool on = frame[7 + i / 8] >> (i % 8) & 1;
                    u.coils[address + i] = on;
                    writes.push_back("unit " + std::to_string(unit) + " coil " +
                                     std::to_string(address + i) + " " + (on ? "1" : "0"));
                }
                reply.insert(reply.end(), frame.begin() + 2, frame.begin() + 6);
            } else if (fc == 16) {
                for (int i = 0; i < count; ++i) {
                    const int value = frame[7 + 2 * i] << 8 | frame[8 + 2 * i];
                    u.holding[address + i] = static_cast<std::uint16_t>(value);
                    writes.push_back("unit " + std::to_string(unit) + " holding " +
                                     std::to_string(address + i) + " " + std::to_string(value));
                }
                reply.insert(reply.end(), frame.begin() + 2, frame.begin() + 6);
            } else {
                return;
            }
            const std::uint16_t crc = modbuslink::Crc16Modbus(reply.data(), reply.size());
            reply.push_back(static_cast<std::uint8_t>(crc & 0xFF));
            reply.push_back(static_cast<std::uint8_t>(crc >> 8));
            FakeSerialDevice::Schedule(loop, line, reply, 20);
        };
    }
};
