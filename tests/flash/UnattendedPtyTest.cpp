// The flash program run unattended from its command line against the simulated boot-loader
// drive on a pseudo-terminal, as a production line runs it: the image the drive received equals
// the file, lost acknowledgements leave no hole, and the exit status tells how the run ended.
// Runs that end with a message box wait for the user, as interactive runs do; their statuses
// are tested on the virtual clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/fwimage/FirmwareBuilder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kBin = SUITE_BINARY_DIR;

class UnattendedPtyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("flash_pty_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "registry");
        fs::copy_file(FLASH_KEY_FILE, dir_ / "container.key");
    }
    void TearDown() override {
        StopDrive();
        fs::remove_all(dir_);
    }

    // Starts the simulated drive and names its terminal "Com1" in the settings store.
    void StartDrive(std::vector<std::string> options) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        options.insert(options.begin(), kBin + "/tools/bootsim/bootsim");
        options.push_back("--image-out");
        options.push_back((dir_ / "received.bin").string());
        drive_ = ::fork();
        ASSERT_GE(drive_, 0);
        if (drive_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::vector<char*> argv;
            for (auto& o : options)
                argv.push_back(o.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string path;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(out[0]);
        ASSERT_FALSE(path.empty());
        std::ofstream(dir_ / "registry" / "HKEY_LOCAL_MACHINE.ini")
            << "[Software\\Valdrex\\Ports]\r\nCom1=str:" << path << "\r\n\r\n";
    }
    void StopDrive() {
        if (drive_ <= 0)
            return;
        ::kill(drive_, SIGTERM);
        ::waitpid(drive_, nullptr, 0);
        drive_ = -1;
    }

    std::string WriteImage(const Bytes& image) {
        const fs::path path = dir_ / "image.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        return path.string();
    }

    // Runs the flash program with `arguments` and returns its exit status.
    int RunFlash(const std::vector<std::string>& arguments) {
        std::string command = "cd '" + dir_.string() + "' && SUITE_REGISTRY_DIR='" +
                              (dir_ / "registry").string() + "' QT_QPA_PLATFORM=offscreen '" +
                              kBin + "/flash/flash'";
        for (const auto& a : arguments)
            command += " '" + a + "'";
        command += " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Bytes Received() {
        StopDrive();
        std::ifstream in(dir_ / "received.bin", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

  private:
    fs::path dir_;
    pid_t drive_ = -1;
};

TEST_F(UnattendedPtyTest, AFastFlashWithLostAcknowledgementsSendsTheWholeImage) {
    fwimage::ImageOptions options;
    options.length = 131072;
    const Bytes image = fwimage::BuildImage(options);
    StartDrive({"--lose-ack-every", "300", "--restart-ms", "2500"});
    EXPECT_EQ(RunFlash({WriteImage(image), "mega", "b115200"}), 0);
    EXPECT_EQ(Received(), image);
}

// A slow transfer that fails shows no message box, so the program ends by itself.
TEST_F(UnattendedPtyTest, AFailedTransferGivesStatusTwo) {
    fwimage::ImageOptions options;
    options.length = 131072;
    StartDrive({"--ack-limit", "5"});
    EXPECT_EQ(RunFlash({WriteImage(fwimage::BuildImage(options)), "mega", "slow", "b115200"}), 2);
}

}  // namespace
