// The registry store's file: a text the store reads is written (Serialize) as a file that opens to
// the same keys and values, spelled as they were, in the same order: written again, it gives the
// same bytes. A text the store refuses is refused with the number of a line the text has.

#include <cstdlib>
#include <string>

#include "platform/os/RegistryFile.h"
#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::optional<os::RegistryFile> read;
    try {
        read = os::RegistryFile::Parse(text, "input");
    } catch (const os::ERegistryException& refused) {
        const std::string what = refused.what();
        const std::size_t at = what.find(", line ");
        FUZZ_CHECK(at != std::string::npos, "a refusal without a line: " + what);
        const long line = std::strtol(what.c_str() + at + 7, nullptr, 10);
        const long lines = static_cast<long>(fuzz::Lines(text).size());
        FUZZ_CHECK(line >= 1 && line <= lines, "a refusal names a line the text lacks: " + what);
        return 0;
    }
    const std::string written = read->Serialize();
    std::optional<os::RegistryFile> reread;
    try {
        reread = os::RegistryFile::Parse(written, "written");
    } catch (const os::ERegistryException& refused) {
        FUZZ_CHECK(false, std::string("the store refuses what it wrote: ") + refused.what());
    }
    FUZZ_CHECK(reread->Serialize() == written,
               "what the store wrote opens to other keys or values:\n" + written);
    return 0;
}
