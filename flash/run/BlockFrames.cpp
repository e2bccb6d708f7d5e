/*
 * Fills a transmit buffer with one framed block for the boot loader. Both builders put the block's
 * 64 words after a two-byte sum of them. The fast builder first writes a nine-byte header holding
 * the unit, the word address and a one-byte header sum.
 */
#include "flash/run/BlockFrames.h"

namespace flash {

namespace {

// Copies the block's words into `data` in frame order and returns their sum modulo 65536.
std::uint16_t PutWords(std::uint8_t* data, const std::uint8_t* block, bool fileOrder) {
    std::uint32_t sum = 0;
    for (int k = 0; k < kBlockWords; ++k) {
        // With fileOrder false, the image pair 0x34, 0x12 goes out as 0x12, 0x34 and adds 0x1234
        // to the sum.
        const std::uint8_t first = fileOrder ? block[2 * k] : block[2 * k + 1];
        const std::uint8_t second = fileOrder ? block[2 * k + 1] : block[2 * k];
        data[2 * k] = first;
        data[2 * k + 1] = second;
        sum += static_cast<std::uint32_t>(first) << 8 | second;
    }
    return static_cast<std::uint16_t>(sum);
}

void PutSum(std::uint8_t* at, std::uint16_t sum) {
    at[0] = static_cast<std::uint8_t>(sum >> 8);
    at[1] = static_cast<std::uint8_t>(sum & 0xFF);
}

}  // namespace

bool BuildFastFrame(std::uint8_t* frame, const std::uint8_t* block, std::uint8_t unit,
                    std::int32_t offset) {
    // The address counts words, not bytes: offset 256 gives word 128, sent as 0x00, 0x00, 0x80.
    const auto word = static_cast<std::uint32_t>(offset) / 2;
    frame[0] = ';';
    frame[1] = ';';
    frame[2] = unit;
    frame[3] = static_cast<std::uint8_t>(word >> 16);
    frame[4] = static_cast<std::uint8_t>(word >> 8);
    frame[5] = static_cast<std::uint8_t>(word);
    frame[6] = static_cast<std::uint8_t>(frame[2] + frame[3] + frame[4] + frame[5]);
    frame[7] = ':';
    frame[8] = ':';
    PutSum(frame + kFastDataSumAt, PutWords(frame + kFastDataAt, block, false));
    // The 0xFF check runs after the frame is built, so a block that will be skipped still leaves a
    // complete frame in the buffer.
    for (int n = 0; n < kBlockBytes; ++n)
        if (block[n] != 0xFF)
            return false;
    return true;
}

void BuildSlowFrame(std::uint8_t* frame, const std::uint8_t* block, bool fileOrder) {
    frame[0] = ':';
    frame[1] = ':';
    PutSum(frame + kSlowDataSumAt, PutWords(frame + kSlowDataAt, block, fileOrder));
}

}  // namespace flash
