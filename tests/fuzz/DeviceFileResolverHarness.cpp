// The nearest-version resolver of device files: the search in a folder read once, which steps a
// number down straight to the next one a file name ends with, finds what the plain search finds
// that tries every lower number in turn. What it finds is a file of the folder, and a name the
// folder holds is found as itself.
//
// The input: the device file name the handshake built, then the names of the folder's files, one
// a line.

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Paths.h"
#include "pultrix/description/ResolveDeviceFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

// The folder's names, each number stepped down through every lower value.
class EveryNumberFolder : public pultrix::DeviceFileFolder {
  public:
    EveryNumberFolder(const std::set<std::string>& names, std::string directory)
        : names_(names), directory_(std::move(directory)) {}

    std::string Open(const std::string& fileName) override {
        return names_.contains(fileName) ? txt::JoinPath(directory_, fileName) : "";
    }
    std::vector<std::string> LowerNumbers(const std::string& number, std::size_t width) override {
        std::vector<std::string> numbers;
        for (int value = pultrix::VersionNumber(number).value_or(0) - 1; value >= 0; --value)
            numbers.push_back(pultrix::PaddedNumber(value, width));
        return numbers;
    }

  private:
    const std::set<std::string>& names_;
    std::string directory_;
};

bool UsableName(std::string_view name) {
    return !name.empty() && name.size() < 200 && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0\r", 3)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::string wanted(input.Part('\n'));
    const std::filesystem::path folder = fuzz::ScratchFolder() / "devices";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::set<std::string> names;
    while (!input.Empty() && names.size() < 32) {
        const std::string_view name = input.Part('\n');
        if (UsableName(name) && names.insert(std::string(name)).second)
            // Named as the program names files: its Windows-1252 text in the file system's form.
            std::ofstream(txt::FileSystemPath((folder / std::string(name)).string()))
                << "[VERSION]\r\n";
    }
    const std::string directory = folder.string();
    const std::string path = txt::JoinPath(directory, wanted);

    const std::string found = pultrix::ResolveDeviceFile(path, directory);
    EveryNumberFolder everyNumber(names, directory);
    const std::string plain = pultrix::ResolveDeviceFile(path, everyNumber);
    FUZZ_CHECK(found == plain,
               "the folder read once finds '" + found + "', every number finds '" + plain + "'");
    if (!found.empty())
        FUZZ_CHECK(names.contains(txt::BaseName(found)), "found a file the folder lacks: " + found);
    const std::string base = txt::BaseName(path);
    if (base.size() > 4 && base.ends_with(".csv") && names.contains(base))
        FUZZ_CHECK(found == path, "the named file is in the folder, but '" + found + "' was found");
    return 0;
}
