// Times the check and both decoding stages of a 263168-byte container (header, payload sum,
// byte mask, word mask) beside a plain copy of the same bytes, and the byte sum of the decoded
// image, as a file load does them.
//
//   container_bench [rounds, default 200]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flash/files/ByteSum.h"
#include "flash/files/Crypt.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double MicrosecondsPerRound(int rounds, Work work) {
    const auto start = Clock::now();
    for (int n = 0; n < rounds; ++n)
        work();
    const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    return spent.count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: container_bench [rounds]\n");
        return 2;
    }
    const auto tables = flash::LoadMaskTables(FLASH_KEY_FILE);
    if (!tables) {
        std::fprintf(stderr, "cannot read the key file %s\n", FLASH_KEY_FILE);
        return 1;
    }
    const std::vector<std::uint8_t> image = fwimage::BuildImage({});
    const std::vector<std::uint8_t> container = fwimage::EncodeContainer(image, *tables);
    std::vector<std::uint8_t> output(container.size());
    flash::ImageCipher cipher(*tables);

    volatile std::uint32_t sink = 0;
    const double copy = MicrosecondsPerRound(rounds, [&] {
        std::memcpy(output.data(), container.data(), container.size());
        sink = sink + output[rounds % output.size()];
    });
    const double decode = MicrosecondsPerRound(rounds, [&] {
        if (!cipher.DecodeFull(container, output, flash::kContainerPayloadBytes))
            std::abort();
        sink = sink + flash::ByteSum(output.data(), flash::kContainerPayloadBytes);
    });
    if (std::memcmp(output.data(), image.data(), image.size()) != 0) {
        std::fprintf(stderr, "decoded image differs\n");
        return 1;
    }
    std::printf("container of %u bytes, %d rounds\n", flash::kContainerBytes, rounds);
    std::printf("%-32s %10.1f us\n", "copy", copy);
    std::printf("%-32s %10.1f us  (%.1f x copy)\n", "check, both stages, image sum", decode,
                decode / copy);
    return 0;
}
