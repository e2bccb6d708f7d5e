// Start-up from the command line and the unattended run: argument 1 names the file, later
// arguments are options recognised by their first letters, and a flash mode runs at the first
// paint and ends the program with an exit status that tells how the run ended.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>

#include "flash/Unit1.h"
#include "flash/run/StatusTexts.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Paths.h"

namespace flash {

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The whole text as a decimal integer: digits after one sign at most.
std::optional<std::int32_t> IntegerOf(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    if (first == last || *first < '0' || *first > '9')
        return std::nullopt;
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (error != std::errc() || end != last)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

int UnattendedExitStatus(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Flashed:
            return 0;
        case RunOutcome::Unverified:
            return 1;
        case RunOutcome::FlashError:
            return 2;
        case RunOutcome::Refused:
        case RunOutcome::Stopped:
            return 3;
        case RunOutcome::None:
            break;
    }
    return 4;
}

void TForm1::ReadCommandLine(const std::vector<std::string>& arguments) {
    bool flashModeAsked = false;
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        if (n == 0)
            OpenCommandLineFile(arguments[n]);
        else if (ReadOption(Upper(arguments[n])))
            flashModeAsked = true;
    }
    if (arguments.size() >= 2)
        NoSettingsSave = true;
    // A flash the file does not allow (missing, or failing its checks) leaves the window open;
    // whatever the user does in it, the script that asked for the flash learns it did not run.
    if (flashModeAsked && AutoFlashMode == 0)
        ExitStatus = UnattendedExitStatus(RunOutcome::None);
}

void TForm1::OpenCommandLineFile(const std::string& argument) {
    // The name is looked up as typed: file names are case-sensitive here. Whatever it names is
    // loaded as "Open..." loads it, which says why it cannot read what is no firmware file (a
    // FIFO, a device, a folder).
    std::error_code error;
    if (!argument.empty() &&
        (std::filesystem::exists(txt::FileSystemPath(argument), error) || error)) {
        OpenFromCommandLine = true;
        CommandLineFile = argument;
        Open1Click();
    } else if (!argument.empty()) {
        // Nothing is loaded; the window says why its file lines are empty.
        ShowStatus(status::FileNotFound, ShownFileName(argument));
    }
}

std::optional<std::int32_t> TForm1::OptionNumber(const std::string& option) {
    const std::string rest = option.substr(1);
    const auto value = IntegerOf(rest);
    if (!value)
        dialogs_.MessageBox("'" + rest + "' is not a valid integer value.", "Flash", rt::MB_OK);
    return value;
}

bool TForm1::ReadOption(const std::string& option) {
    if (StartsWith(option, "C")) {
        if (const auto value = OptionNumber(option))
            Settings.ComPort = *value;
    } else if (StartsWith(option, "B")) {
        if (const auto value = OptionNumber(option))
            Settings.BaudRate = *value;
    } else if (StartsWith(option, "U")) {
        if (const auto value = OptionNumber(option)) {
            if (const txt::Refusable<std::int32_t> checked = CheckedUnitId(*value))
                Settings.UnitId = *checked;
            else
                dialogs_.MessageBox(checked.Why().reason, "Flash", rt::MB_OK);
        }
    } else if (StartsWith(option, "FAST")) {
        AlwaysFlashFast1.SetChecked(true);
    } else if (StartsWith(option, "SLOW")) {
        AlwaysFlashSlow1.SetChecked(true);
    } else if (StartsWith(option, "SKIP")) {
        SkipFlashFileCheck1.SetChecked(true);
    } else if (StartsWith(option, "MEGA")) {
        if (MegaFlash1.Enabled())
            AutoFlashMode = 1;
        return true;
    } else if (StartsWith(option, "PLC")) {
        if (FlashPLC1.Enabled())
            AutoFlashMode = 2;
        return true;
    } else if (StartsWith(option, "PROD")) {
        if (FlashProduction1.Enabled())
            AutoFlashMode = 3;
        return true;
    }
    return false;
}

void TForm1::FormPaint() {
    if (FirstPaintDone)
        return;
    FirstPaintDone = true;
    if (AutoFlashMode == 1)
        MegaFlash1Click();
    else if (AutoFlashMode == 2)
        FlashPLC1Click();
    else if (AutoFlashMode == 3)
        FlashProduction1Click();
    if (AutoFlashMode == 0)
        return;
    // The run goes on from the window's timer; the loop sleeps between its events. Closing the
    // window stops the run; a loop that quits otherwise stops it here.
    if (!loop_.PumpUntil([this] { return Run.Idle(); }))
        Run.Stop();
    ExitStatus = UnattendedExitStatus(Run.Sequencer().Outcome);
    Run.Port().Close();
    loop_.Quit();
}

}  // namespace flash
