// The encrypted firmware container, checked and decoded by ImageCipher with the key file's tables
// as the program loads them, and by a reader written here from the layouts of the container and
// of the key file: both take the same containers, a container refused leaves the output as it
// was, and what is taken decodes to the same image, which encodes back to the payload as stored.
//
// The input: one byte of choices (whether the harness puts the right magic, type, length and
// payload sum into the header, and which length the caller asks for), then the header's first 16
// bytes, then bytes that fill the payload, repeated.

#include <algorithm>
#include <string>
#include <vector>

#include "flash/files/ByteSum.h"
#include "flash/files/Crypt.h"
#include "tests/fuzz/ContainerReference.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

using fuzz::container::Bytes;
using fuzz::container::LongAt;
using fuzz::container::PutLong;

// The key file's tables as the program loads them, for the code under test.
const flash::MaskTables& LoadedTables() {
    static const flash::MaskTables tables = *flash::LoadMaskTables(FLASH_KEY_FILE);
    return tables;
}

// The same key file's tables read here from its layout, for the reference.
const flash::MaskTables& KeyTables() {
    static const flash::MaskTables tables = [] {
        const std::string key = fuzz::ReadWholeFile(FLASH_KEY_FILE).value_or("");
        return *fuzz::container::KeyTables(Bytes(key.begin(), key.end()));
    }();
    return tables;
}

// The payload after stage 1 (and stage 2 with `full`), or nothing when the container is refused.
std::optional<Bytes> Reference(const Bytes& container, std::uint32_t length, bool full) {
    return fuzz::container::Decoded(container, length, full, KeyTables());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t choices = input.Byte();
    const std::string_view header = input.Part('\0').substr(0, 16);
    const std::string_view fill = input.Rest();

    // A whole container, or one cut short when asked.
    const std::size_t containerBytes =
        (choices & 0x40) ? (fill.size() * 97) % flash::kContainerBytes : flash::kContainerBytes;
    Bytes container(containerBytes, 0);
    std::copy_n(header.begin(), std::min(header.size(), containerBytes), container.begin());
    for (std::size_t i = 1024; !fill.empty() && i < containerBytes; ++i)
        container[i] = static_cast<std::uint8_t>(fill[(i - 1024) % fill.size()]);
    if (containerBytes >= 1024) {
        if (choices & 1)
            PutLong(container, 0, flash::kContainerMagic);
        if (choices & 2)
            container[4] = flash::kContainerType;
        if (choices & 4)
            PutLong(container, 8, flash::kContainerPayloadBytes);
        if (choices & 8)
            PutLong(container, 12,
                    flash::ByteSum(container.data() + 1024,
                                   static_cast<std::int32_t>(containerBytes - 1024)));
    }
    const std::uint32_t length = (choices & 0x10)
                                     ? LongAt(container.size() >= 16 ? container : Bytes(16), 8)
                                     : flash::kContainerPayloadBytes;
    const bool full = (choices & 0x20) != 0;

    flash::ImageCipher cipher(LoadedTables());
    const Bytes untouched(flash::kContainerPayloadBytes, 0x5A);
    Bytes output = untouched;
    const bool taken = full ? cipher.DecodeFull(container, output, length)
                            : cipher.CheckAndDecode(container, output, length);
    const std::optional<Bytes> expected = Reference(container, length, full);
    FUZZ_CHECK(taken == expected.has_value(), taken ? "a container the layout refuses was decoded"
                                                    : "a valid container was refused");
    if (!taken) {
        FUZZ_CHECK(output == untouched, "a refused container wrote the output");
        return 0;
    }
    FUZZ_CHECK(std::equal(expected->begin(), expected->end(), output.begin()),
               "the container decodes to another image");
    // Encoding the image again gives the payload as stored.
    Bytes encoded(expected->size());
    if (full)
        cipher.XorWords(output.data(), output.data(), 0, static_cast<std::uint32_t>(length / 2));
    cipher.XorBytes(output.data(), encoded.data(), 0, static_cast<std::uint32_t>(encoded.size()));
    FUZZ_CHECK(std::equal(encoded.begin(), encoded.end(), container.begin() + 1024),
               "the decoded image does not encode back to the payload");
    return 0;
}
