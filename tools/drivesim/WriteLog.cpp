/*
 * Turns a write request's PDU into one log line per coil or register it writes, reading each field
 * at its fixed Modbus offset, and appends such lines to a file that is flushed after every line.
 */
#include "WriteLog.h"

namespace drivesim {

namespace {

// Big-endian, as Modbus sends its words.
int Word(const std::uint8_t* at) {
    return at[0] << 8 | at[1];
}

}  // namespace

std::vector<std::string> WriteLogLines(std::uint8_t unit, const std::uint8_t* pdu,
                                       std::size_t size) {
    std::vector<std::string> lines;
    // Five bytes are the function code, a start address and a count or value; anything shorter
    // logs nothing.
    if (size < 5)
        return lines;
    const int address = Word(pdu + 1);
    switch (pdu[0]) {
        case 0x05:
            // Only 0xFF00 counts as on; any other value logs 0.
            lines.push_back(WriteLogLine(unit, "coil", address, Word(pdu + 3) == 0xFF00 ? 1 : 0));
            break;
        case 0x06:
            lines.push_back(WriteLogLine(unit, "holding", address, Word(pdu + 3)));
            break;
        case 0x0F: {
            const int count = Word(pdu + 3);
            // Coil bits start at pdu[6], lowest bit first; the loop also stops where the data
            // ends, so a short PDU logs only the coils it holds.
            for (int i = 0; i < count && 6 + static_cast<std::size_t>(i / 8) < size; ++i)
                lines.push_back(
                    WriteLogLine(unit, "coil", address + i, pdu[6 + i / 8] >> (i % 8) & 1));
            break;
        }
        case 0x10: {
            const int count = Word(pdu + 3);
            for (int i = 0; i < count && 7 + 2 * static_cast<std::size_t>(i) < size; ++i)
                lines.push_back(WriteLogLine(unit, "holding", address + i, Word(pdu + 6 + 2 * i)));
            break;
        }
        case 0x17: {
            if (size < 10)
                break;
            // Read/write multiple registers logs only its write part: address at 5, count at 7,
            // values from 10.
            const int writeAddress = Word(pdu + 5);
            const int count = Word(pdu + 7);
            for (int i = 0; i < count && 11 + 2 * static_cast<std::size_t>(i) < size; ++i)
                lines.push_back(
                    WriteLogLine(unit, "holding", writeAddress + i, Word(pdu + 10 + 2 * i)));
            break;
        }
        default:
            break;
    }
    return lines;
}

WriteLogFile::~WriteLogFile() {
    if (file_)
        std::fclose(file_);
}

bool WriteLogFile::Open(const char* tool, const std::string& path) {
    file_ = std::fopen(path.c_str(), "a");
    if (!file_)
        std::fprintf(stderr, "%s: cannot open the write log %s\n", tool, path.c_str());
    return file_ != nullptr;
}

void WriteLogFile::Append(const std::string& line) {
    if (!file_)
        return;
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
}

std::function<void(const std::string&)> WriteLogFile::Sink() {
    return [this](const std::string& line) { Append(line); };
}

}  // namespace drivesim
