#pragma once
// Faults the simulated drive can put into its replies, to prove that the master rejects them.

#include <optional>
#include <string>

namespace drivesim {

struct Fault {
    enum class Kind {
        None,
        Silence,           // no reply at all
        BadCrc,            // RTU: the last CRC byte inverted (TCP replies carry no CRC)
        Delay,             // the reply goes out `ms` late
        Split,             // the first half, a pause of `ms`, then the rest
        WrongSlave,        // another slave address (unit identifier), otherwise correct
        WrongFunction,     // another function code, otherwise correct
        ExtraByte,         // one byte too many (TCP: the header counts it)
        MissingByte,       // one byte too few (TCP: the header counts it)
        WrongTransaction,  // TCP: another transaction identifier
        WrongProtocol,     // TCP: protocol identifier 1
        WrongLength,       // TCP: the header's length one too large
        Hold,              // the reply waits until the fault is changed (for tests: an answer
                           // that comes late by as long as the test wants)
    };
    Kind kind = Kind::None;
    int ms = 0;
};

// Reads "none", "silence", "bad-crc", "delay:MS", "split:MS", "wrong-slave", "wrong-function",
// "extra-byte", "missing-byte", "wrong-transaction", "wrong-protocol", "wrong-length".
std::optional<Fault> ParseFault(const std::string& text);

}  // namespace drivesim
