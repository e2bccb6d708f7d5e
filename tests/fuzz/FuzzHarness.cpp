/*
 * Shared helpers for the fuzz harnesses. Fail reports a property that does not hold and stops the
 * run. Input is a cursor over the input's bytes: each method consumes from the front of the one
 * shared text_, so the order of the calls decides which bytes each one gets. ScratchFolder creates
 * a per-process folder on its first call, and WriteScratchFile writes into it. ReadWholeFile,
 * Lines and SameName let the harnesses compare stored files and names as the suite's readers do.
 */
#include "tests/fuzz/FuzzHarness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fuzz {

void Fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what.c_str());
    // The message is flushed before abort ends the process, so it reaches the log that records the
    // finding.
    std::fflush(stderr);
    std::abort();
}

std::uint8_t Input::Byte() {
    if (text_.empty())
        return 0;
    const auto byte = static_cast<std::uint8_t>(text_.front());
    text_.remove_prefix(1);
    return byte;
}

std::uint16_t Input::Word() {
    // The high byte is read in its own statement because the order in which the operands of
    // `Byte() << 8 | Byte()` run is unspecified. For example, bytes 0x12 0x34 give 0x1234, and a
    // single byte left, 0x12, gives 0x1200.
    const std::uint16_t high = Byte();
    return static_cast<std::uint16_t>(high << 8 | Byte());
}

std::string_view Input::Part(char separator) {
    const std::size_t at = text_.find(separator);
    const std::string_view part = text_.substr(0, at);
    // The separator is consumed, not returned. For example, "ab,cd" with ',' returns "ab" and
    // leaves "cd". Without a separator, everything is taken.
    text_.remove_prefix(at == std::string_view::npos ? text_.size() : at + 1);
    return part;
}

std::string_view Input::Rest() {
    const std::string_view rest = text_;
    text_ = {};
    return rest;
}

namespace {

struct Scratch {
    std::filesystem::path folder;
    Scratch() {
        folder =
            std::filesystem::temp_directory_path() / ("suite_fuzz_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
    // As a function-local static, the folder is created on first use and removed at exit by
    // ~Scratch. Its error_code overload of remove_all keeps the destructor from throwing.
    static const Scratch scratch;
    return scratch.folder;
}

std::filesystem::path WriteScratchFile(const std::string& name, std::string_view bytes) {
    const std::filesystem::path file = ScratchFolder() / name;
    // trunc replaces the previous run's contents, so a shorter input leaves no old bytes at the
    // end.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A CR is dropped only when an LF follows it. For example, "a\r\nb\r" gives "a" and "b\r".
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

namespace {

// A letter's capital: a..z, à..þ (but ÷), and š, œ, ž, ÿ of Windows-1252.
unsigned char Capital(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<unsigned char>(c - 0x10);
    return c == 0xFF ? 0x9F : c;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    // Sizes are compared first. Then each byte pair is compared by its capital, so "flash" and
    // "FLASH" are one name.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Capital(static_cast<unsigned char>(x)) ==
                      Capital(static_cast<unsigned char>(y));
           });
}

}  // namespace fuzz
