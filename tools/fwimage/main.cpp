// fwimage: writes a firmware image, or a container of one, for tests and the demo.
//
//   fwimage --out FILE [--length N] [--no-block] [--product ID] [--min CODE] [--max CODE]
//           [--sw MAJOR.MINOR] [--build TEXT] [--bad-sum] [--seed N] [--container KEYFILE]
//
// Codes are version codes such as 0x0404. --container writes the 263168-byte container of a
// 262144-byte image, encoded with the tables of the key file.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/fwimage/FirmwareBuilder.h"

namespace {

// Exit status 2 marks a bad command line, 1 a failure while building or writing.
int Usage() {
    std::cerr << "usage: fwimage --out FILE [--length N] [--no-block] [--product ID] [--min CODE]\n"
                 "               [--max CODE] [--sw MAJOR.MINOR] [--build TEXT] [--bad-sum]\n"
                 "               [--seed N] [--container KEYFILE]\n";
    return 2;
}

// Base 0 reads decimal, "0x" as hexadecimal and a leading 0 as octal, so "0x0404" gives 1028; text
// left over after the number is refused, and std::stoul itself throws when nothing parses.
unsigned long Number(const std::string& text) {
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used, 0);
    if (used != text.size())
        throw std::invalid_argument("not a number: " + text);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    fwimage::ImageOptions options;
    std::string out;
    std::string keyFile;
    try {
        for (int n = 1; n < argc; ++n) {
            const std::string option = argv[n];
            // Consumes the next argument as the option's value; a throw lands in the catch below,
            // which prints the reason.
            auto value = [&]() -> std::string {
                if (n + 1 >= argc)
                    throw std::invalid_argument(option + " needs a value");
                return argv[++n];
            };
            if (option == "--out") {
                out = value();
            } else if (option == "--length") {
                // The length is checked by BuildImage, which throws for zero or less.
                options.length = static_cast<std::int32_t>(Number(value()));
            } else if (option == "--no-block") {
                options.withBlock = false;
            } else if (option == "--product") {
                options.productId = static_cast<std::uint16_t>(Number(value()));
            } else if (option == "--min") {
                options.minVersionCode = static_cast<std::uint16_t>(Number(value()));
            } else if (option == "--max") {
                options.maxVersionCode = static_cast<std::uint16_t>(Number(value()));
            } else if (option == "--sw") {
                // "4.5" sets major 4 and minor 5, and "4.05" does as well, since each half is read
                // as a number.
                const std::string version = value();
                const auto dot = version.find('.');
                if (dot == std::string::npos)
                    throw std::invalid_argument("--sw takes MAJOR.MINOR");
                options.swMajor = static_cast<std::uint8_t>(Number(version.substr(0, dot)));
                options.swMinor = static_cast<std::uint8_t>(Number(version.substr(dot + 1)));
            } else if (option == "--build") {
                // The end byte is added here, so --build takes the text without it.
                options.buildText = value() + "\xAF";
            } else if (option == "--bad-sum") {
                options.checksumMatches = false;
            } else if (option == "--seed") {
                options.seed = static_cast<std::uint32_t>(Number(value()));
            } else if (option == "--container") {
                keyFile = value();
            } else {
                return Usage();
            }
        }
        if (out.empty())
            return Usage();
        // The image is built first even with --container; EncodeContainer then refuses any length
        // other than 262144.
        std::vector<std::uint8_t> bytes = fwimage::BuildImage(options);
        if (!keyFile.empty()) {
            const auto tables = flash::LoadMaskTables(keyFile);
            if (!tables)
                throw std::invalid_argument("cannot read the key file " + keyFile);
            bytes = fwimage::EncodeContainer(bytes, *tables);
        }
        // trunc replaces an existing file; a failed open or write shows up at the flush check.
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
            throw std::runtime_error("cannot write " + out);
        std::cout << out << ": " << bytes.size() << " bytes\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "fwimage: " << error.what() << "\n";
        return 1;
    }
}
