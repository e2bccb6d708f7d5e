// The command-buffer blocks: count, open, write and clear blocks and store the buffer in the
// drive's EEPROM.
#include "korvane/drive/CommandBufferBlocks.h"

#include "korvane/drive/TextExchange.h"

namespace korvane {

namespace {

using namespace status;

constexpr char kSoh = '\x01';
constexpr char kEot = '\x04';
// Six polls of 300 ms also bound the wait of OpenCommandBlock's exchange, 1800 ms.
constexpr int kBlockWait = 300;
constexpr int kBlockReply = 300;
constexpr int kWriteReply = 1000;
constexpr int kBlockPolls = 6;
// The EEPROM store is polled 21 times a second apart.
constexpr int kStorePolls = 21;
constexpr int kStoreWait = 1000;
constexpr const char* kBlockClosed = ">Kommando-Buffer-Block zu\r";
constexpr const char* kBufferStored = "U4\r>4:Kom.Buf->EEPROM\r>EEPROM fertig\r";

// Whether `reply` holds the drive's line `line` ("gib 0 bis 31"): ended by its CR, or by the end
// of a reply the read holds whole (a drive that lost its last CR). A longer number ("gib 0 bis
// 310") is another answer.
bool HoldsCountLine(const std::string& reply, const std::string& line) {
    // Every occurrence is tried. "gib 0 bis 31\r" matches, but "gib 0 bis 310" does not, because
    // '0' follows. A line at the very end counts only if the reply is shorter than the read size,
    // since a full read may be cut mid-number.
    for (std::size_t at = reply.find(line); at != std::string::npos;
         at = reply.find(line, at + 1)) {
        const std::size_t end = at + line.size();
        if (end < reply.size() ? reply[end] == '\r' : reply.size() < kBlockReply)
            return true;
    }
    return false;
}

}  // namespace

DriveStatus CommandBufferBlocks::AwaitText(const std::string& expected, int polls, int pollMs,
                                           int size) {
    // The reply is read again after each sleep, so the first check comes only `pollMs` after the
    // call.
    for (int poll = 0; poll < polls; ++poll) {
        exchange_.Sleep(pollMs);
        if (exchange_.Reply(size).find(expected) != std::string::npos)
            return kOk;
    }
    return kNotConfirmed;
}

DriveResult CommandBufferBlocks::SelectCommandBlock() {
    const std::string select = std::string(1, kSoh) + "\r";
    const std::string reply = exchange_.Exchange(select, ReplyEnd::EchoAnd(select, 1), kBlockReply);
    // Neither count line in a non-empty reply gives kUnparsable.
    int count = kUnparsable;
    if (reply.empty())
        count = kNoReply;
    else if (HoldsCountLine(reply, "gib 0 bis 31"))
        count = 32;
    else if (HoldsCountLine(reply, "gib 0 bis 63"))
        count = 64;
    // EOT and CR are sent whatever the count, which ends the selection on the drive.
    const std::string close = std::string(1, kEot) + "\r";
    exchange_.Exchange(close, ReplyEnd::EchoAnd(close, 0), 0);
    return count;
}

DriveResult CommandBufferBlocks::OpenCommandBlock(int block, std::string* listing) {
    const std::string sent = std::string(1, kSoh) + std::to_string(block) + "\r";
    // The listing follows the echo and ends with EOT.
    const std::string reply = exchange_.Exchange(sent, ReplyEnd::ClosedBy(kEot, sent), kBlockReply,
                                                 kBlockPolls * kBlockWait);
    if (reply.empty())
        return kNoReply;
    // The listing is the text between the echo and the first EOT after it. Its length is the
    // result, so an empty block gives 0.
    const auto echo = reply.find(sent);
    if (echo == std::string::npos)
        return kBlockNotEchoed;
    const std::string after = reply.substr(echo + sent.size());
    const auto end = after.find(kEot);
    if (end == std::string::npos)
        return kBlockWithoutEnd;
    if (listing)
        *listing = after.substr(0, end);
    return static_cast<int>(end);
}

DriveStatus CommandBufferBlocks::WriteBlockLine(int block, const std::string& program) {
    // The limit includes the final CR and is checked before it.
    if (program.size() > 256)
        return kTextTooLongOrNoLink;
    if (program.empty() || program.back() != '\r')
        return kLineWithoutCr;
    // The block must open first. Otherwise its status is returned and nothing is sent.
    if (const DriveResult opened = OpenCommandBlock(block, nullptr); !opened.Ok())
        return opened.Status();
    // The program is sent after ':' and ended by EOT and CR. The drive's closing line is then
    // awaited within 1000 characters.
    const std::string text = ":" + program + kEot + "\r";
    exchange_.SendRaw(text.data(), static_cast<int>(text.size()));
    return AwaitText(kBlockClosed, kBlockPolls, kBlockWait, kWriteReply);
}

DriveStatus CommandBufferBlocks::ClearCommandBlock(int block) {
    if (const DriveResult opened = OpenCommandBlock(block, nullptr); !opened.Ok())
        return opened.Status();
    // An empty program, ':' then EOT and CR, empties the block.
    const std::string text = std::string(":") + kEot + "\r";
    exchange_.SendRaw(text.data(), static_cast<int>(text.size()));
    return AwaitText(kBlockClosed, kBlockPolls, kBlockWait, kBlockReply);
}

DriveStatus CommandBufferBlocks::StoreCommandBuffer() {
    // The command is sent raw. Its echo and both EEPROM lines must appear within about 21 seconds.
    exchange_.SendRaw("U4\r", 3);
    return AwaitText(kBufferStored, kStorePolls, kStoreWait, kBlockReply);
}

}  // namespace korvane
