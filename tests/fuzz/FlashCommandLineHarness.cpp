// Flash's command line: every option from the second argument on is read by its leading letters
// (upper-cased), a number right after its letter and nothing else: a digit string with one sign at
// most, within 32 bits. An option whose number is not such a text is refused by name (the message
// quotes the rest of the argument) and changes nothing; the others act in order, the later one
// winning. The reading agrees with a reader written here from the grammar.
//
// The input: the arguments after the file name, separated by NUL bytes.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flash/Unit1.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

std::optional<std::int32_t> StrictInteger(const std::string& text) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        at = 1;
    if (at == text.size())
        return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        value = value * 10 + (text[at] - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

struct Folder {
    std::filesystem::path folder = fuzz::ScratchFolder() / "flash";
    Folder() {
        std::filesystem::create_directories(folder / "registry");
        ::setenv("SUITE_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    fuzz::Input input(data, size);
    std::vector<std::string> arguments{(folder.folder / "missing.bin").string()};
    while (!input.Empty() && arguments.size() < 40)
        arguments.emplace_back(input.Part('\0'));

    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;
    flash::TForm1 form(loop, dialogs, folder.folder.string());
    dialogs.Clear();
    std::int32_t comPort = form.Settings.ComPort;
    std::int32_t baudRate = form.Settings.BaudRate;
    std::int32_t unitId = form.Settings.UnitId;
    bool fast = form.AlwaysFlashFast1.Checked();
    bool slow = form.AlwaysFlashSlow1.Checked();
    bool skip = form.SkipFlashFileCheck1.Checked();
    std::vector<std::string> refusals;
    for (std::size_t n = 1; n < arguments.size(); ++n) {
        std::string option = arguments[n];
        std::transform(option.begin(), option.end(), option.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const char letter = option.empty() ? '\0' : option[0];
        if (letter == 'C' || letter == 'B' || letter == 'U') {
            const std::string rest = option.substr(1);
            const std::optional<std::int32_t> value = StrictInteger(rest);
            if (!value)
                refusals.push_back("'" + rest + "' is not a valid integer value.");
            else if (letter == 'C')
                comPort = *value;
            else if (letter == 'B')
                baudRate = *value;
            else if (*value >= 1 && *value <= 247)
                unitId = *value;
            else
                refusals.push_back("Unit ID " + std::to_string(*value) +
                                   " is not between 1 and 247.");
        }
        fast = fast || option.starts_with("FAST");
        slow = slow || option.starts_with("SLOW");
        skip = skip || option.starts_with("SKIP");
    }

    form.ReadCommandLine(arguments);
    FUZZ_CHECK(dialogs.MessageTexts() == refusals, "the options were refused otherwise");
    FUZZ_CHECK(form.Settings.ComPort == comPort && form.Settings.BaudRate == baudRate &&
                   form.Settings.UnitId == unitId,
               "the port, baud rate or unit id were read otherwise");
    FUZZ_CHECK(form.AlwaysFlashFast1.Checked() == fast && form.AlwaysFlashSlow1.Checked() == slow &&
                   form.SkipFlashFileCheck1.Checked() == skip,
               "the speed or check options were read otherwise");
    FUZZ_CHECK(form.AutoFlashMode == 0, "a flash mode without a loaded file");
    FUZZ_CHECK(form.NoSettingsSave == (arguments.size() >= 2),
               "the settings save was decided otherwise");
    return 0;
}
