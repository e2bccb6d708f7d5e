// Flashing runs, without the window, against the simulated boot-loader drive on the virtual
// clock: identification, the refusals, the downgrade override, the baud-rate ladder, time-outs
// and the question, and the production run. The drive keeps what it received, so every run
// that flashes is checked byte for byte against the file.
#include "FlashRunFixture.h"
#include "tests/pultrix/comm/FakeSerialDevice.h"

namespace {

using flash::RunOutcome;
using flashtest::Bytes;
using flashtest::FlashRunFixture;

constexpr const char* kQuestion =
    "Warning: Warning!\nFlash problems due to communication timeout.\nDo You wish to Continue?";

// Image options with version 4.05 and a minimum drive version word of 0x0400 unless the caller
// gives others.
fwimage::ImageOptions Options(std::int32_t length, std::uint16_t minVersion = 0x0400,
                              std::uint8_t major = 4, std::uint8_t minor = 5) {
    fwimage::ImageOptions options;
    options.length = length;
    options.minVersionCode = minVersion;
    options.swMajor = major;
    options.swMinor = minor;
    return options;
}

// A drive configuration that differs from the default only in its version word.
bootsim::DriveConfig Version(std::uint16_t word) {
    bootsim::DriveConfig config;
    config.versionWord = word;
    return config;
}

class SequencerTest : public FlashRunFixture {};

TEST_F(SequencerTest, FlashesEveryImageClassAndReadsTheNewVersion) {
    struct Case {
        const char* name;
        fwimage::ImageOptions image;
        std::uint16_t driveVersion;
        bool slowOption;
        bool expectSlow;
    };
    // Every case ends with "Software: V4.06", whatever the image's 4.05 and the drive's word
    // before. The detail is therefore the version the drive reports after the flash.
    const Case cases[] = {
        {"128 KB fast", Options(131072), 0x0405, false, false},
        {"256 KB fast", Options(262144), 0x0405, false, false},
        {"512 KB fast", Options(524288), 0x0405, false, false},
        {"drive below 3.00 slow", Options(131072, 0x0200), 0x0263, false, true},
        {"Always Flash Slow", Options(131072), 0x0405, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp gives each case a fresh drive, line and host. Configure must come
        // before Load and the run.
        TearDown();
        SetUp();
        Configure(Version(c.driveVersion));
        const Bytes image = fwimage::BuildImage(c.image);
        Load(image);
        Host().options.alwaysSlow = c.slowOption;
        MegaFlash();
        EXPECT_EQ(Host().status, "Flashed OK");
        EXPECT_EQ(Host().detail, "Software: V4.06");
        EXPECT_EQ(Sequencer().Outcome, RunOutcome::Flashed);
        EXPECT_EQ(drive.UnlockedBy(), bootsim::kMegaFlashCommandRegister);
        EXPECT_EQ(Flashed(image.size()), image);
        EXPECT_EQ(drive.SlowFrames() > 0, c.expectSlow);
        EXPECT_EQ(drive.BadFrames(), 0u);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_TRUE(Host().MenuEnabled());
        EXPECT_EQ(portNames.front(), "com1");
    }
}

TEST_F(SequencerTest, FlashPlcSendsTheFileSlowInItsOwnByteOrder) {
    Bytes plc(40000);
    // Bytes follow a pattern that changes within each 256-byte stretch, so a swapped or shifted
    // byte order shows up in the byte-for-byte comparison.
    for (std::size_t n = 0; n < plc.size(); ++n)
        plc[n] = static_cast<std::uint8_t>(n * 7 + n / 256);
    Load(plc);
    // A file without information block names no product: only the expert option lets it in.
    Host().options.skipFileCheck = true;
    Run(&flash::FlashRun::StartPlcFlash);
    EXPECT_EQ(Host().status, "Flashed OK");
    EXPECT_EQ(drive.UnlockedBy(), bootsim::kPlcFlashCommandRegister);
    // Each slow frame carries 128 bytes, rounded up: 40000 bytes take 313 frames.
    EXPECT_EQ(drive.SlowFrames(), (40000u + 127) / 128);
    EXPECT_EQ(Flashed(plc.size()), plc);
}

TEST_F(SequencerTest, BlocksOfErasedBytesAreLeftOutExceptTheLastFour) {
    Bytes image = Image(131072);
    std::fill_n(image.begin(), 1024, 0xFF);           // the first 8 blocks
    std::fill(image.end() - 256, image.end(), 0xFF);  // 2 of the last 4 blocks
    Host().options.skipFileCheck = true;
    Load(image);
    MegaFlash();
    EXPECT_EQ(Host().status, "Flashed OK");
    // 131072 / 128 = 1024 blocks. The 8 erased leading blocks are left out, but the 2 erased
    // blocks among the last four are still sent, leaving 1016 frames.
    EXPECT_EQ(drive.GoodFrames(), 1024u - 8u);
    EXPECT_EQ(Flashed(image.size()), image);
}

TEST_F(SequencerTest, EachRefusalEndsTheRunWithItsMessageAndSendsNoBlock) {
    struct Case {
        const char* name;
        bootsim::DriveConfig drive;
        bootsim::Fault fault;
        fwimage::ImageOptions image;
        const char* label4;
        std::vector<std::string> boxes;
    };
    // Product id 2 on the drive, against the image's default product.
    bootsim::DriveConfig otherProduct;
    otherProduct.productId = 2;
    const Case cases[] = {
        {"silent drive",
         {},
         bootsim::Fault::Silent,
         Options(131072),
         "No connection established",
         {"Message: Could not establish communication!"}},
        {"garbled replies",
         {},
         bootsim::Fault::WrongAnswer,
         Options(131072),
         "No connection established",
         {"Message: Could not establish communication!"}},
        {"running drive",
         {},
         bootsim::Fault::Running,
         Options(131072),
         "Stop inverter before flashing",
         {"Message: Can not Flash drive when running!"}},
        {"other refusal",
         {},
         bootsim::Fault::RefuseUnlock,
         Options(131072),
         "Please reload file",
         {"Message: Please reload file!"}},
        {"other product",
         otherProduct,
         bootsim::Fault::None,
         Options(131072),
         "Flash error.",
         {"Warning: The file is not intended for this product."}},
        {"version out of range",
         Version(0x0363),
         bootsim::Fault::None,
         Options(131072),
         "Flash error.",
         {"Warning: The file is not compatible with the current software."}},
        {"downgrade",
         Version(0x0404),
         bootsim::Fault::None,
         Options(131072, 0x0400, 4, 3),
         "Flash error.",
         {"Warning: This software can not be downgraded. Please use V4.04 or later versions."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        bootsim::BootFaults faults;
        faults.fault = c.fault;
        Configure(c.drive, faults);
        Load(fwimage::BuildImage(c.image));
        MegaFlash();
        EXPECT_EQ(Host().status, c.label4);
        EXPECT_EQ(Boxes(), c.boxes);
        // Every refusal sends no block, and the drive remains in its Modbus mode with the menu
        // handed back.
        EXPECT_EQ(Sequencer().Outcome, RunOutcome::Refused);
        EXPECT_EQ(drive.GoodFrames(), 0u);
        EXPECT_EQ(drive.CurrentMode(), bootsim::BootDrive::Mode::Modbus);
        EXPECT_TRUE(Host().MenuEnabled());
    }
}

TEST_F(SequencerTest, TheOverrideOrTheSkipOptionLetsAnOlderImageIn) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "override register 3" : "Skip Flash File Check");
        TearDown();
        SetUp();
        bootsim::DriveConfig config = Version(0x0404);
        if (way == 0)
            config.downgradeOverride = 3;
        Configure(config);
        const Bytes image = fwimage::BuildImage(Options(131072, 0x0400, 4, 3));
        Load(image);
        Host().options.skipFileCheck = way == 1;
        MegaFlash();
        EXPECT_EQ(Host().status, "Flashed OK");
        // DowngradeOverride holds the drive's value 3 in the override run and stays -1 when the
        // skip option lets the image in.
        EXPECT_EQ(Sequencer().DowngradeOverride, way == 0 ? 3 : -1);
        EXPECT_EQ(Flashed(image.size()), image);
    }
}

TEST_F(SequencerTest, TheLadderFallsToTheFirstRungThatAnswers) {
    struct Case {
        std::set<int> dead;
        std::int32_t flashBaud;  // the rung that answers: the last but one applied
        std::vector<int> applied;
    };
    // The last baud applied is 9600. In the second case, 115200 fails and 57600 answers, so 57600
    // is next to last.
    const Case cases[] = {
        {{}, 115200, {9600, 115200, 9600}},
        {{115200}, 57600, {9600, 115200, 115200, 57600, 9600}},
        {{115200, 57600}, 38400, {9600, 115200, 115200, 57600, 38400, 9600}},
        {{115200, 57600, 38400}, 19200, {9600, 115200, 115200, 57600, 38400, 38400, 19200, 9600}},
        {{115200, 57600, 38400, 19200},
         9600,
         {9600, 115200, 115200, 57600, 38400, 38400, 19200, 9600, 9600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flashBaud);
        TearDown();
        SetUp();
        bootsim::BootFaults faults;
        faults.deadBauds = c.dead;
        Configure({}, faults);
        const Bytes image = Image(131072);
        Load(image);
        MegaFlash();
        EXPECT_EQ(Host().status, "Flashed OK");
        EXPECT_EQ(line.AppliedBauds(), c.applied);
        EXPECT_EQ(c.applied[c.applied.size() - 2], c.flashBaud);
        EXPECT_EQ(Flashed(image.size()), image);
    }
}

TEST_F(SequencerTest, ADriveThatNoRungReachesEndsWithFlashErrorAfterOnePassDownTheLadder) {
    bootsim::BootFaults faults;
    faults.deadBauds = {115200, 57600, 38400, 19200, 9600};
    Configure({}, faults);
    Load(Image(131072));
    MegaFlash();
    EXPECT_EQ(Host().status, "Flash error.");
    EXPECT_EQ(Sequencer().Outcome, RunOutcome::FlashError);
    // Same sequence as the table's last case without its final 9600: every rung is tried once,
    // then the run ends.
    const std::vector<int> applied{9600, 115200, 115200, 57600, 38400, 38400, 19200, 9600};
    EXPECT_EQ(line.AppliedBauds(), applied);
}

TEST_F(SequencerTest, RepeatedTimeOutsAskWhetherToGoOn) {
    for (int yesAnswers = 0; yesAnswers < 2; ++yesAnswers) {
        SCOPED_TRACE(yesAnswers);
        TearDown();
        SetUp();
        bootsim::BootFaults faults;
        // The drive acknowledges only 20 frames, so every later frame times out.
        faults.ackLimit = 20;
        Configure({}, faults);
        Load(Image(131072));
        // Answers are queued before the run: each Yes keeps it going until the next question, and
        // the closing No ends it with a flash error.
        for (int n = 0; n < yesAnswers; ++n)
            Host().dialogs.AnswerMessageBox(rt::IDYES);
        Host().dialogs.AnswerMessageBox(rt::IDNO);
        MegaFlash();
        EXPECT_EQ(Host().status, "Flash error.");
        EXPECT_EQ(Sequencer().Outcome, RunOutcome::FlashError);
        EXPECT_EQ(Boxes(), std::vector<std::string>(yesAnswers + 1, kQuestion));
        // The offset stays at the last acknowledged frame: 20 × 128 = 2560.
        EXPECT_EQ(Sequencer().BlockOffset, 20 * 128);
    }
}

TEST_F(SequencerTest, TheSlowTransferGivesUpAtTheEleventhTimeOutWithoutAsking) {
    bootsim::BootFaults faults;
    // After 5 acknowledged frames, the slow transfer gives up without a question, stopping at 5 ×
    // 128 = 640.
    faults.ackLimit = 5;
    Configure({}, faults);
    Load(Image(131072));
    Host().options.alwaysSlow = true;
    MegaFlash();
    EXPECT_EQ(Host().status, "Flash error.");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Sequencer().BlockOffset, 5 * 128);
}

// A slow frame carries no address, so an acknowledgement later than the time-out cannot be
// told from a lost one there: the slow case has its late acknowledgements within the time-out.
TEST_F(SequencerTest, LostAndLateAcknowledgementsLeaveNoHole) {
    for (bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "slow" : "fast");
        TearDown();
        SetUp();
        bootsim::BootFaults faults;
        // Every 97th acknowledgement is lost and every 89th is late. The fast case's 2100 ms
        // lateness exceeds the time-out and still leaves the image whole.
        faults.loseAckEvery = 97;
        faults.lateAckEvery = 89;
        faults.lateAckMs = slow ? 1500 : 2100;
        Configure({}, faults);
        const Bytes image = Image(131072);
        Load(image);
        Host().options.alwaysSlow = slow;
        MegaFlash();
        EXPECT_EQ(Host().status, "Flashed OK");
        EXPECT_EQ(Flashed(image.size()), image);
    }
}

