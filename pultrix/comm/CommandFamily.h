#pragma once
// One family of sequencer commands (the handshake, the import and export, the recorder, the
// on-line write, the control panel): the request half, which builds and sends at most one
// request, and the reply half, which decodes a valid reply and sets the next command.

#include <array>
#include <cstdint>

#include "pultrix/comm/ModbusTypes.h"

namespace comm {

using ResultValues = std::array<std::int32_t, ModbusMaster::kResultCount>;

class CommandFamily {
  public:
    virtual ~CommandFamily() = default;

    virtual bool Handles(int code) const = 0;
    // Builds and sends at most one request for `code` and waits for it. False when it sent
    // nothing: the call then ends with neither the reply side nor the failure handling.
    virtual bool SendRequest(int code) = 0;
    // Decodes the reply of `code` (entry 0 of `values` is the first register).
    virtual void HandleReply(int code, const ResultValues& values) = 0;
    // The family's own failure block, built on the sequencer's shared steps (CountAttempt,
    // SlowDown, MarkSkip, Rearm, LogFailure, GiveUp).
    virtual void HandleFailure(int /*code*/) {}
};

}  // namespace comm
