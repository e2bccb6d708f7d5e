// Flash's loading of a firmware file ("&Open...", ImageLoad) with the key file in the program
// directory, against a reader written here from the load's rules and the file layouts: the buffer
// holds the file's bytes as read (at most 524288, 0xFF behind them; a container as read), the
// size and byte-sum labels show what was read and the sum of the image (for a container of its
// decoded payload, the key's tables read from the key file's layout), and the flash items are
// those the rules enable (an information block read from its layout): a key file of another size, a
// container whose header or sum is wrong, and an image whose information block's checksum differs
// from its sum each refuse the load by name, wipe the image and enable nothing; a file without a
// block is offered only after the user's consent and only for its lengths.
//
// The input: one byte of choices (the file's length: the bytes given or one of the lengths the
// rules tell apart; the answer to a question; a container header made right; a key file of the
// input's own, and of a wrong size; an image built with a block), the key file's bytes up to a NUL
// byte when the input gives one, then the bytes that fill the file, repeated.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "flash/Unit1.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/fuzz/ContainerReference.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/ImageInfoReference.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace {

using fuzz::container::Bytes;

constexpr std::uint32_t kBuffer = 524288;
constexpr std::uint32_t kContainer = 263168;

struct Program {
    std::filesystem::path folder = fuzz::ScratchFolder() / "flash";
    rt::ManualLoop loop;
    Program() {
        std::filesystem::create_directories(folder / "registry");
        ::setenv("SUITE_REGISTRY_DIR", (folder / "registry").c_str(), 1);
        rt::SetApplication(&loop);
        rt::SetErrorReporter([](const std::string&) {});
    }
};

Program& TheProgram() {
    static Program program;
    return program;
}