TEST_F(SequencerTest, AProductionRunFlashesADriveWaitingInItsBootLoader) {
    bootsim::DriveConfig config;
    config.startsInBootLoader = true;
    Configure(config);
    const Bytes image = Image(131072);
    Load(image);
    Run(&flash::FlashRun::StartProductionFlash);
    EXPECT_EQ(Host().status, "Flashed OK");
    EXPECT_EQ(Host().detail, "Software: V4.06");
    // A production run writes no unlock register, since the drive is already in its boot loader.
    EXPECT_EQ(drive.UnlockedBy(), 0);
    EXPECT_GT(drive.SlowFrames(), 0u);  // no drive identified yet: the slow transfer
    EXPECT_EQ(Flashed(image.size()), image);
}

TEST_F(SequencerTest, ADriveThatDoesNotComeBackEndsUnverified) {
    bootsim::DriveConfig config;
    // The drive stays quiet after its restart for far longer than any run on the virtual clock, so
    // the version is never read back.
    config.restartQuietMs = 1e12;
    Configure(config);
    Load(Image(131072));
    MegaFlash();
    // This lowercase "Flashed ok." with an empty detail is told apart from a verified "Flashed
    // OK".
    EXPECT_EQ(Host().status, "Flashed ok.");
    EXPECT_EQ(Host().detail, "");
    EXPECT_EQ(Sequencer().Outcome, RunOutcome::Unverified);
    // The run stops asking after 20 time-outs.
    EXPECT_EQ(Sequencer().TimeoutCount, 20);
}

