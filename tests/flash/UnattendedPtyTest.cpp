// The flash program run unattended from its command line against the simulated boot-loader
// drive on a pseudo-terminal, as a production line runs it: the image the drive received equals
// the file, lost acknowledgements leave no hole, and the exit status tells how the run ended.
// Runs that end with a message box wait for the user, as interactive runs do; their statuses
// are tested on the virtual clock. On a virtual X display the window is closed in the middle of
// the transfer as a window manager closes it, and the program ends with the stopped status.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/fwimage/FirmwareBuilder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kBin = SUITE_BINARY_DIR;
// The caption of Flash's main window, by which the display's windows are searched.
const std::string kFlashCaption = "Flash 5.10 2007-01-25";

// Runs `argv` in place of this process, with the descriptors it has.
[[noreturn]] void Exec(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

// Runs `argv` in a child process; its id.
pid_t Spawn(std::vector<std::string> argv) {
    const pid_t child = ::fork();
    if (child == 0)
        Exec(std::move(argv));
    return child;
}

// Reads one line from `fd`, waiting up to `bound` in all; nothing when the bound runs out or the
// other side closes first.
std::optional<std::string> ReadLine(int fd, std::chrono::seconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    std::string line;
    while (std::chrono::steady_clock::now() < end) {
        pollfd input{fd, POLLIN, 0};
        if (::poll(&input, 1, 100) <= 0)
            continue;
        char c;
        if (::read(fd, &c, 1) != 1)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

// Waits for `child` to end, up to `bound`; its wait status, or nothing while it still runs.
std::optional<int> WaitFor(pid_t child, std::chrono::seconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Asks the top-level windows of `display` captioned `caption` to close, as a window manager does
// for the close box: a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind. The number of windows
// asked.
int AskWindowsToClose(const std::string& display, const std::string& caption) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 0;
    }
    auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
    int asked = 0;
    if (tree) {
        const xcb_window_t* windows = xcb_query_tree_children(tree);
        for (int n = 0; n < xcb_query_tree_children_length(tree); ++n) {
            xcb_get_property_reply_t* name = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, windows[n], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64),
                nullptr);
            const bool match =
                name &&
                std::string(static_cast<const char*>(xcb_get_property_value(name)),
                            static_cast<std::size_t>(xcb_get_property_value_length(name))) ==
                    caption;
            std::free(name);
            if (!match)
                continue;
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = windows[n];
            message.type = protocols;
            message.data.data32[0] = deleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            // Checked, so that the server has delivered it before this connection closes: the
            // requests of a client that has gone may be dropped.
            xcb_generic_error_t* error = xcb_request_check(
                connection,
                xcb_send_event_checked(connection, 0, windows[n], XCB_EVENT_MASK_NO_EVENT,
                                       reinterpret_cast<const char*>(&message)));
            if (!error)
                ++asked;
            std::free(error);
        }
        std::free(tree);
    }
    xcb_disconnect(connection);
    return asked;
}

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
        StopDisplay();
        fs::remove_all(dir_);
    }

    // Starts the simulated drive and names its terminal "Com1" in the settings store.
    // Starts the simulated drive and names its terminal "Com1" in the settings store. The
    // drive's further lines (--report-frames) are read with DriveSays.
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
            ::close(out[1]);
            Exec(options);
        }
        ::close(out[1]);
        driveOut_ = out[0];
        const std::optional<std::string> path = DriveSays(std::chrono::seconds(60));
        ASSERT_TRUE(path && !path->empty());
        std::ofstream(dir_ / "registry" / "HKEY_LOCAL_MACHINE.ini")
            << "[Software\\Valdrex\\Ports]\r\nCom1=str:" << *path << "\r\n\r\n";
    }
    std::optional<std::string> DriveSays(std::chrono::seconds bound) {
        return ReadLine(driveOut_, bound);
    }
    void StopDrive() {
        if (driveOut_ >= 0)
            ::close(driveOut_);
        driveOut_ = -1;
        if (drive_ <= 0)
            return;
        ::kill(drive_, SIGTERM);
        ::waitpid(drive_, nullptr, 0);
        drive_ = -1;
    }

    // Starts a virtual X display of its own; its name, as ":N".
    std::string StartDisplay() {
        int out[2];
        if (::pipe(out) != 0)
            return "";
        display_ = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(out[1]), "-screen", "0",
                          "1024x768x24", "-nolisten", "tcp"});
        ::close(out[1]);
        const std::optional<std::string> number = ReadLine(out[0], std::chrono::seconds(60));
        ::close(out[0]);
        return number && !number->empty() ? ":" + *number : "";
    }
    void StopDisplay() {
        if (display_ <= 0)
            return;
        ::kill(display_, SIGTERM);
        ::waitpid(display_, nullptr, 0);
        display_ = -1;
    }

    std::string WriteImage(const Bytes& image) {
        const fs::path path = dir_ / "image.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        return path.string();
    }

    // The shell command that runs the flash program with `arguments` in the scratch folder,
    // with the settings store there; `environment` comes before it.
    std::string FlashCommand(const std::vector<std::string>& arguments,
                             const std::string& environment) {
        std::string command = "cd '" + dir_.string() + "' && SUITE_REGISTRY_DIR='" +
                              (dir_ / "registry").string() + "' " + environment + " exec '" + kBin +
                              "/flash/flash'";
        for (const auto& a : arguments)
            command += " '" + a + "'";
        return command + " >/dev/null 2>&1";
    }
    // Runs the flash program with `arguments` and returns its exit status. A run that asks the
    // user (a message box, which nobody answers here) would wait for ever: after a generous bound
    // it is ended and the test fails, saying so.
    int RunFlash(const std::vector<std::string>& arguments) {
        const pid_t flash =
            Spawn({"/bin/sh", "-c", FlashCommand(arguments, "QT_QPA_PLATFORM=offscreen")});
        if (flash <= 0)
            return -1;
        const std::optional<int> status = WaitFor(flash, std::chrono::seconds(240));
        if (!status) {
            ::kill(flash, SIGKILL);
            ::waitpid(flash, nullptr, 0);
            ADD_FAILURE() << "flash still runs: it waits for an answer to a message box";
            return -1;
        }
        return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }
    // Starts the flash program with `arguments` on the X display `display` and returns at once.
    // The desktop bus library keeps a block for the life of the process; it is not ours to free.
    pid_t StartFlashOnDisplay(const std::vector<std::string>& arguments,
                              const std::string& display) {
        std::ofstream(dir_ / "lsan.supp") << "leak:libdbus-1.so\n";
        const std::string environment = "QT_QPA_PLATFORM=xcb DISPLAY='" + display +
                                        "' LSAN_OPTIONS=suppressions='" +
                                        (dir_ / "lsan.supp").string() + "'";
        return Spawn({"/bin/sh", "-c", FlashCommand(arguments, environment)});
    }
    std::string StoreText() {
        std::ifstream in(dir_ / "registry" / "HKEY_LOCAL_MACHINE.ini", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Bytes Received() {
        StopDrive();
        std::ifstream in(dir_ / "received.bin", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

  private:
    fs::path dir_;
    pid_t drive_ = -1;
    int driveOut_ = -1;
    pid_t display_ = -1;
};

TEST_F(UnattendedPtyTest, AFastFlashWithLostAcknowledgementsSendsTheWholeImage) {
    fwimage::ImageOptions options;
    options.length = 131072;
    const Bytes image = fwimage::BuildImage(options);
    // The drive leaves its boot loader after 5 s without a frame: well beyond the 2 s the
    // program waits for a lost acknowledgement before it sends the block again, so that a busy
    // machine that runs the program late does not end the transfer, and well within the version
    // polls that follow the last block.
    StartDrive({"--lose-ack-every", "300", "--restart-ms", "5000"});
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

// The window closed during an unattended flash, fast or slow: the program stops the run at once
// and ends with status 3 (a stop), having sent the drive a correct start of the image and no
// more; with two arguments it saves no settings.
TEST_F(UnattendedPtyTest, ClosingTheWindowMidFlashEndsTheProgramWithTheStoppedStatus) {
    const std::string display = StartDisplay();
    ASSERT_FALSE(display.empty());
    fwimage::ImageOptions options;
    options.length = 131072;
    const Bytes image = fwimage::BuildImage(options);
    const std::string file = WriteImage(image);
    for (const char* speed : {"fast", "slow"}) {
        SCOPED_TRACE(speed);
        StartDrive({"--report-frames", "40"});
        const pid_t flash = StartFlashOnDisplay({file, "mega", "b115200", speed}, display);
        ASSERT_GT(flash, 0);
        const std::optional<std::string> report = DriveSays(std::chrono::seconds(180));
        EXPECT_TRUE(report && report->rfind("frames ", 0) == 0);
        EXPECT_EQ(AskWindowsToClose(display, kFlashCaption), 1);
        // Generous: it only tells a program that ends from one that never does.
        const std::optional<int> status = WaitFor(flash, std::chrono::seconds(60));
        if (!status) {
            ::kill(flash, SIGKILL);
            ::waitpid(flash, nullptr, 0);
            ADD_FAILURE() << "flash still runs after its window was closed";
        } else {
            EXPECT_TRUE(WIFEXITED(*status));
            EXPECT_EQ(WEXITSTATUS(*status), 3);
        }
        const Bytes received = Received();
        EXPECT_GE(received.size(), 40u * 128u);
        EXPECT_LT(received.size(), image.size());
        EXPECT_TRUE(std::equal(received.begin(), received.end(), image.begin()));
        EXPECT_EQ(StoreText().find("ComPort"), std::string::npos);
    }
}

}  // namespace
