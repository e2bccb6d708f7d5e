#pragma once
// A device object of the tests: the 208x register memory in the same process, with a log of
// every read and write and addresses that refuse requests.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "qlt2082/Qlt2082Com.h"

class RegisterDevice : public CQlt2082Com {
  public:
    RegisterDevice() {
        SetRetryPause([](int) {});
    }
    int Open(const char*, int baudRate) override {
        openedAt.push_back(baudRate);
        return acceptedBaud == 0 || baudRate == acceptedBaud ? 0 : kQltNoLink;
    }
    int Close() override { return 0; }
    int WriteValueOnce(int address, int value) override {
        if (failing.count(address))
            return kQltNoLink;
        writes.emplace_back(address, value & 0xFFFF);
        registers[static_cast<std::uint16_t>(address)] = static_cast<std::uint16_t>(value);
        return 0;
    }
    int ReadValueOnce(int address, int* value) override {
        reads.push_back(address);
        if (failing.count(address))
            return kQltBadReply;
        *value = registers[static_cast<std::uint16_t>(address)];
        return 0;
    }

    std::map<std::uint16_t, std::uint16_t> registers;
    std::set<int> failing;
    int acceptedBaud = 0;  // 0: any
    std::vector<int> openedAt;
    std::vector<int> reads;
    std::vector<std::pair<int, int>> writes;
};
