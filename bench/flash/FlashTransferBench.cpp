// Flashing a 256 KiB image into the simulated boot-loader drive on a pseudo-terminal, on the
// real clock: fast at 115200 and 38400 baud and slow at 115200. The drive acknowledges at the
// line time of each frame at the baud rate set, so the floor of a block is its frame and its
// acknowledgement on the line (11 bits a character) plus the waits the transfer prescribes
// (fast: 115.2 / baud seconds before and after each frame). Prints wall time, floor, excess and
// the overhead per block. Needs the bootsim program of the same build (not run by ctest).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flash/Unit1.h"
#include "flash/run/BlockFrames.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the transfer's first frame left and its last acknowledgement came in.
class TimedDevice : public os::SerialDevice {
  public:
    TimedDevice(std::unique_ptr<os::SerialDevice> inner, Clock::time_point& first,
                Clock::time_point& last, int& frames)
        : inner_(std::move(inner)), first_(first), last_(last), frames_(frames) {}
    bool Apply(const os::LineSettings& s) override { return inner_->Apply(s); }
    std::size_t Write(const std::uint8_t* b, std::size_t n, int t) override {
        if (n == std::size_t{flash::kFastFrameBytes} || n == std::size_t{flash::kSlowFrameBytes}) {
            if (frames_++ == 0)
                first_ = Clock::now();
        }
        return inner_->Write(b, n, t);
    }
    std::size_t Read(std::uint8_t* b, std::size_t n, int wait) override {
        const std::size_t got = inner_->Read(b, n, wait);
        if (got > 0 && frames_ > 0)
            last_ = Clock::now();
        return got;
    }
    void DiscardInput() override { inner_->DiscardInput(); }

  private:
    std::unique_ptr<os::SerialDevice> inner_;
    Clock::time_point& first_;
    Clock::time_point& last_;
    int& frames_;
};

struct Drive {
    pid_t pid = -1;
    std::string path;
};

Drive StartDrive(const std::string& program, std::vector<std::string> options) {
    int out[2];
    if (::pipe(out) != 0)
        std::exit(1);
    options.insert(options.begin(), program);
    Drive drive;
    drive.pid = ::fork();
    if (drive.pid == 0) {
        ::dup2(out[1], 1);
        std::vector<char*> argv;
        for (auto& o : options)
            argv.push_back(o.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        drive.path += c;
    ::close(out[0]);
    return drive;
}

void Measure(const char* name, const std::string& bootsim, const std::vector<std::uint8_t>& image,
             std::vector<std::string> driveOptions, bool slow, int baud) {
    rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
    rt::SetApplication(&loop);
    rt::ScriptedInteraction dialogs;
    const Drive drive = StartDrive(bootsim, std::move(driveOptions));
    Clock::time_point first{};
    Clock::time_point last{};
    int frames = 0;
    {
        flash::TForm1 form(loop, dialogs, ".");
        form.Run.Port().SetDeviceOpener(
            [&](const std::string&) -> std::unique_ptr<os::SerialDevice> {
                frames = 0;
                auto device = os::OpenTermiosDevice(drive.path);
                if (!device)
                    return nullptr;
                return std::make_unique<TimedDevice>(std::move(device), first, last, frames);
            });
        form.Settings.BaudRate = 115200;
        std::copy(image.begin(), image.end(), form.Image.ImageBuffer.begin());
        form.Image.ImageLength = static_cast<std::int32_t>(image.size());
        form.Image.DspImage = image.size() == flash::kDspImageBytes;
        form.SkipFlashFileCheck1.SetChecked(true);
        form.AlwaysFlashSlow1.SetChecked(slow);
        int transferFrames = 0;
        // The transfer ends at the reopen of the port at the user's rate; keep its counts.
        form.MegaFlash1Click();
        loop.PumpUntil([&] {
            if (frames > 0)
                transferFrames = frames;
            return form.Sequencer.SequencerState >= flash::state::Reopen ||
                   form.Sequencer.SequencerState == flash::state::Idle;
        });
        const double wall = std::chrono::duration<double>(last - first).count();
        const int blocks = static_cast<int>(image.size()) / flash::kBlockBytes;
        const double bitsPerBlock = 11.0 * (slow ? flash::kSlowFrameBytes + flash::kSlowAckBytes
                                                 : flash::kFastFrameBytes + flash::kFastAckBytes);
        const double waitsPerBlock = slow ? 0.0 : 2 * 115.2 / baud;
        const double floor = blocks * (bitsPerBlock / baud + waitsPerBlock);
        std::printf(
            "%-22s %5d blocks sent %5d  wall %7.2f s  floor %7.2f s  excess %5.1f %%  "
            "overhead %6.3f ms/block  (%s)\n",
            name, blocks, transferFrames, wall, floor, 100.0 * (wall - floor) / floor,
            1000.0 * (wall - floor) / blocks, form.Label4.Caption().c_str());
        form.Run.Port().Close();
    }
    ::kill(drive.pid, SIGTERM);
    ::waitpid(drive.pid, nullptr, 0);
    rt::SetApplication(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::string bootsim =
        argc > 1 ? argv[1] : (self.parent_path() / "../../tools/bootsim/bootsim").string();
    const auto registry =
        std::filesystem::temp_directory_path() / ("flash_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(registry);
    ::setenv("SUITE_REGISTRY_DIR", registry.c_str(), 1);
    fwimage::ImageOptions options;
    options.length = flash::kDspImageBytes;
    const std::vector<std::uint8_t> image = fwimage::BuildImage(options);
    Measure("fast 115200", bootsim, image, {}, false, 115200);
    Measure("fast 38400", bootsim, image, {"--dead-baud", "115200", "--dead-baud", "57600"}, false,
            38400);
    Measure("slow 115200", bootsim, image, {}, true, 115200);
    std::filesystem::remove_all(registry);
    return 0;
}
