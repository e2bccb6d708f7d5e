#pragma once
// The write log of the simulated drives: the lines a simulated Modbus drive logs for a write
// request it carried out, one per coil or register written, "unit U coil A V" or "unit U holding
// A V" with the protocol address A (from 0) and the value V; and the file each simulated drive
// program appends its lines to (the option "--write-log FILE"). The simulated QLT2082 interface
// device logs its words in the same lines.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace drivesim {

// A write log on disk: lines appended to a file as they come, each flushed at once, so that what
// reached the drive can be read while it runs.
class WriteLogFile {
  public:
    WriteLogFile() = default;
    ~WriteLogFile();
    WriteLogFile(const WriteLogFile&) = delete;
    WriteLogFile& operator=(const WriteLogFile&) = delete;

    // Opens `path` for appending; false, said on standard error as `tool`'s, when it cannot.
    bool Open(const char* tool, const std::string& path);
    // Appends `line` and its line end; nothing while no file is open.
    void Append(const std::string& line);
    // What a drive hands its lines to: Append on this file, which must outlive the drive's use.
    std::function<void(const std::string&)> Sink();

  private:
    std::FILE* file_ = nullptr;
};

// The line of one coil or register (`table` "coil" or "holding") written with `value`.
inline std::string WriteLogLine(int unit, const char* table, int address, int value) {
    return "unit " + std::to_string(unit) + " " + table + " " + std::to_string(address) + " " +
           std::to_string(value);
}

// The lines of the request `pdu` (function code first) to `unit`; none for a request that
// writes nothing.
std::vector<std::string> WriteLogLines(std::uint8_t unit, const std::uint8_t* pdu,
                                       std::size_t size);

}  // namespace drivesim
