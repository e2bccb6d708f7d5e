#pragma once
// A simulated drive with a boot loader, as the flash utility meets it: over Modbus RTU it
// answers the identification registers (product id, software version, option word, the
// downgrade override) and takes the unlock write into one of the command registers; then it
// switches to its boot loader, which takes fast frames (";;" with unit, word address and header
// sum) and slow frames ("::" and the data in order), checks every frame's sums, unit and address,
// and acknowledges each good frame after the frame's and the acknowledgement's line time at the
// line's baud rate. Some quiet time after the last frame it restarts into Modbus with the new
// software version. The image it received is kept for comparison with the file.
//
// The model does no I/O and reads no clock: bytes come in with their arrival time and the baud
// rate of the line, and replies go out as bytes with the time they are due.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "flash/run/BlockLayout.h"
#include "tools/drivesim/RtuFrameReader.h"

namespace bootsim {

inline constexpr int kProductIdRegister = 30052;
inline constexpr int kSoftwareVersionRegister = 30017;
inline constexpr int kDspVersionRegister = 31038;
inline constexpr int kDowngradeOverrideRegister = 49992;
inline constexpr int kPlcFlashCommandRegister = 49950;
inline constexpr int kMegaFlashCommandRegister = 49951;
inline constexpr int kEncryptedFlashCommandRegister = 49952;
inline constexpr std::size_t kFlashBytes = 524288;

// The guard values the boot loader takes in a command register: the first from software 4.03
// and older, the second from 4.04 on.
inline constexpr std::uint16_t kUnlockBefore404 = 0x5A3C;
inline constexpr std::uint16_t kUnlockFrom404 = 0xC35A;

struct DriveConfig {
    std::uint8_t unit = 1;
    std::uint16_t productId = 1;
    // Minor in bits 0-7, major in bits 8-13, release index in bits 14-15.
    std::uint16_t versionWord = 0x0405;
    std::uint16_t optionWord = 0;
    // The word 31038 answers for both product id and version; 0 answers with the version word.
    std::uint16_t dspWord = 0;
    // The downgrade override register; -1 answers it with exception 2.
    int downgradeOverride = -1;
    // The command register 49952 is known (a drive that flashes encrypted images).
    bool takesEncrypted = true;
    // The version the drive reports after it restarted from the boot loader.
    std::uint16_t newVersionWord = 0x0406;
    // Quiet time after the last boot frame before the drive restarts into Modbus: longer than
    // the flash utility waits for an acknowledgement before it sends a block again.
    double restartQuietMs = 5000;
    // Time the drive takes to answer after a request or frame has arrived.
    double turnaroundMs = 0.0;
    // The drive waits in its boot loader from the start (a drive fresh from production).
    bool startsInBootLoader = false;
};

enum class Fault {
    None,
    Silent,        // answers nothing at all
    WrongAnswer,   // Modbus replies with a broken CRC
    Running,       // refuses the unlock write with exception 2 (the drive is running)
    RefuseUnlock,  // refuses the unlock write with exception 4
};

struct BootFaults {
    Fault fault = Fault::None;
    // Baud rates at which the boot loader takes no frame (a rung of the ladder that never works).
    std::set<int> deadBauds;
    // Every n-th good boot frame (counted from 1) has its acknowledgement lost; 0: none.
    int loseAckEvery = 0;
    // Every n-th good boot frame is acknowledged `lateAckMs` later than usual; 0: none.
    int lateAckEvery = 0;
    double lateAckMs = 0;
    // Only the first n good boot frames are acknowledged (the drive falls silent); 0: all.
    int ackLimit = 0;
    // Blocks, by byte offset, whose first good frame goes without acknowledgement.
    std::set<std::size_t> loseFirstAckAt;
    // Blocks, by byte offset, whose first good frame is acknowledged this many ms late.
    std::map<std::size_t, double> delayFirstAckAt;
};

// A complete boot frame as it arrived.
struct FrameSeen {
    std::size_t offset = 0;  // the block's byte offset (a slow frame: where it would go)
    double atMs = 0;         // when its last byte arrived
    int baud = 0;
    bool taken = false;  // its sums, unit and address were good and the rung not dead
};

struct Outgoing {
    std::vector<std::uint8_t> bytes;
    double dueMs = 0;
};

class BootDrive {
  public:
    enum class Mode { Modbus, BootLoader };

