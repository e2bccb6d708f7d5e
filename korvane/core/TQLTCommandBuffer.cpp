// The drive object's command-buffer primitives: count, open, write and clear blocks and store
// the buffer in the drive's EEPROM.
#include "korvane/core/DriveStatus.h"
#include "korvane/core/TQLT.h"

namespace korvane {

namespace {

using namespace status;

// SOH starts a block exchange with the drive, and EOT ends a block's content or leaves the
// selection.
constexpr char kSoh = '\x01';
constexpr char kEot = '\x04';
// Each block poll sleeps 300 ms and reads up to 300 characters. A block write reads up to 1000
// characters. The store waits up to 21 polls of 1000 ms.
constexpr int kBlockWait = 300;
constexpr int kBlockReply = 300;
constexpr int kWriteReply = 1000;
constexpr int kBlockPolls = 6;
constexpr int kStorePolls = 21;
constexpr int kStoreWait = 1000;
// These texts must appear verbatim somewhere in the reply for AwaitText to confirm. The store text
// also contains the echo of "U4".
constexpr const char* kBlockClosed = ">Kommando-Buffer-Block zu\r";
constexpr const char* kBufferStored = "U4\r>4:Kom.Buf->EEPROM\r>EEPROM fertig\r";

}  // namespace

// The method sleeps before each read and returns kOk as soon as `expected` appears anywhere in up
// to `size` characters. After `polls` attempts it returns kNotConfirmed; for the store that is
// about 21 s.
int TQLT::AwaitText(const std::string& expected, int polls, int pollMs, int size) {
    for (int poll = 0; poll < polls; ++poll) {
        Sleep(pollMs);
        if (Reply(size).find(expected) != std::string::npos)
            return kOk;
    }
    return kNotConfirmed;
}

// A bare SOH makes the drive prompt for a block number, and the quoted range tells the count: 32
// or 64. An empty reply gives kNoReply, and any other reply gives kUnparsable. EOT is sent in
// every case to leave the prompt.
int TQLT::SelectCommandBlock() {
    const std::string reply = Exchange(std::string(1, kSoh) + "\r", kBlockWait, kBlockReply);
    int count = kUnparsable;
    if (reply.empty())
        count = kNoReply;
    else if (reply.find("gib 0 bis 31") != std::string::npos)
        count = 32;
    else if (reply.find("gib 0 bis 63") != std::string::npos)
        count = 64;
    Exchange(std::string(1, kEot) + "\r", kBlockWait, 0);
    return count;
}

// The drive must echo SOH, the number and CR. A listing is the text between that echo and EOT, and
// its length (0 or more) is the success result. An empty reply or a missing echo ends the method
// at once; only a missing EOT leads to another poll.
int TQLT::OpenCommandBlock(int block, std::string* listing) {
    const std::string sent = std::string(1, kSoh) + std::to_string(block) + "\r";
    SendRaw(sent.data(), static_cast<int>(sent.size()));
    for (int poll = 0; poll < kBlockPolls; ++poll) {
        Sleep(kBlockWait);
        const std::string reply = Reply(kBlockReply);
        if (reply.empty())
            return kNoReply;
        const auto echo = reply.find(sent);
        if (echo == std::string::npos)
            return kBlockNotEchoed;
        const std::string after = reply.substr(echo + sent.size());
        const auto end = after.find(kEot);
        if (end != std::string::npos) {
            if (listing)
                *listing = after.substr(0, end);
            return static_cast<int>(end);
        }
    }
    return kBlockWithoutEnd;
}

// The program may hold at most 256 characters and must end in CR. The block is opened first and
// its listing is discarded. The new content is then sent as ':' plus the program, EOT and CR.
int TQLT::WriteBlockLine(int block, const std::string& program) {
    if (program.size() > 256)
        return kTextTooLongOrNoLink;
    if (program.empty() || program.back() != '\r')
        return kLineWithoutCr;
    if (const int status = OpenCommandBlock(block, nullptr); status < 0)
        return status;
    const std::string text = ":" + program + kEot + "\r";
    SendRaw(text.data(), static_cast<int>(text.size()));
    return AwaitText(kBlockClosed, kBlockPolls, kBlockWait, kWriteReply);
}

// Clearing sends ':' with no content before EOT, into a block opened the same way as for a write.
int TQLT::ClearCommandBlock(int block) {
    if (const int status = OpenCommandBlock(block, nullptr); status < 0)
        return status;
    const std::string text = std::string(":") + kEot + "\r";
    SendRaw(text.data(), static_cast<int>(text.size()));
    return AwaitText(kBlockClosed, kBlockPolls, kBlockWait, kBlockReply);
}

int TQLT::StoreCommandBuffer() {
    SendRaw("U4\r", 3);
    return AwaitText(kBufferStored, kStorePolls, kStoreWait, kBlockReply);
}

}  // namespace korvane
