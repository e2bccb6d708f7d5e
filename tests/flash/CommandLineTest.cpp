// Start-up from the command line: the file, the options by their first letters, the refusals,
// and the unattended run with its exit status, against the simulated drive on the virtual clock.
#include "WindowRunFixture.h"
#include "platform/text/ReadableFile.h"
#include "tests/support/OddFiles.h"

namespace {

using flashtest::Bytes;
using flashtest::WindowRunFixture;

class CommandLineTest : public WindowRunFixture {
  protected:
    std::string ImageFile() { return Write("image.bin", Image(131072)); }
    // Starts the unattended run the command line asked for and returns the exit status.
    int Unattended(const std::vector<std::string>& arguments) {
        form->ReadCommandLine(arguments);
        form->FormPaint();
        return form->ExitStatus;
    }
};

TEST_F(CommandLineTest, OptionsSetPortBaudRateAndUnitAndNothingIsSaved) {
    form->ReadCommandLine({ImageFile(), "c2", "B19200", "u5", "/c3", "Faster", "slow"});
    EXPECT_EQ(form->Settings.ComPort, 2);
    EXPECT_EQ(form->Settings.BaudRate, 19200);
    EXPECT_EQ(form->Settings.UnitId, 5);
    EXPECT_TRUE(form->AlwaysFlashFast1.Checked());
    EXPECT_TRUE(form->AlwaysFlashSlow1.Checked());
    EXPECT_FALSE(form->SkipFlashFileCheck1.Checked());
    EXPECT_FALSE(form->Guru.Visible());
    EXPECT_TRUE(form->NoSettingsSave);
    EXPECT_EQ(form->Label6.Caption(), "131072 bytes read.");
    EXPECT_EQ(form->AutoFlashMode, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CommandLineTest, ABadOptionIsReportedAndTheOthersStillAct) {
    form->ReadCommandLine({ImageFile(), "c", "b=9600", "u0", "U248", "u7", "skip"});
    const std::vector<std::string> boxes{
        "Flash: '' is not a valid integer value.",
        "Flash: '=9600' is not a valid integer value.",
        "Flash: Unit ID 0 is not between 1 and 247.",
        "Flash: Unit ID 248 is not between 1 and 247.",
    };
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(form->Settings.ComPort, 1);
    EXPECT_EQ(form->Settings.BaudRate, 9600);
    EXPECT_EQ(form->Settings.UnitId, 7);
    EXPECT_TRUE(form->SkipFlashFileCheck1.Checked());
    EXPECT_TRUE(form->NoSettingsSave);
}

TEST_F(CommandLineTest, ANumberTakesOneSignAtMost) {
    struct Case {
        const char* argument;
        std::int32_t comPort;
        std::int32_t baudRate;
        const char* refused;  // the rest as the message quotes it
    };
    const Case cases[] = {
        {"c+5", 5, 9600, nullptr},
        {"c-5", -5, 9600, nullptr},
        {"c-2147483648", -2147483647 - 1, 9600, nullptr},
        {"c+-5", 1, 9600, "+-5"},
        {"c-+5", 1, 9600, "-+5"},
        {"c--5", 1, 9600, "--5"},
        {"c++5", 1, 9600, "++5"},
        {"c+", 1, 9600, "+"},
        {"c2147483648", 1, 9600, "2147483648"},
        {"b+-9600", 1, 9600, "+-9600"},
        {"b+19200", 1, 19200, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        TearDown();
        SetUp();
        dialogs.Clear();
        form->ReadCommandLine({ImageFile(), c.argument});
        EXPECT_EQ(form->Settings.ComPort, c.comPort);
        EXPECT_EQ(form->Settings.BaudRate, c.baudRate);
        const std::vector<std::string> boxes =
            c.refused ? std::vector<std::string>{std::string("Flash: '") + c.refused +
                                                 "' is not a valid integer value."}
                      : std::vector<std::string>{};
        EXPECT_EQ(Boxes(), boxes);
    }
}

TEST_F(CommandLineTest, TheFileIsLookedUpAsTypedAndASingleArgumentIsAlwaysAFile) {
    const std::string file = ImageFile();
    std::string upper = file;
    upper.replace(upper.size() - 9, 9, "IMAGE.BIN");
    form->ReadCommandLine({upper, "mega"});
    EXPECT_EQ(form->Label6.Caption(), "");
    EXPECT_EQ(form->AutoFlashMode, 0);
    EXPECT_TRUE(form->NoSettingsSave);

    TearDown();
    SetUp();
    form->ReadCommandLine({"MEGA"});
    EXPECT_EQ(form->Label6.Caption(), "");
    EXPECT_FALSE(form->NoSettingsSave);
}

TEST_F(CommandLineTest, TheLaterFlashModeWins) {
    form->ReadCommandLine({ImageFile(), "mega", "prod"});
    EXPECT_EQ(form->AutoFlashMode, 3);
}

TEST_F(CommandLineTest, AnUnattendedFlashEndsWithStatusZeroOnlyWhenTheNewVersionAnswered) {
    const Bytes image = Image(131072);
    EXPECT_EQ(Unattended({Write("image.bin", image), "mega"}), 0);
    EXPECT_EQ(form->Label4.Caption(), "Flashed OK");
    EXPECT_EQ(Flashed(image.size()), image);
    EXPECT_TRUE(loop.QuitRequested());
}

// The window, its timer and its run go on the loop the program's entry gives the window, not on
// whatever loop stands as the window thread's.
TEST_F(CommandLineTest, AnUnattendedFlashRunsOnTheLoopTheWindowWasGiven) {
    rt::ManualLoop other;
    rt::SetApplication(&other);
    CreateOnLine();
    const Bytes image = Image(131072);
    EXPECT_EQ(Unattended({Write("image.bin", image), "mega"}), 0);
    EXPECT_EQ(Flashed(image.size()), image);
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_FALSE(other.QuitRequested());
    form.reset();
    rt::SetApplication(&loop);
}

// The last block of a 256 KB image goes without waiting for its acknowledgement; a drive that
// sends it all the same, and restarts a second after, is still polled for its new version.
TEST_F(CommandLineTest, ALateAcknowledgementOfTheLastBlockIsNotTakenForTheNewVersion) {
    bootsim::DriveConfig config;
    config.restartQuietMs = 1000;
    drive = bootsim::BootDrive(config);
    const Bytes image = Image(262144);
    EXPECT_EQ(Unattended({Write("image.bin", image), "mega"}), 0);
    EXPECT_EQ(form->Label4.Caption(), "Flashed OK");
    EXPECT_EQ(form->Label8.Caption(), "Software: V4.06");
    EXPECT_EQ(drive.AcksSent(), drive.GoodFrames());
    EXPECT_EQ(Flashed(image.size()), image);
}

// A container goes through the window's load and its checks into the run: the drive that takes
// the encrypted-flash command receives the payload with only its byte mask undone.
TEST_F(CommandLineTest, AnUnattendedFlashOfAContainerSendsWhatTheLoadKept) {
    const auto tables = flash::LoadMaskTables(FLASH_KEY_FILE);
    ASSERT_TRUE(tables.has_value());
    const Bytes image = Image(262144, 7);
    const Bytes container = fwimage::EncodeContainer(image, *tables);
    EXPECT_EQ(Unattended({Write("image.cbin", container), "mega"}), 0);
    EXPECT_EQ(drive.UnlockWrites(), std::vector<int>{flash::EncryptedFlashCommandRegister});
    Bytes stage1(image.size());
    flash::ImageCipher(*tables).CheckAndDecode(container, stage1, 262144);
    EXPECT_EQ(Flashed(image.size()), stage1);
}

TEST_F(CommandLineTest, AnUnverifiedEndGivesStatusOne) {
    bootsim::DriveConfig config;
    config.restartQuietMs = 1e12;
    drive = bootsim::BootDrive(config);
    EXPECT_EQ(Unattended({ImageFile(), "mega"}), 1);
    EXPECT_EQ(form->Label4.Caption(), "Flashed ok.");
}

TEST_F(CommandLineTest, AFlashErrorGivesStatusTwo) {
    bootsim::BootFaults faults;
    faults.ackLimit = 3;
    drive.SetFaults(faults);
    dialogs.AnswerMessageBox(rt::IDNO);
    EXPECT_EQ(Unattended({ImageFile(), "mega"}), 2);
    EXPECT_EQ(form->Label4.Caption(), "Flash error.");
}

TEST_F(CommandLineTest, ARefusalGivesStatusThree) {
    bootsim::BootFaults faults;
    faults.fault = bootsim::Fault::Running;
    drive.SetFaults(faults);
    EXPECT_EQ(Unattended({ImageFile(), "mega"}), 3);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Message: Can not Flash drive when running!"});
}

// The window stays open for the user, and the script learns that its flash did not run.
TEST_F(CommandLineTest, AFlashTheFileDoesNotAllowLeavesTheWindowOpenAndEndsWithStatusFour) {
    fwimage::ImageOptions damaged;
    damaged.length = 131072;
    damaged.checksumMatches = false;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {"no flash mode asked", {ImageFile(), "c1"}, 0},
        {"missing file", {Path("missing.bin"), "mega"}, 4},
        {"file failing its checks", {Write("bad.bin", fwimage::BuildImage(damaged)), "MEGA"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        form->ReadCommandLine(c.arguments);
        form->FormPaint();
        EXPECT_EQ(form->AutoFlashMode, 0);
        EXPECT_FALSE(loop.QuitRequested());
        EXPECT_EQ(form->ExitStatus, c.status);
        EXPECT_EQ(drive.ModbusRequests(), 0u);
    }
    // The user closes the window: the program ends with that status.
    form->Close();
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(form->ExitStatus, 4);
}

// A file named on the command line that does not exist is named in the status lines; a file
// loaded later, also after a run that could not open its port, starts with empty status lines.
TEST_F(CommandLineTest, TheStatusLinesNameAMissingFileAndANewFileClearsThem) {
    form->ReadCommandLine({Path("missing.bin"), "mega"});
    EXPECT_EQ(form->Label4.Caption(), "File not found:");
    EXPECT_EQ(form->Label8.Caption(), flash::ShownFileName(Path("missing.bin")));
    EXPECT_TRUE(form->Label5.Caption().empty());
    Load(Image(131072));
    EXPECT_EQ(form->Label4.Caption(), "");
    EXPECT_EQ(form->Label8.Caption(), "");

    refuseOpen = true;
    form->MegaFlash1Click();
    RunToIdle();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Message: Could not open Comport!"});
    EXPECT_EQ(form->Label4.Caption(), "Connecting at:");
    Load(Image(131072, 2), false, "other.bin");
    EXPECT_EQ(form->Label4.Caption(), "");
    EXPECT_EQ(form->Label8.Caption(), "");
    EXPECT_EQ(drive.ModbusRequests(), 0u);
}

// A firmware file named on the command line that is a FIFO is refused with its reason before it
// is opened, as "Open..." refuses it: the FIFO's writer, which would hand a reader an image at
// once, is never met, and the flash mode asked for does not start.
TEST_F(CommandLineTest, AFifoNamedOnTheCommandLineIsRefusedBeforeItIsOpened) {
    const Bytes image = Image(131072);
    const test_support::FifoWithWaitingWriter fifo(Path("image.bin"),
                                                   std::string(image.begin(), image.end()));
    ASSERT_TRUE(fifo.Made());
    form->ReadCommandLine({Path("image.bin"), "mega"});
    const std::string reason = flash::kFirmwareFiles.Refused(txt::FileRefusal::Fifo).message();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error: Can't read file " + Path("image.bin") +
                                                " (" + reason + ")."});
    EXPECT_EQ(form->Label4.Caption(), "Can't read file:");
    EXPECT_EQ(form->Label8.Caption(), reason);
    EXPECT_FALSE(fifo.Opened());
    EXPECT_FALSE(form->MegaFlash1.Enabled());
    EXPECT_EQ(form->AutoFlashMode, 0);
}

TEST_F(CommandLineTest, ARunThatCannotStartGivesStatusFour) {
    form->ReadCommandLine({ImageFile(), "plc"});
    EXPECT_EQ(form->AutoFlashMode, 0);  // the load enabled no Flash PLC
    form->AutoFlashMode = 2;
    form->FlashPLC1.SetEnabled(true);
    form->Image.EncryptedImage = true;  // Flash PLC refuses a container
    form->FormPaint();
    EXPECT_EQ(form->ExitStatus, 4);
    EXPECT_EQ(drive.ModbusRequests(), 0u);
}

}  // namespace