    explicit BootDrive(DriveConfig config = {});

    void SetFaults(BootFaults faults) { faults_ = std::move(faults); }
    // `bytes` arrived at `nowMs` on a line at `baud` with `bitsPerChar` bits per character
    // (start, data, parity and stop bits); replies due go into `out`.
    void Receive(const std::uint8_t* bytes, std::size_t size, double nowMs, int baud,
                 int bitsPerChar, std::vector<Outgoing>& out);
    // Lets time pass: a boot loader that has been quiet long enough restarts.
    void Tick(double nowMs);

    Mode CurrentMode() const { return mode_; }
    // The flash as the boot loader wrote it (erased bytes read 0xFF).
    const std::vector<std::uint8_t>& Flash() const { return flash_; }
    // The highest byte offset written plus one.
    std::size_t FlashedEnd() const { return flashedEnd_; }
    unsigned GoodFrames() const { return goodFrames_; }
    unsigned SlowFrames() const { return slowFrames_; }
    unsigned BadFrames() const { return badFrames_; }
    unsigned AcksSent() const { return acksSent_; }
    unsigned Restarts() const { return restarts_; }
    unsigned ModbusRequests() const { return modbusRequests_; }
    // The command register of the last accepted unlock write, 0 before any.
    int UnlockedBy() const { return unlockedBy_; }
    // The command registers of every unlock write, accepted or refused, in order.
    const std::vector<int>& UnlockWrites() const { return unlockWrites_; }
    // Every complete boot frame, in order of arrival.
    const std::vector<FrameSeen>& FramesSeen() const { return framesSeen_; }

  private:
    void ServeModbus(const std::vector<std::uint8_t>& request, double endMs, double charMs,
                     std::vector<Outgoing>& out);
    std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& request);
    void ServeBoot(double nowMs, double charMs, int baud, std::vector<Outgoing>& out);
    bool TakeFastFrame(const std::uint8_t* frame);
    bool TakeSlowFrame(const std::uint8_t* frame);
    // The faults aimed at the first good frame of the block at `offset`.
    void AimedFaults(std::size_t offset);
    void Acknowledge(const std::uint8_t* frame, std::size_t ackBytes, double charMs,
                     std::vector<Outgoing>& out);

    DriveConfig config_;
    BootFaults faults_;
    Mode mode_ = Mode::Modbus;
    drivesim::RtuFrameReader reader_;
    std::vector<std::uint8_t> bootBuffer_;
    // When the frame at the start of bootBuffer_ began to arrive.
    double frameStartMs_ = 0;
    double lastBootMs_ = 0;
    std::vector<std::uint8_t> flash_ = std::vector<std::uint8_t>(kFlashBytes, 0xFF);
    std::size_t flashedEnd_ = 0;
    std::size_t slowOffset_ = 0;
    bool plcOrder_ = false;
    // The frame just taken is to go without its acknowledgement, or with it this much later.
    bool lostAck_ = false;
    double ackDelayMs_ = 0;
    // Good frames taken per block offset.
    std::map<std::size_t, unsigned> takenAt_;
    std::vector<FrameSeen> framesSeen_;
    std::vector<int> unlockWrites_;
    int unlockedBy_ = 0;
    unsigned goodFrames_ = 0;
    unsigned slowFrames_ = 0;
    unsigned badFrames_ = 0;
    unsigned acksSent_ = 0;
    unsigned restarts_ = 0;
    unsigned modbusRequests_ = 0;
};

}  // namespace bootsim
