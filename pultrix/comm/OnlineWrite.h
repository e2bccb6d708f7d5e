#pragma once
// The on-line write of one edited parameter as a command family of the sequencer: command 500
// writes the value once (function 16 for holding registers, also for one register; function 5 for
// a coil), command 501 reads it back and compares. A read-back that does not confirm the value is
// repeated up to "Number of retries" times; then the failure block logs the write and puts the
// cell's old texts back.

#include <cstdint>
#include <optional>
#include <vector>

#include "pultrix/comm/CommandFamily.h"
#include "pultrix/comm/OnlineWriteFailure.h"
#include "pultrix/comm/OnlineWriteHost.h"

namespace comm {

class Sequencer;

// The register values of a write's value text: item j + 1 for register j, or item (count - j)
// when the text holds ':' and the count is 6 or 12; a negative item (down to -32768) in two's
// complement. Nothing when an item is no whole number in that range (a coil value is read as off
// for "0" and on otherwise, so it is not checked here).
std::optional<std::vector<std::uint16_t>> OnlineRegisterValues(const std::string& value,
                                                               int registers);

// True when register value `read` is the wanted value `wanted` (the value text's item): equal, a
// negative wanted value as its 16-bit word. A read-back confirms the write when every register
// is the one written, or when the registers read show the value written by the row's reading
// (OnlineWriteHost::ReadsAsWritten); another value, such as the written one times the gain or
// times 100, is no confirmation.
bool ReadBackMatches(std::int32_t read, std::int32_t wanted);

class OnlineWrite : public CommandFamily {
  public:
    OnlineWrite(Sequencer& sequencer, OnlineWriteHost& host);

    // Takes the request (with the gain of a number commit, which the internal data view shows;
    // list and part commits keep the gain of the last number), resets the attempt counter, sets
    // command 500 and sends it at once.
    void Start(const OnlineWriteRequest& request, std::optional<std::int32_t> gain);
    const OnlineWriteRequest& Current() const { return request_; }
    // The gain of the last number commit; 1 until one set another.
    std::int32_t Gain() const { return gain_; }

    bool Handles(int code) const override;
    bool SendRequest(int code) override;
    void HandleReply(int code, const ResultValues& values) override;
    void HandleFailure(int code) override { failure_.Fail(code); }

    // After the write, answered or not: the read-back follows on the next tick.
    void WriteDone();
    OnlineWriteHost& Host() { return host_; }

  private:
    bool SendWrite();
    bool SendReadBack();
    void PrepareLink();
    bool Confirmed(const ResultValues& values) const;

    Sequencer& s_;
    OnlineWriteHost& host_;
    OnlineWriteFailure failure_;
    OnlineWriteRequest request_;
    std::int32_t gain_ = 1;
};

}  // namespace comm
