// Pultrix's command line, the administrator's "--set-password advanced|expert": without the option
// the program starts and nothing is stored; a wrong use of it (another level, a missing or extra
// argument) and an empty password are refused and store nothing; a password taken is the one that
// opens its level afterwards, whole (blanks around it are part of it), the other level keeps its
// own (the store holds nothing for it), and the password is never printed.
//
// The harness derives the stored hashes with one round of PBKDF2 (the stored form still names the
// program's count, and opens only with the password it was made from): what it checks is what the
// option reads and stores, not what the hash costs, and a run takes microseconds instead of the
// hash's deliberate fraction of a second, so that a campaign can try its inputs.
//
// The input: the arguments after the program's name, separated by NUL bytes, up to an empty one;
// then the text on standard input.

#include <dlfcn.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/Registry.h"
#include "platform/text/Windows1252.h"
#include "pultrix/shell/LevelPasswords.h"
#include "pultrix/shell/PasswordOption.h"
#include "pultrix/shell/UnitMain.h"
#include "tests/fuzz/FuzzHarness.h"

// libcrypto's PBKDF2 with one round, whatever count it is asked for.
extern "C" int PKCS5_PBKDF2_HMAC(const char* password, int passwordLength,
                                 const unsigned char* salt, int saltLength, int /*rounds*/,
                                 const EVP_MD* digest, int keyLength, unsigned char* key) {
    using Derive = int (*)(const char*, int, const unsigned char*, int, int, const EVP_MD*, int,
                           unsigned char*);
    static const auto derive = reinterpret_cast<Derive>(dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC"));
    return derive(password, passwordLength, salt, saltLength, 1, digest, keyLength, key);
}

namespace {

struct Store {
    std::filesystem::path folder = fuzz::ScratchFolder() / "registry";
    Store() { ::setenv("SUITE_REGISTRY_DIR", folder.c_str(), 1); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Store store;
    std::filesystem::remove_all(store.folder);
    fuzz::Input input(data, size);
    std::vector<std::string> arguments{"pultrix"};
    for (std::string_view argument = input.Part('\0'); !argument.empty() && arguments.size() < 6;
         argument = input.Part('\0'))
        arguments.emplace_back(argument);
    const std::string typed(input.Rest());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::istringstream in(typed);
    std::ostringstream err;
    const std::optional<int> status =
        pultrix::RunPasswordOption(static_cast<int>(arguments.size()), argv.data(), in, err, -1);

    const bool asked = arguments.size() >= 2 && arguments[1] == "--set-password";
    const int level = arguments.size() == 3 ? (arguments[2] == "advanced" ? 1
                                               : arguments[2] == "expert" ? 2
                                                                          : 0)
                                            : 0;
    std::string password = typed.substr(0, typed.find('\n'));
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    const int expected = !asked ? -1 : level == 0 ? 2 : password.empty() ? 1 : 0;
    FUZZ_CHECK(status.value_or(-1) == expected, "the option ended with another status");
    const bool stored = std::filesystem::exists(store.folder);
    FUZZ_CHECK(stored == (expected == 0), expected == 0 ? "a password taken was not stored"
                                                        : "a refused use stored something");
    if (expected != 0)
        return 0;
    const std::string ansi = txt::Utf8ToAnsi(password);
    FUZZ_CHECK(pultrix::LevelPasswordMatches(level, ansi), "the password stored does not open");
    FUZZ_CHECK(!pultrix::LevelPasswordMatches(level, ansi + "x"),
               "the password stored opens with another one too");
    os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
    FUZZ_CHECK(registry.OpenKeyReadOnly(pultrix::kRegistryKey) &&
                   !registry.ValueExists(pultrix::LevelPasswordValueName(3 - level)),
               "the other level's password changed");
    FUZZ_CHECK(err.str() == "The " + arguments[2] + " password is set.\n",
               "the option printed more than that the password is set");
    return 0;
}
