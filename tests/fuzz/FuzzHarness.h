#pragma once
// What the harnesses share. Each harness is one LLVMFuzzerTestOneInput that reads an input as a
// reader of outside input takes it and checks a property of what it read; a property that does
// not hold stops the run with its words (FUZZ_CHECK), which libFuzzer keeps as a finding and the
// replay reports as a failed test.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Prints what did not hold, with where, and aborts.
[[noreturn]] void Fail(const char* file, int line, const std::string& what);

// The input's bytes as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// An input taken apart from its front: choices first, then texts.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : text_(Text(data, size)) {}

    bool Empty() const { return text_.empty(); }
    // The next byte; 0 once the input has ended.
    std::uint8_t Byte();
    // The next 16-bit word, high byte first.
    std::uint16_t Word();
    // The text up to the next `separator` (which is taken, not returned), or the rest.
    std::string_view Part(char separator);
    // Everything not taken yet.
    std::string_view Rest();

  private:
    std::string_view text_;
};

// A folder of this process's own for the files a harness writes; removed when the process ends.
const std::filesystem::path& ScratchFolder();
// Writes `bytes` to `name` in the scratch folder and returns its path.
std::filesystem::path WriteScratchFile(const std::string& name, std::string_view bytes);
// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
// The lines of `text` as the suite's text readers take them: LF ends a line, a CR before it
// belongs to the line end, and a text that ends with a line end has no empty line after it.
std::vector<std::string> Lines(std::string_view text);
// Whether two names are one name to the registry store and the profile files: Windows-1252
// letters compare without regard to case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace fuzz

#define FUZZ_CHECK(condition, what)                   \
    do {                                              \
        if (!(condition))                             \
            ::fuzz::Fail(__FILE__, __LINE__, (what)); \
    } while (false)