Bytes Repeated(std::string_view fill, std::size_t size) {
    Bytes bytes(size, 0);
    for (std::size_t i = 0; !fill.empty() && i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(fill[i % fill.size()]);
    return bytes;
}

std::uint32_t Sum(const std::uint8_t* bytes, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += bytes[i];
    return sum;
}

std::string Hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// What the rules leave of a load.
struct Expected {
    std::string items = "- - -";
    std::string sumLabel;  // empty: not shown
    bool wiped = false;    // the image was zeroed or emptied
    bool refused = false;  // a message names what is wrong; nothing can be flashed
};

std::string Items(const flash::TForm1& f) {
    return std::string(f.FlashPLC1.Enabled() ? "PLC" : "-") + " " +
           (f.MegaFlash1.Enabled() ? "MEGA" : "-") + " " +
           (f.FlashProduction1.Enabled() ? "PROD" : "-");
}

Expected Rules(const Bytes& file, const Bytes& key, bool yes) {
    Expected expected;
    const std::size_t read = std::min<std::size_t>(file.size(), kBuffer);
    // An empty file holds no image: told, nothing enabled.
    if (read == 0) {
        expected.refused = true;
        return expected;
    }
    Bytes image(file.begin(), file.begin() + static_cast<long>(read));
    if (read == kContainer) {
        const auto tables = fuzz::container::KeyTables(key);
        const auto decoded =
            tables ? fuzz::container::Decoded(file, 262144, true, *tables) : std::nullopt;
        if (!decoded) {
            expected.wiped = expected.refused = true;
            return expected;
        }
        image = *decoded;
    }
    const std::uint32_t sum = Sum(image.data(), image.size());
    expected.sumLabel = Hex8(sum);
    if (file.size() > kBuffer)
        return expected;
    if (const auto block = fuzz::image_info::ReadBlock(image)) {
        if (block->checksum != sum) {
            expected.wiped = expected.refused = true;
            return expected;
        }
        expected.items = "- MEGA PROD";
    } else if (image.size() == 524288 || image.size() == 131072 || image.size() == 262144) {
        expected.items = yes ? "- MEGA PROD" : "- - -";
    } else if (image.size() <= 65536) {
        expected.items = yes ? "PLC - -" : "- - -";
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Program& program = TheProgram();
    fuzz::Input input(data, size);
    const std::uint8_t choices = input.Byte();
    const bool yes = choices & 8;
    const std::string_view keyBytes = (choices & 32) ? input.Part('\0') : std::string_view();
    const std::string_view fill = input.Rest();

    // The key file: the shipped one, or the input's, of the key's size or one byte off it.
    Bytes key;
    if (choices & 32)
        key = Repeated(keyBytes.empty() ? std::string_view("\x5A") : keyBytes,
                       32800 + ((choices & 64) ? 1 : 0));
    else if (const auto shipped = fuzz::ReadWholeFile(FLASH_KEY_FILE))
        key.assign(shipped->begin(), shipped->end());
    fuzz::WriteScratchFile("flash/container.key",
                           std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));

    // The file.
    static constexpr std::size_t kLengths[] = {0,          65536,   131072, 262144,
                                               kContainer, kBuffer, 600000, 100000};
    const std::size_t length = (choices & 7) == 0 ? fill.size() : kLengths[choices & 7];
    Bytes file = Repeated(fill, length);
    // An image built with a block: of a length that holds one.
    const bool blockLength =
        length == 131072 || length == 262144 || length == kBuffer || length == kContainer;
    if ((choices & 128) && blockLength) {
        fwimage::ImageOptions options;
        options.length = static_cast<std::int32_t>(length == kContainer ? 262144 : length);
        options.withBlock = true;
        options.checksumMatches = !(choices & 64);
        file = fwimage::BuildImage(options);
        if (length == kContainer)
            file = fwimage::EncodeContainer(
                file, fuzz::container::KeyTables(key).value_or(flash::MaskTables{}));
    } else if (length == kContainer && (choices & 16)) {
        fuzz::container::PutLong(file, 0, 6501);
        file[4] = 1;
        fuzz::container::PutLong(file, 8, 262144);
        fuzz::container::PutLong(file, 12, Sum(file.data() + 1024, 262144));
    }
    const std::string path =
        fuzz::WriteScratchFile(
            "flash/image.bin",
            std::string_view(reinterpret_cast<const char*>(file.data()), file.size()))
            .string();

    // Dialogs of the run's own: an answer one run leaves is not given to the next.
    rt::ScriptedInteraction dialogs;
    flash::TForm1 form(program.loop, dialogs, program.folder.string());
    dialogs.AnswerFileDialog(path);
    dialogs.AnswerMessageBox(yes ? rt::IDYES : rt::IDNO);
    form.Open1.UserClick();

    const Expected expected = Rules(file, key, yes);
    const flash::FirmwareImage& image = form.Image;
    const std::size_t read = std::min<std::size_t>(file.size(), kBuffer);
    FUZZ_CHECK(Items(form) == expected.items,
               "the load enabled " + Items(form) + ", the rules " + expected.items);
    const bool told = !dialogs.MessageTexts().empty();
    FUZZ_CHECK(!expected.refused || told, "a refused load said nothing");
    if (read == 0) {
        FUZZ_CHECK(told, "an empty file was not told");
        return 0;
    }
    FUZZ_CHECK(form.Label6.Caption() == std::to_string(read) + " bytes read.",
               "the size shows \"" + form.Label6.Caption() + "\"");
    const bool container = read == kContainer;
    if (expected.wiped) {
        // The image is zeroed over its length (a container's over its payload's).
        const auto wiped = static_cast<long>(container ? 262144 : read);
        FUZZ_CHECK(std::all_of(image.ImageBuffer.begin(), image.ImageBuffer.begin() + wiped,
                               [](std::uint8_t b) { return b == 0; }),
                   "a refused image was not wiped");
        return 0;
    }
    FUZZ_CHECK(form.Label7.Caption() == expected.sumLabel,
               "the sum shows " + form.Label7.Caption() + ", the image's is " + expected.sumLabel);
    FUZZ_CHECK(
        std::equal(file.begin(), file.begin() + static_cast<long>(read), image.ImageBuffer.begin()),
        "the buffer does not hold the file as read");
    FUZZ_CHECK(std::all_of(image.ImageBuffer.begin() + static_cast<long>(read),
                           image.ImageBuffer.end(), [](std::uint8_t b) { return b == 0xFF; }),
               "the buffer holds something behind the file");
    FUZZ_CHECK(image.EncryptedImage == container && !image.ImageDecoded &&
                   image.ImageLength == static_cast<std::int32_t>(container ? 262144 : read) &&
                   image.DspImage == (image.ImageLength == 262144),
               "the image's length and flags are not those of the file");
    return 0;
}