TEST_F(SequencerTest, APortThatDoesNotOpenStopsTheRun) {
    refuseOpen = true;
    Load(Image(131072));
    MegaFlash();
    // The status stays at the connecting line with the first settings tried, and the run is
    // counted as refused.
    EXPECT_EQ(Host().status, "Connecting at:");
    EXPECT_EQ(Host().detail, "9600,N,8,2");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Message: Could not open Comport!"});
    EXPECT_EQ(Sequencer().Outcome, RunOutcome::Refused);
}

// The boot loader's replies need Flash's port: a read waits up to 250 ms for the first byte and
// clearing the receive area keeps its first byte.
TEST_F(SequencerTest, TheRunsPortWaitsForTheFirstByteAndKeepsItWhenCleared) {
    FakeSerialDevice::State fake;
    modbuslink::SerialPort& port = rig->run.Port();
    // The run's port gets a fake device on the test loop, so its waits and receive area can be
    // seen.
    port.SetDeviceOpener(
        [&](const std::string&) { return std::make_unique<FakeSerialDevice>(loop, fake); });
    ASSERT_TRUE(port.Open("com1", "9600,N,8,1"));
    // With nothing sent, one read waits 250 ms and returns no bytes.
    EXPECT_EQ(port.ReadAppend(), 0u);
    EXPECT_EQ(fake.readWaits, std::vector<int>{250});
    port.ReceiveArea.fill(0x77);
    // After clearing, byte 0 keeps its 0x77 and byte 1 is zeroed.
    port.ClearReceive();
    EXPECT_EQ(port.ReceiveArea[0], 0x77);
    EXPECT_EQ(port.ReceiveArea[1], 0);
    port.Close();
}

}  // namespace
